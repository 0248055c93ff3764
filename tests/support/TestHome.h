#pragma once
// The scratch folder of this test process alone, so that two runs of one test program at once (or
// CTest's processes) never empty each other's folders: <base>/<program>-<pid>/, made fresh on first
// use. The base is $TW_TEST_HOME when set, else the build folder's test-home. At the end of the run
// the folder goes, unless a test failed: then it stays for its logs and frames, and the run says
// where it is.
#include <filesystem>

namespace twtest {

const std::filesystem::path& TestHome();

// The build folder the running test program sits in, with the programs built beside it (the game,
// the packer). Found at run time: a build may link test code compiled in another build folder.
const std::filesystem::path& BuildFolder();

}  // namespace twtest

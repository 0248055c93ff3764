#pragma once
// The real game program in a child process, headless, for the tests of what only a whole run shows
// (signals, a second copy, the process's exit code).
#include <sys/types.h>

#include <string>

namespace twtest {

// The game program built next to the test programs.
std::string GameProgramPath();

// Starts the game program in a child process: the working folder, XDG_DATA_HOME and the file its
// standard error goes to are the caller's; the video and audio drivers are the dummy ones.
pid_t LaunchGameProgram(const std::string& workingFolder, const std::string& dataHome,
                        const std::string& errPath);

// The child's exit code; 128 + the signal when a signal ended it; -1 when it had not ended within
// the seconds (it is killed then).
int WaitForExit(pid_t pid, double seconds);

}  // namespace twtest

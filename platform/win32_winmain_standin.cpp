// Stand-in entry for as long as the game's own WinMain is not linked: the program builds, says so
// and exits. It lives alone in the platform library, which links after the engine and the game, so
// the linker takes it only when neither of them defines WinMain (an archive member is never pulled
// in to replace a definition it already has, so a stand-in inside the program would always win).
#include <cstdio>
#include "platform/win32.h"

__attribute__((weak)) int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    std::fprintf(stderr, "WinMain stand-in: the game's entry is not linked yet\n");
    return 0;
}

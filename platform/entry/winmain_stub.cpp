// Stand-in until the game's own WinMain is linked: the program builds and exits at once.
// Weak, so the game's definition replaces it, but only if its object file is linked in: an archive
// member is not pulled in to replace a weak definition. Delete this file when the real one lands.
#include <cstdio>
#include "platform/win32.h"

__attribute__((weak)) int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    std::fprintf(stderr, "WinMain stand-in: the game's entry is not linked yet\n");
    return 0;
}

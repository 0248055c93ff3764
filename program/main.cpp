// Program entry on Linux: hands over to the program's WinMain, as Windows would.
#include "platform/crt.h"
#include "platform/sdl_bridge.h"
#include "platform/win32.h"

int main() {
    static char commandLine[] = "";  // the game takes no arguments
    // A close request may come at any moment, also before the window exists.
    platform::InstallCloseSignalHandlers();
    platform::SetUpHeap();
    int code = WinMain(platform::GetModuleInstance(), nullptr, commandLine, SW_SHOWNORMAL);
    platform::ShutdownWindows();
    return code;
}

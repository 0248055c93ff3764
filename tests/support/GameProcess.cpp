/*
 * Runs the built game program as a headless child process and waits for it with a time limit.
 * LaunchGameProgram forks; the child sets its working folder, data home, dummy SDL drivers and
 * standard error file, then execs the program. WaitForExit polls that child and kills it when time
 * runs out.
 */
#include "support/GameProcess.h"

#include "support/TestHome.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace twtest {

std::string GameProgramPath() {
    return (BuildFolder() / "tarrel-wendlow").string();
}

pid_t LaunchGameProgram(const std::string& workingFolder, const std::string& dataHome,
                        const std::string& errPath) {
    const std::string program = GameProgramPath();
    // A failed fork returns -1 to the caller as the pid.
    const pid_t pid = fork();
    if (pid == 0) {
        // The child's exit codes 100, 102 and 101 tell apart a failed chdir, stderr redirect and
        // exec.
        if (chdir(workingFolder.c_str()) != 0) _exit(100);
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!std::freopen(errPath.c_str(), "w", stderr)) _exit(102);
        execl(program.c_str(), program.c_str(), (char*)nullptr);
        _exit(101);
    }
    return pid;
}

int WaitForExit(pid_t pid, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        // Polls without blocking every 20 ms; a child ended by SIGKILL (9) reports 137.
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    // Reaps the killed child so that it does not linger as a zombie.
    waitpid(pid, nullptr, 0);
    return -1;
}

}  // namespace twtest

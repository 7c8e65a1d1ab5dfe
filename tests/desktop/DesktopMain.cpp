// Test programs for what only a real desktop shows: each run starts its own
// X server (Xvfb, on a display number it picks itself) and the openbox window
// manager on it, runs the tests on Qt's X11 platform, and ends both.
#include "DesktopSession.h"

#include "tests/support/TestRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

pid_t windowManager = -1;

pid_t Spawn(const std::vector<std::string>& args, int keepFd = -1)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // Its own process group, so that ending it ends what it started.
    setpgid(0, 0);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    if (keepFd != STDOUT_FILENO)
        dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

void End(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGCONT);
    kill(-pid, SIGTERM);
    kill(pid, SIGTERM);
    int status = 0;
    for (auto until = Clock::now() + std::chrono::seconds(5); Clock::now() < until;) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
}

bool Alive(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == 0;
}

// Xvfb writes the display number it took to the descriptor given once it
// accepts clients; an empty string when it did not start.
std::string StartServer(pid_t& server)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDERR_FILENO);
        setpgid(0, 0);
        execlp("Xvfb", "Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-dpi", "96", "-nolisten",
               "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    server = pid;
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    for (auto until = Clock::now() + std::chrono::seconds(30); Clock::now() < until;) {
        if (poll(&p, 1, 100) <= 0)
            continue;
        char c = 0;
        if (read(fds[0], &c, 1) != 1)
            break;
        if (c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    return number;
}

// Openbox runs its start-up command once it manages the screen.
pid_t StartWindowManager(const std::filesystem::path& home)
{
    const std::filesystem::path ready = home / "ready";
    const pid_t pid = Spawn({"openbox", "--sm-disable", "--startup", "touch " + ready.string()});
    for (auto until = Clock::now() + std::chrono::seconds(30); Clock::now() < until && Alive(pid);) {
        if (std::filesystem::exists(ready))
            return pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    End(pid);
    return -1;
}

} // namespace

void PauseWindowManager()
{
    if (windowManager > 0)
        kill(windowManager, SIGSTOP);
}

void ResumeWindowManager()
{
    if (windowManager > 0)
        kill(windowManager, SIGCONT);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    char home[] = "/tmp/kody-desktop-XXXXXX";
    if (!mkdtemp(home)) {
        std::perror("mkdtemp");
        return 1;
    }
    pid_t server = -1;
    const std::string display = StartServer(server);
    if (display.empty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        End(server);
        return 1;
    }
    setenv("DISPLAY", (":" + display).c_str(), 1);
    setenv("HOME", home, 1);
    setenv("XDG_CONFIG_HOME", (std::string(home) + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (std::string(home) + "/cache").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    const pid_t manager = StartWindowManager(home);
    windowManager = manager;
    int result = 1;
    if (manager <= 0) {
        std::fprintf(stderr, "openbox did not start on display :%s\n", display.c_str());
    } else {
        result = RunPlatformTests(argc, argv);
    }
    windowManager = -1;
    End(manager);
    End(server);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}

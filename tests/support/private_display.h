#pragma once
// An X display of the test's own (Xvfb on a free number, 20 to 99), for the
// few tests that need a real window system; ended with the object. Made
// before the QApplication, so it uses no Qt event machinery. Header-only.
#include <QByteArray>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vz::test {

class PrivateDisplay {
public:
    PrivateDisplay()
    {
        for (int number = 20; number < 100 && pid_ <= 0; ++number)
            if (!taken(number))
                start(number);
    }
    ~PrivateDisplay()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // False where Xvfb is missing or would not start.
    bool started() const { return pid_ > 0; }
    // ":NN", the value of DISPLAY.
    QByteArray name() const { return name_; }

private:
    static std::filesystem::path socketOf(int number)
    {
        return "/tmp/.X11-unix/X" + std::to_string(number);
    }
    static bool taken(int number)
    {
        std::error_code ignored;
        return std::filesystem::exists(socketOf(number), ignored) ||
               std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock", ignored);
    }

    void start(int number)
    {
        const std::string display = ":" + std::to_string(number);
        const pid_t pid = ::fork();
        if (pid < 0)
            return;
        if (pid == 0) {
            // It ends with the test, and keeps none of the test's output open.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int nowhere = ::open("/dev/null", O_WRONLY);
            ::dup2(nowhere, STDOUT_FILENO);
            ::dup2(nowhere, STDERR_FILENO);
            ::execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Ready once its socket is there; gone when it could not take the number.
        for (int tries = 0; tries < 100; ++tries) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid)
                return;
            std::error_code ignored;
            if (std::filesystem::exists(socketOf(number), ignored)) {
                pid_ = pid;
                name_ = QByteArray::fromStdString(display);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }

    pid_t pid_ = -1;
    QByteArray name_;
};

} // namespace vz::test

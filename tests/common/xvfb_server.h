// An X server of a test's own (Xvfb) on a display number it picks itself, stopped when the
// object goes. name is empty, and why says why, when none could start.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>

namespace cgtest {

inline double MonotonicSeconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

class XvfbServer {
public:
    explicit XvfbServer(const char* screen = "1024x768x24") {
        if (access("/usr/bin/Xvfb", X_OK) != 0) {
            why = "Xvfb is not installed";
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives the test
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, 2);
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
                  "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        double until = MonotonicSeconds() + 10;
        while (MonotonicSeconds() < until && poll(&p, 1, 100) >= 0) {
            char c;
            if (!(p.revents & (POLLIN | POLLHUP))) continue;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number.push_back(c);
        }
        close(fds[0]);
        if (number.empty()) {
            why = "Xvfb did not start";
            return;
        }
        name = ":" + number;
    }
    ~XvfbServer() { Stop(); }
    // Ends the server now (a server that dies under its clients).
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    std::string name;
    std::string why;

private:
    pid_t pid_ = -1;
};

}  // namespace cgtest

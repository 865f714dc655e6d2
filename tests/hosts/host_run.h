// Running a host program from a test: its exit status and everything it wrote.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace hostrun {

struct Ran {
    int status = -1;
    std::string out;
};

// The command run through the shell with stderr joined to stdout; status -1 when it did not exit.
inline Ran Start(const std::string& command) {
    Ran run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline std::string Program(const char* name) { return std::string(CG_BINARY_DIR) + "/hosts/" + name; }

}  // namespace hostrun

// The usage of a host program, asked for with --help or -h.
#pragma once

#include <cstdio>
#include <cstring>

namespace hostusage {

// True when some argument asks for the usage.
inline bool Asked(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
    return false;
}

// The usage text on standard output, for an exit status of 0.
inline int Print(const char* usage) {
    std::fputs(usage, stdout);
    return 0;
}

}  // namespace hostusage

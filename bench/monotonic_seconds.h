// Seconds on the monotonic clock, for benchmarks that time a road by hand.
#pragma once

#include <time.h>

inline double MonotonicSeconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// Edge feedback for libFuzzer from g++'s -fsanitize-coverage=trace-pc hook.
// The engine no longer accepts that hook itself, so the link wraps it to this function,
// which folds each call site into a table of 8-bit counters the engine does read.
#include <cstddef>
#include <cstdint>

extern "C" void __sanitizer_cov_8bit_counters_init(uint8_t* start, uint8_t* stop);

namespace {
uint8_t g_counters[1 << 16];

__attribute__((constructor)) void RegisterCounters() {
    __sanitizer_cov_8bit_counters_init(g_counters, g_counters + sizeof g_counters);
}
}  // namespace

// Called from load-time resolvers too, before the sanitizers' shadow memory exists.
extern "C" __attribute__((no_sanitize("address", "undefined"))) void __wrap___sanitizer_cov_trace_pc() {
    uintptr_t pc = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
    ++g_counters[(pc ^ (pc >> 16)) & 0xFFFF];
}

// g++ also reports floating-point comparisons, which the engine has no use for.
extern "C" void __sanitizer_cov_trace_cmpf(float, float) {}
extern "C" void __sanitizer_cov_trace_cmpd(double, double) {}

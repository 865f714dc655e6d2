// The launch interface of a Velocity-style host: the host loads the plug-in, calls its
// LaunchCG export with its service function and context, and the editor calls that function
// back while it runs.
//
// The host's wire form passes six 32-bit values; in this 64-bit build the service function
// is pointer-sized and the other values keep their widths.
#pragma once

#include <cstdint>

// The host's service function: (selector, p1, p2, p3, p4) -> int.
typedef int (*HostCallback)(int selector, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4);

// LaunchCG (unused, service function, context, host identity, unused, unused) -> 1 after the
// editor ran and closed, 0 when refused.
typedef int (*LaunchCGFn)(int32_t, HostCallback, int32_t, uint32_t, int32_t, int32_t);
// AddCG (unused) -> 1; RenderCG (text, six unused values) -> 1; ShutdownCG () -> 1.
typedef int (*AddCGFn)(int32_t);
typedef int (*RenderCGFn)(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
typedef int (*ShutdownCGFn)();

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
// StandaloneCG () -> 1 after the editor ran on its own (with the titling card) and closed, 0
// when it could not start.
typedef int (*StandaloneCGFn)();

// Window messages a host sends the editor's main frame while it runs (results come back as
// the message's result). The host screen is the screen they act on; it starts at -1 (none)
// each time the frame is made, and the host chooses it with the wParam of
// WM_HOST_SELECT_SCREEN: a screen in use (below the screen count, the current screen, or a
// screen holding units) becomes the host screen; any other value leaves it as it was.
constexpr unsigned WM_HOST_SELECT_SCREEN = 0x11C1;  // wParam: the screen; switches to it; 0
constexpr unsigned WM_HOST_RESERVED_2 = 0x11C2;     // 0
constexpr unsigned WM_HOST_RESERVED_3 = 0x11C3;     // 0
constexpr unsigned WM_HOST_RESERVED_4 = 0x11C4;     // 0
constexpr unsigned WM_HOST_SHOW = 0x11C5;           // shows the frame normally; 0
// Writes the host screen's still as <Windows folder>\NLE2ZolCG.Tga; the screen's frame count,
// -1 with no host screen or when the file could not be written.
constexpr unsigned WM_HOST_RENDER_STILL = 0x11C6;
constexpr unsigned WM_HOST_RESERVED_7 = 0x11C7;     // 0
// lParam: a frame of the host screen, rendered into the titling card's frame memory; 1, or 0
// with no host screen or no ready card (as always under a host).
constexpr unsigned WM_HOST_RENDER_FRAME = 0x11C8;

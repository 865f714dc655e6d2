// Loop control and timing of the play engine's long operations.
#include "platform/win/user.h"
#include "platform/win/user_constants.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "render/play_clock.h"

int CPlayEngine::PumpMessages() {
    int key = 0;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_KEYDOWN) {
            key = int(msg.wParam);
            if (key == VK_ESCAPE) RequestStop();
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return key;
}

void CPlayEngine::RequestStop() {
    g_playStop = 1;
    g_previewStop = 1;
    g_escLatch = 1;
}

int CPlayEngine::TakeEscape() {
    const int seen = g_escLatch;
    g_escLatch = 0;
    return seen;
}

int CPlayEngine::ElapsedCentiseconds(SYSTEMTIME start) { return ::ElapsedCentiseconds(start); }

void CPlayEngine::WaitCentiseconds(int n) {
    SYSTEMTIME start;
    GetPlayClockTime(&start);
    if (n <= -9999) return;
    int elapsed;
    do {
        elapsed = ElapsedCentiseconds(start);
        PumpMessages();
    } while (elapsed < n);
}

void CPlayEngine::BusyDelay(int n) {
    volatile int sink = 0;
    const int64_t count = int64_t(n) * 100;
    for (int64_t i = 0; i < count; ++i) {
        volatile int a = int(i & 0xFFFF) + 7, b = 3;
        sink = a / b + a / (b + 1);
    }
    (void)sink;
}

int CPlayEngine::SpeedFromLength(int frames) { return frames >= 100 ? 9 : frames / 10; }

// Loop control and timing of the play engine's long operations.
#include "model/title_model.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "platform/win/user_constants.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "playout/preview_step.h"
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
    // what the loop drew into a window shows; a loop that waits for time moves on with the fields
    GdiFlush();
    cgclock::IdlePass();
    return key;
}

namespace {

// Stop requests so far, so that a wait can tell one that came while it waited.
unsigned g_stopRequests = 0;

}  // namespace

void CPlayEngine::RequestStop() {
    ++g_stopRequests;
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
    // a stop requested while it waits (ESC, Stop, closing the dialog) ends the wait within a
    // field; the request stays in the flags for the caller
    const unsigned requests = g_stopRequests;
    do {
        elapsed = ElapsedCentiseconds(start);
        PumpMessages();
    } while (elapsed < n && requests == g_stopRequests);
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

void EndPreviewStep(CPlayEngine& engine) {
    static DWORD due = 0;
    const DWORD frame = g_frameHeight > 0 && g_frameHeight < 500 ? 33 : 40;
    engine.PumpMessages();
    const DWORD now = GetTickCount();
    // a preview that starts, or one that fell more than a few frames behind, is timed from now
    if (int32_t(now - due) > int32_t(4 * frame) || int32_t(due - now) > int32_t(frame)) due = now;
    due += frame;
    while (!g_playStop && int32_t(GetTickCount() - due) < 0) {
        cgclock::WaitField();
        engine.PumpMessages();
    }
}

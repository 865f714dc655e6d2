// The timer drivers of the on-air overlays: the play-out control dialog and the play pages
// start them (mode 1), tick them once per timer event (0) and stop them (negative). They
// draw on the card only, and only while the card's output window stands at its origin, so
// that a crawl or roll that moves the window is left alone.
#include "model/shell_services.h"
#include "playout/card_access.h"
#include "playout/card_wrap.h"
#include "playout/overlay_access.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"

namespace {

bool WindowAtOrigin() {
    int x = -1, y = -1;
    g_card->GetOrigin(&x, &y);
    return x == 0 && y == 0;
}

// The screen a tick serves: the argument when there is one, else the one served already;
// -1 when there is neither.
int ServedScreen(int32_t& state, int screen) {
    if (state < 0 && screen < 0) return -1;
    if (screen >= 0) state = screen;
    return state;
}

}  // namespace

void CPlayEngine::TickLogoAndClocks(int screen, int mode) {
    if (g_outputMode == 2) return;
    if (mode != 0) {
        g_logoClockState = -1;
        DrawStationLogo(-1, 1, 0);
        if (mode < 0) {
            g_logoClockState = -2;
            AnimateStationLogo(-1, -1, -1, 0);
            StopDigitalClock();
            StopRoundClock();
            return;
        }
    }
    if (g_logoClockState == -2 || !cardplay::CardReady()) return;
    const int served = ServedScreen(g_logoClockState, screen);
    if (served < 0) return;
    if (!overlay::IsCrawlScreen(served)) {
        StopDigitalClock();
        StopRoundClock();
        g_logoClockState = -1;
        AnimateStationLogo(-1, -1, -1, 0);
        return;
    }
    if (mode == 1 || !g_clockText[0]) {
        ArmDigitalClock(served);
        ArmRoundClock(served);
    }
    if (WindowAtOrigin()) {
        DrawStationLogo(served, 1, 1);
        DrawRoundClock(served, 1, 1);
        DrawDigitalClock(served, 1, 1);
    }
}

void CPlayEngine::TickLogo(int screen, int mode) {
    if (g_outputMode == 2) return;
    if (mode != 0) {
        g_logoState = -1;
        DrawStationLogo(-1, 1, 0);
        if (mode < 0) {
            g_logoState = -2;
            AnimateStationLogo(-1, -1, -1, 0);
            return;
        }
    }
    if (g_logoState == -2 || !cardplay::CardReady()) return;
    const int served = ServedScreen(g_logoState, screen);
    if (served < 0) return;
    if (!overlay::IsCrawlScreen(served)) {
        g_logoState = -1;
        AnimateStationLogo(-1, -1, -1, 0);
        return;
    }
    if (WindowAtOrigin()) DrawStationLogo(served, 1, 1);
}

void CPlayEngine::TickClocks(int screen, int mode) {
    if (g_outputMode == 2) return;
    if (mode != 0) {
        g_clockState = -1;
        if (mode < 0) {
            g_clockState = -2;
            StopDigitalClock();
            StopRoundClock();
            return;
        }
    }
    if (g_clockState == -2 || !cardplay::CardReady()) return;
    const int served = ServedScreen(g_clockState, screen);
    if (served < 0) return;
    if (!overlay::IsCrawlScreen(served)) {
        StopDigitalClock();
        StopRoundClock();
        g_clockState = -1;
        return;
    }
    if (mode == 1 || !g_clockText[0]) {
        ArmDigitalClock(served);
        ArmRoundClock(served);
    }
    if (WindowAtOrigin()) {
        DrawRoundClock(served, 1, 1);
        DrawDigitalClock(served, 1, 1);
    }
}

void CPlayEngine::TickTimedLogo(int screen, int mode) {
    if (g_outputMode == 2) return;
    if (mode != 0) {
        g_timedLogoState = -1;
        DrawCornerLogo(-1, 1, 0);
        if (mode < 0) {
            g_timedLogoState = -2;
            AnimateCornerLogo(-1, -1, -1, 0);
            return;
        }
    }
    // a stopped driver draws nothing until it is started again
    if (g_timedLogoState == -2 || !cardplay::CardReady()) return;
    const int served = screen >= 0 ? screen : g_timedLogoState;
    if (served < 0) return;
    if (!overlay::IsCrawlScreen(served)) {
        g_timedLogoState = -1;
        AnimateCornerLogo(-1, -1, -1, 0);
        return;
    }
    // a tick for another screen draws the screen already served
    if (g_timedLogoState < 0) g_timedLogoState = served;
    if (WindowAtOrigin()) DrawCornerLogo(g_timedLogoState, 1, 1);
}

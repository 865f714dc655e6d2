// The round and the digital clock of crawl screens. The round clock keeps three pictures of
// its size: the bare face, the face with hour and minute hands, and the face shown; it draws
// the hour and minute hands again only when the minute changes, the second hand each second,
// and blits to the card only after a change. The digital clock copies its digit pieces
// (CTitleUnit::UpdateClock). Both show always, or for the 61 seconds around each multiple
// of the screen's clock interval.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/kernel.h"
#include "playout/card_access.h"
#include "playout/overlay_access.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "render/frame_canvas.h"
#include "render/image_util.h"
#include "render/raster_surface.h"

namespace {

using overlay::Unit;

constexpr int kMaxClockSide = 2048;
constexpr double kRadiansPerDegree = 0.017453292522222223;
constexpr uint32_t kHourColour = 0xFFF7B500u;
constexpr uint32_t kMinuteColour = 0xFFFFCE10u;
constexpr uint32_t kSecondColour = 0xFFFF0000u;

// The lowest table position wins when a screen has several such units. Empty slots are skipped, so
// a result of 0 or more names an existing unit and callers use it unchecked.
int FirstUnitOfKind(int screen, int kind) {
    for (int i = 0; i < overlay::UnitCount(); ++i) {
        const CTitleUnit* u = Unit(i);
        if (u && u->m_screen == screen && u->m_kind == kind) return i;
    }
    return -1;
}

void FreeClockImages(RoundClockState& c) {
    delete[] c.face;
    delete[] c.withHands;
    delete[] c.bare;
    c.face = c.withHands = c.bare = nullptr;
}

size_t ClockPixels(const RoundClockState& c) { return size_t(c.width) * size_t(c.height); }

// The hand's unit drawn in one colour, edge 0 and a face line of 1, its first piece laid over
// the face at its place relative to the clock's.
void ComposeHand(CTitleUnit* hand, uint32_t colour, uint32_t* face) {
    hand->m_fill[0].fillKind = 0;
    hand->m_fill[0].colour = colour;
    hand->m_edgeWidth = 0;
    hand->m_penWidth = 1;
    hand->Relayout();
    hand->Render(3);
    const RoundClockState& c = g_roundClock;
    if (face && hand->m_pieceCount > 0 && hand->m_pieceImage[0])
        CImageUtil::ArgbBlendBlit(hand->m_pieceImage[0], hand->m_rect.left + hand->m_pieceX[0] - c.x,
                                  hand->m_rect.top + hand->m_pieceY[0] - c.y, hand->m_pieceWidth[0],
                                  hand->m_pieceHeight[0], face, c.width, c.height, 0, 0);
    // The caller makes the hand with new and gives it up here; it must not be used after this
    // call.
    delete hand;
}

// Points (u, v) of a hand turned clockwise from 12 o'clock by the angle in degrees, about
// the clock's centre.
struct HandFrame {
    double sine, cosine;
    int cx, cy, r;
    HandFrame(const CTitleUnit* clock, double degrees) {
        r = (clock->m_rect.right - clock->m_rect.left) / 2;
        cx = clock->m_rect.left - g_viewOriginX + r;
        cy = clock->m_rect.top - g_viewOriginY + r;
        const double a = degrees * kRadiansPerDegree;
        sine = std::sin(a);
        cosine = std::cos(a);
    }
    // u runs along the hand, negative towards the tip, and v across it. With u = -40, v = 0 the
    // point lies 40 above the centre at 0 degrees and 40 to its right at 90.
    POINT At(int u, int v) const {
        return POINT{LONG(std::trunc(v * cosine - u * sine)) + cx,
                     LONG(std::trunc(v * sine + u * cosine)) + cy};
    }
};

void DrawPolygonHand(const CTitleUnit* clock, double degrees, int across, int length,
                     uint32_t colour, uint32_t* face) {
    const HandFrame f(clock, degrees);
    // A kite: a tail 10 pixels behind the centre, a corner on either side of it, and the tip.
    // length comes in negative, which points at 12 o'clock before turning.
    const POINT points[4] = {f.At(10, 0), f.At(0, -across), f.At(length, 0), f.At(0, across)};
    ComposeHand(new CTitleUnit(nullptr, points, 4, 2), colour, face);
}

void LocalTime(int& hour, int& minute, int& second) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    hour = now.wHour;
    minute = now.wMinute;
    second = now.wSecond;
}

}  // namespace

// Modes 0 and 2 draw on the canvas, mode 1 on the card; mode 2 ignores the screen's switch.
// Without keep, the closing call with -1 frees the pictures, so the next draw builds them from the
// unit again.
void CPlayEngine::DrawRoundClock(int screen, int mode, int keep) {
    if (mode < 2 && !overlay::Switch(screen, CO_ROUND_CLOCK)) return;
    if (mode == 1 && !cardplay::CardReady()) return;
    UpdateRoundClock(screen, mode % 2);
    if (!keep) UpdateRoundClock(screen, -1);
}

// The pictures build on one another: bare plus hour and minute hands gives withHands, and that
// plus the second hand gives face. The hand methods each read the time afresh and return what they
// drew, so a value that lags is caught at the next call. An hour hand drawn at 2:59:59 and a
// minute hand at 3:00:00 store 2 and 0; the next call sees hour 3 and draws all hands again.
void CPlayEngine::UpdateRoundClock(int screen, int mode) {
    RoundClockState& c = g_roundClock;
    if (mode == -1) {
        // the clock leaves the card where it was drawn, whichever screen is named
        if (c.onCard && g_cardSurface && c.width > 0)
            g_cardSurface->FillRect(c.x, c.y, c.x + c.width, c.y + c.height, 0);
        FreeClockImages(c);
        c.onCard = 0;
        c.hour = c.minute = c.second = -1;
        c.unitIndex = -1;
        return;
    }
    // Outside the window the pictures stay allocated, and clearing onCard makes the erase happen
    // just once.
    if (!IsClockDue(screen)) {
        if (mode == 1 && c.onCard) EraseRoundClock(screen);
        c.onCard = 0;
        return;
    }
    bool changed = false;
    bool hands = false;  // the minute and second hands follow
    if (c.unitIndex < 0 || !c.face) {
        const int index = FirstUnitOfKind(screen, UK_ROUND_CLOCK);
        if (index < 0) return;
        const CTitleUnit* u = Unit(index);
        const int w = u->m_rect.right - u->m_rect.left, h = u->m_rect.bottom - u->m_rect.top;
        if (w < 1 || h < 1 || w > kMaxClockSide || h > kMaxClockSide) return;
        FreeClockImages(c);
        // Place and size are copied here and kept until the pictures are built again, so a clock
        // moved or resized meanwhile needs a call with mode -1.
        c.x = u->m_rect.left - g_viewOriginX;
        c.y = u->m_rect.top - g_viewOriginY;
        c.width = w;
        c.height = h;
        c.face = new (std::nothrow) uint32_t[ClockPixels(c)]();
        c.withHands = new (std::nothrow) uint32_t[ClockPixels(c)]();
        c.bare = new (std::nothrow) uint32_t[ClockPixels(c)]();
        if (!c.face || !c.withHands || !c.bare) {
            FreeClockImages(c);
            return;
        }
        c.unitIndex = index;
        if (u->m_pieceCount > 0 && u->m_pieceImage[0])
            CImageUtil::ArgbBlendBlit(u->m_pieceImage[0], u->m_pieceX[0], u->m_pieceY[0], u->m_pieceWidth[0],
                                      u->m_pieceHeight[0], c.face, w, h, 0, 0);
        std::memcpy(c.bare, c.face, ClockPixels(c) * 4);
        c.hour = DrawHourHand(c.unitIndex, c.face);
        hands = true;
    } else {
        int hour, minute, second;
        LocalTime(hour, minute, second);
        if (hour % 12 == c.hour && minute == c.minute) {
            if (second != c.second) {
                std::memcpy(c.face, c.withHands, ClockPixels(c) * 4);
                c.second = DrawSecondHand(c.unitIndex, c.face);
                changed = true;
            }
        } else {
            // The hour hand moves half a degree a minute, so a new minute has to start from the
            // bare face.
            std::memcpy(c.face, c.bare, ClockPixels(c) * 4);
            c.hour = DrawHourHand(c.unitIndex, c.face);
            hands = true;
        }
    }
    if (hands) {
        c.minute = DrawMinuteHand(c.unitIndex, c.face);
        std::memcpy(c.withHands, c.face, ClockPixels(c) * 4);
        c.second = DrawSecondHand(c.unitIndex, c.face);
        changed = true;
    }
    if (mode == 0) {
        if (g_frameCanvas) {
            // Erased first because AlphaBlit lays the face over what is there, and the hands'
            // earlier angles would show through where the face is translucent.
            g_frameCanvas->EraseRect(c.x, c.y, c.width, c.height);
            g_frameCanvas->AlphaBlit(c.x, c.y, c.width, c.height, c.face, 255, 0);
        }
    } else if (mode == 1 && changed && g_cardSurface) {
        g_cardSurface->Blit(c.x, c.y, c.width, c.height, c.face);
        c.onCard = 1;
    }
}

int CPlayEngine::DrawHourHand(int unitIndex, uint32_t* face) {
    const CTitleUnit* clock = Unit(unitIndex);
    int hour, minute, second;
    LocalTime(hour, minute, second);
    if (!clock) return hour % 12;
    const int r = (clock->m_rect.right - clock->m_rect.left) / 2;
    // At 15:20 the angle is 3 x 30 + 20 x 0.5 = 100 degrees. A clock 200 wide has r = 100 and a
    // hand of 66 pixels, as the division drops the fraction.
    DrawPolygonHand(clock, (hour % 12) * 30 + minute * 0.5, 5, -2 * r / 3, kHourColour, face);
    return hour % 12;
}

int CPlayEngine::DrawMinuteHand(int unitIndex, uint32_t* face) {
    const CTitleUnit* clock = Unit(unitIndex);
    int hour, minute, second;
    LocalTime(hour, minute, second);
    if (!clock) return minute;
    const int r = (clock->m_rect.right - clock->m_rect.left) / 2;
    // The seconds count as of the moment of drawing, and the hand then rests until the minute
    // changes: built at 20 min 30 s, it stands at 120 + 3 = 123 degrees.
    DrawPolygonHand(clock, minute * 6 + second * 0.1, 4, -3 * r / 4, kMinuteColour, face);
    return minute;
}

int CPlayEngine::DrawSecondHand(int unitIndex, uint32_t* face) {
    const CTitleUnit* clock = Unit(unitIndex);
    int hour, minute, second;
    LocalTime(hour, minute, second);
    if (!clock) return second;
    const HandFrame f(clock, second * 6.0);
    // A line from 10 pixels behind the centre to 5 short of the radius. The unit at the centre is
    // composed last and so lies over the line.
    const POINT points[2] = {f.At(10, 0), f.At(5 - f.r, 0)};
    ComposeHand(new CTitleUnit(nullptr, points, 2, 1), kSecondColour, face);
    ComposeHand(new CTitleUnit(nullptr, f.cx, f.cy, 3, 0), kSecondColour, face);
    return second;
}

void CPlayEngine::EraseRoundClock(int screen) {
    const int index = FirstUnitOfKind(screen, UK_ROUND_CLOCK);
    if (index >= 0) overlay::FillOnCard(Unit(index)->m_rect);
}

// An interval of 0, or no such screen, means due at all times. With 15, minute 14 from second 30
// and minute 15 up to second 30 are due; minute 59 leads into minute 0 likewise, as 60 and 0 are
// both multiples.
bool CPlayEngine::IsClockDue(int screen) {
    const ScreenRecord* s = cardplay::Screen(screen);
    const int64_t n = s ? s->crawl.intervals[0] : 0;
    if (n == 0) return true;
    SYSTEMTIME now;
    GetLocalTime(&now);
    const int m = now.wMinute, sec = now.wSecond;
    return ((m + 1) % n == 0 && sec >= 30) || (m % n == 0 && sec <= 30);
}

// Without tick the clock is drawn at once, whatever the window. With tick it needs g_clockText
// armed and IsClockDue true, and only then is the drawn text recorded.
void CPlayEngine::DrawDigitalClock(int screen, int mode, int tick) {
    if (mode < 2) {
        const int on = overlay::Switch(screen, CO_DIGITAL_CLOCK);
        if (!g_digitalClockShown && !on) return;
        if (g_digitalClockShown && !on) {
            StopDigitalClock();
            g_digitalClockShown = 0;
            return;
        }
    }
    if (mode == 1 && !cardplay::CardReady()) return;
    const int index = FirstUnitOfKind(screen, UK_DIGITAL_CLOCK);
    if (index < 0) return;
    // Kept because EraseDigitalClock is given no screen and has to find the unit again.
    g_digitalClockUnit = index;
    CTitleUnit* u = Unit(index);
    auto takeText = [&] {
        std::memset(g_clockText, 0, sizeof g_clockText);
        // The length is bounded in case the unit's text fills its array without a terminator; the
        // cleared last byte ends the copy. An empty text leaves the first byte 0, and ticks then
        // draw nothing until the clock is armed again.
        std::memcpy(g_clockText, u->m_text, std::min(sizeof g_clockText - 1, strnlen(u->m_text, sizeof u->m_text)));
    };
    if (mode == 1) {
        if (!tick) {
            u->UpdateClock();
            u->DrawToCard();
            return;
        }
        if (g_clockText[0] && IsClockDue(screen)) {
            u->UpdateClock();
            u->BlitComposedToCard();
            takeText();
            g_digitalClockShown = 1;
            return;
        }
        // g_clockText is left alone, so the clock returns with the next window; the flag keeps the
        // card from being filled again at each tick.
        if (g_digitalClockShown) {
            g_digitalClockShown = 0;
            overlay::FillOnCard(u->m_rect);
        }
        return;
    }
    overlay::WholeFrameClip clip;
    if (!tick) {
        u->UpdateClock();
        u->DrawFrame(-1, 4);
    } else if (g_clockText[0] && IsClockDue(screen)) {
        u->UpdateClock();
        u->DrawFrame(-1, 4);
        takeText();
    }
}

void CPlayEngine::ArmDigitalClock(int screen) {
    // The first byte is the armed mark that ticks test; the first due tick replaces the letters
    // with the unit's text.
    if (overlay::Switch(screen, CO_DIGITAL_CLOCK)) std::strcpy(g_clockText, "aaaaaaaa");
}

void CPlayEngine::ArmRoundClock(int screen) {
    if (!overlay::Switch(screen, CO_ROUND_CLOCK)) return;
    std::strcpy(g_clockText, "aaaaaaaa");
    UpdateRoundClock(screen, -1);
}

void CPlayEngine::StopDigitalClock() { EraseDigitalClock(1, 1); }

void CPlayEngine::StopRoundClock() {
    g_clockText[0] = 0;
    UpdateRoundClock(0, -1);
}

// Clears nothing when g_clockText is empty or the unit is gone, yet forget still takes effect.
// Forgetting comes last because the erase needs both values.
void CPlayEngine::EraseDigitalClock(int onCard, int forget) {
    const CTitleUnit* u = Unit(g_digitalClockUnit);
    if (g_clockText[0] && u) {
        if (onCard) {
            overlay::FillOnCard(u->m_rect);
        } else if (g_frameCanvas) {
            const int x = u->m_rect.left - g_viewOriginX, y = u->m_rect.top - g_viewOriginY;
            // The right and bottom edges belong to the rectangle, hence the 1: from 100 to 179 is
            // 80 pixels.
            const int w = u->m_rect.right - u->m_rect.left + 1, h = u->m_rect.bottom - u->m_rect.top + 1;
            g_frameCanvas->EraseRect(x, y, w, h);
            g_frameCanvas->PresentRect(x, y, w, h);
        }
    }
    if (forget) {
        g_digitalClockUnit = -1;
        g_clockText[0] = 0;
    }
}

// The station logo and the timed corner logo of crawl screens: at rest on the canvas or the
// card, and, when the logo's picture is an animation file, the still with the animation
// played over it at its repeat interval.
//
// A logo keeps its timing in the words of its first key-frame record: 0 frame delay (a frame
// lasts delay + 1 ticks), 1 play count, 2 repeat interval in minutes (0: whenever none
// runs), 3-5 start and 6-8 end of the corner logo's daily window, 10 the corner logo's
// editor flag.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "effects/ani_source.h"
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

namespace overlay {

CTitleUnit* Unit(int index) {
    if (index < 0 || index >= std::clamp(g_unitCount, 0, kUnitSlots)) return nullptr;
    return g_unitTable[index];
}

int UnitCount() { return std::clamp(g_unitCount, 0, kUnitSlots); }

int32_t LogoWord(const CTitleUnit* u, int word) {
    int32_t words[sizeof(KeyFrameRecord) / 4];
    std::memcpy(words, &u->m_keyFrames[0], sizeof words);
    return word >= 0 && word < int(sizeof words / 4) ? words[word] : 0;
}

bool IsCrawlScreen(int screen) {
    const ScreenRecord* s = cardplay::Screen(screen);
    return s && s->kind == SK_CRAWL;
}

int Switch(int screen, int overlay) {
    const ScreenRecord* s = cardplay::Screen(screen);
    return s ? s->crawl.overlaySwitch[overlay] : 0;
}

void FillOnCard(const RECT& r) {
    if (!g_cardSurface) return;
    g_cardSurface->FillRect(r.left - g_viewOriginX, r.top - g_viewOriginY, r.right - g_viewOriginX,
                            r.bottom - g_viewOriginY, 0);
}

// Canvas drawing with the clip opened to the whole frame, restored afterwards.
WholeFrameClip::WholeFrameClip() {
    if (!g_frameCanvas) return;
    g_frameCanvas->GetClip(left, top, right, bottom);
    g_frameCanvas->SetClip(0, 0, g_frameCanvas->m_width - 1, g_frameCanvas->m_height - 1);
}

WholeFrameClip::~WholeFrameClip() {
    if (g_frameCanvas) g_frameCanvas->SetClip(left, top, right, bottom);
}

}  // namespace overlay

namespace {

using overlay::LogoWord;
using overlay::Unit;

// The largest still or frame a logo may have: a frame's worth of rows of any sane width.
constexpr int kMaxLogoSide = 2048;

void DrawPicture(int mode, int x, int y, int w, int h, const uint32_t* pixels) {
    if (!pixels || w < 1 || h < 1) return;
    if (mode == 1) {
        if (g_cardSurface) g_cardSurface->Blit(x, y, w, h, pixels);
    } else if (g_frameCanvas) {
        g_frameCanvas->AlphaBlit(x, y, w, h, pixels, 255, 0);
    }
}

void FreeLogo(LogoOverlayState& s) {
    delete s.source;
    s.source = nullptr;
    delete[] s.still;
    s.still = nullptr;
    delete[] s.lastFrame;
    s.lastFrame = nullptr;
    s.frameIndex = -1;
    s.tick = 0;
}

// A frame the source owns is copied: the source may be made again before it is redrawn.
void KeepFrame(LogoOverlayState& s, const uint32_t* pixels, int x, int y, int w, int h) {
    if (!pixels || w < 1 || h < 1 || w > kMaxLogoSide || h > kMaxLogoSide) return;
    const size_t n = size_t(w) * size_t(h);
    if (!s.lastFrame || size_t(s.lastWidth) * size_t(s.lastHeight) != n) {
        delete[] s.lastFrame;
        s.lastFrame = new (std::nothrow) uint32_t[n];
        if (!s.lastFrame) return;
    }
    std::memcpy(s.lastFrame, pixels, n * sizeof *pixels);
    s.lastX = x;
    s.lastY = y;
    s.lastWidth = w;
    s.lastHeight = h;
}

void DrawLast(const LogoOverlayState& s, int mode) {
    if (s.lastFrame) DrawPicture(mode, s.lastX, s.lastY, s.lastWidth, s.lastHeight, s.lastFrame);
}

// Frame i of the running animation, drawn and kept; false when the source gives none.
bool ShowFrame(LogoOverlayState& s, int mode, int i) {
    int x = 0, y = 0, w = 0, h = 0;
    const uint32_t* pixels = s.source ? s.source->GetFlsFrame(i, &x, &y, &w, &h) : nullptr;
    if (!pixels) return false;
    KeepFrame(s, pixels, x, y, w, h);
    DrawPicture(mode, x, y, w, h, pixels);
    return true;
}

// One tick of a logo's picture: the still first, then the animation whenever it is due.
template <typename Due>
void AnimateLogo(LogoOverlayState& s, int mode, CTitleUnit* u, int redraw, Due due) {
    if (!s.still) {
        char name[sizeof u->m_fill[0].pictureFile + 1] = {};
        std::memcpy(name, u->m_fill[0].pictureFile, sizeof u->m_fill[0].pictureFile);
        int w = 0, h = 0;
        const int frames = CImageUtil::GetImageSize(name, w, h);
        // an unreadable picture is tried again at the next tick
        if (frames <= 0 || w < 1 || h < 1 || w > kMaxLogoSide || h > kMaxLogoSide) return;
        std::memcpy(name, u->m_fill[0].pictureFile, sizeof u->m_fill[0].pictureFile);
        s.still = new (std::nothrow) uint32_t[size_t(w) * size_t(h)]();
        if (!s.still) return;
        CImageUtil::LoadImageFile(name, w, h, s.still);
        u->m_effectLength = frames;
        s.frameCount = frames;
        s.plays = 0;
        s.stillX = u->m_rect.left - g_viewOriginX;
        s.stillY = u->m_rect.top - g_viewOriginY;
        s.stillWidth = w;
        s.stillHeight = h;
        DrawPicture(mode, s.stillX, s.stillY, w, h, s.still);
        s.frameIndex = 0;
        s.tick = 0;
        s.delay = LogoWord(u, 0);
        return;
    }
    if (!s.source) {
        if (!due()) {
            DrawPicture(mode, s.stillX, s.stillY, s.stillWidth, s.stillHeight, s.still);
            return;
        }
        s.source = u->CreateEffectSource();
        // each due start plays the animation its full count of times
        s.plays = 0;
        if (!ShowFrame(s, mode, 0)) return;
        s.frameIndex = 1;
        s.tick = 1;
        return;
    }
    if (redraw) {
        DrawLast(s, mode);
        return;
    }
    // a delay below 0 from a damaged file counts as none
    const int64_t period = int64_t(std::max(s.delay, 0)) + 1;
    if (s.tick % period == 0) {
        if (!ShowFrame(s, mode, s.frameIndex)) DrawLast(s, mode);
        ++s.frameIndex;
    } else {
        DrawLast(s, mode);
    }
    s.tick = s.tick < INT32_MAX ? s.tick + 1 : 0;
    if (s.frameIndex >= s.frameCount) {
        s.frameIndex = 0;
        s.tick = 0;
        delete s.source;
        s.source = nullptr;
        ++s.plays;
        if (s.plays < LogoWord(u, 1)) s.source = u->CreateEffectSource();
    }
}

// Sets the busy flag for one draw; a draw that finds it set does nothing.
class BusyScope {
public:
    explicit BusyScope(LogoOverlayState& s) : s_(s), entered_(!s.busy) { s_.busy = 1; }
    ~BusyScope() {
        if (entered_) s_.busy = 0;
    }
    bool Entered() const { return entered_; }

private:
    LogoOverlayState& s_;
    bool entered_;
};

// The start both logo draws share: a negative screen takes the logo off the card; true when the
// logo is to be drawn.
template <typename Erase>
bool LogoDrawStarts(LogoOverlayState& s, int screen, int mode, int overlaySwitch, Erase erase) {
    if (screen < 0) {
        s.onCard = 0;
        if (mode == 1 && s.cardScreen >= 0 && cardplay::CardReady()) erase(s.cardScreen);
        s.cardScreen = -1;
        return false;
    }
    if (mode < 2 && !overlay::Switch(screen, overlaySwitch)) return false;
    if (s.busy) return false;
    return mode != 1 || cardplay::CardReady();
}

// The unit an animation tick works on; null when it is gone, or when a negative mode has
// freed the logo's pictures.
CTitleUnit* LogoUnitToAnimate(LogoOverlayState& s, int mode, int unitIndex) {
    if (mode < 0) {
        FreeLogo(s);
        return nullptr;
    }
    return Unit(unitIndex);
}

// Clears from the card every unit of the kind on the screen.
void EraseLogoUnits(int screen, int kind) {
    for (int i = 0; i < overlay::UnitCount(); ++i) {
        const CTitleUnit* u = Unit(i);
        if (u && u->m_screen == screen && u->m_kind == kind) overlay::FillOnCard(u->m_rect);
    }
}

}  // namespace

void CPlayEngine::DrawOverlays(int screen, int mode) {
    DrawStationLogo(screen, mode, 0);
    DrawCornerLogo(screen, mode, 0);
    DrawRoundClock(screen, mode, 0);
    DrawDigitalClock(screen, mode, 0);
}

void CPlayEngine::DrawStationLogo(int screen, int mode, int animate) {
    LogoOverlayState& s = g_stationLogo;
    if (!LogoDrawStarts(s, screen, mode, CO_STATION_LOGO, [this](int on) { EraseStationLogo(on); })) return;
    const bool ticking = animate == 1 || animate == 2;
    const int redraw = animate == 2 ? 1 : 0;
    BusyScope busy(s);
    if (mode == 1) {
        for (int i = 0; i < overlay::UnitCount(); ++i) {
            CTitleUnit* u = Unit(i);
            if (!u || u->m_screen != screen || u->m_kind != UK_STATION_LOGO) continue;
            if (ticking && u->PrepareLogoAnimation())
                AnimateStationLogo(screen, 1, i, redraw);
            else if (!s.onCard || !ticking)
                u->DrawToCard();
        }
        s.onCard = 1;
        s.cardScreen = screen;
        return;
    }
    overlay::WholeFrameClip clip;
    for (int i = 0; i < overlay::UnitCount(); ++i) {
        CTitleUnit* u = Unit(i);
        if (!u || u->m_screen != screen || u->m_kind != UK_STATION_LOGO) continue;
        if (ticking && u->PrepareLogoAnimation())
            AnimateStationLogo(screen, 0, i, 0);
        else
            u->DrawFrame(-1, 1);
    }
}

void CPlayEngine::DrawCornerLogo(int screen, int mode, int animate) {
    LogoOverlayState& s = g_cornerLogo;
    if (!LogoDrawStarts(s, screen, mode, CO_CORNER_LOGO, [this](int on) { EraseCornerLogo(on); })) return;
    const bool ticking = animate == 1 || animate == 2;
    const int redraw = animate == 2 ? 1 : 0;
    BusyScope busy(s);
    // the first unit that qualifies is the logo
    int logo = -1;
    for (int i = 0; i < overlay::UnitCount() && logo < 0; ++i) {
        CTitleUnit* u = Unit(i);
        if (!u || u->m_screen != screen || u->m_kind != UK_CORNER_LOGO) continue;
        if (mode == 2) {
            if (LogoWord(u, 10) != 1) {
                if (g_selectedUnit == i) g_selectedUnit = -1;
                continue;
            }
        } else if (!IsInLogoWindow(i)) {
            continue;
        }
        logo = i;
    }
    if (logo < 0) return;  // a logo already on the card stays there
    CTitleUnit* u = Unit(logo);
    if (mode == 1) {
        if (ticking && u->PrepareLogoAnimation())
            AnimateCornerLogo(screen, 1, logo, redraw);
        else if (!(s.onCard && ticking))
            u->DrawToCard();
        s.cardScreen = screen;
        s.onCard = 1;
        return;
    }
    overlay::WholeFrameClip clip;
    if (ticking && u->PrepareLogoAnimation())
        AnimateCornerLogo(screen, 0, logo, 0);
    else
        u->DrawFrame(-1, 2);
}

void CPlayEngine::AnimateStationLogo(int, int mode, int unitIndex, int redraw) {
    LogoOverlayState& s = g_stationLogo;
    CTitleUnit* u = LogoUnitToAnimate(s, mode, unitIndex);
    if (!u) return;
    AnimateLogo(s, mode, u, redraw, [&] { return IsStationLogoDue(unitIndex); });
}

void CPlayEngine::AnimateCornerLogo(int, int mode, int unitIndex, int redraw) {
    LogoOverlayState& s = g_cornerLogo;
    CTitleUnit* u = LogoUnitToAnimate(s, mode, unitIndex);
    if (!u) return;
    if (unitIndex != s.unitIndex) {
        FreeLogo(s);
        s.unitIndex = unitIndex;
        s.lastStartSet = 0;
    }
    AnimateLogo(s, mode, u, redraw, [&] { return IsCornerLogoDue(unitIndex); });
}

bool CPlayEngine::IsInLogoWindow(int unitIndex) {
    const CTitleUnit* u = Unit(unitIndex);
    if (!u) return false;
    SYSTEMTIME now;
    GetLocalTime(&now);
    const int64_t t = int64_t(now.wHour) * 3600 + now.wMinute * 60 + now.wSecond;
    auto at = [&](int w) {
        return int64_t(LogoWord(u, w)) * 3600 + int64_t(LogoWord(u, w + 1)) * 60 + LogoWord(u, w + 2);
    };
    return at(3) <= t && t <= at(6);
}

bool CPlayEngine::IsStationLogoDue(int unitIndex) {
    const CTitleUnit* u = Unit(unitIndex);
    if (!u) return false;
    const int64_t interval = LogoWord(u, 2);
    if (interval == 0) return true;
    SYSTEMTIME now;
    GetLocalTime(&now);
    const int m = now.wMinute;
    if (m % interval != 0 || m == g_stationLogo.lastStart) return false;
    g_stationLogo.lastStart = m;
    return true;
}

bool CPlayEngine::IsCornerLogoDue(int unitIndex) {
    const CTitleUnit* u = Unit(unitIndex);
    if (!u) return false;
    const int64_t interval = LogoWord(u, 2);
    if (interval == 0) return true;
    SYSTEMTIME now;
    GetLocalTime(&now);
    const int64_t c = (int64_t(now.wHour) - LogoWord(u, 3)) * 60 + now.wMinute - LogoWord(u, 4);
    LogoOverlayState& s = g_cornerLogo;
    if (s.lastStartSet && (c % interval != 0 || c == s.lastStart)) return false;
    s.lastStart = int32_t(std::clamp<int64_t>(c, INT32_MIN, INT32_MAX));
    s.lastStartSet = 1;
    return true;
}

void CPlayEngine::EraseStationLogo(int screen) { EraseLogoUnits(screen, UK_STATION_LOGO); }

void CPlayEngine::EraseCornerLogo(int screen) { EraseLogoUnits(screen, UK_CORNER_LOGO); }

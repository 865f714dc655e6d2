// Lyric lines on the card: the next line composed into a picture of its box, the line on air
// taken out with its out-wipe, the new line brought in with its in-wipe and kept for its own
// out-wipe.
//
// The wipes draw into card memory through g_cardSurface, one step a vertical blank (the fades
// and the roll too, so that a transition of d frames is seen for d fields on any machine).
// The slides step a position of
// f x s for f = 0 .. d - 1, with s the travel over d frames held as a 32-bit float and the
// product taken in double precision and truncated, so the positions are those the card has
// always shown; the out-slides stop one step short of leaving.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "effects/ani_source.h"
#include "model/title_unit.h"
#include "playout/card_access.h"
#include "playout/lyric_line_units.h"
#include "playout/piece_compose.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "render/image_util.h"
#include "render/screen_renderer.h"

using piececompose::Screen;

namespace {

// 25, 50 or 75 frames for the screen's transition speed.
int TransitionLength(const ScreenRecord& r) {
    switch (r.wipeOutLength) {
    case 1: return 50;
    case 2: return 75;
    default: return 25;
    }
}

bool HasLyricBackground(int screen) {
    int rect[4];
    return CPlayEngine().GetLyricBackgroundRect(screen, rect);
}

int Position(int f, float s) { return int(std::trunc(double(f) * double(s))); }

// Rows first .. last of a w-wide picture at (x, y) on the card.
void DrawRows(const uint32_t* picture, int x, int y, int w, int first, int last) {
    if (last < first) return;
    g_cardSurface->Blit(x, y, w, last - first + 1, picture + size_t(first) * w);
}

void Fill(int left, int top, int right, int bottom) { g_cardSurface->FillRect(left, top, right, bottom, 0); }

// One step of a wipe: messages pumped; true when the wipe must end.
bool Step(CPlayEngine& engine) {
    engine.PumpMessages();
    return g_playStop != 0;
}

// The picture faded to k / 255 over the key pixel, as the card shows a partly keyed line.
void FadeStep(const uint32_t* picture, int x, int y, int w, int h, int k, std::vector<uint32_t>& work) {
    const size_t n = size_t(w) * h;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t scaled = CImageUtil::ScaleAlpha(picture[i], k);
        // a 16-bit card has no key level below full: an almost clear pixel is left empty
        work[i] = g_card16Bit && (scaled >> 24) < 2 ? 0u : CImageUtil::ArgbOver(scaled, kKeyPixel, 0);
    }
    g_cardSurface->Blit(x, y, w, h, work.data());
}

bool WipeArgs(const uint32_t* picture, int w, int h) {
    return picture && w > 0 && h > 0 && cardplay::CardReady();
}

// The screen's transition length, or 0 when the wipe is not to run.
int WipeLength(int screen, const uint32_t* picture, int w, int h) {
    const ScreenRecord* r = Screen(screen);
    return r && WipeArgs(picture, w, h) ? TransitionLength(*r) : 0;
}

// Steps first .. last of a wipe, one a vertical blank, until the last or a stop.
template <class Draw>
void RunWipe(CPlayEngine& engine, int first, int last, Draw draw) {
    g_playStop = 0;
    for (int f = first; f <= last; ++f) {
        g_card->WaitVblank(1);
        draw(f);
        if (Step(engine)) break;
    }
    g_playStop = 1;
}

// The fade in (key rising) or out (key falling) over d steps.
void FadeWipe(CPlayEngine& engine, int d, const uint32_t* picture, int x, int y, int w, int h, bool out) {
    std::vector<uint32_t> work(size_t(w) * h);
    RunWipe(engine, 0, d - 1, [&](int f) {
        const int k = f >= d - 1 ? 255 : f * 255 / d;
        FadeStep(picture, x, y, w, h, out ? 255 - k : k, work);
    });
}

}  // namespace

void CPlayEngine::PlayLyricLine(int screen, int line, int) {
    const ScreenRecord* r = Screen(screen);
    if (!r || !cardplay::CardReady()) return;
    const int W = g_frameWidth, H = g_frameHeight;
    if (W < 1 || H < 1) return;
    int left, top, right, bottom;
    const std::vector<CTitleUnit*> units = lyricline::LineUnits(screen, line, left, top, right, bottom);
    // a line without units is not played: the card and the line on air stay
    if (units.empty()) return;
    left = std::clamp(left - 30, 0, W - 1);
    right = std::clamp(right + 30, 0, W - 1);
    top = std::clamp(top - 10, 0, H - 1);
    bottom = std::clamp(bottom + 10, 0, H - 1);
    const int w = right - left + 1, h = bottom - top + 1;
    std::vector<uint32_t> picture;
    try {
        picture.assign(size_t(w) * h, 0u);
    } catch (const std::bad_alloc&) {
        return;
    }
    for (CTitleUnit* u : units) piececompose::ComposeUnit(u, picture.data(), w, h, left, top, 0, 0);

    if (g_onAirLyricScreen >= 0 && g_onAirLyricLine >= 0) TakeOutLyricLine(g_onAirLyricScreen, g_onAirLyricLine);

    const int t = r->wipeOutKind;
    int effect = t >= 0 && t < kLyricTransitions ? g_lyricInMap[t] : LI_CUT;
    if (HasLyricBackground(screen)) effect = LI_CUT;
    const uint32_t* p = picture.data();
    switch (effect) {
    case LI_FADE: LyricInFade(screen, p, left, top, w, h); break;
    case LI_FROM_LEFT: LyricInFromLeft(screen, p, left, top, w, h); break;
    case LI_FROM_RIGHT: LyricInFromRight(screen, p, left, top, w, h); break;
    case LI_FROM_ABOVE: LyricInFromAbove(screen, p, left, top, w, h); break;
    case LI_FROM_BOTTOM: LyricInFromBottom(screen, p, left, top, w, h); break;
    case LI_ROLL: LyricInRoll(screen, p, left, top, w, h); break;
    default: LyricInCut(screen, p, left, top, w, h); break;
    }

    g_lyricLineRecord.left = left;
    g_lyricLineRecord.top = top;
    g_lyricLineRecord.right = right;
    g_lyricLineRecord.bottom = bottom;
    g_lyricLineRecord.pixels.swap(picture);
    g_onAirLyricScreen = screen;
    g_onAirLyricLine = line;
}

void CPlayEngine::TakeOutLyricLine(int screen, int) {
    const ScreenRecord* r = Screen(screen);
    LyricLineRecord& rec = g_lyricLineRecord;
    const int w = rec.right - rec.left + 1, h = rec.bottom - rec.top + 1;
    if (!r || !cardplay::CardReady() || w < 1 || h < 1 || rec.pixels.size() != size_t(w) * h) return;
    const int t = r->wipeOutKind;
    int effect = t >= 0 && t < kLyricTransitions ? g_lyricOutMap[t] : LO_CUT;
    if (HasLyricBackground(screen)) effect = LO_CUT;
    const uint32_t* p = rec.pixels.data();
    switch (effect) {
    case LO_FADE: LyricOutFade(screen, p, rec.left, rec.top, w, h); break;
    case LO_TO_RIGHT: LyricOutToRight(screen, p, rec.left, rec.top, w, h); break;
    case LO_TO_LEFT: LyricOutToLeft(screen, p, rec.left, rec.top, w, h); break;
    case LO_DOWN: LyricOutDown(screen, p, rec.left, rec.top, w, h); break;
    case LO_UP: LyricOutUp(screen, p, rec.left, rec.top, w, h); break;
    default: LyricOutCut(screen, p, rec.left, rec.top, w, h); break;
    }
}

// ---- in-wipes ----

void CPlayEngine::LyricInCut(int screen, const uint32_t* picture, int x, int y, int w, int h) {
    if (!WipeArgs(picture, w, h)) return;
    if (SendLyricBackgroundToCard(screen))
        g_cardSurface->AlphaBlit(x, y, w, h, picture, 255);
    else
        g_cardSurface->Blit(x, y, w, h, picture);
}

void CPlayEngine::LyricInFade(int screen, const uint32_t* picture, int x, int y, int w, int h) {
    const int d = WipeLength(screen, picture, w, h);
    if (d == 0) return;
    FadeWipe(*this, d, picture, x, y, w, h, false);
}

void CPlayEngine::LyricInFromLeft(int screen, const uint32_t* picture, int x, int y, int w, int h) {
    const int d = WipeLength(screen, picture, w, h);
    if (d == 0) return;
    const float s = float(x + w) / float(d);
    RunWipe(*this, 0, d - 1, [&](int f) {
        const int px = f == d - 1 ? x : Position(f, s) - w;
        if (px > 0) Fill(0, y, px, y + h);
        g_cardSurface->Blit(px, y, w, h, picture);
    });
}

void CPlayEngine::LyricInFromRight(int screen, const uint32_t* picture, int x, int y, int w, int h) {
    const int d = WipeLength(screen, picture, w, h);
    if (d == 0) return;
    const int W = g_frameWidth;
    const float s = float(W - x) / float(d);
    RunWipe(*this, 0, d - 1, [&](int f) {
        const int px = f == d - 1 ? x : W - Position(f, s);
        if (px < W) Fill(px, y, W, y + h);
        g_cardSurface->Blit(px, y, w, h, picture);
    });
}

void CPlayEngine::LyricInFromAbove(int screen, const uint32_t* picture, int x, int y, int w, int h) {
    const int d = WipeLength(screen, picture, w, h);
    if (d == 0) return;
    const float s = float(h) / float(d);
    RunWipe(*this, 0, d - 1, [&](int f) {
        const int row = f == d - 1 ? 0 : std::max(h - 1 - Position(f, s), 0);
        DrawRows(picture, x, y, w, row, h - 1);
    });
}

void CPlayEngine::LyricInFromBottom(int screen, const uint32_t* picture, int x, int y, int w, int h) {
    const int d = WipeLength(screen, picture, w, h);
    if (d == 0) return;
    const float s = float(h) / float(d);
    RunWipe(*this, 0, d - 1, [&](int f) {
        const int row = f == d - 1 ? 0 : std::max(h - 1 - Position(f, s), 0);
        g_cardSurface->Blit(x, y + row, w, h - row, picture);
    });
}

void CPlayEngine::LyricInRoll(int screen, const uint32_t* picture, int x, int y, int w, int h) {
    const ScreenRecord* r = Screen(screen);
    if (!r || !WipeArgs(picture, w, h)) return;
    const int speed = r->wipeOutLength;
    const int n = speed >= 0 && speed <= 2 ? 5 * TransitionLength(*r) / 3 : 25;
    std::unique_ptr<CAniSource> source(NewRollSource(picture, x, y, x + w - 1, y + h - 1, n, 0));
    if (!source) return;
    RunWipe(*this, 1, n, [&](int f) {
        int fx = 0, fy = 0, fw = 0, fh = 0;
        if (const uint32_t* image = source->GetGeneratorFrame(f, &fx, &fy, &fw, &fh))
            if (fw > 0 && fh > 0) g_cardSurface->Blit(fx, fy, fw, fh, image);
    });
}

CAniSource* CPlayEngine::NewRollSource(const uint32_t* picture, int left, int top, int right, int bottom,
                                       int frames, int mode) {
    if (!picture || right < left || bottom < top) return nullptr;
    try {
        return new CAniSource(picture, left, top, right, bottom, frames, mode);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// ---- out-wipes ----

void CPlayEngine::LyricOutCut(int screen, const uint32_t* picture, int x, int y, int w, int h) {
    if (!WipeArgs(picture, w, h)) return;
    // the line's box is cleared and the background sent again over it: a background that
    // does not cover the line would otherwise leave the line under the next one
    Fill(x, y, x + w, y + h);
    SendLyricBackgroundToCard(screen);
}

void CPlayEngine::LyricOutFade(int screen, const uint32_t* picture, int x, int y, int w, int h) {
    const int d = WipeLength(screen, picture, w, h);
    if (d == 0) return;
    FadeWipe(*this, d, picture, x, y, w, h, true);
}

void CPlayEngine::LyricOutToRight(int screen, const uint32_t* picture, int x, int y, int w, int h) {
    const int d = WipeLength(screen, picture, w, h);
    if (d == 0) return;
    const int W = g_frameWidth;
    const float s = float(W - x) / float(d);
    int previous = x;
    RunWipe(*this, 0, d - 1, [&](int f) {
        const int px = Position(f, s) + x;
        Fill(previous, y, px, y + h);
        g_cardSurface->Blit(px, y, w, h, picture);
        previous = px;
    });
}

void CPlayEngine::LyricOutToLeft(int screen, const uint32_t* picture, int x, int y, int w, int h) {
    const int d = WipeLength(screen, picture, w, h);
    if (d == 0) return;
    const float s = float(x + w) / float(d);
    int previous = x + w - 1;
    RunWipe(*this, 0, d - 1, [&](int f) {
        const int px = x - Position(f, s);
        Fill(px + w - 1, y, previous, y + h);
        g_cardSurface->Blit(px, y, w, h, picture);
        previous = px + w - 1;
    });
}

void CPlayEngine::LyricOutDown(int screen, const uint32_t* picture, int x, int y, int w, int h) {
    const int d = WipeLength(screen, picture, w, h);
    if (d == 0) return;
    const float s = float(h) / float(d);
    int previous = y;
    RunWipe(*this, 0, d - 1, [&](int f) {
        const int t = std::min(Position(f, s), h);
        Fill(x, previous, x + w, y + t);
        DrawRows(picture, x, y + t, w, 0, h - t - 1);
        previous = y + t;
    });
}

void CPlayEngine::LyricOutUp(int screen, const uint32_t* picture, int x, int y, int w, int h) {
    const int d = WipeLength(screen, picture, w, h);
    if (d == 0) return;
    const float s = float(h) / float(d);
    int previous = y + h;
    RunWipe(*this, 0, d - 1, [&](int f) {
        const int t = std::min(Position(f, s), h);
        Fill(x, y + h - t, x + w, previous);
        DrawRows(picture, x, y, w, t, h - 1);
        previous = y + h - t;
    });
}

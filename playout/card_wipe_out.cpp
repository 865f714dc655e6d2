// Screen wipe-outs on the card. Every effect works on what the card memory holds and leaves
// the output window at its origin.
#include <algorithm>
#include <vector>

#include "playout/card_access.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "render/image_util.h"

using namespace cardplay;

namespace {

// Counterpart of the span wipe-in: the same span functions are called with negative step numbers,
// and their entries are cleared to 0 instead of being filled from a still.
void SpanWipeOut(CPlayEngine& engine, int screen, int direction, int startFrame, bool diagonal) {
    const ScreenRecord* r = Screen(screen);
    if (!r || !CardReady()) return;
    const int band = r->outEdgeBand >= 1 ? 5 : 0;
    const int L = r->wipeOutLength;
    g_playStop = 0;
    if (startFrame >= L) {
        g_playStop = 1;
        return;
    }
    CRasterSurface& card = *g_cardSurface;
    Spans s(diagonal ? kDiagonalSpanEntries : kLineSpanEntries);
    // Fills the shared buffer for one step, clears its first s.count entries, then draws up to
    // bandLines further entries in the edge colour. The catch-up passes 0 and so draws no band.
    auto clear = [&](int step, int bandLines) {
        if (diagonal) DiagonalSpans(direction, screen, step, s);
        else LineSpans(direction, screen, step, s);
        for (int k = 0; k < s.count; ++k) {
            if (diagonal) card.DiagLine(s.x1[k], s.y1[k], s.x2[k], s.y2[k], 0);
            else card.Line(s.x1[k], s.y1[k], s.x2[k], s.y2[k], 0);
        }
        // the band only over the frame's own lines, never from the padding entries
        const int end = std::min(s.count + bandLines, s.real);
        for (int k = s.count; k < end; ++k) {
            if (diagonal) card.DiagLine(s.x1[k], s.y1[k], s.x2[k], s.y2[k], r->outEdgeColour);
            else if (s.x1[k] == s.x2[k]) card.VLine(s.y1[k], s.y2[k], s.x1[k], r->outEdgeColour);
            else if (s.y1[k] == s.y2[k]) card.HLine(s.x1[k], s.x2[k], s.y1[k], r->outEdgeColour);
        }
    };
    for (int f = std::max(startFrame, 0);; ++f) {
        // A start at frame 3 first clears steps -1, -2 and -3 without waiting, then plays frame 3
        // as step -4.
        if (startFrame >= 1 && f == startFrame)
            for (int step = 0; step < startFrame; ++step) clear(-(step + 1), 0);
        // Frame f becomes step -(f + 1). The offset of one is needed because frame 0 has no
        // negative of its own; a length of 25 ends at step -25.
        clear(-(f + 1), band);
        g_card->WaitVblank(1);
        engine.PumpMessages();
        if (g_playStop || f + 1 >= L) break;
    }
    g_playStop = 1;
}

}  // namespace

void CPlayEngine::OutTransition(int screen, int startFrame) {
    const ScreenRecord* r = Screen(screen);
    // A length of 0 or less leaves the picture standing; it does not turn into a cut.
    if (!r || r->wipeOutLength <= 0 || !CardReady()) return;
    // A mask name takes precedence over the wipe kind, and this route ignores startFrame. Only the
    // line and diagonal wipes below can start late.
    if (r->wipeOutMask[0]) {
        WipeOutGreyMask(screen);
        return;
    }
    const int wipe = EffectiveWipe(r->wipeOutKind);
    switch (wipe) {
    case SW_FADE: WipeOutFade(screen); break;
    case SW_SLIDE_UP: WipeOutUp(screen); break;
    case SW_SLIDE_DOWN: WipeOutDown(screen); break;
    case SW_SLIDE_LEFT: WipeOutLeft(screen); break;
    case SW_SLIDE_RIGHT: WipeOutRight(screen); break;
    // Kinds 6 to 9 become line directions 0 to 3, and 10 to 13 become diagonal directions 0 to 3,
    // so kind 12 is diagonal direction 2. A kind with no case falls through to the cut.
    case 6: case 7: case 8: case 9: WipeOutLines(screen, wipe - 6, startFrame); break;
    case 10: case 11: case 12: case 13: WipeOutDiagonals(screen, wipe - 10, startFrame); break;
    default: WipeOutCut(screen); break;
    }
}

void CPlayEngine::WipeOutCut(int) {
    if (!CardReady()) return;
    // FillRect takes its far corner as part of the rectangle, hence the - 1 on both sides.
    g_cardSurface->FillRect(0, 0, g_frameWidth - 1, g_frameHeight - 1, 0);
    g_card->MoveWindows(0, 0);
}

void CPlayEngine::WipeOutFade(int screen) {
    const ScreenRecord* r = Screen(screen);
    // No clearing is needed here: CCardWrap::FadeOut empties the card memory itself and then
    // restores the key level.
    if (r && CardReady()) g_card->FadeOut(SpeedFromLength(r->wipeOutLength));
}

void CPlayEngine::WipeOutLeft(int screen) {
    const ScreenRecord* r = Screen(screen);
    if (!r || !CardReady()) return;
    const int W = g_frameWidth, H = g_frameHeight;
    const int step = std::max(1, W / std::max(r->wipeOutLength, 1));
    g_playStop = 0;
    // Clearing starts one step in from the right edge and wraps. With 720 columns and a step of 24
    // it takes 696 to 719, pans, then takes 0 to 23, so each strip is black before the pan that
    // follows it.
    int column = W - step;
    for (int k = 1; k <= W; ++k) {
        g_cardSurface->VLine(0, H - 1, ((column % W) + W) % W, 0);
        column = column + 1 >= W ? 0 : column + 1;
        if (k % step == 0) g_card->LeftPan(step);
        PumpMessages();
        if (g_playStop) break;
    }
    g_playStop = 1;
    g_card->WaitVblank(1);
    g_card->MoveWindows(0, 0);
}

void CPlayEngine::WipeOutRight(int screen) {
    const ScreenRecord* r = Screen(screen);
    if (!r || !CardReady()) return;
    const int W = g_frameWidth, H = g_frameHeight;
    const int step = std::max(1, W / std::max(r->wipeOutLength, 1));
    g_playStop = 0;
    // The mirror of the left slide: with a step of 24 it clears 23 down to 0, then goes on from
    // 719 downward. Its pans come one column early, after 23, 47 and so on.
    int column = std::min(step - 1, W - 1);
    for (int k = 1; k <= W; ++k) {
        g_cardSurface->VLine(0, H - 1, column, 0);
        column = column - 1 < 0 ? W - 1 : column - 1;
        if ((k + 1) % step == 0) g_card->RightPan(step);
        PumpMessages();
        if (g_playStop) break;
    }
    g_playStop = 1;
    // The window jumps back only after a vertical blank, so the jump does not fall in the middle
    // of a picture.
    g_card->WaitVblank(1);
    g_card->MoveWindows(0, 0);
}

void CPlayEngine::WipeOutDown(int screen) {
    const ScreenRecord* r = Screen(screen);
    if (!r || !CardReady()) return;
    const int W = g_frameWidth, H = g_frameHeight;
    // The order matters: the hidden page must hold the picture and the window must stand on it
    // before the first H rows are cleared, or the picture would vanish at once.
    if (!g_hiddenPageReady) PrepareHiddenPage();
    g_card->MoveWindows(0, H);  // the copy is on show
    g_cardSurface->FillRect(0, 0, W - 1, H - 1, 0);
    const int step = std::max(1, H / std::max(r->wipeOutLength, 1));
    g_playStop = 0;
    // With 576 rows and a step of 24 the loop makes 23 scrolls, 552 rows, and the move to the
    // origin below does the last 24. A step as high as the frame skips the loop and leaves only
    // that move.
    if (H - step > 0) {
        int y = 0;
        do {
            g_card->DownScroll(step);
            PumpMessages();
            y += step;
        } while (!g_playStop && y < H - step);
    }
    g_playStop = 1;
    g_card->WaitVblank(1);
    g_card->MoveWindows(0, 0);
}

void CPlayEngine::WipeOutUp(int screen) {
    const ScreenRecord* r = Screen(screen);
    if (!r || !CardReady()) return;
    const int W = g_frameWidth, H = g_frameHeight;
    const int s = std::max(1, H / std::max(r->wipeOutLength, 1));
    // The rows under the visible frame must be black before the scroll brings them into view.
    g_cardSurface->FillRect(0, H, W - 1, 2 * H, 0);
    g_playStop = 0;
    if (H - s >= 0) {
        int y = 0;
        do {
            g_card->UpScroll(s, 0);
            PumpMessages();
            if (g_playStop) break;
            y += s;
        } while (y <= H - s);
    }
    g_playStop = 1;
    // The window rests on the black page while the first page is cleared. Returning to the origin
    // sooner would show the old picture again.
    g_card->MoveWindows(0, H);
    g_cardSurface->FillRect(0, 0, W - 1, H, 0);
    g_card->MoveWindows(0, 0);
}

void CPlayEngine::WipeOutLines(int screen, int direction, int startFrame) {
    SpanWipeOut(*this, screen, direction, startFrame, false);
}

void CPlayEngine::WipeOutDiagonals(int screen, int direction, int startFrame) {
    SpanWipeOut(*this, screen, direction, startFrame, true);
}

// The picture leaves from its brightest mask levels to its darkest; the soft band darkens
// the card's own pixels a little more at every frame they stay in it (32-bit cards); the
// last two frames clear the whole region.
void CPlayEngine::WipeOutGreyMask(int screen) {
    const ScreenRecord* r = Screen(screen);
    if (!r || !CardReady()) return;
    const int L = r->wipeOutLength;
    const int band = L < 6 ? 1 : 5;
    const int delay = SpeedFromLength(L);
    int left, top, right, bottom;
    // The bounds include both edges, so left 0 and right 719 make a width of 720.
    GetScreenBounds(screen, &left, &top, &right, &bottom);
    const int w = right - left + 1, h = bottom - top + 1;
    if (w < 1 || h < 1 || L < 1) return;
    std::vector<uint8_t> mask;
    std::vector<int> levels;
    char path[sizeof r->wipeOutMask + 1] = {};
    std::copy(r->wipeOutMask, r->wipeOutMask + sizeof r->wipeOutMask, path);
    // The fallback cut clears the whole frame, not just this screen's region.
    if (!LoadMaskLevels(path, w, h, mask, levels)) {
        WipeOutCut(screen);
        return;
    }
    const int C = int(levels.size());
    auto level = [&](int64_t i) { return levels[size_t(std::clamp<int64_t>(i, 0, C - 1))]; };
    const int W = g_frameWidth, H = g_frameHeight;
    g_playStop = 0;
    // One above the brightest level, because the range cleared in each frame excludes its upper
    // end.
    int prev = levels[C - 1] + 1;
    for (int f = 1; f <= L; ++f) {
        // With 25 frames and levels 0 to 255, frame 1 gives hi = 245 and lo = 194: mask values 245
        // to 255 are cleared and 194 to 244 are darkened. Frame 2 gives hi = 235 and clears 235 to
        // 244.
        int hi = level(int64_t(L - f) * C / L);
        if (f == L) {
            hi = 0;
            prev = 255;
        }
        const int lo = level(std::max<int64_t>(0, int64_t(L - f - band) * C / L));
        for (int row = 0; row < h; ++row) {
            const int y = top + row;
            if (y < 0 || y >= H) continue;
            for (int c = 0; c < w; ++c) {
                const int x = left + c;
                if (x < 0 || x >= W) continue;
                const int m = mask[size_t(row) * w + c];
                // Clearing is tested first, so the closing frames never darken a pixel. In frame 1
                // of that example the scale runs from 255 at mask value 194 to 10 at 244. On a
                // 16-bit card the ramp is skipped and pixels go straight from picture to 0.
                if (f >= L - 1 || (hi <= m && m < prev))
                    StorePixel(x, y, 0);
                else if (!g_card16Bit && lo <= m && m < hi && hi > lo)
                    StorePixel(x, y, CImageUtil::ScaleAlpha(LoadPixel(x, y), 255 - (m - lo) * 255 / (hi - lo + 1)));
            }
        }
        // The lower end of this frame's cleared range is the upper end of the next, so the ranges
        // meet without a gap.
        prev = hi;
        BusyDelay(delay);
        PumpMessages();
        if (g_playStop) break;
    }
    g_playStop = 1;
}

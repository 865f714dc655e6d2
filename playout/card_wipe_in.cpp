// Screen wipe-ins on the card: the still picture comes in by a cut, a key fade, a slide
// through the card's scroll and pan, lines or diagonals, or a grey mask. Only what changes
// at a step is written.
#include <algorithm>
#include <vector>

#include "playout/card_access.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "render/image_util.h"

using namespace cardplay;

namespace {

// The first `count` entries from the still; then the edge band's entries just ahead of them,
// never past the region's own lines.
void DrawSpans(const Spans& s, bool diagonal, const uint32_t* still, int band, uint32_t colour) {
    CRasterSurface& card = *g_cardSurface;
    for (int k = 0; k < s.count; ++k) {
        // Without the diagonal flag an entry must be upright or level: one that is neither draws
        // nothing, and a single point goes through the upright case.
        if (diagonal)
            card.DiagLineFrom(s.x1[k], s.y1[k], s.x2[k], s.y2[k], still);
        else if (s.x1[k] == s.x2[k])
            card.VLineFrom(s.y1[k], s.y2[k], s.x1[k], still);
        else if (s.y1[k] == s.y2[k])
            card.HLineFrom(s.x1[k], s.x2[k], s.y1[k], still);
    }
    // With 20 entries from the still, a band of 5 and 22 real entries, the band covers entries 20
    // and 21 only. With a band of 0 the end is never past s.count, so the loop below does not run.
    const int end = std::min(s.count + band, s.real);
    for (int k = s.count; k < end; ++k) {
        if (diagonal)
            card.DiagLine(s.x1[k], s.y1[k], s.x2[k], s.y2[k], colour);
        else if (s.x1[k] == s.x2[k])
            card.VLine(s.y1[k], s.y2[k], s.x1[k], colour);
        else if (s.y1[k] == s.y2[k])
            card.HLine(s.x1[k], s.x2[k], s.y1[k], colour);
    }
}

// Shared by the line and diagonal wipes. Each frame asks for the entries of its step, draws them
// from the still with the coloured band ahead, then waits and pumps messages.
void SpanWipeIn(CPlayEngine& engine, int screen, int direction, const uint32_t* still,
                int startFrame, bool diagonal) {
    const ScreenRecord* r = Screen(screen);
    if (!r || !still || !CardReady()) return;
    const int band = r->inEdgeBand >= 1 ? 5 : 0;
    const int L = r->wipeInLength;
    // The flag is 0 while the wipe runs and goes back to 1 on each way out from here on. The loop
    // reads it after PumpMessages, so a message handled there can end the wipe early.
    g_playStop = 0;
    if (startFrame >= L) {
        g_playStop = 1;
        return;
    }
    // One buffer, sized for the kind of wipe, is filled again at every step.
    Spans s(diagonal ? kDiagonalSpanEntries : kLineSpanEntries);
    auto spansOf = [&](int step) {
        if (diagonal) DiagonalSpans(direction, screen, step, s);
        else LineSpans(direction, screen, step, s);
    };
    // A negative start counts as frame 0. The end test stands at the bottom, so at least one frame
    // is drawn; with a length of 25 and a start of 0, f runs from 0 to 24.
    for (int f = std::max(startFrame, 0);; ++f) {
        // A start at frame 3 draws steps 0, 1 and 2 with no band, no wait and no message pumping,
        // then goes on with frame 3 as usual.
        if (startFrame >= 1 && f == startFrame) {
            // a late start first reveals what the earlier steps would have
            for (int step = 0; step < startFrame; ++step) {
                spansOf(step);
                DrawSpans(s, diagonal, still, 0, 0);
            }
        }
        spansOf(f);
        DrawSpans(s, diagonal, still, band, r->inEdgeColour);
        // One wait per step sets the pace of the wipe.
        g_card->WaitVblank(1);
        engine.PumpMessages();
        if (g_playStop || f + 1 >= L) break;
    }
    g_playStop = 1;
}

}  // namespace

// The screen number is not used: the cut copies the whole frame in one go, and leaves both the
// stop flag and the window position alone.
void CPlayEngine::WipeInCut(int, uint32_t* still) {
    if (!CardReady() || !still) return;
    g_cardSurface->Blit(0, 0, g_frameWidth, g_frameHeight, still);
}

void CPlayEngine::WipeInFade(int screen, uint32_t* still) {
    const ScreenRecord* r = Screen(screen);
    if (!r || !CardReady() || !still) return;
    const int speed = SpeedFromLength(r->wipeInLength);
    // The key goes to level 0 before the copy, so that the still does not show at full strength
    // until FadeIn raises the level. The stop flag plays no part in a fade.
    g_card->SetKeyLevel(0);
    g_cardSurface->Blit(0, 0, g_frameWidth, g_frameHeight, still);
    g_card->FadeIn(speed);
}

void CPlayEngine::WipeInUp(int screen, uint32_t* still) {
    const ScreenRecord* r = Screen(screen);
    if (!r || !CardReady() || !still) return;
    const int W = g_frameWidth, H = g_frameHeight;
    // A height of 576 and a length of 25 give 23 rows a step. The loop then makes 25 steps and
    // covers 575 rows; the row left over comes with the full copy at the end. The inner max keeps
    // a length of 0 from dividing by zero.
    const int step = std::max(1, H / std::max(r->wipeInLength, 1));
    g_card->MoveWindows(0, 0);
    g_playStop = 0;
    for (int y = 0; y <= H - step; y += step) {
        for (int row = y; row < y + step; ++row) g_cardSurface->HLineFrom(0, W - 1, row, still);
        g_card->UpScroll(step, 0);
        PumpMessages();
        if (g_playStop) break;
    }
    g_playStop = 1;
    // The window stands H rows down while the complete still goes into the first H rows, then
    // returns to them. A wipe that was stopped early therefore also ends on the whole picture.
    g_card->MoveWindows(0, H);
    g_cardSurface->Blit(0, 0, W, H, still);
    g_card->MoveWindows(0, 0);
}

void CPlayEngine::WipeInDown(int screen, uint32_t* still) {
    const ScreenRecord* r = Screen(screen);
    if (!r || !CardReady() || !still) return;
    const int W = g_frameWidth, H = g_frameHeight;
    if (!g_hiddenPageReady) PrepareHiddenPage();
    const int P = g_card->GetRollPeriod(2);
    const int step = std::max(1, H / std::max(r->wipeInLength, 1));
    g_playStop = 0;
    for (int k = 1; k <= H; ++k) {
        const int row = H - k;  // from the still's bottom row upward
        // The target row is P + 1 - k, wrapped at the roll period. With a period of 841 the
        // still's bottom row goes to card row 0, the next one up to row 840, then 839 and so on,
        // which is the order a downward scroll brings them into view.
        g_cardSurface->Blit(0, ((row - H + P + 1) % P + P) % P, W, 1, still + size_t(row) * W);
        // Rows are copied one at a time, but the card scrolls only once a full step of them is in
        // place. Messages are pumped at every row, so a stop need not wait for the step to fill.
        if (k % step == 0) g_card->DownScroll(step);
        PumpMessages();
        if (g_playStop) break;
    }
    g_playStop = 1;
    // The rows above were laid out around the roll period, so the still is written again in its
    // normal place before the window returns to the origin.
    g_cardSurface->Blit(0, 0, W, H, still);
    g_card->MoveWindows(0, 0);
}

namespace {

// The column slides: W columns copied in the given order, the card panned every `step`.
void SlideColumnsIn(CPlayEngine& engine, const uint32_t* still, int length, bool left) {
    const int W = g_frameWidth, H = g_frameHeight;
    const int step = std::max(1, W / std::max(length, 1));
    g_playStop = 0;
    for (int k = 1; k <= W; ++k) {
        // Each column is copied once, beginning at the wrap. With 720 columns the left slide takes
        // 719, then 0, 1 and on to 718; the right slide takes 0, then 719, 718 and down to 1.
        const int column = left ? (k == 1 ? W - 1 : k - 2) : (k == 1 ? 0 : W - (k - 1));
        g_cardSurface->VLineFrom(0, H - 1, column, still);
        // With a step of 24 the left slide pans after columns 24, 48 and so on, the right slide
        // one column sooner, after 23, 47 and so on. Both make 30 pans over 720 columns.
        if (left && k % step == 0) g_card->LeftPan(step);
        if (!left && (k + 1) % step == 0) g_card->RightPan(step);
        engine.PumpMessages();
        if (g_playStop) break;
    }
    g_playStop = 1;
    g_card->WaitVblank(1);
    g_card->MoveWindows(0, 0);
}

}  // namespace

void CPlayEngine::WipeInLeft(int screen, uint32_t* still) {
    const ScreenRecord* r = Screen(screen);
    if (r && CardReady() && still) SlideColumnsIn(*this, still, r->wipeInLength, true);
}

void CPlayEngine::WipeInRight(int screen, uint32_t* still) {
    const ScreenRecord* r = Screen(screen);
    if (r && CardReady() && still) SlideColumnsIn(*this, still, r->wipeInLength, false);
}

void CPlayEngine::WipeInLines(int screen, int direction, uint32_t* still, int startFrame) {
    SpanWipeIn(*this, screen, direction, still, startFrame, false);
}

void CPlayEngine::WipeInDiagonals(int screen, int direction, uint32_t* still, int startFrame) {
    SpanWipeIn(*this, screen, direction, still, startFrame, true);
}

// The picture comes in from the darkest mask levels to the brightest over L frames, with a
// soft band of about five frames' worth of levels ahead; in the last two frames every pixel
// outside the soft band is written. A mask that cannot be loaded plays as a cut.
void CPlayEngine::WipeInGreyMask(int screen, uint32_t* still, int startFrame) {
    const ScreenRecord* r = Screen(screen);
    if (!r || !CardReady() || !still) return;
    const int L = r->wipeInLength;
    const int delay = SpeedFromLength(L);
    // With a length of 5 or less, a band of five frames would leave no frame below L - band, and
    // the ramp would reach the brightest level from the start.
    const int band = L < 6 ? 1 : 5;
    const int X = g_playRectX, Y = g_playRectY, w = g_playRectWidth, h = g_playRectHeight;
    if (w < 1 || h < 1 || L < 1) return;
    std::vector<uint8_t> mask;
    std::vector<int> levels;
    // The extra zero byte ends the path even when the name fills its whole field.
    char path[sizeof r->wipeInMask + 1] = {};
    std::copy(r->wipeInMask, r->wipeInMask + sizeof r->wipeInMask, path);
    if (!LoadMaskLevels(path, w, h, mask, levels)) {
        WipeInCut(screen, still);
        return;
    }
    const int C = int(levels.size());
    // Indexes past either end give the nearest level. The products passed in are 64-bit, so frame
    // times level count cannot overflow an int.
    auto level = [&](int64_t i) { return levels[size_t(std::clamp<int64_t>(i, 0, C - 1))]; };
    const int W = g_frameWidth, H = g_frameHeight;
    g_playStop = 0;
    int prevUpper = levels[0];
    for (int f = startFrame + 1; f <= L; ++f) {
        // With 25 frames and levels 0 to 255, frame 10 has lo = 92 and hi = 143, and the frame
        // before had lo = 81. Mask values 81 to 91 now get the plain pixel, and 92 to 142 form the
        // ramp. The first frame played starts its ramp at the darkest level, so a late start has
        // no gap beneath it.
        const int lo = f == startFrame + 1 ? levels[0] : level(int64_t(f - 1) * C / L);
        const int hi = f < L - band ? level(int64_t(f + band - 1) * C / L) : levels[C - 1];
        // The range test excludes its upper end, so the last frame goes one above the brightest
        // level to take it in.
        const int upper = f >= L ? levels[C - 1] + 1 : lo;
        for (int row = 0; row < h; ++row) {
            const int y = Y + row;
            if (y < 0 || y >= H) continue;
            for (int c = 0; c < w; ++c) {
                const int x = X + c;
                if (x < 0 || x >= W) continue;
                const int m = mask[size_t(row) * w + c];
                const uint32_t pixel = still[size_t(y) * W + x];
                // In that example the scale runs from 255 at mask value 92 down to 10 at 142; the
                // + 1 in the divisor keeps it above 0. The ramp is always computed from the still,
                // so it does not build up from frame to frame.
                if (lo <= m && m < hi && hi > lo && f < L)
                    StorePixel(x, y, CImageUtil::ScaleAlpha(pixel, 255 - (m - lo) * 255 / (hi - lo + 1)));
                else if (f >= L - 1 || (prevUpper <= m && m < upper))
                    StorePixel(x, y, pixel);
            }
        }
        // The next frame starts where this one ended, so pixels already written in full are left
        // alone until the closing frames.
        prevUpper = upper;
        BusyDelay(delay);
        PumpMessages();
        if (g_playStop) break;
    }
    g_playStop = 1;
}

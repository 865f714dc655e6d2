// Whole frames and strips composed from a screen's units without motion: the lyric line with
// its background and the person captions for the host, and the crawl strip for export.
#include <algorithm>
#include <cstring>
#include <new>

#include "model/title_unit.h"
#include "playout/piece_compose.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"

using piececompose::ComposeUnit;

namespace {

// Strips hold at most this many pixels (a crawl of some 40 frame widths at full height).
constexpr int64_t kStripPixels = int64_t(1) << 26;

// Units are visited in table order, so where two of the line's units overlap, the later index is
// composed last. Only units with tag 0 belong to the line; tagged ones are captions and come from
// ComposeCaptions.
void ComposeLine(int screen, int line, uint32_t* frame, int W, int H) {
    for (int i = 0, n = piececompose::UnitCount(); i < n; ++i) {
        CTitleUnit* u = g_unitTable[i];
        if (u && u->m_screen == screen && u->m_item == line && u->m_tag == 0 && u->m_pieceCount > 0)
            ComposeUnit(u, frame, W, H, 0, 0, 0, 0);
    }
}

// The person captions of every screen whose group is shown (captionShown indexed 1..8).
void ComposeCaptions(const int captionShown[9], uint32_t* frame, int W, int H) {
    // A null list means no caption is shown.
    if (!captionShown) return;
    for (int i = 0, n = piececompose::UnitCount(); i < n; ++i) {
        CTitleUnit* u = g_unitTable[i];
        // The tag range is tested before captionShown is indexed, since the array has nine
        // entries; tag 0 is a line unit and entry 0 is never read.
        if (u && u->m_tag >= 1 && u->m_tag <= 8 && captionShown[u->m_tag] && u->m_pieceCount > 0)
            ComposeUnit(u, frame, W, H, 0, 0, 0, 0);
    }
}

// Swaps rows from the outside in; with H = 5, rows 0 and 4 then 1 and 3 change places and row 2
// stays.
void FlipRows(uint32_t* frame, int W, int H) {
    for (int top = 0, bottom = H - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(frame + size_t(top) * W, frame + size_t(top + 1) * W, frame + size_t(bottom) * W);
}

// W and H are written even when the answer is false, so callers must test the result before using
// them.
bool FrameSize(int& W, int& H) {
    W = g_frameWidth;
    H = g_frameHeight;
    return W > 0 && H > 0;
}

}  // namespace

void CPlayEngine::RenderLyricLineFrame(int screen, int line, uint32_t* frame) {
    int W, H;
    if (!frame || !FrameSize(W, H)) return;
    std::fill(frame, frame + size_t(W) * H, 0u);
    RenderLyricBackground(screen, frame);
    ComposeLine(screen, line, frame, W, H);
}

// The reported rectangle is the whole frame, and each output pointer may be null. With a null
// frame or no frame size, nothing is written to any of them.
void CPlayEngine::RenderHostLyricFrame(uint32_t* frame, int screen, int line, int flip, int* x, int* y,
                                       int* width, int* height, const int captionShown[9]) {
    int W, H;
    if (!frame || !FrameSize(W, H)) return;
    if (x) *x = 0;
    if (y) *y = 0;
    if (width) *width = W;
    if (height) *height = H;
    std::fill(frame, frame + size_t(W) * H, 0u);
    // A negative screen means no lyric is on, which leaves a cleared frame with only the captions.
    if (screen >= 0) {
        RenderLyricBackground(screen, frame);
        const ScreenRecord* r = piececompose::Screen(screen);
        if (r && r->kind == SK_LYRICS) ComposeLine(screen, line, frame, W, H);
    }
    // Captions go in after the line, so they lie over it, and before the flip, so that they turn
    // over with the rest.
    ComposeCaptions(captionShown, frame, W, H);
    if (flip) FlipRows(frame, W, H);
}

// Unlike RenderHostLyricFrame, this one has no lyric line and flips the rows in every case.
void CPlayEngine::RenderHostCaptionFrame(int screen, uint32_t* frame, const int captionShown[9]) {
    int W, H;
    if (!frame || !FrameSize(W, H)) return;
    std::fill(frame, frame + size_t(W) * H, 0u);
    if (screen >= 0) RenderLyricBackground(screen, frame);
    ComposeCaptions(captionShown, frame, W, H);
    FlipRows(frame, W, H);
}

// The strip stays in g_screenImage, which the next successful size check releases, so callers must
// neither delete the pointer nor keep it across calls.
uint32_t* CPlayEngine::RenderCrawlStrip(int screen, int item, int* x, int* y, int* width, int* height) {
    const ScreenRecord* r = piececompose::Screen(screen);
    int W, H;
    int left, top, right, bottom;
    if (!r || !FrameSize(W, H) || !piececompose::ItemBox(screen, item, left, top, right, bottom)) return nullptr;
    const int64_t top10 = int64_t(top) - 10;
    // One frame width is added on both sides of the item and ten rows above and below. With W =
    // 720, left 100, right 1099, top 500 and bottom 539, the strip is 2440 by 60. The sums are
    // 64-bit so that large boxes cannot overflow.
    const int64_t sw = 2 * int64_t(W) - left + right + 1, sh = int64_t(bottom) - top + 21;
    // Tested before the old image is freed, so a refused strip leaves the previous one in place.
    if (sw < 1 || sh < 1 || sw * sh > kStripPixels) return nullptr;
    FreeScreenImage();
    g_screenImage = new (std::nothrow) uint32_t[size_t(sw * sh)];
    if (!g_screenImage) return nullptr;
    std::fill(g_screenImage, g_screenImage + size_t(sw * sh), piececompose::BackgroundColour(*r));
    for (int i = 0, n = piececompose::UnitCount(); i < n; ++i) {
        CTitleUnit* u = g_unitTable[i];
        // Overlay units are left out of the moving strip; GetOverlayRects reports their places.
        if (!u || u->m_screen != screen || u->m_item != item || u->GetOverlayKind() != 0) continue;
        ComposeUnit(u, g_screenImage, int(sw), int(sh), left - W, int(top10), 0, u->m_throughLayer);
    }
    // x is the item's own left edge, which lies W columns into the strip, while y is the strip's
    // first row.
    if (x) *x = left;
    if (y) *y = int(top10);
    if (width) *width = int(sw);
    if (height) *height = int(sh);
    return g_screenImage;
}

// A row stays all zero when its overlay is absent or switched off; if several units share a kind,
// the last in the table wins.
void CPlayEngine::GetOverlayRects(int screen, int rects[4][4]) {
    std::memset(rects, 0, sizeof(int) * 16);
    const ScreenRecord* r = piececompose::Screen(screen);
    if (!r) return;
    for (int i = 0, n = piececompose::UnitCount(); i < n; ++i) {
        CTitleUnit* u = g_unitTable[i];
        if (!u || u->m_screen != screen) continue;
        const int k = u->GetOverlayKind();
        if (k < 1 || k > 4 || !r->crawl.overlaySwitch[k - 1]) continue;
        const int ax = u->m_renderOriginX, ay = u->m_renderOriginY;
        rects[k - 1][0] = u->m_rect.left - ax;
        rects[k - 1][1] = u->m_rect.top - ay;
        rects[k - 1][2] = u->m_rect.right - ax;
        rects[k - 1][3] = u->m_rect.bottom - ay;
    }
}

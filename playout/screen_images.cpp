// Screen images for export and thumbnails: one picture of a screen item rather than a
// play-out. RenderScreenImage keeps its image in g_screenImage until the next render or
// FreeScreenImage; RenderScreenStill and RenderTitleStill draw into the caller's buffer.
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "model/title_unit.h"
#include "playout/card_access.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "playout/screen_background.h"
#include "render/frame_canvas.h"
#include "render/image_util.h"
#include "render/raster_surface.h"

using namespace cardplay;

// Owned and allocated with new[]. RenderScreenImage and RenderRollStrip both delete the old image
// on entry, even if they then fail, so a pointer returned earlier is dead after either call.
uint32_t* g_screenImage = nullptr;
uint32_t* g_blendWork = nullptr;

namespace {

// Rows of a roll strip at most: a roll of about a hundred frames' height.
constexpr int64_t kMaxRollRows = 100 * 576;

// Mirrors the picture top to bottom in place, swapping row pairs through one spare row. With
// height 5, rows 0 and 4 and rows 1 and 3 change places, while row 2 stays.
void FlipRows(uint32_t* image, int width, int height) {
    std::vector<uint32_t> row(static_cast<size_t>(width));
    for (int i = 0; i < height / 2; ++i) {
        uint32_t* a = image + size_t(i) * width;
        uint32_t* b = image + size_t(height - 1 - i) * width;
        std::copy_n(a, width, row.data());
        std::copy_n(b, width, a);
        std::copy_n(row.data(), width, b);
    }
}

// True if at least one piece has an image. RenderRollStrip uses it to leave empty units out, so
// that their rectangles cannot lengthen the roll. The clamp keeps a bad piece count inside the
// array.
bool HasPiece(const CTitleUnit& u) {
    for (int p = 0, n = std::clamp<int>(u.m_pieceCount, 0, kUnitMaxPieces); p < n; ++p)
        if (u.m_pieceImage[p]) return true;
    return false;
}

}  // namespace

// Nulls each pointer and resets the mask's size, levels and screen with it, so no state describes
// a freed buffer and a second call does nothing.
void CPlayEngine::FreeScreenImage() {
    delete[] g_screenImage;
    g_screenImage = nullptr;
    delete[] g_blendWork;
    g_blendWork = nullptr;
    delete[] g_blendMask;
    g_blendMask = nullptr;
    g_blendMaskWidth = g_blendMaskHeight = 0;
    g_blendLevelCount = 0;
    g_blendScreen = -1;
}

// Picks a renderer by screen kind; other kinds give null. The result stays owned by g_screenImage,
// so the caller must not delete it. The position and size outputs are written only when there is a
// picture, and are otherwise left as they were.
uint32_t* CPlayEngine::RenderScreenImage(int screen, int item, int flip, int* x, int* y, int* width,
                                         int* height, int show) {
    delete[] g_screenImage;
    g_screenImage = nullptr;
    g_blendScreen = -1;
    const ScreenRecord* r = Screen(screen);
    const int W = g_frameWidth, H = g_frameHeight;
    if (!r || W < 1 || H < 1) return nullptr;
    int px = 0, py = 0, pw = W, ph = H;
    uint32_t* image = nullptr;
    switch (r->kind) {
    case SK_TITLE:
    case SK_ANIMATION:
        image = g_screenImage = new (std::nothrow) uint32_t[size_t(W) * H]();
        if (image) ComposeStill(screen, image, 0);
        break;
    case SK_CRAWL:
        image = RenderCrawlStrip(screen, item, &px, &py, &pw, &ph);
        // The crawl strip is taken over here, so the next render frees it with delete[]. The roll
        // case has no such line because RenderRollStrip sets g_screenImage itself.
        g_screenImage = image;
        break;
    case SK_ROLL:
        image = RenderRollStrip(screen, &pw, &ph, 0);
        break;
    case SK_LYRICS:
        image = g_screenImage = new (std::nothrow) uint32_t[size_t(W) * H]();
        if (image) RenderLyricLineFrame(screen, item, image);
        break;
    default: return nullptr;
    }
    if (!image || pw < 1 || ph < 1) return image;
    if (x) *x = px;
    if (y) *y = py;
    if (width) *width = pw;
    if (height) *height = ph;
    // Flipping comes before showing, so the strips on display match the returned picture.
    if (flip) FlipRows(image, pw, ph);
    if (show) ShowImageStrips(image, pw, ph, 0);
    return image;
}

// Works in two passes: the first gathers the screen's units with pieces and finds their lowest
// edge, which fixes the strip's height; the second draws them. With noBackground set the fill
// colour is 0 instead of the screen's own.
uint32_t* CPlayEngine::RenderRollStrip(int screen, int* width, int* height, int noBackground) {
    delete[] g_screenImage;
    g_screenImage = nullptr;
    g_blendScreen = -1;
    const ScreenRecord* r = Screen(screen);
    const int W = g_frameWidth, H = g_frameHeight;
    if (!r || W < 1 || H < 1) return nullptr;
    std::vector<const CTitleUnit*> units;
    int64_t bottom = INT64_MIN;
    for (int i = 0, n = std::clamp(g_unitCount, 0, kUnitSlots); i < n; ++i) {
        const CTitleUnit* u = g_unitTable[i];
        if (!u || u->m_screen != screen || !HasPiece(*u)) continue;
        units.push_back(u);
        bottom = std::max<int64_t>(bottom, u->m_rect.bottom);
    }
    if (units.empty()) return nullptr;
    // the roll begins with `top` rows of background and ends with room for the last unit to
    // leave (stop row 0) or to stand at the stop row; the strip is whole frames high
    const int64_t stop = r->stopRow;
    int64_t total, top;
    // Here the padding above makes the sum whole frames. With H 576, stop 500 and bottom 1000,
    // total is 1076 and its remainder 500, so top is 1152 - 500 = 652 and rows 1728, three frames.
    // The double modulo keeps the remainder non-negative when total is negative.
    if (stop != 0) {
        total = bottom + (H - stop);
        top = 2 * int64_t(H) - (((total % H) + H) % H);
    } else {
        // Rounds bottom down to a whole frame, then adds two frames. Bottom 1000 gives 576 + 1152
        // = 1728, and with top 576 there are 2304 rows. The negative branch is needed because
        // integer division truncates towards zero: bottom -10 must count as frame -1, not 0.
        total = (bottom >= 0 ? bottom / H : -((-bottom + H - 1) / H)) * H + 2 * int64_t(H);
        top = H;
    }
    const int64_t rows = total + top;
    // Checked in 64 bits before rows is narrowed to int. A roll that is too long is refused, not
    // cut short.
    if (total < 0 || rows < 1 || rows > kMaxRollRows) return nullptr;
    g_screenImage = new (std::nothrow) uint32_t[size_t(W) * size_t(rows)]();
    if (!g_screenImage) return nullptr;
    CRasterSurface surface(g_screenImage, W, int(rows), 0);
    const uint32_t bg = noBackground ? 0 : r->background.colour;
    // Columns outside the roll's margins are not filled and keep the zeros of the allocation.
    const int left = std::clamp(r->rollLeft, 0, W - 1), right = std::clamp(r->rollRight, 0, W - 1);
    surface.SetClip(left, 0, right, int(rows) - 1);
    surface.FillRect(left, 0, right, int(rows) - 1, bg);
    for (const CTitleUnit* u : units)
        for (int p = 0, n = std::clamp<int>(u->m_pieceCount, 0, kUnitMaxPieces); p < n; ++p) {
            const uint32_t* piece = u->m_pieceImage[p];
            if (!piece) continue;
            const int64_t px = int64_t(u->m_rect.left) + u->m_pieceX[p];
            // Unit rows count from the end of the leading background, so a piece at row 0 lands on
            // strip row top.
            const int64_t py = int64_t(u->m_rect.top) + u->m_pieceY[p] + top;
            // Skips positions that would not fit an int; half the range leaves room for adding a
            // piece's size.
            if (px < INT32_MIN / 2 || px > INT32_MAX / 2 || py < INT32_MIN / 2 || py > INT32_MAX / 2) continue;
            if (u->m_throughLayer)
                surface.AlphaBlitOnTexture(piece, int(px), int(py), u->m_pieceWidth[p], u->m_pieceHeight[p], 255,
                                           nullptr, W);
            else
                surface.AlphaBlit(int(px), int(py), u->m_pieceWidth[p], u->m_pieceHeight[p], piece, 255);
        }
    if (width) *width = W;
    if (height) *height = int(rows);
    return g_screenImage;
}

// Draws the units of one item over the screen's background. When the output has the frame's size
// and needs no flip, it is drawn in place; otherwise a frame-sized work buffer is drawn first and
// converted at the end. Unusable arguments or lack of memory leave out untouched.
void CPlayEngine::RenderScreenStill(int screen, int item, int flip, uint32_t* out, int outWidth, int outHeight) {
    const int W = g_frameWidth, H = g_frameHeight;
    if (!out || !Screen(screen) || W < 1 || H < 1 || outWidth < 1 || outHeight < 1) return;
    const bool direct = outWidth == W && outHeight == H && !flip;
    std::unique_ptr<uint32_t[]> own;
    uint32_t* work = out;
    if (!direct) {
        own.reset(new (std::nothrow) uint32_t[size_t(W) * H]());
        if (!own) return;
        work = own.get();
    }
    // the units draw on the shared canvas; the importer path has none, so one stands in
    std::unique_ptr<CFrameCanvas> standIn;
    CFrameCanvas* canvas = g_frameCanvas;
    if (!canvas) {
        standIn = std::make_unique<CFrameCanvas>(W, H, nullptr, nullptr);
        // Set in the global as well, because DrawFrame is handed no canvas of its own.
        canvas = g_frameCanvas = standIn.get();
    }
    canvas->RedirectTo(work, W, H);
    // Back to front: the background covers the whole buffer first, then the lyric background, then
    // the units in table order.
    RenderScreenBackground(W, H, work, screen, 0);
    DrawLyricBackground(screen, 1);
    for (int i = 0, n = std::clamp(g_unitCount, 0, kUnitSlots); i < n; ++i)
        if (CTitleUnit* u = g_unitTable[i]; u && u->m_screen == screen && u->m_item == item && u->m_tag == 0)
            u->DrawFrame(-1, 0);
    // Takes the canvas off work, which may be the local buffer that is freed on return.
    canvas->RedirectTo(nullptr, W, H);
    // Must be cleared before standIn is destroyed, or the global would point at a dead canvas.
    if (standIn) g_frameCanvas = nullptr;
    // Resampling does the flip too, so the second branch is only for a flip at the same size. With
    // neither, the picture is already in out.
    if (outWidth != W || outHeight != H)
        CImageUtil::ResampleImage(W, H, work, outWidth, outHeight, out, flip);
    else if (flip)
        CImageUtil::ConvertFrame(W, H, work, out, 2, 3);
}

// For title screens only. No buffer size is passed, so the caller must provide a whole frame of
// g_frameWidth x g_frameHeight pixels; the reported rectangle is that full frame.
void CPlayEngine::RenderTitleStill(uint32_t* buffer, int screen, int flip, int* x, int* y, int* width,
                                   int* height) {
    const ScreenRecord* r = Screen(screen);
    const int W = g_frameWidth, H = g_frameHeight;
    if (!buffer || !r || r->kind != SK_TITLE || W < 1 || H < 1) return;
    ComposeStill(screen, buffer, 0);
    if (flip) FlipRows(buffer, W, H);
    if (x) *x = 0;
    if (y) *y = 0;
    if (width) *width = W;
    if (height) *height = H;
}

// The lyric background of a lyrics screen: its units tagged 99, a band or picture that stays
// while the lines change, drawn on the frame canvas, sent to the card or rendered into a frame.
#include <algorithm>
#include <new>
#include <vector>

#include "model/shell_services.h"
#include "model/title_unit.h"
#include "playout/piece_compose.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "render/frame_canvas.h"
#include "render/raster_surface.h"

namespace {

// Gathers a lyrics screen's tagged units, takes the box round them and draws them to one of three
// targets. GetLyricBackgroundRect is the gate for all three: when it returns false they draw
// nothing. On the canvas the units draw themselves, while the card and frame paths go through
// ComposeUnit.
constexpr int kBackgroundTag = 99;

bool IsLyrics(int screen) {
    const ScreenRecord* r = piececompose::Screen(screen);
    return r && r->kind == SK_LYRICS;
}

template <typename F>
void ForBackgroundUnits(int screen, F f) {
    for (int i = 0, n = piececompose::UnitCount(); i < n; ++i) {
        CTitleUnit* u = g_unitTable[i];
        if (u && u->m_screen == screen && u->m_tag == kBackgroundTag) f(u);
    }
}

}  // namespace

bool CPlayEngine::GetLyricBackgroundRect(int screen, int rect[4]) {
    // The box starts inside out so that the first unit replaces all four sides; it stays so when
    // the result is false.
    rect[0] = rect[1] = 9999;
    rect[2] = rect[3] = -9999;
    if (!IsLyrics(screen)) return false;
    bool any = false;
    ForBackgroundUnits(screen, [&](CTitleUnit* u) {
        any = true;
        rect[0] = std::min<int>(rect[0], u->m_rect.left);
        rect[1] = std::min<int>(rect[1], u->m_rect.top);
        rect[2] = std::max<int>(rect[2], u->m_rect.right);
        rect[3] = std::max<int>(rect[3], u->m_rect.bottom);
    });
    return any;
}

void CPlayEngine::DrawLyricBackground(int screen, int erase) {
    CFrameCanvas* canvas = g_frameCanvas;
    int box[4];
    if (!canvas || !GetLyricBackgroundRect(screen, box)) return;
    // The right and bottom edges are inclusive, so 10 to 600 is 591 wide.
    const int w = box[2] - box[0] + 1, h = box[3] - box[1] + 1;
    if (erase)
        canvas->EraseRect(box[0], box[1], w, h);
    else
        canvas->FillRect(box[0], box[1], w, h, 0);
    ForBackgroundUnits(screen, [](CTitleUnit* u) { u->DrawFrame(-1, 0); });
}

bool CPlayEngine::SendLyricBackgroundToCard(int screen) {
    int box[4];
    // The result tells whether the screen has a background, not whether it reached the card:
    // without a card, or when the picture cannot be made, it is still true. LyricInCut chooses
    // between blending and a plain copy by it.
    if (!GetLyricBackgroundRect(screen, box)) return false;
    if (!g_card || !g_cardSurface) return true;
    // the picture covers the whole inclusive box
    const int64_t w = int64_t(box[2]) - box[0] + 1, h = int64_t(box[3]) - box[1] + 1;
    // The sides are 64-bit, so the product cannot overflow; the limit is 67108864 pixels, or 256
    // MiB of picture.
    if (w < 1 || h < 1 || w * h > int64_t(1) << 26) return true;
    std::vector<uint32_t> picture;
    try {
        picture.assign(size_t(w * h), 0u);
    } catch (const std::bad_alloc&) {
        return true;
    }
    ForBackgroundUnits(screen, [&](CTitleUnit* u) {
        if (u->m_pieceCount > 0)
            piececompose::ComposeUnit(u, picture.data(), int(w), int(h), box[0], box[1], 1, 0);
    });
    g_cardSurface->Blit(box[0], box[1], int(w), int(h), picture.data());
    return true;
}

bool CPlayEngine::RenderLyricBackground(int screen, uint32_t* frame) {
    const int W = g_frameWidth, H = g_frameHeight;
    int box[4];
    if (!frame || W < 1 || H < 1 || !GetLyricBackgroundRect(screen, box)) return false;
    // Cleared only after the checks, so a false result leaves the caller's frame untouched. It
    // must hold W x H pixels.
    std::fill(frame, frame + size_t(W) * H, 0u);
    ForBackgroundUnits(screen, [&](CTitleUnit* u) { piececompose::ComposeUnit(u, frame, W, H, 0, 0, 1, 0); });
    return true;
}

// Person captions: the units tagged 1 to 8, shown and hidden one group at a time on the
// titling card or on the frame canvas. A caption is drawn from its units' rendered pieces;
// hiding it clears the box of all its units (to 0 on the card, to the texture on the canvas).
#include <algorithm>

#include "model/title_unit.h"
#include "playout/card_access.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "render/frame_canvas.h"
#include "render/raster_surface.h"

namespace {

bool CaptionNumber(int n) { return n >= 1 && n <= 8; }

CFrameCanvas* Canvas() {
    CFrameCanvas* c = g_frameCanvas;
    return c && c->m_plane0 && !c->m_redirected ? c : nullptr;
}

// Every rendered piece of every unit tagged n through draw (x, y, w, h, pixels); whether any
// unit had a piece.
template <typename Draw>
bool DrawCaptionUnits(int n, Draw draw) {
    bool any = false;
    for (int i = 0, count = std::clamp(g_unitCount, 0, kUnitSlots); i < count; ++i) {
        const CTitleUnit* u = g_unitTable[i];
        if (!u || u->m_tag != n) continue;
        for (int p = 0, pieces = std::clamp<int>(u->m_pieceCount, 0, kUnitMaxPieces); p < pieces; ++p) {
            if (!u->m_pieceImage[p]) continue;
            draw(u->m_rect.left + u->m_pieceX[p], u->m_rect.top + u->m_pieceY[p], u->m_pieceWidth[p],
                 u->m_pieceHeight[p], u->m_pieceImage[p]);
            any = true;
        }
    }
    return any;
}

}  // namespace

int CPlayEngine::ClearPersonCaptionFlags(int n) {
    if (CaptionNumber(n)) {
        g_personCaptionShown[n] = 0;
        return n;
    }
    std::fill(std::begin(g_personCaptionShown), std::end(g_personCaptionShown), 0);
    return 0;
}

void CPlayEngine::GetPersonCaptionRect(int n, int* left, int* top, int* right, int* bottom) {
    int l = 99999, t = 99999, r = -99999, b = -99999;
    for (int i = 0, count = std::clamp(g_unitCount, 0, kUnitSlots); i < count; ++i) {
        const CTitleUnit* u = g_unitTable[i];
        if (!u || u->m_tag != n) continue;
        l = std::min<int>(l, u->m_rect.left);
        t = std::min<int>(t, u->m_rect.top);
        r = std::max<int>(r, u->m_rect.right);
        b = std::max<int>(b, u->m_rect.bottom);
    }
    if (left) *left = l;
    if (top) *top = t;
    if (right) *right = r;
    if (bottom) *bottom = b;
}

void CPlayEngine::TogglePersonCaption(int n) {
    if (!CaptionNumber(n)) return;
    const bool shown = g_personCaptionShown[n] != 0;
    if (g_outputMode == 2) {
        if (shown) HidePersonCaptionOnCanvas(n);
        else ShowPersonCaptionOnCanvas(n);
    } else {
        if (shown) HidePersonCaptionOnCard(n);
        else ShowPersonCaptionOnCard(n);
    }
}

void CPlayEngine::ShowPersonCaptionOnCard(int n) {
    if (!CaptionNumber(n) || !cardplay::CardReady()) return;
    const bool any = DrawCaptionUnits(n, [](int x, int y, int w, int h, const uint32_t* image) {
        g_cardSurface->AlphaBlit(x, y, w, h, image, 255);
    });
    if (any) g_personCaptionShown[n] = 1;
}

void CPlayEngine::HidePersonCaptionOnCard(int n) {
    if (!CaptionNumber(n) || !cardplay::CardReady()) return;
    int l, t, r, b;
    GetPersonCaptionRect(n, &l, &t, &r, &b);
    if (r >= l && b >= t) g_cardSurface->FillRect(l, t, r, b, 0);
    g_personCaptionShown[n] = 0;
}

void CPlayEngine::ShowPersonCaptionOnCanvas(int n) {
    CFrameCanvas* c = Canvas();
    if (!CaptionNumber(n) || !c) return;
    const bool any = DrawCaptionUnits(n, [c](int x, int y, int w, int h, const uint32_t* image) {
        c->AlphaBlit(x, y, w, h, image, 255, 0);
    });
    if (any) g_personCaptionShown[n] = 1;
    c->Present(1);
}

void CPlayEngine::HidePersonCaptionOnCanvas(int n) {
    if (!CaptionNumber(n)) return;
    g_personCaptionShown[n] = 0;
    CFrameCanvas* c = Canvas();
    if (!c) return;
    int l, t, r, b;
    GetPersonCaptionRect(n, &l, &t, &r, &b);
    if (r < l || b < t) return;
    // the canvas shows its texture where the caption was
    c->EraseRect(l, t, r - l + 1, b - t + 1);
    c->Present(1);
}

void CPlayEngine::DrawShownPersonCaptions() {
    CFrameCanvas* c = Canvas();
    if (!c) return;
    for (int n = 1; n <= 8; ++n)
        if (g_personCaptionShown[n])
            DrawCaptionUnits(n, [c](int x, int y, int w, int h, const uint32_t* image) {
                c->AlphaBlit(x, y, w, h, image, 255, 0);
            });
}

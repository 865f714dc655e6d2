// Units with one opaque rendered piece covering their rectangle, and a frame canvas for the
// previews, for the play-out tests.
#pragma once

#include <algorithm>
#include <memory>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "render/frame_canvas.h"

namespace cgtest {

// A w x h unit at (left, top) of `colour` on a screen and item.
inline CTitleUnit* PieceUnit(int screen, int item, int left, int top, int w, int h, uint32_t colour) {
    auto* u = new CTitleUnit(nullptr, RECT{left, top, left + w - 1, top + h - 1});
    u->m_screen = screen;
    u->m_item = item;
    u->m_rect = RECT{left, top, left + w - 1, top + h - 1};
    u->m_pieceCount = 1;
    u->m_pieceImage[0] = new uint32_t[size_t(w) * h];
    std::fill_n(u->m_pieceImage[0], size_t(w) * h, colour);
    u->m_pieceWidth[0] = w;
    u->m_pieceHeight[0] = h;
    u->m_pieceX[0] = u->m_pieceY[0] = 0;
    u->m_playMode = PM_STATIC;
    g_unitTable[g_unitCount++] = u;
    return u;
}

// g_frameCanvas for the life of the object.
struct ScopedCanvas {
    std::unique_ptr<CFrameCanvas> canvas{new CFrameCanvas(720, 576, nullptr, nullptr)};
    ScopedCanvas() { g_frameCanvas = canvas.get(); }
    ~ScopedCanvas() { g_frameCanvas = nullptr; }
    uint32_t At(int x, int y) const { return canvas->m_plane0[size_t(y) * 720 + x]; }
    // The first column of row y that holds `colour`, -1 when none does.
    int FirstColumn(int y, uint32_t colour) const {
        for (int x = 0; x < 720; ++x)
            if (At(x, y) == colour) return x;
        return -1;
    }
};

}  // namespace cgtest

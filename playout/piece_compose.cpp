// Still compositions of units into buffers.
#include "playout/piece_compose.h"

#include <algorithm>

#include "model/title_model.h"
#include "model/title_unit.h"
#include "playout/play_engine.h"
#include "render/image_util.h"

namespace piececompose {

// The clamp keeps table walks in bounds when g_unitCount is negative or larger than the table.
int UnitCount() { return std::clamp(g_unitCount, 0, kUnitSlots); }

const ScreenRecord* Screen(int screen) {
    return screen >= 0 && screen < kMaxScreens ? &g_screenTable[screen] : nullptr;
}

void ComposeUnit(const CTitleUnit* unit, uint32_t* buffer, int bw, int bh, int ox, int oy, int mode,
                 int key) {
    if (!unit || !buffer || bw < 1 || bh < 1) return;
    const int n = std::clamp<int>(unit->m_pieceCount, 0, kUnitMaxPieces);
    for (int p = 0; p < n; ++p) {
        if (!unit->m_pieceImage[p]) continue;
        // The sums are made in 64 bits so extreme coordinates cannot wrap and slip past the test
        // below. With rect.left 100, piece offset 20 and ox 60 the piece lands at column 60.
        const int64_t x = int64_t(unit->m_rect.left) + unit->m_pieceX[p] - ox;
        const int64_t y = int64_t(unit->m_rect.top) + unit->m_pieceY[p] - oy;
        // a piece that cannot touch the buffer is skipped before any narrowing
        if (x >= bw || y >= bh || x + unit->m_pieceWidth[p] <= 0 || y + unit->m_pieceHeight[p] <= 0)
            continue;
        // The test above leaves x between minus the piece width and bw, and y likewise, so the
        // casts to int keep the value.
        CImageUtil::ArgbBlendBlit(unit->m_pieceImage[p], int(x), int(y), unit->m_pieceWidth[p],
                                  unit->m_pieceHeight[p], buffer, bw, bh, mode, key);
    }
}

uint32_t BackgroundColour(const ScreenRecord& r) { return r.background.colour; }

// The four outputs are written only on success; on false they keep what the caller had in them.
bool ItemBox(int screen, int item, int& left, int& top, int& right, int& bottom) {
    int rect[4];
    if (!CPlayEngine().GetItemBounds(screen, item, rect)) return false;
    left = rect[0], top = rect[1], right = rect[2], bottom = rect[3];
    return true;
}

}  // namespace piececompose

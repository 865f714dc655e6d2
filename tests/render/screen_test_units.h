// Units of solid colour for the screen renderer's tests: one piece over the whole rectangle,
// put into the title model's unit table.
#pragma once

#include <algorithm>
#include <cstdint>

#include "model/title_model.h"
#include "model/title_unit.h"

namespace cgtest {

inline CTitleUnit* AddSolidUnit(int left, int top, int w, int h, uint32_t colour, int item = 0,
                                int tag = 0) {
    RECT r = {left, top, left + w - 1, top + h - 1};
    CTitleUnit* unit = new CTitleUnit(nullptr, r);
    unit->m_kind = UK_TEXT;
    unit->m_screen = 0;
    unit->m_item = item;
    unit->m_tag = tag;
    unit->m_pieceCount = 1;
    unit->m_pieceImage[0] = new uint32_t[size_t(w) * h];
    std::fill(unit->m_pieceImage[0], unit->m_pieceImage[0] + size_t(w) * h, colour);
    unit->m_pieceWidth[0] = w;
    unit->m_pieceHeight[0] = h;
    unit->m_pieceX[0] = 0;
    unit->m_pieceY[0] = 0;
    g_unitTable[g_unitCount++] = unit;
    return unit;
}

}  // namespace cgtest

// The units of one lyric line, shared by its play on the card and its preview.
#pragma once

#include <algorithm>
#include <vector>

#include "model/title_model.h"
#include "model/title_unit.h"

namespace lyricline {

// The units of line `line` on the screen (untagged, in table order) and the box round their
// rectangles; the box stays at 9999 / -9999 when the line has none.
inline std::vector<CTitleUnit*> LineUnits(int screen, int line, int& left, int& top, int& right, int& bottom) {
    left = 9999, top = 9999, right = -9999, bottom = -9999;
    std::vector<CTitleUnit*> units;
    for (int i = 0, n = std::clamp(g_unitCount, 0, kUnitSlots); i < n; ++i) {
        CTitleUnit* u = g_unitTable[i];
        if (!u || u->m_screen != screen || u->m_tag != 0 || u->m_item != line) continue;
        units.push_back(u);
        left = std::min<int>(left, u->m_rect.left);
        top = std::min<int>(top, u->m_rect.top);
        right = std::max<int>(right, u->m_rect.right);
        bottom = std::max<int>(bottom, u->m_rect.bottom);
    }
    return units;
}

}  // namespace lyricline

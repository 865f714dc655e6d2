/*
 * Changes the screen table and the filled slots of the unit table in place; only exact zeros are
 * raised, negative lengths stay.
 */
#include "model/zero_durations.h"

#include <algorithm>

#include "model/screen_record.h"
#include "model/title_model.h"
#include "model/title_unit.h"

void FixZeroDurations() {
    for (ScreenRecord& screen : g_screenTable)
        if (screen.wipeInLength == 0) screen.wipeInLength = 1;
    const int n = std::clamp(g_unitCount, 0, kMaxUnits);
    for (int i = 0; i < n; ++i)
        if (g_unitTable[i] && g_unitTable[i]->m_effectLength == 0) g_unitTable[i]->m_effectLength = 1;
}

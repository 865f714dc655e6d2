// Puts the global title model back to its state at load time, destroying every unit it
// holds. Every test that touches the model starts (and ends) with it.
#pragma once

#include <cstring>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"

namespace cgtest {

inline void ResetTitleModel() {
    for (CTitleUnit*& unit : g_unitTable) {
        if (unit == g_templateUnit) g_templateUnit = nullptr;
        delete unit;
        unit = nullptr;
    }
    delete g_templateUnit;
    g_templateUnit = nullptr;
    std::memset(g_screenTable, 0, sizeof(g_screenTable));
    g_screenCount = 0;
    g_currentScreen = 0;
    g_currentItem = 0;
    g_currentSubItem = 0;
    g_currentScreenKind = 0;
    g_screenIdCounter = 0;
    g_unitCount = 0;
    g_selectedUnit = -1;
    g_currentUnit = nullptr;
    std::memset(&g_fontTemplate, 0, sizeof(g_fontTemplate));
    g_frameWidth = 720;
    g_frameHeight = 576;
    g_viewOriginX = 0;
    g_viewOriginY = 0;
    std::memset(g_programDir, 0, sizeof(g_programDir));
    std::memset(&g_settings, 0, sizeof(g_settings));
    ValidateSettingsRecord(&g_settings);
}

}  // namespace cgtest

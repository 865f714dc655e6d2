// Text units for tests in the running editor, and their removal.
#pragma once

#include <cstdio>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/user.h"
#include "shell/title_wnd.h"

namespace editortest {

// A laid-out and rendered text unit of the title window in the box (x, y)-(x + w, y + h).
inline CTitleUnit* TextUnit(const char* text, int x, int y, int screen = 0, int w = 120, int h = 40) {
    auto* unit = new CTitleUnit(g_titleWnd, &g_fontTemplate, x, y, x + w, y + h);
    std::snprintf(unit->m_text, sizeof unit->m_text, "%s", text);
    unit->m_screen = screen;
    unit->Relayout();
    unit->Render(3);
    return unit;
}

// Every unit destroyed and nothing selected.
inline void ClearUnits() {
    if (g_titleWnd && ::IsWindow(g_titleWnd->m_hWnd)) g_titleWnd->DeselectUnit();
    g_selectedUnit = -1;
    g_currentUnit = g_templateUnit;
    for (int i = 0; i < g_unitCount; ++i) {
        delete g_unitTable[i];
        g_unitTable[i] = nullptr;
    }
    g_unitCount = 0;
}

}  // namespace editortest

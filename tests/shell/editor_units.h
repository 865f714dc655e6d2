// Units for tests of the title window and the running editor, and their removal.
#pragma once

#include <algorithm>
#include <cstdint>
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

// A unit of the current screen and item showing one opaque w x h piece of one colour at (x, y),
// appended to the table.
inline CTitleUnit* AddBlock(int x, int y, int w, int h, uint32_t colour, int tag = 0) {
    auto* u = new CTitleUnit(g_titleWnd, x, y, x + w - 1, y + h - 1, 0);
    u->m_screen = g_currentScreen;
    u->m_item = g_currentItem;
    u->m_tag = tag;
    u->m_rect = RECT{x, y, x + w - 1, y + h - 1};
    for (int i = 0; i < u->m_pieceCount; ++i) {
        delete[] u->m_pieceImage[i];
        u->m_pieceImage[i] = nullptr;
    }
    u->m_pieceCount = 1;
    u->m_pieceImage[0] = new uint32_t[size_t(w) * h];
    std::fill(u->m_pieceImage[0], u->m_pieceImage[0] + size_t(w) * h, colour);
    u->m_pieceX[0] = u->m_pieceY[0] = 0;
    u->m_pieceWidth[0] = w;
    u->m_pieceHeight[0] = h;
    g_unitTable[g_unitCount++] = u;
    return u;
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

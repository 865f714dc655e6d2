#include "shell/screen_strip.h"

#include <algorithm>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/shell_messages.h"

bool CScreenStrip::InsertScreen(int after, int code) {
    const int n = after + 1;
    const int count = std::clamp(g_screenCount, 0, kMaxScreens);
    if (n < 0 || n >= kMaxScreens || count >= kMaxScreens) return false;
    for (int i = count; i > n; --i) g_screenTable[i] = g_screenTable[i - 1];
    const int kind = code % 100;
    ScreenRecord& screen = g_screenTable[n];
    InitScreenRecord(&screen, kind);
    screen.kind = kind;
    if (code > 100) screen.crawlDirection = 1;
    screen.wipeInLength = g_settings.wipeInLength;
    g_screenCount = count + 1;
    for (int i = 0, units = std::clamp(g_unitCount, 0, kMaxUnits); i < units; ++i)
        if (CTitleUnit* unit = g_unitTable[i]; unit && unit->m_screen >= n) ++unit->m_screen;
    m_deletedIndex = -1;
    Rebuild(1, n);
    return true;
}

int CScreenStrip::DeleteScreen(int s) {
    const int count = std::clamp(g_screenCount, 0, kMaxScreens);
    if (s < 0 || s >= kMaxScreens) return 0;
    m_deleted = g_screenTable[s];
    m_deletedIndex = s;
    for (int i = s; i + 1 < count; ++i) g_screenTable[i] = g_screenTable[i + 1];
    if (s < count) g_screenCount = count - 1;
    int destroyed = 0;
    for (int i = 0; i < std::clamp(g_unitCount, 0, kMaxUnits);) {
        CTitleUnit* unit = g_unitTable[i];
        if (unit && unit->m_screen == s) {
            if (g_mainFrame && g_mainFrame->m_hWnd)
                ::SendMessageA(g_mainFrame->m_hWnd, WM_RECORD_UNDO, UNDO_UNIT_DELETED, i);
            RemoveUnitAt(i);
            ++destroyed;
            continue;
        }
        if (unit && unit->m_screen > s) --unit->m_screen;
        ++i;
    }
    Rebuild(2, s);
    return destroyed;
}

bool CScreenStrip::TakeDeletedScreen(int s, ScreenRecord* out) {
    if (s < 0 || s != m_deletedIndex || !out) return false;
    *out = m_deleted;
    m_deletedIndex = -1;
    return true;
}

void CScreenStrip::Rebuild(int, int) {
    if (m_hWnd) Invalidate();
}

void CScreenStrip::RefreshScreen(int) {
    if (m_hWnd) Invalidate();
}

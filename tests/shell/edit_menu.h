// The running editor's Edit menu and title window as a test sees them: the items' state as the
// update handlers leave it, an item chosen with the mouse, and the title window's picture.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "editor_units.h"
#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "resources/main_frame_ids.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/shell_messages.h"
#include "shell/title_wnd.h"
#include "editor_units.h"

namespace editortest {

constexpr int kEditMenu = 1, kProjectMenu = 2;

// An item of a menu-bar pop-up as the update handlers leave it before the pop-up opens.
inline UINT MenuItemState(int popup, UINT id) {
    HMENU menu = ::GetSubMenu(::GetMenu(g_mainFrame->m_hWnd), popup);
    ::SendMessageA(g_mainFrame->m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), popup);
    return ::GetMenuState(menu, id, MF_BYCOMMAND);
}
inline bool MenuEnabled(UINT id, int popup = kEditMenu) { return !(MenuItemState(popup, id) & MF_GRAYED); }
inline bool MenuChecked(UINT id, int popup = kEditMenu) { return (MenuItemState(popup, id) & MF_CHECKED) != 0; }

// An item of the menu bar's Edit menu chosen with the mouse.
inline void ChooseFromEditMenu(UINT id) {
    POINT client{0, 0};
    ::ClientToScreen(g_mainFrame->m_hWnd, &client);
    HDC dc = ::GetDC(nullptr);
    HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    HGDIOBJ old = SelectObject(dc, font);
    SIZE file{0, 0};
    GetTextExtentPoint32A(dc, "文件(File)", int(std::strlen("文件(File)")), &file);
    SelectObject(dc, old);
    DeleteObject(font);
    ::ReleaseDC(nullptr, dc);
    const int x = client.x + 4 + file.cx + 12 + 10, y = client.y - 10;
    cgtest::QueueMenuChoice(id);
    cgtest::MouseButton(0, true, x, y);
    cgtest::MouseButton(0, false, x, y);
}

// The title window's picture.
inline std::vector<uint32_t> TitlePicture() {
    int w = 0, h = 0;
    return cgtest::WindowPixels(::GetDlgItem(g_mainFrame->m_hWnd, IDC_TITLE_WND), &w, &h);
}

// Pixels inside the rectangle that differ from the picture of the empty screen.
inline int Ink(const std::vector<uint32_t>& picture, const std::vector<uint32_t>& empty, const RECT& r) {
    int ink = 0;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x) {
            const size_t at = size_t(y) * 720 + size_t(x);
            ink += at < picture.size() && at < empty.size() && (picture[at] & 0xFFFFFF) != (empty[at] & 0xFFFFFF);
        }
    return ink;
}

// ---- a small model ----

inline void Command(UINT id) { ::SendMessageA(g_mainFrame->m_hWnd, WM_COMMAND, id, 0); }

// A rectangle unit of the current screen, tagged so that it can be told apart.
inline CTitleUnit* Box(int left, int top, int right, int bottom, int tag = 0) {
    auto* unit = new CTitleUnit(g_titleWnd, left, top, right, bottom, 0);
    unit->m_screen = g_currentScreen;
    unit->m_item = g_currentItem;
    unit->m_tag = tag;
    unit->Render(3);
    return unit;
}

// Boxes tagged 100, 101 ... in the table, 60 pixels apart, on screen 0 (a title screen).
inline void BuildBoxes(int n) {
    if (g_titleWnd) g_titleWnd->DeselectUnit();
    ClearUnits();
    InitScreenRecord(&g_screenTable[0], 0);
    g_screenTable[0].kind = SK_TITLE;
    g_screenCount = 1;
    g_mainFrame->SwitchScreen(g_currentScreen, 0);
    for (int i = 0; i < n; ++i) g_unitTable[g_unitCount++] = Box(40 + 60 * i, 40, 89 + 60 * i, 79, 100 + i);
    g_mainFrame->SendMessage(WM_MODEL_CHANGED, UNDO_UNIT_ADDED);
}

inline void Select(int index) {
    g_titleWnd->DeselectUnit();
    g_titleWnd->SelectUnit(index);
}

inline std::vector<int> Tags() {
    std::vector<int> tags;
    for (int i = 0; i < g_unitCount; ++i) tags.push_back(g_unitTable[i]->m_tag);
    return tags;
}

inline RECT Shifted(const RECT& r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

inline bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::string Show(const RECT& r) {
    char text[64];
    std::snprintf(text, sizeof text, "(%d,%d,%d,%d)", int(r.left), int(r.top), int(r.right), int(r.bottom));
    return text;
}

}  // namespace editortest

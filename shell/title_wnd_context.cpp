// The title window's right button: the context menu (menu 394, one pop-up by what lies under
// the point), its item pictures, and the ends of the line tool and the key-frame tool. In the
// line tool the right button finishes what the left one drew and opens no menu; in the
// key-frame tool the press keeps its point, where a new key frame goes.
#include <algorithm>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/afx/win_app.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "resources/context_menus_ids.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/title_wnd.h"

namespace {

constexpr int kLineTool = 3, kKeyFrameTool = 8;

// The item pictures, shown on the items whose command the frame would run now: command,
// bitmap.
struct ItemPicture {
    UINT command;
    UINT bitmap;
};
constexpr ItemPicture kItemPictures[] = {
    {57635, 395},   {57634, 18162}, {57637, 18172}, {6178, 18172}, {6176, 18173},
    {6194, 18173},  {6177, 18163},  {6169, 18164},  {6170, 18171}, {6171, 18165},
    {6172, 18166},  {6173, 18167},  {6174, 18168},  {6175, 18169}, {6002, 18170},
};

}  // namespace

int CTitleWnd::ContextPopupFor(int tool, int x, int y) {
    if (tool == kKeyFrameTool) return CONTEXT_POPUP_PATH;
    int under = -1;
    const int count = std::clamp(g_unitCount, 0, kMaxUnits);
    CTitleUnit* selected = g_selectedUnit == kGroupUnitSlot ? g_unitTable[kGroupUnitSlot]
                           : g_selectedUnit >= 0 && g_selectedUnit < count ? g_unitTable[g_selectedUnit]
                                                                           : nullptr;
    if (selected && selected->HitTest(x, y) == 1)
        under = g_selectedUnit;
    else
        under = HitTestUnit(x, y);
    if (under < 0) return CONTEXT_POPUP_EMPTY;
    return under == kGroupUnitSlot ? CONTEXT_POPUP_GROUP : CONTEXT_POPUP_UNIT;
}

void CTitleWnd::OnRButtonDown(UINT, CPoint point) {
    m_buttonState = 3;
    if (g_currentTool == kLineTool) return;
    const POINT scene = ScenePoint(point.x, point.y);
    const int popup = ContextPopupFor(g_currentTool, scene.x, scene.y);
    LoadContextMenu();
    m_contextPoint = scene;
    m_buttonState = 0;
    if (m_contextMenu) {
        if (HMENU sub = ::GetSubMenu(m_contextMenu, popup)) {
            POINT at{point.x, point.y};
            ::ClientToScreen(m_hWnd, &at);
            ::TrackPopupMenu(sub, TPM_RIGHTBUTTON, at.x, at.y, 0, m_owner, nullptr);
        }
    }
    FreeContextMenu();
}

// Only after a right press that left its state (the line tool) or a right double click.
void CTitleWnd::OnRButtonUp(UINT, CPoint) {
    if (!m_buttonState) return;
    m_buttonState = 0;
    if (g_currentTool == kLineTool) FinishLine();
    if (g_currentTool == kKeyFrameTool) LeaveKeyFrames();
    RenewTitleDC();
}

bool CTitleWnd::ContextItemEnabled(UINT command) const {
    if (g_mainFrame && g_mainFrame->m_hWnd == m_owner) return g_mainFrame->IsEditCommandEnabled(command);
    return command == 6002;
}

void CTitleWnd::SetMenuItemBitmap(HMENU menu, UINT command, UINT bitmap) {
    if (!menu || m_bitmapCount >= kMaxItemBitmaps) return;
    if (::GetMenuState(menu, command, MF_BYCOMMAND) == UINT(-1) || !ContextItemEnabled(command)) return;
    HBITMAP picture = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(bitmap));
    if (!picture) return;
    m_itemBitmaps[m_bitmapCount++] = picture;
    ::SetMenuItemBitmaps(menu, command, MF_BYCOMMAND, picture, picture);
}

void CTitleWnd::LoadContextMenu() {
    FreeContextMenu();
    m_contextMenu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_CONTEXT_MENUS));
    m_bitmapCount = 0;
    if (!m_contextMenu) return;
    for (const ItemPicture& item : kItemPictures) SetMenuItemBitmap(m_contextMenu, item.command, item.bitmap);
}

void CTitleWnd::FreeContextMenu() {
    for (int i = 0; i < m_bitmapCount; ++i) ::DeleteObject(m_itemBitmaps[i]);
    m_bitmapCount = 0;
    if (m_contextMenu) ::DestroyMenu(m_contextMenu);
    m_contextMenu = nullptr;
}

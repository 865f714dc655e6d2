// The private messages of the editor's windows to the frame, what a model change refreshes,
// the Refresh command and the two dialogs of the Parameter menu.
#include <algorithm>
#include <cstdint>

#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/text_page.h"
#include "pages/two_d_page.h"
#include "playout/ani_set_dlg.h"
#include "playout/wipe_time_dlg.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/shell_messages.h"
#include "shell/time_sort.h"
#include "shell/title_wnd.h"
#include "shell/tree_page.h"

namespace {

bool CurrentScreenValid() { return g_currentScreen >= 0 && g_currentScreen < kMaxScreens; }

}  // namespace

LRESULT CMainFrame::OnModelChanged(WPARAM wParam, LPARAM) {
    const uint32_t refresh = ModelRefreshOf(int(std::min<WPARAM>(wParam, 0x7FFFFFFF)));
    if ((refresh & REFRESH_MADE) && CurrentScreenValid()) g_screenTable[g_currentScreen].packMade = 0;
    if (refresh & REFRESH_TIMELINE) RebuildTimeline();
    if (refresh & REFRESH_TREE) RefillUnitTree();
    if (refresh & REFRESH_STRIP) m_screenStrip.RefreshScreen(g_currentScreen);
    if (refresh & REFRESH_SCROLL) UpdateTitleScrollRange();
    return 0;
}

void CMainFrame::RebuildTimeline() {
    constexpr int kTimelinePage = 3;  // also play page 13
    if (auto* page = dynamic_cast<CTimeSort*>(m_pageHost.Page(kTimelinePage)); page && page->m_hWnd)
        page->Rebuild(g_unitCount, true);
}

void CMainFrame::RefillUnitTree() {
    constexpr int kTreeTab = 3;  // the attribute panel's fourth tab
    if (auto* page = dynamic_cast<CTreePage*>(m_attrPanel.Page(kTreeTab)); page && page->m_hWnd)
        page->Tree().Fill();
}

void CMainFrame::UpdateTitleScrollRange() {
    if (g_titleWnd && ::IsWindow(g_titleWnd->m_hWnd)) g_titleWnd->UpdateScrollRange();
}

void CMainFrame::OnRefresh() {
    DeselectInTitleWindow();
    RedrawTitleWindow();
}

LRESULT CMainFrame::OnRefreshRequest(WPARAM, LPARAM) {
    OnRefresh();
    return 0;
}

LRESULT CMainFrame::OnSelectUnit(WPARAM wParam, LPARAM) {
    const int64_t index = int64_t(wParam);
    if (index == g_selectedUnit) return 0;
    DeselectInTitleWindow();
    if (g_titleWnd && ::IsWindow(g_titleWnd->m_hWnd) && index >= 0 && index < kUnitSlots)
        g_titleWnd->SelectUnit(int(index));
    return 0;
}

LRESULT CMainFrame::OnSelectScreen(WPARAM leaving, LPARAM shown) {
    if (leaving >= WPARAM(kMaxScreens) || shown < 0 || shown >= kMaxScreens) return 0;
    // an open text box takes its text before the switch is recorded, so undo meets them in order
    CommitTextBox();
    SendMessage(WM_RECORD_UNDO, UNDO_SCREEN_SWITCH, LPARAM(leaving));
    SwitchScreen(int(leaving), int(shown));
    return 0;
}

LRESULT CMainFrame::OnCrawlScroll(WPARAM pixels, LPARAM) {
    if (!CurrentScreenValid() || g_screenTable[g_currentScreen].kind != SK_CRAWL) return 0;
    const int64_t x = int64_t(g_viewOriginX) + int32_t(uint32_t(pixels));
    g_viewOriginX = int32_t(std::clamp<int64_t>(x, INT32_MIN / 2, INT32_MAX / 2));
    RedrawTitleWindow();
    UpdateTitleScrollRange();
    return 0;
}

LRESULT CMainFrame::OnApplyTextAttributes(WPARAM, LPARAM) {
    ApplyAttributesToUnit();
    return 0;
}

void CMainFrame::ApplyAttributesToUnit() {
    auto exists = [](int index) {
        if (index == kGroupUnitSlot) return g_unitTable[index] != nullptr;
        return index >= 0 && index < std::clamp(g_unitCount, 0, kMaxUnits) && g_unitTable[index] != nullptr;
    };
    // the last selected unit may have gone since (a deletion leaves the index behind)
    const int index = exists(g_selectedUnit) ? g_selectedUnit : exists(g_lastSelectedUnit) ? g_lastSelectedUnit : -1;
    if (index < 0) {
        RedrawTitleWindow();
        return;
    }
    CTitleUnit* unit = g_unitTable[index];
    const bool window = g_titleWnd && ::IsWindow(g_titleWnd->m_hWnd);
    if (window && g_selectedUnit != index) {
        DeselectInTitleWindow();
        g_titleWnd->SelectUnit(index);
    }
    g_selectedUnit = index;
    ApplyPageToUnit();
    DeselectInTitleWindow();
    unit->ApplyBoxSize();
    unit->Relayout();
    unit->Render(3);
    g_selectedUnit = -1;
    RedrawTitleWindow();
    if (window) g_titleWnd->SelectUnit(index);
}

// The 2D effects page writes the unit when the panel shows it (tab 2), else the text page.
void CMainFrame::ApplyPageToUnit() {
    if (m_attrPanel.CurrentTab() == 2) {
        if (auto* page = dynamic_cast<C2DPage*>(m_attrPanel.Page(2))) page->ApplyToSelectedUnit();
        return;
    }
    if (auto* text = dynamic_cast<CTxt2Page*>(m_attrPanel.Page(0))) text->ApplyToSelectedUnit();
}

void CMainFrame::OnCompressor() {
    CAniSetDlg dialog(this);
    dialog.DoModal();
}

void CMainFrame::OnWipeTime() {
    if (!CurrentScreenValid()) return;
    ScreenRecord& screen = g_screenTable[g_currentScreen];
    // the dialog writes through its pointers as the operator works; the screen takes the
    // values only on OK
    int wipeIn = screen.wipeInLength, wipeOut = screen.wipeOutLength, hold = screen.holdLength;
    CWipeTimeDlg dialog(this, &wipeIn, &wipeOut, &hold);
    if (dialog.DoModal() != IDOK) return;
    screen.wipeInLength = wipeIn;
    screen.wipeOutLength = wipeOut;
    screen.holdLength = hold;
    g_settings.wipeInLength = wipeIn;
    g_settings.wipeOutLength = wipeOut;
    g_settings.holdLength = hold;
    if (g_templateUnit) g_templateUnit->m_effectLength = wipeIn;
    SendMessage(WM_MODEL_CHANGED, CHANGE_SCREEN_TIMES);
}

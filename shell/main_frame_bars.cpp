// The frame's bars and the drawing tools of the unit-tool bar.
#include "platform/afx/control_bar.h"
#include "resources/main_frame_ids.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

#include "model/shell_services.h"
#include "model/title_model.h"

namespace {

// The unit-tool bar's commands by button, and the tool each one chooses.
const UINT kUnitTools[12] = {ID_TOOL_SELECT,  ID_TOOL_TEXT,   ID_TOOL_RECTANGLE,    ID_TOOL_ELLIPSE,
                             ID_TOOL_LINE,    ID_TOOL_CHORD,  ID_TOOL_POLYGON,      ID_TOOL_STAR,
                             ID_TOOL_MOTION_TRACK, ID_TOOL_PROJECT_CHOICE, ID_TOOL_CARD_SET,
                             ID_TOOL_NLE_PLUGINS};
const int kToolOfButton[12] = {0, 1, 4, 5, 3, 2, 6, 7, 8, 11, 10, 9};
constexpr int kButtonsPerRow = 3;

}  // namespace

bool CMainFrame::CreateBars() {
    m_unitToolBar = new CToolBar;
    if (!m_unitToolBar->Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT | CBRS_TOOLTIPS | CBRS_SIZE_FIXED,
                               IDW_UNIT_TOOLS) ||
        !m_unitToolBar->LoadToolBar(IDR_UNIT_TOOLS)) {
        delete m_unitToolBar;
        m_unitToolBar = nullptr;
        return false;
    }
    m_unitToolBar->SetButtons(kUnitTools, 12);
    for (int i = 0; i < 12; ++i) {
        UINT style = TBBS_CHECKGROUP;
        if ((i + 1) % kButtonsPerRow == 0) style |= TBBS_WRAPPED;
        m_unitToolBar->SetButtonStyle(i, style);
    }
    m_unitToolBar->EnableDocking(CBRS_ALIGN_LEFT);
    DockControlBar(m_unitToolBar, AFX_IDW_DOCKBAR_LEFT);
    RefreshUnitTools();
    return true;
}

// The modal loop of the host dialog gives the bars no idle updates, so the frame updates the
// unit-tool bar itself: the current tool's button down, tools without a handler grey.
void CMainFrame::RefreshUnitTools() {
    if (m_unitToolBar && m_unitToolBar->m_hWnd) m_unitToolBar->OnUpdateCmdUI(this, TRUE);
}

void CMainFrame::OnUpdateTool(CCmdUI* ui) {
    for (int i = 0; i < 12; ++i)
        if (kUnitTools[i] == ui->m_nID) ui->SetCheck(kToolOfButton[i] == g_currentTool);
}

void CMainFrame::SetTool(int tool) {
    if (g_currentTool == 1) {
        CommitTextBox();
    } else {
        DeselectInTitleWindow();
    }
    g_currentTool = tool;
    g_toolSubMode = 0;
    RefreshUnitTools();
}

void CMainFrame::OnToolSelect() { SetTool(0); }
void CMainFrame::OnToolText() { SetTool(1); }

// The View menu's hand-over to the play-out side: Title Play (the play-out control dialog),
// Show on TV (the current screen onto the output), Preview (the project played on the
// monitor) and Make (every screen pre-rendered into its pack file); and the busy state that
// Preview and Make hold while the play engine pumps messages.
#include <algorithm>

#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "playout/card_wrap.h"
#include "playout/play_ctrl_dlg.h"
#include "playout/play_engine.h"
#include "render/frame_canvas.h"
#include "resources/main_frame_ids.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/title_wnd.h"

namespace {

constexpr int kMakeCancelled = 99;

bool TitleWindowUp() { return g_titleWnd && ::IsWindow(g_titleWnd->m_hWnd); }

// Commands that may arrive while Preview or Make runs: these two refuse a second run and
// Exit says why it must wait.
bool AllowedWhileBusy(UINT id) { return id == ID_PREVIEW || id == ID_MAKE || id == ID_EXIT; }

}  // namespace

// While the play engine runs it pumps messages: every command that would change the model
// under it is disabled, and refused if it comes all the same.
BOOL CMainFrame::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    if (g_busyMode != 0 && !AllowedWhileBusy(id)) {
        if (UINT(code) == CN_UPDATE_COMMAND_UI && extra && !handlerInfo) {
            static_cast<CCmdUI*>(extra)->Enable(FALSE);
            return TRUE;
        }
        if (code == CN_COMMAND) return handlerInfo ? FALSE : TRUE;
    }
    return CFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

void CMainFrame::OnUpdateOutputCommand(CCmdUI* ui) { ui->Enable(g_outputMode != 0); }

void CMainFrame::OnTitlePlay() {
    // without an output device there is nothing to play to (as under a host)
    if (g_outputMode == 0 || g_busyMode != 0) return;
    FixZeroDurations();
    if (g_frameCanvas) g_frameCanvas->SetDeviceOutput(1);
    const bool lyrics = g_currentScreen >= 0 && g_currentScreen < kMaxScreens &&
                        g_screenTable[g_currentScreen].kind == SK_LYRICS;
    {
        CPlayCtrlDlg dialog(this, lyrics ? 1 : 0);
        dialog.DoModal();
    }
    if (g_frameCanvas) g_frameCanvas->SetDeviceOutput(0);
    if (!TitleWindowUp()) return;
    if (g_backgroundImage)
        g_titleWnd->RenderBackground(g_frameWidth, g_frameHeight, g_backgroundImage, g_currentScreen, 1);
    g_titleWnd->Redraw(0);
}

void CMainFrame::OnShowOnTv() {
    if (g_outputMode == 0 || g_busyMode != 0 || !TitleWindowUp()) return;
    g_titleWnd->RenderToOutput();
    if (g_card) g_card->RefreshRect(0, 0, g_frameWidth, g_frameHeight);
}

void CMainFrame::OnPreview() {
    if (g_busyMode != 0) return;
    FixZeroDurations();
    g_busyMode = 1;
    CPlayEngine().PreviewScreens(0);
    g_busyMode = 0;
}

void CMainFrame::OnMake() {
    if (g_busyMode != 0) return;
    FixZeroDurations();
    // the screens are counted from the units alone
    int highest = 0;
    const int n = std::clamp(g_unitCount, 0, kMaxUnits);
    for (int i = 0; i < n; ++i)
        if (g_unitTable[i]) highest = std::max(highest, std::min(g_unitTable[i]->m_screen, kMaxScreens - 1));
    g_screenCount = highest + 1;
    g_busyMode = 2;
    if (!g_hostDialog)
        for (int s = 0; s < g_screenCount; ++s)
            if (CPlayEngine().MakePackFile(s, this) == kMakeCancelled) break;
    g_busyMode = 0;
}

#include "shell/host_dialog.h"

#include "platform/afx/frame_wnd.h"
#include "resources/main_frame_ids.h"
#include "shell/shell_messages.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

namespace {
constexpr int kCardMenuPosition = 5;  // "字幕卡": a hosted editor has no card
}

BEGIN_MESSAGE_MAP(CHostDialog, CDialog)
    ON_WM_CREATE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CHostDialog::CHostDialog() : CDialog(IDD_HOST_DIALOG) {}

int CHostDialog::OnCreate(LPCREATESTRUCT cs) {
    if (CDialog::OnCreate(cs) == -1) return -1;
    ::MoveWindow(m_hWnd, -10, -10, 2, 2, TRUE);  // never seen
    return 0;
}

BOOL CHostDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    g_mainFrame = new CMainFrame;
    if (!g_mainFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr)) {
        // A frame refused during its creation has deleted itself (and cleared g_mainFrame);
        // one whose window was never made is still ours.
        delete g_mainFrame;
        g_mainFrame = nullptr;
        m_frameFailed = true;
        EndDialog(IDOK);
        return FALSE;
    }
    g_mainFrame->MoveWindow(0, 0, 1024, 768, FALSE);
    g_mainFrame->ShowWindow(SW_SHOWMINIMIZED);
    if (HMENU menu = ::GetMenu(g_mainFrame->m_hWnd)) {
        ::DeleteMenu(menu, kCardMenuPosition, MF_BYPOSITION);
        ::DrawMenuBar(g_mainFrame->m_hWnd);
    }
    SetTimer(kStartTimer, kStartDelayMs);
    return TRUE;
}

void CHostDialog::OnTimer(UINT_PTR) {
    KillTimer(kStartTimer);
    // The frame may have closed itself already (a screen too small for it).
    if (!g_mainFrame || !::IsWindow(g_mainFrame->m_hWnd)) return;
    g_mainFrame->ShowWindow(SW_SHOWNORMAL);
    g_mainFrame->UpdateWindow();
    g_mainFrame->SetFocus();
    g_mainFrame->SendMessage(WM_OPEN_HOST_FILE, 0, 0);
}

// Enter, Esc and a close request all arrive here; only the closing frame ends the loop.
void CHostDialog::OnOK() {
    if (m_mayClose) EndDialog(IDOK);
}

void CHostDialog::OnCancel() { OnOK(); }

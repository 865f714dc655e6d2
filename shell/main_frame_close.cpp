// Closing the editor: the refusal while a preview or a maker runs, the save question, the
// settings file, the release of everything the frame made, and the hand-back to the host
// dialog (or the quit message without one). Also the frame's message pump of the makers and
// its Esc stop request.
#include <cstring>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/afx/win_app.h"
#include "playout/card_wrap.h"
#include "playout/output_sink.h"
#include "playout/play_engine.h"
#include "render/raster_surface.h"
#include "resources/main_frame_ids.h"
#include "shell/host_dialog.h"
#include "shell/main_frame.h"
#include "shell/settings_file.h"
#include "shell/shell_globals.h"
#include "shell/title_wnd.h"
#include "widgets/skin_msg_box.h"

namespace {

const char* AppTitle(const CWnd* frame, char* buffer, int size) {
    const CWinApp* app = AfxGetApp();
    if (app && app->m_pszAppName) return app->m_pszAppName;
    buffer[0] = 0;
    if (frame && frame->m_hWnd) frame->GetWindowText(buffer, size);
    return buffer;
}

}  // namespace

void CMainFrame::OnClose() {
    if (m_exitQuestion && !m_returnToHost) {
        char title[128];
        if (::MessageBoxA(m_hWnd, "请最好在非编系统退出时关闭字幕机!\n\n确实要退出吗？", AppTitle(this, title, sizeof title),
                          MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        m_returnToHost = 1;
    }
    const bool hosted = g_hostDialog != nullptr;
    if (ConfirmExit() != IDYES) return;
    PumpMessages();
    if (hosted) {
        CFrameWnd::OnClose();  // the frame is gone after this
        return;
    }
    ::PostQuitMessage(-1);
}

int CMainFrame::ConfirmExit() {
    char title[128];
    // a maker clears the stop flag while it runs and frees units and windows it still uses
    if (g_busyMode != 0 || m_makerStop == 0) {
        ::MessageBoxA(m_hWnd, "正在预示或制作!! 请按ESC终止或等待其完成后再退出!", AppTitle(this, title, sizeof title),
                      MB_OK | MB_ICONEXCLAMATION);
        return IDNO;
    }
    if (m_changeCount > 0) {
        int answer = IDCANCEL;
        CSkinMsgBox question(this, "工程是否存盘？", "系统退出", 0, &answer);
        question.DoModal();
        if (answer == IDCANCEL) return IDCANCEL;
        if (answer == IDYES) {
            OnFileSave();
            // a cancelled or failed save keeps the editor open with its changes
            if (m_changeCount > 0) return IDCANCEL;
        }
    }
    const CardRecord& card = g_card ? g_card->m_record : m_cardRecord;
    StoreSettingsFile(m_hWnd, AppTitle(this, title, sizeof title), SettingsFilePath(g_programDir).c_str(), card,
                      g_settings, m_dveImagePath);
    ReleaseAll();
    return IDYES;
}

void CMainFrame::ReleaseAll() {
    m_released = true;
    const bool hosted = g_hostDialog != nullptr;
    // the page host's play pages
    m_pageHost.DeletePlayPages();
    // the second output device
    delete g_altDevice;
    g_altDevice = nullptr;
    // the bars and the control brush
    ReleaseBars();
    if (g_ctlBrush) ::DeleteObject(g_ctlBrush);
    g_ctlBrush = nullptr;
    // the card
    if (g_card) {
        g_card->DeInit();
        delete g_card;
        g_card = nullptr;
        delete g_cardSurface;
        g_cardSurface = nullptr;
    }
    // the units
    for (int i = 0; i < g_unitCount && i < kMaxUnits; ++i) {
        delete g_unitTable[i];
        g_unitTable[i] = nullptr;
    }
    g_unitCount = 0;
    g_selectedUnit = -1;
    // the mode pictures, the strip, the title window, the frame picture
    for (CBmpButton*& picture : m_modePictures) {
        delete picture;
        picture = nullptr;
    }
    if (m_screenStrip.m_hWnd) m_screenStrip.DestroyWindow();
    delete g_titleWnd;
    g_titleWnd = nullptr;
    m_framePicture.clear();
    m_framePicture.shrink_to_fit();
    g_mainFrameWnd = nullptr;
    // the hand-back: pack files go when no host ran the editor; a host dialog ends its loop
    if (!hosted) {
        CPlayEngine().DeletePackFiles();
        return;
    }
    g_hostDialog->SetMayClose();
    g_hostDialog->SendMessage(WM_CLOSE);
}

void CMainFrame::PumpMessages() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(int(msg.wParam));  // for the loop that waits for it
            return;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) StopRequest();
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

void CMainFrame::StopRequest() {
    m_makerStop = 1;
    CPlayEngine().RequestStop();
}

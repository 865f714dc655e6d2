#include "app/launch.h"

#include <cstdio>

#include "model/shell_services.h"
#include "platform/afx/frame_wnd.h"
#include "platform/afx/win_app.h"
#include "resources/main_frame_ids.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "shell/host_dialog.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

#ifndef CG_HOST_IDENTITY
#error "CG_HOST_IDENTITY is a build setting (CMakeLists.txt)"
#endif
const uint32_t kHostIdentity = uint32_t(CG_HOST_IDENTITY);

namespace {

// The plug-in's own module: its resources are the editor's when no other module supplies them.
HMODULE OwnModule() { return ModuleFromAddress(reinterpret_cast<const void*>(&RunEditorDialog)); }

// Puts the resource module back however the run ends.
struct ResourceModuleGuard {
    HINSTANCE saved = AfxGetResourceHandle();
    ~ResourceModuleGuard() { AfxSetResourceHandle(saved); }
};

}  // namespace

bool RunEditorDialog() {
    if (g_hostDialog) return false;  // one editor at a time
    CHostDialog* dialog = new CHostDialog;
    g_hostDialog = dialog;
    // A loop ended from outside (the host quit, or an exception) leaves the frame: it goes
    // without asking.
    auto end = [dialog] {
        g_hostDialog = nullptr;
        if (g_mainFrame && ::IsWindow(g_mainFrame->m_hWnd)) ::DestroyWindow(g_mainFrame->m_hWnd);
        delete dialog;
    };
    INT_PTR result;
    bool failed;
    try {
        result = dialog->DoModal();
        failed = dialog->FrameFailed();
    } catch (...) {
        end();
        throw;
    }
    end();
    return result != -1 && !failed;
}

int LaunchEditor(int32_t, HostCallback callback, int32_t context, uint32_t identity, int32_t, int32_t) {
    if (g_hostDialog) return 0;
    char name[64];
    GetPrivateProfileStringA("Zol_CG", "OEM_ExportDLL_Name", "Quib字幕.DLL", name, sizeof name, "Zol_CG.ini");
    ResourceModuleGuard guard;
    // looked up, never loaded; without it the plug-in's own resources serve
    HMODULE module = GetModuleHandleA(name);
    AfxSetResourceHandle(module ? module : OwnModule());
    if (identity != kHostIdentity) return 0;
    g_hostKind = 11;
    g_hostContext = context;
    g_hostCallback = callback;
    const bool ran = RunEditorDialog();
    // the importer's road has no callback
    g_hostCallback = nullptr;
    g_hostContext = 0;
    return ran ? 1 : 0;
}

bool RunEditorStandalone() {
    if (g_hostDialog || g_mainFrame) return false;  // one editor at a time
    ResourceModuleGuard guard;
    AfxSetResourceHandle(OwnModule());
    g_hostCallback = nullptr;
    g_hostContext = 0;
    // a frame refused during its creation has deleted itself; one never made is still ours
    CMainFrame* frame = new CMainFrame;
    g_mainFrame = frame;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr)) {
        if (g_mainFrame == frame) {
            delete frame;
            g_mainFrame = nullptr;
        }
        return false;
    }
    frame->MoveWindow(0, 0, 1024, 768, FALSE);
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    // the frame's close ends the loop with WM_QUIT and leaves its window, which goes here
    auto end = [] {
        if (g_mainFrame && ::IsWindow(g_mainFrame->m_hWnd)) ::DestroyWindow(g_mainFrame->m_hWnd);
        MSG quit;
        while (::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    };
    try {
        while (AfxPumpMessage()) {
        }
    } catch (...) {
        end();
        throw;
    }
    end();
    return true;
}

int ShowHostKind() {
    char text[16];
    std::snprintf(text, sizeof text, "%d", g_hostKind);
    MessageBoxA(nullptr, text, "ok", MB_OKCANCEL);
    return 1;
}

int ShowHostText(const char* text) {
    MessageBoxA(nullptr, text ? text : "", text ? text : "", MB_OK);
    return 1;
}

#include "app/launch.h"

#include <cstdio>

#include "model/shell_services.h"
#include "platform/afx/win_app.h"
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

#include "platform/afx/win_app.h"

#include "platform/win/kernel.h"

namespace {
CWinApp* g_app = nullptr;
HINSTANCE g_resourceModule = nullptr;
bool g_resourceModuleSet = false;
}  // namespace

CWinApp::CWinApp(LPCSTR appName)
    : m_pszAppName(appName), m_hInstance(ModuleFromAddress(this)) {
    g_app = this;
}

CWinApp::~CWinApp() {
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

CWinApp* AfxGetApp() {
    return g_app;
}

HINSTANCE AfxGetInstanceHandle() {
    return g_app ? g_app->m_hInstance : nullptr;
}

HINSTANCE AfxGetResourceHandle() {
    return g_resourceModuleSet ? g_resourceModule : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE module) {
    g_resourceModule = module;
    g_resourceModuleSet = true;
}

HRESULT AfxDllCanUnloadNow() {
    // the stand-in hands out no objects that outlive a call
    return S_OK;
}

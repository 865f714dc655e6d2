// The application object of the class library: one per module, constructed with the module's
// static objects. It knows the module it lives in (its instance handle) and keeps the module
// from which resources are loaded, which a module may switch to its own and back.
#pragma once

#include "platform/win/win_types.h"

typedef LONG HRESULT;
#ifndef S_OK
#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#endif

CG_PLATFORM_BEGIN

class CWinApp {
public:
    explicit CWinApp(LPCSTR appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();

    LPCSTR m_pszAppName;
    // the module that holds the application object
    HINSTANCE m_hInstance;
};

// The application object made last (null when none lives).
CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
// The module resources are loaded from: the application's own until changed.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);

// Whether the module may be unloaded: S_OK when nothing of it is in use by others.
HRESULT AfxDllCanUnloadNow();

CG_PLATFORM_END

// The application object of the class library: one per module, constructed with the module's
// static objects. It knows the module it lives in (its instance handle) and keeps the module
// from which resources are loaded, which a module may switch to its own and back.
//
// CWinThread is the message loop: Run pumps until WM_QUIT, passing each message through
// PreTranslateMessage (the windows from the message's window up to the main window, then
// the main window) and calling OnIdle; the main window's end posts WM_QUIT while the queue is empty (count 0: the windows'
// update pass; count 1: the temporary objects of FromHandle are freed). The process has one
// thread, so the application object is the thread object.
#pragma once

#include "platform/afx/wnd.h"
#include "platform/win/win_types.h"

typedef LONG HRESULT;
#ifndef S_OK
#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#endif

CG_PLATFORM_BEGIN

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)

public:
    CWinThread();
    ~CWinThread() override;

    virtual BOOL InitInstance();
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual BOOL PumpMessage();
    virtual BOOL OnIdle(LONG count);
    virtual BOOL IsIdleMessage(MSG* msg);
    virtual int ExitInstance();
    virtual CWnd* GetMainWnd() { return m_pMainWnd; }

    CWnd* m_pMainWnd = nullptr;
    MSG m_msgCur{};
};

class CWinApp : public CWinThread {
public:
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    BOOL InitInstance() override;

    LPCSTR m_pszAppName;
    // the module that holds the application object
    HINSTANCE m_hInstance;
};

// The application object made last (null when none lives).
CWinApp* AfxGetApp();
// The thread object: the application's, else one of the platform's own.
CWinThread* AfxGetThread();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
// The module resources are loaded from: the application's own until changed.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);

// Whether the module may be unloaded: S_OK when nothing of it is in use by others.
HRESULT AfxDllCanUnloadNow();

CG_PLATFORM_END

/*
 * Runs the application's message loop and keeps the process-wide application object and resource
 * module. Run calls OnIdle while the queue is empty, and otherwise PumpMessage, which fetches one
 * message into m_msgCur, offers it to PreTranslateMessage and dispatches it if nothing took it.
 * The CWinApp constructor enters the object in g_app, from which AfxGetApp, AfxGetThread and the
 * handle functions answer.
 */
#include "platform/afx/win_app.h"

#include "platform/afx/dc.h"
#include "platform/afx/exception.h"
#include "platform/afx/menu.h"
#include "platform/win/kernel.h"

namespace {
CWinApp* g_app = nullptr;
HINSTANCE g_resourceModule = nullptr;
// A flag of its own, so that a null module that was set stays in force instead of falling back to
// the application's.
bool g_resourceModuleSet = false;
}  // namespace

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::CWinThread() = default;
CWinThread::~CWinThread() = default;

BOOL CWinThread::InitInstance() { return TRUE; }

int CWinThread::ExitInstance() { return int(m_msgCur.wParam); }

BOOL CWinThread::PumpMessage() {
    BOOL got = ::GetMessageA(&m_msgCur, nullptr, 0, 0);
    // 0 is WM_QUIT, whose wParam ExitInstance returns as the exit code; -1 is an error and ends
    // the loop too.
    if (got <= 0) return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* msg) {
    CWnd* main = GetMainWnd();
    if (CWnd::WalkPreTranslateTree(main ? main->m_hWnd : nullptr, msg)) return TRUE;
    if (main && main->m_hWnd && ::IsWindow(main->m_hWnd)) {
        HWND top = msg->hwnd ? ::GetAncestor(msg->hwnd, GA_ROOT) : nullptr;
        // Messages inside the main window's own tree have met it in the walk above; those of other
        // top-level windows reach it here.
        if (top != main->m_hWnd) return main->PreTranslateMessage(msg);
    }
    return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* msg) {
    // These messages come often or belong to idling itself; counting them would restart the update
    // pass again and again.
    return msg->message != WM_MOUSEMOVE && msg->message != WM_PAINT && msg->message != WM_TIMER &&
           msg->message != WM_KICKIDLE;
}

BOOL CWinThread::OnIdle(LONG count) {
    if (count <= 0) {
        CWnd* main = GetMainWnd();
        if (main && main->m_hWnd && ::IsWindowVisible(main->m_hWnd)) {
            main->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
            main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
        }
        return TRUE;
    }
    CWnd::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CMenu::DeleteTempMap();
    return FALSE;
}

int CWinThread::Run() {
    bool idle = true;
    LONG idleCount = 0;
    MSG peek;
    for (;;) {
        while (idle && !::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
            // Count 0 updates and returns TRUE, count 1 frees the temporaries and returns FALSE,
            // which stops idling until IsIdleMessage starts it again.
            if (!OnIdle(idleCount++)) idle = false;
        }
        do {
            if (!PumpMessage()) return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                idle = true;
                idleCount = 0;
            }
        } while (::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE));
    }
}

CWinApp::CWinApp(LPCSTR appName) : m_pszAppName(appName), m_hInstance(ModuleFromAddress(this)) {
    g_app = this;
    if (appName) afxCurrentAppName = appName;
}

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

CWinApp* AfxGetApp() { return g_app; }

CWinThread* AfxGetThread() {
    static CWinThread platformThread;
    return g_app ? static_cast<CWinThread*>(g_app) : &platformThread;
}

CWnd* AfxGetMainWnd() {
    CWinThread* t = AfxGetThread();
    return t ? t->GetMainWnd() : nullptr;
}

HINSTANCE AfxGetInstanceHandle() { return g_app ? g_app->m_hInstance : nullptr; }

HINSTANCE AfxGetResourceHandle() { return g_resourceModuleSet ? g_resourceModule : AfxGetInstanceHandle(); }

void AfxSetResourceHandle(HINSTANCE module) {
    g_resourceModule = module;
    g_resourceModuleSet = true;
}

HRESULT AfxDllCanUnloadNow() {
    // the stand-in hands out no objects that outlive a call
    return S_OK;
}

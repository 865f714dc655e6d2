// CCmdTarget, CCmdUI and CWnd: the object map, window creation and subclassing, message
// dispatch through the message maps, reflection, modal loops.
#include "platform/afx/wnd.h"

#include <strings.h>

#include <bit>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/afx/controls.h"
#include "platform/afx/ddx.h"
#include "platform/afx/win_app.h"

namespace {

// Maps a window to the object attached to it, without owning the object: Attach adds an entry,
// Detach and the destructor remove it. As a static inside the function the map exists from its
// first use, even when that comes from the constructor of another static object.
std::unordered_map<HWND, CWnd*>& Permanent() {
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}
// Owns the wrappers that FromHandle makes for windows without an attached object, until
// DeleteTempMap clears them.
std::unordered_map<HWND, std::unique_ptr<CWnd>>& Temporary() {
    static std::unordered_map<HWND, std::unique_ptr<CWnd>> map;
    return map;
}

// The object waiting for the window about to be created. CreationHook takes it and sets it back to
// null.
CWnd* g_pWndInit = nullptr;

// The message being handled, for Default().
struct CurrentMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// A stack, because handling one message often sends another: each AfxWndProc call that finds an
// object pushes its message and pops it at the end, so the last entry is the innermost message.
std::vector<CurrentMessage> g_messages;

void CreationHook(HWND hwnd) {
    CWnd* w = g_pWndInit;
    if (!w) return;
    // Cleared before anything else, so that a window made during this one's creation, such as a
    // child built in WM_CREATE, is not attached to the same object.
    g_pWndInit = nullptr;
    w->Attach(hwnd);
    // From here on the window's messages arrive in AfxWndProc. The earlier procedure is stored as
    // a window property, from which AfxWndProc fills m_pfnSuper at the first message.
    WNDPROC old = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // the class library's own classes already run AfxWndProc: their default is DefWindowProc
    WNDPROC super = old == &AfxWndProc ? &::DefWindowProcA : old;
    ::SetPropA(hwnd, "AfxSuper", reinterpret_cast<HANDLE>(super));
}

// Searches the most derived map first and then its bases, so a derived class's entry hides a base
// entry for the same message. The id has to lie in nID to nLastID, both included; plain window
// messages are looked up with code and id 0. Each table must end with an AfxSig_end entry, as
// nothing else stops the inner loop.
const AFX_MSGMAP_ENTRY* FindEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->nSig != AfxSig_end; ++e) {
            if (e->nMessage == message && e->nCode == code && id >= e->nID && id <= e->nLastID) return e;
        }
        if (!map->pfnGetBaseMap) break;
    }
    return nullptr;
}

// What travels as the `extra` pointer of OnCmdMsg for WM_NOTIFY and its reflected form. OnCmdMsg
// casts to it without a check, so a caller that can reach such handlers must pass this type.
struct NotifyInfo {
    LRESULT* result;
    NMHDR* header;
};

}  // namespace

// ---- CCmdTarget ----

const CRuntimeClass CCmdTarget::classCCmdTarget = {"CCmdTarget", int(sizeof(CCmdTarget)), nullptr,
                                                    RUNTIME_CLASS(CObject)};
const CRuntimeClass* CCmdTarget::GetRuntimeClass() const { return RUNTIME_CLASS(CCmdTarget); }

// The root of the map chain: its null base pointer ends the walk in FindEntry.
const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* extra, void* handlerInfo) {
    UINT message = WM_COMMAND;
    UINT code = UINT(nCode);
    // Callers pack a message other than WM_COMMAND into the high word of nCode. NM_CLICK (-2) from
    // OnNotify arrives as 0x004EFFFE and splits into message 0x004E, which is WM_NOTIFY, and code
    // 0xFFFE; only the low 16 bits of the code are compared. The update code is exempt and is
    // matched whole.
    if (nCode != int(CN_UPDATE_COMMAND_UI) && HIWORD(UINT(nCode)) != 0) {
        message = HIWORD(UINT(nCode));  // WM_NOTIFY or a reflected message
        code = LOWORD(UINT(nCode));
    }
    const AFX_MSGMAP_ENTRY* e = FindEntry(GetMessageMap(), message, code, nID);
    if (!e) return FALSE;
    if (handlerInfo) return TRUE;  // only asked whether there is a handler
    switch (e->nSig) {
        case AfxSig_vv: (this->*e->pfn)(); break;
        // The table stores handlers of every shape under one pointer type, and nSig alone tells
        // which shape to cast back to. An entry whose nSig does not fit its handler would call it
        // with the wrong arguments.
        case AfxSig_vw: (this->*std::bit_cast<void (CCmdTarget::*)(UINT)>(e->pfn))(nID); break;
        case AfxSig_cmdui:
            (this->*std::bit_cast<void (CCmdTarget::*)(CCmdUI*)>(e->pfn))(static_cast<CCmdUI*>(extra));
            break;
        case AfxSig_vNMHDRpl: {
            auto* n = static_cast<NotifyInfo*>(extra);
            (this->*std::bit_cast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(e->pfn))(n->header, n->result);
            break;
        }
        case AfxSig_vwNMHDRpl: {
            auto* n = static_cast<NotifyInfo*>(extra);
            (this->*std::bit_cast<void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(e->pfn))(nID, n->header,
                                                                                          n->result);
            break;
        }
        // This handler's own answer is returned, so it can decline the command; for the other
        // signatures being called counts as handled.
        case AfxSig_bv: return (this->*std::bit_cast<BOOL (CCmdTarget::*)()>(e->pfn))();
        default: return FALSE;
    }
    return TRUE;
}

// ---- CCmdUI ----

void CCmdUI::Enable(BOOL on) {
    // The menu goes before the window when both are set. Items are addressed by position, so
    // m_nIndex must be the item's place in m_pMenu.
    if (m_pMenu) {
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther) {
        m_pOther->EnableWindow(on);
    }
    // Tells DoUpdate that the state has been decided, so that it does not enable or disable by its
    // own rule.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check) {
    // A menu item knows only checked and unchecked, while a button gets the number itself: 2
    // checks a menu item but gives a three-state button its undetermined state.
    if (m_pMenu) m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    else if (m_pOther) m_pOther->SendMessage(BM_SETCHECK, WPARAM(check));
}

void CCmdUI::SetText(LPCSTR text) {
    if (m_pMenu) {
        // ModifyMenu replaces the item's flags together with its text, so the check and grey marks
        // are read first and handed back.
        UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | (state & (MF_CHECKED | MF_GRAYED | MF_DISABLED)),
                            m_nID, text);
    } else if (m_pOther) {
        m_pOther->SetWindowText(text);
    }
}

// Asks the target's update handler first. If none took the call and the caller wants it, the item
// is enabled exactly when the target has a command handler for the id. A zero id or a null target
// counts as done.
BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
    if (m_nID == 0 || !target) return TRUE;
    m_bEnableChanged = FALSE;
    BOOL handled = target->OnCmdMsg(m_nID, int(CN_UPDATE_COMMAND_UI), this, nullptr);
    if (!handled && disableIfNoHandler && !m_bEnableChanged) {
        // Only the address matters: a non-null handlerInfo makes OnCmdMsg report whether a handler
        // exists without running it.
        int probe = 0;
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, nullptr, &probe));
    }
    return handled;
}

void CCmdUI::UpdateMenu(CMenu* popup, CCmdTarget* target, BOOL disableIfNoHandler) {
    if (!popup || !target) return;
    CCmdUI state;
    state.m_pMenu = popup;
    // Read once, so items that a handler appends during the pass are not visited unless it raises
    // m_nIndexMax as well.
    state.m_nIndexMax = popup->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        UINT id = popup->GetMenuItemID(int(state.m_nIndex));
        if (id == 0 || id == UINT(-1)) continue;  // separators and pop-ups
        state.m_nID = id;
        state.DoUpdate(target, disableIfNoHandler);
    }
}

// ---- CWnd: the object map ----

const CRuntimeClass CWnd::classCWnd = {"CWnd", int(sizeof(CWnd)), &CWnd::CreateObject, RUNTIME_CLASS(CCmdTarget)};
const CRuntimeClass* CWnd::GetRuntimeClass() const { return RUNTIME_CLASS(CWnd); }
CObject* CWnd::CreateObject() { return new CWnd; }

// These four are markers known by their address: SetWindowPos turns each into the matching HWND_
// constant, and the destructor never destroys a window for them.
const CWnd CWnd::wndTop;
const CWnd CWnd::wndBottom;
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

CWnd::CWnd() = default;

CWnd::~CWnd() {
    // Only a window mapped to this very object is destroyed; the temporaries of FromHandle are not
    // in the map and leave their windows alone. By now the derived parts are gone, so messages
    // sent during the destruction reach CWnd's own handlers. A class that needs its OnDestroy has
    // to destroy the window earlier.
    if (m_hWnd && this != &wndTop && this != &wndBottom && this != &wndTopMost && this != &wndNoTopMost) {
        auto it = Permanent().find(m_hWnd);
        if (it != Permanent().end() && it->second == this) {
            // a window outliving its object would call into freed memory: it goes too
            HWND hwnd = m_hWnd;
            ::DestroyWindow(hwnd);
            // Erased by key and not through `it`: WM_NCDESTROY normally passes through AfxWndProc
            // during the call above, and Detach has then removed the entry already.
            Permanent().erase(hwnd);
            if (::IsWindow(hwnd)) ::SetWindowLongPtrA(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&::DefWindowProcA));
        }
    }
}

// Gives null for a window that has no attached object, where FromHandle would make a temporary.
// Reflection and message dispatch use this one, since only an attached object has handlers of its
// own.
CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    if (!hwnd) return nullptr;
    auto it = Permanent().find(hwnd);
    return it == Permanent().end() ? nullptr : it->second;
}

// Prefers the attached object, then an existing temporary, then makes a new one. A temporary lives
// until the next DeleteTempMap, which idling triggers, so the pointer must not be kept beyond the
// handling of a message.
CWnd* CWnd::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    if (CWnd* w = FromHandlePermanent(hwnd)) return w;
    auto& temp = Temporary();
    auto it = temp.find(hwnd);
    if (it != temp.end()) return it->second.get();
    // a temporary of the control's own class, so that the class library's habit of casting
    // GetDlgItem's result to the control class holds
    char cls[32] = "";
    ::GetClassNameA(hwnd, cls, sizeof cls);
    std::unique_ptr<CWnd> w;
    if (!strcasecmp(cls, "Button")) w = std::make_unique<CButton>();
    else if (!strcasecmp(cls, "Edit")) w = std::make_unique<CEdit>();
    else if (!strcasecmp(cls, "Static")) w = std::make_unique<CStatic>();
    else if (!strcasecmp(cls, "ListBox") || !strcasecmp(cls, "ComboLBox")) w = std::make_unique<CListBox>();
    else if (!strcasecmp(cls, "ComboBox")) w = std::make_unique<CComboBox>();
    else if (!strcasecmp(cls, "ScrollBar")) w = std::make_unique<CScrollBar>();
    else if (!strcasecmp(cls, TRACKBAR_CLASSA)) w = std::make_unique<CSliderCtrl>();
    else if (!strcasecmp(cls, UPDOWN_CLASSA)) w = std::make_unique<CSpinButtonCtrl>();
    else if (!strcasecmp(cls, PROGRESS_CLASSA)) w = std::make_unique<CProgressCtrl>();
    else if (!strcasecmp(cls, WC_TREEVIEWA)) w = std::make_unique<CTreeCtrl>();
    else if (!strcasecmp(cls, WC_LISTVIEWA)) w = std::make_unique<CListCtrl>();
    else if (!strcasecmp(cls, RICHEDIT_CLASSA) || !strcasecmp(cls, RICHEDIT_CLASS10A)) w = std::make_unique<CRichEditCtrl>();
    else w = std::make_unique<CWnd>();
    // Set directly rather than through Attach, which would enter the wrapper in the permanent map
    // and make its destructor destroy the window.
    w->m_hWnd = hwnd;
    CWnd* raw = w.get();
    temp[hwnd] = std::move(w);
    return raw;
}

void CWnd::DeleteTempMap() {
    // With a null handle the destructors run by the clear below have no window to look at.
    for (auto& [h, w] : Temporary()) w->m_hWnd = nullptr;  // temporaries never own their windows
    Temporary().clear();
}

BOOL CWnd::Attach(HWND hwnd) {
    // One object per window and one window per object: a second attachment on either side is
    // refused and changes nothing.
    if (m_hWnd || !hwnd || FromHandlePermanent(hwnd)) return FALSE;
    m_hWnd = hwnd;
    Permanent()[hwnd] = this;
    auto t = Temporary().find(hwnd);
    if (t != Temporary().end()) t->second->m_hWnd = hwnd;  // stays valid until idle
    return TRUE;
}

// Breaks the link but leaves AfxWndProc installed; later messages go to the procedure in the
// "AfxSuper" property, or to DefWindowProcA if there is none. UnsubclassWindow also puts the
// procedure back.
HWND CWnd::Detach() {
    HWND hwnd = m_hWnd;
    if (hwnd) {
        auto it = Permanent().find(hwnd);
        if (it != Permanent().end() && it->second == this) Permanent().erase(it);
    }
    m_hWnd = nullptr;
    return hwnd;
}

// The hook is installed once and stays; while g_pWndInit is null it does nothing. The next window
// created gets the object, so this call has to come directly before the creation.
void AfxHookWindowCreate(CWnd* wnd) {
    static bool installed = false;
    if (!installed) {
        SetWindowCreationHook(&CreationHook);
        installed = true;
    }
    g_pWndInit = wnd;
}

// Needed when creation failed before the hook ran: the object would otherwise be attached to the
// next window made by anyone.
void AfxUnhookWindowCreate() { g_pWndInit = nullptr; }

LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    // The strings are held by pointer so that the returned c_str() stays valid as the vector
    // grows; short strings stored in place would move with it.
    static std::vector<std::unique_ptr<std::string>> names;
    char name[96];
    std::snprintf(name, sizeof name, "Afx:%x:%lx:%lx:%lx", classStyle, (unsigned long)(uintptr_t)cursor,
                  (unsigned long)(uintptr_t)background, (unsigned long)(uintptr_t)icon);
    // The name spells out all four arguments, so equal arguments find the class registered before.
    // Style 8 with background 6 and no icon gives "Afx:8:", the cursor in hex, then ":6:0".
    for (auto& n : names)
        if (*n == name) return n->c_str();
    WNDCLASSA wc{};
    // Global, so that windows created with another module's instance handle find the class too.
    wc.style = classStyle | CS_GLOBALCLASS;
    wc.lpfnWndProc = &AfxWndProc;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = name;
    ::RegisterClassA(&wc);
    names.push_back(std::make_unique<std::string>(name));
    return names.back()->c_str();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // Without a class name the window gets a shared one with double clicks, the arrow cursor and
    // the window background; a system colour used as a class brush is written as its index plus 1.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param) {
    if (m_hWnd) return FALSE;
    // The structure's order is the reverse of the parameters: height comes before width and y
    // before x.
    CREATESTRUCT cs{param,  AfxGetInstanceHandle(), idOrMenu, parent, height, width, y, x, LONG(style), windowName,
                    className, exStyle};
    // PreCreateWindow may change any field or refuse. On refusal no window ever existed to send
    // WM_NCDESTROY, so PostNcDestroy is called here to let the object clean up, and it may be gone
    // afterwards.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    AfxHookWindowCreate(this);
    HWND hwnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, DWORD(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                                  cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    AfxUnhookWindowCreate();
    if (!hwnd) {
        // a window refused in WM_CREATE has already run PostNcDestroy through WM_NCDESTROY
        return FALSE;
    }
    // True only if the hook attached this object and it still holds the window after the creation
    // messages.
    return m_hWnd == hwnd;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& r, CWnd* parent,
                    UINT id, LPVOID param) {
    // Turns corners into a size: 10, 20, 110, 50 is a window 100 by 30 at (10, 20). For a child
    // window the menu parameter carries the control id.
    return CreateEx(exStyle, className, windowName, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                    parent ? parent->m_hWnd : nullptr, reinterpret_cast<HMENU>(uintptr_t(id)), param);
}

// WS_CHILD is added whatever the style says, and the last argument is not used.
BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& r, CWnd* parent, UINT id, void*) {
    return CreateEx(0, className, windowName, style | WS_CHILD, r, parent, id, nullptr);
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    // The object may delete itself in PostNcDestroy during this call, so nothing of it is touched
    // afterwards.
    return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    // Attached before the procedure is swapped, so that AfxWndProc finds the object from the first
    // message on. If the object or the window is already taken, the window keeps its procedure.
    if (!::IsWindow(hwnd) || !Attach(hwnd)) return FALSE;
    WNDPROC old = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // A window that already runs AfxWndProc must not get it as its own default, or DefWindowProc
    // would call back into it without end.
    m_pfnSuper = old == &AfxWndProc ? &::DefWindowProcA : old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!parent) return FALSE;
    HWND item = ::GetDlgItem(parent->m_hWnd, int(id));
    return item ? SubclassWindow(item) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
    if (!m_hWnd) return nullptr;
    // The old procedure goes back before the object lets go; the caller receives the window, still
    // alive.
    if (m_pfnSuper) ::SetWindowLongPtrA(m_hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

// ---- CWnd: messages ----

LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* w = CWnd::FromHandlePermanent(hwnd);
    // No object is attached: the window was detached, or its object is gone. The saved procedure
    // keeps it working.
    if (!w) {
        WNDPROC super = reinterpret_cast<WNDPROC>(::GetPropA(hwnd, "AfxSuper"));
        return super ? super(hwnd, message, wParam, lParam) : ::DefWindowProcA(hwnd, message, wParam, lParam);
    }
    // Windows caught by CreationHook come here without a default procedure, which is fetched once;
    // SubclassWindow has set it already.
    if (!w->m_pfnSuper) {
        WNDPROC super = reinterpret_cast<WNDPROC>(::GetPropA(hwnd, "AfxSuper"));
        w->m_pfnSuper = super ? super : &::DefWindowProcA;
    }
    g_messages.push_back(CurrentMessage{hwnd, message, wParam, lParam});
    LRESULT r = 0;
    try {
        r = w->WindowProc(message, wParam, lParam);
    } catch (...) {
        // no exception crosses into the window layer
        r = 0;
    }
    // Reached after an exception as well, which keeps the stack level with the nesting of calls.
    g_messages.pop_back();
    if (message == WM_NCDESTROY) {
        // A handler may have deleted the object, so the map is asked before w is used: the
        // destructor removes its entry, and `still` is then null.
        CWnd* still = CWnd::FromHandlePermanent(hwnd);
        if (still == w) {
            // the end of the main window is the end of the program's loop
            CWinThread* thread = AfxGetThread();
            if (thread && thread->m_pMainWnd == w) {
                thread->m_pMainWnd = nullptr;
                ::PostQuitMessage(0);
            }
            // Detached first, so that a destructor run from PostNcDestroy finds no window left to
            // destroy.
            w->Detach();
            w->m_pfnSuper = nullptr;
            w->PostNcDestroy();  // may delete the object
        }
    }
    return r;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // The default procedure runs only for messages that OnWndMsg did not take. A handler that
    // wants both calls Default() itself.
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Once detached the object has no window to answer for, and the result is 0.
    if (!m_hWnd) return 0;
    WNDPROC super = m_pfnSuper ? m_pfnSuper : &::DefWindowProcA;
    return ::CallWindowProcA(super, m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    if (g_messages.empty()) return 0;
    // Copied, because messages sent by the default procedure push onto the same vector and may
    // move its storage. The original parameters are sent on, not the values a handler was given or
    // has changed.
    CurrentMessage m = g_messages.back();
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    int code = HIWORD(wParam);
    if (control) {
        // An attached control may take its own notification first; the parent's map is searched
        // only if it declines.
        CWnd* child = FromHandlePermanent(control);
        if (child && child->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
    } else {
        // An accelerator arrives with 1 in the high word and a menu with 0; setting the code lets
        // one map entry serve both.
        code = CN_COMMAND;  // menus and accelerators
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header) return FALSE;
    CWnd* child = FromHandlePermanent(header->hwndFrom);
    // The sending control is asked first, as in OnCommand. It writes its answer through `result`,
    // just as a handler in the parent's map does through `info`.
    if (child && child->OnChildNotify(WM_NOTIFY, WPARAM(header->idFrom), lParam, result)) return TRUE;
    NotifyInfo info{result, header};
    return OnCmdMsg(UINT(header->idFrom), int(MAKELONG(LOWORD(header->code), WM_NOTIFY)), &info, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return ReflectChildNotify(message, wParam, lParam, result);
}

// Looks the notification up in the control's own map, with id 0 and the message number raised by
// WM_REFLECT_BASE_, so reflected entries never mix with those for its own children. Messages other
// than WM_COMMAND and WM_NOTIFY return FALSE here, and the parent carries on with them.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND) {
        return OnCmdMsg(0, int(MAKELONG(HIWORD(wParam), WM_REFLECT_BASE_ + WM_COMMAND)), nullptr, nullptr);
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // Gives the handler a place to write when the caller wants no result.
        LRESULT ignored = 0;
        NotifyInfo info{result ? result : &ignored, header};
        return OnCmdMsg(0, int(MAKELONG(LOWORD(header->code), WM_REFLECT_BASE_ + WM_NOTIFY)), &info, nullptr);
    }
    return FALSE;
}

// Returns TRUE when the message is finished and `result` holds the answer; FALSE sends WindowProc
// on to the default procedure. Commands and notifications take their own routes, and the rest is
// looked up in the message map.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        *result = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        LRESULT r = 0;
        if (!OnNotify(wParam, lParam, &r)) return FALSE;
        *result = r;
        return TRUE;
    }
    UINT lookup = message;
    UINT ctlColor = 0;
    // The whole range shares one map entry, and the handler learns the kind of control from the
    // difference: WM_CTLCOLORSTATIC, 0x138, minus 0x132 gives 6.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        lookup = WM_CTLCOLOR;
        ctlColor = message - WM_CTLCOLORMSGBOX;
    }
    const AFX_MSGMAP_ENTRY* e = FindEntry(GetMessageMap(), lookup, 0, 0);
    // A non-zero high word marks the window's system menu, which is left alone. After the update
    // FALSE is returned, so the default procedure still sees the message.
    if (!e && message == WM_INITMENUPOPUP && !HIWORD(lParam)) {
        // a pop-up owned by a window that is no frame still gets that window's update
        // handlers; items without one stay as they are
        CCmdUI::UpdateMenu(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), this, FALSE);
        return FALSE;
    }
    if (!e) {
        // owner-drawn items and scroll controls get their parent's notifications first
        if (message == WM_DRAWITEM || message == WM_MEASUREITEM || message == WM_HSCROLL || message == WM_VSCROLL ||
            lookup == WM_CTLCOLOR) {
            HWND child = nullptr;
            // Each message names its control differently: WM_DRAWITEM by handle in the structure,
            // WM_MEASUREITEM only by id, scroll and colour messages directly in lParam.
            if (message == WM_DRAWITEM && lParam) child = reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem;
            else if (message == WM_MEASUREITEM && lParam) child = ::GetDlgItem(m_hWnd, int(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->CtlID));
            else child = reinterpret_cast<HWND>(lParam);
            CWnd* c = FromHandlePermanent(child);
            // Only attached controls are asked, and never this window itself. With a map entry
            // present this step is skipped; CWnd's own OnHScroll, OnDrawItem and the like then
            // offer the message to the control.
            if (c && c != this && c->OnChildNotify(message, wParam, lParam, result)) return TRUE;
        }
        return FALSE;
    }
    CWnd* self = this;
    AFX_PMSG pfn = e->pfn;
    // The null pointer passed in only carries the type to cast to; its value is not used. The
    // signature in the entry must describe the handler exactly, as in OnCmdMsg.
    auto as = [pfn](auto type) { return std::bit_cast<decltype(type)>(pfn); };
    LRESULT r = 0;
    switch (e->nSig) {
        case AfxSig_vv: (self->*as((void (CWnd::*)()) nullptr))(); break;
        case AfxSig_lwl: r = (self->*as((LRESULT (CWnd::*)(WPARAM, LPARAM)) nullptr))(wParam, lParam); break;
        case AfxSig_vp: (self->*as((void (CWnd::*)(UINT_PTR)) nullptr))(UINT_PTR(wParam)); break;
        case AfxSig_is:
            r = (self->*as((int (CWnd::*)(LPCREATESTRUCT)) nullptr))(reinterpret_cast<LPCREATESTRUCT>(lParam));
            break;
        case AfxSig_bD:
            r = (self->*as((BOOL (CWnd::*)(CDC*)) nullptr))(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
            break;
        // CPoint reads the halves of lParam as signed, which matters left of or above the window:
        // 0xFFFF0005 is (5, -1).
        case AfxSig_vwp: (self->*as((void (CWnd::*)(UINT, CPoint)) nullptr))(UINT(wParam), CPoint(lParam)); break;
        case AfxSig_vwii:
            (self->*as((void (CWnd::*)(UINT, int, int)) nullptr))(UINT(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            break;
        case AfxSig_vii: (self->*as((void (CWnd::*)(int, int)) nullptr))(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); break;
        case AfxSig_vwww:
            (self->*as((void (CWnd::*)(UINT, UINT, UINT)) nullptr))(UINT(wParam), LOWORD(lParam), HIWORD(lParam));
            break;
        case AfxSig_vwwW:
            (self->*as((void (CWnd::*)(UINT, UINT, CScrollBar*)) nullptr))(
                LOWORD(wParam), HIWORD(wParam),
                reinterpret_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam))));
            break;
        case AfxSig_hDWw:
            r = reinterpret_cast<LRESULT>((self->*as((HBRUSH (CWnd::*)(CDC*, CWnd*, UINT)) nullptr))(
                CDC::FromHandle(reinterpret_cast<HDC>(wParam)), FromHandle(reinterpret_cast<HWND>(lParam)), ctlColor));
            break;
        // WM_CAPTURECHANGED names the other window in lParam; the other messages of this shape
        // name it in wParam.
        case AfxSig_vW: (self->*as((void (CWnd::*)(CWnd*)) nullptr))(FromHandle(reinterpret_cast<HWND>(message == WM_CAPTURECHANGED ? lParam : LPARAM(wParam)))); break;
        case AfxSig_bWww:
            r = (self->*as((BOOL (CWnd::*)(CWnd*, UINT, UINT)) nullptr))(FromHandle(reinterpret_cast<HWND>(wParam)),
                                                                        LOWORD(lParam), HIWORD(lParam));
            break;
        case AfxSig_bwsp: {
            CPoint p(lParam);
            // The wheel distance is the signed high word: 0xFF88 becomes -120, one notch towards
            // the user.
            r = (self->*as((BOOL (CWnd::*)(UINT, short, CPoint)) nullptr))(LOWORD(wParam), short(HIWORD(wParam)), p);
            break;
        }
        case AfxSig_vWp:
            (self->*as((void (CWnd::*)(CWnd*, CPoint)) nullptr))(FromHandle(reinterpret_cast<HWND>(wParam)), CPoint(lParam));
            break;
        case AfxSig_vbw: (self->*as((void (CWnd::*)(BOOL, UINT)) nullptr))(BOOL(wParam), UINT(lParam)); break;
        case AfxSig_vMwb:
            (self->*as((void (CWnd::*)(CMenu*, UINT, BOOL)) nullptr))(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)),
                                                                     LOWORD(lParam), HIWORD(lParam));
            break;
        case AfxSig_vM: (self->*as((void (CWnd::*)(CMenu*)) nullptr))(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam))); break;
        case AfxSig_vOWNER:
            (self->*as((void (CWnd::*)(int, LPDRAWITEMSTRUCT)) nullptr))(int(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
            // The sender expects TRUE for a processed item, and the handler itself returns
            // nothing.
            r = TRUE;
            break;
        case AfxSig_vMEASURE:
            (self->*as((void (CWnd::*)(int, LPMEASUREITEMSTRUCT)) nullptr))(int(wParam),
                                                                           reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
            r = TRUE;
            break;
        case AfxSig_vwl: (self->*as((void (CWnd::*)(UINT, LPARAM)) nullptr))(UINT(wParam), lParam); break;
        case AfxSig_vwWb:
            (self->*as((void (CWnd::*)(UINT, CWnd*, BOOL)) nullptr))(LOWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)),
                                                                    HIWORD(wParam));
            break;
        case AfxSig_vMINMAX: (self->*as((void (CWnd::*)(MINMAXINFO*)) nullptr))(reinterpret_cast<MINMAXINFO*>(lParam)); break;
        case AfxSig_vb: (self->*as((void (CWnd::*)(BOOL)) nullptr))(BOOL(wParam)); break;
        case AfxSig_ws: r = (self->*as((UINT (CWnd::*)()) nullptr))(); break;
        // An unknown signature runs no handler and leaves the message to the default procedure.
        default: return FALSE;
    }
    *result = r;
    return TRUE;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) {
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        ::SendMessageA(c, message, wParam, lParam);
        // A window gets the message before its own children do. Only windows that have children
        // are wrapped, so plain controls cost no temporary object.
        if (deep && ::GetWindow(c, GW_CHILD)) FromHandle(c)->SendMessageToDescendants(message, wParam, lParam, TRUE);
    }
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::PreTranslateInput(MSG* msg) {
    // Only keyboard and mouse messages go to the dialog handling. IsDialogMessageA dispatches what
    // it takes, so TRUE means the caller must not dispatch the message again.
    if ((msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) ||
        (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST))
        return ::IsDialogMessageA(m_hWnd, msg);
    return FALSE;
}

// Asks from the message's window upwards until one takes the message; `stop` is asked too, and a
// null `stop` lets the walk run to the top. Windows without an attached object are passed over.
BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
    for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
        CWnd* w = FromHandlePermanent(h);
        if (w && w->PreTranslateMessage(msg)) return TRUE;
        if (h == stop) break;
    }
    return FALSE;
}

int CWnd::RunModalLoop(DWORD) {
    m_nFlags |= WF_CONTINUEMODAL | WF_MODALLOOP;
    // Kept apart because m_hWnd becomes null when the window is destroyed, and the loop needs the
    // handle to notice that. The object itself must outlive the loop, as its flags and result are
    // used at the end.
    HWND self = m_hWnd;
    bool idle = true;
    LONG idleCount = 0;
    MSG msg;
    for (;;) {
        while (idle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!::IsWindow(self) || !ContinueModal()) goto done;
            CWnd* parent = GetParent();
            // The parent can do its own idle work while this window holds the loop.
            if (parent) parent->SendMessage(WM_ENTERIDLE, 0, reinterpret_cast<LPARAM>(self));
            // The window does its idle work in WM_KICKIDLE, with the count in lParam, and a zero
            // answer means it has no more to do.
            if (!::IsWindow(self) || !SendMessage(WM_KICKIDLE, 0, idleCount++)) idle = false;
        }
        do {
            if (!AfxPumpMessage()) {
                ::PostQuitMessage(0);
                m_nFlags &= ~(WF_CONTINUEMODAL | WF_MODALLOOP);
                return -1;
            }
            if (!::IsWindow(self) || !ContinueModal()) goto done;
            if (msg.message != WM_TIMER && msg.message != WM_PAINT && msg.message != WM_MOUSEMOVE) {
                idle = true;
                idleCount = 0;
            }
        } while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
done:
    m_nFlags &= ~(WF_CONTINUEMODAL | WF_MODALLOOP);
    return m_nModalResult;
}

// Does not destroy the window: it stores the result that RunModalLoop returns and clears the flag
// that keeps the loop going.
void CWnd::EndModalLoop(int result) {
    m_nModalResult = result;
    m_nFlags &= ~WF_CONTINUEMODAL;
    // the loop may be waiting for input that will not come: a message wakes it to see the end
    if (m_hWnd && ::IsWindow(m_hWnd)) ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
}

BOOL AfxPumpMessage() {
    // A local message leaves the thread's m_msgCur untouched, so the outer CWinThread::Run still
    // sees the message it was dispatching when this nested loop began.
    MSG msg;
    BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
    if (got <= 0) {
        // GetMessageA has consumed the WM_QUIT, so it is posted again for the loop outside this
        // one.
        if (got == 0) ::PostQuitMessage(int(msg.wParam));
        return FALSE;
    }
    CWinThread* thread = AfxGetThread();
    BOOL taken = thread ? thread->PreTranslateMessage(&msg) : CWnd::WalkPreTranslateTree(nullptr, &msg);
    if (!taken) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return TRUE;
}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    // The same DoDataExchange serves both directions: TRUE reads the controls into the members,
    // FALSE fills the controls. A CUserException thrown on the way stops the exchange and gives
    // FALSE; members read before that keep their new values.
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (CUserException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

// ---- CWnd: window helpers ----

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) {
    DWORD style = GetStyle();
    // Bits are removed before others are added, so a bit named in both ends up set: 5 without 4
    // and with 2 is 3. FALSE means that nothing had to change.
    DWORD next = (style & ~remove) | add;
    if (next == style) return FALSE;
    ::SetWindowLongA(m_hWnd, GWL_STYLE, LONG(next));
    // Position, size and order are held, so only the flags passed in take effect, such as
    // SWP_FRAMECHANGED to redraw the border.
    if (swpFlags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}

// As ModifyStyle, for the extended style bits.
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags) {
    DWORD style = GetExStyle();
    DWORD next = (style & ~remove) | add;
    if (next == style) return FALSE;
    ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, LONG(next));
    if (swpFlags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}

BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags) {
    // A null `after` stays null, which is also the value of HWND_TOP; to keep the window's place
    // in the order pass SWP_NOZORDER.
    HWND insert = nullptr;
    if (after == &wndTop) insert = HWND_TOP;
    else if (after == &wndBottom) insert = HWND_BOTTOM;
    else if (after == &wndTopMost) insert = HWND_TOPMOST;
    else if (after == &wndNoTopMost) insert = HWND_NOTOPMOST;
    else if (after) insert = after->m_hWnd;
    return ::SetWindowPos(m_hWnd, insert, x, y, cx, cy, flags);
}

// Converts the rectangle as two points, relying on left, top and right, bottom lying side by side
// in RECT.
void CWnd::ClientToScreen(LPRECT r) const {
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&r->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&r->right));
}

void CWnd::ScreenToClient(LPRECT r) const {
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&r->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&r->right));
}

void CWnd::GetWindowText(CString& text) const {
    int n = ::GetWindowTextLengthA(m_hWnd);
    // One byte more than the length for the NUL: a length of 5 needs 6. The length may be an
    // overestimate, so the text is taken up to the first NUL.
    std::string buffer(size_t(n > 0 ? n : 0) + 1, '\0');
    ::GetWindowTextA(m_hWnd, buffer.data(), int(buffer.size()));
    text = buffer.c_str();
}

int CWnd::GetDlgItemText(int id, CString& text) const {
    HWND item = ::GetDlgItem(m_hWnd, id);
    if (!item) {
        text = "";
        return 0;
    }
    // FromHandle makes this work for controls without an attached object. The result counts bytes,
    // and a missing control gives an empty text and 0.
    FromHandle(item)->GetWindowText(text);
    return text.GetLength();
}

// The CDC returned is meant for use within the current message; the device context itself goes
// back through ReleaseDC, or EndPaint after BeginPaint.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* dc) { return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0; }
CDC* CWnd::BeginPaint(LPPAINTSTRUCT paint) { return CDC::FromHandle(::BeginPaint(m_hWnd, paint)); }

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) {
    // The name is set by the CWinApp constructor when it is given one.
    if (!caption) caption = afxCurrentAppName;
    return ::MessageBoxA(m_hWnd, text, caption, type);
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
    RECT mine, area;
    GetWindowRect(&mine);
    HWND owner = alternateOwner ? alternateOwner->m_hWnd : ::GetParent(m_hWnd);
    // A child is centred in its parent's client area, another window over its owner, and one
    // without an owner on the screen. All of it is worked out in screen coordinates.
    bool child = (GetStyle() & WS_CHILD) != 0;
    if (child) {
        ::GetClientRect(owner, &area);
        ::MapWindowPoints(owner, nullptr, reinterpret_cast<LPPOINT>(&area), 2);
    } else if (owner) {
        ::GetWindowRect(owner, &area);
    } else {
        area = RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    }
    int w = mine.right - mine.left, h = mine.bottom - mine.top;
    // Half the spare room goes on each side: 200 in an area of 800 starts 300 in. A window larger
    // than the area sticks out equally: 1000 in 800 starts at -100.
    POINT p{area.left + (area.right - area.left - w) / 2, area.top + (area.bottom - area.top - h) / 2};
    // A child is placed in its parent's client coordinates, so the screen position is converted
    // back.
    if (child) ::ScreenToClient(owner, &p);
    ::SetWindowPos(m_hWnd, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Grows a client rectangle to the window that would hold it, from the current styles and without
// room for a menu.
void CWnd::CalcWindowRect(LPRECT client, UINT) { ::AdjustWindowRectEx(client, GetStyle(), FALSE, GetExStyle()); }

// ---- the default handlers ----

int CWnd::OnCreate(LPCREATESTRUCT) { return int(Default()); }
// The handlers here ignore their arguments, since Default() sends on the message as it arrived. An
// override that passes changed values to its base changes nothing.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return BOOL(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return BOOL(Default()); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return BOOL(Default()); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar* bar) {
    // OnWndMsg casts the object of whatever control sent the message to CScrollBar, so it may be
    // of another class, such as a slider; it is used only as a CWnd. It is null for the window's
    // own scroll bars.
    CWnd* c = reinterpret_cast<CWnd*>(bar);
    LRESULT r = 0;
    // Only an attached control is asked. It gets the raw parameters from the message stack,
    // because the arguments here are already unpacked.
    if (c && FromHandlePermanent(c->m_hWnd) == c && g_messages.size() &&
        c->OnChildNotify(WM_HSCROLL, g_messages.back().wParam, g_messages.back().lParam, &r))
        return;
    Default();
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar* bar) {
    CWnd* c = reinterpret_cast<CWnd*>(bar);
    LRESULT r = 0;
    if (c && FromHandlePermanent(c->m_hWnd) == c && g_messages.size() &&
        c->OnChildNotify(WM_VSCROLL, g_messages.back().wParam, g_messages.back().lParam, &r))
        return;
    Default();
}
HBRUSH CWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT) {
    LRESULT r = 0;
    // The stacked message is passed on, not WM_CTLCOLOR, so that the control sees the exact kind.
    // If it takes the message, its result is the brush.
    if (wnd && FromHandlePermanent(wnd->m_hWnd) == wnd && wnd != this && g_messages.size() &&
        wnd->OnChildNotify(g_messages.back().message, g_messages.back().wParam, g_messages.back().lParam, &r))
        return reinterpret_cast<HBRUSH>(r);
    (void)dc;
    return reinterpret_cast<HBRUSH>(Default());
}
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT item) {
    LRESULT r = 0;
    CWnd* c = item ? FromHandlePermanent(item->hwndItem) : nullptr;
    if (c && g_messages.size() && c->OnChildNotify(WM_DRAWITEM, g_messages.back().wParam, g_messages.back().lParam, &r))
        return;
    Default();
}
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT item) {
    LRESULT r = 0;
    // The structure carries no window handle, only the control's id, so the control is looked up
    // among this window's children.
    CWnd* c = item ? FromHandlePermanent(::GetDlgItem(m_hWnd, int(item->CtlID))) : nullptr;
    if (c && g_messages.size() && c->OnChildNotify(WM_MEASUREITEM, g_messages.back().wParam, g_messages.back().lParam, &r))
        return;
    Default();
}
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
UINT CWnd::OnGetDlgCode() { return UINT(Default()); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }

const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }
// Holds no entries of its own: the default handlers above run only when a derived map names them
// or an override calls them. The base pointer lets FindEntry go on to CCmdTarget.
const AFX_MSGMAP* CWnd::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}

/*
 * Runs the bars of a frame window: buttons or dialog controls that pass their commands up, and the
 * frame's code that docks, floats and places them. A bar created on a frame registers itself
 * there, but gets a place only once DockControlBar gives it a side. RecalcLayout then serves the
 * sides in turn and leaves the remaining area in m_rectFree. The shared state is m_rectDock, in
 * screen coordinates: docking writes the wanted place, the layout sorts by it and writes it back.
 * m_nDockBarID and m_bFloating must be right before RecalcLayout is called, since they decide
 * which bars it moves.
 */
#include "platform/afx/control_bar.h"

#include <algorithm>
#include <cstdlib>

#include "platform/afx/win_app.h"
#include "platform/win/template_format.h"

IMPLEMENT_DYNAMIC(CToolBar, CWnd)
IMPLEMENT_DYNAMIC(CDialogBar, CWnd)

// ---- CControlBar ----

CFrameWnd* CControlBar::Frame() const {
    // The frame set at creation or docking wins. Without one the parents are searched upwards,
    // which serves a bar whose direct parent is not a frame.
    if (m_pDockSite) return m_pDockSite;
    for (CWnd* w = GetParent(); w; w = w->GetParent())
        if (auto* f = dynamic_cast<CFrameWnd*>(w)) return f;
    return nullptr;
}

// A plain bar keeps the size it has now; both layout flags are ignored.
CSize CControlBar::CalcFixedLayout(BOOL, BOOL) {
    CRect r;
    GetWindowRect(&r);
    return r.Size();
}

BOOL CControlBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (CWnd::OnCommand(wParam, lParam)) return TRUE;
    // the bar's buttons and controls command the frame
    CFrameWnd* f = Frame();
    // The frame's reply is dropped: once a frame has been sent the command it counts as handled,
    // even if the reply is 0. Only a bar without a live frame returns FALSE.
    return f && f->m_hWnd ? BOOL(f->SendMessage(WM_COMMAND, wParam, lParam)) || TRUE : FALSE;
}

BOOL CControlBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (CWnd::OnNotify(wParam, lParam, result)) return TRUE;
    CFrameWnd* f = Frame();
    // Past this test the message counts as handled and the frame's answer goes out through result,
    // so a reply of 0 still returns TRUE.
    if (!f || !f->m_hWnd) return FALSE;
    *result = f->SendMessage(WM_NOTIFY, wParam, lParam);
    return TRUE;
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The idle pass ends here and does not reach CWnd. Without a frame there are no handlers to
    // ask, so nothing is updated.
    if (message == WM_IDLEUPDATECMDUI) {
        if (CFrameWnd* f = Frame()) OnUpdateCmdUI(f, BOOL(wParam));
        return 0;
    }
    if (message == WM_DESTROY) {
        // The frame must forget the bar while its window is going, or later layouts would still
        // list it.
        if (CFrameWnd* f = Frame()) f->RemoveControlBar(this);
        if (m_hWndFloat && ::IsWindow(m_hWndFloat)) {
            // The bar lets go of the handle before the message is posted. FloatProc answers
            // WM_CLOSE by hiding the window, which is owned by the frame and is destroyed with it.
            HWND floating = m_hWndFloat;
            m_hWndFloat = nullptr;
            ::PostMessageA(floating, WM_CLOSE, 0, 0);
        }
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---- CToolBar ----

namespace {

// The update pass of one tool bar button.
class CToolCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override {
        m_bEnableChanged = TRUE;
        // TB_ENABLEBUTTON takes the command id and not the position, hence m_nID and not m_nIndex.
        m_pOther->SendMessage(TB_ENABLEBUTTON, m_nID, MAKELPARAM(on ? 1 : 0, 0));
    }
    // A button has only on and off here, so any value but 0, such as 2 for an undecided check,
    // shows as checked.
    void SetCheck(int check) override { m_pOther->SendMessage(TB_CHECKBUTTON, m_nID, MAKELPARAM(check ? 1 : 0, 0)); }
    // Text from a handler is ignored, so a handler that also serves a menu item leaves the button
    // as it is.
    void SetText(LPCSTR) override {}
};

}  // namespace

// Passes 0 as the control style, so a bar made this way lacks the TBSTYLE_FLAT that CreateEx has
// by default.
BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) { return CreateEx(parent, 0, style, CRect(0, 0, 0, 0), id); }

BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, CRect, UINT id) {
    if (!parent) return FALSE;
    // The low half of style holds the bar's CBRS_ bits and the high half the window's. WS_CHILD |
    // WS_VISIBLE | CBRS_TOP is 0x50002800: 0x2800 is kept here and 0x50000000 goes to the window.
    m_dwStyle = style & 0xFFFF;
    DWORD windowStyle = (style & 0xFFFF0000u) | WS_CHILD | (ctrlStyle & 0xFFFF);
    // The tooltip flag sits in the low half, which is not passed to the window, so it has to be
    // translated.
    if (style & CBRS_TOOLTIPS) windowStyle |= TBSTYLE_TOOLTIPS;
    // Clears bits 12 to 15, the positions of the CBRS_ALIGN_ flags; TBSTYLE_FLAT (0x0800)
    // survives. The size 100 by 28 is a start value that RecalcLayout replaces.
    if (!CWnd::CreateEx(0, TOOLBARCLASSNAMEA, "", windowStyle & ~DWORD(0xF000), CRect(0, 0, 100, 28), parent, id))
        return FALSE;
    // With another kind of parent the bar stays unregistered and Frame() searches for the frame
    // when needed. Registering alone leaves m_nDockBarID at 0, which RecalcLayout skips.
    m_pDockSite = dynamic_cast<CFrameWnd*>(parent);
    if (m_pDockSite) m_pDockSite->AddControlBar(this);
    return TRUE;
}

BOOL CToolBar::LoadBitmap(UINT id) {
    CBitmap next;
    if (!next.LoadBitmap(id)) return FALSE;
    BITMAP bm{};
    next.GetBitmap(&bm);
    // The image width is the button width less the 7 that LoadToolBar adds, so the sizes must be
    // set first. Buttons 23 wide give images of 16, and a strip 160 wide then holds 10. A width of
    // 0 or less counts as one image.
    int cx = LOWORD(SendMessage(TB_GETBUTTONSIZE)) - 7;
    const int images = std::max(1, cx > 0 ? int(bm.bmWidth) / cx : 1);
    const auto handle = reinterpret_cast<UINT_PTR>(HBITMAP(next));
    // a bar that has a picture swaps it, so that its images start at 0 again
    if (m_bitmap.m_hObject) {
        TBREPLACEBITMAP replace{nullptr, reinterpret_cast<UINT_PTR>(HBITMAP(m_bitmap)), nullptr, handle, images};
        if (!SendMessage(TB_REPLACEBITMAP, 0, reinterpret_cast<LPARAM>(&replace))) return FALSE;
    } else {
        TBADDBITMAP add{nullptr, handle};
        SendMessage(TB_ADDBITMAP, WPARAM(images), reinterpret_cast<LPARAM>(&add));
    }
    // The old picture goes only after the control has been given the new one. Detach then moves
    // the handle into m_bitmap, which keeps it beyond this call.
    m_bitmap.DeleteObject();
    m_bitmap.Attach(next.Detach());
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT id) {
    // The first module that has the resource decides: if its data are malformed the load fails,
    // and the next module is not tried.
    HINSTANCE candidates[] = {AfxGetResourceHandle(), AfxGetInstanceHandle(), nullptr};
    for (HINSTANCE m : candidates) {
        HRSRC r = FindResourceA(m, MAKEINTRESOURCEA(id), RT_TOOLBAR);
        if (!r) continue;
        const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(m, r)));
        TemplateReader reader(data, SizeofResource(m, r));
        uint16_t cx, cy, count;
        // The layout is the magic, then image width, height and count as 16-bit values, then one
        // 16-bit command id per button.
        if (!reader.Magic(kToolBarMagic) || !reader.U16(&cx) || !reader.U16(&cy) || !reader.U16(&count)) return FALSE;
        std::vector<UINT> ids;
        for (uint16_t i = 0; i < count; ++i) {
            uint16_t v;
            if (!reader.U16(&v)) return FALSE;
            ids.push_back(v);
        }
        // Images of 16 by 15 give buttons of 23 by 22. This must come before LoadBitmap, which
        // works out the image width from the button size.
        SetSizes(CSize(cx + 7, cy + 7), CSize(cx, cy));
        if (!SetButtons(ids.data(), int(ids.size()))) return FALSE;
        return LoadBitmap(id);
    }
    return FALSE;
}

void CToolBar::SetSizes(SIZE button, SIZE image) {
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(image.cx, image.cy));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(button.cx, button.cy));
}

BOOL CToolBar::SetButtons(const UINT* ids, int count) {
    while (SendMessage(TB_BUTTONCOUNT)) SendMessage(TB_DELETEBUTTON, 0);
    // The old buttons are already gone here, so a refused count leaves an empty bar.
    if (count < 0 || count > 4096) return FALSE;
    std::vector<TBBUTTON> buttons;
    int image = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON b{};
        UINT id = ids ? ids[i] : 0;
        // A separator takes no image, so the strip has pictures for real buttons only: ids 100, 0,
        // 101 get image 0, none, image 1. With null ids every entry is a button with command 0.
        if (ids && id == 0) {
            b.fsStyle = TBSTYLE_SEP;
        } else {
            b.idCommand = int(id);
            b.iBitmap = image++;
            b.fsState = TBSTATE_ENABLED;
        }
        buttons.push_back(b);
    }
    SendMessage(TB_ADDBUTTONSA, WPARAM(buttons.size()), reinterpret_cast<LPARAM>(buttons.data()));
    SendMessage(TB_AUTOSIZE);
    return TRUE;
}

// Returns 0 both for a separator and for an index the control does not know; OnUpdateCmdUI relies
// on that to skip separators.
UINT CToolBar::GetItemID(int index) const {
    TBBUTTON b{};
    if (!SendMessage(TB_GETBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&b))) return 0;
    return (b.fsStyle & TBSTYLE_SEP) ? 0 : UINT(b.idCommand);
}

UINT CToolBar::GetButtonStyle(int index) const {
    TBBUTTON b{};
    if (!SendMessage(TB_GETBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&b))) return 0;
    // The low byte is the button's style and the state sits from bit 8 up, with enabled turned
    // round into TBBS_DISABLED. A checked check button gives 0x0102, and 0x4102 when disabled.
    UINT style = b.fsStyle | (UINT(b.fsState & ~TBSTATE_ENABLED) << 8);
    if (!(b.fsState & TBSTATE_ENABLED)) style |= TBBS_DISABLED;
    return style;
}

void CToolBar::SetButtonStyle(int index, UINT style) {
    TBBUTTON b{};
    if (!SendMessage(TB_GETBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&b))) return;
    // Id and image are read back and handed on, so only style and state change.
    SetButtonInfo(index, (b.fsStyle & TBSTYLE_SEP) ? 0 : UINT(b.idCommand), style, b.iBitmap);
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image) {
    TBBUTTON b{};
    if (!SendMessage(TB_GETBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&b))) return;
    b.idCommand = int(id);
    b.iBitmap = image;
    b.fsStyle = BYTE(style & 0xFF);
    // The reverse of GetButtonStyle for checked, pressed, wrap and disabled; other state bits are
    // dropped. 0x0102 becomes style 0x02 with checked and enabled set.
    b.fsState = BYTE(((style >> 8) & (TBSTATE_CHECKED | TBSTATE_PRESSED | TBSTATE_WRAP)) |
                     ((style & TBBS_DISABLED) ? 0 : TBSTATE_ENABLED));
    SendMessage(TB_DELETEBUTTON, WPARAM(index));
    // put it back at its place: take the rest out and add them again after it
    std::vector<TBBUTTON> rest;
    // Each removal pulls the next button to the same index, so index stays fixed. With 5 buttons
    // and index 2, two are collected and two stay; the changed one and the two collected are then
    // added in the old order.
    while (int(SendMessage(TB_BUTTONCOUNT)) > index) {
        TBBUTTON r{};
        SendMessage(TB_GETBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&r));
        rest.push_back(r);
        SendMessage(TB_DELETEBUTTON, WPARAM(index));
    }
    rest.insert(rest.begin(), b);
    SendMessage(TB_ADDBUTTONSA, WPARAM(rest.size()), reinterpret_cast<LPARAM>(rest.data()));
    SendMessage(TB_AUTOSIZE);
}

CSize CToolBar::CalcFixedLayout(BOOL, BOOL) {
    // The control must fit itself to its buttons first, or the rectangle read below would be out
    // of date.
    SendMessage(TB_AUTOSIZE);
    CRect r;
    GetWindowRect(&r);
    return r.Size();
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
    CToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = UINT(GetCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = GetItemID(int(state.m_nIndex));
        // One state object serves the whole bar, with index and id set anew for each button.
        // Separators have id 0 and are passed over.
        if (state.m_nID) state.DoUpdate(target, disableIfNoHandler);
    }
}

// ---- CDialogBar ----

BOOL CDialogBar::Create(CWnd* parent, UINT idTemplate, UINT style, UINT id) {
    return Create(parent, MAKEINTRESOURCEA(idTemplate), style, id);
}

BOOL CDialogBar::Create(CWnd* parent, LPCSTR templateName, UINT style, UINT id) {
    if (!parent) return FALSE;
    m_dwStyle = style & 0xFFFF;
    HINSTANCE candidates[] = {AfxGetResourceHandle(), AfxGetInstanceHandle(), nullptr};
    HWND hwnd = nullptr;
    for (HINSTANCE m : candidates) {
        if (!FindResourceA(m, templateName, RT_DIALOG)) continue;
        // The hook ties this object to the window created next. It is taken off right after the
        // call so that no later window is caught by it.
        AfxHookWindowCreate(this);
        hwnd = ::CreateDialogParamA(m, templateName, parent->m_hWnd, nullptr, 0);
        AfxUnhookWindowCreate();
        break;
    }
    // A window that exists but was not bound to this object also counts as failure.
    if (!hwnd || m_hWnd != hwnd) return FALSE;
    // a bar is a child of its frame whatever its template says
    ModifyStyle(WS_POPUP | WS_CAPTION, WS_CHILD);
    // This test needs the style change above: for a popup GetParent gives the owner, which would
    // already match, and the bar would never become a real child.
    if (::GetParent(hwnd) != parent->m_hWnd) ::SetParent(hwnd, parent->m_hWnd);
    SetDlgCtrlID(int(id));
    CRect r;
    GetWindowRect(&r);
    // The template's size is kept before any layout moves the window; CalcFixedLayout returns it
    // from then on.
    m_sizeDefault = r.Size();
    if (style & WS_VISIBLE) ShowWindow(SW_SHOWNA);
    UpdateData(FALSE);
    m_pDockSite = dynamic_cast<CFrameWnd*>(parent);
    if (m_pDockSite) m_pDockSite->AddControlBar(this);
    return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL, BOOL) { return m_sizeDefault; }

void CDialogBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
    // the bar's controls with an update handler of the frame follow it
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        CCmdUI state;
        state.m_nID = UINT(::GetDlgCtrlID(c));
        state.m_pOther = CWnd::FromHandle(c);
        // 0xFFFF is the usual id of static labels, which take no commands. FALSE is passed
        // whatever the caller asked for, so the pass does not request disabling of controls that
        // have no handler.
        if (state.m_nID && state.m_nID != 0xFFFF) state.DoUpdate(target, FALSE);
        (void)disableIfNoHandler;
    }
}

// ---- docking in the frame ----

void CFrameWnd::AddControlBar(CControlBar* bar) {
    // Docking and floating add the bar again, so a bar already listed must be left alone; twice in
    // the list, it would be placed twice.
    if (std::find(m_listControlBars.begin(), m_listControlBars.end(), bar) == m_listControlBars.end())
        m_listControlBars.push_back(bar);
}

void CFrameWnd::RemoveControlBar(CControlBar* bar) {
    m_listControlBars.erase(std::remove(m_listControlBars.begin(), m_listControlBars.end(), bar), m_listControlBars.end());
}

namespace {

// With several alignment bits set the first match wins, in the order top, bottom, left, right;
// with none the bar goes to the top.
UINT DockBarOf(DWORD style) {
    if (style & CBRS_ALIGN_TOP) return AFX_IDW_DOCKBAR_TOP;
    if (style & CBRS_ALIGN_BOTTOM) return AFX_IDW_DOCKBAR_BOTTOM;
    if (style & CBRS_ALIGN_LEFT) return AFX_IDW_DOCKBAR_LEFT;
    if (style & CBRS_ALIGN_RIGHT) return AFX_IDW_DOCKBAR_RIGHT;
    return AFX_IDW_DOCKBAR_TOP;
}

LRESULT CALLBACK FloatProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The window is only hidden, so the bar inside and its m_hWndFloat stay valid and
    // ShowControlBar can bring both back.
    if (message == WM_CLOSE) {
        ShowWindow(hwnd, SW_HIDE);  // closing a floating bar hides it
        return 0;
    }
    // what the bar inside says goes to the frame that owns it
    if (message == WM_COMMAND || message == WM_NOTIFY) return SendMessageA(GetWindow(hwnd, GW_OWNER), message, wParam, lParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId, LPCRECT rect) {
    if (!bar || !bar->m_hWnd) return;
    AddControlBar(bar);
    bar->m_pDockSite = this;
    if (bar->m_bFloating) {
        ::SetParent(bar->m_hWnd, m_hWnd);
        // The bar has been moved to the frame above, because destroying the floating window would
        // destroy a bar still inside it.
        if (bar->m_hWndFloat) {
            HWND floating = bar->m_hWndFloat;
            bar->m_hWndFloat = nullptr;
            ::DestroyWindow(floating);
        }
        bar->m_bFloating = FALSE;
    }
    bar->m_nDockBarID = dockBarId ? dockBarId : DockBarOf(bar->m_dwStyle);
    DWORD align = bar->m_nDockBarID == AFX_IDW_DOCKBAR_TOP      ? CBRS_ALIGN_TOP
                  : bar->m_nDockBarID == AFX_IDW_DOCKBAR_BOTTOM ? CBRS_ALIGN_BOTTOM
                  : bar->m_nDockBarID == AFX_IDW_DOCKBAR_LEFT   ? CBRS_ALIGN_LEFT
                                                                : CBRS_ALIGN_RIGHT;
    // The alignment bits follow the side really used while the others stay: a bar with CBRS_TOP
    // (0x2800) docked on the left becomes 0x1800.
    bar->m_dwStyle = (bar->m_dwStyle & ~CBRS_ALIGN_ANY) | align;
    // The rectangle is in screen coordinates and serves only as a sort key: the layout reads its
    // left and top, not its size, and then overwrites it.
    if (rect) {
        bar->m_rectDock = CRect(rect);
    } else {
        // without a place the bar opens a new row after the bars docked there
        UINT id = bar->m_nDockBarID;
        // Side 0 keeps this bar out of the layout, so m_rectFree becomes the area the other bars
        // leave. The real side is put back straight after.
        bar->m_nDockBarID = 0;
        RecalcLayout();
        bar->m_nDockBarID = id;
        CPoint origin(0, 0);
        ClientToScreen(&origin);
        CRect free = m_rectFree;
        // m_rectFree is in client coordinates and m_rectDock in screen coordinates.
        free.OffsetRect(origin);
        // With the client area starting at screen y 150 and one bar 28 high on top, the new bar
        // gets top 178. That is a full row depth away from 150, so the layout starts a new row.
        if (id == AFX_IDW_DOCKBAR_TOP) bar->m_rectDock = CRect(free.left, free.top, free.left + 1, free.top + 1);
        else if (id == AFX_IDW_DOCKBAR_BOTTOM) bar->m_rectDock = CRect(free.left, free.bottom - 1, free.left + 1, free.bottom);
        else if (id == AFX_IDW_DOCKBAR_LEFT) bar->m_rectDock = CRect(free.left, free.top, free.left + 1, free.top + 1);
        else bar->m_rectDock = CRect(free.right - 1, free.top, free.right, free.top + 1);
    }
    // The bar must be visible before the layout, which skips hidden bars.
    bar->ShowWindow(SW_SHOWNA);
    RecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* bar, CPoint at, DWORD) {
    if (!bar || !bar->m_hWnd) return;
    AddControlBar(bar);
    bar->m_pDockSite = this;
    CSize size = bar->CalcFixedLayout(FALSE, TRUE);
    // An existing floating window is used again where it stands; the position given counts only
    // when the window is made.
    if (!bar->m_hWndFloat) {
        // The window class needs registering once per process, so the flag outlives the call.
        static bool registered = false;
        if (!registered) {
            WNDCLASSA wc{};
            wc.lpfnWndProc = FloatProc;
            wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
            wc.lpszClassName = "AfxFloatingBar";
            wc.style = CS_GLOBALCLASS;
            ::RegisterClassA(&wc);
            registered = true;
        }
        char title[128] = "";
        bar->GetWindowText(title, sizeof title);
        RECT r{0, 0, size.cx, size.cy};
        ::AdjustWindowRectEx(&r, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, WS_EX_TOOLWINDOW);
        // For a popup the parent argument sets the owner. FloatProc finds the frame through it,
        // and the window is destroyed along with the frame.
        bar->m_hWndFloat = ::CreateWindowExA(WS_EX_TOOLWINDOW, "AfxFloatingBar", title, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                             at.x, at.y, r.right - r.left, r.bottom - r.top, m_hWnd, nullptr, nullptr,
                                             nullptr);
        // Nothing has been moved yet, so a bar that was docked stays on its side.
        if (!bar->m_hWndFloat) return;
    }
    ::SetParent(bar->m_hWnd, bar->m_hWndFloat);
    ::SetWindowPos(bar->m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    bar->m_bFloating = TRUE;
    // Without a side the bar drops out of the layout below, and the remaining bars close the gap.
    bar->m_nDockBarID = 0;
    bar->ShowWindow(SW_SHOWNA);
    ::ShowWindow(bar->m_hWndFloat, SW_SHOWNA);
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL) {
    if (!bar || !bar->m_hWnd) return;
    // A floating bar consists of two windows, the bar and the one around it, and both must change
    // together.
    if (bar->m_bFloating && bar->m_hWndFloat) ::ShowWindow(bar->m_hWndFloat, show ? SW_SHOWNA : SW_HIDE);
    bar->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
    RecalcLayout();
}

void CFrameWnd::RecalcLayout(BOOL) {
    if (!m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    CPoint origin(0, 0);
    ClientToScreen(&origin);
    CRect free = client;
    // Lays out one side and cuts the strip it used off free, so each later side sees only what is
    // left.
    auto place = [&](UINT dock) {
        std::vector<CControlBar*> bars;
        for (CControlBar* b : m_listControlBars)
            if (b->m_hWnd && !b->m_bFloating && b->m_nDockBarID == dock && (b->GetStyle() & WS_VISIBLE)) bars.push_back(b);
        bool horizontal = dock == AFX_IDW_DOCKBAR_TOP || dock == AFX_IDW_DOCKBAR_BOTTOM;
        // The first value tells rows apart, the second orders the bars within a row; for the left
        // and right sides the axes are swapped.
        auto key = [&](CControlBar* b) { return horizontal ? b->m_rectDock.top : b->m_rectDock.left; };
        auto along = [&](CControlBar* b) { return horizontal ? b->m_rectDock.left : b->m_rectDock.top; };
        // rows from the frame's edge inwards: top and left ascending, bottom and right descending
        bool inward = dock == AFX_IDW_DOCKBAR_TOP || dock == AFX_IDW_DOCKBAR_LEFT;
        // Bars with equal places keep the order in which they were added to the frame.
        std::stable_sort(bars.begin(), bars.end(), [&](CControlBar* a, CControlBar* b) {
            if (key(a) != key(b)) return inward ? key(a) < key(b) : key(a) > key(b);
            return along(a) < along(b);
        });
        // A row that does not fit goes on in the next line, but its bars stay on their row:
        // once the frame is wide enough they stand on one line again.
        int offset = 0, at = 0, thickness = 0;
        LONG rowKey = 0;     // the row's place as the bars were docked
        CPoint rowStart;     // where the row's first bar now stands (client)
        int rowAt = 0, rowDepth = 0;
        bool first = true;
        int limit = horizontal ? free.Width() : free.Height();
        for (CControlBar* b : bars) {
            CSize s = b->CalcFixedLayout(FALSE, horizontal);
            int length = horizontal ? s.cx : s.cy, depth = horizontal ? s.cy : s.cx;
            // A bar belongs to the row if it was docked within the row's depth: with a row at 150
            // and 28 deep, 160 joins it and 178 starts another.
            const bool sameRow = !first && std::abs(key(b) - rowKey) < std::max(rowDepth, 1);
            const bool newLine = first || !sameRow || at + length > limit;
            if (newLine && !first) {
                // The next line starts behind the deepest bar of the finished one.
                offset += thickness;
                at = 0;
                thickness = 0;
            }
            int x, y;
            if (dock == AFX_IDW_DOCKBAR_TOP) x = free.left + at, y = free.top + offset;
            else if (dock == AFX_IDW_DOCKBAR_BOTTOM) x = free.left + at, y = free.bottom - offset - depth;
            else if (dock == AFX_IDW_DOCKBAR_LEFT) x = free.left + offset, y = free.top + at;
            else x = free.right - offset - depth, y = free.top + at;
            ::SetWindowPos(b->m_hWnd, nullptr, x, y, s.cx, s.cy, SWP_NOZORDER | SWP_NOACTIVATE);
            if (!sameRow) {
                // The old key has to be taken before m_rectDock is rewritten below, since the bars
                // still to come carry coordinates from the same earlier state.
                rowKey = key(b);
                rowStart = CPoint(x, y);
                rowAt = 0;
                rowDepth = 0;
            }
            // the bar's place in its row, unwrapped, keeps the row for the next layout
            const int rx = horizontal ? rowStart.x + rowAt : rowStart.x;
            const int ry = horizontal ? rowStart.y : rowStart.y + rowAt;
            // With 400 of room, bars 300 and 200 long in one row stand on two lines, yet the
            // second is recorded 300 along the first line. In a frame 600 wide they share a line
            // again.
            b->m_rectDock = CRect(origin.x + rx, origin.y + ry, origin.x + rx + s.cx, origin.y + ry + s.cy);
            first = false;
            at += length;
            rowAt += length;
            rowDepth = std::max(rowDepth, depth);
            thickness = std::max(thickness, depth);
        }
        // The last line has not been counted yet; a side without bars adds 0.
        offset += thickness;
        if (dock == AFX_IDW_DOCKBAR_TOP) free.top += offset;
        else if (dock == AFX_IDW_DOCKBAR_BOTTOM) free.bottom -= offset;
        else if (dock == AFX_IDW_DOCKBAR_LEFT) free.left += offset;
        else free.right -= offset;
    };
    // Top and bottom go first and get the full width; left and right share the height between
    // them.
    place(AFX_IDW_DOCKBAR_TOP);
    place(AFX_IDW_DOCKBAR_BOTTOM);
    place(AFX_IDW_DOCKBAR_LEFT);
    place(AFX_IDW_DOCKBAR_RIGHT);
    m_rectFree = free;
}

void CFrameWnd::OnDestroy() {
    for (CControlBar* b : m_listControlBars) {
        // A bar object can outlive the frame's window, so its pointer to the frame is dropped.
        b->m_pDockSite = nullptr;
        if (b->m_hWndFloat && ::IsWindow(b->m_hWndFloat)) {
            HWND floating = b->m_hWndFloat;
            b->m_hWndFloat = nullptr;
            ::DestroyWindow(floating);
        }
    }
    m_listControlBars.clear();
    CWnd::OnDestroy();
}

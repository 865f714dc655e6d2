// The standard window classes the platform registers: the dialog class, buttons, edit
// fields and statics, in one plain look of ours.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/win/kernel.h"
#include "platform/win/richedit.h"
#include "platform/win/user_internal.h"

namespace user {
namespace {

// Gives null once the window is gone. Code below repeats this lookup after a call that can run the
// parent's handlers, because such a handler may have destroyed the control.
Window* Self(HWND hwnd) { return Find(hwnd); }

// Tells the parent about an event through WM_COMMAND, with the control's id in the low word, the
// code in the high word and the control's handle in lParam. A window that is not a child has
// nobody to tell, so nothing is sent.
void Notify(HWND hwnd, UINT code) {
    Window* w = Self(hwnd);
    if (!w || !w->IsChild()) return;
    Send(w->parent, WM_COMMAND, MAKEWPARAM(UINT(w->id), code), reinterpret_cast<LPARAM>(hwnd));
}

// Asks the parent for the background brush first and falls back to the default handling when there
// is no parent or it answers null. The parent may also set colours in hdc while answering;
// PaintEdit and StaticProc rely on that for their text colour.
HBRUSH ColourFromParent(HWND hwnd, HDC hdc, UINT message) {
    Window* w = Self(hwnd);
    HBRUSH b = nullptr;
    if (w && w->IsChild())
        b = reinterpret_cast<HBRUSH>(Send(w->parent, message, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd)));
    if (!b) b = reinterpret_cast<HBRUSH>(DefWindowProcA(hwnd, message, reinterpret_cast<WPARAM>(hdc), 0));
    return b;
}

HFONT FontOf(const Window& w) { return w.font ? w.font : DefaultGuiFont(); }

// ---- buttons ----

struct ButtonState {
    // Holds BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE, which are 0, 1 and 2; the cycling in
    // Clicked depends on those values.
    UINT check = BST_UNCHECKED;
    // Whether the button looks pressed at this moment. During a mouse press it follows the pointer
    // in and out of the button, while `tracking` stays true until the release or the loss of the
    // capture.
    bool pushed = false;
    bool tracking = false;
    // The image stays the property of whoever set it: BM_SETIMAGE hands the previous handle back
    // and nothing here deletes one.
    HANDLE image = nullptr;
};

// Creates the state on first use, so no creation message has to be handled. The cast is unchecked:
// the same `control` slot holds an EditState or a bare HANDLE in other classes, so this may be
// called just for windows that ButtonProc serves.
ButtonState& ButtonOf(Window& w) {
    if (!w.control) w.control = std::make_shared<ButtonState>();
    return *static_cast<ButtonState*>(w.control.get());
}

// The type is a number in the low style bits and not a set of flags, so results must be compared
// with == and not tested with &.
DWORD TypeOf(const Window& w) { return w.style & BS_TYPEMASK; }

// Finds the radio group by walking back from hwnd to the nearest child with WS_GROUP, or to the
// first child, and then forward until the next WS_GROUP. With children A (group), B, C, D (group)
// and a click on C, the walk starts at A, clears A and B, skips C and stops at D.
void UncheckGroupSiblings(HWND hwnd) {
    Window* w = Self(hwnd);
    if (!w || !w->IsChild()) return;
    Window* p = Find(w->parent);
    if (!p) return;
    auto it = std::find(p->children.begin(), p->children.end(), hwnd);
    if (it == p->children.end()) return;
    auto start = it;
    while (start != p->children.begin()) {
        Window* c = Find(*start);
        if (c && (c->style & WS_GROUP)) break;
        --start;
    }
    for (auto k = start; k != p->children.end(); ++k) {
        Window* c = Find(*k);
        // The starting child normally carries WS_GROUP itself, so it is exempt; otherwise the loop
        // would end before reaching any sibling.
        if (k != start && c && (c->style & WS_GROUP)) break;
        // The low style bits mean something else in other window classes, so the class name is
        // checked before they are read as a button type. Class names compare without regard to
        // case.
        if (*k == hwnd || !c || strcasecmp(c->cls->name.c_str(), "Button") != 0) continue;
        DWORD t = TypeOf(*c);
        if (t == BS_AUTORADIOBUTTON || t == BS_RADIOBUTTON) Send(*k, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// The end of every completed click, from the mouse, the space bar or BM_CLICK. The automatic types
// change their own check mark first, so the parent's BN_CLICKED handler already reads the new
// state; the other types leave the mark to the parent.
void Clicked(HWND hwnd) {
    Window* w = Self(hwnd);
    if (!w) return;
    ButtonState& s = ButtonOf(*w);
    switch (TypeOf(*w)) {
        // An indeterminate box becomes checked here, since only BST_CHECKED leads to unchecked.
        case BS_AUTOCHECKBOX: Send(hwnd, BM_SETCHECK, s.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0); break;
        // Cycles unchecked, checked, indeterminate and back: 0 gives 1, 1 gives 2, and 2 gives (2
        // + 1) % 3 = 0.
        case BS_AUTO3STATE: Send(hwnd, BM_SETCHECK, (s.check + 1) % 3, 0); break;
        case BS_AUTORADIOBUTTON:
            Send(hwnd, BM_SETCHECK, BST_CHECKED, 0);
            UncheckGroupSiblings(hwnd);
            break;
        default: break;
    }
    Notify(hwnd, BN_CLICKED);
}

// The owner's WM_DRAWITEM for an owner-drawn button, with the control's font in the DC.
void DrawOwnerButton(HWND hwnd, HDC hdc, UINT action) {
    Window* w = Self(hwnd);
    if (!w || !w->IsChild()) return;
    ButtonState& s = ButtonOf(*w);
    RECT r;
    GetClientRect(hwnd, &r);
    const bool enabled = !(w->style & WS_DISABLED);
    const bool focused = GetFocus() == hwnd;
    // The item number and item data are 0 because a button has no items. The state bits repeat
    // what the standard look would show, so the owner can draw pressed, disabled and focused forms
    // without asking the button.
    DRAWITEMSTRUCT di{ODT_BUTTON, UINT(w->id), 0, action,
                      UINT((s.pushed ? ODS_SELECTED : 0) | (enabled ? 0 : ODS_DISABLED) | (focused ? ODS_FOCUS : 0)),
                      hwnd, hdc, r, 0};
    // The DC may come from GetDC in ButtonChanged as well as from BeginPaint, so the font it held
    // before is put back once the owner has drawn.
    HGDIOBJ old = SelectObject(hdc, FontOf(*w));
    Send(w->parent, WM_DRAWITEM, WPARAM(w->id), reinterpret_cast<LPARAM>(&di));
    SelectObject(hdc, old);
    // the owners draw pictures only: the focus is shown over them
    if (focused && IsWindow(hwnd)) {
        RECT f = r;
        InflateRect(&f, -3, -3);
        DrawFocusRect(hdc, &f);
    }
}

// A change of the pushed look or the focus: an owner-drawn button is asked at once to draw
// just that change (ODA_SELECT, ODA_FOCUS), as the class library's owners expect; the
// others repaint.
void ButtonChanged(HWND hwnd, UINT action) {
    Window* w = Self(hwnd);
    if (!w) return;
    // Drawing at once makes sense just for a visible owner-drawn button; everything else waits for
    // WM_PAINT. No erase is requested, because PaintButton fills the background itself.
    if (TypeOf(*w) != BS_OWNERDRAW || !IsWindowVisible(hwnd)) {
        InvalidateRect(hwnd, nullptr, FALSE);
        return;
    }
    HDC hdc = GetDC(hwnd);
    DrawOwnerButton(hwnd, hdc, action);
    ReleaseDC(hwnd, hdc);
}

// Draws one of four looks and returns as soon as one is done: owner-drawn, group box, push face,
// and last the check boxes and radio buttons. A check box with BS_PUSHLIKE takes the push face
// path.
void PaintButton(HWND hwnd, HDC hdc) {
    Window* w = Self(hwnd);
    ButtonState& s = ButtonOf(*w);
    RECT r;
    GetClientRect(hwnd, &r);
    DWORD type = TypeOf(*w);
    bool enabled = !(w->style & WS_DISABLED);
    bool focused = GetFocus() == hwnd;
    if (type == BS_OWNERDRAW) {
        DrawOwnerButton(hwnd, hdc, ODA_DRAWENTIRE);
        return;
    }
    // Only the brush of the parent's answer is used: the text colour and background mode are set
    // again below. For types other than push buttons the WM_CTLCOLORSTATIC answer replaces this
    // one, so they blend with the surface they stand on.
    HBRUSH back = ColourFromParent(hwnd, hdc, WM_CTLCOLORBTN);
    if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) back = ColourFromParent(hwnd, hdc, WM_CTLCOLORSTATIC);
    // a group box is drawn over the controls it holds: only its frame and label are painted
    if (type != BS_GROUPBOX) FillRect(hdc, &r, back ? back : GetSysColorBrush(COLOR_BTNFACE));
    SelectObject(hdc, FontOf(*w));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    const std::string& text = w->text;
    if (type == BS_GROUPBOX) {
        // The frame starts 6 pixels down so that its top line runs behind the 14-pixel label. The
        // label is 4 pixels wider than its text: with a text 40 pixels wide it spans 8 to 52 from
        // the left edge.
        RECT frame{r.left, r.top + 6, r.right, r.bottom};
        DrawEdge(hdc, &frame, EDGE_ETCHED, BF_RECT);
        SIZE size{0, 0};
        if (!text.empty()) GetTextExtentPoint32A(hdc, text.data(), int(text.size()), &size);
        RECT label{r.left + 8, r.top, r.left + 12 + size.cx, r.top + 14};
        if (!text.empty()) {
            // The label's background is filled after the frame is drawn, which cuts the gap in the
            // top line where the text goes.
            FillRect(hdc, &label, back ? back : GetSysColorBrush(COLOR_BTNFACE));
            DrawTextA(hdc, text.c_str(), -1, &label, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        }
        return;
    }
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || (w->style & BS_PUSHLIKE)) {
        // A push-like check box or radio button stays sunken as long as it is checked, even when
        // nobody is pressing it.
        bool down = s.pushed || s.check == BST_CHECKED;
        RECT face = r;
        if (type == BS_DEFPUSHBUTTON) {
            FrameRect(hdc, &face, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            InflateRect(&face, -1, -1);
        }
        DrawEdge(hdc, &face, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE);
        RECT label = face;
        // Shifting the label by one pixel makes the content move with the face when the button
        // goes down.
        if (down) OffsetRect(&label, 1, 1);
        // The image needs both a handle and BS_BITMAP; without either the text is drawn. It is
        // centred at its own size: a bitmap 20 pixels wide on a label 100 wide starts at 40.
        if (s.image && (w->style & BS_BITMAP)) {
            HDC mem = CreateCompatibleDC(hdc);
            HGDIOBJ old = SelectObject(mem, s.image);
            BITMAP bm{};
            GetObjectA(s.image, sizeof bm, &bm);
            BitBlt(hdc, label.left + (label.right - label.left - bm.bmWidth) / 2,
                   label.top + (label.bottom - label.top - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
            // The bitmap has to leave the memory DC before the DC is deleted, so that its owner
            // can select or delete it afterwards.
            SelectObject(mem, old);
            DeleteDC(mem);
        } else {
            DrawTextA(hdc, text.c_str(), -1, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        if (focused) {
            RECT f = face;
            InflateRect(&f, -3, -3);
            DrawFocusRect(hdc, &f);
        }
        return;
    }
    // check boxes and radio buttons: a 13-pixel box and the text beside it
    int box = 13;
    // Centres the box vertically: in a control 21 pixels high it starts at (21 - 13) / 2 = 4.
    int top = (r.bottom - r.top - box) / 2;
    bool leftText = (w->style & BS_LEFTTEXT) != 0;
    // BS_LEFTTEXT swaps the sides: the box goes to the right edge and the text takes what is left
    // of it. The label rectangle below keeps a gap of 4 pixels in both layouts.
    RECT mark{leftText ? r.right - box : r.left, top, leftText ? r.right : r.left + box, top + box};
    FillRect(hdc, &mark, GetSysColorBrush(COLOR_WINDOW));
    DrawEdge(hdc, &mark, EDGE_SUNKEN, BF_RECT);
    bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
    if (s.check) {
        // Grey ink marks two different cases, the indeterminate state and a disabled control; the
        // shape of the mark is the same in both.
        COLORREF ink = GetSysColor(s.check == BST_INDETERMINATE || !enabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
        RECT inner = mark;
        InflateRect(&inner, -2, -2);
        if (radio) {
            // a round dot
            HBRUSH dot = CreateSolidBrush(ink);
            // With the null pen the ellipse is filled but gets no outline. Both old objects are
            // selected back before the brush is deleted, since a brush still selected in a DC must
            // not be deleted.
            HGDIOBJ oldBrush = SelectObject(hdc, dot), oldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
            Ellipse(hdc, inner.left + 1, inner.top + 1, inner.right, inner.bottom);
            SelectObject(hdc, oldPen);
            SelectObject(hdc, oldBrush);
            DeleteObject(dot);
        } else {
            DrawCheckMark(hdc, inner, ink);
        }
    }
    RECT label{leftText ? r.left : mark.right + 4, r.top, leftText ? mark.left - 4 : r.right, r.bottom};
    DrawTextA(hdc, text.c_str(), -1, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (focused) DrawFocusRect(hdc, &label);
}

// A mouse press sets `tracking` and `pushed` and takes the capture, moves update `pushed`, and the
// release decides on the click. The space bar uses `pushed` alone. Changes of look go through
// ButtonChanged, so that owner-drawn buttons hear of them at once.
LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Self(hwnd);
    if (!w) return 0;
    ButtonState& s = ButtonOf(*w);
    DWORD type = TypeOf(*w);
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            PaintButton(hwnd, hdc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        // Claims the erasing is done, which avoids flicker: PaintButton covers the background
        // itself, and a group box leaves its inside alone on purpose.
        case WM_ERASEBKGND: return 1;
        case WM_NCHITTEST:
            // A group box lies over the controls it frames, so it lets the mouse through to the
            // windows behind it.
            return type == BS_GROUPBOX ? HTTRANSPARENT : DefWindowProcA(hwnd, message, wParam, lParam);
        // Tells the dialog manager how to treat the control: which buttons are radio buttons for
        // the arrow keys, and which push button is or could become the default one for Return.
        case WM_GETDLGCODE: {
            if (type == BS_GROUPBOX) return DLGC_STATIC;
            if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) return DLGC_BUTTON | DLGC_RADIOBUTTON;
            if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
            if (type == BS_PUSHBUTTON || type == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
            return DLGC_BUTTON;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (type == BS_GROUPBOX) return 0;
            SetFocus(hwnd);
            SetCapture(hwnd);
            s.tracking = true;
            s.pushed = true;
            ButtonChanged(hwnd, ODA_SELECT);
            return 0;
        case WM_MOUSEMOVE:
            if (s.tracking) {
                RECT r;
                GetClientRect(hwnd, &r);
                // The coordinates are read as signed values, because a captured mouse can be left
                // of or above the button. Dragging out lifts the button and dragging back in
                // presses it again.
                bool inside = PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
                if (inside != s.pushed) {
                    s.pushed = inside;
                    ButtonChanged(hwnd, ODA_SELECT);
                }
            }
            return 0;
        case WM_LBUTTONUP: {
            if (!s.tracking) return 0;
            // The press is cleared before the capture is released, because ReleaseCapture leads to
            // WM_CAPTURECHANGED; its handler then finds `tracking` false and does not cancel a
            // second time. `was` keeps the old look for the decision below.
            s.tracking = false;
            bool was = s.pushed;
            s.pushed = false;
            if (GetCapture() == hwnd) ReleaseCapture();
            if (was) ButtonChanged(hwnd, ODA_SELECT);
            RECT r;
            GetClientRect(hwnd, &r);
            // Counts as a click just when the button still looked pressed and the release came
            // inside it, so a user can back out by dragging away.
            if (was && PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) Clicked(hwnd);
            return 0;
        }
        // Another window took the capture in the middle of a press: the press is dropped without a
        // click.
        case WM_CAPTURECHANGED:
            if (s.tracking) {
                const bool was = s.pushed;
                s.tracking = s.pushed = false;
                if (was) ButtonChanged(hwnd, ODA_SELECT);
            }
            return 0;
        case WM_KEYDOWN:
            // A held key repeats WM_KEYDOWN; the test of `pushed` lets the first one through and
            // ignores the rest. The click itself comes with the key's release.
            if (wParam == VK_SPACE && type != BS_GROUPBOX && !s.pushed) {
                s.pushed = true;
                ButtonChanged(hwnd, ODA_SELECT);
            }
            return 0;
        case WM_KEYUP:
            // The release counts just when the button is down, so a space bar pressed in another
            // window and released here does nothing.
            if (wParam == VK_SPACE && s.pushed) {
                s.pushed = false;
                ButtonChanged(hwnd, ODA_SELECT);
                Clicked(hwnd);
            }
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            ButtonChanged(hwnd, ODA_FOCUS);
            // The focus codes are optional: a parent hears of them only if the button was given
            // BS_NOTIFY.
            if (w->style & BS_NOTIFY) Notify(hwnd, message == WM_SETFOCUS ? BN_SETFOCUS : BN_KILLFOCUS);
            return 0;
        case BM_GETCHECK: return s.check;
        case BM_SETCHECK:
            // Keeps the low two bits of the value and repaints only on a real change. No
            // BN_CLICKED is sent, so a parent can set marks from inside its own click handler
            // without a loop.
            if (s.check != UINT(wParam & 3)) {
                s.check = UINT(wParam & 3);
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            return 0;
        // The check value fills the low two bits and the pushed and focus bits are added above it,
        // so the three can be combined without disturbing each other.
        case BM_GETSTATE: return s.check | (s.pushed ? BST_PUSHED : 0) | (GetFocus() == hwnd ? BST_FOCUS : 0);
        case BM_SETSTATE:
            if (s.pushed != (wParam != 0)) {
                s.pushed = wParam != 0;
                ButtonChanged(hwnd, ODA_SELECT);
            }
            return 0;
        case BM_SETSTYLE:
            // Replaces the type bits and leaves the rest of the style as it was. A dialog can thus
            // turn a default push button into a plain one and back while WS_DISABLED or BS_NOTIFY
            // survive.
            w->style = (w->style & ~BS_TYPEMASK) | (DWORD(wParam) & BS_TYPEMASK);
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case BM_CLICK:
            // Performs the click without showing the pressed look, and does nothing on a disabled
            // button.
            if (IsWindowEnabled(hwnd)) Clicked(hwnd);
            return 0;
        case BM_GETIMAGE: return reinterpret_cast<LRESULT>(s.image);
        case BM_SETIMAGE: {
            // The previous image is returned and not deleted; the caller decides what becomes of
            // it.
            HANDLE old = s.image;
            s.image = reinterpret_cast<HANDLE>(lParam);
            InvalidateRect(hwnd, nullptr, FALSE);
            return reinterpret_cast<LRESULT>(old);
        }
        default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// ---- statics ----

LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Self(hwnd);
    if (!w) return 0;
    // As with buttons, the type is a number in the low bits. In this class `control` holds a bare
    // image HANDLE that STM_SETIMAGE creates, so it is null until an image is set.
    DWORD type = w->style & SS_TYPEMASK;
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            RECT r;
            GetClientRect(hwnd, &r);
            if (type == SS_OWNERDRAW) {
                DRAWITEMSTRUCT di{ODT_STATIC, UINT(w->id), 0, ODA_DRAWENTIRE, 0, hwnd, hdc, r, 0};
                // The owner paints the whole area: this path asks for no background brush and
                // draws no sunken border.
                if (w->IsChild()) Send(w->parent, WM_DRAWITEM, WPARAM(w->id), reinterpret_cast<LPARAM>(&di));
            } else {
                // Asked before the type is looked at, because the parent's answer does two jobs:
                // it supplies the brush and may set the text colour that the default case draws
                // with.
                HBRUSH back = ColourFromParent(hwnd, hdc, WM_CTLCOLORSTATIC);
                switch (type) {
                    case SS_BLACKRECT: FillRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); break;
                    case SS_GRAYRECT: FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNSHADOW)); break;
                    case SS_WHITERECT: FillRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))); break;
                    case SS_BLACKFRAME: FrameRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); break;
                    case SS_GRAYFRAME: FrameRect(hdc, &r, GetSysColorBrush(COLOR_BTNSHADOW)); break;
                    case SS_WHITEFRAME: FrameRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))); break;
                    case SS_ETCHEDFRAME: DrawEdge(hdc, &r, EDGE_ETCHED, BF_RECT); break;
                    // A horizontal rule is just the top side of an etched box, and a vertical rule
                    // in the next case its left side; the rest of the control is not painted.
                    case SS_ETCHEDHORZ: DrawEdge(hdc, &r, EDGE_ETCHED, BF_TOP); break;
                    case SS_ETCHEDVERT: DrawEdge(hdc, &r, EDGE_ETCHED, BF_LEFT); break;
                    case SS_BITMAP: {
                        if (back) FillRect(hdc, &r, back);
                        HBITMAP bmp = reinterpret_cast<HBITMAP>(w->control ? *static_cast<HANDLE*>(w->control.get()) : nullptr);
                        if (bmp) {
                            HDC mem = CreateCompatibleDC(hdc);
                            HGDIOBJ old = SelectObject(mem, bmp);
                            BITMAP bm{};
                            GetObjectA(bmp, sizeof bm, &bm);
                            // The bitmap is copied unscaled to the top left corner; whatever it
                            // does not cover shows the parent's brush filled in above.
                            BitBlt(hdc, 0, 0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
                            SelectObject(mem, old);
                            DeleteDC(mem);
                        }
                        break;
                    }
                    default: {
                        if (back) FillRect(hdc, &r, back);
                        SelectObject(hdc, FontOf(*w));
                        SetBkMode(hdc, TRANSPARENT);
                        // Grey overrides the parent's colour for a disabled control; an enabled
                        // one keeps whatever colour the parent chose in WM_CTLCOLORSTATIC.
                        if (w->style & WS_DISABLED) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
                        UINT format = type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
                        if (type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE) format |= DT_SINGLELINE;
                        else format |= DT_WORDBREAK;
                        // DT_VCENTER has an effect only together with DT_SINGLELINE, so centring
                        // also puts text of a wrapping type on one line.
                        if (w->style & SS_CENTERIMAGE) format |= DT_SINGLELINE | DT_VCENTER;
                        if (w->style & SS_NOPREFIX) format |= DT_NOPREFIX;
                        DrawTextA(hdc, w->text.c_str(), -1, &r, format);
                    }
                }
                if (w->style & SS_SUNKEN) DrawEdge(hdc, &r, BDR_SUNKENOUTER, BF_RECT);
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        // Without SS_NOTIFY a static is invisible to the mouse and clicks reach the window behind
        // it; with it the control receives them and reports them to the parent.
        case WM_NCHITTEST: return (w->style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
        case WM_LBUTTONDOWN:
            if (w->style & SS_NOTIFY) Notify(hwnd, 0);  // STN_CLICKED
            return 0;
        case WM_GETDLGCODE: return DLGC_STATIC;
        case STM_SETIMAGE: {
            // The slot is allocated on the first image and then reused. The caller gets the
            // previous handle back and remains responsible for it; the first call returns null.
            if (!w->control) w->control = std::make_shared<HANDLE>(nullptr);
            HANDLE* slot = static_cast<HANDLE*>(w->control.get());
            HANDLE old = *slot;
            *slot = reinterpret_cast<HANDLE>(lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return reinterpret_cast<LRESULT>(old);
        }
        case STM_GETIMAGE: return w->control ? reinterpret_cast<LRESULT>(*static_cast<HANDLE*>(w->control.get())) : 0;
        default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// ---- edit fields ----

struct EditState {
    size_t caret = 0;  // byte offsets, always on a character boundary
    // The fixed end of the selection; `caret` is the end that moves. Either may be the larger one,
    // so code that needs a range takes the minimum and maximum of the two. Equal values mean
    // nothing is selected.
    size_t anchor = 0;
    // Counted in bytes, so a double-byte character uses up two. ReplaceSelection enforces it;
    // WM_SETTEXT does not look at it.
    size_t limit = 30000;
    bool modified = false;
    char pendingLead = 0;  // the lead byte of a double-byte character being typed
    // rich edit controls
    bool rich = false;
    // formats[0] is the default format; a byte of the text whose run index is 0 follows it
    std::vector<CHARFORMATA> formats = std::vector<CHARFORMATA>(1);
    // In a rich edit this must stay exactly as long as the text, so each change of the text has to
    // change it at the same offsets. A plain edit leaves it empty.
    std::vector<uint16_t> runs;  // per byte of the text: its index in formats
    // Shares its indexes with `formats`; whoever renumbers the formats must call DropFonts, or
    // text would be drawn in another format's font.
    std::vector<HFONT> fonts;    // per format, made on first use
    // -1 when there is none. It counts only while text is inserted at `pendingAt`; at any other
    // offset InsertionFormat ignores it, and the next replacement or WM_SETTEXT clears it.
    int pending = -1;            // a format set on an empty selection, for what is typed there
    size_t pendingAt = 0;
    COLORREF background = 0xFFFFFF;
    bool systemBackground = true;
    // Filters EN_UPDATE and EN_CHANGE in Changed. A plain edit sends both whatever is stored here.
    DWORD eventMask = 0;
    // a rich edit pressed on its selection keeps it (the press may start a drag of the text);
    // the release without a drag puts the caret where it came up
    bool pressOnSelection = false;
    ~EditState() { DropFonts(); }
    void DropFonts() {
        for (HFONT f : fonts)
            if (f) DeleteObject(f);
        fonts.clear();
    }
};

// Creates the font of a format when it is first needed and keeps it in the state, which owns it;
// callers must not delete it. The height goes from twips to pixels at 96 dpi: 180 twips give 180 *
// 96 / 1440 = 12. It is passed as a negative number to mean the character height without internal
// leading.
HFONT FontFor(EditState& e, size_t index) {
    // An index outside the table falls back to the default format.
    if (index >= e.formats.size()) index = 0;
    if (e.fonts.size() < e.formats.size()) e.fonts.resize(e.formats.size(), nullptr);
    if (!e.fonts[index]) {
        const CHARFORMATA& f = e.formats[index];
        int px = int(int64_t(f.yHeight) * 96 / 1440);
        e.fonts[index] = CreateFontA(-std::clamp(px, 1, 1000), 0, 0, 0, (f.dwEffects & CFE_BOLD) ? FW_BOLD : FW_NORMAL,
                                     (f.dwEffects & CFE_ITALIC) != 0, (f.dwEffects & CFE_UNDERLINE) != 0,
                                     (f.dwEffects & CFE_STRIKEOUT) != 0, f.bCharSet, 0, 0, 0, f.bPitchAndFamily,
                                     f.szFaceName);
    }
    return e.fonts[index];
}

HFONT FormatFont(EditState& e) { return FontFor(e, 0); }

// Compares just what affects the look. `dwMask` and `cbSize` are left out, because merged formats
// gather different masks while looking the same, and the table would fill with duplicates.
bool SameFormat(const CHARFORMATA& a, const CHARFORMATA& b) {
    return a.dwEffects == b.dwEffects && a.yHeight == b.yHeight && a.yOffset == b.yOffset &&
           a.crTextColor == b.crTextColor && a.bCharSet == b.bCharSet && a.bPitchAndFamily == b.bPitchAndFamily &&
           std::strncmp(a.szFaceName, b.szFaceName, LF_FACESIZE_RE) == 0;
}

// The parts of `to` that `change` names, taken from it.
CHARFORMATA Merged(CHARFORMATA to, const CHARFORMATA& change) {
    // Fields whose mask bit is missing keep the value of `to`, so a caller can change, say, the
    // size of a mixed text without touching its faces.
    DWORD m = change.dwMask;
    if (m & CFM_FACE) {  // the face and its pitch and family go together
        std::memcpy(to.szFaceName, change.szFaceName, sizeof to.szFaceName);
        to.szFaceName[LF_FACESIZE_RE - 1] = 0;
        to.bPitchAndFamily = change.bPitchAndFamily;
    }
    if (m & CFM_CHARSET) to.bCharSet = change.bCharSet;
    // Sizes are held between 20 and 20000 twips, that is 1 to 1000 points, whatever the caller
    // passes.
    if (m & CFM_SIZE) to.yHeight = std::clamp<LONG>(change.yHeight, 20, 20000);
    if (m & CFM_OFFSET) to.yOffset = std::clamp<LONG>(change.yOffset, -20000, 20000);
    if (m & CFM_COLOR) {
        to.crTextColor = change.crTextColor;
        // The automatic colour has no mask bit of its own here: it travels with CFM_COLOR. Setting
        // a colour without CFE_AUTOCOLOR therefore also switches the automatic colour off.
        to.dwEffects = (to.dwEffects & ~CFE_AUTOCOLOR) | (change.dwEffects & CFE_AUTOCOLOR);
    }
    DWORD effects = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
    // The CFM_ and CFE_ bits of these four effects have equal values, so the mask can select
    // effects directly. With a mask of bold and italic and effects of bold alone, bold is set,
    // italic is cleared and underline stays as it was.
    to.dwEffects = (to.dwEffects & ~(m & effects)) | (change.dwEffects & m & effects);
    to.dwMask |= m;
    to.cbSize = sizeof to;
    return to;
}

// Drops the run formats no byte uses, once the table has grown large.
void Pack(EditState& e) {
    // Below this size nothing is done. Above it the formats are renumbered, so an index taken
    // before the call is no longer valid afterwards; callers run this first and look up indexes
    // after it.
    if (e.formats.size() < 2048) return;
    std::vector<int> map(e.formats.size(), -1);
    map[0] = 0;
    for (uint16_t r : e.runs) map[r] = 1;
    if (e.pending > 0) map[size_t(e.pending)] = 1;
    std::vector<CHARFORMATA> kept{e.formats[0]};
    for (size_t i = 1; i < map.size(); ++i)
        if (map[i] > 0) {
            map[i] = int(kept.size());
            kept.push_back(e.formats[i]);
        }
    for (uint16_t& r : e.runs) r = uint16_t(map[r]);
    if (e.pending > 0) e.pending = map[size_t(e.pending)];
    e.formats = std::move(kept);
    // The fonts are stored by format index, and those indexes have just changed; they are made
    // again on demand.
    e.DropFonts();
}

// The index of a run format equal to f, added when there is none; `full` when the table
// has no room left.
uint16_t Intern(EditState& e, const CHARFORMATA& f, uint16_t full) {
    // The search skips index 0 on purpose. Text given a format that happens to equal the default
    // gets its own entry and so does not follow later changes of the default.
    for (size_t i = 1; i < e.formats.size(); ++i)
        if (SameFormat(e.formats[i], f)) return uint16_t(i);
    // The cap bounds this linear search and keeps indexes well inside uint16_t. `full` lets each
    // caller pick its fallback: formatting keeps the old index of the text, and reading a document
    // falls back to the default format.
    if (e.formats.size() >= 4096) return full;
    e.formats.push_back(f);
    return uint16_t(e.formats.size() - 1);
}

// The format that text typed at `at` takes: a format set there on an empty selection, else
// that of the character before, else that of the one after.
uint16_t InsertionFormat(const EditState& e, size_t at) {
    if (e.pending >= 0 && e.pendingAt == at) return uint16_t(e.pending);
    // `at` may equal the length of the text: typing at the very end continues the format of the
    // last character. An empty text with nothing pending gets the default format.
    if (at > 0 && at <= e.runs.size()) return e.runs[at - 1];
    if (at < e.runs.size()) return e.runs[at];
    return 0;
}

// An RTF document read: its text and the format of each run of it. Control words outside
// the ones below and groups of other destinations are dropped.
struct RtfText {
    std::string text;
    // A run reaches to the start of the next one, and the last to the end of the text. The first
    // character read opens the first run, so a non-empty text has one starting at 0.
    std::vector<std::pair<size_t, CHARFORMATA>> runs;  // start offset, format
};

RtfText ParseRtf(const std::string& rtf, const CHARFORMATA& base) {
    struct Font {
        std::string face;
        BYTE charset = DEFAULT_CHARSET;
    };
    // Says where the characters of a group go: into the text, nowhere, into the font table or into
    // the colour table.
    enum Dest { BODY, SKIP, FONTS, COLOURS };
    struct Group {
        Dest dest;
        CHARFORMATA format;
    };
    std::map<long, Font> fonts;
    std::vector<LONG> colours;  // -1: an empty entry, the automatic colour
    long fontNumber = 0;
    int red = 0, green = 0, blue = 0;
    bool colourNamed = false;
    std::string fontName;
    RtfText out;
    // An opening brace copies the current state and a closing one drops the copy, which is how
    // formatting ends with its group. The bottom entry is never popped, so stack.back() is valid
    // even with too many closing braces.
    std::vector<Group> stack{{BODY, base}};
    // Sends one character to wherever the current group points. In the two tables a semicolon
    // completes an entry; other characters build the font name or, among the colours, are ignored.
    // In the body the character is added to the text, with a new run when the format differs from
    // the last one.
    auto emit = [&](char c) {
        Group& g = stack.back();
        if (g.dest == FONTS) {
            if (c == ';') {
                fonts[fontNumber].face = fontName;
                fontName.clear();
            } else if (fontName.size() < LF_FACESIZE_RE - 1) {
                fontName.push_back(c);
            }
            return;
        }
        if (g.dest == COLOURS) {
            if (c == ';') {
                // An entry that named no component is stored as -1, the automatic colour. The
                // table ";\red255\green0\blue0;" thus gives entry 0 the value -1 and entry 1 pure
                // red.
                if (colours.size() < 4096) colours.push_back(colourNamed ? LONG(RGB(red, green, blue)) : -1);
                red = green = blue = 0;
                colourNamed = false;
            }
            return;
        }
        if (g.dest != BODY) return;
        if (out.runs.empty() || !SameFormat(out.runs.back().second, g.format)) {
            if (!out.runs.empty() && out.runs.back().first == out.text.size()) out.runs.back().second = g.format;
            else out.runs.emplace_back(out.text.size(), g.format);
        }
        out.text.push_back(c);
    };
    for (size_t i = 0; i < rtf.size();) {
        char c = rtf[i];
        if (c == '{') {
            Group g = stack.back();
            // A group opening with \* is an optional destination a reader may ignore, so all of it
            // is skipped; groups nested inside copy SKIP from it.
            if (i + 2 < rtf.size() && rtf[i + 1] == '\\' && rtf[i + 2] == '*') g.dest = SKIP;
            if (stack.size() < 256) stack.push_back(g);
            ++i;
            continue;
        }
        if (c == '}') {
            if (stack.size() > 1) stack.pop_back();
            ++i;
            continue;
        }
        if (c == '\\' && i + 1 < rtf.size()) {
            char n = rtf[i + 1];
            if (n == '\\' || n == '{' || n == '}') {
                emit(n);
                i += 2;
                continue;
            }
            if (n == '\'') {
                if (i + 3 < rtf.size()) {
                    // \'xx stands for one raw byte. A double-byte character comes as two of these
                    // in a row and is put together simply because the bytes end up side by side in
                    // the text.
                    char hex[3] = {rtf[i + 2], rtf[i + 3], 0};
                    emit(char(std::strtol(hex, nullptr, 16)));
                }
                i += 4;
                continue;
            }
            size_t j = i + 1;
            std::string word;
            while (j < rtf.size() && std::isalpha(uint8_t(rtf[j])) && word.size() < 32) word.push_back(rtf[j++]);
            // Needed to tell \b, which switches bold on, from \b0, which switches it off: both
            // would otherwise leave 0 in `value`.
            bool hasValue = false;
            long value = 0;
            if (j < rtf.size() && (rtf[j] == '-' || std::isdigit(uint8_t(rtf[j])))) {
                bool negative = rtf[j] == '-';
                if (negative) ++j;
                while (j < rtf.size() && std::isdigit(uint8_t(rtf[j]))) {
                    // Digits beyond this size are read but no longer counted. The largest result
                    // is 99999999 * 10 + 9 = 999999999, which fits a 32-bit long.
                    if (value < 100000000) value = value * 10 + (rtf[j] - '0');
                    hasValue = true;
                    ++j;
                }
                if (negative) value = -value;
            }
            // A single space after a control word only ends the word and is not text; a second
            // space would be.
            if (j < rtf.size() && rtf[j] == ' ') ++j;
            i = j;
            Group& g = stack.back();
            // Naming one of these destinations turns off the rest of the current group, including
            // the groups inside it, until its closing brace.
            static const char* skipped[] = {"stylesheet", "info", "pict", "object", "header", "footer", "listtable", "generator"};
            for (const char* d : skipped)
                if (word == d) g.dest = SKIP;
            if (word == "fonttbl") g.dest = FONTS;
            else if (word == "colortbl") g.dest = COLOURS;
            // Inside the font table \f names the entry being defined, while in the body it selects
            // a font. That is why table groups are handled first and never reach the formatting
            // code below.
            if (g.dest == FONTS) {
                if (word == "f") fontNumber = value;
                else if (word == "fcharset") fonts[fontNumber].charset = BYTE(std::clamp<long>(value, 0, 255));
                continue;
            }
            if (g.dest == COLOURS) {
                int v = int(std::clamp<long>(value, 0, 255));
                if (word == "red") red = v;
                else if (word == "green") green = v;
                else if (word == "blue") blue = v;
                colourNamed = colourNamed || word == "red" || word == "green" || word == "blue";
                continue;
            }
            if (g.dest != BODY) continue;
            CHARFORMATA& f = g.format;
            bool on = !hasValue || value != 0;
            auto effect = [&](DWORD bit, bool set) { f.dwEffects = set ? (f.dwEffects | bit) : (f.dwEffects & ~bit); };
            // Both kinds of break become the CR LF pair that LinesOf splits at. Among the words
            // below, \plain returns to the format the caller passed in, and \fs counts half
            // points: \fs24 gives 24 * 10 = 240 twips, or 12 points.
            if (word == "par" || word == "line") emit('\r'), emit('\n');
            else if (word == "tab") emit('\t');
            else if (word == "plain") f = base;
            else if (word == "f") {
                // A font number that was not defined leaves the face and character set as they
                // are.
                auto it = fonts.find(value);
                if (it != fonts.end()) {
                    std::memset(f.szFaceName, 0, sizeof f.szFaceName);
                    std::memcpy(f.szFaceName, it->second.face.data(), std::min<size_t>(it->second.face.size(), LF_FACESIZE_RE - 1));
                    f.bCharSet = it->second.charset;
                }
            } else if (word == "fs" && hasValue) f.yHeight = LONG(std::clamp<long>(value, 2, 2000) * 10);
            else if (word == "cf") {
                // An index outside the table and an entry stored as -1 both select the automatic
                // colour.
                if (value >= 0 && size_t(value) < colours.size() && colours[size_t(value)] >= 0) {
                    f.crTextColor = COLORREF(colours[size_t(value)]);
                    f.dwEffects &= ~CFE_AUTOCOLOR;
                } else {
                    f.dwEffects |= CFE_AUTOCOLOR;
                }
            } else if (word == "b") effect(CFE_BOLD, on);
            else if (word == "i") effect(CFE_ITALIC, on);
            else if (word == "ul") effect(CFE_UNDERLINE, on);
            else if (word == "ulnone") effect(CFE_UNDERLINE, false);
            else if (word == "strike") effect(CFE_STRIKEOUT, on);
            continue;
        }
        // Line ends in the RTF source are mere layout; breaks in the text come from \par and
        // \line.
        if (c != '\r' && c != '\n') emit(c);
        ++i;
    }
    return out;
}

// Text and its run formats as an RTF document: a font table of the faces used, a colour
// table of the colours used, and a \plain group of control words where the format changes.
std::string TextToRtf(const std::string& text, const std::vector<uint16_t>& runs, const std::vector<CHARFORMATA>& formats) {
    std::vector<std::pair<std::string, BYTE>> faces;
    std::vector<COLORREF> colours;
    std::vector<int> faceOf(formats.size(), -1), colourOf(formats.size(), 0);
    std::vector<bool> used(formats.size(), false);
    // The default format counts as used even when no byte has it. Being the first one visited
    // below, its face becomes font 0, which is what \deff0 in the header refers to.
    used[0] = true;
    for (uint16_t r : runs) used[r < formats.size() ? r : 0] = true;
    for (size_t k = 0; k < formats.size(); ++k) {
        if (!used[k]) continue;
        const CHARFORMATA& f = formats[k];
        // A face is identified by its name together with its character set, so one name used with
        // two character sets gets two font entries.
        std::pair<std::string, BYTE> face{std::string(f.szFaceName, strnlen(f.szFaceName, LF_FACESIZE_RE)), f.bCharSet};
        auto it = std::find(faces.begin(), faces.end(), face);
        faceOf[k] = int(it - faces.begin());
        if (it == faces.end()) faces.push_back(face);
        if (!(f.dwEffects & CFE_AUTOCOLOR)) {
            auto c = std::find(colours.begin(), colours.end(), f.crTextColor);
            // Colour numbers start at 1, because the table written below opens with an empty entry
            // for the automatic colour. A 0 in `colourOf` therefore means that no \cf is written.
            colourOf[k] = int(c - colours.begin()) + 1;
            if (c == colours.end()) colours.push_back(f.crTextColor);
        }
    }
    // Protects the three characters RTF gives a meaning to and writes bytes from 0x80 up as \'xx.
    // A double-byte character becomes two such escapes, which ParseRtf joins again.
    auto escaped = [](const std::string& s) {
        std::string o;
        for (unsigned char c : s) {
            if (c == '\\' || c == '{' || c == '}') o += std::string("\\") + char(c);
            else if (c >= 0x80) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\'%02x", c);
                o += hex;
            } else o.push_back(char(c));
        }
        return o;
    };
    std::string out = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl";
    for (size_t k = 0; k < faces.size(); ++k)
        out += "{\\f" + std::to_string(k) + "\\fcharset" + std::to_string(faces[k].second) + " " + escaped(faces[k].first) + ";}";
    out += "}";
    if (!colours.empty()) {
        out += "{\\colortbl;";
        for (COLORREF c : colours)
            out += "\\red" + std::to_string(GetRValue(c)) + "\\green" + std::to_string(GetGValue(c)) + "\\blue" +
                   std::to_string(GetBValue(c)) + ";";
        out += "}";
    }
    int current = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes without a usable run index count as default text, so an empty `runs` still gives a
        // complete document.
        int k = i < runs.size() && runs[i] < formats.size() ? runs[i] : 0;
        if (k != current) {
            const CHARFORMATA& f = formats[size_t(k)];
            // Each change of format begins with \plain, so just the effects that are on have to be
            // written and none switched off. Twips become half points: 180 / 10 gives \fs18, which
            // is 9 points.
            out += "\\plain\\f" + std::to_string(faceOf[size_t(k)]) + "\\fs" + std::to_string(std::max<LONG>(1, f.yHeight / 10));
            if (colourOf[size_t(k)]) out += "\\cf" + std::to_string(colourOf[size_t(k)]);
            if (f.dwEffects & CFE_BOLD) out += "\\b";
            if (f.dwEffects & CFE_ITALIC) out += "\\i";
            if (f.dwEffects & CFE_UNDERLINE) out += "\\ul";
            if (f.dwEffects & CFE_STRIKEOUT) out += "\\strike";
            // Ends the last control word; otherwise a letter or digit at the start of the text
            // would be read as part of it.
            out += " ";
            current = k;
        }
        unsigned char c = uint8_t(text[i]);
        // The line feed alone produces the \par, so CR LF gives one break and not two. The raw
        // line end written after \par also ends that word and is dropped again on reading.
        if (c == '\r') continue;
        if (c == '\n') out += "\\par\r\n";
        else out += escaped(std::string(1, char(c)));
    }
    return out + "}";
}

// Creates the state on first use, for plain and rich edits alike. As with ButtonOf the cast is
// unchecked, so the window must be one that EditProc serves.
EditState& EditOf(Window& w) {
    if (!w.control) w.control = std::make_shared<EditState>();
    return *static_cast<EditState*>(w.control.get());
}

// A byte from 0x80 up that has another byte after it starts a double-byte character. The question
// makes sense only at a character boundary, since a trail byte can have the same values. A high
// byte at the very end counts as one character.
bool Lead(const std::string& s, size_t i) { return uint8_t(s[i]) >= 0x80 && i + 1 < s.size(); }

size_t NextChar(const std::string& s, size_t i) { return i >= s.size() ? s.size() : i + (Lead(s, i) ? 2 : 1); }

// Walks from the start of the text, because looking back from i cannot tell a trail byte from a
// single one. With "a", a double-byte character at 1 and "b" at 3, the step back from 3 gives 1.
// At 0 it stays 0.
size_t PrevChar(const std::string& s, size_t i) {
    size_t p = 0, last = 0;
    while (p < i && p < s.size()) {
        last = p;
        p = NextChar(s, p);
    }
    return last;
}

// Gives the last character boundary not after i. In a text with a double-byte character at offsets
// 1 and 2, an i of 2 gives 1; an i at or past the end gives the length.
size_t Boundary(const std::string& s, size_t i) {
    size_t p = 0;
    while (p < s.size()) {
        size_t n = NextChar(s, p);
        if (n > i) return p;
        p = n;
    }
    return s.size();
}

// Follows a change of the text: marks it modified, asks for a repaint and then sends EN_UPDATE and
// EN_CHANGE in that order.
void Changed(HWND hwnd) {
    Window* w = Self(hwnd);
    if (!w) return;
    EditState& e = EditOf(*w);
    e.modified = true;
    InvalidateRect(hwnd, nullptr, TRUE);
    // a rich edit tells only what its event mask asks for
    if (!e.rich || (e.eventMask & ENM_UPDATE)) Notify(hwnd, EN_UPDATE);
    // The parent's EN_UPDATE handler may have destroyed the control, so window and state are
    // looked up afresh instead of using `w` and `e` again.
    if (!(w = Self(hwnd))) return;
    if (!EditOf(*w).rich || (EditOf(*w).eventMask & ENM_CHANGE)) Notify(hwnd, EN_CHANGE);
}

// Typing, deleting, pasting and streaming in all come through here, with an empty string for
// deletion. The new text replaces the selection and the caret ends up behind it with nothing
// selected. Read-only fields are not refused here; the callers that act for the user check that.
void ReplaceSelection(HWND hwnd, const std::string& with, bool notify) {
    Window* w = Self(hwnd);
    EditState& e = EditOf(*w);
    size_t a = std::min(e.caret, e.anchor), b = std::max(e.caret, e.anchor);
    std::string insert = with;
    if (!(w->style & ES_MULTILINE)) insert.erase(std::remove(insert.begin(), insert.end(), '\n'), insert.end());
    // Room is what the limit leaves once the selection is gone: with a limit of 10, a text of 8
    // and 3 selected, 5 bytes fit. Text already over the limit gives 0, which the comparison
    // ensures before the unsigned subtraction.
    size_t room = e.limit > w->text.size() - (b - a) ? e.limit - (w->text.size() - (b - a)) : 0;
    if (insert.size() > room) {
        // Text that does not fit is shortened and not refused, and the cut falls on a character
        // boundary so that no half of a double-byte character gets in.
        insert.resize(Boundary(insert, room));
        Notify(hwnd, EN_MAXTEXT);
    }
    if (e.rich) {
        // The format has to be chosen before the old runs are erased, because it may come from the
        // pending format or from the neighbouring characters. The erase and insert then mirror the
        // change of the text below, which keeps both the same length.
        uint16_t format = InsertionFormat(e, a);
        e.runs.erase(e.runs.begin() + ptrdiff_t(a), e.runs.begin() + ptrdiff_t(b));
        e.runs.insert(e.runs.begin() + ptrdiff_t(a), insert.size(), format);
        e.pending = -1;
    }
    w->text.replace(a, b - a, insert);
    e.caret = e.anchor = a + insert.size();
    // EM_STREAMIN passes false: it still has to set the formats and calls Changed itself when they
    // are in place.
    if (notify) Changed(hwnd);
}

// The lines of an edit's text: multi-line fields break at line feeds (a carriage return
// before one belongs to the break), single-line ones show one line.
struct EditLine {
    size_t start, end;  // byte offsets of the line's text
};

// There is at least one line, even for an empty text, and a text ending in a break has an empty
// last line. "ab\r\ncd" gives 0..2 and 4..6. Lines are broken at line feeds alone; nothing is
// wrapped to the width of the field.
std::vector<EditLine> LinesOf(const Window& w) {
    std::vector<EditLine> lines;
    const std::string& t = w.text;
    if (!(w.style & ES_MULTILINE)) return {EditLine{0, t.size()}};
    size_t a = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '\n') continue;
        lines.push_back(EditLine{a, i > a && t[i - 1] == '\r' ? i - 1 : i});
        a = i + 1;
    }
    lines.push_back(EditLine{a, t.size()});
    return lines;
}

HFONT EditFont(Window& w) {
    EditState& e = EditOf(w);
    return e.rich ? FormatFont(e) : FontOf(w);
}

// Measures with the font currently selected in hdc, so callers must select the right one first. An
// empty range is 0 wide.
int ExtentOf(HDC hdc, const std::string& s, size_t a, size_t b) {
    SIZE size{0, 0};
    if (b > a) GetTextExtentPoint32A(hdc, s.data() + a, int(b - a), &size);
    return size.cx;
}

// The width of bytes a..b of a rich edit's text, each run in its own font; the font selected
// in hdc is left as it was.
int ExtentOf(HDC hdc, EditState& e, const std::string& s, size_t a, size_t b) {
    // A plain edit, or runs that do not match the text in length, are measured in the single font
    // already in the DC.
    if (!e.rich || e.runs.size() != s.size()) return ExtentOf(hdc, s, a, b);
    int width = 0;
    HGDIOBJ old = nullptr;
    for (size_t i = a; i < b;) {
        size_t j = i + 1;
        while (j < b && e.runs[j] == e.runs[i]) ++j;
        HGDIOBJ was = SelectObject(hdc, FontFor(e, e.runs[i]));
        // Only the first font replaced is the caller's; later ones are fonts of this loop.
        if (!old) old = was;
        width += ExtentOf(hdc, s, i, j);
        i = j;
    }
    if (old) SelectObject(hdc, old);
    return width;
}

// The shown text (stars for a password), the line height and the horizontal scroll that keeps
// the caret in view.
struct EditView {
    std::string shown;
    std::vector<EditLine> lines;
    int lineHeight;
    int ascent;  // of the line, from its top to the base line
    int scroll;
    int top;
};

// Works the layout out afresh at each call from text, caret and window size; no scroll position is
// stored. The caller must have selected the edit's font in hdc, since line height and widths are
// taken from it.
EditView ViewOf(HWND hwnd, HDC hdc) {
    Window* w = Self(hwnd);
    EditState& e = EditOf(*w);
    EditView v;
    v.shown = w->text;
    // Each byte becomes a star, so a double-byte character shows as two. This keeps the length,
    // and offsets in the real text fit the shown text as well.
    if (w->style & ES_PASSWORD)
        for (char& c : v.shown)
            if (c != '\r' && c != '\n') c = '*';
    v.lines = LinesOf(*w);
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    v.lineHeight = std::max<int>(1, tm.tmHeight);
    v.ascent = tm.tmAscent;
    if (e.rich && e.formats.size() > 1) {  // the tallest font of the text sets the line
        std::vector<bool> used(e.formats.size(), false);
        for (uint16_t r : e.runs) used[r] = true;
        HGDIOBJ old = GetCurrentObject(hdc, OBJ_FONT);
        for (size_t k = 1; k < used.size(); ++k) {
            if (!used[k]) continue;
            SelectObject(hdc, FontFor(e, k));
            GetTextMetricsA(hdc, &tm);
            v.ascent = std::max<int>(v.ascent, tm.tmAscent);
            v.lineHeight = std::max<int>(v.lineHeight, v.ascent + tm.tmDescent);
        }
        SelectObject(hdc, old);
    }
    RECT r;
    GetClientRect(hwnd, &r);
    // A single-line field centres its line vertically; a multi-line one starts near the top edge.
    v.top = (w->style & ES_MULTILINE) ? 1 : std::max<int>(0, (r.bottom - v.lineHeight) / 2);
    size_t line = 0;
    for (size_t i = 0; i < v.lines.size(); ++i)
        if (e.caret >= v.lines[i].start) line = i;
    // The caret can stand between the CR and the LF of a break, which is past the line's end, so
    // the measured range is cut there.
    int caretX = ExtentOf(hdc, e, v.shown, v.lines[line].start, std::min(e.caret, v.lines[line].end));
    int room = std::max<int>(1, r.right - 6);
    // Scrolls just far enough to keep the caret at the right edge. In a client area 106 wide the
    // room is 100, so a caret at 130 gives a scroll of 30 and one at 80 gives none.
    v.scroll = caretX > room ? caretX - room : 0;
    return v;
}

// The character boundary nearest a client point.
size_t OffsetAt(HWND hwnd, POINT p) {
    Window* w = Self(hwnd);
    EditState& e = EditOf(*w);
    HDC hdc = GetDC(nullptr);
    SelectObject(hdc, EditFont(*w));
    EditView v = ViewOf(hwnd, hdc);
    // Points above or below the text are moved to the first or last line, so a drag that leaves
    // the field still gives an offset.
    int row = std::clamp((p.y - v.top) / v.lineHeight, 0, int(v.lines.size()) - 1);
    const EditLine& l = v.lines[size_t(row)];
    // Undoes the left margin of 2 pixels and the scroll that PaintEdit applies to left-aligned
    // text.
    int x = p.x - 2 + v.scroll;
    size_t best = l.start;
    for (size_t i = l.start; i < l.end;) {
        size_t n = NextChar(v.shown, i);
        int left = ExtentOf(hdc, e, v.shown, l.start, i), right = ExtentOf(hdc, e, v.shown, l.start, std::min(n, l.end));
        // The middle of a character decides which side is nearer. For one drawn from 10 to 18 the
        // middle is 14: a point at 13 gives the offset before it, one at 14 the offset after it.
        if (x < (left + right) / 2) break;
        best = std::min(n, l.end);
        i = n;
    }
    ReleaseDC(nullptr, hdc);
    return best;
}

// The point lies over the selected text: on a selected character of a non-empty selection.
bool OnSelection(HWND hwnd, const EditState& e, POINT p) {
    const size_t a = std::min(e.caret, e.anchor), b = std::max(e.caret, e.anchor);
    if (a == b) return false;
    RECT client{};
    GetClientRect(hwnd, &client);
    // Needed because OffsetAt moves any outside point to the nearest text and could report a
    // selected character for it.
    if (p.x < client.left || p.x >= client.right || p.y < client.top || p.y >= client.bottom) return false;
    const size_t at = OffsetAt(hwnd, p);
    return at >= a && at < b;
}

void PaintEdit(HWND hwnd, HDC hdc) {
    Window* w = Self(hwnd);
    EditState& e = EditOf(*w);
    RECT r;
    GetClientRect(hwnd, &r);
    // A disabled field is coloured like a read-only one: the parent is asked through
    // WM_CTLCOLORSTATIC for both.
    bool readOnly = (w->style & ES_READONLY) || (w->style & WS_DISABLED);
    COLORREF textColour = GetSysColor(COLOR_WINDOWTEXT);
    if (e.rich) {
        HBRUSH b = CreateSolidBrush(e.systemBackground ? GetSysColor(COLOR_WINDOW) : e.background);
        FillRect(hdc, &r, b);
        DeleteObject(b);
        if (!(e.formats[0].dwEffects & CFE_AUTOCOLOR)) textColour = e.formats[0].crTextColor;
    } else {
        HBRUSH back = ColourFromParent(hwnd, hdc, readOnly ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
        FillRect(hdc, &r, back ? back : GetSysColorBrush(COLOR_WINDOW));
        // The parent sets the text colour in the DC while answering, so it is read back after the
        // call.
        textColour = GetTextColor(hdc);
    }
    // Has to come before ViewOf, which takes its measures from the selected font.
    SelectObject(hdc, EditFont(*w));
    SetBkMode(hdc, TRANSPARENT);
    EditView v = ViewOf(hwnd, hdc);
    bool focused = GetFocus() == hwnd;
    size_t selA = std::min(e.caret, e.anchor), selB = std::max(e.caret, e.anchor);
    // Saved so that the clipping set next, and the fonts selected while drawing the pieces, are
    // undone together at the end.
    int saved = SaveDC(hdc);
    IntersectClipRect(hdc, 1, 0, r.right - 1, r.bottom);
    for (size_t i = 0; i < v.lines.size(); ++i) {
        const EditLine& l = v.lines[i];
        int y = v.top + int(i) * v.lineHeight;
        if (y >= r.bottom) break;
        int width = ExtentOf(hdc, e, v.shown, l.start, l.end);
        int x = 2 - v.scroll;
        // The alignment is a number in the low two style bits. Centred and right-aligned lines are
        // placed by their width and do not use the scroll.
        if ((w->style & 3) == ES_CENTER) x = (r.right - width) / 2;
        else if ((w->style & 3) == ES_RIGHT) x = r.right - 2 - width;
        // Cuts the selection to this line; a line outside it gets an empty range. A selection of
        // 3..9 becomes 5..7 on a line at 5..7, and 10..10 on a line at 10..12.
        size_t a = std::clamp(selA, l.start, l.end), b = std::clamp(selB, l.start, l.end);
        if (focused && b > a) {
            RECT sel{x + ExtentOf(hdc, e, v.shown, l.start, a), y, x + ExtentOf(hdc, e, v.shown, l.start, b), y + v.lineHeight};
            FillRect(hdc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        // the text in runs cut at the selection's ends and, in a rich edit, where the format changes
        bool runs = e.rich && e.runs.size() == v.shown.size();
        for (size_t i = l.start; i < l.end;) {
            size_t j = l.end;
            if (focused && a > i && a < j) j = a;
            if (focused && b > i && b < j) j = b;
            COLORREF colour = textColour;
            int lift = 0;
            if (runs) {
                for (size_t k = i + 1; k < j; ++k)
                    if (e.runs[k] != e.runs[i]) {
                        j = k;
                        break;
                    }
                const CHARFORMATA& f = e.formats[e.runs[i]];
                colour = (f.dwEffects & CFE_AUTOCOLOR) ? GetSysColor(COLOR_WINDOWTEXT) : f.crTextColor;
                SelectObject(hdc, FontFor(e, e.runs[i]));
                TEXTMETRICA tm{};
                GetTextMetricsA(hdc, &tm);
                lift = v.ascent - tm.tmAscent;  // base lines line up
            }
            bool selected = focused && i >= a && i < b;
            SetTextColor(hdc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : colour);
            // The start is measured from the beginning of the line each time and not added up from
            // the pieces drawn so far.
            int left = ExtentOf(hdc, e, v.shown, l.start, i);
            TextOutA(hdc, x + left, y + lift, v.shown.data() + i, int(j - i));
            i = j;
        }
        // The caret is a bar painted as part of the text, so whatever moves it must invalidate the
        // window for it to show. It appears only with the focus.
        if (focused && e.caret >= l.start && e.caret <= l.end && (i + 1 == v.lines.size() || e.caret < v.lines[i + 1].start)) {
            int cx = x + ExtentOf(hdc, e, v.shown, l.start, e.caret);
            RECT bar{cx, y, cx + 1, y + v.lineHeight};
            FillRect(hdc, &bar, GetSysColorBrush(COLOR_WINDOWTEXT));
        }
    }
    RestoreDC(hdc, saved);
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Self(hwnd);
    if (!w) return 0;
    EditState& e = EditOf(*w);
    // The handlers below index `runs` by text offset. If the text was changed without going
    // through this procedure and the lengths differ, all of it returns to the default format
    // before any message is handled.
    if (e.rich && e.runs.size() != w->text.size()) e.runs.assign(w->text.size(), 0);
    bool readOnly = (w->style & ES_READONLY) != 0;
    switch (message) {
        case WM_NCCREATE:
            // A field that asks for a plain border gets the sunken client edge instead, so the two
            // ways of asking look the same.
            if (!(w->exStyle & WS_EX_CLIENTEDGE) && (w->style & WS_BORDER)) {
                w->style &= ~WS_BORDER;
                w->exStyle |= WS_EX_CLIENTEDGE;
            }
            DefWindowProcA(hwnd, message, wParam, lParam);
            e.caret = e.anchor = w->text.size();
            // The same procedure serves all three edit classes; any class name other than "Edit"
            // switches the rich behaviour on.
            e.rich = strcasecmp(w->cls->name.c_str(), "Edit") != 0;
            if (e.rich) {
                CHARFORMATA& f = e.formats[0];
                f.cbSize = sizeof f;
                f.dwMask = CFM_FACE | CFM_SIZE | CFM_CHARSET | CFM_COLOR;
                f.dwEffects = CFE_AUTOCOLOR;
                f.yHeight = 180;  // 9 points
                f.bCharSet = GB2312_CHARSET;
                std::strcpy(f.szFaceName, "宋体");
                e.runs.assign(w->text.size(), 0);
                e.limit = 32767;
            }
            return TRUE;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            PaintEdit(hwnd, hdc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        case WM_GETDLGCODE: {
            LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
            // A multi-line field with ES_WANTRETURN claims the Return key for itself; otherwise
            // the dialog would use it to press its default button.
            if ((w->style & ES_MULTILINE) && (w->style & ES_WANTRETURN)) {
                auto* m = reinterpret_cast<MSG*>(lParam);
                if (m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
            }
            return code;
        }
        // Replaces everything without ReplaceSelection, so the limit does not apply. The field
        // counts as unmodified afterwards, yet EN_CHANGE is sent, for a rich edit whatever its
        // event mask says.
        case WM_SETTEXT: {
            const char* t = reinterpret_cast<const char*>(lParam);
            w->text = t ? t : "";
            e.runs.assign(e.rich ? w->text.size() : 0, 0);  // new text takes the default format
            e.pending = -1;
            e.caret = e.anchor = 0;
            e.modified = false;
            InvalidateRect(hwnd, nullptr, TRUE);
            Notify(hwnd, EN_CHANGE);
            return TRUE;
        }
        case WM_SETFOCUS:
            InvalidateRect(hwnd, nullptr, FALSE);
            Notify(hwnd, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            InvalidateRect(hwnd, nullptr, FALSE);
            Notify(hwnd, EN_KILLFOCUS);
            return 0;
        case WM_LBUTTONDOWN: {
            bool hadFocus = GetFocus() == hwnd;
            SetFocus(hwnd);
            // Moving the focus notifies the parent, whose handler may have destroyed this control.
            // The state is taken again from the fresh window below for the same reason.
            if (!(w = Self(hwnd))) return 0;
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            EditState& f = EditOf(*w);
            f.pressOnSelection = f.rich && !(wParam & MK_SHIFT) && OnSelection(hwnd, f, p);
            if (!f.pressOnSelection) {
                size_t at = OffsetAt(hwnd, p);
                f.caret = at;
                // Shift extends the selection from the old anchor, but only if the field already
                // had the focus; a first click into it starts a new selection.
                if (!(wParam & MK_SHIFT) || !hadFocus) f.anchor = at;
            }
            // With the capture a drag goes on selecting after the pointer has left the field.
            SetCapture(hwnd);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        }
        case WM_SETCURSOR:
            // a rich edit shows the arrow over its selected text
            if (e.rich && LOWORD(lParam) == HTCLIENT) {
                POINT p{};
                GetCursorPos(&p);
                ScreenToClient(hwnd, &p);
                if (OnSelection(hwnd, e, p)) {
                    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
                    return TRUE;
                }
            }
            return DefWindowProcA(hwnd, message, wParam, lParam);
        case WM_MOUSEMOVE:
            if (e.pressOnSelection) return 0;
            // The caret follows the pointer and the anchor stays where the press was, which makes
            // the range between them the selection.
            if (GetCapture() == hwnd && (wParam & MK_LBUTTON)) {
                size_t at = OffsetAt(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
                if (at != e.caret) {
                    e.caret = at;
                    InvalidateRect(hwnd, nullptr, FALSE);
                }
            }
            return 0;
        case WM_LBUTTONUP:
            if (e.pressOnSelection) {
                e.pressOnSelection = false;
                e.caret = e.anchor = OffsetAt(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            if (GetCapture() == hwnd) ReleaseCapture();
            return 0;
        case WM_LBUTTONDBLCLK: {
            // the word (or the one double-byte character) under the click
            size_t at = OffsetAt(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            const std::string& t = w->text;
            size_t a = at, b = at;
            // A word is letters, digits and underscores. In "ab cd" a double click that gives
            // offset 3 selects 3..5, and one that gives offset 1 selects 0..2.
            auto wordByte = [&](size_t i) { return i < t.size() && (std::isalnum(uint8_t(t[i])) || t[i] == '_'); };
            if (at < t.size() && Lead(t, at)) b = NextChar(t, at);
            else {
                while (a > 0 && wordByte(a - 1) && !Lead(t, PrevChar(t, a))) --a;
                while (wordByte(b)) ++b;
            }
            e.anchor = a;
            e.caret = b;
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        }
        case WM_CHAR: {
            if (readOnly) return 0;
            if (wParam == 1 && GetKeyState(VK_CONTROL) < 0) {  // Ctrl+A: everything
                e.anchor = 0;
                e.caret = w->text.size();
                InvalidateRect(hwnd, nullptr, FALSE);
                return 0;
            }
            // Ctrl with a letter arrives as the letter's place in the alphabet: 3 for C, 22 for V
            // and 24 for X. The state of the Ctrl key is checked as well.
            if (GetKeyState(VK_CONTROL) < 0 && (wParam == 3 || wParam == 22 || wParam == 24)) {
                EditProc(hwnd, wParam == 3 ? WM_COPY : wParam == 22 ? WM_PASTE : WM_CUT, 0, 0);
                return 0;
            }
            uint8_t c = uint8_t(wParam);
            // Must stand before the tests of single characters, because a trail byte can have the
            // value of an ordinary letter. Both bytes go in with one replacement, so the caret
            // never stops between them.
            if (e.pendingLead) {
                std::string pair{e.pendingLead, char(c)};
                e.pendingLead = 0;
                ReplaceSelection(hwnd, pair, true);
                return 0;
            }
            if (c >= 0x81 && c != 0xFF) {  // a lead byte: wait for its trail
                e.pendingLead = char(c);
                return 0;
            }
            if (c == 8) {
                // With nothing selected, Backspace selects the character before the caret and then
                // deletes the selection. That way a double-byte character goes as a whole, and at
                // the start of the text nothing happens.
                if (e.caret == e.anchor && e.caret > 0) e.anchor = PrevChar(w->text, e.caret);
                if (e.caret != e.anchor) ReplaceSelection(hwnd, "", true);
                return 0;
            }
            if (c == 13) {
                if (w->style & ES_MULTILINE) ReplaceSelection(hwnd, "\r\n", true);
                return 0;
            }
            // Control characters have no place in the text, apart from the tab, which is 9.
            if (c < 32 && c != 9) return 0;
            if ((w->style & ES_NUMBER) && (c < '0' || c > '9')) {
                MessageBeep(0);
                return 0;
            }
            std::string s(1, char(c));
            if (w->style & ES_UPPERCASE && c >= 'a' && c <= 'z') s[0] = char(c - 32);
            if (w->style & ES_LOWERCASE && c >= 'A' && c <= 'Z') s[0] = char(c + 32);
            ReplaceSelection(hwnd, s, true);
            return 0;
        }
        case WM_KEYDOWN: {
            bool shift = GetKeyState(VK_SHIFT) < 0;
            // Kept so that a Shift key press that does not move the caret causes no repaint.
            size_t old = e.caret;
            switch (wParam) {
                case VK_LEFT: e.caret = PrevChar(w->text, e.caret); break;
                case VK_RIGHT: e.caret = NextChar(w->text, e.caret); break;
                case VK_HOME:
                case VK_END:
                case VK_UP:
                case VK_DOWN: {
                    std::vector<EditLine> lines = LinesOf(*w);
                    size_t line = 0;
                    for (size_t i = 0; i < lines.size(); ++i)
                        if (e.caret >= lines[i].start) line = i;
                    if (wParam == VK_HOME) e.caret = GetKeyState(VK_CONTROL) < 0 ? 0 : lines[line].start;
                    else if (wParam == VK_END) e.caret = GetKeyState(VK_CONTROL) < 0 ? w->text.size() : lines[line].end;
                    else {
                        // Up on the first line and Down on the last one stay on that line.
                        size_t target = wParam == VK_UP ? (line ? line - 1 : line) : std::min(line + 1, lines.size() - 1);
                        // The column is counted in bytes and not in pixels. Moving from column 8
                        // to a line of 3 bytes goes to that line's end, and Boundary keeps the
                        // caret out of the middle of a double-byte character.
                        size_t column = e.caret - lines[line].start;
                        e.caret = Boundary(w->text, std::min(lines[target].start + column, lines[target].end));
                        if (e.caret < lines[target].start) e.caret = lines[target].start;
                    }
                    break;
                }
                case VK_DELETE:
                    if (readOnly) return 0;
                    // Like Backspace but forwards: the character after the caret is selected and
                    // then deleted. At the end of the text both ends stay equal and nothing is
                    // removed.
                    if (e.caret == e.anchor) e.anchor = NextChar(w->text, e.caret);
                    if (e.caret != e.anchor) ReplaceSelection(hwnd, "", true);
                    return 0;
                default: return 0;
            }
            // Without Shift the anchor follows the caret, which drops the selection; with Shift it
            // stays and the selection grows or shrinks.
            if (!shift) e.anchor = e.caret;
            if (old != e.caret || !shift) InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        }
        case EM_GETSEL: {
            DWORD a = DWORD(std::min(e.caret, e.anchor)), b = DWORD(std::max(e.caret, e.anchor));
            if (wParam) *reinterpret_cast<DWORD*>(wParam) = a;
            if (lParam) *reinterpret_cast<DWORD*>(lParam) = b;
            // The return value has 16 bits for each end; callers with longer texts get full values
            // through the two pointers.
            return MAKELRESULT(a, b);
        }
        case EM_SETSEL: {
            intptr_t a = intptr_t(wParam), b = intptr_t(lParam);
            size_t n = w->text.size();
            // A negative start removes the selection and leaves the caret at its lower end.
            if (a < 0) {
                e.anchor = e.caret = Boundary(w->text, std::min(e.caret, e.anchor));
                return 0;
            }
            size_t sa = size_t(a) > n ? n : size_t(a);
            // A negative end means the end of the text, so 0 and -1 select everything. wParam
            // becomes the anchor and lParam the caret, and either may be the larger one.
            size_t sb = b < 0 || size_t(b) > n ? n : size_t(b);
            e.anchor = Boundary(w->text, sa);
            e.caret = Boundary(w->text, sb);
            if (sb == n) e.caret = n;
            if (sa == n) e.anchor = n;
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        }
        // There is no read-only test here: the program may write into a field that the user cannot
        // edit.
        case EM_REPLACESEL: {
            const char* t = reinterpret_cast<const char*>(lParam);
            ReplaceSelection(hwnd, t ? t : "", true);
            return 0;
        }
        case EM_GETMODIFY: return e.modified;
        case EM_SETMODIFY: e.modified = wParam != 0; return 0;
        // 0 asks for the largest limit and not for an empty field. EM_EXLIMITTEXT answers 0
        // differently, with 32767.
        case EM_LIMITTEXT: e.limit = wParam ? size_t(wParam) : 0x7FFFFFFE; return 0;
        case EM_GETLIMITTEXT: return LRESULT(e.limit);
        case EM_SETREADONLY:
            if (wParam) w->style |= ES_READONLY;
            else w->style &= ~ES_READONLY;
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        case WM_CUT:
        case WM_COPY: {
            size_t a = std::min(e.caret, e.anchor), b = std::max(e.caret, e.anchor);
            // An empty selection leaves the clipboard untouched, and the text of a password field
            // is not given out.
            if (a == b || (w->style & ES_PASSWORD)) return 0;
            std::string sel = w->text.substr(a, b - a);
            // One byte more than the text, for the terminating zero that CF_TEXT requires.
            HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, sel.size() + 1);
            if (mem && OpenClipboard(hwnd)) {
                char* p = static_cast<char*>(GlobalLock(mem));
                std::memcpy(p, sel.c_str(), sel.size() + 1);
                GlobalUnlock(mem);
                EmptyClipboard();
                // From here on the memory belongs to the clipboard and must not be freed; it is
                // freed below only when the clipboard could not be opened.
                SetClipboardData(CF_TEXT, mem);
                CloseClipboard();
            } else if (mem) {
                GlobalFree(mem);
            }
            if (message == WM_CUT && !readOnly) ReplaceSelection(hwnd, "", true);
            return 0;
        }
        case WM_PASTE: {
            if (readOnly || !OpenClipboard(hwnd)) return 0;
            HANDLE mem = GetClipboardData(CF_TEXT);
            std::string text;
            if (mem) {
                const char* p = static_cast<const char*>(GlobalLock(mem));
                size_t size = GlobalSize(mem);
                // The length is bounded by the size of the memory block, in case the data has no
                // terminating zero.
                if (p) text.assign(p, strnlen(p, size));
                GlobalUnlock(mem);
            }
            // The clipboard is closed before the text goes in, because inserting notifies the
            // parent, and its handler may want to open the clipboard itself.
            CloseClipboard();
            if (!text.empty()) ReplaceSelection(hwnd, text, true);
            return 0;
        }
        case WM_CLEAR:
            if (!readOnly) ReplaceSelection(hwnd, "", true);
            return 0;
        // ---- rich edit ----
        case EM_EXGETSEL:
            if (lParam) {
                auto* range = reinterpret_cast<CHARRANGE*>(lParam);
                range->cpMin = LONG(std::min(e.caret, e.anchor));
                range->cpMax = LONG(std::max(e.caret, e.anchor));
            }
            return 0;
        case EM_EXSETSEL: {
            auto* range = reinterpret_cast<const CHARRANGE*>(lParam);
            if (!range) return 0;
            // Goes on as EM_SETSEL with the signs kept, so a cpMax of -1 still means the end of
            // the text.
            return EditProc(hwnd, EM_SETSEL, WPARAM(intptr_t(range->cpMin)), LPARAM(range->cpMax));
        }
        case EM_EXLIMITTEXT: e.limit = lParam ? size_t(lParam) : 32767; return 0;
        case EM_GETCHARFORMAT: {
            auto* f = reinterpret_cast<CHARFORMATA*>(lParam);
            if (!f) return 0;
            // Without SCF_SELECTION the question is about the default format, and the returned
            // mask is the one gathered by Merged.
            if (!(wParam & SCF_SELECTION)) {
                *f = e.formats[0];
                return f->dwMask;
            }
            // the selection's first character, with the parts that differ over it left out
            size_t a = std::min(e.caret, e.anchor), b = std::max(e.caret, e.anchor);
            DWORD all = CFM_FACE | CFM_SIZE | CFM_CHARSET | CFM_COLOR | CFM_OFFSET | CFM_BOLD | CFM_ITALIC |
                        CFM_UNDERLINE | CFM_STRIKEOUT;
            DWORD mask = all;
            // With nothing selected the answer is the format that typing would take here, a
            // pending one included.
            uint16_t first = a == b || a >= e.runs.size() ? InsertionFormat(e, a) : e.runs[a];
            const CHARFORMATA& head = e.formats[first];
            for (size_t i = a + 1; i < b && i < e.runs.size(); ++i) {
                if (e.runs[i] == first) continue;
                const CHARFORMATA& o = e.formats[e.runs[i]];
                if (std::strncmp(o.szFaceName, head.szFaceName, LF_FACESIZE_RE) || o.bPitchAndFamily != head.bPitchAndFamily)
                    mask &= ~CFM_FACE;
                if (o.yHeight != head.yHeight) mask &= ~CFM_SIZE;
                if (o.bCharSet != head.bCharSet) mask &= ~CFM_CHARSET;
                if (o.yOffset != head.yOffset) mask &= ~CFM_OFFSET;
                if (o.crTextColor != head.crTextColor || ((o.dwEffects ^ head.dwEffects) & CFE_AUTOCOLOR)) mask &= ~CFM_COLOR;
                // The exclusive or finds the effects in which the two formats differ, and their
                // mask bits are dropped. If the first character is bold and a later one is not,
                // CFM_BOLD leaves the mask, which tells the caller that the selection is mixed.
                mask &= ~((o.dwEffects ^ head.dwEffects) & (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT));
            }
            *f = head;
            f->cbSize = sizeof *f;
            f->dwMask = mask;
            return mask;
        }
        case EM_SETCHARFORMAT: {
            auto* f = reinterpret_cast<const CHARFORMATA*>(lParam);
            if (!f) return FALSE;
            size_t a = std::min(e.caret, e.anchor), b = std::max(e.caret, e.anchor);
            if (wParam & SCF_ALL) {
                a = 0;
                b = w->text.size();
            }
            if (wParam & (SCF_SELECTION | SCF_ALL)) {
                if (a == b && !(wParam & SCF_ALL)) {  // nothing selected: the format of what is typed next
                    // Runs before any index is taken, because it may renumber the formats. If the
                    // table is full, Intern gives back `at` and typing keeps its present format.
                    Pack(e);
                    uint16_t at = InsertionFormat(e, a);
                    e.pending = Intern(e, Merged(e.formats[at], *f), at);
                    e.pendingAt = a;
                    return TRUE;
                }
                Pack(e);
                // Remembers the new index of each old one, so merging and searching happen once
                // per format and not once per byte: runs of 0, 0, 3, 3 need two searches.
                // Different formats in the selection keep their differences in the parts the
                // change does not name.
                std::vector<int> changed(e.formats.size(), -1);  // old index -> new
                for (size_t i = a; i < b && i < e.runs.size(); ++i) {
                    uint16_t r = e.runs[i];
                    if (r < changed.size() && changed[r] < 0) changed[r] = Intern(e, Merged(e.formats[r], *f), r);
                    if (r < changed.size()) e.runs[i] = uint16_t(changed[r]);
                }
                e.pending = -1;
                // A change of the selection ends here. SCF_ALL goes on to the default format too,
                // as does a call with neither flag, which leaves the runs alone.
                if (!(wParam & SCF_ALL)) {
                    InvalidateRect(hwnd, nullptr, TRUE);
                    return TRUE;
                }
            }
            // the default format: the text that has no format of its own follows it
            e.formats[0] = Merged(e.formats[0], *f);
            // Just the font of format 0 is out of date; the others keep theirs. FontFor makes a
            // new one at the next use.
            if (!e.fonts.empty() && e.fonts[0]) DeleteObject(e.fonts[0]), e.fonts[0] = nullptr;
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case EM_SETBKGNDCOLOR: {
            // Returns the colour that was really in use, which is the system's window colour if
            // that was chosen.
            COLORREF old = e.systemBackground ? GetSysColor(COLOR_WINDOW) : e.background;
            e.systemBackground = wParam != 0;
            e.background = COLORREF(lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return LRESULT(old);
        }
        case EM_SETEVENTMASK: {
            DWORD old = e.eventMask;
            e.eventMask = DWORD(lParam);
            return old;
        }
        case EM_GETEVENTMASK: return e.eventMask;
        case EM_HIDESELECTION: return 0;
        case EM_POSFROMCHAR: {
            // rich edit 1.0: wParam the point, lParam the character; an edit: wParam the character
            size_t index = e.rich ? size_t(lParam) : size_t(wParam);
            // An index past the end gives the position behind the last character.
            index = std::min(index, w->text.size());
            HDC hdc = GetDC(hwnd);
            SelectObject(hdc, e.rich ? FormatFont(e) : FontOf(*w));
            int x = ExtentOf(hdc, e, w->text, 0, index);
            ReleaseDC(hwnd, hdc);
            POINT p{2 + x, 1};
            if (e.rich) {
                if (wParam) *reinterpret_cast<POINT*>(wParam) = p;
                return 0;
            }
            return MAKELRESULT(p.x, p.y);
        }
        case EM_GETTEXTRANGE: {
            auto* range = reinterpret_cast<TEXTRANGEA*>(lParam);
            if (!range || !range->lpstrText) return 0;
            // A negative start counts as 0, a negative end as the end of the text, and an end
            // before the start gives an empty range. The caller's buffer must hold the range and
            // one byte for the terminating zero, which the returned length does not count.
            size_t a = std::min<size_t>(size_t(std::max<LONG>(range->chrg.cpMin, 0)), w->text.size());
            size_t b = range->chrg.cpMax < 0 ? w->text.size() : std::min<size_t>(size_t(range->chrg.cpMax), w->text.size());
            if (b < a) b = a;
            std::memcpy(range->lpstrText, w->text.data() + a, b - a);
            range->lpstrText[b - a] = 0;
            return LRESULT(b - a);
        }
        case EM_STREAMIN: {
            auto* es = reinterpret_cast<EDITSTREAM*>(lParam);
            if (!es || !es->pfnCallback) return 0;
            std::string data;
            BYTE buffer[4096];
            for (;;) {
                LONG done = 0;
                es->dwError = es->pfnCallback(es->dwCookie, buffer, LONG(sizeof buffer), &done);
                // An error or an empty delivery ends the reading. What arrived before it is still
                // put into the control, and the caller finds the error in `dwError`.
                if (es->dwError || done <= 0) break;
                data.append(reinterpret_cast<char*>(buffer), size_t(std::min<LONG>(done, LONG(sizeof buffer))));
                if (data.size() > (size_t(16) << 20)) break;  // no text box holds more
            }
            RtfText parsed;
            // The document starts from the format that typing at the selection would take, and
            // \plain returns to it. This has to be read before the selection is widened to the
            // whole text below.
            if (wParam & SF_RTF) parsed = ParseRtf(data, e.formats[InsertionFormat(e, std::min(e.caret, e.anchor))]);
            std::string text = (wParam & SF_RTF) ? parsed.text : data;
            if (!(wParam & SFF_SELECTION)) {
                e.anchor = 0;
                e.caret = w->text.size();
            }
            // Noted now, because ReplaceSelection moves the caret to the end of what it inserted;
            // the two offsets together then mark the new text.
            size_t start = std::min(e.caret, e.anchor);
            ReplaceSelection(hwnd, text, false);
            if (!(w = Self(hwnd))) return 0;
            // the runs of the document, over what the limit let in
            size_t end = std::min(EditOf(*w).caret, e.runs.size());
            Pack(e);
            for (size_t k = 0; k < parsed.runs.size(); ++k) {
                // A full table gives the default format here, since these characters had no
                // earlier format to keep.
                uint16_t format = Intern(e, parsed.runs[k].second, 0);
                size_t from = start + parsed.runs[k].first;
                // A run ends where the next begins, and the last one at the end of the inserted
                // text. The second test in the loop stops runs whose text the limit cut off.
                size_t to = k + 1 < parsed.runs.size() ? start + parsed.runs[k + 1].first : end;
                for (size_t i = from; i < to && i < end; ++i) e.runs[i] = format;
            }
            Changed(hwnd);
            return LRESULT(end - start);
        }
        case EM_STREAMOUT: {
            auto* es = reinterpret_cast<EDITSTREAM*>(lParam);
            if (!es || !es->pfnCallback) return 0;
            std::string text = w->text;
            std::vector<uint16_t> runs = e.runs;
            if (wParam & SFF_SELECTION) {
                size_t a = std::min(e.caret, e.anchor), b = std::max(e.caret, e.anchor);
                text = text.substr(a, b - a);
                // The runs are cut at the same offsets as the text, so that index i still means
                // the same byte in both.
                runs = b <= runs.size() ? std::vector<uint16_t>(runs.begin() + ptrdiff_t(a), runs.begin() + ptrdiff_t(b))
                                        : std::vector<uint16_t>();
            }
            std::string data = (wParam & SF_RTF) ? TextToRtf(text, runs, e.formats) : text;
            size_t at = 0;
            // Hands the data over in pieces of at most 4096 bytes: 5000 bytes go as 4096 and 904.
            // The callback may take less than it was offered, and the next piece then starts where
            // it stopped. An error or nothing taken ends the loop.
            while (at < data.size()) {
                LONG n = LONG(std::min<size_t>(data.size() - at, 4096)), done = 0;
                es->dwError = es->pfnCallback(es->dwCookie, reinterpret_cast<LPBYTE>(data.data() + at), n, &done);
                if (es->dwError || done <= 0) break;
                at += size_t(std::min(done, n));
            }
            // Counts the bytes the callback accepted, which for RTF includes the control words.
            return LRESULT(at);
        }
        default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK DialogClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefDlgProcA(hwnd, message, wParam, lParam);
}

}  // namespace

// CS_GLOBALCLASS is added to every class registered here, so that windows of it can be created by
// any module and not just by the one that registered it.
void RegisterControlClass(const char* name, WNDPROC proc, UINT style, HCURSOR cursor, HBRUSH background, int extra) {
    WNDCLASSA wc{};
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extra;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    RegisterClassA(&wc);
}

void RegisterSystemClasses() {
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    RegisterControlClass("#32770", DialogClassProc, CS_SAVEBITS | CS_DBLCLKS, arrow, nullptr, 24);
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive, which ButtonProc treats as a second
    // press and EditProc uses to select a word. The control classes registered here have no
    // background brush, because their procedures fill the background while painting.
    RegisterControlClass("Button", ButtonProc, CS_DBLCLKS, arrow, nullptr);
    RegisterControlClass("Static", StaticProc, 0, arrow, nullptr);
    RegisterControlClass("Edit", EditProc, CS_DBLCLKS, LoadCursorA(nullptr, IDC_IBEAM), nullptr);
    // Both rich edit names lead to the procedure of the plain edit, which looks at the class name
    // when the window is created and turns the rich features on.
    RegisterControlClass(RICHEDIT_CLASSA, EditProc, CS_DBLCLKS, LoadCursorA(nullptr, IDC_IBEAM), nullptr);
    RegisterControlClass(RICHEDIT_CLASS10A, EditProc, CS_DBLCLKS, LoadCursorA(nullptr, IDC_IBEAM), nullptr);
    RegisterListClasses();
    RegisterScrollClasses();
    RegisterTreeClass();
    RegisterListViewClass();
    RegisterToolBarClass();
}

}  // namespace user

// Dialogs: windows built from compiled templates, the dialog class's default handling,
// modal loops, keyboard navigation and the dialog item helpers.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/win/display.h"
#include "platform/win/kernel.h"
#include "platform/win/template_format.h"
#include "platform/win/user_internal.h"

namespace user {

// Builds dialog windows from binary templates and runs them, modal or modeless, on top of the
// ordinary window calls. CreateFromTemplate parses the bytes, sizes the frame from the font, makes
// the window and then its controls, and hangs a DialogInfo on the window that later calls look up
// by handle. DefDlgProcA offers a message to the dialog procedure first and falls back to default
// handling. RunModal pumps messages through IsDialogMessageA, which turns Tab, arrows, Return and
// Escape into focus moves and commands, until EndDialog sets the ended flag. The item helpers
// reach controls by id through GetDlgItem.
struct DialogInfo {
    DLGPROC proc = nullptr;
    // The value DefDlgProcA returns for most messages the procedure handled; the procedure sets it
    // through DWLP_MSGRESULT.
    LONG_PTR msgResult = 0;
    LONG_PTR user = 0;
    INT_PTR result = 0;
    // Set by EndDialog and polled by RunModal; the window itself may still exist while this is
    // true.
    bool ended = false;
    bool modal = false;
    // The id Return presses when the focus is not on a push button.
    int defaultId = IDOK;
    HFONT font = nullptr;
    // True when the font was made from the template, so DestroyDialogInfo must delete it.
    bool ownsFont = false;
    // Pixels per 4 horizontal and per 8 vertical dialog units, kept for MapDialogRect.
    int baseX = 6;
    int baseY = 13;
    // The control that gets the focus back when the dialog is next focused; it may have been
    // destroyed since, so users test it with IsWindow.
    HWND savedFocus = nullptr;
};

// The font goes before the reset, because the reset drops the last record of who owns it here.
void DestroyDialogInfo(Window& w) {
    if (w.dialog && w.dialog->ownsFont && w.dialog->font) DeleteObject(w.dialog->font);
    w.dialog.reset();
}

// Reads a dialog slot and, if set is true, replaces it; the old value is returned in both cases.
// The window must already have its DialogInfo. An index outside the three slots changes nothing
// and gives 0.
LONG_PTR DialogLong(Window& w, int index, bool set, LONG_PTR value) {
    DialogInfo& d = *w.dialog;
    LONG_PTR old = 0;
    if (index == DWLP_MSGRESULT) {
        old = d.msgResult;
        if (set) d.msgResult = value;
    } else if (index == DWLP_DLGPROC) {
        old = reinterpret_cast<LONG_PTR>(d.proc);
        if (set) d.proc = reinterpret_cast<DLGPROC>(value);
    } else if (index == DWLP_USER) {
        old = d.user;
        if (set) d.user = value;
    }
    return old;
}

namespace {

// Null both for a dead handle and for a window that is not a dialog, so one test covers both.
DialogInfo* InfoOf(HWND hwnd) {
    Window* w = Find(hwnd);
    return w ? w->dialog.get() : nullptr;
}

// Positions and sizes are still in dialog units here; CreateFromTemplate converts them once the
// font is known.
struct ParsedControl {
    int32_t id;
    uint32_t style, exStyle;
    int16_t x, y, cx, cy;
    std::string cls, text;
};

struct ParsedDialog {
    uint32_t style, exStyle;
    int16_t x, y, cx, cy;
    uint16_t pointSize, weight;
    std::string caption, font, menu, cls;
    std::vector<ParsedControl> controls;
};

// Reads the fields in their stored order, so the order of these calls is the format. The first
// failed read stops the chain and returns false, possibly with d partly filled; the caller must
// then discard it.
bool Parse(const uint8_t* data, size_t size, ParsedDialog* d) {
    TemplateReader r(data, size);
    uint16_t count;
    if (!r.Magic(kDialogMagic) || !r.U32(&d->style) || !r.U32(&d->exStyle) || !r.I16(&d->x) || !r.I16(&d->y) ||
        !r.I16(&d->cx) || !r.I16(&d->cy) || !r.U16(&d->pointSize) || !r.U16(&d->weight) || !r.Str(&d->caption) ||
        !r.Str(&d->font) || !r.Str(&d->menu) || !r.Str(&d->cls) || !r.U16(&count))
        return false;
    for (uint16_t i = 0; i < count; ++i) {
        ParsedControl c;
        uint32_t id;
        if (!r.U32(&id) || !r.U32(&c.style) || !r.U32(&c.exStyle) || !r.I16(&c.x) || !r.I16(&c.y) || !r.I16(&c.cx) ||
            !r.I16(&c.cy) || !r.Str(&c.cls) || !r.Str(&c.text))
            return false;
        // The id is stored unsigned but used signed, so 0xFFFFFFFF becomes -1, the usual id of
        // labels nobody looks up.
        c.id = int32_t(id);
        d->controls.push_back(std::move(c));
    }
    return true;
}

// Multiplies in 64 bits so that the product cannot overflow before the division, which drops the
// fraction. With a base of 13, a height of 14 units gives 14 * 13 / 8 = 22 pixels.
int Mul(int v, int base, int div) { return int(int64_t(v) * base / div); }

// Measures the average letter width and the height of the font, or of the default GUI font when
// font is null. The 52 letters divided by 26 give twice the average, and adding 1 before halving
// rounds it: 338 pixels give 13, then 14 / 2 = 7. Failed measurements fall back to 6 and 13.
void BaseUnits(HFONT font, int* bx, int* by) {
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, font ? font : DefaultGuiFont());
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE s{0, 0};
    GetTextExtentPoint32A(hdc, alphabet, 52, &s);
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    // The old font goes back in before the DC is released, so the caller can delete its font
    // later.
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    *bx = s.cx > 0 ? (s.cx / 26 + 1) / 2 : 6;
    *by = tm.tmHeight > 0 ? tm.tmHeight : 13;
}

// Child order is tab order; hidden and disabled controls are passed over. Null means there is
// nothing to focus.
HWND FirstTabStop(HWND dialog) {
    Window* d = Find(dialog);
    if (!d) return nullptr;
    for (HWND k : d->children) {
        Window* c = Find(k);
        if (c && (c->style & WS_TABSTOP) && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED)) return k;
    }
    return nullptr;
}

// Returns null if parsing or window creation fails, or if the dialog is destroyed while it is
// being set up. A modal dialog is built the same way as a modeless one; the flag is recorded for
// EndDialog and affects which focus is remembered.
HWND CreateFromTemplate(HINSTANCE instance, const uint8_t* data, size_t size, HWND parent, DLGPROC proc, LPARAM param,
                        bool modal) {
    ParsedDialog t;
    if (!data || !Parse(data, size, &t)) {
        std::fprintf(stderr, "[dialog] the template does not parse\n");
        return nullptr;
    }
    HFONT font = nullptr;
    bool ownsFont = false;
    if (!t.font.empty()) {
        // Points become pixels at 96 per inch, so 9 points give 12. The negative sign asks
        // CreateFontA for character height rather than cell height. A point size of 0 is raised to
        // 1, since a height of 0 would mean a default size.
        int height = -Mul(std::max<int>(t.pointSize, 1), 96, 72);
        font = CreateFontA(height, 0, 0, 0, t.weight ? t.weight : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                           t.font.c_str());
        ownsFont = font != nullptr;
    }
    int bx, by;
    BaseUnits(font, &bx, &by);
    DWORD style = t.style;
    bool child = (style & WS_CHILD) != 0;
    DWORD visible = style & WS_VISIBLE;
    // The window is made hidden and shown at the end, so the user does not see controls appear one
    // by one and WM_INITDIALOG can still change them.
    style &= ~WS_VISIBLE;
    RECT r{0, 0, Mul(t.cx, bx, 4), Mul(t.cy, by, 8)};
    HMENU menu = nullptr;
    if (!t.menu.empty() && !child) {
        char* end = nullptr;
        long id = std::strtol(t.menu.c_str(), &end, 10);
        // A string that is wholly a number from 1 to 65535 selects a menu by integer id; anything
        // else is a name. "12" loads resource 12, while "12a" stops the conversion at the letter
        // and is looked up as text.
        menu = LoadMenuA(instance, (end && !*end && id > 0 && id < 65536) ? MAKEINTRESOURCEA(id) : t.menu.c_str());
    }
    // The template gives the client size, but CreateWindowExA wants the whole window. This
    // stand-alone Window carries the style and menu so the border widths can be computed before a
    // real window exists.
    Window probe;
    probe.style = style;
    probe.exStyle = t.exStyle;
    probe.menu = menu;
    probe.rect = RECT{0, 0, 1 << 20, 1 << 20};
    RECT in = NonClientInsets(probe);
    int width = r.right + in.left + in.right, height = r.bottom + in.top + in.bottom;
    int x = Mul(t.x, bx, 4), y = Mul(t.y, by, 8);
    // A child dialog keeps its position relative to its parent's client area; the others need
    // screen coordinates.
    if (!child) {
        RECT ownerRect{0, 0, 0, 0};
        SIZE screen = TheDisplay().ScreenSize();
        if (parent && IsWindow(parent)) {
            GetWindowRect(GetAncestor(parent, GA_ROOT), &ownerRect);
        } else {
            ownerRect = RECT{0, 0, screen.cx, screen.cy};
        }
        // Centres over the owner's top-level window, or over the screen without an owner. An owner
        // from 100 to 900 and a width of 300 give x = 100 + (800 - 300) / 2 = 350.
        if (t.style & DS_CENTER) {
            x = ownerRect.left + (ownerRect.right - ownerRect.left - width) / 2;
            y = ownerRect.top + (ownerRect.bottom - ownerRect.top - height) / 2;
        } else if (!(t.style & DS_ABSALIGN)) {
            POINT o{0, 0};
            if (parent && IsWindow(parent)) ClientToScreen(GetAncestor(parent, GA_ROOT), &o);
            x += o.x;
            y += o.y;
        }
    }
    const char* cls = t.cls.empty() ? "#32770" : t.cls.c_str();
    HWND dialog = CreateWindowExA(t.exStyle, cls, t.caption.c_str(), style, x, y, width, height, parent,
                                  child ? nullptr : menu, instance, nullptr);
    if (!dialog) {
        // No DialogInfo exists yet to own the font, and no window took the menu, so both are
        // released by hand.
        if (ownsFont) DeleteObject(font);
        if (menu) DestroyMenu(menu);
        return nullptr;
    }
    Window* w = Find(dialog);
    // Attached after CreateWindowExA returns, so DefDlgProcA finds no record during creation and
    // the dialog procedure first hears messages from here on.
    w->dialog = std::make_shared<DialogInfo>();
    DialogInfo* info = w->dialog.get();
    info->proc = proc;
    info->modal = modal;
    info->font = font;
    info->ownsFont = ownsFont;
    info->baseX = bx;
    info->baseY = by;
    for (const ParsedControl& c : t.controls) {
        // Controls are forced to be children whatever the template says; WS_POPUP would contradict
        // that.
        DWORD cs = (c.style | WS_CHILD) & ~WS_POPUP;
        HWND ctl = CreateWindowExA(c.exStyle, c.cls.c_str(), c.text.c_str(), cs, Mul(c.x, bx, 4), Mul(c.y, by, 8),
                                   Mul(c.cx, bx, 4), Mul(c.cy, by, 8), dialog,
                                   reinterpret_cast<HMENU>(intptr_t(c.id)), instance, nullptr);
        // Creating a control sends messages that may destroy the dialog, after which info must not
        // be touched.
        if (!IsWindow(dialog)) return nullptr;
        if (!ctl) {
            std::fprintf(stderr, "[dialog] control %d of class %s could not be made\n", c.id, c.cls.c_str());
            // A control that cannot be made is reported and left out, and the rest of the dialog
            // still comes up.
            continue;
        }
        Send(ctl, WM_SETFONT, reinterpret_cast<WPARAM>(font ? font : DefaultGuiFont()), FALSE);
        Window* cw = Find(ctl);
        // A default push button in the template sets the default id; if there are several, the
        // last one wins.
        if (cw && (cw->cls->name == "Button" || cw->cls->name == "button") &&
            (cw->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            info->defaultId = c.id;
    }
    HWND first = FirstTabStop(dialog);
    // The procedure runs once the controls exist, so it can fill them in. A zero answer means it
    // chose the focus itself, and the code below then leaves the focus alone.
    LRESULT focus = proc ? Send(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) : TRUE;
    if (!IsWindow(dialog)) return nullptr;
    if (focus) {
        // Looked up again because the procedure may have hidden, disabled or destroyed the earlier
        // choice.
        first = FirstTabStop(dialog);
        // A modal dialog without WS_VISIBLE is not shown here, so its first control is remembered
        // for RunModal.
        if (first && (visible || modal)) info->savedFocus = first;
    }
    if (visible) {
        ShowWindow(dialog, SW_SHOW);
        if (focus && first && IsWindow(first)) SetFocus(first);
    }
    return IsWindow(dialog) ? dialog : nullptr;
}

// Disables the owner's top-level window, pumps messages until the dialog ends, then destroys it
// and returns its result. If the window vanishes without EndDialog, or GetMessageA fails, the
// result is -1.
INT_PTR RunModal(HWND dialog, HWND owner) {
    HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    // An owner that was already disabled, say by an outer modal dialog, must stay disabled
    // afterwards, so its state is noted first.
    bool reenable = top && IsWindowEnabled(top);
    if (reenable) EnableWindow(top, FALSE);
    DialogInfo* info = InfoOf(dialog);
    // EndDialog may have been called during WM_INITDIALOG; the dialog is then neither shown nor
    // pumped.
    if (info && !info->ended) {
        ShowWindow(dialog, SW_SHOW);
        if (info->savedFocus && IsWindow(info->savedFocus)) SetFocus(info->savedFocus);
    }
    MSG msg;
    bool quit = false;
    int quitCode = 0;
    // The record is looked up anew on each pass, because the message just dispatched may have
    // destroyed the dialog.
    while ((info = InfoOf(dialog)) && !info->ended) {
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) {
            quit = got == 0;
            quitCode = int(msg.wParam);
            break;
        }
        // Messages for other windows of the thread are refused there and dispatched here, so those
        // windows keep working.
        if (!IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    info = InfoOf(dialog);
    // Read before DestroyWindow, while the record can still be found. A result given to EndDialog
    // takes precedence over a quit message, which otherwise counts as IDCANCEL.
    INT_PTR result = info && info->ended ? info->result : (quit ? IDCANCEL : -1);
    // The owner is enabled before the dialog goes away, so that activation can return to it rather
    // than to another application.
    if (reenable && IsWindow(top)) EnableWindow(top, TRUE);
    if (IsWindow(dialog)) DestroyWindow(dialog);
    if (top && IsWindow(top)) SetActiveWindow(top);
    // This loop consumed the quit message; it is posted again with its code so that the outer loop
    // ends too.
    if (quit) PostQuitMessage(quitCode);
    return result;
}

// Steps through the usable children in either direction and wraps at the ends. With three of them,
// going back from index 0 gives (0 + 3 - 1) % 3 = 2; adding n keeps the unsigned index from going
// below zero. A start that is null or not usable begins at the first or last one.
HWND NextInOrder(HWND dialog, HWND from, bool previous, bool tabStopsOnly) {
    Window* d = Find(dialog);
    if (!d || d->children.empty()) return nullptr;
    std::vector<HWND> usable;
    for (HWND k : d->children) {
        Window* c = Find(k);
        if (c && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED) && (!tabStopsOnly || (c->style & WS_TABSTOP)))
            usable.push_back(k);
    }
    if (usable.empty()) return nullptr;
    auto it = std::find(usable.begin(), usable.end(), from);
    if (it == usable.end()) return previous ? usable.back() : usable.front();
    size_t i = size_t(it - usable.begin());
    size_t n = usable.size();
    return usable[previous ? (i + n - 1) % n : (i + 1) % n];
}

// The group of a control: from the control with WS_GROUP at or before it to the next WS_GROUP.
std::vector<HWND> GroupOf(HWND dialog, HWND control) {
    Window* d = Find(dialog);
    std::vector<HWND> group;
    if (!d) return group;
    auto it = std::find(d->children.begin(), d->children.end(), control);
    if (it == d->children.end()) return group;
    auto start = it;
    // Walks back to the control that opens the group; if none has WS_GROUP, the group starts at
    // the first child.
    while (start != d->children.begin()) {
        Window* c = Find(*start);
        if (c && (c->style & WS_GROUP)) break;
        --start;
    }
    for (auto k = start; k != d->children.end(); ++k) {
        Window* c = Find(*k);
        // The opening control has WS_GROUP itself, hence the exception for start.
        if (k != start && c && (c->style & WS_GROUP)) break;
        group.push_back(*k);
    }
    return group;
}

// Focus can sit deeper than the dialog's own controls, such as in the edit field of a combo box,
// while navigation works on direct children. Gives null for the dialog itself and for windows
// outside it.
HWND ControlOf(HWND dialog, HWND hwnd) {
    // the dialog's direct child that holds hwnd
    while (hwnd && GetParent(hwnd) != dialog) {
        hwnd = GetParent(hwnd);
        if (!IsChild(dialog, hwnd)) return nullptr;
    }
    return hwnd;
}

// A disabled button blocks the command, but a missing one does not: Return then still reports its
// id, with a null handle.
void Press(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button)) return;
    Send(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

bool IsPushButton(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || strcasecmp(w->cls->name.c_str(), "Button") != 0) return false;
    DWORD type = w->style & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW;
}

}  // namespace

// True means the key is used up and must not be translated or dispatched. The focused control is
// asked first, through WM_GETDLGCODE, which keys it wants for itself.
bool HandleDialogKey(HWND dialog, MSG* msg) {
    if (msg->message != WM_KEYDOWN && msg->message != WM_CHAR) return false;
    HWND focus = GetFocus();
    LRESULT code = focus ? Send(focus, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)) : 0;
    // The query runs control code that may have destroyed the dialog; true keeps the caller from
    // dispatching further.
    if (!IsWindow(dialog)) return true;
    if (msg->message == WM_CHAR) {
        // the characters of keys the dialog took are not typed
        return (msg->wParam == 9 && !(code & (DLGC_WANTTAB | DLGC_WANTMESSAGE | DLGC_WANTCHARS)));
    }
    switch (msg->wParam) {
        case VK_TAB: {
            if (code & (DLGC_WANTTAB | DLGC_WANTMESSAGE)) return false;
            HWND from = ControlOf(dialog, focus);
            HWND next = NextInOrder(dialog, from, GetKeyState(VK_SHIFT) < 0, true);
            if (next) {
                SetFocus(next);
                // Tabbing into an edit control selects its whole text, so typing replaces it.
                if (Send(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) Send(next, EM_SETSEL, 0, -1);
            }
            return true;
        }
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN: {
            if (code & (DLGC_WANTARROWS | DLGC_WANTMESSAGE)) return false;
            HWND from = ControlOf(dialog, focus);
            if (!from) return false;
            bool previous = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
            HWND next = GetNextDlgGroupItem(dialog, from, previous);
            if (next && next != from) {
                SetFocus(next);
                // Moving by arrow onto a radio button also clicks it, so selection follows the
                // focus.
                if (Send(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) Send(next, BM_CLICK, 0, 0);
            }
            return true;
        }
        case VK_RETURN: {
            if (code & DLGC_WANTMESSAGE) return false;
            HWND from = ControlOf(dialog, focus);
            if (from && IsPushButton(from)) {
                Press(dialog, GetDlgCtrlID(from));
            } else {
                LRESULT def = Send(dialog, DM_GETDEFID, 0, 0);
                // The high word tells whether the low word holds an id; without it Return means
                // IDOK.
                Press(dialog, HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK);
            }
            return true;
        }
        case VK_ESCAPE: {
            if (code & DLGC_WANTMESSAGE) return false;
            Send(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
            return true;
        }
        default: return false;
    }
}

}  // namespace user

using namespace user;

// The window procedure behind dialogs. A nonzero answer from the dialog procedure ends the
// handling, but what is returned then depends on the message.
LRESULT WINAPI DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogInfo* info = InfoOf(dialog);
    if (info && info->proc) {
        // Cleared first, so that a handled message does not return a value left from an earlier
        // one.
        info->msgResult = 0;
        INT_PTR handled = info->proc(dialog, message, wParam, lParam);
        if (!IsWindow(dialog)) return 0;
        // The procedure can run arbitrary code, so the record is fetched again before use.
        info = InfoOf(dialog);
        switch (message) {
            // These messages return the procedure's own answer, such as a brush, instead of
            // msgResult.
            case WM_CTLCOLORMSGBOX:
            case WM_CTLCOLOREDIT:
            case WM_CTLCOLORLISTBOX:
            case WM_CTLCOLORBTN:
            case WM_CTLCOLORDLG:
            case WM_CTLCOLORSCROLLBAR:
            case WM_CTLCOLORSTATIC:
            case WM_INITDIALOG:
                if (handled) return handled;
                break;
            default:
                if (handled) return info ? info->msgResult : 0;
                break;
        }
    }
    switch (message) {
        case WM_ERASEBKGND: {
            HDC hdc = reinterpret_cast<HDC>(wParam);
            // Sent to the dialog itself, so its procedure can supply the background brush; the
            // button face colour is used otherwise.
            HBRUSH b = reinterpret_cast<HBRUSH>(Send(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
            if (!b) b = GetSysColorBrush(COLOR_BTNFACE);
            RECT r;
            GetClientRect(dialog, &r);
            FillRect(hdc, &r, b);
            return 1;
        }
        case WM_CLOSE:
            // Closing is reported as Cancel and destroys nothing here; the procedure decides
            // whether to end the dialog.
            Send(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
            return 0;
        case WM_SETFOCUS:
            // The dialog passes the focus on to a control: the remembered one if it still lives
            // inside the dialog, else the first tab stop.
            if (info && info->savedFocus && IsWindow(info->savedFocus) && IsChild(dialog, info->savedFocus))
                SetFocus(info->savedFocus);
            else if (HWND first = FirstTabStop(dialog))
                SetFocus(first);
            return 0;
        case WM_ACTIVATE:
            // Remembers the focused control on deactivation, for WM_SETFOCUS to restore.
            if (LOWORD(wParam) == WA_INACTIVE && info) {
                HWND f = GetFocus();
                if (f && IsChild(dialog, f)) info->savedFocus = f;
            }
            return 0;
        case DM_GETDEFID: return info ? MAKELRESULT(info->defaultId, DC_HASDEFID) : 0;
        case DM_SETDEFID:
            if (info) info->defaultId = int(wParam);
            return TRUE;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(info ? info->font : nullptr);
        default: return DefWindowProcA(dialog, message, wParam, lParam);
    }
}

HWND WINAPI CreateDialogIndirectParamA(HINSTANCE instance, const void* tmpl, HWND parent, DLGPROC proc, LPARAM param) {
    return CreateFromTemplate(instance, static_cast<const uint8_t*>(tmpl), 1 << 20, parent, proc, param, false);
}

HWND WINAPI CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
    DWORD size = 0;
    const uint8_t* data = FindResourceData(instance, name, RT_DIALOG, &size);
    if (!data) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return CreateFromTemplate(instance, data, size, parent, proc, param, false);
}

// Returns -1 when no dialog could be made; otherwise blocks until it ends and gives the value
// passed to EndDialog.
INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE instance, const void* tmpl, HWND parent, DLGPROC proc, LPARAM param) {
    HWND d = CreateFromTemplate(instance, static_cast<const uint8_t*>(tmpl), 1 << 20, parent, proc, param, true);
    if (!d) return -1;
    return RunModal(d, parent);
}

INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
    DWORD size = 0;
    const uint8_t* data = FindResourceData(instance, name, RT_DIALOG, &size);
    if (!data) return -1;
    HWND d = CreateFromTemplate(instance, data, size, parent, proc, param, true);
    if (!d) return -1;
    return RunModal(d, parent);
}

// Records the result and lets RunModal destroy the window, so a procedure can return normally
// after calling it. For a modeless dialog just the flags are set and the window stays until it is
// destroyed by its user.
BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) {
    DialogInfo* info = InfoOf(dialog);
    if (!info) return FALSE;
    info->result = result;
    info->ended = true;
    if (info->modal) {
        // Hidden at once, since the loop may need a while to notice the flag.
        ShowWindow(dialog, SW_HIDE);
        // wakes the modal loop, which may be waiting for input that will not come
        PostMessageA(dialog, WM_NULL, 0, 0);
    }
    return TRUE;
}

// True means the message was dealt with, by the keyboard handling or by dispatch, and the caller
// must not dispatch it again.
BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG msg) {
    if (!msg || !IsWindow(dialog)) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    if (HandleDialogKey(dialog, msg)) return TRUE;
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}

// Searches direct children; if ids repeat, the first in child order is found.
HWND WINAPI GetDlgItem(HWND dialog, int id) {
    Window* d = Find(dialog);
    if (!d) return nullptr;
    for (HWND k : d->children) {
        Window* c = Find(k);
        if (c && int(c->id) == id) return k;
    }
    return nullptr;
}

LRESULT WINAPI SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND item = GetDlgItem(dialog, id);
    return item ? Send(item, message, wParam, lParam) : 0;
}

BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowTextA(item, text) : FALSE;
}

UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        // A missing control leaves an empty string instead of old buffer contents.
        if (buffer && size > 0) buffer[0] = 0;
        return 0;
    }
    return UINT(GetWindowTextA(item, buffer, size));
}

BOOL WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The longest text, "-2147483648", takes 12 bytes with its terminator.
    char text[16];
    if (isSigned) std::snprintf(text, sizeof text, "%d", int(value));
    else std::snprintf(text, sizeof text, "%u", value);
    return SetDlgItemTextA(dialog, id, text);
}

// Parses the control's text strictly: blanks around the number are allowed, other characters are
// not. Failure returns 0, so ok is needed to tell it from a real zero.
UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL* ok, BOOL isSigned) {
    if (ok) *ok = FALSE;
    HWND item = GetDlgItem(dialog, id);
    if (!item) return 0;
    std::string text(size_t(std::max(GetWindowTextLengthA(item), 0)) + 1, '\0');
    GetWindowTextA(item, text.data(), int(text.size()));
    text.resize(std::strlen(text.c_str()));
    size_t a = text.find_first_not_of(" \t"), b = text.find_last_not_of(" \t");
    if (a == std::string::npos) return 0;
    text = text.substr(a, b - a + 1);
    size_t i = 0;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        if (text[0] == '-') {
            if (!isSigned) return 0;
            negative = true;
        }
        i = 1;
    }
    if (i >= text.size()) return 0;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        v = v * 10 + (text[i] - '0');
        // Checked after each digit, so v is at most 4294967295 before the next step and cannot
        // overflow 64 bits.
        if (v > int64_t(UINT_MAX)) return 0;
    }
    if (negative) v = -v;
    // The range is tested after the sign is applied, so "-2147483648" passes and "2147483648" does
    // not.
    if (isSigned && (v < INT_MIN || v > INT_MAX)) return 0;
    if (ok) *ok = TRUE;
    // Negative values come back as their 32-bit pattern: -5 is returned as 4294967291, to be cast
    // to int.
    return UINT(uint32_t(int64_t(v)));
}

BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) return FALSE;
    Send(item, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    return item ? UINT(Send(item, BM_GETCHECK, 0, 0)) : 0;
}

// Both ends are included, and ids without a control are skipped.
BOOL WINAPI CheckRadioButton(HWND dialog, int first, int last, int check) {
    for (int id = first; id <= last; ++id) {
        HWND item = GetDlgItem(dialog, id);
        if (item) Send(item, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
        // Leaves before ++id would overflow.
        if (id == INT_MAX) break;
    }
    return TRUE;
}

HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    return NextInOrder(dialog, control, previous, true);
}

// Gives back the control itself when it is hidden, disabled or not a child, or is alone in its
// group; HandleDialogKey takes that as no move.
HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> group = GroupOf(dialog, control);
    std::vector<HWND> usable;
    for (HWND k : group) {
        Window* c = Find(k);
        if (c && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED)) usable.push_back(k);
    }
    auto it = std::find(usable.begin(), usable.end(), control);
    if (usable.empty() || it == usable.end()) return control;
    size_t i = size_t(it - usable.begin()), n = usable.size();
    return usable[previous ? (i + n - 1) % n : (i + 1) % n];
}

// With base units 6 and 13, a right edge of 40 becomes 60 and a bottom of 16 becomes 26.
BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect) {
    DialogInfo* info = InfoOf(dialog);
    if (!info || !rect) return FALSE;
    rect->left = Mul(rect->left, info->baseX, 4);
    rect->right = Mul(rect->right, info->baseX, 4);
    rect->top = Mul(rect->top, info->baseY, 8);
    rect->bottom = Mul(rect->bottom, info->baseY, 8);
    return TRUE;
}

// Uses the default GUI font, so the values can differ from those of a dialog with its own font.
LONG WINAPI GetDialogBaseUnits() {
    int bx, by;
    BaseUnits(nullptr, &bx, &by);
    return MAKELONG(bx, by);
}

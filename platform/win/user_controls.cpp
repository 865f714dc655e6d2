// The standard window classes the platform registers: the dialog class, buttons, edit
// fields and statics, in one plain look of ours.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win/kernel.h"
#include "platform/win/richedit.h"
#include "platform/win/user_internal.h"

namespace user {
namespace {

Window* Self(HWND hwnd) { return Find(hwnd); }

void Notify(HWND hwnd, UINT code) {
    Window* w = Self(hwnd);
    if (!w || !w->IsChild()) return;
    Send(w->parent, WM_COMMAND, MAKEWPARAM(UINT(w->id), code), reinterpret_cast<LPARAM>(hwnd));
}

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
    UINT check = BST_UNCHECKED;
    bool pushed = false;
    bool tracking = false;
    HANDLE image = nullptr;
};

ButtonState& ButtonOf(Window& w) {
    if (!w.control) w.control = std::make_shared<ButtonState>();
    return *static_cast<ButtonState*>(w.control.get());
}

DWORD TypeOf(const Window& w) { return w.style & BS_TYPEMASK; }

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
        if (k != start && c && (c->style & WS_GROUP)) break;
        if (*k == hwnd || !c || strcasecmp(c->cls->name.c_str(), "Button") != 0) continue;
        DWORD t = TypeOf(*c);
        if (t == BS_AUTORADIOBUTTON || t == BS_RADIOBUTTON) Send(*k, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

void Clicked(HWND hwnd) {
    Window* w = Self(hwnd);
    if (!w) return;
    ButtonState& s = ButtonOf(*w);
    switch (TypeOf(*w)) {
        case BS_AUTOCHECKBOX: Send(hwnd, BM_SETCHECK, s.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0); break;
        case BS_AUTO3STATE: Send(hwnd, BM_SETCHECK, (s.check + 1) % 3, 0); break;
        case BS_AUTORADIOBUTTON:
            Send(hwnd, BM_SETCHECK, BST_CHECKED, 0);
            UncheckGroupSiblings(hwnd);
            break;
        default: break;
    }
    Notify(hwnd, BN_CLICKED);
}

void PaintButton(HWND hwnd, HDC hdc) {
    Window* w = Self(hwnd);
    ButtonState& s = ButtonOf(*w);
    RECT r;
    GetClientRect(hwnd, &r);
    DWORD type = TypeOf(*w);
    bool enabled = !(w->style & WS_DISABLED);
    bool focused = GetFocus() == hwnd;
    if (type == BS_OWNERDRAW) {
        DRAWITEMSTRUCT di{ODT_BUTTON, UINT(w->id), 0, ODA_DRAWENTIRE,
                          UINT((s.pushed ? ODS_SELECTED : 0) | (enabled ? 0 : ODS_DISABLED) | (focused ? ODS_FOCUS : 0)),
                          hwnd, hdc, r, 0};
        if (w->IsChild()) Send(w->parent, WM_DRAWITEM, WPARAM(w->id), reinterpret_cast<LPARAM>(&di));
        return;
    }
    HBRUSH back = ColourFromParent(hwnd, hdc, WM_CTLCOLORBTN);
    if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) back = ColourFromParent(hwnd, hdc, WM_CTLCOLORSTATIC);
    // a group box is drawn over the controls it holds: only its frame and label are painted
    if (type != BS_GROUPBOX) FillRect(hdc, &r, back ? back : GetSysColorBrush(COLOR_BTNFACE));
    SelectObject(hdc, FontOf(*w));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    const std::string& text = w->text;
    if (type == BS_GROUPBOX) {
        RECT frame{r.left, r.top + 6, r.right, r.bottom};
        DrawEdge(hdc, &frame, EDGE_ETCHED, BF_RECT);
        SIZE size{0, 0};
        if (!text.empty()) GetTextExtentPoint32A(hdc, text.data(), int(text.size()), &size);
        RECT label{r.left + 8, r.top, r.left + 12 + size.cx, r.top + 14};
        if (!text.empty()) {
            FillRect(hdc, &label, back ? back : GetSysColorBrush(COLOR_BTNFACE));
            DrawTextA(hdc, text.c_str(), -1, &label, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        }
        return;
    }
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || (w->style & BS_PUSHLIKE)) {
        bool down = s.pushed || s.check == BST_CHECKED;
        RECT face = r;
        if (type == BS_DEFPUSHBUTTON) {
            FrameRect(hdc, &face, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            InflateRect(&face, -1, -1);
        }
        DrawEdge(hdc, &face, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE);
        RECT label = face;
        if (down) OffsetRect(&label, 1, 1);
        if (s.image && (w->style & BS_BITMAP)) {
            HDC mem = CreateCompatibleDC(hdc);
            HGDIOBJ old = SelectObject(mem, s.image);
            BITMAP bm{};
            GetObjectA(s.image, sizeof bm, &bm);
            BitBlt(hdc, label.left + (label.right - label.left - bm.bmWidth) / 2,
                   label.top + (label.bottom - label.top - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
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
    int top = (r.bottom - r.top - box) / 2;
    bool leftText = (w->style & BS_LEFTTEXT) != 0;
    RECT mark{leftText ? r.right - box : r.left, top, leftText ? r.right : r.left + box, top + box};
    FillRect(hdc, &mark, GetSysColorBrush(COLOR_WINDOW));
    DrawEdge(hdc, &mark, EDGE_SUNKEN, BF_RECT);
    bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
    if (s.check) {
        RECT dot = mark;
        InflateRect(&dot, radio ? -4 : -3, radio ? -4 : -3);
        FillRect(hdc, &dot, GetSysColorBrush(s.check == BST_INDETERMINATE ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    }
    RECT label{leftText ? r.left : mark.right + 4, r.top, leftText ? mark.left - 4 : r.right, r.bottom};
    DrawTextA(hdc, text.c_str(), -1, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (focused) DrawFocusRect(hdc, &label);
}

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
        case WM_ERASEBKGND: return 1;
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
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_MOUSEMOVE:
            if (s.tracking) {
                RECT r;
                GetClientRect(hwnd, &r);
                bool inside = PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
                if (inside != s.pushed) {
                    s.pushed = inside;
                    InvalidateRect(hwnd, nullptr, FALSE);
                }
            }
            return 0;
        case WM_LBUTTONUP: {
            if (!s.tracking) return 0;
            s.tracking = false;
            bool was = s.pushed;
            s.pushed = false;
            if (GetCapture() == hwnd) ReleaseCapture();
            InvalidateRect(hwnd, nullptr, FALSE);
            RECT r;
            GetClientRect(hwnd, &r);
            if (was && PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) Clicked(hwnd);
            return 0;
        }
        case WM_CAPTURECHANGED:
            if (s.tracking) {
                s.tracking = s.pushed = false;
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE && type != BS_GROUPBOX) {
                s.pushed = true;
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            return 0;
        case WM_KEYUP:
            if (wParam == VK_SPACE && s.pushed) {
                s.pushed = false;
                InvalidateRect(hwnd, nullptr, FALSE);
                Clicked(hwnd);
            }
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(hwnd, nullptr, FALSE);
            if (w->style & BS_NOTIFY) Notify(hwnd, message == WM_SETFOCUS ? BN_SETFOCUS : BN_KILLFOCUS);
            return 0;
        case BM_GETCHECK: return s.check;
        case BM_SETCHECK:
            if (s.check != UINT(wParam & 3)) {
                s.check = UINT(wParam & 3);
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            return 0;
        case BM_GETSTATE: return s.check | (s.pushed ? BST_PUSHED : 0) | (GetFocus() == hwnd ? BST_FOCUS : 0);
        case BM_SETSTATE:
            s.pushed = wParam != 0;
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case BM_SETSTYLE:
            w->style = (w->style & ~BS_TYPEMASK) | (DWORD(wParam) & BS_TYPEMASK);
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case BM_CLICK:
            if (IsWindowEnabled(hwnd)) Clicked(hwnd);
            return 0;
        case BM_GETIMAGE: return reinterpret_cast<LRESULT>(s.image);
        case BM_SETIMAGE: {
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
    DWORD type = w->style & SS_TYPEMASK;
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            RECT r;
            GetClientRect(hwnd, &r);
            if (type == SS_OWNERDRAW) {
                DRAWITEMSTRUCT di{ODT_STATIC, UINT(w->id), 0, ODA_DRAWENTIRE, 0, hwnd, hdc, r, 0};
                if (w->IsChild()) Send(w->parent, WM_DRAWITEM, WPARAM(w->id), reinterpret_cast<LPARAM>(&di));
            } else {
                HBRUSH back = ColourFromParent(hwnd, hdc, WM_CTLCOLORSTATIC);
                switch (type) {
                    case SS_BLACKRECT: FillRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); break;
                    case SS_GRAYRECT: FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNSHADOW)); break;
                    case SS_WHITERECT: FillRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))); break;
                    case SS_BLACKFRAME: FrameRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); break;
                    case SS_GRAYFRAME: FrameRect(hdc, &r, GetSysColorBrush(COLOR_BTNSHADOW)); break;
                    case SS_WHITEFRAME: FrameRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))); break;
                    case SS_ETCHEDFRAME: DrawEdge(hdc, &r, EDGE_ETCHED, BF_RECT); break;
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
                        if (w->style & WS_DISABLED) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
                        UINT format = type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
                        if (type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE) format |= DT_SINGLELINE;
                        else format |= DT_WORDBREAK;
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
        case WM_NCHITTEST: return (w->style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
        case WM_LBUTTONDOWN:
            if (w->style & SS_NOTIFY) Notify(hwnd, 0);  // STN_CLICKED
            return 0;
        case WM_GETDLGCODE: return DLGC_STATIC;
        case STM_SETIMAGE: {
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
    size_t anchor = 0;
    size_t limit = 30000;
    bool modified = false;
    char pendingLead = 0;  // the lead byte of a double-byte character being typed
    // rich edit controls
    bool rich = false;
    CHARFORMATA format{};
    COLORREF background = 0xFFFFFF;
    bool systemBackground = true;
    DWORD eventMask = 0;
    HFONT font = nullptr;  // made from the format
    ~EditState() {
        if (font) DeleteObject(font);
    }
};

HFONT FormatFont(EditState& e) {
    if (!e.font) {
        int px = int(int64_t(e.format.yHeight) * 96 / 1440);
        e.font = CreateFontA(-std::clamp(px, 1, 1000), 0, 0, 0, (e.format.dwEffects & CFE_BOLD) ? FW_BOLD : FW_NORMAL,
                             (e.format.dwEffects & CFE_ITALIC) != 0, (e.format.dwEffects & CFE_UNDERLINE) != 0, 0,
                             e.format.bCharSet, 0, 0, 0, e.format.bPitchAndFamily, e.format.szFaceName);
    }
    return e.font;
}

// The text of an RTF document: control words and destination groups dropped.
std::string RtfToText(const std::string& rtf) {
    std::string out;
    std::vector<bool> skipping{false};
    for (size_t i = 0; i < rtf.size();) {
        char c = rtf[i];
        if (c == '{') {
            bool skip = skipping.back();
            if (i + 2 < rtf.size() && rtf[i + 1] == '\\' && rtf[i + 2] == '*') skip = true;
            skipping.push_back(skip);
            ++i;
            continue;
        }
        if (c == '}') {
            if (skipping.size() > 1) skipping.pop_back();
            ++i;
            continue;
        }
        if (c == '\\' && i + 1 < rtf.size()) {
            char n = rtf[i + 1];
            if (n == '\\' || n == '{' || n == '}') {
                if (!skipping.back()) out.push_back(n);
                i += 2;
                continue;
            }
            if (n == '\'') {
                if (i + 3 < rtf.size() && !skipping.back()) {
                    char hex[3] = {rtf[i + 2], rtf[i + 3], 0};
                    out.push_back(char(std::strtol(hex, nullptr, 16)));
                }
                i += 4;
                continue;
            }
            size_t j = i + 1;
            std::string word;
            while (j < rtf.size() && std::isalpha(uint8_t(rtf[j]))) word.push_back(rtf[j++]);
            if (j < rtf.size() && (rtf[j] == '-' || std::isdigit(uint8_t(rtf[j])))) {
                ++j;
                while (j < rtf.size() && std::isdigit(uint8_t(rtf[j]))) ++j;
            }
            if (j < rtf.size() && rtf[j] == ' ') ++j;
            static const char* destinations[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "object",
                                                 "header", "footer", "listtable", "generator"};
            for (const char* d : destinations)
                if (word == d) skipping.back() = true;
            if (!skipping.back()) {
                if (word == "par" || word == "line") out += "\r\n";
                else if (word == "tab") out.push_back('\t');
            }
            i = j;
            continue;
        }
        if (c != '\r' && c != '\n' && !skipping.back()) out.push_back(c);
        ++i;
    }
    return out;
}

std::string TextToRtf(const std::string& text, const CHARFORMATA& f) {
    std::string out = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fcharset" + std::to_string(f.bCharSet) + " " +
                      f.szFaceName + ";}}\\f0\\fs" + std::to_string(std::max<LONG>(1, f.yHeight / 10)) + " ";
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = uint8_t(text[i]);
        if (c == '\r') continue;
        if (c == '\n') out += "\\par\r\n";
        else if (c == '\\' || c == '{' || c == '}') out += std::string("\\") + char(c);
        else if (c >= 0x80) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\'%02x", c);
            out += hex;
        } else out.push_back(char(c));
    }
    return out + "}";
}

EditState& EditOf(Window& w) {
    if (!w.control) w.control = std::make_shared<EditState>();
    return *static_cast<EditState*>(w.control.get());
}

bool Lead(const std::string& s, size_t i) { return uint8_t(s[i]) >= 0x80 && i + 1 < s.size(); }

size_t NextChar(const std::string& s, size_t i) { return i >= s.size() ? s.size() : i + (Lead(s, i) ? 2 : 1); }

size_t PrevChar(const std::string& s, size_t i) {
    size_t p = 0, last = 0;
    while (p < i && p < s.size()) {
        last = p;
        p = NextChar(s, p);
    }
    return last;
}

size_t Boundary(const std::string& s, size_t i) {
    size_t p = 0;
    while (p < s.size()) {
        size_t n = NextChar(s, p);
        if (n > i) return p;
        p = n;
    }
    return s.size();
}

void Changed(HWND hwnd) {
    Window* w = Self(hwnd);
    if (!w) return;
    EditState& e = EditOf(*w);
    e.modified = true;
    InvalidateRect(hwnd, nullptr, TRUE);
    // a rich edit tells only what its event mask asks for
    if (!e.rich || (e.eventMask & ENM_UPDATE)) Notify(hwnd, EN_UPDATE);
    if (!(w = Self(hwnd))) return;
    if (!EditOf(*w).rich || (EditOf(*w).eventMask & ENM_CHANGE)) Notify(hwnd, EN_CHANGE);
}

void ReplaceSelection(HWND hwnd, const std::string& with, bool notify) {
    Window* w = Self(hwnd);
    EditState& e = EditOf(*w);
    size_t a = std::min(e.caret, e.anchor), b = std::max(e.caret, e.anchor);
    std::string insert = with;
    if (!(w->style & ES_MULTILINE)) insert.erase(std::remove(insert.begin(), insert.end(), '\n'), insert.end());
    size_t room = e.limit > w->text.size() - (b - a) ? e.limit - (w->text.size() - (b - a)) : 0;
    if (insert.size() > room) {
        insert.resize(Boundary(insert, room));
        Notify(hwnd, EN_MAXTEXT);
    }
    w->text.replace(a, b - a, insert);
    e.caret = e.anchor = a + insert.size();
    if (notify) Changed(hwnd);
}

// The lines of an edit's text: multi-line fields break at line feeds (a carriage return
// before one belongs to the break), single-line ones show one line.
struct EditLine {
    size_t start, end;  // byte offsets of the line's text
};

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

int ExtentOf(HDC hdc, const std::string& s, size_t a, size_t b) {
    SIZE size{0, 0};
    if (b > a) GetTextExtentPoint32A(hdc, s.data() + a, int(b - a), &size);
    return size.cx;
}

// The shown text (stars for a password), the line height and the horizontal scroll that keeps
// the caret in view.
struct EditView {
    std::string shown;
    std::vector<EditLine> lines;
    int lineHeight;
    int scroll;
    int top;
};

EditView ViewOf(HWND hwnd, HDC hdc) {
    Window* w = Self(hwnd);
    EditState& e = EditOf(*w);
    EditView v;
    v.shown = w->text;
    if (w->style & ES_PASSWORD)
        for (char& c : v.shown)
            if (c != '\r' && c != '\n') c = '*';
    v.lines = LinesOf(*w);
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    v.lineHeight = std::max<int>(1, tm.tmHeight);
    RECT r;
    GetClientRect(hwnd, &r);
    v.top = (w->style & ES_MULTILINE) ? 1 : std::max<int>(0, (r.bottom - v.lineHeight) / 2);
    size_t line = 0;
    for (size_t i = 0; i < v.lines.size(); ++i)
        if (e.caret >= v.lines[i].start) line = i;
    int caretX = ExtentOf(hdc, v.shown, v.lines[line].start, std::min(e.caret, v.lines[line].end));
    int room = std::max<int>(1, r.right - 6);
    v.scroll = caretX > room ? caretX - room : 0;
    return v;
}

// The character boundary nearest a client point.
size_t OffsetAt(HWND hwnd, POINT p) {
    Window* w = Self(hwnd);
    HDC hdc = GetDC(nullptr);
    SelectObject(hdc, EditFont(*w));
    EditView v = ViewOf(hwnd, hdc);
    int row = std::clamp((p.y - v.top) / v.lineHeight, 0, int(v.lines.size()) - 1);
    const EditLine& l = v.lines[size_t(row)];
    int x = p.x - 2 + v.scroll;
    size_t best = l.start;
    for (size_t i = l.start; i < l.end;) {
        size_t n = NextChar(v.shown, i);
        int left = ExtentOf(hdc, v.shown, l.start, i), right = ExtentOf(hdc, v.shown, l.start, std::min(n, l.end));
        if (x < (left + right) / 2) break;
        best = std::min(n, l.end);
        i = n;
    }
    ReleaseDC(nullptr, hdc);
    return best;
}

void PaintEdit(HWND hwnd, HDC hdc) {
    Window* w = Self(hwnd);
    EditState& e = EditOf(*w);
    RECT r;
    GetClientRect(hwnd, &r);
    bool readOnly = (w->style & ES_READONLY) || (w->style & WS_DISABLED);
    COLORREF textColour = GetSysColor(COLOR_WINDOWTEXT);
    if (e.rich) {
        HBRUSH b = CreateSolidBrush(e.systemBackground ? GetSysColor(COLOR_WINDOW) : e.background);
        FillRect(hdc, &r, b);
        DeleteObject(b);
        if (!(e.format.dwEffects & CFE_AUTOCOLOR)) textColour = e.format.crTextColor;
    } else {
        HBRUSH back = ColourFromParent(hwnd, hdc, readOnly ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
        FillRect(hdc, &r, back ? back : GetSysColorBrush(COLOR_WINDOW));
        textColour = GetTextColor(hdc);
    }
    SelectObject(hdc, EditFont(*w));
    SetBkMode(hdc, TRANSPARENT);
    EditView v = ViewOf(hwnd, hdc);
    bool focused = GetFocus() == hwnd;
    size_t selA = std::min(e.caret, e.anchor), selB = std::max(e.caret, e.anchor);
    int saved = SaveDC(hdc);
    IntersectClipRect(hdc, 1, 0, r.right - 1, r.bottom);
    for (size_t i = 0; i < v.lines.size(); ++i) {
        const EditLine& l = v.lines[i];
        int y = v.top + int(i) * v.lineHeight;
        if (y >= r.bottom) break;
        int width = ExtentOf(hdc, v.shown, l.start, l.end);
        int x = 2 - v.scroll;
        if ((w->style & 3) == ES_CENTER) x = (r.right - width) / 2;
        else if ((w->style & 3) == ES_RIGHT) x = r.right - 2 - width;
        size_t a = std::clamp(selA, l.start, l.end), b = std::clamp(selB, l.start, l.end);
        if (focused && b > a) {
            RECT sel{x + ExtentOf(hdc, v.shown, l.start, a), y, x + ExtentOf(hdc, v.shown, l.start, b), y + v.lineHeight};
            FillRect(hdc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        // the text in three runs: before, inside and after the selection
        size_t cuts[4] = {l.start, focused ? a : l.start, focused ? b : l.start, l.end};
        for (int k = 0; k < 3; ++k) {
            if (cuts[k + 1] <= cuts[k]) continue;
            SetTextColor(hdc, k == 1 ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColour);
            TextOutA(hdc, x + ExtentOf(hdc, v.shown, l.start, cuts[k]), y, v.shown.data() + cuts[k], int(cuts[k + 1] - cuts[k]));
        }
        if (focused && e.caret >= l.start && e.caret <= l.end && (i + 1 == v.lines.size() || e.caret < v.lines[i + 1].start)) {
            int cx = x + ExtentOf(hdc, v.shown, l.start, e.caret);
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
    bool readOnly = (w->style & ES_READONLY) != 0;
    switch (message) {
        case WM_NCCREATE:
            if (!(w->exStyle & WS_EX_CLIENTEDGE) && (w->style & WS_BORDER)) {
                w->style &= ~WS_BORDER;
                w->exStyle |= WS_EX_CLIENTEDGE;
            }
            DefWindowProcA(hwnd, message, wParam, lParam);
            e.caret = e.anchor = w->text.size();
            e.rich = strcasecmp(w->cls->name.c_str(), "Edit") != 0;
            if (e.rich) {
                e.format.cbSize = sizeof e.format;
                e.format.dwMask = CFM_FACE | CFM_SIZE | CFM_CHARSET | CFM_COLOR;
                e.format.dwEffects = CFE_AUTOCOLOR;
                e.format.yHeight = 180;  // 9 points
                e.format.bCharSet = GB2312_CHARSET;
                std::strcpy(e.format.szFaceName, "宋体");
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
            if ((w->style & ES_MULTILINE) && (w->style & ES_WANTRETURN)) {
                auto* m = reinterpret_cast<MSG*>(lParam);
                if (m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
            }
            return code;
        }
        case WM_SETTEXT: {
            const char* t = reinterpret_cast<const char*>(lParam);
            w->text = t ? t : "";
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
            if (!(w = Self(hwnd))) return 0;
            size_t at = OffsetAt(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            EditState& f = EditOf(*w);
            f.caret = at;
            if (!(wParam & MK_SHIFT) || !hadFocus) f.anchor = at;
            SetCapture(hwnd);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (GetCapture() == hwnd && (wParam & MK_LBUTTON)) {
                size_t at = OffsetAt(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
                if (at != e.caret) {
                    e.caret = at;
                    InvalidateRect(hwnd, nullptr, FALSE);
                }
            }
            return 0;
        case WM_LBUTTONUP:
            if (GetCapture() == hwnd) ReleaseCapture();
            return 0;
        case WM_LBUTTONDBLCLK: {
            // the word (or the one double-byte character) under the click
            size_t at = OffsetAt(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            const std::string& t = w->text;
            size_t a = at, b = at;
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
            if (GetKeyState(VK_CONTROL) < 0 && (wParam == 3 || wParam == 22 || wParam == 24)) {
                EditProc(hwnd, wParam == 3 ? WM_COPY : wParam == 22 ? WM_PASTE : WM_CUT, 0, 0);
                return 0;
            }
            uint8_t c = uint8_t(wParam);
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
                if (e.caret == e.anchor && e.caret > 0) e.anchor = PrevChar(w->text, e.caret);
                if (e.caret != e.anchor) ReplaceSelection(hwnd, "", true);
                return 0;
            }
            if (c == 13) {
                if (w->style & ES_MULTILINE) ReplaceSelection(hwnd, "\r\n", true);
                return 0;
            }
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
                        size_t target = wParam == VK_UP ? (line ? line - 1 : line) : std::min(line + 1, lines.size() - 1);
                        size_t column = e.caret - lines[line].start;
                        e.caret = Boundary(w->text, std::min(lines[target].start + column, lines[target].end));
                        if (e.caret < lines[target].start) e.caret = lines[target].start;
                    }
                    break;
                }
                case VK_DELETE:
                    if (readOnly) return 0;
                    if (e.caret == e.anchor) e.anchor = NextChar(w->text, e.caret);
                    if (e.caret != e.anchor) ReplaceSelection(hwnd, "", true);
                    return 0;
                default: return 0;
            }
            if (!shift) e.anchor = e.caret;
            if (old != e.caret || !shift) InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        }
        case EM_GETSEL: {
            DWORD a = DWORD(std::min(e.caret, e.anchor)), b = DWORD(std::max(e.caret, e.anchor));
            if (wParam) *reinterpret_cast<DWORD*>(wParam) = a;
            if (lParam) *reinterpret_cast<DWORD*>(lParam) = b;
            return MAKELRESULT(a, b);
        }
        case EM_SETSEL: {
            intptr_t a = intptr_t(wParam), b = intptr_t(lParam);
            size_t n = w->text.size();
            if (a < 0) {
                e.anchor = e.caret = Boundary(w->text, std::min(e.caret, e.anchor));
                return 0;
            }
            size_t sa = size_t(a) > n ? n : size_t(a);
            size_t sb = b < 0 || size_t(b) > n ? n : size_t(b);
            e.anchor = Boundary(w->text, sa);
            e.caret = Boundary(w->text, sb);
            if (sb == n) e.caret = n;
            if (sa == n) e.anchor = n;
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        }
        case EM_REPLACESEL: {
            const char* t = reinterpret_cast<const char*>(lParam);
            ReplaceSelection(hwnd, t ? t : "", true);
            return 0;
        }
        case EM_GETMODIFY: return e.modified;
        case EM_SETMODIFY: e.modified = wParam != 0; return 0;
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
            if (a == b || (w->style & ES_PASSWORD)) return 0;
            std::string sel = w->text.substr(a, b - a);
            HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, sel.size() + 1);
            if (mem && OpenClipboard(hwnd)) {
                char* p = static_cast<char*>(GlobalLock(mem));
                std::memcpy(p, sel.c_str(), sel.size() + 1);
                GlobalUnlock(mem);
                EmptyClipboard();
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
                if (p) text.assign(p, strnlen(p, size));
                GlobalUnlock(mem);
            }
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
            return EditProc(hwnd, EM_SETSEL, WPARAM(intptr_t(range->cpMin)), LPARAM(range->cpMax));
        }
        case EM_EXLIMITTEXT: e.limit = lParam ? size_t(lParam) : 32767; return 0;
        case EM_GETCHARFORMAT:
            if (lParam) *reinterpret_cast<CHARFORMATA*>(lParam) = e.format;
            return e.format.dwMask;
        case EM_SETCHARFORMAT: {
            auto* f = reinterpret_cast<const CHARFORMATA*>(lParam);
            if (!f) return FALSE;
            // one format for the whole text, whatever part the caller names
            if (f->dwMask & CFM_FACE) {  // the face and its pitch and family go together
                std::memcpy(e.format.szFaceName, f->szFaceName, sizeof e.format.szFaceName);
                e.format.szFaceName[LF_FACESIZE_RE - 1] = 0;
                e.format.bPitchAndFamily = f->bPitchAndFamily;
            }
            if (f->dwMask & CFM_CHARSET) e.format.bCharSet = f->bCharSet;
            if (f->dwMask & CFM_SIZE) e.format.yHeight = std::clamp<LONG>(f->yHeight, 20, 20000);
            if (f->dwMask & CFM_COLOR) {
                e.format.crTextColor = f->crTextColor;
                e.format.dwEffects = (e.format.dwEffects & ~CFE_AUTOCOLOR) | (f->dwEffects & CFE_AUTOCOLOR);
            }
            DWORD effects = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
            e.format.dwEffects = (e.format.dwEffects & ~(f->dwMask & effects)) | (f->dwEffects & f->dwMask & effects);
            e.format.dwMask |= f->dwMask;
            if (e.font) DeleteObject(e.font), e.font = nullptr;
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case EM_SETBKGNDCOLOR: {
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
            index = std::min(index, w->text.size());
            HDC hdc = GetDC(hwnd);
            SelectObject(hdc, e.rich ? FormatFont(e) : FontOf(*w));
            SIZE size{0, 0};
            if (index) GetTextExtentPoint32A(hdc, w->text.data(), int(index), &size);
            ReleaseDC(hwnd, hdc);
            POINT p{2 + size.cx, 1};
            if (e.rich) {
                if (wParam) *reinterpret_cast<POINT*>(wParam) = p;
                return 0;
            }
            return MAKELRESULT(p.x, p.y);
        }
        case EM_GETTEXTRANGE: {
            auto* range = reinterpret_cast<TEXTRANGEA*>(lParam);
            if (!range || !range->lpstrText) return 0;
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
                if (es->dwError || done <= 0) break;
                data.append(reinterpret_cast<char*>(buffer), size_t(std::min<LONG>(done, LONG(sizeof buffer))));
                if (data.size() > (size_t(16) << 20)) break;  // no text box holds more
            }
            std::string text = (wParam & SF_RTF) ? RtfToText(data) : data;
            if (!(wParam & SFF_SELECTION)) {
                e.anchor = 0;
                e.caret = w->text.size();
            }
            ReplaceSelection(hwnd, text, true);
            return LRESULT(text.size());
        }
        case EM_STREAMOUT: {
            auto* es = reinterpret_cast<EDITSTREAM*>(lParam);
            if (!es || !es->pfnCallback) return 0;
            std::string text = w->text;
            if (wParam & SFF_SELECTION) {
                size_t a = std::min(e.caret, e.anchor), b = std::max(e.caret, e.anchor);
                text = text.substr(a, b - a);
            }
            std::string data = (wParam & SF_RTF) ? TextToRtf(text, e.format) : text;
            size_t at = 0;
            while (at < data.size()) {
                LONG n = LONG(std::min<size_t>(data.size() - at, 4096)), done = 0;
                es->dwError = es->pfnCallback(es->dwCookie, reinterpret_cast<LPBYTE>(data.data() + at), n, &done);
                if (es->dwError || done <= 0) break;
                at += size_t(std::min(done, n));
            }
            return LRESULT(at);
        }
        default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK DialogClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefDlgProcA(hwnd, message, wParam, lParam);
}

void Register(const char* name, WNDPROC proc, UINT style, HCURSOR cursor, HBRUSH background, int extra = 0) {
    WNDCLASSA wc{};
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extra;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    RegisterClassA(&wc);
}

}  // namespace

void RegisterSystemClasses() {
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    Register("#32770", DialogClassProc, CS_SAVEBITS | CS_DBLCLKS, arrow, nullptr, 24);
    Register("Button", ButtonProc, CS_DBLCLKS, arrow, nullptr);
    Register("Static", StaticProc, 0, arrow, nullptr);
    Register("Edit", EditProc, CS_DBLCLKS, LoadCursorA(nullptr, IDC_IBEAM), nullptr);
    Register(RICHEDIT_CLASSA, EditProc, CS_DBLCLKS, LoadCursorA(nullptr, IDC_IBEAM), nullptr);
    Register(RICHEDIT_CLASS10A, EditProc, CS_DBLCLKS, LoadCursorA(nullptr, IDC_IBEAM), nullptr);
    RegisterListClasses();
    RegisterScrollClasses();
    RegisterTreeClass();
    RegisterToolBarClass();
}

}  // namespace user

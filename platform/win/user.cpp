// Message boxes, string and bitmap resources, the clipboard and the caret.
#include "platform/win/user.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>

#include "platform/win/display.h"
#include "platform/win/kernel.h"
#include "platform/win/paths.h"
#include "platform/win/template_format.h"
#include "platform/win/user_internal.h"

using namespace user;

namespace {

// Answers message boxes, unpacks string and bitmap resources, and keeps the clipboard and the
// caret in process-wide state. MessageBoxA takes a queued answer first, then asks through a dialog
// on a real display, else uses the careful answer; whichever it was, the box is logged and
// recorded. The dialog is written as template bytes in memory and run by the ordinary dialog code.
// Clipboard contents are reached between OpenClipboard and CloseClipboard, while the caret must be
// created before it can be shown or moved.
std::vector<cgtest::MessageBoxRecord> g_boxes;
std::deque<int> g_answers;

// Also serves RealBox when its dialog gives no usable answer. A button set not listed here counts
// as MB_OK, as it does in ButtonsOf.
int CarefulAnswer(UINT buttons) {
    switch (buttons) {
        case MB_OKCANCEL:
        case MB_YESNOCANCEL:
        case MB_RETRYCANCEL: return IDCANCEL;
        case MB_YESNO: return IDNO;
        case MB_ABORTRETRYIGNORE: return IDABORT;
        default: return IDOK;
    }
}

// A real box: a modal dialog made from a template built here, sized to the text.
struct BoxButtons {
    // Left to right as shown; entries past count are zero or null.
    int ids[3];
    const char* labels[3];
    int count;
};

BoxButtons ButtonsOf(UINT buttons) {
    switch (buttons) {
        case MB_OKCANCEL: return {{IDOK, IDCANCEL}, {"确定", "取消"}, 2};
        case MB_ABORTRETRYIGNORE: return {{IDABORT, IDRETRY, IDIGNORE}, {"终止(&A)", "重试(&R)", "忽略(&I)"}, 3};
        case MB_YESNOCANCEL: return {{IDYES, IDNO, IDCANCEL}, {"是(&Y)", "否(&N)", "取消"}, 3};
        case MB_YESNO: return {{IDYES, IDNO}, {"是(&Y)", "否(&N)"}, 2};
        case MB_RETRYCANCEL: return {{IDRETRY, IDCANCEL}, {"重试(&R)", "取消"}, 2};
        default: return {{IDOK}, {"确定"}, 1};
    }
}

INT_PTR CALLBACK BoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // lParam carries the default button's id, passed by RealBox as the dialog parameter. FALSE
    // tells the dialog code that the focus is already set; TRUE would let it choose the first tab
    // stop.
    if (message == WM_INITDIALOG) {
        // the default button has the focus, so that Enter presses it
        if (HWND def = GetDlgItem(dialog, int(lParam))) {
            SetFocus(def);
            return FALSE;
        }
        return TRUE;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        int id = LOWORD(wParam);
        // Esc and the close box give Cancel only where there is one
        if (id == IDCANCEL && !GetDlgItem(dialog, IDCANCEL)) {
            // A box with OK alone treats Esc as OK. A Yes/No or Abort/Retry/Ignore box swallows it
            // and stays open until a button is pressed.
            if (GetDlgItem(dialog, IDOK)) id = IDOK;
            else return TRUE;
        }
        EndDialog(dialog, id);
        return TRUE;
    }
    return FALSE;
}

int RealBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
    BoxButtons b = ButtonsOf(type & MB_TYPEMASK);
    // the text's size in dialog units (base units of the default font: about 6 x 13 pixels)
    HDC hdc = GetDC(nullptr);
    SelectObject(hdc, DefaultGuiFont());
    // Text wraps at 360 pixels; DT_CALCRECT draws nothing and replaces the rectangle's right and
    // bottom with the measured extent.
    RECT r{0, 0, 360, 0};
    DrawTextA(hdc, text.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    ReleaseDC(nullptr, hdc);
    LONG units = GetDialogBaseUnits();
    int bx = std::max(1, int(LOWORD(units))), by = std::max(1, int(HIWORD(units)));
    // Pixels become dialog units, 4 per base width and 8 per base height, plus a little slack.
    // With a 6 x 13 base, text 300 pixels wide gives 300 * 4 / 6 + 4 = 204 units, and one 13-pixel
    // line gives 10.
    int textW = std::max<int>(60, (r.right - r.left) * 4 / bx + 4);
    int textH = std::max<int>(8, (r.bottom - r.top) * 8 / by + 2);
    int buttonsW = b.count * 50 + (b.count - 1) * 6;
    bool icon = (type & MB_ICONMASK) != 0;
    int left = icon ? 36 : 10;
    // The wider of the text and the button row decides. Two buttons need 2 * 50 + 6 = 106 units,
    // so short text without an icon (10 + 60 + 10 = 80) still gets a box 126 wide.
    int width = std::max(left + textW + 10, buttonsW + 20);
    int height = 10 + std::max(textH, icon ? 24 : 0) + 10 + 14 + 8;
    TemplateWriter t;
    // From here the writes must follow the dialog layout in template_format.h field by field,
    // because the reader has no tags to find its place again.
    t.Magic(kDialogMagic);
    t.U32(uint32_t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT));
    t.U32(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST);
    t.U16(0), t.U16(0), t.U16(uint16_t(width)), t.U16(uint16_t(height));
    t.U16(9), t.U16(FW_NORMAL);
    t.Str(caption), t.Str("宋体"), t.Str(""), t.Str("");
    // Must equal the number of control() calls below: the buttons, the text and, if there is one,
    // the icon.
    t.U16(uint16_t(b.count + 1 + (icon ? 1 : 0)));
    auto control = [&](int id, DWORD style, int x, int y, int cx, int cy, const char* cls, const std::string& s) {
        t.U32(uint32_t(id)), t.U32(uint32_t(style | WS_CHILD | WS_VISIBLE)), t.U32(0);
        t.U16(uint16_t(x)), t.U16(uint16_t(y)), t.U16(uint16_t(cx)), t.U16(uint16_t(cy));
        t.Str(cls), t.Str(s);
    };
    if (icon) {
        const char* mark = (type & MB_ICONMASK) == MB_ICONHAND ? "×" : (type & MB_ICONMASK) == MB_ICONQUESTION ? "?" : "!";
        control(-1, SS_CENTER | SS_SUNKEN, 10, 10, 18, 18, "Static", mark);
    }
    // SS_NOPREFIX matches the DT_NOPREFIX used for measuring, so an '&' in the message is shown as
    // it stands.
    control(0xFFFF, SS_LEFT | SS_NOPREFIX, left, 10, textW, textH, "Static", text);
    int x = (width - buttonsW) / 2;
    int def = (type & MB_DEFMASK) == MB_DEFBUTTON2 ? 1 : (type & MB_DEFMASK) == MB_DEFBUTTON3 ? 2 : 0;
    for (int i = 0; i < b.count; ++i) {
        // Only the first button starts a group, so the arrow keys move among all the buttons.
        DWORD style = WS_TABSTOP | (i == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | (i == 0 ? WS_GROUP : 0);
        control(b.ids[i], style, x, height - 22, 50, 14, "Button", b.labels[i]);
        // The button width of 50 plus the gap of 6, the same figures as in buttonsW.
        x += 56;
    }
    INT_PTR answer = DialogBoxIndirectParamA(nullptr, t.bytes.data(), owner, BoxProc, b.ids[def]);
    // The button ids are positive, so zero or less means that the dialog failed, such as -1 for a
    // template that does not parse.
    return answer <= 0 ? CarefulAnswer(type & MB_TYPEMASK) : int(answer);
}

}  // namespace

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    cgtest::MessageBoxRecord box{owner, text ? text : "", caption ? caption : "Error", type & MB_TYPEMASK,
                                 type & MB_ICONMASK, 0};
    // Queued answers come before the display check, so a test can answer boxes even while a real
    // display is in use.
    if (!g_answers.empty()) {
        box.answer = g_answers.front();
        g_answers.pop_front();
    } else if (TheDisplay().Real()) {
        // A null or destroyed owner is replaced by the active window, so that the modal dialog
        // still has a window to disable.
        box.answer = RealBox(owner && IsWindow(owner) ? owner : GetActiveWindow(), box.text, box.caption, type);
    } else {
        box.answer = CarefulAnswer(box.buttons);
    }
    std::fprintf(stderr, "[message box] %s: %s -> %d\n", GbkToUtf8(box.caption).c_str(),
                 GbkToUtf8(box.text).c_str(), box.answer);
    g_boxes.push_back(box);
    return box.answer;
}

int WINAPI LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = 0;
    if (id > 0xFFFF) return 0;
    DWORD bytes = 0;
    // Strings are stored in blocks of 16. Id 37 is in block (37 >> 4) + 1 = 3 at index 37 & 15 =
    // 5.
    const uint8_t* data = FindResourceData(instance, MAKEINTRESOURCEA((id >> 4) + 1), RT_STRING, &bytes);
    if (!data) return 0;
    TemplateReader r(data, bytes);
    std::string s;
    // The strings have varying lengths, so the earlier ones must be read to reach the wanted one;
    // s ends up holding the last one read.
    for (UINT i = 0; i <= (id & 15); ++i)
        if (!r.Str(&s)) return 0;
    size_t n = 0;
    while (n < s.size()) {
        // A byte from 0x80 up leads a two-byte character, which is taken whole or not at all. With
        // size 4 and two such characters, the second would need 4 bytes where 3 are free, so 2
        // bytes are copied.
        size_t step = (uint8_t(s[n]) >= 0x80 && n + 1 < s.size()) ? 2 : 1;
        if (n + step > size_t(size - 1)) break;
        n += step;
    }
    std::memcpy(buffer, s.data(), n);
    buffer[n] = 0;
    return int(n);
}

HBITMAP WINAPI LoadBitmapA(HINSTANCE instance, LPCSTR name) {
    DWORD size = 0;
    const uint8_t* data = FindResourceData(instance, name, RT_BITMAP, &size);
    if (!data || size < sizeof(BITMAPINFOHEADER)) return nullptr;
    BITMAPINFOHEADER h;
    std::memcpy(&h, data, sizeof h);
    if (h.biSize < 40 || h.biSize > size || h.biWidth <= 0 || h.biHeight == 0 || h.biWidth > 32768 ||
        h.biHeight > 32768 || h.biHeight < -32768 || h.biPlanes != 1)
        return nullptr;
    // With 8 bits or fewer a palette follows the header; biClrUsed of 0 means the full one, so 4
    // bits give 16 entries of 4 bytes.
    size_t colours = h.biBitCount <= 8 ? (h.biClrUsed ? h.biClrUsed : (size_t(1) << h.biBitCount)) : 0;
    if (h.biCompression == BI_BITFIELDS) colours = 3;
    size_t header = h.biSize + colours * 4;
    size_t rows = size_t(h.biHeight < 0 ? -int64_t(h.biHeight) : h.biHeight);
    // Rows are padded to 4 bytes: 3 pixels at 24 bits are 72 bits, which round up to 12 bytes.
    size_t stride = ((size_t(h.biWidth) * h.biBitCount + 31) / 32) * 4;
    // The header is compared first so that size - header cannot wrap around. The row size follows
    // from the dimensions only for BI_RGB.
    if (header > size || (h.biCompression == BI_RGB && stride * rows > size - header)) return nullptr;
    // the DIB's alignment in the resource is arbitrary: copy it
    std::vector<uint8_t> copy(data, data + size);
    HDC screen = GetDC(nullptr);
    HBITMAP bmp = CreateDIBitmap(screen, reinterpret_cast<const BITMAPINFOHEADER*>(copy.data()), CBM_INIT,
                                 copy.data() + header, reinterpret_cast<const BITMAPINFO*>(copy.data()), DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return bmp;
}

// ---- clipboard ----

namespace {

struct Clipboard {
    bool open = false;
    HWND owner = nullptr;
    std::vector<std::pair<UINT, HANDLE>> data;
} g_clipboard;

}  // namespace

BOOL WINAPI OpenClipboard(HWND owner) {
    if (g_clipboard.open) return FALSE;
    g_clipboard.open = true;
    g_clipboard.owner = owner;
    return TRUE;
}

BOOL WINAPI CloseClipboard() {
    if (!g_clipboard.open) return FALSE;
    g_clipboard.open = false;
    return TRUE;
}

BOOL WINAPI EmptyClipboard() {
    if (!g_clipboard.open) return FALSE;
    // The clipboard owns its handles. A bitmap is a GDI object and is deleted as one; the other
    // formats are freed as global memory.
    for (auto& [format, h] : g_clipboard.data) {
        if (format == CF_BITMAP) DeleteObject(h);
        else GlobalFree(h);
    }
    g_clipboard.data.clear();
    return TRUE;
}

HANDLE WINAPI SetClipboardData(UINT format, HANDLE data) {
    if (!g_clipboard.open || !data) return nullptr;
    // At most one handle is kept for each format; a new one takes the old one's slot after the old
    // one is released.
    for (auto& [f, h] : g_clipboard.data) {
        if (f != format) continue;
        if (format == CF_BITMAP) DeleteObject(h);
        else GlobalFree(h);
        h = data;
        return data;
    }
    g_clipboard.data.emplace_back(format, data);
    return data;
}

HANDLE WINAPI GetClipboardData(UINT format) {
    if (!g_clipboard.open) return nullptr;
    // The stored handle itself is returned and stays the clipboard's, so the caller must not free
    // it.
    for (auto& [f, h] : g_clipboard.data)
        if (f == format) return h;
    return nullptr;
}

BOOL WINAPI IsClipboardFormatAvailable(UINT format) {
    // Works without opening the clipboard, since it only looks at the formats.
    for (auto& [f, h] : g_clipboard.data)
        if (f == format) return TRUE;
    return FALSE;
}

// ---- caret ----

namespace {

struct Caret {
    HWND owner = nullptr;
    int width = 1, height = 1;
    POINT pos{0, 0};
    int hidden = 1;  // a new caret is hidden until shown
} g_caret;

void DrawCaret() {
    // the caret is drawn inverted, so drawing it twice takes it away
    if (!g_caret.owner || !IsWindow(g_caret.owner)) return;
    HDC hdc = GetDC(g_caret.owner);
    if (!hdc) return;
    PatBlt(hdc, g_caret.pos.x, g_caret.pos.y, std::max(1, g_caret.width), std::max(1, g_caret.height), DSTINVERT);
    ReleaseDC(g_caret.owner, hdc);
}

}  // namespace

BOOL WINAPI CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
    if (!IsWindow(hwnd)) return FALSE;
    // The old caret goes first, which inverts its pixels back if it was shown. An invalid window
    // has been refused before this, so it leaves the old caret alone.
    DestroyCaret();
    g_caret = Caret{hwnd, std::clamp(width, 1, 64), std::clamp(height, 1, 256), {0, 0}, 1};
    return TRUE;
}

BOOL WINAPI DestroyCaret() {
    if (!g_caret.owner) return FALSE;
    // Must come before the reset, which loses the position and size needed to take the drawn caret
    // away.
    if (g_caret.hidden == 0) DrawCaret();
    g_caret = Caret{};
    return TRUE;
}

BOOL WINAPI ShowCaret(HWND hwnd) {
    if (!g_caret.owner || (hwnd && hwnd != g_caret.owner) || g_caret.hidden == 0) return FALSE;
    // hidden counts the outstanding hides, and the caret is drawn only on reaching 0. After two
    // calls of HideCaret on a shown caret, the second ShowCaret brings it back.
    if (--g_caret.hidden == 0) DrawCaret();
    return TRUE;
}

BOOL WINAPI HideCaret(HWND hwnd) {
    if (!g_caret.owner || (hwnd && hwnd != g_caret.owner)) return FALSE;
    if (g_caret.hidden++ == 0) DrawCaret();
    return TRUE;
}

BOOL WINAPI SetCaretPos(int x, int y) {
    if (!g_caret.owner) return FALSE;
    bool shown = g_caret.hidden == 0;
    // Erases at the old position before pos changes; the second call draws at the new one. A
    // hidden caret just moves.
    if (shown) DrawCaret();
    g_caret.pos = POINT{x, y};
    if (shown) DrawCaret();
    return TRUE;
}

BOOL WINAPI GetCaretPos(LPPOINT point) {
    if (!point) return FALSE;
    *point = g_caret.pos;
    return TRUE;
}

namespace cgtest {

// The value is not checked against the box's buttons; MessageBoxA returns it as it is.
void QueueMessageBoxAnswer(int answer) { g_answers.push_back(answer); }

// A reference to the live list: later boxes and ClearMessageBoxes change what the caller sees.
const std::vector<MessageBoxRecord>& MessageBoxes() { return g_boxes; }

void ClearMessageBoxes() {
    g_boxes.clear();
    g_answers.clear();
}

}  // namespace cgtest

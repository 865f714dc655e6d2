/*
 * Moves values between a dialog's controls and variables, and refuses input that does not parse or
 * lies out of range. An exchange function first calls PrepareCtrl or PrepareEditCtrl, which record
 * the control in the CDataExchange; then m_bSaveAndValidate decides the direction. Bad input goes
 * through Refuse, which shows a message and calls Fail, and Fail leaves by throwing. A DDV check
 * takes no control id and relies on that record, so it has to follow directly after the DDX call
 * for the same field.
 */
#include "platform/afx/ddx.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/afx/wnd.h"

HWND CDataExchange::PrepareCtrl(int id) {
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    m_hWndLastControl = control;
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND control = PrepareCtrl(id);
    // Set after PrepareCtrl, which clears the flag.
    m_bEditLastControl = TRUE;
    return control;
}

// The focus moves only while saving and only if the recorded window still exists; the exception is
// thrown in both directions.
void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_hWndLastControl && ::IsWindow(m_hWndLastControl)) {
        ::SetFocus(m_hWndLastControl);
        // The range 0 to -1 selects the whole text, so that typing replaces the refused entry.
        if (m_bEditLastControl) ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    throw new CUserException;
}

namespace {

std::string TextOf(HWND control) {
    int n = ::GetWindowTextLengthA(control);
    // One byte more than the length, because GetWindowTextA counts the terminator in the buffer
    // size. An empty control gives a one-byte buffer.
    std::string s(size_t(n > 0 ? n : 0) + 1, '\0');
    ::GetWindowTextA(control, s.data(), int(s.size()));
    // The reported length may exceed the real one, so the string is cut at the first NUL.
    s.resize(std::strlen(s.c_str()));
    return s;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    // Text of nothing but blanks has no first position and gives an empty string, which both
    // parsers refuse.
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// A whole decimal integer with an optional sign, within [min, max].
bool ParseInteger(const std::string& text, long long min, long long max, long long* out) {
    std::string t = Trim(text);
    if (t.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(t.c_str(), &end, 10);
    // ERANGE catches numbers too large for long long, and a nonzero *end catches trailing text:
    // "12a" stops at 'a' and is refused. The output is written only on success.
    if (errno == ERANGE || !end || *end || end == t.c_str() || v < min || v > max) return false;
    *out = v;
    return true;
}

bool ParseReal(const std::string& text, double* out) {
    std::string t = Trim(text);
    if (t.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    // strtod also accepts "inf" and "nan", which the isfinite test turns away; "1e999" is stopped
    // by ERANGE.
    if (errno == ERANGE || !end || *end || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// Never returns, so callers may use the parsed value right after the test. The box is closed
// before Fail sets the focus.
[[noreturn]] void Refuse(CDataExchange* dx, const std::string& message) {
    AfxMessageBox(message.c_str(), MB_ICONEXCLAMATION);
    dx->Fail();
}

// Shared by the integer overloads of DDX_Text. On saving, the variable changes only after parsing
// succeeded; min and max have to fit T, because the range test is what keeps the cast T(v) from
// losing bits.
template <class T>
void Integer(CDataExchange* dx, int id, T& value, long long min, long long max, const char* message, bool isSigned) {
    HWND control = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate) {
        long long v;
        if (!ParseInteger(TextOf(control), min, max, &v)) Refuse(dx, message);
        value = T(v);
    } else {
        // The longest 64-bit value takes 20 characters, so 32 leave room for the terminator.
        char text[32];
        // The casts match the argument to the format and make a BYTE print as a number, not as a
        // character.
        if (isSigned) std::snprintf(text, sizeof text, "%lld", (long long)value);
        else std::snprintf(text, sizeof text, "%llu", (unsigned long long)value);
        ::SetWindowTextA(control, text);
    }
}

std::string Range(const char* kind, const std::string& a, const std::string& b) {
    return std::string("Please enter ") + kind + " between " + a + " and " + b + ".";
}

// Gives at most the stated number of significant digits. With FLT_DIG (6) the float 0.1f prints as
// "0.1"; with 15 digits its rounding error would show as 0.100000001490116.
std::string Number(double v, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    return text;
}

}  // namespace

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    HWND control = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate) value = TextOf(control).c_str();
    else ::SetWindowTextA(control, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
    Integer(dx, id, value, INT_MIN, INT_MAX, "Please enter an integer.", true);
}
void DDX_Text(CDataExchange* dx, int id, long& value) {
    // The bounds are those of 32 bits, whatever the width of long on the platform.
    Integer(dx, id, value, INT32_MIN, INT32_MAX, "Please enter an integer.", true);
}
void DDX_Text(CDataExchange* dx, int id, short& value) {
    Integer(dx, id, value, SHRT_MIN, SHRT_MAX, "Please enter an integer.", true);
}
void DDX_Text(CDataExchange* dx, int id, UINT& value) {
    // Parsing as long long lets "-1" fail against the minimum 0 instead of wrapping to 4294967295.
    Integer(dx, id, value, 0, UINT_MAX, "Please enter a positive integer.", false);
}
void DDX_Text(CDataExchange* dx, int id, BYTE& value) {
    Integer(dx, id, value, 0, 255, "Please enter an integer between 0 and 255.", false);
}

void DDX_Text(CDataExchange* dx, int id, double& value) {
    HWND control = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate) {
        double v;
        if (!ParseReal(TextOf(control), &v)) Refuse(dx, "Please enter a number.");
        value = v;
    } else {
        ::SetWindowTextA(control, Number(value, DBL_DIG).c_str());
    }
}

void DDX_Text(CDataExchange* dx, int id, float& value) {
    HWND control = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate) {
        double v;
        // The text is parsed as a double first, so "1e39" is valid there but exceeds FLT_MAX and
        // is refused before the conversion to float.
        if (!ParseReal(TextOf(control), &v) || std::fabs(v) > FLT_MAX) Refuse(dx, "Please enter a number.");
        value = float(v);
    } else {
        ::SetWindowTextA(control, Number(value, FLT_DIG).c_str());
    }
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
    HWND control = dx->PrepareCtrl(id);
    // The states are 0, 1 and 2 (indeterminate). When loading, a value outside them shows as
    // unchecked, and the variable itself stays as it is.
    if (dx->m_bSaveAndValidate) value = int(::SendMessageA(control, BM_GETCHECK, 0, 0));
    else ::SendMessageA(control, BM_SETCHECK, WPARAM(value < 0 || value > 2 ? 0 : value), 0);
}

// Walks the sibling windows from the first button up to the next one that starts a group. With
// three adjacent radio buttons and the second checked, saving gives 1; loading 1 checks the second
// and unchecks the others.
void DDX_Radio(CDataExchange* dx, int id, int& value) {
    HWND control = dx->PrepareCtrl(id);
    if (!control) return;
    // Stays -1 when no button is checked. A missing control has returned before this and leaves
    // the variable alone.
    if (dx->m_bSaveAndValidate) value = -1;
    int index = 0;
    for (HWND h = control; h; h = ::GetWindow(h, GW_HWNDNEXT), ++index) {
        // The first control is exempt, since it normally carries WS_GROUP itself and would end the
        // walk at once.
        if (h != control && (::GetWindowLongA(h, GWL_STYLE) & WS_GROUP)) break;
        if (!(::SendMessageA(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
        if (dx->m_bSaveAndValidate) {
            if (::SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
        } else {
            ::SendMessageA(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    // An attached object is skipped in either direction, so repeated exchanges do not subclass
    // twice. The recorded last control then stays that of the previous call.
    if (control.m_hWnd) return;
    HWND item = dx->PrepareCtrl(id);
    if (!item || !control.SubclassWindow(item)) {
        AfxMessageBox("Dialog control is missing.", MB_ICONEXCLAMATION);
        dx->Fail();
    }
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int count) {
    if (!dx->m_bSaveAndValidate) {
        // When loading, the limit goes to the edit control prepared last, so that typing stops at
        // it.
        if (dx->m_hWndLastControl && dx->m_bEditLastControl)
            ::SendMessageA(dx->m_hWndLastControl, EM_LIMITTEXT, WPARAM(count), 0);
        return;
    }
    // a double-byte character counts as one
    int chars = 0;
    LPCSTR s = value;
    // A byte from 0x80 up takes the following byte with it: 0x82 0xA0 0x41 counts as two
    // characters. The test of s[i + 1] keeps a lone last byte from stepping over the terminator.
    for (size_t i = 0; s[i]; ++i, ++chars)
        if (uint8_t(s[i]) >= 0x80 && s[i + 1]) ++i;
    if (chars > count) Refuse(dx, "Please enter no more than " + std::to_string(count) + " characters.");
}

namespace {

// The integer checks differ only in their type.
template <class T>
void IntegerInRange(CDataExchange* dx, T value, T min, T max) {
    // Both bounds are allowed values. Nothing is checked while loading, so a variable out of range
    // is still displayed.
    if (dx->m_bSaveAndValidate && (value < min || value > max))
        Refuse(dx, Range("an integer", std::to_string(min), std::to_string(max)));
}

}  // namespace

// T is deduced from all three arguments, so value and bounds need exactly the same type in these
// wrappers.
void DDV_MinMaxInt(CDataExchange* dx, int value, int min, int max) { IntegerInRange(dx, value, min, max); }
void DDV_MinMaxLong(CDataExchange* dx, long value, long min, long max) { IntegerInRange(dx, value, min, max); }
void DDV_MinMaxShort(CDataExchange* dx, short value, short min, short max) { IntegerInRange(dx, value, min, max); }
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT min, UINT max) { IntegerInRange(dx, value, min, max); }
void DDV_MinMaxDWord(CDataExchange* dx, DWORD value, DWORD min, DWORD max) { IntegerInRange(dx, value, min, max); }
void DDV_MinMaxByte(CDataExchange* dx, BYTE value, BYTE min, BYTE max) { IntegerInRange(dx, value, min, max); }
void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double min, double max) {
    if (dx->m_bSaveAndValidate && (value < min || value > max))
        Refuse(dx, Range("a number", Number(min, DBL_DIG), Number(max, DBL_DIG)));
}
void DDV_MinMaxFloat(CDataExchange* dx, const float& value, float min, float max) {
    // The bounds are compared as floats but printed with FLT_DIG digits, so a limit of 0.1f reads
    // "0.1" in the message.
    if (dx->m_bSaveAndValidate && (value < min || value > max))
        Refuse(dx, Range("a number", Number(min, FLT_DIG), Number(max, FLT_DIG)));
}

// CString: a string of GBK bytes, as the class library's string in a multi-byte build.
//
// Lengths and indexes count bytes. Searching, replacing, trimming and case changes work on
// whole characters: a byte of 0x80 or more starts a two-byte character whose second byte is
// never taken for a character of its own (a trail byte 0x5C is not a backslash, 0x41 not 'A').
// Out-of-range arguments of Left, Mid and Right are clamped to the string.
#pragma once

#include <string>

#include "platform/win/win_types.h"

CG_PLATFORM_BEGIN

class CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(LPCSTR text);  // null is empty
    CString(LPCSTR text, int length);
    CString(const unsigned char* text);
    explicit CString(char ch, int repeat = 1);

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(LPCSTR text);
    CString& operator=(char ch);

    int GetLength() const { return int(m_s.size()); }
    BOOL IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    char GetAt(int index) const { return m_s[size_t(index)]; }
    char operator[](int index) const { return m_s[size_t(index)]; }
    void SetAt(int index, char ch) { m_s[size_t(index)] = ch; }
    operator LPCSTR() const { return m_s.c_str(); }

    CString& operator+=(const CString& text);
    CString& operator+=(LPCSTR text);
    CString& operator+=(char ch);

    // strcmp order; CompareNoCase folds ASCII letters only.
    int Compare(LPCSTR text) const;
    int CompareNoCase(LPCSTR text) const;

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;

    void MakeUpper();
    void MakeLower();

    // Without an argument: blanks, tabs and line ends.
    void TrimLeft();
    void TrimRight();
    void TrimLeft(char target);
    void TrimRight(char target);

    // The number of replacements.
    int Replace(char oldChar, char newChar);
    int Replace(LPCSTR oldText, LPCSTR newText);

    // Index of the first match at or after start, or -1.
    int Find(char ch, int start = 0) const;
    int Find(LPCSTR text, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCSTR chars) const;

    // printf-style; pass strings as LPCSTR.
    void Format(LPCSTR format, ...) __attribute__((format(printf, 2, 3)));

    // A writable buffer of at least minLength bytes plus a NUL; ReleaseBuffer ends the string at
    // newLength, or at the first NUL when it is -1.
    LPSTR GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);
    LPSTR GetBufferSetLength(int length);

private:
    std::string m_s;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, LPCSTR b);
CString operator+(LPCSTR a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

inline bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
inline bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
inline bool operator==(LPCSTR a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
inline bool operator!=(const CString& a, LPCSTR b) { return a.Compare(b) != 0; }
inline bool operator!=(LPCSTR a, const CString& b) { return b.Compare(a) != 0; }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator<(const CString& a, LPCSTR b) { return a.Compare(b) < 0; }
inline bool operator<(LPCSTR a, const CString& b) { return b.Compare(a) > 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
inline bool operator>(const CString& a, LPCSTR b) { return a.Compare(b) > 0; }
inline bool operator>(LPCSTR a, const CString& b) { return b.Compare(a) < 0; }
inline bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
inline bool operator<=(const CString& a, LPCSTR b) { return a.Compare(b) <= 0; }
inline bool operator<=(LPCSTR a, const CString& b) { return b.Compare(a) >= 0; }
inline bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
inline bool operator>=(const CString& a, LPCSTR b) { return a.Compare(b) >= 0; }
inline bool operator>=(LPCSTR a, const CString& b) { return b.Compare(a) <= 0; }

CG_PLATFORM_END

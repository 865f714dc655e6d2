/*
 * Implements a byte string over std::string that knows GBK double-byte characters. Lengths and
 * positions are counted in bytes, but searches, case changes and most trims step by CharAt,
 * because the second byte of a pair can equal an ASCII letter, backslash or bar. Mid, Left, Right
 * and the buffer calls cut at plain byte counts, so their callers choose the character boundaries.
 */
#include "platform/afx/string.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/win/paths.h"

namespace {

// Byte length of the character at index i of s.
size_t CharAt(const std::string& s, size_t i) {
    // A lead byte at the end or before a NUL counts as one byte, so a walk never steps past the
    // string. The index must be below the size.
    return IsGbkLead(static_cast<unsigned char>(s[i])) && i + 1 < s.size() && s[i + 1] ? 2 : 1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// The end of the string after dropping trailing single-byte characters that match.
template <class Pred>
size_t TrimmedEnd(const std::string& s, Pred match) {
    // The scan runs forward because a byte seen from the end may be half of a pair. For "ab" and
    // two spaces, end becomes 1, then 2, and stays there.
    size_t end = 0;
    for (size_t i = 0; i < s.size(); i += CharAt(s, i))
        if (CharAt(s, i) == 2 || !match(s[i])) end = i + CharAt(s, i);
    return end;
}

}  // namespace

CString::CString(LPCSTR text) : m_s(text ? text : "") {}

CString::CString(LPCSTR text, int length) {
    // Copies exactly length bytes, NULs included, so text must have that many; null text or a
    // length of zero or less gives an empty string.
    if (text && length > 0) m_s.assign(text, size_t(length));
}

CString::CString(const unsigned char* text) : CString(reinterpret_cast<LPCSTR>(text)) {}

CString::CString(char ch, int repeat) : m_s(size_t(std::max(repeat, 0)), ch) {}

CString& CString::operator=(LPCSTR text) {
    m_s = text ? text : "";
    return *this;
}

CString& CString::operator=(char ch) {
    m_s.assign(1, ch);
    return *this;
}

CString& CString::operator+=(const CString& text) {
    m_s += text.m_s;
    return *this;
}

CString& CString::operator+=(LPCSTR text) {
    if (text) m_s += text;
    return *this;
}

CString& CString::operator+=(char ch) {
    m_s += ch;
    return *this;
}

CString operator+(const CString& a, const CString& b) { return CString(a) += b; }
CString operator+(const CString& a, LPCSTR b) { return CString(a) += b; }
CString operator+(LPCSTR a, const CString& b) { return CString(a) += b; }
CString operator+(const CString& a, char b) { return CString(a) += b; }
CString operator+(char a, const CString& b) { return CString(a) += b; }

int CString::Compare(LPCSTR text) const { return std::strcmp(m_s.c_str(), text ? text : ""); }

int CString::CompareNoCase(LPCSTR text) const {
    const auto* a = reinterpret_cast<const unsigned char*>(m_s.c_str());
    const auto* b = reinterpret_cast<const unsigned char*>(text ? text : "");
    for (;; ++a, ++b) {
        // The pair test on a is enough: if b differs in the lead byte the loop returns, and if b
        // ends after it, its NUL differs from a's second byte, so neither pointer runs past its
        // end.
        bool pair = IsGbkLead(*a) && a[1];
        unsigned char ca = pair ? *a : static_cast<unsigned char>(Lower(char(*a)));
        unsigned char cb = pair ? *b : static_cast<unsigned char>(Lower(char(*b)));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (!ca) return 0;
        if (pair) {
            ++a;
            ++b;
            if (*a != *b) return *a < *b ? -1 : 1;
        }
    }
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
    // The start is clamped first so that the room left for count cannot be negative. On "abcdef",
    // Mid(4, 10) gives "ef" and Mid(9, 1) gives an empty string.
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_s.data() + first, count);
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
    count = std::clamp(count, 0, GetLength());
    // A count above the length has been cut to it, so the start cannot fall below 0.
    return Mid(GetLength() - count, count);
}

void CString::MakeUpper() {
    for (size_t i = 0; i < m_s.size(); i += CharAt(m_s, i))
        if (CharAt(m_s, i) == 1) m_s[i] = Upper(m_s[i]);
}

void CString::MakeLower() {
    for (size_t i = 0; i < m_s.size(); i += CharAt(m_s, i))
        if (CharAt(m_s, i) == 1) m_s[i] = Lower(m_s[i]);
}

// No CharAt is needed here: the blanks are ASCII, and the walk stops at the first byte that is not
// one, so it never enters a pair.
void CString::TrimLeft() {
    size_t i = 0;
    while (i < m_s.size() && IsBlank(m_s[i])) ++i;
    m_s.erase(0, i);
}

void CString::TrimRight() { m_s.resize(TrimmedEnd(m_s, IsBlank)); }

void CString::TrimLeft(char target) {
    size_t i = 0;
    while (i < m_s.size() && CharAt(m_s, i) == 1 && m_s[i] == target) ++i;
    m_s.erase(0, i);
}

void CString::TrimRight(char target) {
    m_s.resize(TrimmedEnd(m_s, [target](char c) { return c == target; }));
}

int CString::Replace(char oldChar, char newChar) {
    int n = 0;
    for (size_t i = 0; i < m_s.size(); i += CharAt(m_s, i))
        if (CharAt(m_s, i) == 1 && m_s[i] == oldChar) {
            m_s[i] = newChar;
            ++n;
        }
    return n;
}

int CString::Replace(LPCSTR oldText, LPCSTR newText) {
    // An empty search text would match everywhere without moving on.
    if (!oldText || !*oldText) return 0;
    size_t len = std::strlen(oldText);
    std::string out;
    int n = 0;
    for (size_t i = 0; i < m_s.size();) {
        // Replaced text goes to out and is not searched again: "aaa" with "aa" turned into "b"
        // gives "ba" and a count of 1. Building apart from m_s also lets either argument point
        // into this string.
        if (m_s.compare(i, len, oldText) == 0) {
            out += newText ? newText : "";
            i += len;
            ++n;
        } else {
            size_t c = CharAt(m_s, i);
            out.append(m_s, i, c);
            i += c;
        }
    }
    m_s = std::move(out);
    return n;
}

int CString::Find(char ch, int start) const {
    // The walk begins at 0 even for a later start, since only from there are the character
    // boundaries known. A start inside a pair takes effect at the next character.
    for (size_t i = 0; i < m_s.size(); i += CharAt(m_s, i))
        if (int(i) >= start && CharAt(m_s, i) == 1 && m_s[i] == ch) return int(i);
    return -1;
}

int CString::Find(LPCSTR text, int start) const {
    if (!text) return -1;
    // At the very end only an empty text is found: on "abc", an empty text from 3 gives 3.
    if (start >= GetLength()) return (start == GetLength() && !*text) ? start : -1;
    size_t len = std::strlen(text);
    for (size_t i = 0; i < m_s.size(); i += CharAt(m_s, i))
        if (int(i) >= start && m_s.compare(i, len, text) == 0) return int(i);
    return -1;
}

int CString::ReverseFind(char ch) const {
    // Walks the whole string and keeps the last hit, as stepping backwards could take the second
    // byte of a pair for ch.
    int found = -1;
    for (size_t i = 0; i < m_s.size(); i += CharAt(m_s, i))
        if (CharAt(m_s, i) == 1 && m_s[i] == ch) found = int(i);
    return found;
}

int CString::FindOneOf(LPCSTR chars) const {
    if (!chars) return -1;
    // The test for a nonzero byte matters because strchr would match a NUL against the terminator
    // of chars.
    for (size_t i = 0; i < m_s.size(); i += CharAt(m_s, i))
        if (CharAt(m_s, i) == 1 && m_s[i] && std::strchr(chars, m_s[i])) return int(i);
    return -1;
}

void CString::Format(LPCSTR format, ...) {
    if (!format) return;
    va_list args, again;
    va_start(args, format);
    // The measuring pass uses up args, so the writing pass needs its own copy.
    va_copy(again, args);
    int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (n < 0) {
        va_end(again);
        // On a format error the old text stays.
        return;
    }
    std::string out(size_t(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, format, again);
    va_end(again);
    // The old text is replaced only now, so it may itself be one of the arguments.
    m_s = std::move(out);
}

LPSTR CString::GetBuffer(int minLength) {
    // Only grows, filling with NULs, and the length stays at minLength until ReleaseBuffer. After
    // GetBuffer(260) and a written "abc", ReleaseBuffer(-1) cuts the length to 3.
    if (minLength > GetLength()) m_s.resize(size_t(minLength));
    return m_s.data();
}

void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0)
        m_s.resize(std::strlen(m_s.c_str()));
    else
        m_s.resize(std::min(size_t(newLength), m_s.size()));
}

LPSTR CString::GetBufferSetLength(int length) {
    m_s.resize(size_t(std::max(length, 0)));
    return m_s.data();
}

// Ini files, read-only: the system writes none.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>

#include "platform/win/kernel.h"
#include "platform/win/kernel_private.h"
#include "platform/win/paths.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool SameName(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        // A two-byte character is compared whole and unfolded, since its second byte may lie in
        // the range of the ASCII letters: 41 and 61 there make different characters, not two cases
        // of one.
        if (IsGbkLead(static_cast<unsigned char>(x)) && i + 1 < n) {
            if (x != y || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Tells UTF-8 ini text from GBK by the lead and continuation bits alone. The GBK pair D6 D0 fails:
// D6 announces two bytes, but D0 is no continuation byte. Plain ASCII passes, and converting it
// changes nothing.
bool IsUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (!n || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

std::string IniPath(const char* fileName) {
    bool bare = !std::strpbrk(fileName, "\\/:");
    if (!bare) return MapWindowsPath(fileName);
    // The system folder is turned into a Windows name and mapped back, so a bare file name gets
    // the same GBK conversion and case-insensitive lookup as a full one.
    return MapWindowsPath((WindowsNameForPath(SystemFolder()) + "\\" + fileName).c_str());
}

// The value of key in section, GBK; none when the file, the section or the key is missing.
std::optional<std::string> Lookup(const char* section, const char* key, const char* fileName) {
    if (!section || !key || !fileName || !*fileName) return std::nullopt;
    // a file that cannot be read as one (missing, a folder, a FIFO) gives the default
    std::string text;
    DWORD error = 0;
    if (!cgwin::ReadRegularFile(IniPath(fileName), text, error)) return std::nullopt;
    // The mark is tested first because its three bytes are UTF-8 themselves and would otherwise be
    // taken as text in front of the first line, hiding a section header there.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text = Utf8ToGbk(text.substr(3));
    else if (IsUtf8(text)) text = Utf8ToGbk(text);
    bool inSection = false, seenSection = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            if (seenSection && inSection) return std::nullopt;  // only the first such section counts
            size_t close = line.find(']');
            // For "[abc] x" close is 4 and three characters are taken; without a "]" the rest of
            // the line is the name.
            inSection = SameName(Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1)), section);
            seenSection = seenSection || inSection;
            continue;
        }
        size_t eq = line.find('=');
        if (!inSection || eq == std::string::npos || !SameName(Trim(line.substr(0, eq)), key)) continue;
        std::string value = Trim(line.substr(eq + 1));
        // One matching pair of quotes is removed after trimming, so blanks inside it are kept; the
        // length test leaves a lone quote as it is.
        if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

}  // namespace

DWORD WINAPI GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                                      LPCSTR fileName) {
    if (!buffer || size == 0) return 0;
    std::optional<std::string> found = Lookup(section, key, fileName);
    std::string value;
    // A key with nothing after its "=" counts as found and gives an empty string, not the default.
    if (found) {
        value = *found;
    } else {
        value = defaultValue ? defaultValue : "";
        while (!value.empty() && value.back() == ' ') value.pop_back();
    }
    if (value.size() <= size - 1) {
        std::memcpy(buffer, value.c_str(), value.size() + 1);
        return DWORD(value.size());
    }
    // A cut value reports size - 1 even if CopyWholeChars stopped a byte earlier to keep a
    // two-byte character whole.
    CopyWholeChars(value, buffer, size);
    return size - 1;
}

UINT WINAPI GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
    std::optional<std::string> found = Lookup(section, key, fileName);
    if (!found) return UINT(defaultValue);
    const char* p = found->c_str();
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    // Unsigned, so that large numbers wrap modulo 2^32 and "-5" returns 0xFFFFFFFB. Reading stops
    // at the first character that is no digit: "12xy" gives 12, and "xy" gives 0 rather than the
    // default.
    uint32_t value = 0;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        for (p += 2; std::isxdigit(static_cast<unsigned char>(*p)); ++p)
            value = value * 16 + uint32_t(std::isdigit(static_cast<unsigned char>(*p)) ? *p - '0' : (*p | 0x20) - 'a' + 10);
    } else {
        for (; *p >= '0' && *p <= '9'; ++p) value = value * 10 + uint32_t(*p - '0');
    }
    return negative ? 0u - value : value;
}

/*
 * Answers registry reads from registry.txt in the system folder. An open key is only a number that
 * g_openKeys maps to a path starting with the root's name; KeyPath turns a handle back into that
 * path, and ReadStore parses the file afresh for a lookup, so edits show at the next call. Paths
 * and value names are folded on both sides before they are compared. A handle has to be one of the
 * four roots or come from RegOpenKeyExA, and the latter stays usable until RegCloseKey.
 */
#include "platform/win/registry.h"

#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "platform/win/kernel.h"
#include "platform/win/kernel_private.h"
#include "platform/win/paths.h"

namespace {

std::map<uintptr_t, std::string> g_openKeys;
// Grows by 4 with each key opened, so a closed handle's number is not given to a later key.
uintptr_t g_nextKey = 0x10000;

const char* RootName(HKEY key) {
    if (key == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT";
    if (key == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
    if (key == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
    if (key == HKEY_USERS) return "HKEY_USERS";
    return nullptr;
}

std::optional<std::string> KeyPath(HKEY key) {
    if (const char* root = RootName(key)) return std::string(root);
    auto it = g_openKeys.find(reinterpret_cast<uintptr_t>(key));
    if (it == g_openKeys.end()) return std::nullopt;
    return it->second;
}

// ASCII letters folded; the second byte of a double-byte character kept as it is.
std::string Folded(const std::string& s) {
    std::string out = s;
    for (size_t i = 0; i < out.size(); ++i) {
        if (IsGbkLead(static_cast<unsigned char>(out[i]))) {
            ++i;
        } else if (out[i] >= 'A' && out[i] <= 'Z') {
            out[i] = char(out[i] - 'A' + 'a');
        }
    }
    return out;
}

// Joins a key path and a sub-key: separators trimmed, doubled ones collapsed.
std::string Join(const std::string& base, const char* sub) {
    std::string path = base;
    std::string part;
    auto flush = [&] {
        // The separator goes in front of each part, so an empty base gives a result that starts
        // with one; ReadStore cuts it off again.
        if (!part.empty()) path += "\\" + part;
        part.clear();
    };
    for (const char* p = sub ? sub : ""; *p; ++p) {
        if (IsGbkLead(static_cast<unsigned char>(*p)) && p[1]) {
            part += p[0];
            part += p[1];
            ++p;
        } else if (*p == '\\') {
            flush();
        } else {
            part += *p;
        }
    }
    flush();
    return path;
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Calls f(section path, value name, value) for every value, and f(section, "", "") for
// every section, all folded but the value.
template <class F>
void ReadStore(F f) {
    // a store that cannot be read as a file (missing, a folder, a FIFO) is an empty registry
    std::string raw;
    DWORD error = 0;
    if (!cgwin::ReadRegularFile(SystemFolder() + "/registry.txt", raw, error)) return;
    std::string text = Utf8ToGbk(raw);
    std::string section;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';') continue;
        if (trimmed[0] == '[' && trimmed.back() == ']') {
            std::string joined = Join("", trimmed.substr(1, trimmed.size() - 2).c_str());
            // An empty header "[]" leaves section empty, and values under it are skipped like
            // those before the first header.
            section = Folded(joined.empty() ? joined : joined.substr(1));
            f(section, std::string(), std::string());
            continue;
        }
        size_t eq = line.find('=');
        // Only the name is trimmed. The value is everything after the first "=", so "Path = x"
        // gives the name "path" and the value " x" with its space.
        if (!section.empty() && eq != std::string::npos) f(section, Folded(Trim(line.substr(0, eq))), line.substr(eq + 1));
    }
}

}  // namespace

LONG WINAPI RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::optional<std::string> base = KeyPath(key);
    if (!base) return ERROR_INVALID_HANDLE;
    std::string path = Join(*base, subKey);
    std::string want = Folded(path);
    // A root opened without a sub-key needs no entry in the store; other paths must be found
    // there.
    bool found = path == *base && RootName(key);
    if (!found)
        ReadStore([&](const std::string& section, const std::string&, const std::string&) {
            // A key also exists when only something below it is listed. The added backslash keeps
            // a key "Soft" from being found through "Software".
            if (section == want || section.compare(0, want.size() + 1, want + "\\") == 0) found = true;
        });
    if (!found) return ERROR_FILE_NOT_FOUND;
    uintptr_t value = g_nextKey;
    g_nextKey += 4;
    g_openKeys[value] = path;
    *result = reinterpret_cast<HKEY>(value);
    return ERROR_SUCCESS;
}

LONG WINAPI RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    std::optional<std::string> path = KeyPath(key);
    if (!path) return ERROR_INVALID_HANDLE;
    if (data && !dataSize) return ERROR_INVALID_PARAMETER;
    std::string want = Folded(*path);
    // A null or empty name asks for the key's default value, which the store holds under the name
    // "@".
    std::string name = Folded(valueName && *valueName ? valueName : "@");
    std::optional<std::string> value;
    ReadStore([&](const std::string& section, const std::string& n, const std::string& v) {
        if (!value && section == want && !n.empty() && n == name) value = v;
    });
    if (!value) return ERROR_FILE_NOT_FOUND;
    if (type) *type = REG_SZ;
    DWORD needed = DWORD(value->size() + 1);
    if (data) {
        // For "abc" needed is 4, the NUL included: with room for 3 nothing is copied and *dataSize
        // becomes 4. A call without data succeeds and just reports the size.
        if (*dataSize < needed) {
            *dataSize = needed;
            return ERROR_MORE_DATA;
        }
        std::memcpy(data, value->c_str(), needed);
    }
    if (dataSize) *dataSize = needed;
    return ERROR_SUCCESS;
}

LONG WINAPI RegCloseKey(HKEY key) {
    // The roots are not in g_openKeys, so closing one succeeds without effect; closing an opened
    // key twice fails the second time.
    if (RootName(key)) return ERROR_SUCCESS;
    return g_openKeys.erase(reinterpret_cast<uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

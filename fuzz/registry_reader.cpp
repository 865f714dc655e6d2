// The registry store from outside (registry.txt in the system folder): the program folder
// read as the importer reads it, a key named by the input's first line opened and queried
// with buffers of every kind of size.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/title_file_sandbox.h"
#include "model/shell_services.h"
#include "platform/win/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TitleFileSandbox sandbox("unused");
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(SystemFolder() + "/registry.txt", std::ios::binary | std::ios::trunc);
        out << text;
    }
    char folder[256];
    ReadAppRegValue("ZolCGPath", folder);

    const std::string first = text.substr(0, text.find('\n'));
    size_t eq = first.find('=');
    const std::string sub = first.substr(0, eq), value = eq == std::string::npos ? "" : first.substr(eq + 1);
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(root, sub.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
        for (DWORD room : {0u, 1u, 7u, 256u}) {
            char buf[256];
            DWORD got = room, type = 0;
            RegQueryValueExA(key, value.c_str(), nullptr, &type, room ? reinterpret_cast<BYTE*>(buf) : nullptr, &got);
            got = room;
            RegQueryValueExA(key, nullptr, nullptr, nullptr, room ? reinterpret_cast<BYTE*>(buf) : nullptr, &got);
        }
        RegCloseKey(key);
    }
    return 0;
}

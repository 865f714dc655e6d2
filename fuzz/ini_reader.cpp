// Ini files from outside: the section and keys the system reads, and a section and key named
// by the input's first line, each read as text into buffers of several sizes and as a number.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/title_file_sandbox.h"
#include "platform/win/kernel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TitleFileSandbox sandbox("unused");
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(SystemFolder() + "/Zol_CG.ini", std::ios::binary | std::ios::trunc);
        out << text;
    }
    const std::string first = text.substr(0, text.find('\n'));
    const size_t bar = first.find('|');
    const std::string section = first.substr(0, bar), key = bar == std::string::npos ? "" : first.substr(bar + 1);
    const std::pair<const char*, const char*> reads[] = {
        {"Zol_CG", "OEM_ExportDLL_Name"}, {"Zol_CG", "OEM_FrameWnd_Title"},
        {"Zol_CG", "OEM_About_Text1"},   {section.c_str(), key.c_str()},
    };
    for (const auto& [s, k] : reads) {
        for (DWORD room : {1u, 2u, 3u, 16u, 260u}) {
            char buf[260];
            GetPrivateProfileStringA(s, k, "default text", buf, room, "Zol_CG.ini");
        }
        GetPrivateProfileIntA(s, k, -1, "Zol_CG.ini");
    }
    return 0;
}

// Fuzz target: DXF drawings imported into the title window. Each input is written to a
// temporary file and imported; the units it made go again before the next input.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/paths.h"
#include "platform/win/user.h"
#include "shell/title_wnd.h"

namespace {

// Builds the frame and the title window on the first call and returns the same window afterwards.
// The static's initializer runs once, so the class is registered once, and g_titleWnd stays valid
// between inputs because the window is never deleted.
CTitleWnd* TitleWindow() {
    static CTitleWnd* title = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "FuzzDxfFrame";
        RegisterClassA(&wc);
        HWND frame = CreateWindowExA(0, "FuzzDxfFrame", "frame", WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr,
                                     nullptr, nullptr);
        auto* t = new CTitleWnd;
        t->Create(nullptr, "", WS_CHILD | WS_VISIBLE, RECT{80, 30, 800, 606}, CWnd::FromHandle(frame), 1083);
        g_titleWnd = t;
        return t;
    }();
    return title;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    // The random name is picked once per process, so fuzzers running side by side don't overwrite
    // each other's input.
    static const fs::path path =
        fs::temp_directory_path() / ("cg_fuzz_" + std::to_string(std::random_device()()) + ".dxf");
    {
        // The block closes the stream, which flushes the bytes to disk before the import opens the
        // file.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    CTitleWnd* title = TitleWindow();
    const int made = title->ImportDxf(WindowsNameForPath(path.string()).c_str());
    // The table is empty before each import, so the result may not exceed the units now in it; the
    // trap makes a wrong count show as a crash.
    if (made < 0 || made > g_unitCount) __builtin_trap();
    // Without this, units would pile up from input to input and a crash would depend on earlier
    // ones.
    for (int i = 0; i < g_unitCount; ++i) {
        delete g_unitTable[i];
        g_unitTable[i] = nullptr;
    }
    g_unitCount = 0;
    std::error_code ec;
    fs::remove(path, ec);
    return 0;
}

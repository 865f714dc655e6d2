// A frame-sized top-level window for benchmarks of the editor's child windows, and the units
// a benchmark made, which go with it.
#pragma once

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"

class BenchFrame {
public:
    explicit BenchFrame(const char* className) : m_class(className) {
        // Shared by later frames: made only when absent, and the destructor leaves it alone.
        if (!g_glyphDC) g_glyphDC = CreateCompatibleDC(nullptr);
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = className;
        RegisterClassA(&wc);
        frame = CreateWindowExA(0, className, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr,
                                nullptr, nullptr);
    }
    ~BenchFrame() {
        // The unit table is global, so it is emptied here and the next benchmark starts with no
        // units or screens.
        for (int i = 0; i < g_unitCount; ++i) {
            delete g_unitTable[i];
            g_unitTable[i] = nullptr;
        }
        g_unitCount = 0;
        g_screenCount = 0;
        DestroyWindow(frame);
        // A window class can be unregistered only once its windows are gone, hence after
        // DestroyWindow.
        UnregisterClassA(m_class, nullptr);
    }
    BenchFrame(const BenchFrame&) = delete;
    BenchFrame& operator=(const BenchFrame&) = delete;

    HWND frame = nullptr;

private:
    // Only the pointer is kept, so the string must outlive this object.
    const char* m_class;
};

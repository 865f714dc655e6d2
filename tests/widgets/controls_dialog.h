// A test dialog of ours for the shared controls: a shown top-level window that records the
// sliders' notifications and moves the symbol picker with its scroll bar, as the pages do;
// the fixture's hidden frame stands for the main frame and records library drags.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "tests/widgets/widget_fixture.h"
#include "widgets/bmp_slider.h"
#include "widgets/symbol_picker.h"

namespace widgettest {

class CControlsDialog : public CWnd {
public:
    std::vector<Sent> slider;  // WM_SLIDER_SCROLL as it came
    CSymbolPicker* picker = nullptr;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SLIDER_SCROLL) slider.push_back({message, wParam, lParam});
        if (message == WM_VSCROLL && picker && reinterpret_cast<HWND>(lParam) == picker->ScrollBar().m_hWnd) {
            CScrollBar& bar = picker->ScrollBar();
            int lo = 0, hi = 0, pos = bar.GetScrollPos();
            bar.GetScrollRange(&lo, &hi);
            switch (LOWORD(wParam)) {
                case SB_LINEUP: --pos; break;
                case SB_LINEDOWN: ++pos; break;
                case SB_PAGEUP: pos -= 8; break;
                case SB_PAGEDOWN: pos += 8; break;
                case SB_THUMBTRACK:
                case SB_THUMBPOSITION: pos = short(HIWORD(wParam)); break;
                default: return 0;
            }
            pos = std::clamp(pos, lo, hi);
            bar.SetScrollPos(pos);
            picker->SetFirstRow(pos);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // The codes and values of the slider messages, as (code, value) pairs.
    std::vector<std::pair<int, int>> Codes() const {
        std::vector<std::pair<int, int>> out;
        for (const Sent& s : slider) out.push_back({LOWORD(s.wParam), short(HIWORD(s.wParam))});
        return out;
    }
};

class ControlsTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        dialog = std::make_unique<CControlsDialog>();
        ASSERT_TRUE(dialog->CreateEx(0, nullptr, "controls", WS_POPUP | WS_VISIBLE, 0, 320, 900, 500, nullptr, nullptr));
    }
    void TearDown() override {
        dialog.reset();
        WidgetTest::TearDown();
    }
    static void Press(HWND hwnd, int x, int y) { Button(hwnd, true, x, y); }
    static void Release(HWND hwnd, int x, int y) { Button(hwnd, false, x, y); }
    static void Click(HWND hwnd, int x, int y) {
        Move(hwnd, x, y);
        Press(hwnd, x, y);
        Release(hwnd, x, y);
    }
    static void DoubleClick(HWND hwnd, int x, int y) {
        Click(hwnd, x, y);
        Click(hwnd, x, y);
    }

    std::unique_ptr<CControlsDialog> dialog;
};

}  // namespace widgettest

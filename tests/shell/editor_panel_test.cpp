// The started editor's attribute panel and bottom page strip: each tab clicked shows its page,
// the tab pictures follow, and the mode buttons switch the strip's pages.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "shell/attr_panel.h"
#include "editor_run.h"
#include "shell/page_host.h"

namespace editortest {
namespace {

class EditorPanel : public EditorTest {
protected:
    static void ClickWindow(HWND hwnd) {
        RECT r;
        ::GetWindowRect(hwnd, &r);
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        cgtest::MouseMove(x, y);
        cgtest::MouseButton(0, true, x, y);
        cgtest::MouseButton(0, false, x, y);
        cgtest::MouseMove(600, 300);  // off the tabs and buttons again
    }
    static int ShownPanelPage() {
        CAttrPanel& panel = g_mainFrame->AttrPanel();
        int shown = -1;
        for (int i = 0; i < CAttrPanel::kTabCount; ++i) {
            CPropertyPage* page = panel.Page(i);
            if (page && page->IsWindowVisible() && page->IsWindowEnabled()) shown = shown < 0 ? i : -2;
        }
        return shown;
    }
    // The bottom strip's current page, or -1 when another page than that one shows too.
    static int ShownStripPage() {
        CPageHost& host = g_mainFrame->PageHost();
        CPropertyPage* current = host.Page(host.CurrentIndex());
        if (!current || !current->IsWindowVisible() || !current->IsWindowEnabled()) return -1;
        for (int i = 0; i < host.PageCount(); ++i)
            if (host.Page(i) != current && host.Page(i)->IsWindowVisible()) return -1;
        return host.CurrentIndex();
    }
    // Pixels of a tab that are the pressed picture's blue.
    static int BluePixels(int tab) {
        int w = 0, h = 0;
        std::vector<uint32_t> px = cgtest::WindowPixels(g_mainFrame->AttrPanel().Tab(tab).m_hWnd, &w, &h);
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 3; x < w; ++x) {  // the tabs overlap by 3 pixels
                const uint32_t p = px[size_t(y) * size_t(w) + size_t(x)];
                n += (p & 0xFF) > 0xA0 && ((p >> 16) & 0xFF) < 0x70;
            }
        return n;
    }
};

TEST_F(EditorPanel, TabsAndModeButtonsShowTheirPages) {
    std::vector<int> strip;
    std::vector<int> panelPages;
    std::vector<std::vector<int>> blue;
    auto look = [&] {
        panelPages.push_back(ShownPanelPage());
        std::vector<int> b;
        for (int i = 0; i < CAttrPanel::kTabCount; ++i) b.push_back(BluePixels(i));
        blue.push_back(b);
    };
    std::vector<std::function<void()>> steps;
    steps.push_back([&] {
        strip.push_back(ShownStripPage());
        EXPECT_EQ(g_mainFrame->PageHost().PageCount(), 16);
        EXPECT_EQ(g_mainFrame->PageHost().GetDlgCtrlID(), 1134);
        EXPECT_EQ(g_mainFrameWnd, g_mainFrame->m_hWnd);  // where the controls send their drags
        look();
    });
    for (int tab : {3, 1, 2, 0}) {
        steps.push_back([tab] { ClickWindow(g_mainFrame->AttrPanel().Tab(tab).m_hWnd); });
        steps.push_back(look);
    }
    // the title screen's mode buttons: pages 2 (wipe-out modes), 1 (art wipes), 3 (timeline), 0
    for (int page : {2, 1, 3, 0}) {
        steps.push_back([page] { ClickWindow(g_mainFrame->ModeButton(page).m_hWnd); });
        steps.push_back([&] { strip.push_back(ShownStripPage()); });
    }
    WhenShown(steps);
    EXPECT_EQ(Launch(), 1);
    EXPECT_EQ(g_mainFrameWnd, nullptr);

    EXPECT_EQ(panelPages, (std::vector<int>{0, 3, 1, 2, 0}));
    ASSERT_EQ(blue.size(), 5u);
    const int downTabs[5] = {0, 3, 1, 2, 0};
    for (size_t i = 0; i < blue.size(); ++i)
        for (int tab = 0; tab < CAttrPanel::kTabCount; ++tab) {
            if (tab == downTabs[i]) EXPECT_GT(blue[i][tab], 16 * 10) << i << " " << tab;
            else EXPECT_EQ(blue[i][tab], 0) << i << " " << tab;
        }
    EXPECT_EQ(strip, (std::vector<int>{0, 2, 1, 3, 0}));
}

}  // namespace
}  // namespace editortest

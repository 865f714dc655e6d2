// The page host and the attribute panel in a plain test frame: the play and fill tables with
// their placeholder pages, switching by WM_SHOW_PAGE, the forwarded commands, and the panel's
// tabs driven with the mouse.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/shell_services.h"
#include "pages/bc_mode_set.h"
#include "pages/placeholder_page.h"
#include "platform/win/user.h"
#include "playout/avi_play_page.h"
#include "resources/attr_panel_ids.h"
#include "shell/attr_panel.h"
#include "shell/page_host.h"

namespace {

struct Command {
    WPARAM wParam;
    LPARAM lParam;
};

// Stands for the main frame: records the commands its children send it.
class CTestFrame : public CWnd {
public:
    std::vector<Command> commands;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND) commands.push_back({wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

using Pixels = std::vector<uint32_t>;

bool Dark(uint32_t p) { return ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60; }
bool Blue(uint32_t p) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return b > 0xA0 && r < 0x70 && g < 0xB0;
}
bool Grey(uint32_t p) { return p == 0xD7D7D7u; }

class PageHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetWindows();
        cgtest::ResetKeyState();
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                                   nullptr));
        host = std::make_unique<CPageHost>();
        ASSERT_TRUE(host->Create("", WS_VISIBLE | SS_NOTIFY, CRect(78, 606, 800, 740), &frame, 1134));
    }
    void TearDown() override {
        host.reset();
        g_modePageBase = 0;
        frame.DestroyWindow();
        cgtest::ResetWindows();
    }
    static bool Shown(CWnd* page) { return page && page->IsWindowVisible() && page->IsWindowEnabled(); }
    static bool Hidden(CWnd* page) { return page && !page->IsWindowVisible() && !page->IsWindowEnabled(); }
    // The one page shown, -1 for none, -2 for more than one.
    int ShownIndex() const {
        int shown = -1;
        for (int i = 0; i < host->PageCount(); ++i)
            if (Shown(host->Page(i)) && (shown < 0 || host->Page(shown) != host->Page(i))) {
                shown = shown < 0 ? i : -2;
            }
        return shown;
    }
    static std::string NameOf(CPropertyPage* page) {
        if (auto* p = dynamic_cast<CPlaceholderPage*>(page)) {
            return p->Argument() ? p->Name() + " " + std::to_string(p->Argument()) : p->Name();
        }
        if (auto* p = dynamic_cast<CBcModeSet*>(page))
            return p->Category() ? "CBcModeSet " + std::to_string(p->Category()) : "CBcModeSet";
        if (dynamic_cast<VTaviplaypage*>(page)) return "VTaviplaypage";
        return page ? page->GetRuntimeClass()->m_lpszClassName : "?";
    }

    CTestFrame frame;
    std::unique_ptr<CPageHost> host;
};

// The sixteen play pages over the whole host, page 0 shown, index 13 the timeline of index 3.
TEST_F(PageHostTest, PlayPages) {
    host->CreatePlayPages(0);
    ASSERT_EQ(host->PageCount(), 16);
    const char* names[16] = {"CBcModeSet", "CBcModeSet 3", "CBcModeSet 2", "CTimeSort", "VTaviplaypage",
                             "CDefPlayFly", "CDefPlayUp", "CDefPlayCC", "CDefAni", "CDefAni2", "CDefAni3",
                             "CDefAni5", "CDefAni4", "CTimeSort", "CDefPlayOk", "CDefSport"};
    const UINT templates[16] = {5159, 5159, 5159, 193, 190, 5157, 5158, 5156, 5160, 5161, 5162, 5164, 5163, 193, 5165, 5167};
    for (int i = 0; i < 16; ++i) {
        CPropertyPage* page = host->Page(i);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(NameOf(page), names[i]) << i;
        if (auto* p = dynamic_cast<CPlaceholderPage*>(page)) {
            EXPECT_EQ(p->TemplateId(), templates[i]) << i;
        }
        CRect r;
        page->GetWindowRect(&r);
        host->ScreenToClient(&r);
        EXPECT_EQ(r, CRect(0, 0, 722, 134)) << i;
        EXPECT_EQ(::GetParent(page->m_hWnd), host->m_hWnd);
    }
    EXPECT_EQ(host->Page(3), host->Page(13));
    EXPECT_EQ(host->CurrentIndex(), 0);
    EXPECT_EQ(ShownIndex(), 0);
    for (int i = 1; i < 16; ++i) EXPECT_TRUE(Hidden(host->Page(i))) << i;

    // the shown page says which it is
    cgtest::PumpPending();
    int w = 0, h = 0;
    const Pixels px = cgtest::WindowPixels(host->Page(0)->m_hWnd, &w, &h);
    bool ink = false;
    for (uint32_t p : px) ink = ink || Dark(p);
    EXPECT_TRUE(ink);
}

// WM_SHOW_PAGE switches pages; the current index, 16 and -1 change nothing; 3 and 13 show the
// one timeline page.
TEST_F(PageHostTest, ShowPage) {
    host->CreatePlayPages(0);
    struct Case {
        WPARAM index;
        int current;
        int shown;
    } cases[] = {{0, 0, 0}, {16, 0, 0}, {WPARAM(-1), 0, 0}, {3, 3, 3}, {13, 13, 3}, {3, 3, 3}, {5, 5, 5}, {15, 15, 15}};
    for (const Case& c : cases) {
        host->SendMessage(WM_SHOW_PAGE, c.index, 0);
        EXPECT_EQ(host->CurrentIndex(), c.current) << int(c.index);
        EXPECT_EQ(ShownIndex(), c.shown) << int(c.index);
    }
    // called directly, as the frame does
    host->OnShowPage(8);
    EXPECT_EQ(ShownIndex(), 8);
    // the AVI page, closed, brings back the first page of the screen kind
    g_modePageBase = 7;
    host->OnShowPage(4);
    host->Page(4)->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(host->CurrentIndex(), 7);
    EXPECT_EQ(ShownIndex(), 7);
}

// The requested first page: fill page 7 does not exist and none shows; play page 20 does not
// exist and page 0 shows. Made again, a table replaces the old one.
TEST_F(PageHostTest, FirstPages) {
    host->CreateFillPages(7);
    ASSERT_EQ(host->PageCount(), 5);
    const char* fill[5] = {"CColorPage", "CMobanPage", "CVarPage", "CTexturePage", "CRandomPage"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(NameOf(host->Page(i)), fill[i]);
    EXPECT_EQ(host->CurrentIndex(), 0);
    EXPECT_EQ(ShownIndex(), -1);
    host->OnShowPage(2);
    EXPECT_EQ(ShownIndex(), 2);
    host->DeleteFillPages();
    EXPECT_EQ(host->PageCount(), 0);
    host->DeleteFillPages();  // nothing left to delete

    host->CreateFillPages(2);
    EXPECT_EQ(ShownIndex(), 2);
    host->CreatePlayPages(20);
    EXPECT_EQ(host->PageCount(), 16);
    EXPECT_EQ(host->CurrentIndex(), 0);
    EXPECT_EQ(ShownIndex(), 0);
    host->CreatePlayPages(-3);
    EXPECT_EQ(ShownIndex(), 0);
    host->DeletePlayPages();
    EXPECT_EQ(host->PageCount(), 0);
}

// Command 1120 from a page goes on to the host's parent with the host's window.
TEST_F(PageHostTest, PageCommandGoesToTheParent) {
    host->CreateFillPages(0);
    ::SendMessageA(host->m_hWnd, WM_COMMAND, 1120, reinterpret_cast<LPARAM>(host->Page(0)->m_hWnd));
    ASSERT_EQ(frame.commands.size(), 1u);
    EXPECT_EQ(frame.commands[0].wParam, WPARAM(1120));
    EXPECT_EQ(frame.commands[0].lParam, reinterpret_cast<LPARAM>(host->m_hWnd));
}

class AttrPanelTest : public PageHostTest {
protected:
    void SetUp() override {
        PageHostTest::SetUp();
        panel = std::make_unique<CAttrPanel>();
        ASSERT_TRUE(panel->Create(IDD_ATTR_PANEL, &frame));
        panel->SetWindowPos(nullptr, 802, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        cgtest::PumpPending();
    }
    void TearDown() override {
        panel.reset();
        PageHostTest::TearDown();
    }
    void ClickTab(int tab) {
        CRect r;
        panel->Tab(tab).GetWindowRect(&r);
        const POINT c = r.CenterPoint();
        cgtest::MouseMove(c.x, c.y);
        cgtest::MouseButton(0, true, c.x, c.y);
        cgtest::MouseButton(0, false, c.x, c.y);
        cgtest::PumpPending();
        cgtest::MouseMove(900, 700);  // away, so that no tab stays under the mouse
        cgtest::PumpPending();
    }
    int ShownPage() const {
        int shown = -1;
        for (int i = 0; i < CAttrPanel::kTabCount; ++i)
            if (Shown(panel->Page(i))) shown = shown < 0 ? i : -2;
        return shown;
    }
    std::vector<bool> Down() {
        std::vector<bool> down;
        for (int i = 0; i < CAttrPanel::kTabCount; ++i) down.push_back(panel->Tab(i).GetCheck());
        return down;
    }
    std::unique_ptr<CAttrPanel> panel;
};

// The four pages below the tabs, the text page shown and its tab down; clicking a tab shows
// its page and raises the others; a tab clicked again stays down.
TEST_F(AttrPanelTest, TabsShowTheirPages) {
    CRect client;
    panel->GetClientRect(&client);
    const char* names[4] = {"CTxt2Page", "CZiModal", "C2DPage", "CTreePage"};
    const UINT templates[4] = {5153, 186, 5152, 3150};
    for (int i = 0; i < 4; ++i) {
        CPropertyPage* page = panel->Page(i);
        ASSERT_NE(page, nullptr);
        if (auto* placeholder = dynamic_cast<CPlaceholderPage*>(page)) {
            EXPECT_EQ(placeholder->Name(), names[i]);
            EXPECT_EQ(placeholder->TemplateId(), templates[i]);
        } else {
            // the pages built so far are their own classes
            EXPECT_STREQ(page->GetRuntimeClass()->m_lpszClassName, names[i]);
        }
        CRect r;
        page->GetWindowRect(&r);
        panel->ScreenToClient(&r);
        EXPECT_EQ(r, CRect(client.left, client.top + 30, client.left + client.right, client.top + 30 + client.bottom - 31));
        EXPECT_EQ(panel->Tab(i).GetDlgCtrlID(), int(CAttrPanel::kTabIds[i]));
    }
    EXPECT_EQ(ShownPage(), 0);
    EXPECT_EQ(Down(), (std::vector<bool>{true, false, false, false}));

    struct Case {
        int tab;
        std::vector<bool> down;
    } cases[] = {{3, {false, false, false, true}}, {3, {false, false, false, true}}, {1, {false, true, false, false}},
                 {2, {false, false, true, false}}, {0, {true, false, false, false}}};
    for (const Case& c : cases) {
        ClickTab(c.tab);
        EXPECT_EQ(ShownPage(), c.tab);
        EXPECT_EQ(panel->CurrentTab(), c.tab);
        EXPECT_EQ(Down(), c.down) << c.tab;
    }
}

// The tab pictures: the pressed one on a blue ground, the others grey with dark text; the
// hover picture's text is blue.
TEST_F(AttrPanelTest, TabPictures) {
    auto tab = [&](int i) {
        int w = 0, h = 0;
        Pixels px = cgtest::WindowPixels(panel->Tab(i).m_hWnd, &w, &h);
        EXPECT_EQ(w, i == 3 ? 36 : 27);
        EXPECT_EQ(h, 16);
        return px;
    };
    auto count = [](const Pixels& px, bool (*test)(uint32_t)) {
        int n = 0;
        for (uint32_t p : px) n += test(p);
        return n;
    };
    const Pixels pressed = tab(0), normal = tab(1);
    EXPECT_GT(count(pressed, Blue), 27 * 16 / 2);
    EXPECT_GT(count(normal, Grey), 27 * 16 / 3);
    EXPECT_GT(count(normal, Dark), 10);
    // tabs overlap by 3 pixels: the pressed tab's right edge may stand over this one's left
    int blue = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 3; x < 27; ++x) blue += Blue(normal[size_t(y) * 27 + x]);
    EXPECT_EQ(blue, 0);
    CRect r;
    panel->Tab(2).GetWindowRect(&r);
    cgtest::MouseMove(r.CenterPoint().x, r.CenterPoint().y);
    cgtest::PumpPending();
    const Pixels hover = tab(2);
    EXPECT_GT(count(hover, Grey), 27 * 16 / 3);
    EXPECT_GT(count(hover, [](uint32_t p) { return (p & 0xFF) > 0xC0 && ((p >> 16) & 0xFF) < 0x90; }), 10);
}

// Command 5152 of the 2D page reaches the frame as 1097 with the panel's window; Enter and Esc
// neither close nor hide the panel.
TEST_F(AttrPanelTest, ForwardsApplyAndIgnoresEnterAndEsc) {
    ::SendMessageA(panel->m_hWnd, WM_COMMAND, 5152, reinterpret_cast<LPARAM>(panel->Page(2)->m_hWnd));
    ASSERT_EQ(frame.commands.size(), 1u);
    EXPECT_EQ(frame.commands[0].wParam, WPARAM(1097));
    EXPECT_EQ(frame.commands[0].lParam, reinterpret_cast<LPARAM>(panel->m_hWnd));
    frame.commands.clear();
    panel->Tab(0).SetFocus();
    cgtest::PressKey(VK_RETURN);
    cgtest::PressKey(VK_ESCAPE);
    cgtest::PumpPending();
    panel->SendMessage(WM_COMMAND, IDOK, 0);
    panel->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(::IsWindow(panel->m_hWnd));
    EXPECT_TRUE(panel->IsWindowVisible());
    EXPECT_EQ(ShownPage(), 0);
    EXPECT_TRUE(frame.commands.empty());
}

}  // namespace

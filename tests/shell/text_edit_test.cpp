// The in-place text box that a text unit opens over itself in the title window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/model_reset.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/user.h"
#include "shell/inplace_edit.h"
#include "shell/shell_messages.h"
#include "shell/title_wnd.h"

namespace {

class TextEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetTitleModel();
        cgtest::ResetWindows();
        ASSERT_TRUE(title.CreateEx(0, AfxRegisterWndClass(0), "title", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800,
                                   600, nullptr, nullptr));
    }
    void TearDown() override {
        delete g_inplaceEdit;
        g_inplaceEdit = nullptr;
        g_viewOriginX = g_viewOriginY = 0;
        title.DestroyWindow();
        cgtest::ResetWindows();
        cgtest::ResetTitleModel();
    }
    static void TextUnit(CTitleUnit& u, const char* text) {
        u.m_kind = 1;
        std::snprintf(u.m_text, sizeof u.m_text, "%s", text);
        std::snprintf(u.m_faceWestern, sizeof u.m_faceWestern, "Arial");
        std::snprintf(u.m_faceChinese, sizeof u.m_faceChinese, "\xBA\xDA\xCC\xE5");  // 黑体
        u.m_charsetWestern = 0, u.m_pitchWestern = 34;
        u.m_charsetChinese = 134, u.m_pitchChinese = 2;
        u.m_charHeight = 40;
    }
    static CHARFORMATA Format() {
        CHARFORMATA f{};
        g_inplaceEdit->GetDefaultCharFormat(f);
        return f;
    }
    CTitleWnd title;
};

TEST_F(TextEditTest, TheBoxOpensOverTheUnitWithItsTextFaceAndFocus) {
    CTitleUnit u(&title, RECT{100, 100, 300, 150});
    TextUnit(u, "Hello");
    g_viewOriginX = 10, g_viewOriginY = 20;
    u.BeginTextEdit(RGB(200, 200, 200), 0x41);
    ASSERT_NE(g_inplaceEdit, nullptr);
    HWND box = g_inplaceEdit->m_hWnd;
    EXPECT_EQ(GetParent(box), title.m_hWnd);
    EXPECT_EQ(GetDlgCtrlID(box), 161);
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_EQ(GetFocus(), box);
    EXPECT_NE(GetWindowLongA(box, GWL_STYLE) & ES_AUTOHSCROLL, 0);
    EXPECT_EQ(g_inplaceEdit->GetFlags(), 0x41u);
    // the rectangle less the view origin, widened by its size in hundredths: 2 across, 0 down
    RECT r{};
    GetWindowRect(box, &r);
    MapWindowPoints(nullptr, title.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 98);
    EXPECT_EQ(r.top, 80);
    EXPECT_EQ(r.right, 314);
    EXPECT_EQ(r.bottom, 130);
    char text[32] = {};
    GetWindowTextA(box, text, sizeof text);
    EXPECT_STREQ(text, "Hello");
    const CHARFORMATA f = Format();
    EXPECT_STREQ(f.szFaceName, "Arial");
    EXPECT_EQ(f.bCharSet, 0);
    EXPECT_EQ(f.bPitchAndFamily, 34);
    EXPECT_EQ(f.yHeight, 40 * 14);
    EXPECT_EQ(f.crTextColor, RGB(0x20, 0x20, 0x20));  // luminance 200 on a light background
}

TEST_F(TextEditTest, ChineseTextOnADarkBackgroundAndOneBoxAtATime) {
    CTitleUnit u(&title, RECT{0, 0, 400, 300});
    TextUnit(u, "\xD6\xD0\xCE\xC4");  // 中文
    u.BeginTextEdit(RGB(255, 120, 0), kEditShiftLeft);
    ASSERT_NE(g_inplaceEdit, nullptr);
    HWND first = g_inplaceEdit->m_hWnd;
    CHARFORMATA f = Format();
    EXPECT_STREQ(f.szFaceName, "\xBA\xDA\xCC\xE5");
    EXPECT_EQ(f.bCharSet, 134);
    EXPECT_EQ(f.yHeight, 40 * 15);
    EXPECT_EQ(f.crTextColor, RGB(255, 255, 255));  // luminance 147
    EXPECT_EQ(GetWindowLongA(first, GWL_STYLE) & ES_AUTOHSCROLL, 0);

    // an empty text is western; a second box replaces the first
    TextUnit(u, "");
    u.BeginTextEdit(RGB(255, 130, 0), 0);
    EXPECT_FALSE(IsWindow(first));
    f = Format();
    EXPECT_STREQ(f.szFaceName, "Arial");
    EXPECT_EQ(f.crTextColor, RGB(0x20, 0x20, 0x20));  // luminance 153

    // a unit without a title window opens nothing
    delete g_inplaceEdit;
    g_inplaceEdit = nullptr;
    CTitleUnit orphan(nullptr, RECT{0, 0, 50, 50});
    TextUnit(orphan, "x");
    orphan.BeginTextEdit(0, 0);
    EXPECT_EQ(g_inplaceEdit, nullptr);
}

}  // namespace

namespace {

std::vector<std::pair<WPARAM, LPARAM>>& EndMessages() {
    static std::vector<std::pair<WPARAM, LPARAM>> seen;
    return seen;
}

std::vector<WPARAM>& CrawlScrolls() {
    static std::vector<WPARAM> seen;
    return seen;
}

LRESULT CALLBACK BoxParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_END_TEXT_EDIT) EndMessages().emplace_back(wParam, lParam);
    if (message == WM_CRAWL_SCROLL) CrawlScrolls().push_back(wParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST(InplaceEditKeys, KeysThatEndTheInputGoToTheParentWithTheModifiedCode) {
    cgtest::ResetWindows();
    WNDCLASSA wc{};
    wc.lpfnWndProc = BoxParentProc;
    wc.lpszClassName = "BoxParent";
    RegisterClassA(&wc);
    HWND parent = CreateWindowExA(0, "BoxParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                  nullptr, nullptr);
    CInplaceEdit box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 200, 50}, CWnd::FromHandle(parent), 161));
    box.SetFocus();
    EndMessages().clear();

    // unchanged text, a new unit: Esc (27, 0)
    box.SetFlags(2);
    cgtest::PressKey(VK_ESCAPE);
    cgtest::PumpPending();
    // typed text: Enter (13, 2); the exclamation mark and the quote (33, 34) are typed
    cgtest::TypeText("a!\"");
    cgtest::PressKey(VK_RETURN);
    cgtest::PumpPending();
    char text[16] = {};
    box.GetWindowText(text, sizeof text);
    EXPECT_STREQ(text, "a!\"");
    // an existing unit that loses the focus: Ctrl+Enter's (10, 1)
    box.SetFlags(1 | 64);
    SetFocus(parent);
    cgtest::PumpPending();
    // Page Up and Page Down end it too
    box.SetFocus();
    cgtest::PressKey(VK_NEXT);
    cgtest::PumpPending();
    // Esc and Enter end it both as keys and as the characters made of them (the title window
    // closes the box at the first)
    const std::vector<std::pair<WPARAM, LPARAM>> expected{{27, 0}, {27, 0}, {13, 2}, {13, 2}, {10, 1}, {34, 1}};
    EXPECT_EQ(EndMessages(), expected);

    box.DestroyWindow();
    DestroyWindow(parent);
    UnregisterClassA("BoxParent", nullptr);
    cgtest::ResetWindows();
}

TEST(InplaceEditFit, TheBoxGrowsWithItsTextUpToTheFrameEdgeOrShiftsLeft) {
    cgtest::ResetWindows();
    g_frameWidth = 720;
    WNDCLASSA wc{};
    wc.lpfnWndProc = BoxParentProc;
    wc.lpszClassName = "BoxParent";
    RegisterClassA(&wc);
    // a window of the class library, as the title window is: it reflects the box's change
    // notifications back to the box
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, "BoxParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 300, nullptr, nullptr));
    HWND parent = host.m_hWnd;
    struct Case {
        UINT flags;
        int left;
    };
    for (const Case c : {Case{2, 600}, Case{2 | kEditShiftLeft, 600}, Case{2 | kEditAddMinWidth, 500}}) {
        SCOPED_TRACE(c.flags);
        CrawlScrolls().clear();
        auto* box = new CInplaceEdit;
        ASSERT_TRUE(box->Create(WS_CHILD | WS_VISIBLE, RECT{c.left, 10, c.left + 60, 50}, CWnd::FromHandle(parent), 161));
        box->SetFlags(c.flags);
        box->SetFocus();
        auto place = [&] {
            RECT r{};
            GetWindowRect(box->m_hWnd, &r);
            MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
            return r;
        };
        EXPECT_EQ(place().right - place().left, 60);
        for (int typed = 1; typed <= 36; ++typed) {
            const size_t scrolls = CrawlScrolls().size();
            const int left = place().left;
            cgtest::TypeText("W");
            cgtest::PumpPending();
            int64_t w = box->PosFromChar(UINT(box->GetTextLength())).x;
            if (c.flags & kEditAddMinWidth) w += 60;
            const RECT r = place();
            if (left + w > 720) {
                // every change past the edge asks for the overflow, and the box stops at the edge
                ASSERT_GT(CrawlScrolls().size(), scrolls) << typed;
                EXPECT_EQ(CrawlScrolls().back(), WPARAM(left + w - 720)) << typed;
                if (c.flags & kEditShiftLeft) {
                    EXPECT_EQ(r.right, 710) << typed;
                    EXPECT_EQ(r.right - r.left, std::max<int64_t>(w, 60)) << typed;
                } else {
                    EXPECT_EQ(r.left, c.left) << typed;
                    EXPECT_EQ(r.right, 720) << typed;
                }
            } else {
                EXPECT_EQ(CrawlScrolls().size(), scrolls) << typed;
                EXPECT_EQ(r.left, left);
                EXPECT_EQ(r.right - r.left, std::max<int64_t>(w, 60)) << typed;
            }
        }
        EXPECT_FALSE(CrawlScrolls().empty());
        // deleting the text never makes it narrower than it was made
        box->SetWindowText("");
        cgtest::PumpPending();
        const RECT r = place();
        EXPECT_GE(r.right - r.left, 60);
        box->Close();
    }
    host.DestroyWindow();
    UnregisterClassA("BoxParent", nullptr);
    cgtest::ResetWindows();
}

// The parent ends the box while the box's own key handler runs: the box's window goes at
// once, its focus loss commits nothing more, and the object goes when the handler returns.
TEST(InplaceEditEnd, ClosedUnderItsOwnHandlerTheBoxEndsOnce) {
    cgtest::ResetWindows();
    static CInplaceEdit* open = nullptr;
    static int ends = 0;
    ends = 0;
    WNDCLASSA wc{};
    wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_END_TEXT_EDIT && open) {
            ++ends;
            CInplaceEdit* box = open;
            open = nullptr;
            box->Close();
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    };
    wc.lpszClassName = "ClosingParent";
    RegisterClassA(&wc);
    HWND parent = CreateWindowExA(0, "ClosingParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                  nullptr, nullptr);
    for (int key : {VK_RETURN, VK_ESCAPE, VK_NEXT}) {
        open = new CInplaceEdit;
        ASSERT_TRUE(open->Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 200, 50}, CWnd::FromHandle(parent), 161));
        HWND hwnd = open->m_hWnd;
        open->SetFocus();
        cgtest::TypeText("x");
        cgtest::PressKey(key);
        cgtest::PumpPending();
        EXPECT_EQ(open, nullptr);
        EXPECT_FALSE(IsWindow(hwnd));
    }
    EXPECT_EQ(ends, 3);
    DestroyWindow(parent);
    UnregisterClassA("ClosingParent", nullptr);
    cgtest::ResetWindows();
}

}  // namespace

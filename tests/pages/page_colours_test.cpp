// The pages' shared control-colour answer, through a page's message map as every page uses it:
// the frame's grey for the page and its static controls, the class library's answer for the
// rest, and no brush while the frame has none.
#include "model/shell_services.h"
#include "pages/page_colours.h"
#include "pages/placeholder_page.h"
#include "pages_fixture.h"
#include "resources/pages_ids.h"
#include "test_frame.h"

namespace pages_test {
namespace {

// A minimal page whose handler passes the class library's brush and the control kind to
// PageCtlColor, which decides between that brush and the frame's.
class CColouredPage : public CPlaceholderPage {
public:
    CColouredPage() : CPlaceholderPage("CColouredPage", 0) {}

protected:
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
        return PageCtlColor(CPropertyPage::OnCtlColor(dc, wnd, kind), kind);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColouredPage, CPlaceholderPage)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

class PageColoursTest : public PagesTest {
protected:
    // The page is created as a child of the frame's window, so the frame has to exist first;
    // TearDown releases them in the opposite order.
    void SetUp() override {
        PagesTest::SetUp();
        frame = std::make_unique<TestFrame>();
        page = std::make_unique<CColouredPage>();
        ASSERT_TRUE(page->Create(IDD_PLACEHOLDER_PAGE, CWnd::FromHandle(frame->hwnd)));
        page->SetWindowPos(nullptr, 0, 0, 200, 60, SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void TearDown() override {
        page.reset();
        frame.reset();
        // The tests create this brush themselves. It is deleted only once the page that paints
        // with it is gone, and cleared so that no later test meets a dead handle.
        if (g_ctlBrush) DeleteObject(g_ctlBrush);
        g_ctlBrush = nullptr;
        PagesTest::TearDown();
    }
    // The same label and its device context go with every request, so only the message decides
    // which kind of control the page believes it is answering for.
    HBRUSH Ask(UINT message) {
        HWND label = GetDlgItem(page->m_hWnd, IDC_PLACEHOLDER_NAME);
        HDC dc = GetDC(label);
        const auto brush = reinterpret_cast<HBRUSH>(
            SendMessageA(page->m_hWnd, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label)));
        ReleaseDC(label, dc);
        return brush;
    }

    std::unique_ptr<TestFrame> frame;
    std::unique_ptr<CColouredPage> page;
};

TEST_F(PageColoursTest, DialogAndStaticRequestsGetTheFramesBrushAndOthersTheLibrarys) {
    // Asked before the frame's brush exists, this gives the library's own answer to compare with
    // once the brush is set.
    const HBRUSH libraryEdit = Ask(WM_CTLCOLOREDIT);
    g_ctlBrush = CreateSolidBrush(0xD7D7D7);
    EXPECT_EQ(Ask(WM_CTLCOLORDLG), g_ctlBrush);
    EXPECT_EQ(Ask(WM_CTLCOLORSTATIC), g_ctlBrush);
    EXPECT_EQ(Ask(WM_CTLCOLOREDIT), libraryEdit);
    EXPECT_NE(Ask(WM_CTLCOLORBTN), g_ctlBrush);
    EXPECT_NE(Ask(WM_CTLCOLORLISTBOX), g_ctlBrush);
}

TEST_F(PageColoursTest, WithoutTheFramesBrushDialogAndStaticGetNone) {
    EXPECT_EQ(Ask(WM_CTLCOLORDLG), nullptr);
    EXPECT_EQ(Ask(WM_CTLCOLORSTATIC), nullptr);
}

TEST_F(PageColoursTest, ThePagePaintsWithTheFramesBrush) {
    g_ctlBrush = CreateSolidBrush(RGB(0, 0xC0, 0));
    // The page was first shown without a brush, so it must be erased again to take up the new one.
    InvalidateRect(page->m_hWnd, nullptr, TRUE);
    cgtest::PumpPending();
    int w = 0, h = 0;
    const std::vector<uint32_t> pixels = cgtest::WindowPixels(page->m_hWnd, &w, &h);
    ASSERT_EQ(w, 200);
    // Pixel (190, 50) lies near the bottom right corner of the 200 x 60 page. Green is the middle
    // byte, so it reads the same in COLORREF and pixel order.
    EXPECT_EQ(pixels[size_t(50) * w + 190] & 0xFFFFFF, 0x00C000u);
}

}  // namespace
}  // namespace pages_test

// The pages' shared control-colour answer, through a page's message map as every page uses it:
// the control grey for the page and its static controls, the class library's answer for the
// rest.
#include "pages/control_colour.h"
#include "pages/placeholder_page.h"
#include "pages_fixture.h"
#include "resources/pages_ids.h"
#include "test_frame.h"

namespace pages_test {
namespace {

// Sends control-colour requests to a small page and compares the brushes it returns with the
// shared control brush, then checks a painted pixel. The page's handler obtains the class
// library's brush first and hands it to PageCtlColor, which keeps or replaces it according to the
// kind of request. The fixture creates the page under a test frame and destroys it before that
// frame.
class CColouredPage : public CPlaceholderPage {
public:
    CColouredPage() : CPlaceholderPage("CColouredPage", 0) {}

protected:
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
        return PageCtlColor(dc, kind, CPropertyPage::OnCtlColor(dc, wnd, kind));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColouredPage, CPlaceholderPage)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

class ControlColourTest : public PagesTest {
protected:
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
        PagesTest::TearDown();
    }
    // Uses the same label and device context for whichever message is sent, so a different brush
    // can only be due to the kind of request.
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

TEST_F(ControlColourTest, DialogAndStaticRequestsGetTheControlBrushAndOthersTheLibrarys) {
    // Without a real brush the comparisons below would prove little, as a null answer could match.
    ASSERT_NE(PageControlBrush(), nullptr);
    EXPECT_EQ(Ask(WM_CTLCOLORDLG), PageControlBrush());
    EXPECT_EQ(Ask(WM_CTLCOLORSTATIC), PageControlBrush());
    EXPECT_NE(Ask(WM_CTLCOLOREDIT), PageControlBrush());
    EXPECT_NE(Ask(WM_CTLCOLORBTN), PageControlBrush());
    EXPECT_NE(Ask(WM_CTLCOLORLISTBOX), PageControlBrush());
}

TEST_F(ControlColourTest, ThePagePaintsInTheControlGrey) {
    InvalidateRect(page->m_hWnd, nullptr, TRUE);
    cgtest::PumpPending();
    int w = 0, h = 0;
    const std::vector<uint32_t> pixels = cgtest::WindowPixels(page->m_hWnd, &w, &h);
    ASSERT_EQ(w, 200);
    // Column 190 of row 50, near the lower right corner of the 200 x 60 page; the mask drops the
    // top byte, which is not part of the colour.
    EXPECT_EQ(pixels[size_t(50) * w + 190] & 0xFFFFFF, 0xD7D7D7u);
}

}  // namespace
}  // namespace pages_test

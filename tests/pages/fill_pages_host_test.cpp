// The colour page and the colour-set page as the 2D page holds them: fill pages 0 and 2 of a
// page host, driven through mouse messages, checked by what they show and by the current
// style's layer.
#include "colour_pages_fixture.h"
#include "pages/color_page.h"
#include "pages/preview_background.h"
#include "pages/var_page.h"
#include "render/gradient_gen.h"
#include "render/image_util.h"
#include "resources/colour_pages_ids.h"
#include "shell/page_host.h"

namespace pages_test {
namespace {

class FillPagesHostTest : public ColourPagesTest {
protected:
    void SetUp() override {
        ColourPagesTest::SetUp();
        host = std::make_unique<CPageHost>();
        ASSERT_TRUE(host->Create("", WS_VISIBLE | SS_NOTIFY, CRect(800, 200, 1020, 540), CWnd::FromHandle(frame->hwnd),
                                 CPageHost::kPageCommand));
        host->CreateFillPages(0);
        cgtest::PumpPending();
    }
    void TearDown() override {
        host.reset();
        ColourPagesTest::TearDown();
    }
    std::unique_ptr<CPageHost> host;
};

TEST_F(FillPagesHostTest, AColourAndAColourSetAreMadeWithTheMouse) {
    auto* colour = dynamic_cast<CColorPage*>(host->Page(0));
    auto* sets = dynamic_cast<CVarPage*>(host->Page(2));
    ASSERT_NE(colour, nullptr);
    ASSERT_NE(sets, nullptr);
    ASSERT_TRUE(colour->IsWindowVisible());
    ASSERT_FALSE(sets->IsWindowVisible());

    // a quick colour, then the alpha slider's thumb dragged to the left
    const CRect& q = colour->m_quickRect;
    const int cw = (q.Width() + 1) / 8;
    ClickAt(colour->m_hWnd, q.left + 3 * cw + cw / 2, q.top + 4);  // cell 3, blue
    EXPECT_EQ(Layer().colour, 0xFF0000FFu);
    CBmpSlider& alpha = colour->m_sliders[3];
    const int x = alpha.ThumbX(), y = (alpha.ThumbRect().top + alpha.ThumbRect().bottom) / 2;
    Press(alpha.m_hWnd, x, y);
    Move(alpha.m_hWnd, x - 30, y);
    Release(alpha.m_hWnd, x - 30, y);
    const int a = colour->m_alpha;
    EXPECT_LT(a, 255);
    EXPECT_EQ(a, alpha.GetPos());
    EXPECT_EQ(Layer().colour, uint32_t(a) << 24 | 0xFFu);
    EXPECT_EQ(Layer().alphaValue, a);
    EXPECT_EQ(Layer().fillKind, 0);
    // the preview's centre shows the colour over the background picture
    const CRect& r = colour->m_previewRect;
    const int cx = r.Width() / 2, cy = r.Height() / 2;
    const uint32_t background = PreviewBackground(r.Width(), r.Height())[size_t(cy) * r.Width() + cx];
    EXPECT_EQ(PixelOf(colour->m_hWnd, r.left + cx, r.top + cy),
              CImageUtil::ArgbOver(Layer().colour, background, 0) & 0xFFFFFF);

    // the colour-set page: set 1 picked from the dropped list
    SendMessageA(host->m_hWnd, WM_SHOW_PAGE, 2, 0);
    cgtest::PumpPending();
    ASSERT_TRUE(sets->IsWindowVisible());
    ASSERT_FALSE(colour->IsWindowVisible());
    cgtest::Click(sets->m_combo.m_hWnd, 10, 8);
    cgtest::PumpPending();
    const HWND list = GetCapture();
    ASSERT_NE(list, nullptr);
    cgtest::Click(list, 20, CVarCombo::kItemHeight + CVarCombo::kItemHeight / 2);
    cgtest::PumpPending();
    ASSERT_EQ(sets->m_combo.GetCurSel(), 1);
    EXPECT_EQ(Layer().fillKind, 1);
    EXPECT_EQ(Layer().gradientShape, 2);
    EXPECT_EQ(Layer().stopCount, 4);
    EXPECT_EQ(Layer().gradientColours[1], 0xFFDA3682u);

    // stop 1 dragged, a stop added after it, the set reversed
    const HWND page = sets->m_hWnd;
    CRect m = sets->MarkerRect(1);
    Press(page, m.left + 7, m.top + 6);
    Move(page, sets->StopToX(300), m.top + 6);
    Release(page, sets->StopToX(300), m.top + 6);
    const int dragged = sets->m_set.positions[1];
    EXPECT_NEAR(dragged, 300, 12);
    EXPECT_EQ(int(Layer().gradientPositions[1]), dragged);
    cgtest::Click(GetDlgItem(page, IDC_VAR_ADD), 5, 5);  // inserted at the selected stop 1
    cgtest::PumpPending();
    EXPECT_EQ(sets->m_set.count, 5);
    EXPECT_EQ(sets->m_set.positions[1], dragged / 2);
    cgtest::Click(GetDlgItem(page, IDC_VAR_REVERSE), 5, 5);
    cgtest::PumpPending();
    const std::vector<int> reversed(sets->m_set.positions, sets->m_set.positions + 5);
    EXPECT_EQ(reversed, (std::vector<int>{0, 400, 1200 - dragged, 1200 - dragged / 2, 1200}));
    EXPECT_EQ(sets->m_selectedStop, 3);
    // the layer takes the edited set at the next release on the page
    EXPECT_EQ(Layer().stopCount, 4);
    ClickAt(page, 2, 2);
    EXPECT_EQ(Layer().stopCount, 5);
    for (int j = 0; j < 5; ++j) EXPECT_EQ(int(Layer().gradientPositions[j]), reversed[size_t(j)]) << j;
    EXPECT_EQ(Layer().gradientColours[0], 0xFFDA3682u);
    EXPECT_EQ(Layer().gradientColours[4], 0xFFFFFFFFu);

    // what the page shows: each marker at its stop's x in the stop's colour, the preview's
    // centre in the set's colour there
    cgtest::PumpPending();
    const widgettest::Pixels shown = widgettest::Snapshot(page);
    for (int j = 0; j < 5; ++j) {
        m = sets->MarkerRect(j);
        EXPECT_EQ(m.left, sets->StopToX(reversed[size_t(j)]));
        EXPECT_EQ(shown.At(m.left + 7, m.top + 6) & 0xFFFFFF, sets->m_set.colours[j] & 0xFFFFFF) << j;
    }
    EXPECT_EQ(shown.At(sets->m_stripRect.left, sets->m_stripRect.top + 2) & 0xFFFFFF, 0xDA3682u);
    const CRect& p = sets->m_previewRect;
    CGradientGen gen;
    uint32_t positions[16];
    for (int j = 0; j < 16; ++j) positions[j] = uint32_t(sets->m_set.positions[j]);
    gen.Init(sets->m_set.colours, positions, 5, 2, 50, 50, p.Width() - 6, p.Height() - 6);
    const int px = (p.Width() - 6) / 2, py = (p.Height() - 6) / 2;
    // within the rounding of the generator's drawing
    const uint32_t centre = shown.At(p.left + 3 + px, p.top + 3 + py), wanted = gen.ColourAt(px, py);
    for (int shift = 0; shift < 24; shift += 8)
        EXPECT_NEAR(int((centre >> shift) & 0xFF), int((wanted >> shift) & 0xFF), 2) << shift;
}

}  // namespace
}  // namespace pages_test

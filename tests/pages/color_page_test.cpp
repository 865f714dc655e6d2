// The colour page on the null display: what it writes into the current layer, the quick
// colours, the spectrum, the sliders' codes, the two colour models and the colour drag.
#include "pages/color_page.h"
#include "colour_pages_fixture.h"
#include "render/image_util.h"
#include "resources/colour_pages_ids.h"

namespace pages_test {
namespace {

// Drives a live colour page under the recording frame with queued mouse input and with slider and
// radio messages, then compares the page's own channels and alpha, its slider controls and the
// fill layer that g_fillLayer selects in g_templateUnit. A test creates the page with Open, acts
// on it through the helpers, and reads the outcome from the page's members, the layers, the
// frame's record or the window's pixels. What the page should find at creation, such as the layer
// index or the background file, is set before Open.
class ColorPageTest : public ColourPagesTest {
protected:
    void Open() {
        page = std::make_unique<CColorPage>();
        ASSERT_TRUE(page->Create(IDD_COLOR_PAGE, CWnd::FromHandle(frame->hwnd)));
        // clear of the frame's combo, as the 2D page places it
        page->SetWindowPos(nullptr, 300, 240, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        cgtest::PumpPending();
    }
    // The page is a child of the frame's window, so it goes first; the base TearDown destroys the
    // frame.
    void TearDown() override {
        page.reset();
        ColourPagesTest::TearDown();
    }
    // The centre of quick cell i.
    POINT Cell(int i) const {
        const CRect& q = page->m_quickRect;
        // These are the truncated steps of the page's own cell formula, so that a click lands in
        // the intended cell. Cell 12 is column 4 of row 1; in a 95 x 51 rectangle, with cells of
        // 12 x 26, its centre lies 54 right of and 39 below the corner.
        const int cw = (q.Width() + 1) / 8, ch = (q.Height() + 1) / 2;
        return POINT{q.left + (i % 8) * cw + cw / 2, q.top + (i / 8) * ch + ch / 2};
    }
    // Sends the page a slider's notification directly, with the code in the low word and the value
    // in the high word. The control's own position is not set here, so GetPos can differ from the
    // channel afterwards.
    void Slide(int slider, int code, int value = 0) {
        SendMessageA(page->m_hWnd, WM_SLIDER_SCROLL, MAKEWPARAM(code, value), LPARAM(page->m_sliders[slider].m_hWnd));
    }
    std::unique_ptr<CColorPage> page;
};

TEST_F(ColorPageTest, AQuickColourIsWrittenIntoTheLayerWithItsAlpha) {
    g_fillLayer = 2;
    const uint32_t face = Layer(0).colour;
    Open();
    EXPECT_EQ(page->m_argb, 0xFFFFFFFFu);
    // Cell 8 brings alpha 0 and cell 15 after it alpha 255, so the alpha has to come from the
    // clicked cell and not from the colour before it.
    const struct {
        int cell;
        uint32_t argb;
        int alpha;
    } cases[] = {{1, 0xFFFF0000u, 255}, {8, 0x00000000u, 0}, {15, 0xFF000000u, 255}, {12, 0xFF008080u, 255},
                 {7, 0xFF808080u, 255}, {0, 0xFFFFFFFFu, 255}};
    for (const auto& c : cases) {
        // Set again on each pass, so the zeros below come from this click and not from an earlier
        // one.
        Layer(2).fillKind = 3;
        Layer(2).alphaMode = 1;
        const POINT p = Cell(c.cell);
        ClickAt(page->m_hWnd, p.x, p.y);
        EXPECT_EQ(Layer(2).fillKind, 0) << c.cell;
        EXPECT_EQ(Layer(2).colour, c.argb) << c.cell;
        EXPECT_EQ(Layer(2).alphaMode, 0) << c.cell;
        EXPECT_EQ(Layer(2).alphaValue, c.alpha) << c.cell;
        EXPECT_EQ(page->m_sliders[3].GetPos(), c.alpha) << c.cell;
        EXPECT_EQ(page->m_sliders[0].GetPos(), int((c.argb >> 16) & 0xFF)) << c.cell;
    }
    EXPECT_EQ(Layer(0).colour, face);  // other layers untouched

    // the cell formula: column (x - left) / trunc((w + 1) / 8), row (y - top) / trunc((h + 1) / 2)
    const CRect q(10, 20, 10 + 95, 20 + 51);  // cells of 12 x 26
    // x = 21 gives 11 / 12 = 0 and x = 22 gives 12 / 12 = 1; y = 45 gives 25 / 26 = 0 and y = 46
    // starts row 1, which is cell 8. The point (200, 200) lies beyond the rectangle and is held at
    // the last cell, 15.
    const struct {
        int x, y, cell;
    } points[] = {{10, 20, 0}, {21, 20, 0}, {22, 20, 1}, {10, 45, 0}, {10, 46, 8}, {104, 70, 15}, {200, 200, 15}};
    for (const auto& p : points) EXPECT_EQ(CColorPage::QuickCell(q, CPoint(p.x, p.y)), p.cell) << p.x << "," << p.y;
}

TEST_F(ColorPageTest, AReleaseOutsideThePickersStillWritesTheSolidColour) {
    Open();
    // Changed after Open without telling the page, which still holds its opaque white; the release
    // overwrites both values with that.
    Layer().fillKind = 1;
    Layer().colour = 0x12345678;
    ClickAt(page->m_hWnd, 2, page->m_spectrumRect.bottom + 2);
    EXPECT_EQ(Layer().fillKind, 0);
    EXPECT_EQ(Layer().colour, 0xFFFFFFFFu);
    EXPECT_EQ(Layer().alphaValue, 255);
}

TEST_F(ColorPageTest, TheSpectrumGivesThePixelUnderTheReleaseWithTheAlphaKept) {
    Open();
    Slide(3, 5, 100);
    const CRect& s = page->m_spectrumRect;
    const int x = s.left + s.Width() / 3, y = s.top + s.Height() / 2;
    // Taken before the click, so the expected colour is what the window showed at that point,
    // whatever the spectrum's size.
    const uint32_t shown = PixelOf(page->m_hWnd, x, y);
    ClickAt(page->m_hWnd, x, y);
    // Alpha 100 is 0x64 in the top byte; PixelOf leaves that byte clear, so the two can be joined
    // with an or.
    EXPECT_EQ(Layer().colour, 0x64000000u | shown);
    EXPECT_EQ(page->m_channel[0], int(shown >> 16));
    EXPECT_EQ(page->m_sliders[2].GetPos(), int(shown & 0xFF));
}

TEST_F(ColorPageTest, TheSliderCodesStepClampAndIgnore) {
    Open();
    // The steps run in order and build on each other, from channels of 255. Code 0 takes one off
    // and 1 adds one, 2 takes off 8 (255 to 247) and 3 leads back to 255; 5 sets the value, 6 goes
    // to 0 and 7 to 255. Results stay in 0..255, so 300 becomes 255 and a step down from 0 stays
    // 0. Codes 4 and 8 change nothing, even with a value of 10.
    const struct {
        int slider, code, value, expected;
    } steps[] = {{0, 0, 0, 254}, {0, 1, 0, 255}, {0, 1, 0, 255}, {0, 2, 0, 247}, {0, 3, 0, 255}, {1, 5, 77, 77},
                 {1, 6, 0, 0},   {1, 0, 0, 0},   {1, 7, 0, 255}, {2, 5, 300, 255}, {2, 4, 10, 255}, {2, 8, 10, 255},
                 {3, 5, 128, 128}};
    for (const auto& s : steps) {
        Slide(s.slider, s.code, s.value);
        const int value = s.slider == 3 ? page->m_alpha : page->m_channel[s.slider];
        EXPECT_EQ(value, s.expected) << s.slider << " code " << s.code;
    }
    EXPECT_EQ(Layer().colour, 0x80FFFFFFu);
    EXPECT_EQ(Layer().alphaValue, 128);
    // the sliders are not moved by the page itself
    EXPECT_EQ(page->m_sliders[1].GetPos(), 255);
}

TEST_F(ColorPageTest, HlsShowsAGreyAtHue180AndSwitchingKeepsTheColour) {
    Open();
    ClickAt(page->m_hWnd, Cell(7).x, Cell(7).y);  // grey
    SendMessageA(page->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_MODEL_HLS, BN_CLICKED), 0);
    ASSERT_EQ(page->m_model, 0);  // the radio is not checked yet: the page reads it
    CheckRadioButton(page->m_hWnd, IDC_MODEL_RGB, IDC_MODEL_HLS, IDC_MODEL_HLS);
    SendMessageA(page->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_MODEL_HLS, BN_CLICKED), 0);
    EXPECT_EQ(page->m_model, 1);
    // Equal red, green and blue define no hue, so the page shows a fixed one; the saturation in
    // the third channel is 0 for the same reason.
    EXPECT_EQ(page->m_channel[0], 180);
    EXPECT_EQ(page->m_channel[2], 0);
    int lo = 0, hi = 0;
    page->m_sliders[0].GetRange(lo, hi);
    EXPECT_EQ(hi, 359);
    EXPECT_EQ(page->m_labels[0].Text(), "H");
    EXPECT_EQ(Layer().colour, 0xFF808080u);

    // a colour picked in HLS, then back to RGB: the same colour, nothing written
    ClickAt(page->m_hWnd, Cell(1).x, Cell(1).y);
    EXPECT_EQ(page->m_channel[0], 0);
    EXPECT_GT(page->m_channel[2], 200);
    CheckRadioButton(page->m_hWnd, IDC_MODEL_RGB, IDC_MODEL_HLS, IDC_MODEL_RGB);
    // A marker that differs from the page's red: if switching the model wrote the layer, it would
    // be lost.
    Layer().colour = 0x11111111;
    SendMessageA(page->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_MODEL_RGB, BN_CLICKED), 0);
    EXPECT_EQ((std::vector<int>{page->m_channel[0], page->m_channel[1], page->m_channel[2]}),
              (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(page->m_labels[0].Text(), "R");
    EXPECT_EQ(Layer().colour, 0x11111111u);
    // an HLS slider change goes through the conversion
    CheckRadioButton(page->m_hWnd, IDC_MODEL_RGB, IDC_MODEL_HLS, IDC_MODEL_HLS);
    SendMessageA(page->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_MODEL_HLS, BN_CLICKED), 0);
    Slide(0, 5, 120);
    int r = 0, g = 0, b = 0;
    // The expected colour uses the page's own lightness and saturation, so it follows their
    // rounding; the check on g confirms that hue 120 really came out green.
    CImageUtil::HslToRgb(120, page->m_channel[1], page->m_channel[2], r, g, b);
    EXPECT_EQ(Layer().colour, 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b));
    EXPECT_GT(g, 200);
}

TEST_F(ColorPageTest, LoadingAGradientLayerShowsItsStoredSolidColour) {
    Open();
    // The layer is switched and filled after Open, so the page knows nothing of it until
    // LoadFromLayer runs. 0x4020C060 splits into alpha 0x40, red 0x20, green 0xC0 and blue 0x60.
    g_fillLayer = 1;
    Layer(1).fillKind = 1;
    Layer(1).colour = 0x4020C060;
    page->LoadFromLayer();
    EXPECT_EQ(page->m_alpha, 0x40);
    EXPECT_EQ((std::vector<int>{page->m_channel[0], page->m_channel[1], page->m_channel[2]}),
              (std::vector<int>{0x20, 0xC0, 0x60}));
    EXPECT_EQ(page->m_sliders[1].GetPos(), 0xC0);
    EXPECT_EQ(page->m_sliders[3].GetPos(), 0x40);
    EXPECT_EQ(Layer(1).fillKind, 1);  // loading writes nothing
}

TEST_F(ColorPageTest, APressOnThePreviewAndAMoveDragTheColour) {
    Open();
    ClickAt(page->m_hWnd, Cell(3).x, Cell(3).y);
    // Set after the click, which had already made the layer solid, so the 0 below shows that the
    // drag writes the colour again before any release.
    Layer().fillKind = 2;
    const CRect& r = page->m_previewRect;
    Press(page->m_hWnd, r.left + 5, r.top + 5);
    EXPECT_EQ(frame->Count(WM_BEGIN_LIBRARY_DRAG, DRAG_COLOR), 0);
    Move(page->m_hWnd, r.left + 7, r.top + 6);  // still inside the preview
    EXPECT_EQ(frame->Count(WM_BEGIN_LIBRARY_DRAG, DRAG_COLOR), 1);
    EXPECT_EQ(Layer().fillKind, 0);
    EXPECT_EQ(Layer().colour, 0xFF0000FFu);
    Move(page->m_hWnd, r.left + 9, r.top + 6);  // one drag per press
    Release(page->m_hWnd, r.left + 9, r.top + 6);
    EXPECT_EQ(frame->Count(WM_BEGIN_LIBRARY_DRAG, DRAG_COLOR), 1);
    for (const FrameMessage& m : frame->messages) {
        if (m.message == WM_BEGIN_LIBRARY_DRAG) {
            EXPECT_EQ(m.lParam, 0);
        }
    }
}

TEST_F(ColorPageTest, ThePreviewShowsTheColourOverTheBackground) {
    Open();
    Slide(3, 5, 128);
    ClickAt(page->m_hWnd, Cell(1).x, Cell(1).y);  // red, alpha back to 255
    Slide(3, 5, 128);
    cgtest::PumpPending();
    const CRect& r = page->m_previewRect;
    // The background picture is grey on its left half and white on its right, so one sample near
    // each edge sees a different backdrop through the half-transparent red. The expected values
    // come from ArgbOver so that the rounding matches.
    const uint32_t left = PixelOf(page->m_hWnd, r.left + 2, r.top + r.Height() / 2);
    const uint32_t right = PixelOf(page->m_hWnd, r.right - 3, r.top + r.Height() / 2);
    EXPECT_EQ(left, CImageUtil::ArgbOver(0x80FF0000u, 0xFF808080u, 0) & 0xFFFFFF);
    EXPECT_EQ(right, CImageUtil::ArgbOver(0x80FF0000u, 0xFFFFFFFFu, 0) & 0xFFFFFF);
    EXPECT_NE(left, right);
}

TEST_F(ColorPageTest, WithoutTheBackgroundPictureThePreviewIsClearedBehindTheColour) {
    std::filesystem::remove(Lib("bkbmp.bmp"));
    Open();
    // With alpha 0 the colour adds nothing, so the pixel shows what was cleared behind it.
    Slide(3, 5, 0);
    const CRect& r = page->m_previewRect;
    EXPECT_EQ(PixelOf(page->m_hWnd, r.left + r.Width() / 2, r.top + r.Height() / 2), 0xFFFFFFu & CImageUtil::ArgbOver(0x00FFFFFFu, 0, 0));
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
}

}  // namespace
}  // namespace pages_test

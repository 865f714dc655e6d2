// The 2D effects page on the null display: what it writes into the current-style unit at
// start and on each layer, the width bar, the offset pad driven by the mouse, the selected
// unit's direct edits, and what a layer switch keeps of a fill the visible page cannot show.
#include "pages/texture_page.h"
#include "pages/two_d_page.h"
#include "platform/win/kernel.h"
#include "resources/two_d_page_ids.h"
#include "texture_fixture.h"

namespace pages_test {
namespace {

class TwoDPageTest : public TexturePagesTest {
protected:
    void OpenPage() { page = Open<C2DPage>(IDD_2D_PAGE, 221, 545); }
    void TearDown() override {
        page.reset();
        TexturePagesTest::TearDown();
    }
    void Press(CWnd& button) {
        cgtest::Click(button.m_hWnd, 4, 4);
        cgtest::PumpPending();
    }
    void Scroll(int code, int thumb = 0) {
        SendMessageA(page->m_hWnd, WM_HSCROLL, MAKEWPARAM(code, thumb), LPARAM(page->WidthBar().m_hWnd));
    }
    std::string Text(UINT id) {
        cgtest::PumpPending();
        char text[64] = "";
        GetDlgItemTextA(page->m_hWnd, int(id), text, sizeof text);
        return text;
    }
    int KindPressed() {
        int pressed = 0;
        for (int k = 1; k <= 6; ++k)
            if (page->KindButton(k).GetCheck()) pressed = pressed ? -1 : k;
        return pressed;
    }
    CTitleUnit& T() { return *g_templateUnit; }
    std::unique_ptr<C2DPage> page;
};

TEST_F(TwoDPageTest, StartWritesTheDefaultWordOffsetAndFaceWidth) {
    T().m_effectFlags = 0x2313;
    T().m_shadowX = 9;
    T().m_penWidth = 7;
    OpenPage();
    EXPECT_EQ(g_fillLayer, 0);
    EXPECT_EQ(T().m_effectFlags, 0x111u);
    EXPECT_EQ(page->Flags().m_word, 0x111u);
    EXPECT_EQ(T().m_shadowX, 0);
    EXPECT_EQ(T().m_shadowY, 0);
    EXPECT_EQ(T().m_penWidth, 0);
    EXPECT_EQ(T().m_fill[0].fillKind, 0);  // the colour page's opaque white solid
    EXPECT_EQ(T().m_fill[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(page->VisiblePage(), 0);
    EXPECT_TRUE(page->LayerButton(0).GetCheck());
    EXPECT_TRUE(page->FillKindButton(0).GetCheck());
    EXPECT_EQ(KindPressed(), 1);
    EXPECT_EQ(std::string(LPCSTR(page->WidthCaption().Text())), "笔宽");
    EXPECT_EQ(Text(IDC_WIDTH_EDIT), "0");
    EXPECT_EQ(Text(IDC_OFFSET_TEXT), "");
}

TEST_F(TwoDPageTest, TheWidthBarClampsToTheLayersRangeAndCommitsAtTheEnd) {
    OpenPage();
    struct Case {
        int layer;
        int code;
        int expected;
    } cases[] = {
        {0, SB_LINERIGHT, 1}, {0, SB_PAGERIGHT, 9}, {0, SB_RIGHT, 32}, {0, SB_PAGERIGHT, 32}, {0, SB_LEFT, 0},
        {0, SB_LINELEFT, 0},  {1, SB_LEFT, 1},      {1, SB_LINELEFT, 1}, {3, SB_RIGHT, 32},    {3, SB_LINELEFT, 31},
    };
    for (const Case& c : cases) {
        if (g_fillLayer != c.layer) Press(page->LayerButton(c.layer));
        Scroll(c.code);
        EXPECT_EQ(page->WidthBar().GetScrollPos(), c.expected) << c.layer << " " << c.code;
        EXPECT_EQ(Text(IDC_WIDTH_EDIT), std::to_string(c.expected));
    }
    Scroll(SB_THUMBPOSITION, 3);  // ignored
    EXPECT_EQ(page->WidthBar().GetScrollPos(), 31);
    EXPECT_EQ(T().m_blurAmount, 5);  // not yet written
    Scroll(SB_ENDSCROLL);
    EXPECT_EQ(T().m_blurAmount, 31);
    EXPECT_EQ(T().m_edgeWidth, 1);
}

TEST_F(TwoDPageTest, ShadowHidesTheWidthAndOffersSixKinds) {
    OpenPage();
    const int width = T().m_edgeWidth;
    for (int k = 4; k <= 6; ++k) EXPECT_FALSE(page->KindButton(k).IsWindowVisible());
    Press(page->LayerButton(2));
    EXPECT_EQ(g_fillLayer, 2);
    EXPECT_FALSE(page->WidthBar().IsWindowVisible());
    EXPECT_FALSE(page->WidthCaption().IsWindowVisible());
    for (int k = 4; k <= 6; ++k) EXPECT_TRUE(page->KindButton(k).IsWindowVisible());
    Press(page->KindButton(4));
    EXPECT_EQ(KindPressed(), 4);
    EXPECT_EQ(page->Flags().m_kinds[2], 4);
    Press(page->LayerButton(0));  // the commit writes the word
    EXPECT_EQ(T().m_effectFlags, page->Flags().m_word);
    EXPECT_EQ(T().m_edgeWidth, width);
    EXPECT_TRUE(page->WidthBar().IsWindowVisible());
    for (int k = 4; k <= 6; ++k) EXPECT_FALSE(page->KindButton(k).IsWindowVisible());
}

TEST_F(TwoDPageTest, ThePadShowsAndSetsTheOffsetOfItsLayer) {
    OpenPage();
    COffsetPad& pad = page->Pad();
    ASSERT_GT(pad.HalfRangeX(), 0);
    ASSERT_GT(pad.HalfRangeY(), 0);
    pad.SetOffset(35, -35);
    EXPECT_EQ(pad.Marker().x, pad.HalfRangeX());
    EXPECT_EQ(pad.Marker().y, -pad.HalfRangeY());
    EXPECT_EQ(Text(IDC_OFFSET_TEXT), "35 x -35");
    pad.SetOffset(0, 0);
    EXPECT_EQ(Text(IDC_OFFSET_TEXT), "");

    // a drag of 10 pixels right and 6 down
    RECT r;
    GetWindowRect(pad.m_hWnd, &r);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    cgtest::MouseMove(cx, cy);
    cgtest::MouseButton(0, true, cx, cy);
    cgtest::MouseMove(cx + 10, cy + 6);
    cgtest::PumpPending();
    const int x = 10 * 35 / pad.HalfRangeX(), y = 6 * 35 / pad.HalfRangeY();
    EXPECT_EQ(pad.X(), x);
    EXPECT_EQ(pad.Y(), y);
    EXPECT_EQ(Text(IDC_OFFSET_TEXT), std::to_string(x) + " x " + std::to_string(y));
    // 50 pixels out of the pad gives 0 x 0; coming back resumes where the marker was
    cgtest::MouseMove(r.right + 60, cy + 6);
    cgtest::PumpPending();
    EXPECT_EQ(pad.X(), 0);
    EXPECT_EQ(pad.Y(), 0);
    EXPECT_EQ(Text(IDC_OFFSET_TEXT), "");
    cgtest::MouseMove(cx + 12, cy + 6);
    cgtest::PumpPending();
    EXPECT_EQ(pad.X(), (10 + 0) * 35 / pad.HalfRangeX());  // resumed from the saved marker
    cgtest::MouseMove(cx + 14, cy + 6);
    cgtest::PumpPending();
    EXPECT_EQ(pad.X(), 12 * 35 / pad.HalfRangeX());
    // far past the edge the marker stops at the half range
    cgtest::MouseMove(r.right + 40, cy + 6);
    cgtest::PumpPending();
    EXPECT_LE(pad.Marker().x, pad.HalfRangeX());
    cgtest::MouseButton(0, false, r.right + 40, cy + 6);
    cgtest::PumpPending();
    const int padX = pad.X(), padY = pad.Y();

    // face and edge share the shadow offset, the blur layer has its own
    Press(page->LayerButton(1));
    EXPECT_EQ(T().m_shadowX, padX);
    EXPECT_EQ(T().m_shadowY, padY);
    EXPECT_EQ(pad.X(), padX);
    Press(page->LayerButton(3));
    EXPECT_EQ(pad.X(), T().m_blurOffsetX);
    pad.SetOffset(-7, 3);
    Press(page->LayerButton(0));
    EXPECT_EQ(T().m_blurOffsetX, -7);
    EXPECT_EQ(T().m_blurOffsetY, 3);
    EXPECT_EQ(T().m_shadowX, padX);
}

TEST_F(TwoDPageTest, AFillThePageCannotShowSurvivesALayerSwitch) {
    OpenPage();  // the colour-set page puts its first set into every layer as it starts
    T().m_fill[1].fillKind = 1;  // a gradient on the edge
    T().m_fill[1].stopCount = 3;
    Press(page->FillKindButton(3));
    EXPECT_EQ(page->VisiblePage(), 3);
    EXPECT_FALSE(page->FillKindButton(0).GetCheck());
    Press(page->LayerButton(1));
    Press(page->LayerButton(2));
    EXPECT_EQ(T().m_fill[1].fillKind, 1);
    EXPECT_EQ(T().m_fill[1].stopCount, 3);

    // a texture dragged out changes the page: the next commit writes it
    std::snprintf(g_textureFile, sizeof g_textureFile, "%s", "--sysimagepath--effect\\a.tga");
    Press(page->LayerButton(1));
    EXPECT_EQ(T().m_fill[2].fillKind, 3);
    EXPECT_STREQ(T().m_fill[2].pictureFile, "--sysimagepath--effect\\a.tga");
    EXPECT_EQ(T().m_fill[1].fillKind, 1);
}

TEST_F(TwoDPageTest, AGradientSurvivesALayerSwitchWithTheColourPageShowing) {
    OpenPage();
    ASSERT_EQ(page->VisiblePage(), 0);
    T().m_fill[1].fillKind = 1;
    T().m_fill[1].stopCount = 4;
    T().m_fill[1].gradientColours[3] = 0xFF00FF00u;
    Press(page->LayerButton(1));  // the colour page loads the gradient layer
    Press(page->LayerButton(2));  // and leaves it as it was
    Press(page->LayerButton(0));
    EXPECT_EQ(T().m_fill[1].fillKind, 1);
    EXPECT_EQ(T().m_fill[1].stopCount, 4);
    EXPECT_EQ(T().m_fill[1].gradientColours[3], 0xFF00FF00u);
}

TEST_F(TwoDPageTest, TheSelectedUnitTakesTheDirectEditsAndTheApply) {
    CTitleUnit* unit = AddText(0, "AB");
    OpenPage();
    // without a selection only the page and the pad change
    Press(page->KindButton(2));
    EXPECT_EQ(T().m_effectFlags, 0x111u);
    EXPECT_EQ(unit->m_effectFlags, CTitleUnit(nullptr, &g_fontTemplate, 0, 0, 1, 1).m_effectFlags);

    g_selectedUnit = 0;
    frame->messages.clear();
    Press(page->KindButton(3));
    page->Pad().SetOffset(4, 5);
    SendMessageA(page->m_hWnd, WM_COMMAND, IDC_OFFSET_PAD, 0);  // as the pad's release sends
    EXPECT_EQ(unit->m_effectFlags, page->Flags().m_word);
    EXPECT_EQ(unit->m_shadowX, 4);
    EXPECT_EQ(unit->m_shadowY, 5);
    EXPECT_EQ(T().m_effectFlags, page->Flags().m_word);
    EXPECT_EQ(unit->m_penWidth, T().m_penWidth);
    EXPECT_EQ(frame->Count(WM_COMMAND, IDD_2D_PAGE), 2);

    T().m_fill[0].colour = 0xFF123456u;
    page->ApplyToSelectedUnit();
    EXPECT_EQ(unit->m_fill[0].colour, 0xFF123456u);
    g_selectedUnit = -1;
    unit->m_fill[3].fillKind = 1;
    g_selectedUnit = 0;
    page->LoadFromSelectedUnit();
    EXPECT_EQ(T().m_fill[3].fillKind, 1);
}

}  // namespace
}  // namespace pages_test

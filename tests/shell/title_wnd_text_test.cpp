// The text tool of the title window, driven through the message queue as an operator drives
// it: a click makes a text unit in the current style with the in-place box over it; typing
// and Enter commit, lay out and render it.
#include <cstring>
#include <string>

#include "title_wnd_fixture.h"

namespace titlewnd_test {
namespace {

class TitleWndTextTest : public TitleWndTest {
protected:
    void SetUp() override {
        TitleWndTest::SetUp();
        std::snprintf(g_fontTemplate.faceChinese, sizeof g_fontTemplate.faceChinese, "%s", "\xCB\xCE\xCC\xE5");
        std::snprintf(g_fontTemplate.faceWestern, sizeof g_fontTemplate.faceWestern, "%s", "Arial");
        g_fontTemplate.charsetChinese = 134;
        g_fontTemplate.pitchChinese = 34;
        // the current style: white opaque face, 40-pixel characters, a title screen of 150 frames
        g_templateUnit->m_charHeight = 40;
        g_templateUnit->m_charWidth = 20;
        g_templateUnit->m_fill[0].fillKind = 0;
        g_templateUnit->m_fill[0].colour = 0xFFFFFFFFu;
        g_templateUnit->m_fill[0].alphaValue = 255;
        g_screenTable[0].wipeInLength = 150;
        g_screenTable[0].background.alphaValue = 255;  // opaque black
        cgtest::PumpPending();  // the first paint
        g_currentTool = 1;
    }
    // Non-black pixels of the window inside a rectangle (window points, bounds included).
    int LitPixels(const RECT& r) const {
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = cgtest::WindowPixels(title->m_hWnd, &w, &h);
        int lit = 0;
        for (int y = std::max<int>(r.top, 0); y <= r.bottom && y < h; ++y)
            for (int x = std::max<int>(r.left, 0); x <= r.right && x < w; ++x) lit += (pixels[size_t(y) * w + x] & 0xFFFFFF) != 0;
        return lit;
    }
};

TEST_F(TitleWndTextTest, ClickTypeAndEnterMakeARenderedTextUnitAndOpenTheNextLine) {
    cgtest::Click(title->m_hWnd, 200, 300);
    cgtest::PumpPending();
    // undo is recorded before the unit is made; the box opens over it for a new unit
    ASSERT_EQ(g_unitCount, 1);
    ASSERT_FALSE(FrameMessages().empty());
    EXPECT_EQ(FrameMessages()[0].message, WM_RECORD_UNDO);
    EXPECT_EQ(FrameMessages()[0].wParam, WPARAM(UNDO_UNIT_ADDED));
    EXPECT_EQ(FrameMessages()[0].lParam, 0);
    CTitleUnit* unit = g_unitTable[0];
    EXPECT_EQ(unit->m_kind, UK_TEXT);
    EXPECT_EQ(unit->m_owner, title);
    EXPECT_EQ(unit->m_rect.left, 200);
    EXPECT_LE(unit->m_rect.top, 300);
    EXPECT_GE(unit->m_rect.bottom, 300);
    EXPECT_EQ(unit->m_fill[0].colour, 0xFFFFFFFFu);  // the current style
    EXPECT_EQ(unit->m_effectLength, 150);            // the screen's length
    ASSERT_NE(g_inplaceEdit, nullptr);
    EXPECT_EQ(GetParent(g_inplaceEdit->m_hWnd), title->m_hWnd);
    EXPECT_EQ(GetFocus(), g_inplaceEdit->m_hWnd);
    EXPECT_EQ(g_inplaceEdit->GetFlags(), 64u + 0x202u);
    EXPECT_EQ(g_selectedUnit, -1);

    cgtest::TypeText("Hello");
    cgtest::PressKey(VK_RETURN);
    FrameMessages().clear();
    cgtest::PumpPending();
    EXPECT_STREQ(unit->m_text, "Hello");
    EXPECT_GT(unit->m_pieceCount, 0);
    EXPECT_EQ(Count(WM_MODEL_CHANGED, UNDO_UNIT_ADDED), 1);
    // the text shows inside the unit's box, and nowhere else but in the next line's box
    EXPECT_GT(LitPixels(unit->m_rect), 50);
    EXPECT_EQ(LitPixels(RECT{400, 0, 719, 575}), 0);

    // Enter after a click opens a new unit one line lower
    ASSERT_EQ(g_unitCount, 2);
    EXPECT_EQ(Count(WM_RECORD_UNDO, UNDO_UNIT_ADDED), 1);
    ASSERT_NE(g_inplaceEdit, nullptr);
    EXPECT_EQ(g_unitTable[1]->m_rect.left, 200);
    EXPECT_EQ(g_unitTable[1]->m_rect.top, 300 + g_templateUnit->m_lineSpacing + 40 - 20);
    EXPECT_STREQ(g_unitTable[1]->m_text, "");

    // Esc on the still empty new unit takes it away again
    cgtest::PressKey(VK_ESCAPE);
    cgtest::PumpPending();
    EXPECT_EQ(g_unitCount, 1);
    EXPECT_EQ(g_unitTable[1], nullptr);
    EXPECT_EQ(g_inplaceEdit, nullptr);
    EXPECT_STREQ(g_unitTable[0]->m_text, "Hello");
}

TEST_F(TitleWndTextTest, ADraggedBoxIsTheUnitsBoxAndAClickOnATextUnitEditsIt) {
    POINT a{100, 100}, b{400, 160};
    ClientToScreen(title->m_hWnd, &a);
    ClientToScreen(title->m_hWnd, &b);
    cgtest::MouseMove(a.x, a.y);
    cgtest::MouseButton(0, true, a.x, a.y);
    cgtest::MouseMove(b.x, b.y);
    cgtest::MouseButton(0, false, b.x, b.y);
    cgtest::PumpPending();
    ASSERT_EQ(g_unitCount, 1);
    ASSERT_NE(g_inplaceEdit, nullptr);
    EXPECT_EQ(g_inplaceEdit->GetFlags(), 64u + 2u);
    // the outline of the drag is gone from the window
    EXPECT_EQ(WindowPixel(100, 130), 0u);
    cgtest::TypeText("Hi");
    cgtest::PressKey(VK_RETURN);
    cgtest::PumpPending();
    EXPECT_EQ(g_unitCount, 1);  // a dragged box opens no next line
    EXPECT_EQ(g_inplaceEdit, nullptr);
    EXPECT_STREQ(g_unitTable[0]->m_text, "Hi");
    RECT r = g_unitTable[0]->m_rect;

    // a click on it opens the box on its text as an existing unit
    FrameMessages().clear();
    cgtest::Click(title->m_hWnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    cgtest::PumpPending();
    ASSERT_NE(g_inplaceEdit, nullptr);
    EXPECT_EQ(g_inplaceEdit->GetFlags(), 64u + 1u);
    EXPECT_EQ(Count(WM_RECORD_UNDO, UNDO_UNIT_ADDED), 0);
    EXPECT_NE(GetCapture(), title->m_hWnd);
    cgtest::TypeText("!");
    cgtest::PressKey(VK_RETURN);
    cgtest::PumpPending();
    EXPECT_EQ(Count(WM_RECORD_UNDO, UNDO_UNIT_CHANGED), 1);
    EXPECT_EQ(Count(WM_MODEL_CHANGED, UNDO_UNIT_CHANGED), 1);
    EXPECT_EQ(g_unitCount, 1);
    const std::string edited = g_unitTable[0]->m_text;  // the caret sits where the click fell
    EXPECT_EQ(edited.size(), 3u);
    EXPECT_NE(edited.find('!'), std::string::npos);

    // a box emptied by the operator removes its unit, with an undo record
    r = g_unitTable[0]->m_rect;
    cgtest::Click(title->m_hWnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    cgtest::PumpPending();
    ASSERT_NE(g_inplaceEdit, nullptr);
    g_inplaceEdit->SetWindowText("");
    g_inplaceEdit->SetModify(TRUE);
    FrameMessages().clear();
    cgtest::PressKey(VK_RETURN);
    cgtest::PumpPending();
    EXPECT_EQ(Count(WM_RECORD_UNDO, UNDO_UNIT_DELETED), 1);
    EXPECT_EQ(g_unitCount, 0);
}

TEST_F(TitleWndTextTest, AClickElsewhereCommitsTheOpenBox) {
    cgtest::Click(title->m_hWnd, 50, 50);
    cgtest::PumpPending();
    cgtest::TypeText("One");
    // the press in the window takes the focus from the box, which commits
    cgtest::Click(title->m_hWnd, 50, 400);
    cgtest::PumpPending();
    ASSERT_EQ(g_unitCount, 2);
    EXPECT_STREQ(g_unitTable[0]->m_text, "One");
    EXPECT_GT(g_unitTable[0]->m_pieceCount, 0);
    EXPECT_EQ(g_unitTable[1]->m_rect.left, 50);
    ASSERT_NE(g_inplaceEdit, nullptr);
    // a text longer than the unit holds is cut to whole characters
    std::string longText(997, 'a');
    longText += "\xD6\xD0\xCE\xC4";  // 中文: the second character does not fit
    g_inplaceEdit->SetWindowText(longText.c_str());
    g_inplaceEdit->SetModify(TRUE);
    cgtest::PressKey(VK_RETURN);
    cgtest::PumpPending();
    EXPECT_EQ(std::strlen(g_unitTable[1]->m_text), 999u);
}

TEST_F(TitleWndTextTest, ChineseTypedOnACrawlScreenAndPageDownCommits) {
    g_screenTable[0].kind = SK_CRAWL;
    g_currentScreenKind = SK_CRAWL;
    cgtest::Click(title->m_hWnd, 100, 200);
    cgtest::PumpPending();
    ASSERT_NE(g_inplaceEdit, nullptr);
    EXPECT_EQ(g_inplaceEdit->GetFlags(), 128u + 0x202u);
    cgtest::TypeText("\xD6\xD0\xCE\xC4");  // 中文, as an input method commits it
    FrameMessages().clear();
    cgtest::PressKey(VK_NEXT);
    cgtest::PumpPending();
    EXPECT_EQ(g_inplaceEdit, nullptr);
    ASSERT_EQ(g_unitCount, 1);  // no next line on a crawl screen
    EXPECT_STREQ(g_unitTable[0]->m_text, "\xD6\xD0\xCE\xC4");
    EXPECT_GT(g_unitTable[0]->m_pieceCount, 0);
    EXPECT_EQ(Count(WM_MODEL_CHANGED, UNDO_UNIT_ADDED), 1);
    // PgDn went on to the crawl's next item; PgUp shows the typed one again
    EXPECT_EQ(g_currentItem, 1);
    EXPECT_EQ(LitPixels(g_unitTable[0]->m_rect), 0);
    ::SetFocus(title->m_hWnd);
    cgtest::PressKey(VK_PRIOR);
    cgtest::PumpPending();
    EXPECT_EQ(g_currentItem, 0);
    EXPECT_GT(LitPixels(g_unitTable[0]->m_rect), 50);
}

TEST_F(TitleWndTextTest, OnlyATrailingLineBreakIsDroppedAndEscKeepsAnExistingText) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {{"abc\r\n", "abc"}, {"abc\r", "abc\r"}, {"abc\n", "abc\n"}, {"a\r\nb", "a\r\nb"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        cgtest::Click(title->m_hWnd, 300, 100);
        cgtest::PumpPending();
        ASSERT_NE(g_inplaceEdit, nullptr);
        g_inplaceEdit->SetWindowText(c.typed);
        g_inplaceEdit->SetModify(TRUE);
        cgtest::PressKey(VK_RETURN);
        cgtest::PumpPending();
        ASSERT_GE(g_unitCount, 1);
        EXPECT_STREQ(g_unitTable[0]->m_text, c.kept);
        // Esc on the next line's empty unit
        cgtest::PressKey(VK_ESCAPE);
        cgtest::PumpPending();
        ASSERT_EQ(g_unitCount, 1);

        // Esc on an existing unit keeps its old text, records nothing and closes the box
        const RECT r = g_unitTable[0]->m_rect;
        cgtest::Click(title->m_hWnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        cgtest::PumpPending();
        ASSERT_NE(g_inplaceEdit, nullptr);
        cgtest::TypeText("zz");
        FrameMessages().clear();
        cgtest::PressKey(VK_ESCAPE);
        cgtest::PumpPending();
        EXPECT_EQ(g_inplaceEdit, nullptr);
        EXPECT_STREQ(g_unitTable[0]->m_text, c.kept);
        EXPECT_EQ(Count(WM_RECORD_UNDO, UNDO_UNIT_CHANGED) + Count(WM_RECORD_UNDO, UNDO_UNIT_DELETED), 0);
        delete g_unitTable[0];
        g_unitTable[0] = nullptr;
        g_unitCount = 0;
    }
}

TEST_F(TitleWndTextTest, AFullUnitTableRefusesANewTextUnit) {
    g_unitCount = kMaxUnits;  // every slot taken (empty ones are passed over by the window)
    cgtest::ClearMessageBoxes();
    cgtest::Click(title->m_hWnd, 100, 100);
    cgtest::PumpPending();
    EXPECT_EQ(g_unitCount, kMaxUnits);
    EXPECT_EQ(g_inplaceEdit, nullptr);
    EXPECT_TRUE(FrameMessages().empty() || Count(WM_RECORD_UNDO, UNDO_UNIT_ADDED) == 0);
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    g_unitCount = 0;
    cgtest::ClearMessageBoxes();
}

}  // namespace
}  // namespace titlewnd_test

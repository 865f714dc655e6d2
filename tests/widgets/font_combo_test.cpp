// The font combo: the sample window's place, its text, what it shows for a face, and a list
// of more faces than the first 500 drawn whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "tests/widgets/controls_dialog.h"
#include "widgets/font_combo.h"

namespace widgettest {
namespace {

bool Yellow(uint32_t p) { return p == Rgb(255, 255, 0); }
bool Blue(uint32_t p) { return p == Rgb(0, 0, 255); }

class FontComboTest : public ControlsTest {
protected:
    void Make(int faces) {
        combo = std::make_unique<CFontCombo>();
        ASSERT_EQ(combo->Create(dialog.get(), CRect(200, 10, 360, 32), 1201), 1);
        for (int i = 0; i < faces; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "Face%03d", i);
            combo->AddString(name);
        }
    }
    // Drops the list with a click; the dropped list holds the capture.
    HWND Drop() {
        Click(combo->m_hWnd, 20, 10);
        cgtest::PumpPending();
        return GetCapture();
    }
    std::unique_ptr<CFontCombo> combo;
};

// The sample rectangle lies 160 pixels below the combo, 24 wider and 44 high, in the owner's
// client; the sample text is "Test" until set, and a set text is cut to 13 bytes on a
// character boundary.
TEST_F(FontComboTest, SampleRectangleAndText) {
    Make(0);
    EXPECT_EQ(combo->SampleRect(), CRect(200, 192, 384, 236));
    EXPECT_STREQ(combo->SampleText(), "Test");
    combo->SetSampleText("Sample text too long");
    EXPECT_STREQ(combo->SampleText(), "Sample text t");
    combo->SetSampleText("一二三四五六七");  // 14 bytes: the seventh character does not fit
    EXPECT_STREQ(combo->SampleText(), "一二三四五六");
}

// A combo of a bar, taken over by SubclassDlgItem, puts its sample window in the main frame at
// the place that lies 160 pixels below the combo; the window goes at the close-up.
TEST_F(FontComboTest, ABarsComboShowsItsSampleInTheMainFrame) {
    CWnd bar;
    ASSERT_TRUE(bar.CreateEx(0, nullptr, "bar", WS_CHILD | WS_VISIBLE, 100, 300, 300, 40, dialog->m_hWnd, nullptr));
    ASSERT_NE(CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
                                                     CBS_HASSTRINGS,
                              10, 5, 160, 22, bar.m_hWnd, reinterpret_cast<HMENU>(1201), nullptr, nullptr),
              nullptr);
    combo = std::make_unique<CFontCombo>();
    ASSERT_EQ(combo->SubclassDlgItem(&bar, 1201, TRUE), 1);
    EXPECT_EQ(combo->SampleRect(), CRect(10, 187, 194, 231));
    combo->AddString("宋体");
    frame->ShowWindow(SW_SHOWNA);
    Drop();
    CFontSampleButton& sample = combo->SampleWindow();
    ASSERT_NE(sample.m_hWnd, nullptr);
    EXPECT_EQ(::GetParent(sample.m_hWnd), frame->m_hWnd);
    EXPECT_EQ(sample.GetDlgCtrlID(), int(CFontSampleButton::kId));
    CRect onScreen, expected(10, 187, 194, 231);
    sample.GetWindowRect(&onScreen);
    bar.ClientToScreen(&expected);
    EXPECT_EQ(onScreen, expected);
    cgtest::PressKey(VK_ESCAPE);
    cgtest::PumpPending();
    EXPECT_EQ(sample.m_hWnd, nullptr);
    bar.DestroyWindow();
}

// The sample window shows the sample text in a yellow box for a face that has 宋, and nothing
// for one that lacks it.
TEST_F(FontComboTest, TheSampleShowsFacesThatHaveTheCharacter) {
    Make(0);
    combo->AddString("宋体");
    combo->AddString("Liberation Sans");
    combo->SetSampleText("字幕");
    const HWND list = Drop();
    ASSERT_NE(list, nullptr);
    CFontSampleButton& sample = combo->SampleWindow();
    ASSERT_NE(sample.m_hWnd, nullptr);
    struct Case {
        int item;
        const char* face;
        bool shown;
    } cases[] = {{0, "宋体", true}, {1, "Liberation Sans", false}};
    for (const Case& c : cases) {
        const int h = combo->GetItemHeight(0);
        Move(list, 20, c.item * h + h / 2);
        cgtest::PumpPending();
        EXPECT_STREQ(sample.Face(), c.face);
        const Pixels px = Snapshot(sample.m_hWnd);
        ASSERT_EQ(px.width, 184);
        ASSERT_EQ(px.height, 44);
        EXPECT_EQ(px.Has(Yellow), c.shown) << c.face;
        EXPECT_EQ(px.Inner(1).Has(BlackInk), c.shown) << c.face;
    }
}

// With 600 faces the highlight reaches the last one, drawn blue like the first, and the
// sample follows it.
TEST_F(FontComboTest, EveryFaceIsDrawn) {
    Make(600);
    const HWND list = Drop();
    ASSERT_NE(list, nullptr);
    cgtest::PressKey(VK_END);
    cgtest::PumpPending();
    EXPECT_EQ(combo->GetCurSel(), 599);
    const Pixels px = Snapshot(list);
    const RECT blue = px.BoxOf(Blue);
    ASSERT_LT(blue.left, blue.right);
    const int h = combo->GetItemHeight(0);
    EXPECT_EQ(blue.bottom - blue.top, h);
    EXPECT_GE(blue.top, px.height - h - 2);  // the last row of the list
    EXPECT_STREQ(combo->SampleWindow().Face(), "Face599");
    cgtest::PressKey(VK_UP);
    cgtest::PumpPending();
    EXPECT_STREQ(combo->SampleWindow().Face(), "Face598");
    // the row below the highlight, item 599, is drawn in black on white
    const Pixels after = Snapshot(list);
    bool ink = false;
    for (int y = after.height - h; y < after.height - 1; ++y)
        for (int x = 0; x < 60; ++x) ink = ink || BlackInk(after.At(x, y));
    EXPECT_TRUE(ink);
    cgtest::PressKey(VK_RETURN);
    cgtest::PumpPending();
    EXPECT_EQ(combo->GetCurSel(), 598);
    EXPECT_EQ(combo->SampleWindow().m_hWnd, nullptr);
}

}  // namespace
}  // namespace widgettest

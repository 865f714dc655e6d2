// The picture slider: its layout, the value and position mappings, and the notifications of a
// press, a drag and a release, driven through the message queue.
#include <gtest/gtest.h>

#include <memory>

#include "tests/widgets/controls_dialog.h"
#include "widgets/bmp_slider.h"

namespace widgettest {
namespace {

using Codes = std::vector<std::pair<int, int>>;

class SliderTest : public ControlsTest {
protected:
    CBmpSlider& Make(int width, int id = 3001) {
        sliders.push_back(std::make_unique<CBmpSlider>());
        CBmpSlider& s = *sliders.back();
        EXPECT_TRUE(s.Create("", WS_VISIBLE, CRect(10, 10, 10 + width, 34), dialog.get(), UINT(id)));
        cgtest::PumpPending();
        return s;
    }
    std::vector<std::unique_ptr<CBmpSlider>> sliders;
};

// The layout scales the design geometry of a 170-pixel slider.
TEST_F(SliderTest, LayoutFollowsTheWidth) {
    struct Case {
        int width, start, end, valueX, thumbX, left, right;
    } cases[] = {{170, 14, 122, 152, 13, 6, 20}, {340, 28, 244, 304, 27, 20, 34}, {85, 7, 61, 76, 6, -1, 13}};
    for (const Case& c : cases) {
        CBmpSlider& s = Make(c.width);
        EXPECT_EQ(s.TrackStart(), c.start) << c.width;
        EXPECT_EQ(s.TrackEnd(), c.end) << c.width;
        EXPECT_EQ(s.ValueX(), c.valueX) << c.width;
        EXPECT_EQ(s.ThumbX(), c.thumbX) << c.width;
        EXPECT_EQ(s.ThumbRect(), CRect(c.left, 3, c.right, 20)) << c.width;
    }
}

// A slider of a template, subclassed, lays itself out from its own width; without the value
// box the digits are not drawn.
TEST_F(SliderTest, SubclassedAndWithoutValue) {
    ASSERT_NE(CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE, 10, 50, 340, 24, dialog->m_hWnd,
                              reinterpret_cast<HMENU>(3005), nullptr, nullptr),
              nullptr);
    CBmpSlider s;
    ASSERT_TRUE(s.SubclassDlgItem(3005, dialog.get()));
    EXPECT_EQ(s.TrackEnd(), 244);
    EXPECT_EQ(s.ValueX(), 304);
    s.SetPos(200, TRUE);
    cgtest::PumpPending();
    auto digits = [&] {
        const Pixels px = Snapshot(s.m_hWnd);
        bool ink = false;
        for (int y = 3; y < 19; ++y)  // the digits' rows, less the track's groove
            for (int x = 304 - 18; x < 304 + 12; ++x) ink = ink || ((y < 10 || y > 13) && (px.At(x, y) & 0xFF) < 0x80);
        return ink;
    };
    EXPECT_TRUE(digits());
    s.HideValueText();
    cgtest::PumpPending();
    EXPECT_FALSE(digits());
    Press(s.m_hWnd, s.ThumbX(), 10);
    Release(s.m_hWnd, s.ThumbX(), 10);
    EXPECT_EQ(dialog->Codes(), (Codes{{5, 200}, {8, 200}}));
}

// x(v) and v(x) on the 0..255 range of a 170-pixel slider; SetPos keeps a value outside the
// range and stops the thumb at the track's end; a range of no width is widened by one.
TEST_F(SliderTest, ValuesAndPositions) {
    CBmpSlider& s = Make(170);
    struct Case {
        int value, x;
    } cases[] = {{0, 14}, {255, 122}, {128, 68}, {-40, 14}, {300, 122}};
    for (const Case& c : cases) EXPECT_EQ(s.XFromValue(c.value), c.x) << c.value;
    EXPECT_EQ(s.ValueFromX(14), 0);
    EXPECT_EQ(s.ValueFromX(122), 255);
    EXPECT_EQ(s.ValueFromX(68), 127);
    EXPECT_EQ(s.ValueFromX(0), 0);
    EXPECT_EQ(s.ValueFromX(169), 255);

    EXPECT_EQ(s.SetPos(300, TRUE), 0);
    EXPECT_EQ(s.GetPos(), 300);
    EXPECT_EQ(s.ThumbX(), 122);
    EXPECT_EQ(s.ThumbRect(), CRect(115, 3, 129, 20));

    int lo = 0, hi = 0;
    s.SetRange(10, 5, FALSE);
    s.GetRange(lo, hi);
    EXPECT_EQ(lo, 10);
    EXPECT_EQ(hi, 11);
    s.SetRange(INT32_MIN, INT32_MAX, FALSE);  // no overflow on the widest range
    s.SetPos(0, FALSE);
    EXPECT_EQ(s.ThumbX(), 68);
    EXPECT_EQ(s.ValueFromX(122), INT32_MAX);
}

// A slider too narrow for a track gives the minimum for every x, without dividing by zero.
TEST_F(SliderTest, NoTrackGivesTheMinimum) {
    CBmpSlider& s = Make(1);
    ASSERT_EQ(s.TrackStart(), s.TrackEnd());
    s.SetRange(20, 40, FALSE);
    for (int x : {-5, 0, 3, 100}) EXPECT_EQ(s.ValueFromX(x), 20);
    s.SetPos(25, TRUE);
    Press(s.m_hWnd, 0, 10);
    Move(s.m_hWnd, 3, 10);
    Release(s.m_hWnd, 3, 10);
    EXPECT_EQ(s.ThumbX(), 0);
    EXPECT_EQ(s.GetPos(), 25);
    EXPECT_EQ(dialog->Codes(), (Codes{{5, 25}, {5, 25}, {8, 25}}));
}

// Presses on the track send 0 or 1 with no value and step when the button comes up; the step
// is bounded by the value under the release point. A press on the thumb sends 5, then 8, both
// with the value; presses above or below the thumb's band do nothing.
TEST_F(SliderTest, PressesAndReleases) {
    CBmpSlider& s = Make(170);
    s.SetPos(100, TRUE);  // thumb at 56
    ASSERT_EQ(s.ThumbX(), 56);
    const HWND h = s.m_hWnd;
    struct Case {
        int pressX, releaseX;
        Codes codes;
        int value;
    } cases[] = {
        {30, 30, {{0, 0}, {8, 99}}, 99},      // one step down
        {30, 100, {{0, 0}, {8, 203}}, 203},   // released right of the thumb: the value there
        {100, 100, {{1, 0}, {8, 101}}, 101},  // one step up
        {100, 20, {{1, 0}, {8, 14}}, 14},     // released far left: the value there
        {56, 56, {{5, 100}, {8, 100}}, 100},  // the thumb, not moved
    };
    for (const Case& c : cases) {
        s.SetPos(100, TRUE);
        Click(dialog->m_hWnd, 500, 400);  // so that no two presses on the slider make a double click
        dialog->slider.clear();
        Press(h, c.pressX, 10);
        Release(h, c.releaseX, 10);
        EXPECT_EQ(dialog->Codes(), c.codes) << c.pressX << " -> " << c.releaseX;
        EXPECT_EQ(s.GetPos(), c.value) << c.pressX << " -> " << c.releaseX;
        EXPECT_EQ(s.ThumbX(), s.XFromValue(c.value));
        EXPECT_EQ(s.Mode(), 0);
    }
    for (const Case& c : cases) EXPECT_EQ(LPARAM(h), dialog->slider.back().lParam) << c.pressX;
    dialog->slider.clear();
    for (int y : {2, 21}) {
        Click(h, 56, y);
        Click(dialog->m_hWnd, 500, 400);
        Click(h, 30, y);
        Click(dialog->m_hWnd, 500, 400);
    }
    EXPECT_TRUE(dialog->slider.empty());
    EXPECT_EQ(s.GetPos(), 100);
    // the edges of the band are in it
    Press(h, 56, 3);
    Release(h, 56, 20);
    EXPECT_EQ(dialog->Codes(), (Codes{{5, 100}, {8, 100}}));
}

// Dragging the thumb sends 5 with the value at every step, follows the mouse within the
// track, and 8 at the release; a double click sends 8 with the value unchanged.
TEST_F(SliderTest, DragAndDoubleClick) {
    CBmpSlider& s = Make(170);
    const HWND h = s.m_hWnd;
    Move(h, 13, 10);
    Press(h, 13, 10);
    EXPECT_EQ(s.Mode(), 1);
    Move(h, 40, 10);
    EXPECT_EQ(s.ThumbX(), 40);
    Move(h, 400, 12);  // captured: beyond the slider the thumb stops at the track's end
    EXPECT_EQ(s.ThumbX(), 122);
    Move(h, 373, 12);  // and moves by the mouse's movement from there
    Release(h, 373, 12);
    const int v = s.ValueFromX(95);
    EXPECT_EQ(s.ThumbX(), 95);
    EXPECT_EQ(s.GetPos(), v);
    EXPECT_EQ(dialog->Codes(), (Codes{{5, 0}, {5, s.ValueFromX(40)}, {5, 255}, {5, v}, {8, v}}));

    dialog->slider.clear();
    s.SetPos(30, TRUE);
    DoubleClick(h, 150, 10);  // the value box: no press of its own
    EXPECT_EQ(dialog->Codes(), (Codes{{8, 30}}));
    EXPECT_EQ(s.GetPos(), 30);
    EXPECT_EQ(s.Mode(), 0);
}

}  // namespace
}  // namespace widgettest

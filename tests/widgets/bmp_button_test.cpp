// The picture button on the null display: its display states driven by mouse messages, the
// toggle rule, its caption cuts and its captured hover.
#include <functional>
#include <memory>
#include <string>

#include "resources/skin_msg_box_ids.h"
#include "widget_fixture.h"
#include "widgets/bmp_button.h"

namespace {

using namespace widgettest;

// The picture checks compare single pixels for exact equality, so each of these must match the
// flat colour of its bitmap at the probed points, such as (5, 5).
const uint32_t kNormal = Rgb(0x58, 0xB0, 0x58);
const uint32_t kPressed = Rgb(0x30, 0x80, 0x30);
const uint32_t kHover = Rgb(0x90, 0xE0, 0x90);
constexpr int kId = 1201;

class BmpButtonTest : public WidgetTest {
protected:
    // The caption goes in as the window's text before subclassing, because the first paint reads
    // it from there. SetBitmaps asks for no repaint, hence the Invalidate, and the pump makes that
    // first paint happen before Make returns. A normalId of 0 stands for no normal picture. A
    // failed ASSERT here leaves Make but not the calling test.
    void Make(UINT style, UINT normalId = IDB_SKIN_YES_NORMAL, const char* caption = "Go") {
        hwnd = MakeButton(kId, caption, 20, 20, 53, 23);
        button = std::make_unique<CBmpButton>();
        ASSERT_TRUE(button->SubclassDlgItem(kId, parent.get()));
        button->SetBitmaps(IDB_SKIN_YES_PRESSED, normalId, IDB_SKIN_YES_HOVER, style);
        button->Invalidate();
        cgtest::PumpPending();
    }
    void TearDown() override {
        button.reset();
        WidgetTest::TearDown();
    }
    // A clean slate for the next case of a table.
    void Fresh() {
        // Tearing down comes first because gtest has already run SetUp before the test body. The
        // pairs stay balanced, with gtest's own TearDown closing the last case. Until Make runs
        // again, hwnd still holds the old handle.
        TearDown();
        SetUp();
    }
    HWND hwnd = nullptr;
    std::unique_ptr<CBmpButton> button;
};

// One row of the state table. In the style values, 1 marks a toggle and 2 that it is down, so an
// upright toggle is 1 and a lowered one 3; a push button stays 0. The clicks are the WM_COMMAND
// messages that reach the parent.
struct Case {
    const char* name;
    UINT style;
    std::function<void(BmpButtonTest&, HWND)> act;
    uint32_t face;
    bool magenta;  // else black text
    UINT styleAfter;
    int clicks;
};

TEST_F(BmpButtonTest, EachDisplayStateShowsItsPictureAndTextColour) {
    auto move = [](HWND h, int x, int y) { WidgetTest::Move(h, x, y); };
    auto press = [](HWND h, bool down, int x, int y) { WidgetTest::Button(h, down, x, y); };
    const Case cases[] = {
        {"push idle", 0, [](BmpButtonTest&, HWND) {}, kNormal, false, 0, 0},
        {"push hover", 0, [&](BmpButtonTest&, HWND h) { move(h, 10, 10); }, kHover, true, 0, 0},
        {"push held", 0, [&](BmpButtonTest&, HWND h) { move(h, 10, 10), press(h, true, 10, 10); }, kPressed, true,
         0, 0},
        {"push released", 0,
         [&](BmpButtonTest&, HWND h) { move(h, 10, 10), press(h, true, 10, 10), press(h, false, 10, 10); }, kNormal,
         false, 0, 1},
        {"push hovered and left", 0, [&](BmpButtonTest&, HWND h) { move(h, 10, 10), move(h, 100, 100); }, kNormal,
         false, 0, 0},
        {"push held and dragged off", 0,
         [&](BmpButtonTest&, HWND h) { press(h, true, 10, 10), move(h, 100, 100); }, kNormal, false, 0, 0},
        {"toggle clicked", 1, [&](BmpButtonTest&, HWND h) { press(h, true, 10, 10), press(h, false, 10, 10); },
         kPressed, true, 3, 1},
        {"toggle clicked twice", 1,
         [&](BmpButtonTest&, HWND h) {
             // The second click finds the toggle down and does not raise it: the style stays 3,
             // yet the parent hears both clicks.
             for (int x : {10, 30}) press(h, true, x, 10), press(h, false, x, 10);
         },
         kPressed, true, 3, 2},
        {"toggle released outside", 1,
         [&](BmpButtonTest&, HWND h) { press(h, true, 10, 10), move(h, 100, 100), press(h, false, 100, 100); },
         kNormal, false, 1, 0},
        // on the edge is not strictly inside: the toggle stays up, though the click counts as
        // for any button and the release shows it down until the next paint
        {"toggle released on the edge", 1,
         [&](BmpButtonTest&, HWND h) { press(h, true, 10, 10), press(h, false, 0, 10); }, kPressed, true, 1, 1},
        {"toggle down takes no hover", 3, [&](BmpButtonTest&, HWND h) { move(h, 10, 10); }, kPressed, true, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Make(c.style);
        c.act(*this, hwnd);
        cgtest::PumpPending();
        // inside the focus frame drawn over a focused button
        const Pixels p = Snapshot(hwnd).Inner(4);
        EXPECT_EQ(p.At(1, 1), c.face);
        EXPECT_EQ(p.Has(MagentaInk), c.magenta);
        EXPECT_EQ(p.Has(BlackInk), !c.magenta);
        EXPECT_EQ(button->Style(), c.styleAfter);
        // The counts are per case, not running totals: "toggle clicked twice" expects 2 although
        // earlier rows clicked too. That is why Fresh must come before each Make.
        EXPECT_EQ(parent->Count(WM_COMMAND), c.clicks);
    }
}

TEST_F(BmpButtonTest, HoverCapturesTheMouseAndLeavingReleasesIt) {
    Make(0);
    Move(hwnd, 10, 10);
    // Without capture, Windows stops sending mouse moves once the pointer is off the window, and
    // the button could not notice being left.
    EXPECT_EQ(GetCapture(), hwnd);
    // still inside: held; outside (the right edge is outside): released and normal again
    Move(hwnd, 30, 12);
    EXPECT_EQ(GetCapture(), hwnd);
    EXPECT_EQ(Snapshot(hwnd).At(5, 5), kHover);
    // The button is 53 pixels wide, so its columns run from 0 to 52 and x = 53 is the first one
    // outside.
    Move(hwnd, 53, 12);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Snapshot(hwnd).At(5, 5), kNormal);
}

TEST_F(BmpButtonTest, OnlySetCheckRaisesAToggleAndAPushButtonIgnoresIt) {
    Make(1);
    Button(hwnd, true, 10, 10);
    Button(hwnd, false, 10, 10);
    ASSERT_EQ(button->Style(), 3u);
    // Takes the style from 3 back to 1. No Invalidate follows, so SetCheck has to ask for the
    // repaint itself.
    button->SetCheck(false);
    cgtest::PumpPending();
    EXPECT_EQ(button->Style(), 1u);
    EXPECT_EQ(Snapshot(hwnd).At(5, 5), kNormal);
    button->SetCheck(true);
    cgtest::PumpPending();
    EXPECT_EQ(Snapshot(hwnd).At(5, 5), kPressed);

    // SetBitmaps does not repaint
    button->SetBitmaps(IDB_SKIN_YES_PRESSED, IDB_SKIN_YES_NORMAL, IDB_SKIN_YES_HOVER, 0);
    cgtest::PumpPending();
    EXPECT_EQ(Snapshot(hwnd).At(5, 5), kPressed);
    // The style is now 0, so the check request must leave it there. The forced repaint replaces
    // the stale pressed picture, letting the pixel check see the present state.
    button->SetCheck(true);
    button->Invalidate();
    cgtest::PumpPending();
    EXPECT_EQ(button->Style(), 0u);
    EXPECT_EQ(Snapshot(hwnd).At(5, 5), kNormal);
}

TEST_F(BmpButtonTest, WithoutANormalPictureNothingIsDrawnUntilHovered) {
    Make(0, 0);
    const Pixels idle = Snapshot(hwnd);
    // ASSERT stops at the first differing pixel instead of reporting a failure for each one.
    for (uint32_t px : idle.px) ASSERT_EQ(px, idle.px[0]);  // no picture, no caption
    // A single flat colour could still be the normal picture's face, which this rules out.
    EXPECT_NE(idle.px[0], kNormal);
    Move(hwnd, 10, 10);
    EXPECT_EQ(Snapshot(hwnd).At(5, 5), kHover);
}

class BmpCaptionTest : public BmpButtonTest {
protected:
    // A wide button on the background picture, with the caption given by SetText.
    Pixels Drawn(const char* text) {
        // SetText is followed by a pump alone, so these tests also depend on it requesting its own
        // repaint.
        button->SetText(text);
        cgtest::PumpPending();
        return Snapshot(hwnd);
    }
    void SetUp() override {
        BmpButtonTest::SetUp();
        hwnd = MakeButton(kId, "", 10, 10, 250, 30);
        button = std::make_unique<CBmpButton>();
        ASSERT_TRUE(button->SubclassDlgItem(kId, parent.get()));
        // The same picture serves all three states, so a change of state alters no background
        // pixel and any difference between two snapshots comes from the caption.
        button->SetBitmaps(IDB_SKIN_MSG_BACK, IDB_SKIN_MSG_BACK, IDB_SKIN_MSG_BACK, 0);
    }
};

TEST_F(BmpCaptionTest, ElevenBytesAreDrawnWholeALongerCaptionAsItsFirstTen) {
    const Pixels ten = Drawn("ABCDEFGHIJ");
    const Pixels eleven = Drawn("ABCDEFGHIJK");
    EXPECT_NE(eleven.px, ten.px);
    EXPECT_GT(eleven.BoxOf(BlackInk).right - eleven.BoxOf(BlackInk).left, ten.BoxOf(BlackInk).right - ten.BoxOf(BlackInk).left);
    // Twelve bytes are cut to ten, so this caption shows less than the eleven-byte one. The cut
    // affects drawing alone: Caption still returns all twelve.
    EXPECT_EQ(Drawn("ABCDEFGHIJKL").px, ten.px);
    EXPECT_EQ(std::string(button->Caption()), "ABCDEFGHIJKL");
    // the cut never splits a double-byte character: 13 bytes "a" + six characters show "a" + four
    EXPECT_EQ(Drawn("a一二三四五六").px, Drawn("a一二三四").px);
    // A null text leaves no black ink, seen here as a box whose right edge is 0.
    EXPECT_EQ(Drawn(nullptr).BoxOf(BlackInk).right, 0);
}

TEST_F(BmpCaptionTest, HoverDrawsTheCaptionMagentaOnePixelUpAndLeft) {
    const Pixels blank = Drawn("");
    // Finds the caption by comparing with the blank button, whatever the ink's colour, so one
    // function measures both the black and the magenta text.
    auto inkBox = [&](const Pixels& p) {
        // The box starts inside out, so the first differing pixel sets all four sides: (7, 4)
        // gives 7, 4, 8, 5, with right and bottom exclusive. With no difference left stays greater
        // than right, which the ASSERT_GT below catches.
        RECT r{p.width, p.height, 0, 0};
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (p.At(x, y) != blank.At(x, y))
                    r = RECT{std::min<LONG>(r.left, x), std::min<LONG>(r.top, y), std::max<LONG>(r.right, x + 1),
                             std::max<LONG>(r.bottom, y + 1)};
        return r;
    };
    const Pixels normal = Drawn("Hover");
    Move(hwnd, 5, 5);
    const Pixels hover = Snapshot(hwnd);
    const RECT a = inkBox(normal), b = inkBox(hover);
    ASSERT_GT(a.right, a.left);
    // All four sides move by the same pixel, which shows the text shifted without changing size.
    EXPECT_EQ(b.left, a.left - 1);
    EXPECT_EQ(b.top, a.top - 1);
    EXPECT_EQ(b.right, a.right - 1);
    EXPECT_EQ(b.bottom, a.bottom - 1);
    EXPECT_TRUE(hover.Has(MagentaInk));
    EXPECT_FALSE(hover.Has(BlackInk));
}

TEST_F(BmpButtonTest, TheFirstPaintTakesNineBytesOfTheWindowText) {
    struct {
        const char* window;
        const char* caption;
    } cases[] = {
        {"ABCDEFGHIJKL", "ABCDEFGHI"},
        {"abcdefgh一", "abcdefgh"},  // the character would end at byte 10
        {"取消", "取消"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        Fresh();
        Make(0, IDB_SKIN_YES_NORMAL, c.window);
        EXPECT_EQ(std::string(button->Caption()), c.caption);
        // later changes of the window text are not taken
        SetWindowTextA(hwnd, "other");
        // Forces a second paint, since without one the check could not tell a caption taken once
        // from one read again at each paint.
        button->Invalidate();
        cgtest::PumpPending();
        EXPECT_EQ(std::string(button->Caption()), c.caption);
    }
}

}  // namespace

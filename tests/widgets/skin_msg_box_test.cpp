// The skinned message box run modally on the null display: what it shows for each style, where
// its message lines go, and the result each way out of it gives.
#include <cstring>
#include <functional>
#include <string>

#include "resources/skin_msg_box_ids.h"
#include "widget_fixture.h"
#include "widgets/skin_msg_box.h"

namespace {

using namespace widgettest;

const uint32_t kFrame = Rgb(0x40, 0x60, 0x90);  // the background picture's border
// The button tests read one pixel, (5, 5) inside a button, to tell which picture it shows, so a
// picture must have its flat face colour at that spot and a different one from the other buttons.
const uint32_t kYes = Rgb(0x58, 0xB0, 0x58);
const uint32_t kYesPressed = Rgb(0x30, 0x80, 0x30);
const uint32_t kNo = Rgb(0xE0, 0x98, 0x40);
const uint32_t kCancel = Rgb(0x90, 0x90, 0xA8);

// What the box showed before the test's action, and how it ended.
struct Shown {
    // The start value is none of the results the tests expect (6, 7 or 2), so a box that ends
    // without writing its result fails the comparison.
    int result = -99;
    INT_PTR returned = 0;
    std::string caption;
    Pixels client;  // the client area only
    RECT buttons[3]{};  // 1, 7, 2 in client coordinates; empty when hidden
    int textHeight = 0;
};

// The snapshot covers the whole window with caption and borders. The client origin, turned into
// screen coordinates and taken relative to the window's corner, gives the offset at which the
// client pixels are read, so the positions tests use match client coordinates.
Pixels ClientPixels(HWND dialog) {
    Pixels all = Snapshot(dialog);
    RECT window, client;
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    Pixels p;
    p.width = client.right, p.height = client.bottom;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) p.px.push_back(all.At(origin.x - window.left + x, origin.y - window.top + y));
    return p;
}

// The idle handlers set by these tests hold references to locals of the test or of Show. TearDown
// therefore removes the handler first, so that nothing called later reaches variables that are
// gone.
class SkinMsgBoxTest : public WidgetTest {
protected:
    void TearDown() override {
        cgtest::SetIdleHandler(nullptr);
        WidgetTest::TearDown();
    }
    // Runs the box modally and works on it from the idle handler, since DoModal does not return
    // until the box has ended. The first idle call that finds the window records its state and
    // then calls act, which has to end the box. If the caller passes its own result pointer,
    // run.result keeps its start value.
    Shown Show(const char* text, int style, const std::function<void(HWND)>& act, int* result = nullptr) {
        Shown run;
        CSkinMsgBox box(parent.get(), text, "系统退出", style, result ? result : &run.result);
        int calls = 0;
        cgtest::SetIdleHandler([&] {
            HWND dialog = box.m_hWnd;
            // Calls are counted from the moment the window exists, because the left side of the
            // test cuts the increment off before that. Call 1 records and acts, calls 2 to 20 wait
            // for the box to close, and call 21 ends it with -5, so a test whose action has no
            // effect fails and does not hang.
            if (!dialog || ++calls > 1) {
                if (dialog && calls > 20) box.EndDialog(-5);  // the action did not end it
                return;
            }
            char caption[80] = {};
            GetWindowTextA(dialog, caption, sizeof caption);
            run.caption = caption;
            // Taken before act runs, so the picture shows the box untouched by hover, press or
            // closing.
            run.client = ClientPixels(dialog);
            const int ids[] = {IDOK, IDNO, IDCANCEL};
            for (int i = 0; i < 3; ++i) {
                HWND b = GetDlgItem(dialog, ids[i]);
                // A missing or hidden button leaves its rectangle all zero, which is why the tests
                // can take right == 0 to mean "not shown".
                if (!b || !IsWindowVisible(b)) continue;
                GetWindowRect(b, &run.buttons[i]);
                // The rectangle is in screen coordinates. A null source window means the screen,
                // and the 2 points are the rectangle's two corners.
                MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&run.buttons[i]), 2);
            }
            HDC dc = GetDC(dialog);
            // The height has to be measured in the font the dialog reports, as a fresh device
            // context starts with the system font.
            HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
            TEXTMETRICA tm{};
            GetTextMetricsA(dc, &tm);
            SelectObject(dc, old);
            ReleaseDC(dialog, dc);
            run.textHeight = tm.tmHeight;
            act(dialog);
        });
        run.returned = box.DoModal();
        cgtest::SetIdleHandler(nullptr);
        return run;
    }
    static void ClickButton(HWND dialog, int id) {
        HWND b = GetDlgItem(dialog, id);
        cgtest::Click(b, 5, 5);
    }
    // The rows [first, last] in which message text shows, split into lines of text (a gap of
    // a few rows inside a line is no new line).
    static std::vector<std::pair<int, int>> TextBands(const Pixels& p, int top, int bottom) {
        std::vector<std::pair<int, int>> bands;
        for (int y = std::max(0, top); y < std::min(p.height, bottom); ++y) {
            bool ink = false;
            // Ten columns at either side are skipped, so that what the picture draws along its
            // edges is not taken for text.
            for (int x = 10; x < p.width - 10 && !ink; ++x) ink = BlackInk(p.At(x, y));
            if (!ink) continue;
            // Up to three empty rows are bridged: after a band ending at row 90, ink in row 94
            // extends it, while ink first met in row 95 opens a new band.
            if (!bands.empty() && bands.back().second >= y - 4)
                bands.back().second = y;
            else
                bands.push_back({y, y});
        }
        return bands;
    }
    // Both rows are included in the search. Without any ink the result is {width, -1}, left
    // greater than right.
    static std::pair<int, int> Columns(const Pixels& p, int top, int bottom) {
        int left = p.width, right = -1;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < p.width; ++x)
                if (BlackInk(p.At(x, y))) left = std::min(left, x), right = std::max(right, x);
        return {left, right};
    }
};

// The result written through the pointer and the value DoModal returns are checked apart: "yes"
// and "no" both return IDOK, and just the written 6 or 7 tells them from each other.
TEST_F(SkinMsgBoxTest, EachWayOutGivesItsResult) {
    struct Case {
        const char* name;
        std::function<void(HWND)> act;
        int result;
        INT_PTR returned;
    } cases[] = {
        {"yes", [](HWND d) { ClickButton(d, IDOK); }, 6, IDOK},
        {"no", [](HWND d) { ClickButton(d, IDNO); }, 7, IDOK},
        {"cancel", [](HWND d) { ClickButton(d, IDCANCEL); }, 2, IDCANCEL},
        {"Esc", [](HWND) { cgtest::PressKey(VK_ESCAPE); }, 2, IDCANCEL},
        {"close box",
         [](HWND d) {
             RECT w, c;
             GetWindowRect(d, &w);
             GetClientRect(d, &c);
             POINT o{0, 0};
             ClientToScreen(d, &o);
             // The side border's width also serves as the top border's, which puts the click 6
             // pixels in from the right border and 8 down, inside the caption's close box. The
             // mouse calls take screen coordinates.
             const int border = o.x - w.left;
             cgtest::MouseMove(w.right - border - 6, w.top + border + 8);
             cgtest::MouseButton(0, true, w.right - border - 6, w.top + border + 8);
             cgtest::MouseButton(0, false, w.right - border - 6, w.top + border + 8);
         },
         2, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shown run = Show("工程是否存盘？", 0, c.act);
        EXPECT_EQ(run.result, c.result);
        EXPECT_EQ(run.returned, c.returned);
    }
}

TEST_F(SkinMsgBoxTest, StyleZeroShowsThePictureAndThreeButtonsAtTheirPlaces) {
    const Shown run = Show("工程是否存盘？", 0, [](HWND d) { ClickButton(d, IDNO); });
    EXPECT_EQ(run.caption, "系统退出");
    const Pixels& p = run.client;
    // the background picture fills the client: its border at the corners
    EXPECT_EQ(p.At(0, 0), kFrame);
    EXPECT_EQ(p.At(p.width - 1, p.height - 1), kFrame);
    // template places 66, 106, 146 by 71 dialog units, 35 x 14 each, in one row
    const uint32_t faces[] = {kYes, kNo, kCancel};
    for (int i = 0; i < 3; ++i) {
        const RECT& b = run.buttons[i];
        ASSERT_GT(b.right, b.left) << i;
        EXPECT_EQ(b.top, run.buttons[0].top);
        EXPECT_EQ(b.right - b.left, run.buttons[0].right - run.buttons[0].left);
        EXPECT_EQ(p.At(b.left + 5, b.top + 5), faces[i]) << i;
    }
    // The left edges are 40 dialog units apart and a button is 35 wide, so the distance is checked
    // as a ratio that holds for any font: buttons 70 pixels wide would stand 80 apart. The 2
    // pixels allow for rounding.
    EXPECT_NEAR(double(run.buttons[1].left - run.buttons[0].left), (run.buttons[0].right - run.buttons[0].left) * 40.0 / 35,
                2.0);
    EXPECT_GT(run.buttons[0].left, p.width / 3);
    EXPECT_GT(run.buttons[0].top, p.height * 2 / 3);
    // a short message: one line from y 86, about the middle
    const auto bands = TextBands(p, 0, run.buttons[0].top);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_GE(bands[0].first, 86);
    EXPECT_LE(bands[0].second, 86 + run.textHeight);
    const auto cols = Columns(p, bands[0].first, bands[0].second);
    EXPECT_NEAR((cols.first + cols.second) / 2.0, p.width / 2.0, 6.0);
}

TEST_F(SkinMsgBoxTest, TheOtherStylesShowTheirButtons) {
    const Shown two = Show("?", 2, [](HWND d) { ClickButton(d, IDCANCEL); });
    EXPECT_GT(two.buttons[0].right, 0);
    EXPECT_EQ(two.buttons[1].right, 0);  // no "no"
    EXPECT_EQ(two.client.At(two.buttons[2].left + 5, two.buttons[2].top + 5), kCancel);
    EXPECT_EQ(two.result, 2);

    const Shown ten = Show("About", 10, [](HWND d) { ClickButton(d, IDOK); });
    EXPECT_EQ(ten.buttons[1].right, 0);
    EXPECT_EQ(ten.buttons[2].right, 0);
    const RECT& yes = ten.buttons[0];
    // Style 10 places its single button from the client's lower right corner: 100 in and 60 up at
    // 60 x 40 leaves 40 pixels free on the right and 20 below.
    EXPECT_EQ(yes.left, ten.client.width - 100);
    EXPECT_EQ(yes.top, ten.client.height - 60);
    EXPECT_EQ(yes.right - yes.left, 60);
    EXPECT_EQ(yes.bottom - yes.top, 40);
    EXPECT_EQ(ten.client.At(yes.left + 5, yes.top + 5), kYes);
    EXPECT_EQ(ten.result, 6);
}

TEST_F(SkinMsgBoxTest, LongMessagesAreCutIntoRaisedLines) {
    // flat-topped letters, so that each line's first row of ink is its glyphs' top
    const Shown one = Show(std::string(39, 'H').c_str(), 0, [](HWND d) { ClickButton(d, IDCANCEL); });
    const auto line = TextBands(one.client, 0, one.buttons[0].top);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_GE(line[0].first, 86);
    EXPECT_LE(line[0].second, 86 + one.textHeight);
    const auto cols = Columns(one.client, line[0].first, line[0].second);
    EXPECT_NEAR((cols.first + cols.second) / 2.0, one.client.width / 2.0, 3.0);

    // 100 bytes: 33, 33 and 34 bytes, the first 36 pixels higher than one line, 26 apart
    const std::string text(100, 'H');
    const Shown three = Show(text.c_str(), 0, [](HWND d) { ClickButton(d, IDCANCEL); });
    const auto bands = TextBands(three.client, 0, three.buttons[0].top);
    ASSERT_EQ(bands.size(), 3u);
    // Measured against the one-line box with the same letter, so the font's blank rows above the
    // glyph cancel out and the bare 36 pixels remain.
    EXPECT_EQ(bands[0].first, line[0].first - 36);
    EXPECT_EQ(bands[1].first, bands[0].first + 26);
    // the last line holds one letter more than the others
    const auto a = Columns(three.client, bands[0].first, bands[0].second);
    const auto c = Columns(three.client, bands[2].first, bands[2].second);
    EXPECT_GT(c.second - c.first, a.second - a.first);

    // a cut never splits a double-byte character: in "x" + 20 characters (41 bytes) the cut at
    // byte 20 falls inside the tenth character and moves back before it, so the second line
    // holds 11 whole characters
    auto characters = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "字";
        return s;
    };
    // The first line keeps "x" and nine characters, 19 bytes, and 22 bytes are left for the
    // second. Those 11 characters shown alone are short enough for one line, which gives the
    // picture to compare with.
    const Shown split = Show(("x" + characters(20)).c_str(), 0, [](HWND d) { ClickButton(d, IDCANCEL); });
    const Shown eleven = Show(characters(11).c_str(), 0, [](HWND d) { ClickButton(d, IDCANCEL); });
    const auto splitBands = TextBands(split.client, 0, split.buttons[0].top);
    const auto elevenBands = TextBands(eleven.client, 0, eleven.buttons[0].top);
    ASSERT_EQ(splitBands.size(), 2u);
    ASSERT_EQ(elevenBands.size(), 1u);
    const int rows = elevenBands[0].second - elevenBands[0].first + 1;
    // The heights must agree before the loop, which walks both bands by the same row offset. Both
    // lines are centred in the same way, so a half character at the cut would show as differing
    // ink.
    ASSERT_EQ(splitBands[1].second - splitBands[1].first + 1, rows);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < split.client.width; ++x)
            ASSERT_EQ(BlackInk(split.client.At(x, splitBands[1].first + y)),
                      BlackInk(eleven.client.At(x, elevenBands[0].first + y)))
                << x << "," << y;
}

TEST_F(SkinMsgBoxTest, HoverAndPressShowTheButtonsOtherPictures) {
    std::vector<uint32_t> seen;
    const Shown run = Show("?", 0, [&](HWND d) {
        HWND yes = GetDlgItem(d, IDOK);
        Move(yes, 8, 8);
        seen.push_back(ClientPixels(d).At(0, 0));
        seen.push_back(Snapshot(yes).At(5, 5));
        // The button is held down here without a release, so the next snapshot catches the pressed
        // picture.
        Button(yes, true, 8, 8);
        seen.push_back(Snapshot(yes).At(5, 5));
        const POINT p = Screen(yes, 8, 8);
        cgtest::MouseButton(0, false, p.x, p.y);  // left to the dialog's own loop
    });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], Rgb(0x90, 0xE0, 0x90));
    EXPECT_EQ(seen[2], kYesPressed);
    EXPECT_EQ(run.result, 6);
}

TEST_F(SkinMsgBoxTest, TextsAreCopiedAndCutToTheirFields) {
    std::string caption(100, 'c');
    std::string text(300, 't');
    int result = 0;
    CSkinMsgBox box(nullptr, text.c_str(), caption.c_str(), 0, &result);
    // Overwrites the string after the box was built and before it is shown: a box that had kept
    // the pointer would show x's and not the 63 c's expected below.
    caption.assign(100, 'x');
    std::string shown;
    cgtest::SetIdleHandler([&] {
        // The handler can be called before the window exists, when there is no caption to read and
        // Esc would have nothing to close.
        if (!box.m_hWnd) return;
        char buffer[128] = {};
        GetWindowTextA(box.m_hWnd, buffer, sizeof buffer);
        shown = buffer;
        cgtest::PressKey(VK_ESCAPE);
    });
    box.DoModal();
    EXPECT_EQ(shown, std::string(63, 'c'));
    EXPECT_EQ(result, 2);
    // no result pointer: nothing is written anywhere
    CSkinMsgBox quiet(nullptr, nullptr, nullptr, 0, nullptr);
    // Replaces the handler that watches the first box, whose window is gone by now, and which
    // would never press Esc for this one.
    cgtest::SetIdleHandler([&] {
        if (quiet.m_hWnd) cgtest::PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(quiet.DoModal(), IDCANCEL);
}

}  // namespace

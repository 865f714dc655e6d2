// The handwriting stroke editor: strokes drawn with the mouse, committed by the right button,
// stored relative to the unit, the pen and its sample, and the unit's own strokes kept safe.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "model/title_unit.h"
#include "platform/win/commctrl.h"
#include "render/image_util.h"
#include "resources/handwrite_ids.h"
#include "shell/handwrite_dlg.h"
#include "title_wnd_fixture.h"

namespace {

using titlewnd_test::TitleWndTest;

class HandwriteTest : public TitleWndTest {
protected:
    void SetUp() override {
        TitleWndTest::SetUp();
        cgtest::ClearMessageBoxes();
        unit = AddBlock(100, 100, 200, 100, 0xFFFF0000);
        unit->m_playMode = PM_HANDWRITING;
    }
    void TearDown() override {
        cgtest::SetIdleHandler(nullptr);
        TitleWndTest::TearDown();
    }
    // Runs the dialog modally; each step runs when its loop has nothing left to do.
    static INT_PTR RunModal(CHandwriteDlg& dialog, std::vector<std::function<void(HWND)>> steps) {
        auto next = std::make_shared<size_t>(0);
        cgtest::SetIdleHandler([&dialog, steps, next] {
            if (!dialog.m_hWnd || !::IsWindowVisible(dialog.m_hWnd)) return;
            if (*next < steps.size()) {
                steps[(*next)++](dialog.m_hWnd);
                return;
            }
            ADD_FAILURE() << "the dialog stayed open after its steps";
            dialog.EndDialog(IDABORT);
        });
        const INT_PTR result = dialog.DoModal();
        cgtest::SetIdleHandler(nullptr);
        return result;
    }
    static POINT Screen(HWND dialog, int x, int y) {
        POINT p{x, y};
        ::ClientToScreen(dialog, &p);
        return p;
    }
    static void Press(HWND dialog, int button, int x, int y, bool down) {
        const POINT p = Screen(dialog, x, y);
        cgtest::MouseMove(p.x, p.y);
        cgtest::MouseButton(button, down, p.x, p.y);
    }
    static void LeftClick(HWND d, int x, int y) { Press(d, 0, x, y, true), Press(d, 0, x, y, false); }
    static void RightClick(HWND d, int x, int y) { Press(d, 1, x, y, true), Press(d, 1, x, y, false); }
    static void ClickItem(HWND dialog, int id) {
        RECT r;
        ::GetClientRect(::GetDlgItem(dialog, id), &r);
        cgtest::Click(::GetDlgItem(dialog, id), r.right / 2, r.bottom / 2);
    }
    // Gives the unit strokes as stored: points relative to its rectangle.
    void GiveStrokes(std::vector<std::vector<POINT>> strokes, int width, int speed, int16_t word) {
        int total = 0;
        for (auto& s : strokes) total += int(s.size());
        for (int32_t*& a : unit->m_handPoints) {
            delete[] a;
            a = new int32_t[size_t(total)]();
        }
        int at = 0;
        for (size_t k = 0; k < strokes.size(); ++k) {
            unit->m_strokeTable[0][k] = int(strokes[k].size());
            unit->m_strokeTable[1][k] = speed;
            unit->m_handPoints[2][k] = width;
            for (const POINT& p : strokes[k]) {
                unit->m_handPoints[0][at] = p.x;
                unit->m_handPoints[1][at++] = p.y;
            }
        }
        unit->m_strokeCount = int16_t(strokes.size());
        unit->m_handwritingPointCount = total;
        unit->m_handwritingWord = word;
    }

    CTitleUnit* unit = nullptr;
};

TEST_F(HandwriteTest, StrokesDrawnByTheMouseAreStoredRelativeToTheUnit) {
    CHandwriteDlg dialog(CWnd::FromHandle(frame), unit);
    std::vector<uint32_t> shot;
    int w = 0, h = 0;
    POINT origin{0, 0};  // of the client in the window's picture
    const INT_PTR result = RunModal(
        dialog, {
                    // two clicks and a right click: a straight two-point stroke
                    [](HWND d) { LeftClick(d, 150, 150); },
                    [](HWND d) { LeftClick(d, 250, 200); },
                    [](HWND d) { RightClick(d, 250, 200); },
                    // a pick of the third swatch (green), then a drag and a right click
                    [&](HWND d) {
                        const int pitch = dialog.m_paletteWidth / 10;
                        LeftClick(d, dialog.m_paletteLeft + 2 * pitch + 2, dialog.m_paletteTop + 5);
                    },
                    [](HWND d) {
                        Press(d, 0, 120, 300, true);
                        const POINT to = Screen(d, 200, 300);
                        cgtest::MouseMove(to.x, to.y);
                        Press(d, 0, 200, 300, false);
                    },
                    [](HWND d) { RightClick(d, 200, 300); },
                    [&](HWND d) {
                        ::UpdateWindow(d);
                        shot = cgtest::WindowPixels(d, &w, &h);
                        RECT window;
                        ::GetWindowRect(d, &window);
                        origin = Screen(d, 0, 0);
                        origin.x -= window.left, origin.y -= window.top;
                        ClickItem(d, IDOK);
                    },
                });
    ASSERT_EQ(result, IDOK);
    ASSERT_EQ(unit->m_strokeCount, 2);
    ASSERT_EQ(unit->m_handwritingPointCount, 4);
    const int32_t xs[] = {50, 150, 20, 100}, ys[] = {50, 100, 200, 200};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(unit->m_handPoints[0][i], xs[i]) << i;
        EXPECT_EQ(unit->m_handPoints[1][i], ys[i]) << i;
    }
    EXPECT_EQ(unit->m_strokeTable[0][0], 2);
    EXPECT_EQ(unit->m_strokeTable[0][1], 2);
    EXPECT_EQ(unit->m_strokeTable[1][0], 1);  // the default speed
    EXPECT_EQ(unit->m_handPoints[2][0], 10);  // and width
    EXPECT_EQ(unit->m_handwritingWord, -1);   // key output off
    EXPECT_EQ(dialog.m_colour, 0x00FF00u);

    // what the dialog showed: the strokes over the unit, the swatches, the pen sample
    ASSERT_GE(w, 720 + origin.x);
    ASSERT_GE(h, 700 + origin.y);
    auto at = [&](int x, int y) { return shot[size_t(y + origin.y) * w + x + origin.x]; };
    EXPECT_EQ(at(180, 120), 0xFF0000u);           // the unit where no stroke passed
    EXPECT_NE(at(200, 175), 0xFF0000u);           // the first stroke over it
    EXPECT_NE(at(160, 300), at(160, 330));        // the second stroke on the empty frame
    const int pitch = dialog.m_paletteWidth / 10;
    for (int i = 0; i < 10; ++i) {
        const uint32_t c = CHandwriteDlg::kPalette[i];
        const uint32_t rgb = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
        EXPECT_EQ(at(dialog.m_paletteLeft + i * pitch + 2, dialog.m_paletteTop + 10), rgb) << i;
    }
    const uint32_t sample = at(dialog.m_samplePos.x + 40, dialog.m_samplePos.y + 40);
    EXPECT_GT(sample >> 8 & 0xFF, sample >> 16 & 0xFF);  // green pen in the sample's middle
}

TEST_F(HandwriteTest, ARightClickDropsAOnePointStrokeAndCommitsLongerOnes) {
    CHandwriteDlg dialog(nullptr, unit);
    EXPECT_EQ(dialog.m_penWidth, 10);
    EXPECT_EQ(dialog.m_speed, 1);
    EXPECT_EQ(dialog.m_colour, 0x202080u);
    dialog.m_open = {POINT{10, 10}};
    dialog.EndOpenStroke();
    EXPECT_EQ(dialog.m_strokeCount, 0);
    EXPECT_TRUE(dialog.m_open.empty());
    dialog.m_open = {POINT{10, 10}, POINT{20, 20}};
    dialog.EndOpenStroke();
    EXPECT_EQ(dialog.m_strokeCount, 1);
    EXPECT_EQ(dialog.m_totalPoints, 2);
    dialog.RemoveLastStroke();
    dialog.RemoveLastStroke();  // none left: nothing changes
    EXPECT_EQ(dialog.m_strokeCount, 0);
    EXPECT_EQ(dialog.m_totalPoints, 0);

    // the 101st stroke is refused with a message
    for (int k = 0; k < CHandwriteDlg::kMaxStrokes; ++k) {
        dialog.m_open = {POINT{k, 1}, POINT{k, 2}};
        dialog.EndOpenStroke();
    }
    ASSERT_EQ(dialog.m_strokeCount, 100);
    cgtest::ClearMessageBoxes();
    dialog.m_open = {POINT{1, 1}, POINT{2, 2}};
    dialog.EndOpenStroke();
    EXPECT_EQ(dialog.m_strokeCount, 100);
    EXPECT_EQ(dialog.m_totalPoints, 200);
    EXPECT_EQ(cgtest::MessageBoxes().size(), 1u);
}

TEST_F(HandwriteTest, ThePenIsADiscOfItsColourAndTheSampleShowsItOverTheBackground) {
    CHandwriteDlg dialog(nullptr, unit);
    dialog.m_colour = 0x405060;  // COLORREF: red 0x60, green 0x50, blue 0x40
    dialog.m_alpha = 200;
    dialog.m_penWidth = 9;
    dialog.BuildBrush();
    const uint32_t pen = 200u << 24 | 0x60u << 16 | 0x50u << 8 | 0x40u;
    ASSERT_EQ(dialog.m_brush.size(), 81u);
    EXPECT_EQ(dialog.m_brush[4 * 9 + 4], pen);  // the centre
    EXPECT_EQ(dialog.m_brush[4 * 9 + 0], pen);  // the ends of the middle row
    EXPECT_EQ(dialog.m_brush[0], 0u);           // corners stay clear
    // the sample: (2x - 80)^2 + (2y - 80)^2 <= width^2 over the (missing, so clear) background
    auto sample = [&](int x, int y) { return dialog.m_sample[size_t(y) * 80 + x]; };
    EXPECT_EQ(sample(40, 40), CImageUtil::ArgbOver(pen, 0, 0));
    EXPECT_EQ(sample(44, 40), CImageUtil::ArgbOver(pen, 0, 0));  // 8^2 <= 81
    EXPECT_EQ(sample(45, 40), 0u);                                // 10^2 > 81
}

TEST_F(HandwriteTest, KeyOutputAndTransparencyRoundTripThroughTheUnit) {
    GiveStrokes({{POINT{1, 2}, POINT{3, 4}}}, 12, 3, -1);
    {
        CHandwriteDlg dialog(nullptr, unit);
        EXPECT_EQ(dialog.m_alpha, 100);  // a negative value opens at 100 with key output off
        EXPECT_EQ(dialog.m_keyOutput, 0);
        EXPECT_EQ(dialog.m_x[0], 101);  // client coordinates
        EXPECT_EQ(dialog.m_strokeWidth[0], 12);
        dialog.m_keyOutput = 1;
        dialog.m_alpha = 40;
        dialog.StoreStrokes();
        EXPECT_EQ(unit->m_handwritingWord, 40);
        dialog.m_keyOutput = 0;
        dialog.StoreStrokes();
        EXPECT_EQ(unit->m_handwritingWord, -1);
    }
    // moving the unit moves its strokes
    unit->m_rect.left += 30;
    unit->m_rect.top += 5;
    CHandwriteDlg moved(nullptr, unit);
    EXPECT_EQ(moved.m_x[0], 131);
    EXPECT_EQ(moved.m_y[0], 107);
}

TEST_F(HandwriteTest, StrokesThatFailTheirChecksOpenAsNoneAndStayInTheUnit) {
    // per-stroke counts not adding up to the total, a width out of range, too many strokes
    const std::function<void()> damages[] = {
        [&] { unit->m_strokeTable[0][0] = 5; },
        [&] { unit->m_handPoints[2][0] = 81; },
        [&] { unit->m_strokeCount = 101; },
        [&] { unit->m_strokeTable[1][0] = 0; },
    };
    for (size_t i = 0; i < std::size(damages); ++i) {
        SCOPED_TRACE(i);
        GiveStrokes({{POINT{1, 2}, POINT{3, 4}}}, 12, 3, 50);
        damages[i]();
        const int32_t before = unit->m_handPoints[0][1];
        CHandwriteDlg dialog(CWnd::FromHandle(frame), unit);
        EXPECT_EQ(dialog.m_strokeCount, 0);
        cgtest::ClearMessageBoxes();
        EXPECT_EQ(RunModal(dialog, {[](HWND d) { ClickItem(d, IDOK); }}), IDOK);
        EXPECT_EQ(cgtest::MessageBoxes().size(), 1u);  // said once, when the dialog opened
        EXPECT_EQ(unit->m_handPoints[0][1], before);   // nothing drawn: the data stays
        EXPECT_EQ(unit->m_handwritingPointCount, 2);
    }
}

TEST_F(HandwriteTest, CancelGivesBackTheStrokesTheUnitHadAlsoAfterAPreviewStoredNewOnes) {
    GiveStrokes({{POINT{1, 2}, POINT{3, 4}, POINT{5, 6}}}, 12, 3, 50);
    CHandwriteDlg dialog(CWnd::FromHandle(frame), unit);
    const INT_PTR result = RunModal(dialog, {
                                                [](HWND d) { LeftClick(d, 400, 400); },
                                                [](HWND d) { LeftClick(d, 450, 420); },
                                                [](HWND d) { RightClick(d, 450, 420); },
                                                [&](HWND d) {
                                                    dialog.StoreStrokes();  // as a preview does
                                                    EXPECT_EQ(unit->m_strokeCount, 2);
                                                    ClickItem(d, IDCANCEL);
                                                },
                                            });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(unit->m_strokeCount, 1);
    EXPECT_EQ(unit->m_handwritingPointCount, 3);
    EXPECT_EQ(unit->m_handPoints[0][2], 5);
    EXPECT_EQ(unit->m_handwritingWord, 50);
}

TEST_F(HandwriteTest, TheWidthSliderSetsTheEditWhenItLetsTheMouseGo) {
    CHandwriteDlg dialog(CWnd::FromHandle(frame), unit);
    RunModal(dialog, {
                         [](HWND d) {
                             // a press on the bar's far right pages toward the maximum
                             HWND bar = ::GetDlgItem(d, IDC_HAND_WIDTH_BAR);
                             RECT r;
                             ::GetClientRect(bar, &r);
                             cgtest::Click(bar, r.right - 3, r.bottom / 2);
                         },
                         [&](HWND d) {
                             const int pos = int(::SendDlgItemMessageA(d, IDC_HAND_WIDTH_BAR, TBM_GETPOS, 0, 0));
                             EXPECT_GT(pos, 10);
                             EXPECT_EQ(dialog.m_penWidth, pos);
                             EXPECT_EQ(int(::GetDlgItemInt(d, IDC_HAND_WIDTH, nullptr, TRUE)), pos);
                             EXPECT_EQ(dialog.m_brush.size(), size_t(pos) * pos);
                             ClickItem(d, IDCANCEL);
                         },
                     });
}

}  // namespace

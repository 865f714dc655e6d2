// A dialog of ours holding each shared control, driven as the operator would through the
// message queue, and checked by what it shows: the slider's thumb and value, the font
// sample, the folder tree after a drill, the label, and the symbol grid with its glyphs and
// the drag it hands to the frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "common/tiny_symbol_font.h"
#include "model/title_model.h"
#include "platform/win/paths.h"
#include "tests/widgets/controls_dialog.h"
#include "widgets/bmp_slider.h"
#include "widgets/dir_tree.h"
#include "widgets/font_combo.h"
#include "widgets/label_static.h"
#include "widgets/symbol_picker.h"

namespace widgettest {
namespace {

constexpr char kProgramDir[] = "C:\\zoldialog";

bool Knob(uint32_t p) { return p == Rgb(0x60, 0x80, 0xE0) || p == Rgb(0x40, 0x60, 0xC0) || p == Rgb(0x20, 0x30, 0x70); }
bool Yellow(uint32_t p) { return p == Rgb(255, 255, 0); }
bool FolderYellow(uint32_t p) { return p == Rgb(0xFF, 0xD8, 0x40); }
bool Dark(uint32_t p) { return ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60; }

// The part of a snapshot inside a rectangle.
Pixels Part(const Pixels& p, const RECT& r) {
    Pixels out;
    out.width = r.right - r.left, out.height = r.bottom - r.top;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) out.px.push_back(p.At(x, y));
    return out;
}

class SharedControlsDialog : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        std::snprintf(g_programDir, sizeof g_programDir, "%s", kProgramDir);
        cgtest::WriteTinySymbolFont(MapWindowsPath((std::string(kProgramDir) + "\\symbol\\Amslan.ttf").c_str()), "Amslan");
        for (const char* folder : {"C:\\images\\cars", "C:\\images\\trees"})
            std::filesystem::create_directories(MapWindowsPath(folder));

        ASSERT_TRUE(slider.Create("", WS_VISIBLE, CRect(10, 10, 180, 34), dialog.get(), 3001));
        ASSERT_EQ(combo.Create(dialog.get(), CRect(200, 10, 360, 32), 1201), 1);
        for (const char* face : {"宋体", "黑体", "楷体", "Liberation Sans"}) combo.AddString(face);
        combo.SetSampleText("字幕 Title");
        ASSERT_TRUE(tree.Create(WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                                CRect(400, 10, 640, 300), dialog.get(), 3002));
        tree.ShowFolder("C:\\images", true);
        ASSERT_TRUE(label.Create("", WS_VISIBLE, CRect(10, 60, 180, 90), dialog.get(), 3003));
        label.SetText("亮度");
        CRect pickerRect(660, 10, 784, 170);
        ASSERT_TRUE(picker.Create(pickerRect, dialog.get()));
        dialog->picker = &picker;
        picker.SetCategory(0);
        picker.Show();
        cgtest::PumpPending();
    }
    void TearDown() override {
        dialog->picker = nullptr;
        picker.DestroyWindow();
        picker.ScrollBar().DestroyWindow();
        std::filesystem::remove_all(MapWindowsPath(kProgramDir));
        std::filesystem::remove_all(MapWindowsPath("C:\\images"));
        g_programDir[0] = 0;
        ControlsTest::TearDown();
    }

    CBmpSlider slider;
    CFontCombo combo;
    CDirTree tree;
    CLabelStatic label;
    CSymbolPicker picker;
};

TEST_F(SharedControlsDialog, DrivenAsTheOperatorDoes) {
    // the slider: drag the thumb from 13 to 67; the knob stands at x(v), the box shows v
    Move(slider.m_hWnd, 13, 12);
    Press(slider.m_hWnd, 13, 12);
    Move(slider.m_hWnd, 40, 12);
    Move(slider.m_hWnd, 67, 14);
    Release(slider.m_hWnd, 67, 14);
    const int v = slider.GetPos();
    EXPECT_EQ(v, slider.ValueFromX(67));
    EXPECT_EQ(slider.ThumbX(), 67);
    EXPECT_EQ(dialog->Codes().back(), std::make_pair(8, v));
    {
        const Pixels px = Snapshot(slider.m_hWnd);
        const RECT knob = px.BoxOf(Knob);
        EXPECT_EQ(knob.left, 67 - 7);
        EXPECT_EQ(knob.right, 67 + 8);
        EXPECT_EQ(knob.top, 3);
        EXPECT_FALSE(Part(px, RECT{14, 0, 50, 24}).Has(Knob));  // the old place was painted again
        const RECT digits = Part(px, RECT{134, 0, 170, 24}).BoxOf(BlackInk);
        ASSERT_LT(digits.left, digits.right);
        EXPECT_GE(digits.left + 134, 152 - 4 * 3 - 3);  // "%d" of a three-digit value
        EXPECT_LE(digits.right + 134, 152 + 12);
        EXPECT_TRUE(Part(px, RECT{20, 10, 55, 14}).Has(Dark));  // the track's groove
    }

    // the font combo: drop it and move the highlight; the sample shows in the face under it
    cgtest::Click(combo.m_hWnd, 20, 10);
    cgtest::PumpPending();
    const HWND list = GetCapture();
    ASSERT_NE(list, nullptr);
    const int h = combo.GetItemHeight(0);
    Move(list, 30, h + h / 2);
    cgtest::PumpPending();
    ASSERT_NE(combo.SampleWindow().m_hWnd, nullptr);
    EXPECT_STREQ(combo.SampleWindow().Face(), "黑体");
    {
        const Pixels px = Snapshot(combo.SampleWindow().m_hWnd);
        EXPECT_TRUE(px.Has(Yellow));
        const RECT ink = px.Inner(1).BoxOf(BlackInk);
        ASSERT_LT(ink.left, ink.right);
        EXPECT_LT(ink.left, 10);  // the text starts at the left, an eighth of the height down
        EXPECT_GE(ink.top + 1, 44 / 8);
    }
    Move(list, 30, h / 2);
    cgtest::PumpPending();
    EXPECT_STREQ(combo.SampleWindow().Face(), "宋体");
    cgtest::Click(list, 30, h / 2);
    cgtest::PumpPending();
    EXPECT_EQ(combo.GetCurSel(), 0);
    EXPECT_EQ(combo.SampleWindow().m_hWnd, nullptr);

    // the folder tree: a double click on "images" shows its folders, with their pictures
    HTREEITEM images = tree.GetSelectedItem();
    CRect r;
    ASSERT_TRUE(tree.GetItemRect(images, &r, TRUE));
    Click(dialog->m_hWnd, 5, 480);
    DoubleClick(tree.m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
    cgtest::PumpPending();
    int children = 0;
    for (HTREEITEM c = tree.GetChildItem(images); c; c = tree.GetNextSiblingItem(c)) ++children;
    EXPECT_EQ(children, 2);
    {
        const Pixels px = Snapshot(tree.m_hWnd);
        const RECT folders = px.BoxOf(FolderYellow);
        EXPECT_GT(folders.bottom - folders.top, 3 * 14);  // four rows of items with pictures
        EXPECT_TRUE(px.Has(BlackInk));
    }

    // the label
    EXPECT_TRUE(Snapshot(label.m_hWnd).Has(BlackInk));

    // the symbol picker: one line down with the scroll bar brings codes 64..67 into the last
    // row: 'A' a square, 'B' a triangle
    CRect bar;
    picker.ScrollBar().GetClientRect(&bar);
    Click(picker.ScrollBar().m_hWnd, bar.Width() / 2, bar.bottom - 4);
    cgtest::PumpPending();
    EXPECT_EQ(picker.FirstRow(), 1);
    EXPECT_EQ(picker.CodeAt(7, 1), 'A');
    {
        const Pixels px = Snapshot(picker.m_hWnd);
        ASSERT_EQ(px.width, 100);
        const int cw = 25, ch = 20;
        for (int i = 1; i < 4; ++i) EXPECT_TRUE(Dark(px.At(i * cw, 5))) << i;  // the grid lines
        for (int j = 1; j < 8; ++j) EXPECT_TRUE(Dark(px.At(5, j * ch))) << j;
        const RECT square = Part(px, RECT{4 + cw + 2, 4 + 7 * ch + 1, 4 + 2 * cw - 2, px.height}).BoxOf(BlackInk);
        const RECT triangle = Part(px, RECT{4 + 2 * cw + 2, 4 + 7 * ch + 1, 4 + 3 * cw - 2, px.height}).BoxOf(BlackInk);
        EXPECT_GE(square.right - square.left, 8);
        EXPECT_GE(triangle.right - triangle.left, 6);
        EXPECT_EQ(px.At(12, 12), Rgb(0xD7, 0xD7, 0xD7));  // the control colour
    }
    frame->sent.clear();
    Move(picker.m_hWnd, 37, 150);
    Press(picker.m_hWnd, 37, 150);
    Move(picker.m_hWnd, 45, 150);
    Release(picker.m_hWnd, 45, 150);
    ASSERT_EQ(frame->sent.size(), 1u);
    EXPECT_EQ(frame->sent[0].message, WM_BEGIN_LIBRARY_DRAG);
    EXPECT_EQ(frame->sent[0].wParam, WPARAM(205));
    EXPECT_EQ(frame->sent[0].lParam, LPARAM(0x13 | 'A' << 8 | 0 << 16));
}

}  // namespace
}  // namespace widgettest

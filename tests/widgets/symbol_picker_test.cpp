// The symbol picker over tiny symbol fonts in the program folder ('A' a square, 'B' a
// triangle): its codes, scroll range, paint width, the drag it starts, and its font file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "common/tiny_symbol_font.h"
#include "model/title_model.h"
#include "platform/win/paths.h"
#include "tests/widgets/controls_dialog.h"
#include "widgets/symbol_picker.h"

namespace widgettest {
namespace {

constexpr char kProgramDir[] = "C:\\zolpick";

std::string SymbolFile(const char* file) { return std::string(kProgramDir) + "\\symbol\\" + file; }

class SymbolPickerTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        std::snprintf(g_programDir, sizeof g_programDir, "%s", kProgramDir);
        cgtest::WriteTinySymbolFont(MapWindowsPath(SymbolFile("Amslan.ttf").c_str()), "Amslan");
        cgtest::WriteTinySymbolFont(MapWindowsPath(SymbolFile("Sports&H.ttf").c_str()), "Sports&Hobbies");
    }
    void TearDown() override {
        picker.reset();
        std::filesystem::remove_all(MapWindowsPath(kProgramDir));
        g_programDir[0] = 0;
        ControlsTest::TearDown();
    }
    void Make(CRect rect) {
        picker = std::make_unique<CSymbolPicker>();
        ASSERT_TRUE(picker->Create(rect, dialog.get()));
        dialog->picker = picker.get();
        scroll = rect;
    }
    std::unique_ptr<CSymbolPicker> picker;
    CRect scroll;
};

// The grid and its scroll bar share the caller's rectangle, which ends as the bar's; the
// cells show 32..63 from the first row 0 and 220..251 at the scroll position 48; a category
// narrows the scroll range to 1..48.
TEST_F(SymbolPickerTest, PlacesCodesAndRange) {
    Make(CRect(600, 10, 724, 170));
    EXPECT_EQ(scroll, CRect(704, 10, 724, 170));
    CRect grid;
    picker->GetWindowRect(&grid);
    dialog->ScreenToClient(&grid);
    EXPECT_EQ(grid, CRect(600, 10, 700, 170));
    EXPECT_EQ(picker->GetDlgCtrlID(), 0x5556);
    EXPECT_EQ(picker->ScrollBar().GetDlgCtrlID(), 0x5557);
    EXPECT_FALSE(picker->IsWindowVisible());
    int lo = 0, hi = 0;
    picker->ScrollBar().GetScrollRange(&lo, &hi);
    EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(1, 100));
    picker->SetCategory(0);
    picker->ScrollBar().GetScrollRange(&lo, &hi);
    EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(1, 48));
    EXPECT_EQ(picker->CodeAt(0, 0), 32);
    EXPECT_EQ(picker->CodeAt(7, 3), 63);
    picker->SetFirstRow(48);
    EXPECT_EQ(picker->CodeAt(0, 0), 220);
    EXPECT_EQ(picker->CodeAt(7, 3), 251);
    picker->SetFirstRow(100);  // the codes go round within one byte
    EXPECT_EQ(picker->CodeAt(0, 0), BYTE((99 + 8) * 4));
}

// The paint's character width comes from the black box of character 1 in the category's font
// and the cell width; the font is made again only when that size changes, and the font file
// stays added all the while.
TEST_F(SymbolPickerTest, PaintWidthAndOneFontPerSize) {
    Make(CRect(600, 10, 724, 170));  // cells 25 x 20
    picker->SetCategory(0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, picker->Fonts().GetFont());
    GLYPHMETRICS gm{};
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    const int box = GetGlyphOutlineA(dc, 1, GGO_NATIVE, &gm, 0, nullptr, &identity) == GDI_ERROR ? 0 : int(gm.gmBlackBoxX);
    SelectObject(dc, old);
    DeleteDC(dc);
    int expected = (2 * 25 - box) / 2 - box / 10;
    if (expected <= 0) expected = 4;
    picker->Show();
    cgtest::PumpPending();
    EXPECT_EQ(picker->CellWidth(), 25);
    EXPECT_EQ(picker->CellHeight(), 20);
    EXPECT_EQ(picker->PaintWidth(), expected);
    const HFONT painted = picker->Fonts().GetFont();
    for (int i = 0; i < 3; ++i) {
        picker->Invalidate();
        cgtest::PumpPending();
    }
    EXPECT_EQ(picker->Fonts().GetFont(), painted);
    EXPECT_TRUE(picker->Fonts().IsInstalled());
    EXPECT_EQ(picker->PaintWidth(), expected);
}

// A press and a move of more than 5 pixels hand the cell's character to the main frame once,
// with the font index; 5 pixels or less, or a release first, start nothing. A missing font
// file still gives the drag its font index.
TEST_F(SymbolPickerTest, DragsTheCellsCharacter) {
    Make(CRect(600, 10, 724, 170));
    picker->Show();
    struct Case {
        int category;
        int firstRow;
    } cases[] = {{10, 1}, {3, 48}};  // entry 3 has no file
    for (const Case& c : cases) {
        picker->SetCategory(c.category);
        EXPECT_EQ(picker->Fonts().IsInstalled(), c.category != 3);
        picker->SetFirstRow(c.firstRow);
        cgtest::PumpPending();
        frame->sent.clear();
        const HWND h = picker->m_hWnd;
        Click(dialog->m_hWnd, 5, 480);
        Move(h, 60, 30);
        Press(h, 60, 30);  // row 1, column 2
        Move(h, 63, 34);   // 5 pixels
        EXPECT_TRUE(frame->sent.empty());
        Move(h, 64, 34);
        ASSERT_EQ(frame->sent.size(), 1u);
        const BYTE code = picker->CodeAt(1, 2);
        EXPECT_EQ(frame->sent[0].message, WM_BEGIN_LIBRARY_DRAG);
        EXPECT_EQ(frame->sent[0].wParam, WPARAM(205));
        EXPECT_EQ(frame->sent[0].lParam, LPARAM(0x13 | code << 8 | c.category << 16));
        Move(h, 90, 60);
        Release(h, 90, 60);
        EXPECT_EQ(frame->sent.size(), 1u);
        // pressed and released in place: no drag, and the next move starts none either
        Click(dialog->m_hWnd, 5, 480);
        Click(h, 30, 30);
        Move(h, 80, 80);
        EXPECT_EQ(frame->sent.size(), 1u);
    }
}

// A press before any paint, and on a grid too small for cells, divides by no zero.
TEST_F(SymbolPickerTest, PressesOnATinyGrid) {
    Make(CRect(600, 10, 627, 14));  // a grid of 3 x 4 pixels
    picker->SetCategory(0);
    Press(picker->m_hWnd, 2, 3);
    Move(picker->m_hWnd, 2, 3);
    Release(picker->m_hWnd, 2, 3);
    picker->Show();
    cgtest::PumpPending();
    EXPECT_EQ(picker->CellWidth(), 1);
    EXPECT_EQ(picker->CellHeight(), 1);
}

// Destroying the picker removes its font file from the font table.
TEST_F(SymbolPickerTest, DestroyingRemovesTheFont) {
    Make(CRect(600, 10, 724, 170));
    picker->SetCategory(10);
    ASSERT_TRUE(picker->Fonts().IsInstalled());
    picker.reset();
    dialog->picker = nullptr;
    EXPECT_FALSE(RemoveFontResourceA(SymbolFile("Sports&H.ttf").c_str()));
}

}  // namespace
}  // namespace widgettest

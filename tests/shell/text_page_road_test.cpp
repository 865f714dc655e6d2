// The text page inside the running editor on the null display, all through the message queue:
// a text unit typed and selected, the height slider dragged, the width typed and entered, then
// the tool bar switched to symbols and a category chosen. The page's pictures show the metric
// values and the grid's glyphs, and the unit holds what the page gave it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/tiny_symbol_font.h"
#include "editor_run.h"
#include "editor_units.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/text_page.h"
#include "platform/win/commctrl.h"
#include "resources/main_frame_ids.h"
#include "resources/text_page_ids.h"
#include "shell/attr_panel.h"
#include "shell/shell_messages.h"

using namespace editortest;

namespace {

using TextPageRoad = EditorTest;

// The page is looked up afresh on each call through the main frame, so this works only while the
// frame exists, that is inside the steps that Launch runs. The cast gives null when page 0 of the
// panel is of another class.
CTxt2Page* Page() { return dynamic_cast<CTxt2Page*>(g_mainFrame->AttrPanel().Page(0)); }

void ClickToolButton(HWND bar, UINT command) {
    RECT button;
    // TB_GETITEMRECT takes a button's index and not its command, so the command is turned into an
    // index first.
    const int i = int(::SendMessageA(bar, TB_COMMANDTOINDEX, command, 0));
    ::SendMessageA(bar, TB_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&button));
    // The middle of the button's own rectangle is clicked, so the helper does not depend on where
    // the bar places its buttons.
    cgtest::Click(bar, (button.left + button.right) / 2, (button.top + button.bottom) / 2);
}

POINT OnScreen(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ::ClientToScreen(hwnd, &p);
    return p;
}

// Pixels of a rectangle (client coordinates of `inside`, a descendant of `window`) darker
// than light grey, in the picture of `window`.
int DarkPixels(HWND window, HWND inside, RECT r) {
    int w = 0, h = 0;
    const std::vector<uint32_t> px = cgtest::WindowPixels(window, &w, &h);
    // Both origins are taken in screen coordinates, the client corner of `inside` and the outer
    // corner of `window`; their difference is the offset into the picture.
    POINT o{0, 0};
    ::ClientToScreen(inside, &o);
    RECT wr;
    ::GetWindowRect(window, &wr);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            // With `inside` at screen (300, 200) and `window` at (100, 50), the client point (2,
            // 2) is read at (202, 152) of the picture.
            const int X = o.x - wr.left + x, Y = o.y - wr.top + y;
            // Points beyond the picture are skipped, so a rectangle that is partly outside counts
            // only its visible part.
            if (X < 0 || Y < 0 || X >= w || Y >= h) continue;
            const uint32_t p = px[size_t(Y) * size_t(w) + size_t(X)];
            // The three channels are summed and compared with 480, so a grey of 0xA0 is just not
            // counted and a strong pure colour such as 0xFF0000 (255) is. The comparison adds 0 or
            // 1.
            n += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 0xA0;
        }
    return n;
}

TEST_F(TextPageRoad, TheSelectedUnitTakesTheDraggedHeightAndTheTypedWidth) {
    // The font has to be in the folder before Launch, because the steps that choose its category
    // and measure its glyph run inside that call.
    cgtest::WriteTinySymbolFont((Folder() / "symbol" / "Sports&H.ttf").string(), "Sports&Hobbies");
    const POINT click{200, 150};
    int dragged = 0, unitHeight = 0, unitWidth = 0, templateHeight = 0;
    // The steps capture these by reference and fill them while Launch runs; the checks come after
    // it. An ASSERT in a step returns from that lambda only, so the starting values are chosen to
    // fail the checks when a step did not get to its readings.
    int widthInk = 0, heightInkBefore = 0, heightInkAfter = 0, glyphInk = 0, emptyInk = 0;
    std::string heightShown, widthShown;
    int category = -1, fontSelected = -1;
    bool saved = false;
    auto edit = [](UINT id) { return ::GetDlgItem(Page()->m_hWnd, int(id)); };
    auto text = [](HWND hwnd) {
        char buffer[32] = "";
        ::GetWindowTextA(hwnd, buffer, sizeof buffer);
        return std::string(buffer);
    };
    // Input made in one step is judged in a later one, which leaves the message queue time to
    // deliver it. Merging two steps could read a value before the click or key has arrived.
    WhenShown({[&] { ClickToolButton(g_mainFrame->UnitToolBar()->m_hWnd, ID_TOOL_TEXT); },
               [&] { cgtest::Click(::GetDlgItem(g_mainFrame->m_hWnd, IDC_TITLE_WND), click.x, click.y); },
               [&] {
                   cgtest::TypeText("Hello");
                   cgtest::PressKey(VK_RETURN);
               },
               [&] { ClickToolButton(g_mainFrame->UnitToolBar()->m_hWnd, ID_TOOL_SELECT); },
               [&] {
                   // The steps from here on index the table at 0, so the typed text must have
                   // become exactly one unit by now.
                   ASSERT_EQ(g_unitCount, 1);
                   const RECT r = g_unitTable[0]->m_rect;
                   cgtest::MouseMove(0, 0);
                   // The centre of the unit's rectangle is used directly as a point of the title
                   // window, which holds while the view origin is 0.
                   const POINT p = OnScreen(::GetDlgItem(g_mainFrame->m_hWnd, IDC_TITLE_WND),
                                            (r.left + r.right) / 2, (r.top + r.bottom) / 2);
                   cgtest::MouseButton(0, true, p.x, p.y);
                   cgtest::MouseButton(0, false, p.x, p.y);
               },
               [&] {
                   ASSERT_EQ(g_selectedUnit, 0);
                   ASSERT_NE(Page(), nullptr);
                   // Taken before the drag, while the field shows a two-digit height; the width's
                   // ink is later measured against it. The rectangle starts 2 pixels inside the
                   // field to keep its edge out of the count.
                   heightInkBefore = DarkPixels(Page()->m_hWnd, edit(IDC_EDIT_HEIGHT), RECT{2, 2, 44, 18});
                   // the height slider's thumb pressed and dragged towards 120
                   CBmpSlider& s = Page()->Slider(CTxt2Page::kHeight);
                   // The press must land on the thumb, wherever the current height has put it, so
                   // the slider is asked for the place.
                   const POINT from = OnScreen(s.m_hWnd, s.ThumbX(), 10);
                   cgtest::MouseMove(from.x, from.y);
                   // The button stays down across the next step and is released two steps on, so
                   // the move in between arrives as a drag.
                   cgtest::MouseButton(0, true, from.x, from.y);
               },
               [&] {
                   CBmpSlider& s = Page()->Slider(CTxt2Page::kHeight);
                   const POINT to = OnScreen(s.m_hWnd, s.XFromValue(120), 10);
                   cgtest::MouseMove(to.x, to.y);
               },
               [&] {
                   CBmpSlider& s = Page()->Slider(CTxt2Page::kHeight);
                   const POINT to = OnScreen(s.m_hWnd, s.XFromValue(120), 10);
                   // The slider and the template unit are read before the release below. Read
                   // after it, they could not show that the template follows the thumb during the
                   // drag.
                   dragged = s.GetPos();
                   templateHeight = g_templateUnit->m_charHeight;
                   // The release is at the point of the last move, so it adds no movement of its
                   // own.
                   cgtest::MouseButton(0, false, to.x, to.y);
               },
               [&] {
                   unitHeight = g_unitTable[0]->m_charHeight;
                   // the width typed over the field's text and entered
                   cgtest::Click(edit(IDC_EDIT_WIDTH), 10, 8);
               },
               [&] {
                   ::SendMessageA(edit(IDC_EDIT_WIDTH), EM_SETSEL, 0, -1);
                   // The whole text was selected just before, so the digits replace it; without
                   // the selection they would be inserted into the old number.
                   cgtest::TypeText("300");
                   cgtest::PressKey(VK_RETURN);
               },
               [&] {
                   // the frame's accelerators work with the focus in the page's field
                   cgtest::QueueFileDialogAnswer({"page.lst"});
                   cgtest::KeyDown(VK_CONTROL);
                   cgtest::PressKey('S');
                   // Control is let go again, or the arrow keys sent to the combo later would
                   // arrive as Ctrl+Down.
                   cgtest::KeyUp(VK_CONTROL);
               },
               [&] {
                   saved = fs::exists(Folder() / "page.lst");
                   unitWidth = g_unitTable[0]->m_charWidth;
                   heightShown = text(edit(IDC_EDIT_HEIGHT));
                   widthShown = text(edit(IDC_EDIT_WIDTH));
                   heightInkAfter = DarkPixels(Page()->m_hWnd, edit(IDC_EDIT_HEIGHT), RECT{2, 2, 44, 18});
                   widthInk = DarkPixels(Page()->m_hWnd, edit(IDC_EDIT_WIDTH), RECT{2, 2, 44, 18});
                   // The metric fields are read and measured above, before the page changes over
                   // to symbols.
                   ClickToolButton(Page()->ToolBar().m_hWnd, ID_TEXT_SYMBOLS);
               },
               [&] {
                   // category 10, 体育2, by keys in its combo
                   ::SetFocus(Page()->CategoryCombo().m_hWnd);
                   // Each key moves the selection by one entry, so reaching 10 relies on the combo
                   // starting at entry 0.
                   for (int i = 0; i < 10; ++i) cgtest::PressKey(VK_DOWN);
               },
               [&] {
                   category = Page()->CategoryCombo().GetCurSel();
                   fontSelected = Page()->Picker().Fonts().GetSelected();
                   // two rows down: 'A' and 'B' of the tiny font show in row 6
                   CScrollBar& bar = Page()->Picker().ScrollBar();
                   // The page gets the message a scroll bar would send its parent, with the bar's
                   // handle in lParam to tell which bar it is. It is posted, so the result is
                   // looked at in the next step.
                   for (int i = 0; i < 2; ++i)
                       ::PostMessageA(Page()->m_hWnd, WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(bar.m_hWnd));
               },
               [&] {
                   CSymbolPicker& picker = Page()->Picker();
                   const int cw = picker.CellWidth(), ch = picker.CellHeight();
                   // Makes sure that the scrolling has put 'A' where the ink is measured; at
                   // another scroll position cell (6, 1) would hold a different glyph.
                   ASSERT_EQ(picker.CodeAt(6, 1), 'A');
                   auto cell = [&](int row, int column) {
                       // The cell is narrowed by 3 pixels on each side to keep grid lines and
                       // neighbouring cells out of the count: with cells 20 wide, column 1 would
                       // cover x 23 to 36.
                       return RECT{column * cw + 3, row * ch + 3, (column + 1) * cw - 3, (row + 1) * ch - 3};
                   };
                   glyphInk = DarkPixels(Page()->m_hWnd, picker.m_hWnd, cell(6, 1));
                   emptyInk = DarkPixels(Page()->m_hWnd, picker.m_hWnd, cell(0, 0));
               }});
    EXPECT_EQ(Launch(), 1);

    // The thumb moves in whole pixels, so 120 may not be hit exactly. The later checks compare
    // with the value the slider really reached.
    EXPECT_NEAR(dragged, 120, 8);
    EXPECT_EQ(templateHeight, dragged);  // at once, while the thumb was still held
    EXPECT_EQ(unitHeight, dragged);      // on the release
    EXPECT_EQ(heightShown, std::to_string(dragged));
    EXPECT_EQ(widthShown, "300");
    // The page shows twice the stored character width, so 300 entered becomes 150 in the unit.
    EXPECT_EQ(unitWidth, 150);
    EXPECT_TRUE(saved);
    EXPECT_GT(heightInkBefore, 10);
    EXPECT_GT(heightInkAfter, 10);
    // Half is a loose lower limit, since digits differ in ink: with 40 dark pixels before, more
    // than 20 are enough.
    EXPECT_GT(widthInk, heightInkBefore / 2);  // three digits as against two
    EXPECT_EQ(category, 10);
    EXPECT_EQ(fontSelected, 10);
    EXPECT_GT(glyphInk, 40);  // the square of 'A'
    EXPECT_EQ(emptyInk, 0);   // a code the font does not have
}

// A unit clicked in the title window brings its own metrics into the page (the width doubled),
// and another one clicked replaces them; the page takes the values as loaded, not as typed.
TEST_F(TextPageRoad, AUnitClickedLoadsItsMetricsIntoThePage) {
    struct Shown {
        std::string height, width, edge, lines;
        int pending = 0;
    };
    Shown first, second;
    auto edit = [](UINT id) { return ::GetDlgItem(Page()->m_hWnd, int(id)); };
    auto read = [&](Shown& s) {
        char buffer[32];
        auto text = [&](UINT id) {
            // Emptied before each field, so a failed read gives an empty string and not the text
            // of the field before.
            buffer[0] = 0;
            ::GetWindowTextA(edit(id), buffer, sizeof buffer);
            return std::string(buffer);
        };
        s = Shown{text(IDC_EDIT_HEIGHT), text(IDC_EDIT_WIDTH), text(IDC_EDIT_EDGE), text(IDC_EDIT_LINES),
                  Page()->PendingChange()};
    };
    auto click = [](int unit) {
        const RECT r = g_unitTable[unit]->m_rect;
        const POINT p = OnScreen(::GetDlgItem(g_mainFrame->m_hWnd, IDC_TITLE_WND), (r.left + r.right) / 2,
                                 (r.top + r.bottom) / 2);
        cgtest::MouseMove(0, 0);
        cgtest::MouseButton(0, true, p.x, p.y);
        cgtest::MouseButton(0, false, p.x, p.y);
    };
    WhenShown({[&] { ClickToolButton(g_mainFrame->UnitToolBar()->m_hWnd, ID_TOOL_SELECT); },
               [&] {
                   // The table is emptied so that the two units built here get the indices 0 and 1
                   // that the clicks and checks use.
                   ClearUnits();
                   struct Metrics {
                       const char* text;
                       int x, height, halfWidth, edge, lines;
                   };
                   // The two units differ in every metric, so a field left over from the first
                   // unit would show up after the second click. Their x positions keep the two
                   // click points apart.
                   for (const Metrics& m : {Metrics{"AB", 60, 80, 30, 3, 20}, Metrics{"CD", 360, 40, 45, 7, 0}}) {
                       CTitleUnit* u = TextUnit(m.text, m.x, 80);
                       u->m_charHeight = m.height;
                       u->m_charWidth = m.halfWidth;
                       u->m_edgeWidth = m.edge;
                       u->m_lineSpacing = m.lines;
                       // A click finds only units of the current item.
                       u->m_item = g_currentItem;
                       // Layout and rendering come after the metrics are set, so both work from
                       // them; click() later takes its point from the unit's rectangle.
                       u->Relayout();
                       u->Render(3);
                       g_unitTable[g_unitCount++] = u;
                   }
                   // The units were written straight into the table, so the frame has to be told
                   // that the model changed.
                   g_mainFrame->SendMessage(WM_MODEL_CHANGED, UNDO_UNIT_ADDED);
               },
               [&] { click(0); },
               [&] {
                   ASSERT_EQ(g_selectedUnit, 0);
                   // The first unit's values are read before the second click, which replaces them
                   // in the page.
                   read(first);
                   click(1);
               },
               [&] {
                   ASSERT_EQ(g_selectedUnit, 1);
                   read(second);
                   ClearUnits();
               }});
    EXPECT_EQ(Launch(), 1);

    EXPECT_EQ(first.height, "80");
    EXPECT_EQ(first.width, "60");
    EXPECT_EQ(first.edge, "3");
    EXPECT_EQ(first.lines, "20");
    EXPECT_EQ(second.height, "40");
    // The stored half width of 45 is shown as 90.
    EXPECT_EQ(second.width, "90");
    EXPECT_EQ(second.edge, "7");
    EXPECT_EQ(second.lines, "0");
    EXPECT_EQ(first.pending, CTxt2Page::kNoChange);
    EXPECT_EQ(second.pending, CTxt2Page::kNoChange);
}

}  // namespace

// The frame's unit edit commands in the running editor: delete, duplicate, the unit clipboard
// and its partial pastes, drawing order and the lyric-background mark, their update rules in
// the Edit menu, and an operator's road through them with the mouse and the menu.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "edit_menu.h"
#include "editor_run.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "model/unit_record.h"
#include "pages/glyph_sample_library.h"
#include "pages/zi_modal.h"
#include "resources/main_frame_ids.h"
#include "shell/attr_panel.h"
#include "shell/shell_messages.h"
#include "shell/title_wnd.h"

using namespace editortest;

namespace {

using UnitCommands = EditorTest;

// Duplicate puts the copy after its source, 12, 9 away, selected; three pastes step 40, 30
// from the copied unit; undo takes each back.
TEST_F(UnitCommands, DuplicateAndPastePlaceTheirCopies) {
    WhenShown([] {
        BuildBoxes(2);
        const RECT a = g_unitTable[0]->m_rect, b = g_unitTable[1]->m_rect;
        Select(0);
        Command(ID_DUPLICATE_UNIT);
        ASSERT_EQ(g_unitCount, 3);
        EXPECT_EQ(Tags(), (std::vector<int>{100, 100, 101}));
        EXPECT_PRED2(Same, g_unitTable[1]->m_rect, Shifted(a, 12, 9)) << Show(g_unitTable[1]->m_rect);
        EXPECT_EQ(g_selectedUnit, 1);

        Select(2);
        Command(ID_EDIT_COPY);
        for (int k = 1; k <= 3; ++k) Command(ID_EDIT_PASTE);
        ASSERT_EQ(g_unitCount, 6);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(g_unitTable[2 + k]->m_tag, 101);
            EXPECT_PRED2(Same, g_unitTable[2 + k]->m_rect, Shifted(b, 40 * k, 30 * k)) << k;
        }
        EXPECT_EQ(g_selectedUnit, 5);

        for (int n : {5, 4, 3, 2}) {
            Command(ID_EDIT_UNDO);
            EXPECT_EQ(g_unitCount, n);
        }
        EXPECT_EQ(Tags(), (std::vector<int>{100, 101}));
        EXPECT_PRED2(Same, g_unitTable[0]->m_rect, a);
        ClearUnits();
    });
    EXPECT_EQ(Launch(), 1);
}

// A group duplicated twice: each member's copies follow it at 12k, 9k, one undo group each;
// the group pasted: one undo group of one step per copy; a group that would not fit is refused
// whole, and a new group empties a clipboard that holds the old one.
TEST_F(UnitCommands, GroupsDuplicateAndPasteWhole) {
    WhenShown([] {
        BuildBoxes(3);
        const RECT a = g_unitTable[0]->m_rect, c = g_unitTable[2]->m_rect;
        // boxes 0 and 2 form the group; box 1 is no member
        g_titleWnd->DeselectUnit();
        g_unitTable[0]->m_grouped = g_unitTable[2]->m_grouped = 1;
        g_unitTable[kGroupUnitSlot]->m_rect = RECT{40, 40, 209, 79};
        g_titleWnd->SelectUnit(kGroupUnitSlot);
        Command(ID_DUPLICATE_UNIT);
        Command(ID_DUPLICATE_UNIT);
        ASSERT_EQ(g_unitCount, 7);
        EXPECT_EQ(Tags(), (std::vector<int>{100, 100, 100, 101, 102, 102, 102}));
        EXPECT_PRED2(Same, g_unitTable[1]->m_rect, Shifted(a, 12, 9));
        EXPECT_PRED2(Same, g_unitTable[2]->m_rect, Shifted(a, 24, 18));
        EXPECT_PRED2(Same, g_unitTable[6]->m_rect, Shifted(c, 24, 18));
        EXPECT_EQ(g_selectedUnit, kGroupUnitSlot);
        Command(ID_EDIT_UNDO);  // the second duplication, whole
        EXPECT_EQ(Tags(), (std::vector<int>{100, 100, 101, 102, 102}));

        // the clipboard keeps the members, so a cut group comes back with Paste
        g_titleWnd->SelectUnit(kGroupUnitSlot);
        Command(ID_EDIT_CUT);
        EXPECT_EQ(Tags(), (std::vector<int>{100, 101, 102}));
        cgtest::ClearMessageBoxes();
        const int real = g_unitCount, steps = g_mainFrame->ChangeCount();
        g_unitCount = kMaxUnits - 1;  // room for one copy of the two: slots past the units are empty
        Command(ID_EDIT_PASTE);
        g_unitCount = real;
        ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
        EXPECT_EQ(cgtest::MessageBoxes()[0].text, "图元已满, 不能再增加图元!");
        EXPECT_EQ(Tags(), (std::vector<int>{100, 101, 102}));
        EXPECT_EQ(g_mainFrame->ChangeCount(), steps);  // nothing recorded
        Command(ID_EDIT_PASTE);
        EXPECT_EQ(Tags(), (std::vector<int>{100, 101, 102, 100, 102}));
        EXPECT_PRED2(Same, g_unitTable[3]->m_rect, Shifted(a, 40, 30));
        EXPECT_PRED2(Same, g_unitTable[4]->m_rect, Shifted(c, 40, 30));
        EXPECT_EQ(g_selectedUnit, 4);
        Command(ID_EDIT_UNDO);  // the paste, whole
        EXPECT_EQ(Tags(), (std::vector<int>{100, 101, 102}));

        // a new group forms: the old one's clipboard is gone
        EXPECT_EQ(g_mainFrame->ClipboardIndex(), kGroupUnitSlot);
        EXPECT_EQ(g_titleWnd->SelectInRect(RECT{0, 0, 719, 575}), kGroupUnitSlot);
        EXPECT_EQ(g_mainFrame->ClipboardIndex(), -1);
        EXPECT_FALSE(g_mainFrame->IsEditCommandEnabled(ID_EDIT_PASTE));
        ClearUnits();
    });
    EXPECT_EQ(Launch(), 1);
}

// Paste size keeps the box centre, halves cut toward zero; path and style take only their
// part of the clipboard unit's record.
TEST_F(UnitCommands, PartialPastesTakeOnlyTheirPart) {
    WhenShown([] {
        BuildBoxes(0);
        struct Case {
            RECT unit, clip;
            RECT expected;
        };
        // rectangles of 100 x 61 and 41 x 21 with their frames: the halves 59 / 2 and -59 / 2
        // are cut toward zero (29 and -29, not -30)
        const Case cases[] = {
            {{100, 100, 186, 147}, {0, 0, 27, 7}, {129, 120, 169, 140}},
            {{100, 100, 127, 107}, {0, 0, 86, 47}, {71, 80, 170, 140}},
        };
        for (const Case& k : cases) {
            ClearUnits();
            g_unitTable[0] = Box(k.clip.left, k.clip.top, k.clip.right, k.clip.bottom);
            g_unitTable[1] = Box(k.unit.left, k.unit.top, k.unit.right, k.unit.bottom);
            g_unitCount = 2;
            const RECT clip = g_unitTable[0]->m_rect, unit = g_unitTable[1]->m_rect;
            ASSERT_EQ(clip.right - clip.left + 1, k.expected.right - k.expected.left + 1) << Show(clip);
            ASSERT_EQ(unit.right - unit.left + 1, k.unit.right - k.unit.left + 14) << Show(unit);
            Select(0);
            Command(ID_EDIT_COPY);
            Select(1);
            Command(ID_PASTE_SIZE);
            // the outline is fitted into the box again, which may leave its frame 2 pixels larger
            const RECT r = g_unitTable[1]->m_rect;
            const RECT expected = Shifted(k.expected, unit.left - 100, unit.top - 100);
            EXPECT_EQ(r.left, expected.left) << Show(r);
            EXPECT_EQ(r.top, expected.top) << Show(r);
            EXPECT_NEAR(r.right, expected.right, 2) << Show(r);
            EXPECT_NEAR(r.bottom, expected.bottom, 2) << Show(r);
        }

        // a text clipboard unit gives its character size
        ClearUnits();
        g_unitTable[0] = TextUnit("Big", 40, 40);
        g_unitTable[0]->m_charWidth = 30;
        g_unitTable[0]->m_charHeight = 60;
        g_unitTable[0]->Relayout();
        g_unitTable[1] = TextUnit("small", 300, 300);
        g_unitCount = 2;
        const int small = g_unitTable[1]->m_charHeight;
        ASSERT_NE(small, 60);
        Select(0);
        Command(ID_EDIT_COPY);
        Select(1);
        Command(ID_PASTE_SIZE);
        EXPECT_EQ(g_unitTable[1]->m_charWidth, 30);
        EXPECT_EQ(g_unitTable[1]->m_charHeight, 60);
        EXPECT_STREQ(g_unitTable[1]->m_text, "small");

        // path: the play part only; style: the look only
        CTitleUnit& source = *g_unitTable[0];
        CTitleUnit& target = *g_unitTable[1];
        source.m_playMode = 7;
        source.m_effectLength = 33;
        std::strcpy(source.m_effectFile, "libs\\a.FLT");
        source.m_fill[0].colour = 0xFF00FF00u;
        std::strcpy(source.m_faceChinese, "黑体");
        target.m_playMode = 1;
        target.m_effectLength = 75;
        target.m_fill[0].colour = 0xFFFF0000u;
        static UnitRecord before, after;
        Select(0);
        Command(ID_EDIT_COPY);
        Select(1);
        target.ToRecord(&before);
        Command(ID_PASTE_PATH);
        target.ToRecord(&after);
        EXPECT_EQ(after.playMode, 7);
        EXPECT_EQ(after.effectLength, 33);
        EXPECT_STREQ(after.effectFile, "libs\\a.FLT");
        EXPECT_EQ(after.fill[0].colour, before.fill[0].colour);
        EXPECT_STREQ(after.faceChinese, before.faceChinese);
        EXPECT_STREQ(after.text, before.text);
        Command(ID_EDIT_UNDO);
        target.ToRecord(&after);
        EXPECT_EQ(after.playMode, 1);

        Select(1);
        target.ToRecord(&before);
        Command(ID_PASTE_STYLE);
        target.ToRecord(&after);
        EXPECT_EQ(after.fill[0].colour, 0xFF00FF00u);
        EXPECT_STREQ(after.faceChinese, "黑体");
        EXPECT_EQ(after.playMode, before.playMode);
        EXPECT_EQ(after.effectLength, before.effectLength);
        EXPECT_STREQ(after.effectFile, before.effectFile);
        EXPECT_STREQ(after.text, "small");
        ClearUnits();
    });
    EXPECT_EQ(Launch(), 1);
}

// The drawing-order commands move the unit where they say and undo puts it back; the lyric
// background marks only on lyrics screens; the bottom strip follows the selected unit's
// effect; Delete asks first.
TEST_F(UnitCommands, OrderLyricBackgroundAndDelete) {
    WhenShown([] {
        struct Case {
            UINT id;
            int selected;
            std::vector<int> order;
            int after;
        };
        const Case cases[] = {
            {ID_ORDER_FRONT, 1, {100, 102, 103, 101}, 3},
            {ID_ORDER_UP, 1, {100, 102, 101, 103}, 2},
            {ID_ORDER_DOWN, 2, {100, 102, 101, 103}, 1},
            {ID_ORDER_BACK, 2, {102, 100, 101, 103}, 0},
        };
        for (const Case& k : cases) {
            BuildBoxes(4);
            Select(k.selected);
            Command(k.id);
            EXPECT_EQ(Tags(), k.order) << k.id;
            EXPECT_EQ(g_selectedUnit, k.after) << k.id;
            Command(ID_EDIT_UNDO);
            EXPECT_EQ(Tags(), (std::vector<int>{100, 101, 102, 103})) << k.id;
        }
        EXPECT_TRUE(g_mainFrame->IsEditCommandEnabled(ID_COMPRESSOR));
        for (UINT id : {0u, 1234u, 57643u}) EXPECT_FALSE(g_mainFrame->IsEditCommandEnabled(id)) << id;

        BuildBoxes(1);
        Select(0);
        EXPECT_FALSE(MenuEnabled(ID_LYRIC_BACKGROUND));
        Command(ID_LYRIC_BACKGROUND);
        EXPECT_EQ(g_unitTable[0]->m_tag, 100);
        g_screenTable[0].kind = SK_LYRICS;
        g_mainFrame->SwitchScreen(0, 0);
        Select(0);
        EXPECT_TRUE(MenuEnabled(ID_LYRIC_BACKGROUND));
        Command(ID_LYRIC_BACKGROUND);
        EXPECT_EQ(g_unitTable[0]->m_tag, 99);
        EXPECT_TRUE(MenuChecked(ID_LYRIC_BACKGROUND));
        Command(ID_LYRIC_BACKGROUND);
        EXPECT_EQ(g_unitTable[0]->m_tag, 0);
        EXPECT_FALSE(MenuChecked(ID_LYRIC_BACKGROUND));

        // the bottom strip shows the page of the selected unit's effect
        BuildBoxes(1);
        g_unitTable[0]->m_playMode = PM_TRAJECTORY;
        Select(0);
        EXPECT_EQ(g_mainFrame->PageHost().CurrentIndex(), 11);
        g_unitTable[0]->m_playMode = PM_STATIC;
        Select(0);
        EXPECT_EQ(g_mainFrame->PageHost().CurrentIndex(), 0);

        BuildBoxes(2);
        Select(1);
        cgtest::ClearMessageBoxes();
        cgtest::QueueMessageBoxAnswer(IDCANCEL);
        Command(ID_DELETE_UNIT);
        ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
        EXPECT_EQ(cgtest::MessageBoxes()[0].text, "确定删除吗?");
        EXPECT_EQ(cgtest::MessageBoxes()[0].caption, "图元删除");
        EXPECT_EQ(cgtest::MessageBoxes()[0].buttons, UINT(MB_OKCANCEL));
        EXPECT_EQ(g_unitCount, 2);
        cgtest::QueueMessageBoxAnswer(IDOK);
        Command(ID_DELETE_UNIT);
        EXPECT_EQ(Tags(), (std::vector<int>{100}));
        ClearUnits();
    });
    EXPECT_EQ(Launch(), 1);
}

// The Edit menu's items by the selection: none, a middle unit, the first, the last, the
// group; without and with a copied unit.
TEST_F(UnitCommands, TheMenuFollowsTheSelection) {
    WhenShown([] {
        const UINT ids[] = {ID_EDIT_COPY,   ID_EDIT_CUT,    ID_DELETE_UNIT, ID_DUPLICATE_UNIT, ID_EDIT_PASTE,
                            ID_PASTE_UNIT,  ID_PASTE_PATH,  ID_PASTE_STYLE, ID_PASTE_SIZE,     ID_ORDER_FRONT,
                            ID_ORDER_UP,    ID_ORDER_DOWN,  ID_ORDER_BACK,  ID_ADD_TO_GLYPH_LIBRARY};
        struct Case {
            const char* name;
            int selection;  // -1 none
            bool copied;
            const char* enabled;  // per id above: 1 enabled
        };
        const Case cases[] = {
            // the clipboard is never emptied here: the cases without a copy come first
            {"none", -1, false, "00000000000000"},
            {"middle", 1, false, "11110000011111"},
            {"group", kGroupUnitSlot, false, "11110000000001"},
            {"none, copied", -1, true, "00001100000000"},
            {"middle, copied", 1, true, "11111111111111"},
            {"first", 0, true, "11111111111001"},
            {"last", 2, true, "11111111100111"},
            {"group, copied", kGroupUnitSlot, true, "11111100000001"},
        };
        for (const Case& k : cases) {
            BuildBoxes(3);
            g_unitTable[0]->m_grouped = g_unitTable[1]->m_grouped = 1;
            g_titleWnd->DeselectUnit();
            if (k.copied) {
                Select(2);
                Command(ID_EDIT_COPY);
                g_titleWnd->DeselectUnit();
            }
            if (k.selection >= 0) g_titleWnd->SelectUnit(k.selection);
            if (!k.copied) ASSERT_FALSE(g_mainFrame->IsEditCommandEnabled(ID_EDIT_PASTE)) << k.name;
            std::string menu, asked;
            for (UINT id : ids) {
                menu += MenuEnabled(id) ? '1' : '0';
                asked += g_mainFrame->IsEditCommandEnabled(id) ? '1' : '0';
            }
            EXPECT_EQ(menu, k.enabled) << k.name;
            EXPECT_EQ(asked, k.enabled) << k.name;
        }
        ClearUnits();
    });
    EXPECT_EQ(Launch(), 1);
}

// An operator's road on the null display: a click selects a unit, the Edit menu copies and
// pastes it three times, a band selects two units that are duplicated twice, Delete with OK
// takes the group, and Undo takes each step back; the window shows each step.
TEST_F(UnitCommands, AnOperatorCopiesDuplicatesDeletesAndUndoes) {
    std::vector<uint32_t> empty;
    RECT a{}, b{};
    HWND title = nullptr;
    // a strip of a unit's inside that neither its copies nor its frame cover
    auto strip = [](const RECT& r, int dx = 0, int dy = 0) {
        return RECT{r.left + 2 + dx, r.top + 2 + dy, r.left + 9 + dx, r.bottom - 2 + dy};
    };
    // the right end of a copy shifted by dx, dy beyond the unit before it (dx of 10 or more)
    auto edge = [](const RECT& r, int dx, int dy) {
        return RECT{r.right + dx - 8, r.top + dy + 2, r.right + dx - 3, r.bottom + dy - 2};
    };
    auto shows = [&](const RECT& r) { return Ink(TitlePicture(), empty, r) > 20; };
    auto blank = [&](const RECT& r) { return Ink(TitlePicture(), empty, r) == 0; };
    auto band = [&](int x0, int y0, int x1, int y1) {
        POINT p0{x0, y0}, p1{x1, y1};
        ::ClientToScreen(title, &p0);
        ::ClientToScreen(title, &p1);
        cgtest::MouseButton(0, true, p0.x, p0.y);
        cgtest::MouseMove((p0.x + p1.x) / 2, (p0.y + p1.y) / 2);
        cgtest::MouseMove(p1.x, p1.y);
        cgtest::MouseButton(0, false, p1.x, p1.y);
    };
    WhenShown({[&] {
                   title = ::GetDlgItem(g_mainFrame->m_hWnd, IDC_TITLE_WND);
                   BuildBoxes(0);
                   g_titleWnd->Redraw(0);
                   empty = TitlePicture();
                   g_unitTable[0] = Box(300, 100, 359, 139, 100);
                   g_unitTable[1] = Box(100, 300, 159, 339, 101);
                   g_unitCount = 2;
                   a = g_unitTable[0]->m_rect, b = g_unitTable[1]->m_rect;
                   g_titleWnd->Redraw(0);
                   EXPECT_TRUE(shows(strip(a)));
                   cgtest::Click(title, 330, 120);
               },
               [&] {
                   EXPECT_EQ(g_selectedUnit, 0);
                   ChooseFromEditMenu(ID_EDIT_COPY);
               },
               [&] { ChooseFromEditMenu(ID_EDIT_PASTE); },
               [&] { ChooseFromEditMenu(ID_EDIT_PASTE); },
               [&] { ChooseFromEditMenu(ID_EDIT_PASTE); },
               [&] {
                   ASSERT_EQ(g_unitCount, 5);
                   for (int k = 1; k <= 3; ++k) {
                       EXPECT_PRED2(Same, g_unitTable[1 + k]->m_rect, Shifted(a, 40 * k, 30 * k)) << k;
                       EXPECT_TRUE(shows(RECT{a.right - 8 + 40 * k, a.top + 12 + 30 * k, a.right - 2 + 40 * k,
                                              a.bottom - 2 + 30 * k}))
                           << k;
                   }
                   // a band around the first and the second unit; the first copy is only partly in it
                   band(90, 90, 370, 350);
               },
               [&] {
                   ASSERT_EQ(g_selectedUnit, kGroupUnitSlot);
                   EXPECT_TRUE(g_unitTable[0]->m_grouped && g_unitTable[1]->m_grouped);
                   EXPECT_FALSE(g_unitTable[2]->m_grouped);
                   ChooseFromEditMenu(ID_DUPLICATE_UNIT);
               },
               [&] { ChooseFromEditMenu(ID_DUPLICATE_UNIT); },
               [&] {
                   ASSERT_EQ(g_unitCount, 9);
                   EXPECT_EQ(Tags(), (std::vector<int>{100, 100, 100, 101, 101, 101, 100, 100, 100}));
                   EXPECT_PRED2(Same, g_unitTable[2]->m_rect, Shifted(a, 24, 18));
                   EXPECT_PRED2(Same, g_unitTable[5]->m_rect, Shifted(b, 24, 18));
                   EXPECT_TRUE(shows(edge(b, 24, 18)));
                   cgtest::QueueMessageBoxAnswer(IDOK);
                   ChooseFromEditMenu(ID_DELETE_UNIT);
               },
               [&] {
                   EXPECT_EQ(Tags(), (std::vector<int>{100, 100, 101, 101, 100, 100, 100}));
                   EXPECT_TRUE(blank(strip(a)));
                   EXPECT_TRUE(blank(strip(b)));
                   EXPECT_TRUE(shows(strip(b, 12, 9)));
                   ChooseFromEditMenu(ID_EDIT_UNDO);
               },
               [&] {
                   EXPECT_EQ(g_unitCount, 9);
                   EXPECT_TRUE(shows(strip(a)));
                   EXPECT_TRUE(shows(strip(b)));
                   ChooseFromEditMenu(ID_EDIT_UNDO);
               },
               [&] {
                   EXPECT_EQ(g_unitCount, 7);
                   EXPECT_TRUE(blank(edge(b, 24, 18)));
                   EXPECT_TRUE(shows(edge(b, 12, 9)));
                   ChooseFromEditMenu(ID_EDIT_UNDO);
               },
               [&] {
                   EXPECT_EQ(g_unitCount, 5);
                   EXPECT_TRUE(blank(edge(b, 12, 9)));
                   for (int k = 3; k >= 1; --k) Command(ID_EDIT_UNDO);
                   EXPECT_EQ(g_unitCount, 2);
                   EXPECT_TRUE(blank(RECT{a.right - 8 + 40, a.top + 12 + 30, a.right - 2 + 40, a.bottom - 2 + 30}));
                   EXPECT_TRUE(shows(strip(a)));
                   EXPECT_TRUE(shows(strip(b)));
                   ClearUnits();
               }});
    EXPECT_EQ(Launch(), 1);
}

// Add to lib, chosen from the Edit menu, stores the selected unit's whole record as the newest
// sample of the glyph-sample library, which the panel's glyph page then shows selected; with
// nothing selected the item is grey and the command stores nothing.
TEST_F(UnitCommands, AddToLibStoresTheSelectedUnitAsAGlyphSample) {
    fs::create_directories(Folder() / "libs");
    fs::remove(Folder() / "libs" / "zmsample.lib");  // other tests leave samples there
    auto glyphPage = [] { return dynamic_cast<CZiModal*>(g_mainFrame->AttrPanel().Page(1)); };
    auto samples = [] {
        int count = -1;
        ReadGlyphSampleCount(GlyphSampleLibraryPath().c_str(), &count);
        return count;
    };
    int stored = -1, pageCount = -1, pageSelected = -1, storedEdge = 0, afterRefused = -1;
    std::string storedText;
    bool greyWithoutSelection = false;
    WhenShown({[&] {
                   ClearUnits();
                   CTitleUnit* unit = TextUnit("Hi", 100, 100);
                   unit->m_item = g_currentItem;
                   unit->m_edgeWidth = 5;
                   g_unitTable[g_unitCount++] = unit;
                   g_mainFrame->SendMessage(WM_MODEL_CHANGED, UNDO_UNIT_ADDED);
                   Select(0);
                   ChooseFromEditMenu(ID_ADD_TO_GLYPH_LIBRARY);
               },
               [&] {
                   stored = samples();
                   UnitRecord record{};
                   if (ReadGlyphSample(GlyphSampleLibraryPath().c_str(), 0, &record, nullptr)) {
                       storedEdge = record.edgeWidth;
                       storedText = record.text;
                   }
                   ASSERT_NE(glyphPage(), nullptr);
                   pageCount = glyphPage()->m_count;
                   pageSelected = glyphPage()->m_selected;
                   g_titleWnd->DeselectUnit();
                   greyWithoutSelection = !MenuEnabled(ID_ADD_TO_GLYPH_LIBRARY);
                   Command(ID_ADD_TO_GLYPH_LIBRARY);
                   afterRefused = samples();
                   ClearUnits();
               }});
    EXPECT_EQ(Launch(), 1);

    EXPECT_EQ(stored, 1);
    EXPECT_EQ(storedEdge, 5);
    EXPECT_EQ(storedText, "Hi");
    EXPECT_EQ(pageCount, 1);
    EXPECT_EQ(pageSelected, 0);
    EXPECT_TRUE(greyWithoutSelection);
    EXPECT_EQ(afterRefused, 1);
}

}  // namespace

// The frame's undo ring in the running editor: every kind recorded, undone and redone over a
// small model through the frame's messages and commands; the ring's depth, groups, the full
// unit table, and the road of an operator typing two units and taking them back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "edit_menu.h"
#include "editor_run.h"
#include "editor_units.h"
#include "frame_watch.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/commctrl.h"
#include "platform/win/gdi.h"
#include "platform/win/paths.h"
#include "resources/main_frame_ids.h"
#include "shell/main_tool_bar.h"
#include "shell/shell_messages.h"
#include "shell/title_wnd.h"

using namespace editortest;

namespace {

// ---- the frame's messages ----

void Record(int kind, int index) { Send(WM_RECORD_UNDO, WPARAM(kind), index); }
void Undo() { Command(ID_EDIT_UNDO); }
void Redo() { Command(ID_EDIT_REDO); }

// ---- a small model ----

// Screens 0-2 in use (3 standing by), each with its own background; "A" and "B" on screen 0,
// "C" on screen 2; screen 0 current.
void BuildModel() {
    ClearUnits();
    for (int s = 0; s < 4; ++s) {
        InitScreenRecord(&g_screenTable[s], 0);
        g_screenTable[s].background.fillKind = 0;
        g_screenTable[s].background.colour = 0xFF000010u * uint32_t(s + 1);
    }
    g_screenCount = 3;
    g_unitTable[0] = TextUnit("A", 40, 40);
    g_unitTable[1] = TextUnit("B", 40, 120);
    g_unitTable[2] = TextUnit("C", 40, 200, 2);
    g_unitCount = 3;
    g_mainFrame->SwitchScreen(g_currentScreen, 0);
}

// What the model holds: each unit's text, screen and rectangle, the screen count and the
// current screen, and the records of the screens in use (made flags left out).
std::string Model() {
    std::string s;
    for (int i = 0; i < g_unitCount; ++i) {
        const CTitleUnit* u = g_unitTable[i];
        char line[1100];
        std::snprintf(line, sizeof line, "%s@%d(%d,%d,%d,%d) ", u->m_text, u->m_screen, u->m_rect.left, u->m_rect.top,
                      u->m_rect.right, u->m_rect.bottom);
        s += line;
    }
    s += "| screens " + std::to_string(g_screenCount) + " current " + std::to_string(g_currentScreen);
    for (int i = 0; i < g_screenCount && i < 5; ++i) {
        ScreenRecord record = g_screenTable[i];
        record.packMade = 0;
        uint32_t hash = 2166136261u;
        for (size_t b = 0; b < sizeof record; ++b) hash = (hash ^ reinterpret_cast<const uint8_t*>(&record)[b]) * 16777619u;
        s += " " + std::to_string(hash);
    }
    return s;
}

void AppendUnit(CTitleUnit* unit, int kind = UNDO_UNIT_ADDED) {
    Record(kind, g_unitCount);
    g_unitTable[g_unitCount++] = unit;
}

void MoveInTable(int from, int to) {
    CTitleUnit* unit = g_unitTable[from];
    if (from < to)
        std::memmove(g_unitTable + from, g_unitTable + from + 1, sizeof(CTitleUnit*) * size_t(to - from));
    else
        std::memmove(g_unitTable + to + 1, g_unitTable + to, sizeof(CTitleUnit*) * size_t(from - to));
    g_unitTable[to] = unit;
}

void Retext(int index, const char* text, int kind = UNDO_UNIT_CHANGED) {
    Record(kind, index);
    std::snprintf(g_unitTable[index]->m_text, sizeof g_unitTable[index]->m_text, "%s", text);
    g_unitTable[index]->Relayout();
}

using UndoRing = EditorTest;

// Each kind as its senders record it: undo brings the model back, redo makes the change
// again, with the refresh kind and the change counter's step of each.
TEST_F(UndoRing, EveryKindIsUndoneAndRedoneOverTheModel) {
    struct Case {
        const char* name;
        std::function<void()> prepare, change;
        int undoRefresh;  // 0: none
        int undoCount, redoCount;
        bool redone;
    };
    const Case cases[] = {
        {"unit changed", {}, [] { Retext(1, "B changed"); }, 1, -1, 1, true},
        {"unit duplicated", {}, [] { AppendUnit(TextUnit("A copy", 52, 49), UNDO_UNIT_DUPLICATED); }, 3, 0, 1, true},
        {"unit deleted", {}, [] { Record(UNDO_UNIT_DELETED, 1); RemoveUnitAt(1); }, 2, -1, 0, true},
        {"unit added", {}, [] { AppendUnit(TextUnit("new", 300, 300)); }, 3, 0, 1, true},
        {"to front", {}, [] { Record(UNDO_TO_FRONT, 0); MoveInTable(0, 2); }, 7, 0, 0, true},
        {"one up", {}, [] { Record(UNDO_ONE_UP, 0); MoveInTable(0, 1); }, 7, 0, 0, true},
        {"one down", {}, [] { Record(UNDO_ONE_DOWN, 2); MoveInTable(2, 1); }, 6, 0, 0, true},
        {"to back", {}, [] { Record(UNDO_TO_BACK, 2); MoveInTable(2, 0); }, 6, 0, 0, true},
        {"screen style",
         {},
         [] {
             Record(UNDO_SCREEN_STYLE, 1);
             g_screenTable[1].background.colour = 0xFF00FF00u;
         },
         9, 0, 0, true},
        {"screen record",
         {},
         [] {
             Record(UNDO_SCREEN_RECORD, 2);
             g_screenTable[2].wipeOutLength = 3;
             g_screenTable[2].wipeInKind = 1;
         },
         18, -1, 1, true},
        {"unit moved",
         {},
         [] {
             CTitleUnit* u = g_unitTable[1];
             OffsetRect(&u->m_rect, 20, 10);
             Record(UNDO_UNIT_MOVED, 1);
             u->ApplyMove(nullptr);
         },
         10, 0, 0, true},
        {"mode applied",
         {},
         [] {
             Record(UNDO_MODE_APPLIED, 2);
             g_screenTable[0].background.colour = 0xFF123456u;
             g_unitTable[g_unitCount++] = TextUnit("mode 1", 100, 300);
             g_unitTable[g_unitCount++] = TextUnit("mode 2", 100, 350);
         },
         3, 0, 0, false},
        {"screen switch", {}, [] { Send(WM_SELECT_SCREEN, 0, 2); }, 0, 0, 0, true},
        {"screen inserted",
         [] { g_mainFrame->SwitchScreen(0, 1); },
         [] {
             Record(UNDO_SCREEN_INSERTED, 1);
             ASSERT_TRUE(g_mainFrame->ScreenStrip().InsertScreen(0, 0));
             g_mainFrame->SwitchScreen(2, 1);
         },
         0, 0, 0, true},
        {"screen deleted",
         [] { g_mainFrame->SwitchScreen(0, 1); },
         [] {
             EXPECT_EQ(g_mainFrame->ScreenStrip().DeleteScreen(1), 0);
             Record(UNDO_SCREEN_DELETED, 1);
             g_mainFrame->SwitchScreen(1, 1);
         },
         0, 0, 0, true},
        {"unit edited", {}, [] { Retext(0, "A edited", UNDO_UNIT_EDITED); }, 1, -1, 1, true},
        {"group of three",
         {},
         [] {
             Record(UNDO_GROUP_BEGIN, 0);
             Retext(0, "A2");
             Retext(1, "B2");
             AppendUnit(TextUnit("D", 200, 40));
             Record(UNDO_GROUP_END, 3);
         },
         3, -2, 3, true},
    };
    WhenShown([&] {
        Watch();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            BuildModel();
            if (c.prepare) c.prepare();
            const std::string before = Model();
            const int recorded = g_mainFrame->ChangeCount();
            c.change();
            const std::string after = Model();
            ASSERT_NE(before, after);
            EXPECT_GT(g_mainFrame->ChangeCount(), recorded);
            EXPECT_TRUE(g_mainFrame->CanUndo());
            EXPECT_FALSE(g_mainFrame->CanRedo());

            const int changed = g_mainFrame->ChangeCount();
            g_changes.clear();
            Undo();
            EXPECT_EQ(Model(), before);
            EXPECT_EQ(g_changes, c.undoRefresh ? std::vector<WPARAM>{WPARAM(c.undoRefresh)} : std::vector<WPARAM>{});
            EXPECT_EQ(g_mainFrame->ChangeCount(), changed + c.undoCount);
            EXPECT_EQ(g_mainFrame->CanRedo(), c.redone);
            EXPECT_EQ(g_selectedUnit, -1);
            if (!c.redone) continue;

            const int undone = g_mainFrame->ChangeCount();
            g_changes.clear();
            Redo();
            EXPECT_EQ(Model(), after);
            EXPECT_EQ(g_changes.size(), 1u);
            EXPECT_EQ(g_mainFrame->ChangeCount(), undone + c.redoCount);
            EXPECT_FALSE(g_mainFrame->CanRedo());
        }
        ClearUnits();
    });
    EXPECT_EQ(Launch(), 1);
}

// The ring holds 1,880 steps: after 2,000 recordings exactly that many undos, then the
// command is grey and does nothing. The change counter rises with each recording and falls
// with the undo of a unit change, never below 0.
TEST_F(UndoRing, AfterTwoThousandRecordingsExactlyTheRingsDepthCanBeUndone) {
    WhenShown([&] {
        BuildModel();
        EXPECT_FALSE(MenuEnabled(ID_EDIT_UNDO));
        Retext(0, "A1");
        // a file left by an earlier run would stop the save at the replace question
        std::error_code ec;
        std::filesystem::remove(std::filesystem::path(MapWindowsPath(g_programDir)) / "depth.lst", ec);
        cgtest::QueueFileDialogAnswer({"depth.lst"});
        Command(ID_FILE_SAVE);
        ASSERT_EQ(g_mainFrame->ChangeCount(), 0);
        Undo();
        EXPECT_EQ(g_mainFrame->ChangeCount(), 0);
        EXPECT_STREQ(g_unitTable[0]->m_text, "A");
        Redo();
        EXPECT_EQ(g_mainFrame->ChangeCount(), 1);

        for (int i = 0; i < 2000; ++i) Record(UNDO_SCREEN_STYLE, i % 3);
        EXPECT_EQ(g_mainFrame->ChangeCount(), 2001);
        int undone = 0;
        while (g_mainFrame->CanUndo() && undone < 5000) {
            EXPECT_TRUE(MenuEnabled(ID_EDIT_UNDO)) << undone;
            Undo();
            ++undone;
        }
        EXPECT_EQ(undone, 1880);
        EXPECT_FALSE(MenuEnabled(ID_EDIT_UNDO));
        EXPECT_TRUE(MenuEnabled(ID_EDIT_REDO));
        const std::string held = Model();
        Undo();
        EXPECT_EQ(Model(), held);
        EXPECT_EQ(g_unitCount, 3);
        ClearUnits();
    });
    EXPECT_EQ(Launch(), 1);
}

// A deleted unit comes back at its index with every part of its record, a drawing with its
// points; redo deletes it again.
TEST_F(UndoRing, ADeletedUnitReturnsWhole) {
    WhenShown([&] {
        BuildModel();
        CTitleUnit* unit = g_unitTable[1];
        unit->m_fill[0].colour = 0xFF20A040u;
        unit->m_edgeWidth = 5;
        unit->m_playMode = 3;
        unit->m_effectLength = 77;
        std::strcpy(unit->m_effectFile, "wipe\\a.flt");
        unit->m_keyFrameCount = 2;
        unit->m_keyFrames[1].x = 33;
        unit->Relayout();
        unit->Render(3);
        const POINT points[4] = {{300, 300}, {340, 320}, {360, 380}, {310, 400}};
        AppendUnit(new CTitleUnit(g_titleWnd, points, 4, 1));
        auto recordOf = [](int index, std::vector<int32_t>* xs = nullptr) {
            std::vector<uint8_t> bytes(sizeof(UnitRecord));
            g_unitTable[index]->ToRecord(reinterpret_cast<UnitRecord*>(bytes.data()));
            if (xs) xs->assign(g_unitTable[index]->m_freehandX, g_unitTable[index]->m_freehandX + 4);
            return bytes;
        };
        const std::vector<uint8_t> text = recordOf(1);
        std::vector<int32_t> xs, again;
        const std::vector<uint8_t> drawing = recordOf(3, &xs);

        Record(UNDO_UNIT_DELETED, 3);
        RemoveUnitAt(3);
        Record(UNDO_UNIT_DELETED, 1);
        RemoveUnitAt(1);
        // the shared point buffers hold another drawing by the time of the undo
        std::fill(g_pointBufferX, g_pointBufferX + 8, 7);
        Undo();
        Undo();
        ASSERT_EQ(g_unitCount, 4);
        EXPECT_EQ(recordOf(1), text);
        EXPECT_EQ(recordOf(3, &again), drawing);
        EXPECT_EQ(again, xs);
        Redo();
        Redo();
        EXPECT_EQ(g_unitCount, 2);
        EXPECT_STREQ(g_unitTable[1]->m_text, "C");
        ClearUnits();
    });
    EXPECT_EQ(Launch(), 1);
}

// An added unit on the last screen brings an empty screen after it, also on the last screen
// but one of the table, and none on the last; undoing the unit keeps the screens.
TEST_F(UndoRing, AUnitAddedOnTheLastScreenBringsAnEmptyScreen) {
    WhenShown([&] {
        BuildModel();
        const struct {
            int current, count, expected;
        } cases[] = {{2, 3, 4}, {0, 3, 3}, {298, 299, 300}, {299, 300, 300}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.current);
            g_screenCount = c.count;
            g_currentScreen = c.current;
            AppendUnit(TextUnit("dup", 60, 60, c.current), UNDO_UNIT_DUPLICATED);
            EXPECT_EQ(g_screenCount, c.expected);
            Undo();
            EXPECT_EQ(g_unitCount, 3);
            EXPECT_EQ(g_screenCount, c.expected);
        }
        g_currentScreen = 0;
        ClearUnits();
    });
    EXPECT_EQ(Launch(), 1);
}

// With the unit table full, the undo of a deletion and the redo of an addition refuse with a
// message, and the step stays to be replayed once there is room.
TEST_F(UndoRing, AFullUnitTableRefusesTheReplayAndKeepsTheStep) {
    WhenShown([&] {
        BuildModel();
        Record(UNDO_UNIT_DELETED, 0);
        RemoveUnitAt(0);
        AppendUnit(TextUnit("E", 200, 200));
        Undo();
        const int real = g_unitCount;
        ASSERT_EQ(real, 2);
        cgtest::ClearMessageBoxes();
        g_unitCount = kMaxUnits;  // slots past the real units are empty
        Redo();
        Undo();
        EXPECT_TRUE(g_mainFrame->CanRedo());
        g_unitCount = real;
        ASSERT_EQ(cgtest::MessageBoxes().size(), 2u);
        EXPECT_EQ(cgtest::MessageBoxes()[0].text, "图元已满, 不能再增加图元!");
        EXPECT_EQ(g_unitCount, 2);
        Undo();
        EXPECT_EQ(g_unitCount, 3);
        EXPECT_STREQ(g_unitTable[0]->m_text, "A");
        ClearUnits();
    });
    EXPECT_EQ(Launch(), 1);
}

// ---- the road of an operator ----

TEST_F(UndoRing, TwoTypedUnitsGoWithCtrlZAndComeBackFromTheEditMenu) {
    std::vector<uint32_t> empty;
    RECT one{}, two{};
    auto shows = [&](const RECT& r) { return Ink(TitlePicture(), empty, r) > 30; };
    auto blank = [&](const RECT& r) { return Ink(TitlePicture(), empty, r) == 0; };
    auto ctrlZ = [] {
        cgtest::KeyDown(VK_CONTROL);
        cgtest::PressKey('Z');
        cgtest::KeyUp(VK_CONTROL);
    };
    WhenShown({[&] {
                   empty = TitlePicture();
                   EXPECT_FALSE(MenuEnabled(ID_EDIT_UNDO));
                   EXPECT_FALSE(MenuEnabled(ID_EDIT_REDO));
                   Command(ID_TOOL_TEXT);
                   cgtest::Click(::GetDlgItem(g_mainFrame->m_hWnd, IDC_TITLE_WND), 200, 150);
               },
               [&] {
                   cgtest::TypeText("One");
                   cgtest::PressKey(VK_RETURN);
               },
               [&] {
                   // Enter opened the next line's box, which takes the second unit
                   cgtest::TypeText("Two");
                   cgtest::PressKey(VK_RETURN);
               },
               [&] {
                   ASSERT_EQ(g_unitCount, 3);  // the third is the open next line's
                   EXPECT_STREQ(g_unitTable[0]->m_text, "One");
                   EXPECT_STREQ(g_unitTable[1]->m_text, "Two");
                   one = g_unitTable[0]->m_rect;
                   two = g_unitTable[1]->m_rect;
                   EXPECT_GT(two.top, one.bottom - 5);
                   EXPECT_TRUE(shows(one));
                   EXPECT_TRUE(MenuEnabled(ID_EDIT_UNDO));
                   EXPECT_FALSE(MenuEnabled(ID_EDIT_REDO));
                   ctrlZ();
               },
               [&] {
                   // the open box was given up with its empty unit, then "Two" went
                   EXPECT_EQ(g_inplaceEdit, nullptr);
                   ASSERT_EQ(g_unitCount, 1);
                   EXPECT_STREQ(g_unitTable[0]->m_text, "One");
                   EXPECT_TRUE(shows(one));
                   EXPECT_TRUE(blank(two));
                   EXPECT_TRUE(MenuEnabled(ID_EDIT_UNDO));
                   EXPECT_TRUE(MenuEnabled(ID_EDIT_REDO));
                   ctrlZ();
               },
               [&] {
                   EXPECT_EQ(g_unitCount, 0);
                   EXPECT_TRUE(blank(one));
                   EXPECT_FALSE(MenuEnabled(ID_EDIT_UNDO));
                   EXPECT_TRUE(MenuEnabled(ID_EDIT_REDO));
                   cgtest::KeyDown(VK_MENU);
                   cgtest::PressKey(VK_BACK);
                   cgtest::KeyUp(VK_MENU);
               },
               [&] {
                   EXPECT_EQ(g_unitCount, 0);  // nothing left to undo
                   EXPECT_TRUE(MenuEnabled(ID_EDIT_REDO));
                   ChooseFromEditMenu(ID_EDIT_REDO);
               },
               [&] {
                   ASSERT_EQ(g_unitCount, 1);
                   EXPECT_STREQ(g_unitTable[0]->m_text, "One");
                   EXPECT_TRUE(EqualRect(&g_unitTable[0]->m_rect, &one));
                   EXPECT_TRUE(shows(one));
                   EXPECT_TRUE(blank(two));
                   EXPECT_TRUE(MenuEnabled(ID_EDIT_UNDO));
                   EXPECT_TRUE(MenuEnabled(ID_EDIT_REDO));
                   ChooseFromEditMenu(ID_EDIT_REDO);
               },
               [&] {
                   ASSERT_EQ(g_unitCount, 2);
                   EXPECT_STREQ(g_unitTable[1]->m_text, "Two");
                   EXPECT_TRUE(EqualRect(&g_unitTable[1]->m_rect, &two));
                   EXPECT_TRUE(shows(one));
                   EXPECT_TRUE(shows(two));
                   EXPECT_TRUE(MenuEnabled(ID_EDIT_UNDO));
                   EXPECT_FALSE(MenuEnabled(ID_EDIT_REDO));
               }});
    EXPECT_EQ(Launch(), 1);
}

// The editor on its own (no host): its loop gives the bars no idle updates either, so the main
// tool bar's Undo and Redo buttons follow each step, and Redo clicked brings the unit back.
TEST_F(UndoRing, OnItsOwnTheToolBarsRedoButtonBringsBackWhatCtrlZTook) {
    auto buttonEnabled = [](UINT id) {
        return g_mainFrame->MainToolBar()->SendMessage(TB_ISBUTTONENABLED, id) != 0;
    };
    auto at = [](int x, int y) {
        POINT p{x, y};
        ::ClientToScreen(::GetDlgItem(g_mainFrame->m_hWnd, IDC_TITLE_WND), &p);
        return p;
    };
    WhenShown({[&] {
                   Command(ID_TOOL_RECTANGLE);
                   const POINT a = at(100, 100), b = at(220, 180);
                   cgtest::MouseMove(a.x, a.y);
                   cgtest::MouseButton(0, true, a.x, a.y);
                   cgtest::MouseMove((a.x + b.x) / 2, (a.y + b.y) / 2);
                   cgtest::MouseMove(b.x, b.y);
                   cgtest::MouseButton(0, false, b.x, b.y);
               },
               [&] {
                   ASSERT_EQ(g_unitCount, 1);
                   EXPECT_TRUE(buttonEnabled(ID_EDIT_UNDO));
                   EXPECT_FALSE(buttonEnabled(ID_EDIT_REDO));
                   cgtest::KeyDown(VK_CONTROL);
                   cgtest::PressKey('Z');
                   cgtest::KeyUp(VK_CONTROL);
               },
               [&] {
                   EXPECT_EQ(g_unitCount, 0);
                   EXPECT_FALSE(buttonEnabled(ID_EDIT_UNDO));
                   ASSERT_TRUE(buttonEnabled(ID_EDIT_REDO));
                   CToolBar* tools = g_mainFrame->MainToolBar();
                   RECT r;
                   tools->GetItemRect(tools->CommandToIndex(ID_EDIT_REDO), &r);
                   cgtest::Click(tools->m_hWnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
               },
               [&] {
                   ASSERT_EQ(g_unitCount, 1);
                   EXPECT_EQ(g_unitTable[0]->m_kind, 30);
                   EXPECT_TRUE(buttonEnabled(ID_EDIT_UNDO));
                   EXPECT_FALSE(buttonEnabled(ID_EDIT_REDO));
               }});
    EXPECT_TRUE(RunEditorStandalone());
}

}  // namespace

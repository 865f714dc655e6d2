// The drawing tools in the running editor on the null display: each tool's gesture, through
// the message queue, adds one unit in one undo step, and Undo takes it away again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor_run.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "resources/main_frame_ids.h"
#include "shell/title_wnd.h"

using namespace editortest;

namespace {

using DrawingToolsRoad = EditorTest;

HWND TitleWindow() { return ::GetDlgItem(g_mainFrame->m_hWnd, IDC_TITLE_WND); }

POINT OnScreen(POINT p) {
    ::ClientToScreen(TitleWindow(), &p);
    return p;
}
void Move(POINT p) {
    const POINT s = OnScreen(p);
    cgtest::MouseMove(s.x, s.y);
    cgtest::PumpPending();
}
void Button(POINT p, bool down, int button = 0) {
    const POINT s = OnScreen(p);
    cgtest::MouseButton(button, down, s.x, s.y);
    cgtest::PumpPending();
}
void Drag(POINT a, POINT b) {
    Move(a);
    Button(a, true);
    for (int k = 1; k <= 4; ++k) Move(POINT{a.x + (b.x - a.x) * k / 4, a.y + (b.y - a.y) * k / 4});
    Button(b, false);
}
void Click(POINT p, int button = 0) {
    Move(p);
    Button(p, true, button);
    Button(p, false, button);
}

TEST_F(DrawingToolsRoad, EachToolAddsOneUnitThatUndoTakesAway) {
    struct Row {
        const char* name;
        int tool, sub;
        std::function<void()> gesture;
        int kind;
    };
    // presses never repeat the last one's place, which would make a double click
    const Row rows[] = {
        {"arc", 2, 0, [] { Click({300, 300}), Click({380, 300}), Click({300, 220}); }, 70},
        {"polyline", 3, 0, [] { Click({100, 100}), Click({200, 160}), Click({260, 90}, 1); }, 10},
        {"curve", 3, 3, [] { Drag({120, 120}, {160, 80}), Drag({320, 140}, {360, 180}), Click({20, 20}, 1); }, 13},
        {"rounded rectangle", 4, 2, [] { Drag({110, 110}, {300, 250}); }, 32},
        {"ellipse", 5, 0, [] { Drag({400, 300}, {460, 340}); }, 40},
        {"circle", 5, 4, [] { Drag({410, 310}, {450, 310}); }, 24},
        {"polygon", 6, 1, [] { Drag({360, 280}, {420, 280}); }, 51},
        {"star", 7, 0, [] { Drag({370, 290}, {370, 200}); }, 60},
    };
    std::vector<std::function<void()>> steps;
    for (const Row& row : rows) {
        steps.push_back([&row] {
            SCOPED_TRACE(row.name);
            g_currentTool = row.tool;
            g_toolSubMode = row.sub;
            row.gesture();
            ASSERT_EQ(g_unitCount, 1);
            EXPECT_EQ(g_unitTable[0]->m_kind, row.kind);
            EXPECT_TRUE(::IsWindowEnabled(TitleWindow()));
        });
        steps.push_back([&row] {
            SCOPED_TRACE(row.name);
            ::SendMessageA(g_mainFrame->m_hWnd, WM_COMMAND, ID_EDIT_UNDO, 0);
            EXPECT_EQ(g_unitCount, 0);
            // and back: Redo puts the same unit in again
            ::SendMessageA(g_mainFrame->m_hWnd, WM_COMMAND, ID_EDIT_REDO, 0);
            ASSERT_EQ(g_unitCount, 1);
            EXPECT_EQ(g_unitTable[0]->m_kind, row.kind);
            ::SendMessageA(g_mainFrame->m_hWnd, WM_COMMAND, ID_EDIT_UNDO, 0);
            EXPECT_EQ(g_unitCount, 0);
        });
    }
    WhenShown(steps);
    EXPECT_EQ(Launch(), 1);
}

}  // namespace

namespace {

// The key-frame tool in the running editor: a press on a unit takes it, its last key frame's
// box is dragged and one of its corners scaled, and Undo takes each step back.
TEST_F(DrawingToolsRoad, KeyFramesMovedAndScaledAreUndoneStepByStep) {
    WhenShown({[] {
                   auto* unit = new CTitleUnit(g_titleWnd, 300, 250, 399, 309, 0);
                   unit->Render(3);
                   unit->m_effectLength = 40;
                   unit->m_keyFrameCount = 2;
                   for (int i = 0; i < 2; ++i) {
                       unit->InitKeyFrame(&unit->m_keyFrames[i]);
                       unit->m_keyFrames[i].scaleX = unit->m_keyFrames[i].scaleY = 1.0f;
                   }
                   unit->m_keyFrames[0].x = 150, unit->m_keyFrames[0].y = 150;
                   unit->m_keyFrames[1].x = 350, unit->m_keyFrames[1].y = 280;
                   g_unitTable[g_unitCount++] = unit;
                   g_titleWnd->Redraw(0);
                   g_currentTool = 8;
                   Click({320, 260});  // the unit: its path and its last key frame's box show
               },
               [] {
                   ASSERT_EQ(g_titleWnd->KeyFrameUnit(), 0);
                   ASSERT_EQ(g_titleWnd->CurrentKeyFrame(), 1);
                   // the first key frame's marker, then its box dragged 40 px right
                   Click({150, 150});
                   Drag({160, 160}, {200, 170});
                   EXPECT_EQ(g_unitTable[0]->m_keyFrames[0].x, 190);
                   EXPECT_EQ(g_unitTable[0]->m_keyFrames[0].y, 160);
               },
               [] {
                   const RECT box = g_titleWnd->KeyFrameBox();
                   Drag({box.right + 4, box.bottom + 4}, {box.right + 24, box.bottom + 4});
                   const RECT& r = g_unitTable[0]->m_rect;
                   EXPECT_NEAR(g_unitTable[0]->m_keyFrames[0].scaleX, 1.0 + 40.0 / (r.right - r.left), 0.001);
               },
               [] {
                   ::SendMessageA(g_mainFrame->m_hWnd, WM_COMMAND, ID_EDIT_UNDO, 0);
                   EXPECT_FLOAT_EQ(g_unitTable[0]->m_keyFrames[0].scaleX, 1.0f);
                   EXPECT_EQ(g_unitTable[0]->m_keyFrames[0].x, 190);
                   ::SendMessageA(g_mainFrame->m_hWnd, WM_COMMAND, ID_EDIT_UNDO, 0);
                   EXPECT_EQ(g_unitTable[0]->m_keyFrames[0].x, 150);
               }});
    EXPECT_EQ(Launch(), 1);
}

}  // namespace

namespace {

// A right click over the selected unit opens the unit's pop-up: the pictures stand beside the
// commands the frame would run now and nowhere else, and the chosen command runs.
TEST_F(DrawingToolsRoad, TheUnitsPopUpShowsPicturesOnItsEnabledItemsAndRunsTheChoice) {
    std::vector<uint32_t> popup;
    int width = 0, height = 0;
    WhenShown({[] {
                   for (int i = 0; i < 2; ++i) {
                       auto* unit = new CTitleUnit(g_titleWnd, 100 + 200 * i, 100, 199 + 200 * i, 179, 0);
                       unit->Render(3);
                       g_unitTable[g_unitCount++] = unit;
                   }
                   g_titleWnd->Redraw(0);
                   g_currentTool = 0;
                   g_titleWnd->SelectUnit(0);
               },
               [&] {
                   cgtest::QueueMenuChoice(ID_DUPLICATE_UNIT);
                   Click({150, 140}, 1);
                   popup = cgtest::LastPopupPixels(&width, &height);
               },
               [] { EXPECT_EQ(g_unitCount, 3); }});
    EXPECT_EQ(Launch(), 1);
    ASSERT_GT(width, 20);
    // the items of the unit's pop-up from the top (separators are 8 high, items 20)
    struct Item {
        const char* name;
        bool separator, picture;
    };
    const Item items[] = {
        {"Cut", false, true},          {"Copy", false, true},         {"Paste Obj.", false, false},
        {"Paste style", false, false}, {"Paste size", false, false},  {"Paste path", false, false},
        {"Delete", false, true},       {"Duplicate", false, true},    {"", true, false},
        {"Goto top", false, true},     {"Goto up", false, true},      {"Goto down", false, false},
        {"Goto bottom", false, false}, {"Crawl bottom", false, false}, {"", true, false},
        {"Transfer into", false, false}, {"Vertical", false, false},  {"Reverse", false, false},
        {"", true, false},             {"Add to lib", false, true},
    };
    int top = 2;
    for (const Item& item : items) {
        const int h = item.separator ? 8 : 20;
        if (!item.separator) {
            // the menu's ground, between the picture's place and the text
            const uint32_t ground = popup[size_t(top + 1) * width + 16];
            bool ink = false;
            for (int y = top + 2; y < top + h - 2 && y < height; ++y)
                for (int x = 2; x < 15; ++x) ink |= popup[size_t(y) * width + x] != ground;
            EXPECT_EQ(ink, item.picture) << item.name;
        }
        top += h;
    }
    EXPECT_EQ(top + 2, height);
}

}  // namespace

// The frame's small commands in the running editor: the selected unit's flags, the view
// toggles, About and the play-mode settings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor_run.h"
#include "model/screen_record.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "resources/bars_ids.h"
#include "resources/context_menus_ids.h"
#include "resources/main_frame_ids.h"
#include "shell/shell_messages.h"
#include "shell/title_wnd.h"

// Declared at global scope, ahead of the unnamed namespace, so that it links to the function
// defined elsewhere. Inside that namespace it would name a different, file-local function with no
// body.
std::string ReverseGbkText(const std::string& text);

namespace {

using editortest::EditorTest;
using editortest::WhenShown;

// Sent, not posted, so the handler has finished when this returns and a test may check the model
// on the next line. A command that runs its own message loop would hold the caller here until that
// loop ends.
void Command(UINT id) { ::SendMessageA(g_mainFrame->m_hWnd, WM_COMMAND, id, 0); }

// The state of a menu item after the frame's update handlers ran for its pop-up.
UINT ItemState(UINT id) {
    // Walks the pop-ups of the menu bar and stops at the first one holding the id. The state is
    // read twice: once to find the pop-up, then again after WM_INITMENUPOPUP has let the frame
    // refresh its items, as the first reading may be stale.
    HMENU bar = ::GetMenu(g_mainFrame->m_hWnd);
    for (int i = 0, n = ::GetMenuItemCount(bar); i < n; ++i) {
        HMENU pop = ::GetSubMenu(bar, i);
        if (!pop || ::GetMenuState(pop, id, MF_BYCOMMAND) == UINT(-1)) continue;
        ::SendMessageA(g_mainFrame->m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(pop), i);
        return ::GetMenuState(pop, id, MF_BYCOMMAND);
    }
    // An id found in no pop-up gives a value with every bit set, so both MF_GRAYED and MF_CHECKED
    // read as set for it.
    return UINT(-1);
}

// Builds a text unit on the current screen and leaves it selected. The undo record comes first,
// while the table is still without the unit, and carries g_unitCount, which is the index the unit
// then takes. The screen count and the change message follow once the unit is in the table.
CTitleUnit* AddSelectedText(const char* text) {
    ::SendMessageA(g_mainFrame->m_hWnd, WM_RECORD_UNDO, UNDO_UNIT_ADDED, LPARAM(g_unitCount));
    auto* unit = new CTitleUnit(g_titleWnd, &g_fontTemplate, 100, 100, 400, 160);
    std::strcpy(unit->m_text, text);
    unit->m_screen = g_currentScreen;
    unit->Relayout();
    unit->Render(3);
    g_unitTable[g_unitCount++] = unit;
    ComputeScreenCount();
    ::SendMessageA(g_mainFrame->m_hWnd, WM_MODEL_CHANGED, 4, 0);
    g_titleWnd->SelectUnit(g_unitCount - 1);
    return unit;
}

// A GBK Chinese character takes two bytes, so turning the string round byte by byte would break
// it. "ab中" is four bytes and must give the two bytes of 中 in their old order, then b, then a. The
// empty string and a single character come back unchanged.
TEST(ReverseText, CharactersComeBackwardsWithTheirBytesInOrder) {
    const struct {
        std::string in, out;
    } rows[] = {
        {"ab中", "中ba"}, {"中文", "文中"}, {"a中b", "b中a"}, {"", ""}, {"x", "x"},
    };
    for (const auto& row : rows) EXPECT_EQ(ReverseGbkText(row.in), row.out) << row.in;
}

using FrameFlags = EditorTest;

TEST_F(FrameFlags, UnitFlagsFollowTheSelectionAreRecordedAndUndone) {
    // The steps are only handed over here; they run inside Launch below, once the editor window is
    // up.
    WhenShown([] {
        EXPECT_TRUE(ItemState(ID_VERTICAL_TEXT) & MF_GRAYED);  // nothing selected
        EXPECT_TRUE(ItemState(ID_THROUGH_LAYER) & MF_GRAYED);
        EXPECT_FALSE(ItemState(ID_REVERSE_TEXT) & MF_GRAYED);
        CTitleUnit* unit = AddSelectedText("ab中");
        // Taken after the unit is added, so that the adding itself does not count as a change made
        // by the three commands.
        const int changes = g_mainFrame->ChangeCount();
        EXPECT_FALSE(ItemState(ID_VERTICAL_TEXT) & (MF_GRAYED | MF_CHECKED));
        Command(ID_VERTICAL_TEXT);
        EXPECT_EQ(unit->m_horizontal, 0);
        EXPECT_TRUE(ItemState(ID_VERTICAL_TEXT) & MF_CHECKED);
        Command(ID_THROUGH_LAYER);
        EXPECT_NE(unit->m_throughLayer, 0);
        EXPECT_TRUE(ItemState(ID_THROUGH_LAYER) & MF_CHECKED);
        Command(ID_REVERSE_TEXT);
        EXPECT_STREQ(unit->m_text, "中ba");
        EXPECT_GT(g_mainFrame->ChangeCount(), changes);
        // each was one step: three undos give the unit back as it was
        for (int i = 0; i < 3; ++i) Command(ID_EDIT_UNDO);
        // Read again from the table, so the checks look at the unit that undo left there and not
        // at the old pointer. The adding of the unit was recorded as a step of its own, before the
        // three commands, so three undos still leave the unit in slot 0.
        unit = g_unitTable[0];
        EXPECT_STREQ(unit->m_text, "ab中");
        EXPECT_EQ(unit->m_horizontal, 1);
        EXPECT_EQ(unit->m_throughLayer, 0);
    });
    EXPECT_EQ(editortest::Launch(), 1);
}

TEST_F(FrameFlags, ViewTogglesFlipTheirFlagsAndShowTheirMarks) {
    WhenShown([] {
        // The starting values are read, not assumed, so the test holds whichever way the two flags
        // stand at launch.
        const int cloud = g_cloudBackground, safe = g_settings.safeFrame;
        Command(ID_CLOUD_BACKGROUND);
        EXPECT_EQ(g_cloudBackground, !cloud);
        EXPECT_EQ(bool(ItemState(ID_CLOUD_BACKGROUND) & MF_CHECKED), !cloud);
        Command(ID_SAFE_FRAME);
        EXPECT_EQ(g_settings.safeFrame, !safe);
        EXPECT_EQ(bool(ItemState(ID_SAFE_FRAME) & MF_CHECKED), !safe);
        // the roll viewport only on roll screens
        EXPECT_TRUE(ItemState(ID_ROLL_VIEWPORT) & MF_GRAYED);
        // A sent command reaches the handler even when its menu item is grayed, so the handler
        // itself has to leave a screen that is not a roll alone.
        Command(ID_ROLL_VIEWPORT);
        EXPECT_EQ(g_screenTable[g_currentScreen].crawlDirection, 0);
        g_screenTable[g_currentScreen].kind = SK_ROLL;
        Command(ID_ROLL_VIEWPORT);
        EXPECT_EQ(g_screenTable[g_currentScreen].crawlDirection, 1);
        // Masking both bits and comparing with MF_CHECKED alone proves that the item is checked
        // and also enabled.
        EXPECT_EQ(ItemState(ID_ROLL_VIEWPORT) & (MF_GRAYED | MF_CHECKED), UINT(MF_CHECKED));
        g_screenTable[g_currentScreen].kind = SK_TITLE;
        g_screenTable[g_currentScreen].crawlDirection = 0;
    });
    EXPECT_EQ(editortest::Launch(), 1);
}

TEST_F(FrameFlags, LightEffectPlayModesGetTheirDirectionDigitAndFile) {
    const struct {
        int mode;
        const char* effect;
    } rows[] = {
        {6, "0%s\\libs\\unitxd01.FLT"},  {24, "1%s\\libs\\unitxd02.FLT"}, {12, "2%s\\libs\\unitxd01.FLT"},
        {18, "3%s\\libs\\unitxd02.FLT"}, {7, "4%s\\libs\\unitgg01.FLT"},  {25, "5%s\\libs\\unitgg02.FLT"},
        {13, "6%s\\libs\\unitgg01.FLT"}, {19, "7%s\\libs\\unitgg02.FLT"},
    };
    WhenShown([&] {
        CTitleUnit* unit = AddSelectedText("光");
        for (const auto& row : rows) {
            unit->m_playMode = decltype(unit->m_playMode)(row.mode);
            EXPECT_TRUE(g_mainFrame->ApplyPlayModeSettings(0));
            char expected[300];
            std::snprintf(expected, sizeof expected, row.effect, g_programDir);
            EXPECT_STREQ(unit->m_effectFile, expected) << row.mode;
        }
        // a program folder too long for the field: refused, the old play mode kept
        char saved[sizeof g_programDir];
        std::memcpy(saved, g_programDir, sizeof saved);
        std::memset(g_programDir, 'A', 120);
        g_programDir[120] = 0;
        // Emptied because the loop left the last row's path here; only then does a still empty
        // field show that the refusal wrote nothing.
        unit->m_effectFile[0] = 0;
        unit->m_playMode = decltype(unit->m_playMode)(18);
        cgtest::ClearMessageBoxes();
        // The second argument is the play mode to fall back to, so the unit must end with 5 and
        // not with the 18 set above.
        EXPECT_FALSE(g_mainFrame->ApplyPlayModeSettings(0, 5));
        EXPECT_EQ(int(unit->m_playMode), 5);
        EXPECT_EQ(unit->m_effectFile[0], 0);
        EXPECT_EQ(cgtest::MessageBoxes().size(), 1u);
        std::memcpy(g_programDir, saved, sizeof saved);
    });
    EXPECT_EQ(editortest::Launch(), 1);
}

TEST_F(FrameFlags, AboutShowsTheIniTextsInOneButton) {
    const struct {
        const char* ini;
        const char* title;
        const char* text;
    } rows[] = {
        {"[Zol_CG]\nOEM_Display_Text=演播室字幕\nOEM_Display_Title=关于本机\n", "关于本机", "演播室字幕"},
        {"", "关于Quib字幕系统", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title);
        // Written before each launch, so that every row is a fresh run of the editor with its own
        // ini. The empty ini checks the built-in title and an empty text.
        editortest::WriteText(Folder() / "Zol_CG.ini", row.ini);
        std::string caption, shownText;
        bool yes = false, no = true;
        // Posted so that this step returns at once; a sent command would stay inside the box and
        // hold up the step that has to find and close it.
        WhenShown({[] { ::PostMessageA(g_mainFrame->m_hWnd, WM_COMMAND, ID_APP_ABOUT_ZOLCG, 0); },
                   [&] {
                       HWND box = ::FindWindowA(nullptr, row.title);
                       ASSERT_NE(box, nullptr);
                       char text[300] = "";
                       ::GetWindowTextA(box, text, sizeof text);
                       caption = text;
                       yes = ::IsWindowVisible(::GetDlgItem(box, IDOK));
                       no = ::IsWindowVisible(::GetDlgItem(box, IDNO));
                       ::PostMessageA(box, WM_COMMAND, IDOK, 0);
                   }});
        EXPECT_EQ(editortest::Launch(), 1);
        EXPECT_EQ(caption, row.title);
        EXPECT_TRUE(yes);
        EXPECT_FALSE(no);
    }
}

TEST_F(FrameFlags, PlayMode207OpensTheHandwritingEditorAndOneUndoTakesItsStrokesBack) {
    HWND dialog = nullptr;
    // The points are given in the dialog's client coordinates and turned into screen ones for the
    // mouse calls. It needs the dialog handle, which the second step sets before its first press.
    auto press = [&](int button, int x, int y) {
        POINT p{x, y};
        ::ClientToScreen(dialog, &p);
        cgtest::MouseMove(p.x, p.y);
        cgtest::MouseButton(button, true, p.x, p.y);
        cgtest::MouseButton(button, false, p.x, p.y);
    };
    // The first step stays inside ApplyPlayModeSettings while the dialog is open, and the later
    // steps run from the dialog's own loop. The IDOK posted by the last one ends that loop, and
    // only then do the stroke checks go on.
    WhenShown({[] {
                   CTitleUnit* unit = AddSelectedText("手写");
                   unit->m_playMode = PM_HANDWRITING;
                   const int changes = g_mainFrame->ChangeCount();
                   EXPECT_TRUE(g_mainFrame->ApplyPlayModeSettings(0));  // runs the dialog's loop
                   unit = g_unitTable[0];
                   ASSERT_EQ(unit->m_strokeCount, 1);
                   ASSERT_EQ(unit->m_handwritingPointCount, 2);
                   // The presses of button 0 at x 200 and x 300 are the two points, and the press
                   // of button 1 adds none. Comparing the distance, 300 - 200 = 100, keeps the
                   // check free of any constant offset between dialog and stored coordinates.
                   EXPECT_EQ(unit->m_handPoints[0][1] - unit->m_handPoints[0][0], 100);
                   EXPECT_GT(g_mainFrame->ChangeCount(), changes);
                   Command(ID_EDIT_UNDO);
                   EXPECT_EQ(g_unitTable[0]->m_strokeCount, 0);
               },
               [&] {
                   dialog = ::FindWindowA(nullptr, "手写笔画");
                   ASSERT_NE(dialog, nullptr);
                   press(0, 200, 300);
               },
               [&] { press(0, 300, 300); },
               [&] { press(1, 300, 300); },
               [&] { ::PostMessageA(dialog, WM_COMMAND, IDOK, 0); }});
    EXPECT_EQ(editortest::Launch(), 1);
}

TEST_F(FrameFlags, KeyFrameCommandsNeedAnEditedUnitAndACurrentKeyFrame) {
    using editortest::StateOf;
    WhenShown([] {
        for (UINT id : {ID_PATH_ADD_POINT, ID_PATH_DELETE_POINT, ID_KEY_PREVIOUS, ID_PATH_TO_FRONT})
            EXPECT_EQ(StateOf(id).enabled, 0) << id;  // no key-frame unit
        auto* unit = new CTitleUnit(g_titleWnd, 300, 250, 400, 310, 0);
        unit->m_screen = g_currentScreen;
        unit->m_effectLength = 50;
        unit->m_keyFrameCount = 2;
        for (int i = 0; i < 2; ++i) {
            unit->InitKeyFrame(&unit->m_keyFrames[i]);
            unit->m_keyFrames[i].x = int16_t(200 + 200 * i);
            unit->m_keyFrames[i].y = 200;
            unit->m_keyFrames[i].scaleX = unit->m_keyFrames[i].scaleY = 1.0f;
            unit->m_keyFrames[i].alpha = 255;
            unit->m_keyFrames[i].layer = 0;
        }
        unit->Render(3);
        g_unitTable[g_unitCount++] = unit;
        // The tool is set before the unit is selected. The two asserts that follow make sure that
        // unit 0 is being edited and has a current key frame, as all the item states below depend
        // on both.
        g_mainFrame->SetTool(8);
        g_titleWnd->SelectUnit(0);
        ASSERT_EQ(g_titleWnd->KeyFrameUnit(), 0);
        ASSERT_GE(g_titleWnd->CurrentKeyFrame(), 0);
        EXPECT_EQ(StateOf(ID_PATH_ADD_POINT).enabled, 1);
        EXPECT_EQ(StateOf(ID_PATH_DELETE_POINT).enabled, 0);  // two key frames must stay
        EXPECT_EQ(StateOf(ID_KEY_DELETE).enabled, 0);
        // layer 0: up and to the front, not down
        EXPECT_EQ(StateOf(ID_PATH_TO_FRONT).enabled, 1);
        EXPECT_EQ(StateOf(ID_PATH_LAYER_DOWN).enabled, 0);
        Command(ID_PATH_LAYER_UP);
        const int k = g_titleWnd->CurrentKeyFrame();
        EXPECT_EQ(g_titleWnd->EditedKeyFrame(k).layer, 1);
        EXPECT_EQ(StateOf(ID_PATH_LAYER_DOWN).enabled, 1);
        Command(ID_PATH_TO_FRONT);
        // The front is a fixed layer number, 99999, and the back is 0. Up is disabled at the one
        // and down at the other, so the layer goes 0, 1, 99999 and back to 0 here.
        EXPECT_EQ(g_titleWnd->EditedKeyFrame(k).layer, 99999);
        EXPECT_EQ(StateOf(ID_PATH_LAYER_UP).enabled, 0);
        Command(ID_PATH_TO_BACK);
        EXPECT_EQ(g_titleWnd->EditedKeyFrame(k).layer, 0);
        // a third key frame lets one go again
        Command(ID_PATH_ADD_POINT);
        EXPECT_EQ(g_titleWnd->KeyFrameCount(), 3);
        EXPECT_EQ(StateOf(ID_PATH_DELETE_POINT).enabled, 0);  // the new one is not current yet
        g_titleWnd->ShowKeyFrameUnit(0, 1);                    // as a click on its marker does
        EXPECT_EQ(StateOf(ID_PATH_DELETE_POINT).enabled, 1);
        // Queued before the command, because the question is asked while the command is still
        // being handled.
        cgtest::QueueMessageBoxAnswer(IDOK);  // "确定删除吗?"
        Command(ID_PATH_DELETE_POINT);
        EXPECT_EQ(g_titleWnd->KeyFrameCount(), 2);
        g_mainFrame->SetTool(0);
    });
    EXPECT_EQ(editortest::Launch(), 1);
}

TEST_F(FrameFlags, SubStylesAndTransformModesSetTheToolsSubMode) {
    using editortest::StateOf;
    WhenShown([] {
        const struct {
            UINT id;
            int sub;
        } rows[] = {{ID_LINE_BEZIER, 3},  {ID_RECT_SUNKEN, 5},  {ID_CHORD_ARC, 2}, {ID_CIRCLE_4, 4},
                    {ID_POLYGON_SPACE, 1}, {ID_STAR_FILL_EDGE, 0}, {ID_KEY_BEGIN, 3}, {ID_TRANSFORM_DEFORM, 1},
                    {ID_TRANSFORM_RESIZE, 0}};
        // All the rows write the same g_toolSubMode, and values such as 3 and 0 occur for more
        // than one command, so the number and the check mark are tested right after each command,
        // before the next one overwrites them.
        for (const auto& row : rows) {
            Command(row.id);
            EXPECT_EQ(g_toolSubMode, row.sub) << row.id;
            EXPECT_EQ(StateOf(row.id).checked, 1) << row.id;
        }
    });
    EXPECT_EQ(editortest::Launch(), 1);
}

}  // namespace

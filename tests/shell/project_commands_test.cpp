// Saving a project from the running editor, and the importer's edit road that hands the
// saved title back to the host.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "app/import_entry.h"
#include "editor_run.h"
#include "model/title_files.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "resources/main_frame_ids.h"
#include "shell/shell_messages.h"

using namespace editortest;

namespace {

std::string WindowTitle(HWND hwnd) {
    char text[512] = "";
    ::GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

void PressCtrlS() {
    cgtest::KeyDown(VK_CONTROL);
    cgtest::PressKey('S');
    cgtest::KeyUp(VK_CONTROL);
}

using ProjectCommands = EditorTest;

// Ctrl+S on a new project asks for a name; the project is written there and named in the
// title, and the next Ctrl+S writes it without asking.
TEST_F(ProjectCommands, SaveOnANewProjectAsksForANameOnceAndTitlesTheWindow) {
    const fs::path project = Folder() / "show.lst";
    const std::string name = Typed("show.lst");
    WhenShown({[&] {
                   InitScreenRecord(&g_screenTable[0], 0);
                   ::SendMessageA(g_mainFrame->m_hWnd, WM_RECORD_UNDO, UNDO_UNIT_ADDED, 0);
                   g_unitTable[0] = new CTitleUnit(nullptr, &g_fontTemplate, 100, 100, 300, 150);
                   std::strcpy(g_unitTable[0]->m_text, "Hello");
                   g_unitCount = 1;
                   ::SendMessageA(g_mainFrame->m_hWnd, WM_MODEL_CHANGED, 4, 0);
                   EXPECT_EQ(g_mainFrame->ChangeCount(), 1);
                   cgtest::QueueFileDialogAnswer({"show.lst"});
                   PressCtrlS();
               },
               [&] {
                   ASSERT_EQ(cgtest::FileDialogs().size(), 1u);
                   EXPECT_TRUE(cgtest::FileDialogs()[0].save);
                   EXPECT_EQ(cgtest::FileDialogs()[0].initialName, "noname");
                   EXPECT_TRUE(fs::exists(project));
                   EXPECT_EQ(g_mainFrame->ChangeCount(), 0);
                   EXPECT_EQ(WindowTitle(g_mainFrame->m_hWnd), "Quib字幕 2.84   " + name);
                   EXPECT_STREQ(g_mainFrame->ProjectFileName(), name.c_str());
                   fs::remove(project);
                   PressCtrlS();
               },
               [&] {
                   EXPECT_EQ(cgtest::FileDialogs().size(), 1u);
                   EXPECT_TRUE(fs::exists(project));
               }});
    EXPECT_EQ(Launch(), 1);
    ASSERT_EQ(LoadProject(name.c_str()), 1);
    ASSERT_EQ(g_unitCount, 1);
    EXPECT_STREQ(g_unitTable[0]->m_text, "Hello");
}

// Save As by the name typed: ".LST" anywhere wins; ".ACG" writes the screen; a cancelled or
// unwritable save changes nothing.
TEST_F(ProjectCommands, SaveAsChoosesTheFileKindByName) {
    const fs::path both = Folder() / "old.lst.acg";
    const fs::path screen = Folder() / "scene.acg";
    WhenShown([&] {
        HWND frame = g_mainFrame->m_hWnd;
        InitScreenRecord(&g_screenTable[0], 0);
        g_unitTable[0] = new CTitleUnit(nullptr, &g_fontTemplate, 10, 10, 200, 60);
        std::strcpy(g_unitTable[0]->m_text, "A");
        g_unitCount = 1;
        cgtest::QueueFileDialogAnswer({});
        ::SendMessageA(frame, WM_COMMAND, ID_FILE_SAVE_AS, 0);
        EXPECT_STREQ(g_mainFrame->ProjectFileName(), "Noname.lst");

        cgtest::QueueFileDialogAnswer({"no such folder\\x.lst"});
        ::SendMessageA(frame, WM_COMMAND, ID_FILE_SAVE_AS, 0);
        EXPECT_STREQ(g_mainFrame->ProjectFileName(), "Noname.lst");

        cgtest::QueueFileDialogAnswer({"old.lst.acg"});
        ::SendMessageA(frame, WM_COMMAND, ID_FILE_SAVE_AS, 0);
        EXPECT_STREQ(g_mainFrame->ProjectFileName(), Typed("old.lst.acg").c_str());

        cgtest::QueueFileDialogAnswer({"scene.acg"});
        ::SendMessageA(frame, WM_COMMAND, ID_FILE_SAVE_AS, 0);
        EXPECT_STREQ(g_mainFrame->ProjectFileName(), Typed("old.lst.acg").c_str());
    });
    EXPECT_EQ(Launch(), 1);
    EXPECT_EQ(LoadProject(WindowsName(both).c_str()), 1);
    cgtest::ResetTitleModel();
    EXPECT_TRUE(LoadScreenFile(WindowsName(screen).c_str(), 0));
    EXPECT_EQ(g_unitCount, 1);
}

// The importer's edit request runs the same editor, without the card menu; a title saved as a
// project goes back to the host with its name and length. An edit closed without a save
// hands nothing back.
TEST_F(ProjectCommands, TheImportersEditRunsTheEditorAndHandsTheSavedTitleBack) {
    const fs::path project = Folder() / "new title.lst";
    std::vector<char> buffer(kImportSessionSize, 0);
    ImportPrefsRecord prefs{};
    prefs.buffer = buffer.data();
    ImportFileRecord record{};
    std::memcpy(record.path, kNewTitlePlaceholder, std::strlen(kNewTitlePlaceholder) + 1);
    record.file = INVALID_HANDLE_VALUE;

    WhenShown([&] {
        HMENU menu = ::GetMenu(g_mainFrame->m_hWnd);
        EXPECT_EQ(::GetMenuItemCount(menu), 7);
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            char text[64] = "";
            ::GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
            EXPECT_EQ(std::string(text).find("字幕卡"), std::string::npos);
        }
        EXPECT_EQ(g_hostCallback, nullptr);
        InitScreenRecord(&g_screenTable[0], 0);
        g_screenTable[0].wipeInLength = 50;
        g_unitTable[0] = new CTitleUnit(nullptr, &g_fontTemplate, 10, 10, 200, 60);
        g_unitCount = 1;
        cgtest::QueueFileDialogAnswer({"new title.lst"});
        ::SendMessageA(g_mainFrame->m_hWnd, WM_COMMAND, ID_FILE_SAVE_AS, 0);
    });
    EXPECT_EQ(ImportEdit(nullptr, &record, &prefs), IMPORT_FILE_CHANGED);
    const ImportSession* handed = reinterpret_cast<const ImportSession*>(buffer.data());
    std::string upper = Typed("new title.lst");
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(std::string(handed->path), upper);
    EXPECT_EQ(handed->frameCount, g_hostFrameCount);
    EXPECT_GT(handed->frameCount, 0);

    cgtest::ResetTitleModel();
    std::memcpy(record.path, kNewTitlePlaceholder, std::strlen(kNewTitlePlaceholder) + 1);
    WhenShown([] {});
    EXPECT_EQ(ImportEdit(nullptr, &record, &prefs), IMPORT_NEW_TITLE_NONE);
    g_importPrefs = nullptr;
}

}  // namespace

// The File menu of the running editor: New, Open, Save and Save As with its choice of file
// kind, the window title, the change counter, and the importer's edit road that hands the
// saved title back to the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

#include "app/import_entry.h"
#include "editor_run.h"
#include "model/title_files.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "playout/avi_play_page.h"
#include "playout/avi_writer.h"
#include "resources/main_frame_ids.h"
#include "shell/host_dialog.h"
#include "shell/project_commands.h"
#include "shell/shell_messages.h"

using namespace editortest;

namespace {

std::string WindowTitle(HWND hwnd) {
    char text[512] = "";
    ::GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

void PressCtrl(int key) {
    cgtest::KeyDown(VK_CONTROL);
    cgtest::PressKey(key);
    cgtest::KeyUp(VK_CONTROL);
}

void Command(UINT id) { ::SendMessageA(g_mainFrame->m_hWnd, WM_COMMAND, id, 0); }

// A text unit on a screen, made as the editor's own are: recorded, made, announced.
void AddText(int screen, const char* text, int x = 100, int y = 100) {
    if (screen >= g_screenCount) InitScreenRecord(&g_screenTable[screen], 0);
    if (g_mainFrame) ::SendMessageA(g_mainFrame->m_hWnd, WM_RECORD_UNDO, UNDO_UNIT_ADDED, LPARAM(g_unitCount));
    CTitleUnit* unit = new CTitleUnit(nullptr, &g_fontTemplate, x, y, x + 200, y + 50);
    std::strcpy(unit->m_text, text);
    unit->m_screen = screen;
    g_unitTable[g_unitCount++] = unit;
    ComputeScreenCount();
    if (g_mainFrame) ::SendMessageA(g_mainFrame->m_hWnd, WM_MODEL_CHANGED, 4, 0);
}

std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// The boxes shown since the last clear, by their texts.
std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const cgtest::MessageBoxRecord& box : cgtest::MessageBoxes()) texts.push_back(box.text);
    return texts;
}

// What a written file is by its header: 'p' a project, 's' an animation title file.
char KindOfFile(const fs::path& path) {
    ScreenFileHeader header{};
    std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(&header), sizeof header);
    if (IsScreenFileHeader(header)) return 's';
    return TitleSignatureMatches(header.signature) ? 'p' : '?';
}

class ProjectCommands : public EditorTest {
protected:
    // An empty folder of the test's own, current while the editor runs.
    fs::path Fresh(const char* name) {
        const fs::path folder = Folder() / name;
        std::error_code ec;
        fs::remove_all(folder, ec);
        fs::create_directories(folder);
        SetCurrentDirectoryA(WindowsName(folder).c_str());
        return folder;
    }
};

// Ctrl+S on a new project asks for a name; the project is written there and named in the
// title after the configured title, and the next Ctrl+S writes it without asking.
TEST_F(ProjectCommands, SaveOnANewProjectAsksForANameOnceAndTitlesTheWindow) {
    const fs::path project = Folder() / "show.lst";
    const std::string name = Typed("show.lst");
    WriteText(Folder() / "Zol_CG.ini", "[Zol_CG]\nOEM_FrameWnd_Title=Studio Titles\n");
    WhenShown({[&] {
                   AddText(0, "Hello");
                   EXPECT_EQ(g_mainFrame->ChangeCount(), 1);
                   cgtest::QueueFileDialogAnswer({"show.lst"});
                   PressCtrl('S');
               },
               [&] {
                   ASSERT_EQ(cgtest::FileDialogs().size(), 1u);
                   EXPECT_TRUE(cgtest::FileDialogs()[0].save);
                   EXPECT_EQ(cgtest::FileDialogs()[0].initialName, "noname");
                   EXPECT_TRUE(fs::exists(project));
                   EXPECT_EQ(g_mainFrame->ChangeCount(), 0);
                   EXPECT_EQ(WindowTitle(g_mainFrame->m_hWnd), "Studio Titles   " + name);
                   EXPECT_STREQ(g_mainFrame->ProjectFileName(), name.c_str());
                   fs::remove(project);
                   PressCtrl('S');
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

// A save that cannot be written says so, and the changes are still counted; the title keeps
// the name of the file that was last written.
TEST_F(ProjectCommands, ASaveThatFailsSaysSoAndKeepsTheChanges) {
    const fs::path folder = Fresh("failing save");
    const fs::path inner = folder / "inner";
    fs::create_directories(inner);
    WhenShown([&] {
        AddText(0, "A");
        cgtest::QueueFileDialogAnswer({"inner\\show.lst"});
        Command(ID_FILE_SAVE);
        const std::string title = WindowTitle(g_mainFrame->m_hWnd);
        ASSERT_EQ(g_mainFrame->ChangeCount(), 0);
        AddText(0, "B");
        fs::remove_all(inner);  // the folder went away under the project
        cgtest::ClearMessageBoxes();
        Command(ID_FILE_SAVE);
        ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
        EXPECT_EQ(cgtest::MessageBoxes()[0].text, "工程存盘失败，文件未能写出：\n" + Typed("failing save\\inner\\show.lst"));
        EXPECT_EQ(g_mainFrame->ChangeCount(), 1);
        EXPECT_EQ(WindowTitle(g_mainFrame->m_hWnd), title);
        // Save As into a folder that does not exist keeps the old name as well
        cgtest::ClearMessageBoxes();
        cgtest::QueueFileDialogAnswer({"no such folder\\x.lst"});
        Command(ID_FILE_SAVE_AS);
        EXPECT_EQ(cgtest::MessageBoxes().size(), 1u);
        EXPECT_STREQ(g_mainFrame->ProjectFileName(), Typed("failing save\\inner\\show.lst").c_str());
        EXPECT_EQ(g_mainFrame->ChangeCount(), 1);
    });
    EXPECT_EQ(Launch(), 1);
}

// Save As decides by the type chosen and the name typed, in a fixed order; what appears in
// the folder is what was written. Kinds nothing writes are left alone without a word.
TEST_F(ProjectCommands, SaveAsWritesTheKindTheTypeAndTheNameChoose) {
    struct Case {
        DWORD type;
        const char* name;
        const char* written;  // the file that appears (or the start of each name the maker writes), or null
        char kind;            // 'p' project, 's' screen file, 'm' a maker's output
    };
    const Case cases[] = {
        {1, "show.lst", "show.lst", 'p'},
        {1, "Mixed Case.Lst", "Mixed Case.Lst", 'p'},  // written as typed, not upper-cased
        {1, "old.lst.acg", "old.lst.acg", 'p'},        // ".LST" is tested first
        {8, "scene.acg", "scene.acg", 's'},
        {1, "Scene.ACG", "Scene.ACG", 's'},
        {7, "x.lst", "x0", 'm'},  // a TGA sequence whatever the name
        {1, "clip.tga", "clip.tga", 'm'},
        {3, "clip.bmp", "clip.bmp", 'm'},
        {5, "clip.avi", "clip", 'm'},
        {1, "title.dpt", "title", 'm'},
        {1, "video.rvd", "video", 'm'},
        {1, "crawl.vic", nullptr, 0},
        {8, "notes.txt", nullptr, 0},
    };
    WhenShown([&] {
        AddText(0, "A");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const fs::path folder = Fresh("save as");
            const std::string before = g_mainFrame->ProjectFileName();
            const int changes = g_mainFrame->ChangeCount();
            cgtest::ClearMessageBoxes();
            cgtest::QueueFileDialogAnswer({c.name}, c.type);
            Command(ID_FILE_SAVE_AS);
            const std::set<std::string> files = FilesIn(folder);
            EXPECT_TRUE(cgtest::MessageBoxes().empty());
            if (!c.written) {
                EXPECT_TRUE(files.empty());
            } else if (c.kind == 'm') {
                ASSERT_FALSE(files.empty());
                for (const std::string& f : files) EXPECT_EQ(f.rfind(c.written, 0), 0u) << f;
            } else {
                EXPECT_EQ(files, std::set<std::string>{c.written});
                EXPECT_EQ(KindOfFile(folder / c.written), c.kind);
            }
            if (c.kind == 'p') {
                EXPECT_STREQ(g_mainFrame->ProjectFileName(), Typed(std::string("save as\\") + c.name).c_str());
                EXPECT_EQ(g_mainFrame->ChangeCount(), 0);
            } else {
                EXPECT_EQ(g_mainFrame->ProjectFileName(), before);
                EXPECT_EQ(g_mainFrame->ChangeCount(), changes);
            }
            AddText(0, "more");  // a change for the next case to keep or clear
        }
        // a cancelled dialog changes nothing
        const fs::path folder = Fresh("save as");
        cgtest::ClearMessageBoxes();
        cgtest::QueueFileDialogAnswer({});
        Command(ID_FILE_SAVE_AS);
        EXPECT_TRUE(FilesIn(folder).empty());
        EXPECT_TRUE(cgtest::MessageBoxes().empty());
    });
    EXPECT_EQ(Launch(), 1);
}

// The types offered: hosted, the list ends with every file; without a host the tail follows
// the screen's kind, and a karaoke screen is offered no animation title type, yet a name typed
// with ".acg" is written as one.
TEST_F(ProjectCommands, TheTypesOfferedFollowTheHostAndTheScreenKind) {
    const std::string types =
        "Title Files  (*.lst)|*.lst|Targa Files(32 bits)(*.tga)|*.tga|Bmp Files(24 bits)(*.bmp)|*.bmp|"
        "Bmp Files(32 bits)(*.bmp)|*.bmp|Avi Files(24 bits)(*.avi)|*.avi|Avi Files(32 bits)(*.avi)|*.avi|"
        "Targa Sequence Files(32 bits)(*.tga)|*.tga|";
    const struct {
        int kind;
        std::string tail;
    } standalone[] = {
        {0, "Animation Title Files  (*.acg)|*.acg|All Files (*.*)|*.*|"},
        {1, "Noneditable Crawl Files(*.vic)|*.vic|Animation Title Files  (*.acg)|*.acg|All Files (*.*)|*.*|"},
        {2, "Noneditable Scroll Files(*.vis)|*.vis|Animation Title Files  (*.acg)|*.acg|All Files (*.*)|*.*|"},
        {3, "Animation Title Files  (*.acg)|*.acg|All Files (*.*)|*.*|"},
        {5, ""},
    };
    const fs::path folder = Fresh("types");
    WhenShown([&] {
        AddText(0, "K");
        cgtest::QueueFileDialogAnswer({});
        Command(ID_FILE_SAVE_AS);
        ASSERT_EQ(cgtest::FileDialogs().size(), 1u);
        EXPECT_EQ(cgtest::FileDialogs()[0].filter, types + "All Files (*.*)|*.*|");
        CHostDialog* host = g_hostDialog;
        g_hostDialog = nullptr;  // as when no host started the editor
        for (const auto& s : standalone) {
            SCOPED_TRACE(s.kind);
            g_screenTable[0].kind = s.kind;
            g_mainFrame->ShowScreen(0, 0);
            cgtest::ClearCommonDialogs();
            if (s.kind == 5)
                cgtest::QueueFileDialogAnswer({"karaoke.acg"});
            else
                cgtest::QueueFileDialogAnswer({});
            Command(ID_FILE_SAVE_AS);
            ASSERT_EQ(cgtest::FileDialogs().size(), 1u);
            EXPECT_EQ(cgtest::FileDialogs()[0].filter, types + s.tail);
        }
        g_hostDialog = host;
    });
    EXPECT_EQ(Launch(), 1);
    cgtest::ResetTitleModel();
    ASSERT_TRUE(LoadScreenFile(WindowsName(folder / "karaoke.acg").c_str(), 0));
    EXPECT_EQ(g_screenTable[0].kind, 5);
}

// New asks about unsaved changes: Cancel keeps everything, Yes saves first, and a save that is
// not made (its dialog cancelled) keeps everything too; No empties the project and names it
// "Noname.lst" again.
TEST_F(ProjectCommands, NewAsksAboutChangesAndEmptiesTheProject) {
    const fs::path folder = Fresh("new");
    WhenShown([&] {
        HWND frame = g_mainFrame->m_hWnd;
        AddText(0, "A");
        AddText(1, "B");
        cgtest::QueueFileDialogAnswer({"kept.lst"});
        Command(ID_FILE_SAVE);
        AddText(1, "C");
        g_mainFrame->SwitchScreen(0, 1);
        const std::string title = WindowTitle(frame);

        cgtest::ClearMessageBoxes();
        cgtest::QueueMessageBoxAnswer(IDCANCEL);
        Command(ID_FILE_NEW);
        ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
        const cgtest::MessageBoxRecord& box = cgtest::MessageBoxes()[0];
        EXPECT_EQ(box.text, "工程是否存盘？");
        EXPECT_EQ(box.caption, "新建工程");
        EXPECT_EQ(box.buttons, UINT(MB_YESNOCANCEL));
        EXPECT_EQ(box.icon, UINT(MB_ICONQUESTION));
        EXPECT_EQ(g_unitCount, 3);
        EXPECT_EQ(g_currentScreen, 1);
        EXPECT_EQ(g_mainFrame->ChangeCount(), 1);
        EXPECT_EQ(WindowTitle(frame), title);

        cgtest::QueueMessageBoxAnswer(IDYES);  // the named project is written, then emptied
        Command(ID_FILE_NEW);
        EXPECT_EQ(g_unitCount, 0);
        EXPECT_EQ(g_mainFrame->ChangeCount(), 0);
        cgtest::ClearMessageBoxes();
        Command(ID_FILE_NEW);  // nothing to lose: no question
        EXPECT_TRUE(cgtest::MessageBoxes().empty());

        AddText(0, "D");
        cgtest::QueueMessageBoxAnswer(IDYES);
        cgtest::QueueFileDialogAnswer({});  // the unnamed project's save is cancelled
        Command(ID_FILE_NEW);
        EXPECT_EQ(cgtest::MessageBoxes().size(), 1u);
        EXPECT_EQ(g_unitCount, 1);
        EXPECT_EQ(g_mainFrame->ChangeCount(), 1);

        cgtest::QueueMessageBoxAnswer(IDNO);
        Command(ID_FILE_NEW);
        EXPECT_EQ(g_unitCount, 0);
        EXPECT_EQ(g_screenCount, 1);  // the strip counts one screen without units
        EXPECT_EQ(g_currentScreen, 0);
        EXPECT_EQ(g_selectedUnit, -1);
        EXPECT_EQ(g_mainFrame->ChangeCount(), 0);
        EXPECT_STREQ(g_mainFrame->ProjectFileName(), "Noname.lst");
        EXPECT_EQ(WindowTitle(frame), "Quib字幕 2.84   Noname.lst");
        for (const ScreenRecord& screen : g_screenTable) EXPECT_EQ(screen.kind, 0);
    });
    EXPECT_EQ(Launch(), 1);
    ASSERT_EQ(LoadProject(WindowsName(folder / "kept.lst").c_str()), 1);
    EXPECT_EQ(g_unitCount, 3);
}

// Open by extension: a project replaces the model and names the title, keeping the case the
// operator gave; an animation title file becomes a new screen after the last one in use and is
// shown; a clip goes to the AVI play page; a DXF drawing's polylines become line units; the
// kinds the editor cannot open yet say so and change nothing.
TEST_F(ProjectCommands, OpenChoosesByTheExtension) {
    const fs::path folder = Fresh("open");
    WriteText(folder / "logo.bmp", "x");
    WriteText(folder / "plan.dxf", "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nPOLYLINE\r\n0\r\nVERTEX\r\n10\r\n5\r\n20\r\n5\r\n"
                                   "0\r\nVERTEX\r\n10\r\n50\r\n20\r\n5\r\n0\r\nSEQEND\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n");
    {
        VTavi avi;  // 25 frames of 64 x 48
        ASSERT_TRUE(avi.OpenWrite(WindowsName(folder / "clip.avi").c_str(), 64, 48, 24, 25));
        const std::vector<uint8_t> rows(64 * 48 * 3, 90);
        for (int i = 0; i < 25; ++i) ASSERT_TRUE(avi.WriteFrame(i, rows.data()));
        avi.Close();
    }
    WhenShown([&] {
        HWND frame = g_mainFrame->m_hWnd;
        AddText(0, "P0");
        AddText(1, "P1");
        ASSERT_TRUE(SaveProject(WindowsName(folder / "Two Screens.Lst").c_str()));
        g_screenTable[1].kind = 4;
        ASSERT_TRUE(SaveScreenFile(WindowsName(folder / "scene.acg").c_str(), 1));
        cgtest::QueueMessageBoxAnswer(IDNO);
        Command(ID_FILE_NEW);
        AddText(0, "old");
        // unsaved changes: Cancel keeps them, No lets the project go
        cgtest::ClearMessageBoxes();
        cgtest::QueueMessageBoxAnswer(IDCANCEL);
        cgtest::QueueFileDialogAnswer({"Two Screens.Lst"});
        Command(ID_FILE_OPEN);
        ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
        EXPECT_EQ(cgtest::MessageBoxes()[0].text, "工程是否存盘？");
        EXPECT_EQ(cgtest::MessageBoxes()[0].caption, "打开工程");
        EXPECT_EQ(g_unitCount, 1);
        cgtest::ClearCommonDialogs();
        cgtest::QueueMessageBoxAnswer(IDNO);
        cgtest::QueueFileDialogAnswer({"Two Screens.Lst"});
        Command(ID_FILE_OPEN);
        ASSERT_EQ(cgtest::FileDialogs().size(), 1u);
        EXPECT_FALSE(cgtest::FileDialogs()[0].save);
        EXPECT_EQ(cgtest::FileDialogs()[0].filter,
                  "Title Files  (*.lst)|*.lst|Animation Title Files  (*.acg)|*.acg|"
                  "Image Files(*.bmp;*.tga;*.jpg; *.wmf)|*.bmp; *.tga; *.jpg; *.wmf|AVI Files (*.avi)|*.avi|"
                  "All Files (*.*)|*.*|");
        const std::string project = Typed("open\\Two Screens.Lst");
        EXPECT_STREQ(g_mainFrame->ProjectFileName(), project.c_str());
        EXPECT_EQ(WindowTitle(frame), "Quib字幕 2.84   " + project);
        ASSERT_EQ(g_unitCount, 2);
        EXPECT_STREQ(g_unitTable[0]->m_text, "P0");
        EXPECT_EQ(g_mainFrame->ChangeCount(), 0);
        EXPECT_EQ(g_currentScreen, 0);

        cgtest::QueueFileDialogAnswer({"scene.acg"});
        Command(ID_FILE_OPEN);
        ASSERT_EQ(g_unitCount, 3);
        EXPECT_EQ(g_unitTable[2]->m_screen, 2);
        EXPECT_EQ(g_currentScreen, 2);
        EXPECT_EQ(g_currentScreenKind, 4);
        EXPECT_EQ(g_screenCount, 3);
        EXPECT_EQ(g_mainFrame->ChangeCount(), 1);  // the project gained a screen
        EXPECT_EQ(g_mainFrame->ModeButton(4).IsWindowVisible(), TRUE);  // the animation layout
        EXPECT_STREQ(g_mainFrame->ProjectFileName(), project.c_str());

        // a clip plays in the AVI play page, shown in the bottom strip, over the title window
        cgtest::ClearMessageBoxes();
        cgtest::QueueFileDialogAnswer({"clip.avi"});
        Command(ID_FILE_OPEN);
        EXPECT_TRUE(cgtest::MessageBoxes().empty());
        EXPECT_EQ(g_mainFrame->PageHost().CurrentIndex(), 4);
        auto* page = dynamic_cast<VTaviplaypage*>(g_mainFrame->PageHost().Page(4));
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->m_mediaWindow, nullptr);
        EXPECT_EQ(::GetParent(page->m_mediaWindow), ::GetDlgItem(frame, IDC_TITLE_WND));
        EXPECT_NE(std::string(page->m_text).find("25"), std::string::npos) << page->m_text;

        for (const char* other : {"logo.bmp", "plan.dxf"}) {
            cgtest::QueueFileDialogAnswer({other});
            Command(ID_FILE_OPEN);
        }
        // a picture cannot be opened yet; a drawing's polyline becomes a line unit
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"暂不能打开此类文件：\n" + Typed("open\\logo.bmp")}));
        ASSERT_EQ(g_unitCount, 4);
        EXPECT_EQ(g_unitTable[3]->m_kind, 12);
        g_mainFrame->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
        EXPECT_EQ(g_unitCount, 3);
        EXPECT_EQ(g_currentScreen, 2);
        cgtest::QueueFileDialogAnswer({});
        Command(ID_FILE_OPEN);
        EXPECT_EQ(g_unitCount, 3);
    });
    EXPECT_EQ(Launch(), 1);
}

// The extension tests read an upper-cased copy whose double-byte characters stay whole; the
// names of a DPS clip's sequence are built at any length and keep the operator's case.
TEST(ProjectNames, UpperCopiesAndDpsSequenceNames) {
    using namespace projectnames;
    // "\xB0\x61" is one character whose second byte reads as 'a'
    EXPECT_EQ(UpperCopy("c:\\\xB0\x61.lst"), "C:\\\xB0\x61.LST");
    EXPECT_TRUE(Holds(UpperCopy("c:\\old.lst.acg"), ".LST"));
    const struct {
        const char* path;
        const char* base;
        const char* video;
    } cases[] = {
        {"P:\\TGA\\CLIP.TGA", "P:\\TGA\\CLIP.DPS\\CLIP.TGA", "P:\\DPS\\CLIP.DPS"},
        {"p:\\tga\\Clip.tga", "p:\\tga\\Clip.DPS\\Clip.tga", "P:\\DPS\\Clip.DPS"},
        {"P:\\TGA\\CLIP", "P:\\TGA\\CLIP.DPS\\CLIP", "P:\\DPS\\CLIP"},
        {"P:\\TGA\\A.B.TGA", "P:\\TGA\\A.DPS\\A.B.TGA", "P:\\DPS\\A.B.DPS"},
        {"P:\\OTHER\\X.TGA", "P:\\OTHER\\X.DPS\\X.TGA", "P:\\OTHER\\X.DPS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const DpsNames names = DpsSequenceNames(c.path);
        EXPECT_EQ(names.sequenceBase, c.base);
        EXPECT_EQ(names.video, c.video);
    }
    const std::string longPath = "P:\\TGA\\" + std::string(600, 'n') + ".TGA";
    EXPECT_EQ(DpsSequenceNames(longPath).sequenceBase,
              "P:\\TGA\\" + std::string(600, 'n') + ".DPS\\" + std::string(600, 'n') + ".TGA");
    EXPECT_EQ(NameRefusal("C:\\A.LST", 255), "");
    EXPECT_EQ(NameRefusal(std::string(256, 'a'), 255), "文件名太长");
    EXPECT_EQ(NameRefusal("C:\\\xFF\xFF.LST", 255), "文件名含有无法识别的字符");
    EXPECT_EQ(NameRefusal("C:\\A?.LST", 255), "文件名含有无法识别的字符");
}

// The importer's edit request runs the same editor, without the card menu; a title saved as a
// project goes back to the host with its name as typed and its length in frames. An edit
// closed without a save hands nothing back.
TEST_F(ProjectCommands, TheImportersEditRunsTheEditorAndHandsTheSavedTitleBack) {
    std::vector<char> buffer(kImportSessionSize, 0);
    ImportPrefsRecord prefs{};
    prefs.buffer = buffer.data();
    ImportFileRecord record{};
    std::memcpy(record.path, kNewTitlePlaceholder, std::strlen(kNewTitlePlaceholder) + 1);
    record.file = INVALID_HANDLE_VALUE;

    int expectedFrames = -1;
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
        expectedFrames = int((int64_t(GetScreenPlayTime(0)) * 25 + 499) / 1000);
        cgtest::QueueFileDialogAnswer({"New Title.lst"});
        ::SendMessageA(g_mainFrame->m_hWnd, WM_COMMAND, ID_FILE_SAVE_AS, 0);
    });
    EXPECT_EQ(ImportEdit(nullptr, &record, &prefs), IMPORT_FILE_CHANGED);
    const ImportSession* handed = reinterpret_cast<const ImportSession*>(buffer.data());
    EXPECT_EQ(std::string(handed->path), Typed("New Title.lst"));
    EXPECT_EQ(handed->frameCount, expectedFrames);
    EXPECT_GT(handed->frameCount, 0);

    cgtest::ResetTitleModel();
    std::memcpy(record.path, kNewTitlePlaceholder, std::strlen(kNewTitlePlaceholder) + 1);
    WhenShown([] {});
    EXPECT_EQ(ImportEdit(nullptr, &record, &prefs), IMPORT_NEW_TITLE_NONE);
    g_importPrefs = nullptr;
}

}  // namespace

// A project's road through the editor on the null display, all through the message queue, and
// the files it refuses on the way: damaged, cut, hostile, not files at all, or named with
// what the code page cannot hold. A refused file changes nothing the operator had.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "editor_run.h"
#include "model/title_files.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/commctrl.h"
#include "resources/main_frame_ids.h"
#include "shell/shell_messages.h"

using namespace editortest;

namespace {

void PressCtrl(int key) {
    cgtest::KeyDown(VK_CONTROL);
    cgtest::PressKey(key);
    cgtest::KeyUp(VK_CONTROL);
}

std::string WindowTitle(HWND hwnd) {
    char text[512] = "";
    ::GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

// The title window's pixels inside a rectangle of the scene (the view is not scrolled).
std::vector<uint32_t> Inside(const RECT& r) {
    int w = 0, h = 0;
    const std::vector<uint32_t> all =
        cgtest::WindowPixels(::GetDlgItem(g_mainFrame->m_hWnd, IDC_TITLE_WND), &w, &h);
    std::vector<uint32_t> part;
    for (int y = r.top; y <= r.bottom && y < h; ++y)
        for (int x = r.left; x <= r.right && x < w; ++x) part.push_back(all[size_t(y) * w + x] & 0xFFFFFF);
    return part;
}

int Ink(const std::vector<uint32_t>& pixels) {
    int ink = 0;
    for (uint32_t p : pixels) ink += p != pixels.front();
    return ink;
}

using ProjectRoad = EditorTest;

// New, a text unit typed in, Save As a project, New again (the window is empty), and Open it
// back through the dialog: the title window shows the unit as it did.
TEST_F(ProjectRoad, ATypedUnitSavedAsAProjectComesBackThroughOpen) {
    const POINT click{200, 150};
    RECT unitRect{};
    std::vector<uint32_t> typed;
    WhenShown({[&] {
                   PressCtrl('N');  // nothing to save yet: no question
               },
               [&] {
                   EXPECT_TRUE(cgtest::MessageBoxes().empty());
                   HWND bar = g_mainFrame->UnitToolBar()->m_hWnd;
                   RECT button;
                   const int text = int(::SendMessageA(bar, TB_COMMANDTOINDEX, ID_TOOL_TEXT, 0));
                   ::SendMessageA(bar, TB_GETITEMRECT, WPARAM(text), reinterpret_cast<LPARAM>(&button));
                   cgtest::Click(bar, (button.left + button.right) / 2, (button.top + button.bottom) / 2);
               },
               [&] { cgtest::Click(::GetDlgItem(g_mainFrame->m_hWnd, IDC_TITLE_WND), click.x, click.y); },
               [&] {
                   cgtest::TypeText("Hello");
                   cgtest::PressKey(VK_RETURN);
               },
               [&] {
                   // Enter opened the box of the next line, which the save takes as it is
                   ASSERT_GE(g_unitCount, 1);
                   EXPECT_STREQ(g_unitTable[0]->m_text, "Hello");
                   EXPECT_GE(g_mainFrame->ChangeCount(), 1);
                   unitRect = g_unitTable[0]->m_rect;
                   typed = Inside(unitRect);
                   EXPECT_GT(Ink(typed), 50);
                   cgtest::QueueFileDialogAnswer({"back.lst"}, 1);
                   ::PostMessageA(g_mainFrame->m_hWnd, WM_COMMAND, ID_FILE_SAVE_AS, 0);
               },
               [&] {
                   EXPECT_EQ(g_unitCount, 1);
                   EXPECT_EQ(g_mainFrame->ChangeCount(), 0);
                   EXPECT_EQ(WindowTitle(g_mainFrame->m_hWnd), "Quib字幕 2.84   " + Typed("back.lst"));
                   PressCtrl('N');
               },
               [&] {
                   EXPECT_TRUE(cgtest::MessageBoxes().empty());
                   EXPECT_EQ(g_unitCount, 0);
                   EXPECT_EQ(WindowTitle(g_mainFrame->m_hWnd), "Quib字幕 2.84   Noname.lst");
                   EXPECT_EQ(Ink(Inside(unitRect)), 0);
                   cgtest::QueueFileDialogAnswer({"back.lst"});
                   PressCtrl('O');
               },
               [&] {
                   ASSERT_EQ(g_unitCount, 1);
                   EXPECT_STREQ(g_unitTable[0]->m_text, "Hello");
                   EXPECT_EQ(WindowTitle(g_mainFrame->m_hWnd), "Quib字幕 2.84   " + Typed("back.lst"));
                   EXPECT_EQ(Inside(unitRect), typed);
               }});
    EXPECT_EQ(Launch(), 1);
    EXPECT_EQ(cgtest::FileDialogs().size(), 2u);
}

class RefusedFiles : public EditorTest {
protected:
    // What the operator has when a file is refused: two units on two screens, the second
    // shown, a named project with one change since its save.
    void MakeHeldProject() {
        for (int screen = 0; screen < 2; ++screen) {
            InitScreenRecord(&g_screenTable[screen], 0);
            CTitleUnit* unit = new CTitleUnit(nullptr, &g_fontTemplate, 100, 100, 300, 150);
            std::strcpy(unit->m_text, screen == 0 ? "zero" : "one");
            unit->m_screen = screen;
            g_unitTable[g_unitCount++] = unit;
        }
        ComputeScreenCount();
        cgtest::QueueFileDialogAnswer({"held.lst"});
        ::SendMessageA(g_mainFrame->m_hWnd, WM_COMMAND, ID_FILE_SAVE_AS, 0);
        ::SendMessageA(g_mainFrame->m_hWnd, WM_RECORD_UNDO, UNDO_UNIT_CHANGED, 1);
        ::SendMessageA(g_mainFrame->m_hWnd, WM_MODEL_CHANGED, 1, 0);
        g_mainFrame->SwitchScreen(0, 1);
        m_title = WindowTitle(g_mainFrame->m_hWnd);
    }
    void ExpectHeldProject() {
        ASSERT_EQ(g_unitCount, 2);
        EXPECT_STREQ(g_unitTable[0]->m_text, "zero");
        EXPECT_STREQ(g_unitTable[1]->m_text, "one");
        EXPECT_EQ(g_screenCount, 2);
        EXPECT_EQ(g_currentScreen, 1);
        EXPECT_EQ(g_mainFrame->ChangeCount(), 1);
        EXPECT_STREQ(g_mainFrame->ProjectFileName(), Typed("held.lst").c_str());
        EXPECT_EQ(WindowTitle(g_mainFrame->m_hWnd), m_title);
    }
    static void Write(const fs::path& path, const std::vector<char>& bytes) {
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    static std::vector<char> Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    }
    std::string m_title;
};

// Each file is refused with one message that names it and says why; the project, its name,
// its change counter and the shown screen stay as they were.
TEST_F(RefusedFiles, DamagedHostileAndSpecialFilesChangeNothing) {
    const fs::path folder = Folder();
    WhenShown([&] {
        MakeHeldProject();
        ASSERT_TRUE(SaveScreenFile(WindowsName(folder / "good.acg").c_str(), 0));
        const std::vector<char> project = Read(folder / "held.lst");
        const std::vector<char> screen = Read(folder / "good.acg");
        ASSERT_GT(project.size(), 1000u);
        Write(folder / "cut.lst", std::vector<char>(project.begin(), project.begin() + project.size() / 2));
        Write(folder / "text.lst", {'h', 'e', 'l', 'l', 'o'});
        Write(folder / "cut.acg", std::vector<char>(screen.begin(), screen.begin() + 600));
        Write(folder / "empty.acg", {});
        std::vector<char> hostile = screen;
        // the unit count after the header, the screen count and the screen record
        const size_t units = sizeof(ScreenFileHeader) + 4 + sizeof(ScreenRecord);
        ASSERT_GT(hostile.size(), units + 4);
        const uint32_t huge = 0x7FFFFFFF;
        std::memcpy(hostile.data() + units, &huge, 4);
        Write(folder / "hostile.acg", hostile);
        std::error_code ec;
        fs::remove(folder / "pipe.lst", ec);
        ASSERT_EQ(mkfifo((folder / "pipe.lst").c_str(), 0600), 0);

        const struct {
            const char* name;
            const char* why;
        } cases[] = {
            {"cut.lst", "文件已损坏或不完整，未能读入：\n"}, {"text.lst", "不是字幕工程文件：\n"},
            {"cut.acg", "文件已损坏或不完整，未能读入：\n"}, {"empty.acg", "不是动画字幕文件：\n"},
            {"hostile.acg", "文件已损坏或不完整，未能读入：\n"}, {"pipe.lst", "无法打开文件：\n"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            cgtest::ClearMessageBoxes();
            const bool project = std::strstr(c.name, ".lst") != nullptr;
            if (project) cgtest::QueueMessageBoxAnswer(IDNO);  // the changes need not be saved
            cgtest::QueueFileDialogAnswer({c.name});
            ::SendMessageA(g_mainFrame->m_hWnd, WM_COMMAND, ID_FILE_OPEN, 0);
            ASSERT_EQ(cgtest::MessageBoxes().size(), project ? 2u : 1u);
            EXPECT_EQ(cgtest::MessageBoxes().back().text, c.why + Typed(c.name));
            ExpectHeldProject();
        }

        // the host's file: a folder or a pipe in its place, a name the code page cannot hold
        fs::create_directories(folder / "folder.lst");
        const struct {
            std::string path;
            std::string message;
        } hostCases[] = {
            {Typed("folder.lst"), "无法打开文件：\n" + Typed("folder.lst")},
            {Typed("pipe.lst"), "无法打开文件：\n" + Typed("pipe.lst")},
            {Typed("\xFF\xFF.acg"), "文件名含有无法识别的字符：\n" + Typed("\xFF\xFF.acg")},
        };
        g_hostNewTitle = 0;
        for (const auto& c : hostCases) {
            SCOPED_TRACE(c.path);
            cgtest::ClearMessageBoxes();
            std::strcpy(g_hostFilePath, c.path.c_str());
            ::SendMessageA(g_mainFrame->m_hWnd, WM_OPEN_HOST_FILE, 0, 0);
            ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
            EXPECT_EQ(cgtest::MessageBoxes()[0].text, c.message);
            ExpectHeldProject();
        }
        g_hostNewTitle = 1;

        // Save As to a name the code page cannot hold, or too long for the project's name
        for (const std::string& name : {std::string("bad\xFF\xFF.lst"), std::string(300, 'n') + ".lst"}) {
            cgtest::ClearMessageBoxes();
            cgtest::QueueFileDialogAnswer({name});
            ::SendMessageA(g_mainFrame->m_hWnd, WM_COMMAND, ID_FILE_SAVE_AS, 0);
            ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
            ExpectHeldProject();
        }
        fs::remove(folder / "pipe.lst", ec);
    });
    EXPECT_EQ(Launch(), 1);
}

// A project with all 300 screens in use takes no further screen file.
TEST_F(RefusedFiles, AFullScreenTableTakesNoScreenFile) {
    WhenShown([&] {
        InitScreenRecord(&g_screenTable[0], 0);
        CTitleUnit* unit = new CTitleUnit(nullptr, &g_fontTemplate, 100, 100, 300, 150);
        std::strcpy(unit->m_text, "last");
        g_unitTable[g_unitCount++] = unit;
        ASSERT_TRUE(SaveScreenFile(Typed("one.acg").c_str(), 0));
        unit->m_screen = kMaxScreens - 1;
        ComputeScreenCount();
        ASSERT_EQ(g_screenCount, kMaxScreens);
        cgtest::ClearMessageBoxes();
        cgtest::QueueFileDialogAnswer({"one.acg"});
        ::SendMessageA(g_mainFrame->m_hWnd, WM_COMMAND, ID_FILE_OPEN, 0);
        ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
        EXPECT_EQ(cgtest::MessageBoxes()[0].text, "工程的 300 屏都已用，不能再加入：\n" + Typed("one.acg"));
        EXPECT_EQ(g_unitCount, 1);
    });
    EXPECT_EQ(Launch(), 1);
}

}  // namespace

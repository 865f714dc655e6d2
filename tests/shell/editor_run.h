// Runs the editor in the test process as a host does, on the null display: the test's steps
// run inside the editor's loop once the frame is shown, and the frame is closed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/launch.h"
#include "common/model_reset.h"
#include "model/shell_services.h"
#include "platform/win/commdlg.h"
#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "platform/win/paths.h"
#include "platform/win/user.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

namespace editortest {

namespace fs = std::filesystem;

inline bool FrameShown() {
    return g_mainFrame && ::IsWindow(g_mainFrame->m_hWnd) && ::IsWindowVisible(g_mainFrame->m_hWnd) &&
           !::IsIconic(g_mainFrame->m_hWnd);
}

// Once the frame is shown, runs the steps one at a time, each when the editor's loop has
// nothing left to do (so that the loop itself delivers what a step typed or clicked), and
// then closes the frame.
inline void WhenShown(std::vector<std::function<void()>> steps) {
    auto pending = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
    auto next = std::make_shared<size_t>(0);
    cgtest::SetIdleHandler([pending, next] {
        if (!FrameShown()) return;
        if (*next < pending->size()) {
            (*pending)[(*next)++]();
            return;
        }
        if (*next == pending->size()) {
            ++*next;
            ::PostMessageA(g_mainFrame->m_hWnd, WM_CLOSE, 0, 0);
            return;
        }
        // a project the steps changed asks whether to save it: the steps are over, so No
        if (HWND question = ::FindWindowA(nullptr, "系统退出"))
            cgtest::Click(::GetDlgItem(question, IDNO), 6, 6);
    });
}
inline void WhenShown(std::function<void()> steps) { WhenShown(std::vector<std::function<void()>>{std::move(steps)}); }

// A command's state as the frame's update handler leaves it (-1 where it says nothing).
struct UiState {
    int enabled = -1, checked = -1;
};
inline UiState StateOf(UINT id) {
    struct Probe : CCmdUI {
        UiState state;
        void Enable(BOOL on) override { state.enabled = on ? 1 : 0; }
        void SetCheck(int check) override { state.checked = check; }
    } probe;
    probe.m_nID = id;
    probe.DoUpdate(g_mainFrame, TRUE);
    return probe.state;
}

// An item of menu `menuIndex` of the frame's menu bar chosen with the mouse: the menu's title
// clicked, the item chosen in the pop-up. The command arrives as the menu posts it.
inline void ChooseFromMenu(int menuIndex, UINT id) {
    POINT client{0, 0};
    ::ClientToScreen(g_mainFrame->m_hWnd, &client);
    HDC dc = ::GetDC(nullptr);
    HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    HGDIOBJ old = SelectObject(dc, font);
    HMENU bar = ::GetMenu(g_mainFrame->m_hWnd);
    int x = client.x + 4;
    for (int i = 0; i < menuIndex; ++i) {
        char text[64] = "";
        ::GetMenuStringA(bar, UINT(i), text, sizeof text, MF_BYPOSITION);
        SIZE size{0, 0};
        GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &size);
        x += size.cx + 12;
    }
    SelectObject(dc, old);
    DeleteObject(font);
    ::ReleaseDC(nullptr, dc);
    cgtest::QueueMenuChoice(id);
    cgtest::MouseButton(0, true, x + 10, client.y - 10);
    cgtest::MouseButton(0, false, x + 10, client.y - 10);
}

inline int Launch(uint32_t identity = kHostIdentity) {
    return LaunchEditor(0, nullptr, 7, identity, 0, 0);
}

inline void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetTitleModel();
        cgtest::ResetWindows();
        cgtest::ClearMessageBoxes();
        cgtest::ClearCommonDialogs();
        std::error_code ec;
        for (const char* name : {"registry.txt", "Zol_CG.ini"}) fs::remove(fs::path(SystemFolder()) / name, ec);
        SYSTEMTIME start{2026, 12, 6, 19, 10, 0, 0, 0};
        cgtest::UseManualClock(start);
        g_hostNewTitle = 1;
        g_hostFilePath[0] = 0;
        // names typed into the file dialog are taken in the current folder
        char current[MAX_PATH] = "";
        GetCurrentDirectoryA(sizeof current, current);
        m_previousFolder = current;
        SetCurrentDirectoryA(WindowsName(Folder()).c_str());
    }
    void TearDown() override {
        cgtest::SetIdleHandler(nullptr);
        cgtest::ResetWindows();
        cgtest::ResetTitleModel();
        cgtest::UseSystemClock();
        g_hostNewTitle = 0;
        g_hostFilePath[0] = 0;
        SetCurrentDirectoryA(m_previousFolder.c_str());
    }
    static fs::path Folder() { return fs::path(SystemFolder()); }
    static std::string WindowsName(const fs::path& p) { return WindowsNameForPath(p.string()); }
    // The full name that a leaf typed into the file dialog gets.
    static std::string Typed(const std::string& leaf) { return WindowsName(Folder()) + "\\" + leaf; }

private:
    std::string m_previousFolder;
};

}  // namespace editortest

// What an operator does in the editor, given on a host program's command line for the null
// display, where nobody can: the steps run in order once the frame shows, each when the
// editor's loop has nothing left to do, and the frame is closed after the last one.
//
//   --command N    a menu command, as the menu bar posts it
//   --answer NAME  the name the next file dialog takes (relative: in the current folder)
//   --file-type K  the file type the next --answer chooses, as the dialog lists them from 1
//                  (without it the dialog's own first type stands)
//   --type TEXT    the text tool, a click near the title window's lower left corner, TEXT (UTF-8)
//                  and Enter
//
// A save question while the frame closes is answered No: the steps are over.
#pragma once

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/shown_frame.h"
#include "platform/win/commdlg.h"
#include "platform/win/paths.h"
#include "platform/win/user.h"

namespace hoststeps {

constexpr UINT kTextTool = 4041;      // the unit-tool bar's text tool
constexpr int kTitleWindowId = 1083;  // the frame's title window

// The file type the next answered file dialog takes (0: the dialog's own).
inline DWORD g_answerFileType = 0;

// Takes the argument when it is a step (its value from next()); false for any other argument.
inline bool Parse(const std::string& argument, const std::function<std::string()>& next,
                  std::vector<std::function<void(HWND)>>& steps) {
    if (argument == "--command") {
        const std::string v = next();
        char* end = nullptr;
        const unsigned long id = std::strtoul(v.c_str(), &end, 10);
        if (v.empty() || *end || id == 0 || id > 0xFFFF) throw std::runtime_error("bad command: " + v);
        steps.push_back([id](HWND frame) { PostMessageA(frame, WM_COMMAND, WPARAM(id), 0); });
        return true;
    }
    if (argument == "--answer") {
        const std::string name = Utf8ToGbk(next());
        steps.push_back([name](HWND) {
            cgtest::QueueFileDialogAnswer({name}, g_answerFileType);
            g_answerFileType = 0;
        });
        return true;
    }
    if (argument == "--file-type") {
        const std::string v = next();
        char* end = nullptr;
        const unsigned long type = std::strtoul(v.c_str(), &end, 10);
        if (v.empty() || *end || type == 0 || type > 64) throw std::runtime_error("bad file type: " + v);
        steps.push_back([type](HWND) { g_answerFileType = DWORD(type); });
        return true;
    }
    if (argument == "--type") {
        const std::string text = Utf8ToGbk(next());
        steps.push_back([](HWND frame) { SendMessageA(frame, WM_COMMAND, kTextTool, 0); });
        steps.push_back([](HWND frame) {
            if (HWND title = GetDlgItem(frame, kTitleWindowId)) cgtest::Click(title, 30, 520);
        });
        steps.push_back([text](HWND) {
            cgtest::TypeText(text);
            cgtest::PressKey(VK_RETURN);
        });
        return true;
    }
    return false;
}

// While it lives: runs the steps once the frame shows, then closes the frame.
class StepsWhenShown {
public:
    explicit StepsWhenShown(std::vector<std::function<void(HWND)>> steps) : m_steps(std::move(steps)) {
        cgtest::SetIdleHandler([this] {
            HWND frame = hostframe::ShownFrame();
            if (!frame) return;
            if (m_next < m_steps.size()) {
                m_steps[m_next++](frame);
                return;
            }
            if (!m_closed) {
                m_closed = true;
                PostMessageA(frame, WM_CLOSE, 0, 0);
                return;
            }
            if (HWND question = FindWindowA(nullptr, "系统退出")) cgtest::Click(GetDlgItem(question, IDNO), 6, 6);
        });
    }
    ~StepsWhenShown() { cgtest::SetIdleHandler(nullptr); }
    StepsWhenShown(const StepsWhenShown&) = delete;
    StepsWhenShown& operator=(const StepsWhenShown&) = delete;

private:
    std::vector<std::function<void(HWND)>> m_steps;
    size_t m_next = 0;
    bool m_closed = false;
};

}  // namespace hoststeps

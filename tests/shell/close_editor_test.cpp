// Closing the editor started through LaunchCG on the null display: the settings file written
// at closing, the refusal while a job runs, the save question (driven and snapshotted through
// the message queue) with each of its answers, and the Esc of the closing's pump.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "common/window_pixels.h"
#include "editor_run.h"
#include "model/settings_record.h"
#include "model/title_model.h"
#include "platform/win/commctrl.h"
#include "playout/play_state.h"
#include "resources/main_frame_ids.h"
#include "resources/skin_msg_box_ids.h"
#include "shell/shell_messages.h"

using namespace editortest;

namespace {

std::vector<char> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

SettingsFile Stored(const std::vector<char>& bytes) {
    SettingsFile f;
    std::memset(&f, 0, sizeof f);
    std::memcpy(&f, bytes.data(), std::min(bytes.size(), sizeof f));
    return f;
}

// The save question, when it is up.
HWND SaveQuestion() { return ::FindWindowA(nullptr, "系统退出"); }

// A press and release on the frame's close box.
void ClickCloseBox() {
    HWND frame = g_mainFrame->m_hWnd;
    RECT window;
    ::GetWindowRect(frame, &window);
    POINT origin{0, 0};
    ::ClientToScreen(frame, &origin);
    const int border = origin.x - window.left;
    const int x = window.right - border - 8, y = window.top + border + 10;
    cgtest::MouseMove(x, y);
    cgtest::MouseButton(0, true, x, y);
    cgtest::MouseButton(0, false, x, y);
}

void ClickDialogButton(HWND dialog, int id) { cgtest::Click(::GetDlgItem(dialog, id), 6, 6); }

class CloseEditor : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        std::error_code ec;
        fs::remove(SettingsPath(), ec);
        g_busyMode = 0;
    }
    void TearDown() override {
        g_busyMode = 0;
        EditorTest::TearDown();
    }
    static fs::path SettingsPath() { return Folder() / "Zol_CG.sys"; }
    // A change as every editor announces it.
    // a recorded step is what counts as an unsaved change
    static void Change() { ::SendMessageA(g_mainFrame->m_hWnd, WM_RECORD_UNDO, UNDO_SCREEN_STYLE, 0); }
};

TEST_F(CloseEditor, AnUnchangedProjectClosesWithoutAQuestionAndWritesTheSettings) {
    // a record of another magic is reset when read, and the closing writes the reset record;
    // hosted, the card record written is the frame's own copy
    SettingsFile bad;
    std::memset(&bad, 0, sizeof bad);
    SetDefaultCardRecord(&bad.card, true);
    bad.card.brightness = 140;
    bad.settings.size = kSettingsRecordSize;
    bad.settings.magic = 0x1234;
    bad.settings.holdLength = 33;
    WriteText(SettingsPath(), std::string(reinterpret_cast<const char*>(&bad), sizeof bad));
    WhenShown([] {});
    EXPECT_EQ(Launch(), 1);
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
    const std::vector<char> bytes = FileBytes(SettingsPath());
    ASSERT_EQ(bytes.size(), 540u);
    const SettingsFile written = Stored(bytes);
    EXPECT_EQ(written.card.brightness, 140);
    EXPECT_EQ(written.card.timeBase, 0);
    uint8_t expected[264] = {};
    const uint32_t head[] = {264, 0xEF6EB};
    std::memcpy(expected, head, sizeof head);
    const int32_t at52[] = {100, 0, 1};
    std::memcpy(expected + 52, at52, sizeof at52);
    EXPECT_EQ(std::memcmp(&written.settings, expected, sizeof expected), 0);

    // no file at all: the hosted defaults, time base 0
    fs::remove(SettingsPath());
    WhenShown([] {});
    EXPECT_EQ(Launch(), 1);
    const SettingsFile fresh = Stored(FileBytes(SettingsPath()));
    EXPECT_EQ(fresh.card.videoGain, 176);
    EXPECT_EQ(fresh.card.timeBase, 0);
    EXPECT_EQ(fresh.card.genlock, 1);
}

TEST_F(CloseEditor, ARunningPreviewOrMakerRefusesTheClose) {
    int busy = 0, making = 0;
    WhenShown([&] {
                   g_busyMode = 1;
                   busy = g_mainFrame->ConfirmExit();
                   g_busyMode = 0;
                   g_mainFrame->SetMakerStop(0);  // a maker runs
                   making = g_mainFrame->ConfirmExit();
                   g_mainFrame->SetMakerStop(1);
               });
    EXPECT_EQ(Launch(), 1);
    EXPECT_EQ(busy, 7);
    EXPECT_EQ(making, 7);
    ASSERT_EQ(cgtest::MessageBoxes().size(), 2u);
    const cgtest::MessageBoxRecord& box = cgtest::MessageBoxes()[0];
    EXPECT_EQ(box.text, "正在预示或制作!! 请按ESC终止或等待其完成后再退出!");
    EXPECT_EQ(box.icon, UINT(MB_ICONEXCLAMATION));
    EXPECT_EQ(box.buttons, UINT(MB_OK));
}

TEST_F(CloseEditor, CancellingTheSaveQuestionWritesNothingAndKeepsEverything) {
    int answer = -1;
    int unitsAfter = -1;
    bool stillThere = false;
    WhenShown({[&] {
                   Change();
                   g_unitTable[g_unitCount++] = new CTitleUnit(nullptr, 100, 100, 300, 200, 0);
                   answer = g_mainFrame->ConfirmExit();  // the question's loop runs the next step
                   unitsAfter = g_unitCount;
                   stillThere = g_titleWnd != nullptr && ::IsWindow(g_mainFrame->m_hWnd);
               },
               [&] { ClickDialogButton(SaveQuestion(), IDCANCEL); },
               [&] { ::PostMessageA(g_mainFrame->m_hWnd, WM_CLOSE, 0, 0); },
               [&] { ClickDialogButton(SaveQuestion(), IDNO); }});
    EXPECT_EQ(Launch(), 1);
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(unitsAfter, 1);
    EXPECT_TRUE(stillThere);
    EXPECT_EQ(g_unitCount, 0);  // released by the close that followed
}

TEST_F(CloseEditor, EscWhileTheClosingPumpsSetsTheMakerStopFlag) {
    int flag = -1;
    WhenShown([&] {
                   g_mainFrame->SetMakerStop(0);
                   g_playStop = 0;
                   cgtest::KeyDown(VK_ESCAPE);
                   g_mainFrame->PumpMessages();
                   flag = g_mainFrame->MakerStop();
               });
    EXPECT_EQ(Launch(), 1);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(g_playStop, 1);
}

// The road an operator takes: a text unit typed, the close box, the question.
class CloseRoad : public CloseEditor {
protected:
    std::vector<std::function<void()>> TypeAUnit() {
        return {[] {
                    HWND bar = g_mainFrame->UnitToolBar()->m_hWnd;
                    RECT button;
                    const int text = int(::SendMessageA(bar, TB_COMMANDTOINDEX, ID_TOOL_TEXT, 0));
                    ::SendMessageA(bar, TB_GETITEMRECT, WPARAM(text), reinterpret_cast<LPARAM>(&button));
                    cgtest::Click(bar, (button.left + button.right) / 2, (button.top + button.bottom) / 2);
                },
                [] { cgtest::Click(::GetDlgItem(g_mainFrame->m_hWnd, IDC_TITLE_WND), 200, 150); },
                [] {
                    cgtest::TypeText("Hello");
                    cgtest::PressKey(VK_RETURN);
                },
                [this] {
                    typed = g_unitCount > 0;
                    changed = g_mainFrame->ChangeCount() > 0;
                    ClickCloseBox();
                }};
    }
    bool typed = false, changed = false;
};

TEST_F(CloseRoad, NoToTheSaveQuestionClosesAndWritesTheSettings) {
    std::vector<std::function<void()>> steps = TypeAUnit();
    HWND question = nullptr;
    widgettest::Pixels shot;
    RECT buttons[3]{};
    steps.push_back([&] {
        question = SaveQuestion();
        if (!question) return;
        // the client area, and the buttons in its coordinates
        RECT window, client;
        ::GetWindowRect(question, &window);
        ::GetClientRect(question, &client);
        POINT origin{0, 0};
        ::ClientToScreen(question, &origin);
        ::OffsetRect(&client, origin.x - window.left, origin.y - window.top);
        shot = widgettest::Snapshot(question).Region(client);
        const int ids[] = {IDOK, IDNO, IDCANCEL};
        for (int i = 0; i < 3; ++i) {
            ::GetWindowRect(::GetDlgItem(question, ids[i]), &buttons[i]);
            ::OffsetRect(&buttons[i], -origin.x, -origin.y);
        }
        ClickDialogButton(question, IDNO);
    });
    WhenShown(steps);
    EXPECT_EQ(Launch(), 1);
    ASSERT_TRUE(typed);
    ASSERT_TRUE(changed);
    ASSERT_NE(question, nullptr) << "no save question";
    // the snapshot: the background picture, the three buttons in one row on it, the message
    // in the middle above them
    const uint32_t faces[] = {widgettest::Rgb(0x58, 0xB0, 0x58), widgettest::Rgb(0xE0, 0x98, 0x40),
                              widgettest::Rgb(0x90, 0x90, 0xA8)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shot.At(buttons[i].left + 5, buttons[i].top + 5), faces[i]) << i;
        EXPECT_EQ(buttons[i].top, buttons[0].top);
    }
    EXPECT_LT(buttons[0].left, buttons[1].left);
    EXPECT_LT(buttons[1].left, buttons[2].left);
    EXPECT_EQ(shot.At(0, 0), widgettest::Rgb(0x40, 0x60, 0x90));  // the picture's border
    const RECT ink = shot.Region(RECT{4, 4, shot.width - 4, buttons[0].top}).BoxOf(widgettest::BlackInk);
    EXPECT_GE(ink.top, 86 - 4);
    EXPECT_GT(ink.right, ink.left);
    EXPECT_NEAR((ink.left + 4 + ink.right + 4) / 2.0, shot.width / 2.0, 8.0);
    EXPECT_EQ(FileBytes(SettingsPath()).size(), 540u);
    EXPECT_EQ(g_mainFrame, nullptr);
    EXPECT_EQ(g_unitCount, 0);
}

TEST_F(CloseRoad, YesWithACancelledSaveDialogStaysOpen) {
    std::vector<std::function<void()>> steps = TypeAUnit();
    bool open = false, asked = false;
    int changes = 0;
    steps.push_back([&] {
        asked = SaveQuestion() != nullptr;
        if (!asked) return;
        // Noname.lst: Yes opens the save dialog, which nothing answers and so is cancelled
        ClickDialogButton(SaveQuestion(), IDOK);
    });
    steps.push_back([&] {
        open = g_mainFrame && ::IsWindow(g_mainFrame->m_hWnd) && g_titleWnd && g_unitCount > 0;
        changes = g_mainFrame ? g_mainFrame->ChangeCount() : 0;
        open = open && !fs::exists(SettingsPath());
        ClickCloseBox();
    });
    steps.push_back([&] {
        if (HWND q = SaveQuestion()) ClickDialogButton(q, IDNO);
    });
    WhenShown(steps);
    EXPECT_EQ(Launch(), 1);
    ASSERT_TRUE(typed);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(open);
    EXPECT_GT(changes, 0);
    EXPECT_TRUE(fs::exists(SettingsPath()));  // written by the second close
}

}  // namespace

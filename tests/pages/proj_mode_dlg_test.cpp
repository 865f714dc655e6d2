// The project-mode dialog on the null display: opened from the frame's context menu, a name
// typed, added, overwritten and deleted through the message boxes' answers.
#include <functional>

#include "pages/proj_mode_dlg.h"
#include "pages_fixture.h"
#include "platform/win/kernel.h"
#include "resources/proj_mode_ids.h"
#include "test_frame.h"

namespace pages_test {
namespace {

// Drives the dialog through its modal loop and checks three things that have to agree after a run:
// the controls, the library file's bytes and the frame's font-bar combo. RunDialog opens the
// dialog and feeds it steps; the static helpers read or operate its controls from inside those
// steps. A question box is answered by queueing the answer before the press that raises it. The
// expected numbers come from the file layout: a 64-byte header, a 4-byte count and 1,024 entries
// of 80 bytes make 81,988 bytes, and the mode blocks follow.
class ProjModeDlgTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        frame = std::make_unique<TestFrame>();
        file = Lib("msproj.lib");
    }
    void TearDown() override {
        // The idle handler goes first because it reads frame->dialog, so it must not run once the
        // frame is gone.
        cgtest::SetIdleHandler(nullptr);
        frame.reset();
        PagesTest::TearDown();
    }
    static std::string ItemText(HWND dialog, int id) {
        // The buffer starts zeroed, so a control whose text cannot be read gives an empty string.
        // Longer texts are cut to 63 bytes.
        char text[64] = {};
        GetDlgItemTextA(dialog, id, text, sizeof text);
        return text;
    }
    static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != 0; }
    // Reads the list items, not the edit text. An error count of -1 gives an empty list because
    // the loop does not start.
    static std::vector<std::string> Names(HWND combo) {
        std::vector<std::string> names;
        const int n = int(SendMessageA(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            // CB_GETLBTEXT takes no buffer size, so an item must fit 64 bytes with its terminator.
            // Names from the library do, as the kind follows the name at byte 64 of an entry.
            char text[64] = {};
            SendMessageA(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
            names.push_back(text);
        }
        return names;
    }
    // Types a name into the dialog's combo as the operator does: a click into its text, the old
    // text cleared, the new one typed (the keys are taken when the loop next runs).
    static void TypeName(HWND dialog, const char* name) {
        // The editable part of a combo box is its child window, and the click has to land there so
        // that the keys go to it.
        HWND edit = GetWindow(GetDlgItem(dialog, IDC_PROJ_MODE_NAME), GW_CHILD);
        // A fatal assertion leaves TypeName but not the step that called it, and the run goes on.
        ASSERT_NE(edit, nullptr);
        cgtest::Click(edit, 4, 4);
        SetWindowTextA(edit, "");
        cgtest::TypeText(name);
    }
    static void Press(HWND dialog, int id) { cgtest::Click(GetDlgItem(dialog, id), 5, 5); }
    // Opens the dialog from the frame's context menu and runs the steps inside its modal loop,
    // one each time the loop runs dry; the last must end the dialog.
    INT_PTR RunDialog(std::vector<std::function<void(HWND)>> steps) {
        size_t next = 0;
        // The handler holds next and steps by reference, both locals of this call, so it must be
        // removed before RunDialog returns.
        cgtest::SetIdleHandler([&] {
            CProjModeDlg* dlg = frame->dialog;
            // The loop can run dry before the dialog has a window, and then no step may be used
            // up.
            if (!dlg || !dlg->m_hWnd) return;
            if (next < steps.size()) {
                // next moves on before the step is entered. If the loop runs dry again inside a
                // step, it therefore takes the following step and not the same one twice.
                steps[next++](dlg->m_hWnd);
            } else {
                ADD_FAILURE() << "the dialog is still open";
                // Without this the modal loop would have nothing left to end it and the test would
                // hang. IDABORT also sets the result apart from the IDOK of a finished add.
                dlg->EndDialog(IDABORT);
            }
        });
        // The choice is queued ahead of the mouse press because the menu and the dialog both run
        // inside PumpPending, which leaves no later moment to pick a command.
        cgtest::QueueMenuChoice(kTemplateSaveCommand);
        cgtest::MouseButton(1, true, 600, 700);
        cgtest::MouseButton(1, false, 600, 700);
        cgtest::PumpPending();
        cgtest::SetIdleHandler(nullptr);
        // Catches the opposite mistake to the one above: a dialog that did not open, or that
        // closed with steps left over.
        EXPECT_EQ(next, steps.size());
        return frame->dialogResult;
    }

    std::unique_ptr<TestFrame> frame;
    std::string file;
};

TEST_F(ProjModeDlgTest, OpeningMakesAMissingLibraryAndListsNothing) {
    RunDialog({[](HWND d) {
        EXPECT_EQ(Names(GetDlgItem(d, IDC_PROJ_MODE_NAME)).size(), 0u);
        EXPECT_EQ(ItemText(d, IDC_PROJ_MODE_ADD), "添   加");
        EXPECT_FALSE(Enabled(d, IDC_PROJ_MODE_DELETE));
        EXPECT_FALSE(Enabled(d, IDC_PROJ_MODE_READ));
        char caption[32] = {};
        GetWindowTextA(d, caption, sizeof caption);
        EXPECT_STREQ(caption, "模式");
        Press(d, IDC_PROJ_MODE_EXIT);
    }});
    // An empty library is the header, the count and the full index: 64 + 4 + 1,024 x 80 = 81,988.
    EXPECT_EQ(Bytes(file).size(), 81988u);
    EXPECT_TRUE(Names(frame->fontBarCombo).empty());
}

TEST_F(ProjModeDlgTest, ANameIsAddedOverwrittenAndDeletedThroughTheQuestions) {
    g_screenTable[0].holdLength = 50;
    AddText(0, "headline");
    // Typing is a step of its own because the keys arrive after it returns. The texts and button
    // states they cause can be checked from the next step on.
    EXPECT_EQ(RunDialog({[](HWND d) { TypeName(d, "新闻"); },
                         [](HWND d) {
                             EXPECT_EQ(ItemText(d, IDC_PROJ_MODE_NAME), "新闻");
                             EXPECT_EQ(ItemText(d, IDC_PROJ_MODE_ADD), "添   加");
                             EXPECT_FALSE(Enabled(d, IDC_PROJ_MODE_DELETE));
                             Press(d, IDC_PROJ_MODE_ADD);
                         }}),
              IDOK);
    std::vector<uint8_t> bytes = Bytes(file);
    // One unit takes a block of 5,728 + 4,852 = 10,580 bytes, so the file grows to 92,568.
    ASSERT_EQ(bytes.size(), 81988u + 5728 + 4852);
    EXPECT_EQ(I32(bytes, 64), 1);
    EXPECT_EQ(Text(bytes, 68), "新闻");
    EXPECT_EQ(Names(frame->fontBarCombo), std::vector<std::string>{"新闻"});
    // A new name is added without a question; just the overwrite and the delete ask.
    EXPECT_TRUE(cgtest::MessageBoxes().empty());

    // a second mode, then the first overwritten with two units: it moves to the end
    RunDialog({[](HWND d) {
        TypeName(d, "体育");
        Press(d, IDC_PROJ_MODE_ADD);
    }});
    // Screen 0 now holds two units, so the overwritten mode differs from its first version in unit
    // count and block size.
    AddText(0, "second line");
    RunDialog({[](HWND d) {
        // the first name is shown on opening
        EXPECT_EQ(ItemText(d, IDC_PROJ_MODE_NAME), "新闻");
        EXPECT_EQ(ItemText(d, IDC_PROJ_MODE_ADD), "覆   盖");
        EXPECT_TRUE(Enabled(d, IDC_PROJ_MODE_DELETE));
        // Queued before the press, since the question comes up while the press is handled.
        cgtest::QueueMessageBoxAnswer(IDCANCEL);
        Press(d, IDC_PROJ_MODE_ADD);  // refused: the dialog stays
    },
               [](HWND d) {
                   cgtest::QueueMessageBoxAnswer(IDOK);
                   Press(d, IDC_PROJ_MODE_ADD);
               }});
    ASSERT_EQ(cgtest::MessageBoxes().size(), 2u);
    EXPECT_EQ(cgtest::MessageBoxes()[0].text, "确定覆盖吗?");
    EXPECT_EQ(cgtest::MessageBoxes()[0].caption, "模式覆盖");
    EXPECT_EQ(cgtest::MessageBoxes()[0].buttons, UINT(MB_OKCANCEL));
    EXPECT_EQ(cgtest::MessageBoxes()[0].icon, UINT(MB_ICONQUESTION));
    bytes = Bytes(file);
    const size_t length = bytes.size();
    // Overwriting appends and leaves the old block in place. Two blocks of 10,580 and the new one
    // of 16,308 bytes give 119,456 in all.
    EXPECT_EQ(length, 81988u + 2 * (5728 + 4852) + (2 * 5728 + 4852));
    EXPECT_EQ(I32(bytes, 64), 2);
    EXPECT_EQ(Text(bytes, 68), "体育");
    EXPECT_EQ(Text(bytes, 68 + 80), "新闻");
    // Entry 1 starts at 68 + 80 = 148 and its unit count lies 68 bytes in, at 216.
    EXPECT_EQ(I32(bytes, 68 + 80 + 68), 2);
    // The first block in the file is the replaced version of the first mode. Its own copy of the
    // entry has the kind at byte 64, where the bit 0x100 now marks it as deleted.
    EXPECT_EQ(I32(bytes, 81988 + 64), SK_TITLE | 0x100);
    EXPECT_EQ(Names(frame->fontBarCombo), (std::vector<std::string>{"体育", "新闻"}));

    // typing the second name selects it; a delete answered Cancel keeps it, OK removes it
    cgtest::ClearMessageBoxes();
    RunDialog({[](HWND d) { TypeName(d, "新闻"); },
               [](HWND d) {
                   EXPECT_EQ(ItemText(d, IDC_PROJ_MODE_ADD), "覆   盖");
                   cgtest::QueueMessageBoxAnswer(IDCANCEL);
                   Press(d, IDC_PROJ_MODE_DELETE);
               },
               [](HWND d) {
                   EXPECT_EQ(Names(GetDlgItem(d, IDC_PROJ_MODE_NAME)).size(), 2u);
                   cgtest::QueueMessageBoxAnswer(IDOK);
                   Press(d, IDC_PROJ_MODE_DELETE);
               },
               [](HWND d) {
                   // the last entry went: the one before it is selected
                   EXPECT_EQ(Names(GetDlgItem(d, IDC_PROJ_MODE_NAME)), std::vector<std::string>{"体育"});
                   EXPECT_EQ(ItemText(d, IDC_PROJ_MODE_NAME), "体育");
                   EXPECT_EQ(ItemText(d, IDC_PROJ_MODE_ADD), "覆   盖");
                   Press(d, IDC_PROJ_MODE_EXIT);
               }});
    ASSERT_EQ(cgtest::MessageBoxes().size(), 2u);
    EXPECT_EQ(cgtest::MessageBoxes()[1].text, "确定删除吗?");
    EXPECT_EQ(cgtest::MessageBoxes()[1].caption, "模式删除");
    const std::vector<uint8_t> after = Bytes(file);
    // A delete shortens the index but not the file; the block stays as unused space.
    EXPECT_EQ(after.size(), length);
    EXPECT_EQ(I32(after, 64), 1);
    EXPECT_EQ(Text(after, 68), "体育");
    // The offset comes from the bytes read before the delete, at 68 + 80 + 72 = 220, because the
    // entry that held it has since left the index.
    EXPECT_EQ(I32(after, size_t(I32(bytes, 68 + 80 + 72)) + 64), SK_TITLE | 0x100);
    EXPECT_EQ(Names(frame->fontBarCombo), std::vector<std::string>{"体育"});
}

TEST_F(ProjModeDlgTest, ChoosingANameFromTheListOffersItsOverwrite) {
    AddText(0, "a");
    for (const char* name : {"one", "two"}) {
        // The index is read afresh for each name, so the second add builds on the entry written by
        // the first. The final -1 means that no entry is replaced.
        ProjModeIndex index;
        ReadProjModeIndex(ProjModeLibraryPath().c_str(), index);
        ASSERT_TRUE(AddProjMode(ProjModeLibraryPath().c_str(), index, name, 0, ProjModeUnits(0), -1));
    }
    RunDialog({[](HWND d) { TypeName(d, "three"); },
               [](HWND d) {
        EXPECT_EQ(ItemText(d, IDC_PROJ_MODE_ADD), "添   加");
        // the list dropped by its button
        HWND combo = GetDlgItem(d, IDC_PROJ_MODE_NAME);
        RECT r;
        GetClientRect(combo, &r);
        // Four pixels in from the right edge at half height falls on the drop button and not on
        // the edit text.
        cgtest::Click(combo, r.right - 4, r.bottom / 2);
    },
               [](HWND d) {
        // its second item taken
        HWND combo = GetDlgItem(d, IDC_PROJ_MODE_NAME);
        // A failure here leaves just this step, so Exit is not pressed; RunDialog then finds no
        // step left and ends the dialog itself.
        ASSERT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
        // CB_SETCURSEL sends the parent no CBN_SELCHANGE, so the closing of the list belongs to
        // the choice and has to come before the checks.
        SendMessageA(combo, CB_SETCURSEL, 1, 0);
        SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
        EXPECT_EQ(ItemText(d, IDC_PROJ_MODE_NAME), "two");
        EXPECT_EQ(ItemText(d, IDC_PROJ_MODE_ADD), "覆   盖");
        EXPECT_TRUE(Enabled(d, IDC_PROJ_MODE_DELETE));
        Press(d, IDC_PROJ_MODE_EXIT);
    }});
}

TEST_F(ProjModeDlgTest, AFailedWriteIsReportedAndChangesNothing) {
    AddText(0, "a");
    RunDialog({[](HWND d) {
        TypeName(d, "kept");
        Press(d, IDC_PROJ_MODE_ADD);
    }});
    const std::vector<uint8_t> before = Bytes(file);
    // Sharing reading alone lets the dialog still open and list the library while any attempt to
    // open it for writing fails.
    HANDLE held = CreateFileA(ProjModeLibraryPath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    RunDialog({[](HWND d) {
                   cgtest::QueueMessageBoxAnswer(IDOK);
                   Press(d, IDC_PROJ_MODE_ADD);  // the overwrite cannot be written
               },
               [](HWND d) {
                   // After the failed overwrite the dialog is still open with its list and its
                   // button text as they were.
                   EXPECT_EQ(Names(GetDlgItem(d, IDC_PROJ_MODE_NAME)), std::vector<std::string>{"kept"});
                   EXPECT_EQ(ItemText(d, IDC_PROJ_MODE_ADD), "覆   盖");
                   cgtest::QueueMessageBoxAnswer(IDOK);
                   Press(d, IDC_PROJ_MODE_DELETE);
               },
               [](HWND d) {
                   EXPECT_EQ(Names(GetDlgItem(d, IDC_PROJ_MODE_NAME)).size(), 1u);
                   Press(d, IDC_PROJ_MODE_EXIT);
               }});
    CloseHandle(held);
    // Compared byte for byte, which would also show a half-written index or a block appended
    // without its entry.
    EXPECT_EQ(Bytes(file), before);
    EXPECT_EQ(Names(frame->fontBarCombo), std::vector<std::string>{"kept"});
    const auto& boxes = cgtest::MessageBoxes();
    // Two boxes for each attempt: the question, then the report of the failure. The reports are
    // therefore at 1 and 3.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_NE(boxes[1].text.find("无法写入模式库"), std::string::npos);
    EXPECT_NE(boxes[3].text.find("无法写入模式库"), std::string::npos);
}

TEST_F(ProjModeDlgTest, ADamagedLibraryIsNamedOnceAndItsWholeModesListed) {
    AddText(0, "a");
    for (const char* name : {"good", "bad"}) {
        ProjModeIndex index;
        ReadProjModeIndex(ProjModeLibraryPath().c_str(), index);
        ASSERT_TRUE(AddProjMode(ProjModeLibraryPath().c_str(), index, name, 0, ProjModeUnits(0), -1));
    }
    // Byte 220 is the data offset of entry 1; 1 << 30 is far beyond a file of little more than
    // 100,000 bytes.
    PutI32(file, 68 + 80 + 72, 1 << 30);  // the second block lies past the end
    RunDialog({[](HWND d) {
        EXPECT_EQ(Names(GetDlgItem(d, IDC_PROJ_MODE_NAME)), std::vector<std::string>{"good"});
        Press(d, IDC_PROJ_MODE_EXIT);
    }});
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_NE(cgtest::MessageBoxes()[0].text.find("已损坏"), std::string::npos);
    EXPECT_NE(cgtest::MessageBoxes()[0].text.find("msproj.lib"), std::string::npos);
}

TEST_F(ProjModeDlgTest, AFullLibrarySaysSo) {
    // 1,024 entries of no units, their blocks one shared copy
    const size_t block = 81988;
    // Zeroed, so the 42 header bytes after the text and the unit count of every entry are already
    // 0.
    std::vector<uint8_t> bytes(block + 4852, 0);
    std::memcpy(bytes.data(), "Podak Kmx ProjMode Lib", 22);
    const int32_t count = 1024;
    std::memcpy(bytes.data() + 64, &count, 4);
    for (int i = 0; i < 1024; ++i) {
        ProjModeEntry e{};
        std::snprintf(e.name, sizeof e.name, "m%d", i);
        e.dataOffset = int32_t(block);
        // With no units the block is just the fixed part: 0 x 5,728 + 4,852. Any other size would
        // not match the unit count and the entry would be dropped as damaged.
        e.dataSize = 4852;
        // The last entry, 1,023, starts at 81,908 and ends at 81,988, exactly where the shared
        // block begins.
        std::memcpy(bytes.data() + 68 + 80 * i, &e, sizeof e);
    }
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before the dialog reads it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    AddText(0, "a");
    // The refused add does not end the dialog, so a second step has to press Exit.
    RunDialog({[](HWND d) {
                   TypeName(d, "one more");
                   Press(d, IDC_PROJ_MODE_ADD);
               },
               [](HWND d) { Press(d, IDC_PROJ_MODE_EXIT); }});
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_NE(cgtest::MessageBoxes()[0].text.find("模式库已满"), std::string::npos);
    EXPECT_EQ(Bytes(file), bytes);
}

}  // namespace
}  // namespace pages_test

// The Tools menu's host services and the host's window messages: what each command sends the
// host, when the commands are enabled, the title handed back to the importer host, and the
// still and frame a host asks for by message.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/import_entry.h"
#include "editor_run.h"
#include "model/screen_record.h"
#include "model/title_files.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/afx/win_app.h"
#include "platform/host/launch.h"
#include "playout/host_recorder.h"
#include "resources/main_frame_ids.h"
#include "shell/title_wnd.h"

using namespace editortest;

namespace {

constexpr int kToolsMenu = 4;
// The enabling test and the importer test both walk this list, so a command added here is checked
// with and without a host dialog and, unless excluded there, sent under the importer.
const UINT kHostCommands[] = {ID_ADD_TO_GALLERY, ID_DELETE_FROM_GALLERY, ID_GET_HOST_BACKGROUND, ID_PLAY_TIMELINE,
                              ID_STOP_TIMELINE,  ID_PLAY_SETUP,          ID_SHOW_DIB_ON_HOST,    ID_SWITCH_TO_HOST,
                              ID_SAVE_AS_DPS,    ID_LIVE_BYPASS,         ID_LIVE_SOURCE,         ID_HOST_CLEAR_BACKGROUND};

// SendMessage returns only after the frame has handled the message, so a caller can check the
// effects on its next line.
LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam = 0) {
    return ::SendMessageA(g_mainFrame->m_hWnd, message, wParam, lParam);
}
void Command(UINT id) { Send(WM_COMMAND, id); }

// The command's state as its update handler leaves it (the menu's items and the bars' buttons).
bool Enabled(UINT id) {
    // Stands in for a menu item or button: the frame's update routing calls Enable on it and the
    // answer stays in the field. The start value of -1 means Enable was never called, which the
    // function also reports as not enabled.
    struct Probe : CCmdUI {
        int enabled = -1;
        void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    } probe;
    probe.m_nID = id;
    probe.DoUpdate(g_mainFrame, TRUE);
    return probe.enabled == 1;
}

void ChooseFromToolsMenu(UINT id) { ChooseFromMenu(kToolsMenu, id); }

// Puts a text unit of 200 by 60 into the next free slot of g_unitTable. Text and screen are set
// before Relayout and Render so that both work on the final values. With the default position the
// box covers x 60 to 259 and y 60 to 119, the area the picture test scans.
CTitleUnit* AddText(const char* text, int screen, int x = 60, int y = 60) {
    auto* unit = new CTitleUnit(g_titleWnd, &g_fontTemplate, x, y, x + 200, y + 60);
    std::strcpy(unit->m_text, text);
    unit->m_screen = screen;
    unit->Relayout();
    unit->Render(3);
    g_unitTable[g_unitCount++] = unit;
    if (g_titleWnd) g_titleWnd->Redraw(0);
    return unit;
}

// A title screen that plays 4 seconds: 50 frames in, 40 held, 10 out.
void FourSecondScreen(int s) {
    // The record is reset first, since the lines below replace only some of its fields. The
    // lengths add up to 100 frames, which is 4 seconds at 25 frames a second and the count the
    // gallery tests expect back.
    InitScreenRecord(&g_screenTable[s], 0);
    g_screenTable[s].kind = SK_TITLE;
    g_screenTable[s].wipeInLength = 50;
    g_screenTable[s].holdLength = 40;
    g_screenTable[s].wipeOutLength = 10;
}

// The editor started by a Velocity host whose service function is the recorder's.
int LaunchHosted() { return LaunchEditor(0, &cgtest::HostRecorder::Callback, 77, kHostIdentity, 0, 0); }

// The caption of the editor's messages: the application's title, else the frame's.
std::string AppName() {
    const CWinApp* app = AfxGetApp();
    if (app && app->m_pszAppName) return app->m_pszAppName;
    char title[128] = "";
    ::GetWindowTextA(g_mainFrame->m_hWnd, title, sizeof title);
    return title;
}

// The importer's edit of a new title (or of `file`), the editor running the steps.
struct ImporterEdit {
    // Zeroed storage that ImportEdit reaches through prefs.buffer and that Handed reads back as an
    // ImportSession.
    std::vector<char> buffer = std::vector<char>(size_t(kImportSessionSize), 0);
    ImportPrefsRecord prefs{};
    ImportFileRecord record{};
    int32_t Run(const std::string& file = std::string()) {
        // Set on each run rather than at construction, so that the pointer refers to this object's
        // own vector even if the struct was copied.
        prefs.buffer = buffer.data();
        // A zeroed record would hold a null handle, which differs from INVALID_HANDLE_VALUE.
        // Setting it here lets the check after the edit close only a handle that was opened for a
        // file.
        record.file = INVALID_HANDLE_VALUE;
        if (file.empty()) {
            // The extra byte copies the terminating null along with the text.
            std::memcpy(record.path, kNewTitlePlaceholder, std::strlen(kNewTitlePlaceholder) + 1);
        } else {
            std::memcpy(record.path, file.c_str(), file.size() + 1);
            record.file = OpenImportHandle(file.c_str());
        }
        const int32_t result = ImportEdit(nullptr, &record, &prefs);
        if (record.file != INVALID_HANDLE_VALUE) CloseImportHandle(record.file);
        // The global must not go on pointing at prefs, which dies with this object at the end of a
        // test or a loop pass.
        g_importPrefs = nullptr;
        return result;
    }
    // Meaningful only after Run; before that it shows a session of zeros.
    const ImportSession& Handed() const { return *reinterpret_cast<const ImportSession*>(buffer.data()); }
};

using HostServices = EditorTest;

TEST_F(HostServices, EachCommandSendsItsSelectorAndTheCommandsAreEnabledOnlyInsideAHost) {
    cgtest::HostRecorder host;
    // What one command should make the host see: the selectors in order, then the second argument
    // and the text of the last call alone. An empty selector list means the command calls nothing.
    struct Row {
        UINT command;
        std::vector<int> selectors;
        intptr_t p2;  // of the last call
        std::string text;
    };
    // Live Bypass is not among the rows because its selector depends on the current state; it is
    // checked on its own before them. Live Source sends the same HOST_BYPASS_ON, but with a second
    // argument of 1 instead of 0.
    const std::vector<Row> rows = {
        {ID_DELETE_FROM_GALLERY, {HOST_DELETE_FROM_GALLERY}, 0, "Noname.tga"},
        {ID_PLAY_TIMELINE, {HOST_PLAY_TIMELINE}, 1, ""},
        {ID_STOP_TIMELINE, {HOST_STOP_TIMELINE}, 0, ""},
        {ID_PLAY_SETUP, {HOST_CLEAR_BACKGROUND, HOST_PLAY_SETUP}, 0, ""},
        {ID_SHOW_DIB_ON_HOST, {HOST_SHOW_PICTURE}, 0, ""},
        {ID_LIVE_SOURCE, {HOST_BYPASS_ON}, 1, ""},
        {ID_HOST_CLEAR_BACKGROUND, {HOST_CLEAR_BACKGROUND}, 0, ""},
        {ID_SAVE_AS_DPS, {}, 0, ""},
    };
    std::string crawlSetup, rollSetup;
    WhenShown([&] {
        for (UINT id : kHostCommands) EXPECT_TRUE(Enabled(id)) << id;
        // Taking the dialog pointer away is enough to make the editor look hostless to the update
        // handlers. It is put back at once because the commands sent below need the host.
        CHostDialog* dialog = g_hostDialog;
        g_hostDialog = nullptr;
        for (UINT id : kHostCommands) EXPECT_FALSE(Enabled(id)) << id;
        g_hostDialog = dialog;

        // the title window's picture as the host gets it, before and after a unit is added
        std::vector<uint32_t> empty;
        Command(ID_SHOW_DIB_ON_HOST);
        // Guards the indexing of calls[0]. A failed ASSERT leaves only this lambda, so the checks
        // after LaunchHosted still run.
        ASSERT_EQ(host.Selectors(), std::vector<int>{HOST_SHOW_PICTURE});
        // Adding 1 to the header pointer steps over the whole header to the first pixel.
        const auto* first = reinterpret_cast<const uint32_t*>(reinterpret_cast<const BITMAPINFOHEADER*>(host.calls[0].p3) + 1);
        // The pixels are copied out, so the later comparison does not depend on the memory behind
        // p3 staying unchanged.
        empty.assign(first, first + 720 * 576);
        AddText("Show", 0);
        // two presses of Live Bypass: on, then off
        host.calls.clear();
        Command(ID_LIVE_BYPASS);
        EXPECT_EQ(g_mainFrame->LiveBypass(), 1);
        Command(ID_LIVE_BYPASS);
        EXPECT_EQ(g_mainFrame->LiveBypass(), 0);
        ASSERT_EQ(host.Selectors(), (std::vector<int>{HOST_BYPASS_ON, HOST_BYPASS_OFF}));
        EXPECT_EQ(host.calls[0].p2, 0);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.command);
            host.calls.clear();
            Command(row.command);
            ASSERT_EQ(host.Selectors(), row.selectors);
            for (const cgtest::HostCall& call : host.calls) {
                // 77 is the value LaunchHosted passes to the editor, and it has to come back with
                // each call.
                EXPECT_EQ(call.p4, 77);
                EXPECT_EQ(call.p3 != 0, call.selector == HOST_SHOW_PICTURE);
            }
            // ID_SAVE_AS_DPS leaves no calls, and back() on an empty vector is undefined.
            if (row.selectors.empty()) continue;
            const cgtest::HostCall& last = host.calls.back();
            EXPECT_EQ(last.p2, row.p2);
            EXPECT_EQ(last.text, row.text);
            if (last.selector == HOST_SHOW_PICTURE) {
                // the title window's picture: a 32-bit header, then its rows bottom-up
                const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(last.p3);
                EXPECT_EQ(header->biBitCount, 32);
                EXPECT_EQ(header->biWidth, 720);
                EXPECT_EQ(header->biHeight, 576);
                EXPECT_EQ(header->biSizeImage, 720u * 576u * 4u);
                const auto* rows32 = reinterpret_cast<const uint32_t*>(header + 1);
                int lit = 0;
                // Scans the box AddText gave the unit. Rows are stored bottom-up, so window row y
                // is row 575 - y in memory: the pixel at x 60, y 60 has index 515 * 720 + 60 =
                // 370860.
                for (int y = 60; y < 120; ++y)
                    for (int x = 60; x < 260; ++x) lit += rows32[size_t(575 - y) * 720 + x] != empty[size_t(575 - y) * 720 + x];
                // A low bar out of the 12000 pixels scanned: it proves that the text was drawn
                // without depending on the exact glyph shapes.
                EXPECT_GT(lit, 30);
            }
        }
        // the demo clip of crawl and roll screens goes with the play setup
        for (int kind : {SK_CRAWL, SK_ROLL}) {
            // Only the kind changes here. The same command sent an empty text for the title screen
            // in the rows above, so the clip path depends on the kind alone.
            g_screenTable[g_currentScreen].kind = kind;
            host.calls.clear();
            Command(ID_PLAY_SETUP);
            ASSERT_EQ(host.Selectors(), (std::vector<int>{HOST_CLEAR_BACKGROUND, HOST_PLAY_SETUP}));
            (kind == SK_CRAWL ? crawlSetup : rollSetup) = host.calls[1].text;
        }
        g_screenTable[g_currentScreen].kind = SK_TITLE;
    });
    ASSERT_EQ(LaunchHosted(), 1);
    // Compared after the editor has closed; the strings are declared outside the lambda so that
    // they outlive it.
    EXPECT_EQ(crawlSetup, std::string(g_programDir) + "\\libs\\demo_crawl.dpt");
    EXPECT_EQ(rollSetup, std::string(g_programDir) + "\\libs\\demo_roll.dpt");
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
}

TEST_F(HostServices, ARefusedServiceSaysFailedAndTheBypassChangesAllTheSame) {
    cgtest::HostRecorder host;
    // The answer -1 is the refusal. Both bypass selectors are listed because the two presses of
    // Live Bypass send one each.
    for (int selector : {HOST_SHOW_PICTURE, HOST_STOP_TIMELINE, HOST_BYPASS_ON, HOST_BYPASS_OFF})
        host.answers[selector] = -1;
    std::vector<int> bypass;
    // Read while the editor is running, because AppName may need the frame's window.
    std::string caption;
    WhenShown([&] {
        caption = AppName();
        // Five refused commands should give five message boxes. The bypass goes on, off, and on
        // again through Live Source, hence the expected 1, 0, 1.
        for (UINT id : {ID_SHOW_DIB_ON_HOST, ID_STOP_TIMELINE, ID_LIVE_BYPASS, ID_LIVE_BYPASS, ID_LIVE_SOURCE}) {
            Command(id);
            if (id != ID_SHOW_DIB_ON_HOST && id != ID_STOP_TIMELINE) bypass.push_back(g_mainFrame->LiveBypass());
        }
        // answers other than -1 say nothing
        host.answers.clear();
        // This command was refused a moment ago, so a sixth box would show that some answer other
        // than -1 is also taken for a failure.
        host.answers[HOST_STOP_TIMELINE] = 1;
        Command(ID_STOP_TIMELINE);
    });
    ASSERT_EQ(LaunchHosted(), 1);
    EXPECT_EQ(bypass, (std::vector<int>{1, 0, 1}));
    const auto& boxes = cgtest::MessageBoxes();
    ASSERT_EQ(boxes.size(), 5u);
    for (const cgtest::MessageBoxRecord& box : boxes) {
        EXPECT_EQ(box.text, "Failed!");
        EXPECT_EQ(box.caption, caption);
        EXPECT_EQ(box.buttons, UINT(MB_OK));
    }
}

// Under the importer there is no callback: nothing calls the host, and Switch to NLE drops the
// changes and closes without a question.
TEST_F(HostServices, UnderTheImporterNoCommandCallsTheHostAndSwitchingBackDropsTheChanges) {
    cgtest::HostRecorder host;  // the importer's edit takes its callback away
    bool stillOpen = false;
    // Switching back is a step of its own because it closes the editor; whether the frame is still
    // open has to be read before that.
    WhenShown(std::vector<std::function<void()>>{
        [&] {
            EXPECT_EQ(g_hostCallback, nullptr);
            AddText("Kept?", 0);
            // The two left out are the ones that can end the edit: adding to the gallery opens the
            // save dialog and closes the editor, and switching is the next step.
            for (UINT id : kHostCommands)
                if (id != ID_ADD_TO_GALLERY && id != ID_SWITCH_TO_HOST) Command(id);
            stillOpen = FrameShown();
        },
        [&] { Command(ID_SWITCH_TO_HOST); },
    });
    ImporterEdit edit;
    EXPECT_EQ(edit.Run(), IMPORT_NEW_TITLE_NONE);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(host.calls.empty());
    // A count of -1 and an empty path are the state in which no title has been handed back.
    EXPECT_EQ(g_hostFrameCount, -1);
    EXPECT_EQ(g_hostFilePath[0], 0);
    // no save question was asked
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
}

TEST_F(HostServices, AddToGalleryWritesTheNewTitleUnderTheNameTypedAndClosesTheEditor) {
    // A name that already ends in .acg, in whatever case, is kept as typed. Any other ending gets
    // .acg added after it, so plain.txt becomes plain.txt.acg and not plain.acg.
    const struct {
        std::string typed;  // answered in the save dialog
        DWORD type;         // 2: "All Files"
        std::string written;
    } rows[] = {
        {"Evening News.acg", 1, "Evening News.acg"},
        {"Mixed.Acg", 1, "Mixed.Acg"},
        {"plain.txt", 2, "plain.txt.acg"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        cgtest::ResetTitleModel();
        bool emptyScreenDidNothing = false;
        WhenShown(std::vector<std::function<void()>>{
            [&] {
                // on a screen without units nothing happens
                Command(ID_ADD_TO_GALLERY);
                emptyScreenDidNothing = FrameShown() && cgtest::FileDialogs().empty() && g_hostFrameCount == -1;
                FourSecondScreen(0);
                AddText("Gallery", 0);
                // The answer is queued first because the menu choice opens the dialog and needs it
                // there.
                cgtest::QueueFileDialogAnswer({row.typed}, row.type);
                ChooseFromToolsMenu(ID_ADD_TO_GALLERY);
            },
        });
        ImporterEdit edit;
        EXPECT_EQ(edit.Run(), IMPORT_FILE_CHANGED);
        EXPECT_TRUE(emptyScreenDidNothing);
        // Exactly one dialog per row holds only because the records are cleared at the end of each
        // pass; it also guards the indexing below.
        ASSERT_EQ(cgtest::FileDialogs().size(), 1u);
        EXPECT_TRUE(cgtest::FileDialogs()[0].save);
        EXPECT_EQ(cgtest::FileDialogs()[0].initialName, "noname");
        EXPECT_EQ(cgtest::FileDialogs()[0].filter, "Animation Title Files  (*.acg)|*.acg|All Files (*.*)|*.*|");
        EXPECT_EQ(std::string(edit.Handed().path), Typed(row.written));
        EXPECT_EQ(edit.Handed().frameCount, 100);
        EXPECT_TRUE(fs::exists(Folder() / row.written));
        cgtest::ClearCommonDialogs();
        fs::remove(Folder() / row.written);
    }
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
}

// A title that cannot be written says so, keeps the editor open and hands nothing back; a
// cancelled dialog does nothing.
TEST_F(HostServices, AnUnwrittenTitleKeepsTheEditorOpenAndHandsNothingBack) {
    bool open = false;
    int countAfterCancel = 0;
    WhenShown([&] {
        FourSecondScreen(0);
        AddText("Lost?", 0);
        // An empty list of names stands for a cancelled dialog.
        cgtest::QueueFileDialogAnswer({});
        Command(ID_ADD_TO_GALLERY);
        countAfterCancel = g_hostFrameCount;
        // The folder does not exist, so the dialog succeeds and the writing itself fails.
        cgtest::QueueFileDialogAnswer({"no folder here\\title.acg"});
        Command(ID_ADD_TO_GALLERY);
        open = FrameShown();
    });
    ImporterEdit edit;
    EXPECT_EQ(edit.Run(), IMPORT_NEW_TITLE_NONE);
    EXPECT_EQ(countAfterCancel, -1);
    EXPECT_TRUE(open);
    EXPECT_EQ(g_hostFrameCount, -1);
    bool told = false;
    // Only a part of the message is searched for, so the rest of its wording may change.
    for (const auto& box : cgtest::MessageBoxes()) told |= box.text.find("未能写出") != std::string::npos;
    EXPECT_TRUE(told);
}

// The host's file edited: a unit typed and Add to gallery; the file reads back with it.
TEST_F(HostServices, AnEditedFileGoesBackToTheHostWithTheTypedUnit) {
    const std::string file = Typed("edited.acg");
    cgtest::ResetTitleModel();
    FourSecondScreen(0);
    // The unit is built without a title window, since the editor has not been started yet.
    auto* first = new CTitleUnit(nullptr, &g_fontTemplate, 40, 40, 240, 100);
    std::strcpy(first->m_text, "First");
    g_unitTable[0] = first;
    g_unitCount = 1;
    ASSERT_TRUE(SaveScreenFile(file.c_str(), 0));
    // Empties the model again, so that the first unit can reach the editor only through the file.
    cgtest::ResetTitleModel();

    // Each step builds on the one before: the click sets the place for the text, the typing fills
    // it and Return ends it, and only then is the title added.
    WhenShown(std::vector<std::function<void()>>{
        [] {
            Command(ID_TOOL_TEXT);
            cgtest::Click(g_titleWnd->m_hWnd, 300, 400);
        },
        [] {
            cgtest::TypeText("Second");
            cgtest::PressKey(VK_RETURN);
        },
        [] { ChooseFromToolsMenu(ID_ADD_TO_GALLERY); },
    });
    ImporterEdit edit;
    EXPECT_EQ(edit.Run(file), IMPORT_FILE_CHANGED);
    EXPECT_EQ(std::string(edit.Handed().path), file);
    EXPECT_EQ(edit.Handed().frameCount, 100);
    // The title came with a path, so it is written back there without asking for a name.
    EXPECT_TRUE(cgtest::FileDialogs().empty());

    // Cleared once more, so that the two units counted below must come from the written file.
    cgtest::ResetTitleModel();
    ASSERT_TRUE(LoadScreenFile(file.c_str(), 0));
    ASSERT_EQ(g_unitCount, 2);
    EXPECT_STREQ(g_unitTable[0]->m_text, "First");
    EXPECT_STREQ(g_unitTable[1]->m_text, "Second");
}

TEST_F(HostServices, TheHostsMessagesActOnTheScreenTheHostChose) {
    cgtest::HostRecorder host;
    const fs::path still = Folder() / "NLE2ZolCG.Tga";
    std::error_code ec;
    // A still left by an earlier run would make the first existence check fail. The error code
    // form does not throw when there is no such file.
    fs::remove(still, ec);
    // The start values here and below differ from the expected results, so a step that never ran
    // cannot pass for a correct one.
    LRESULT before = 0, frames = 0, cardFrame = 1, reserved = 1;
    bool writtenBefore = true, writtenAfter = false;
    int screenAfterUnused = -2, shownScreen = -1, hostScreenKept = -2;
    WhenShown([&] {
        FourSecondScreen(0);
        FourSecondScreen(1);
        // Gives screen 1 a length of 125 frames against 100 for screen 0, so the returned count
        // tells which screen was rendered.
        g_screenTable[1].holdLength = 65;
        g_screenTable[1].background.fillKind = 0;
        g_screenTable[1].background.colour = 0xFF2040C0u;
        g_screenCount = 2;
        AddText("One", 0);
        AddText("Two", 1);
        // No screen has been chosen yet, so the answer should be -1 and no file should appear.
        before = Send(WM_HOST_RENDER_STILL, 0, 0);
        writtenBefore = fs::exists(still);
        Send(WM_HOST_SELECT_SCREEN, 250);  // not in use
        screenAfterUnused = g_mainFrame->HostScreen();
        // With a screen in use, the choice is kept as the host's screen and the editor also
        // switches to show it.
        Send(WM_HOST_SELECT_SCREEN, 1);
        shownScreen = g_currentScreen;
        frames = Send(WM_HOST_RENDER_STILL, 0, 0);
        writtenAfter = fs::exists(still);
        cardFrame = Send(WM_HOST_RENDER_FRAME, 0, 10);
        // An unused number after a valid choice must leave that choice in place, not reset it to
        // -1.
        Send(WM_HOST_SELECT_SCREEN, 299);
        hostScreenKept = g_mainFrame->HostScreen();
        reserved = Send(WM_HOST_RESERVED_2, 0, 0) + Send(WM_HOST_RESERVED_3, 0, 0) +
                   Send(WM_HOST_RESERVED_4, 0, 0) + Send(WM_HOST_RESERVED_7, 0, 0) + Send(WM_HOST_SHOW, 0, 0);
    });
    ASSERT_EQ(LaunchHosted(), 1);
    EXPECT_EQ(before, -1);
    EXPECT_FALSE(writtenBefore);
    EXPECT_EQ(screenAfterUnused, -1);
    EXPECT_EQ(shownScreen, 1);
    EXPECT_EQ(frames, 50 + 65 + 10);
    EXPECT_TRUE(writtenAfter);
    EXPECT_EQ(cardFrame, 0);  // a host's editor has no card
    EXPECT_EQ(hostScreenKept, 1);
    EXPECT_EQ(reserved, 0);
    // the still is a 720 x 576 TGA of the host screen's background
    std::ifstream in(still, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // 18 bytes of TGA header and 4 bytes for each pixel make 1658898. The check also guards the
    // header bytes read below.
    ASSERT_GE(bytes.size(), 18u + 720u * 576u * 4u);
    // The sizes are stored low byte first: 208 + 2 * 256 = 720. The cast to uint8_t keeps bytes
    // above 127 from turning negative where char is signed.
    EXPECT_EQ(uint8_t(bytes[12]) | uint8_t(bytes[13]) << 8, 720);
    EXPECT_EQ(uint8_t(bytes[14]) | uint8_t(bytes[15]) << 8, 576);
    // The results went back as return values of the messages, not through the callback.
    EXPECT_TRUE(host.calls.empty());
}

}  // namespace

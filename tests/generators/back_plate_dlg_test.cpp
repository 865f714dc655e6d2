// The background chooser: its caption per item, the project modes of the mode library, and
// what OK writes (kind = radio + 1, at most 255 characters of path) and Cancel does not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "generators/back_plate_dlg.h"
#include "modal_dialog.h"
#include "model/title_model.h"
#include "pages/proj_mode_library.h"
#include "platform/win/commctrl.h"
#include "platform/win/user.h"
#include "resources/sports_dialogs_ids.h"

namespace {

namespace fs = std::filesystem;

// Clicks through the modal background dialog and then inspects the BackPlateChoice that was handed
// to it. SetUp points the global g_programDir at a scratch folder named by the process id, and
// TearDown deletes that folder. Run builds the dialog over the caller's choice and passes its
// window to a step, which acts on the controls and ends by clicking OK or Cancel. The single test
// carries one choice through three runs, so the second starts from what the first one wrote.
class BackPlateDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetWindows();
        folder = fs::temp_directory_path() / ("cg_plate_" + std::to_string(::getpid()));
        // Files left by an earlier process with the same id would otherwise leak into this run.
        fs::remove_all(folder);
        fs::create_directories(folder / "libs");
        std::snprintf(g_programDir, sizeof g_programDir, "%s", folder.string().c_str());
    }
    void TearDown() override {
        cgtest::ResetWindows();
        fs::remove_all(folder);
    }
    static INT_PTR Run(int item, BackPlateChoice& choice, const std::function<void(HWND)>& step) {
        CBackPlateDlg dlg(item, choice);
        return modaltest::RunModal<CBackPlateDlg>(dlg, {[&](CBackPlateDlg& d) { step(d.m_hWnd); }});
    }
    static std::string Text(HWND d, int id) {
        // Room for 299 bytes and the terminator, so a path of 255 characters is read back whole.
        char text[300] = {};
        GetDlgItemTextA(d, id, text, sizeof text);
        return text;
    }
    fs::path folder;
};

TEST_F(BackPlateDlgTest, OkWritesTheKindThePathAndTheMode) {
    ASSERT_TRUE(CreateProjModeLibrary(ProjModeLibraryPath().c_str()));
    BackPlateChoice choice{};
    choice.kind = 1;
    std::snprintf(choice.path, sizeof choice.path, "C:\\old.bmp");
    EXPECT_EQ(Run(2, choice,
                  [](HWND d) {
                      EXPECT_EQ(Text(d, IDC_PLATE_CAPTION), "请为总比分选择底版");
                      EXPECT_EQ(Text(d, IDC_PLATE_PATH), "C:\\old.bmp");
                      EXPECT_TRUE(IsDlgButtonChecked(d, IDC_PLATE_PICTURE));
                      EXPECT_EQ(SendDlgItemMessageA(d, IDC_PLATE_MODES, CB_GETCOUNT, 0, 0), 0);  // no modes saved
                      cgtest::Click(GetDlgItem(d, IDC_PLATE_MODE), 3, 3);
                      modaltest::Drain();
                      EXPECT_FALSE(IsDlgButtonChecked(d, IDC_PLATE_PICTURE));
                      // a path of 300 characters is cut to 255
                      SetDlgItemTextA(d, IDC_PLATE_PATH, std::string(300, 'p').c_str());
                      cgtest::Click(GetDlgItem(d, IDOK), 3, 3);
                      modaltest::Drain();
                  }),
              IDOK);
    // The mode radio is the second, index 1, so the kind is 1 + 1 = 2. The path is written
    // although the mode was chosen, and with no modes listed modeIndex stays 0.
    EXPECT_EQ(choice.kind, 2u);
    EXPECT_EQ(std::strlen(choice.path), 255u);
    EXPECT_EQ(choice.modeIndex, 0u);

    const BackPlateChoice before = choice;
    Run(0, choice, [](HWND d) {
        EXPECT_EQ(Text(d, IDC_PLATE_CAPTION), "请为当前比分选择底版");
        // Gives Cancel an edit to discard: if this click were written, kind would go from 2 to 1.
        cgtest::Click(GetDlgItem(d, IDC_PLATE_PICTURE), 3, 3);
        cgtest::Click(GetDlgItem(d, IDCANCEL), 3, 3);
        modaltest::Drain();
    });
    // Comparing whole structs also covers the path bytes after the terminator.
    EXPECT_EQ(std::memcmp(&choice, &before, sizeof choice), 0);

    // a choice of neither kind checks neither radio; OK then writes kind 0
    choice = BackPlateChoice{};
    Run(5, choice, [](HWND d) {
        EXPECT_EQ(Text(d, IDC_PLATE_CAPTION), "请为团体比分选择底版");
        EXPECT_FALSE(IsDlgButtonChecked(d, IDC_PLATE_PICTURE));
        EXPECT_FALSE(IsDlgButtonChecked(d, IDC_PLATE_MODE));
        cgtest::Click(GetDlgItem(d, IDOK), 3, 3);
        modaltest::Drain();
    });
    EXPECT_EQ(choice.kind, 0u);
}

}  // namespace

// The light-effect conversion dialog: the sequence it finds from the name typed or browsed,
// and the light-effect file it writes, driven through its controls on the null display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/model_reset.h"
#include "model/title_model.h"
#include "platform/win/commdlg.h"
#include "platform/win/paths.h"
#include "platform/win/user.h"
#include "playout/play_state.h"
#include "playout/tga_to_flt_dlg.h"
#include "resources/tga_to_flt_ids.h"

namespace {

namespace fs = std::filesystem;

// The last four characters before the first full stop are read as a number, the step is added and
// the sum goes back in at least four digits, with the rest of the name kept. LIGHT0005 with step 8
// gives LIGHT0013. Characters that form no number, such as C:\A in the folder case, count as 0.
TEST(TgaSequenceName, FollowsTheFourCharactersBeforeTheFirstFullStop) {
    const struct {
        const char* first;
        int step;
        const char* expected;
    } cases[] = {
        {"C:\\SEQ\\LIGHT0005.TGA", 1, "C:\\SEQ\\LIGHT0006.TGA"},
        {"C:\\SEQ\\LIGHT0005.TGA", 8, "C:\\SEQ\\LIGHT0013.TGA"},
        {"c:\\seq\\light0005.tga", 1, "c:\\seq\\light0006.tga"},
        {"D:\\X9999.Tga", 1, "D:\\X10000.Tga"},          // past four digits the name grows
        {"ABC0001", 1, "ABC0002.tga"},                   // no full stop
        {"AB.TGA", 1, "0001.TGA"},                       // fewer than four characters: from 0
        {"C:\\A.B\\X0001.TGA", 1, "0001.B\\X0001.TGA"},  // the folder's full stop counts
        {"AB", 2, "0002.tga"},
    };
    for (const auto& c : cases) EXPECT_EQ(CTgaToFltDlg::SequenceName(c.first, c.step), c.expected) << c.first;
}

// Each test gets its own temporary directory as the drive root, so C:\SEQ in a typed name is c/SEQ
// below it, and the .FLT files land in prog/libs.
class TgaToFltTest : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetTitleModel();
        cgtest::ResetWindows();
        cgtest::ClearMessageBoxes();
        std::string pattern = (fs::temp_directory_path() / "cg_tga2flt_XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so it needs the string's own
        // writable buffer.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directories(dir / "prog" / "libs");
        fs::create_directories(dir / "c" / "SEQ");
        SetDriveRoot(dir.string());
        std::snprintf(g_programDir, sizeof g_programDir, "%s", WindowsNameForPath((dir / "prog").string()).c_str());
        g_fltWidth = g_fltHeight = 0;
    }
    // A test that used only a local dialog leaves dlg null, hence the check.
    void TearDown() override {
        if (dlg && dlg->m_hWnd) dlg->DestroyWindow();
        dlg.reset();
        cgtest::ResetWindows();
        SetDriveRoot("");
        cgtest::ResetTitleModel();
        fs::remove_all(dir);
    }
    // A 2 x 1 32-bit TGA whose pixels carry the number.
    void Picture(const fs::path& path, int number) {
        std::vector<uint8_t> b(18, 0);
        // An uncompressed true-colour header: width 2 and height 1 in their low bytes, 32 bits a
        // pixel, and 0x28 for 8 alpha bits with the top row first.
        b[2] = 2, b[12] = 2, b[14] = 1, b[16] = 32, b[17] = 0x28;
        // The number sits in the blue byte, the first of each pixel's four, so a frame in the .FLT
        // file can be traced to its picture by one byte. It has to fit in 8 bits.
        for (int k = 0; k < 2; ++k) b.insert(b.end(), {uint8_t(number), 0, 0, 255});
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }
    void Open() {
        dlg = std::make_unique<CTgaToFltDlg>();
        ASSERT_TRUE(dlg->Create(IDD_TGA_TO_FLT));
    }
    // SendMessageA returns only after the click has been handled, so the caller can check the
    // dialog or the file at once.
    void Click(int id) { SendMessageA(GetDlgItem(dlg->m_hWnd, id), BM_CLICK, 0, 0); }
    // The kind is chosen before the conversion starts because it decides which file is written,
    // for example unitgg01.FLT for the sweep across.
    void Convert(const char* name, int kindButton) {
        SetDlgItemTextA(dlg->m_hWnd, IDC_FLT_FILE_NAME, name);
        Click(kindButton);
        Click(IDC_FLT_CONVERT);
    }
    // A file that cannot be opened gives an empty vector, so callers assert the size before they
    // index.
    std::vector<uint8_t> Flt(const char* file) {
        std::ifstream in(dir / "prog" / "libs" / file, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    // Too few bytes also give 0, so a count of 0 means something only once the size is known.
    static uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
        uint32_t v = 0;
        if (at + 4 <= b.size()) std::memcpy(&v, b.data() + at, 4);
        return v;
    }

    fs::path dir;
    std::unique_ptr<CTgaToFltDlg> dlg;
};

TEST_F(TgaToFltTest, ConvertAppendsTheSequenceUpToItsFirstGap) {
    // Adding 10000 and dropping the first digit pads the number: 5 becomes 10005, then 0005.
    for (int n = 5; n <= 12; ++n) Picture(dir / "c" / "SEQ" / ("LIGHT" + std::to_string(10000 + n).substr(1) + ".TGA"), n);
    Picture(dir / "c" / "SEQ" / "LIGHT0014.TGA", 14);  // after the gap: not taken
    Open();
    EXPECT_EQ(dlg->m_effectKind, 0);
    char shown[64] = {};
    GetDlgItemTextA(dlg->m_hWnd, IDC_FLT_FILE_NAME, shown, sizeof shown);
    EXPECT_STREQ(shown, "Default0000.tga");

    Convert("C:\\SEQ\\LIGHT0005.TGA", IDC_FLT_SWEEP_ACROSS);
    EXPECT_EQ(dlg->m_effectKind, 2);
    EXPECT_EQ(dlg->m_converted, 8);
    std::vector<uint8_t> flt = Flt("unitgg01.FLT");
    // A 12-byte header, then 8 frames of 2 pixels at 4 bytes each: 76 bytes in all.
    ASSERT_EQ(flt.size(), 12u + 8 * 8);
    EXPECT_EQ(U32(flt, 0), 8u);
    EXPECT_EQ(flt[12], 5);            // the first frame is picture 5
    EXPECT_EQ(flt[12 + 7 * 8], 12);   // the last, picture 12
    // converting again writes the file anew
    Click(IDC_FLT_CONVERT);
    EXPECT_EQ(dlg->m_converted, 8);
    EXPECT_EQ(Flt("unitgg01.FLT"), flt);
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
}

TEST_F(TgaToFltTest, AMissingFirstPictureLeavesAnEmptyFileAndAFolderFullStopEndsAtOne) {
    Open();
    // The output file is created even when the first picture is missing, as a bare header with a
    // count of 0.
    Convert("C:\\SEQ\\NONE0001.TGA", IDC_FLT_LIGHTNING_DOWN);
    EXPECT_EQ(dlg->m_converted, 0);
    std::vector<uint8_t> flt = Flt("unitxd02.FLT");
    ASSERT_EQ(flt.size(), 12u);
    EXPECT_EQ(U32(flt, 0), 0u);

    fs::create_directories(dir / "c" / "A.B");
    Picture(dir / "c" / "A.B" / "X0001.TGA", 1);
    Picture(dir / "c" / "A.B" / "X0002.TGA", 2);
    Convert("C:\\A.B\\X0001.TGA", IDC_FLT_SWEEP_DOWN);
    // The first picture is read under the typed name, but the next name comes out as
    // 0001.B\X0001.TGA, which does not exist, so X0002 is never reached.
    EXPECT_EQ(dlg->m_converted, 1);
    EXPECT_EQ(U32(Flt("unitgg02.FLT"), 0), 1u);
    Click(IDC_FLT_LIGHTNING_ACROSS);
    EXPECT_EQ(dlg->m_effectKind, 0);
}

TEST_F(TgaToFltTest, BrowseTakesThePathInUpperCaseAndCloseEndsTheDialog) {
    Picture(dir / "c" / "SEQ" / "glow0001.tga", 1);
    cgtest::QueueFileDialogAnswer({"C:\\SEQ\\glow0001.tga"});
    CTgaToFltDlg modal;
    std::string shown;
    // DoModal blocks, so the dialog is driven from the idle handler, which waits for the window
    // and then removes itself to run only once.
    cgtest::SetIdleHandler([&] {
        if (!modal.m_hWnd) return;
        SendMessageA(GetDlgItem(modal.m_hWnd, IDC_FLT_BROWSE), BM_CLICK, 0, 0);
        char buf[260] = {};
        GetDlgItemTextA(modal.m_hWnd, IDC_FLT_FILE_NAME, buf, sizeof buf);
        shown = buf;
        PostMessageA(modal.m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        cgtest::SetIdleHandler(nullptr);
    });
    EXPECT_EQ(modal.DoModal(), IDOK);
    cgtest::SetIdleHandler(nullptr);
    EXPECT_EQ(shown, "C:\\SEQ\\GLOW0001.TGA");
    EXPECT_EQ(std::string(modal.m_fileName), "C:\\SEQ\\GLOW0001.TGA");
}

}  // namespace

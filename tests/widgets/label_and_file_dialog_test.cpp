// The label (one line or a group frame) and the export file dialog's rule for drive P:.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/win/commdlg.h"
#include "platform/win/paths.h"
#include "tests/widgets/controls_dialog.h"
#include "widgets/label_static.h"
#include "widgets/vt_file_dlg.h"

namespace widgettest {
namespace {

class LabelTest : public ControlsTest {};

// Up to twice the text's height a label is one centred line; taller, a frame whose top edge
// carries the text an eighth of the width in.
TEST_F(LabelTest, OneLineOrAFrame) {
    CLabelStatic line, frameLabel;
    ASSERT_TRUE(line.Create("", WS_VISIBLE, CRect(10, 60, 180, 90), dialog.get(), 3003));
    ASSERT_TRUE(frameLabel.Create("窗口", WS_VISIBLE, CRect(10, 100, 180, 180), dialog.get(), 3004));
    line.SetText("标题");
    cgtest::PumpPending();
    EXPECT_STREQ(line.Text(), "标题");

    const Pixels one = Snapshot(line.m_hWnd);
    const RECT ink = one.BoxOf(BlackInk);
    ASSERT_LT(ink.left, ink.right);
    EXPECT_NEAR((ink.left + ink.right) / 2, 85, 2);
    EXPECT_NEAR((ink.top + ink.bottom) / 2, 15, 3);
    EXPECT_FALSE(BlackInk(one.At(0, 25)));  // no frame

    const Pixels box = Snapshot(frameLabel.m_hWnd);
    // the frame: left and right sides, the bottom two rows up, the top edge broken by the text
    for (int y : {20, 40, 70}) {
        EXPECT_TRUE(BlackInk(box.At(0, y))) << y;
        EXPECT_TRUE(BlackInk(box.At(169, y))) << y;
    }
    for (int x : {5, 85, 160}) EXPECT_TRUE(BlackInk(box.At(x, 78))) << x;
    // the top edge at half the text's height, broken where the text stands (from 170 / 8 on)
    const int mid = 7;
    EXPECT_TRUE(BlackInk(box.At(5, mid)));
    EXPECT_TRUE(BlackInk(box.At(150, mid)));
    bool gap = true, text = false;
    for (int x = 23; x < 52; ++x) {
        gap = gap && !(BlackInk(box.At(x, mid)) && BlackInk(box.At(x + 1, mid)) && BlackInk(box.At(x + 2, mid)));
        for (int y = 0; y < 15; ++y) text = text || BlackInk(box.At(x, y));
    }
    EXPECT_TRUE(gap);
    EXPECT_TRUE(text);
}

class DriveRuleTest : public ControlsTest {
protected:
    static constexpr char kFilter[] = "DPS (*.dps)|*.dps|项目 (*.lst)|*.lst|TGA (*.tga)|*.tga|BMP (*.bmp)|*.bmp|"
                                      "长 (*.a01..)|*.a01;*.a02;*.a03;*.a04;*.a05;*.a06;*.a07;*.a08;*.a09;*.a10;*.dps||";
    void SetUp() override {
        ControlsTest::SetUp();
        for (const char* d : {"P:\\", "D:\\video"}) std::filesystem::create_directories(MapWindowsPath(d));
        cgtest::ClearCommonDialogs();
    }
};

// The three cases of the rule with their messages, a name on P: given as the folder that holds
// drive P:, and a pattern read no further than its 60 bytes.
TEST_F(DriveRuleTest, TheThreeCases) {
    const std::string pFolder = "\\" + std::filesystem::path(MapWindowsPath("P:\\")).relative_path().string();
    std::string pFolderName = pFolder;
    for (char& c : pFolderName)
        if (c == '/') c = '\\';
    pFolderName += '\\';
    struct Case {
        std::string name;
        DWORD type;
        bool accepted;
        const char* message;
    } cases[] = {
        {"D:\\video\\clip.dps", 1, false, "视频素材必须存在P:盘!!!"},
        {"P:\\title.lst", 2, false, "该文件不能存在P:盘!!!"},
        {"P:\\still.tga", 3, true, nullptr},
        {"p:\\clip.dps", 1, true, nullptr},
        {"P:\\still.bmp", 4, true, nullptr},
        {"D:\\video\\title.lst", 2, true, nullptr},
        {pFolderName + "title.lst", 2, false, "该文件不能存在P:盘!!!"},
        {"D:\\video\\many.a01", 5, true, nullptr},  // ".dps" lies past the pattern's 60 bytes
    };
    for (const Case& c : cases) {
        cgtest::ClearMessageBoxes();
        VtFileDlg dlg(FALSE, nullptr, nullptr, OFN_HIDEREADONLY, kFilter, dialog.get());
        EXPECT_TRUE(dlg.m_ofn.Flags & OFN_EXPLORER);
        dlg.m_ofn.nFilterIndex = c.type;
        cgtest::QueueFileDialogAnswer({c.name});
        const INT_PTR result = dlg.DoModal();
        EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL) << c.name;
        if (c.message) {
            ASSERT_EQ(cgtest::MessageBoxes().size(), 1u) << c.name;
            EXPECT_EQ(cgtest::MessageBoxes()[0].text, c.message);
            EXPECT_EQ(cgtest::MessageBoxes()[0].buttons, UINT(MB_OK));
        } else {
            EXPECT_TRUE(cgtest::MessageBoxes().empty()) << c.name;
        }
    }
}

// A refused name keeps the dialog open for the next one.
TEST_F(DriveRuleTest, ARefusalKeepsTheDialogOpen) {
    VtFileDlg dlg(FALSE, "dps", nullptr, OFN_HIDEREADONLY, kFilter, dialog.get());
    cgtest::QueueFileDialogAnswer({"D:\\video\\clip.dps"});
    cgtest::QueueFileDialogAnswer({"P:\\clip.dps"});
    cgtest::ClearMessageBoxes();
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.GetPathName(), "P:\\clip.dps");
    EXPECT_EQ(cgtest::MessageBoxes().size(), 1u);
}

}  // namespace
}  // namespace widgettest

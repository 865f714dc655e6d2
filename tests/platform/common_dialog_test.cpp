// The common file and colour dialogs on the null display, answered from the tests' queue and
// checked as their flags ask, with names through the path mapping.
#include "platform/afx/afx.h"
#include "platform_fixture.h"

class CommonDialogs : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        cgtest::ResetWindows();
        cgtest::ClearMessageBoxes();
        Put("titles/a.lst", "x");
        Put("titles/b.lst", "y");
        // Made under its UTF-8 name, while the save test asks for it in GBK, the encoding of plain
        // literals here, so the name has to be converted on the way.
        std::filesystem::create_directories(c + "/" + U8(u8"字幕"));
    }
    void TearDown() override {
        cgtest::ResetWindows();
        PlatformTest::TearDown();
    }
};

TEST_F(CommonDialogs, OpenRefusesMissingFilesAndReturnsMappedNames) {
    char file[MAX_PATH] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    // Pairs of description and pattern, each ended by a zero; the literal's own final zero closes
    // the list.
    ofn.lpstrFilter = "Title files\0*.lst\0All\0*.*\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = "C:\\titles";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    // One call uses up both answers: OFN_FILEMUSTEXIST refuses the first with a message box, and
    // the dialog stays open for the second.
    cgtest::QueueFileDialogAnswer({"missing.lst"});
    cgtest::QueueFileDialogAnswer({"A.LST"});  // found without regard to case
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_STREQ(file, "C:\\titles\\A.LST");
    EXPECT_EQ(ofn.nFileOffset, 10);
    EXPECT_EQ(ofn.nFileExtension, 12);
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);  // the missing file was refused first
    char current[MAX_PATH];
    GetCurrentDirectoryA(sizeof current, current);
    EXPECT_STREQ(current, "C:\\titles");
    // nothing queued: the operator cancels
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    // Cancelling and failing both return FALSE; a zero here marks the cancel.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // a buffer too small says how much it needs
    char tiny[8];
    // C:\titles\a.lst needs 15 characters and a final zero, 16 bytes against the 8 given.
    ofn.lpstrFile = tiny;
    ofn.nMaxFile = sizeof tiny;
    cgtest::QueueFileDialogAnswer({"a.lst"});
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(FNERR_BUFFERTOOSMALL));
}

TEST_F(CommonDialogs, SaveAddsTheExtensionAndAsksBeforeReplacing) {
    CFileDialog dlg(FALSE, "lst", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Title files (*.lst)|*.lst||");
    dlg.m_ofn.lpstrInitialDir = "C:\\titles";
    // This becomes C:\titles\a.lst, which SetUp made, so OFN_OVERWRITEPROMPT asks; after the No
    // the dialog goes on to the next answer.
    cgtest::QueueFileDialogAnswer({"a"});  // exists once the extension is added: the careful No
    cgtest::QueueFileDialogAnswer({"C:\\字幕\\新"});
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(LPCSTR(dlg.GetPathName()), "C:\\字幕\\新.lst");
    EXPECT_STREQ(LPCSTR(dlg.GetFileName()), "新.lst");
    EXPECT_STREQ(LPCSTR(dlg.GetFileExt()), "lst");
    EXPECT_STREQ(LPCSTR(dlg.GetFileTitle()), "新");
    // Only the first answer raised a question, as the second names a new file.
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_EQ(cgtest::MessageBoxes()[0].buttons, UINT(MB_YESNO));
    EXPECT_TRUE(cgtest::FileDialogs().back().save);
}

TEST_F(CommonDialogs, MultipleSelectionListsEveryName) {
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST, "All|*.*||");
    dlg.m_ofn.lpstrInitialDir = "C:\\titles";
    cgtest::QueueFileDialogAnswer({"a.lst", "b.lst"});
    ASSERT_EQ(dlg.DoModal(), IDOK);
    std::vector<std::string> names;
    // GetNextPathName moves pos on and sets it to null after the last name, which ends the loop.
    for (void* pos = dlg.GetStartPosition(); pos;) names.push_back(LPCSTR(dlg.GetNextPathName(pos)));
    EXPECT_EQ(names, (std::vector<std::string>{"C:\\titles\\a.lst", "C:\\titles\\b.lst"}));
}

TEST_F(CommonDialogs, ColourDialogTakesTheQueuedChoice) {
    CColorDialog dlg(RGB(10, 20, 30));
    cgtest::QueueColorDialogAnswer(true, RGB(200, 100, 50));
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetColor(), RGB(200, 100, 50));
    cgtest::QueueColorDialogAnswer(false);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // A cancelled dialog keeps the colour chosen before, not the one the constructor was given.
    EXPECT_EQ(dlg.GetColor(), RGB(200, 100, 50));
}

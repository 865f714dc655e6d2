#include "platform/afx/afx.h"
#include "platform_fixture.h"

class FileClass : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        cgtest::ClearMessageBoxes();
    }
};

TEST_F(FileClass, OpenFailureFillsTheException) {
    // Create mode makes the file but not its directories, so C:\no\such.lst is a bad path, and the
    // root directory cannot be opened as a file.
    struct Case {
        const char* name;
        UINT flags;
        int cause;
        LONG osError;
    } cases[] = {
        {"C:\\missing.lst", CFile::modeRead, CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
        {"C:\\no\\such.lst", CFile::modeCreate | CFile::modeWrite, CFileException::badPath, ERROR_PATH_NOT_FOUND},
        {"C:\\", CFile::modeRead, CFileException::accessDenied, ERROR_ACCESS_DENIED},
    };
    for (const auto& k : cases) {
        CFile f;
        CFileException e;
        EXPECT_FALSE(f.Open(k.name, k.flags, &e)) << k.name;
        EXPECT_EQ(e.m_cause, k.cause) << k.name;
        EXPECT_EQ(e.m_lOsError, k.osError) << k.name;
        EXPECT_EQ(e.m_strFileName, k.name);
        EXPECT_EQ(f.m_hFile, CFile::hFileNull);
    }
}

TEST_F(FileClass, ConstructorThrowsAndReportErrorShowsABox) {
    int caught = 0;
    try {
        CFile f("C:\\gone.acg", CFile::modeRead | CFile::typeBinary);
    } catch (CFileException* e) {
        ++caught;
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e->ReportError(), IDOK);
        e->Delete();
    }
    EXPECT_EQ(caught, 1);
    // Stops here if no box was recorded, since the next lines index the first one.
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_NE(cgtest::MessageBoxes()[0].text.find("C:\\gone.acg"), std::string::npos);
    EXPECT_EQ(cgtest::MessageBoxes()[0].buttons, UINT(MB_OK));
}

TEST_F(FileClass, ReadWriteSeekAndLength) {
    CFile f;
    ASSERT_TRUE(f.Open("C:\\t.bin", CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary));
    EXPECT_EQ(f.GetFilePath(), "C:\\t.bin");
    EXPECT_EQ(f.GetFileName(), "t.bin");
    f.Write("0123456789", 10);
    EXPECT_EQ(f.GetPosition(), 10u);
    EXPECT_EQ(f.GetLength(), 10u);
    // The four bytes written at 252 end at 252 + 4 = 256, which becomes the length.
    f.Seek(252, CFile::begin);  // past the end, as writers patch headers
    uint32_t len = 256;
    f.Write(&len, 4);
    EXPECT_EQ(f.GetLength(), 256u);
    f.SeekToBegin();
    // Zeroed so that the four bytes read end as a string.
    char buf[16] = {};
    EXPECT_EQ(f.Read(buf, 4), 4u);
    EXPECT_STREQ(buf, "0123");
    EXPECT_EQ(f.Seek(-2, CFile::current), 2);
    EXPECT_EQ(f.SeekToEnd(), 256u);
    EXPECT_EQ(f.Read(buf, 16), 0u);  // the end is no error
    f.SetLength(5);
    EXPECT_EQ(f.GetLength(), 5u);
    EXPECT_EQ(f.GetPosition(), 5u);
    try {
        // SetLength left the position at 5, so this would land at -5, before the file's start.
        f.Seek(-10, CFile::current);
        ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::badSeek);
        e->Delete();
    }
    f.Close();
    EXPECT_EQ(Slurp("t.bin"), "01234");
    f.Close();  // closing a closed file does nothing
}

TEST_F(FileClass, ModesAndSharing) {
    Put("keep.bin", "keep");
    {
        CFile f("C:\\keep.bin", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        // The kept file opens at position 0, where the write would replace the k.
        f.SeekToEnd();
        f.Write("!", 1);
    }  // the destructor closes
    EXPECT_EQ(Slurp("keep.bin"), "keep!");

    CFile reader("C:\\keep.bin", CFile::modeRead | CFile::shareDenyWrite);
    CFile second;
    CFileException e;
    // The reader's shareDenyWrite decides this, however much the second open is willing to share.
    EXPECT_FALSE(second.Open("C:\\keep.bin", CFile::modeWrite | CFile::shareDenyNone, &e));
    EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
    EXPECT_TRUE(second.Open("C:\\keep.bin", CFile::modeRead | CFile::shareDenyWrite));
    second.Close();
    // Exclusive use is refused because the reader still holds the file; second was closed first
    // and plays no part.
    EXPECT_FALSE(second.Open("C:\\keep.bin", CFile::modeRead | CFile::shareExclusive, &e));
    try {
        reader.Write("x", 1);
        ADD_FAILURE() << "no exception";
    } catch (CFileException* ex) {
        EXPECT_EQ(ex->m_cause, CFileException::accessDenied);
        EXPECT_EQ(ex->m_strFileName, "C:\\keep.bin");
        ex->Delete();
    }
    // Must come before the next open, whose write access the reader would still deny.
    reader.Close();
    {
        // Without modeNoTruncate, opening and closing is enough to empty the file.
        CFile f("C:\\keep.bin", CFile::modeCreate | CFile::modeWrite);
    }
    EXPECT_EQ(Slurp("keep.bin"), "");
    CFile::Remove("C:\\keep.bin");
    EXPECT_FALSE(std::filesystem::exists(c + "/keep.bin"));
}

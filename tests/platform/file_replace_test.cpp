#include "platform/win/file_replace.h"

#include "platform_fixture.h"

using FileReplace = PlatformTest;

TEST_F(FileReplace, TemporaryFilesAreNewAndBesideTheTarget) {
    Put(U8(u8"字幕/keep.txt"), "x");
    char first[MAX_PATH], second[MAX_PATH];
    ASSERT_NE(GetTempFileNameA("C:\\字幕", "cgx", 0, first), 0u);
    ASSERT_NE(GetTempFileNameA("C:\\字幕\\", "cg", 0, second), 0u);
    EXPECT_NE(std::string(first), std::string(second));
    EXPECT_EQ(std::string(first).rfind("C:\\字幕\\cgx", 0), 0u) << first;
    EXPECT_TRUE(std::filesystem::is_regular_file(MapWindowsPath(first)));
    EXPECT_EQ(std::filesystem::file_size(MapWindowsPath(second)), 0u);
    EXPECT_EQ(GetTempFileNameA("C:\\missing", "cg", 0, first), 0u);
}

TEST_F(FileReplace, MovesReplaceOnlyWhenAsked) {
    Put("old.txt", "old");
    Put("new.txt", "new");
    EXPECT_FALSE(MoveFileExA("C:\\new.txt", "C:\\old.txt", 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(Slurp("old.txt"), "old");
    EXPECT_TRUE(MoveFileExA("C:\\new.txt", "C:\\old.txt",
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(Slurp("old.txt"), "new");
    EXPECT_FALSE(std::filesystem::exists(c + "/new.txt"));
    EXPECT_FALSE(MoveFileExA("C:\\new.txt", "C:\\old.txt", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

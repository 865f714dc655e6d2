/*
 * Checks how files are put in place on C:, whose host folder is c: fresh temporary names, moves
 * that overwrite only on request, whole-file writes that keep the old content on failure, and the
 * removal of temporaries when a signal ends the process. The cases that need a file-size limit or
 * a fatal signal run in a forked child. The parent waits for it, reads its wait status and then
 * inspects the folder the two share.
 */
#include "platform/win/file_replace.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "platform_fixture.h"

using FileReplace = PlatformTest;

TEST_F(FileReplace, TemporaryFilesAreNewAndBesideTheTarget) {
    Put(U8(u8"字幕/keep.txt"), "x");
    char first[MAX_PATH], second[MAX_PATH];
    ASSERT_NE(GetTempFileNameA("C:\\字幕", "cgx", 0, first), 0u);
    ASSERT_NE(GetTempFileNameA("C:\\字幕\\", "cg", 0, second), 0u);
    EXPECT_NE(std::string(first), std::string(second));
    EXPECT_EQ(std::string(first).rfind("C:\\字幕\\cgx", 0), 0u) << first;
    // The call has already created the file, empty, so the name is taken by the time the caller
    // sees it.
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
    // The first move took the source away, so repeating it fails for want of new.txt, not because
    // of the target.
    EXPECT_FALSE(MoveFileExA("C:\\new.txt", "C:\\old.txt", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

// A file written whole replaces the one before only once it is all there; a write that fails
// (past the file-size limit here) leaves the file before and no temporary.
TEST_F(FileReplace, WholeFilesReplaceOrLeaveThePreviousOne) {
    Put("picture.bmp", "the picture before");
    const std::string target = c + "/picture.bmp";
    const std::string big(300000, 'x');
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // 300000 bytes against a limit of 100000 make the write fail part of the way through.
        struct rlimit limit = {100000, 100000};
        setrlimit(RLIMIT_FSIZE, &limit);
        // _exit keeps the child from running the rest of the test program. The codes are 0 for
        // written, 3 for refused with EFBIG and 4 for another error.
        _exit(cgwin::WriteWholeFile(target, big.data(), big.size()) ? 0 : errno == EFBIG ? 3 : 4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << status;  // not ended by SIGXFSZ
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(Slurp("picture.bmp"), "the picture before");
    size_t files = 0;
    // A temporary left behind under a name that starts with "picture" would raise the count to 2.
    for (const auto& e : std::filesystem::directory_iterator(c)) files += e.path().filename().string().rfind("picture", 0) == 0;
    EXPECT_EQ(files, 1u);

    ASSERT_TRUE(cgwin::WriteWholeFile(target, big.data(), big.size()));
    EXPECT_EQ(Slurp("picture.bmp"), big);
    EXPECT_FALSE(cgwin::WriteWholeFile(c + "/no such folder/picture.bmp", "x", 1));
}

// A process ended by SIGINT or SIGTERM takes the temporaries it holds with it, and ends by
// the signal; a temporary moved into place or deleted is no longer held.
TEST_F(FileReplace, TemporariesGoWhenAProcessIsInterrupted) {
    for (int signal : {SIGINT, SIGTERM}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // One temporary stays held, one is moved and one deleted. Exit code 5 means the set-up
            // failed, 6 that the signal did not end the process; either fails WIFSIGNALED below.
            // In the second round kept.txt is already there, so the move has to replace it.
            char held[MAX_PATH], moved[MAX_PATH], deleted[MAX_PATH];
            if (!GetTempFileNameA("C:\\", "cg", 0, held) || !GetTempFileNameA("C:\\", "cg", 0, moved) ||
                !GetTempFileNameA("C:\\", "cg", 0, deleted) ||
                !MoveFileExA(moved, "C:\\kept.txt", MOVEFILE_REPLACE_EXISTING) || !DeleteFileA(deleted))
                _exit(5);
            raise(signal);
            _exit(6);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        std::vector<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(c))
            if (e.path().extension() == ".TMP") left.push_back(e.path().string());
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // vector.
        EXPECT_TRUE(left.empty()) << left.front();
        EXPECT_TRUE(std::filesystem::exists(c + "/kept.txt"));
    }
}

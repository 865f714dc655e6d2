/*
 * Checks the Win32 file calls on a host folder that stands for C:, from opening and sharing
 * through positions and handles to directories and searches. Put, Slurp and std::filesystem work
 * on the host side through c, so a test can set up files and see what a call really left on disk,
 * apart from what it reported. Error codes are part of what is checked, and GetLastError has to be
 * read before another call can replace the value. Handles are closed within each test, because an
 * open one restricts later opens and deletions of the same file.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform_fixture.h"

using Files = PlatformTest;

namespace {

HANDLE Open(const char* name, DWORD access, DWORD share, DWORD creation) {
    return CreateFileA(name, access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

const DWORD RW = GENERIC_READ | GENERIC_WRITE;
const DWORD SHARE_RW = FILE_SHARE_READ | FILE_SHARE_WRITE;

}  // namespace

// Runs each creation mode with and without a file in place. CREATE_ALWAYS and OPEN_ALWAYS succeed
// over an existing file and still set ERROR_ALREADY_EXISTS, so only the handle tells success from
// failure, not a nonzero error.
TEST_F(Files, CreationModesFollowWindows) {
    struct Case {
        DWORD creation;
        bool exists;
        DWORD error;        // GetLastError after the call
        bool opens;
        const char* after;  // content afterwards; null: no file
    } cases[] = {
        {CREATE_NEW, false, 0, true, ""},
        {CREATE_NEW, true, ERROR_FILE_EXISTS, false, "old"},
        {CREATE_ALWAYS, false, 0, true, ""},
        {CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, true, ""},
        {OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, false, nullptr},
        {OPEN_EXISTING, true, 0, true, "old"},
        {OPEN_ALWAYS, false, 0, true, ""},
        {OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, true, "old"},
        {TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, false, nullptr},
        {TRUNCATE_EXISTING, true, 0, true, ""},
    };
    for (const auto& k : cases) {
        // The case before may have left a file; from here k.exists alone decides whether there is
        // one.
        std::filesystem::remove(c + "/f.bin");
        if (k.exists) Put("f.bin", "old");
        // No case expects 12345, so a call that succeeds has to set the error to 0 itself rather
        // than leave it untouched.
        SetLastError(12345);
        HANDLE h = Open("C:\\f.bin", RW, 0, k.creation);
        std::string label = "creation " + std::to_string(k.creation) + (k.exists ? " over a file" : " no file");
        EXPECT_EQ(GetLastError(), k.error) << label;
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, k.opens) << label;
        if (h != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(CloseHandle(h));
        }
        // A null after also shows that a failed open created nothing.
        EXPECT_EQ(std::filesystem::exists(c + "/f.bin"), k.after != nullptr) << label;
        if (k.after) {
            EXPECT_EQ(Slurp("f.bin"), k.after) << label;
        }
    }
}

TEST_F(Files, OpenFailuresNameTheirCause) {
    Put("dir/a.txt", "x");
    // A missing folder is told apart from a missing file, which gives ERROR_FILE_NOT_FOUND.
    // CREATE_ALWAYS below gets the same answer, as it makes files but no folders.
    EXPECT_EQ(Open("C:\\nothere\\a.txt", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(Open("C:\\nothere\\a.txt", GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(Open("C:\\dir", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    std::filesystem::permissions(c + "/dir/a.txt", std::filesystem::perms::owner_read);
    if (access((c + "/dir/a.txt").c_str(), W_OK) != 0) {  // root may write anyway
        EXPECT_EQ(Open("C:\\dir\\a.txt", GENERIC_WRITE, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    }
    // an unmapped serial port opens nothing, and no file named COM2 appears
    EXPECT_EQ(Open("COM2", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    // OPEN_ALWAYS is the mode that would create an ordinary file of that name.
    EXPECT_EQ(Open("COM2", GENERIC_READ, 0, OPEN_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(std::filesystem::exists(c + "/COM2"));
}

// Two opens of a file go together only if each one's access is covered by the other's share mode.
// The check runs both ways: a reader that shares reading and writing still blocks a writer that
// shares only writing, because the writer does not allow the read already going on.
TEST_F(Files, SharingIsEnforcedWithinTheProcess) {
    Put("s.bin", "data");
    struct Case {
        DWORD access1, share1, access2, share2;
        bool second;
    } cases[] = {
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_WRITE, SHARE_RW, false},  // first does not share writing
        {GENERIC_READ, SHARE_RW, GENERIC_WRITE, FILE_SHARE_WRITE, false},  // second does not share the read
        {RW, SHARE_RW, RW, SHARE_RW, true},
        {RW, 0, GENERIC_READ, SHARE_RW, false},
        {0, SHARE_RW, RW, 0, true},  // a handle without data access does not hold the file
    };
    for (const auto& k : cases) {
        HANDLE a = Open("C:\\s.bin", k.access1, k.share1, OPEN_EXISTING);
        ASSERT_NE(a, INVALID_HANDLE_VALUE);
        // The other spelling names the same file, so sharing has to be tracked by file and not by
        // the text of the path.
        HANDLE b = Open("c:\\S.bin", k.access2, k.share2, OPEN_EXISTING);
        EXPECT_EQ(b != INVALID_HANDLE_VALUE, k.second) << k.access1 << "/" << k.share1 << " then " << k.access2 << "/" << k.share2;
        if (b == INVALID_HANDLE_VALUE) EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
        else CloseHandle(b);
        CloseHandle(a);
    }
    // truncation is refused too, and the data stays
    HANDLE a = Open("C:\\s.bin", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    // CREATE_ALWAYS empties the file, so the sharing check must come before the truncation or the
    // data would be lost in a refused call.
    EXPECT_EQ(Open("C:\\s.bin", GENERIC_WRITE, SHARE_RW, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(Slurp("s.bin"), "data");
    // The open handle was not opened with FILE_SHARE_DELETE, so deletion waits until it is closed.
    // The second deletion then finds no file.
    EXPECT_FALSE(DeleteFileA("C:\\s.bin"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    CloseHandle(a);
    EXPECT_TRUE(DeleteFileA("C:\\s.bin"));
    EXPECT_FALSE(DeleteFileA("C:\\s.bin"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST_F(Files, PositionsPastTheEndAndReadsAtTheEnd) {
    HANDLE h = Open("C:\\p.bin", RW, 0, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The file is empty, and a seek past its end is allowed. The byte written at 10 makes the size
    // 11 and the gap reads as zeros.
    EXPECT_EQ(SetFilePointer(h, 10, nullptr, FILE_BEGIN), 10u);
    DWORD n = 0;
    EXPECT_TRUE(WriteFile(h, "Z", 1, &n, nullptr));
    EXPECT_EQ(GetFileSize(h, nullptr), 11u);
    EXPECT_EQ(Slurp("p.bin"), std::string(10, '\0') + "Z");
    char buf[8];
    EXPECT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));  // at the end: success, nothing read
    EXPECT_EQ(n, 0u);
    // 11 - 3 = 8, which leaves three bytes for a read that asks for eight: a short read is a
    // success too.
    EXPECT_EQ(SetFilePointer(h, -3, nullptr, FILE_END), 8u);
    EXPECT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(n, 3u);
    // The read ended at 11, so 100 further is 111. SetEndOfFile then makes the current position
    // the size, growing the file here.
    EXPECT_EQ(SetFilePointer(h, 100, nullptr, FILE_CURRENT), 111u);
    EXPECT_EQ(GetFileSize(h, nullptr), 11u);  // seeking alone does not grow the file
    EXPECT_EQ(SetEndOfFile(h), TRUE);
    EXPECT_EQ(GetFileSize(h, nullptr), 111u);
    // a negative position fails and leaves the position alone
    EXPECT_EQ(SetFilePointer(h, -200, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NEGATIVE_SEEK));
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 111u);
    // The high word goes in and comes back through the pointer: 1 and 5 stand for 4294967301. A
    // low word can equal INVALID_SET_FILE_POINTER by right, so a caller using it tells success by
    // an error of 0.
    LONG high = 1;  // 64-bit positions
    EXPECT_EQ(SetFilePointer(h, 5, &high, FILE_BEGIN), 5u);
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_EQ(high, 1);
    EXPECT_TRUE(CloseHandle(h));
}

TEST_F(Files, AccessIsCheckedPerHandle) {
    Put("a.bin", "abc");
    // Both handles share reading and writing, so both open; what is refused below comes from the
    // access each one was opened with.
    HANDLE w = Open("C:\\a.bin", GENERIC_WRITE, SHARE_RW, OPEN_EXISTING);
    HANDLE r = Open("C:\\a.bin", GENERIC_READ, SHARE_RW, OPEN_EXISTING);
    char buf[4];
    // Starting at 99 shows that the failed read sets the count to 0 itself.
    DWORD n = 99;
    EXPECT_FALSE(ReadFile(w, buf, 3, &n, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(n, 0u);
    EXPECT_FALSE(WriteFile(r, "x", 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    CloseHandle(w);
    CloseHandle(r);
}

TEST_F(Files, AHandleClosedTwiceNeverReachesAnotherFile) {
    Put("one.bin", "1");
    Put("two.bin", "2");
    HANDLE first = Open("C:\\one.bin", GENERIC_READ, 0, OPEN_EXISTING);
    EXPECT_TRUE(CloseHandle(first));
    HANDLE second = Open("C:\\two.bin", GENERIC_READ, 0, OPEN_EXISTING);
    // A freed handle value must not be handed out again at once. If second equalled first, the
    // stray CloseHandle below would close two.bin and the read after it would fail.
    EXPECT_NE(second, first);
    EXPECT_FALSE(CloseHandle(first));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    char ch = 0;
    DWORD n = 0;
    EXPECT_TRUE(ReadFile(second, &ch, 1, &n, nullptr));
    EXPECT_EQ(ch, '2');
    EXPECT_TRUE(CloseHandle(second));
    for (HANDLE bogus : {INVALID_HANDLE_VALUE, HANDLE(nullptr), HANDLE(uintptr_t(3))}) {
        EXPECT_FALSE(CloseHandle(bogus));
        EXPECT_EQ(GetFileSize(bogus, nullptr), INVALID_FILE_SIZE);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    }
}

TEST_F(Files, DirectoriesAndTheCurrentDirectory) {
    EXPECT_TRUE(CreateDirectoryA("C:\\Work", nullptr));
    // Names match without regard to case, so this is the folder just made.
    EXPECT_FALSE(CreateDirectoryA("c:\\work", nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    // Only the last level is created; C:\a has to exist already.
    EXPECT_FALSE(CreateDirectoryA("C:\\a\\b", nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));

    EXPECT_TRUE(SetCurrentDirectoryA("C:\\Work"));
    char buf[MAX_PATH];
    // On success the length leaves out the terminator, 7 for "C:\Work". When the buffer is too
    // small the result counts it, so 7 bytes get the answer 8.
    EXPECT_EQ(GetCurrentDirectoryA(sizeof buf, buf), 7u);
    EXPECT_STREQ(buf, "C:\\Work");
    EXPECT_EQ(GetCurrentDirectoryA(7, buf), 8u);  // too small: the size needed

    // A relative name is resolved against the current directory, so the file lands in Work.
    HANDLE h = Open("packfile000.pak", GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    EXPECT_TRUE(std::filesystem::exists(c + "/Work/packfile000.pak"));

    EXPECT_FALSE(SetCurrentDirectoryA("C:\\Elsewhere"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(SetCurrentDirectoryA("C:\\Work\\packfile000.pak"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DIRECTORY));
    GetCurrentDirectoryA(sizeof buf, buf);
    EXPECT_STREQ(buf, "C:\\Work");  // unchanged by the failures
}

// What stands at a name and is no regular file is never read: a FIFO would hold the caller
// for ever, a device would feed it endless bytes.
TEST_F(Files, OnlyRegularFilesAreRead) {
    ASSERT_EQ(mkfifo((c + "/title.acg").c_str(), 0600), 0);
    // OPEN_ALWAYS has to refuse as well: the name exists, so there is nothing to create and the
    // FIFO is what would be opened.
    for (DWORD creation : {OPEN_EXISTING, OPEN_ALWAYS}) {
        SetLastError(0);
        EXPECT_EQ(Open("C:\\title.acg", GENERIC_READ, FILE_SHARE_READ, creation), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    }
    // nobody reads the FIFO: writing to it is refused rather than waited for
    EXPECT_EQ(Open("C:\\title.acg", GENERIC_WRITE, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(Open("\\dev\\zero", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    // a device may still take what is written to it
    HANDLE sink = Open("\\dev\\null", GENERIC_WRITE, FILE_SHARE_WRITE, OPEN_EXISTING);
    ASSERT_NE(sink, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(sink, "abc", 3, &written, nullptr));
    EXPECT_EQ(written, 3u);
    CloseHandle(sink);
}

// The current directory is the process's own, also after a change made without the kernel.
TEST_F(Files, TheCurrentDirectoryFollowsTheProcess) {
    Put("one/x");
    Put("two/y", "two");
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\one"));
    // chdir goes round SetCurrentDirectoryA. A remembered copy of the directory would still say
    // C:\one, and "y", which exists only in two, would not open.
    ASSERT_EQ(chdir((c + "/two").c_str()), 0);
    char buf[MAX_PATH];
    EXPECT_EQ(GetCurrentDirectoryA(sizeof buf, buf), 6u);
    EXPECT_STREQ(buf, "C:\\two");
    HANDLE h = Open("y", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
}

TEST_F(Files, FindListsMatchingEntries) {
    Put("pics/A.bmp", "12345");
    Put("pics/b.BMP");
    Put("pics/c.txt");
    Put(U8(u8"pics/字幕.bmp"));
    std::filesystem::create_directories(c + "/pics/sub.bmp");
    // Gathers the names in the order they are found; a pattern without a match gives an empty
    // list. The error is read before FindClose, and it must say that the search ran out rather
    // than broke off.
    auto list = [](const char* pattern) {
        std::vector<std::string> names;
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA(pattern, &fd);
        if (h == INVALID_HANDLE_VALUE) return names;
        do names.push_back(fd.cFileName);
        while (FindNextFileA(h, &fd));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
        EXPECT_TRUE(FindClose(h));
        return names;
    };
    using V = std::vector<std::string>;
    // The vectors are compared element by element, so the order counts as well. Folders match like
    // files, and case is ignored in pattern and extension.
    EXPECT_EQ(list("C:\\pics\\*.bmp"), (V{"A.bmp", "b.BMP", "sub.bmp", "字幕.bmp"}));
    EXPECT_EQ(list("c:/PICS/?.txt"), (V{"c.txt"}));
    EXPECT_EQ(list("C:\\pics\\字?.BMP"), (V{"字幕.bmp"}));  // '?' takes a whole double-byte character
    EXPECT_EQ(list("C:\\pics\\*.*").size(), 7u);            // with "." and ".."
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\pics"));
    // A name without wildcards comes back as spelled on disk, not as asked for.
    EXPECT_EQ(list("a.BMP"), (V{"A.bmp"}));

    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA("C:\\pics\\a.bmp", &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(fd.nFileSizeLow, 5u);
    EXPECT_FALSE(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    // A FILETIME counts 100-nanosecond steps from 1601. Dividing by 10000000 gives seconds, and
    // taking off the 11644473600 seconds up to 1970 gives Unix time; the division drops the
    // fraction, which st_mtime does not carry either.
    uint64_t ticks = (uint64_t(fd.ftLastWriteTime.dwHighDateTime) << 32) | fd.ftLastWriteTime.dwLowDateTime;
    struct stat st;
    stat((c + "/pics/A.bmp").c_str(), &st);
    EXPECT_EQ(ticks / 10000000 - 11644473600ull, uint64_t(st.st_mtime));
    FindClose(h);
    h = FindFirstFileA("C:\\pics\\sub.bmp", &fd);
    EXPECT_TRUE(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    FindClose(h);

    // A folder without a match and a missing folder give different errors.
    EXPECT_EQ(FindFirstFileA("C:\\pics\\*.jpg", &fd), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FindFirstFileA("C:\\nope\\*.jpg", &fd), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
}

/*
 * Checks reading of Windows ini files through GetPrivateProfileStringA and GetPrivateProfileIntA.
 * Each test starts from a GBK ini written into the system folder, on top of the drive C: folder
 * that the base fixture sets up. String lookups mostly go through one helper, which hands back the
 * text and keeps the call's return value in a field, so a test can compare both. Further tests use
 * a UTF-8 file on drive C: and names that are not regular files.
 */
#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "platform_fixture.h"

class IniFiles : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // the system's own ini files are GBK, with Windows line ends
        std::ofstream(SystemFolder() + "/Zol_CG.ini", std::ios::binary)
            << "; settings\r\n[Other]\r\nOEM_FrameWnd_Title=wrong\r\n"
               "[Zol_CG]\r\n  OEM_ExportDLL_Name = Quib字幕.DLL  \r\nOEM_FrameWnd_Title=\"  Quib字幕 2.84 \"\r\n"
               "Count=25\r\nNegative=-3\r\nHex=0x1A\r\nWord=abc\r\nEmpty=\r\n";
    }
    // The ini lies in the system folder, outside the test's own folder, so the base class would
    // not clear it away.
    void TearDown() override {
        std::filesystem::remove(SystemFolder() + "/Zol_CG.ini");
        PlatformTest::TearDown();
    }
    std::string Get(const char* section, const char* key, const char* def, DWORD size = 256,
                    const char* file = "Zol_CG.ini") {
        char buf[256];
        // Filled with X so that a result without its terminating zero shows up as trailing X's in
        // the returned text.
        std::memset(buf, 'X', sizeof buf);
        returned = GetPrivateProfileStringA(section, key, def, buf, size, file);
        return buf;
    }
    DWORD returned = 0;
};

TEST_F(IniFiles, ValuesAndDefaults) {
    EXPECT_EQ(Get("zol_cg", "oem_exportdll_name", "x"), "Quib字幕.DLL");  // names ignore case, blanks trimmed
    EXPECT_EQ(Get("Zol_CG", "OEM_FrameWnd_Title", ""), "  Quib字幕 2.84 ");  // quotes keep inner blanks
    EXPECT_EQ(Get("Zol_CG", "Empty", "d"), "");
    EXPECT_EQ(Get("Zol_CG", "Missing", "Quib字幕.DLL  "), "Quib字幕.DLL");  // default loses trailing blanks
    EXPECT_EQ(Get("Nope", "OEM_ExportDLL_Name", nullptr), "");
    EXPECT_EQ(Get("Zol_CG", "OEM_ExportDLL_Name", "none", 256, "Absent.ini"), "none");
    EXPECT_EQ(Get("Zol_CG", "OEM_ExportDLL_Name", "none", 256, "zol_cg.INI"), "Quib字幕.DLL");

    EXPECT_EQ(GetPrivateProfileIntA("Zol_CG", "Count", 7, "Zol_CG.ini"), 25u);
    // The result is unsigned, so -3 comes back as 4294967293 until the cast.
    EXPECT_EQ(INT(GetPrivateProfileIntA("Zol_CG", "Negative", 7, "Zol_CG.ini")), -3);
    EXPECT_EQ(GetPrivateProfileIntA("Zol_CG", "Hex", 7, "Zol_CG.ini"), 26u);
    // A key that exists but holds no number gives 0; the 7 is used only when the key is missing,
    // as below.
    EXPECT_EQ(GetPrivateProfileIntA("Zol_CG", "Word", 7, "Zol_CG.ini"), 0u);
    EXPECT_EQ(GetPrivateProfileIntA("Zol_CG", "Missing", 7, "Zol_CG.ini"), 7u);
}

TEST_F(IniFiles, SmallBuffersAreCutWholeAndTerminated) {
    struct Case {
        DWORD size;
        const char* text;
        // Bytes without the terminator. The value has 12 GBK bytes: size 6 leaves room for 5,
        // "Quib" and half a character, so the text shows 4 bytes while the result still says 5.
        DWORD result;
    } cases[] = {
        {6, "Quib", 5},    // the first byte of a character alone is left out
        {7, "Quib字", 6},
        {8, "Quib字", 7},
        {2, "Q", 1},
        {1, "", 0},
        {13, "Quib字幕.DLL", 12},  // exactly fits
    };
    for (const auto& k : cases) {
        EXPECT_EQ(Get("Zol_CG", "OEM_ExportDLL_Name", "", k.size), k.text) << k.size;
        EXPECT_EQ(returned, k.result) << k.size;
    }
    char untouched = 'X';
    EXPECT_EQ(GetPrivateProfileStringA("Zol_CG", "Count", "", &untouched, 0, "Zol_CG.ini"), 0u);
    EXPECT_EQ(untouched, 'X');
}

TEST_F(IniFiles, Utf8FilesAndFilesWithAFolder) {
    // The UTF-8 file starts with a byte order mark, yet section, key and value are asked for and
    // returned in GBK.
    Put("cfg/edit.ini", U8(u8"\xEF\xBB\xBF[节]\nName=黑体\n"));
    EXPECT_EQ(Get("节", "name", "", 256, "C:\\cfg\\edit.ini"), "黑体");
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\cfg"));
    EXPECT_EQ(Get("节", "NAME", "", 256, ".\\edit.ini"), "黑体");  // relative to the current directory
}

// An ini name that holds a folder or a FIFO gives the default at once, as a missing file does.
TEST_F(IniFiles, AnIniThatIsNoFileGivesTheDefault) {
    const std::string ini = SystemFolder() + "/Odd.ini";
    for (bool fifo : {false, true}) {
        // Both rounds use the same name, and mkfifo fails on one that exists, so the folder must
        // go first.
        std::filesystem::remove_all(ini);
        if (fifo)
            ASSERT_EQ(mkfifo(ini.c_str(), 0600), 0);
        else
            std::filesystem::create_directory(ini);
        EXPECT_EQ(Get("Zol_CG", "Count", "dflt", 256, "Odd.ini"), "dflt") << (fifo ? "fifo" : "folder");
        EXPECT_EQ(GetPrivateProfileIntA("Zol_CG", "Count", 7, "Odd.ini"), 7u);
    }
    std::filesystem::remove_all(ini);
}

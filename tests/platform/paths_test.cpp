#include "platform_fixture.h"

using PathMapping = PlatformTest;

TEST_F(PathMapping, WindowsNamesMapOntoTheDriveFolders) {
    Put("Data/Title.LST");
    Put(U8(u8"字幕/a.bmp"));
    std::filesystem::create_directories(root + "/drives/d");
    struct Case {
        const char* windows;
        std::string linux;
    } cases[] = {
        {"C:\\Data\\Title.LST", c + "/Data/Title.LST"},
        {"c:/data/title.lst", c + "/Data/Title.LST"},              // mixed case, forward slashes
        {"C:\\DATA\\new.txt", c + "/Data/new.txt"},                  // a new file keeps its spelling
        {"C:\\Missing\\Sub\\X.txt", c + "/Missing/Sub/X.txt"},
        {"C:\\Data\\..\\字幕\\A.BMP", c + U8(u8"/字幕/a.bmp")},      // GBK name, ".."
        {"C:\\..\\..\\Data\\.\\Title.lst", c + "/Data/Title.LST"},   // ".." stops at the root
        {"C:\\Data\\\\Title.lst", c + "/Data/Title.LST"},            // doubled separator
        {"C:\\", c},
        {"d:\\clip.avi", root + "/drives/d/clip.avi"},
        {"E:\\x", root + "/drives/e/x"},                              // a drive without a folder
        {"C:\\昞\\a.txt", c + U8(u8"/昞/a.txt")},                    // trail byte 0x5C is no separator
        {"\\tmp\\x", "/tmp/x"},                                      // no drive: this machine's root
        {"/tmp/x", "/tmp/x"},
    };
    for (const auto& k : cases) EXPECT_EQ(MapWindowsPath(k.windows), k.linux) << k.windows;
}

TEST_F(PathMapping, RelativeNamesFollowTheCurrentDirectory) {
    Put("Data/Sub/a.txt");
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\data\\sub"));
    EXPECT_EQ(MapWindowsPath("a.txt"), c + "/Data/Sub/a.txt");
    EXPECT_EQ(MapWindowsPath("..\\b.txt"), c + "/Data/b.txt");
    EXPECT_EQ(MapWindowsPath("C:x.txt"), c + "/Data/Sub/x.txt");  // drive-relative, same drive
    EXPECT_EQ(MapWindowsPath("D:x.txt"), root + "/drives/d/x.txt");
    EXPECT_EQ(AbsoluteWindowsName("..\\.\\b.txt"), "C:\\data\\b.txt");
    // the process follows, so plain relative Linux names agree
    EXPECT_EQ(std::filesystem::current_path(), c + "/Data/Sub");
}

TEST_F(PathMapping, LinuxPathsGetWindowsNames) {
    EXPECT_EQ(WindowsNameForPath(c + U8(u8"/字幕/a.bmp")), "C:\\字幕\\a.bmp");
    EXPECT_EQ(WindowsNameForPath(root + "/drives/d"), "D:\\");
    EXPECT_EQ(WindowsNameForPath("/tmp/x/../y"), "\\tmp\\y");
}

TEST(Charset, GbkAndUtf8Convert) {
    EXPECT_EQ(GbkToUtf8("宋体 Arial"), U8(u8"宋体 Arial"));
    EXPECT_EQ(Utf8ToGbk(U8(u8"黑体")), "黑体");
    EXPECT_EQ(GbkToUtf8("a\xFF" "b"), "a?b");    // an invalid byte
    EXPECT_EQ(GbkToUtf8("a\xB0"), "a?");         // a lead byte cut off at the end
    EXPECT_EQ(Utf8ToGbk("x\xF0\x9F\x98\x80y"), "x?y");  // an emoji has no GBK form: one "?"
}

/*
 * Checks a byte-string class on GBK text: searching, replacing, case folding and trimming, then
 * cutting, formatting, joining and raw buffer access. Each test builds its own strings, so the
 * tests share no state and can run in any order. Positions and lengths are in bytes, so a
 * double-byte character counts as two, and the expected values hold only when the literals are
 * compiled as GBK.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/afx/afx.h"

// "昞" is 95 5C in GBK and "癮" is B0 61: trail bytes that look like '\' and 'a'.
TEST(CStringText, DoubleByteCharactersStayWhole) {
    CString path("C:\\昞\\x");
    EXPECT_EQ(path.GetLength(), 7);  // bytes
    EXPECT_EQ(path.Find('\\'), 2);
    EXPECT_EQ(path.Find('\\', 3), 5);  // not the trail byte at 4
    EXPECT_EQ(path.ReverseFind('\\'), 5);
    EXPECT_EQ(path.Find("\\x"), 5);
    EXPECT_EQ(path.FindOneOf("\\/"), 2);
    CString slashes = path;
    EXPECT_EQ(slashes.Replace('\\', '/'), 2);
    EXPECT_EQ(slashes, "C:/昞/x");
    EXPECT_EQ(slashes.Replace("/", "\\\\"), 2);
    EXPECT_EQ(slashes, "C:\\\\昞\\\\x");

    CString mixed("ab癮Z");
    mixed.MakeUpper();
    EXPECT_EQ(mixed, "AB癮Z");
    mixed.MakeLower();
    EXPECT_EQ(mixed, "ab癮z");
    EXPECT_EQ(CString("癮A").CompareNoCase("癮a"), 0);
    EXPECT_NE(CString("癮").CompareNoCase("\xB0" "A"), 0);  // the trail byte is not folded

    // The bytes are 78 95 5C 5C 5C. Only the last two are backslashes, so trimming has to know
    // where characters begin.
    CString tail("x昞\\\\");
    tail.TrimRight('\\');
    EXPECT_EQ(tail, "x昞");
    CString only("昞");
    only.TrimRight('\\');
    EXPECT_EQ(only, "昞");
}

TEST(CStringText, CuttingClampsToTheString) {
    CString s("abcdef");
    // A negative start becomes 0 without shortening the count: Mid(-2, 3) gives "abc", not "a".
    struct Case {
        CString got;
        const char* want;
    } cases[] = {
        {s.Left(2), "ab"},     {s.Left(-1), ""},      {s.Left(99), "abcdef"}, {s.Right(2), "ef"},
        {s.Right(99), "abcdef"}, {s.Mid(4), "ef"},    {s.Mid(9), ""},         {s.Mid(-2, 3), "abc"},
        {s.Mid(2, 99), "cdef"},  {s.Mid(2, -1), ""},
    };
    for (const auto& k : cases) EXPECT_EQ(k.got, k.want);
}

TEST(CStringText, BuildingAndComparing) {
    CString s;
    EXPECT_TRUE(s.IsEmpty());
    s.Format("%s\\%04d.%s", "C:\\out", 7, "tga");
    EXPECT_EQ(s, "C:\\out\\0007.tga");
    s.Format("%s", LPCSTR(s));  // formatting from itself
    EXPECT_EQ(s, "C:\\out\\0007.tga");
    CString t = CString("a") + 'b' + "c" + CString("d");
    t += "e";
    t += 'f';
    EXPECT_EQ(t, "abcdef");
    EXPECT_EQ(CString(LPCSTR(nullptr)), "");
    EXPECT_TRUE(CString("abc") < CString("abd"));
    EXPECT_TRUE("abc" == CString("abc"));
    EXPECT_STREQ(LPCSTR(CString('x', 3)), "xxx");

    CString pad("  \t字幕 \r\n");
    pad.TrimLeft();
    pad.TrimRight();
    EXPECT_EQ(pad, "字幕");

    CString b;
    char* p = b.GetBuffer(16);
    std::strcpy(p, "from C");
    b.ReleaseBuffer();
    EXPECT_EQ(b.GetLength(), 6);
    // Asking for 0 bytes keeps the text, and ReleaseBuffer(4) then cuts "from C" to "from".
    b.GetBuffer(0);
    b.ReleaseBuffer(4);
    EXPECT_EQ(b, "from");
    b.Empty();
    EXPECT_EQ(b.GetLength(), 0);
}

#include <gtest/gtest.h>

#include <cstring>

// The system's texts are GBK bytes in memory and in its files.
TEST(Charset, LiteralsAreGbk) {
    const char* face = "宋体";
    ASSERT_EQ(std::strlen(face), 4u);
    const unsigned char expected[] = {0xCB, 0xCE, 0xCC, 0xE5};
    EXPECT_EQ(std::memcmp(face, expected, 4), 0);
}

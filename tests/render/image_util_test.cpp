// Resampling, frame conversion, the libraries' tiles and masks, time, text and splines.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "image_test_fixtures.h"
#include "model/title_model.h"
#include "platform/win/kernel.h"
#include "render/image_util.h"

using namespace picture_test;

namespace {

// The source index is the destination index times (source size - 1) / (destination size - 1), cut
// to a whole number, so both edge pixels are kept. From 3 to 5 the step is 0.5: 0, 0.5, 1, 1.5 and
// 2 pick 0, 0, 1, 1 and 2.
TEST(ImageUtilTest, ResampleIsNearestNeighbourWithOptionalFlip) {
    const std::vector<uint32_t> row = {1, 2, 3};
    std::vector<uint32_t> out(5);
    CImageUtil::ResampleImage(3, 1, row.data(), 5, 1, out.data(), 0);
    EXPECT_EQ(out, (std::vector<uint32_t>{1, 1, 2, 2, 3}));

    const std::vector<uint32_t> wide = {1, 2, 3, 4, 5};
    std::vector<uint32_t> two(2);
    CImageUtil::ResampleImage(5, 1, wide.data(), 2, 1, two.data(), 0);
    EXPECT_EQ(two, (std::vector<uint32_t>{1, 5}));

    // a single pixel takes the top-left
    std::vector<uint32_t> one(1);
    CImageUtil::ResampleImage(5, 1, wide.data(), 1, 1, one.data(), 0);
    EXPECT_EQ(one[0], 1u);

    const std::vector<uint32_t> column = {7, 8, 9};
    std::vector<uint32_t> flipped(3), tall(5);
    CImageUtil::ResampleImage(1, 3, column.data(), 1, 3, flipped.data(), 1);
    EXPECT_EQ(flipped, (std::vector<uint32_t>{9, 8, 7}));
    CImageUtil::ResampleImage(1, 3, column.data(), 1, 5, tall.data(), 1);
    EXPECT_EQ(tall, (std::vector<uint32_t>{9, 8, 8, 7, 7}));  // row trunc(3 - r / 2 - 1)

    // the same width keeps every row as it is, only their order turns
    const std::vector<uint32_t> block = {1, 2, 3, 4, 5, 6};
    std::vector<uint32_t> turned(6), stretched(9);
    CImageUtil::ResampleImage(3, 2, block.data(), 3, 2, turned.data(), 1);
    EXPECT_EQ(turned, (std::vector<uint32_t>{4, 5, 6, 1, 2, 3}));
    CImageUtil::ResampleImage(3, 2, block.data(), 3, 3, stretched.data(), 0);
    EXPECT_EQ(stretched, (std::vector<uint32_t>{1, 2, 3, 1, 2, 3, 4, 5, 6}));
}

// The nearest-neighbour rule pixel by pixel, steps in single precision.
std::vector<uint32_t> ReferenceResample(int sw, int sh, const std::vector<uint32_t>& source, int dw,
                                        int dh, int flip) {
    std::vector<uint32_t> out(size_t(dw) * dh);
    // A destination one pixel wide or high has no step; 0 avoids the division by zero and reads
    // column 0, and row 0 or, when flipped, the last row.
    const float sx = dw > 1 ? float(sw - 1) / float(dw - 1) : 0.0f;
    const float sy = dh > 1 ? float(sh - 1) / float(dh - 1) : 0.0f;
    for (int r = 0; r < dh; ++r)
        for (int c = 0; c < dw; ++c) {
            // The flip subtracts before cutting to an int, and the cut goes towards zero, so a
            // rounding error that leaves the result slightly below 0 still gives row 0 and not -1.
            const int y = flip ? int(float(sh) - float(r) * sy - 1.0f) : int(float(r) * sy);
            out[size_t(r) * dw + c] = source[size_t(y) * sw + int(float(c) * sx)];
        }
    return out;
}

TEST(ImageUtilTest, ResampleMatchesTheRuleOnRandomImages) {
    std::mt19937 random(5);
    const struct {
        int sw, sh, dw, dh;
    } sizes[] = {{720, 576, 720, 576}, {33, 17, 33, 17}, {1, 9, 1, 9}, {720, 576, 360, 288},
                 {40, 30, 97, 61},     {9, 1, 4, 1}};
    for (const auto& z : sizes) {
        std::vector<uint32_t> source(size_t(z.sw) * z.sh);
        for (uint32_t& p : source) p = uint32_t(random());
        for (int flip = 0; flip < 2; ++flip) {
            std::vector<uint32_t> out(size_t(z.dw) * z.dh);
            CImageUtil::ResampleImage(z.sw, z.sh, source.data(), z.dw, z.dh, out.data(), flip);
            ASSERT_EQ(out, ReferenceResample(z.sw, z.sh, source, z.dw, z.dh, flip))
                << z.sw << "x" << z.sh << " to " << z.dw << "x" << z.dh << " flip " << flip;
        }
    }
}

TEST(ImageUtilTest, ConvertFrameLayoutsAndFields) {
    // 2 x 3 frame, pixel value names its row and column
    const std::vector<uint32_t> frame = {0xFF000000, 0xFF000001, 0xFF010000, 0xFF010001, 0xFF020000, 0xFF020001};
    // Formats 0 and 3 write four bytes a pixel, 2 and 1 three, in blue, green, red order; 0 and 2
    // run top-down, 3 and 1 bottom-up, and 4 writes nothing. Field 2 takes all output rows, 0 the
    // even and 1 the odd ones. Three-byte rows are 6 bytes here, with no padding.
    struct Case {
        int format, field;
        std::vector<uint8_t> expected;  // 0xEE: left as it was
    };
    const uint8_t E = 0xEE;
    const Case cases[] = {
        {0, 2, {0, 0, 0, 0xFF, 1, 0, 0, 0xFF, 0, 0, 1, 0xFF, 1, 0, 1, 0xFF, 0, 0, 2, 0xFF, 1, 0, 2, 0xFF}},
        {3, 2, {0, 0, 2, 0xFF, 1, 0, 2, 0xFF, 0, 0, 1, 0xFF, 1, 0, 1, 0xFF, 0, 0, 0, 0xFF, 1, 0, 0, 0xFF}},
        {2, 2, {0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0, 2, 1, 0, 2}},
        // bottom-up: the last frame row is the first output row; field 1 writes only odd rows
        {1, 2, {0, 0, 2, 1, 0, 2, 0, 0, 1, 1, 0, 1, 0, 0, 0, 1, 0, 0}},
        {1, 1, {E, E, E, E, E, E, 0, 0, 1, 1, 0, 1, E, E, E, E, E, E}},
        {2, 0, {0, 0, 0, 1, 0, 0, E, E, E, E, E, E, 0, 0, 2, 1, 0, 2}},
        {4, 2, std::vector<uint8_t>(24, E)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("format " + std::to_string(c.format) + " field " + std::to_string(c.field));
        // Filled with a value that no frame byte has, so writing a row that should be skipped
        // shows up.
        std::vector<uint8_t> out(c.expected.size(), E);
        CImageUtil::ConvertFrame(2, 3, frame.data(), out.data(), c.field, c.format);
        EXPECT_EQ(out, c.expected);
    }
}

// Points the global program folder at a temporary one, where the readers look for libs. That
// folder starts empty, so a test can check a missing library first and then write its own.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FreshFolder("libraries");
        fs::create_directories(folder / "libs");
        std::snprintf(g_programDir, sizeof(g_programDir), "%s", folder.string().c_str());
    }
    void TearDown() override {
        // The global outlives the fixture; clearing it keeps later tests from using the folder
        // removed next.
        g_programDir[0] = '\0';
        fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(LibraryTest, TemplateTilesAtTheirOffsetsWithAlphaForced) {
    std::vector<uint32_t> tile(96 * 96, 0xDEADBEEF);
    EXPECT_EQ(CImageUtil::ReadTemplateTile(0, tile.data()), 0);  // no library
    EXPECT_EQ(tile, std::vector<uint32_t>(96 * 96, 0));

    // Two bytes precede the tiles, each 96 * 96 * 4 = 36864 bytes, so tile 1 starts at 36866. A
    // pixel carries its tile number plus one in red and its index below that, with alpha 0 in the
    // file. The last index, 9215 = 0x23FF, fits into 16 bits and has to come back as 0xFF0223FF.
    Bytes lib;
    lib.u16(0);
    for (int n = 0; n < 2; ++n)
        for (int i = 0; i < 96 * 96; ++i)
            lib.u32((uint32_t(n + 1) << 16) | uint32_t(i));
    WriteBytes(folder / "libs" / "tvmoban8.lib", lib.b);
    ASSERT_EQ(CImageUtil::ReadTemplateTile(1, tile.data()), 1);
    EXPECT_EQ(tile[0], 0xFF020000u);
    EXPECT_EQ(tile[96 * 96 - 1], 0xFF020000u | (96 * 96 - 1));

    std::fill(tile.begin(), tile.end(), 1u);
    EXPECT_EQ(CImageUtil::ReadTemplateTile(2, tile.data()), 0);  // past the end
    EXPECT_EQ(tile, std::vector<uint32_t>(96 * 96, 0));
    EXPECT_EQ(CImageUtil::ReadTemplateTile(-1, tile.data()), 0);
}

TEST_F(LibraryTest, AlphaMasksAreStoredBottomUp) {
    std::vector<uint8_t> mask(256 * 256, 0xEE);
    EXPECT_EQ(CImageUtil::ReadAlphaMask(0, mask.data()), 0);

    // Masks start after 1352 bytes and lie 65792 apart, 65536 of pixels and 256 of filler, so mask
    // 1 begins at 67144. The fillers and mask 0 hold constant values, so reading from a wrong
    // offset changes the result.
    Bytes lib;
    lib.fill(1352, 0xAA);
    for (int n = 0; n < 2; ++n) {
        for (int r = 0; r < 256; ++r)
            for (int c = 0; c < 256; ++c)
                lib.u8(n == 1 ? r : 0x55);
        lib.fill(65792 - 65536, 0xBB);
    }
    WriteBytes(folder / "libs" / "alphamode.pak", lib.b);
    ASSERT_EQ(CImageUtil::ReadAlphaMask(1, mask.data()), 1);
    EXPECT_EQ(mask[0], 255);                 // the top row is the last stored
    EXPECT_EQ(mask[255 * 256 + 7], 0);       // the bottom row the first
    EXPECT_EQ(mask[10 * 256 + 3], 245);
    EXPECT_EQ(CImageUtil::ReadAlphaMask(2, mask.data()), 0);  // past the end
}

TEST(ImageUtilTest, LocalTimeAndItsText) {
    // SYSTEMTIME puts the day of the week before the day, so 0 is the weekday and 14 the day of
    // the month.
    cgtest::UseManualClock(SYSTEMTIME{2026, 3, 0, 14, 9, 5, 7, 0}, 0);
    char text[9];
    std::memset(text, 'x', sizeof(text));
    CImageUtil::FormatTime(text);
    EXPECT_STREQ(text, "09:05:07");
    int y, m, d, h, min, s;
    CImageUtil::GetDate(y, m, d);
    CImageUtil::GetTime(h, min, s);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20260314);
    EXPECT_EQ(h * 10000 + min * 100 + s, 90507);
    cgtest::UseSystemClock();
}

TEST(ImageUtilTest, StripLineBreaksCountsDoubleByteCharactersAsOne) {
    struct Case {
        const char* text;
        int n;
        const char* expected;
    };
    // n counts the characters kept; line breaks are dropped without being counted, so 3 turns the
    // first text into abc. A double-byte pair stays whole, so 2 keeps four bytes in the second,
    // and a count of 0 still keeps one character.
    const Case cases[] = {
        {"ab\r\ncdef", 3, "abc"},
        {"\xB0\xA1\r\xB0\xA2xyz", 2, "\xB0\xA1\xB0\xA2"},
        {"abc", 0, "a"},
        {"\xB0\xA1z", 1, "\xB0\xA1"},
        {"ab\xB0", 5, "ab\xB0"},  // a lone lead byte at the end counts as one and ends the text
        {"\n\r", 4, ""},
    };
    for (const Case& c : cases) {
        char text[32];
        std::snprintf(text, sizeof(text), "%s", c.text);
        CImageUtil::StripLineBreaks(text, c.n);
        EXPECT_STREQ(text, c.expected) << c.text << " / " << c.n;
    }
}

TEST(ImageUtilTest, SplineTangentsAndHermiteSegments) {
    const float three[] = {0, 10, 20};
    float t3[3];
    CImageUtil::SolveSplineTangents(3, three, t3);
    EXPECT_FLOAT_EQ(t3[0], 1.0f);
    EXPECT_FLOAT_EQ(t3[2], 1.0f);
    // 3 * (20 - 0) = 60, less 0.5 for the left end and 1 for the right, leaves 58.5; over 4 that
    // is 14.625.
    EXPECT_FLOAT_EQ(t3[1], (60.0f - 0.5f - 1.0f) / 4.0f);

    const float four[] = {0, 10, 20, 30};
    float t4[4];
    // The two inner tangents depend on each other and are solved together: 4 * 59.5 - 59 = 179 =
    // 15a, which gives a = 11.933 and b = 11.767.
    CImageUtil::SolveSplineTangents(4, four, t4);
    // 4a + b = 59.5, a + 4b = 59
    EXPECT_NEAR(t4[1], 179.0 / 15.0, 1e-4);
    EXPECT_NEAR(t4[2], (59.0 - 179.0 / 15.0) / 4.0, 1e-4);
    EXPECT_FLOAT_EQ(t4[3], 1.0f);

    // The end value is passed before the start value: position 0 gives 100, the later argument.
    // With flat tangents the middle is the average, 150.
    EXPECT_EQ(CImageUtil::EvalHermite(0.0f, 200, 100, 0.0f, 0.0f), 100);
    EXPECT_EQ(CImageUtil::EvalHermite(0.5f, 200, 100, 0.0f, 0.0f), 150);
    EXPECT_EQ(CImageUtil::EvalHermite(1.0f, 537, 512, t4[2], t4[1]), 537);
    EXPECT_EQ(CImageUtil::EvalHermite(0.0f, 10, -5, 1.0f, 1.0f), 0);  // never below 0
}

}  // namespace

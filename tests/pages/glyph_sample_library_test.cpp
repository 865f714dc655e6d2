// The glyph-sample library: its layout, delete, damaged headers, the sample style and the
// thumbnail.
#include <algorithm>

#include "model/unit_record.h"
#include "pages/glyph_sample_library.h"
#include "pages_fixture.h"

namespace pages_test {
namespace {

// Each test works on its own library file: samples are appended through the library's functions,
// then checked both as raw bytes at fixed offsets and through the library's own readers, so a
// mistake shared by writer and reader still shows.
class GlyphSampleLibraryTest : public PagesTest {
protected:
    // The base set-up runs first because it creates the folder from which Lib builds its name.
    void SetUp() override {
        PagesTest::SetUp();
        file = Lib("zmsample.lib");
        path = GlyphSampleLibraryPath();
    }
    // Appends a sample whose record's text and thumbnail words are marked with k.
    bool Append(int count, int k) {
        // The record starts zeroed, so the marked text is its only content. The thumbnail repeats
        // one opaque word with k in the low byte: k = 7 gives 0xFF000007.
        UnitRecord record{};
        std::snprintf(record.text, sizeof record.text, "sample %d", k);
        std::vector<uint32_t> thumb(kGlyphSamplePixels, 0xFF000000u | uint32_t(k));
        // count is the number of samples already held, so it is also the index the new sample
        // lands at; the header then holds count + 1.
        return AppendGlyphSample(path.c_str(), count, record, thumb.data());
    }
    std::string path;
    std::string file;  // the same file by its Linux name
};

TEST_F(GlyphSampleLibraryTest, SamplesLieAtTheirStridesAfterTheHeader) {
    ASSERT_TRUE(Append(0, 7));
    std::vector<uint8_t> bytes = Bytes(file);
    // A 12-byte header of count, width and height, then a 5728-byte record and 58 x 58 four-byte
    // pixels. One sample takes 5728 + 13456 = 19184 bytes.
    ASSERT_EQ(bytes.size(), 12u + 5728 + 58 * 58 * 4);
    EXPECT_EQ(I32(bytes, 0), 1);
    EXPECT_EQ(I32(bytes, 4), 58);
    EXPECT_EQ(I32(bytes, 8), 58);
    EXPECT_EQ(Text(bytes, 12 + 824), "sample 7");
    // 5740 is 12 + 5728, the first pixel of sample 0.
    EXPECT_EQ(uint32_t(I32(bytes, 5740)), 0xFF000007u);
    ASSERT_TRUE(Append(1, 8));
    bytes = Bytes(file);
    EXPECT_EQ(I32(bytes, 0), 2);
    // Sample 1 starts at 12 + 19184 = 19196, and its text lies 824 bytes into the record.
    EXPECT_EQ(Text(bytes, 19196 + 824), "sample 8");
    int count = -1;
    EXPECT_EQ(ReadGlyphSampleCount(path.c_str(), &count), GSS_READ);
    EXPECT_EQ(count, 2);
    UnitRecord record;
    std::vector<uint32_t> thumb(kGlyphSamplePixels);
    ASSERT_TRUE(ReadGlyphSample(path.c_str(), 1, &record, thumb.data()));
    EXPECT_STREQ(record.text, "sample 8");
    EXPECT_EQ(thumb[kGlyphSamplePixels - 1], 0xFF000008u);
    // Indexes run from 0, so with two samples index 2 is already refused; an append at a count of
    // 80 is refused as well.
    EXPECT_FALSE(ReadGlyphSample(path.c_str(), 2, &record, nullptr));
    EXPECT_FALSE(Append(80, 9));
}

TEST_F(GlyphSampleLibraryTest, DeletingMovesTheLaterSamplesDownAndKeepsTheLength) {
    // Each sample's mark equals its first index, so the text found in a slot tells which sample
    // moved there.
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(Append(k, k));
    const size_t length = Bytes(file).size();
    // The arguments are the present count, 3, and the index to delete, 0. Samples 1 and 2 each
    // move down one stride and the count drops to 2.
    ASSERT_TRUE(DeleteGlyphSample(path.c_str(), 3, 0));
    const std::vector<uint8_t> bytes = Bytes(file);
    EXPECT_EQ(bytes.size(), length);
    EXPECT_EQ(I32(bytes, 0), 2);
    EXPECT_EQ(Text(bytes, 12 + 824), "sample 1");
    EXPECT_EQ(Text(bytes, 19196 + 824), "sample 2");
    EXPECT_EQ(uint32_t(I32(bytes, 19196 + 5728)), 0xFF000002u);
    EXPECT_EQ(Text(bytes, 12 + 2 * 19184 + 824), "sample 2");  // left behind, past the count
    // With two samples left, index 2 is past the end, even though the old bytes still lie there.
    EXPECT_FALSE(DeleteGlyphSample(path.c_str(), 2, 2));
}

TEST_F(GlyphSampleLibraryTest, AHeaderOtherThan58By58OrACountBeyondTheFileIsDamage) {
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(Append(k, k));
    const std::vector<uint8_t> good = Bytes(file);
    // Wrong dimensions report a count of 0. A wrong count reports the 3 samples the file really
    // holds: (57564 - 12) / 19184 = 3.
    const struct {
        const char* what;
        size_t at;
        int32_t value;
        int count;
    } cases[] = {
        {"100 x 100", 4, 100, 0},
        {"height 100", 8, 100, 0},
        {"count 200", 0, 200, 3},
        {"count beyond the file", 0, 5, 3},
    };
    for (const auto& c : cases) {
        // The temporary stream closes at the end of this statement, so the restored file is
        // complete before PutI32 opens it again to overwrite four bytes in place.
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(good.data()), std::streamsize(good.size()));
        PutI32(file, c.at, c.value);
        // The first case damages both dimensions, the second only the height, giving 58 x 100.
        if (c.at == 4) PutI32(file, 8, 100);
        // Starting from -1 shows that the count is written even when the header is refused.
        int count = -1;
        EXPECT_EQ(ReadGlyphSampleCount(path.c_str(), &count), GSS_DAMAGED) << c.what;
        EXPECT_EQ(count, c.count) << c.what;
    }
    int count = -1;
    EXPECT_EQ(ReadGlyphSampleCount(Lib("none.lib").c_str(), &count), GSS_CANNOT_OPEN);
    EXPECT_EQ(count, 0);
}

// Non-zero values are replaced by fixed ones that keep their sign, and zeros stay zero. Shadow
// offsets become 6 or -2, so (10, -4) gives (6, -2); blur offsets become 6 or -6. The character
// size also follows from the effects: 24 x 56 with none, 20 x 48 with a shadow on both axes and no
// blur. A horizontal blur offset alone leaves 24 x 56.
TEST_F(GlyphSampleLibraryTest, TheSampleStyleIsNormalised) {
    const struct {
        int edge, blur, blurX, blurY, shadowX, shadowY;
        int edgeOut, blurOut, blurXOut, blurYOut, shadowXOut, shadowYOut, width, height;
    } cases[] = {
        {5, 0, 0, 0, 10, -4, 2, 0, 0, 0, 6, -2, 20, 48},
        {0, 0, 0, 0, -3, 9, 0, 0, 0, 0, -2, 6, 20, 48},
        {0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 6, 6, 20, 48},
        {3, 12, -9, 0, 0, 0, 2, 6, -6, 0, 0, 0, 16, 42},
        {0, 0, 0, 4, 4, 0, 0, 0, 0, 6, 6, 0, 16, 42},
        {0, 0, 7, 0, 0, 0, 0, 0, 6, 0, 0, 0, 24, 56},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 24, 56},
    };
    for (const auto& c : cases) {
        CTitleUnit u(nullptr, &g_fontTemplate, 0, 0, 2, 2);
        u.m_edgeWidth = c.edge;
        u.m_blurAmount = c.blur;
        u.m_blurOffsetX = c.blurX;
        u.m_blurOffsetY = c.blurY;
        u.m_shadowX = c.shadowX;
        u.m_shadowY = c.shadowY;
        NormaliseSampleStyle(u);
        EXPECT_EQ(u.m_edgeWidth, c.edgeOut);
        EXPECT_EQ(u.m_blurAmount, c.blurOut);
        EXPECT_EQ(u.m_blurOffsetX, c.blurXOut);
        EXPECT_EQ(u.m_blurOffsetY, c.blurYOut);
        EXPECT_EQ(u.m_shadowX, c.shadowXOut) << c.shadowX << "," << c.shadowY;
        EXPECT_EQ(u.m_shadowY, c.shadowYOut) << c.shadowX << "," << c.shadowY;
        EXPECT_EQ(u.m_charWidth, c.width);
        EXPECT_EQ(u.m_charHeight, c.height);
    }
}

// The bounding box of the pixels that differ from the background, and one colour inside.
struct Box {
    // The box starts inside out, so any differing pixel sets all four sides. If none differs,
    // right stays -1, which the caller tests for.
    int left = 58, top = 58, right = -1, bottom = -1;
};
Box Drawn(const std::vector<uint32_t>& t, uint32_t background) {
    Box b;
    for (int y = 0; y < 58; ++y)
        for (int x = 0; x < 58; ++x)
            if (t[size_t(y) * 58 + x] != background) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

TEST_F(GlyphSampleLibraryTest, TheThumbnailIsOneCentredAInTheFaceColourOverTheBackground) {
    // The text, its place and the 60 x 120 size set below differ from the sample's, so the
    // thumbnail passes only if it replaces them.
    CTitleUnit* unit = AddText(0, "A long text that is not the sample's", 300, 200);
    std::strcpy(unit->m_faceWestern, "Arial");
    std::strcpy(unit->m_faceChinese, "宋体");
    unit->m_fill[0].fillKind = 0;
    unit->m_fill[0].colour = 0xFFFF0000;
    unit->m_shadowX = unit->m_shadowY = 0;
    unit->m_blurAmount = 0;
    unit->m_charWidth = 60;
    unit->m_charHeight = 120;
    UnitRecord record;
    unit->ToRecord(&record);
    const std::vector<uint32_t> background(kGlyphSamplePixels, 0xFF203040);
    // The output starts as 0, which is not the background colour, so pixels left unwritten would
    // count as drawn and fail the corner checks.
    std::vector<uint32_t> thumb(kGlyphSamplePixels, 0);
    MakeSampleThumbnail(record, background.data(), thumb.data());
    const Box b = Drawn(thumb, 0xFF203040);
    ASSERT_GE(b.right, 0) << "nothing drawn";
    // one letter of the sample's size, centred
    EXPECT_LE(b.right - b.left, 40);
    EXPECT_LE(b.bottom - b.top, 50);
    // The middle of 58 pixels is 29; a centre from 27 to 31 passes, which leaves room for the
    // letter's side bearings and rounding.
    EXPECT_LE(std::abs((b.left + b.right) / 2 - 29), 2);
    EXPECT_LE(std::abs((b.top + b.bottom) / 2 - 29), 2);
    int red = 0;
    // Only pure face colour counts; pixels blended with the background at the letter's edges do
    // not.
    for (uint32_t p : thumb) red += p == 0xFFFF0000u;
    EXPECT_GT(red, 20);
    // corners show the background
    EXPECT_EQ(thumb[0], 0xFF203040u);
    EXPECT_EQ(thumb[kGlyphSamplePixels - 1], 0xFF203040u);
}

}  // namespace
}  // namespace pages_test

// The alpha-mask library: built from the 8-bit 256 x 256 pictures of the mask folder, byte for
// byte; pictures of another size or depth skipped and named; an existing library never rebuilt;
// a damaged one read as far as its whole entries go.
#include <fstream>

#include "pages/alpha_mask_library.h"
#include "texture_fixture.h"

namespace pages_test {
namespace {

// A BMP of w x h at the depth: 8-bit pictures get a grey table and pixel (x + y + shift) & 0xFF.
void WriteMaskBmp(const fs::path& file, int w, int h, int bpp, uint8_t shift = 0) {
    WriteGreyBmp(file, w, h, bpp, [shift](int x, int y) { return x + y + shift; });
}

// The base SetUp has to run first, as it provides the temporary folder that the mask directory is
// made in.
class AlphaMaskLibraryTest : public TexturePagesTest {
protected:
    void SetUp() override {
        TexturePagesTest::SetUp();
        // The directory drives/c stands for drive C:, so the code under test finds these pictures
        // as C:\WipeBmp\alpha.
        masks = folder / "drives" / "c" / "WipeBmp" / "alpha";
        fs::create_directories(masks);
        path = AlphaMaskLibraryPath();
    }
    fs::path masks;
    std::string path;
};

TEST_F(AlphaMaskLibraryTest, BuildsTheLibraryByteForByteAndSkipsOtherPictures) {
    EXPECT_EQ(AlphaMaskFolder(), "C:\\WipeBmp\\alpha");
    WriteMaskBmp(masks / "a.bmp", 256, 256, 8, 0);
    WriteMaskBmp(masks / "b.bmp", 300, 200, 8);
    WriteMaskBmp(masks / "c.bmp", 256, 256, 24);
    // The shift of 7 makes this mask differ from a.bmp, so a library that stored the same picture
    // twice would be caught.
    WriteMaskBmp(masks / "d.bmp", 256, 256, 8, 7);
    const AlphaBuildResult built = BuildAlphaMaskLibrary(path.c_str(), AlphaMaskFolder().c_str());
    EXPECT_TRUE(built.written);
    EXPECT_EQ(built.stored, 2u);
    EXPECT_EQ(built.skipped, (std::vector<std::string>{"C:\\WipeBmp\\alpha\\b.bmp", "C:\\WipeBmp\\alpha\\c.bmp"}));

    const std::vector<uint8_t> bytes = Bytes(ProgLib("alphamode.pak"));
    // Skipped pictures leave no gap: d.bmp, fourth in the folder, becomes entry 1 right behind
    // a.bmp.
    ASSERT_EQ(bytes.size(), kAlphaEntriesAt + 2 * kAlphaEntryBytes);
    EXPECT_EQ(Text(bytes, 0), "Podak Kmx AlphaMode Lib");
    // The text is 23 characters long and is padded with zeros up to the count at 28.
    for (size_t i = 23; i < 28; ++i) EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(I32(bytes, 28), 2);
    // A bitmap info header of 40 bytes starts at 32, with width at 36 and height at 40. The colour
    // table follows at 32 + 40 = 72, four bytes to a colour.
    EXPECT_EQ(I32(bytes, 32), 40);
    EXPECT_EQ(I32(bytes, 36), 256);
    EXPECT_EQ(I32(bytes, 40), 256);
    EXPECT_EQ(bytes[72 + 4 * 9], 9);  // the grey table
    EXPECT_EQ(Text(bytes, kAlphaEntriesAt), "C:\\WipeBmp\\alpha\\a.bmp");
    EXPECT_EQ(Text(bytes, kAlphaEntriesAt + kAlphaEntryBytes), "C:\\WipeBmp\\alpha\\d.bmp");
    // An entry is a path field followed by its mask, so the second mask lies behind one whole
    // entry and one path. Its byte for row 3, x 5 is 5 + 3 + 7 = 15.
    const size_t mask1 = kAlphaEntriesAt + kAlphaEntryBytes + kAlphaPathBytes;
    EXPECT_EQ(bytes[mask1 + 0], 7);            // row 0 (the bottom row), x 0
    EXPECT_EQ(bytes[mask1 + 256 * 3 + 5], 15);  // row 3, x 5

    AlphaLibraryInfo info;
    EXPECT_EQ(ReadAlphaLibrary(path.c_str(), info), ALPHA_LIB_READ);
    EXPECT_EQ(info.count, 2u);
    std::vector<uint8_t> mask(kAlphaMaskBytes);
    ASSERT_TRUE(ReadAlphaLibraryMask(path.c_str(), 1, mask.data()));
    EXPECT_EQ(mask[256 * 3 + 5], 15);
    // Two masks are stored, so index 2 is the first one past the end and must be refused.
    EXPECT_FALSE(ReadAlphaLibraryMask(path.c_str(), 2, mask.data()));
}

TEST_F(AlphaMaskLibraryTest, AnEmptyFolderGivesA32ByteLibrary) {
    // The folder itself is removed, so a missing folder also counts as one without pictures and
    // not as a failure.
    fs::remove_all(masks);
    const AlphaBuildResult built = BuildAlphaMaskLibrary(path.c_str(), AlphaMaskFolder().c_str());
    EXPECT_TRUE(built.written);
    const std::vector<uint8_t> bytes = Bytes(ProgLib("alphamode.pak"));
    // The 28 bytes of text and padding and the 4-byte count make 32. With no mask stored, the
    // bitmap header and colour table are left out as well.
    ASSERT_EQ(bytes.size(), 32u);
    EXPECT_EQ(I32(bytes, 28), 0);
    AlphaLibraryInfo info;
    EXPECT_EQ(ReadAlphaLibrary(path.c_str(), info), ALPHA_LIB_READ);
    EXPECT_EQ(info.count, 0u);
}

TEST_F(AlphaMaskLibraryTest, ADamagedLibraryKeepsItsWholeEntries) {
    for (int i = 0; i < 3; ++i) WriteMaskBmp(masks / ("m" + std::to_string(i) + ".bmp"), 256, 256, 8, uint8_t(i));
    ASSERT_TRUE(BuildAlphaMaskLibrary(path.c_str(), AlphaMaskFolder().c_str()).written);
    const std::vector<uint8_t> good = Bytes(ProgLib("alphamode.pak"));
    auto write = [&](std::vector<uint8_t> bytes) {
        // Opening for output empties the file first, so a shortened version keeps no old tail. The
        // temporary stream closes at the end of the statement, before the library is read.
        std::ofstream(ProgLib("alphamode.pak"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                    std::streamsize(bytes.size()));
    };
    // Damage to the text or bitmap header gives up the whole library, while a bad count or a cut
    // entry still yields the entries that are complete. Setting byte 30 to 0xFF makes the count
    // 0xFF0003, yet three entries are found. Byte 37 turns the width from 256 into 512, and byte
    // 46 is the low byte of the bit depth.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        AlphaLibraryStatus status;
        uint32_t count;
    } cases[] = {
        {"intact", [](std::vector<uint8_t>&) {}, ALPHA_LIB_READ, 3},
        {"cut in entry 2", [](std::vector<uint8_t>& b) { b.erase(b.end() - 100, b.end()); }, ALPHA_LIB_DAMAGED, 2},
        {"count beyond the file", [](std::vector<uint8_t>& b) { b[28] = 9; }, ALPHA_LIB_DAMAGED, 3},
        {"count above the table", [](std::vector<uint8_t>& b) { b[30] = 0xFF; }, ALPHA_LIB_DAMAGED, 3},
        {"wrong text", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, ALPHA_LIB_DAMAGED, 0},
        {"header not 256 wide", [](std::vector<uint8_t>& b) { b[37] = 2; }, ALPHA_LIB_DAMAGED, 0},
        {"header not 8-bit", [](std::vector<uint8_t>& b) { b[46] = 24; }, ALPHA_LIB_DAMAGED, 0},
        {"shorter than its header", [](std::vector<uint8_t>& b) { b.erase(b.begin() + 20, b.end()); }, ALPHA_LIB_DAMAGED, 0},
    };
    for (const Case& c : cases) {
        // Damage is done to a fresh copy, so the cases do not add up.
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        write(bytes);
        AlphaLibraryInfo info;
        EXPECT_EQ(ReadAlphaLibrary(path.c_str(), info), c.status) << c.what;
        EXPECT_EQ(info.count, c.count) << c.what;
    }
}

}  // namespace
}  // namespace pages_test

// The template-tile library: its count read and checked, tiles appended and deleted by whole
// rewrites, deletes of tiles the library does not hold refused with the file unchanged.
#include <fstream>

#include "pages/template_tile_library.h"
#include "texture_fixture.h"

namespace pages_test {
namespace {

class TileLibraryTest : public TexturePagesTest {
protected:
    void SetUp() override {
        TexturePagesTest::SetUp();
        path = TemplateTileLibraryPath();
    }
    static std::vector<uint32_t> Tile(uint32_t colour) { return std::vector<uint32_t>(kTilePixels, colour); }
    // A library of tiles 0xFF000000 + i, count as given (may differ from the tiles stored).
    void Write(int tiles, int16_t count) {
        std::vector<uint8_t> bytes(2);
        std::memcpy(bytes.data(), &count, 2);
        for (int i = 0; i < tiles; ++i) {
            const std::vector<uint32_t> t = Tile(0xFF000000u + uint32_t(i));
            const auto* b = reinterpret_cast<const uint8_t*>(t.data());
            bytes.insert(bytes.end(), b, b + kTileBytes);
        }
        std::ofstream(ProgLib("tvmoban8.lib"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                  std::streamsize(bytes.size()));
    }
    uint32_t FirstPixel(int n) {
        std::vector<uint32_t> t(kTilePixels);
        return ReadTile(path.c_str(), n, t.data()) ? t[0] : 0xDEADu;
    }
    std::string path;
};

TEST_F(TileLibraryTest, CountsAreCheckedAgainstTheFileAndTheTable) {
    int count = -1;
    EXPECT_EQ(ReadTileCount(path.c_str(), &count), TILE_LIB_MISSING);
    EXPECT_EQ(count, 0);
    struct Case {
        int tiles;
        int16_t stored;
        TileLibraryStatus status;
        int count;
    } cases[] = {
        {3, 3, TILE_LIB_READ, 3}, {3, 2, TILE_LIB_READ, 2},   {3, 7, TILE_LIB_DAMAGED, 3},
        {0, 0, TILE_LIB_READ, 0}, {2, -1, TILE_LIB_DAMAGED, 0}, {202, 300, TILE_LIB_DAMAGED, 201},
    };
    for (const Case& c : cases) {
        Write(c.tiles, c.stored);
        EXPECT_EQ(ReadTileCount(path.c_str(), &count), c.status) << c.tiles << " " << c.stored;
        EXPECT_EQ(count, c.count) << c.tiles << " " << c.stored;
    }
}

TEST_F(TileLibraryTest, AppendAndDeleteRewriteTheWholeLibrary) {
    ASSERT_TRUE(AppendTile(path.c_str(), 0, Tile(0xFF0000AAu).data()));  // a missing library starts empty
    std::vector<uint8_t> bytes = Bytes(ProgLib("tvmoban8.lib"));
    ASSERT_EQ(bytes.size(), 2u + kTileBytes);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(FirstPixel(0), 0xFF0000AAu);

    Write(4, 4);
    ASSERT_TRUE(DeleteTile(path.c_str(), 4, 1));
    int count = 0;
    EXPECT_EQ(ReadTileCount(path.c_str(), &count), TILE_LIB_READ);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(FirstPixel(0), 0xFF000000u);
    EXPECT_EQ(FirstPixel(1), 0xFF000002u);
    EXPECT_EQ(FirstPixel(2), 0xFF000003u);

    // tiles the library does not hold: refused, the file unchanged
    const std::vector<uint8_t> before = Bytes(ProgLib("tvmoban8.lib"));
    for (int n : {0, 3, 4, -1}) EXPECT_FALSE(DeleteTile(path.c_str(), 3, n)) << n;
    EXPECT_FALSE(AppendTile(path.c_str(), kMaxTemplateTiles, Tile(0).data()));
    EXPECT_EQ(Bytes(ProgLib("tvmoban8.lib")), before);
}

}  // namespace
}  // namespace pages_test

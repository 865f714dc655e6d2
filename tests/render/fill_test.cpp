// Fill patterns of a unit's layers.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "common/model_reset.h"
#include "image_test_fixtures.h"
#include "model/title_unit.h"
#include "render/random_source.h"

namespace {

class FillTest : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetTitleModel();
        g_randomSource.Seed(11);
        unit.reset(new CTitleUnit(nullptr, nullptr, 100, 100, 299, 149));  // R = 200 x 50
        unit->m_charWidth = 20, unit->m_charHeight = 40, unit->m_edgeWidth = 2;
        unit->m_rect = {100, 100, 299, 149};
        unit->ComputeCell();  // 64 x 64, glyph origin (12, 12)
    }
    void TearDown() override {
        unit->FreeFillPatterns();
        unit.reset();
        cgtest::ResetTitleModel();
    }
    // builds one slot, freeing what it held (the build itself does not)
    const UnitPattern& Build(int n) {
        delete[] unit->m_patterns[n].pixels;
        unit->m_patterns[n] = UnitPattern{};
        unit->BuildLayerPattern(n);
        return unit->m_patterns[n];
    }
    static uint32_t At(const UnitPattern& p, int x, int y) { return p.pixels[y * p.width + x]; }
    std::unique_ptr<CTitleUnit> unit;
};

TEST_F(FillTest, ColourWithFlatAlphaOverTheCell) {
    FillLayer& f = unit->m_fill[0];
    f.colour = 0xFF112233;
    f.alphaValue = 128;
    const UnitPattern& p = Build(0);
    ASSERT_EQ(p.width, 64);
    ASSERT_EQ(p.height, 64);
    EXPECT_EQ(At(p, 0, 0), 0x80112233u);
    EXPECT_EQ(At(p, 63, 63), 0x80112233u);
    f.alphaMode = 3;  // keeps the pattern's own alpha
    EXPECT_EQ(At(Build(0), 5, 5), 0xFF112233u);
}

TEST_F(FillTest, GradientPerCharacterLandsAtTheGlyphOrigin) {
    FillLayer& f = unit->m_fill[0];
    f.fillKind = 1;
    f.option = 1;
    f.stopCount = 2;
    f.gradientShape = 1, f.gradientParam1 = 1, f.gradientParam2 = 0;
    f.gradientColours[0] = 0xFF000000, f.gradientColours[1] = 0xFFFF0000;
    f.gradientPositions[0] = 0, f.gradientPositions[1] = 1200;
    const UnitPattern& p = Build(0);
    ASSERT_EQ(p.width, 64);
    // rendered at 2W x H = 40 x 40 and moved to (12, 12)
    EXPECT_EQ((At(p, 12, 12) >> 16) & 0xFF, 0u);
    EXPECT_EQ((At(p, 12, 51) >> 16) & 0xFF, 0u);
    EXPECT_NEAR(static_cast<int>((At(p, 51, 12) >> 16) & 0xFF), 255 * 39 / 40, 2);
    // an even option spans the unit rectangle
    f.option = 0;
    const UnitPattern& whole = Build(0);
    EXPECT_EQ(whole.width, 200);
    EXPECT_EQ(whole.height, 50);
    EXPECT_NEAR(static_cast<int>((At(whole, 199, 0) >> 16) & 0xFF), 254, 1);
    // other layers, and turned units, render at the cell
    f.option = 1;
    unit->m_fill[1] = f;
    EXPECT_NEAR(static_cast<int>((At(Build(1), 12, 12) >> 16) & 0xFF), 255 * 12 / 64, 1);
}

TEST_F(FillTest, AlphaPatternScalesTheAlpha) {
    FillLayer& f = unit->m_fill[2];
    f.colour = 0xFFFFFFFF;
    f.alphaMode = 1;
    f.alphaPattern = 0;  // flat level b
    f.alphaLevelA = 0, f.alphaLevelB = 128;
    const UnitPattern& p = Build(2);
    EXPECT_EQ(At(p, 30, 30), 0x80FFFFFFu);
    f.alphaPattern = 2;  // b at the top to a at the bottom
    const UnitPattern& ramp = Build(2);
    EXPECT_GE(At(ramp, 0, 0) >> 24, 126u);
    EXPECT_LE(At(ramp, 0, 63) >> 24, 2u);
}

// A picture layer by option: 0 stretched to the rectangle, 1 to the face box at the glyph
// origin (layer 0) or to the cell (other layers), 2 and 3 repeated at its own size over the
// rectangle or the cell; a round clock's black pixels become transparent.
TEST_F(FillTest, PictureByOption) {
    const auto folder = picture_test::FreshFolder("fill_picture");
    picture_test::Bytes tga;  // 2 x 2, top-down: red, green / blue, black
    tga.u8(0).u8(0).u8(2).fill(9).u16(2).u16(2).u8(32).u8(0x20);
    for (uint32_t p : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF000000u}) tga.u32(p);
    picture_test::WriteBytes(folder / "four.tga", tga.b);
    for (int n : {0, 1}) {
        FillLayer& f = unit->m_fill[n];
        f.fillKind = 3;
        f.alphaMode = 3;
        std::snprintf(f.pictureFile, sizeof f.pictureFile, "%s", (folder / "four.tga").c_str());
    }
    FillLayer& f = unit->m_fill[0];
    f.option = 0;
    const UnitPattern& stretched = Build(0);
    ASSERT_EQ(stretched.width, 200);
    ASSERT_EQ(stretched.height, 50);
    EXPECT_EQ(At(stretched, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(At(stretched, 199, 0), 0xFF00FF00u);
    EXPECT_EQ(At(stretched, 0, 49), 0xFF0000FFu);

    f.option = 1;  // the face box 2W x H = 40 x 40 at the glyph origin (12, 12)
    const UnitPattern& face = Build(0);
    ASSERT_EQ(face.width, 64);
    EXPECT_EQ(At(face, 12, 12), 0xFFFF0000u);
    EXPECT_EQ(At(face, 12 + 39, 12), 0xFF00FF00u);
    EXPECT_EQ(At(face, 12, 12 + 39), 0xFF0000FFu);
    unit->m_fill[1].option = 1;  // another layer: stretched over the whole cell
    const UnitPattern& cell = Build(1);
    EXPECT_EQ(At(cell, 63, 0), 0xFF00FF00u);
    EXPECT_EQ(At(cell, 0, 63), 0xFF0000FFu);

    for (int option : {2, 3}) {
        f.option = option;
        const UnitPattern& tiled = Build(0);
        EXPECT_EQ(tiled.width, option == 2 ? 200 : 64);
        EXPECT_EQ(At(tiled, 0, 0), 0xFFFF0000u);
        EXPECT_EQ(At(tiled, 3, 0), 0xFF00FF00u);
        EXPECT_EQ(At(tiled, 4, 5), 0xFF0000FFu);
        EXPECT_EQ(At(tiled, 5, 5), 0xFF000000u);
    }
    unit->m_kind = UK_ROUND_CLOCK;
    EXPECT_EQ(At(Build(0), 5, 5), 0u);
    std::filesystem::remove_all(folder);
}

TEST_F(FillTest, EmptyPatternsAndMissingLibraries) {
    FillLayer& f = unit->m_fill[0];
    f.fillKind = 4;  // unknown kinds: empty
    const UnitPattern& p = Build(0);
    ASSERT_EQ(p.width, 64);
    for (int i = 0; i < 64 * 64; ++i) ASSERT_EQ(p.pixels[i], 0u);
    f.fillKind = 3;  // a picture that is not there: empty at the rectangle's size
    std::strcpy(f.pictureFile, "libs\\nothere.bmp");
    const UnitPattern& missing = Build(0);
    EXPECT_EQ(missing.width, 200);
    EXPECT_EQ(missing.pixels[0], 0u);
    f.fillKind = 2;  // no template library: a zero tile, then the flat alpha
    f.alphaValue = 255;
    const UnitPattern& tile = Build(0);
    EXPECT_EQ(tile.pixels[100], 0xFF000000u);
    f.fillKind = 0;
    f.alphaMode = 2;  // no mask library: the alpha stays
    f.colour = 0x40FFFFFF;
    EXPECT_EQ(Build(0).pixels[0], 0x40FFFFFFu);
}

TEST_F(FillTest, KaraokeUnitsBuildTheirExtraLayers) {
    unit->BuildFillPatterns();
    for (int n = 0; n < 5; ++n) EXPECT_NE(unit->m_patterns[n].pixels, nullptr) << n;
    for (int n = 5; n < 10; ++n) EXPECT_EQ(unit->m_patterns[n].pixels, nullptr) << n;
    EXPECT_EQ(unit->m_layerFlags[3], 1);
    unit->FreeFillPatterns();
    unit->m_karaokeSinger = 1;
    *unit->m_extraFill[0] = unit->m_fill[0];
    unit->m_extraFill[0]->colour = 0xFF0000FF;
    for (int i = 1; i < 4; ++i) *unit->m_extraFill[i] = unit->m_fill[i];
    unit->BuildFillPatterns();
    ASSERT_NE(unit->m_patterns[5].pixels, nullptr);
    EXPECT_EQ(unit->m_patterns[5].pixels[0] & 0xFFFFFF, 0x0000FFu);
    EXPECT_NE(unit->m_patterns[8].pixels, nullptr);
    EXPECT_EQ(unit->m_patterns[9].pixels, nullptr);
}

}  // namespace

/*
 * Checks the pattern generator in two stages: the short list of levels a pattern number selects,
 * and the value ValueAt returns at chosen points once Init has set up an area. Init takes the
 * pattern, the levels a and b and the extents, and has to come before ValueAt, which otherwise
 * returns transparent. Tests reuse one generator, so an Init replaces the previous pattern unless
 * it refuses the number.
 */
#include <gtest/gtest.h>

#include <vector>

#include "render/pattern_gen.h"
#include "render/random_source.h"

namespace {

int Alpha(uint32_t c) { return c >> 24; }

class PatternTest : public ::testing::Test {
protected:
    void SetUp() override { g_randomSource.Seed(3); }
    CPatternGen gen;
};

TEST_F(PatternTest, LevelLists) {
    struct Case { int p; std::vector<int> levels; };
    const int a = 0, b = 60;
    // With a = 0 and b = 60, pattern 27 climbs by 60 / 6 = 10 and 28 falls by 60 / 4 = 15, both
    // repeating the final level. 27 yields eight entries, which fills the levels array completely.
    for (const Case& c : {Case{0, {b, b}}, Case{8, {b, a}}, Case{11, {a, b, a}},
                          Case{16, {b, b, a, b, b}}, Case{20, {b, a, b, a, b, a, b}},
                          Case{27, {0, 10, 20, 30, 40, 50, 60, 60}},
                          Case{28, {60, 45, 30, 15, 0, 0}}, Case{41, {0, 40, 60, 20}},
                          Case{44, {40, 60, 20, 0}}, Case{25, {a, b}}, Case{99, {a, b}}}) {
        int levels[8];
        const int n = CPatternGen::BuildLevels(levels, c.p, a, b);
        EXPECT_EQ(std::vector<int>(levels, levels + n), c.levels) << "pattern " << c.p;
    }
}

TEST_F(PatternTest, LinearFamiliesAtTheirEnds) {
    struct Case { int p, x0, y0, x1, y1; int start, end; };
    // a = 0, b = 255; (x0, y0) the start of the direction, (x1, y1) its end
    for (Case c : {Case{2, 5, 0, 5, 40, 255, 0}, Case{4, 0, 5, 40, 5, 255, 0},
                   Case{6, 0, 0, 40, 40, 255, 0}, Case{8, 0, 40, 40, 0, 255, 0},
                   Case{1, 5, 0, 5, 40, 0, 255}}) {
        gen.Init(c.p, 0, 255, 40, 40);
        EXPECT_NEAR(Alpha(gen.ValueAt(c.x0, c.y0, 0)), c.start, 1) << c.p;
        EXPECT_NEAR(Alpha(gen.ValueAt(c.x1, c.y1, 0)), c.end, 1) << c.p;
    }
    gen.Init(9, 0, 255, 40, 40);  // a, b, a from top to bottom
    EXPECT_NEAR(Alpha(gen.ValueAt(3, 20, 0)), 255, 1);
    EXPECT_NEAR(Alpha(gen.ValueAt(3, 40, 0)), 0, 1);
}

TEST_F(PatternTest, FlatAndRadialFamilies) {
    gen.Init(0, 10, 200, 30, 30);
    for (int y : {0, 15, 30}) EXPECT_EQ(gen.ValueAt(7, y, 0), 200u << 24);
    gen.Init(25, 0, 255, 40, 40);  // from the centre out
    EXPECT_NEAR(Alpha(gen.ValueAt(20, 20, 0)), 0, 1);
    EXPECT_NEAR(Alpha(gen.ValueAt(0, 0, 0)), 255, 1);
    gen.Init(41, 255, 0, 40, 40);  // from the bottom-right corner: a first
    EXPECT_NEAR(Alpha(gen.ValueAt(40, 40, 0)), 255, 1);
    gen.Init(60, 90, 10, 40, 40);  // 45..99 are flat level a, returned whole
    EXPECT_EQ(gen.ValueAt(39, 0, 0), gen.m_ramp[0]);
    EXPECT_EQ(Alpha(gen.ValueAt(0, 39, 0)), 90);
}

TEST_F(PatternTest, GreyPreviewEntries) {
    // A last argument of 1 copies the level into all four bytes, so 255 gives 0xFFFFFFFF, but
    // level 0 becomes grey 15 with alpha 0. With 0 the level goes into alpha alone.
    gen.Init(0, 0, 0, 8, 8);
    EXPECT_EQ(gen.ValueAt(1, 1, 1), 0x000F0F0Fu);  // level 0 previews as dark grey 15
    EXPECT_EQ(gen.ValueAt(1, 1, 0), 0u);
    gen.Init(0, 0, 255, 8, 8);
    EXPECT_EQ(gen.ValueAt(1, 1, 1), 0xFFFFFFFFu);
}

TEST_F(PatternTest, BadNumbersAndEmptyAreas) {
    gen.Init(2, 0, 255, 40, 40);
    // Sampled to show that a refused number leaves the earlier ramp and pattern in place.
    const uint32_t before = gen.m_ramp[600];
    for (int p : {-1, 100, 5000}) gen.Init(p, 255, 255, 1, 1);
    EXPECT_EQ(gen.m_pattern, 2);
    EXPECT_EQ(gen.m_ramp[600], before);
    CPatternGen fresh;  // never set up: transparent
    EXPECT_EQ(fresh.ValueAt(1, 1, 1), 0u);
    // zero extents and levels outside a byte
    for (int p : {0, 3, 5, 7, 25, 29}) {
        CPatternGen g;
        // Levels are clamped, not wrapped: cut to a byte, -40 would become 216 and 900 would
        // become 132.
        g.Init(p, -40, 900, 0, 0);
        const int alpha = Alpha(g.ValueAt(0, 0, 0));
        EXPECT_TRUE(alpha == 0 || alpha == 255) << p;
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "render/gradient_gen.h"
#include "render/random_source.h"

namespace {

int Red(uint32_t c) { return (c >> 16) & 0xFF; }

class GradientTest : public ::testing::Test {
protected:
    void SetUp() override { g_randomSource.Seed(7); }
    // black to opaque red: the red byte tells the ramp index (255 per 1,200 entries)
    uint32_t colours[16] = {0xFF000000, 0xFFFF0000};
    CGradientGen gen;
};

TEST_F(GradientTest, LinearRunsAcrossTheWidth) {
    gen.Init(colours, nullptr, 2, 1, 1, 0, 100, 10);
    EXPECT_EQ(gen.m_scale, 100);
    // index 0 at x = 0 and 1,188 at x = 99, give or take the two-step dither
    for (int y : {0, 9}) {
        EXPECT_EQ(Red(gen.ColourAt(0, y)), 0);
        EXPECT_EQ(Red(gen.ColourAt(99, y)), 252);
        EXPECT_NEAR(Red(gen.ColourAt(50, y)), 127, 1);
    }
}

TEST_F(GradientTest, NegativeYWeightRunsUpwards) {
    gen.Init(colours, nullptr, 2, 1, 0, -1, 10, 100);
    EXPECT_EQ(Red(gen.ColourAt(5, 0)), 254);  // the last entry
    EXPECT_EQ(Red(gen.ColourAt(5, 100)), 0);
}

TEST_F(GradientTest, RadialCentresAndReachesTheLastStopAtTheCorners) {
    gen.Init(colours, nullptr, 2, 2, 50, 50, 100, 60);
    EXPECT_EQ(gen.m_param1, 50);
    EXPECT_EQ(gen.m_param2, 30);
    EXPECT_EQ(Red(gen.ColourAt(50, 30)), 0);
    for (auto [x, y] : {std::pair{0, 0}, {100, 0}, {0, 60}, {100, 60}})
        EXPECT_GE(Red(gen.ColourAt(x, y)), 254) << x << "," << y;
}

TEST_F(GradientTest, FourCornersBlendWithHalfAlphaAndBlueOnTheRight) {
    const uint32_t corners[16] = {0xFF204060, 0x00000000, 0xFFFFFFFF, 0xFFFFFFFF};
    gen.Init(corners, nullptr, 4, 3, 0, 0, 10, 10);
    EXPECT_EQ(gen.ColourAt(0, 0), 0xFF204060u);
    // down the left column towards colour 1 (all zero)
    EXPECT_EQ(gen.ColourAt(0, 5), 0x7F102030u);
    // at the right-hand side the top-right colour's alpha and blue count half
    EXPECT_EQ(gen.ColourAt(10, 0), 0x7FFFFF7Fu);
    EXPECT_EQ(gen.ColourAt(10, 10), 0x7FFFFF7Fu);
}

TEST_F(GradientTest, StopsAndPositions) {
    const uint32_t three[16] = {0xFF000000, 0xFFFF0000, 0xFF000000};
    const uint32_t pos[16] = {300, 600, 900};
    gen.Init(three, pos, 3, 4, 0, 0, 720, 1);
    EXPECT_EQ(gen.m_ramp[0], 0xFF000000u);    // before the first stop: its colour
    EXPECT_EQ(gen.m_ramp[600], 0xFFFF0000u);  // the middle stop
    EXPECT_EQ(gen.m_ramp[1199], gen.m_ramp[899]);
    EXPECT_EQ(Red(gen.m_ramp[450]), 127);
    // shapes 4..35 give the first ramp entry everywhere
    EXPECT_EQ(gen.ColourAt(300, 0), gen.m_ramp[0]);
}

TEST_F(GradientTest, StoredValuesOutOfRangeStaySafe) {
    // counts outside 2..16, positions past the ramp and descending positions
    uint32_t stops[16] = {0xFF000000, 0xFFFF0000};
    for (int i = 2; i < 16; ++i) stops[i] = 0xFF00FF00;
    const uint32_t wild[16] = {0, 5000, 70000, 3, 1200, 1200, 0, 9999, 1, 2, 3, 4, 5, 6, 7, 8};
    for (int count : {-3, 0, 1, 17, 1000}) {
        CGradientGen g;
        g.Init(stops, wild, count, 1, 1, 0, 50, 1);
        (void)g.ColourAt(25, 0);
    }
    // one stop, given alone: its colour everywhere, and nothing read past it
    for (int shape : {1, 2, 4}) {
        std::unique_ptr<uint32_t[]> one(new uint32_t[1]{0xFF336699u});
        std::unique_ptr<uint32_t[]> at(new uint32_t[1]{0});
        CGradientGen single;
        single.Init(one.get(), at.get(), 1, shape, 50, 50, 50, 10);
        for (int x : {0, 25, 49}) EXPECT_EQ(single.ColourAt(x, 5), 0xFF336699u) << shape;
    }
    CGradientGen same;
    const uint32_t flat[16] = {600, 600};
    same.Init(stops, flat, 2, 1, 1, 0, 50, 1);
    EXPECT_EQ(same.m_ramp[0], stops[0]);
    EXPECT_EQ(same.m_ramp[1199], stops[0]);
}

TEST_F(GradientTest, LargeWeightsOverLargeAreasStayOnTheRamp) {
    // weights times sizes beyond 32 bits: the linear offset and scale, the radial centre
    gen.Init(colours, nullptr, 2, 1, 30000, -30000, 100000, 100000);
    EXPECT_EQ(gen.m_offset, -3000000000LL);
    EXPECT_EQ(gen.m_scale, 6000000000LL);
    EXPECT_EQ(Red(gen.ColourAt(0, 100000)), 0);
    EXPECT_GE(Red(gen.ColourAt(100000, 0)), 254);
    CGradientGen radial;
    radial.Init(colours, nullptr, 2, 2, 30000, 30000, 100000, 100000);
    EXPECT_EQ(radial.m_param1, 30000000);
    EXPECT_EQ(Red(radial.ColourAt(0, 0)), 254);
}

TEST_F(GradientTest, ZeroScalesGiveTheFirstColour) {
    struct Case { int shape, p1, p2, w, h; };
    for (Case c : {Case{1, 0, 0, 100, 100}, Case{1, 5, 5, 0, 0}, Case{2, 50, 50, 0, 0},
                   Case{3, 0, 0, 0, 0}}) {
        CGradientGen g;
        g.Init(colours, nullptr, 2, c.shape, c.p1, c.p2, c.w, c.h);
        EXPECT_EQ(Red(g.ColourAt(3, 3)), 0) << c.shape;
    }
}

TEST_F(GradientTest, UnknownShapeLeavesTheGeneratorAsItWas) {
    gen.Init(colours, nullptr, 2, 1, 1, 0, 100, 10);
    for (int shape : {0, 36, -1}) gen.Init(colours, nullptr, 2, shape, 0, 1, 5, 5);
    EXPECT_EQ(gen.m_shape, 1);
    EXPECT_EQ(gen.m_scale, 100);
}

TEST_F(GradientTest, FillIsRepeatableForASeed) {
    std::vector<uint32_t> a(64 * 16, 0xDEADBEEF), b(64 * 16);
    g_randomSource.Seed(42);
    gen.Fill(colours, nullptr, 2, 1, 1, 1, 64, 16, a.data());
    g_randomSource.Seed(42);
    CGradientGen other;
    other.Fill(colours, nullptr, 2, 1, 1, 1, 64, 16, b.data());
    EXPECT_EQ(a, b);
    EXPECT_EQ(Red(a[0]), 0);
    EXPECT_NEAR(Red(a.back()), 248, 1);  // index 1,170 at the far corner, dithered
    std::vector<uint32_t> untouched(4, 0x12345678);
    gen.Fill(colours, nullptr, 2, 1, 1, 0, 4, 0, untouched.data());
    EXPECT_EQ(untouched, std::vector<uint32_t>(4, 0x12345678));
}

}  // namespace

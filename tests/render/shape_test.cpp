#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "render/glyph_renderer.h"

namespace {

constexpr int kW = 120, kH = 120;
constexpr uint32_t kFaceAndEdge = 0x11;

struct Shape {
    int kind;
    std::vector<int> xs, ys;
    int radius = 0, count = 0, angle = 0, depth = 0;
};

// Draws a shape into a fresh buffer and keeps its four planes.
class ShapeTest : public ::testing::Test {
protected:
    void Draw(const Shape& s, uint32_t flags = kFaceAndEdge, int edgeWidth = 2, int faceWidth = 4) {
        buffer.assign(kW * kH, 0xFFFFFFFF);  // DrawShape clears it
        // exact-size point arrays, so a read past them shows
        const int n = static_cast<int>(s.xs.size());
        std::unique_ptr<int[]> xs(new int[n]), ys(new int[n]);
        std::copy(s.xs.begin(), s.xs.end(), xs.get());
        std::copy(s.ys.begin(), s.ys.end(), ys.get());
        this->flags = flags;
        renderer.DrawShape(s.kind, buffer.data(), kW, kH, edgeWidth, faceWidth, this->flags,
                           xs.get(), ys.get(), s.radius, s.count, s.angle, s.depth, n, 0, 0);
    }
    const uint8_t* Plane(int k) const { return reinterpret_cast<const uint8_t*>(buffer.data()) + k * kW * kH; }
    int At(int x, int y) const { return Plane(0)[y * kW + x]; }
    int CountIn(int lo, int hi, int plane = 0) const {
        return static_cast<int>(std::count_if(Plane(plane), Plane(plane) + kW * kH,
                                              [&](uint8_t v) { return v >= lo && v <= hi; }));
    }
    CGlyphRenderer renderer;
    std::vector<uint32_t> buffer;
    uint32_t flags = 0;
};

enum Probe { kFace, kEmpty, kSet };

struct KindCase {
    Shape shape;
    int px, py;
    Probe probe;
};

TEST_F(ShapeTest, EveryKindDrawsItsCodes) {
    const std::vector<int> tri_x = {20, 60, 100}, tri_y = {100, 20, 100};
    const std::vector<int> box_x = {30, 90}, box_y = {40, 80};
    const std::vector<int> c = {60};
    const std::vector<int> arc_x = {60, 100, 60}, arc_y = {60, 60, 20};  // 0 to 90 degrees
    const KindCase cases[] = {
        {{10, {20, 100}, {60, 60}}, 60, 60, kFace},
        {{11, tri_x, tri_y}, 60, 73, kEmpty},
        {{12, tri_x, tri_y}, 60, 73, kFace},
        {{13, {20, 40, 80, 100}, {100, 20, 20, 100}}, 60, 100, kEmpty},
        {{14, {20, 40, 60, 80, 100}, {60, 60, 60, 60, 60}}, 50, 60, kFace},
        {{20, c, c, 30}, 60, 60, kFace},
        {{21, c, c, 30}, 60, 60, kEmpty},
        {{22, c, c, 30}, 60, 60, kFace},
        {{23, c, c, 30}, 60, 60, kEmpty},
        {{24, c, c, 30}, 90, 60, kFace},
        {{30, box_x, box_y}, 60, 60, kFace},
        {{31, box_x, box_y}, 60, 60, kEmpty},
        {{32, box_x, box_y}, 60, 60, kFace},
        {{33, box_x, box_y}, 60, 60, kEmpty},
        {{34, box_x, box_y}, 60, 60, kFace},
        {{35, box_x, box_y}, 60, 60, kEmpty},
        {{38, box_x, box_y}, 60, 60, kFace},
        {{40, {20, 100}, box_y}, 60, 60, kFace},
        {{41, {20, 100}, box_y}, 60, 60, kEmpty},
        {{42, {20, 100}, box_y}, 60, 60, kFace},
        {{50, c, c, 40, 5}, 60, 60, kFace},
        {{51, c, c, 40, 5}, 60, 60, kEmpty},
        {{52, c, c, 40, 6}, 60, 60, kEmpty},
        {{60, c, c, 40, 5, 0, 50}, 60, 60, kFace},
        {{61, c, c, 40, 5, 0, 50}, 60, 60, kEmpty},
        {{62, c, c, 40, 5, 0, 50}, 60, 60, kSet},
        {{70, arc_x, arc_y, 40}, 75, 45, kFace},
        {{71, arc_x, arc_y, 40}, 75, 45, kEmpty},
        {{72, arc_x, arc_y, 40}, 60, 60, kEmpty},
    };
    for (const KindCase& k : cases) {
        SCOPED_TRACE("kind " + std::to_string(k.shape.kind));
        Draw(k.shape);
        const int v = At(k.px, k.py);
        if (k.probe == kFace) {
            EXPECT_EQ(v, 64);
        } else if (k.probe == kEmpty) {
            EXPECT_EQ(v, 0);
        } else {
            EXPECT_NE(v, 0);
        }
        // bevel frames and the 3D star are made of edge codes alone
        const bool edgeOnly = k.shape.kind == 35 || k.shape.kind == 62;
        EXPECT_EQ(CountIn(64, 64) > 0, !edgeOnly);
        EXPECT_GT(CountIn(65, 128), 0);  // the edge is on
        for (int p = 1; p < 4; ++p) EXPECT_EQ(CountIn(1, 255, p), 0) << "plane " << p;
        const bool faceOverEdge = k.shape.kind == 34 || k.shape.kind == 35 || k.shape.kind == 62;
        EXPECT_EQ((flags & 0x2) != 0, faceOverEdge);
        if (faceOverEdge) {
            // the edge off, then an edge width of 0: every code drawn can still be coloured
            for (const auto& [f, width] : {std::pair{0x1u, 2}, std::pair{kFaceAndEdge, 0}}) {
                Draw(k.shape, f, width);
                EXPECT_GE(renderer.m_edgeSize, 1);
                for (int i = 0; i < kW * kH; ++i)
                    if (const int c = Plane(0)[i]; c != 0 && c != 64)
                        (void)renderer.EdgeColour(0xFF102030u, 0, c, 0);
            }
            continue;
        }
        Draw(k.shape, 0x1);
        EXPECT_EQ(CountIn(65, 127), 0) << "edge codes with the edge off";
    }
    // kinds without a drawing, and too few points
    for (int kind : {0, 9, 15, 19, 25, 29, 36, 37, 39, 43, 49, 53, 59, 63, 69, 73, 200}) {
        Draw({kind, box_x, box_y, 30, 5, 0, 50});
        EXPECT_EQ(CountIn(1, 255), 0) << "kind " << kind;
    }
    for (int kind : {30, 40, 70}) {
        Draw({kind, c, c, 30});
        EXPECT_EQ(CountIn(1, 255), 0) << "kind " << kind << " with one point";
    }
}

TEST_F(ShapeTest, LineCrossSectionGoesFaceFringeEdgeRim) {
    // face width 4, edge band 4: across a horizontal line, downwards from it
    Draw({10, {10, 110}, {60, 60}});
    const int below[7] = {64, 64, 64, 21, 67, 213, 0};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(At(60, 60 + k), below[k]) << "row +" << k;
    // the other side's rim is drawn a quarter stronger
    EXPECT_EQ(At(60, 57), 21);
    EXPECT_EQ(At(60, 56), 67);
    EXPECT_GT(At(60, 55), 164);
    EXPECT_LT(At(60, 55), 213);
    EXPECT_EQ(At(60, 54), 0);
}

TEST_F(ShapeTest, CircleWithoutFaceOrEdgeDrawsNothing) {
    Draw({20, {60}, {60}, 30}, kFaceAndEdge, 0, 0);
    EXPECT_EQ(CountIn(1, 255), 0);
    Draw({21, {60}, {60}, 30}, 0x1, 2, 0);
    EXPECT_EQ(CountIn(1, 255), 0);
}

TEST_F(ShapeTest, ArcSweepsCounterClockwiseFromStartToEnd) {
    // start straight up, end at 0 degrees: three quarters of the circle
    Draw({72, {60, 60, 100}, {60, 20, 60}, 40});
    const double r = 40 / std::sqrt(2.0);
    auto ring = [&](int sx, int sy) { return At(60 + static_cast<int>(sx * r), 60 + static_cast<int>(sy * r)); };
    EXPECT_EQ(ring(1, -1), 0);  // upper right: outside the sweep
    EXPECT_NE(ring(-1, -1), 0);
    EXPECT_NE(ring(-1, 1), 0);
    EXPECT_NE(ring(1, 1), 0);
    EXPECT_EQ(At(60, 60), 0);  // an open arc has no radii
}

TEST_F(ShapeTest, RoundedRectangleCornersHaveRadiusTenOnAHundredByFifty) {
    const Shape sharp{30, {10, 110}, {30, 80}}, round{32, {10, 110}, {30, 80}};
    Draw(sharp, 0x1);
    EXPECT_EQ(At(10, 30), 64);
    Draw(round, 0x1);
    EXPECT_EQ(At(10, 30), 0);   // the corner is cut
    EXPECT_LT(At(11, 31), 64);
    EXPECT_EQ(At(20, 30), 64);  // the arc meets the straight side 10 pixels in
    EXPECT_EQ(At(10, 40), 64);
    EXPECT_EQ(At(60, 55), 64);
}

TEST_F(ShapeTest, BezierUsesWholeGroupsOnly) {
    // three points make no complete group: nothing is read past the last point
    Draw({13, {20, 60, 100}, {100, 20, 100}});
    EXPECT_EQ(CountIn(1, 255), 0);
    Draw({13, {20, 40, 80, 100, 110, 115}, {100, 20, 20, 100, 90, 80}});
    EXPECT_GT(CountIn(64, 64), 0);
    EXPECT_NE(At(100, 100), 0);  // the first group ends on its fourth point
}

TEST_F(ShapeTest, FreehandOfOnePointDrawsOneDot) {
    Draw({14, {50, 50, 50, 50}, {40, 40, 40, 40}});
    EXPECT_EQ(renderer.m_freehandCount, 1);
    EXPECT_EQ(At(50, 40), 64);
    EXPECT_EQ(At(50, 50), 0);
    // a stroke is drawn progressively: the first step covers only its start
    Draw({14, {10, 110}, {60, 60}});
    ASSERT_GT(renderer.m_freehandCount, 50);
    renderer.DrawFreehandStep(1, buffer.data(), 1);
    EXPECT_EQ(At(10, 60), 64);
    EXPECT_EQ(At(100, 60), 0);
}

TEST_F(ShapeTest, FreehandBoundsAreCutToTheFrame) {
    int left, top, width, height;
    const int wide_x[] = {0, 1500}, wide_y[] = {0, 10};
    EXPECT_FALSE(renderer.FitFreehandBounds(2, wide_x, wide_y, &left, &top, &width, &height));
    EXPECT_EQ(width, 1024);
    const int tall_x[] = {5, 10}, tall_y[] = {0, 900};
    EXPECT_FALSE(renderer.FitFreehandBounds(2, tall_x, tall_y, &left, &top, &width, &height));
    EXPECT_EQ(height, 768);
    const int ok_x[] = {5, 25, 45}, ok_y[] = {7, 17, 7};
    EXPECT_TRUE(renderer.FitFreehandBounds(3, ok_x, ok_y, &left, &top, &width, &height));
    EXPECT_EQ(left, 5);
    EXPECT_EQ(top, 7);
    EXPECT_EQ(width, 39);  // the last sample lies one step short of the end
    EXPECT_GE(height, 9);
}

TEST_F(ShapeTest, BrokenRecordsDrawNothingAndEndQuickly) {
    for (const Shape& s : {Shape{20, {60}, {60}, 2000000000}, Shape{21, {60}, {60}, -5},
                           Shape{50, {60}, {60}, 40, 0}, Shape{60, {60}, {60}, 40, -3, 0, 50},
                           Shape{10, {-2000000000, 2000000000}, {0, 0}},
                           Shape{70, {60, 100, 60}, {60, 60, 20}, -40}}) {
        Draw(s);
        EXPECT_EQ(CountIn(1, 255), 0) << "kind " << s.kind;
        for (int p = 1; p < 4; ++p) EXPECT_EQ(CountIn(1, 255, p), 0) << "plane " << p;
    }
    // a 3D star deeper than its radius is drawn at the full depth
    Draw(Shape{62, {60}, {60}, 40, 5, 0, 1000000000});
    const std::vector<uint32_t> deepest = buffer;
    Draw(Shape{62, {60}, {60}, 40, 5, 0, 100});
    EXPECT_EQ(buffer, deepest);
    EXPECT_GT(CountIn(1, 255), 0);
}

TEST_F(ShapeTest, ThreeDStarShadesItsFacets) {
    Draw({62, {60}, {60}, 40, 5, 0, 40});
    EXPECT_EQ(renderer.m_edgeSize, 40 / 2 + 7);
    EXPECT_GT(CountIn(66, 66 + 20), 0);
    EXPECT_EQ(CountIn(1, 255, 1), 0);  // the body's plane is merged and cleared
}

}  // namespace

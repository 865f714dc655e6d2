// Shape layout: frames and fitting of drawing units, outline path presets and normalising.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/model_reset.h"
#include "model/shape_layout.h"
#include "model/title_unit.h"

namespace {

class ShapeLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { cgtest::ResetTitleModel(); }
    void TearDown() override { cgtest::ResetTitleModel(); }
};

TEST_F(ShapeLayoutTest, FrameGrowsByEdgePenAndExtents) {
    CTitleUnit unit(nullptr, 100, 50, 200, 150, 0);  // a rectangle 30
    unit.m_edgeWidth = 2, unit.m_penWidth = 2, unit.m_shadowX = 5, unit.m_shadowY = 0;
    unit.Relayout();
    // the box (W x H at the origin) grows by E + P and 2, and 5 to the right for the shadow
    EXPECT_EQ(unit.m_rect.left, unit.m_originX - 6);
    EXPECT_EQ(unit.m_rect.right, unit.m_originX + unit.m_charWidth + 6 + 5);
    EXPECT_EQ(unit.m_rect.top, unit.m_originY - 6);
    EXPECT_EQ(unit.m_area, (unit.m_charWidth + 17) * (unit.m_charHeight + 12));
    EXPECT_EQ(unit.m_innerBox[0], -6);
    EXPECT_EQ(unit.m_innerBox[3], unit.m_charHeight + 6);
}

TEST_F(ShapeLayoutTest, FittingByKind) {
    // circle: right - left = 100, bottom - top = 60, E = P = 2: shrunk by 6, radius 24
    CTitleUnit circle(nullptr, 300, 300, 20, 0);
    circle.m_edgeWidth = 2, circle.m_penWidth = 2, circle.m_shadowX = circle.m_shadowY = 0;
    circle.m_effectFlags = 0x11;
    circle.m_rect = {100, 100, 200, 160};
    circle.FitToRect(0);
    EXPECT_EQ(circle.m_radius, 24);
    EXPECT_EQ(circle.m_pointX[0], 150);
    EXPECT_EQ(circle.m_pointY[0], 130);

    CTitleUnit box(nullptr, 10, 10, 20, 20, 0);
    box.m_edgeWidth = 2, box.m_penWidth = 2, box.m_shadowX = box.m_shadowY = 0;
    box.m_effectFlags = 0x11;
    box.m_rect = {100, 100, 200, 160};
    box.FitToRect(0);
    EXPECT_EQ(box.m_pointX[0], 106);
    EXPECT_EQ(box.m_pointY[1], 154);
    EXPECT_EQ(box.m_rect.left, 100);
    EXPECT_EQ(box.m_rect.bottom, 161);  // the box counts both corner rows

    // an arc keeps its points' offsets from the centre, scaled with the radius
    CTitleUnit arc(nullptr, 0, 0, 10, 0, 0, 10, 0);
    arc.m_edgeWidth = 2, arc.m_penWidth = 2, arc.m_shadowX = arc.m_shadowY = 0;
    arc.m_effectFlags = 0x11;
    arc.m_rect = {100, 100, 200, 160};
    arc.FitToRect(0);
    EXPECT_EQ(arc.m_radius, 24);
    EXPECT_EQ(arc.m_pointX[1], 150 + static_cast<int>(11 * 2.4));
    EXPECT_EQ(arc.m_pointY[2], 130 + static_cast<int>(11 * 2.4));
}

TEST_F(ShapeLayoutTest, PolylineScalesAboutItsCentre) {
    const POINT points[3] = {{10, 10}, {30, 50}, {50, 10}};
    CTitleUnit line(nullptr, points, 3, 0);
    line.m_edgeWidth = 0, line.m_penWidth = 0, line.m_effectFlags = 0x1;
    line.m_shadowX = line.m_shadowY = 0;
    line.m_rect = {0, 0, 84, 164};  // twice the box: 81 x 161 after shrinking by 2
    line.m_charWidth = 41, line.m_charHeight = 41;
    line.FitToRect(0);
    EXPECT_EQ(line.m_freehandX[0], static_cast<int>((10 - 30 + 1) * (81.0 / 41)) + 42);
    EXPECT_EQ(line.m_freehandY[1], static_cast<int>((50 - 30 + 1) * (161.0 / 41)) + 82);
}

TEST_F(ShapeLayoutTest, PresetPathsAndNodes) {
    CTitleUnit unit(nullptr, 100, 200, 500, 300, 0);  // 400 x 100
    unit.SetPresetPath(25);
    ASSERT_EQ(unit.m_pathNodeCount, 4);
    const int expect[4][3] = {{1, 100, 300}, {1, 300, 200}, {1, 500, 300}, {1, 100, 300}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(unit.m_pathKinds[i], expect[i][0]);
        EXPECT_EQ(unit.m_pathX[i], expect[i][1]);
        EXPECT_EQ(unit.m_pathY[i], expect[i][2]);
    }
    // every preset closes its list with a copy of the first node
    for (int n = 1; n <= 30; ++n) {
        unit.SetPresetPath(n);
        const int c = unit.m_pathNodeCount;
        ASSERT_GE(c, 4) << n;
        ASSERT_LE(c, kUnitPathNodes);
        EXPECT_EQ(unit.m_pathX[c - 1], unit.m_pathX[0]) << n;
        EXPECT_EQ(unit.m_pathY[c - 1], unit.m_pathY[0]) << n;
        EXPECT_EQ(unit.m_pathKinds[c - 1], unit.m_pathKinds[0]) << n;
    }
    unit.SetPresetPath(4);
    EXPECT_EQ(unit.m_pathNodeCount, 11);
    EXPECT_EQ(unit.m_pathKinds[0], 2);
    EXPECT_EQ(unit.m_pathKinds[4], 1);
    for (int n : {0, 31, -1}) {
        unit.SetPresetPath(n);
        EXPECT_EQ(unit.m_pathNodeCount, 0);
    }
    // nodes as absolute points, twice
    unit.SetPresetPath(25);
    unit.NormalisePath();
    std::vector<int> out(112, -1);
    EXPECT_EQ(unit.GetPathNodes(out.data()), 28 + 4);
    EXPECT_EQ(out[2], 100 + 199);
    EXPECT_EQ(out[3], 200 + 0);
    EXPECT_EQ(out[56 + 2], out[2]);
    EXPECT_EQ(out[8], -1);
}

TEST_F(ShapeLayoutTest, NormaliseSpansTheRectangleLessTwo) {
    CTitleUnit unit(nullptr, 100, 200, 500, 300, 0);
    unit.SetPresetPath(25);
    unit.NormalisePath();
    EXPECT_EQ(unit.m_pathX[0], 0);
    EXPECT_EQ(unit.m_pathY[0], 98);
    EXPECT_EQ(unit.m_pathX[2], 398);
    EXPECT_EQ(unit.m_pathY[1], 0);
    // following a resize at the next render
    unit.m_rect = {100, 200, 300, 250};
    unit.NormalisePath();
    EXPECT_NEAR(unit.m_pathX[2], 198, 1);
    EXPECT_NEAR(unit.m_pathY[0], 48, 1);
    // all nodes on one column: no horizontal extent to scale
    unit.m_pathX[0] = unit.m_pathX[1] = unit.m_pathX[2] = unit.m_pathX[3] = 40;
    unit.NormalisePath();
    EXPECT_EQ(unit.m_pathX[1], 0);
    EXPECT_NEAR(unit.m_pathY[0], 48, 1);
    // a clock carries no path
    unit.m_kind = 9;
    unit.m_pathY[0] = 7;
    unit.NormalisePath();
    EXPECT_EQ(unit.m_pathY[0], 7);
}

TEST_F(ShapeLayoutTest, NormaliseKeepsNodesWithinSixteenBits) {
    // a rectangle wider and taller than a node can hold: the far nodes stop at the limit
    CTitleUnit unit(nullptr, 0, 0, 400, 100, 0);
    unit.SetPresetPath(25);
    unit.m_rect = {0, 0, 50000, 40000};
    unit.NormalisePath();
    EXPECT_EQ(unit.m_pathX[0], 0);
    EXPECT_EQ(unit.m_pathY[0], 32767);
    EXPECT_EQ(unit.m_pathX[1], 24999);
    EXPECT_EQ(unit.m_pathX[2], 32767);
}

TEST_F(ShapeLayoutTest, InnerBoxOfAPathUnitIsUpright) {
    // a turned outline: a unit with a path gets the upright box through corners 0 and 2
    CTitleUnit unit(nullptr, 0, 0, 400, 100, 0);
    for (int kind : {int(UK_TEXT), 30, int(UK_DIGITAL_CLOCK)}) {
        unit.m_kind = kind;
        unit.SetPresetPath(25);
        int x[4] = {0, 90, 60, -30}, y[4] = {0, 30, 80, 50};
        FrameGeometry g{};
        unit.SetInnerBox(x, y, g);
        EXPECT_EQ(g.innerBox[2], 60);
        EXPECT_EQ(g.innerBox[3], 80);
        if (kind == UK_DIGITAL_CLOCK) {
            EXPECT_EQ(x[1], 90);  // clocks carry no path
            continue;
        }
        EXPECT_EQ(x[1], 60);
        EXPECT_EQ(y[1], 0);
        EXPECT_EQ(x[3], 0);
        EXPECT_EQ(y[3], 80);
    }
}

TEST_F(ShapeLayoutTest, FreehandFit) {
    float fx[kFreehandFitPoints], fy[kFreehandFitPoints];
    const int32_t same_x[4] = {5, 5, 5, 5}, same_y[4] = {9, 9, 9, 9};
    EXPECT_EQ(FitFreehandStroke(4, same_x, same_y, fx, fy, 1.0f), 1);
    EXPECT_EQ(fx[0], 5.0f);
    const int32_t line_x[2] = {0, 100}, line_y[2] = {0, 0};
    const int m = FitFreehandStroke(2, line_x, line_y, fx, fy, 1.0f);
    // about one sample per pixel; samples on the pixel before them and the end are left out
    EXPECT_GT(m, 50);
    EXPECT_LE(m, 100);
    for (int i = 1; i < m; ++i) EXPECT_GT(fx[i], fx[i - 1]);
    // a long stroke stops at the arrays' end
    std::vector<int32_t> zx(3000), zy(3000);
    for (int i = 0; i < 3000; ++i) zx[i] = (i % 2) * 40, zy[i] = i * 3;
    EXPECT_EQ(FitFreehandStroke(3000, zx.data(), zy.data(), fx, fy, 1.0f), kFreehandFitPoints);
    EXPECT_EQ(FitFreehandStroke(0, zx.data(), zy.data(), fx, fy, 1.0f), 0);
}

}  // namespace

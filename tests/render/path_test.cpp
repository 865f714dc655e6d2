#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/model_reset.h"
#include "model/title_unit.h"
#include "render/path_raster.h"

namespace {

struct Path {
    std::vector<uint16_t> kinds;
    std::vector<int16_t> xs, ys;
};

// Warps an opaque w x h image and keeps the result.
std::vector<uint32_t> Warp(int w, int h, const Path& path) {
    std::vector<uint32_t> image(w * h, 0xFFFFFFFF);
    int rect[4] = {100, 50, 100 + w, 50 + h};
    CPathRaster raster;
    std::unique_ptr<uint32_t[]> out(raster.Apply(image.data(), rect, static_cast<int>(path.kinds.size()),
                                                 path.kinds.data(), path.xs.data(), path.ys.data()));
    EXPECT_EQ(rect[0], 100);
    EXPECT_EQ(rect[3], 50 + h);
    if (!out) return {};
    return std::vector<uint32_t>(out.get(), out.get() + w * h);
}

// First row of a column that holds anything, -1 for an empty column.
int TopOf(const std::vector<uint32_t>& img, int w, int h, int x) {
    for (int y = 0; y < h; ++y)
        if (img[y * w + x]) return y;
    return -1;
}

TEST(PathRasterTest, TriangleSqueezesEachColumnBetweenItsSides) {
    const int w = 80, h = 40;
    // the triangle of preset 25, laid into the rectangle less 2 pixels
    const Path tri{{1, 1, 1, 1}, {0, 39, 78, 0}, {38, 0, 38, 38}};
    const auto img = Warp(w, h, tri);
    ASSERT_EQ(img.size(), size_t(w * h));
    EXPECT_LE(TopOf(img, w, h, 39), 1);  // the apex column runs from the top
    EXPECT_NEAR(TopOf(img, w, h, 20), 19, 2);
    EXPECT_NEAR(TopOf(img, w, h, 60), 19, 2);
    EXPECT_EQ(img[10 * w + 20], 0u);            // above the slanted side
    EXPECT_NE(img[30 * w + 20], 0u);            // inside
    EXPECT_EQ(img[(h - 1) * w + 39], 0u);       // the last row is never written
    EXPECT_EQ(TopOf(img, w, h, 79), -1);        // past the outline: no marks, empty
}

TEST(PathRasterTest, ArcBulgesTheTopEdge) {
    const int w = 100, h = 40;
    // preset 1's top: an arc from the left middle over the top centre to the right middle
    const Path arch{{3, 3, 1, 1, 1}, {0, 49, 98, 98, 0}, {19, 0, 19, 38, 38}};
    const auto img = Warp(w, h, arch);
    ASSERT_FALSE(img.empty());
    EXPECT_LE(TopOf(img, w, h, 49), 1);
    EXPECT_NEAR(TopOf(img, w, h, 2), 17, 3);
    EXPECT_LT(TopOf(img, w, h, 25), TopOf(img, w, h, 5));
}

TEST(PathRasterTest, FourQuarterWavesMakeOnePeriodAndALineRestartsThePhase) {
    CPathRaster raster;
    raster.m_right = 80, raster.m_bottom = 40;
    std::vector<uint32_t> edges(81 * 41, 0);
    raster.m_edges = edges.data();
    auto rowAt = [&](int x) {
        for (int y = 0; y <= 40; ++y)
            if (edges[y * 81 + x]) return y;
        return -1;
    };
    // nodes a quarter period apart, each 5 rows from the next; rows are floored sines
    const int ys[5] = {20, 25, 20, 15, 20};
    for (int q = 0; q < 4; ++q) raster.MarkWave(q * 10, ys[q], q * 10 + 10, ys[q + 1]);
    EXPECT_EQ(rowAt(0), 20);
    EXPECT_NEAR(rowAt(5), 23, 1);
    EXPECT_NEAR(rowAt(10), 25, 1);
    EXPECT_NEAR(rowAt(20), 20, 1);
    EXPECT_NEAR(rowAt(30), 15, 1);
    EXPECT_NEAR(rowAt(40), 20, 1);
    raster.m_edges = nullptr;
}

// Inside Apply a line between two wave runs restarts the wave: the second run starts at phase
// 0 from its own first node, not at the phase and base row where the first run stopped.
TEST(PathRasterTest, ALineInsideThePathRestartsTheWave) {
    const int w = 80, h = 40;
    // two quarter waves (half a period), a line, a quarter wave, then the box closes
    const Path path{{2, 2, 1, 2, 1, 1, 1, 1, 1},
                    {0, 10, 20, 50, 60, 79, 79, 0, 0},
                    {20, 25, 20, 10, 14, 14, 38, 38, 20}};
    const auto img = Warp(w, h, path);
    ASSERT_EQ(img.size(), size_t(w * h));
    EXPECT_NEAR(TopOf(img, w, h, 5), 23, 1);   // the first run, from row 20 downwards
    EXPECT_NEAR(TopOf(img, w, h, 55), 12, 1);  // 10 + 4 sin(pi / 4)
    EXPECT_NEAR(TopOf(img, w, h, 59), 13, 1);
}

TEST(PathRasterTest, DegenerateSegmentsStayInsideTheBuffer) {
    const int w = 30, h = 20;
    const Path broken[] = {
        {{1, 1, 1}, {5, 5, 5}, {5, 5, 5}},                  // a line of one point
        {{3, 3, 1}, {0, 15, 29}, {10, 10, 10}},             // an arc whose apex is level
        {{3, 3, 1}, {0, 1, 29}, {18, 17, 18}},              // a circle narrower than its span
        {{2, 2, 1}, {7, 7, 7}, {0, 18, 0}},                 // a wave without width
        {{4, 4, 1}, {-500, 3000, -30000}, {-7, 20000, 5}},  // nodes far outside
        {{9, 9, 9}, {0, 10, 20}, {0, 10, 0}},               // unknown kinds
    };
    for (const Path& p : broken) {
        const auto img = Warp(w, h, p);
        EXPECT_EQ(img.size(), size_t(w * h));
    }
    CPathRaster raster;
    int empty[4] = {10, 10, 10, 30};
    const uint16_t kinds[2] = {1, 1};
    const int16_t xs[2] = {0, 0}, ys[2] = {0, 5};
    const uint32_t pixel = 0;
    EXPECT_EQ(raster.Apply(&pixel, empty, 2, kinds, xs, ys), nullptr);
}

TEST(PathOutlineTest, PiecesBecomeOneWarpedPiece) {
    cgtest::ResetTitleModel();
    auto unit = std::make_unique<CTitleUnit>(nullptr, 100, 200, 180, 240, 0);
    unit->m_rect = {100, 200, 180, 240};  // 80 x 40
    unit->SetPresetPath(25);
    // two opaque pieces side by side
    for (int i = 0; i < 2; ++i) {
        unit->m_pieceImage[i] = new uint32_t[40 * 40];
        std::fill(unit->m_pieceImage[i], unit->m_pieceImage[i] + 40 * 40, 0xFF00FF00u + i);
        unit->m_pieceX[i] = 40 * i, unit->m_pieceY[i] = 0;
        unit->m_pieceWidth[i] = unit->m_pieceHeight[i] = 40;
    }
    unit->m_pieceCount = 2;
    unit->ApplyPathOutline();
    ASSERT_EQ(unit->m_pieceCount, 1);
    EXPECT_EQ(unit->m_pieceWidth[0], 80);
    EXPECT_EQ(unit->m_pieceHeight[0], 40);
    EXPECT_EQ(unit->m_pieceImage[1], nullptr);
    const uint32_t* img = unit->m_pieceImage[0];
    EXPECT_EQ(img[10 * 80 + 15], 0u);              // above the left slope
    EXPECT_EQ(img[30 * 80 + 15], 0xFF00FF00u);     // the left piece, squeezed
    EXPECT_EQ(img[30 * 80 + 65], 0xFF00FF01u);     // the right piece
    EXPECT_EQ(unit->m_pathX[2], 78);               // normalised into the rectangle
    cgtest::ResetTitleModel();
}

}  // namespace

// The shape rasteriser's area fills against the GDI stand-in's Polygon and Ellipse: the
// same inside, with a white brush and a one-pixel black pen into a black bitmap.
#include <gtest/gtest.h>

#include <vector>

#include "common/dib_canvas.h"
#include "platform/win/gdi.h"
#include "render/glyph_renderer.h"

namespace {

// Draws each shape twice, once through GDI into a bitmap and once through the renderer into a byte
// plane, and counts the pixels on which the two disagree. SetUp prepares both targets and each
// case clears them again before drawing. The black pen on black leaves the outline looking like
// background, so only the white interior is compared.
constexpr int kW = 90, kH = 70;

class ShapeFillTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(target.bitmap, nullptr);
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        SelectObject(dc, GetStockObject(BLACK_PEN));
        SetPolyFillMode(dc, ALTERNATE);
        std::fill(bits, bits + kW * kH, 0u);
        // Sized before its address goes to the renderer. The tests later clear it in place,
        // because a reallocation would leave m_planeBase dangling.
        plane.assign(kW * kH * 4, 0);
        renderer.m_planeBase = plane.data();
        renderer.m_width = kW;
        renderer.m_height = kH;
    }
    // pixels where exactly one of the two fills has the inside
    int Mismatches() const {
        int n = 0;
        // The mask ignores the top byte of the pixel. White in the bitmap with 64 in the plane
        // adds 0; white with any other code adds 1.
        for (int i = 0; i < kW * kH; ++i) n += ((bits[i] & 0xFFFFFF) != 0) != (plane[i] == 64);
        return n;
    }
    int Inside() const {
        int n = 0;
        for (int i = 0; i < kW * kH; ++i) n += plane[i] == 64;
        return n;
    }
    DibCanvas target{kW, kH};
    // Members initialise in declaration order, so target must stay above dc and bits.
    HDC dc = target.dc;
    uint32_t* bits = target.bits;
    std::vector<uint8_t> plane;
    CGlyphRenderer renderer;
};

TEST_F(ShapeFillTest, PolygonsMatchThePlatformFill) {
    struct Case { const char* name; std::vector<POINT> points; };
    const Case cases[] = {
        {"triangle", {{5, 60}, {45, 4}, {85, 60}}},
        {"box", {{10, 10}, {70, 10}, {70, 50}, {10, 50}}},
        {"star", {{45, 2}, {55, 28}, {85, 28}, {61, 44}, {70, 68}, {45, 53}, {20, 68}, {29, 44}, {5, 28}, {35, 28}}},
        // a self-crossing outline: alternate filling leaves the inner pentagon out
        {"pentagram", {{45, 2}, {70, 68}, {5, 26}, {85, 26}, {20, 68}}},
        {"partly outside", {{-20, 10}, {60, -15}, {100, 80}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::fill(bits, bits + kW * kH, 0u);
        std::fill(plane.begin(), plane.end(), 0);
        Polygon(dc, c.points.data(), static_cast<int>(c.points.size()));
        std::vector<int> xs, ys;
        for (const POINT& p : c.points) xs.push_back(p.x), ys.push_back(p.y);
        renderer.FillPolygon(static_cast<int>(xs.size()), xs.data(), ys.data());
        // Two empty fills would also agree, so a minimum area is required first.
        EXPECT_GT(Inside(), 100);
        EXPECT_EQ(Mismatches(), 0);
    }
}

TEST_F(ShapeFillTest, EllipsesMatchThePlatformFill) {
    // The last box starts at x = -30, so 30 of its 90 columns are clipped away.
    for (RECT r : {RECT{10, 10, 80, 60}, RECT{0, 0, 90, 70}, RECT{30, 20, 41, 51}, RECT{-30, 10, 60, 40}}) {
        SCOPED_TRACE(r.left);
        std::fill(bits, bits + kW * kH, 0u);
        std::fill(plane.begin(), plane.end(), 0);
        Ellipse(dc, r.left, r.top, r.right, r.bottom);
        renderer.FillEllipse(r.left, r.top, r.right, r.bottom);
        EXPECT_GT(Inside(), 50);
        EXPECT_EQ(Mismatches(), 0);
    }
}

}  // namespace

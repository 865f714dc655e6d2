#include "render/glyph_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/user.h"

namespace {

// ---- stroking, without a font ----

// A renderer over a w x h glyph buffer with an edge of radius r and the origin at (0, 0).
struct Stroker {
    Stroker(int w, int h, int r) : buffer(size_t(w) * h, 0), g(std::make_unique<CGlyphRenderer>()) {
        g->m_planeBase = reinterpret_cast<uint8_t*>(buffer.data());
        g->m_width = w;
        g->m_height = h;
        g->m_edgeRadius = r;
        g->m_edgeRadius256 = uint32_t(r) * 256;
        g->m_edgeSize = 2 * r + 1;
        g->BuildBrush();
    }
    uint8_t& at(int x, int y) { return g->m_planeBase[y * g->m_width + x]; }
    int count(int lo, int hi) {
        int n = 0;
        for (int i = 0; i < g->m_width * g->m_height; i++)
            n += g->m_planeBase[i] >= lo && g->m_planeBase[i] <= hi;
        return n;
    }
    std::vector<uint32_t> buffer;
    std::unique_ptr<CGlyphRenderer> g;
};

constexpr int P = 256;  // one pixel in 24.8

TEST(GlyphStroke, BrushTables) {
    Stroker one(8, 8, 1);
    const uint8_t expected1[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(one.g->m_brush, expected1, 9), 0);
    Stroker two(8, 8, 2);
    const uint8_t expected2[25] = {0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 3, 1, 3, 0,
                                   0, 0, 3, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(two.g->m_brush, expected2, 25), 0);
    // the largest radius fills the table's corners with 0 and its centre with 1
    Stroker big(8, 8, CGlyphRenderer::kMaxEdgeRadius);
    const int side = CGlyphRenderer::kBrushSide;
    EXPECT_EQ(big.g->m_brush[32 * side + 32], 1);
    EXPECT_EQ(big.g->m_brush[0], 0);
    EXPECT_EQ(big.g->m_brush[32 * side + 2], 61);  // 30 pixels from the centre
    EXPECT_EQ(big.g->m_brush[32 * side + 1], 63);
    EXPECT_EQ(big.g->m_brush[32 * side + 0], 0);  // its outer corners reach the circle
}

TEST(GlyphStroke, StampOnAPixelCentre) {
    Stroker s(8, 8, 1);
    // one step of exactly one pixel lands the stamp on the centre of pixel (4, 4)
    s.g->StrokeLine(3 * P, 4 * P, 4 * P, 4 * P);
    EXPECT_EQ(s.at(4, 4), 65);  // the brush cell
    for (auto [x, y] : {std::pair{3, 4}, {5, 4}, {4, 3}, {4, 5}})
        EXPECT_EQ(s.at(x, y), 192) << x << "," << y;
    for (auto [x, y] : {std::pair{3, 3}, {5, 3}, {3, 5}, {5, 5}})
        EXPECT_EQ(s.at(x, y), 245) << x << "," << y;
    EXPECT_EQ(s.count(1, 255), 9);
}

TEST(GlyphStroke, CodesMergeTowardsTheOutline) {
    // face bytes are never touched; a deeper code gives way to a shallower one
    Stroker s(8, 8, 1);
    s.at(3, 4) = 64;
    s.at(5, 4) = 20;
    s.at(4, 3) = 250;
    s.at(4, 5) = 150;
    s.g->StrokeLine(3 * P, 4 * P, 4 * P, 4 * P);
    EXPECT_EQ(s.at(3, 4), 64);
    EXPECT_EQ(s.at(5, 4), 20);
    EXPECT_EQ(s.at(4, 3), 192);
    EXPECT_EQ(s.at(4, 5), 150);

    // a brush cell one step deeper stays for a line and gives way for a curve
    Stroker line(8, 8, 1), curve(8, 8, 1);
    line.at(4, 4) = 66;
    curve.at(4, 4) = 66;
    line.g->StrokeLine(3 * P, 4 * P, 4 * P, 4 * P);
    curve.g->StrokeCurve(3 * P, 4 * P, 3 * P, 4 * P, 4 * P, 4 * P);
    EXPECT_EQ(line.at(4, 4), 66);
    EXPECT_EQ(curve.at(4, 4), 65);
}

TEST(GlyphStroke, DeepestInsideCodes) {
    // cells within r - 1/2 of the point but outside the brush proper take the deepest code:
    // edge size + 64 for lines, + 65 for curves
    Stroker line(16, 16, 5), curve(16, 16, 5);
    line.g->StrokeLine(7 * P, 8 * P, 8 * P, 8 * P);
    curve.g->StrokeCurve(7 * P, 8 * P, 7 * P, 8 * P, 8 * P, 8 * P);
    // (12, 10) lies 4.47 pixels from the stamp, its outer corner 5.15
    EXPECT_EQ(line.g->m_brush[7 * 11 + 9], 0);
    EXPECT_EQ(line.at(12, 10), 11 + 64);
    EXPECT_EQ(curve.at(12, 10), 11 + 65);
}

// The stamp rules written out plainly, cell by cell.
void ReferenceStamp(std::vector<uint8_t>& plane, int w, int h, const uint8_t* brush, int r, int fx,
                    int fy, bool curve) {
    const int px = (fx + 128) >> 8, py = (fy + 128) >> 8, R = r * 256, side = 2 * r + 1;
    for (int j = 0; j < side; j++) {
        for (int i = 0; i < side; i++) {
            int cx = px - r + i, cy = py - r + j;
            if (cx < 0 || cy < 0 || cx >= w || cy >= h)
                continue;
            uint8_t& t = plane[size_t(cy) * w + cx];
            if (t >= 1 && t <= 64)
                continue;
            int b = brush[j * side + i], offered, limit;
            if (b != 0) {
                offered = b + 64;
                limit = curve ? b + 64 : b + 65;
            } else {
                double ox = cx * 256.0 - fx, oy = cy * 256.0 - fy, d2 = ox * ox + oy * oy;
                if (d2 >= (R + 128.0) * (R + 128.0))
                    continue;
                if (d2 > (R - 128.0) * (R - 128.0))
                    offered = 192 + (int(std::sqrt(d2)) - R) / 2;
                else
                    offered = 2 * r + 1 + (curve ? 65 : 64);
                limit = offered;
            }
            if (t == 0 || t > limit)
                t = uint8_t(offered);
        }
    }
}

// The stamps of radii 1 to 3 read a brush made at compile time; it must be BuildBrush's.
TEST(GlyphStroke, FixedBrushesAreTheBuiltOnes) {
    for (int r = 1; r <= 3; r++) {
        Stroker s(8, 8, r);
        const uint8_t* fixed = CGlyphRenderer::FixedBrushCells(r);
        ASSERT_NE(fixed, nullptr);
        for (int i = 0; i < (2 * r + 1) * (2 * r + 1); i++)
            EXPECT_EQ(fixed[i], s.g->m_brush[i]) << "r " << r << " cell " << i;
    }
    EXPECT_EQ(CGlyphRenderer::FixedBrushCells(4), nullptr);
}

TEST(GlyphStroke, StampsMatchThePlainRules) {
    std::mt19937 random(11);
    const int w = 40, h = 30;
    for (int r : {0, 1, 2, 3, 5, 9, 17, 32}) {
        Stroker s(w, h, r);
        std::vector<uint8_t> expected(size_t(w) * h);
        // every kind of code already there, and a band of face codes only (inside a glyph)
        for (int i = 0; i < w * h; i++) {
            const bool face = i % w >= 12 && i % w < 28;
            const int code = face ? 1 + int(random() % 64) : random() % 4 == 0 ? 0 : int(random() % 256);
            expected[i] = s.g->m_planeBase[i] = uint8_t(code);
        }
        for (int k = 0; k < 400; k++) {
            int fx = int(random() % (w * P)), fy = int(random() % (h * P));
            bool curve = random() % 2;
            // a one-step segment stamps exactly at its end
            if (curve)
                s.g->StrokeCurve(fx - 300, fy, fx - 300, fy, fx, fy);
            else
                s.g->StrokeLine(fx - 300, fy, fx, fy);
            if (((fx + 128) >> 8) < w && ((fy + 128) >> 8) < h)  // else the walk stops
                ReferenceStamp(expected, w, h, s.g->m_brush, r, fx, fy, curve);
        }
        for (int i = 0; i < w * h; i++)
            ASSERT_EQ(s.g->m_planeBase[i], expected[i]) << "r " << r << " at " << i % w << "," << i / w;
    }
}

TEST(GlyphStroke, ShortSegmentsAndWalksLeavingTheBuffer) {
    Stroker s(8, 8, 1);
    s.g->StrokeLine(4 * P, 4 * P, 4 * P + 127, 4 * P);  // under half a pixel: nothing
    EXPECT_EQ(s.count(1, 255), 0);
    s.g->StrokeLine(4 * P, 4 * P, 4 * P + 128, 4 * P);  // half a pixel: one stamp
    EXPECT_GT(s.count(1, 255), 0);

    // a line running out of the buffer stops at the edge, writing nothing past it
    Stroker out(8, 8, 2);
    out.g->StrokeLine(2 * P, 2 * P, 40 * P, 2 * P);
    EXPECT_GT(out.at(7, 2), 0);
    EXPECT_EQ(out.at(0, 5) | out.at(1, 5), 0);  // nothing wrapped onto the next row
}

TEST(GlyphStroke, CurveFollowsItsControlPoint) {
    Stroker s(16, 16, 1);
    s.g->m_x0 = 2 * P, s.g->m_y0 = 12 * P;
    s.g->m_x1 = 8 * P, s.g->m_y1 = 0;
    s.g->m_x2 = 14 * P, s.g->m_y2 = 12 * P;
    EXPECT_EQ(s.g->CurveStepCount(), 25u);
    s.g->StrokeCurve(2 * P, 12 * P, 8 * P, 0, 14 * P, 12 * P);
    EXPECT_EQ(s.at(8, 6), 65);  // the apex: a quarter of the way to the control point
    EXPECT_EQ(s.at(8, 2), 0);
    EXPECT_EQ(s.at(14, 12), 65);  // the end is stamped, the start only by its neighbour
}

// A native outline record set built by hand.
struct Outline {
    void polygon(int x, int y) {
        start = bytes.size();
        TTPOLYGONHEADER h{};
        h.dwType = TT_POLYGON_TYPE;
        h.pfxStart = point(x, y);
        put(&h, sizeof h);
    }
    void curve(WORD type, std::vector<std::pair<int, int>> points) {
        WORD head[2] = {type, WORD(points.size())};
        put(head, 4);
        for (auto [x, y] : points) {
            POINTFX p = point(x, y);
            put(&p, sizeof p);
        }
        TTPOLYGONHEADER h;
        std::memcpy(&h, bytes.data() + start, sizeof h);
        h.cb = DWORD(bytes.size() - start);
        std::memcpy(bytes.data() + start, &h, sizeof h);
    }
    POINTFX point(int x, int y) {
        POINTFX p{};
        p.x.value = SHORT(x);
        p.y.value = SHORT(y);
        if (jitter) {
            p.x.fract = WORD((*jitter)());
            p.y.fract = WORD((*jitter)());
        }
        return p;
    }
    void put(const void* p, size_t n) {
        bytes.insert(bytes.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    }
    std::vector<uint8_t> bytes;
    size_t start = 0;
    std::mt19937* jitter = nullptr;  // random fractions for every point
};

TEST(GlyphStroke, OutlineWalkClosesEachPolygon) {
    Stroker s(24, 24, 1);
    s.g->m_originX = 2 * P;
    s.g->m_originY = 20 * P;  // the outline's y axis points up from here
    Outline o;
    o.polygon(0, 0);
    o.curve(TT_PRIM_LINE, {{16, 0}, {16, 16}});
    s.g->StrokeOutline(o.bytes.data(), uint32_t(o.bytes.size()));
    EXPECT_EQ(s.at(10, 20), 65);  // bottom side
    EXPECT_EQ(s.at(18, 12), 65);  // right side
    EXPECT_GE(s.at(10, 12), 65);  // the closing segment back to the start
    EXPECT_EQ(s.at(6, 8), 0);

    // a spline's segments end midway between successive control points
    Stroker q(24, 24, 1);
    q.g->m_originX = 2 * P;
    q.g->m_originY = 20 * P;
    Outline spline;
    spline.polygon(0, 0);
    spline.curve(TT_PRIM_QSPLINE, {{0, 16}, {16, 16}, {16, 0}});
    q.g->StrokeOutline(spline.bytes.data(), uint32_t(spline.bytes.size()));
    EXPECT_EQ(q.at(10, 4), 65);   // the midpoint (8, 16) between the two controls
    EXPECT_EQ(q.at(18, 20), 65);  // the last point
    EXPECT_EQ(q.at(2, 4), 0);     // the controls themselves are not reached
    EXPECT_EQ(q.at(18, 4), 0);
}

TEST(GlyphStroke, BrokenOutlineRecordsAreNotOverrun) {
    Outline o;
    o.polygon(0, 0);
    o.curve(TT_PRIM_LINE, {{16, 0}, {16, 16}});
    std::vector<std::vector<uint8_t>> broken;
    broken.push_back(o.bytes);
    broken.back().resize(o.bytes.size() - 4);  // the header claims more than there is
    broken.push_back(o.bytes);
    broken.back()[sizeof(TTPOLYGONHEADER) + 2] = 200;  // a point count past the polygon
    broken.push_back(o.bytes);
    broken.back()[0] = 3;  // a polygon shorter than its header
    for (const auto& bytes : broken) {
        Stroker s(24, 24, 1);
        s.g->m_originY = 20 * P;
        // copied to an exact-size heap block so that any read past it is caught
        std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size()]);
        std::memcpy(exact.get(), bytes.data(), bytes.size());
        s.g->StrokeOutline(exact.get(), uint32_t(bytes.size()));
    }
}

// Outlines of random lines and splines over random face bytes: keeping the least key per cell
// gives exactly the bytes of stamps written one after another, for every radius, near the
// edges of the buffer and past them.
TEST(GlyphStroke, KeyedStampsGiveThePlainBytes) {
    std::mt19937 random(5);
    for (int round = 0; round < 80; round++) {
        const int w = 20 + int(random() % 60), h = 20 + int(random() % 60);
        const int r = round / 2 % 5;  // 3 and 4 take the plain way
        Outline o;
        o.jitter = &random;
        for (int p = 0; p < 3; p++) {
            auto x = [&] { return int(random() % (w + 4)) - 2; };
            auto y = [&] { return int(random() % (h + 4)) - 2 - h; };
            o.polygon(x(), y());
            for (int k = 0; k < 4; k++) {
                std::vector<std::pair<int, int>> points(1 + random() % 4);
                for (auto& pt : points) pt = {x(), y()};
                o.curve(random() % 2 ? TT_PRIM_LINE : TT_PRIM_QSPLINE, points);
            }
        }
        Stroker plain(w, h, r), keyed(w, h, r);
        plain.g->m_plainSteps = true;
        keyed.g->m_avx2 = keyed.g->m_avx2 && round % 2 == 0;  // both ways of keying
        const bool high = round % 10 == 9;  // a code above the face codes: the plain way too
        for (int i = 0; i < w * h; i++) {
            const uint8_t code = random() % 3 ? 0 : uint8_t(1 + random() % 64);
            plain.g->m_planeBase[i] = keyed.g->m_planeBase[i] = code;
        }
        if (high) plain.g->m_planeBase[w + 1] = keyed.g->m_planeBase[w + 1] = 130;
        for (Stroker* s : {&plain, &keyed}) {
            s->g->m_originX = 37;
            s->g->m_originY = 201;
        }
        plain.g->StrokeOutline(o.bytes.data(), uint32_t(o.bytes.size()));
        keyed.g->StrokeOutline(o.bytes.data(), uint32_t(o.bytes.size()));
        int edge = 0;
        for (int i = 0; i < w * h; i++) {
            edge += plain.g->m_planeBase[i] > 64;
            ASSERT_EQ(keyed.g->m_planeBase[i], plain.g->m_planeBase[i])
                << "round " << round << " r " << r << " at " << i % w << "," << i / w;
        }
        EXPECT_GT(edge, 0) << "round " << round;
    }
}

// The face bitmap lands byte for byte at its place, cut where it passes the plane's edges.
TEST(GlyphStroke, FaceBitmapIsPlacedAndCutAtTheEdges) {
    std::mt19937 random(9);
    for (int round = 0; round < 200; round++) {
        const int w = 1 + int(random() % 30), h = 1 + int(random() % 30);
        const int bw = 1 + int(random() % 40), bh = 1 + int(random() % 40), stride = (bw + 3) / 4 * 4;
        std::vector<uint8_t> grey(size_t(stride) * bh);
        for (uint8_t& g : grey) g = uint8_t(random() % 65);
        Stroker s(w, h, 1);
        std::vector<uint8_t> expected(size_t(w) * h);
        for (int i = 0; i < w * h; i++) expected[i] = s.g->m_planeBase[i] = uint8_t(random());
        s.g->m_originX = (int(random() % 70) - 35) * 256;
        s.g->m_originY = (int(random() % 70) - 35) * 256;
        const int gx = int(random() % 9) - 4, gy = int(random() % 9) - 4;
        const int top = (s.g->m_originY >> 8) - gy + 1, left = (s.g->m_originX >> 8) + gx;
        for (int i = 0; i < bh; i++)
            for (int j = 0; j < bw; j++)
                if (top + i >= 0 && top + i < h && left + j >= 0 && left + j < w)
                    expected[size_t(top + i) * w + left + j] = grey[size_t(i) * stride + j];
        s.g->PutFace(grey.data(), bw, bh, gx, gy);
        ASSERT_TRUE(std::equal(expected.begin(), expected.end(), s.g->m_planeBase)) << "round " << round;
    }
}

// ---- glyphs of the pinned fonts ----

UINT Gbk(const char* ch) { return UINT(uint8_t(ch[0])) * 256 + uint8_t(ch[1]); }

class GlyphFont : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists("/usr/share/fonts/truetype/arphic/uming.ttc"))
            << "the Song face of the tests is fonts-arphic-uming";
        dc = CreateCompatibleDC(nullptr);
        ASSERT_NE(dc, nullptr);
        font = CreateFontA(-40, 0, 0, 0, 400, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 2, "宋体");
        ASSERT_NE(font, nullptr);
        old = SelectObject(dc, font);
        cgtest::ClearMessageBoxes();
    }
    void TearDown() override {
        SelectObject(dc, old);
        DeleteObject(font);
        DeleteDC(dc);
    }
    // Draws into a fresh 80 x 80 buffer with the cell at (10, 10).
    void Draw(UINT code, int edge, uint32_t flags, int angle = 0) {
        buffer.assign(size_t(W) * W, 0xDEADBEEF);
        g = std::make_unique<CGlyphRenderer>();
        g->DrawGlyph(code, dc, buffer.data(), W, W, 10, 10, edge, &metrics, flags, angle);
    }
    uint8_t plane(int k, int x, int y) const {
        return reinterpret_cast<const uint8_t*>(buffer.data())[k * W * W + y * W + x];
    }
    // The grey bitmap as DrawGlyph places it: grey(x, y) for plane pixel (x, y), -1 outside.
    void FetchGrey(UINT code) {
        const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        DWORD size = GetGlyphOutlineA(dc, code, GGO_GRAY8_BITMAP, &gm, 0, nullptr, &identity);
        ASSERT_NE(size, GDI_ERROR);
        grey.assign(size, 0);
        ASSERT_NE(GetGlyphOutlineA(dc, code, GGO_GRAY8_BITMAP, &gm, size, grey.data(), &identity), GDI_ERROR);
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        greyTop = 10 + tm.tmAscent - gm.gmptGlyphOrigin.y + 1;
        greyLeft = 10 + gm.gmptGlyphOrigin.x;
    }
    int greyAt(int x, int y) const {
        int i = y - greyTop, j = x - greyLeft;
        if (i < 0 || j < 0 || i >= int(gm.gmBlackBoxY) || j >= int(gm.gmBlackBoxX))
            return -1;
        return grey[size_t(i) * ((gm.gmBlackBoxX + 3) / 4 * 4) + j];
    }

    static constexpr int W = 80;
    HDC dc = nullptr;
    HFONT font = nullptr;
    HGDIOBJ old = nullptr;
    std::vector<uint32_t> buffer;
    std::unique_ptr<CGlyphRenderer> g;
    GLYPHMETRICS metrics{};
    GLYPHMETRICS gm{};
    std::vector<uint8_t> grey;
    int greyTop = 0, greyLeft = 0;
};

TEST_F(GlyphFont, SpaceLeavesThePlanesEmptyWithItsMetrics) {
    Draw(' ', 2, 0x10111);
    for (int k = 0; k < 4; k++)
        for (int y = 0; y < W; y++)
            for (int x = 0; x < W; x++)
                ASSERT_EQ(plane(k, x, y), 0) << k << ":" << x << "," << y;
    EXPECT_GT(metrics.gmCellIncX, 0);
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
}

TEST_F(GlyphFont, FaceUnderTheEdge) {
    const UINT code = Gbk("国");
    FetchGrey(code);
    Draw(code, 2, 0x11);
    GLYPHMETRICS native{};
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GetGlyphOutlineA(dc, code, GGO_NATIVE, &native, 0, nullptr, &identity);
    EXPECT_EQ(std::memcmp(&metrics, &native, sizeof native), 0);

    int face = 0, edge = 0, rim = 0;
    for (int y = 0; y < W; y++) {
        for (int x = 0; x < W; x++) {
            int c = plane(0, x, y), gv = greyAt(x, y);
            if (gv > 0) {
                ASSERT_EQ(c, gv) << "face pixels keep their grey value at " << x << "," << y;
            } else {
                ASSERT_TRUE(c == 0 || c >= 65) << c << " at " << x << "," << y;
            }
            face += c == 64;
            edge += c >= 65 && c <= 128;
            rim += c >= 129;
            // edge codes count half pixels from the outline: at most 2r + 1 deep (a rim
            // cell right at r - 1/2 rounds to 128)
            if (c >= 65 && c < 128) {
                ASSERT_LE(c, 5 + 65);
            }
        }
    }
    EXPECT_GT(face, 100);
    EXPECT_GT(edge, 100);
    EXPECT_GT(rim, 100);
    // the edge surrounds the face: the rows and columns beside the face are edge-coded
    for (int y = 0; y < W; y++)
        for (int x = 1; x + 1 < W; x++) {
            if (greyAt(x, y) <= 0 && greyAt(x - 1, y) == 64) {
                ASSERT_GE(plane(0, x, y), 65) << x << "," << y;
            }
        }
}

TEST_F(GlyphFont, FaceInsideTheEdgeClipsToTheBitmap) {
    const UINT code = Gbk("国");
    FetchGrey(code);
    Draw(code, 2, 0x13);
    int edgeInside = 0;
    for (int y = 0; y < W; y++) {
        for (int x = 0; x < W; x++) {
            int c = plane(0, x, y), gv = greyAt(x, y);
            if (gv <= 0) {
                ASSERT_EQ(c, 0) << "outside the character at " << x << "," << y;
            } else if (gv < 64) {
                ASSERT_EQ(c, gv);
            } else {
                ASSERT_GE(c, 64);
                edgeInside += c > 64;
            }
        }
    }
    EXPECT_GT(edgeInside, 50);
}

TEST_F(GlyphFont, FaceKindsAndTheBlurOnlyFace) {
    const UINT code = Gbk("国");
    FetchGrey(code);
    auto faceBytes = [&] {
        int n = 0;
        for (int y = 0; y < W; y++)
            for (int x = 0; x < W; x++)
                n += plane(0, x, y) >= 1 && plane(0, x, y) <= 64;
        return n;
    };
    Draw(code, 2, 0x10);  // no face, edge only
    EXPECT_EQ(faceBytes(), 0);
    Draw(code, 2, 0x10000);  // no face, no edge, blur on: the face is put in for the blur
    EXPECT_GT(faceBytes(), 100);
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++) {
            if (greyAt(x, y) > 0) {
                ASSERT_EQ(plane(0, x, y), greyAt(x, y));
            }
        }
    Draw(code, 2, 0x0);  // nothing at all
    EXPECT_EQ(faceBytes(), 0);
}

TEST_F(GlyphFont, WideEdgesAreHeldToTheBrushTable) {
    const UINT code = Gbk("国");
    buffer.assign(size_t(W) * W, 0);
    g = std::make_unique<CGlyphRenderer>();
    for (uint32_t& e : g->m_edgeColours)
        e = 0xA5A5A5A5u;
    g->DrawGlyph(code, dc, buffer.data(), W, W, 10, 10, 40, &metrics, 0x11, 0);
    EXPECT_EQ(g->m_edgeRadius, 32);
    EXPECT_EQ(g->m_edgeSize, 65);
    for (uint32_t e : g->m_edgeColours)
        ASSERT_EQ(e, 0xA5A5A5A5u) << "nothing written past the brush table";
}

TEST_F(GlyphFont, OriginFollowsTheAngle) {
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    Draw(' ', 1, 0x11, 0);
    EXPECT_EQ(g->m_originX, 10 * 256);
    EXPECT_EQ(g->m_originY, (10 + tm.tmAscent) * 256);
    Draw(' ', 1, 0x11, 900);
    EXPECT_EQ(g->m_originX, (10 + tm.tmAscent) * 256);
    EXPECT_EQ(g->m_originY, 10 * 256);
}

// One renderer drawing small, large and very large glyphs in turn (their outlines and grey
// bitmaps fetched into the room it keeps, into room grown for them, or into their own) gives
// the planes a fresh renderer gives each.
TEST_F(GlyphFont, GlyphsOfEverySizeDrawAsByAFreshRenderer) {
    CGlyphRenderer kept;
    const struct {
        const char* ch;
        int size;
    } glyphs[] = {{"国", 40}, {"国", 300}, {"国", 700}, {"一", 40}, {"二", 300}, {"一", 300}};
    for (const auto& [ch, size] : glyphs) {
        const UINT code = Gbk(ch);
        HFONT sized = CreateFontA(-size, 0, 0, 0, 400, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 2, "宋体");
        HGDIOBJ prev = SelectObject(dc, sized);
        const int side = size + 40;
        std::vector<uint32_t> a(size_t(side) * side, 0xDEADBEEF), b = a;
        GLYPHMETRICS ma{}, mb{};
        kept.DrawGlyph(code, dc, a.data(), side, side, 10, 10, 2, &ma, 0x11, 0);
        CGlyphRenderer().DrawGlyph(code, dc, b.data(), side, side, 10, 10, 2, &mb, 0x11, 0);
        SelectObject(dc, prev);
        DeleteObject(sized);
        EXPECT_EQ(a, b) << ch << " at " << size;
        EXPECT_EQ(std::memcmp(&ma, &mb, sizeof ma), 0) << ch << " at " << size;
        EXPECT_GT(std::count_if(a.begin(), a.end(), [](uint32_t p) { return p != 0; }), size)
            << ch << " at " << size;
    }
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
}

TEST_F(GlyphFont, MissingCharacterIsReported) {
    HFONT latin = CreateFontA(-40, 0, 0, 0, 400, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 2, "Arial");
    HGDIOBJ prev = SelectObject(dc, latin);
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS probe{};
    const UINT code = 0x8130;  // a double-byte code that names no character
    ASSERT_EQ(GetGlyphOutlineA(dc, code, GGO_NATIVE, &probe, 0, nullptr, &identity), GDI_ERROR);
    Draw(code, 2, 0x11);
    SelectObject(dc, prev);
    DeleteObject(latin);
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_EQ(cgtest::MessageBoxes()[0].text, "Error char in Fonts!");
    EXPECT_EQ(cgtest::MessageBoxes()[0].caption, "Error");
    EXPECT_EQ(cgtest::MessageBoxes()[0].buttons, UINT(MB_OK));
    for (int i = 0; i < W * W * 4; i++)
        ASSERT_EQ(reinterpret_cast<const uint8_t*>(buffer.data())[i], 0);
}

}  // namespace

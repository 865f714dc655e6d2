#include "render/raster_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "render/image_util.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kMark = 0xFF123456u;

// A small 32-bit surface over its own buffer.
struct Surface {
    Surface(int w, int h, uint32_t fill = 0) : pixels(size_t(w) * h, fill), s(pixels.data(), w, h, 0) {}
    uint32_t at(int x, int y) const { return pixels[size_t(y) * s.m_width + x]; }
    std::set<std::pair<int, int>> marked(uint32_t colour) const {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < s.m_height; y++)
            for (int x = 0; x < s.m_width; x++)
                if (at(x, y) == colour)
                    out.insert({x, y});
        return out;
    }
    std::vector<uint32_t> pixels;
    CRasterSurface s;
};

// An image whose every pixel is distinct and opaque, so a misplaced read shows.
std::vector<uint32_t> NumberedImage(int w, int h) {
    std::vector<uint32_t> image(size_t(w) * h);
    for (size_t i = 0; i < image.size(); i++)
        image[i] = 0xFF000000u | uint32_t(i + 1);
    return image;
}

TEST(PixelOps, ArgbOverRules) {
    struct Case {
        uint32_t top, bottom;
        int key;
        uint32_t expected;
    } cases[] = {
        // half-covered red over opaque blue: blends divide by 256
        {0x80FF0000u, kBlue, 0, 0xFF7F007Eu},
        {0x80FF0000u, 0x00000000u, 0, 0x80FF0000u},  // bottom of alpha 0: top
        {0xFF00FF00u, kBlue, 0, 0xFF00FF00u},        // opaque top
        {0x0000FF00u, kBlue, 0, kBlue},              // transparent top
        {0x40FFFFFFu, 0x20000000u, 0, 0x403F3F3Fu},  // alpha is the larger of the two
        {kKeyPixel, kBlue, 1, 0},                     // key mode: the key pixel becomes 0
        {0, 0x00FFFFFFu, 1, 0},                       // top 0 over alpha 0 gives 0, not bottom
        {0x10FF0000u, kBlue, 1, 0x10FF0000u},         // key mode never mixes
        {0, kBlue, 1, kBlue},
        {kKeyPixel, kBlue, 0, 0xFF0000FDu},  // without key the key pixel is just nearly transparent
    };
    for (const Case& c : cases)
        EXPECT_EQ(CImageUtil::ArgbOver(c.top, c.bottom, c.key), c.expected)
            << std::hex << c.top << " over " << c.bottom << " key " << c.key;
}

TEST(PixelOps, BlendPixelRules) {
    struct Case {
        uint32_t source, destination;
        int a, key;
        uint32_t expected;
    } cases[] = {
        {kRed, 0x00FFFFFFu, 100, 0, 0x64FF0000u},   // destination alpha 0: source with alpha a
        {kRed, kBlue, 255, 0, kRed},
        {kRed, kBlue, 0, 0, kBlue},
        {kRed, kBlue, 128, 0, 0xFF7F007Eu},
        {kRed, kBlue, 128, 1, 0xFF7F0000u},         // key mode blends against black
        {kKeyPixel, kBlue, 1, 1, 0},                // key mode turns the key pixel into a hole
        {0x00010000u, kBlue, 128, 1, 0xFF000000u},  // an ordinary dark pixel, blended
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRasterSurface::BlendPixel(c.source, c.destination, c.a, c.key), c.expected)
            << std::hex << c.source << " on " << c.destination << " a " << std::dec << c.a;
}

// BlendPixel's rules taken one by one, as the plain version the surface's must equal.
uint32_t ReferenceBlend(uint32_t s, uint32_t d, int a, int key) {
    if (key && s == kKeyPixel)
        return 0;
    if (a == 255)
        return s;
    if (a == 0)
        return d;
    if ((d >> 24) == 0)
        return (uint32_t(a) << 24) + (s & 0xFFFFFFu);
    uint32_t out = std::max(uint32_t(a), d >> 24) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t dc = key ? 0 : (d >> shift) & 0xFF, sc = (s >> shift) & 0xFF;
        out |= (((255 - a) * dc + a * sc) >> 8) << shift;
    }
    return out;
}

TEST(PixelOps, BlendPixelMatchesItsRulesOnRandomPixels) {
    std::mt19937 random(3);
    const uint32_t special[] = {0, kKeyPixel, 0x00FFFFFFu, 0xFFFFFFFFu, 0x01FFFFFFu};
    for (int n = 0; n < 200000; n++) {
        uint32_t s = n % 7 == 0 ? special[random() % 5] : uint32_t(random());
        uint32_t d = n % 5 == 0 ? special[random() % 5] : uint32_t(random());
        int a = n % 3 == 0 ? int(random() % 2) * 255 : int(random() % 256);
        int key = int(random() % 2);
        ASSERT_EQ(CRasterSurface::BlendPixel(s, d, a, key), ReferenceBlend(s, d, a, key))
            << std::hex << s << " " << d << " " << std::dec << a << " " << key;
    }
}

TEST(PixelOps, ScaleAlphaDividesBy255) {
    EXPECT_EQ(CImageUtil::ScaleAlpha(0xC8123456u, 128), 0x64123456u);  // 200 * 128 / 255 = 100
    EXPECT_EQ(CImageUtil::ScaleAlpha(0xFF123456u, 255), 0xFF123456u);
    EXPECT_EQ(CImageUtil::ScaleAlpha(0xFF123456u, 254), 0xFE123456u);
    EXPECT_EQ(CImageUtil::ScaleAlpha(0x01ABCDEFu, 254), 0x00ABCDEFu);
}

TEST(PixelOps, Conversions1555) {
    EXPECT_EQ(CImageUtil::ArgbTo1555(0x00FFFFFFu), 0x7FFF);  // alpha 0: bit 15 clear
    EXPECT_EQ(CImageUtil::ArgbTo1555(kKeyPixel), 0x8000);
    EXPECT_EQ(CImageUtil::ArgbTo1555(0), 0);
    EXPECT_EQ(CImageUtil::ArgbTo1555(0x00070707u), 0);  // converted by the rule, even to 0
    EXPECT_EQ(CImageUtil::ArgbTo1555(0xFFF80810u), 0x8000 | (31 << 10) | (1 << 5) | 2);

    EXPECT_EQ(CImageUtil::Argb1555To8888(0xFFFF, 0), 0xFFF8F8F8u);
    EXPECT_EQ(CImageUtil::Argb1555To8888(0x7C00, 0), 0x00F80000u);  // red high
    EXPECT_EQ(CImageUtil::Argb1555To8888(0x7C00, 1), 0x000000F8u);  // blue high
    EXPECT_EQ(CImageUtil::Argb1555To8888(0x83E0, 1), 0xFF00F800u);  // green either way
    // the round trip keeps the top five bits of each channel
    EXPECT_EQ(CImageUtil::Argb1555To8888(CImageUtil::ArgbTo1555(0x80ABCDEFu), 0), 0xFFA8C8E8u);
}

TEST(PixelOps, HslConversions) {
    struct Case {
        int r, g, b, hue, lightness, saturation;
    } cases[] = {
        {255, 0, 0, 0, 127, 256},    {0, 0, 255, 240, 127, 256}, {128, 128, 128, 180, 128, 0},
        {0, 255, 0, 120, 127, 256},  {255, 0, 255, 300, 127, 256}, // negative hue wraps
        {200, 200, 100, 60, 150, 120}, // ties go to red first
    };
    for (const Case& c : cases) {
        int h, l, s;
        CImageUtil::RgbToHsl(c.r, c.g, c.b, h, l, s);
        EXPECT_EQ(h, c.hue) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(l, c.lightness);
        EXPECT_EQ(s, c.saturation);
    }
    int r, g, b;
    CImageUtil::HslToRgb(0, 127, 256, r, g, b);  // pure red loses a step on the way back
    EXPECT_EQ(r, 254);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
    CImageUtil::HslToRgb(77, 90, 0, r, g, b);
    EXPECT_EQ(r, 90);
    EXPECT_EQ(g, 90);
    EXPECT_EQ(b, 90);
    EXPECT_EQ(CImageUtil::HueToChannel(0, 300, 120), 255);  // capped at 255
    EXPECT_EQ(CImageUtil::HueToChannel(0, 120, 390), 60);   // 390 - 360 = 30
    EXPECT_EQ(CImageUtil::HueToChannel(0, 120, -90), 0);    // -90 + 360 = 270
}

TEST(PixelOps, ArgbBlendBlitModesAndBufferClip) {
    std::vector<uint32_t> buffer = {0, kBlue, 0, kBlue};  // 2 x 2
    const uint32_t image[] = {kKeyPixel, 0x80FF0000u, kRed, 0x80FF0000u};
    // mode -1: into empty pixels the image is copied, even the key pixel
    std::vector<uint32_t> b1 = buffer;
    CImageUtil::ArgbBlendBlit(image, 0, 0, 2, 2, b1.data(), 2, 2, -1, 1);
    EXPECT_EQ(b1, (std::vector<uint32_t>{kKeyPixel, 0x80FF0000u, kRed, 0x80FF0000u}));
    // mode 0 over, mode 1 behind
    std::vector<uint32_t> b2 = buffer;
    CImageUtil::ArgbBlendBlit(image, 0, 0, 2, 2, b2.data(), 2, 2, 0, 0);
    EXPECT_EQ(b2[1], 0xFF7F007Eu);
    std::vector<uint32_t> b3 = buffer;
    CImageUtil::ArgbBlendBlit(image, 0, 0, 2, 2, b3.data(), 2, 2, 1, 0);
    EXPECT_EQ(b3[1], kBlue);
    EXPECT_EQ(b3[2], kRed);
    // clipped to the buffer: only image pixel (1, 1) lands, at buffer (0, 0)
    std::vector<uint32_t> b4(4, 0);
    CImageUtil::ArgbBlendBlit(image, -1, -1, 2, 2, b4.data(), 2, 2, 0, 0);
    EXPECT_EQ(b4, (std::vector<uint32_t>{0x80FF0000u, 0, 0, 0}));
    CImageUtil::ArgbBlendBlit(image, 2, 0, 2, 2, b4.data(), 2, 2, 0, 0);  // wholly outside
    EXPECT_EQ(b4, (std::vector<uint32_t>{0x80FF0000u, 0, 0, 0}));
}

TEST(RasterSurface, ClipStaysInsideTheBuffer) {
    Surface f(720, 576);
    f.s.SetClip(-5, -5, 800, 600);
    int l, t, r, b;
    f.s.GetClip(l, t, r, b);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(r, 719);
    EXPECT_EQ(b, 575);
    EXPECT_TRUE(f.s.PtInClip(719, 575));
    EXPECT_FALSE(f.s.PtInClip(720, 0));
    f.s.SetClip(10, 10, 20, 20);
    f.s.SetSize(100, 50);
    f.s.GetClip(l, t, r, b);
    EXPECT_EQ(r, 99);
    EXPECT_EQ(b, 49);
    // an inverted clip draws nothing
    f.s.SetClip(30, 0, 20, 40);
    f.s.FillRect(0, 0, 99, 49, kMark);
    f.s.HLine(0, 99, 5, kMark);
    f.s.VLine(0, 49, 25, kMark);
    f.s.Line(0, 0, 99, 40, kMark);
    EXPECT_TRUE(f.marked(kMark).empty());
}

TEST(RasterSurface, LineEnds) {
    Surface f(16, 8);
    f.s.Line(0, 0, 10, 5, kMark);  // sloped: ten pixels, the far end left out
    auto sloped = f.marked(kMark);
    EXPECT_EQ(sloped.size(), 10u);
    EXPECT_TRUE(sloped.count({0, 0}));
    EXPECT_TRUE(sloped.count({9, 5}));
    EXPECT_FALSE(sloped.count({10, 5}));

    Surface g(16, 8);
    g.s.Line(10, 0, 0, 0, kMark);  // horizontal: both ends
    EXPECT_EQ(g.marked(kMark).size(), 11u);
    g.s.Line(3, 7, 3, 2, kRed);  // vertical: both ends
    EXPECT_EQ(g.marked(kRed).size(), 6u);

    Surface h(16, 16);
    h.s.Line(5, 10, 3, 0, kMark);  // steep, walking up and left
    auto steep = h.marked(kMark);
    EXPECT_EQ(steep.size(), 10u);
    EXPECT_TRUE(steep.count({5, 10}));
    EXPECT_FALSE(steep.count({3, 0}));
    for (auto [x, y] : steep)
        EXPECT_TRUE(x >= 3 && x <= 5 && y >= 1 && y <= 10);
}

TEST(RasterSurface, DiagonalLines) {
    Surface f(12, 12);
    f.s.DiagLine(5, 9, 1, 2, kMark);  // starts at the end with the smaller y
    auto d = f.marked(kMark);
    EXPECT_EQ(d.size(), 8u);
    for (int i = 0; i < 8; i++)
        EXPECT_TRUE(d.count({1 + i, 2 + i})) << i;

    // equal x goes left; the clip is ignored and the line wraps onto the previous row
    Surface g(4, 4);
    g.s.SetClip(2, 2, 2, 2);
    g.s.DiagLine(1, 0, 1, 2, kMark);
    EXPECT_EQ(g.marked(kMark), (std::set<std::pair<int, int>>{{1, 0}, {0, 1}, {3, 1}}));
    // pixels before the buffer's start or past its end are dropped
    g.s.DiagLine(0, -1, 5, 5, kRed);
    EXPECT_EQ(g.marked(kRed).size(), 3u);

    // the stride variant reads the source along the same path
    Surface h(4, 4);
    std::vector<uint32_t> source = NumberedImage(8, 4);
    h.s.DiagLineFromStride(0, 0, 3, 3, source.data(), 8);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(h.at(i, i), source[size_t(i) * 8 + i]);
    Surface k(4, 4);
    std::vector<uint32_t> same = NumberedImage(4, 4);
    k.s.DiagLineFrom(3, 0, 0, 3, same.data());
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(k.at(3 - i, i), same[size_t(i) * 4 + 3 - i]);
}

// Every clipped primitive drawn across all four edges of the clip touches only the clip.
TEST(RasterSurface, PrimitivesStayInsideTheClip) {
    const int W = 9, H = 7;
    std::vector<uint32_t> image = NumberedImage(W + 6, H + 6);
    std::vector<uint32_t> same = NumberedImage(W, H);
    std::vector<uint32_t> background(size_t(W + 6) * (H + 6), 0xFF00FF00u);
    const int iw = W + 6, ih = H + 6;
    struct Op {
        const char* name;
        std::function<void(CRasterSurface&)> draw;
    } ops[] = {
        {"Line", [](CRasterSurface& s) { s.Line(-3, -2, 12, 9, kMark); }},
        {"HLine", [](CRasterSurface& s) { s.HLine(20, -20, 3, kMark); }},
        {"VLine", [](CRasterSurface& s) { s.VLine(-20, 20, 4, kMark); }},
        {"HLineFrom", [&](CRasterSurface& s) { s.HLineFrom(-20, 20, 3, same.data()); }},
        {"VLineFrom", [&](CRasterSurface& s) { s.VLineFrom(20, -20, 4, same.data()); }},
        {"FillRect", [](CRasterSurface& s) { s.FillRect(20, 20, -20, -20, kMark); }},
        {"Blit", [&](CRasterSurface& s) { s.Blit(-3, -3, iw, ih, image.data()); }},
        {"BlitScaledAlpha", [&](CRasterSurface& s) { s.BlitScaledAlpha(-3, -3, iw, ih, image.data(), 255); }},
        {"AlphaBlit", [&](CRasterSurface& s) { s.AlphaBlit(-3, -3, iw, ih, image.data(), 255); }},
        {"AlphaBlitOnTexture",
         [&](CRasterSurface& s) { s.AlphaBlitOnTexture(image.data(), -3, -3, iw, ih, 255, nullptr, 0); }},
        {"BlendBlitOver",
         [&](CRasterSurface& s) { s.BlendBlitOver(-3, -3, iw, ih, image.data(), background.data(), 0, 0, 0); }},
    };
    for (const Op& op : ops) {
        Surface f(W, H);
        f.s.SetClip(1, 1, W - 2, H - 2);
        op.draw(f.s);
        int inside = 0;
        for (int y = 0; y < H; y++) {
            for (int x = 0; x < W; x++) {
                bool inClip = x >= 1 && x <= W - 2 && y >= 1 && y <= H - 2;
                if (!inClip) {
                    EXPECT_EQ(f.at(x, y), 0u) << op.name << " at " << x << "," << y;
                }
                inside += inClip && f.at(x, y) != 0;
            }
        }
        EXPECT_GT(inside, 0) << op.name;
    }
}

TEST(RasterSurface, ImageOpsPairSurfaceAndImagePixels) {
    const int w = 5, h = 4;
    std::vector<uint32_t> image = NumberedImage(w, h);
    Surface f(6, 6);
    f.s.Blit(3, -1, w, h, image.data());
    for (int y = 0; y < 3; y++)
        for (int x = 3; x < 6; x++)
            EXPECT_EQ(f.at(x, y), image[size_t(y + 1) * w + (x - 3)]);
    EXPECT_EQ(f.at(2, 0), 0u);

    // Capture reads back what Blit wrote, into the same places of a w x h image
    std::vector<uint32_t> back(size_t(w) * h, 0);
    f.s.Capture(3, -1, w, h, back.data());
    for (int y = 1; y < h; y++)
        for (int x = 0; x < 3; x++)
            EXPECT_EQ(back[size_t(y) * w + x], image[size_t(y) * w + x]);
    EXPECT_EQ(back[0], 0u);  // the row above the surface is left alone
    EXPECT_EQ(back[3], 0u);  // columns past the right edge too

    // nothing at all when the rectangle ends at the clip's left or top
    Surface g(6, 6);
    g.s.Blit(-w, 0, w, h, image.data());
    g.s.Blit(0, -h, w, h, image.data());
    g.s.Blit(6, 0, w, h, image.data());
    EXPECT_EQ(g.marked(0).size(), 36u);
}

TEST(RasterSurface, AlphaBlitRules) {
    Surface f(4, 1, kBlue);
    const uint32_t image[] = {0x00FFFFFFu, 0x80FF0000u, kRed, 0};
    f.s.AlphaBlit(0, 0, 4, 1, image, 255);
    EXPECT_EQ(f.at(0, 0), kBlue);  // alpha 0 is skipped even with a colour
    EXPECT_EQ(f.at(1, 0), 0xFF7F007Eu);
    EXPECT_EQ(f.at(2, 0), kRed);
    EXPECT_EQ(f.at(3, 0), kBlue);

    Surface g(3, 1, kBlue);
    g.s.AlphaBlit(0, 0, 3, 1, image + 1, 128);  // 255 * 128 / 255 = 128, 128 * 128 / 255 = 64
    EXPECT_EQ(g.at(0, 0), CRasterSurface::BlendPixel(0x80FF0000u, kBlue, 64, 0));
    EXPECT_EQ(g.at(1, 0), CRasterSurface::BlendPixel(kRed, kBlue, 128, 0));
    EXPECT_EQ(g.at(2, 0), kBlue);
}

// The blit against BlendPixel pixel by pixel, on images with runs of empty pixels (which the
// blit passes over), at offsets that clip it on every side.
TEST(RasterSurface, AlphaBlitMatchesBlendPixelOnRandomImages) {
    std::mt19937 random(23);
    const int w = 61, h = 23, iw = 37, ih = 9;
    for (int round = 0; round < 40; ++round) {
        std::vector<uint32_t> image(size_t(iw) * ih), frame(size_t(w) * h);
        for (size_t i = 0; i < image.size(); ++i) {
            const bool empty = int(i / 9) % 3 == round % 3 || random() % 4 == 0;
            image[i] = empty ? uint32_t(random()) & 0x00FFFFFFu : uint32_t(random());
        }
        for (uint32_t& p : frame) p = random() % 3 == 0 ? 0u : uint32_t(random());
        const int x = int(random() % (w + 20)) - 30, y = int(random() % (h + 10)) - 10;
        const int alpha = round % 4 == 0 ? 255 : int(random() % 256);
        std::vector<uint32_t> expected = frame;
        for (int r = 0; r < ih; ++r)
            for (int c = 0; c < iw; ++c) {
                const int fx = x + c, fy = y + r;
                if (fx < 0 || fy < 0 || fx >= w || fy >= h) continue;
                uint32_t& d = expected[size_t(fy) * w + fx];
                const uint32_t s = image[size_t(r) * iw + c];
                d = CRasterSurface::BlendPixel(s, d, int((s >> 24) * uint32_t(alpha) / 255), 0);
            }
        CRasterSurface surface(frame.data(), w, h, 0);
        surface.AlphaBlit(x, y, iw, ih, image.data(), alpha);
        ASSERT_EQ(frame, expected) << "round " << round;
    }
}

// Leaving out the rows that change nothing changes nothing, on 32-bit and 16-bit surfaces.
TEST(RasterSurface, TrimmedAlphaBlitEqualsTheWholeBlit) {
    std::mt19937 random(29);
    const int w = 40, h = 30, iw = 21, ih = 17;
    for (int round = 0; round < 40; ++round) {
        const int is16 = round % 2;
        std::vector<uint32_t> image(size_t(iw) * ih);
        const int top = int(random() % 8), bottom = ih - int(random() % 8);
        for (size_t i = 0; i < image.size(); ++i) {
            const int row = int(i) / iw;
            const bool margin = row < top || row >= bottom;
            // margins of alpha 0, of value 0 on the 16-bit rounds; colour without alpha inside too
            const uint32_t p = uint32_t(random());
            image[i] = margin ? (is16 ? 0u : p & 0x00FFFFFFu) : (random() % 3 == 0 ? p & 0x00FFFFFFu : p);
        }
        std::vector<uint32_t> a(size_t(w) * h), b;
        for (uint32_t& p : a) p = uint32_t(random());
        b = a;
        const int x = int(random() % 50) - 20, y = int(random() % 40) - 15;
        const int alpha = int(random() % 256);
        CRasterSurface whole(a.data(), w, h, is16), trimmed(b.data(), w, h, is16);
        whole.AlphaBlit(x, y, iw, ih, image.data(), alpha);
        trimmed.AlphaBlitTrimmed(x, y, iw, ih, image.data(), alpha);
        ASSERT_EQ(a, b) << "round " << round;
    }
}

TEST(RasterSurface, AlphaBlitOnTextureKeysTheBackground) {
    const uint32_t image[] = {0, kKeyPixel, 0x00ABCDEFu, 0x80FF0000u, kRed};
    // no background, alpha 255: a keyed copy
    Surface f(5, 1, kMark);
    f.s.AlphaBlitOnTexture(image, 0, 0, 5, 1, 255, nullptr, 0);
    EXPECT_EQ(f.pixels, (std::vector<uint32_t>{kMark, 0, 0, 0x80FF0000u, kRed}));

    // a background in surface coordinates shows through the key pixel and under blends
    std::vector<uint32_t> background(size_t(8) * 2, 0);
    for (int x = 0; x < 8; x++)
        background[8 + x] = kBlue;
    Surface g(8, 2, kMark);
    g.s.AlphaBlitOnTexture(image, 2, 1, 5, 1, 255, background.data(), 8);
    EXPECT_EQ(g.at(2, 1), kMark);
    EXPECT_EQ(g.at(3, 1), kBlue);
    EXPECT_EQ(g.at(4, 1), CRasterSurface::BlendPixel(0x00ABCDEFu, kBlue, 0, 0));
    EXPECT_EQ(g.at(5, 1), 0xFF7F007Eu);
    g.s.AlphaBlitOnTexture(image + 4, 6, 1, 1, 1, 128, background.data(), 8);
    EXPECT_EQ(g.at(6, 1), CRasterSurface::BlendPixel(kRed, kBlue, 128, 0));
}

TEST(RasterSurface, BlendBlitOverReadsTheSecondImage) {
    const int w = 3;
    const uint32_t image[] = {kKeyPixel, 0x80FF0000u, 0};
    // background rows of length w; (bx, by) = (1, 1) starts at index 4
    const uint32_t background[] = {0, 0, 0, 0, kBlue, kBlue, 0xFF00FF00u, 0, 0};
    Surface f(3, 1, kMark);
    f.s.BlendBlitOver(0, 0, w, 1, image, background, 1, 1, 0);
    EXPECT_EQ(f.at(0, 0), CRasterSurface::BlendPixel(kKeyPixel, kBlue, 1, 0));
    EXPECT_EQ(f.at(1, 0), 0xFF7F007Eu);
    EXPECT_EQ(f.at(2, 0), 0xFF00FF00u);  // no pixel is skipped: 0 with weight 0 shows the background
    // key mode: the key pixel becomes a hole, blends go against black
    f.s.BlendBlitOver(0, 0, w, 1, image, background, 1, 1, 1);
    EXPECT_EQ(f.at(0, 0), 0u);
    EXPECT_EQ(f.at(1, 0), 0xFF7F0000u);
}

TEST(RasterSurface, SixteenBitSurfaceStoresConvertedWords) {
    std::vector<uint16_t> words(4 * 3, 0x1234);
    CRasterSurface s(words.data(), 4, 3, 1);
    s.FillRect(0, 0, 3, 0, 0xFFFFFFFFu);
    EXPECT_EQ(words[0], 0xFFFF);
    EXPECT_EQ(words[3], 0xFFFF);
    EXPECT_EQ(words[4], 0x1234);  // 16-bit words: the next row starts at index 4
    s.Line(0, 1, 3, 1, 0x00FFFFFFu);
    EXPECT_EQ(words[5], 0x7FFF);

    // AlphaBlit copies without blending, skipping pixels that convert to 0
    const uint32_t image[] = {0x80FF0000u, 0x00070707u, 0x00F80000u, kKeyPixel};
    s.AlphaBlit(0, 2, 4, 1, image, 10);
    EXPECT_EQ(words[8], 0xFC00);
    EXPECT_EQ(words[9], 0x1234);
    EXPECT_EQ(words[10], 0x7C00);
    EXPECT_EQ(words[11], 0x8000);

    // the texture blit keys as on 32 bits and stores the result converted
    std::vector<uint32_t> background(4 * 3, kBlue);
    const uint32_t keyed[] = {kKeyPixel, 0};
    s.AlphaBlitOnTexture(keyed, 0, 0, 2, 1, 255, background.data(), 4);
    EXPECT_EQ(words[0], 0x801F);
    EXPECT_EQ(words[1], 0xFFFF);

    // Capture copies 16-bit words
    uint16_t out[2] = {};
    s.Capture(2, 2, 2, 1, out);
    EXPECT_EQ(out[0], 0x7C00);
    EXPECT_EQ(out[1], 0x8000);

    // BlendBlitOver writes words too, never 32-bit pixels past the buffer
    const uint32_t over[] = {kRed, kRed, kRed, kRed};
    s.BlendBlitOver(0, 2, 4, 1, over, background.data(), 0, 0, 0);
    EXPECT_EQ(words[11], 0xFC00);
}

}  // namespace

#include "render/glyph_effects.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "render/glyph_renderer.h"

namespace {

// A renderer over its own small glyph buffer, as DrawGlyph leaves it.
struct Planes {
    Planes(int w, int h, uint32_t flags) : buffer(size_t(w) * h, 0), r(std::make_unique<CGlyphRenderer>()) {
        r->m_planeBase = reinterpret_cast<uint8_t*>(buffer.data());
        r->m_width = w;
        r->m_height = h;
        r->m_flags.SetFlags(flags);
    }
    uint8_t& at(int k, int x, int y) { return r->m_planeBase[k * r->m_width * r->m_height + y * r->m_width + x]; }
    int nonZero(int k) {
        int n = 0;
        for (int i = 0; i < r->m_width * r->m_height; i++)
            n += r->m_planeBase[k * r->m_width * r->m_height + i] != 0;
        return n;
    }
    std::vector<uint32_t> buffer;
    std::unique_ptr<CGlyphRenderer> r;
};

uint32_t WithAlpha(uint32_t colour, uint32_t a) { return (colour & 0xFFFFFFu) | (a << 24); }

TEST(EffectFlags, DecodesKindsFromTheWord) {
    struct Case {
        uint32_t word;
        int face, edge, shadow, blur;
    } cases[] = {
        {0x0, 2, 2, 1, 1},       {0x111, 1, 1, 2, 1},     {0x10131, 1, 3, 2, 2},
        {0x3, 3, 2, 1, 1},       {0x311, 1, 1, 3, 1},     {0x511, 1, 1, 4, 1},
        {0x2111, 1, 1, 5, 1},    {0x3511, 1, 1, 6, 1},    {0x30011, 1, 1, 1, 3},
    };
    for (const Case& c : cases) {
        CEffectFlags f;
        f.m_kinds[4] = 9;
        f.SetFlags(c.word);
        EXPECT_EQ(f.m_word, c.word);
        EXPECT_EQ(f.m_kinds[0], c.face) << std::hex << c.word;
        EXPECT_EQ(f.m_kinds[1], c.edge) << std::hex << c.word;
        EXPECT_EQ(f.m_kinds[2], c.shadow) << std::hex << c.word;
        EXPECT_EQ(f.m_kinds[3], c.blur) << std::hex << c.word;
        EXPECT_EQ(f.m_kinds[4], 9);  // the fifth kind is left alone
    }
    // -1 gives the word 0x111 but every kind 1, though 0x111 decodes to shadow kind 2
    CEffectFlags all;
    all.SetFlags(uint32_t(-1));
    EXPECT_EQ(all.m_word, 0x111u);
    for (int k = 0; k < 5; k++)
        EXPECT_EQ(all.m_kinds[k], 1);
    EXPECT_TRUE(all.HasFace() && all.HasEdge() && all.HasShadow());
    EXPECT_FALSE(all.IsFaceOverEdge() || all.IsEdgeRamp() || all.IsShadowHard());
}

TEST(EffectFlags, SetLayerKindRewritesThatLayersBits) {
    struct Case {
        uint32_t word;  // decoded first
        int layer, kind;
        uint32_t expected;
        int face, edge;  // kind bytes after
    } cases[] = {
        // a face kind turns the edge bit on while the edge kind byte still says 2
        {0x0, 0, 2, 0x10, 2, 2},
        {0x80000F00u, 0, 3, 0x80000F13u, 3, 2},
        {0x3, 0, 1, 0x11, 1, 2},
        {0x111, 1, 3, 0x131, 1, 3},
        {0x1131, 1, 2, 0x101, 1, 2},  // edge off also drops the extruded edge
        {0x3111, 2, 5, 0x2111, 1, 1},
        {0x113, 2, 5, 0x2111, 1, 1},  // face kind 3 becomes 1: bit 1 cleared, bit 0 kept
        {0x100, 2, 5, 0x2101, 1, 2},  // face kind 2 becomes 1
        {0x103, 2, 6, 0x1111, 1, 1},  // face kind 3 becomes 1, edge kind 2 becomes 1
        {0x7711, 2, 1, 0x11, 1, 1},
        {0x111, 2, 4, 0x511, 1, 1},
        {0x111, 2, 9, 0x111, 1, 1},  // an unknown kind leaves only the shadow bit
        {0xF0011, 3, 3, 0x30011, 1, 1},
        {0x30011, 3, 1, 0x11, 1, 1},
        {0x111, 4, 6, 0x111, 1, 1},
        {0x111, 5, 3, 0x111, 1, 1},  // no such layer
        {0x111, -1, 3, 0x111, 1, 1},
    };
    for (const Case& c : cases) {
        CEffectFlags f;
        f.SetFlags(c.word);
        f.SetLayerKind(c.layer, c.kind);
        EXPECT_EQ(f.m_word, c.expected) << std::hex << c.word << " layer " << c.layer << " kind " << c.kind;
        EXPECT_EQ(f.m_kinds[0], c.face) << std::hex << c.word;
        EXPECT_EQ(f.m_kinds[1], c.edge) << std::hex << c.word;
        if (c.layer >= 0 && c.layer < 5) {
            EXPECT_EQ(f.m_kinds[c.layer], c.kind);
        }
    }
    // decoding the word again reports what the bits say
    CEffectFlags f;
    f.SetFlags(0x0);
    f.SetLayerKind(0, 2);
    f.SetFlags(f.m_word);
    EXPECT_EQ(f.m_kinds[1], 1);
}

TEST(CastShadow, OffsetsBelowTwoPixelsDrawNothing) {
    for (auto [dx, dy] : {std::pair{1, 1}, std::pair{0, -1}, std::pair{0, 0}, std::pair{-1, 1}}) {
        Planes p(16, 8, 0x111);
        p.at(0, 5, 4) = 64;
        p.r->CastShadow(dx, dy);
        EXPECT_EQ(p.nonZero(1), 0) << dx << "," << dy;
        EXPECT_EQ(p.r->m_shadowLength, 0);
    }
}

TEST(CastShadow, ExtrudedCopiesStepTowardsTheCharacter) {
    for (uint32_t flags : {0x111u, 0x40011u}) {  // shadow on, or forced by bit 18
        Planes p(16, 8, flags);
        p.at(0, 2, 3) = 64;  // a two-pixel bar
        p.at(0, 3, 3) = 64;
        p.at(0, 2, 5) = 30;  // partial coverage is copied as it is
        p.r->CastShadow(10, 0);
        EXPECT_EQ(p.r->m_shadowLength, 10);
        EXPECT_EQ(p.at(1, 13, 3), 74);  // the far copy
        EXPECT_EQ(p.at(1, 12, 3), 73);  // where two copies meet the nearer one wins
        EXPECT_EQ(p.at(1, 5, 3), 66);
        EXPECT_EQ(p.at(1, 4, 3), 66);   // nine copies, the nearest at offset 2
        EXPECT_EQ(p.at(1, 3, 3), 0);
        EXPECT_EQ(p.at(1, 12, 5), 30);
        EXPECT_EQ(p.at(1, 4, 5), 30);
        EXPECT_EQ(p.at(1, 3, 5), 0);
    }
    // the hard copy: one copy at the offset with step code 66
    Planes hard(16, 8, 0x311);
    hard.at(0, 2, 3) = 64;
    hard.r->CastShadow(5, 2);
    EXPECT_EQ(hard.at(1, 7, 5), 66);
    EXPECT_EQ(hard.nonZero(1), 1);
    // without a shadow bit nothing is drawn
    Planes none(16, 8, 0x11);
    none.at(0, 2, 3) = 64;
    none.r->CastShadow(5, 2);
    EXPECT_EQ(none.nonZero(1), 0);
}

// The extruded shadows against their rule copy by copy, byte by byte, on random codes.
TEST(CastShadow, ExtrudedCopiesMatchTheirRuleOnRandomCodes) {
    std::mt19937 random(31);
    const int w = 45, h = 21;
    for (int round = 0; round < 60; ++round) {
        const uint32_t flags = round % 3 == 0 ? 0x311u : round % 3 == 1 ? 0x111u : 0x40011u;
        const int dx = int(random() % 17) - 8, dy = int(random() % 13) - 6;
        Planes p(w, h, flags);
        for (int y = 2; y < h - 2; ++y)
            for (int x = 3; x < w - 3; ++x)
                if (random() % 3 != 0) p.at(0, x, y) = uint8_t(random());
        std::vector<uint8_t> expected(size_t(w) * h, 0);
        const int n = std::max(std::abs(dx), std::abs(dy));
        auto copyAt = [&](float ox, float oy, int k) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int c = p.at(0, x, y), tx = x + int(ox), ty = y + int(oy);
                    if (c == 0 || tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
                    uint8_t& t = expected[size_t(ty) * w + tx];
                    if (t == 0)
                        t = uint8_t(c >= 64 && c < 128 ? k + 65 : c);
                    else if (c < 128)
                        t = uint8_t(k + 65);
                    else if (t > c)
                        t = uint8_t(c);
                }
        };
        if (n >= 2) {
            const float sx = float(dx) / float(n), sy = float(dy) / float(n);
            if (flags & 0x200)
                copyAt(float(dx), float(dy), 1);
            else
                for (int i = 0; i <= n - 2; ++i)
                    copyAt(float(dx) + 0.5f - float(i) * sx, float(dy) + 0.5f - float(i) * sy, n - 1 - i);
        }
        p.r->CastShadow(dx, dy);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(p.at(1, x, y), expected[size_t(y) * w + x])
                    << "round " << round << " offset " << dx << "," << dy << " at " << x << "," << y;
    }
}

TEST(CastShadow, CopiesFallingOutsideTheBufferAreDropped) {
    Planes p(16, 8, 0x111);
    p.at(0, 14, 3) = 64;
    p.at(0, 3, 7) = 64;
    p.r->CastShadow(10, 10);  // every copy lands past the right edge or the bottom
    EXPECT_EQ(p.nonZero(1), 0);
    EXPECT_EQ(p.nonZero(0), 2);
}

TEST(CastShadow, FaceInsideTheEdgeStepsEveryPixel) {
    Planes p(16, 8, 0x113);
    p.at(0, 2, 3) = 64;
    p.at(0, 2, 5) = 20;
    p.r->CastShadow(3, 0);
    EXPECT_EQ(p.at(1, 5, 3), 67);  // far copy n + 64
    EXPECT_EQ(p.at(1, 4, 3), 66);
    EXPECT_EQ(p.at(1, 3, 3), 65);  // nearest copy 65
    EXPECT_EQ(p.at(1, 5, 5), 216);  // partial coverage becomes a rim code 256 - 2c
    EXPECT_EQ(p.at(1, 3, 5), 216);

    Planes hard(16, 8, 0x313);
    hard.at(0, 2, 3) = 64;
    hard.r->CastShadow(3, 0);
    EXPECT_EQ(hard.at(1, 5, 3), 65);
    EXPECT_EQ(hard.nonZero(1), 1);
}

TEST(CastShadow, ExtrudedEdgeFillsTheLightPlane) {
    Planes p(16, 8, 0x1111);
    p.at(0, 2, 3) = 70;  // edge codes
    p.at(0, 3, 3) = 70;
    p.at(0, 2, 5) = 200;  // rim
    p.at(0, 2, 6) = 10;   // partial face
    p.at(0, 2, 1) = 64;   // full face is not extruded
    p.r->CastShadow(3, 0);
    EXPECT_EQ(p.at(1, 2, 3), 70);
    EXPECT_EQ(p.at(1, 3, 3), 66);
    EXPECT_EQ(p.at(1, 4, 3), 65);
    EXPECT_EQ(p.at(1, 5, 3), 70);
    EXPECT_EQ(p.at(1, 4, 5), 200);
    EXPECT_EQ(p.at(1, 4, 6), 148);  // 2c + 128
    EXPECT_EQ(p.at(1, 3, 1), 0);
    // the edge's coverage moved by the whole offset
    EXPECT_EQ(p.at(2, 5, 3), 64);
    EXPECT_EQ(p.at(2, 5, 5), 28);
    EXPECT_EQ(p.at(2, 5, 6), 54);
    EXPECT_EQ(p.at(2, 5, 1), 0);
    EXPECT_EQ(p.nonZero(2), 4);
}

TEST(CastShadow, CopiesOfTheGlyphsOwnCodes) {
    Planes p(16, 8, 0x2111);
    p.at(0, 2, 3) = 64;
    p.at(0, 2, 5) = 200;
    p.at(0, 3, 5) = 30;
    p.r->CastShadow(3, 0);  // n - 1 = 2 copies, at offsets 3 and 2
    EXPECT_EQ(p.at(1, 5, 3), 64);
    EXPECT_EQ(p.at(1, 4, 3), 64);
    EXPECT_EQ(p.at(1, 3, 3), 0);
    EXPECT_EQ(p.at(1, 4, 5), 200);
    EXPECT_EQ(p.at(1, 5, 5), 30);  // the nearer copy's partial code replaces the rim code
    EXPECT_EQ(p.at(1, 6, 5), 30);
}

TEST(BlurPlane, CountsCoveredNeighbours) {
    Planes lone(9, 9, 0x10011);
    lone.at(0, 4, 4) = 7;
    lone.r->BlurPlane(0, false);
    EXPECT_EQ(lone.at(3, 4, 4), 255);
    EXPECT_EQ(lone.nonZero(3), 1);
    lone.r->BlurPlane(1, false);
    for (int y = 3; y <= 5; y++)
        for (int x = 3; x <= 5; x++)
            EXPECT_EQ(lone.at(3, x, y), 28);  // 255 / 9
    EXPECT_EQ(lone.nonZero(3), 9);
    // the box is clipped to the plane but the divisor stays (2r + 1)^2
    Planes corner(9, 9, 0x30011);  // half strength
    corner.at(0, 0, 0) = 64;
    corner.r->BlurPlane(1, false);
    EXPECT_EQ(corner.at(3, 0, 0), 14);
    EXPECT_EQ(corner.at(3, 1, 1), 14);
    EXPECT_EQ(corner.nonZero(3), 4);
    // blur off leaves plane 3 empty
    Planes off(9, 9, 0x11);
    off.at(0, 4, 4) = 64;
    off.r->BlurPlane(2, false);
    EXPECT_EQ(off.nonZero(3), 0);
}

TEST(BlurPlane, RunningCountMatchesTheBoxCount) {
    std::mt19937 random(7);
    const int w = 23, h = 17;
    // codes anywhere, and a blob away from the edges (the count is kept to its neighbourhood);
    // whatever plane 3 held before is overwritten
    for (bool blob : {false, true}) {
        for (uint32_t flags : {0x10011u, 0x30011u}) {
            for (int r : {0, 1, 2, 3, 5, 40}) {
                Planes p(w, h, flags);
                for (int i = 0; i < w * h; i++) {
                    const int x = i % w, y = i / w;
                    const bool inside = !blob || (x >= 6 && x < 15 && y >= 5 && y < 11);
                    if (inside && random() % 10 < 3)
                        p.r->m_planeBase[i] = uint8_t(1 + random() % 255);
                    p.at(3, x, y) = uint8_t(random());
                }
                p.r->BlurPlane(r, false);
                const int rr = std::min(r, 32);  // the editor's largest amount
                const int box = (2 * rr + 1) * (2 * rr + 1);
                for (int y = 0; y < h; y++) {
                    for (int x = 0; x < w; x++) {
                        int m = 0;
                        for (int v = std::max(0, y - rr); v <= std::min(h - 1, y + rr); v++)
                            for (int u = std::max(0, x - rr); u <= std::min(w - 1, x + rr); u++)
                                m += p.at(0, u, v) != 0;
                        const int expected = (m * 255 / box) >> (flags & 0x20000 ? 1 : 0);
                        ASSERT_EQ(p.at(3, x, y), expected)
                            << "r " << r << " blob " << blob << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST(BlurPlane, SpreadsTheShadowWhenOneIsPresent) {
    Planes p(12, 6, 0x10111);
    p.at(0, 1, 1) = 64;
    p.at(1, 8, 4) = 66;
    p.r->BlurPlane(0, true);
    EXPECT_EQ(p.at(3, 8, 4), 255);
    EXPECT_EQ(p.nonZero(3), 1);
    p.r->BlurPlane(0, false);  // no shadow offset: the glyph itself
    EXPECT_EQ(p.at(3, 1, 1), 255);
    EXPECT_EQ(p.at(3, 8, 4), 0);
    Planes noShadow(12, 6, 0x10011);  // shadow present but no shadow kind: plane 0
    noShadow.at(0, 1, 1) = 64;
    noShadow.r->BlurPlane(0, true);
    EXPECT_EQ(noShadow.at(3, 1, 1), 255);
}

TEST(ColourTables, MixMatchesTheBytewiseBlendOnRandomColours) {
    std::mt19937 random(13);
    for (int n = 0; n < 200000; n++) {
        const uint32_t c1 = uint32_t(random()), c2 = n % 9 == 0 ? 0u : uint32_t(random());
        const uint32_t a = random() % 256, total = n % 2 ? 255 : 256;
        uint32_t expected = WithAlpha(c1, a);
        if (c2 != 0) {
            expected = 0;
            for (int shift = 0; shift < 32; shift += 8)
                expected |= (((((c2 >> shift) & 255) * (total - a) + ((c1 >> shift) & 255) * a) >> 8) & 255)
                            << shift;
        }
        ASSERT_EQ(glyph_colour::Mix(c1, c2, a, total), expected)
            << std::hex << c1 << " " << c2 << " " << std::dec << a << " " << total;
    }
}

TEST(ColourTables, RampsFollowTheAlphaCurve) {
    const uint32_t colour = 0xFF336699u;
    Planes fading(4, 4, 0x511);
    fading.r->BuildShadowColours(colour);
    const uint32_t expected[] = {255, 253, 250, 247};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(fading.r->m_shadowColours[i], WithAlpha(colour, expected[i]));
    EXPECT_EQ(fading.r->m_shadowColours[61], WithAlpha(colour, 4));
    EXPECT_EQ(fading.r->m_shadowColours[62], WithAlpha(colour, 1));
    EXPECT_EQ(fading.r->m_shadowColours[63], WithAlpha(colour, 0));  // the far end vanishes

    Planes plain(4, 4, 0x111);
    plain.r->BuildShadowColours(colour);
    plain.r->BuildEdgeColours(colour, 0xFF000000u);
    for (int i = 0; i < 64; i++) {
        EXPECT_EQ(plain.r->m_shadowColours[i], colour);
        EXPECT_EQ(plain.r->m_edgeColours[i], colour);
    }

    Planes ramp(4, 4, 0x131);
    ramp.r->BuildEdgeColours(colour, 0);
    EXPECT_EQ(ramp.r->m_edgeColours[0], colour);
    EXPECT_EQ(ramp.r->m_edgeColours[63], WithAlpha(colour, 0));

    // face over the edge: E[i] is the edge colour of code 63 - i
    Planes inside(4, 4, 0x113);
    inside.r->BuildEdgeColours(colour, 0);
    EXPECT_EQ(inside.r->m_edgeColours[0], WithAlpha(colour, 255));  // a(126)
    EXPECT_EQ(inside.r->m_edgeColours[53], WithAlpha(colour, 35));  // a(20)
    EXPECT_EQ(inside.r->m_edgeColours[63], WithAlpha(colour, 0));
}

TEST(ColourTables, EdgeAndShadowColours) {
    const uint32_t red = 0xFFFF0000u, blue = 0xFF0000FFu;
    Planes plain(4, 4, 0x11);
    plain.r->m_edgeSize = 5;
    EXPECT_EQ(plain.r->EdgeColour(red, blue, 200, 0), 0xFF780086u);  // mix256 with a(56) = 121
    EXPECT_EQ(plain.r->EdgeColour(red, 0, 10, 0), WithAlpha(red, 35));  // onto nothing: alpha only
    EXPECT_EQ(plain.r->EdgeColour(red, blue, 100, 0), red);
    EXPECT_EQ(plain.r->ShadowColour(red, blue, 200, 1), 0xFE780085u);  // shadow off: mix255

    Planes ramp(4, 4, 0x131);
    ramp.r->m_edgeSize = 5;  // edge radius 2
    ramp.r->BuildEdgeColours(red, 0);
    EXPECT_EQ(ramp.r->EdgeColour(red, 0, 65, 0), ramp.r->m_edgeColours[0]);   // j = 64
    EXPECT_EQ(ramp.r->EdgeColour(red, 0, 66, 0), ramp.r->m_edgeColours[12]);  // j = 51
    EXPECT_EQ(ramp.r->EdgeColour(red, 0, 69, 0), ramp.r->m_edgeColours[51]);  // j = 12
    EXPECT_EQ(ramp.r->EdgeColour(red, 0, 130, 0), 0u);
    EXPECT_EQ(ramp.r->EdgeColour(red, blue, 130, 1), blue);
    EXPECT_EQ(ramp.r->EdgeColour(red, blue, 69, 1), 0xFF2D00D1u);  // a(25) = 46

    Planes shadow(4, 4, 0x111);
    shadow.r->m_shadowLength = 8;
    shadow.r->BuildShadowColours(0xFF00FF00u);
    EXPECT_EQ(shadow.r->ShadowColour(red, blue, 70, 1), red);
    EXPECT_EQ(shadow.r->ShadowColour(red, blue, 70, 0), red);
    EXPECT_EQ(shadow.r->ShadowColour(red, 0, 70, 0), 0xFF00FF00u);
    EXPECT_EQ(shadow.r->ShadowColour(red, 0, 10, 0), 0xFE22DB00u);  // mix255 towards B[0], a(20)
    EXPECT_EQ(CGlyphRenderer::BlurColour(red, 128), red);
    EXPECT_EQ(CGlyphRenderer::BlurColour(red, 40), WithAlpha(red, 80));
}

// A shape's rim code 128 with a forced shadow shorter than 63 pixels: the table index of
// the shadow colour runs past the ramp and is held at its far end.
TEST(ColourTables, RimCodeInAShortShadowStaysInTheRamp) {
    const uint32_t cs = 0xFF204060u;
    Planes p(16, 16, 0x40511);  // forced and fading shadow
    p.at(0, 2, 2) = 128;
    p.r->CastShadow(4, 4);
    ASSERT_EQ(p.at(1, 5, 5), 128);  // rim codes are copied unchanged
    p.r->BuildShadowColours(cs);
    EXPECT_EQ(p.r->ShadowColour(cs, 0, 128, 0), p.r->m_shadowColours[63]);
    EXPECT_EQ(p.r->ShadowColour(cs, 0xFF0000FFu, 128, 0), 0xFE0000FEu);  // a(0): the base
    EXPECT_EQ(p.r->ShadowColour(cs, 0xFF0000FFu, 128, 1), 0xFE0000FEu);

    Planes e(4, 4, 0x131);
    e.r->m_edgeSize = 3;
    e.r->BuildEdgeColours(cs, 0);
    EXPECT_EQ(e.r->EdgeColour(cs, 0, 100, 0), e.r->m_edgeColours[63]);  // code above size + 65
    EXPECT_EQ(e.r->EdgeColour(cs, 0xFF0000FFu, 100, 1), 0xFF0000FFu);
}

}  // namespace

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include "common/model_reset.h"
#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "render/frame_canvas.h"
#include "render/glyph_renderer.h"
#include "render/raster_surface.h"
#include "render/render_surfaces.h"

namespace {

std::unique_ptr<CTitleUnit> TextUnit(const char* text, int size = 40) {
    auto unit = std::make_unique<CTitleUnit>(nullptr, nullptr, 100, 100, 300, 160);
    std::snprintf(unit->m_text, sizeof(unit->m_text), "%s", text);
    unit->m_charWidth = size / 2;
    unit->m_charHeight = size;
    unit->m_originX = 100;
    unit->m_originY = 100;
    unit->Relayout();
    return unit;
}

int Covered(const CTitleUnit& u, int slot) {
    int n = 0;
    for (int i = 0; i < u.m_pieceWidth[slot] * u.m_pieceHeight[slot]; ++i)
        n += u.m_pieceImage[slot][i] != 0;
    return n;
}

class UnitRender : public ::testing::Test {
protected:
    void SetUp() override { cgtest::ResetTitleModel(); }
    void TearDown() override {
        delete g_frameCanvas;
        g_frameCanvas = nullptr;
        cgtest::ResetTitleModel();
    }
};

// One piece per character, each a whole cell, placed along the baseline from the origin.
TEST_F(UnitRender, TextUnitMakesOnePiecePerCharacter) {
    auto u = TextUnit("AB\r\n\xD6\xD0\xCE\xC4" "C");  // CR LF dropped; two GBK characters count once
    u->Render(3);
    ASSERT_EQ(u->m_pieceCount, 5);
    EXPECT_EQ(u->m_rendered, 1);
    const int pen = u->m_originX - u->m_glyphOriginX - u->m_rect.left;
    EXPECT_EQ(u->m_pieceX[0], pen);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(u->m_pieceWidth[i], u->m_cellWidth);
        EXPECT_EQ(u->m_pieceHeight[i], u->m_cellHeight);
        EXPECT_EQ(u->m_pieceY[i], u->m_pieceY[0]);
        EXPECT_GT(Covered(*u, i), 20) << i;
        if (i > 0) {
            EXPECT_GT(u->m_pieceX[i], u->m_pieceX[i - 1]) << i;
        }
    }
    // the Chinese characters advance a full width, the letters about half
    EXPECT_GT(u->m_pieceX[3] - u->m_pieceX[2], u->m_pieceX[1] - u->m_pieceX[0] + 8);
    EXPECT_EQ(u->m_pieceImage[5], nullptr);

    u->Render(3);  // a second render replaces the pieces
    EXPECT_EQ(u->m_pieceCount, 5);
}

TEST_F(UnitRender, DrawingUnitIsOnePiece) {
    auto u = std::make_unique<CTitleUnit>(nullptr, 200, 100, 260, 140, 1);  // kind 31
    u->m_throughLayer = 1;
    u->Render(3);
    ASSERT_EQ(u->m_pieceCount, 1);
    EXPECT_EQ(u->m_pieceWidth[0], u->m_cellWidth);
    EXPECT_GT(Covered(*u, 0), 100);
    EXPECT_EQ(u->m_pieceX[0], u->m_originX - u->m_glyphOriginX - u->m_rect.left);
}

TEST_F(UnitRender, DigitalClockKeepsEightPiecesAndItsDigits) {
    auto u = TextUnit("00:00:00");
    u->SetKind(UK_DIGITAL_CLOCK);
    u->Render(3);
    EXPECT_EQ(u->m_pieceCount, 8);
    EXPECT_EQ(std::strlen(u->m_text), 8u);
    for (int d = 8; d <= 18; ++d) {
        ASSERT_NE(u->m_pieceImage[d], nullptr) << d;
        EXPECT_GT(u->m_pieceX[d], 0) << "the digit's advance";
    }
}

// A karaoke line ends as one normal and one sung image; a line longer than the sung set can
// hold is merged from its first hundred characters without writing past the piece tables.
TEST_F(UnitRender, KaraokeLineIsMergedIntoSlotsZeroAndHundred) {
    g_currentScreenKind = SK_KARAOKE;
    auto u = TextUnit("ABCDEFGHIJKL", 20);
    ASSERT_EQ(u->m_karaokeSinger, 1);
    u->Render(3);
    ASSERT_EQ(u->m_pieceCount, 1);
    ASSERT_NE(u->m_pieceImage[0], nullptr);
    ASSERT_NE(u->m_pieceImage[kKaraokePieceOffset], nullptr);
    EXPECT_EQ(u->m_pieceImage[1], nullptr);
    EXPECT_EQ(u->m_pieceImage[kKaraokePieceOffset + 1], nullptr);
    EXPECT_EQ(u->m_trimCount, 12);
    EXPECT_GT(u->m_pieceWidth[0], 11 * 10);
    EXPECT_EQ(u->m_pieceWidth[kKaraokePieceOffset], u->m_pieceWidth[0]);
    // normal face white-ish, sung face blue: the two lines differ
    EXPECT_NE(std::memcmp(u->m_pieceImage[0], u->m_pieceImage[kKaraokePieceOffset],
                          size_t(u->m_pieceWidth[0]) * u->m_pieceHeight[0] * 4),
              0);
    for (int i = 0; i < 12; ++i) EXPECT_GT(u->m_trimWidth[i], 0) << i;

    std::string longLine(150, 'W');
    std::snprintf(u->m_text, sizeof(u->m_text), "%s", longLine.c_str());
    u->Render(3);
    EXPECT_EQ(u->m_pieceCount, 1);
    EXPECT_EQ(u->m_trimCount, kKaraokeMaxPieces);
}

// A scaled piece goes into plane 1 of the canvas when there is one, else into a private
// buffer (the importer has no canvas).
TEST_F(UnitRender, ScaledPieceWithAndWithoutCanvas) {
    auto u = TextUnit("XY");
    u->Render(3);
    const int cellWidth = u->m_cellWidth;
    u->m_scaled.angle = 30;
    u->m_scaled.width = 40;
    u->m_scaled.height = 80;
    u->RenderPieceScaled(1);
    ASSERT_NE(u->m_scaled.image, nullptr);
    EXPECT_GT(u->m_scaled.imageWidth, cellWidth);
    EXPECT_EQ(u->m_cellWidth, cellWidth);  // the unit's own cell comes back
    EXPECT_EQ(u->m_angle, 0);

    g_frameCanvas = new CFrameCanvas(720, 576, nullptr, nullptr);
    u->RenderPieceScaled(0);
    EXPECT_EQ(u->m_scaled.image, g_frameCanvas->m_plane1);
    int covered = 0;
    for (int i = 0; i < u->m_scaled.imageWidth * u->m_scaled.imageHeight; ++i)
        covered += g_frameCanvas->m_plane1[i] != 0;
    EXPECT_GT(covered, 50);
    u->RenderPieceScaled(7);  // no such character
    EXPECT_EQ(u->m_scaled.image, nullptr);
}

TEST_F(UnitRender, KeyFramesFollowTheRectangle) {
    auto u = TextUnit("A");
    u->m_keyFrameCount = 2;
    u->InitKeyFrame(&u->m_keyFrames[0]);
    u->InitKeyFrame(&u->m_keyFrames[1]);
    u->m_keyFrames[0].x = 10;
    u->m_keyFrames[1].x = 30;
    u->m_keyFrames[1].y = 40;
    u->Render(3);
    const int cx = (u->m_rect.left + u->m_rect.right) / 2, cy = (u->m_rect.top + u->m_rect.bottom) / 2;
    EXPECT_EQ(u->m_keyFrames[1].x, cx);
    EXPECT_EQ(u->m_keyFrames[1].y, cy);
    EXPECT_EQ(u->m_keyFrames[0].x, cx - 20);
}

// A turned record re-renders the piece at its angle and draws it centred at scale 1.
TEST_F(UnitRender, TurnedPiecesAreRenderedAgainAtTheirAngle) {
    auto u = TextUnit("I");
    u->Render(3);
    KeyFrameRecord r;
    u->InitKeyFrame(&r);
    r.x = 400;
    r.y = 300;
    r.turn = 90;
    u->m_effectLength = 5;
    u->m_anim.pieceCount = 1;
    u->m_anim.framesPerPiece = 5;
    u->m_anim.trackMode = 0;
    u->m_pieceStartFrame[0] = 0;
    u->m_frameTable = new KeyFrameRecord[5];
    std::fill_n(u->m_frameTable, 5, r);

    std::vector<uint32_t> pixels(720 * 576, 0);
    CRasterSurface surface(pixels.data(), 720, 576, 0);
    g_renderSurface[0] = &surface;
    u->DrawFrameToSurface(2, 0);
    g_renderSurface[0] = nullptr;
    // an upright I is tall and thin; turned a quarter it lies wide and flat around (400, 300)
    int left = 720, right = -1, top = 576, bottom = -1;
    for (int y = 0; y < 576; ++y)
        for (int x = 0; x < 720; ++x)
            if (pixels[y * 720 + x] >> 24 > 128) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0);
    EXPECT_GT(right - left, 2 * (bottom - top));
    EXPECT_NEAR((left + right) / 2, 400, 30);
    EXPECT_NEAR((top + bottom) / 2, 300, 30);

    g_frameCanvas = new CFrameCanvas(720, 576, nullptr, nullptr);
    u->DrawFrame(2, 0);
    int drawn = 0;
    for (int i = 0; i < 720 * 576; ++i) drawn += g_frameCanvas->m_plane0[i] >> 24 > 128;
    EXPECT_GT(drawn, 50);
    u->EndAnimation();
}

// The composer on hand-made planes: which plane wins where, by the unit's effect kinds.
class Composer : public ::testing::Test {
protected:
    static constexpr int kW = 8, kH = 4;
    void SetUp() override {
        cgtest::ResetTitleModel();
        unit = std::make_unique<CTitleUnit>(nullptr, RECT{0, 0, 100, 100});
        planes.assign(kW * kH, 0);
        image.assign(kW * kH, 0xDEADBEEF);
        unit->m_glyphBuffer = reinterpret_cast<uint8_t*>(planes.data());
        unit->m_glyphBufWidth = kW;
        unit->m_glyphBufHeight = kH;
        unit->m_currentImage = image.data();
        for (int k = 0; k < 4; ++k) {
            patterns[k].assign(kW * kH, kColour[k]);
            unit->m_patterns[k] = {kW, kH, patterns[k].data(), false};
            unit->m_fill[k].colour = kColour[k];
            unit->m_fill[k].alphaValue = 255;
        }
    }
    void TearDown() override {
        for (UnitPattern& p : unit->m_patterns) p = UnitPattern{};
        unit->m_glyphBuffer = nullptr;
        unit->m_currentImage = nullptr;
        unit.reset();
        cgtest::ResetTitleModel();
    }
    uint8_t& Plane(int k, int x, int y) {
        return reinterpret_cast<uint8_t*>(planes.data())[k * kW * kH + y * kW + x];
    }
    uint32_t Pixel(int x, int y) const { return image[y * kW + x]; }
    void Compose(uint32_t flags, int set = 0) {
        g_glyphRenderer.m_flags.SetFlags(flags);
        g_glyphRenderer.m_shadowLength = 4;
        g_glyphRenderer.m_edgeSize = 5;
        unit->ComposePiece(0, 0, set);
    }
    static constexpr uint32_t kColour[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF808080u};
    std::unique_ptr<CTitleUnit> unit;
    std::vector<uint32_t> planes, image, patterns[4];
};

TEST_F(Composer, ShadowNeverOverFullFaceAndFaceOverEdge) {
    Plane(0, 0, 0) = 64;   // full face
    Plane(1, 0, 0) = 66;   // shadow under it
    Plane(1, 1, 0) = 66;   // shadow alone
    Plane(0, 2, 0) = 70;   // edge
    Plane(0, 3, 0) = 0;
    for (uint32_t flags : {0x111u, 0x113u}) {
        Compose(flags);
        EXPECT_EQ(Pixel(0, 0), kColour[0]) << flags;
        EXPECT_EQ(Pixel(1, 0), kColour[2]) << flags;
        EXPECT_EQ(Pixel(3, 0), 0u) << flags;  // cleared before anything is drawn
        EXPECT_NE(Pixel(2, 0), 0u) << flags;
    }
}

// Shadow kind 5: the glyph's own edge codes are not drawn; kind 6: the extruded edge's light
// plane is painted over the face.
TEST_F(Composer, ShadowKindsFiveAndSix) {
    Plane(0, 0, 0) = 64;
    Plane(0, 1, 0) = 80;  // an edge code of the glyph itself
    Plane(1, 2, 0) = 64;  // a copied full face code
    Compose(0x2111);
    EXPECT_EQ(Pixel(0, 0), kColour[0]);
    EXPECT_EQ(Pixel(1, 0), 0u);
    EXPECT_EQ(Pixel(2, 0), kColour[2]);

    Plane(2, 0, 0) = 64;  // light plane over the full face
    Compose(0x1111);
    EXPECT_EQ(Pixel(0, 0), kColour[1]);
}

TEST_F(Composer, BlurIsDrawnFirstAndCanBeDisplaced) {
    Plane(3, 4, 2) = 200;
    Compose(0x10111);
    EXPECT_EQ(Pixel(4, 2), kColour[3]);
    unit->m_blurOffsetX = 2;
    unit->m_blurOffsetY = -1;
    Plane(3, 7, 0) = 10;  // displaced off the cell: dropped
    Compose(0x30111);
    EXPECT_EQ(Pixel(4, 2), 0u);
    EXPECT_EQ(Pixel(6, 1), kColour[3]);
}

// Even options sample the pattern at the character's place in the unit from the third piece
// on; a negative layer set always samples at the cell's own origin.
TEST_F(Composer, PatternSamplingOffsets) {
    for (int i = 0; i < kW * kH; ++i) patterns[0][i] = 0xFF000000u + i;
    Plane(0, 0, 0) = 64;
    unit->m_fill[0].option = 0;
    unit->m_rect = RECT{10, 20, 100, 100};
    struct {
        int pieces, set;
        uint32_t expected;
    } cases[] = {{1, 0, 0}, {2, 0, 3 + 2 * kW}, {2, -1, 0}};
    for (const auto& c : cases) {
        unit->m_pieceCount = c.pieces;
        g_glyphRenderer.m_flags.SetFlags(0x111);
        unit->ComposePiece(13, 22, c.set);  // (3, 2) into the unit
        EXPECT_EQ(Pixel(0, 0), 0xFF000000u + c.expected) << c.pieces << "," << c.set;
    }
    unit->m_fill[0].option = 1;
    unit->ComposePiece(13, 22, 0);
    EXPECT_EQ(Pixel(0, 0), 0xFF000000u);
    unit->m_pieceCount = 0;
}

// Flat layers take the fast loop; the same layers marked as patterns take the plain one.
// Both must give the same bytes for every kind of face, edge, shadow and blur.
TEST_F(Composer, FlatLayersMatchThePlainLoop) {
    std::mt19937 random(17);
    const int w = 37, h = 23;
    std::vector<uint32_t> cells(w * h), fast(w * h), plain(w * h);
    std::vector<uint32_t> flat[4];
    const uint32_t words[] = {0x111,   0x10111, 0x10311, 0x113,   0x10113, 0x1111,  0x2111,
                              0x40011, 0x131,   0x10131, 0x511,   0x30111, 0x2011,  0x10};
    unit->m_glyphBufWidth = w;
    unit->m_glyphBufHeight = h;
    unit->m_blurOffsetX = 2;
    unit->m_blurOffsetY = -1;
    for (int round = 0; round < 60; ++round) {
        const uint32_t word = words[round % std::size(words)];
        uint8_t* bytes = reinterpret_cast<uint8_t*>(cells.data());
        std::fill(cells.begin(), cells.end(), 0u);
        // each plane's codes in a blob of its own, dense or sparse, with empty margins or
        // reaching the edges, so that some runs hold codes of one plane only
        for (int k = 0; k < 4; ++k) {
            const int margin = int(random() % 10), density = 1 + int(random() % 9);
            for (int y = margin; y < h - margin; ++y)
                for (int x = margin; x < w - margin; ++x)
                    if (int(random() % 10) < density) bytes[k * w * h + y * w + x] = uint8_t(random());
        }
        for (int k = 0; k < 4; ++k) {
            const uint32_t colour = random() % 5 == 0 ? 0u : uint32_t(random());
            flat[k].assign(w * h, colour);
            unit->m_fill[k].colour = uint32_t(random());
            unit->m_fill[k].alphaValue = int16_t(random() % 256);
        }
        unit->m_glyphBuffer = bytes;
        g_glyphRenderer.m_shadowLength = 2 + int(random() % 9);
        g_glyphRenderer.m_edgeSize = 3 + 2 * int(random() % 4);
        for (bool marked : {true, false}) {
            std::vector<uint32_t>& out = marked ? fast : plain;
            std::fill(out.begin(), out.end(), 0xDEADBEEFu);  // whatever the image held goes
            for (int k = 0; k < 4; ++k) unit->m_patterns[k] = {w, h, flat[k].data(), marked};
            g_glyphRenderer.m_flags.SetFlags(word);
            unit->m_currentImage = marked ? fast.data() : plain.data();
            unit->ComposePiece(0, 0, 0);
        }
        ASSERT_EQ(fast, plain) << "round " << round << " flags " << std::hex << word;
    }
    unit->m_glyphBuffer = reinterpret_cast<uint8_t*>(planes.data());
    unit->m_currentImage = image.data();
}

TEST_F(Composer, SmoothingAndSeeThrough) {
    // a lone opaque row between transparent rows spreads up and down
    std::fill(image.begin(), image.end(), 0u);
    for (int x = 0; x < kW; ++x) image[1 * kW + x] = 0xFFFF0000u;
    image[0 * kW + 0] = 0x11223344u;  // first row: kept
    image[3 * kW + 5] = 0x80112233u;  // last row: kept
    unit->SmoothPiece(0);
    EXPECT_EQ(Pixel(0, 0), 0x11223344u);
    EXPECT_EQ(Pixel(1, 1) >> 24, (7u * 255) / 15);
    EXPECT_EQ(Pixel(1, 2) >> 24, (4u * 255) / 15);
    EXPECT_EQ((Pixel(1, 2) >> 16) & 255, 255u * 256 * 4 / (256 * 4 + 1 * 7 + 1 * 4));
    EXPECT_EQ(Pixel(5, 3), 0x80112233u);
    EXPECT_EQ(Pixel(1, 1) >> 16 & 255, 255u * 256 * 7 / (1 * 4 + 256 * 7 + 1 * 4));

    std::fill(image.begin(), image.end(), 0u);
    image[1] = kKeyPixel;
    image[2] = 0xFF000001u;
    Plane(0, 0, 0) = 1;
    Plane(0, 1, 0) = 1;
    Plane(0, 2, 0) = 1;
    unit->MarkSeeThrough();  // not a see-through unit
    EXPECT_EQ(Pixel(0, 0), 0u);
    unit->m_throughLayer = 1;
    unit->MarkSeeThrough();
    EXPECT_EQ(Pixel(0, 0), kKeyPixel);
    EXPECT_EQ(Pixel(1, 0), 0x02000000u);
    EXPECT_EQ(Pixel(2, 0), 0xFF000001u);
    EXPECT_EQ(Pixel(3, 0), 0u);  // not covered
}

// The smoothing filter against its plain definition on random pictures.
TEST_F(Composer, SmoothingMatchesThePlainWeightedAverage) {
    std::mt19937 random(7);
    const int w = 23, h = 17;
    std::vector<uint32_t> picture(w * h);
    for (int round = 0; round < 20; ++round) {
        for (uint32_t& p : picture) p = random() % 4 == 0 ? 0 : random();
        if (round % 4 == 3) {
            // a picture with empty margins, as a piece has
            for (int i = 0; i < w * h; ++i)
                if (i % w < 3 || i % w > 17 || i / w < 2 || i / w > 12) picture[i] = 0;
        }
        if (round % 2) {
            for (int x = 0; x < w; ++x) picture[5 * w + x] = picture[4 * w + x];
        }
        std::vector<uint32_t> expected = picture;
        for (int y = 1; y < h - 1; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint32_t px[3] = {picture[(y - 1) * w + x], picture[y * w + x],
                                        picture[(y + 1) * w + x]};
                if (px[1] == px[0] && px[1] == px[2]) continue;
                const uint32_t weight[3] = {4, 7, 4};
                uint32_t out = ((7 * (px[1] >> 24) + 4 * ((px[0] >> 24) + (px[2] >> 24))) / 15) << 24;
                for (int shift = 0; shift < 24; shift += 8) {
                    uint32_t num = 0, den = 0;
                    for (int k = 0; k < 3; ++k) {
                        num += ((px[k] >> shift) & 255) * ((px[k] >> 24) + 1) * weight[k];
                        den += ((px[k] >> 24) + 1) * weight[k];
                    }
                    out |= (num / den) << shift;
                }
                expected[y * w + x] = out;
            }
        }
        std::vector<uint32_t> smoothed = picture;
        unit->m_glyphBufWidth = w;
        unit->m_glyphBufHeight = h;
        unit->m_currentImage = smoothed.data();
        unit->SmoothPiece(0);
        ASSERT_EQ(smoothed, expected) << round;
    }
}

}  // namespace

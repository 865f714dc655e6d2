#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/model_reset.h"
#include "image_test_fixtures.h"
#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/user.h"
#include "render/frame_canvas.h"
#include "render/glyph_renderer.h"
#include "render/raster_surface.h"
#include "render/render_surfaces.h"

#if defined(__SANITIZE_ADDRESS__)
// Allocations too large to make fail as they do without the sanitizer: null from a
// non-throwing new, std::bad_alloc from the others.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}
#endif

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

// A freehand stroke drawn up to a step covers only its start; the last step marks the unit
// rendered; a step at or past the count, or a text unit, keeps the pieces as they are.
TEST_F(UnitRender, ShapeStepDrawsTheStrokeUpToTheStep) {
    std::vector<POINT> points;
    for (int i = 0; i <= 20; ++i) points.push_back({100 + 10 * i, 120});
    auto u = std::make_unique<CTitleUnit>(nullptr, points.data(), int(points.size()), 4);  // kind 14
    u->Relayout();
    u->Render(3);
    ASSERT_EQ(u->m_pieceCount, 1);
    const int whole = Covered(*u, 0);
    u->m_strokeStepCount = 4;
    u->RenderShapeStep(0, 1);
    ASSERT_EQ(u->m_pieceCount, 1);
    EXPECT_EQ(u->m_rendered, 0);
    const int first = Covered(*u, 0);
    EXPECT_GT(first, 0);
    EXPECT_LT(first, whole / 2);
    // the start of the stroke is there, its end is not
    const int w = u->m_pieceWidth[0];
    auto at = [&](int x) {
        return u->m_pieceImage[0][size_t(120 - u->m_rect.top - u->m_pieceY[0]) * w + x -
                                  u->m_rect.left - u->m_pieceX[0]];
    };
    EXPECT_NE(at(102), 0u);
    EXPECT_EQ(at(295), 0u);
    u->RenderShapeStep(0, 3);
    EXPECT_EQ(u->m_rendered, 1);
    EXPECT_GT(Covered(*u, 0), whole * 3 / 4);
    const uint32_t* kept = u->m_pieceImage[0];
    u->RenderShapeStep(0, 4);
    EXPECT_EQ(u->m_pieceImage[0], kept);

    auto text = TextUnit("AB");
    text->Render(3);
    text->m_strokeStepCount = 4;
    const uint32_t* piece = text->m_pieceImage[1];
    text->RenderShapeStep(0, 1);
    EXPECT_EQ(text->m_pieceCount, 2);
    EXPECT_EQ(text->m_pieceImage[1], piece);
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

TEST_F(UnitRender, ClockIsNeverBentByAPath) {
    auto u = TextUnit("00:00:00");
    u->SetKind(UK_DIGITAL_CLOCK);
    u->SetPresetPath(25);
    u->Render(3);
    EXPECT_EQ(u->m_pieceCount, 8);
    EXPECT_NE(u->m_pieceImage[7], nullptr);
    EXPECT_EQ(u->m_pieceWidth[0], u->m_cellWidth);
}

// A turned piece of a unit with a path is bent by the same envelope, laid over the piece.
TEST_F(UnitRender, ScaledPieceOfAPathUnitIsBent) {
    auto u = TextUnit("H", 60);
    u->Render(3);
    u->m_scaled = {};
    u->m_scaled.angle = 10;
    u->m_scaled.width = 30;
    u->m_scaled.height = 60;
    u->RenderPieceScaled(0);
    ASSERT_NE(u->m_scaled.image, nullptr);
    const int w = u->m_scaled.imageWidth, h = u->m_scaled.imageHeight;
    std::vector<uint32_t> plain(u->m_scaled.image, u->m_scaled.image + size_t(w) * h);
    u->SetPresetPath(25);
    std::vector<uint32_t> bent = plain;
    ASSERT_TRUE(u->ApplyPathOutlineTo(bent.data(), w, h));
    u->RenderPieceScaled(0);
    ASSERT_NE(u->m_scaled.image, nullptr);
    ASSERT_EQ(u->m_scaled.imageWidth, w);
    EXPECT_NE(bent, plain);
    EXPECT_EQ(std::vector<uint32_t>(u->m_scaled.image, u->m_scaled.image + size_t(w) * h), bent);
    // the peak: the top corners of the piece are outside the triangle
    for (int y = 0; y < h / 4; ++y) EXPECT_EQ(bent[size_t(y) * w + 1], 0u) << y;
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

// A picture unit (text 0x14) is one piece whose character is its whole box, coloured by its
// layer-0 picture; no font is asked for the marker byte.
TEST_F(UnitRender, PictureUnitShowsItsPictureOverItsBox) {
    const auto folder = picture_test::FreshFolder("picture_unit");
    picture_test::Bytes tga;
    tga.u8(0).u8(0).u8(2).fill(9).u16(4).u16(4).u8(32).u8(0x20);
    for (int i = 0; i < 16; ++i) tga.u32(0xFF20C040u);
    picture_test::WriteBytes(folder / "green.tga", tga.b);
    auto u = TextUnit("\x14", 40);
    u->m_charWidth = 60;
    u->Relayout();
    EXPECT_EQ(u->m_rect.right - u->m_rect.left, 60);  // one character box, nothing around it
    FillLayer& face = u->m_fill[0];
    face.fillKind = 3;
    face.option = 0;
    face.alphaMode = 3;
    std::snprintf(face.pictureFile, sizeof face.pictureFile, "%s", (folder / "green.tga").c_str());
    cgtest::ClearMessageBoxes();
    u->Render(3);
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
    ASSERT_EQ(u->m_pieceCount, 1);
    const uint32_t* piece = u->m_pieceImage[0];
    const int w = u->m_pieceWidth[0];
    for (auto [x, y] : {std::pair{1, 1}, {30, 20}, {58, 38}})
        EXPECT_EQ(piece[size_t(u->m_glyphOriginY + y) * w + u->m_glyphOriginX + x], 0xFF20C040u)
            << x << "," << y;
    EXPECT_EQ(piece[size_t(u->m_glyphOriginY + 20) * w + u->m_glyphOriginX + 75], 0u);
    // the edge runs around the box
    EXPECT_NE(piece[size_t(u->m_glyphOriginY + 20) * w + u->m_glyphOriginX - 1], 0u);
    // a turned piece is the box again, at the scaled size
    u->m_scaled = {};
    u->m_scaled.width = 30;
    u->m_scaled.height = 20;
    u->RenderPieceScaled(0);
    ASSERT_NE(u->m_scaled.image, nullptr);
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
    u->RenderPieceScaled(1);
    EXPECT_EQ(u->m_scaled.image, nullptr);
    std::filesystem::remove_all(folder);
}

// A damaged unit cannot make rendering allocate without bound: its edge is drawn at most
// 64 pixels wide, a unit whose pieces would pass the bound gets none, and a fill pattern
// larger than the bound is left out.
TEST_F(UnitRender, DamagedSizesAreBoundedBeforeAnythingIsAllocated) {
    auto wide = TextUnit("ABCD", 48);
    wide->m_edgeWidth = 2000;
    wide->Render(3);
    ASSERT_EQ(wide->m_pieceCount, 4);
    EXPECT_EQ(wide->m_pieceWidth[0], 2 * (24 + 64) + 20);
    EXPECT_EQ(wide->m_pieceHeight[0], 48 + 2 * (64 + 10));

    auto many = TextUnit(std::string(400, 'W').c_str(), 300);  // cells of 440 x 440
    many->m_edgeWidth = 60;
    many->Render(3);
    EXPECT_EQ(many->m_pieceCount, 0);
    many->m_text[2] = 0;  // two such characters are drawn
    many->Render(3);
    EXPECT_EQ(many->m_pieceCount, 2);
    EXPECT_EQ(many->m_pieceWidth[0], 440);

    auto clock = TextUnit("00:00:00", 5000);  // a cell too large: no pieces, the time kept
    clock->SetKind(UK_DIGITAL_CLOCK);
    clock->Render(3);
    EXPECT_EQ(clock->m_pieceCount, 0);
    EXPECT_EQ(std::strlen(clock->m_text), 8u);

    auto huge = TextUnit("A");
    huge->m_fill[0].fillKind = 1;  // a gradient over the unit's rectangle
    huge->m_fill[0].option = 0;
    huge->m_rect = {0, 0, 200000, 999};
    huge->BuildLayerPattern(0);
    EXPECT_EQ(huge->m_patterns[0].pixels, nullptr);
    huge->m_rect = {0, 0, 199, 99};
    huge->BuildLayerPattern(0);
    EXPECT_NE(huge->m_patterns[0].pixels, nullptr);
    huge->FreeFillPatterns();
}

// A line image too large to allocate leaves the pieces as they were, without throwing.
TEST_F(UnitRender, KaraokeMergeWithoutRoomKeepsThePieces) {
    auto u = TextUnit("AB", 20);
    u->m_karaokeSinger = 1;
    for (int set = 0; set < 2; ++set)
        for (int i = 0; i < 2; ++i) {
            const int s = i + set * kKaraokePieceOffset;
            u->m_pieceImage[s] = new uint32_t[4]();
            u->m_pieceWidth[s] = u->m_pieceHeight[s] = 2;
        }
    u->m_pieceCount = 2;
    u->m_pieceX[1] = 2000000000;  // the union of the two is far too large for one image
    u->m_pieceY[1] = 1000000;
    EXPECT_NO_THROW(u->MergeExtraLayerPieces());
    EXPECT_EQ(u->m_pieceCount, 2);
    EXPECT_NE(u->m_pieceImage[1], nullptr);
    EXPECT_NE(u->m_pieceImage[kKaraokePieceOffset + 1], nullptr);
}

// A karaoke line bent by a path: the main piece is the unit's size after the bend, the sung
// twins keep the cells they were drawn in, and both lines are merged from what each holds.
TEST_F(UnitRender, KaraokeLineWithAPathMergesBothSets) {
    auto u = TextUnit("ABCD", 40);
    u->m_karaokeSinger = 1;
    u->m_fill[0].colour = 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) *u->m_extraFill[i] = u->m_fill[i];
    u->m_extraFill[0]->colour = 0xFFFF0000u;
    u->m_effectFlags = CEffectFlags::kFace;
    u->SetPresetPath(4);
    ASSERT_GT(u->m_pathNodeCount, 0);
    u->m_pathNodeCount = kUnitPathNodes;  // the largest path a record holds
    u->Render(3);
    ASSERT_EQ(u->m_pieceCount, 1);
    ASSERT_NE(u->m_pieceImage[0], nullptr);
    ASSERT_NE(u->m_pieceImage[kKaraokePieceOffset], nullptr);
    EXPECT_GT(Covered(*u, 0), 0);
    EXPECT_GT(Covered(*u, kKaraokePieceOffset), 0);
    for (int i = 1; i < kKaraokeMaxPieces; ++i) {
        EXPECT_EQ(u->m_pieceImage[i], nullptr) << i;
        EXPECT_EQ(u->m_pieceImage[kKaraokePieceOffset + i], nullptr) << i;
    }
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

// Pieces of text and drawing units over many effect words, edges, shadows and blurs: the
// renderer's fast ways (stamps keyed per cell, the planes' covered boxes carried from the
// shadow through the composer to the smoothing) give the bytes of its plain steps.
TEST_F(UnitRender, PiecesEqualThoseOfThePlainSteps) {
    const uint32_t words[] = {0x11,    0x111,   0x113,   0x1111,  0x2111, 0x40111, 0x10111,
                              0x30111, 0x511,   0x531,   0x133,   0x1131, 0x50111, 0x70113,
                              0x32111, 0x31111, 0x40531, 0x10031, 0x2101, 0x10};
    std::mt19937 random(32);
    auto pieces = [](CTitleUnit& u) {
        std::vector<std::vector<uint32_t>> all;
        for (int i = 0; i < u.m_pieceCount; ++i)
            for (int s : {i, i + kKaraokePieceOffset})
                if (u.m_pieceImage[s])
                    all.emplace_back(u.m_pieceImage[s],
                                     u.m_pieceImage[s] + size_t(u.m_pieceWidth[s]) * u.m_pieceHeight[s]);
        return all;
    };
    int round = 0;
    for (uint32_t word : words) {
        for (int kind = 0; kind < 2; ++kind, ++round) {
            const int edge = int(random() % 5), blur = int(random() % 4);
            const int shadows[][2] = {{0, 0}, {4, 4}, {-3, 5}, {1, 0}, {6, -2}};
            const int* shadow = shadows[random() % 5];
            std::vector<std::vector<uint32_t>> made[2];
            const bool avx2 = g_glyphRenderer.m_avx2;
            g_glyphRenderer.m_avx2 = avx2 && round % 2 == 0;  // the fast ways with and without AVX2
            for (bool plain : {true, false}) {
                // characters met again are copies of their first pieces
                auto u = kind == 0 ? TextUnit("\xD6\xD0\xCE\xC4Ag\xD6\xD0\xB9\xFAg\xCE\xC4", 30 + 2 * int(round % 8))
                                   : std::make_unique<CTitleUnit>(nullptr, 200, 100, 260, 140, 1);
                u->m_karaokeSinger = round % 3 == 2 ? 1 : 0;
                u->m_effectFlags = word;
                u->m_edgeWidth = edge;
                u->m_blurAmount = blur;
                u->m_shadowX = shadow[0];
                u->m_shadowY = shadow[1];
                u->m_blurOffsetX = 2;
                u->m_blurOffsetY = -1;
                u->m_fill[0].colour = 0xFFFFFFFFu;
                u->m_fill[1].colour = 0xFF000000u;
                u->m_fill[2].colour = 0x99000000u;
                u->m_fill[3].colour = 0x99102030u;
                for (int k = 0; k < 4; ++k) u->m_fill[k].alphaValue = int16_t(0xC0 + 16 * k);
                g_glyphRenderer.m_plainSteps = plain;
                u->Render(3);
                made[plain] = pieces(*u);
                for (int i = 0; i < u->m_pieceCount; ++i) made[plain].emplace_back(std::vector<uint32_t>{
                    uint32_t(u->m_pieceX[i]), uint32_t(u->m_pieceY[i]), uint32_t(u->m_pieceWidth[i]),
                    uint32_t(u->m_pieceHeight[i])});
            }
            g_glyphRenderer.m_plainSteps = false;
            g_glyphRenderer.m_avx2 = avx2;
            ASSERT_FALSE(made[0].empty()) << round;
            ASSERT_EQ(made[0], made[1]) << "round " << round << " flags " << std::hex << word;
        }
    }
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

// The forced shadow (bit 18): the light plane in white, then the shadow codes in the shadow
// layer's own colour (not its pattern), both blended over what is there and never under
// full face.
TEST_F(Composer, ForcedShadowBlendsLightThenShadowColour) {
    std::fill(patterns[2].begin(), patterns[2].end(), 0xFF123456u);  // a pattern unlike the colour
    Plane(2, 0, 0) = 70;
    Plane(1, 1, 0) = 70;
    Plane(2, 2, 0) = 70;
    Plane(1, 2, 0) = 70;
    Plane(0, 3, 0) = 64;
    Plane(1, 3, 0) = 70;
    Compose(0x40111);
    CGlyphRenderer& g = g_glyphRenderer;
    g.BuildShadowColours(kColour[2]);
    EXPECT_EQ(Pixel(0, 0), g.ShadowColour(0xFFFFFFFFu, 0, 70, 0));
    EXPECT_EQ(Pixel(1, 0), g.ShadowColour(kColour[2], 0, 70, 0));
    EXPECT_EQ(Pixel(2, 0), g.ShadowColour(kColour[2], g.ShadowColour(0xFFFFFFFFu, 0, 70, 0), 70, 0));
    EXPECT_EQ(Pixel(3, 0), kColour[0]);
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
        const bool avx2 = g_glyphRenderer.m_avx2;
        g_glyphRenderer.m_avx2 = avx2 && round % 2 == 0;  // the flat rows with and without AVX2
        for (bool marked : {true, false}) {
            std::vector<uint32_t>& out = marked ? fast : plain;
            std::fill(out.begin(), out.end(), 0xDEADBEEFu);  // whatever the image held goes
            for (int k = 0; k < 4; ++k) unit->m_patterns[k] = {w, h, flat[k].data(), marked};
            g_glyphRenderer.m_flags.SetFlags(word);
            unit->m_currentImage = marked ? fast.data() : plain.data();
            unit->ComposePiece(0, 0, 0);
        }
        g_glyphRenderer.m_avx2 = avx2;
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
        if (round % 3 == 2) {
            // a block of one colour beside random pixels: runs of eight that stay as they are
            for (int y = 6; y <= 11; ++y)
                for (int x = 0; x < 16; ++x) picture[y * w + x] = 0xFF123456u;
        }
        if (round % 5 == 4) {
            // one colour under alphas of every kind (a halo of a black edge over nothing),
            // with a few pixels of another colour among them
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 16; ++x)
                    picture[y * w + x] = (random() % 3 == 0 ? 0u : random() % 256) << 24 |
                                         (random() % 40 == 0 ? 0x00FFFFFFu : 0u);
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
        const bool avx2 = g_glyphRenderer.m_avx2;
        for (bool wide : {false, avx2}) {
            std::vector<uint32_t> smoothed = picture;
            unit->m_glyphBufWidth = w;
            unit->m_glyphBufHeight = h;
            unit->m_currentImage = smoothed.data();
            g_glyphRenderer.m_avx2 = wide;
            unit->SmoothPiece(0);
            g_glyphRenderer.m_avx2 = avx2;
            ASSERT_EQ(smoothed, expected) << round << (wide ? " avx2" : "");
        }
    }
}

// The piece composer colours every pixel in one pass; here it is against its steps as they
// read, each a pass of its own over the cell, on random planes and patterns, byte for byte.
class ComposerSteps : public ::testing::Test {
protected:
    static constexpr int kW = 37, kH = 29;
    void SetUp() override { cgtest::ResetTitleModel(); }
    void TearDown() override { cgtest::ResetTitleModel(); }

    struct Sample {
        const UnitPattern* p;
        int ox, oy;
        uint32_t at(int x, int y) const {
            if (!p->pixels) return 0;
            const int sx = ((x + ox) % p->width + p->width) % p->width;
            const int sy = ((y + oy) % p->height + p->height) % p->height;
            return p->pixels[size_t(sy) * p->width + sx];
        }
    };

    static std::vector<uint32_t> Steps(const CTitleUnit& u, const uint8_t* planes, int penX,
                                       int penY, int set) {
        const size_t n = size_t(kW) * kH;
        const uint8_t *P0 = planes, *P1 = planes + n, *P2 = planes + 2 * n, *P3 = planes + 3 * n;
        CGlyphRenderer& g = g_glyphRenderer;
        const uint32_t flags = g.m_flags.m_word;
        const int base = set == 5 ? 5 : 0;
        const FillLayer* layers[4];
        Sample s[4];
        for (int k = 0; k < 4; ++k) {
            layers[k] = base == 5 ? u.m_extraFill[k] : &u.m_fill[k];
            const bool placed = set >= 0 && layers[k]->option % 2 == 0 && u.m_pieceCount >= 2;
            s[k] = {&u.m_patterns[base + k], placed ? penX - u.m_rect.left : 0,
                    placed ? penY - u.m_rect.top : 0};
        }
        auto withAlpha = [](uint32_t c, int a) { return (c & 0xFFFFFF) | uint32_t(a & 0xFF) << 24; };
        const uint32_t Cf = withAlpha(layers[0]->colour, layers[0]->alphaValue);
        const uint32_t Ce = withAlpha(layers[1]->colour, layers[1]->alphaValue);
        const uint32_t Cs = layers[2]->colour;
        const bool edge = flags & CEffectFlags::kEdge, shadow = flags & CEffectFlags::kShadow;
        std::vector<uint32_t> dst(n, 0);
        auto each = [&](auto step) {
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) step(x, y, size_t(y) * kW + x);
        };
        g.BuildEdgeColours(Ce, 0);
        g.BuildShadowColours(Cs);
        if (flags & CEffectFlags::kBlur) {
            const bool shifted = flags & CEffectFlags::kBlurHalf;
            each([&](int x, int y, size_t i) {
                if (!P3[i]) return;
                const int tx = shifted ? x + u.m_blurOffsetX : x, ty = shifted ? y + u.m_blurOffsetY : y;
                if (tx >= 0 && ty >= 0 && tx < kW && ty < kH)
                    dst[size_t(ty) * kW + tx] = CGlyphRenderer::BlurColour(s[3].at(x, y), P3[i]);
            });
        }
        const Sample &F = s[0], &E = s[1], &S = s[2];
        if (flags & CEffectFlags::kFaceOverEdge) {
            g.BuildEdgeColours(Ce, Cf);
            if (shadow)
                each([&](int x, int y, size_t i) {
                    if (P0[i] != 64 && P1[i]) dst[i] = g.ShadowColour(S.at(x, y), dst[i], P1[i], 1);
                });
            each([&](int x, int y, size_t i) {
                const int c = P0[i];
                if (c == 0) return;
                dst[i] = c < 64 ? g.EdgeColour(E.at(x, y), dst[i], c, 0)
                         : c == 64 ? F.at(x, y)
                                   : g.EdgeColour(E.at(x, y), F.at(x, y), c, 1);
            });
        } else if (flags & CEffectFlags::kShadowOutline) {
            each([&](int x, int y, size_t i) {
                if (P0[i] >= 1 && P0[i] <= 64) dst[i] = F.at(x, y);
            });
            each([&](int x, int y, size_t i) {
                if (P1[i] > 64) dst[i] = g.ShadowColour(S.at(x, y), dst[i], P1[i], 1);
            });
            each([&](int x, int y, size_t i) {
                const int c = P2[i];
                if (c >= 1 && c <= 64) dst[i] = c == 64 ? E.at(x, y) : g.EdgeColour(E.at(x, y), dst[i], c, 0);
            });
        } else if (flags & CEffectFlags::kShadowCopy) {
            each([&](int x, int y, size_t i) {
                const int c = P1[i];
                if (P0[i] == 64 || c == 0) return;
                const uint32_t e = edge ? E.at(x, y) : dst[i];
                dst[i] = c == 64 ? S.at(x, y) : c < 64 ? g.EdgeColour(S.at(x, y), e, c, 1) : g.EdgeColour(e, dst[i], c, 0);
            });
            each([&](int x, int y, size_t i) {
                const int c = P0[i];
                if (c >= 1 && c <= 64) dst[i] = c == 64 ? F.at(x, y) : g.EdgeColour(F.at(x, y), dst[i], c, 0);
            });
        } else {
            if (flags & CEffectFlags::kShadowForced) {
                each([&](int, int, size_t i) {
                    if (P0[i] == 64) return;
                    if (P2[i]) dst[i] = g.ShadowColour(0xFFFFFFFFu, dst[i], P2[i], 0);
                    if (P1[i]) dst[i] = g.ShadowColour(Cs, dst[i], P1[i], 0);
                });
            } else if (shadow) {
                each([&](int x, int y, size_t i) {
                    if (P0[i] != 64 && P1[i]) dst[i] = g.ShadowColour(S.at(x, y), dst[i], P1[i], 1);
                });
            }
            each([&](int x, int y, size_t i) {
                const int c = P0[i];
                if (c == 0) return;
                dst[i] = c < 64 ? g.EdgeColour(F.at(x, y), edge ? E.at(x, y) : dst[i], c, 0)
                         : c == 64 ? F.at(x, y)
                                   : g.EdgeColour(E.at(x, y), dst[i], c, 1);
            });
        }
        return dst;
    }
};

TEST_F(ComposerSteps, OnePassEqualsTheStepsOverTwentyTwoFlagWords) {
    const uint32_t words[22] = {
        0x11,    0x111,   0x113,   0x1111,  0x2111,  0x2101,   0x40111,  0x40101,
        0x10111, 0x30111, 0x10011, 0x30001, 0x511,   0x531,    0x133,    0x2531,
        0x1131,  0x50111, 0x70113, 0x32111, 0x31111, 0x40531};
    std::mt19937 random(22);
    auto code = [&]() -> uint32_t {
        switch (random() % 6) {
        case 0: case 1: return 0u;
        case 2: return 64u;
        case 3: return 1 + random() % 63;
        case 4: return 65 + random() % 64;
        default: return 129 + random() % 127;
        }
    };
    CTitleUnit u(nullptr, RECT{10, 20, 300, 100});
    std::vector<uint32_t> patterns[4];
    const int sizes[4][2] = {{kW, kH}, {7, 5}, {kW, kH + 3}, {96, 96}};
    for (int k = 0; k < 4; ++k) {
        patterns[k].resize(size_t(sizes[k][0]) * sizes[k][1]);
        for (uint32_t& p : patterns[k]) p = random();
        u.m_patterns[k] = {sizes[k][0], sizes[k][1], patterns[k].data(), false};
        u.m_fill[k].colour = random();
        u.m_fill[k].alphaValue = int16_t(random() % 256);
        u.m_fill[k].option = int16_t(k % 2);
    }
    u.m_blurOffsetX = 3;
    u.m_blurOffsetY = -2;
    std::vector<uint8_t> planes(size_t(kW) * kH * 4);
    std::vector<uint32_t> image(size_t(kW) * kH);
    u.m_glyphBuffer = planes.data();
    u.m_glyphBufWidth = kW;
    u.m_glyphBufHeight = kH;
    u.m_currentImage = image.data();
    g_glyphRenderer.m_shadowLength = 6;
    g_glyphRenderer.m_edgeSize = 9;
    for (uint32_t word : words) {
        for (int pieces : {0, 3}) {
            for (int set : {0, -1}) {
                for (uint8_t& b : planes) b = uint8_t(code());
                u.m_pieceCount = pieces;
                g_glyphRenderer.m_flags.SetFlags(word);
                const std::vector<uint32_t> expected = Steps(u, planes.data(), 45, 61, set);
                std::fill(image.begin(), image.end(), 0xDEADBEEFu);
                u.ComposePiece(45, 61, set);
                ASSERT_EQ(image, expected) << std::hex << word << " pieces " << pieces << " set " << set;
            }
        }
    }
    for (UnitPattern& p : u.m_patterns) p = UnitPattern{};
    u.m_glyphBuffer = nullptr;
    u.m_currentImage = nullptr;
    u.m_pieceCount = 0;
}

}  // namespace

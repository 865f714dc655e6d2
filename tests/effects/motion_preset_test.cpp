#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include "common/model_reset.h"
#include "effects/effects_globals.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "render/raster_surface.h"
#include "render/render_surfaces.h"

namespace {

// A unit with n opaque pieces of 10 x 10 side by side along its top edge, each of a colour of
// its own (0xFF000001 + i), and a frame surface to draw it on.
class MotionPreset : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetTitleModel();
        unit = std::make_unique<CTitleUnit>(nullptr, RECT{100, 200, 300, 260});
        unit->m_kind = UK_TEXT;
        unit->m_startFrame = 0;
        unit->m_effectLength = 50;
        pixels.assign(720 * 576, 0);
        surface = std::make_unique<CRasterSurface>(pixels.data(), 720, 576, 0);
        g_renderSurface[0] = surface.get();
    }
    void TearDown() override {
        unit->EndAnimation();
        unit->FreePieceKeyBuffers();
        unit.reset();
        g_renderSurface[0] = nullptr;
        cgtest::ResetTitleModel();
    }
    void MakePieces(int n, int w = 10, int h = 10) {
        for (int i = 0; i < n; ++i) {
            unit->m_pieceImage[i] = new uint32_t[w * h];
            std::fill_n(unit->m_pieceImage[i], w * h, Colour(i));
            unit->m_pieceX[i] = w * i;
            unit->m_pieceY[i] = 0;
            unit->m_pieceWidth[i] = w;
            unit->m_pieceHeight[i] = h;
        }
        unit->m_pieceCount = n;
    }
    static uint32_t Colour(int i) { return 0xFF000001u + i; }
    void Play(int mode, int effect = 50) {
        unit->m_playMode = mode;
        unit->m_effectLength = effect;
        unit->BuildAnimation(0, 0);
    }
    std::vector<KeyFrameRecord> Preset(int mode) {
        unit->m_playMode = mode;
        std::vector<KeyFrameRecord> out(kUnitMaxKeyFrames);
        out.resize(std::max(0, unit->BuildPresetKeyFrames(out.data(), 0)));
        return out;
    }
    void Draw(int frame) {
        std::fill(pixels.begin(), pixels.end(), 0u);
        unit->DrawFrameToSurface(frame, 0);
    }
    // Bounding box and count of the pixels of one colour after the last Draw.
    struct Seen {
        int count = 0, left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    };
    Seen Find(uint32_t colour, bool anyAlpha = false) {
        Seen s;
        for (int y = 0; y < 576; ++y)
            for (int x = 0; x < 720; ++x) {
                const uint32_t p = pixels[y * 720 + x];
                if (anyAlpha ? (p & 0xFFFFFFu) != (colour & 0xFFFFFFu) || p == 0 : p != colour)
                    continue;
                ++s.count;
                s.left = std::min(s.left, x), s.right = std::max(s.right, x);
                s.top = std::min(s.top, y), s.bottom = std::max(s.bottom, y);
            }
        return s;
    }
    std::unique_ptr<CTitleUnit> unit;
    std::vector<uint32_t> pixels;
    std::unique_ptr<CRasterSurface> surface;
};

TEST_F(MotionPreset, WholeUnitKeyFrames) {
    // unit (100, 200, 300, 260): W 200, H 60, centre (200, 230)
    struct Case {
        int mode, count, x0, y0;
    } cases[] = {
        {4, 2, -100, 230},   // right edge at the frame's left edge
        {11, 2, 820, 230},   // FW + W / 2
        {16, 2, 200, 606},   // FH + H / 2
        {22, 2, 200, -30},
        {2, 2, 200, 230},    // fade: at rest, alpha 0
        {5, 2, 0, 230},      // slides in inside its own box
        {36, 2, 400, 290},
        {49, 4, 200, -30},   // cy - B: bottom edge at the top of the frame
        {55, 4, 820, 230},   // cx + FW - L
        {59, 3, 200, 224},
        {1, 0, 0, 0},
        {108, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<KeyFrameRecord> k = Preset(c.mode);
        ASSERT_EQ(static_cast<int>(k.size()), c.count) << c.mode;
        if (c.count == 0) continue;
        EXPECT_EQ(k[0].x, c.x0) << c.mode;
        EXPECT_EQ(k[0].y, c.y0) << c.mode;
        EXPECT_EQ(k.back().x, 200) << c.mode;
        EXPECT_EQ(k.back().y, 230) << c.mode;
    }
    std::vector<KeyFrameRecord> fade = Preset(2);
    EXPECT_EQ(fade[0].alpha, 0);
    EXPECT_EQ(fade[1].alpha, 255);
    std::vector<KeyFrameRecord> box = Preset(5);
    EXPECT_EQ(box[0].clipRight, 0);  // the unit's own rectangle
    EXPECT_EQ(box[1].clipRight, 0);
}

TEST_F(MotionPreset, LinearPresetsInTheKeyFrameStorage) {
    MakePieces(2);
    // 8 flies in from the left and out to the right, fading
    Play(8);
    EXPECT_EQ(unit->m_keyFrameCount, 0);
    EXPECT_EQ(unit->m_keyFrames[0].x, 200 - 301);
    EXPECT_EQ(unit->m_keyFrames[1].x, 200);
    EXPECT_EQ(unit->m_keyFrames[2].x, 200 + 620);
    EXPECT_EQ(unit->m_keyFrames[2].alpha, 0);
    unit->EndAnimation();

    // entirely outside the frame at rest: both outside key frames are the rest place
    unit->m_rect = RECT{800, 100, 900, 150};
    Play(8);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(unit->m_keyFrames[i].x, 850);
        EXPECT_EQ(unit->m_keyFrames[i].y, 125);
    }
    unit->EndAnimation();
    unit->m_rect = RECT{100, 200, 300, 260};

    Play(61);  // shrinks from the frame's width
    EXPECT_FLOAT_EQ(unit->m_keyFrames[0].scaleX, 720.0f / 200.0f);
    unit->EndAnimation();
    unit->m_rect = RECT{100, 200, 172, 260};
    Play(61);
    EXPECT_FLOAT_EQ(unit->m_keyFrames[0].scaleX, 10.0f);
    unit->EndAnimation();
    // without width there is nothing to shrink: no table, the unit stands at rest
    unit->m_rect = RECT{100, 200, 100, 260};
    Play(61);
    EXPECT_EQ(unit->m_frameTable, nullptr);
    unit->m_rect = RECT{100, 200, 300, 260};

    Play(27);  // clip grows from the top-left corner
    EXPECT_EQ(unit->m_keyFrames[0].clipRight, 100);
    EXPECT_EQ(unit->m_keyFrames[1].clipRight, 300);
    EXPECT_EQ(unit->m_keyFrames[1].clipBottom, 260);
    unit->EndAnimation();
    Play(43);  // unfolds from the left edge
    EXPECT_EQ(unit->m_keyFrames[0].x, 110);
    EXPECT_FLOAT_EQ(unit->m_keyFrames[0].scaleX, 0.1f);
    EXPECT_FLOAT_EQ(unit->m_keyFrames[0].scaleY, 1.0f);
}

TEST_F(MotionPreset, PieceStartFrames) {
    // 106: every piece plays the whole effect from its own share; a start of 0 becomes 1
    MakePieces(4);
    unit->m_effectLength = 100;
    Play(106, 100);
    ASSERT_NE(unit->m_frameTable, nullptr);
    EXPECT_EQ(unit->m_pieceStartFrame[0], 1);
    EXPECT_EQ(unit->m_pieceStartFrame[1], 25);
    EXPECT_EQ(unit->m_pieceStartFrame[2], 50);
    EXPECT_EQ(unit->m_pieceStartFrame[3], 75);
    EXPECT_EQ(unit->m_anim.framesPerPiece, 100);
    unit->EndAnimation();

    // 65: stagger E / (n + 3)
    Play(65, 70);
    EXPECT_EQ(unit->m_anim.framesPerPiece, 70 - 3 * 10);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(unit->m_pieceStartFrame[i], 10 * i);
    unit->EndAnimation();
    // 79: the last piece first
    Play(79, 50);
    EXPECT_EQ(unit->m_pieceStartFrame[3], 0);
    EXPECT_EQ(unit->m_pieceStartFrame[0], 3 * 10);
    unit->EndAnimation();

    // 150 needs five frames at least
    Play(150, 4);
    EXPECT_EQ(unit->m_frameTable, nullptr);
    KeyFrameRecord rec;
    EXPECT_EQ(unit->GetPieceFrame(2, 0, &rec), -1);
    Play(150, 40);
    ASSERT_NE(unit->m_frameTable, nullptr);
    EXPECT_EQ(unit->m_anim.keyCount, 5);
}

TEST_F(MotionPreset, RingOfScatteredPieces) {
    MakePieces(3);
    unit->m_playMode = 97;
    ASSERT_EQ(unit->AllocPieceKeyBuffers(), 1);
    ASSERT_EQ(unit->PiecesScatter(), 1);
    const double H2 = 2.0 * 60;
    for (int i = 0; i < 3; ++i) {
        const double theta = i * 3.14 / 3;
        const int px = 100 + 10 * i + 5, py = 205;
        const KeyFrameRecord& k0 = g_pieceKeyBuffers[i][0];
        EXPECT_EQ(k0.x, static_cast<int>(px - H2 * std::cos(theta))) << i;
        EXPECT_EQ(k0.y, static_cast<int>(py + (i % 2 ? -1 : 1) * H2 * std::sin(theta))) << i;
        EXPECT_FLOAT_EQ(k0.scaleX, 0.1f);
        EXPECT_EQ(g_pieceKeyBuffers[i][1].x, px);
        EXPECT_EQ(unit->m_pieceStartFrame[i], 0);
    }
    EXPECT_EQ(g_pieceKeyBuffers[0][0].x, 105 - 120);  // 2H to the left of its place
    unit->FreePieceKeyBuffers();
}

// The operator's own path, staggered: every piece starts one step after the other, never
// after the effect's last frame, and ends at its own place.
TEST_F(MotionPreset, OperatorPathStaggeredOverPieces) {
    MakePieces(4);
    unit->m_startFrame = 20;
    unit->m_keyFrameCount = 2;
    unit->InitKeyFrame(&unit->m_keyFrames[0]);
    unit->InitKeyFrame(&unit->m_keyFrames[1]);
    unit->m_keyFrames[0].x = 0;
    Play(88, 35);
    ASSERT_NE(unit->m_frameTable, nullptr);
    const int F = unit->m_anim.framesPerPiece;
    EXPECT_EQ(F, 35 - 3 * 5);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(unit->m_pieceStartFrame[i], 20 + 5 * i);
        KeyFrameRecord rec;
        ASSERT_EQ(unit->GetPieceFrame(20 + 34, i, &rec), 1);
        EXPECT_EQ(rec.x, 100 + 10 * i + 5);
        EXPECT_EQ(rec.y, 205);
        // the first key frame moved with the piece
        ASSERT_EQ(unit->GetPieceFrame(unit->m_pieceStartFrame[i], i, &rec), 1);
        EXPECT_EQ(rec.x, 0 + (10 * i + 5 - 100));
    }

    // a unit that starts late: its pieces start with it, never before
    unit->EndAnimation();
    unit->m_startFrame = 1000;
    Play(88, 35);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(unit->m_pieceStartFrame[i], 1000 + 5 * i);
}

TEST_F(MotionPreset, UnitWithoutPiecesGetsNoPreset) {
    for (int mode : {62, 65, 97, 106, 107, 120, 140, 150}) {
        Play(mode, 30);
        EXPECT_EQ(unit->m_frameTable, nullptr) << mode;
        unit->EndAnimation();
    }
    unit->m_keyFrameCount = 2;
    unit->InitKeyFrame(&unit->m_keyFrames[0]);
    unit->InitKeyFrame(&unit->m_keyFrames[1]);
    Play(106, 30);
    EXPECT_EQ(unit->m_frameTable, nullptr);
}

TEST_F(MotionPreset, EditorPathLeavesGeneratorStateAlone) {
    MakePieces(3);
    unit->m_anim.framesPerPiece = 77;
    unit->m_pieceStartFrame[2] = 5;
    std::vector<KeyFrameRecord> k = Preset(85);
    ASSERT_EQ(k.size(), 5u);
    EXPECT_EQ(k[0].x, 200);  // (cx, T)
    EXPECT_EQ(k[0].y, 200);
    EXPECT_EQ(k[4].x, 200);  // the last key frame is the unit's centre
    EXPECT_EQ(k[4].y, 230);
    EXPECT_EQ(unit->m_anim.framesPerPiece, 77);
    EXPECT_EQ(unit->m_pieceStartFrame[2], 5);
    EXPECT_EQ(g_pieceKeyBuffers[0], nullptr);
    // two key frames are moved so that k1 falls on the centre
    k = Preset(107);
    ASSERT_EQ(k.size(), 2u);
    EXPECT_EQ(k[0].x, 200 - 10);
    EXPECT_EQ(k[0].y, 230 + 10);
}

// Key frames of the per-piece and tile generators, piece by piece. Two pieces of 10 x 10 at
// (0, 0) and (10, 0) of the unit (100, 200, 300, 260); tiles of the unit (100, 200, 300, 300).
TEST_F(MotionPreset, GeneratedKeyFrames) {
    struct Key {
        int mode, piece, key, x, y;
    } keys[] = {
        {65, 0, 0, -195, 205},  {66, 0, 0, 725, 205},   {67, 0, 0, 105, 641},
        {68, 0, 0, 105, -55},   {69, 0, 0, -270, 580},  {72, 0, 0, 365, -55},
        {73, 1, 0, 360, 636},   {74, 0, 0, -200, 230},  {76, 0, 0, 360, -30},
        {160, 0, 0, 105, 205},  {160, 1, 0, 412, 205},  {161, 0, 0, -490, 205},
        {161, 1, 0, 115, 205},  {62, 0, 0, 5, 105},     {63, 0, 1, 310, 205},
        {63, 0, 2, 227, 205},   {64, 0, 0, 105, 193},   {77, 0, 0, 105, 200},
        {78, 0, 0, 100, 205},   {79, 0, 0, 110, 205},   {80, 0, 0, 105, 209},
        {81, 0, 1, 107, 200},   {84, 0, 0, 100, 205},   {84, 0, 1, 103, 210},
        {93, 0, 0, 55, 85},     {93, 0, 2, 155, 265},   {96, 0, 0, 5, 325},
        {96, 0, 2, 205, 145},   {99, 0, 1, 255, 265},   {99, 0, 3, 155, 145},
        {85, 0, 1, -100, 230},  {85, 0, 3, 500, 260},   {87, 0, 1, 415, 411},
        {89, 0, 1, 200, 320},   {89, 0, 2, 305, 230},   {92, 0, 2, 200, 195},
        {150, 0, 2, 668, 205},  {150, 0, 3, 650, 305},  {150, 0, 4, 105, 205},
        // tiles
        {121, 0, 0, 120, 150},  {121, 1, 0, 160, 350},  {128, 0, 0, 200, 275},
        {128, 1, 0, 200, 225},  {129, 0, 0, 250, 250},  {129, 1, 0, 150, 250},
        {131, 0, 0, 50, 250},   {131, 0, 1, 100, 200},  {131, 1, 0, 350, 250},
        {131, 1, 1, 300, 300},  {132, 0, 1, 100, 300},  {133, 0, 0, 150, 150},
        {133, 0, 1, 100, 200},  {133, 1, 1, 300, 300},  {134, 0, 0, 150, 350},
        {135, 0, 0, 50, 175},   {135, 3, 0, 350, 325},  {136, 0, 0, 100, 200},
        {136, 3, 0, 300, 300},
    };
    MakePieces(2);
    for (const Key& k : keys) {
        const bool tile = k.mode >= 120 && k.mode <= 143;
        unit->m_rect = tile ? RECT{100, 200, 300, 300} : RECT{100, 200, 300, 260};
        unit->m_playMode = k.mode;
        unit->m_effectLength = 50;
        ASSERT_EQ(unit->AllocPieceKeyBuffers(), 1);
        const int made = unit->PiecePathPreset() || unit->UsePiecePreset();
        ASSERT_TRUE(made) << k.mode;
        const KeyFrameRecord& r = g_pieceKeyBuffers[k.piece][k.key];
        EXPECT_EQ(r.x, k.x) << "mode " << k.mode << " piece " << k.piece << " key " << k.key;
        EXPECT_EQ(r.y, k.y) << "mode " << k.mode << " piece " << k.piece << " key " << k.key;
        if (k.mode == 150) {
            EXPECT_NE(g_pieceKeyBuffers[0][0].turn, 0);
        }
        if (k.mode == 128) {
            EXPECT_EQ(r.clipRight, 0);  // each strip inside its own slot
        }
        if (k.mode == 131) {
            EXPECT_EQ(r.clipBottom, 300);  // inside the unit's box
        }
        unit->FreePieceKeyBuffers();
        unit->RestorePieces();
    }
    // scales along the way
    unit->m_rect = RECT{100, 200, 300, 260};
    unit->m_playMode = 93;
    ASSERT_EQ(unit->AllocPieceKeyBuffers(), 1);
    ASSERT_EQ(unit->PiecesSwing(), 1);
    EXPECT_FLOAT_EQ(g_pieceKeyBuffers[1][0].scaleX, 0.1f);
    EXPECT_FLOAT_EQ(g_pieceKeyBuffers[1][2].scaleY, 0.8f);
    EXPECT_FLOAT_EQ(g_pieceKeyBuffers[1][3].scaleX, 1.0f);
    unit->FreePieceKeyBuffers();
}

// ---- tiles ----

TEST_F(MotionPreset, TileGrids) {
    unit->m_rect = RECT{100, 200, 300, 300};  // 200 x 100
    MakePieces(3);
    Play(120, 50);
    ASSERT_EQ(unit->m_pieceCount, 5);
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(unit->m_pieceY[r] + unit->m_pieceHeight[r] - 1, 20 * r + 19);
    // even strips from the left edge, odd ones from the right, inside the unit's box
    EXPECT_EQ(g_pieceKeyBuffers[0], nullptr);
    KeyFrameRecord rec;
    ASSERT_EQ(unit->GetPieceFrame(0, 0, &rec), 1);
    EXPECT_EQ(rec.x, 100 - 100);
    EXPECT_EQ(rec.clipLeft, 100);
    EXPECT_EQ(rec.clipBottom, 300);
    ASSERT_EQ(unit->GetPieceFrame(0, 1, &rec), 1);
    EXPECT_EQ(rec.x, 300 + 100);
    // the animation's end gives the unit's own pieces back
    unit->EndAnimation();
    EXPECT_EQ(unit->m_pieceCount, 3);
    EXPECT_EQ(unit->m_pieceX[2], 20);
    EXPECT_EQ(unit->m_pieceImage[2][0], Colour(2));

    Play(137, 9);
    EXPECT_EQ(unit->m_pieceCount, 4);
    EXPECT_EQ(unit->m_anim.framesPerPiece, 9 - 3 * 2);
    unit->EndAnimation();

    // 4 rows, E = 60: m = 15, d = 10
    Play(125, 60);
    ASSERT_EQ(unit->m_pieceCount, 4);
    EXPECT_EQ(unit->m_anim.framesPerPiece, 30);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(unit->m_pieceStartFrame[r], 10 * r);
    unit->EndAnimation();

    // a grid without rows leaves the unit at rest with its own pieces
    Play(137, 1);
    EXPECT_EQ(unit->m_frameTable, nullptr);
    EXPECT_EQ(unit->m_pieceCount, 3);
}

TEST_F(MotionPreset, RowsPopInAlternately) {
    unit->m_rect = RECT{100, 200, 300, 230};  // 30 high
    MakePieces(2);
    Play(140, 100);
    ASSERT_EQ(unit->m_pieceCount, 30);
    std::vector<int> order(30);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return unit->m_pieceStartFrame[a] < unit->m_pieceStartFrame[b];
    });
    std::vector<int> expected;
    for (int r = 0; r < 30; r += 2) expected.push_back(r);
    for (int r = 29; r >= 1; r -= 2) expected.push_back(r);
    EXPECT_EQ(order, expected);
    EXPECT_EQ(unit->m_pieceStartFrame[1], 29 * (100 / 29));
    unit->EndAnimation();

    Play(141, 100);
    EXPECT_EQ(unit->m_pieceStartFrame[29], 0);
    EXPECT_EQ(unit->m_pieceStartFrame[0], 15 * 3);
    unit->EndAnimation();

    // one tile: no spacing to divide, the row shows from the start
    Play(140, 1);
    ASSERT_EQ(unit->m_pieceCount, 1);
    EXPECT_EQ(unit->m_pieceStartFrame[0], 0);
    unit->EndAnimation();
    // every row of a long effect starts before the effect's end
    unit->m_rect = RECT{100, 200, 300, 250};
    Play(140, 98);
    for (int r = 0; r < unit->m_pieceCount; ++r) EXPECT_LE(unit->m_pieceStartFrame[r], 97);
}

// ---- what the frames show ----

TEST_F(MotionPreset, FramesShowTheMotion) {
    MakePieces(4);
    // fly in from the left: at the first frame the unit's right edge meets the frame's left
    Play(4, 20);
    Draw(0);
    EXPECT_EQ(Find(Colour(0)).count, 0);
    Draw(19);
    Seen at = Find(Colour(0));
    EXPECT_EQ(at.left, 100);
    EXPECT_EQ(at.top, 200);
    Draw(10);
    Seen mid = Find(Colour(3));
    EXPECT_GT(mid.count, 0);
    EXPECT_LT(mid.left, 130);
    unit->EndAnimation();

    // fade in: nothing at the first frame, a part of the alpha half-way, all of it at the end
    Play(2, 21);
    Draw(0);
    EXPECT_EQ(Find(Colour(1), true).count, 0);
    Draw(10);
    const uint32_t half = pixels[205 * 720 + 115];
    EXPECT_GT(half >> 24, 40u);
    EXPECT_LT(half >> 24, 255u);
    Draw(20);
    EXPECT_EQ(pixels[205 * 720 + 115], Colour(1));
    unit->EndAnimation();

    // staggered fly-in: the first piece is on its way while the last has not started
    Play(65, 70);
    Draw(25);
    EXPECT_EQ(Find(Colour(3), true).count, 0);
    EXPECT_GT(Find(Colour(0)).count, 0);
    EXPECT_LT(Find(Colour(0)).left, 100);
    Draw(69);
    EXPECT_EQ(Find(Colour(3)).left, 130);
    unit->EndAnimation();

    // rows popping in: at the start only the top row of the unit is there
    Play(140, 10);
    Draw(0);
    Seen rows = Find(Colour(0));
    EXPECT_EQ(rows.top, 200);
    EXPECT_EQ(rows.bottom, 200 + 5);  // 10 rows of 6 over the 60-pixel unit
    Draw(9);
    EXPECT_EQ(Find(Colour(0)).count, 100);
    unit->EndAnimation();

    // a mode without a generator stands at rest from its start frame
    Play(108, 10);
    Draw(0);
    EXPECT_EQ(Find(Colour(2)).left, 120);
}

}  // namespace

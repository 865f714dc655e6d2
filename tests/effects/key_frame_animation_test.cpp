#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "effects/effects_globals.h"
#include "model/title_model.h"
#include "model/title_unit.h"

namespace {

KeyFrameRecord Key(CTitleUnit& unit, int x, int y) {
    KeyFrameRecord k;
    unit.InitKeyFrame(&k);
    k.x = static_cast<int16_t>(x);
    k.y = static_cast<int16_t>(y);
    return k;
}

class KeyFrameAnimation : public ::testing::Test {
protected:
    void SetUp() override {
        RECT r = {100, 50, 301, 150};
        unit.reset(new CTitleUnit(nullptr, r));
        unit->m_startFrame = 0;
    }
    void TearDown() override {
        unit->EndAnimation();  // the unit frees its pieces itself
        unit->FreePieceKeyBuffers();
    }
    // n pieces of 10 x 10, opaque, each a colour of its own, side by side.
    void MakePieces(int n) {
        for (int i = 0; i < n; ++i) {
            unit->m_pieceImage[i] = new uint32_t[100];
            std::fill_n(unit->m_pieceImage[i], 100, 0xFF000000u + i + 1);
            unit->m_pieceX[i] = 10 * i;
            unit->m_pieceY[i] = 0;
            unit->m_pieceWidth[i] = unit->m_pieceHeight[i] = 10;
        }
        unit->m_pieceCount = n;
    }
    // Runs the interpolation of one track for every piece with the given generator state.
    std::vector<KeyFrameRecord> Interpolate(const std::vector<KeyFrameRecord>& keys, int pieces,
                                            int frames, int track, int ease) {
        const int ownPieces = unit->m_pieceCount;
        unit->m_pieceCount = pieces;
        EXPECT_EQ(unit->AllocPieceKeyBuffers(), 1);
        for (int p = 0; p < pieces; ++p) std::copy(keys.begin(), keys.end(), g_pieceKeyBuffers[p]);
        unit->m_anim.keyCount = static_cast<int>(keys.size());
        unit->m_anim.framesPerPiece = frames;
        unit->m_anim.pieceCount = pieces;
        unit->m_anim.trackMode = track;
        unit->m_anim.ease = ease;
        std::vector<KeyFrameRecord> table(static_cast<size_t>(pieces) * frames);
        unit->m_frameTable = table.data();  // GetPathAngle reads the table being built
        unit->InterpolatePieces(table.data());
        unit->m_frameTable = nullptr;
        unit->FreePieceKeyBuffers();
        unit->m_pieceCount = ownPieces;
        return table;
    }
    std::unique_ptr<CTitleUnit> unit;
};

TEST_F(KeyFrameAnimation, DefaultKeyFrameIsTheUnitAtRest) {
    KeyFrameRecord k;
    std::memset(&k, 0x5A, sizeof(k));
    unit->InitKeyFrame(&k);
    EXPECT_EQ(k.x, 200);
    EXPECT_EQ(k.y, 100);
    EXPECT_EQ(k.layer, 0);
    EXPECT_EQ(k.turn, 0);
    EXPECT_EQ(k.alpha, 255);
    EXPECT_EQ(k.scaleX, 1.0f);
    EXPECT_EQ(k.scaleY, 1.0f);
    EXPECT_EQ(k.factor3, 1.0f);
    EXPECT_EQ(k.clipLeft, 0);
    EXPECT_EQ(k.clipTop, 0);
    EXPECT_EQ(k.clipRight, 720);
    EXPECT_EQ(k.clipBottom, 576);
}

// Frames are spread by length: an L-shaped path whose two legs are equal gets ten frames each.
TEST_F(KeyFrameAnimation, StraightSegmentsShareFramesByLength) {
    auto t = Interpolate({Key(*unit, 0, 0), Key(*unit, 100, 0), Key(*unit, 100, 100)}, 1, 21, 0, 0);
    const int expected[][3] = {{0, 0, 0}, {5, 50, 0}, {9, 90, 0}, {10, 100, 0},
                               {15, 100, 50}, {19, 100, 90}, {20, 100, 100}};
    for (const auto& e : expected) {
        EXPECT_EQ(t[e[0]].x, e[1]) << "frame " << e[0];
        EXPECT_EQ(t[e[0]].y, e[2]) << "frame " << e[0];
    }
    // a long and a short leg: 3 to 1
    t = Interpolate({Key(*unit, 0, 0), Key(*unit, 300, 0), Key(*unit, 300, 100)}, 1, 9, 0, 0);
    EXPECT_EQ(t[6].x, 300);
    EXPECT_EQ(t[6].y, 0);
    EXPECT_EQ(t[5].x, 250);
    EXPECT_EQ(t[7].y, 50);
}

TEST_F(KeyFrameAnimation, AttributesFollowTheSegmentsStraight) {
    KeyFrameRecord a = Key(*unit, 50, 50), b = Key(*unit, 150, 50);
    a.alpha = 0;
    b.alpha = 255;
    a.scaleX = 0.5f;
    b.scaleX = 1.5f;
    a.layer = 0;
    b.layer = 99999;
    a.clipRight = 0;
    b.clipRight = 1000;
    b.factor3 = 3.0f;
    auto t = Interpolate({a, b}, 1, 11, 0, 0);
    EXPECT_EQ(t[5].alpha, 127);
    EXPECT_FLOAT_EQ(t[5].scaleX, 1.0f);
    EXPECT_EQ(t[5].layer, 49999);
    EXPECT_EQ(t[3].clipRight, 300);
    EXPECT_EQ(t[5].factor3, 1.0f);  // copied from the key frame that begins the segment
    EXPECT_EQ(t[10].alpha, 255);
    EXPECT_EQ(t[10].factor3, 3.0f);
}

// Two key frames at one place: no re-timing even with an ease; alpha still changes linearly.
TEST_F(KeyFrameAnimation, StillPathIsNotRetimed) {
    KeyFrameRecord a = Key(*unit, 80, 90), b = Key(*unit, 80, 90);
    a.alpha = 0;
    auto t = Interpolate({a, b}, 1, 11, 0, 70);
    EXPECT_EQ(unit->m_anim.ease, 0);
    for (const auto& r : t) {
        EXPECT_EQ(r.x, 80);
        EXPECT_EQ(r.y, 90);
    }
    EXPECT_EQ(t[1].alpha, 25);
    EXPECT_EQ(t[9].alpha, 229);
}

// An ease of 70 pulls the middle frames towards the end of the path, 40 towards the start;
// the end points stay.
TEST_F(KeyFrameAnimation, EaseRetimesAlongThePath) {
    const std::vector<KeyFrameRecord> keys = {Key(*unit, 0, 0), Key(*unit, 100, 0),
                                              Key(*unit, 100, 100)};
    auto fast = Interpolate(keys, 1, 21, 0, 70);
    auto slow = Interpolate(keys, 1, 21, 0, 40);
    auto even = Interpolate(keys, 1, 21, 0, 50);
    EXPECT_EQ(fast[0].x, 0);
    EXPECT_EQ(fast[20].x, 100);
    EXPECT_EQ(fast[20].y, 100);
    auto covered = [](const KeyFrameRecord& r) { return r.x + r.y; };  // along the L
    EXPECT_GT(covered(fast[10]), 125);
    EXPECT_LT(covered(slow[10]), 90);
    EXPECT_NEAR(covered(even[10]), 100, 6);
    for (int i = 1; i < 21; ++i) EXPECT_GE(covered(fast[i]), covered(fast[i - 1]));
}

TEST_F(KeyFrameAnimation, ShortTables) {
    const std::vector<KeyFrameRecord> keys = {Key(*unit, 0, 0), Key(*unit, 10, 0),
                                              Key(*unit, 20, 0), Key(*unit, 30, 0)};
    auto one = Interpolate(keys, 2, 1, 0, 70);
    EXPECT_EQ(one[0].x, 30);
    EXPECT_EQ(one[1].x, 30);
    auto three = Interpolate(keys, 1, 3, 0, 70);
    EXPECT_EQ(three[0].x, 0);
    EXPECT_EQ(three[1].x, 10);
    EXPECT_EQ(three[2].x, 30);
    // the editor's single-track form gives the first key frame for one frame
    KeyFrameRecord out;
    unit->InterpolateKeyFrames(keys.data(), 4, &out, 1);
    EXPECT_EQ(out.x, 0);
}

TEST_F(KeyFrameAnimation, SplineHoldsTheFirstKeyFrameForTwoFrames) {
    const std::vector<KeyFrameRecord> keys = {Key(*unit, 0, 100), Key(*unit, 100, 0),
                                              Key(*unit, 200, 100)};
    auto t = Interpolate(keys, 1, 21, 1, 0);
    EXPECT_EQ(t[0].x, 0);
    EXPECT_EQ(t[1].x, 0);
    EXPECT_EQ(t[1].y, 100);
    EXPECT_EQ(t[20].x, 200);
    // the curve passes through the middle key frame one frame late
    EXPECT_NEAR(t[11].x, 100, 1);
    EXPECT_NEAR(t[11].y, 0, 1);
    // with two key frames the spline track is straight
    auto two = Interpolate({Key(*unit, 0, 0), Key(*unit, 100, 0)}, 1, 11, 1, 0);
    EXPECT_EQ(two[1].x, 10);
}

TEST_F(KeyFrameAnimation, InterpolateKeyFramesLeavesTheUnitAlone) {
    const std::vector<KeyFrameRecord> keys = {Key(*unit, 0, 0), Key(*unit, 100, 0),
                                              Key(*unit, 100, 100)};
    const AnimParams before = unit->m_anim;
    std::vector<KeyFrameRecord> out(21);
    unit->InterpolateKeyFrames(keys.data(), 3, out.data(), 21);
    EXPECT_EQ(out[0].x, 0);
    EXPECT_EQ(out[20].x, 100);
    EXPECT_EQ(out[20].y, 100);
    EXPECT_EQ(std::memcmp(&before, &unit->m_anim, sizeof(before)), 0);
    EXPECT_EQ(unit->m_frameTable, nullptr);
}

TEST_F(KeyFrameAnimation, TurnedPieceFacesItsWayAndArrivesUpright) {
    KeyFrameRecord a = Key(*unit, 300, 100), b = Key(*unit, 100, 100);
    a.turn = 1;
    auto t = Interpolate({a, b}, 1, 11, 0, 0);
    for (int f = 0; f < 10; ++f) EXPECT_EQ(t[f].turn, 360) << f;
    EXPECT_EQ(t[10].turn, 0);
    a.x = 100;
    b.x = 300;
    b.y = 300;  // down and to the right: 45 degrees
    t = Interpolate({a, b}, 1, 11, 0, 0);
    EXPECT_EQ(t[5].turn, 45);
}

// Frame tables read back frame by frame and field by field.
TEST_F(KeyFrameAnimation, PieceFrameByFrameAndField) {
    MakePieces(1);
    unit->m_startFrame = 10;
    unit->m_effectLength = 11;
    KeyFrameRecord rec;
    EXPECT_EQ(unit->GetPieceFrame(12, 0, &rec), -1);  // no table: at rest
    EXPECT_EQ(unit->GetPieceFrame(9, 0, &rec), 0);    // before the start: not shown

    KeyFrameRecord a = Key(*unit, 0, 0), b = Key(*unit, 100, 0);
    a.alpha = 0;
    auto t = Interpolate({a, b}, 1, 11, 0, 0);
    unit->m_pieceCount = 1;
    unit->m_anim.pieceCount = 1;
    unit->m_anim.framesPerPiece = 11;
    unit->m_anim.trackMode = 0;
    unit->m_pieceStartFrame[0] = 10;
    unit->m_frameTable = new KeyFrameRecord[11];
    std::copy(t.begin(), t.end(), unit->m_frameTable);

    EXPECT_EQ(unit->GetPieceFrame(13, 0, &rec), 1);
    EXPECT_EQ(rec.x, 30);
    EXPECT_EQ(unit->GetPieceFrame(10013, 0, &rec), 1);  // second field: half-way to 14
    EXPECT_EQ(rec.x, 35);
    EXPECT_EQ(rec.alpha, (102 - 76) / 2 + 76);
    EXPECT_EQ(unit->GetPieceFrame(10020, 0, &rec), 1);  // last record: unchanged
    EXPECT_EQ(rec.x, 100);
    EXPECT_EQ(unit->GetPieceFrame(500, 0, &rec), 1);  // after the end: the last record
    EXPECT_EQ(rec.x, 100);
    EXPECT_EQ(unit->GetPieceFrame(12, 5, &rec), -1);  // a piece the table does not hold
    EXPECT_EQ(unit->GetDepthAtFrame(5), 0);
}

TEST_F(KeyFrameAnimation, HighlightAndRedrawTrackModes) {
    MakePieces(1);
    unit->m_effectLength = 30;
    unit->m_anim.pieceCount = 1;
    unit->m_anim.framesPerPiece = 30;
    unit->m_pieceStartFrame[0] = 0;
    unit->m_frameTable = new KeyFrameRecord[30];
    for (int i = 0; i < 30; ++i) unit->InitKeyFrame(&unit->m_frameTable[i]);
    KeyFrameRecord rec;
    unit->m_anim.trackMode = 103;
    const int expected[][2] = {{0, -1}, {4, -1}, {5, 8103}, {9, 8103}, {10, -1}, {14, -1},
                               {15, 8103}, {29, -1}, {40, -1}};
    for (const auto& e : expected) EXPECT_EQ(unit->GetPieceFrame(e[0], 0, &rec), e[1]) << e[0];
    unit->m_anim.trackMode = 9000;
    EXPECT_EQ(unit->GetPieceFrame(7, 0, &rec), 9007);
    EXPECT_EQ(unit->GetPieceFrame(30, 0, &rec), -1);
}

TEST_F(KeyFrameAnimation, BuildChoosesNoTableForWipesAndModesWithoutGenerator) {
    MakePieces(2);
    unit->m_kind = UK_TEXT;
    unit->m_playMode = PM_FREEHAND;
    unit->BuildAnimation(0, 0);
    EXPECT_EQ(unit->m_playMode, PM_STATIC);
    EXPECT_EQ(unit->m_frameTable, nullptr);
    unit->m_playMode = PM_WIPE_FADE;
    unit->BuildAnimation(0, 0);
    EXPECT_EQ(unit->m_frameTable, nullptr);
    for (KeyFrameRecord* buffer : g_pieceKeyBuffers) EXPECT_EQ(buffer, nullptr);
}

// Crawl and roll builds place no key frames: every piece stands at the default key frame.
TEST_F(KeyFrameAnimation, CrawlBuildKeepsPiecesAtRest) {
    MakePieces(3);
    unit->m_effectLength = 50;
    unit->m_startFrame = 5;
    unit->m_pieceStartFrame[2] = 40;  // left from an earlier build
    unit->BuildAnimation(0, -1);
    ASSERT_NE(unit->m_frameTable, nullptr);
    KeyFrameRecord rec;
    EXPECT_EQ(unit->GetPieceFrame(20, 2, &rec), 1);
    EXPECT_EQ(rec.x, 200);
    EXPECT_EQ(rec.y, 100);
    EXPECT_EQ(rec.alpha, 255);
    for (KeyFrameRecord* buffer : g_pieceKeyBuffers) EXPECT_EQ(buffer, nullptr);
}

// A table beyond the budget (256 MB) is not asked for: its pieces stand at rest. A file may
// ask for a thousand pieces over a day of frames, a table of some hundred gigabytes.
TEST_F(KeyFrameAnimation, ATableBeyondTheBudgetLeavesThePiecesAtRest) {
    MakePieces(kUnitMaxPieces);
    unit->m_effectLength = 6200;  // 6.2 million records of 44 bytes
    unit->BuildAnimation(0, -1);
    EXPECT_EQ(unit->m_frameTable, nullptr);
    KeyFrameRecord rec;
    EXPECT_EQ(unit->GetPieceFrame(20, 2, &rec), -1);
    for (KeyFrameRecord* buffer : g_pieceKeyBuffers) EXPECT_EQ(buffer, nullptr);
    // within it the table is built
    unit->m_effectLength = 100;
    unit->BuildAnimation(0, -1);
    EXPECT_NE(unit->m_frameTable, nullptr);
}

// The operator's key frames move the unit as one piece; the pieces come back afterwards.
TEST_F(KeyFrameAnimation, UserKeyFramesAnimateTheWholeUnit) {
    MakePieces(3);
    uint32_t* first = unit->m_pieceImage[0];
    unit->m_effectLength = 21;
    unit->m_keyFrameCount = 3;
    unit->m_keyFrames[0] = Key(*unit, 0, 300);
    unit->m_keyFrames[1] = Key(*unit, 360, 100);
    unit->m_keyFrames[2] = Key(*unit, 200, 100);
    unit->m_keyFrames[2].layer = 7;
    unit->BuildAnimation(0, 0);
    ASSERT_NE(unit->m_frameTable, nullptr);
    ASSERT_EQ(unit->m_pieceCount, 1);
    EXPECT_EQ(unit->m_savedPieceCount, 3);
    EXPECT_EQ(unit->m_pieceWidth[0], 201);
    EXPECT_EQ(unit->m_pieceHeight[0], 100);
    EXPECT_EQ(unit->m_pieceImage[0][15], 0xFF000002u);  // the second piece composed in
    KeyFrameRecord rec;
    EXPECT_EQ(unit->GetPieceFrame(0, 0, &rec), 1);
    EXPECT_EQ(rec.x, 0);
    EXPECT_EQ(unit->GetPieceFrame(20, 0, &rec), 1);
    EXPECT_EQ(rec.x, 200);
    EXPECT_EQ(unit->GetDepthAtFrame(40), 7);

    unit->BuildAnimation(0, 0);  // a second build starts from the unit's own pieces again
    EXPECT_EQ(unit->m_savedPieceCount, 3);
    unit->EndAnimation();
    EXPECT_EQ(unit->m_pieceCount, 3);
    EXPECT_EQ(unit->m_pieceImage[0], first);
    EXPECT_EQ(unit->m_pieceX[2], 20);
    EXPECT_EQ(unit->m_frameTable, nullptr);
}

TEST_F(KeyFrameAnimation, OnScreenTest) {
    const int cases[][3] = {{0, 0, 1}, {-302, 0, 0}, {-301, 0, 1}, {620, 0, 0}, {619, 0, 1},
                            {0, 526, 0}, {0, -150, 1}, {0, -151, 0}};
    for (const auto& c : cases) EXPECT_EQ(unit->IsOnScreenAt(c[0], c[1]), c[2]) << c[0] << "," << c[1];
}

// Rows of a split: bottoms at H (r + 1) / rows - 1; restoring gives back the unit's own pieces.
TEST_F(KeyFrameAnimation, SplitIntoRowsAndRestore) {
    unit->m_rect = RECT{100, 50, 300, 150};  // 200 x 100
    MakePieces(3);
    ASSERT_EQ(unit->SplitIntoTiles(5, 1), 1);
    ASSERT_EQ(unit->m_pieceCount, 5);
    EXPECT_EQ(unit->m_savedPieceCount, 3);
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(unit->m_pieceY[r], 20 * r);
        EXPECT_EQ(unit->m_pieceY[r] + unit->m_pieceHeight[r] - 1, 20 * r + 19);
        EXPECT_EQ(unit->m_pieceWidth[r], 200);
    }
    EXPECT_EQ(unit->m_pieceImage[0][25], 0xFF000003u);  // row 0 holds the third piece's pixels
    EXPECT_EQ(unit->m_pieceImage[1][0], 0u);
    unit->RestorePieces();
    EXPECT_EQ(unit->m_pieceCount, 3);
    EXPECT_EQ(unit->m_savedPieceCount, 0);
    EXPECT_EQ(unit->m_pieceX[1], 10);
    EXPECT_EQ(unit->m_pieceImage[1][0], 0xFF000002u);
    EXPECT_EQ(unit->m_pieceImage[3], nullptr);

    // tiles never take slots that hold images of their own (a clock's digits)
    unit->m_pieceImage[4] = new uint32_t[1];
    EXPECT_EQ(unit->SplitIntoTiles(5, 1), 0);
    EXPECT_EQ(unit->m_pieceCount, 3);
    EXPECT_EQ(unit->SplitIntoTiles(200, 1), 0);  // rows of no pixel
}

}  // namespace

namespace {

// What the key-frame editor takes of the engine: no preset for a static unit, and a path of
// exactly as many positions as it asks for, in a table with ten records to spare.
TEST_F(KeyFrameAnimation, TheEditorsPathFillsExactlyTheFramesAskedFor) {
    MakePieces(2);
    unit->m_playMode = PM_STATIC;
    KeyFrameRecord presets[16] = {};
    EXPECT_EQ(unit->BuildPresetKeyFrames(presets, 0), 0);

    const KeyFrameRecord keys[3] = {Key(*unit, 100, 100), Key(*unit, 300, 100), Key(*unit, 300, 400)};
    for (int frames : {1, 2, 3, 50, 3000}) {
        SCOPED_TRACE(frames);
        std::vector<KeyFrameRecord> out(size_t(frames) + 10);
        for (KeyFrameRecord& r : out) r.x = r.y = int16_t(-777);
        unit->InterpolateKeyFrames(keys, 3, out.data(), frames);
        for (int f = 0; f < frames; ++f) ASSERT_NE(out[size_t(f)].x, -777) << f;
        for (int f = frames; f < frames + 10; ++f) EXPECT_EQ(out[size_t(f)].x, -777) << f;
        EXPECT_EQ(out[0].x, 100);
    }
}

}  // namespace

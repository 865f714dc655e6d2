// Title screens frame by frame: the three phases, every kind of wipe-in and wipe-out, the edge
// bands, the grey masks, phases of length 0 and the order in which frames are asked for.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "common/model_reset.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/kernel.h"
#include "platform/win/paths.h"
#include "render/screen_renderer.h"

namespace {

constexpr int W = 720, H = 576;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBand = 0xFFFF0000u;
constexpr uint32_t kBack = 0xFF202020u;

// A unit of the screen with one solid piece over its whole rectangle.
CTitleUnit* AddBlock(int left, int top, int w, int h, uint32_t colour, int screen = 0) {
    RECT r = {left, top, left + w - 1, top + h - 1};
    CTitleUnit* unit = new CTitleUnit(nullptr, r);
    unit->m_kind = UK_TEXT;
    unit->m_screen = screen;
    unit->m_item = 0;
    unit->m_pieceCount = 1;
    unit->m_pieceImage[0] = new uint32_t[size_t(w) * h];
    std::fill(unit->m_pieceImage[0], unit->m_pieceImage[0] + size_t(w) * h, colour);
    unit->m_pieceWidth[0] = w;
    unit->m_pieceHeight[0] = h;
    unit->m_pieceX[0] = 0;
    unit->m_pieceY[0] = 0;
    g_unitTable[g_unitCount++] = unit;
    return unit;
}

class TitleScreen : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetTitleModel();
        ScreenRecord& s = Screen();
        s.kind = SK_TITLE;
        s.background.fillKind = 0;
        s.background.colour = 0;
        s.background.alphaMode = 0;
        s.background.alphaValue = 0;  // no background: the region is the units' box
        g_screenCount = 1;
        AddBlock(100, 100, 100, 100, kGreen);
        frame.assign(size_t(W) * H, 0x12345678u);
    }
    void TearDown() override {
        renderer.reset();  // it borrows the model's units
        cgtest::ResetTitleModel();
    }

    static ScreenRecord& Screen() { return g_screenTable[0]; }
    void Phases(int wipeIn, int in, int hold, int wipeOut, int out) {
        Screen().wipeInKind = wipeIn;
        Screen().wipeInLength = in;
        Screen().holdLength = hold;
        Screen().wipeOutKind = wipeOut;
        Screen().wipeOutLength = out;
    }
    void OpaqueBackground() {
        Screen().background.colour = kBack;
        Screen().background.alphaValue = 255;
    }
    const std::vector<uint32_t>& Render(int n) {
        if (!renderer)
            renderer = std::make_unique<CScreenRenderer>(0, W, H);
        renderer->RenderFrame(n, frame.data(), 0, 0);
        return frame;
    }
    uint32_t At(int x, int y) const { return frame[size_t(y) * W + x]; }
    std::vector<uint32_t> Still() {
        std::vector<uint32_t> still(size_t(W) * H);
        CScreenRenderer(0, W, H).RenderStill(still.data());
        return still;
    }
    bool Empty() const {
        return std::all_of(frame.begin(), frame.end(), [](uint32_t p) { return p == 0; });
    }

    std::unique_ptr<CScreenRenderer> renderer;
    std::vector<uint32_t> frame;
};

TEST_F(TitleScreen, HoldRepeatsTheStillAndTheEndIsEmpty) {
    Phases(SW_CUT, 25, 50, SW_CUT, 25);
    std::vector<uint32_t> still = Still();
    EXPECT_EQ(still[150 * W + 150], kGreen);
    CScreenRenderer r(0, W, H);
    EXPECT_EQ(r.GetFrameCount(), 100);
    for (int n : {0, 24, 50, 74})
        EXPECT_EQ(Render(n), still) << "frame " << n;
    for (int n : {75, 99, 100, 500}) {
        Render(n);
        EXPECT_TRUE(Empty()) << "frame " << n;
    }
    frame.assign(frame.size(), 7u);
    Render(-1);
    EXPECT_EQ(At(150, 150), 7u);  // nothing drawn before the start
}

// The renderer's still stands for a frame exactly where RenderFrame would give it: the hold and
// the last frame of a wipe-in, every frame of a cut; never a wipe, a wipe-out, units playing
// individually or a frame with logos over it.
TEST_F(TitleScreen, TheStillStandsForExactlyTheFramesThatShowIt) {
    OpaqueBackground();
    for (int kind : std::initializer_list<int>{SW_CUT, SW_FADE, SW_SLIDE_UP, SW_LINE,
                                               SW_DIAGONAL + 1, 20, SW_LIVE}) {
        for (int logos : {0, 1}) {
            Phases(kind, 6, 4, SW_FADE, 5);
            Screen().crawl.overlaySwitch[CO_STATION_LOGO] = logos;
            renderer = std::make_unique<CScreenRenderer>(0, W, H);
            for (int n : {3, 0, 5, 6, 9, 10, 14, 2}) {
                const uint32_t* still = renderer->StillFrame(n);
                const bool shows = !logos && kind != SW_LIVE && n < 10 &&
                                   (n >= 5 || kind == SW_CUT || kind == 20);
                ASSERT_EQ(still != nullptr, shows) << "kind " << kind << " frame " << n;
                std::vector<uint32_t> copy;
                if (still) copy.assign(still, still + size_t(W) * H);
                Render(n);
                if (still) {
                    EXPECT_EQ(copy, frame) << "kind " << kind << " frame " << n;
                }
            }
        }
    }
}

// The still's rows that hold no piece are the background's one colour, as the still says:
// pieces above, below and across the frame's edges, a background of one colour, and ones
// that are not one colour (a gradient, an alpha pattern).
TEST_F(TitleScreen, TheStillNamesTheRowsItsPiecesReach) {
    AddBlock(300, 560, 50, 40, 0x80FF0000u);   // past the bottom
    AddBlock(400, -20, 30, 50, 0xFF0000FFu);   // past the top
    AddBlock(500, 250, 40, 10, 0u);            // a piece of nothing still counts
    Phases(SW_CUT, 5, 5, SW_CUT, 5);
    struct Back { int fillKind, alphaMode, alphaValue; uint32_t colour; } backs[] = {
        {0, 0, 0, 0}, {0, 0, 255, kBack}, {0, 1, 40, 0x80102030u}, {1, 0, 255, kBack}};
    for (const Back& b : backs) {
        Screen().background.fillKind = b.fillKind;
        Screen().background.alphaMode = b.alphaMode;
        Screen().background.alphaValue = int16_t(b.alphaValue);
        Screen().background.colour = b.colour;
        renderer = std::make_unique<CScreenRenderer>(0, W, H);
        const uint32_t* still = renderer->StillFrame(3);
        ASSERT_NE(still, nullptr);
        const CScreenRenderer::StillRows rows = renderer->StillFrameRows();
        if (b.fillKind != 0 || b.alphaMode != 0) {
            EXPECT_EQ(rows.top, 0);
            EXPECT_EQ(rows.bottom, H);
            continue;
        }
        EXPECT_EQ(rows.top, 0);
        EXPECT_EQ(rows.bottom, H);  // the block past the bottom reaches the last row
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W && (y < rows.top || y >= rows.bottom); ++x)
                ASSERT_EQ(still[size_t(y) * W + x], rows.colour) << x << "," << y;
        EXPECT_EQ(still[50 * W + 50], rows.colour);
    }
    // without the blocks at the edges the rows between are all that differ
    cgtest::ResetTitleModel();
    SetUp();
    AddBlock(20, 300, 30, 6, kGreen);
    Phases(SW_CUT, 5, 5, SW_CUT, 5);
    OpaqueBackground();
    renderer = std::make_unique<CScreenRenderer>(0, W, H);
    const uint32_t* still = renderer->StillFrame(0);
    ASSERT_NE(still, nullptr);
    const CScreenRenderer::StillRows rows = renderer->StillFrameRows();
    EXPECT_EQ(rows.top, 100);
    EXPECT_EQ(rows.bottom, 306);
    EXPECT_EQ(rows.colour, kBack);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W && (y < rows.top || y >= rows.bottom); ++x)
            ASSERT_EQ(still[size_t(y) * W + x], kBack) << x << "," << y;
}

// A still taken by its rows alone need not be written outside them; whatever reads it after
// that (the whole still, a wipe-in, the hold, a wipe-out, the same rows again) finds the
// frames a renderer that never gave it by rows makes.
TEST_F(TitleScreen, AStillTakenByItsRowsIsWholeForEveryOtherReader) {
    AddBlock(20, 300, 30, 6, kGreen);
    OpaqueBackground();
    for (int kind : {SW_CUT, SW_SLIDE_UP, SW_FADE, SW_LINE}) {
        Phases(kind, 4, 3, SW_SLIDE_DOWN, 4);
        const std::vector<uint32_t> whole = Still();
        CScreenRenderer plain(0, W, H);
        std::vector<uint32_t> expected(size_t(W) * H);
        renderer = std::make_unique<CScreenRenderer>(0, W, H);
        const uint32_t* byRows = renderer->StillFrameByRows(5);
        ASSERT_NE(byRows, nullptr);
        const CScreenRenderer::StillRows rows = renderer->StillFrameRows();
        EXPECT_EQ(rows.top, 100);
        EXPECT_EQ(rows.bottom, 306);
        EXPECT_TRUE(std::equal(byRows + size_t(rows.top) * W, byRows + size_t(rows.bottom) * W,
                               whole.begin() + ptrdiff_t(rows.top) * W));
        for (int n : {0, 1, 5, 8, 9, 5, 11, -1}) {
            plain.RenderFrame(n, expected.data(), 0, 0);
            EXPECT_EQ(Render(n), expected) << "kind " << kind << " frame " << n;
        }
        const uint32_t* still = renderer->StillFrame(5);
        ASSERT_NE(still, nullptr);
        EXPECT_TRUE(std::equal(whole.begin(), whole.end(), still)) << "kind " << kind;
    }
}

TEST_F(TitleScreen, FadesScaleTheAlphaOnly) {
    Phases(SW_FADE, 50, 10, SW_FADE, 10);
    Render(10);
    EXPECT_EQ(At(150, 150), 0x3300FF00u);  // 10 x 255 / 50 = 51
    Render(60);                            // wipe-out frame 0 shows the still
    EXPECT_EQ(At(150, 150), kGreen);
    Render(63);
    EXPECT_EQ(At(150, 150), 0x9900FF00u);  // (10 - 3 - 1) x 255 / 10 = 153
    Render(69);                            // last frame: colours kept, alpha gone
    EXPECT_EQ(At(150, 150), 0x0000FF00u);
}

TEST_F(TitleScreen, SlidesMoveTheWholeStill) {
    OpaqueBackground();
    Phases(SW_SLIDE_RIGHT, 25, 10, SW_SLIDE_UP, 10);
    Render(0);
    EXPECT_TRUE(Empty());  // from the right, frame 0: nothing yet
    Render(12);            // left edge at 720 - 345 = 375
    EXPECT_EQ(At(374, 300), 0u);
    EXPECT_EQ(At(375, 300), kBack);
    EXPECT_EQ(At(475, 150), kGreen);
    renderer.reset();
    Render(35 + 5);  // wipe-out 2, frame 5 of 10: up 288 rows, the bottom 288 rows empty
    EXPECT_EQ(At(300, 287), kBack);
    EXPECT_EQ(At(300, 288), 0u);
    EXPECT_EQ(At(300, 575), 0u);

    Phases(SW_SLIDE_UP, 10, 0, SW_SLIDE_RIGHT, 10);
    renderer.reset();
    Render(5);  // from the bottom: drawn at y = 576 - 288
    EXPECT_EQ(At(300, 287), 0u);
    EXPECT_EQ(At(300, 288), kBack);
    Render(10 + 5);  // wipe-out 5: right by 360, the left 360 columns empty
    EXPECT_EQ(At(359, 10), 0u);
    EXPECT_EQ(At(360, 10), kBack);
    EXPECT_EQ(At(150 + 360, 150), kGreen);
}

TEST_F(TitleScreen, LineWipeInRevealsRowsOfTheRegionWithAnEdgeBand) {
    Phases(6, 50, 10, SW_CUT, 10);
    Screen().inEdgeBand = 1;
    Screen().inEdgeColour = kBand;
    Render(0);  // 99 lines: lines 0 and 1 (rows 199, 198), then five band rows
    EXPECT_EQ(At(150, 199), kGreen);
    EXPECT_EQ(At(150, 198), kGreen);
    for (int y = 193; y <= 197; ++y)
        EXPECT_EQ(At(150, y), kBand) << y;
    EXPECT_EQ(At(150, 192), 0u);
    EXPECT_EQ(At(99, 197), 0u);  // no band outside the region
    EXPECT_EQ(At(200, 197), 0u);
    Render(48);  // near the end: lines 0 to 97 and one band line (line 98, row 101)
    EXPECT_EQ(At(150, 102), kGreen);
    EXPECT_EQ(At(150, 101), kBand);
    EXPECT_EQ(At(150, 100), 0u);
    EXPECT_EQ(At(150, 99), 0u);

    Screen().inEdgeBand = 0;
    renderer.reset();
    Render(0);
    EXPECT_EQ(At(150, 197), 0u);
}

TEST_F(TitleScreen, ColumnAndDiagonalWipes) {
    struct Case {
        int kind, f;
        int shownX, shownY;   // a pixel already shown
        int bandX, bandY;     // a pixel of the band
        int hiddenX, hiddenY; // a pixel not reached
    };
    // region 100..199 square, wipe-in 50 frames, band on
    const Case cases[] = {
        {8, 0, 199, 150, 197, 150, 192, 150},   // columns from the right: lines 0, 1
        {9, 0, 101, 150, 102, 150, 107, 150},   // columns from the left
        {10, 0, 103, 199, 104, 199, 109, 199},  // diagonals from the bottom-left: 0 to 3
        {11, 0, 101, 102, 104, 100, 109, 100},  // from the top-left
        {12, 0, 199, 103, 195, 100, 190, 100},  // from the top-right
        {13, 0, 196, 199, 191, 199, 190, 199},  // from the bottom-right
    };
    for (const Case& c : cases) {
        Phases(c.kind, 50, 10, SW_CUT, 10);
        Screen().inEdgeBand = 2;
        Screen().inEdgeColour = kBand;
        renderer.reset();
        Render(c.f);
        EXPECT_EQ(At(c.shownX, c.shownY), kGreen) << "kind " << c.kind;
        EXPECT_EQ(At(c.bandX, c.bandY), kBand) << "kind " << c.kind;
        EXPECT_EQ(At(c.hiddenX, c.hiddenY), 0u) << "kind " << c.kind;
    }
}

TEST_F(TitleScreen, LineWipeOutClearsRowsOfTheWholeFrame) {
    OpaqueBackground();
    Phases(SW_CUT, 10, 0, 7, 10);
    Screen().outEdgeBand = 1;
    Screen().outEdgeColour = kBand;
    Render(10);  // 575 lines; frame 0 clears rows 0 to 57, band rows 58 to 62
    EXPECT_EQ(At(10, 57), 0u);
    EXPECT_EQ(At(10, 58), kBand);
    EXPECT_EQ(At(10, 62), kBand);
    EXPECT_EQ(At(10, 63), kBack);
}

TEST_F(TitleScreen, FramesInAnyOrderGiveTheSamePictures) {
    Phases(9, 20, 10, 6, 20);
    std::vector<uint32_t> first = Render(7);
    Render(40);  // a wipe-out frame in between
    EXPECT_EQ(Render(7), first);
}

TEST_F(TitleScreen, PhasesOfLengthZeroAreCuts) {
    for (int kind : {int(SW_FADE), int(SW_SLIDE_DOWN), 6, 11}) {
        Phases(kind, 0, 3, kind, 0);
        renderer.reset();
        EXPECT_EQ(CScreenRenderer(0, W, H).GetFrameCount(), 3);
        Render(0);
        EXPECT_EQ(At(150, 150), kGreen) << "kind " << kind;
        Render(3);
        EXPECT_TRUE(Empty()) << "kind " << kind;
    }
    Phases(SW_FADE, 1, 0, SW_FADE, 1);
    renderer.reset();
    Render(0);
    EXPECT_EQ(At(150, 150), kGreen);
    Render(1);  // the one wipe-out frame is the last: alpha 0
    EXPECT_EQ(At(150, 150), 0x0000FF00u);
}

TEST_F(TitleScreen, NegativeLengthsCountAsZero) {
    Phases(SW_FADE, -5, 4, SW_FADE, -7);
    EXPECT_EQ(CScreenRenderer(0, W, H).GetFrameCount(), 4);
    Render(0);
    EXPECT_EQ(At(150, 150), kGreen);
}

TEST_F(TitleScreen, FieldModesOfScreenWipesRenderFullFrames) {
    Phases(SW_FADE, 10, 10, SW_CUT, 10);
    std::vector<uint32_t> full = Render(5);
    CScreenRenderer r(0, W, H);
    for (int mode : {1, 2, 3, -1}) {
        std::vector<uint32_t> out(size_t(W) * H, 0);
        r.RenderFrame(5, out.data(), mode, 0);
        EXPECT_EQ(out, full) << "field mode " << mode;
    }
}

TEST_F(TitleScreen, UnitsPlayingIndividuallyFreezeForTheHold) {
    Phases(SW_LIVE, 10, 10, SW_CUT, 10);
    OpaqueBackground();
    CTitleUnit* late = AddBlock(300, 300, 20, 20, kBand);
    late->m_startFrame = 12;  // after the wipe-in: frozen at frame 9 it never shows
    CTitleUnit* missing = AddBlock(400, 400, 20, 20, kBand);
    missing->m_playMode = PM_WIPE_SLIDE_UP;
    std::snprintf(missing->m_effectFile, sizeof missing->m_effectFile, "no such mask.bmp");
    Render(15);
    EXPECT_EQ(At(150, 150), kGreen);
    EXPECT_EQ(At(310, 310), kBack);
    // an effect file that cannot be opened leaves the unit to its own motion
    EXPECT_EQ(missing->m_playMode, PM_NONE);
    EXPECT_EQ(missing->m_effectFile[0], 0);
    EXPECT_EQ(At(410, 410), kBand);
    // units at rest look the same in both fields
    std::vector<uint32_t> full = frame;
    for (int mode : {1, 2}) {
        std::vector<uint32_t> fields(size_t(W) * H, 0);
        renderer->RenderFrame(15, fields.data(), mode, 0);
        EXPECT_EQ(fields, full) << "field mode " << mode;
    }
    // the same over no background, a half-transparent colour and a gradient (the fields copy
    // the background, a whole frame over one colour writes it afresh)
    struct Back { int fillKind, alphaValue; uint32_t colour; } backs[] = {
        {0, 0, 0}, {0, 0x80, 0x123456u}, {1, 255, kBack}};
    for (const Back& b : backs) {
        Screen().background.fillKind = b.fillKind;
        Screen().background.alphaValue = int16_t(b.alphaValue);
        Screen().background.colour = b.colour;
        renderer = std::make_unique<CScreenRenderer>(0, W, H);
        Render(15);
        std::vector<uint32_t> fields(size_t(W) * H, 0);
        renderer->RenderFrame(15, fields.data(), 1, 0);
        EXPECT_EQ(fields, frame) << "fill " << b.fillKind << " colour " << b.colour;
        EXPECT_EQ(At(150, 150), kGreen);
    }
}

TEST_F(TitleScreen, UnitsWithAWipeOfTheirOwnPlayIt) {
    Phases(SW_LIVE, 20, 10, SW_CUT, 10);
    OpaqueBackground();
    CTitleUnit* wiped = AddBlock(300, 300, 100, 20, kBand);
    wiped->m_playMode = PM_WIPE_RIGHTWARD;
    wiped->m_effectLength = 10;
    Render(0);  // the first strip, columns 0..10
    EXPECT_EQ(At(305, 305), kBand);
    EXPECT_EQ(At(320, 305), kBack);
    Render(4);
    EXPECT_EQ(At(345, 305), kBand);
    EXPECT_EQ(At(360, 305), kBack);
    Render(9);  // the last frame of the wipe: the whole unit
    EXPECT_EQ(At(395, 305), kBand);
    // both fields show the wipe's frame
    std::vector<uint32_t> full = Render(15);
    std::vector<uint32_t> fields(size_t(W) * H, 0);
    renderer->RenderFrame(15, fields.data(), 1, 0);
    EXPECT_EQ(fields[305 * W + 395], full[305 * W + 395]);
}

// A host asks for frames in any order: each frame of a unit's own wipe is the one that frames
// asked for in order give, also when the first frame asked lies past the wipe's end.
TEST_F(TitleScreen, UnitWipesShowTheSameFrameInAnyOrder) {
    Phases(SW_LIVE, 20, 10, SW_CUT, 10);
    OpaqueBackground();
    CTitleUnit* wiped = AddBlock(300, 300, 100, 20, kBand);
    wiped->m_effectLength = 10;
    wiped->m_startFrame = 2;
    for (int mode = PM_WIPE_FADE; mode <= PM_WIPE_RIGHTWARD; ++mode) {
        wiped->m_playMode = mode;
        renderer.reset();
        std::vector<std::vector<uint32_t>> inOrder;
        for (int n = 0; n <= 15; ++n) inOrder.push_back(Render(n));
        EXPECT_EQ(inOrder[15][310 * W + 395], kBand) << mode;  // whole after its end
        renderer.reset();
        for (int n : {15, 4, 9, 9, 3, 11, 0, 12, 7}) EXPECT_TRUE(Render(n) == inOrder[n]) << mode << " frame " << n;
    }
}

TEST_F(TitleScreen, TwoFieldsTakeTheSecondHalfOfAMove) {
    Phases(SW_LIVE, 20, 0, SW_CUT, 10);
    CTitleUnit* moving = g_unitTable[0];
    moving->m_effectLength = 10;
    moving->m_keyFrameCount = 2;
    for (int k = 0; k < 2; ++k) {
        moving->InitKeyFrame(&moving->m_keyFrames[k]);
        moving->m_keyFrames[k].x = int16_t(150 + 400 * k);
        moving->m_keyFrames[k].y = 150;
    }
    CScreenRenderer r(0, W, H);
    std::vector<uint32_t> full(size_t(W) * H, 0), next(size_t(W) * H, 0);
    r.RenderFrame(4, full.data(), 0, 0);
    r.RenderFrame(5, next.data(), 0, 0);
    ASSERT_NE(full, next) << "the unit does not move";
    for (int mode : {1, 2}) {
        // field mode 1 takes the odd rows from the frame and the even rows half a frame on
        std::vector<uint32_t> fields(size_t(W) * H, 0);
        r.RenderFrame(4, fields.data(), mode, 0);
        int frameParity = mode == 1 ? 1 : 0;
        bool frameRowsMatch = true, laterRowsDiffer = false;
        for (int y = 0; y < H; ++y) {
            bool same = std::equal(&fields[size_t(y) * W], &fields[size_t(y + 1) * W], &full[size_t(y) * W]);
            if ((y & 1) == frameParity)
                frameRowsMatch = frameRowsMatch && same;
            else
                laterRowsDiffer = laterRowsDiffer || !same;
        }
        EXPECT_TRUE(frameRowsMatch) << "field mode " << mode;
        EXPECT_TRUE(laterRowsDiffer) << "field mode " << mode;
    }
}

// A grey-mask picture as an uncompressed 24-bit TGA, rows bottom-up.
std::string WriteGreyTga(const std::string& name, int w, int h, uint8_t (*grey)(int x, int y)) {
    std::string path = (std::filesystem::path(SystemFolder()) / name).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    uint8_t header[18] = {0, 0, 2};
    header[12] = uint8_t(w);
    header[13] = uint8_t(w >> 8);
    header[14] = uint8_t(h);
    header[15] = uint8_t(h >> 8);
    header[16] = 24;
    out.write(reinterpret_cast<char*>(header), 18);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            uint8_t g = grey(x, y);
            uint8_t bgr[3] = {g, g, g};
            out.write(reinterpret_cast<char*>(bgr), 3);
        }
    return WindowsNameForPath(path);
}

TEST_F(TitleScreen, FlatGreyMaskHidesUntilTheEnd) {
    std::string mask = WriteGreyTga("flat.tga", 16, 16, [](int, int) -> uint8_t { return 128; });
    for (int kind : {int(SW_CUT), int(SW_SLIDE_DOWN)}) {  // the mask goes before the kind
        Phases(kind, 10, 5, SW_CUT, 5);
        std::snprintf(Screen().wipeInMask, sizeof Screen().wipeInMask, "%s", mask.c_str());
        renderer.reset();
        for (int n = 0; n < 8; ++n) {
            Render(n);
            EXPECT_TRUE(Empty()) << "frame " << n;
        }
        Render(8);
        EXPECT_EQ(At(150, 150), kGreen);
    }
}

TEST_F(TitleScreen, GreyMaskComesInDarkFirstAndGoesOutBrightFirst) {
    // left half of the mask black, right half white
    std::string mask = WriteGreyTga("halves.tga", 100, 100,
                                    [](int x, int) -> uint8_t { return x < 50 ? 0 : 255; });
    Phases(SW_CUT, 20, 0, SW_CUT, 20);
    std::snprintf(Screen().wipeInMask, sizeof Screen().wipeInMask, "%s", mask.c_str());
    std::snprintf(Screen().wipeOutMask, sizeof Screen().wipeOutMask, "%s", mask.c_str());
    Render(0);  // levels 0 and 255; the threshold has not moved past the first yet
    EXPECT_TRUE(Empty());
    Render(5);  // low 0, high 255: the dark half in the soft band at full strength
    EXPECT_EQ(At(120, 150), kGreen);
    EXPECT_EQ(At(180, 150), 0u);
    Render(17);
    EXPECT_EQ(At(180, 150), 0u);
    Render(18);  // from frame in - 2 every level shows
    EXPECT_EQ(At(180, 150), kGreen);
    Render(20 + 2);  // wipe-out: the bright half goes first
    EXPECT_EQ(At(180, 150), 0u);
    EXPECT_EQ(At(120, 150), kGreen);
    Render(20 + 18);  // from frame out - 2 nothing of the region is left
    EXPECT_EQ(At(120, 150), 0u);
}

TEST_F(TitleScreen, FullMaskFieldIsReadWithinItself) {
    // a wipe-out mask name that fills its 120-byte field, with no terminator: the byte after
    // it (the play count) is not part of the name
    const std::string name = std::string(116, 'm') + ".tga";
    WriteGreyTga(name, 100, 100, [](int x, int) -> uint8_t { return x < 50 ? 0 : 255; });
    char saved[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, saved);
    ASSERT_TRUE(SetCurrentDirectoryA(WindowsNameForPath(SystemFolder()).c_str()));
    Phases(SW_CUT, 20, 0, SW_CUT, 20);
    static_assert(sizeof Screen().wipeOutMask == 120);
    std::memcpy(Screen().wipeOutMask, name.data(), 120);
    Screen().playCount = 'x';
    Render(20 + 2);
    SetCurrentDirectoryA(saved);
    EXPECT_EQ(At(180, 150), 0u);      // the bright half has gone
    EXPECT_EQ(At(120, 150), kGreen);  // the dark half is still there
}

TEST_F(TitleScreen, MaskThatCannotBeLoadedIsAClearedPicture) {
    // a cleared mask is one flat level: the title stays hidden until frame in - 2
    Phases(SW_CUT, 10, 5, SW_CUT, 5);
    std::snprintf(Screen().wipeInMask, sizeof Screen().wipeInMask, "%s", "no such mask.tga");
    for (int n = 0; n < 8; ++n) {
        Render(n);
        EXPECT_TRUE(Empty()) << "frame " << n;
    }
    Render(8);
    EXPECT_EQ(At(150, 150), kGreen);
}

// Late frames of very long phases: every product of a frame and a size is computed wide and
// every offset stays inside the frame.
TEST_F(TitleScreen, LateFramesOfLongPhasesStayInsideTheFrame) {
    constexpr int kLong = 50000000;
    constexpr int kLate = kLong / 10 * 9;  // H x kLate and W x kLate pass 2^31
    for (int kind = 1; kind <= 13; ++kind) {
        Phases(SW_CUT, 0, 0, kind, kLong);
        renderer.reset();
        Render(kLate);
        Phases(kind, kLong, 0, SW_CUT, 1);
        renderer.reset();
        Render(kLate);
    }
    // the slide wipe-out has moved the picture up by 576 x 0.1 rows
    Phases(SW_CUT, 0, 0, SW_SLIDE_UP, kLong);
    renderer.reset();
    Render(kLong / 10);
    EXPECT_EQ(At(150, 100 - 57), kGreen);
    EXPECT_EQ(At(150, 199 - 57), kGreen);
    EXPECT_EQ(At(150, 199 - 56), 0u);
    // the slide wipe-in stands 576 - 518 rows below its place
    Phases(SW_SLIDE_UP, kLong, 0, SW_CUT, 1);
    renderer.reset();
    Render(kLate);
    EXPECT_EQ(At(150, 100 + 58), kGreen);
    EXPECT_EQ(At(150, 100 + 57), 0u);
    // rows cleared from the top: 0 to 575 x 0.2 at a fifth of the phase
    Phases(SW_CUT, 0, 0, 7, kLong);
    Screen().outEdgeBand = 0;
    renderer.reset();
    Render(kLong / 10 * 2);
    EXPECT_EQ(At(150, 115), 0u);
    EXPECT_EQ(At(150, 116), kGreen);
    // grey masks of many levels
    std::string mask = WriteGreyTga("levels.tga", 100, 100, [](int x, int) -> uint8_t { return uint8_t(x * 2); });
    Phases(SW_CUT, kLong, 0, SW_CUT, kLong);
    std::snprintf(Screen().wipeInMask, sizeof Screen().wipeInMask, "%s", mask.c_str());
    std::snprintf(Screen().wipeOutMask, sizeof Screen().wipeOutMask, "%s", mask.c_str());
    renderer.reset();
    Render(kLong / 2);  // half the levels in
    EXPECT_EQ(At(105, 150), kGreen);
    EXPECT_EQ(At(195, 150), 0u);
    Render(kLong + kLong / 2);  // half the levels out, the bright ones first
    EXPECT_EQ(At(105, 150), kGreen);
    EXPECT_EQ(At(195, 150), 0u);
}

}  // namespace

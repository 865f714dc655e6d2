// Per-unit wipes: light effects, grey masks and the built-in wipes, composed and incremental.
#include "effects/unit_wipe.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/model_reset.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "render/raster_surface.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;

class UnitWipeTest : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetTitleModel();
        dir = ::testing::TempDir() + "unit_wipe_" + std::to_string(getpid());
        std::string cmd = "mkdir -p " + dir;
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        pixels.assign(kW * kH, 0);
        surface = std::make_unique<CRasterSurface>(pixels.data(), kW, kH, 0);
    }
    void TearDown() override { cgtest::ResetTitleModel(); }

    // Unit 0: an opaque w x h piece of `colour` at (x0, y0), effect length D.
    CTitleUnit* MakeUnit(int w, int h, int mode, int D, const std::string& effect = "", uint32_t colour = kWhite) {
        auto* u = new CTitleUnit(nullptr, RECT{x0, y0, x0 + w, y0 + h});
        u->m_pieceCount = 1;
        u->m_pieceImage[0] = new uint32_t[size_t(w) * h];
        std::fill_n(u->m_pieceImage[0], w * h, colour);
        u->m_pieceWidth[0] = w;
        u->m_pieceHeight[0] = h;
        u->m_playMode = mode;
        u->m_effectLength = D;
        u->m_startFrame = 0;
        std::snprintf(u->m_effectFile, sizeof u->m_effectFile, "%s", effect.c_str());
        g_unitTable[0] = u;
        g_unitCount = 1;
        return u;
    }
    // A light-effect file of n frames of w x h `colour`.
    std::string WriteFlt(int n, int w, int h, uint32_t colour, int claimedFrames = -1) {
        std::string path = dir + "/light.FLT";
        std::ofstream f(path, std::ios::binary);
        uint32_t header[3] = {uint32_t(claimedFrames < 0 ? n : claimedFrames), uint32_t(w), uint32_t(h)};
        f.write(reinterpret_cast<const char*>(header), sizeof header);
        std::vector<uint32_t> frame(size_t(w) * h, colour);
        for (int k = 0; k < n; ++k) f.write(reinterpret_cast<const char*>(frame.data()), frame.size() * 4);
        return path;
    }
    // A 24-bit BMP, w x h, black on the left half and white on the right.
    std::string WriteHalfMask(int w, int h) {
        return WriteMask(w, h, [w](int x) { return x < w / 2 ? 0 : 255; });
    }
    // A 24-bit grey BMP whose column x has the grey level grey(x).
    template <typename Grey>
    std::string WriteMask(int w, int h, Grey grey) {
        std::string path = dir + "/mask.bmp";
        const int stride = (w * 3 + 3) & ~3;
        std::vector<uint8_t> file(54 + size_t(stride) * h, 0);
        auto put32 = [&](int at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
        file[0] = 'B';
        file[1] = 'M';
        put32(2, uint32_t(file.size()));
        put32(10, 54);
        put32(14, 40);
        put32(18, uint32_t(w));
        put32(22, uint32_t(h));
        file[26] = 1;
        file[28] = 24;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) std::memset(&file[54 + size_t(y) * stride + x * 3], grey(x), 3);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
        return path;
    }
    uint32_t At(int x, int y) const { return pixels[size_t(y + y0) * kW + x + x0]; }
    // The unit's columns on row 0 as a string: 'W' white, 'R' red, '.' empty, '?' else.
    std::string Row(int w, int y = 0) const {
        std::string s;
        for (int x = 0; x < w; ++x) {
            uint32_t p = At(x, y);
            s += p == kWhite ? 'W' : p == kRed ? 'R' : p == 0 ? '.' : '?';
        }
        return s;
    }
    // The unit's rows at column 0, as Row does.
    std::string Column(int h, int x = 0) const {
        std::string s;
        for (int y = 0; y < h; ++y) {
            uint32_t p = At(x, y);
            s += p == kWhite ? 'W' : p == kRed ? 'R' : p == 0 ? '.' : '?';
        }
        return s;
    }
    void Clear() { std::fill(pixels.begin(), pixels.end(), 0u); }

    static constexpr int kW = 320, kH = 120;
    int x0 = 10, y0 = 5;
    std::string dir;
    std::vector<uint32_t> pixels;
    std::unique_ptr<CRasterSurface> surface;
};

TEST_F(UnitWipeTest, LightRevealsLeftToRightAndLeavesTheUnitWhole) {
    MakeUnit(100, 4, PM_LIGHTNING_RIGHTWARD, 25, "0" + WriteFlt(3, 2, 4, kRed));
    CUnitWipe wipe(0, nullptr);
    ASSERT_EQ(wipe.Kind(), 1);
    const struct {
        int r;
        std::string row;
    } cases[] = {
        {0, "RRWWW" + std::string(95, '.')},                          // columns 0..4, light at 0
        {23, std::string(92, 'W') + "RRWWW" + std::string(3, '.')},   // columns 0..96, light at 92
        {24, std::string(100, 'W')},                                  // whole, no light
        {40, std::string(100, 'W')},
    };
    for (const auto& c : cases) {
        Clear();
        wipe.DrawFrame(c.r, surface.get());
        EXPECT_EQ(Row(100), c.row) << c.r;
        EXPECT_EQ(pixels[size_t(y0) * kW + x0 - 1], 0u);  // nothing outside the unit
    }
    Clear();
    wipe.DrawFrame(-1, surface.get());
    EXPECT_EQ(Row(100), std::string(100, '.'));
}

// Every direction digit at frame 3 of 10 on a 20 x 20 unit, with a light 2 pixels across.
TEST_F(UnitWipeTest, TheLightTable) {
    auto text = [](int a, char ca, int b, char cb, int c, char cc) {
        return std::string(a, ca) + std::string(b, cb) + std::string(c, cc);
    };
    const struct {
        int mode;
        char digit;
        bool across;       // read along a row (even digits) or down a column
        std::string line;  // revealed part and the light: b = 8, light at 6 or at s = 12
    } cases[] = {
        {PM_LIGHTNING_RIGHTWARD, '0', true, text(6, 'W', 2, 'R', 1, 'W') + std::string(11, '.')},
        {PM_LIGHTNING_DOWNWARD, '1', false, text(6, 'W', 2, 'R', 1, 'W') + std::string(11, '.')},
        {PM_LIGHTNING_LEFTWARD, '2', true, text(12, '.', 2, 'R', 6, 'W')},
        {PM_LIGHTNING_UPWARD, '3', false, text(12, '.', 2, 'R', 6, 'W')},
        {PM_SWEEP_RIGHTWARD, '4', true, text(6, 'W', 2, 'R', 12, 'W')},
        {PM_SWEEP_DOWNWARD, '5', false, text(6, 'W', 2, 'R', 12, 'W')},
        {PM_SWEEP_LEFTWARD, '6', true, text(12, 'W', 2, 'R', 6, 'W')},
        {PM_SWEEP_UPWARD, '7', false, text(12, 'W', 2, 'R', 6, 'W')},
    };
    for (const auto& c : cases) {
        delete g_unitTable[0];
        const bool horizontal = (c.digit - '0') % 2 == 0;
        MakeUnit(20, 20, c.mode, 10, c.digit + WriteFlt(1, horizontal ? 2 : 20, horizontal ? 20 : 2, kRed));
        CUnitWipe wipe(0, nullptr);
        ASSERT_EQ(wipe.Kind(), 1) << c.digit;
        Clear();
        wipe.DrawFrame(3, surface.get());
        EXPECT_EQ(c.across ? Row(20, 10) : Column(20, 10), c.line) << c.digit;
        // the other way the light spans the unit
        EXPECT_EQ(c.across ? Column(20, c.line.find('R')) : Row(20, int(c.line.find('R'))), std::string(20, 'R'))
            << c.digit;
    }
}

TEST_F(UnitWipeTest, LightFramesAreCutToNarrowUnitsOnly) {
    const std::string light = "4" + WriteFlt(1, 64, 4, kRed);
    MakeUnit(40, 4, PM_SWEEP_RIGHTWARD, 25, light);
    CUnitWipe narrow(0, nullptr);
    narrow.DrawFrame(0, surface.get());
    EXPECT_EQ(Row(40), std::string(40, 'R'));  // resampled to 40 wide

    Clear();
    delete g_unitTable[0];
    MakeUnit(200, 4, PM_SWEEP_RIGHTWARD, 25, light);
    CUnitWipe wide(0, nullptr);
    wide.DrawFrame(0, surface.get());
    EXPECT_EQ(Row(200), std::string(64, 'R') + std::string(136, 'W'));
}

TEST_F(UnitWipeTest, ALightFileThatLiesIsRefused) {
    // the header claims more frames than the file holds
    MakeUnit(40, 4, PM_LIGHTNING_RIGHTWARD, 25, "0" + WriteFlt(1, 8, 4, kRed, 1000));
    CUnitWipe wipe(0, nullptr);
    EXPECT_EQ(wipe.Kind(), -1);
    wipe.DrawFrame(30, surface.get());
    EXPECT_EQ(Row(40), std::string(40, '.'));
    int x, y, w, h;
    EXPECT_EQ(wipe.GetRect(&x, &y, &w, &h), 0);
}

TEST_F(UnitWipeTest, TwoLevelMaskShowsBlackFirstAndWhiteLast) {
    MakeUnit(20, 4, 0, 10, WriteHalfMask(20, 4));
    CUnitWipe wipe(0, nullptr);
    ASSERT_EQ(wipe.Kind(), 2);
    for (int r : {0, 5, 8}) {
        Clear();
        wipe.DrawFrame(r, surface.get());
        EXPECT_EQ(Row(20), std::string(10, 'W') + std::string(10, '.')) << r;
    }
    Clear();
    wipe.DrawFrame(9, surface.get());
    EXPECT_EQ(Row(20), std::string(20, 'W'));
    EXPECT_EQ(CUnitWipe::MaskGrey(0xFF000000u), 0);
    EXPECT_EQ(CUnitWipe::MaskGrey(0xFF0A14FFu), 17);  // 0.7 x green 20 + 0.3 x red 10; blue unused
}

// Ten grey levels, two columns each: the soft band covers K frames' worth of levels, K = 1
// for D of 5 or less and 5 above.
TEST_F(UnitWipeTest, MaskBandsForShortAndLongerWipes) {
    const std::string mask = WriteMask(20, 2, [](int x) { return x / 2 * 25; });
    const struct {
        int D;
        std::string row;  // at r = 0: level 0 whole, the band faint, the rest empty
    } cases[] = {
        {5, "WW??" + std::string(16, '.')},                      // low 0, high level 50
        {6, "WW" + std::string(14, '?') + std::string(4, '.')},  // low 0, high level 200
    };
    for (const auto& c : cases) {
        delete g_unitTable[0];
        MakeUnit(20, 2, 0, c.D, mask);
        CUnitWipe wipe(0, nullptr);
        ASSERT_EQ(wipe.Kind(), 2);
        Clear();
        wipe.DrawFrame(0, surface.get());
        EXPECT_EQ(Row(20), c.row) << c.D;
        // fainter the further into the band
        if (c.D == 6) {
            EXPECT_GT(At(2, 0) >> 24, At(14, 0) >> 24);
            EXPECT_GT(At(14, 0) >> 24, 0u);
        }
        Clear();
        wipe.DrawFrame(c.D - 1, surface.get());
        EXPECT_EQ(Row(20), std::string(20, 'W')) << c.D;
    }
}

TEST_F(UnitWipeTest, ComposedWipesAccumulateInOrder) {
    MakeUnit(20, 2, PM_WIPE_RIGHTWARD, 20);
    CUnitWipe wipe(0, nullptr);
    // asked out of order: only the strip of frame 10 on an empty frame
    wipe.DrawFrame(10, surface.get());
    EXPECT_EQ(Row(20), std::string(10, '.') + "WW" + std::string(8, '.'));

    delete g_unitTable[0];
    MakeUnit(20, 2, PM_WIPE_LEFTWARD, 10);
    CUnitWipe leftward(0, nullptr);
    for (int r = 0; r < 10; ++r) {
        Clear();
        leftward.DrawFrame(r, surface.get());
    }
    EXPECT_EQ(Row(20), std::string(20, 'W'));  // up to the right edge at the last frame
    Clear();
    leftward.DrawFrame(9, surface.get());  // the same frame again: the same picture
    EXPECT_EQ(Row(20), std::string(20, 'W'));

    // before the start nothing; a plain mode of 1000 shows the unit at every frame
    Clear();
    leftward.DrawFrame(-1, surface.get());
    EXPECT_EQ(Row(20), std::string(20, '.'));
    for (int mode : {1000, 1010, 1500}) {
        delete g_unitTable[0];
        MakeUnit(20, 2, mode, 10);
        g_unitTable[0]->m_startFrame = 3;
        CUnitWipe plain(0, nullptr);
        for (int frame : {-5, 0, 3, 8, 40}) {
            Clear();
            plain.DrawFrame(frame, surface.get());
            EXPECT_EQ(Row(20), std::string(20, 'W')) << mode << " " << frame;
        }
    }
}

TEST_F(UnitWipeTest, IncrementalWipesDrawOnlyTheirNewStrips) {
    MakeUnit(20, 2, PM_WIPE_RIGHTWARD, 10);
    CUnitWipe wipe(0, surface.get());
    wipe.DrawFrame(5, nullptr);  // started in the middle
    EXPECT_EQ(Row(20), std::string(10, '.') + "WWW" + std::string(7, '.'));
    wipe.DrawFrame(6, nullptr);
    EXPECT_EQ(Row(20), std::string(10, '.') + "WWWWW" + std::string(5, '.'));
    wipe.DrawFrame(10, nullptr);  // past the end: nothing more
    EXPECT_EQ(Row(20), std::string(10, '.') + "WWWWW" + std::string(5, '.'));
}

TEST_F(UnitWipeTest, IncrementalFadeAndSlideComposeOverTheCapturedBackground) {
    // a red background under the unit before the wipe starts
    std::fill(pixels.begin(), pixels.end(), kRed);
    MakeUnit(10, 10, PM_WIPE_FADE, 5, "", 0xFF0000FFu);
    CUnitWipe fade(0, surface.get());
    fade.DrawFrame(0, nullptr);
    EXPECT_EQ(At(0, 0), kRed);  // k = 0: the background alone
    fade.DrawFrame(2, nullptr);
    const uint32_t mid = At(0, 0);
    EXPECT_NE(mid, kRed);
    EXPECT_NE(mid, 0xFF0000FFu);
    fade.DrawFrame(4, nullptr);
    EXPECT_EQ(At(0, 0), 0xFF0000FFu);

    std::fill(pixels.begin(), pixels.end(), kRed);
    delete g_unitTable[0];
    MakeUnit(10, 10, PM_WIPE_SLIDE_DOWN, 5, "", kWhite);
    CUnitWipe slide(0, surface.get());
    slide.DrawFrame(1, nullptr);  // it comes down from the top edge: 2 rows in (10 x 1 / 5)
    EXPECT_EQ(At(0, 1), kWhite);
    EXPECT_EQ(At(0, 2), kRed);
    EXPECT_EQ(At(0, -1), kRed);  // clipped to the unit
    slide.DrawFrame(4, nullptr);
    EXPECT_EQ(At(0, 0), kWhite);
    EXPECT_EQ(At(0, 9), kWhite);
}

// The card plays the slides incrementally, the preview and the renderer composed: both show
// the same picture at every frame, the vertical slides included.
TEST_F(UnitWipeTest, SlidesOnTheCardShowWhatTheComposedFormShows) {
    const int D = 6, w = 8, h = 12;
    for (int mode : {PM_WIPE_SLIDE_DOWN, PM_WIPE_SLIDE_UP, PM_WIPE_FROM_RIGHT, PM_WIPE_FROM_LEFT}) {
        delete g_unitTable[0];
        CTitleUnit* u = MakeUnit(w, h, mode, D, "", kWhite);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) u->m_pieceImage[0][y * w + x] = 0xFF000000u | uint32_t(y << 8 | x);
        std::vector<uint32_t> cardPixels(kW * kH, 0);
        CRasterSurface card(cardPixels.data(), kW, kH, 0);
        CUnitWipe onCard(0, &card);
        CUnitWipe composed(0, nullptr);
        for (int r = 0; r < D; ++r) {
            onCard.DrawFrame(r, nullptr);
            Clear();
            composed.DrawFrame(r, surface.get());
            EXPECT_TRUE(cardPixels == pixels) << mode << " frame " << r;
        }
    }
    // halfway down: the unit's lower rows at the top of its rectangle
    Clear();
    delete g_unitTable[0];
    MakeUnit(w, h, PM_WIPE_SLIDE_DOWN, D, "", kWhite)->m_pieceImage[0][(h - 1) * w] = kRed;
    CUnitWipe down(0, surface.get());
    down.DrawFrame(3, nullptr);
    EXPECT_EQ(Column(h), "WWWWWR......");
}

}  // namespace

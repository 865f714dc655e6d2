// The play engine's loop control, geometry of the title model and frame composition order.
#include <cstring>

#include "card_fixture.h"
#include "common/dib_canvas.h"
#include "model/title_unit.h"
#include "platform/win/gdi.h"
#include "render/glyph_effects.h"
#include "render/play_clock.h"
#include "render/render_surfaces.h"

namespace {

using cgtest::CardTest;

// Appends at g_unitCount, so the order of calls fixes each unit's table index. The rectangle's
// right and bottom edges are inclusive, as the metrics below show.
CTitleUnit* AddUnit(int screen, int item, int left, int top, int right, int bottom) {
    CTitleUnit* u = new CTitleUnit(nullptr, RECT{left, top, right, bottom});
    u->m_screen = screen;
    u->m_item = item;
    u->m_rect = RECT{left, top, right, bottom};
    g_unitTable[g_unitCount++] = u;
    return u;
}

// Two red characters on screen 0, laid out and rendered through g_glyphDC.
CTitleUnit* NewRedWord() {
    // The unit is not put in g_unitTable: the caller finishes its play settings first and then
    // appends it. g_glyphDC must already be set.
    CTitleUnit* u = new CTitleUnit(nullptr, nullptr, 300, 100, 363, 163);
    std::strcpy(u->m_text, "国国");
    u->m_horizontal = 1;
    u->m_screen = 0;
    u->m_fill[0].colour = 0xFFFF0000u;
    u->m_effectFlags = CEffectFlags::kFace;
    // Layout comes after the text, direction, fill and flags, and before the render that draws
    // from them.
    u->Relayout();
    u->Render(3);
    return u;
}

// A one-frame table at a drawing depth.
void SetDepth(CTitleUnit* u, int depth) {
    // Drops any earlier table first, so the call can be repeated on one unit. The new record is
    // zeroed apart from its layer.
    delete[] u->m_frameTable;
    u->m_frameTable = new KeyFrameRecord[1]();
    u->m_frameTable[0].layer = depth;
    u->m_effectLength = 1;
    u->m_startFrame = 0;
}

TEST_F(CardTest, EscapeStopsOnceAndIsTakenOnce) {
    g_playStop = 0;
    EXPECT_EQ(engine.PumpMessages(), 0);
    EXPECT_EQ(g_playStop, 0);
    PressEscape();
    EXPECT_EQ(engine.PumpMessages(), VK_ESCAPE);
    EXPECT_EQ(g_playStop, 1);
    EXPECT_EQ(g_previewStop, 1);
    // a key held down went down once
    g_playStop = 0;
    // The flag was cleared by hand while the key is still down. The second pump reports nothing,
    // yet the latch from the first press still waits for TakeEscape.
    EXPECT_EQ(engine.PumpMessages(), 0);
    EXPECT_EQ(g_playStop, 0);
    EXPECT_EQ(engine.TakeEscape(), 1);
    // Taking the escape clears the latch, so one press is answered once.
    EXPECT_EQ(engine.TakeEscape(), 0);
    ReleaseEscape();

    // a wait of 0 pumps once; one of -9999 not at all
    PressEscape();
    engine.WaitCentiseconds(-9999);
    // The key is already down, so a latch still at 0 shows that no pump ran.
    EXPECT_EQ(g_escLatch, 0);
    engine.WaitCentiseconds(0);
    EXPECT_EQ(engine.TakeEscape(), 1);
    ReleaseEscape();
}

TEST_F(CardTest, WaitRunsOnThePlayClock) {
    cgtest::UseSystemClock();
    SYSTEMTIME start;
    GetPlayClockTime(&start);
    engine.WaitCentiseconds(3);
    EXPECT_GE(engine.ElapsedCentiseconds(start), 3);
    // a step of the system clock does not touch it
    SYSTEMTIME local;
    GetLocalTime(&local);
    // The modulo keeps the hour within 0 to 23: 21 becomes 2 on the same date.
    local.wHour = WORD((local.wHour + 5) % 24);
    SetLocalTime(&local);
    EXPECT_LT(engine.ElapsedCentiseconds(start), 100);
}

TEST_F(CardTest, SpeedFromLength) {
    // Pairs of length and expected speed. They fit a whole division by ten held at 9: 25 gives 2,
    // 99 gives 9, and 5000 also gives 9.
    const int cases[][2] = {{0, 0}, {9, 0}, {25, 2}, {99, 9}, {100, 9}, {5000, 9}};
    for (const auto& c : cases) EXPECT_EQ(engine.SpeedFromLength(c[0]), c[1]) << c[0];
}

TEST_F(CardTest, CrawlAndRollMetrics) {
    g_screenTable[0].kind = SK_CRAWL;
    AddUnit(0, 0, 300, 500, 399, 539);  // 100 pixels wide
    AddUnit(0, 0, 10, 10, 40, 40)->m_kind = UK_STATION_LOGO;  // overlays do not count
    int w = 0, h = 0, step = 0, start = 0;
    // At speed 0 the step is 12, and (720 + 100 + 50) / 12 = 72.5 is cut to 72 frames.
    EXPECT_EQ(engine.GetCrawlMetrics(0, 0, &w, &h, &step, &start), 72);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 40);
    EXPECT_EQ(step, 12);
    // 720 - 300: the shift that takes the unit's left edge from 300 to 720.
    EXPECT_EQ(start, 420);
    g_screenTable[0].crawl.items[0].speed = 7;
    EXPECT_EQ(engine.GetCrawlMetrics(0, 0, &w, &h, &step, &start), (720 + 100 + 50) / 2);
    EXPECT_EQ(step, 2);
    // Item 1 has no units, so there are no frames to play.
    EXPECT_EQ(engine.GetCrawlMetrics(0, 1, &w, &h, &step, &start), 0);

    g_screenTable[1].kind = SK_ROLL;
    g_screenTable[1].wipeOutLength = 1;  // the roll's speed
    AddUnit(1, 0, 0, 900, 100, 1000);
    AddUnit(1, 3, 0, 0, 100, 50);
    // The height spans both units although their items differ: rows 0 to 1000 inclusive make 1001.
    // Then (576 + 1001) / 8 = 197.1 is cut to 197 frames.
    EXPECT_EQ(engine.GetRollMetrics(1, &h, &step), 197);
    EXPECT_EQ(h, 1001);
    EXPECT_EQ(step, 8);
    EXPECT_EQ(engine.GetRollMetrics(2, &h, &step), 0);
}

TEST_F(CardTest, ItemCountsAndBounds) {
    // A screen without units still counts as one item.
    EXPECT_EQ(engine.GetItemCount(0), 1);
    AddUnit(0, 4, 0, 0, 1, 1)->m_tag = 3;
    EXPECT_EQ(engine.GetItemCount(0), 1);  // tagged units only
    AddUnit(0, 2, 50, 60, 70, 80);
    // The count is the highest item index plus one, not the number of items that have units: item
    // 1 is empty here.
    EXPECT_EQ(engine.GetItemCount(0), 3);
    int rect[4] = {9, 9, 9, 9};
    EXPECT_FALSE(engine.GetItemBounds(0, 1, rect));
    // A failed lookup leaves the caller's rectangle untouched.
    EXPECT_EQ(rect[0], 9);
    EXPECT_TRUE(engine.GetItemBounds(0, 2, rect));
    EXPECT_EQ(rect[2], 70);

    int l, t, r, b;
    // With nothing to measure, the bounds come back inverted, left 719 above right 0, so a caller
    // can tell an empty screen by left > right.
    engine.GetScreenBounds(5, &l, &t, &r, &b);  // nothing at all
    EXPECT_EQ(l, 719);
    EXPECT_EQ(t, 575);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(b, 0);
    AddUnit(6, 0, -20, 100, 800, 200);
    engine.GetScreenBounds(6, &l, &t, &r, &b);
    // The unit runs from -20 to 800, and the result is clipped to columns 0 to 719.
    EXPECT_EQ(l, 0);
    EXPECT_EQ(r, 719);
    // A background colour makes the whole screen count, so rows 100 to 200 grow to 0 to 575.
    g_screenTable[6].background.colour = 0xFF000001u;
    engine.GetScreenBounds(6, &l, &t, &r, &b);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(b, 575);

    // Item 2 covers rows 60 to 80. The clock's rows 65 to 75 fall inside them and the logo's 200
    // to 240 do not. Neither overlay shares a column with the item.
    AddUnit(0, 0, 0, 65, 40, 75)->m_kind = UK_ROUND_CLOCK;
    AddUnit(0, 0, 0, 200, 40, 240)->m_kind = UK_CORNER_LOGO;
    int hits[4];
    engine.GetOverlayBandHits(0, 2, hits);
    EXPECT_EQ(hits[0], 0);
    EXPECT_EQ(hits[1], 0);
    EXPECT_EQ(hits[2], 1);
    EXPECT_EQ(hits[3], 0);
    EXPECT_EQ(engine.CountPlayScreens(2, 0), 6 + 1 - 2 + 1);
}

TEST_F(CardTest, DepthSortIsASelectionSortAndTheOrderComesBack) {
    CTitleUnit* a = AddUnit(0, 0, 0, 0, 9, 9);
    CTitleUnit* b = AddUnit(0, 0, 0, 0, 9, 9);
    CTitleUnit* c = AddUnit(0, 0, 0, 0, 9, 9);
    SetDepth(a, 2);
    SetDepth(b, 2);
    SetDepth(c, 1);
    engine.SaveUnitOrder();
    engine.SortUnitsByDepth(0);
    EXPECT_EQ(g_unitTable[0], c);
    // The depths are 2, 2, 1. The sort swaps c with a, which leaves c, b, a; a stable sort would
    // give c, a, b.
    EXPECT_EQ(g_unitTable[1], b);
    EXPECT_EQ(g_unitTable[2], a);
    engine.SortUnitsByDepth(0);  // in order already: unchanged
    EXPECT_EQ(g_unitTable[1], b);
    engine.RestoreUnitOrder();
    EXPECT_EQ(g_unitTable[0], a);
    EXPECT_EQ(g_unitTable[2], c);
    for (CTitleUnit* u : {a, b, c}) u->EndAnimation();
}

// An effect file that is not there plays the unit without its effect, this time only.
TEST_F(CardTest, MissingEffectFileIsSkippedForThePlayOnly) {
    g_screenTable[0].kind = SK_TITLE;
    CTitleUnit* u = AddUnit(0, 0, 10, 10, 50, 50);
    u->m_playMode = PM_LIGHTNING_RIGHTWARD;
    std::strcpy(u->m_effectFile, "0C:\\nowhere\\unitxd01.FLT");
    engine.PrepareUnitSources(0, 0);
    EXPECT_EQ(u->m_playMode, PM_NONE);
    EXPECT_EQ(u->m_effectFile[0], 0);
    // The release puts back both the mode and the file name that the preparation cleared, so the
    // two calls must be paired.
    engine.ReleaseUnitSources(0, 0);
    EXPECT_EQ(u->m_playMode, PM_LIGHTNING_RIGHTWARD);
    EXPECT_STREQ(u->m_effectFile, "0C:\\nowhere\\unitxd01.FLT");
}

TEST_F(CardTest, CompositionDrawsTheBackgroundUnderEachFrame) {
    g_screenTable[0].kind = SK_TITLE;
    g_screenTable[0].background.fillKind = 0;
    g_screenTable[0].background.colour = 0xFF204060u;
    g_screenTable[0].background.alphaMode = 0;
    g_screenTable[0].background.alphaValue = 255;
    ASSERT_TRUE(engine.BeginComposition(0));
    // The return value is the index of the surface that holds the frame; later tests read their
    // pixels through it.
    EXPECT_EQ(engine.ComposeFrame(0, 0, 0), 0);
    EXPECT_EQ(g_renderSurface[0]->m_pixels[1000], 0xFF204060u);
    EXPECT_EQ(g_renderSurface[1]->m_pixels[1000], 0u);  // the frame before the first
    EXPECT_EQ(engine.ComposeFrame(0, 1, 1), 1);
    EXPECT_EQ(g_renderSurface[1]->m_pixels[1000], 0xFF204060u);
    engine.EndComposition(0);
    // The surfaces go with the composition, so pixels must be read before this call.
    EXPECT_EQ(g_renderSurface[0], nullptr);
}

// Units that move by their key frames are drawn at each frame's place over the background.
TEST_F(CardTest, CompositionDrawsMovingUnitsAtTheirFramePlaces) {
    g_screenTable[0].kind = SK_TITLE;
    g_screenTable[0].wipeInKind = SW_LIVE;
    g_screenTable[0].wipeInLength = 11;
    HDC dc = CreateCompatibleDC(nullptr);
    g_glyphDC = dc;
    CTitleUnit* u = NewRedWord();
    ASSERT_GT(u->m_pieceCount, 0);
    // Both key frames start from the unit's laid-out place; only the first is then moved, so the
    // motion ends at rest.
    u->InitKeyFrame(&u->m_keyFrames[0]);
    u->InitKeyFrame(&u->m_keyFrames[1]);
    u->m_keyFrames[0].x = int16_t(u->m_keyFrames[0].x - 200);  // from 200 pixels to the left
    u->m_keyFrameCount = 2;
    // Eleven frames run from 0 to 10, so frame 10 lands on the second key frame.
    u->m_effectLength = 11;
    u->m_playMode = PM_STATIC;
    g_unitTable[g_unitCount++] = u;
    ASSERT_TRUE(engine.BeginComposition(0));
    ASSERT_NE(u->m_frameTable, nullptr);
    // red pixels over the unit's columns, shifted by dx
    const int left = u->m_rect.left, right = u->m_rect.right;
    // A unit narrower than the 200-pixel shift keeps the two counted column ranges apart;
    // otherwise red from one place would be counted in the other.
    ASSERT_LT(right - left, 200);
    auto redIn = [&](int s, int dx) {
        int n = 0;
        for (int y = 0; y < 576; ++y)
            for (int x = left + dx; x <= right + dx; ++x)
                n += (g_renderSurface[s]->m_pixels[y * 720 + x] & 0xFFFFFFu) == 0xFF0000u;
        return n;
    };
    int s = engine.ComposeFrame(0, 0, 0);
    EXPECT_GT(redIn(s, -200), 100);
    EXPECT_EQ(redIn(s, 0), 0);
    s = engine.ComposeFrame(0, 10, 1);
    EXPECT_EQ(redIn(s, -200), 0);
    EXPECT_GT(redIn(s, 0), 100);
    engine.EndComposition(0);
    EXPECT_EQ(u->m_frameTable, nullptr);
    // Cleared before the DC is deleted, so the global does not keep a dead handle.
    g_glyphDC = nullptr;
    DeleteDC(dc);
}

// A unit with a generated effect plays from its animation source, which goes with it.
TEST_F(CardTest, CompositionPlaysAnimationSources) {
    g_screenTable[0].kind = SK_TITLE;
    g_screenTable[0].wipeInKind = SW_LIVE;
    g_screenTable[0].wipeInLength = 10;
    HDC dc = CreateCompatibleDC(nullptr);
    g_glyphDC = dc;
    CTitleUnit* u = NewRedWord();
    u->m_playMode = PM_WAVE;
    u->m_effectLength = 10;
    g_unitTable[g_unitCount++] = u;
    ASSERT_TRUE(engine.BeginComposition(0));
    // Sources are indexed like g_unitTable; this unit was the first one added.
    ASSERT_NE(g_unitAniSources[0], nullptr);
    const int s = engine.ComposeFrame(0, 5, 0);
    int lit = 0;
    // Counts pixels whose alpha byte is not zero, whatever their colour.
    for (int i = 0; i < 720 * 576; ++i) lit += (g_renderSurface[s]->m_pixels[i] >> 24) != 0;
    EXPECT_GT(lit, 100);
    engine.EndComposition(0);
    EXPECT_EQ(g_unitAniSources[0], nullptr);
    g_glyphDC = nullptr;
    DeleteDC(dc);
}

// A tall image goes to the title window a frame's height at a time, without a box between.
TEST_F(CardTest, ImageStripsGoToTheTitleWindow) {
    DibCanvas window(720, 576);
    g_titleDC = window.dc;
    // 1200 rows make strips of 576, 576 and 48.
    std::vector<uint32_t> image(720 * 1200, 0xFF0000FFu);
    std::fill(image.begin() + 1152 * 720, image.end(), 0xFFFF0000u);  // the last strip's rows
    cgtest::ClearMessageBoxes();
    engine.ShowImageStrips(image.data(), 720, 1200, 0);
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
    EXPECT_EQ(window.At(5, 5) & 0xFFFFFFu, 0xFF0000u);  // the last strip at the top
    // The last strip covers only rows 0 to 47, so row 100 still shows blue from the strip before.
    EXPECT_EQ(window.At(5, 100) & 0xFFFFFFu, 0x0000FFu);
    g_titleDC = nullptr;
}

}  // namespace

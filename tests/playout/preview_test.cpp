// Previews on the frame canvas, shown in the preview window on the null display: screen
// wipe-ins and wipe-outs step by step, lyric lines and their manual timing, person captions,
// the PC preview's run over the project, and the screen images for export and thumbnails.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "card_fixture.h"
#include "model/title_unit.h"
#include "platform/win/paths.h"
#include "playout/output_sink.h"
#include "playout/preview_window.h"
#include "playout/title_window_link.h"
#include "render/frame_canvas.h"
#include "render/play_clock.h"

namespace {

constexpr int W = 720, H = 576;

// A unit whose one piece is w x h pixels of colour(x, y) (piece coordinates).
template <typename Colour>
CTitleUnit* AddPictureUnit(int screen, int item, int left, int top, int w, int h, Colour colour, int tag = 0) {
    CTitleUnit* u = new CTitleUnit(nullptr, RECT{left, top, left + w - 1, top + h - 1});
    u->m_screen = screen;
    u->m_item = item;
    u->m_tag = tag;
    u->m_rect = RECT{left, top, left + w - 1, top + h - 1};
    u->m_pieceCount = 1;
    u->m_pieceImage[0] = new uint32_t[size_t(w) * h];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) u->m_pieceImage[0][y * w + x] = colour(x, y);
    u->m_pieceWidth[0] = w;
    u->m_pieceHeight[0] = h;
    u->m_pieceX[0] = u->m_pieceY[0] = 0;
    g_unitTable[g_unitCount++] = u;
    return u;
}

uint32_t Gradient(int x, int y) { return 0xFF000000u | uint32_t(x * 7 + y * 131 + 1) << 2; }

void WriteMaskTga(const std::string& path, int w, int h) {
    std::ofstream out(path, std::ios::binary);
    uint8_t header[18] = {0, 0, 2};
    header[12] = uint8_t(w);
    header[13] = uint8_t(w >> 8);
    header[14] = uint8_t(h);
    header[15] = uint8_t(h >> 8);
    header[16] = 24;
    out.write(reinterpret_cast<char*>(header), 18);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t g = uint8_t(x * 255 / (w - 1));
            const uint8_t px[3] = {g, g, g};
            out.write(reinterpret_cast<const char*>(px), 3);
        }
}

// The second output device standing in for the window: the canvas presents every step to it,
// and it notes the first lit column of one row of each frame.
struct FrameSpy : CAltOutputDevice {
    explicit FrameSpy(int watchedRow) : row(watchedRow) {
        g_altDevice = this;
        g_frameCanvas->SetDeviceOutput(1);
    }
    ~FrameSpy() override {
        g_altDevice = nullptr;
        if (g_frameCanvas) g_frameCanvas->SetDeviceOutput(0);
    }
    void ShowFrame(const uint32_t* pixels, int width, int, int, int, int, int) override {
        int first = -1;
        for (int x = 0; x < width && first < 0; ++x)
            if (pixels[size_t(row) * width + x] >> 24) first = x;
        firstLit.push_back(first);
    }
    int row;
    std::vector<int> firstLit;
};

class PreviewTest : public cgtest::CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        ASSERT_TRUE(window.Create("preview"));
        canvas = window.Canvas();
        g_previewBusy = 0;
        g_lyricLineRecord = LyricLineRecord{};
        engine.ClearPersonCaptionFlags(0);
    }
    void TearDown() override {
        engine.FreeScreenImage();
        window.Destroy();
        g_titleWindowLink = TitleWindowLink{};
        CardTest::TearDown();
    }
    ScreenRecord& Screen(int index, int kind, int wipeIn, int inLength, int wipeOut = SW_CUT, int outLength = 10) {
        ScreenRecord& r = g_screenTable[index];
        std::memset(&r, 0, sizeof r);
        r.kind = kind;
        r.wipeInKind = wipeIn;
        r.wipeInLength = inLength;
        r.wipeOutKind = wipeOut;
        r.wipeOutLength = outLength;
        return r;
    }
    void FullFrame() { g_playRectX = 0, g_playRectY = 0, g_playRectWidth = W, g_playRectHeight = H; }
    // The client pixel of the preview window as the null display holds it (0x00RRGGBB).
    uint32_t Shown(int x, int y) {
        int ww = 0, wh = 0;
        const std::vector<uint32_t> pixels = cgtest::WindowPixels(window.Handle(), &ww, &wh);
        RECT wr;
        GetWindowRect(window.Handle(), &wr);
        POINT origin{0, 0};
        ClientToScreen(window.Handle(), &origin);
        return pixels[size_t(y + origin.y - wr.top) * ww + x + origin.x - wr.left];
    }
    bool PlaneHolds(const uint32_t* plane, uint32_t colour, int left, int top, int right, int bottom) {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (plane[y * W + x] != colour) return false;
        return true;
    }
    std::string MaskPath() {
        const std::string path = std::string(std::getenv("ZOLCG_SYSTEM_DIR")) + "/ramp.tga";
        WriteMaskTga(path, 64, 48);
        return WindowsNameForPath(path);
    }

    CPreviewWindow window;
    CFrameCanvas* canvas = nullptr;
};

// ---- wipe-ins ----

TEST_F(PreviewTest, SlideInStepsAndLastStepInPlace) {
    AddPictureUnit(0, 0, 0, 0, W, H, Gradient);
    Screen(0, SK_TITLE, SW_SLIDE_LEFT, 25);
    FullFrame();
    engine.AllocBlendImages(0);
    ASSERT_NE(g_screenImage, nullptr);
    EXPECT_EQ(g_screenImage[5 * W + 3], Gradient(3, 5));
    // step 0: the still's leftmost 28 columns at the right edge, the rest still empty
    engine.BlendStep(0, 0);
    for (int x : {0, 691}) EXPECT_EQ(g_blendWork[10 * W + x], 0u) << x;
    EXPECT_EQ(g_blendWork[10 * W + 692], Gradient(0, 10));
    EXPECT_EQ(g_blendWork[10 * W + 719], Gradient(27, 10));
    EXPECT_EQ(Shown(692, 10), Gradient(0, 10) & 0xFFFFFFu);
    engine.BlendStep(0, 24);
    EXPECT_EQ(std::memcmp(g_blendWork, g_screenImage, size_t(W) * H * 4), 0);
    // the last step keeps the picture in plane 0 as well
    EXPECT_EQ(std::memcmp(canvas->m_plane0, g_screenImage, size_t(W) * H * 4), 0);

    // every slide ends in place, also for lengths where W / L x L falls short of W
    for (int wipe : {SW_SLIDE_UP, SW_SLIDE_DOWN, SW_SLIDE_LEFT, SW_SLIDE_RIGHT})
        for (int L : {3, 7, 49, 98}) {
            Screen(0, SK_TITLE, wipe, L);
            engine.AllocBlendImages(0);
            engine.BlendStep(0, L - 1);
            EXPECT_EQ(std::memcmp(g_blendWork, g_screenImage, size_t(W) * H * 4), 0) << wipe << " " << L;
        }
    engine.FreeBlendImages();
    EXPECT_EQ(g_screenImage, nullptr);
    // no blend images: nothing drawn
    engine.BlendStep(0, 0);
}

TEST_F(PreviewTest, FadeInEndsAtFullAlphaAndCutIsOneStep) {
    AddPictureUnit(0, 0, 100, 100, 50, 50, [](int, int) { return 0xFF204080u; });
    Screen(0, SK_TITLE, SW_FADE, 10);
    FullFrame();
    engine.AllocBlendImages(0);
    engine.BlendStep(0, 0);  // the still at alpha 0 over no texture: its colour kept
    EXPECT_EQ(g_blendWork[120 * W + 120], 0x00204080u);
    EXPECT_EQ(g_blendWork[90 * W + 90], 0u);
    engine.BlendStep(0, 8);
    EXPECT_EQ(g_blendWork[120 * W + 120], 0xCC204080u);  // 8 x 255 / 10 = 204
    engine.BlendStep(0, 9);
    EXPECT_EQ(g_blendWork[120 * W + 120], 0xFF204080u);
    EXPECT_EQ(Shown(120, 120), 0x204080u);
    EXPECT_EQ(canvas->m_plane0[120 * W + 120], 0xFF204080u);

    {
        FrameSpy spy(120);
        canvas->Clear(0);
        engine.PreviewStaticScreen(0);
        EXPECT_EQ(spy.firstLit.size(), 10u);
        EXPECT_EQ(spy.firstLit.back(), 100);
        Screen(0, SK_TITLE, SW_CUT, 25);
        spy.firstLit.clear();
        engine.PreviewStaticScreen(0);
        EXPECT_EQ(spy.firstLit.size(), 1u);  // a cut is one step
    }
    engine.AllocBlendImages(0);
    g_playStop = 0;
    engine.BlendStep(0, 0);
    EXPECT_EQ(g_playStop, 1);
    EXPECT_EQ(canvas->m_plane0[120 * W + 120], 0xFF204080u);
    // the whole wipe-in leaves the still shown and frees its images
    canvas->Clear(0);
    engine.PreviewStaticScreen(0);
    EXPECT_EQ(g_screenImage, nullptr);
    EXPECT_EQ(g_blendWork, nullptr);
    EXPECT_EQ(Shown(120, 120), 0x204080u);
    EXPECT_EQ(Shown(90, 90), 0u);
}

TEST_F(PreviewTest, GreyMaskWipeInComesInByLevels) {
    AddPictureUnit(0, 0, 0, 0, W, H, [](int, int) { return 0xFF00FF00u; });
    ScreenRecord& r = Screen(0, SK_TITLE, SW_CUT, 10);
    std::strcpy(r.wipeInMask, MaskPath().c_str());
    FullFrame();
    engine.AllocBlendImages(0);
    engine.BlendStep(0, 0);
    ASSERT_NE(g_blendMask, nullptr);
    ASSERT_GT(g_blendLevelCount, 1);
    // dark columns come in first, bright ones last
    engine.BlendStep(0, 4);
    EXPECT_EQ(g_blendWork[100 * W + 0], 0xFF00FF00u);
    EXPECT_EQ(g_blendWork[100 * W + 719], 0u);
    engine.BlendStep(0, 9);
    EXPECT_TRUE(PlaneHolds(canvas->m_plane0, 0xFF00FF00u, 0, 0, W - 1, H - 1));
}

// ---- take-out and wipe-outs ----

TEST_F(PreviewTest, WipeOutFadeAndCut) {
    Screen(0, SK_TITLE, SW_CUT, 1, SW_FADE, 4);
    std::fill_n(canvas->m_plane1, W * H, 0u);
    canvas->m_plane1[10 * W + 10] = 0xFF112233u;
    const struct {
        int step;
        uint32_t pixel;
    } steps[] = {{0, 0xFF112233u}, {1, 0x7F112233u}, {2, 0x3F112233u}, {3, 0u}};
    for (const auto& s : steps) {
        engine.PreviewOutStep(0, s.step, 1);
        EXPECT_EQ(canvas->m_plane0[10 * W + 10], s.pixel) << s.step;
    }
    // one step of fade is the whole fade: nothing stays
    Screen(0, SK_TITLE, SW_CUT, 1, SW_FADE, 1);
    engine.PreviewOutStep(0, 0, 1);
    EXPECT_EQ(canvas->m_plane0[10 * W + 10], 0u);

    // a cut finishes at once; the take-out clears the on-air state
    Screen(0, SK_TITLE, SW_CUT, 1, SW_CUT, 10);
    canvas->Clear(0xFF445566u);
    EXPECT_EQ(engine.PreviewOutStep(0, 0, 1), 1);
    EXPECT_EQ(engine.PreviewOutStep(0, 0, 0), 0);
    canvas->Clear(0xFF445566u);
    g_onAirScreen = 0;
    g_outputCleared = 0;
    g_personCaptionShown[3] = 1;
    engine.PreviewTakeOut(0);
    EXPECT_EQ(g_onAirScreen, -1);
    EXPECT_EQ(g_outputCleared, 1);
    EXPECT_EQ(g_personCaptionShown[3], 0);
    EXPECT_EQ(Shown(5, 5), 0u);
    // already cleared: nothing more unless immediate
    canvas->Clear(0xFF445566u);
    engine.PreviewTakeOut(0);
    EXPECT_EQ(canvas->m_plane0[0], 0xFF445566u);
}

TEST_F(PreviewTest, SlideOutUncoversTheBackground) {
    Screen(0, SK_TITLE, SW_CUT, 1, SW_SLIDE_RIGHT, 10);
    for (int i = 0; i < W * H; ++i) canvas->m_plane1[i] = Gradient(i % W, i / W);
    canvas->Clear(0xFF777777u);
    engine.PreviewOutStep(0, 0, 1);  // 72 columns to the right
    EXPECT_EQ(canvas->m_plane0[3 * W + 72], Gradient(0, 3));
    EXPECT_EQ(canvas->m_plane0[3 * W + 71], 0u);
    engine.PreviewOutStep(0, 9, 1);
    EXPECT_TRUE(PlaneHolds(canvas->m_plane0, 0u, 0, 0, W - 1, H - 1));
}

TEST_F(PreviewTest, GreyMaskWipeOutRunsWholeEvenAsCut) {
    AddPictureUnit(0, 0, 0, 0, W, H, [](int, int) { return 0xFF0000FFu; });
    ScreenRecord& r = Screen(0, SK_TITLE, SW_CUT, 1, SW_CUT, 8);
    std::strcpy(r.wipeOutMask, MaskPath().c_str());
    canvas->Clear(0xFF0000FFu);
    engine.PreviewOutStep(0, 0, 1);
    engine.PreviewOutStep(0, 3, 1);
    EXPECT_EQ(canvas->m_plane0[50 * W + 0], 0xFF0000FFu);  // darkest leaves last
    EXPECT_EQ(canvas->m_plane0[50 * W + 719], 0u);
    canvas->Clear(0xFF0000FFu);
    engine.PreviewOutTransition(0);
    EXPECT_TRUE(PlaneHolds(canvas->m_plane0, 0u, 0, 0, W - 1, H - 1));
    // a mask that cannot be read leaves as a cut
    std::strcpy(r.wipeOutMask, "C:\\nowhere\\mask.tga");
    canvas->Clear(0xFF0000FFu);
    engine.PreviewOutTransition(0);
    EXPECT_TRUE(PlaneHolds(canvas->m_plane0, 0u, 0, 0, W - 1, H - 1));
}

TEST_F(PreviewTest, LineWipeOutDrawsTheEdgeBand) {
    ScreenRecord& r = Screen(0, SK_TITLE, SW_CUT, 1, 6, 48);
    r.outEdgeBand = 1;
    r.outEdgeColour = 0xFFFF0000u;
    canvas->Clear(0xFF00FF00u);
    std::vector<int> x1(kLineSpanEntries), y1(kLineSpanEntries), x2(kLineSpanEntries), y2(kLineSpanEntries);
    const int count = engine.GetLineSpans(0, 0, -1, x1.data(), y1.data(), x2.data(), y2.data());
    ASSERT_GT(count, 0);
    engine.PreviewOutStep(0, 0, 1);
    for (int k = 0; k < count; ++k) EXPECT_EQ(canvas->m_plane0[y1[k] * W + 300], 0u) << k;
    for (int k = count; k < count + 5; ++k) EXPECT_EQ(canvas->m_plane0[y1[k] * W + 300], 0xFFFF0000u) << k;
    EXPECT_EQ(canvas->m_plane0[y1[count + 5] * W + 300], 0xFF00FF00u);
}

// ---- lyric lines ----

class LyricPreview : public PreviewTest {
protected:
    ScreenRecord& Lyrics(int transition, int speed) {
        ScreenRecord& r = Screen(0, SK_LYRICS, 0, 0, transition, speed);
        g_currentScreen = 0;
        return r;
    }
    void TwoLines() {
        AddPictureUnit(0, 0, 200, 400, 100, 30, [](int, int) { return 0xFFFFFF00u; });
        AddPictureUnit(0, 1, 200, 450, 100, 30, [](int, int) { return 0xFF00FFFFu; });
    }
    int Key(int key) {
        cgtest::AdvanceClock(250);
        return engine.RecordLyricTiming(key);
    }
};

TEST_F(LyricPreview, TimingByKeys) {
    TwoLines();
    ScreenRecord& r = Lyrics(LT_CUT, 0);
    EXPECT_EQ(Key(0), 1);
    EXPECT_EQ(Key(32), 1);  // before the first line: ignored
    EXPECT_EQ(Key(13), 2);
    EXPECT_EQ(g_onAirLyricLine, 0);
    EXPECT_EQ(Shown(250, 410), 0xFFFF00u);
    EXPECT_EQ(Key(32), 1);
    EXPECT_EQ(Shown(250, 410), 0u);
    EXPECT_EQ(Key(13), 2);
    EXPECT_EQ(Key(32), 0);
    EXPECT_EQ(r.markCount, 4);
    EXPECT_EQ(std::vector<int>(r.lyricMarks, r.lyricMarks + 4), (std::vector<int>{0, -25, 50, -75}));

    EXPECT_EQ(Key(0), 1);
    EXPECT_EQ(r.markCount, 0);
    EXPECT_EQ(Key(13), 2);
    EXPECT_EQ(Key(13), 2);
    EXPECT_EQ(Key(13), 0);
    EXPECT_EQ(r.markCount, 3);
    EXPECT_EQ(std::vector<int>(r.lyricMarks, r.lyricMarks + 3), (std::vector<int>{0, 25, -50}));

    // Esc discards the run
    Key(0);
    Key(13);
    EXPECT_EQ(Key(27), 0);
    EXPECT_EQ(r.markCount, 0);
    // a full mark list ends the run with its marks kept
    Key(0);
    Key(13);
    g_lyricTimingCount = kLyricMarks;
    EXPECT_EQ(Key(32), 0);
    EXPECT_EQ(r.markCount, kLyricMarks);
    // only lyrics screens are timed, and only those with lines
    r.kind = SK_TITLE;
    EXPECT_EQ(Key(0), 0);
    cgtest::ResetTitleModel();
    Lyrics(LT_CUT, 0);
    EXPECT_EQ(Key(0), 0);
}

TEST_F(LyricPreview, LineComesInFromTheRightEdgeOverSpeedTwo) {
    TwoLines();
    Lyrics(LT_LEFT, 2);  // transition 1: in from the right, 75 steps
    FrameSpy spy(410);
    engine.PreviewLyricLineIn(0, 0);
    ASSERT_EQ(spy.firstLit.size(), 75u);
    // the box starts 30 pixels before the unit; the line enters at the right edge
    for (int s = 0; s < 5; ++s) EXPECT_EQ(spy.firstLit[size_t(s)], -1) << s;
    EXPECT_EQ(spy.firstLit[5], 720 - 550 * 5 / 75 + 30);
    EXPECT_EQ(spy.firstLit.back(), 200);
    canvas->SetDeviceOutput(0);
    EXPECT_EQ(canvas->m_plane0[410 * W + 250], 0xFFFFFF00u);
    EXPECT_EQ(g_lyricLineRecord.left, 170);
    EXPECT_EQ(g_lyricLineRecord.bottom, 439);
    // it leaves to the right and nothing of it stays
    engine.PreviewLyricLineOut(0, 0);
    EXPECT_TRUE(PlaneHolds(canvas->m_plane0, 0u, 0, 380, W - 1, 450));
    EXPECT_TRUE(g_lyricLineRecord.pixels.empty());
}

TEST_F(LyricPreview, BackgroundUnitsMakeCutsAndBadRecordsDrawNothing) {
    TwoLines();
    AddPictureUnit(0, 0, 0, 500, W, 20, [](int, int) { return 0xFF101010u; }, 99);
    Lyrics(LT_FADE, 0);
    // a fade would take 25 steps; with a lyric background the line is cut in at once
    PressEscape();
    engine.PreviewLyricLineIn(0, 1);
    ReleaseEscape();
    EXPECT_EQ(canvas->m_plane0[460 * W + 250], 0xFF00FFFFu);
    EXPECT_EQ(g_onAirLyricScreen, 0);
    EXPECT_EQ(g_onAirLyricLine, 1);
    // a record that no longer fits the frame is dropped without drawing
    g_lyricLineRecord.right = W + 10;
    canvas->Clear(0xFF222222u);
    engine.PreviewLyricLineOut(0, 1);
    EXPECT_TRUE(PlaneHolds(canvas->m_plane0, 0xFF222222u, 0, 0, W - 1, H - 1));
    EXPECT_TRUE(g_lyricLineRecord.pixels.empty());
    // the take-out of a lyric line goes through the record
    engine.PreviewLyricLineIn(0, 0);
    g_outputCleared = 0;
    engine.PreviewTakeOut(0);
    EXPECT_EQ(canvas->m_plane0[410 * W + 250], 0u);
    EXPECT_EQ(g_onAirLyricScreen, -1);
}

TEST_F(PreviewTest, PersonCaptionToggles) {
    AddPictureUnit(0, 0, 40, 40, 20, 10, [](int, int) { return 0xFFABCDEFu; }, 3);
    AddPictureUnit(1, 0, 80, 60, 10, 10, [](int, int) { return 0xFFABCDEFu; }, 3);
    MakeCard("32");
    g_outputMode = 1;
    engine.TogglePersonCaption(3);
    EXPECT_EQ(Card(45, 45), 0xFFABCDEFu);
    EXPECT_EQ(Card(85, 65), 0xFFABCDEFu);
    EXPECT_EQ(g_personCaptionShown[3], 1);
    engine.TogglePersonCaption(3);
    EXPECT_EQ(Card(45, 45), 0u);
    EXPECT_EQ(Card(85, 65), 0u);
    EXPECT_EQ(g_personCaptionShown[3], 0);
    // on the second device: the canvas
    g_outputMode = 2;
    engine.TogglePersonCaption(3);
    EXPECT_EQ(Shown(45, 45), 0xABCDEFu);
    engine.TogglePersonCaption(3);
    EXPECT_EQ(Shown(45, 45), 0u);
    g_outputMode = 0;
    EXPECT_EQ(engine.ClearPersonCaptionFlags(4), 4);
    EXPECT_EQ(engine.ClearPersonCaptionFlags(100), 0);
}

// ---- the PC preview ----

TEST_F(PreviewTest, OneStepShowsOnlyTheFirstItem) {
    AddPictureUnit(0, 0, 10, 10, 20, 20, [](int, int) { return 0xFF808000u; });
    AddPictureUnit(0, 1, 100, 10, 20, 20, [](int, int) { return 0xFF008080u; });
    Screen(0, SK_TITLE, SW_CUT, 5);
    int redraws = 0;
    static int* counter;
    counter = &redraws;
    g_titleWindowLink.redraw = [](int) { ++*counter; };
    engine.PreviewScreens(1);
    EXPECT_EQ(g_onAirScreen, 0);  // not taken out
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(g_previewBusy, 0);
    EXPECT_EQ(Shown(15, 15), 0x808000u);
    // the still is kept in plane 1 for the wipe-out
    EXPECT_EQ(canvas->m_plane1[15 * W + 15], 0xFF808000u);
    // a preview already running is not started again
    g_previewBusy = 1;
    g_onAirScreen = -1;
    engine.PreviewScreens(1);
    EXPECT_EQ(g_onAirScreen, -1);
}

TEST_F(PreviewTest, RunHoldsEachItemAndEndsOnTheCurrentScreen) {
    cgtest::UseSystemClock();
    AddPictureUnit(0, 0, 10, 10, 20, 20, [](int, int) { return 0xFF808000u; });
    AddPictureUnit(0, 1, 100, 10, 20, 20, [](int, int) { return 0xFF008080u; });
    AddPictureUnit(1, 0, 10, 300, 20, 20, [](int, int) { return 0xFF800080u; });
    Screen(0, SK_TITLE, SW_CUT, 5);
    Screen(1, SK_CRAWL, 0, 0);
    SYSTEMTIME start;
    GetPlayClockTime(&start);
    FrameSpy spy(15);
    engine.PreviewScreens(0);
    // item 0 in, held, out; item 1 the same; the crawl's step and its end; then the title
    // window shows the current item at rest again
    EXPECT_GE(engine.ElapsedCentiseconds(start), 200);
    // (the crawl's steps between them are the crawl preview's own)
    ASSERT_GE(spy.firstLit.size(), 7u);
    EXPECT_EQ(std::vector<int>(spy.firstLit.begin(), spy.firstLit.begin() + 4), (std::vector<int>{10, -1, 10, -1}));
    EXPECT_EQ(spy.firstLit.back(), 10);
    EXPECT_EQ(g_onAirScreen, -1);
    EXPECT_EQ(g_outputCleared, 1);
    EXPECT_EQ(canvas->m_plane0[15 * W + 105], 0u);
}

TEST_F(PreviewTest, EscapeEndsAfterTheHoldWithoutTakeOut) {
    cgtest::UseSystemClock();
    AddPictureUnit(0, 0, 10, 10, 20, 20, [](int, int) { return 0xFF808000u; });
    AddPictureUnit(0, 1, 100, 10, 20, 20, [](int, int) { return 0xFF008080u; });
    Screen(0, SK_TITLE, SW_CUT, 5);
    SYSTEMTIME start;
    PressEscape();
    GetPlayClockTime(&start);
    FrameSpy spy(15);
    engine.PreviewScreens(0);
    ReleaseEscape();
    // the item came in, its hold ran out, and the window was redrawn without a take-out
    EXPECT_GE(engine.ElapsedCentiseconds(start), 100);
    EXPECT_EQ(spy.firstLit, (std::vector<int>{10, 10}));
    EXPECT_EQ(g_onAirScreen, 0);
}

TEST_F(PreviewTest, KaraokeScreenIsPreviewedOnce) {
    cgtest::UseSystemClock();
    for (int item = 0; item < 5; ++item)
        AddPictureUnit(0, item, 10, 10 + item * 40, 20, 20, [](int, int) { return 0xFF808000u; });
    Screen(0, SK_KARAOKE, 1, 0);
    SYSTEMTIME start;
    GetPlayClockTime(&start);
    engine.PreviewScreens(0);
    // one hold for the whole screen, not one per line
    EXPECT_GE(engine.ElapsedCentiseconds(start), 100);
    EXPECT_LT(engine.ElapsedCentiseconds(start), 400);
    EXPECT_EQ(g_previewBusy, 0);
}

TEST_F(PreviewTest, CrawlItemsListed) {
    Screen(0, SK_CRAWL, 0, 0);
    for (int item : {4, 0, 499, 4}) AddPictureUnit(0, item, 0, 0, 2, 2, [](int, int) { return 1u; });
    AddPictureUnit(0, 700, 0, 0, 2, 2, [](int, int) { return 1u; });
    int items[500];
    ASSERT_EQ(engine.ListCrawlItems(0, 0, items), 3);
    EXPECT_EQ(std::vector<int>(items, items + 3), (std::vector<int>{0, 4, 499}));
    EXPECT_EQ(engine.ListCrawlItems(0, 1, items), 2);
    Screen(0, SK_TITLE, 0, 0);
    EXPECT_EQ(engine.ListCrawlItems(0, 0, items), 0);
}

// ---- screen images ----

TEST_F(PreviewTest, RollStripSizes) {
    ScreenRecord& r = Screen(0, SK_ROLL, 0, 0);
    r.rollLeft = 0;
    r.rollRight = W - 1;
    r.background.colour = 0xFF000040u;
    AddPictureUnit(0, 0, 100, 990, 50, 11, [](int, int) { return 0xFFFFFFFFu; });  // bottom 1,000
    const struct {
        int stop, height, top;
    } cases[] = {{480, 1728, 632}, {0, 2304, 576}};
    for (const auto& c : cases) {
        r.stopRow = c.stop;
        int x = -1, y = -1, w = 0, h = 0;
        uint32_t* image = engine.RenderScreenImage(0, 0, 0, &x, &y, &w, &h, 0);
        ASSERT_NE(image, nullptr) << c.stop;
        EXPECT_EQ(w, W);
        EXPECT_EQ(h, c.height) << c.stop;
        EXPECT_EQ(x, 0);
        EXPECT_EQ(image[size_t(c.top + 990) * W + 100], 0xFFFFFFFFu);
        EXPECT_EQ(image[size_t(c.top + 989) * W + 100], 0xFF000040u);
    }
    // a roll without rendered units has no image
    g_unitTable[0]->FreeComposedImage();
    delete[] g_unitTable[0]->m_pieceImage[0];
    g_unitTable[0]->m_pieceImage[0] = nullptr;
    EXPECT_EQ(engine.RenderScreenImage(0, 0, 0, nullptr, nullptr, nullptr, nullptr, 0), nullptr);
}

TEST_F(PreviewTest, StillsFlippedResampledAndByKind) {
    AddPictureUnit(0, 0, 0, 0, W, H, Gradient);
    Screen(0, SK_TITLE, SW_CUT, 1);
    int x, y, w, h;
    const uint32_t* image = engine.RenderScreenImage(0, 0, 1, &x, &y, &w, &h, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image[0], Gradient(0, 575));
    EXPECT_EQ(image[size_t(575) * W + 9], Gradient(9, 0));

    // thumbnails: resampled; at frame size drawn straight into the caller's buffer
    std::vector<uint32_t> small(180 * 144, 7);
    engine.RenderScreenStill(0, 0, 0, small.data(), 180, 144);
    EXPECT_EQ(small[0], Gradient(0, 0));
    EXPECT_EQ(small[1 * 180 + 1], Gradient(4, 4));
    std::vector<uint32_t> full(W * H, 7);
    engine.RenderScreenStill(0, 0, 1, full.data(), W, H);
    EXPECT_EQ(full[0], Gradient(0, 575));

    // the title still is for title screens only
    std::vector<uint32_t> still(W * H, 7);
    int sx = -1;
    Screen(0, SK_ANIMATION, SW_CUT, 1);
    engine.RenderTitleStill(still.data(), 0, 0, &sx, nullptr, nullptr, nullptr);
    EXPECT_EQ(still[0], 7u);
    EXPECT_EQ(sx, -1);
    Screen(0, SK_TITLE, SW_CUT, 1);
    engine.RenderTitleStill(still.data(), 0, 0, &sx, nullptr, nullptr, nullptr);
    EXPECT_EQ(still[W + 1], Gradient(1, 1));
    EXPECT_EQ(sx, 0);
    // karaoke and sports screens have no export image
    Screen(0, SK_KARAOKE, 0, 0);
    EXPECT_EQ(engine.RenderScreenImage(0, 0, 0, &x, &y, &w, &h, 0), nullptr);
    EXPECT_EQ(g_screenImage, nullptr);
}

}  // namespace

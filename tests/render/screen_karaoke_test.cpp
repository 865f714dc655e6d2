// Karaoke screens: the per-frame records of one and two singers, the lit columns, the cue
// pictures and their count-down, and songs longer than the old frame table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <unistd.h>

#include "common/model_reset.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/paths.h"
#include "render/screen_renderer.h"
#include "screen_test_units.h"

namespace fs = std::filesystem;

namespace {

constexpr int W = 720, H = 576;
constexpr uint32_t kPlain = 0xFFFFFFFFu, kSung = 0xFF0000FFu;
const uint32_t kCueColours[8] = {0, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FEu, 0xFF808000u,
                                 0xFF008080u, 0xFFFF00FFu, 0xFF00FFFFu};

// A 24-bit picture of one colour.
void WriteBmp(const fs::path& path, int w, int h, uint32_t colour) {
    const int row = (w * 3 + 3) / 4 * 4;
    std::vector<uint8_t> b(54 + size_t(row) * h, 0);
    auto u32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    u32(2, uint32_t(b.size()));
    u32(10, 54);
    u32(14, 40);
    u32(18, uint32_t(w));
    u32(22, uint32_t(h));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &b[54 + size_t(y) * row + x * 3];
            p[0] = uint8_t(colour);
            p[1] = uint8_t(colour >> 8);
            p[2] = uint8_t(colour >> 16);
        }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                std::streamsize(b.size()));
}

class KaraokeScreen : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetTitleModel();
        g_screenCount = 1;
        ScreenRecord& s = Screen();
        s.kind = SK_KARAOKE;
        s.wipeInKind = 1;   // one singer
        s.wipeOutKind = 1;  // the count-down cue
        s.wipeOutLength = 0;
        frame.assign(size_t(W) * H, 0x12345678u);
        folder = fs::temp_directory_path() / ("cg_karaoke_" + std::to_string(::getpid()));
        fs::create_directories(folder / "libs");
        for (int i = 1; i <= 7; ++i)
            WriteBmp(folder / "libs" / ("okmk" + std::to_string(i) + ".bmp"), 40, 40, kCueColours[i]);
        std::string dir = WindowsNameForPath(folder.string());
        std::snprintf(g_programDir, sizeof g_programDir, "%s", dir.c_str());
    }
    void TearDown() override {
        renderer.reset();
        cgtest::ResetTitleModel();
        fs::remove_all(folder);
    }
    static ScreenRecord& Screen() { return g_screenTable[0]; }
    // A line of `words` words sharing its 100 columns, at (left, top).
    CTitleUnit* Line(int singer, int item, int words, int left = 200, int top = 300) {
        CTitleUnit* u = cgtest::AddSolidUnit(left, top, 100, 20, kPlain, item);
        u->m_karaokeSinger = singer;
        u->m_pieceImage[kKaraokePieceOffset] = new uint32_t[100 * 20];
        std::fill(u->m_pieceImage[kKaraokePieceOffset], u->m_pieceImage[kKaraokePieceOffset] + 2000, kSung);
        u->m_pieceWidth[kKaraokePieceOffset] = 100;
        u->m_pieceHeight[kKaraokePieceOffset] = 20;
        u->m_wordCountPlusOne = words + 1;
        for (int i = 0; i < words; ++i) {
            u->m_wordFirst[i] = u->m_wordLast[i] = i;
            u->m_charWidths[i] = 100 / words;
            u->m_charX[i] = i * 100 / words;
        }
        return u;
    }
    void Times(int singer, std::vector<int16_t> t) {
        int16_t* to = singer == 1 ? Screen().karaoke.wordTimes1 : Screen().karaoke.wordTimes2;
        (singer == 1 ? Screen().wordCount1 : Screen().wordCount2) = int16_t(t.size());
        std::copy(t.begin(), t.end(), to);
    }
    CScreenRenderer& R() {
        if (!renderer)
            renderer = std::make_unique<CScreenRenderer>(0, W, H);
        return *renderer;
    }
    void Render(int n) { R().RenderFrame(n, frame.data(), 0, 0); }
    uint32_t At(int x, int y) const { return frame[size_t(y) * W + x]; }
    std::unique_ptr<CScreenRenderer> renderer;
    std::vector<uint32_t> frame;
    fs::path folder;
};

// First word at 8.0 s: the line shows unlit from the start, the cue runs over the 75 frames
// before the first word, and the count-down shows three pictures a second apart.
TEST_F(KaraokeScreen, OneSingerCueBeforeTheFirstWord) {
    Line(1, 0, 2);
    Line(1, 1, 2, 200, 360);
    Times(1, {80, 90, 100, 120, 130, 140});
    CScreenRenderer& r = R();
    EXPECT_EQ(r.GetFrameCount(), 140 * 25 / 10 + 50);
    for (int n : {0, 60, 124}) {
        const KaraokeFrame* k = r.KaraokeRecord(n);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->lineA, 0) << n;
        EXPECT_EQ(k->litA, 0) << n;
        EXPECT_EQ(k->lineB, -1) << n;
        EXPECT_EQ(k->cue, 0) << n;
    }
    for (int n = 125; n < 200; ++n)
        ASSERT_EQ(r.KaraokeRecord(n)->cue, n - 125);
    EXPECT_EQ(r.KaraokeRecord(200)->cue, 2000);
    EXPECT_EQ(r.KaraokeRecord(r.GetFrameCount()), nullptr);

    // the count-down stands 30 columns left of the line, centred on it
    auto cueShows = [&](int n) {
        Render(n);
        for (int i = 1; i <= 3; ++i)
            if (At(200 - 15, 310) == kCueColours[i])
                return i;
        return 0;
    };
    EXPECT_EQ(cueShows(125), 0);
    for (int g = 1; g <= 75; ++g) {
        const int expected = g <= 16 ? 1 : (g >= 25 && g <= 41) ? 2 : (g >= 50 && g <= 66) ? 3 : 0;
        ASSERT_EQ(cueShows(125 + g), expected) << "cue frame " << g;
    }
    Render(125 + 1);
    EXPECT_EQ(At(200 - 30, 310), 0u) << "the picture's outer columns are cleared";
    EXPECT_EQ(At(250, 310), kPlain) << "the line shows unlit";
}

// Two words of 1 s each from 8.0 s, style 0: the lit part grows with the song; the next line
// shows under the current one once it is half sung; the line before stays lit for 2 s after
// its last column.
TEST_F(KaraokeScreen, LinesLightColumnByColumn) {
    Line(1, 0, 2);
    Line(1, 1, 2, 200, 360);
    Times(1, {80, 90, 100, 105, 115, 125});
    CScreenRenderer& r = R();
    EXPECT_EQ(r.KaraokeRecord(200)->litA, 1);  // column 0 at time 800
    EXPECT_EQ(r.KaraokeRecord(225)->lineB, -1) << "not yet past half";
    const KaraokeFrame* mid = r.KaraokeRecord(226);  // 9.04 s
    EXPECT_EQ(mid->lineA, 0);
    EXPECT_EQ(mid->litA, 54);
    EXPECT_EQ(mid->lineB, 1) << "half sung, and the next line starts within 2 s";
    Render(226);
    EXPECT_EQ(At(205, 305), kSung);
    EXPECT_EQ(At(280, 305), kPlain);
    EXPECT_EQ(At(205, 365), kPlain) << "the next line waits unlit";

    const KaraokeFrame* second = r.KaraokeRecord(270);  // 10.8 s: line 1 sings
    EXPECT_EQ(second->lineA, 1);
    EXPECT_EQ(second->lineB, 0);
    EXPECT_EQ(second->litB, 2000) << "the line before stays lit";
    Render(270);
    EXPECT_EQ(At(299, 305), kPlain) << "the last column is not stepped";
    EXPECT_EQ(At(298, 305), kSung);
    EXPECT_EQ(r.KaraokeRecord(300)->lineB, -1) << "2 s after the line before's last column";
}

TEST_F(KaraokeScreen, ColumnsOfTimeZeroAreNeverLit) {
    CTitleUnit* u = Line(1, 0, 2);
    u->m_charWidths[0] = 20;  // columns 20 .. 49 belong to no word: a blank
    Times(1, {80, 90, 100});
    Render(260);  // all sung
    EXPECT_EQ(At(210, 305), kSung);
    EXPECT_EQ(At(230, 305), kPlain) << "the blank";
    EXPECT_EQ(At(260, 305), kSung);
}

// Two singers starting at 5.0 s and 3.0 s: singer 2 leads and carries the cue.
TEST_F(KaraokeScreen, TwoSingersTheEarlierLeads) {
    Screen().wipeInKind = 2;
    Line(1, 0, 1, 200, 300);
    Line(2, 0, 1, 200, 400);
    Times(1, {50, 70});
    Times(2, {30, 60});
    CScreenRenderer& r = R();
    EXPECT_EQ(r.GetFrameCount(), 70 * 25 / 10 + 50);
    EXPECT_EQ(r.KaraokeRecord(0)->cue, 0);
    EXPECT_EQ(r.KaraokeRecord(0)->lineB, 1);
    EXPECT_EQ(r.KaraokeRecord(0)->lineA, -1) << "singer 1 appears 75 frames before its line";
    EXPECT_EQ(r.KaraokeRecord(30)->cue, 30);
    EXPECT_EQ(r.KaraokeRecord(50)->lineA, 0);
    EXPECT_EQ(r.KaraokeRecord(80)->cue, 2000);
    Render(30);
    EXPECT_EQ(At(200 - 15, 410), kCueColours[2]) << "the cue stands at singer 2's line";
}

// Three lines with item indices 2, 2, 1 in list order are sung as the third, the second,
// the first.
TEST_F(KaraokeScreen, LinesAreSortedByItemIndex) {
    Line(1, 2, 1);
    Line(1, 2, 1);
    Line(1, 1, 1);
    Times(1, {40, 50, 60, 70, 80, 90});
    CScreenRenderer& r = R();
    EXPECT_EQ(r.KaraokeRecord(0)->lineA, 2);
    EXPECT_EQ(r.Unit(2)->FirstWordTime(), 40);
    EXPECT_EQ(r.Unit(1)->FirstWordTime(), 60);
    EXPECT_EQ(r.Unit(0)->FirstWordTime(), 80);
}

// The cue kinds' pictures: the wipe of kind 0 and the ball rolling to the bar of kind 2.
TEST_F(KaraokeScreen, WipeAndBallCues) {
    Line(1, 0, 1);  // 20 rows: h = 19
    Times(1, {80, 90});
    Screen().wipeOutKind = 0;
    Render(125 + 37);  // half way: the wipe's left part shows picture 5
    const int hh = 19 * 3 / 4, ww = hh * 3 / 2;
    EXPECT_EQ(At(200 - ww + 2, 310), kCueColours[5]);
    EXPECT_EQ(At(200 - 2, 310), kCueColours[4]);
    renderer.reset();
    Screen().wipeOutKind = 2;
    Render(125);
    EXPECT_EQ(At(200 - 5, 310), kCueColours[7]) << "the bar";
    EXPECT_EQ(At(200 - 28 + 7, 302), 0u) << "no ball at cue frame 0";
    Render(200);
    EXPECT_EQ(At(200 - 10 - 15 + 2 + 7, 310), kCueColours[6]) << "the ball at the bar";
    renderer.reset();
    Screen().wipeOutKind = 9;
    Render(130);  // an unknown cue kind draws nothing
    EXPECT_EQ(At(200 - 15, 310), 0u);
}

// A song longer than 400 s has a record for every frame; singers without times or units take
// no part; other types have no frames.
TEST_F(KaraokeScreen, LongSongsAndSilentScreens) {
    Line(1, 0, 1);
    Times(1, {32000, 32700});
    CScreenRenderer& r = R();
    ASSERT_EQ(r.GetFrameCount(), 32700 * 25 / 10 + 50);
    EXPECT_EQ(r.KaraokeRecord(80100)->lineA, 0);
    Render(80100);
    EXPECT_EQ(At(205, 305), kSung);

    renderer.reset();
    Times(1, {});
    EXPECT_EQ(R().GetFrameCount(), 0);
    renderer.reset();
    Screen().wipeInKind = 3;
    Times(1, {10, 20});
    EXPECT_EQ(R().GetFrameCount(), 0);
    Render(5);
    EXPECT_EQ(At(205, 305), 0u);
    renderer.reset();
    Screen().wipeInKind = 2;  // singer 2 has neither units nor times
    EXPECT_EQ(R().GetFrameCount(), 20 * 25 / 10 + 50);
    EXPECT_EQ(R().KaraokeRecord(0)->lineB, -1);
    EXPECT_EQ(R().KaraokeRecord(0)->lineA, 0);
    renderer.reset();
    Screen().wordCount1 = 30000;  // beyond the word-time list: kept to it
    EXPECT_GE(R().GetFrameCount(), 0);
}

}  // namespace

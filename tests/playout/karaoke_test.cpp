// Karaoke play-out: the timing recorder, the units of each singer and their times, the start
// cues, the two singers' first lines, and the extras shown with F1 to F8.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "card_fixture.h"
#include "effects/ani_source.h"
#include "model/title_unit.h"
#include "playout/karaoke_extra.h"
#include "render/frame_canvas.h"

namespace {

namespace fs = std::filesystem;

// Both colours are opaque and differ from 0, the value the tests read where the card is blank, so
// a single pixel tells plain text, sung text and an empty card apart.
constexpr uint32_t kPlain = 0xFF808080u, kSung = 0xFFFFD000u;

// A 24-bit BMP of one colour.
void WriteBmp(const fs::path& path, int w, int h, uint32_t colour) {
    // BMP rows are padded to a multiple of four bytes: 30 pixels take 90 bytes, so the stride is
    // 92.
    const int stride = (w * 3 + 3) & ~3;
    std::vector<uint8_t> b(54 + size_t(stride) * h, 0);
    // Writes the value low byte first, as BMP header fields are stored, whatever the byte order of
    // the machine.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    // The pixels start at 54, after the 14-byte file header and the 40-byte info header that
    // begins at 14.
    put32(2, uint32_t(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    b[26] = 1, b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A positive height means the rows are stored bottom-up. With one colour throughout,
            // the order of y makes no difference. The alpha byte is dropped, since 24 bits hold
            // blue, green and red.
            uint8_t* p = &b[54 + size_t(y) * stride + x * 3];
            p[0] = uint8_t(colour), p[1] = uint8_t(colour >> 8), p[2] = uint8_t(colour >> 16);
        }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// Sets up screen 0 as a karaoke screen with one singer and a count-down cue, and a temporary
// program folder that holds the cue pictures. The tests add lines and extras to the unit table,
// give the screen its times in tenths of a second, then drive the engine and read back unit fields
// or card pixels.
class Karaoke : public cgtest::CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        ScreenRecord& s = g_screenTable[0];
        s.kind = SK_KARAOKE;
        s.wipeInKind = 1;  // one singer
        s.wipeOutKind = 1;  // count-down cue
        s.wipeOutLength = 2;  // singing style
        g_screenCount = 1;
        g_currentScreen = 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep test processes that run side by side out of one
        // another's folder.
        folder = fs::temp_directory_path() / ("cg_karaoke_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(folder / "libs");
        fs::create_directories(folder / "libs");
        std::snprintf(g_programDir, sizeof g_programDir, "%s", folder.string().c_str());
        cgtest::ClearMessageBoxes();
        for (int n = 1; n <= 7; ++n) WriteBmp(folder / "libs" / ("okmk" + std::to_string(n) + ".bmp"), 30, 30, Mark(n));
    }
    // The extras and the canvas are released before the base class tears down. Both releases also
    // run for tests that made neither; deleting a null canvas does nothing.
    void TearDown() override {
        cgtest::SetClockStep(0);
        CPlayEngine().ReleaseKaraokeExtras();
        delete g_frameCanvas;
        g_frameCanvas = nullptr;
        fs::remove_all(folder);
        CardTest::TearDown();
    }
    // A colour for each picture number, so a pixel identifies the picture. Up to 7 the product
    // stays within 24 bits (7 gives 0xE151C0), so the alpha byte remains 0xFF.
    static uint32_t Mark(int n) { return 0xFF000000u | uint32_t(0x203040 * n); }

    // A line of a singer: one character per word, each 10 columns, on row top.
    static CTitleUnit* Line(int singer, int item, int words, int left, int top) {
        CTitleUnit* u = new CTitleUnit(nullptr, RECT{left, top, left + 10 * words, top + 20});
        u->m_kind = UK_TEXT;
        u->m_screen = 0;
        u->m_item = item;
        u->m_rect = RECT{left, top, left + 10 * words, top + 20};
        u->m_karaokeSinger = singer;
        // One more than the words, because a line has a start time for each word and then its end
        // time: two words need three times.
        u->m_wordCountPlusOne = words + 1;
        for (int w = 0; w < words; ++w) {
            u->m_wordFirst[w] = u->m_wordLast[w] = w;
            u->m_charWidths[w] = 10;
            u->m_charX[w] = 10 * w;
        }
        // The two images have the same size: slot 0 is the line before it is sung, the slot at
        // kKaraokePieceOffset the same line sung. Their colours show how far the singing has come.
        for (int slot : {0, kKaraokePieceOffset}) {
            u->m_pieceImage[slot] = new uint32_t[size_t(10 * words) * 20];
            std::fill_n(u->m_pieceImage[slot], 10 * words * 20, slot ? kSung : kPlain);
            u->m_pieceWidth[slot] = 10 * words;
            u->m_pieceHeight[slot] = 20;
        }
        u->m_pieceCount = 1;
        g_unitTable[g_unitCount++] = u;
        return u;
    }
    // A 10 x 10 unit with no singer set, which is what sets it apart from a line. It gets the
    // plain image alone.
    static CTitleUnit* Extra(int left, int top, uint32_t colour) {
        CTitleUnit* u = new CTitleUnit(nullptr, RECT{left, top, left + 10, top + 10});
        u->m_kind = UK_TEXT;
        u->m_screen = 0;
        u->m_rect = RECT{left, top, left + 10, top + 10};
        u->m_pieceImage[0] = new uint32_t[100];
        std::fill_n(u->m_pieceImage[0], 100, colour);
        u->m_pieceWidth[0] = u->m_pieceHeight[0] = 10;
        u->m_pieceCount = 1;
        g_unitTable[g_unitCount++] = u;
        return u;
    }
    // Replaces the recorded times of one singer on screen 0. The count must go with them, since it
    // says how many entries are valid; later entries keep their old values.
    static void SetTimes(int singer, std::vector<int16_t> times) {
        ScreenRecord& s = g_screenTable[0];
        std::copy(times.begin(), times.end(), singer == 1 ? s.karaoke.wordTimes1 : s.karaoke.wordTimes2);
        (singer == 1 ? s.wordCount1 : s.wordCount2) = int16_t(times.size());
    }
    // The start of each word followed by the end of the line, hence m_wordCountPlusOne entries.
    static std::vector<int> Times(const CTitleUnit* u) {
        return std::vector<int>(u->m_wordTime, u->m_wordTime + u->m_wordCountPlusOne);
    }
    // The clock moves before the key is handled, so advanceMs is the time since the previous key.
    // Key 0 begins a recording.
    int Key(int key, int advanceMs = 0) {
        cgtest::AdvanceClock(advanceMs);
        return engine.RecordKaraokeTiming(key, 1);
    }

    fs::path folder;
};

// The first Space sets time zero, so the 700 ms before it do not count. The next keys fall at 1,
// 2, 3, 4 and 4.5 seconds, stored as 10, 20, 30, 40 and 45. The first line takes three of them and
// the second two.
TEST_F(Karaoke, RecorderTimesWordsFromTheFirstSpace) {
    g_frameCanvas = new CFrameCanvas(720, 576, nullptr, nullptr);
    CTitleUnit* second = Line(1, 1, 1, 100, 300);
    CTitleUnit* first = Line(1, 0, 2, 100, 200);  // the list is ordered by item
    const int16_t& count = g_screenTable[0].wordCount1;
    // A count left from earlier, to show that starting a recording sets it back to 0.
    g_screenTable[0].wordCount1 = 7;

    EXPECT_EQ(Key(0), 1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Key(13), 1) << "Enter before the first Space waits";
    EXPECT_EQ(Key(32, 700), 2);
    EXPECT_EQ(count, 0) << "the first Space only starts the clock";
    EXPECT_EQ(Key(32, 1000), 2);
    EXPECT_EQ(Key(13), 2) << "Enter before the line's last word is lit";
    EXPECT_EQ(Key(32, 1000), 3) << "the last word of the first line";
    EXPECT_EQ(Key(13, 1000), 2);
    EXPECT_EQ(Key(32, 1000), 4) << "the last word of the last line";
    EXPECT_EQ(count, 4);
    EXPECT_EQ(Key(65), 1);
    EXPECT_EQ(Key(13, 500), 0) << "the recording is complete";
    EXPECT_EQ(count, 5);
    EXPECT_EQ(Times(first), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(Times(second), (std::vector<int>{40, 45}));
    EXPECT_EQ(Key(32), 0) << "nothing more is recorded";

    // a Space after a line's last word ends it and begins the next line
    EXPECT_EQ(Key(0), 1);
    // Here the Space at 3 seconds does two jobs: 30 is both the end of the first line and the
    // start of the second. The Space at 4 seconds then ends the last line and the recording.
    Key(32);
    Key(32, 1000);
    Key(32, 1000);
    EXPECT_EQ(Key(32, 1000), 4) << "the next line's only word is lit at once";
    EXPECT_EQ(Key(32, 1000), 0);
    EXPECT_EQ(Times(first), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(Times(second), (std::vector<int>{30, 40}));
}

TEST_F(Karaoke, EscapeDropsTheRecordingAndKeepsTheUnitsTimes) {
    CTitleUnit* line = Line(1, 0, 3, 100, 200);
    // Four known times for three words and the line's end. They must survive, because the units'
    // times are not touched while a recording is still running.
    for (int k = 0; k < 4; ++k) line->m_wordTime[k] = int16_t(7 + k);
    EXPECT_EQ(Key(0), 1);
    Key(32);
    Key(32, 300);
    Key(32, 300);
    EXPECT_EQ(g_screenTable[0].wordCount1, 2);
    EXPECT_EQ(Key(27), 0);
    EXPECT_EQ(g_screenTable[0].wordCount1, 0);
    EXPECT_EQ(Times(line), (std::vector<int>{7, 8, 9, 10}));
    EXPECT_EQ(Key(32, 300), 0) << "a cancelled recording takes no more keys";

    g_screenTable[0].kind = SK_CRAWL;
    EXPECT_EQ(Key(0), 0) << "only a karaoke screen is recorded";
}

// The first Space starts the clock and the others come 100 ms apart, so the nth time is n and
// entry 999 holds 1000. The line would need 1,001 times, so the list is full before the line can
// end.
TEST_F(Karaoke, RecorderStopsAtItsThousandTimes) {
    CTitleUnit* line = Line(1, 0, 1, 100, 200);
    // a line of 1,000 words, as the unit's tables hold
    line->m_wordCountPlusOne = 1001;
    // The unit was built with a single character, so all the words point at character 0.
    for (int w = 0; w < 1000; ++w) line->m_wordFirst[w] = line->m_wordLast[w] = 0;
    ScreenRecord& s = g_screenTable[0];
    // A marker in singer 2's list, which must come through the 1,200 key presses unchanged.
    s.karaoke.wordTimes2[0] = 1234;
    EXPECT_EQ(Key(0), 1);
    for (int k = 0; k < 1200; ++k) Key(32, 100);
    EXPECT_EQ(s.wordCount1, 1000);
    EXPECT_EQ(s.karaoke.wordTimes2[0], 1234) << "nothing written past singer 1's times";
    EXPECT_EQ(s.karaoke.wordTimes1[999], 1000);
}

// The lines of singer 1 need 3 + 2 times but four are given, so the end of the second line keeps
// its old 99. Line b stands first in the table, yet a comes first in the list because its item is
// lower. Singer 2's line is not counted.
TEST_F(Karaoke, TimesAreDealtOutInLineOrderAsFarAsTheyGo) {
    CTitleUnit* b = Line(1, 1, 1, 100, 300);
    CTitleUnit* a = Line(1, 0, 2, 100, 200);
    Line(2, 0, 1, 100, 400);
    b->m_wordTime[1] = 99;
    b->m_lineInState = b->m_lineOutState = 2;
    b->m_karaokeState[1] = 17;
    int list[kKaraokeListUnits];
    EXPECT_EQ(engine.PrepareKaraokeUnits(0, list, 1), 0) << "no times recorded";
    SetTimes(1, {5, 10, 15, 20});
    ASSERT_EQ(engine.PrepareKaraokeUnits(0, list, 1), 2);
    EXPECT_EQ(g_unitTable[list[0]], a);
    EXPECT_EQ(Times(a), (std::vector<int>{5, 10, 15}));
    EXPECT_EQ(Times(b), (std::vector<int>{20, 99})) << "a time never recorded is not dealt out";
    EXPECT_EQ(b->m_karaokeState[1], 0);
    EXPECT_EQ(b->m_lineInState, 0) << "ready to come in again";
    EXPECT_GT(a->m_columnTime[0], 0);

    // the list holds 300 units
    for (int i = 0; i < 310; ++i) Line(1, 2 + i, 1, 0, 0);
    // Singer 1 has 312 lines by now. Collecting stops at the size of the list, which the caller
    // provides, instead of writing past its end.
    EXPECT_EQ(engine.CollectKaraokeUnits(0, 1, list), kKaraokeListUnits);
}

// In the cases, lines count as paired when each item before the last has exactly two of them and
// the last has one or two. So {0, 0, 1} is paired, while {0, 1} fails at item 0 and four lines of
// one item fail as well.
TEST_F(Karaoke, PairedLinesAndUnitsOfAnItem) {
    struct Case {
        std::vector<int> items;
        bool paired;
    } cases[] = {
        {{}, false}, {{0}, true}, {{0, 0}, true}, {{0, 0, 1, 1}, true}, {{0, 0, 1}, true},
        {{0, 1}, false}, {{0, 0, 0, 0}, false}, {{3, 3, 1, 1}, true},
    };
    for (const Case& c : cases) {
        // The reset clears the units of the previous case, so the screen is made a karaoke screen
        // again.
        cgtest::ResetTitleModel();
        g_screenTable[0].kind = SK_KARAOKE;
        for (int item : c.items) Line(1, item, 1, 0, 0);
        EXPECT_EQ(engine.HasPairedKaraokeLines(0, 1), c.paired) << c.items.size();
    }
    cgtest::ResetTitleModel();
    // These four units take table indexes 0 to 3. FindKaraokeUnit passes over index 0, which has
    // no singer, so the matches for item 4 are 1 and 3. GetUnitPosInItem counts that unit too, so
    // index 3 is at position 2.
    Extra(0, 0, kPlain)->m_item = 4;  // no singer
    Line(1, 4, 1, 0, 0);
    Line(2, 5, 1, 0, 0);
    Line(2, 4, 1, 0, 0);
    EXPECT_EQ(engine.FindKaraokeUnit(0, 4, 0), 1);
    EXPECT_EQ(engine.FindKaraokeUnit(0, 4, 1), 3);
    EXPECT_EQ(engine.FindKaraokeUnit(0, 4, 2), -1);
    EXPECT_EQ(engine.GetUnitPosInItem(0, 4, 3), 2);
    EXPECT_EQ(engine.GetUnitPosInItem(0, 4, 2), -1);
}

// Samples the card every 10 ms of the clock while a play runs.
struct Sample {
    DWORD tick;
    // The pixel at g_cuePoint, and the one at (200, 310), in the first column of a line placed at
    // (200, 300).
    uint32_t cue, sung;
};
// Where the window procedure puts its samples; while it is null the timer messages are ignored. It
// points at a vector local to a test, so it must be cleared before that vector goes.
std::vector<Sample>* g_samples = nullptr;
POINT g_cuePoint = {185, 310};  // inside the cue of a line at (200, 300)

// Runs when the thread dispatches messages, so samples are taken while the play pumps its queue.
// It reads the card's memory directly, without disturbing the play.
LRESULT CALLBACK SampleWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && g_samples) {
        const uint32_t* memory = static_cast<const uint32_t*>(g_card->GetMemAddress());
        g_samples->push_back({GetTickCount(), memory[g_cuePoint.y * 720 + g_cuePoint.x], memory[310 * 720 + 200]});
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND MakeSampler() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = SampleWindow;
    wc.lpszClassName = "KaraokeSampler";
    // When the class is already registered from an earlier test, this call fails and the existing
    // class serves; the result is not checked.
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "KaraokeSampler", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    SetTimer(window, 1, 10, nullptr);
    return window;
}

TEST_F(Karaoke, CountDownCueEndsAtTheFirstWord) {
    MakeCard();
    Line(1, 0, 2, 200, 300);  // the cue stands at (170, 295), 30 x 30
    SetTimes(1, {50, 55, 60});
    std::vector<Sample> samples;
    g_samples = &samples;
    HWND window = MakeSampler();
    cgtest::SetClockStep(1);
    engine.PlayKaraoke(0, 1);
    cgtest::SetClockStep(0);
    g_samples = nullptr;
    DestroyWindow(window);

    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_EQ(cgtest::MessageBoxes()[0].caption, std::string("   \xB5\xC8\xB4\xFD\xC8\xEB\xBF\xDA\xB5\xE3   "));
    // the moments the cue's picture changed and the first sung column was lit
    std::vector<std::pair<DWORD, uint32_t>> changes;
    // Zero stands for "not lit yet", so the first sample with the sung colour fixes the moment
    // against which the cue changes are measured.
    DWORD sung = 0;
    uint32_t cue = 0;
    for (const Sample& s : samples) {
        // The cue starts as 0, so the blank card before the first picture is no change. Three
        // pictures, each put up and taken off, give six.
        if (s.cue != cue) changes.push_back({s.tick, cue = s.cue});
        if (!sung && s.sung == kSung) sung = s.tick;
    }
    ASSERT_NE(sung, 0u);
    ASSERT_EQ(changes.size(), 6u);
    // pictures 1, 2, 3 at 2.0, 3.0, 4.0 s and taken off at 2.66, 3.66, 4.66 s; the first word
    // at 5.0 s
    const int at[] = {-3000, -2340, -2000, -1340, -1000, -340};
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(int(changes[k].first) - int(sung), at[k], 30) << k;
        EXPECT_EQ(changes[k].second, k % 2 ? 0u : Mark(k / 2 + 1)) << k;
    }
    EXPECT_EQ(g_playStop, 1);
    EXPECT_EQ(Card(200, 310), 0u) << "the last line has gone";
}

// With first words 2 seconds apart (50 and 70) both lines are on the card during the cue. At 4
// seconds apart only the line of the earlier singer is, whichever singer that is.
TEST_F(Karaoke, SecondSingerComesInWithTheFirstWhenClose) {
    MakeCard();
    struct Case {
        int16_t t1, t2;
        bool line1, line2;
    } cases[] = {{50, 70, true, true}, {50, 90, true, false}, {90, 50, false, true}};
    g_screenTable[0].wipeInKind = 2;
    Line(1, 0, 1, 200, 100);
    Line(2, 0, 1, 200, 400);
    for (const Case& c : cases) {
        // Without this, the lines left by the previous case would still be on the card and be
        // taken for this one's.
        g_card->Clear();
        SetTimes(1, {c.t1, int16_t(c.t1 + 5)});
        SetTimes(2, {c.t2, int16_t(c.t2 + 5)});
        // stopped during the cue: the first lines stay as they came in
        PressEscape();
        engine.PlayKaraoke(0, 1);
        ReleaseEscape();
        EXPECT_EQ(Card(205, 110) == kPlain, c.line1) << c.t1 << " " << c.t2;
        EXPECT_EQ(Card(205, 410) == kPlain, c.line2) << c.t1 << " " << c.t2;
    }
}

TEST_F(Karaoke, FunctionKeysShowAndHideTheExtras) {
    MakeCard();
    Line(1, 0, 1, 200, 100);
    const uint32_t colours[] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u};
    // The extras stand at x 10, 30 and 50, so (15, 15) lies in the first and (55, 15) in the
    // third. Their table is indexed from 1, matching the key numbers. The line has a singer and
    // takes no place in it.
    for (int k = 0; k < 3; ++k) Extra(10 + 20 * k, 10, colours[k]);
    engine.PrepareKaraokeExtras(0, 1);
    EXPECT_NE(g_karaokeExtras[3], nullptr);
    EXPECT_EQ(g_karaokeExtras[4], nullptr);
    engine.OnKaraokeKey(VK_F3);
    EXPECT_EQ(Card(55, 15), colours[2]);
    EXPECT_EQ(Card(15, 15), 0u);
    engine.OnKaraokeKey(VK_F4);  // no fourth extra
    engine.OnKaraokeKey(VK_F3);
    EXPECT_EQ(Card(55, 15), 0u);

    // a key that comes through the pump during the play
    SetTimes(1, {40, 45});
    g_screenTable[0].wipeOutKind = 0;
    std::vector<Sample> samples;
    g_samples = &samples;
    // Moves the sampling point onto the first extra. It is a global, so it is set back after the
    // play for the tests that sample the cue.
    g_cuePoint = POINT{15, 15};
    HWND window = MakeSampler();
    // A message posted without a window goes to the thread's queue and reaches no window
    // procedure, so the play's own pump has to act on it. It waits there until the play starts.
    PostMessageA(nullptr, WM_KEYDOWN, VK_F1, 0);
    cgtest::SetClockStep(1);
    engine.PlayKaraoke(0, 1);
    g_samples = nullptr;
    g_cuePoint = POINT{185, 310};
    DestroyWindow(window);
    EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [&](const Sample& s) { return s.cue == colours[0]; }));
    EXPECT_EQ(Card(15, 15), 0u) << "the extras leave with the play";
    EXPECT_EQ(g_karaokeExtras[1], nullptr);
}

TEST_F(Karaoke, AnimatedExtraShowsFrameFAtFourFHundredths) {
    MakeCard();
    // a 3-frame animation, frame k a colour of its own
    for (int k = 0; k < 3; ++k) {
        std::vector<uint8_t> b(18, 0);
        // An uncompressed true-colour TGA of 4 x 4 pixels with 32 bits each; 0x28 means top-left
        // origin and 8 alpha bits.
        b[2] = 2, b[12] = 4, b[14] = 4, b[16] = 32, b[17] = 0x28;
        for (int i = 0; i < 16; ++i)
            for (int c = 0; c < 4; ++c) b.push_back(uint8_t(Mark(k + 1) >> (8 * c)));
        std::ofstream(folder / ("x000" + std::to_string(k) + ".tga"), std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }
    const std::string fls = (folder / "x.fls").string();
    CAniSource writer(fls.c_str());
    ASSERT_EQ(writer.ConvertTgaSequence((folder / "x0000.tga").string().c_str(), 0, 0), 1);
    CTitleUnit* u = Extra(40, 50, 0);
    u->m_rect = RECT{40, 50, 44, 54};
    // The unit's own image is blank; the animation comes from the picture file named in its fill.
    std::snprintf(u->m_fill[0].pictureFile, sizeof u->m_fill[0].pictureFile, "%s", fls.c_str());

    KaraokeExtra extra(0, 1);
    EXPECT_EQ(extra.m_frameCount, 3);
    extra.Step(0);
    EXPECT_EQ(Card(41, 51), Mark(1));
    // The waits add up to 30, 40, 79, 80 and 120 ms. At 40 ms a frame these give frames 0, 1, 1, 2
    // and then 3, which is past the last, so the extra is taken off.
    const struct {
        int ms;
        uint32_t shown;
    } steps[] = {{30, Mark(1)}, {10, Mark(2)}, {39, Mark(2)}, {1, Mark(3)}, {40, 0}};
    for (const auto& s : steps) {
        cgtest::AdvanceClock(DWORD(s.ms));
        extra.Step(-1);
        EXPECT_EQ(Card(41, 51), s.shown) << s.ms;
    }
    EXPECT_EQ(extra.m_shown, 0) << "played once, then gone";
}

}  // namespace

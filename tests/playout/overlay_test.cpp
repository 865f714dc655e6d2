// On-air overlays of crawl screens: the clocks' showing times, the round clock's hands, the
// corner logo's daily window, the animated station logo's plays, the editing view and the
// timer drivers on the card.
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
#include "playout/overlay_access.h"
#include "render/frame_canvas.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kHour = 0xFFF7B500u, kMinute = 0xFFFFCE10u, kSecond = 0xFFFF0000u;
constexpr uint32_t kLogo = 0xFF20A040u, kCorner = 0xFF3050E0u, kDigits = 0xFFE0E0E0u;

void SetTime(int h, int m, int s) {
    // The third field is the day of the week, 6 for Saturday, not the day of the month. A failed
    // assertion leaves only this helper, and the calling test runs on.
    SYSTEMTIME t{2026, 12, 6, 19, WORD(h), WORD(m), WORD(s), 0};
    ASSERT_TRUE(SetLocalTime(&t));
}

// Logo settings are addressed as 32-bit words counted from the start of m_keyFrames. The tests use
// word 0 for the frame's duration, 1 for the plays, 2 for the interval in minutes, 3 to 5 for the
// window's start as hour, minute and second, 6 to 8 for its end, and 10 for the editor flag.
void SetWord(CTitleUnit* u, int word, int32_t value) {
    std::memcpy(reinterpret_cast<char*>(&u->m_keyFrames[0]) + 4 * word, &value, 4);
}

// The overlays and their drivers keep their state in globals that outlive any CPlayEngine object,
// so the fixture resets them both before and after each test.
class Overlays : public cgtest::CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        g_screenTable[0].kind = SK_CRAWL;
        g_screenCount = 1;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process id keep runs that go on side by side out of each other's
        // files.
        folder = fs::temp_directory_path() / ("cg_overlay_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        ResetOverlays();
    }
    void TearDown() override {
        // Drivers are stopped before the base class tears down, because a stop still erases its
        // overlays from the card.
        engine.TickLogoAndClocks(0, -1);
        engine.TickTimedLogo(0, -1);
        ResetOverlays();
        delete g_frameCanvas;
        g_frameCanvas = nullptr;
        fs::remove_all(folder);
        CardTest::TearDown();
    }
    static void ResetOverlays() {
        CPlayEngine engine;
        // These calls come before the plain assignments below: the states hold pointers such as
        // still, source and face, and overwriting them first would lose what they point to.
        engine.AnimateStationLogo(-1, -1, -1, 0);
        engine.AnimateCornerLogo(-1, -1, -1, 0);
        engine.UpdateRoundClock(0, -1);
        g_stationLogo = LogoOverlayState{};
        g_cornerLogo = LogoOverlayState{};
        g_roundClock = RoundClockState{};
        g_digitalClockUnit = -1;
        std::strcpy(g_clockText, "aaaaaaaa");
        g_digitalClockShown = 0;
        // In a driver's state -2 means stopped, -1 running without a screen, and 0 or more the
        // screen it serves.
        g_logoClockState = g_logoState = g_clockState = g_timedLogoState = -2;
    }
    static CTitleUnit* Add(int kind, RECT r) {
        CTitleUnit* u = new CTitleUnit(nullptr, r);
        u->m_kind = kind;
        u->m_screen = 0;
        u->m_rect = r;
        // A unit's index is the order of the Add calls; tests rely on this when they pass an index
        // or set g_selectedUnit.
        g_unitTable[g_unitCount++] = u;
        return u;
    }
    // One solid piece over the whole rectangle.
    static void Solid(CTitleUnit* u, uint32_t colour) {
        // Right and bottom are exclusive here: RECT{600, 40, 640, 60} gives a piece of 40 x 20
        // pixels.
        const int w = u->m_rect.right - u->m_rect.left, h = u->m_rect.bottom - u->m_rect.top;
        u->m_pieceImage[0] = new uint32_t[size_t(w) * h];
        std::fill_n(u->m_pieceImage[0], w * h, colour);
        u->m_pieceWidth[0] = w;
        u->m_pieceHeight[0] = h;
        u->m_pieceCount = 1;
    }
    static void Switch(int overlay, int on) { g_screenTable[0].crawl.overlaySwitch[overlay] = on; }
    void MakeCanvas() { g_frameCanvas = new CFrameCanvas(720, 576, nullptr, nullptr); }
    static uint32_t Canvas(int x, int y) { return g_frameCanvas->m_plane0[y * 720 + x]; }

    // A 16 x 8 animation of n frames: frame k has a bar at column 2 + 3k.
    std::string WriteAnimation(int n) {
        for (int k = 0; k < n; ++k) {
            // An 18-byte TGA header: type 2 is uncompressed true colour, then the low bytes of
            // width and height, and 32 bits a pixel. 0x28 means eight alpha bits and rows stored
            // from the top down.
            std::vector<uint8_t> b(18, 0);
            b[2] = 2, b[12] = 16, b[14] = 8, b[16] = 32, b[17] = 0x28;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 16; ++x) {
                    // The bars of frames 0, 1 and 2 stand at columns 2, 5 and 8, so finding the
                    // bar colour at one of these tells which frame is showing.
                    const uint32_t p = x == 2 + 3 * k ? 0xFF10C020u : 0xFF404040u;
                    // The low byte goes first, which gives the blue, green, red, alpha order of a
                    // TGA file.
                    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(p >> (8 * i)));
                }
            char name[32];
            std::snprintf(name, sizeof name, "logo%04d.tga", k);
            // The stream is a temporary, closed at the end of the statement, so each picture is
            // complete before the converter reads it.
            std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
        }
        const std::string fls = (folder / "logo.fls").string();
        CAniSource writer(fls.c_str());
        EXPECT_EQ(writer.ConvertTgaSequence((folder / "logo0000.tga").string().c_str(), 0, 0), 1);
        return fls;
    }

    fs::path folder;
};

// The colour shows somewhere within two pixels of (x, y).
::testing::AssertionResult Near(uint32_t (*pixel)(int, int), int x, int y, uint32_t colour) {
    // The margin allows for rounding where a hand is drawn. Canvas indexes its plane unchecked, so
    // a point must lie at least two pixels inside the frame.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (pixel(x + dx, y + dy) == colour) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << colour << " not near (" << std::dec << x << ", " << y << ")";
}

// A clock is due from 30 seconds before a multiple of the interval to 30 seconds after it, both
// ends included: with 15 minutes, from 14:29:30 to 14:30:30. At one minute these spans touch, so
// it is due all the time, as it is with interval 0.
TEST_F(Overlays, ClocksShowAroundEachMultipleOfTheInterval) {
    struct Case {
        int interval, h, m, s;
        bool due;
    } cases[] = {
        {15, 14, 29, 29, false}, {15, 14, 29, 30, true},  {15, 14, 30, 0, true},   {15, 14, 30, 30, true},
        {15, 14, 30, 31, false}, {15, 14, 44, 29, false}, {15, 14, 44, 30, true},  {15, 14, 59, 30, true},
        {15, 15, 0, 30, true},   {15, 15, 0, 31, false},  {0, 3, 17, 45, true},    {1, 8, 20, 40, true},
    };
    for (const Case& c : cases) {
        g_screenTable[0].crawl.intervals[0] = c.interval;
        SetTime(c.h, c.m, c.s);
        EXPECT_EQ(engine.IsClockDue(0), c.due) << c.interval << " " << c.h << ":" << c.m << ":" << c.s;
    }
    // The time is still 8:20:40, when an interval of 15 is not due, so a true result for screen -1
    // cannot come from screen 0's setting.
    g_screenTable[0].crawl.intervals[0] = 15;
    EXPECT_TRUE(engine.IsClockDue(-1)) << "a screen outside the table has no interval";
}

// At 3:30 the hour hand stands at 3 x 30 + 30 / 2 = 105 degrees. With r = 50 it is about 33 pixels
// long; the probe at (38, 10) from the centre is 39 pixels out, beyond its tip even with the
// tolerance of Near.
TEST_F(Overlays, RoundClockHandsAtHalfPastThree) {
    MakeCard();
    Add(UK_ROUND_CLOCK, RECT{100, 100, 200, 200});  // r = 50, centre (150, 150)
    Switch(CO_ROUND_CLOCK, 1);
    SetTime(3, 30, 0);
    engine.TickClocks(0, 1);
    // minute at 180 degrees (down), hour at 105 (right, a little down), second at 0 (up)
    EXPECT_TRUE(Near(Card, 150, 165, kMinute));
    EXPECT_TRUE(Near(Card, 150 + 19, 150 + 5, kHour));  // 20 pixels along 105 degrees
    EXPECT_TRUE(Near(Card, 150, 120, kSecond));
    EXPECT_FALSE(Near(Card, 150, 125, kMinute)) << "the minute hand points down only";
    EXPECT_FALSE(Near(Card, 130, 150, kHour)) << "the hour hand points right only";
    // the hour hand is 2r / 3 long, the minute hand 3r / 4
    EXPECT_FALSE(Near(Card, 150 + 38, 150 + 10, kHour));
    EXPECT_EQ(g_roundClock.hour, 3);
    EXPECT_EQ(g_roundClock.minute, 30);
    EXPECT_EQ(g_roundClock.second, 0);

    // the card gets the face again only when a hand moved
    uint32_t* memory = static_cast<uint32_t*>(g_card->GetMemAddress());
    // A marker inside the clock's box but off its hands: it survives as long as the face is not
    // sent again, and an empty face pixel overwrites it with 0.
    memory[110 * 720 + 110] = 0x12345678u;
    // Screen -1 with mode 0 is the plain timer tick, which goes on with the screen the driver was
    // started for.
    engine.TickClocks(-1, 0);
    EXPECT_EQ(Card(110, 110), 0x12345678u);
    cgtest::AdvanceClock(1000);
    engine.TickClocks(-1, 0);
    EXPECT_EQ(Card(110, 110), 0u);
    EXPECT_EQ(g_roundClock.second, 1);
    EXPECT_TRUE(Near(Card, 153, 120, kSecond)) << "6 degrees on";

    // stopping takes the clock off the card
    engine.TickClocks(0, -1);
    EXPECT_FALSE(Near(Card, 150, 165, kMinute));
    EXPECT_EQ(g_roundClock.face, nullptr);
}

TEST_F(Overlays, CornerLogoOnlyInsideItsWindow) {
    MakeCard();
    MakeCanvas();
    CTitleUnit* u = Add(UK_CORNER_LOGO, RECT{600, 40, 640, 60});
    Solid(u, kCorner);
    // The window runs from 9:00:00 to 10:00:00 and includes its last second: 10:00:00 is inside,
    // 10:00:01 outside.
    const int32_t window[] = {9, 0, 0, 10, 0, 0};
    for (int w = 0; w < 6; ++w) SetWord(u, 3 + w, window[w]);
    Switch(CO_CORNER_LOGO, 1);

    SetTime(8, 59, 59);
    EXPECT_FALSE(engine.IsInLogoWindow(0));
    SetTime(10, 0, 0);
    EXPECT_TRUE(engine.IsInLogoWindow(0));
    engine.DrawCornerLogo(0, 0, 0);
    EXPECT_EQ(Canvas(610, 50), kCorner);
    engine.TickTimedLogo(0, 1);
    EXPECT_EQ(Card(610, 50), kCorner);

    SetTime(10, 0, 1);
    EXPECT_FALSE(engine.IsInLogoWindow(0));
    // Refilling the canvas removes the logo drawn before, so the next check sees only what the
    // second draw does.
    g_frameCanvas->FillFromTexture();
    engine.DrawCornerLogo(0, 0, 0);
    EXPECT_NE(Canvas(610, 50), kCorner);
    engine.TickTimedLogo(-1, 0);
    EXPECT_EQ(Card(610, 50), kCorner) << "a logo on the card stays after its window";

    // stopping the driver takes it off
    engine.TickTimedLogo(-1, -1);
    EXPECT_EQ(Card(610, 50), 0u);
    EXPECT_EQ(g_timedLogoState, -2);
}

TEST_F(Overlays, AnimatedStationLogoPlaysItsCountAtEveryStart) {
    MakeCard();
    const std::string fls = WriteAnimation(3);
    // The box has the animation's own size of 16 x 8, so picture columns fall one to one on card
    // columns from 50 on.
    CTitleUnit* u = Add(UK_STATION_LOGO, RECT{50, 60, 66, 68});
    std::snprintf(u->m_fill[0].pictureFile, sizeof u->m_fill[0].pictureFile, "%s", fls.c_str());
    SetWord(u, 0, 1);  // a frame lasts two ticks
    SetWord(u, 1, 2);  // two plays
    SetWord(u, 2, 1);  // started once a minute
    Switch(CO_STATION_LOGO, 1);
    SetTime(7, 0, 0);

    // after each tick: the frame whose bar is on the card (the still is the last frame), and
    // whether the animation runs
    auto tick = [&](int mode) {
        engine.TickLogoAndClocks(mode ? 0 : -1, mode);
        // A running animation has a source and gives a negative number, the still a positive one.
        // 0 means that no bar was found.
        for (int k = 0; k < 3; ++k)
            if (Card(50 + 2 + 3 * k, 64) == 0xFF10C020u) return (k + 1) * (g_stationLogo.source ? -1 : 1);
        return 0;
    };
    // frame k + 1, negative while the animation runs
    EXPECT_EQ(tick(1), 3) << "the still first";
    EXPECT_EQ(u->m_effectLength, 3) << "the unit's length is the animation's";
    // The first two frames of a play last two ticks, the third only one before the next play
    // begins. After the second play the still takes over at once; it is the same picture as frame
    // 3, so the value is 3 and not -3.
    const int twoPlays[] = {-1, -1, -2, -2, -3, -1, -1, -2, -2, 3, 3};
    for (int t = 0; t < int(std::size(twoPlays)); ++t) EXPECT_EQ(tick(0), twoPlays[t]) << "minute 0, tick " << t;
    EXPECT_EQ(g_stationLogo.plays, 2);

    // the next start plays the count again, not once
    SetTime(7, 1, 0);
    for (int t = 0; t < int(std::size(twoPlays)); ++t) EXPECT_EQ(tick(0), twoPlays[t]) << "minute 1, tick " << t;

    // stopping the driver erases the logo and frees its animation
    engine.TickLogoAndClocks(0, -1);
    // Column 52 is plain ground in the still and 58 is its bar; both must go for the whole picture
    // to be erased.
    EXPECT_EQ(Card(52, 64), 0u);
    EXPECT_EQ(Card(58, 64), 0u);
    EXPECT_EQ(g_stationLogo.still, nullptr);
    EXPECT_EQ(g_logoClockState, -2);
}

TEST_F(Overlays, StationLogoRepeatsAtItsInterval) {
    MakeCard();
    const std::string fls = WriteAnimation(2);
    CTitleUnit* u = Add(UK_STATION_LOGO, RECT{50, 60, 66, 68});
    std::snprintf(u->m_fill[0].pictureFile, sizeof u->m_fill[0].pictureFile, "%s", fls.c_str());
    SetWord(u, 2, 5);
    SetTime(7, 3, 0);
    EXPECT_FALSE(engine.IsStationLogoDue(0));
    SetTime(7, 5, 0);
    EXPECT_TRUE(engine.IsStationLogoDue(0));
    // The question has a side effect: a true answer marks this minute as used, so asking twice in
    // the same minute gives true only once.
    EXPECT_FALSE(engine.IsStationLogoDue(0)) << "once a minute";
    SetTime(7, 10, 0);
    EXPECT_TRUE(engine.IsStationLogoDue(0));

    // the corner logo counts its minutes from the window's start
    CTitleUnit* c = Add(UK_CORNER_LOGO, RECT{0, 0, 10, 10});
    // The window starts at 9:10, so with 15 minutes the next start falls at 9:25. Counted from the
    // full hour it would be 9:30, and from the first look at 9:20 it would be 9:35.
    SetWord(c, 2, 15);
    SetWord(c, 3, 9);
    SetWord(c, 4, 10);
    SetTime(9, 20, 0);
    EXPECT_TRUE(engine.IsCornerLogoDue(1)) << "the first look starts it";
    EXPECT_FALSE(engine.IsCornerLogoDue(1));
    SetTime(9, 24, 0);
    EXPECT_FALSE(engine.IsCornerLogoDue(1));
    SetTime(9, 25, 0);
    EXPECT_TRUE(engine.IsCornerLogoDue(1));
}

TEST_F(Overlays, UnreadableLogoPictureIsTriedAgain) {
    MakeCard();
    CTitleUnit* u = Add(UK_STATION_LOGO, RECT{50, 60, 66, 68});
    const std::string fls = (folder / "later.fls").string();
    std::snprintf(u->m_fill[0].pictureFile, sizeof u->m_fill[0].pictureFile, "%s", fls.c_str());
    Switch(CO_STATION_LOGO, 1);
    // The file does not exist yet. The driver starts all the same and leaves the still empty,
    // which makes the next tick try to load it again.
    engine.TickLogo(0, 1);
    EXPECT_EQ(g_stationLogo.still, nullptr);
    fs::copy_file(WriteAnimation(2), fls);
    engine.TickLogo(-1, 0);
    EXPECT_NE(g_stationLogo.still, nullptr);
    engine.TickLogo(-1, -1);
}

TEST_F(Overlays, EditingViewDrawsEveryKindWhateverTheSwitches) {
    MakeCanvas();
    Solid(Add(UK_STATION_LOGO, RECT{10, 10, 30, 20}), kLogo);
    CTitleUnit* corner = Add(UK_CORNER_LOGO, RECT{40, 10, 60, 20});
    Solid(corner, kCorner);
    Add(UK_ROUND_CLOCK, RECT{100, 100, 200, 200});
    Solid(Add(UK_DIGITAL_CLOCK, RECT{300, 10, 340, 20}), kDigits);
    // With this interval the clock is due at 14:30:00 but no longer at 14:31:00, a full minute
    // past the multiple.
    g_screenTable[0].crawl.intervals[0] = 15;
    SetTime(14, 30, 0);
    g_selectedUnit = 1;

    engine.DrawOverlays(0, 0);
    EXPECT_NE(Canvas(15, 15), kLogo) << "a preview obeys the switches";

    // Mode 2 is the editing view. No switch has been turned on in this test, so what shows now
    // shows regardless of them.
    engine.DrawOverlays(0, 2);
    EXPECT_EQ(Canvas(15, 15), kLogo);
    EXPECT_NE(Canvas(45, 15), kCorner) << "the corner logo shows with its editor flag only";
    EXPECT_EQ(g_selectedUnit, -1) << "and is deselected";
    EXPECT_TRUE(Near(Canvas, 150, 165, kMinute));
    EXPECT_EQ(Canvas(310, 15), kDigits);
    EXPECT_EQ(g_roundClock.face, nullptr) << "composed afresh each time";

    SetWord(corner, 10, 1);
    SetTime(14, 31, 0);  // the clock is not due
    g_frameCanvas->FillFromTexture();
    engine.DrawOverlays(0, 2);
    EXPECT_EQ(Canvas(45, 15), kCorner);
    EXPECT_FALSE(Near(Canvas, 150, 165, kMinute));
}

TEST_F(Overlays, DriversServeOneCrawlScreenAtTheOrigin) {
    MakeCard();
    Solid(Add(UK_STATION_LOGO, RECT{10, 10, 30, 20}), kLogo);
    Solid(Add(UK_DIGITAL_CLOCK, RECT{300, 10, 340, 20}), kDigits);
    Switch(CO_STATION_LOGO, 1);
    Switch(CO_DIGITAL_CLOCK, 1);
    g_screenTable[1].kind = SK_TITLE;

    // The state is still -2, so a tick with mode 0 is ignored even though it names a valid crawl
    // screen.
    engine.TickLogoAndClocks(0, 0);
    EXPECT_EQ(Card(15, 15), 0u) << "a stopped driver draws nothing";

    // the output window away from its origin: nothing is drawn
    g_card->MoveWindows(0, 8);
    // The start is accepted and remembers screen 0 although nothing is drawn; that is why the tick
    // with screen -1 below can draw it once the window is back.
    engine.TickLogoAndClocks(0, 1);
    EXPECT_EQ(Card(15, 15), 0u);
    g_card->MoveWindows(0, 0);
    engine.TickLogoAndClocks(-1, 0);
    EXPECT_EQ(g_logoClockState, 0);
    EXPECT_EQ(Card(15, 15), kLogo);
    EXPECT_EQ(Card(310, 15), kDigits);
    EXPECT_EQ(g_digitalClockShown, 1);

    // a tick for a screen that is no crawl stops the clocks and forgets the screen
    engine.TickLogoAndClocks(1, 0);
    EXPECT_EQ(g_logoClockState, -1);
    EXPECT_EQ(Card(310, 15), 0u);
    EXPECT_EQ(g_clockText[0], 0);

    // the digital clock's switch turned off takes it away at the next tick
    engine.TickLogoAndClocks(0, 0);
    EXPECT_EQ(Card(310, 15), kDigits);
    Switch(CO_DIGITAL_CLOCK, 0);
    engine.TickLogoAndClocks(-1, 0);
    EXPECT_EQ(Card(310, 15), 0u);
    EXPECT_EQ(g_digitalClockShown, 0);

    // the take-out stops the other drivers only
    engine.TakeOut(1);
    EXPECT_EQ(g_logoState, -2);
    EXPECT_EQ(g_clockState, -2);
    EXPECT_EQ(g_timedLogoState, -2);
    EXPECT_EQ(g_logoClockState, 0);

    // A stop has to erase the logo that the take-out left on the card.
    engine.TickLogoAndClocks(0, -1);
    EXPECT_EQ(Card(15, 15), 0u);
    EXPECT_EQ(g_logoClockState, -2);

    // without a card nothing is drawn and nothing breaks
    DropCard();
    engine.TickLogoAndClocks(0, 1);
    engine.TickTimedLogo(0, 1);
    engine.TickClocks(0, 1);
    // Started without a card, the driver counts as running but holds no screen.
    EXPECT_EQ(g_logoClockState, -1);
}

LRESULT CALLBACK TickWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        // Temporary engines are enough here, because the drivers' state is in globals and not in
        // the engine.
        CPlayEngine().TickLogoAndClocks(-1, 0);
        CPlayEngine().TickTimedLogo(-1, 0);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Pumping messages can deliver a timer tick in the middle of a logo draw and so enter the drawing
// code again. The busy flags guard against that; the test sets them by hand to stand for an outer
// draw.
TEST_F(Overlays, TimerTickDuringALogoDrawIsRefused) {
    MakeCard();
    Solid(Add(UK_STATION_LOGO, RECT{10, 10, 30, 20}), kLogo);
    CTitleUnit* corner = Add(UK_CORNER_LOGO, RECT{40, 10, 60, 20});
    Solid(corner, kCorner);
    // The window's end is put at 23:00:00, so that the busy flag and not the time is what holds
    // the corner logo back.
    SetWord(corner, 6, 23);
    Switch(CO_STATION_LOGO, 1);
    Switch(CO_CORNER_LOGO, 1);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = TickWindow;
    wc.lpszClassName = "OverlayTickWindow";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "OverlayTickWindow", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // a draw of each logo is under way when the drivers start and when the timer's tick
    // comes through the pump
    g_stationLogo.busy = g_cornerLogo.busy = 1;
    engine.TickLogoAndClocks(0, 1);
    engine.TickTimedLogo(0, 1);
    SetTimer(window, 1, 110, nullptr);
    // The clock moves on by exactly one timer period, so the pump has a WM_TIMER to deliver.
    cgtest::AdvanceClock(110);
    engine.PumpMessages();
    EXPECT_EQ(Card(15, 15), 0u);
    EXPECT_EQ(Card(45, 15), 0u);
    EXPECT_EQ(g_stationLogo.busy, 1) << "the inner call leaves the outer draw's flag alone";
    EXPECT_EQ(g_cornerLogo.busy, 1);

    // With the flags released the same tick draws both logos, which shows that the refused starts
    // had still set up their drivers.
    g_stationLogo.busy = g_cornerLogo.busy = 0;
    cgtest::AdvanceClock(110);
    engine.PumpMessages();
    EXPECT_EQ(Card(15, 15), kLogo);
    EXPECT_EQ(Card(45, 15), kCorner);
    EXPECT_EQ(g_stationLogo.busy, 0);
    // The timer goes before its window, so that no later tick can reach the drivers from here.
    KillTimer(window, 1);
    DestroyWindow(window);
}

}  // namespace

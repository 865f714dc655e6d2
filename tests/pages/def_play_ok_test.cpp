// The karaoke play page on the null display, driven through the message queue: the settings
// and what they write (one undo step each), 第二人 on a one-singer screen, a take recorded by
// keys on the test clock with the focus held, and the time track: what it shows, the drags by
// mouse with and without Ctrl, the scroll bar, OK and cancel.
#include <cstring>
#include <memory>
#include <vector>

#include "common/window_pixels.h"
#include "pages/def_play_ok.h"
#include "pages_fixture.h"
#include "platform/win/kernel.h"
#include "resources/def_play_ok_ids.h"
#include "shell/shell_messages.h"

namespace pages_test {
namespace {

constexpr uint32_t kBoxPixel = 0xA0A020;  // the boxes' fill 0x20A0A0 as the display holds it

// A frame window in the main frame's place that keeps the undo and change messages.
struct UndoFrame {
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    HWND hwnd = nullptr;
    static std::vector<Message>& Messages() {
        static std::vector<Message> messages;
        return messages;
    }
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_RECORD_UNDO || message == WM_MODEL_CHANGED) Messages().push_back({message, wParam, lParam});
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    UndoFrame() {
        Messages().clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "KaraokeTestFrame";
        RegisterClassA(&wc);
        hwnd = CreateWindowExA(0, "KaraokeTestFrame", "frame", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                               nullptr, nullptr, nullptr);
        g_mainFrameWnd = hwnd;
    }
    ~UndoFrame() {
        g_mainFrameWnd = nullptr;
        DestroyWindow(hwnd);
        UnregisterClassA("KaraokeTestFrame", nullptr);
    }
    static int Count(UINT message) {
        int n = 0;
        for (const Message& m : Messages()) n += m.message == message && m.wParam == UNDO_SCREEN_RECORD;
        return n;
    }
};

class DefPlayOkTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        SYSTEMTIME start{2026, 12, 6, 19, 10, 0, 0, 0};
        cgtest::UseManualClock(start);
        g_screenCount = 2;
        for (int s : {0, 1}) InitScreenRecord(&g_screenTable[s], SK_KARAOKE);
        g_screenTable[0].kind = g_screenTable[1].kind = SK_KARAOKE;
        g_currentScreen = 0;
        g_karaokeSinger = 1;
        frame = std::make_unique<UndoFrame>();
        page = std::make_unique<CDefPlayOk>();
        EXPECT_TRUE(page->Create(IDD_DEF_PLAY_OK, CWnd::FromHandle(frame->hwnd)));
        page->SetWindowPos(nullptr, 78, 606, 722, 134, SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOACTIVATE);
        Pump();
    }
    void TearDown() override {
        page.reset();
        frame.reset();
        cgtest::ResetKeyState();
        cgtest::UseSystemClock();
        PagesTest::TearDown();
    }
    // The messages waiting, each through the windows' filters first, as the editor's loop runs
    // them.
    static void Pump() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (CWnd::WalkPreTranslateTree(nullptr, &m)) continue;
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    HWND Item(UINT id) const { return GetDlgItem(page->m_hWnd, int(id)); }
    void Press(UINT id) {
        cgtest::Click(Item(id), 5, 5);
        Pump();
    }
    void Key(int key, DWORD advanceMs) {
        cgtest::AdvanceClock(advanceMs);
        cgtest::PressKey(key);
        Pump();
    }
    POINT Screen(int x, int y) const {
        POINT p{x, y};
        ClientToScreen(page->m_hWnd, &p);
        return p;
    }
    // A press at a page point, moves to the given page x, and the release.
    void DragOnPage(int x, int y, std::vector<int> toX, bool ctrl) {
        SetKeyDown(VK_CONTROL, ctrl);
        POINT a = Screen(x, y);
        cgtest::MouseMove(a.x, a.y);
        cgtest::MouseButton(0, true, a.x, a.y);
        Pump();
        for (int to : toX) {
            a = Screen(to, y);
            cgtest::MouseMove(a.x, a.y);
            Pump();
        }
        cgtest::MouseButton(0, false, a.x, a.y);
        Pump();
        SetKeyDown(VK_CONTROL, false);
    }
    // A karaoke line of a singer with one-character syllables.
    static CTitleUnit* Line(int singer, int item, const char* text, int syllables) {
        CTitleUnit* u = AddText(0, text);
        u->m_karaokeSinger = singer;
        u->m_item = item;
        u->m_wordCountPlusOne = syllables + 1;
        for (int j = 0; j < syllables; ++j) u->m_wordFirst[j] = u->m_wordLast[j] = j;
        return u;
    }
    static void Times(int singer, std::vector<int> times) {
        ScreenRecord& s = g_screenTable[0];
        int16_t* to = singer == 1 ? s.karaoke.wordTimes1 : s.karaoke.wordTimes2;
        for (size_t k = 0; k < times.size(); ++k) to[k] = int16_t(times[k]);
        (singer == 1 ? s.wordCount1 : s.wordCount2) = int16_t(times.size());
    }
    // Two singers: singer 1 我爱北京 (0, 10, 20, 30, 40), singer 2 ABC (5, 25, 45, 60).
    void TwoSingers() {
        g_screenTable[0].wipeInKind = 2;
        Line(1, 0, "我爱北京", 4);
        Line(2, 1, "ABC", 3);
        Times(1, {0, 10, 20, 30, 40});
        Times(2, {5, 25, 45, 60});
        page->LoadFromScreen(0);
    }
    // The page x where time t of the open track is shown.
    int PageX(int t) const { return page->PageXOfTrack(page->Track().XOf(t)); }

    std::unique_ptr<UndoFrame> frame;
    std::unique_ptr<CDefPlayOk> page;
};

TEST_F(DefPlayOkTest, SettingsWriteTheCurrentScreenOneUndoStepEach) {
    EXPECT_EQ(page->Type(), 1);
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_OK_SINGER_2)));
    const struct {
        UINT button;
        int ScreenRecord::*field;
        int value;
    } cases[] = {
        {IDC_OK_TWO_SINGERS, &ScreenRecord::wipeInKind, 2}, {IDC_OK_ONE_SINGER, &ScreenRecord::wipeInKind, 1},
        {IDC_OK_MARK_BALL, &ScreenRecord::wipeOutKind, 2},  {IDC_OK_MARK_DOTS, &ScreenRecord::wipeOutKind, 1},
        {IDC_OK_MARK_BARS, &ScreenRecord::wipeOutKind, 0},  {IDC_OK_STYLE_MARCH, &ScreenRecord::wipeOutLength, 1},
        {IDC_OK_STYLE_LYRICAL, &ScreenRecord::wipeOutLength, 2},
        {IDC_OK_STYLE_NORMAL, &ScreenRecord::wipeOutLength, 0},
    };
    int steps = 0;
    for (const auto& c : cases) {
        Press(c.button);
        EXPECT_EQ(g_screenTable[0].*c.field, c.value) << c.button;
        EXPECT_EQ(UndoFrame::Count(WM_RECORD_UNDO), ++steps) << c.button;
        EXPECT_EQ(UndoFrame::Count(WM_MODEL_CHANGED), steps) << c.button;
        EXPECT_EQ(UndoFrame::Messages()[UndoFrame::Messages().size() - 2].lParam, 0) << "the current screen";
        // the chosen value again changes nothing and records nothing
        Press(c.button);
        EXPECT_EQ(UndoFrame::Count(WM_RECORD_UNDO), steps) << c.button;
        auto* button = dynamic_cast<CBmpButton*>(CWnd::FromHandle(Item(c.button)));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->GetCheck()) << c.button;
    }
    EXPECT_EQ(g_screenTable[1].wipeOutKind, 0) << "only the current screen";

    // 第二人 works only on a two-singer screen, even when the button is enabled
    Press(IDC_OK_TWO_SINGERS);
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_OK_SINGER_2)));
    Press(IDC_OK_SINGER_2);
    EXPECT_EQ(g_karaokeSinger, 2);
    Press(IDC_OK_ONE_SINGER);
    EXPECT_EQ(g_karaokeSinger, 1);
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_OK_SINGER_2)));
    EnableWindow(Item(IDC_OK_SINGER_2), TRUE);
    Press(IDC_OK_SINGER_2);
    EXPECT_EQ(g_karaokeSinger, 1);
    Press(IDC_OK_EDIT_TIMING);
    Press(IDC_OK_TRACK_CANCEL);
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_OK_SINGER_2))) << "the track view gives the button back disabled";

    // a screen that is not karaoke keeps its fields
    g_screenTable[1].kind = SK_TITLE;
    g_currentScreen = 1;
    const int before = UndoFrame::Count(WM_RECORD_UNDO);
    Press(IDC_OK_MARK_BALL);
    EXPECT_EQ(g_screenTable[1].wipeOutKind, 0);
    EXPECT_EQ(UndoFrame::Count(WM_RECORD_UNDO), before);

    // the frame's load: type, mark and style of the screen, singer 1
    g_screenTable[1] = g_screenTable[0];
    g_screenTable[1].wipeInKind = 2, g_screenTable[1].wipeOutKind = 2, g_screenTable[1].wipeOutLength = 1;
    g_karaokeSinger = 2;
    page->LoadFromScreen(1);
    EXPECT_EQ(page->Type(), 2);
    EXPECT_EQ(page->StartMark(), 2);
    EXPECT_EQ(page->Style(), 1);
    EXPECT_EQ(g_karaokeSinger, 1);
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_OK_SINGER_2)));
}

TEST_F(DefPlayOkTest, ATakeOfTwentySyllablesByKeysKeepsTheFocus) {
    std::vector<CTitleUnit*> lines;
    for (int i = 0; i < 4; ++i) lines.push_back(Line(1, i, "一二三四五", 5));
    Times(1, {7, 8});
    Key(VK_SPACE, 0);  // no take runs: the key is not the recorder's
    EXPECT_EQ(g_screenTable[0].wordCount1, 2);

    Press(IDC_OK_START_TIMING);
    EXPECT_EQ(page->TimingState(), 1);
    EXPECT_EQ(GetFocus(), page->m_hWnd);
    EXPECT_EQ(UndoFrame::Count(WM_RECORD_UNDO), 1) << "the times before the take are kept for undo";
    EXPECT_EQ(g_screenTable[0].wordCount1, 0);
    Key(VK_SPACE, 500);  // the clock starts
    for (int line = 0; line < 4; ++line) {
        for (int j = 0; j < 5; ++j) {
            Key(VK_SPACE, 300);
            if (line == 1 && j == 2) {
                // the focus taken away comes back, with the message
                SetFocus(frame->hwnd);
                Pump();
                ASSERT_FALSE(cgtest::MessageBoxes().empty());
                EXPECT_EQ(cgtest::MessageBoxes().back().text, "Now is record time");
                EXPECT_EQ(cgtest::MessageBoxes().back().owner, page->m_hWnd);
                EXPECT_EQ(GetFocus(), page->m_hWnd);
                // and the settings do not change under the recorder
                Press(IDC_OK_TWO_SINGERS);
                EXPECT_EQ(page->Type(), 1);
                EXPECT_EQ(g_screenTable[0].wipeInKind, 1);
                EXPECT_EQ(GetFocus(), page->m_hWnd);
            }
        }
        EXPECT_NE(page->TimingState(), 0);
        Key(VK_RETURN, 300);  // closes the line at its last syllable
    }
    EXPECT_EQ(page->TimingState(), 0);
    EXPECT_EQ(UndoFrame::Count(WM_MODEL_CHANGED), 1);
    // 5 syllable starts and the line's end per line, 0.3 s apart from the first mark
    ASSERT_EQ(g_screenTable[0].wordCount1, 24);
    for (int k = 0; k < 24; ++k) EXPECT_EQ(g_screenTable[0].karaoke.wordTimes1[k], 3 * (k + 1)) << k;
    EXPECT_EQ(std::vector<int>(lines[3]->m_wordTime, lines[3]->m_wordTime + 6),
              (std::vector<int>{57, 60, 63, 66, 69, 72}));
    Key(VK_SPACE, 300);
    EXPECT_EQ(g_screenTable[0].wordCount1, 24) << "the take is over";

    // Esc drops a take
    Press(IDC_OK_START_TIMING);
    Key(VK_SPACE, 300);
    Key(VK_SPACE, 300);
    Key(VK_ESCAPE, 300);
    EXPECT_EQ(page->TimingState(), 0);
    EXPECT_EQ(g_screenTable[0].wordCount1, 0);
    // a take whose screen the frame leaves ends there
    Press(IDC_OK_START_TIMING);
    Key(VK_SPACE, 300);
    Key(VK_SPACE, 300);
    g_currentScreen = 1;
    page->LoadFromScreen(1);
    EXPECT_EQ(page->TimingState(), 0);
    EXPECT_EQ(g_screenTable[0].wordCount1, 1);
    EXPECT_EQ(g_screenTable[1].wordCount1, 0);
    // a page hidden or destroyed during a take asks nothing
    g_currentScreen = 0;
    for (bool destroy : {false, true}) {
        Press(IDC_OK_START_TIMING);
        ASSERT_NE(page->TimingState(), 0);
        cgtest::ClearMessageBoxes();
        if (destroy) page->DestroyWindow();
        else page->ShowWindow(SW_HIDE);
        Pump();
        EXPECT_EQ(page->TimingState(), 0) << destroy;
        EXPECT_TRUE(cgtest::MessageBoxes().empty()) << destroy;
        page->ShowWindow(SW_SHOW);
    }
}

TEST_F(DefPlayOkTest, TheTrackShowsBoxesAndRulerAndTakesMouseDrags) {
    TwoSingers();
    Press(IDC_OK_EDIT_TIMING);
    ASSERT_TRUE(page->TrackOpen());
    EXPECT_FALSE(IsWindowVisible(Item(IDC_OK_START_TIMING)));
    EXPECT_TRUE(IsWindowVisible(Item(IDC_OK_TRACK_OK)));
    EXPECT_TRUE(IsWindowVisible(Item(IDC_OK_TRACK_SCROLL)));
    EXPECT_EQ(page->TrackWidth(), 722 - 150);
    const CKaraokeTrack& track = page->Track();
    // 我爱北京: each syllable 2 bytes in 10 tenths; ABC's 1 byte in 20: the least is 10 / 22
    ASSERT_EQ(track.ScaleWidth(), 22);
    ASSERT_EQ(track.ScaleTime(), 10);

    widgettest::Pixels shot = widgettest::Snapshot(page->m_hWnd);
    // boxes at their x: inside each box its fill, in the gap before singer 2's first none
    for (int i = 0; i < track.BoxCount(); ++i) {
        const KaraokeBox& b = track.Box(i);
        if (track.BoxRight(i) - track.BoxLeft(i) <= 0) continue;
        const int x = 24 + track.BoxLeft(i) + 2, y = (b.singer == 1 ? 40 : 64) + 21;  // under the text
        EXPECT_EQ(shot.At(x, y), kBoxPixel) << i;
    }
    EXPECT_NE(shot.At(PageX(2), 64 + 12), kBoxPixel) << "singer 2 starts at 0.5 s";
    // the labels at every 2W: "00:00" from x 24 - 16, "02:00" at 2W, and their ink
    EXPECT_TRUE(shot.Region(RECT{24 - 16 + 16, 16, 24 + 24, 31}).Has(widgettest::BlackInk));
    EXPECT_TRUE(shot.Region(RECT{24 + 44 - 16, 16, 24 + 44 + 16, 31}).Has(widgettest::BlackInk));
    // the ruler's major ticks at 0, W, 2W
    for (int x : {24 + 22, 24 + 44}) EXPECT_EQ(shot.At(x, 34), 0x202020u) << x;

    // singer 2's first box: its left edge to 0.2 s, not below 0
    DragOnPage(PageX(5), 70, {PageX(2), PageX(-20)}, false);
    EXPECT_EQ(track.Box(5).start, 0);
    EXPECT_EQ(track.Box(5).duration, 25) << "its end stays";
    EXPECT_EQ(track.Box(6).start, 25);
    // the right edge of 我爱北京's 我 with Ctrl: the next box keeps its length and the later
    // ones move along
    DragOnPage(PageX(10) - 1, 50, {PageX(15)}, true);
    EXPECT_EQ(track.Box(0).duration, 15);
    EXPECT_EQ(track.Box(1).start, 15);
    EXPECT_EQ(track.Box(1).duration, 10);
    EXPECT_EQ(track.Box(4).start, 45);
    shot = widgettest::Snapshot(page->m_hWnd);
    EXPECT_EQ(shot.At(PageX(12), 52), kBoxPixel) << "the row drawn again";

    // a move without the button (its release went elsewhere) ends a drag and moves nothing
    page->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(PageX(20), 50));
    ASSERT_EQ(track.Mode(), CKaraokeTrack::kWholeRow);
    page->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(PageX(30), 50));
    EXPECT_EQ(track.Mode(), CKaraokeTrack::kNoDrag);
    EXPECT_EQ(track.Box(1).start, 15);
    EXPECT_EQ(GetCapture(), nullptr);

        // the scroll bar moves the track by 8 pixels a step
    ASSERT_GT(page->ScrollMaximum(), 0);
    page->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), reinterpret_cast<LPARAM>(Item(IDC_OK_TRACK_SCROLL)));
    EXPECT_EQ(page->ScrollOffset(), 1);
    shot = widgettest::Snapshot(page->m_hWnd);
    EXPECT_EQ(shot.At(24 + track.BoxLeft(1) - 8 + 2, 61), kBoxPixel);
    page->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LEFT, 0), reinterpret_cast<LPARAM>(Item(IDC_OK_TRACK_SCROLL)));
    EXPECT_EQ(page->ScrollOffset(), 0);

    // OK writes only the rows dragged
    const ScreenRecord before = g_screenTable[0];
    Press(IDC_OK_TRACK_OK);
    EXPECT_FALSE(page->TrackOpen());
    EXPECT_TRUE(IsWindowVisible(Item(IDC_OK_START_TIMING)));
    EXPECT_EQ(g_screenTable[0].karaoke.wordTimes1[1], 15);
    EXPECT_EQ(g_screenTable[0].karaoke.wordTimes1[4], 45);
    EXPECT_EQ(g_screenTable[0].karaoke.wordTimes2[0], 0);
    EXPECT_EQ(UndoFrame::Count(WM_RECORD_UNDO), 1);

    // a row dragged, then cancel: nothing written; then only singer 2's row, OK
    const ScreenRecord kept = g_screenTable[0];
    Press(IDC_OK_EDIT_TIMING);
    DragOnPage(PageX(20), 50, {PageX(40)}, false);
    Press(IDC_OK_TRACK_CANCEL);
    EXPECT_EQ(std::memcmp(&kept, &g_screenTable[0], sizeof kept), 0);
    Press(IDC_OK_EDIT_TIMING);
    DragOnPage(PageX(30), 70, {PageX(40)}, false);
    Press(IDC_OK_TRACK_OK);
    EXPECT_EQ(std::memcmp(kept.karaoke.wordTimes1, g_screenTable[0].karaoke.wordTimes1, sizeof kept.karaoke.wordTimes1),
              0);
    EXPECT_EQ(g_screenTable[0].karaoke.wordTimes2[1], 35);
    (void)before;
}

TEST_F(DefPlayOkTest, ZeroLengthsAndAnOpenTrackOnLoad) {
    Line(1, 0, "啦啦", 2);
    Times(1, {100, 100, 100});
    page->LoadFromScreen(0);
    Press(IDC_OK_EDIT_TIMING);
    ASSERT_TRUE(page->TrackOpen());
    EXPECT_EQ(page->Track().ScaleTime(), 1);
    DragOnPage(30, 50, {60, 10}, true);  // no box is wide enough to hold
    EXPECT_EQ(page->Track().Mode(), CKaraokeTrack::kNoDrag);
    const widgettest::Pixels shot = widgettest::Snapshot(page->m_hWnd);
    EXPECT_FALSE(shot.Region(RECT{24, 40, 24 + page->TrackWidth(), 88}).Has([](uint32_t p) { return p == kBoxPixel; }));
    // the frame's load closes the track without writing
    page->LoadFromScreen(0);
    EXPECT_FALSE(page->TrackOpen());
    EXPECT_EQ(g_screenTable[0].karaoke.wordTimes1[0], 100);
    EXPECT_EQ(UndoFrame::Count(WM_RECORD_UNDO), 0);
}

}  // namespace
}  // namespace pages_test

// Waits for time on the free-running card: a hold, a karaoke count-in and song, a timed
// crawl item, a preview's steps. Each ends when its time has passed on the program's clock,
// which moves a field at a time with the card's blanks, and each answers ESC within a field.
// The card's sink sees what was drawn at the next field, whether or not the program waited
// for that blank.
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "card_fixture.h"
#include "piece_units.h"
#include "playout/play_ctrl_dlg.h"
#include "playout/preview_window.h"
#include "resources/play_control_ids.h"
#include "render/frame_canvas.h"

namespace {

namespace fs = std::filesystem;

using cgtest::CardTest;

// A thread timer that calls the hook once, at the program time given (ms from now).
class At {
public:
    At(DWORD ms, std::function<void()> hook) {
        Hook() = std::move(hook);
        m_timer = SetTimer(nullptr, 0, ms, &At::Fire);
    }
    ~At() {
        KillTimer(nullptr, m_timer);
        Hook() = nullptr;
    }

private:
    static std::function<void()>& Hook() {
        static std::function<void()> hook;
        return hook;
    }
    static void CALLBACK Fire(HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        if (auto hook = Hook()) hook();
    }
    UINT_PTR m_timer;
};

class FreeRunning : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        Restart();
    }
    DWORD Elapsed() const { return GetTickCount() - start; }
    void Restart() { start = GetTickCount(); }
    DWORD start = 0;
};

TEST_F(FreeRunning, HoldEndsAtItsTimeAndAtAStopWithinAField) {
    MakeCard();
    Restart();
    engine.WaitCentiseconds(300);
    EXPECT_GE(Elapsed(), 3000u);
    EXPECT_LE(Elapsed(), 3020u);
    EXPECT_EQ(xomsim_blank_count(), Elapsed() / 20) << "the card saw every field";

    // ESC, the Stop button and closing the dialog all request a stop
    for (bool key : {true, false}) {
        Restart();
        At stop(1000, [&] { key ? PressEscape() : engine.RequestStop(); });
        engine.WaitCentiseconds(300);
        EXPECT_GE(Elapsed(), 1000u);
        EXPECT_LE(Elapsed(), 1020u) << key;
        EXPECT_EQ(engine.TakeEscape(), 1) << "the request stays for the caller";
        ReleaseEscape();
    }
    // a stop from before the wait is the caller's to answer: the hold runs whole
    engine.RequestStop();
    Restart();
    engine.WaitCentiseconds(100);
    EXPECT_GE(Elapsed(), 1000u);
    engine.TakeEscape();
}

class KaraokeWait : public FreeRunning {
protected:
    void SetUp() override {
        FreeRunning::SetUp();
        ScreenRecord& s = g_screenTable[0];
        s.kind = SK_KARAOKE;
        s.wipeInKind = 1;   // one singer
        s.wipeOutKind = 1;  // the count-in cue
        // the first word at 5.0 s, the last at 6.0 s
        s.karaoke.wordTimes1[0] = 50;
        s.karaoke.wordTimes1[1] = 55;
        s.karaoke.wordTimes1[2] = 60;
        s.wordCount1 = 3;
        g_screenCount = 1;
        CTitleUnit* u = cgtest::PieceUnit(0, 0, 200, 300, 20, 20, 0xFF808080u);
        u->m_kind = UK_TEXT;
        u->m_karaokeSinger = 1;
        u->m_wordCountPlusOne = 3;
        for (int w = 0; w < 2; ++w) {
            u->m_wordFirst[w] = u->m_wordLast[w] = w;
            u->m_charWidths[w] = 10;
            u->m_charX[w] = 10 * w;
        }
        u->m_pieceImage[kKaraokePieceOffset] = new uint32_t[20 * 20];
        std::fill_n(u->m_pieceImage[kKaraokePieceOffset], 400, 0xFFFFD000u);
        u->m_pieceWidth[kKaraokePieceOffset] = u->m_pieceHeight[kKaraokePieceOffset] = 20;
        cgtest::ClearMessageBoxes();
        MakeCard();
    }
};

TEST_F(KaraokeWait, CountInAndSongEndAtTheirTime) {
    Restart();
    engine.PlayKaraoke(0, 1);
    // the song ends at 6 s, its last line goes out a second after its last column
    EXPECT_GE(Elapsed(), 6000u);
    EXPECT_LE(Elapsed(), 9000u);
    EXPECT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_EQ(Card(215, 310), 0u) << "the line has gone";
}

TEST_F(KaraokeWait, EscapeEndsTheCountInAndTheSongWithinAField) {
    for (DWORD ms : {3000u, 5500u}) {
        g_card->Clear();
        Restart();
        At stop(ms, [] { PressEscape(); });
        engine.PlayKaraoke(0, 1);
        EXPECT_GE(Elapsed(), ms);
        EXPECT_LE(Elapsed(), ms + 20);
        EXPECT_EQ(g_playStop, 1);
        ReleaseEscape();
    }
}

// The dialog's auto-play holds each item on air; the close box during the hold ends the run
// within a field and takes the item out.
TEST_F(FreeRunning, CloseBoxEndsTheDialogsHoldWithinAField) {
    MakeCard();
    ScreenRecord& r = g_screenTable[0];
    r.kind = SK_TITLE;
    r.wipeInKind = SW_CUT;
    r.wipeInLength = 1;
    r.holdLength = 250;  // ten seconds
    r.playCount = 1;
    cgtest::PieceUnit(0, 0, 100, 100, 60, 16, 0xFFFF0000u);
    g_screenCount = 1;
    CPlayCtrlDlg dlg(nullptr, 0);
    bool started = false;
    uint32_t held = 0;
    cgtest::SetIdleHandler([&] {
        HWND h = dlg.m_hWnd;
        if (!h || started) return;
        started = true;
        ::CheckDlgButton(h, IDC_AUTO_PLAY, BST_CHECKED);
        ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_AUTO_PLAY, BN_CLICKED), LPARAM(::GetDlgItem(h, IDC_AUTO_PLAY)));
        Restart();
        ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_PLAY_GO, BN_CLICKED), LPARAM(::GetDlgItem(h, IDC_PLAY_GO)));
    });
    At close(1000, [&] {
        held = Card(110, 105);
        ::PostMessageA(dlg.m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    cgtest::SetIdleHandler(nullptr);
    EXPECT_EQ(held, 0xFFFF0000u) << "the item was on air in its hold";
    // a field, and the take-out's few
    EXPECT_GE(Elapsed(), 1000u);
    EXPECT_LE(Elapsed(), 1100u);
    EXPECT_EQ(Card(110, 105), 0u);
}

class TimedCrawlWait : public FreeRunning {
protected:
    void SetUp() override {
        FreeRunning::SetUp();
        ScreenRecord& r = g_screenTable[0];
        r.kind = SK_CRAWL;
        CrawlItem& it = r.crawl.items[0];
        it.trigger = 2;
        // three seconds after the fixture's clock, 19 December 2026 08:00:00
        it.year = 2026, it.month = 12, it.day = 19, it.hour = 8, it.minute = 0, it.second = 3;
        it.repeat = 1;
        cgtest::PieceUnit(0, 0, 700, 500, 10, 20, 0xFFFF0000u);
        MakeCard();
        Restart();
    }
};

// The dialog's timer polls the time of day between the operator's keys; on the free-running
// card its waits move the clock, so the item timed for three seconds on plays then.
TEST_F(TimedCrawlWait, ItemPlaysAtItsTimeOfDayWhileTheDialogWaits) {
    CPlayCtrlDlg dlg(nullptr, 0);
    DWORD waiting = 0, played = 0;  // the dialog's idle moments before and after the play
    cgtest::SetIdleHandler([&] {
        if (g_timedCrawlPlays == 0) waiting = Elapsed();
        else if (!played) played = Elapsed();
        if (dlg.m_hWnd && (played || Elapsed() > 10000)) dlg.EndDialog(IDOK);
    });
    dlg.DoModal();
    cgtest::SetIdleHandler(nullptr);
    ASSERT_NE(played, 0u) << "the timed item never played";
    // the item is due once its second has passed, at the first 110 ms tick after 08:00:04
    EXPECT_GE(waiting, 3900u);
    EXPECT_LE(waiting, 4110u);
    EXPECT_LE(played, 4110u + 2000);
    EXPECT_FALSE(LogLines("xom_left_pan").empty());
}

class PreviewWait : public FreeRunning {
protected:
    void SetUp() override {
        FreeRunning::SetUp();
        ASSERT_TRUE(window.Create("preview"));
        SetFocus(window.Handle());
        cgtest::PieceUnit(0, 0, 100, 100, 50, 20, 0xFFFF0000u);
        ScreenRecord& r = g_screenTable[0];
        r.kind = SK_TITLE;
        r.wipeInKind = SW_FADE;
        r.wipeInLength = 25;
        g_screenCount = 1;
    }
    void TearDown() override {
        window.Destroy();
        FreeRunning::TearDown();
    }
    CPreviewWindow window;
};

// A preview shows a step a frame, 25 a second, on any machine; ESC ends it within a step.
TEST_F(PreviewWait, StepsLastAFrameAndEscapeEndsWithinAStep) {
    Restart();
    engine.PreviewStaticScreen(0);
    EXPECT_GE(Elapsed(), 24u * 40);
    EXPECT_LE(Elapsed(), 26u * 40);

    Restart();
    At stop(400, [] { PressEscape(); });
    engine.PreviewStaticScreen(0);
    EXPECT_GE(Elapsed(), 400u);
    EXPECT_LE(Elapsed(), 440u);
    ReleaseEscape();
}

class SinkWait : public FreeRunning {
protected:
    void SetUp() override {
        FreeRunning::SetUp();
        folder = fs::temp_directory_path() / ("cg_wait_sink_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        setenv("ZOLCG_CARD_SINK", "tga", 1);
        setenv("ZOLCG_CARD_OUT", folder.string().c_str(), 1);
    }
    void TearDown() override {
        FreeRunning::TearDown();
        unsetenv("ZOLCG_CARD_SINK");
        unsetenv("ZOLCG_CARD_OUT");
        unsetenv("ZOLCG_CARD_REALTIME");
        fs::remove_all(folder);
    }
    // A loop that polls without waiting for a blank, until the sink wrote a picture or the
    // time is up.
    int PollUntilWritten(DWORD ms) {
        const int before = xomsim_frames_written();
        for (Restart(); Elapsed() < ms && xomsim_frames_written() == before;) engine.PumpMessages();
        return xomsim_frames_written() - before;
    }
    fs::path folder;
};

TEST_F(SinkWait, APictureDrawnWithoutABlankIsRecordedAtTheNextField) {
    MakeCard();
    g_cardSurface->FillRect(10, 10, 99, 99, 0xFF00FF00u);
    EXPECT_EQ(PollUntilWritten(200), 1);
    EXPECT_LE(Elapsed(), 20u);

    // in real time the card samples at each field boundary the program comes by
    DropCard();
    cgtest::UseSystemClock();
    setenv("ZOLCG_CARD_REALTIME", "1", 1);
    MakeCard();
    g_cardSurface->FillRect(10, 10, 99, 99, 0xFFFF0000u);
    EXPECT_EQ(PollUntilWritten(500), 1);
    EXPECT_LE(Elapsed(), 100u);
}

}  // namespace

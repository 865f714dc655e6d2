// The play-out control dialog: the run through items and screens, the lyric marks, the keys,
// and hosted play-out through the host's callback with DPT clips.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <cstring>
#include <fstream>

#include "card_fixture.h"
#include "host_recorder.h"
#include "piece_units.h"
#include "platform/dpt/dpt_clip.h"
#include "platform/win/commctrl.h"
#include "playout/play_ctrl_dlg.h"
#include "resources/play_control_ids.h"

namespace fs = std::filesystem;

namespace {

// Only the address of this object is used: Hosted() casts it to a CHostDialog pointer, so the
// dialog sees a non-null host. It has none of that class's members, so it must never be used as a
// real host dialog.
struct FakeHost {
    int unused;
};
FakeHost g_fakeHost;

// The play state lives in globals, so each test sets those it needs before opening the dialog.
// Tests either call the handlers directly on a dialog made by Open(), or run DoModal on one of
// their own and drive it from an idle handler.
class PlayCtrlTest : public cgtest::CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        // The process id and the test's name keep test processes that run side by side out of each
        // other's folders. The folder is emptied first because a process id can come round again.
        folder = fs::temp_directory_path() / ("cg_playctrl_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::snprintf(g_programDir, sizeof g_programDir, "%s", folder.string().c_str());
        cgtest::ClearMessageBoxes();
        g_logoClockKeyDir = g_timedLogoKeyDir = 1;
        g_dptModuleName = "DpsTitle.dll";
        g_timelineInMs = g_timelineOutMs = g_timelineMinMs = g_timelineMaxMs = 0;
        g_outputMode = 0;
    }
    void TearDown() override {
        // The dialog goes first, while the host pointer, the folder and the card it was working
        // with are still in place.
        dlg.reset();
        g_hostDialog = nullptr;
        // The replay test sets a clock step; it is put back here so that it cannot change the
        // timing of a later test.
        cgtest::SetClockStep(0);
        fs::remove_all(folder);
        CardTest::TearDown();
    }
    void Hosted() { g_hostDialog = reinterpret_cast<CHostDialog*>(&g_fakeHost); }
    // A screen of a kind whose items each have one unit.
    void Screen(int s, int kind, int items) {
        g_screenTable[s].kind = kind;
        // Item 0 covers x 100 to 159 and y 100 to 115, so the point (110, 105) that several tests
        // read lies inside it. Item 1 starts at (110, 120), below item 0.
        for (int i = 0; i < items; ++i) cgtest::PieceUnit(s, i, 100 + 10 * i, 100 + 20 * i, 60, 16, 0xFFFF0000);
        // Taking the maximum lets screens be made in any order and with gaps: screens 0 and 2
        // alone give a count of 3, with screen 1 empty.
        g_screenCount = std::max(g_screenCount, s + 1);
    }
    CPlayCtrlDlg& Open(uint8_t lyrics = 0) {
        // The new dialog is constructed before the assignment deletes the one held so far. A test
        // that opens a second dialog therefore calls dlg.reset() first, so that two never exist at
        // once.
        dlg = std::make_unique<CPlayCtrlDlg>(nullptr, lyrics);
        EXPECT_TRUE(dlg->Create(IDD_PLAY_CONTROL));
        return *dlg;
    }
    static bool Visible(const CPlayCtrlDlg& d, int id) {
        // The style bit is read instead of calling IsWindowVisible, which would also answer false
        // for a shown control whenever the dialog itself is hidden.
        return (::GetWindowLongA(::GetDlgItem(d.m_hWnd, id), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    // The (screen, item) of each item put on the host's output.
    static std::vector<std::pair<int, int>> Shown(const cgtest::HostRecorder& host) {
        std::vector<std::pair<int, int>> shown;
        // Still output and cued clips both count as putting an item on the host. Calls recorded
        // with ready set are passed over, so the list holds one entry per item shown, in order and
        // with repeats.
        for (const auto& c : host.calls)
            if ((c.selector == HOST_OUTPUT_FRAME || c.selector == HOST_CUE_CLIP) && !c.ready)
                shown.emplace_back(c.playScreen, c.playItem);
        return shown;
    }

    fs::path folder;
    std::unique_ptr<CPlayCtrlDlg> dlg;
};

// The count repeats the whole list of items, not each item in turn. Two items at a count of 3 give
// 0, 1, 0, 1, 0, 1, and the single item of screen 1 makes seven, all from one OnPlay because auto
// play is on.
TEST_F(PlayCtrlTest, PlayCountRepeatsTheScreensItemsBeforeTheNextScreen) {
    cgtest::HostRecorder host;
    Hosted();
    Screen(0, SK_TITLE, 2);
    Screen(1, SK_TITLE, 1);
    g_screenTable[0].playCount = 3;
    g_screenTable[1].playCount = 1;
    CPlayCtrlDlg& d = Open();
    d.m_autoPlay = 1;
    d.OnPlay();
    using P = std::pair<int, int>;
    EXPECT_EQ(Shown(host), (std::vector<P>{P{0, 0}, P{0, 1}, P{0, 0}, P{0, 1}, P{0, 0}, P{0, 1}, P{1, 0}}));
    EXPECT_EQ(g_playEnded, 1);
}

TEST_F(PlayCtrlTest, WithoutAutoPlayEachPlayPutsOneItemOnAir) {
    cgtest::HostRecorder host;
    Hosted();
    Screen(0, SK_TITLE, 2);
    CPlayCtrlDlg& d = Open();
    d.OnPlay();
    EXPECT_EQ(Shown(host).size(), 1u);
    // The play position has already moved on to the item that the next Play will show.
    EXPECT_EQ(g_playItem, 1);
}

TEST_F(PlayCtrlTest, CrawlItemsPlayTheirLoopCountsWithoutTakeOutBetween) {
    cgtest::HostRecorder host;
    Hosted();
    Screen(0, SK_CRAWL, 2);
    g_screenTable[0].crawl.items[0].repeat = 0;  // plays once
    g_screenTable[0].crawl.items[1].repeat = 2;
    CPlayCtrlDlg& d = Open();
    d.m_autoPlay = 1;
    // Whatever opening the dialog recorded is dropped, so that the checks below see only the calls
    // of this Play.
    host.calls.clear();
    d.OnPlay();
    using P = std::pair<int, int>;
    // A repeat of 0 still gives one showing and a repeat of 2 gives two, so three cues in all.
    EXPECT_EQ(Shown(host), (std::vector<P>{P{0, 0}, P{0, 1}, P{0, 1}}));
    for (int s : host.Selectors()) EXPECT_NE(s, HOST_STOP_CLIP);
}

TEST_F(PlayCtrlTest, HoldIsCountedInHundredthsAtTheFrameRate) {
    g_screenTable[4].holdLength = 50;
    // 50 frames at 25 a second last 2 seconds, or 200 hundredths. With a frame height of 480 the
    // rate is that of 30 a second: 50 x 100 / 30 = 166.7, cut down to 166.
    EXPECT_EQ(CPlayCtrlDlg::HoldCentiseconds(4), 200);
    g_frameHeight = 480;
    EXPECT_EQ(CPlayCtrlDlg::HoldCentiseconds(4), 166);
}

TEST_F(PlayCtrlTest, TheRunsEndClosesTheMarksAndEndsTheDialogWithResultTwo) {
    Screen(0, SK_LYRICS, 2);
    g_screenTable[0].playCount = 1;
    // This dialog is not made through Open(), because DoModal creates the window itself. The test
    // gets no control back until the dialog ends, so the three Plays are sent from the idle
    // handler.
    auto d = std::make_unique<CPlayCtrlDlg>(nullptr, 1);
    int step = 0;
    cgtest::SetIdleHandler([&] {
        HWND h = d->m_hWnd;
        if (!h) return;
        if (step < 3) {
            // The clock moves on 1000 ms before the second and the third Play but not before the
            // first, so the marks fall near 0, 100 and 200 hundredths.
            if (step > 0) cgtest::AdvanceClock(1000);
            ++step;
            ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_PLAY_GO, BN_CLICKED), LPARAM(::GetDlgItem(h, IDC_PLAY_GO)));
        } else {
            ::EndDialog(h, 99);  // not reached when the third Play ends it
        }
    });
    EXPECT_EQ(d->DoModal(), 2);
    cgtest::SetIdleHandler(nullptr);
    const ScreenRecord& r = g_screenTable[0];
    ASSERT_EQ(r.markCount, 3);
    EXPECT_EQ(r.lyricMarks[0], 0);
    // a second between the Plays, and the modal loop's own idle moments
    EXPECT_GE(r.lyricMarks[1], 100);
    EXPECT_LT(r.lyricMarks[1], 150);
    // The last mark is stored negative: its size is the time, about 200 hundredths, and its sign
    // says that the line is taken out there instead of a new one being shown.
    EXPECT_LE(r.lyricMarks[2], -200);
    EXPECT_GT(r.lyricMarks[2], -300);
}

TEST_F(PlayCtrlTest, MarksStopAtTheEndOfTheList) {
    Screen(0, SK_LYRICS, 3);
    CPlayCtrlDlg& d = Open(1);
    ScreenRecord& r = g_screenTable[0];
    // This field of the same record is compared again at the end, so that a mark written past the
    // list and into it would show.
    const auto maskBefore = r.wipeInMask[0];
    r.markCount = kLyricMarks;
    g_markScreen = 0;
    // The index is set one past the last valid mark, the state after a full list. Both handlers
    // that follow must leave the list alone from here.
    g_markIndex = kLyricMarks;
    d.OnLineOut();
    d.OnPlay();
    EXPECT_EQ(r.markCount, kLyricMarks);
    EXPECT_EQ(r.wipeInMask[0], maskBefore);
}

TEST_F(PlayCtrlTest, KaraokeScreenCannotBeChosenInsideAHost) {
    cgtest::HostRecorder host;
    Hosted();
    Screen(0, SK_TITLE, 1);
    Screen(1, SK_KARAOKE, 1);
    CPlayCtrlDlg& d = Open();
    // Setting the selection from code sends no LBN_SELCHANGE, so the handler has to be called by
    // hand.
    d.m_strip.SetCurSel(1);
    d.OnScreenChosen();
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_EQ(cgtest::MessageBoxes()[0].text, "In Velocity,Could not play OK!");
    // The refusal also puts the strip's selection back, so that the strip and m_screen agree on
    // screen 0 again.
    EXPECT_EQ(d.m_strip.GetCurSel(), 0);
    EXPECT_EQ(d.m_screen, 0);
}

TEST_F(PlayCtrlTest, ReplayShowsAndTakesOutLinesAtTheirMarks) {
    cgtest::HostRecorder host;
    Hosted();
    Screen(0, SK_LYRICS, 3);
    ScreenRecord& r = g_screenTable[0];
    r.markCount = 3;
    r.lyricMarks[0] = 0;
    r.lyricMarks[1] = 400;
    // The negative mark takes out the line on air at 600 hundredths. With three marks only items 0
    // and 1 are shown; item 2 never comes up.
    r.lyricMarks[2] = -600;
    CPlayCtrlDlg& d = Open(1);
    EXPECT_TRUE(Visible(d, IDC_PLAY_REPLAY));
    host.calls.clear();
    // OnReplay goes through all the marks within one call, so the test has no chance to advance
    // the clock between them. The step set here makes time pass during the call.
    cgtest::SetClockStep(5);
    d.OnReplay();
    std::vector<std::pair<int, int>> events;  // item shown (or -1 taken out), at hundredths
    for (const auto& c : host.calls) {
        // Showing a line is seen as an output frame and taking one out as a cleared background.
        // They are told apart from the other calls of the same kind by the ready value.
        if (c.selector == HOST_OUTPUT_FRAME && !c.ready) events.emplace_back(c.playItem, c.elapsed);
        if (c.selector == HOST_CLEAR_BACKGROUND && c.ready) events.emplace_back(-1, c.elapsed);
    }
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].first, 0);
    EXPECT_LE(events[0].second, 2);
    EXPECT_EQ(events[1].first, 1);
    EXPECT_NEAR(events[1].second, 400, 3);
    EXPECT_EQ(events[2].first, -1);
    EXPECT_NEAR(events[2].second, 600, 3);
    // After the replay the mark index is back at the start and Play can be used again, so another
    // replay or a normal run can follow.
    EXPECT_EQ(g_markIndex, 0);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(d.m_hWnd, IDC_PLAY_GO)));
}

TEST_F(PlayCtrlTest, F1StartsAndStopsTheLogoAndClocks) {
    MakeCard();
    Screen(0, SK_CRAWL, 1);
    CPlayCtrlDlg& d = Open();
    MSG key{d.m_hWnd, WM_KEYDOWN, VK_F1, 1, 0, {}};
    // A result of TRUE means that the dialog has used up the key itself. The first press leaves
    // the state at 0, with the overlay running, and the second at -2, with it stopped.
    EXPECT_TRUE(d.PreTranslateMessage(&key));
    EXPECT_EQ(g_logoClockState, 0);
    EXPECT_TRUE(d.PreTranslateMessage(&key));
    EXPECT_EQ(g_logoClockState, -2);
}

// A title of one cut item on the card, red at (100, 100).
void CardTitle() {
    g_screenTable[0].kind = SK_TITLE;
    // A cut of one frame brings the item up at full strength at once, so a pixel read after Play
    // must equal the unit's colour exactly. With one item and a play count of 1, that first Play
    // also ends the run.
    g_screenTable[0].wipeInKind = SW_CUT;
    g_screenTable[0].wipeInLength = 1;
    g_screenTable[0].playCount = 1;
    cgtest::PieceUnit(0, 0, 100, 100, 60, 16, 0xFFFF0000);
    g_screenCount = 1;
}

TEST_F(PlayCtrlTest, PlayAfterTheRunsEndTakesTheTitleOutAsTheDialogCloses) {
    MakeCard();
    CardTitle();
    auto d = std::make_unique<CPlayCtrlDlg>(nullptr, 0);
    int plays = 0;
    uint32_t onAir = 0;
    cgtest::SetIdleHandler([&] {
        HWND h = d->m_hWnd;
        if (!h) return;
        // The second idle moment reads the pixel before sending the second Play, so it catches the
        // title while it is still on air. The second Play then takes it out and closes the dialog
        // with result 2.
        if (plays == 1) onAir = Card(110, 105);
        if (plays++ < 2)
            ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_PLAY_GO, BN_CLICKED), LPARAM(::GetDlgItem(h, IDC_PLAY_GO)));
        else
            d->EndDialog(99);
    });
    EXPECT_EQ(d->DoModal(), 2);
    cgtest::SetIdleHandler(nullptr);
    EXPECT_EQ(onAir, 0xFFFF0000u) << "the first Play put the title on air and ended the run";
    EXPECT_EQ(Card(110, 105), 0u) << "nothing stays on air when the dialog goes";
}

TEST_F(PlayCtrlTest, StopBeforeAnythingIsOnAirLeavesTheNextPlayAlone) {
    MakeCard();
    CardTitle();
    CPlayCtrlDlg& d = Open();
    // Escape comes while nothing is on air. If it left a stop pending, the Return after it would
    // be swallowed and the title would not reach the card.
    for (MSG key : {MSG{d.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 1, 0, {}}, MSG{d.m_hWnd, WM_KEYDOWN, VK_RETURN, 1, 0, {}}})
        EXPECT_TRUE(d.PreTranslateMessage(&key));
    EXPECT_EQ(Card(110, 105), 0xFFFF0000u);
    EXPECT_EQ(g_playEnded, 1);
}

TEST_F(PlayCtrlTest, APlayCountTypedIntoTheFieldCounts) {
    Screen(0, SK_TITLE, 1);
    Screen(1, SK_CRAWL, 2);
    CPlayCtrlDlg& d = Open();
    HWND field = ::GetDlgItem(d.m_hWnd, IDC_PLAY_COUNT);
    // The text goes in as real key presses over a full selection, so each call replaces the old
    // number. The pending messages are then pumped so that the dialog has handled the change
    // before the counts are checked.
    auto type = [&](const char* text) {
        ::SetFocus(field);
        ::SendMessageA(field, EM_SETSEL, 0, -1);
        cgtest::TypeText(text);
        cgtest::PumpPending();
    };
    type("12");
    EXPECT_EQ(g_screenTable[0].playCount, 12);
    EXPECT_EQ(d.m_playCount, 12);
    type("99999");
    // Five digits typed leave the count at its upper limit of 9999.
    EXPECT_EQ(g_screenTable[0].playCount, 9999);
    // on a crawl screen the field is the loop count of the item
    d.m_strip.SetCurSel(1);
    d.OnScreenChosen();
    type("3");
    EXPECT_EQ(g_screenTable[1].crawl.items[0].repeat, 3);
    // The field wrote to the crawl item's repeat only, and the title screen's count keeps its
    // earlier value.
    EXPECT_EQ(g_screenTable[0].playCount, 9999);
}

// With the second output device (output mode 2) and no host, the run passes karaoke screens
// by, titles play and go out on the canvas, crawls and the overlay ticks go nowhere, and the
// card is never written.
TEST_F(PlayCtrlTest, OnTheSecondDeviceNothingReachesTheCard) {
    MakeCard();
    cgtest::ScopedCanvas canvas;
    Screen(0, SK_KARAOKE, 1);
    Screen(1, SK_TITLE, 1);
    Screen(2, SK_CRAWL, 1);
    g_screenTable[1].wipeInKind = SW_CUT;
    g_screenTable[1].wipeInLength = 1;
    g_screenTable[1].wipeOutKind = SW_FADE;
    g_screenTable[1].wipeOutLength = 2;
    g_outputMode = 2;
    // The dialog is made to start on the karaoke screen, so that its opening has to move on to
    // screen 1.
    g_currentScreen = 0;
    auto cardUntouched = [] {
        // Every pixel of a 720 x 576 frame in card memory must still be 0. The check is repeated
        // after each kind of output, so a failure points at the step that wrote to the card.
        const uint32_t* memory = static_cast<const uint32_t*>(g_card->GetMemAddress());
        return std::all_of(memory, memory + 720 * 576, [](uint32_t p) { return p == 0; });
    };
    CPlayCtrlDlg& d = Open();
    EXPECT_EQ(g_playScreen, 1);  // the karaoke screen is passed by
    d.m_strip.SetCurSel(0);
    d.OnScreenChosen();
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_EQ(cgtest::MessageBoxes()[0].text, "In Velocity,Could not play OK!");

    d.PlayCurrentItem();
    EXPECT_EQ(canvas.At(110, 105), 0xFFFF0000u);
    // The on-air screen is recorded here although no host is present, so the take-out that follows
    // has a screen to work on.
    EXPECT_EQ(g_hostOnAirScreen, 1);
    d.TakeOutItem(0);
    EXPECT_EQ(canvas.At(110, 105), 0u);  // faded out on the canvas
    EXPECT_TRUE(cardUntouched());

    g_playScreen = 2;
    g_playItem = 0;
    // The state is compared with its value before the key, because F1 must still be used up but
    // must not start the overlay on this device.
    const int logoState = g_logoClockState;
    MSG key{d.m_hWnd, WM_KEYDOWN, VK_F1, 1, 0, {}};
    EXPECT_TRUE(d.PreTranslateMessage(&key));
    EXPECT_EQ(g_logoClockState, logoState);  // no overlay goes out
    d.PlayCurrentItem();
    EXPECT_TRUE(cardUntouched());
    CPlayEngine().ResetOutput();
    EXPECT_TRUE(cardUntouched());
    // The card's call log is checked as well as its pixels, since moving a window on the card
    // would leave the memory at 0 and go unseen by the check above.
    EXPECT_EQ(LogLines("xom_set_window_pos").size(), 0u) << xomsim_call_log();
}

TEST_F(PlayCtrlTest, LyricsListScrollsByFives) {
    Screen(0, SK_LYRICS, 30);
    CPlayCtrlDlg& d = Open(1);
    g_screenTable[0].playCount = 1;
    // item k shown: top row max(((k + 2) / 5) x 5 - 7, 0)
    for (int k = 1; k <= 12; ++k) {
        d.OnPlay();
        ASSERT_EQ(g_playItem, k);
        // The division drops its remainder before the multiplication. For k = 7, 9 / 5 x 5 - 7 is
        // -2, so the top row stays 0; for k = 8, 10 / 5 x 5 - 7 is 3, and it stays 3 up to k = 12.
        EXPECT_EQ(d.m_items.GetTopIndex(), std::max((k + 2) / 5 * 5 - 7, 0)) << k;
    }
}

TEST_F(PlayCtrlTest, FilmStripHasARowPerScreenAndAtLeastEight) {
    Screen(0, SK_TITLE, 1);
    Screen(2, SK_TITLE, 1);
    {
        CPlayCtrlDlg& d = Open();
        // The highest screen made is 2, so the count is 3 and the strip is filled up to its
        // minimum of 8 rows. Screen 11 later gives a count of 12, which is above the minimum and
        // is used as it is.
        EXPECT_EQ(d.m_strip.GetCount(), 8);
        EXPECT_EQ(d.m_strip.GetItemHeight(0), 47);
        ASSERT_EQ(d.m_strip.CellCount(), 8);
        // screen 0's red unit in its thumbnail, none in screen 1's
        auto reds = [&](int row) {
            // Only pixels of pure red count. The alpha byte is masked off, so the test does not
            // depend on what the thumbnail keeps there.
            int n = 0;
            const uint32_t* t = d.m_strip.Thumbnail(row);
            for (int i = 0; i < d.m_strip.ThumbWidth() * d.m_strip.ThumbHeight(); ++i)
                n += (t[i] & 0xFFFFFF) == 0xFF0000;
            return n;
        };
        EXPECT_GT(reds(0), 0);
        EXPECT_EQ(reds(1), 0);
    }
    Screen(11, SK_TITLE, 1);
    dlg.reset();
    EXPECT_EQ(Open().m_strip.GetCount(), 12);
}

// ---- hosted play-out ----

TEST_F(PlayCtrlTest, CrawlExportsCycleThroughTenNames) {
    cgtest::HostRecorder host;
    Hosted();
    Screen(0, SK_TITLE, 1);  // the run starts on a screen that exports nothing
    Screen(1, SK_CRAWL, 1);
    CPlayCtrlDlg& d = Open();
    std::vector<std::string> names;
    // Eleven exports are one more than there are names, so the last one has to come back to number
    // 0 and write over the first file.
    for (int k = 0; k < 11; ++k) {
        d.ExportDpt(1, 0);
        // Only the part after the last backslash is kept, because the folder differs from run to
        // run.
        names.push_back(d.m_clipName.substr(d.m_clipName.find_last_of('\\') + 1));
    }
    std::vector<std::string> expected;
    for (int k = 0; k < 11; ++k) expected.push_back("Kmx_Crawl000" + std::to_string(k % 10) + ".dpt");
    EXPECT_EQ(names, expected);
    for (int k = 0; k < 10; ++k) EXPECT_TRUE(fs::exists(folder / ("Kmx_Crawl000" + std::to_string(k) + ".dpt")));
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
}

TEST_F(PlayCtrlTest, ExportedClipHoldsTheScreenImageAsRendered) {
    cgtest::HostRecorder host;
    Hosted();
    Screen(0, SK_ROLL, 1);
    CPlayCtrlDlg& d = Open();
    DptClip clip;
    // Opening the dialog on a roll screen has already exported its clip, so the name is set
    // without a call to ExportDpt.
    ASSERT_TRUE(ReadDptClip(d.m_clipName.c_str(), &clip));
    int x = 0, y = 0, w = 0, h = 0;
    // The image stays valid after the temporary CPlayEngine is gone, until FreeScreenImage is
    // called at the end. All comparisons have to be made before that.
    const uint32_t* image = CPlayEngine().RenderScreenImage(0, 0, 1, &x, &y, &w, &h, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(clip.kind, 2u);
    EXPECT_EQ(clip.width, uint32_t(w));
    EXPECT_EQ(clip.height, uint32_t(h));
    ASSERT_EQ(clip.frames.size(), 1u);
    EXPECT_TRUE(std::equal(clip.frames[0].begin(), clip.frames[0].end(), image));
    CPlayEngine().FreeScreenImage();
}

TEST_F(PlayCtrlTest, MissingDptModuleSaysSoAndCuesNoClip) {
    cgtest::HostRecorder host;
    Hosted();
    // The name must be changed before Open(), since opening on a crawl screen already tries to
    // export and so brings up the message.
    g_dptModuleName = "NoSuchDptModule.dll";
    Screen(0, SK_CRAWL, 1);
    CPlayCtrlDlg& d = Open();
    ASSERT_FALSE(cgtest::MessageBoxes().empty());
    EXPECT_EQ(cgtest::MessageBoxes()[0].text, "DLL Load Error!");
    EXPECT_TRUE(d.m_clipName.empty());
    host.calls.clear();
    d.PlayCurrentItem();
    // With an empty clip name the background is still cleared, but the host is not asked to
    // prepare or cue anything.
    EXPECT_EQ(host.Selectors(), std::vector<int>{HOST_CLEAR_BACKGROUND});
    EXPECT_EQ(d.m_clipState, 0);
}

TEST_F(PlayCtrlTest, ClipIsCuedOnlyWhenTheHostIsReady) {
    cgtest::HostRecorder host;
    Hosted();
    Screen(0, SK_CRAWL, 1);
    g_screenTable[0].wipeOutLength = 3;
    g_screenTable[0].stopRow = 288;
    CPlayCtrlDlg& d = Open();
    // A host that answers 0 to the prepare call gets no cue, and the clip state stays 0. The same
    // call with an answer of 1 goes one step further, in the fixed order clear, prepare, cue.
    host.prepareAnswer = 0;
    host.calls.clear();
    d.CueHostScreen(0, 0);
    EXPECT_EQ(host.Selectors(), (std::vector<int>{HOST_CLEAR_BACKGROUND, HOST_PREPARE_CLIP}));
    EXPECT_EQ(d.m_clipState, 0);
    host.prepareAnswer = 1;
    host.calls.clear();
    d.CueHostScreen(0, 0);
    ASSERT_EQ(host.Selectors(), (std::vector<int>{HOST_CLEAR_BACKGROUND, HOST_PREPARE_CLIP, HOST_CUE_CLIP}));
    EXPECT_EQ(host.calls[0].p4, 77);
    EXPECT_EQ(host.calls[1].p2, 2);
    const cgtest::HostCall& cue = host.calls[2];
    EXPECT_EQ(cue.clip, d.m_clipName);
    EXPECT_EQ(cue.params.mode, 2);
    EXPECT_EQ(cue.params.speed, 4);
    EXPECT_EQ(cue.params.value16, 3);
    // The position is the stop row as a share of the frame height: 288 of 576 is 0.5.
    EXPECT_FLOAT_EQ(cue.params.position, 0.5f);
    EXPECT_EQ(cue.params.value24, 200);
    EXPECT_EQ(cue.params.value28, 200);
    EXPECT_EQ(d.m_clipState, 2);
}

TEST_F(PlayCtrlTest, HostPlayParamsByKindAndSpeed) {
    struct Case {
        // A speed of 0 is not passed on as 0 for the moving kinds: a roll gets 5 and a crawl 8. A
        // setting of 3 stays 3 for a roll but becomes 4 for a crawl, and a title gets 0 whatever
        // its setting.
        int kind, speed, mode, expectedSpeed, value16;
    } cases[] = {{SK_ROLL, 0, 1, 5, 1}, {SK_ROLL, 3, 1, 3, 1}, {SK_CRAWL, 3, 2, 4, 3},
                 {SK_CRAWL, 0, 2, 8, 3}, {SK_TITLE, 3, 0, 0, 0}};
    for (const Case& c : cases) {
        g_screenTable[5].kind = c.kind;
        g_screenTable[5].wipeOutLength = c.speed;
        const HostPlayParams p = CPlayCtrlDlg::MakeHostPlayParams(5);
        EXPECT_EQ(p.mode, c.mode);
        EXPECT_EQ(p.speed, c.expectedSpeed);
        EXPECT_EQ(p.value16, c.value16);
        if (c.kind != SK_CRAWL) {
            EXPECT_EQ(p.value24, 0);
        }
    }
}

TEST_F(PlayCtrlTest, TakeOutSequencesOnTheHost) {
    cgtest::HostRecorder host;
    Hosted();
    Screen(0, SK_CRAWL, 1);
    Screen(1, SK_TITLE, 1);
    CPlayCtrlDlg& d = Open();
    d.CueHostScreen(0, 0);
    // Cueing by hand is followed by setting the on-air screen by hand, so that the take-out finds
    // a clip running on screen 0. It stops the clip before it sends the blank frame, then clears
    // the background and resets the on-air screen to -1.
    g_hostOnAirScreen = 0;
    host.calls.clear();
    d.TakeOutItem(0);
    ASSERT_EQ(host.Selectors(), (std::vector<int>{HOST_STOP_CLIP, HOST_OUTPUT_FRAME, HOST_CLEAR_BACKGROUND}));
    EXPECT_TRUE(host.calls[1].blank);
    EXPECT_EQ(g_hostOnAirScreen, -1);
    // the blanking before a Play with another screen on the host
    g_hostOnAirScreen = 1;
    host.calls.clear();
    d.BlankHostOutput();
    ASSERT_EQ(host.Selectors(), (std::vector<int>{HOST_CLEAR_BACKGROUND, HOST_OUTPUT_FRAME}));
    EXPECT_TRUE(host.calls[1].blank);
    // The recorded value is the address of a bitmap header, so it is read while the dialog is
    // still alive. The sizes belong to one full frame of 32-bit pixels: 720 x 576 x 4 = 1,658,880
    // bytes.
    const auto* block = reinterpret_cast<const BITMAPINFOHEADER*>(host.calls[1].p3);
    EXPECT_EQ(block->biSize, 40u);
    EXPECT_EQ(block->biWidth, 720);
    EXPECT_EQ(block->biHeight, 576);
    EXPECT_EQ(block->biBitCount, 32);
    EXPECT_EQ(block->biSizeImage, 720u * 576 * 4);
}

TEST_F(PlayCtrlTest, TitleWithAFadeGoesToTheCanvasNotTheHost) {
    cgtest::HostRecorder host;
    Hosted();
    cgtest::ScopedCanvas canvas;
    Screen(0, SK_TITLE, 1);
    g_screenTable[0].wipeInKind = SW_FADE;
    g_screenTable[0].wipeInLength = 2;
    CPlayCtrlDlg& d = Open();
    host.calls.clear();
    d.PlayCurrentItem();
    // The fade is drawn on the frame canvas, so the host sees no call at all, yet the screen is
    // still recorded as on air.
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(g_hostOnAirScreen, 0);
}

TEST_F(PlayCtrlTest, FrameBufferTakesOnlyTwentyFourOrThirtyTwoBits) {
    Screen(0, SK_TITLE, 1);
    CPlayCtrlDlg& d = Open();
    EXPECT_TRUE(d.AllocFrameBuffer(3, 2, 24));
    // The buffer is a 40-byte header followed by two padded rows: 40 + 24 = 64 bytes. A refused
    // request empties the buffer, so the frame from the earlier call does not stay behind.
    EXPECT_EQ(d.m_frame.size(), 40u + 12 * 2);  // rows of 9 bytes padded to 12
    EXPECT_FALSE(d.AllocFrameBuffer(3, 2, 16));
    EXPECT_TRUE(d.m_frame.empty());
    EXPECT_FALSE(d.AllocFrameBuffer(-3, 2, 32));
}

TEST_F(PlayCtrlTest, TimelineOutPointIsClampedOnlyToAKnownLimit) {
    cgtest::HostRecorder host;
    Hosted();
    Screen(0, SK_TITLE, 1);
    g_timelineInMs = 1500;
    g_timelineOutMs = 8200;
    CPlayCtrlDlg& d = Open();
    // shown as whole seconds, the points themselves kept
    EXPECT_EQ(d.GetDlgItemInt(IDC_TIMELINE_IN), 1u);
    EXPECT_EQ(d.GetDlgItemInt(IDC_TIMELINE_OUT), 9u);
    EXPECT_EQ(g_timelineInMs, 1500);
    EXPECT_EQ(g_timelineOutMs, 8200);
    ::SetDlgItemTextA(d.m_hWnd, IDC_TIMELINE_IN, "2");
    ::SetDlgItemTextA(d.m_hWnd, IDC_TIMELINE_OUT, "9");
    EXPECT_EQ(g_timelineInMs, 2000);
    EXPECT_EQ(g_timelineOutMs, 9000);
    ::CheckDlgButton(d.m_hWnd, IDC_TIMELINE_LOOP, BST_CHECKED);
    ::SendMessageA(d.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_TIMELINE_LOOP, BN_CLICKED),
                   LPARAM(::GetDlgItem(d.m_hWnd, IDC_TIMELINE_LOOP)));
    host.calls.clear();
    // Both limits are still 0 here, which counts as unknown, so the points go out as typed: 2000
    // and 9000. With limits of 3000 and 5000 the next call moves the in point up to 3000 and the
    // out point down to 5000.
    d.OnTimelinePlay();
    g_timelineMinMs = 3000;
    g_timelineMaxMs = 5000;
    d.OnTimelinePlay();
    d.OnTimelineStop();
    ASSERT_EQ(host.Selectors(), (std::vector<int>{HOST_PLAY_TIMELINE, HOST_PLAY_TIMELINE, HOST_STOP_TIMELINE}));
    EXPECT_EQ(host.calls[0].p2, 1);
    EXPECT_EQ(host.calls[0].points[0], 2000);
    EXPECT_EQ(host.calls[0].points[1], 9000);
    EXPECT_EQ(host.calls[1].points[0], 3000);
    EXPECT_EQ(host.calls[1].points[1], 5000);
}

TEST_F(PlayCtrlTest, HostedDialogHidesTheLoopChoiceAndShowsTheTimeline) {
    Screen(0, SK_TITLE, 1);
    {
        CPlayCtrlDlg& d = Open();
        EXPECT_FALSE(Visible(d, IDC_TIMELINE_PLAY));
        EXPECT_TRUE(Visible(d, IDC_AUTO_PLAY));
        // Only the first two members, left and top, are turned into client coordinates below,
        // because the rectangle is passed as a single POINT. The check needs no more than left.
        RECT r{};
        ::GetWindowRect(::GetDlgItem(d.m_hWnd, IDC_PLAY_SPARE), &r);
        ::ScreenToClient(d.m_hWnd, reinterpret_cast<POINT*>(&r));
        EXPECT_EQ(r.left, -200);
    }
    dlg.reset();
    // The host must be set before the dialog is opened, since the controls are shown or hidden as
    // it opens.
    Hosted();
    CPlayCtrlDlg& d = Open();
    EXPECT_TRUE(Visible(d, IDC_TIMELINE_PLAY));
    EXPECT_FALSE(Visible(d, IDC_AUTO_PLAY));
}

}  // namespace

namespace {

// A 24-bit BMP as written by WriteWindowImage: pixel (x, y) from the top as 0xRRGGBB.
struct Snapshot {
    int width = 0, height = 0;
    std::vector<uint8_t> bytes;
    bool Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        // A file shorter than the 14-byte file header and the 40-byte info header together is
        // refused before any field is read from it.
        if (bytes.size() < 54) return false;
        std::memcpy(&width, &bytes[18], 4);
        std::memcpy(&height, &bytes[22], 4);
        // A height below 0 is allowed, as it marks a bitmap stored from the top down; only 0 is
        // refused.
        return width > 0 && height != 0 && bytes[28] == 24;
    }
    uint32_t At(int x, int y) const {
        uint32_t offset;
        std::memcpy(&offset, &bytes[10], 4);
        // With a positive height the rows are stored from the bottom up, so in a picture 100 rows
        // high, y = 0 is found in stored row 99.
        const int row = height > 0 ? height - 1 - y : y;
        // Each row is padded to a multiple of four bytes: a width of 3 takes 9 bytes of pixels and
        // 12 in the file.
        const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
        const uint8_t* p = &bytes[offset + size_t(row) * stride + size_t(x) * 3];
        // The bytes lie in the order blue, green, red, so they are turned round to give 0xRRGGBB.
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
};

TEST_F(PlayCtrlTest, SnapshotShowsTheStripThePanelAndTheButtons) {
    Screen(0, SK_TITLE, 1);
    // a unit filling the frame, so that the thumbnail of screen 0 is red through and through
    cgtest::PieceUnit(0, 0, 0, 0, 720, 576, 0xFFFF0000);
    CPlayCtrlDlg& d = Open();
    // The picture is taken from painted pixels, so the dialog has to be shown and painted at once
    // before it is written.
    d.ShowWindow(SW_SHOW);
    d.UpdateWindow();
    const fs::path file = folder / "snapshot.bmp";
    ASSERT_TRUE(WriteWindowImage(d.m_hWnd, file.string().c_str()));
    Snapshot shot;
    ASSERT_TRUE(shot.Read(file));
    RECT dialog{}, strip{}, play{};
    ::GetWindowRect(d.m_hWnd, &dialog);
    ::GetWindowRect(d.m_strip.m_hWnd, &strip);
    ::GetWindowRect(::GetDlgItem(d.m_hWnd, IDC_PLAY_GO), &play);
    // Window positions are in screen coordinates while the picture starts at the dialog's own
    // corner, so the dialog's left and top are taken off.
    auto at = [&](const RECT& r, int dx, int dy) { return shot.At(r.left - dialog.left + dx, r.top - dialog.top + dy); };
    // row 0: the selected frame around the red thumbnail; row 1: an empty screen in black
    EXPECT_EQ(at(strip, 9 + 1, 1 + 1), 0xFFD040u);
    EXPECT_EQ(at(strip, 40, 20), 0xFF0000u);
    EXPECT_EQ(at(strip, 40, 47 + 20), 0x000000u);
    // the Play button's triangle is drawn in white on its face
    const int w = play.right - play.left, h = play.bottom - play.top;
    EXPECT_EQ(at(play, w / 2 - 2, h / 2), 0xF0F0F0u);
    EXPECT_EQ(at(play, 4, 4), 0x303848u);
}

}  // namespace

namespace {

TEST_F(PlayCtrlTest, SpinAndItemListSetTheCountsAndTheStartItem) {
    Screen(0, SK_CRAWL, 3);
    Screen(1, SK_TITLE, 1);
    CPlayCtrlDlg& d = Open();
    // crawl: an item row, then an empty row, per item
    ASSERT_EQ(d.m_items.GetCount(), 6);
    EXPECT_EQ(intptr_t(d.m_items.GetItemData(1)), -1);
    // Row 4 is the item row of item 2, because every item takes two rows. The selection is
    // followed by a notification sent by hand, since setting it from code sends none.
    d.m_items.SetCurSel(4);
    ::SendMessageA(d.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_PLAY_ITEMS, LBN_SELCHANGE), LPARAM(d.m_items.m_hWnd));
    EXPECT_EQ(g_screenTable[0].startItem, 2);
    EXPECT_EQ(g_playItem, 2);
    auto spin = [&](int pos, int delta) {
        // The notification carries the position before the change and the step asked for, so 4 and
        // 1 must store 5. On a crawl screen that goes to the repeat of the chosen item and leaves
        // the screen's play count at 0.
        NMUPDOWN n{};
        n.hdr.hwndFrom = d.m_spin.m_hWnd;
        n.hdr.idFrom = IDC_PLAY_COUNT_SPIN;
        n.hdr.code = UDN_DELTAPOS;
        n.iPos = pos;
        n.iDelta = delta;
        ::SendMessageA(d.m_hWnd, WM_NOTIFY, IDC_PLAY_COUNT_SPIN, LPARAM(&n));
    };
    spin(4, 1);
    EXPECT_EQ(g_screenTable[0].crawl.items[2].repeat, 5);
    EXPECT_EQ(g_screenTable[0].playCount, 0);
    d.m_strip.SetCurSel(1);
    ::SendMessageA(d.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_PLAY_STRIP, LBN_SELCHANGE), LPARAM(d.m_strip.m_hWnd));
    EXPECT_EQ(g_playScreen, 1);
    spin(0, -1);  // never below 0
    EXPECT_EQ(g_screenTable[1].playCount, 0);
    spin(9999, 1);  // nor above 9999
    EXPECT_EQ(g_screenTable[1].playCount, 9999);
}

TEST_F(PlayCtrlTest, PersonCaptionKeyRecuesTheLineOnTheHost) {
    cgtest::HostRecorder host;
    Hosted();
    Screen(0, SK_LYRICS, 2);
    CPlayCtrlDlg& d = Open(1);
    // A line has to be on the host before the key is pressed, so that there is something to send
    // again. The key is a toggle: the first press sets the flag and resends the line, the second
    // clears the flag.
    d.OnPlay();
    host.calls.clear();
    MSG f3{d.m_hWnd, WM_KEYDOWN, VK_F3, 1, 0, {}};
    EXPECT_TRUE(d.PreTranslateMessage(&f3));
    EXPECT_EQ(g_captionFlags[3], 1);
    EXPECT_EQ(host.Selectors(), std::vector<int>{HOST_OUTPUT_FRAME});
    EXPECT_TRUE(d.PreTranslateMessage(&f3));
    EXPECT_EQ(g_captionFlags[3], 0);
}

}  // namespace

namespace {

TEST_F(PlayCtrlTest, AProgramFolderWithoutItsEndReadsNoFurther) {
    cgtest::HostRecorder host;
    Hosted();
    Screen(0, SK_TITLE, 1);
    Screen(1, SK_CRAWL, 1);
    CPlayCtrlDlg& d = Open();
    // The folder is overwritten only after the dialog is open, and the run starts on a title,
    // which exports nothing. The one export therefore meets a full array and must stop reading at
    // its size.
    std::memset(g_programDir, 'a', sizeof g_programDir);  // no NUL in it
    d.ExportDpt(1, 0);
    // the folder does not exist: nothing written, nothing to cue
    EXPECT_TRUE(d.m_clipName.empty());
}

}  // namespace

namespace {

TEST_F(PlayCtrlTest, SpaceTicksAFocusedCheckBoxAndTakesTheLineOutFromAButton) {
    Screen(0, SK_TITLE, 1);
    CPlayCtrlDlg d(nullptr, 0);
    UINT ticked = 0;
    int focusAfterTick = 0, focusAfterTakeOut = 0;
    int step = 0;
    cgtest::SetIdleHandler([&] {
        HWND h = d.m_hWnd;
        if (!h) return;
        // A key press is handled by the modal loop after the handler returns, so each step presses
        // a key and the next one reads its effect.
        switch (step++) {
            case 0:
                ::SetFocus(::GetDlgItem(h, IDC_AUTO_PLAY));
                cgtest::PressKey(VK_SPACE);
                break;
            case 1:
                ticked = ::IsDlgButtonChecked(h, IDC_AUTO_PLAY);
                focusAfterTick = ::GetDlgCtrlID(::GetFocus());
                ::SetFocus(::GetDlgItem(h, IDC_PLAY_LINE_OUT));
                cgtest::PressKey(VK_SPACE);
                break;
            default:
                focusAfterTakeOut = ::GetDlgCtrlID(::GetFocus());
                ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_PLAY_CLOSE, BN_CLICKED), LPARAM(::GetDlgItem(h, IDC_PLAY_CLOSE)));
        }
    });
    d.DoModal();
    cgtest::SetIdleHandler(nullptr);
    EXPECT_EQ(ticked, UINT(BST_CHECKED));
    EXPECT_EQ(focusAfterTick, IDC_AUTO_PLAY);
    // on a push button Space stays the take-out key, which hands the focus to Play
    EXPECT_EQ(focusAfterTakeOut, IDC_PLAY_GO);
}

}  // namespace

namespace {

TEST_F(PlayCtrlTest, TabVisitsEveryTabStopAndEachShowsTheFocus) {
    Screen(0, SK_LYRICS, 3);
    CPlayCtrlDlg d(nullptr, 1);
    std::vector<int> visited, expected, unmarked;
    auto pixels = [](HWND c) {
        cgtest::PumpPending();
        int w, h;
        return cgtest::WindowPixels(c, &w, &h);
    };
    std::vector<uint32_t> before;
    size_t step = 0;
    cgtest::SetIdleHandler([&] {
        HWND h = d.m_hWnd;
        if (!h) return;
        // The expected order is collected once, from the child windows in z-order, which is the
        // order Tab follows. Hidden and disabled controls are left out, as Tab skips them.
        if (step == 0)
            for (HWND c = ::GetWindow(h, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
                const LONG style = ::GetWindowLongA(c, GWL_STYLE);
                if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED))
                    expected.push_back(::GetDlgCtrlID(c));
            }
        HWND focus = ::GetFocus();
        // The focused control is compared with its own picture from before the focus came. The
        // first step has no such picture and is skipped, but the first control is still checked
        // when Tab comes round to it again.
        if (step > 0 && pixels(focus) == before) unmarked.push_back(::GetDlgCtrlID(focus));
        // With N tab stops the steps 0 to N each record a control and press Tab, and the step
        // after them closes the dialog. That gives N + 1 entries, the last being the return to the
        // first control.
        if (step++ > expected.size()) {
            ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_PLAY_CLOSE, BN_CLICKED), LPARAM(::GetDlgItem(h, IDC_PLAY_CLOSE)));
            return;
        }
        visited.push_back(::GetDlgCtrlID(focus));
        before = pixels(::GetNextDlgTabItem(h, focus, FALSE));  // its look before the focus comes
        cgtest::PressKey(VK_TAB);
    });
    d.DoModal();
    cgtest::SetIdleHandler(nullptr);
    // Without a lower bound, an empty list of tab stops would make the comparisons below pass
    // without checking anything.
    ASSERT_GE(expected.size(), 9u);
    // The extra entry from the return to the first control is cut off, so that the two lists can
    // be compared one to one.
    visited.resize(expected.size());
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(unmarked, std::vector<int>{}) << "controls that show no focus";
}

}  // namespace

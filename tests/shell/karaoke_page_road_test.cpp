// The karaoke play page inside the running editor on the null display, all through the message
// queue: the screen made a karaoke screen of two singers, the page shown at page 14, a take of
// singer 2 recorded by keys on the test clock, the time track opened, a box dragged by mouse
// without and with Ctrl, OK; the track's picture and the screen record checked, and one undo
// giving the record back.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/window_pixels.h"
#include "editor_run.h"
#include "editor_units.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/def_play_ok.h"
#include "resources/def_play_ok_ids.h"
#include "resources/main_frame_ids.h"
#include "shell/page_host.h"

using namespace editortest;

namespace {

using KaraokePageRoad = EditorTest;

constexpr uint32_t kBoxPixel = 0xA0A020;

CDefPlayOk* Page() { return dynamic_cast<CDefPlayOk*>(g_mainFrame->PageHost().Page(14)); }

POINT OnScreen(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ::ClientToScreen(hwnd, &p);
    return p;
}

void ClickItem(UINT id) { cgtest::Click(::GetDlgItem(Page()->m_hWnd, int(id)), 6, 6); }

// A karaoke line of the screen: one syllable per character.
CTitleUnit* Line(int singer, int item, const char* text, int syllables, int y) {
    CTitleUnit* u = TextUnit(text, 100, y);
    u->m_karaokeSinger = singer;
    u->m_item = item;
    u->m_wordCountPlusOne = syllables + 1;
    for (int j = 0; j < syllables; ++j) u->m_wordFirst[j] = u->m_wordLast[j] = j;
    g_unitTable[g_unitCount++] = u;
    return u;
}

TEST_F(KaraokePageRoad, ATakeByKeysThenTheTrackDraggedByMouse) {
    ScreenRecord before{}, afterTake{};
    int pageShown = -1, stateAfterStart = -1, scaleW = 0, scaleD = 0;
    bool boxesAt = true, labelInk = false;
    int box2Start = -1, box1End = -1, box2After = -1;
    std::vector<std::function<void()>> steps;
    steps.push_back([&] {
        g_mainFrame->SendMessage(WM_COMMAND, ID_KIND_KARAOKE, 0);
        pageShown = g_mainFrame->PageHost().CurrentIndex();
        ASSERT_NE(Page(), nullptr);
        ClickItem(IDC_OK_TWO_SINGERS);
    });
    steps.push_back([&] {
        Line(1, 0, "我爱北京", 4, 420);
        Line(2, 1, "天安门", 3, 480);
        // singer 1's times from before; singer 2 is recorded now
        ScreenRecord& s = g_screenTable[g_currentScreen];
        const int16_t times[] = {0, 10, 20, 30, 40};
        std::memcpy(s.karaoke.wordTimes1, times, sizeof times);
        s.wordCount1 = 5;
        ClickItem(IDC_OK_SINGER_2);
    });
    steps.push_back([&] {
        before = g_screenTable[g_currentScreen];
        ClickItem(IDC_OK_START_TIMING);
    });
    steps.push_back([&] {
        stateAfterStart = Page()->TimingState();
        cgtest::PressKey(VK_SPACE);  // the clock starts
    });
    for (int k = 0; k < 3; ++k)
        steps.push_back([] {
            cgtest::AdvanceClock(1200);
            cgtest::PressKey(VK_SPACE);
        });
    steps.push_back([] {
        cgtest::AdvanceClock(1200);
        cgtest::PressKey(VK_RETURN);
    });
    steps.push_back([&] {
        afterTake = g_screenTable[g_currentScreen];
        ClickItem(IDC_OK_EDIT_TIMING);
    });
    steps.push_back([&] {
        const CKaraokeTrack& track = Page()->Track();
        scaleW = track.ScaleWidth();
        scaleD = track.ScaleTime();
        const widgettest::Pixels shot = widgettest::Snapshot(Page()->m_hWnd);
        for (int i = 0; i < track.BoxCount(); ++i) {
            if (track.BoxRight(i) - track.BoxLeft(i) <= 2) continue;
            const int y = (track.Box(i).singer == 1 ? 40 : 64) + 21;
            boxesAt = boxesAt && shot.At(24 + track.BoxLeft(i) + 1, y) == kBoxPixel &&
                      shot.At(24 + track.BoxRight(i) - 1, y) == kBoxPixel;
        }
        labelInk = shot.Region(RECT{24 + 2 * scaleW - 16, 16, 24 + 2 * scaleW + 16, 31}).Has(widgettest::BlackInk);
        // singer 2's second box: its left edge 0.4 s earlier, without Ctrl (its end stays)
        const POINT a = OnScreen(Page()->m_hWnd, Page()->PageXOfTrack(track.XOf(track.Box(6).start)), 70);
        cgtest::MouseMove(a.x, a.y);
        cgtest::MouseButton(0, true, a.x, a.y);
    });
    POINT at{};
    steps.push_back([&] {
        const CKaraokeTrack& track = Page()->Track();
        at = OnScreen(Page()->m_hWnd, Page()->PageXOfTrack(track.XOf(track.Box(6).start - 4)), 70);
        cgtest::MouseMove(at.x, at.y);
    });
    steps.push_back([&] { cgtest::MouseButton(0, false, at.x, at.y); });
    steps.push_back([&] {
        const CKaraokeTrack& track = Page()->Track();
        box2Start = track.Box(6).start;
        // singer 1's first box: its right edge with Ctrl 1 s later, the rest of the row along
        const POINT a = OnScreen(Page()->m_hWnd, Page()->PageXOfTrack(track.XOf(10)) - 1, 50);
        SetKeyDown(VK_CONTROL, true);
        cgtest::MouseMove(a.x, a.y);
        cgtest::MouseButton(0, true, a.x, a.y);
    });
    steps.push_back([&] {
        at = OnScreen(Page()->m_hWnd, Page()->PageXOfTrack(Page()->Track().XOf(20)), 50);
        cgtest::MouseMove(at.x, at.y);
    });
    steps.push_back([&] {
        cgtest::MouseButton(0, false, at.x, at.y);
        SetKeyDown(VK_CONTROL, false);
    });
    steps.push_back([&] {
        box1End = Page()->Track().Box(0).duration;
        box2After = Page()->Track().Box(1).start;
        ClickItem(IDC_OK_TRACK_OK);
    });
    ScreenRecord afterOk{}, afterUndo{};
    bool trackClosed = false;
    steps.push_back([&] {
        trackClosed = !Page()->TrackOpen();
        afterOk = g_screenTable[g_currentScreen];
        g_mainFrame->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    });
    steps.push_back([&] { afterUndo = g_screenTable[g_currentScreen]; });
    WhenShown(steps);
    EXPECT_EQ(Launch(), 1);

    EXPECT_EQ(pageShown, 14);
    EXPECT_EQ(before.wipeInKind, 2) << "双人唱 went into the screen";
    EXPECT_EQ(stateAfterStart, 1);
    // singer 2's take: three syllables 1.2 s apart from the first mark and the line's end
    ASSERT_EQ(afterTake.wordCount2, 4);
    const int16_t take[] = {12, 24, 36, 48};
    EXPECT_EQ(std::memcmp(afterTake.karaoke.wordTimes2, take, sizeof take), 0);
    EXPECT_EQ(std::memcmp(afterTake.karaoke.wordTimes1, before.karaoke.wordTimes1, sizeof before.karaoke.wordTimes1), 0);
    // the track: 2-byte syllables of 1 s set the scale, the boxes and labels where they lie
    EXPECT_EQ(scaleW, 22);
    EXPECT_EQ(scaleD, 10);
    EXPECT_TRUE(boxesAt);
    EXPECT_TRUE(labelInk);
    EXPECT_EQ(box2Start, 20);
    EXPECT_EQ(box1End, 20);
    EXPECT_EQ(box2After, 20);
    EXPECT_TRUE(trackClosed);
    const int16_t row1[] = {0, 20, 30, 40, 50};
    EXPECT_EQ(std::memcmp(afterOk.karaoke.wordTimes1, row1, sizeof row1), 0);
    const int16_t row2[] = {12, 20, 36, 48};
    EXPECT_EQ(std::memcmp(afterOk.karaoke.wordTimes2, row2, sizeof row2), 0);
    // one undo takes the track's OK back
    EXPECT_EQ(std::memcmp(&afterUndo, &afterTake, sizeof afterTake), 0);
}

}  // namespace

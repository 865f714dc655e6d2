// The karaoke page's time track as the operator meets it: opening the track of a song of 1,000
// syllables (built, drawn and shown), and one step of a box's drag with its row drawn again and
// the track shown.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/def_play_ok.h"
#include "platform/win/user.h"
#include "resources/def_play_ok_ids.h"

namespace {

// Each line stores one time more than it has syllables, for the line's end: 50 x 21 = 1,050 boxes,
// 525 for each singer.
constexpr int kLines = 50, kSyllablesPerLine = 20;

// The table owns its units, so emptying it deletes them. The slots are nulled as well, which
// leaves no dangling pointers past the count.
void ClearUnits() {
    for (int i = 0; i < g_unitCount; ++i) {
        delete g_unitTable[i];
        g_unitTable[i] = nullptr;
    }
    g_unitCount = 0;
}

// A karaoke screen of two singers, 25 lines of 20 two-byte syllables each, 0.4 to 0.6 s apart.
void Song() {
    ClearUnits();
    InitScreenRecord(&g_screenTable[0], SK_KARAOKE);
    ScreenRecord& s = g_screenTable[0];
    s.kind = SK_KARAOKE;
    s.wipeInKind = 2;
    g_screenCount = 1;
    g_currentScreen = 0;
    // Indexed by singer - 1. Singer 2 starts 3 time units after singer 1, so the two rows are
    // offset.
    int count[2] = {0, 0}, time[2] = {0, 3};
    for (int line = 0; line < kLines; ++line) {
        const int singer = line % 2 + 1;
        auto* u = new CTitleUnit(nullptr, nullptr, 100, 420, 620, 460);
        // Each call writes two bytes and a null, and the next call overwrites that null. Syllable
        // j lies at bytes 2j and 2j + 1.
        for (int j = 0; j < kSyllablesPerLine; ++j) std::snprintf(u->m_text + 2 * j, 3, "%s", "啦");
        u->m_screen = 0;
        u->m_item = line;
        u->m_karaokeSinger = singer;
        u->m_wordCountPlusOne = kSyllablesPerLine + 1;
        for (int j = 0; j < kSyllablesPerLine; ++j) u->m_wordFirst[j] = u->m_wordLast[j] = j;
        g_unitTable[g_unitCount++] = u;
        int16_t* times = singer == 1 ? s.karaoke.wordTimes1 : s.karaoke.wordTimes2;
        for (int j = 0; j <= kSyllablesPerLine; ++j) {
            times[count[singer - 1]++] = int16_t(time[singer - 1]);
            // One line adds 21 x 4 + 7 x (0 + 1 + 2) = 105, so a singer's 25 lines span 2,625
            // units, well within int16_t.
            time[singer - 1] += 4 + (j % 3);
        }
    }
    s.wordCount1 = int16_t(count[0]);
    s.wordCount2 = int16_t(count[1]);
}

// The parent is declared before the page because the page is created inside it; the destructor
// takes them down in the reverse order.
struct PageOnScreen {
    HWND parent = CreateWindowExA(0, "Static", "strip", WS_POPUP | WS_VISIBLE, 78, 606, 722, 134, nullptr, nullptr,
                                  nullptr, nullptr);
    CDefPlayOk page;
    PageOnScreen() {
        page.Create(IDD_DEF_PLAY_OK, CWnd::FromHandle(parent));
        page.SetWindowPos(nullptr, 0, 0, 722, 134, SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOACTIVATE);
        page.UpdateWindow();
    }
    ~PageOnScreen() {
        page.DestroyWindow();
        DestroyWindow(parent);
    }
    // Sent rather than posted, so the page has handled the click when this returns. The control
    // must exist, since its pointer is used unchecked.
    void Command(UINT id) {
        page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(page.GetDlgItem(id)->m_hWnd));
    }
};

void BM_KaraokeTrackOpen1000Syllables(benchmark::State& state) {
    Song();
    PageOnScreen on;
    for (auto _ : state) {
        on.Command(IDC_OK_EDIT_TIMING);
        on.page.UpdateWindow();
        if (on.page.Track().BoxCount() != kLines * (kSyllablesPerLine + 1)) state.SkipWithError("no track");
        // Closing the track is kept out of the time, and lets the next iteration open it afresh.
        state.PauseTiming();
        on.Command(IDC_OK_TRACK_CANCEL);
        on.page.UpdateWindow();
        state.ResumeTiming();
    }
    state.SetLabel("1,000 syllables and 50 line ends, built, drawn and shown");
    ClearUnits();
}
BENCHMARK(BM_KaraokeTrackOpen1000Syllables)->Unit(benchmark::kMillisecond);

void BM_KaraokeDragStep(benchmark::State& state) {
    Song();
    PageOnScreen on;
    on.Command(IDC_OK_EDIT_TIMING);
    on.page.UpdateWindow();
    // a press inside singer 1's third box, then moves one pixel to and fro: a row drag
    const CKaraokeTrack& track = on.page.Track();
    // Box(2) below needs a third box.
    if (track.RowCount(1) < 3) {
        state.SkipWithError("no track");
        return;
    }
    const int x = on.page.PageXOfTrack(track.XOf(track.Box(2).start)) + 5;
    on.page.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 50));
    int step = 0;
    for (auto _ : state) {
        // Step 0 goes to x + 3, step 1 back to x: each message changes the position, yet the box
        // never wanders however many iterations run.
        const int to = x + (step++ % 2 ? 0 : 3);
        on.page.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, 50));
    }
    on.page.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, 50));
    state.SetLabel("a row of 525 boxes moved, drawn again and shown");
    ClearUnits();
}
BENCHMARK(BM_KaraokeDragStep)->Unit(benchmark::kMillisecond);

}  // namespace

// Karaoke timing: the units of each singer, their word times dealt out from the screen
// record, and the recorder the karaoke page drives with Space, Enter and Esc while the
// operator sings along. Word times are tenths of a second from the first Space.
//
// The record's word times are 16-bit signed, as the unit's word times are: a song of up to
// 54 minutes. A time past that is held at the largest value.
#include <algorithm>
#include <cstring>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "playout/card_access.h"
#include "playout/overlay_access.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "render/frame_canvas.h"
#include "render/play_clock.h"

namespace {

using overlay::Unit;

struct Recorder {
    int list[kKaraokeListUnits];
    int n = 0;
    int position = 0;  // the current line in the list
    int word = -1;  // -1 before the first Space
    int nextLine = 0;
    int last = 0;  // the last result of ShowLyricWord
};
Recorder g_recorder;

bool IsKaraoke(const ScreenRecord* s) { return s && s->kind == SK_KARAOKE; }

// The singer's time list: singer 1's on a one-singer screen or for singer 1.
int16_t* Times(ScreenRecord& s, int singer, int16_t** count) {
    const bool first = s.wipeInKind == 1 || singer == 1;
    *count = first ? &s.wordCount1 : &s.wordCount2;
    return first ? s.karaoke.wordTimes1 : s.karaoke.wordTimes2;
}

int TimeCount(int16_t count) { return std::clamp<int>(count, 0, kKaraokeWordTimes); }

// One time into the list; a full list takes no more.
void Record(ScreenRecord& s, int singer) {
    int16_t* count = nullptr;
    int16_t* times = Times(s, singer, &count);
    const int n = TimeCount(*count);
    if (n >= kKaraokeWordTimes) return;
    const int tenths = ElapsedCentiseconds(g_karaokeTimingStart) / 10;
    times[n] = int16_t(std::clamp(tenths, 0, 32767));
    *count = int16_t(n + 1);
}

}  // namespace

int CPlayEngine::CollectKaraokeUnits(int screen, int singer, int* list) {
    if (!list) return 0;
    int n = 0;
    for (int i = 0; i < overlay::UnitCount() && n < kKaraokeListUnits; ++i) {
        const CTitleUnit* u = Unit(i);
        if (u && u->m_screen == screen && u->m_karaokeSinger == singer) list[n++] = i;
    }
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (g_unitTable[list[j]]->m_item < g_unitTable[list[i]]->m_item) std::swap(list[i], list[j]);
    return n;
}

void CPlayEngine::StoreKaraokeTimes(int n, const int* list, int count, const int16_t* times, int screen) {
    const ScreenRecord* s = cardplay::Screen(screen);
    if (!list || !times || !s) return;
    count = std::clamp(count, 0, kKaraokeWordTimes);
    int offset = 0;
    for (int k = 0; k < std::clamp(n, 0, kKaraokeListUnits); ++k) {
        CTitleUnit* u = Unit(list[k]);
        if (!u) continue;
        const int take = std::clamp(u->m_wordCountPlusOne, 0, kUnitTextSize + 1);
        // times that were never recorded are not dealt out: a line past them keeps its own
        const int given = std::clamp(count - offset, 0, take);
        std::copy(times + offset, times + offset + given, u->m_wordTime);
        offset += given;
        std::memset(u->m_karaokeState, 0, sizeof u->m_karaokeState);
        // the line comes in and goes out again on the next play
        u->m_lineInState = u->m_lineOutState = 0;
        u->BuildColumnTimes(s->wipeOutLength);
    }
}

int CPlayEngine::PrepareKaraokeUnits(int screen, int* list, int singer) {
    ScreenRecord* s = cardplay::Screen(screen);
    if (!IsKaraoke(s) || !list) return 0;
    int16_t* count = nullptr;
    const int16_t* times = Times(*s, singer, &count);
    if (TimeCount(*count) == 0) return 0;
    const int n = CollectKaraokeUnits(screen, singer, list);
    if (n != 0) StoreKaraokeTimes(n, list, TimeCount(*count), times, screen);
    return n;
}

bool CPlayEngine::HasPairedKaraokeLines(int screen, int singer) {
    int list[kKaraokeListUnits];
    const int n = CollectKaraokeUnits(screen, singer, list);
    if (n == 0) return false;
    int previous = 0;
    for (int i = 0; i < n; i += 2) {
        const int a = g_unitTable[list[i]]->m_item;
        const int b = g_unitTable[list[std::min(i + 1, n - 1)]]->m_item;
        if (a != b || (i > 0 && a == previous)) return false;
        previous = a;
    }
    return true;
}

int CPlayEngine::RecordKaraokeTiming(int key, int singer) {
    ScreenRecord* s = cardplay::Screen(g_currentScreen);
    if (!IsKaraoke(s)) return 0;
    const int screen = g_currentScreen;
    const int pos = s->wipeInKind == 2 ? 2 : 0;
    Recorder& r = g_recorder;
    int16_t* count = nullptr;
    int16_t* times = Times(*s, singer, &count);
    auto showLine = [&] {
        if (r.nextLine < r.n) {
            if (CTitleUnit* u = Unit(r.list[r.nextLine])) u->ShowLyricLine(r.nextLine % 2 + pos, 0);
            ++r.nextLine;
        }
    };
    // the current line's unit; a unit deleted while recording ends the recording
    auto current = [&]() -> CTitleUnit* {
        CTitleUnit* u = r.position < r.n ? Unit(r.list[r.position]) : nullptr;
        if (!u) r.n = 0;
        return u;
    };
    switch (key) {
    case 0: {
        *count = 0;
        r = Recorder{};
        r.n = CollectKaraokeUnits(screen, singer, r.list);
        if (r.n == 0) return 0;
        const int base = HasPairedKaraokeLines(screen, singer) ? 0 : pos;
        if (g_frameCanvas) {
            g_frameCanvas->FillFromTexture();
            g_frameCanvas->Present(0);
        }
        CTitleUnit* first = Unit(r.list[0]);
        first->ShowLyricLine(base, 0);
        first->DrawLyricCue(base);
        if (r.n > 1) Unit(r.list[1])->ShowLyricLine(base + 1, 0);
        r.word = -1;
        r.position = 0;
        r.nextLine = 2;
        r.last = 0;
        return 1;
    }
    case 27:
        *count = 0;
        r.n = 0;
        return 0;
    case 32: {
        CTitleUnit* u = current();
        if (!u) return 0;
        if (r.word >= 0) {
            Record(*s, singer);
        } else {
            GetPlayClockTime(&g_karaokeTimingStart);
            if (CTitleUnit* first = Unit(r.list[0])) first->DrawLyricCue(pos + 1);
        }
        int result = u->ShowLyricWord(r.word, r.position % 2 + pos);
        if (r.position > 0 && r.word == 0) showLine();
        if (result == 4) {
            Record(*s, singer);
            r.word = 0;
            ++r.position;
            if (r.position >= r.n) {
                StoreKaraokeTimes(r.n, r.list, TimeCount(*count), times, screen);
                r.n = 0;
                return 0;
            }
            u = current();
            if (!u) return 0;
            result = u->ShowLyricWord(0, r.position % 2 + pos);
            r.word = 1;
            showLine();
        } else {
            ++r.word;
        }
        r.last = result;
        return result == 3 && r.position == r.n - 1 ? 4 : result;
    }
    case 13: {
        CTitleUnit* u = current();
        if (!u) return 0;
        if (r.last != 3) return r.word < 0 ? 1 : 2;
        u->ShowLyricLine(r.nextLine % 2 + pos, 1);
        Record(*s, singer);
        r.last = u->ShowLyricWord(r.word, r.position % 2 + pos);
        r.word = 0;
        ++r.position;
        if (r.position < r.n) return 2;
        StoreKaraokeTimes(r.n, r.list, TimeCount(*count), times, screen);
        r.n = 0;
        return 0;
    }
    default:
        return 1;
    }
}

int CPlayEngine::FindKaraokeUnit(int screen, int item, int n) {
    for (int i = 0; i < overlay::UnitCount(); ++i) {
        const CTitleUnit* u = Unit(i);
        if (!u || u->m_screen != screen || u->m_item != item || u->m_karaokeSinger == 0) continue;
        if (n-- == 0) return i;
    }
    return -1;
}

int CPlayEngine::GetUnitPosInItem(int screen, int item, int unitIndex) {
    int position = 0;
    for (int i = 0; i < overlay::UnitCount(); ++i) {
        const CTitleUnit* u = Unit(i);
        if (!u || u->m_screen != screen || u->m_item != item) continue;
        if (i == unitIndex) return position;
        ++position;
    }
    return -1;
}

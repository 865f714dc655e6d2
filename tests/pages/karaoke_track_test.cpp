// The karaoke time track's model: boxes from the recorded times and the units' syllables, the
// scale and its inverse, the ruler's minor steps, the three drags with and without Ctrl, and
// what OK writes back, also for a damaged project's counts and times.
#include <cstring>

#include "model/screen_record.h"
#include "model/title_unit.h"
#include "pages/karaoke_track.h"
#include "pages_fixture.h"

namespace pages_test {
namespace {

class KaraokeTrackTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        InitScreenRecord(&g_screenTable[0], SK_KARAOKE);
        g_screenTable[0].kind = SK_KARAOKE;
        g_screenTable[0].wipeInKind = 2;
    }
    // A karaoke line of singer `singer` whose syllables are the given character runs.
    CTitleUnit* Line(int singer, int item, const char* text, std::vector<std::pair<int, int>> syllables) {
        CTitleUnit* u = AddText(0, text);
        u->m_karaokeSinger = singer;
        u->m_item = item;
        u->m_wordCountPlusOne = int(syllables.size()) + 1;
        for (size_t j = 0; j < syllables.size(); ++j) {
            u->m_wordFirst[j] = syllables[j].first;
            u->m_wordLast[j] = syllables[j].second;
        }
        return u;
    }
    static void Times(int singer, std::vector<int> times) {
        ScreenRecord& s = g_screenTable[0];
        int16_t* to = singer == 1 ? s.karaoke.wordTimes1 : s.karaoke.wordTimes2;
        for (size_t k = 0; k < times.size(); ++k) to[k] = int16_t(uint16_t(times[k]));
        (singer == 1 ? s.wordCount1 : s.wordCount2) = int16_t(times.size());
    }
    // Two singers: singer 1 one line 我爱 / 北京 (times 0, 10, 30), singer 2 a line AB / C
    // (times 5, 25, 40).
    void TwoSingers() {
        Line(1, 0, "我爱北京", {{0, 1}, {2, 3}});
        Line(2, 1, "ABC", {{0, 1}, {2, 2}});
        Times(1, {0, 10, 30});
        Times(2, {5, 25, 40});
    }
    CKaraokeTrack track;
};

TEST_F(KaraokeTrackTest, BoxesScaleAndGeometry) {
    TwoSingers();
    ASSERT_TRUE(track.Build(0));
    ASSERT_EQ(track.BoxCount(), 6);
    EXPECT_EQ(track.RowCount(1), 3);
    EXPECT_EQ(track.RowCount(2), 3);
    EXPECT_STREQ(track.Box(0).text, "我爱");
    EXPECT_STREQ(track.Box(1).text, "北京");
    EXPECT_STREQ(track.Box(2).text, "");  // the line's end
    EXPECT_STREQ(track.Box(3).text, "AB");
    EXPECT_EQ(track.Box(0).duration, 10);
    EXPECT_EQ(track.Box(2).duration, 0);
    EXPECT_EQ(track.Box(3).start, 5);
    EXPECT_EQ(track.Box(3).singer, 2);
    // ratios: 10/38, 20/38, 20/22, 15/14: the least is 我爱's
    EXPECT_EQ(track.ScaleWidth(), 38);
    EXPECT_EQ(track.ScaleTime(), 10);
    EXPECT_EQ(track.EndTime(), 40);
    for (int t : {0, 10, 30, 120})
        EXPECT_EQ(track.TimeOf(track.XOf(t)), t) << t;
    EXPECT_EQ(track.XOf(10), 24 + 38);
    EXPECT_EQ(track.BoxLeft(1), track.XOf(10) - 24);
    EXPECT_EQ(track.BoxRight(1), track.XOf(30) - 25);
    const std::pair<int, int> rows[] = {{39, 0}, {40, 1}, {63, 1}, {64, 2}, {87, 2}, {88, 3}};
    for (auto [y, row] : rows) EXPECT_EQ(CKaraokeTrack::RowAt(y), row) << y;
    const std::pair<int, int> steps[] = {{10, 5}, {7, 1}, {4, 4}, {12, 6}, {6, 3}};
    for (auto [d, s] : steps) EXPECT_EQ(CKaraokeTrack::MinorSteps(d), s) << d;

    // a one-singer screen shows the first times only
    g_screenTable[0].wipeInKind = 1;
    ASSERT_TRUE(track.Build(0));
    EXPECT_EQ(track.RowCount(2), 0);
    // not a karaoke screen: no track
    g_screenTable[0].kind = SK_TITLE;
    EXPECT_FALSE(track.Build(0));
    EXPECT_EQ(track.BoxCount(), 0);
}

TEST_F(KaraokeTrackTest, EdgeAndRowDrags) {
    TwoSingers();
    ASSERT_TRUE(track.Build(0));
    auto x = [&](int t) { return track.XOf(t); };  // the track x of a time
    // the first box's left edge stops at 0 and, without Ctrl, at its own end
    ASSERT_TRUE(track.BeginDrag(x(0), 1));
    EXPECT_EQ(track.Mode(), CKaraokeTrack::kLeftEdge);
    track.DragTo(track.XOf(-50), false);
    EXPECT_EQ(track.Box(0).start, 0);
    track.DragTo(track.XOf(25), false);
    EXPECT_EQ(track.Box(0).start, 10);
    EXPECT_EQ(track.Box(0).duration, 0);
    track.DragTo(track.XOf(5), false);
    EXPECT_EQ(track.Box(0).start, 5);
    EXPECT_EQ(track.Box(0).duration, 5);  // the end stays
    track.EndDrag();
    EXPECT_TRUE(track.RowChanged(1));
    EXPECT_FALSE(track.RowChanged(2));

    // with Ctrl the end is no limit and the later boxes move along
    ASSERT_TRUE(track.BeginDrag(x(10), 1));
    EXPECT_EQ(track.Mode(), CKaraokeTrack::kLeftEdge);
    track.DragTo(track.XOf(50), true);
    EXPECT_EQ(track.Box(1).start, 50);
    EXPECT_EQ(track.Box(1).duration, 20);
    EXPECT_EQ(track.Box(0).duration, 45);
    EXPECT_EQ(track.Box(2).start, 70);
    track.EndDrag();

    // a right edge stops at the next box's end without Ctrl
    ASSERT_TRUE(track.BeginDrag(x(25) - 1, 2));
    EXPECT_EQ(track.Mode(), CKaraokeTrack::kRightEdge);
    track.DragTo(track.XOf(90), false);
    EXPECT_EQ(track.Box(3).duration, 35);  // 5 .. 40
    EXPECT_EQ(track.Box(4).start, 40);
    EXPECT_EQ(track.Box(4).duration, 0);
    track.EndDrag();

    // a whole row moves; not before 0, and the reference then stays
    const int s3 = track.Box(3).start, s5 = track.Box(5).start;
    ASSERT_TRUE(track.BeginDrag(x(15), 2));
    EXPECT_EQ(track.Mode(), CKaraokeTrack::kWholeRow);
    track.DragTo(x(15) + (track.XOf(10) - track.XOf(0)), false);
    EXPECT_EQ(track.Box(3).start, s3 + 10);
    EXPECT_EQ(track.Box(5).start, s5 + 10);
    track.DragTo(x(15) - 10 * (track.XOf(10) - track.XOf(0)), false);  // would start at -80
    EXPECT_EQ(track.Box(3).start, s3 + 10);
    track.DragTo(x(15), false);  // from the kept reference: back by 10
    EXPECT_EQ(track.Box(3).start, s3);
    track.EndDrag();

    // nothing under the press, or outside the rows: no drag
    EXPECT_FALSE(track.BeginDrag(x(5000), 1));
    EXPECT_FALSE(track.BeginDrag(x(5), 3));
}

TEST_F(KaraokeTrackTest, ZeroDurationsAndTheSixteenBitEnd) {
    Line(1, 0, "啦啦", {{0, 0}, {1, 1}});
    Times(1, {100, 100, 100});
    ASSERT_TRUE(track.Build(0));
    EXPECT_EQ(track.ScaleTime(), 1);  // no box with text and length: D is at least 1
    EXPECT_EQ(track.XOf(100), 24 + 100 * track.ScaleWidth());
    for (int i = 0; i < track.BoxCount(); ++i) EXPECT_EQ(track.BoxRight(i) - track.BoxLeft(i) + 1, 0);
    // a row dragged far past 6,553.5 s stops there
    Times(1, {65000, 65400, 65500});
    ASSERT_TRUE(track.Build(0));
    ASSERT_TRUE(track.BeginDrag(track.XOf(65200), 1));
    track.DragTo(track.XOf(65535), true);  // the row's end may move by 35 at most
    track.EndDrag();
    ScreenRecord& s = g_screenTable[0];
    track.WriteBack(s);
    EXPECT_EQ(uint16_t(s.karaoke.wordTimes1[2]), 65535);
    EXPECT_LE(uint16_t(s.karaoke.wordTimes1[0]), uint16_t(s.karaoke.wordTimes1[1]));
}

TEST_F(KaraokeTrackTest, OkWritesOnlyTheChangedRows) {
    TwoSingers();
    ASSERT_TRUE(track.Build(0));
    ScreenRecord& s = g_screenTable[0];
    const ScreenRecord before = s;
    track.WriteBack(s);  // nothing changed (as Cancel leaves it)
    EXPECT_EQ(std::memcmp(&before, &s, sizeof s), 0);
    ASSERT_TRUE(track.BeginDrag(track.XOf(30) + 4, 2));  // singer 2's row, in a box
    track.DragTo(track.XOf(30) + 4 + (track.XOf(10) - track.XOf(0)), false);
    track.EndDrag();
    track.WriteBack(s);
    EXPECT_EQ(std::memcmp(before.karaoke.wordTimes1, s.karaoke.wordTimes1, sizeof s.karaoke.wordTimes1), 0);
    EXPECT_EQ(s.karaoke.wordTimes2[0], 15);
    EXPECT_EQ(s.karaoke.wordTimes2[2], 50);
    EXPECT_EQ(s.wordCount2, before.wordCount2);
}

TEST_F(KaraokeTrackTest, ADamagedProjectsCountsAndTimesAreCutToTheTable) {
    // a line of 60 syllables of two-byte characters, one of them 20 characters long
    std::string text;
    for (int i = 0; i < 80; ++i) text += "唱";
    std::vector<std::pair<int, int>> syllables;
    syllables.push_back({0, 19});
    for (int i = 20; i < 79; ++i) syllables.push_back({i, i});
    Line(1, 0, text.c_str(), syllables);
    ScreenRecord& s = g_screenTable[0];
    s.wordCount1 = int16_t(5000);  // past the table
    for (int k = 0; k < kKaraokeWordTimes; ++k) s.karaoke.wordTimes1[k] = int16_t(k % 7 == 3 ? 1 : 10 * k);
    ASSERT_TRUE(track.Build(0));
    EXPECT_EQ(track.RowCount(1), 61);  // as many as the line's times
    EXPECT_EQ(std::strlen(track.Box(0).text), 32u);  // 16 whole characters with the NUL in 34
    EXPECT_EQ(std::string(track.Box(0).text), text.substr(0, 32));
    for (int i = 1; i < track.RowCount(1); ++i) {
        EXPECT_GE(track.Box(i).start, track.Box(i - 1).start) << i;
        EXPECT_GE(track.Box(i - 1).duration, 0) << i;
    }
    // the unit's own index tables out of range give empty texts, not reads past them
    CTitleUnit* u = g_unitTable[0];
    u->m_wordFirst[1] = 5000;
    u->m_wordLast[1] = 6000;
    u->m_wordFirst[2] = 3;
    u->m_wordLast[2] = -1;
    ASSERT_TRUE(track.Build(0));
    EXPECT_STREQ(track.Box(1).text, "");
    EXPECT_STREQ(track.Box(2).text, "");
}

}  // namespace
}  // namespace pages_test

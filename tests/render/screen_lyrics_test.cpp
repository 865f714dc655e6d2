// Lyrics screens: the timing table with and without marks, the line effects of every
// transition, fixed units under the lines, and the timing recorder.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "common/model_reset.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "render/screen_renderer.h"
#include "screen_test_units.h"

namespace {

constexpr int W = 720, H = 576;
constexpr uint32_t kLine0 = 0xFF00FF00u, kLine1 = 0xFFFF0000u, kLine2 = 0xFF0000FFu;
constexpr uint32_t kFixed = 0xFFFFFF00u;

struct Box {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

class LyricsScreen : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetTitleModel();
        ScreenRecord& s = Screen();
        s.kind = SK_LYRICS;
        s.wipeOutKind = LT_CUT;
        s.wipeOutLength = 1;  // speed 1: transitions of 50 frames
        s.holdLength = 100;
        g_screenCount = 1;
        // each line's unit at (100, 100), 200 x 40: its box is (70, 90) - (329, 149)
        cgtest::AddSolidUnit(100, 100, 200, 40, kLine0, 0);
        cgtest::AddSolidUnit(100, 100, 200, 40, kLine1, 1);
        cgtest::AddSolidUnit(100, 100, 200, 40, kLine2, 2);
        frame.assign(size_t(W) * H, 0x12345678u);
    }
    void TearDown() override {
        renderer.reset();
        cgtest::ResetTitleModel();
    }
    static ScreenRecord& Screen() { return g_screenTable[0]; }
    CScreenRenderer& R() {
        if (!renderer)
            renderer = std::make_unique<CScreenRenderer>(0, W, H);
        return *renderer;
    }
    const std::vector<uint32_t>& Render(int n) {
        R().RenderFrame(n, frame.data(), 0, 0);
        return frame;
    }
    uint32_t At(int x, int y) const { return frame[size_t(y) * W + x]; }
    Box Where(uint32_t colour) const {
        Box b;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (frame[size_t(y) * W + x] == colour) {
                    b.left = std::min(b.left, x);
                    b.top = std::min(b.top, y);
                    b.right = std::max(b.right, x);
                    b.bottom = std::max(b.bottom, y);
                }
        return b;
    }
    void Marks(std::vector<int32_t> marks) {
        Screen().markCount = int32_t(marks.size());
        std::copy(marks.begin(), marks.end(), Screen().lyricMarks);
    }
    std::unique_ptr<CScreenRenderer> renderer;
    std::vector<uint32_t> frame;
};

// Three lines without marks, d 50, hold 100: 200 frames each.
TEST_F(LyricsScreen, DefaultTimingPlaysEachLineInTurn) {
    Screen().wipeOutKind = LT_UP;  // rises into its box, rises out
    EXPECT_EQ(R().GetFrameCount(), 600);
    EXPECT_EQ(R().LyricLineCount(), 3);

    Render(100);  // line 0 holds at its place
    Box hold = Where(kLine0);
    EXPECT_EQ(hold.left, 100);
    EXPECT_EQ(hold.top, 100);
    EXPECT_EQ(hold.bottom, 139);
    EXPECT_EQ(At(80, 95), 0u) << "the box's margin is transparent";

    Render(150);  // line 0's out-effect at f = 0: still whole
    EXPECT_EQ(Where(kLine0).top, 100);
    EXPECT_EQ(Where(kLine0).bottom, 139);

    Render(200);  // line 1's in-effect at f = 0: only the box's empty top row shows
    EXPECT_TRUE(Where(kLine1).empty());
    EXPECT_TRUE(Where(kLine0).empty());
    Render(225);  // f = 25: rows 0 .. 30 of the box stand at its bottom
    Box rising = Where(kLine1);
    EXPECT_EQ(rising.top, 129);
    EXPECT_EQ(rising.bottom, 149);

    Render(599);  // line 2's last out frame: rows 49 .. 59 of the box, which are empty
    EXPECT_TRUE(Where(kLine2).empty());
    Render(5000);  // past the end: the last line's gap
    EXPECT_TRUE(Where(kLine2).empty());
    Render(-3);
    EXPECT_TRUE(Where(kLine0).empty());
}

TEST_F(LyricsScreen, MarksGiveTheTimingTable) {
    Marks({0, -400, 500});  // line 0 on at 0 and off at 4 s, line 1 on at 5 s
    Screen().wipeOutKind = LT_FADE;
    CScreenRenderer& r = R();
    const LyricLine& l0 = r.LyricTableEntry(0);
    const LyricLine& l1 = r.LyricTableEntry(1);
    EXPECT_EQ(l0.in, 50);
    EXPECT_EQ(l0.hold, 50);
    EXPECT_EQ(l0.out, 25);
    EXPECT_EQ(l0.gap, 0);
    // line 1 gets an off mark as far after its start as line 0's was before it: 6 s
    EXPECT_EQ(l1.in, 25);
    EXPECT_EQ(l1.hold, 0);
    EXPECT_EQ(l1.out, 0);
    EXPECT_EQ(r.LyricTableEntry(2).in, 0) << "no mark reaches line 2";
    EXPECT_EQ(r.GetFrameCount(), 150);
    EXPECT_EQ(r.Record().markCount, 3) << "the screen's own list does not grow";

    // without an off mark a line goes off at the next on mark less the out gap
    renderer.reset();
    Marks({0, 400, -600});
    const LyricLine& a = R().LyricTableEntry(0);
    EXPECT_EQ(a.in + a.hold, 87);  // (400 - 50) hundredths: 87 frames
    EXPECT_EQ(a.out, 12);          // the 50 hundredths to the next line
}

// A full mark list whose last line has no off mark, a count beyond the list, lines beyond the
// table: nothing is read or written past the tables.
TEST_F(LyricsScreen, FullListsStayInsideTheirTables) {
    std::vector<int32_t> marks;
    for (int i = 0; i < kLyricMarks; ++i)
        marks.push_back(i * 100);
    Marks(marks);
    EXPECT_GT(R().GetFrameCount(), 0);
    Render(300);
    renderer.reset();
    Screen().markCount = 123456;
    EXPECT_GE(R().GetFrameCount(), 0);
    renderer.reset();
    Screen().markCount = 0;
    cgtest::AddSolidUnit(10, 10, 5, 5, kLine2, 999);
    cgtest::AddSolidUnit(10, 10, 5, 5, kLine2, 5000);  // beyond the table: not a line
    cgtest::AddSolidUnit(10, 10, 5, 5, kLine2, -4);
    EXPECT_EQ(R().LyricLineCount(), kLyricLines);
    Marks({INT_MAX, INT_MIN, INT_MAX});
    renderer.reset();
    EXPECT_GE(R().GetFrameCount(), 0);
}

// Where the line stands at frame 25 of its 50 in-frames and out-frames, by transition.
struct EffectCase {
    int transition;
    int inLeft, inTop, inRight, inBottom;      // of the line's colour; left -1: nothing
    int outLeft, outTop, outRight, outBottom;
};

TEST_F(LyricsScreen, TransitionsMoveTheLineInAndOut) {
    const EffectCase cases[] = {
        {LT_LEFT, 425, 100, 624, 139, 0, 100, 134, 139},    // in from the right, out to the left
        {LT_RIGHT, 0, 100, 134, 139, 425, 100, 624, 139},   // in from the left, out to the right
        {LT_UP, 100, 129, 299, 149, 100, 90, 299, 109},     // rise in, rise out
        {LT_DOWN, 100, 90, 299, 110, 100, 130, 299, 149},   // drop in, drop out
        {LT_CUT, 100, 100, 299, 139, -1, 0, 0, 0},
        {LT_ROLL, 100, 94, 299, 144, -1, 0, 0, 0},          // rolling open, round above and below; out cut
        {7, 100, 100, 299, 139, -1, 0, 0, 0},
        {11, 100, 100, 299, 139, -1, 0, 0, 0},               // beyond the maps: a cut
        {-3, 100, 100, 299, 139, -1, 0, 0, 0},
    };
    for (const EffectCase& c : cases) {
        renderer.reset();
        Screen().wipeOutKind = c.transition;
        Render(25);
        Box in = Where(kLine0);
        EXPECT_EQ(in.left, c.inLeft) << c.transition;
        EXPECT_EQ(in.top, c.inTop) << c.transition;
        EXPECT_EQ(in.right, c.inRight) << c.transition;
        EXPECT_EQ(in.bottom, c.inBottom) << c.transition;
        Render(175);
        Box out = Where(kLine0);
        if (c.outLeft < 0) {
            EXPECT_TRUE(out.empty()) << c.transition;
            continue;
        }
        EXPECT_EQ(out.left, c.outLeft) << c.transition;
        EXPECT_EQ(out.top, c.outTop) << c.transition;
        EXPECT_EQ(out.right, c.outRight) << c.transition;
        EXPECT_EQ(out.bottom, c.outBottom) << c.transition;
    }
    // a drop at its last in-frame stands whole at its box
    renderer.reset();
    Screen().wipeOutKind = LT_DOWN;
    Render(49);
    Box last = Where(kLine0);
    EXPECT_EQ(last.top, 100);
    EXPECT_EQ(last.bottom, 139);
}

TEST_F(LyricsScreen, FadeScalesTheLineOverTheKeyPixel) {
    Screen().wipeOutKind = LT_FADE;
    Render(25);  // k = 25 x 255 / 50 = 127
    EXPECT_EQ(At(150, 110) >> 24, 127u);
    EXPECT_EQ(At(150, 110) & 0xFF00u, uint32_t((127 * 255) >> 8) << 8);
    EXPECT_EQ(At(80, 95), 0x01000000u) << "the empty box shows the background through";
    EXPECT_EQ(At(60, 95), 0u) << "outside the box";
    Render(49);
    EXPECT_EQ(At(150, 110), kLine0);
    Render(175);  // out at f = 25: 255 - 127
    EXPECT_EQ(At(150, 110) >> 24, 128u);
}

TEST_F(LyricsScreen, FixedUnitsShowUnderEveryLine) {
    // across the line box's top margin, and one far outside the frame
    cgtest::AddSolidUnit(50, 80, 300, 20, kFixed, 0, 99);
    cgtest::AddSolidUnit(-5000, 2000, 10, 10, kFixed, 0, 99);
    for (int n : {25, 100, 175, 199, 250}) {
        Render(n);
        EXPECT_EQ(At(60, 95), kFixed) << n;
        EXPECT_EQ(At(340, 85), kFixed) << n;
    }
    Render(100);
    EXPECT_EQ(At(150, 110), kLine0);
    EXPECT_EQ(At(150, 99), kFixed) << "the box's empty margin lets the fixed unit through";
    Render(190);  // line 0 cut out
    EXPECT_TRUE(Where(kLine0).empty());
    EXPECT_EQ(At(60, 95), kFixed);
}

TEST_F(LyricsScreen, ScreenWithoutLinesShowsOnlyFixedUnits) {
    cgtest::ResetTitleModel();
    Screen().kind = SK_LYRICS;
    g_screenCount = 1;
    cgtest::AddSolidUnit(10, 10, 20, 20, kFixed, 0, 99);
    cgtest::AddSolidUnit(10, 10, 20, 20, kLine0, 0, 7);  // other tags are not drawn
    EXPECT_EQ(R().GetFrameCount(), 0);
    Render(0);
    EXPECT_EQ(At(15, 15), kFixed);
    R().StartLyricTiming(0);
    EXPECT_EQ(R().LyricRecorderState(), 0);
}

// A recording of the three lines, frame by frame as a host plays them.
TEST_F(LyricsScreen, RecorderRetimesTheLinesAndWritesMarks) {
    CScreenRenderer& r = R();
    r.StartLyricTiming(0);
    EXPECT_EQ(r.LyricRecorderState(), 2);
    for (int t = 0; t <= 300; ++t) {
        if (t == 0 || t == 180 || t == 250 || t == 300)
            r.MarkNextLine(t);
        if (t == 120)
            r.MarkLineOff(t);
        if (t == 300)
            break;  // the last line closed: the recording is finished
        Render(t);
        const int state = r.LyricRecorderState();
        if (t == 10) {
            EXPECT_EQ(state, 3) << "line 0 comes in";
        }
        if (t == 60) {
            EXPECT_EQ(state, 4) << "line 0 holds";
        }
        if (t == 100) {
            EXPECT_EQ(Where(kLine0).top, 100) << "held while the key is awaited";
        }
        if (t == 130) {
            EXPECT_EQ(state, 5) << "line 0 goes out";
        }
        if (t == 175) {
            EXPECT_EQ(state, 6);
            EXPECT_TRUE(Where(kLine0).empty());
        }
    }
    EXPECT_EQ(r.LyricRecorderState(), 0);
    const LyricLine expected[] = {{50, 70, 50, 11}, {50, 20, 0, 0}, {50, 0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.LyricTableEntry(i).in, expected[i].in) << i;
        EXPECT_EQ(r.LyricTableEntry(i).hold, expected[i].hold) << i;
        EXPECT_EQ(r.LyricTableEntry(i).out, expected[i].out) << i;
        EXPECT_EQ(r.LyricTableEntry(i).gap, expected[i].gap) << i;
    }
    const std::vector<int32_t> marks = {0, -480, 724, -1004, 1004, -1204, 1204};
    ASSERT_EQ(r.Record().markCount, 7);
    EXPECT_EQ(std::vector<int32_t>(r.Record().lyricMarks, r.Record().lyricMarks + 7), marks);
    EXPECT_EQ(r.GetFrameCount(), 301);
}

TEST_F(LyricsScreen, RecorderStartsNearALineOrWaitsForTheNext) {
    CScreenRenderer& r = R();
    r.StartLyricTiming(203);  // 3 frames into line 1: between lines at once
    EXPECT_EQ(r.LyricRecorderState(), 2);
    Render(203);
    EXPECT_EQ(Where(kLine0).empty(), true) << "line 0's gap";
    r.MarkNextLine(204);
    EXPECT_EQ(r.LyricRecorderState(), 3);
    EXPECT_EQ(r.LyricTableEntry(0).gap, 4) << "line 0 ends at frame 203";

    renderer.reset();
    R().StartLyricTiming(210);  // too far into line 1: armed for line 2
    EXPECT_EQ(R().LyricRecorderState(), 1);
    Render(210);
    EXPECT_EQ(R().LyricRecorderState(), 1);

    renderer.reset();
    R().StartLyricTiming(2);  // line 0 has no line before it
    EXPECT_EQ(R().LyricRecorderState(), 2);
    Render(2);
    EXPECT_TRUE(Where(kLine0).empty());
}

TEST_F(LyricsScreen, JumpDuringARecordingCancelsIt) {
    CScreenRenderer& r = R();
    r.StartLyricTiming(0);
    r.MarkNextLine(0);
    for (int t = 0; t < 60; ++t)
        if (t != 45)
            Render(t);  // a step of 2 keeps it
    r.MarkNextLine(60);
    Render(60);
    EXPECT_EQ(r.LyricTableEntry(0).in, 50);
    EXPECT_EQ(r.LyricTableEntry(0).hold, 11);
    EXPECT_EQ(r.LyricRecorderState(), 3);
    Render(63);  // a jump of 3
    EXPECT_EQ(r.LyricRecorderState(), 0);
    EXPECT_EQ(r.LyricTableEntry(0).hold, 100) << "the table is restored";
    EXPECT_EQ(r.GetFrameCount(), 600);
}

// More lines than the mark list can hold: the marks stop at its end.
TEST_F(LyricsScreen, LongRecordingKeepsToTheMarkList) {
    cgtest::ResetTitleModel();
    Screen().kind = SK_LYRICS;
    g_screenCount = 1;
    for (int i = 0; i < 600; ++i)
        cgtest::AddSolidUnit(100, 100, 20, 20, kLine0, i);
    CScreenRenderer& r = R();
    r.StartLyricTiming(0);
    for (int i = 0; i <= 600; ++i)
        r.MarkNextLine(i);
    EXPECT_EQ(r.LyricRecorderState(), 0);
    EXPECT_EQ(r.Record().markCount, kLyricMarks);
    EXPECT_LT(r.Record().lyricMarks[kLyricMarks - 1], 0);
}

}  // namespace

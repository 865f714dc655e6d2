// The title window's drawing tools, driven through the message queue as an operator drives
// them: the geometry of polygons, stars and freehand lines, the inverted feedback (drawn twice
// it is gone, on the window and on the memory copy), each tool from press to unit, the point
// editing of a line unit, and gestures that end in nothing.
#include <cmath>
#include <functional>
#include <string>

#include "model/unit_record.h"
#include "shell/shape_geometry.h"
#include "shell/shell_globals.h"
#include "title_wnd_fixture.h"

namespace titlewnd_test {
namespace {

// The point generators are checked first, on their own, against coordinates worked out with the
// same truncation to whole pixels. The window tests then set the tool globals, queue a gesture and
// look at the unit table, the undo records and snapshots of all pixels. Most are tables of rows
// that share one window, so each gesture has to be finished or cancelled before the next row
// changes the tool. Comparing whole snapshots finds even a single pixel of feedback left behind.
// The operator below serves the direct point comparisons, as POINT has none of its own.
bool operator==(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

// ---- geometry ----

TEST(ShapeGeometry, PolygonsAndStarsStartWhereTheVertexCountSays) {
    // Room for the largest star: an outer and an inner vertex for each point, plus the first
    // vertex repeated at the end.
    POINT out[2 * kMaxShapeVertices + 1];
    struct Row {
        int n;
        double angle;
        POINT first;  // about (100, 100), radius 50
        POINT second;
    };
    // Half the angle between neighbouring vertices: 45 degrees for a square and 36 for five
    // points.
    const double step4 = kShapePi / 4, step5 = kShapePi / 5;
    // The LONG casts cut the fraction off as the generator must. For five points the first vertex
    // is at 36 degrees: 50 * cos gives 140.45 and 50 * sin gives 129.39, so (140, 129). The second
    // is one full step of 72 degrees further, at 108 degrees: (84, 147).
    const Row rows[] = {
        // a square starts at the start angle
        {4, 0.0, {150, 100}, {LONG(std::cos(2 * step4) * 50 + 100), LONG(std::sin(2 * step4) * 50 + 100)}},
        // five points start half a step past it
        {5, 0.0, {LONG(std::cos(step5) * 50 + 100), LONG(std::sin(step5) * 50 + 100)},
         {LONG(std::cos(3 * step5) * 50 + 100), LONG(std::sin(3 * step5) * 50 + 100)}},
        {3, kShapePi / 2, {LONG(std::cos(kShapePi / 2 + kShapePi / 3) * 50 + 100), LONG(std::sin(kShapePi / 2 + kShapePi / 3) * 50 + 100)},
         {LONG(std::cos(kShapePi / 2 + kShapePi) * 50 + 100), LONG(std::sin(kShapePi / 2 + kShapePi) * 50 + 100)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.n);
        // The count is one more than the vertices because the first point is repeated to close the
        // outline.
        ASSERT_EQ(PolygonPoints(100, 100, 50, row.n, row.angle, out), row.n + 1);
        // EXPECT_TRUE with == is used because the operator sits in this file's namespace, where
        // the lookup inside EXPECT_EQ would not find it.
        EXPECT_TRUE(out[0] == row.first);
        EXPECT_TRUE(out[1] == row.second);
        EXPECT_TRUE(out[row.n] == out[0]);
    }

    // a star: outer vertices as the polygon's, inner ones of radius trunc(r p / 100) between them
    ASSERT_EQ(StarPoints(100, 100, 50, 5, 46, 0.0, out), 11);
    EXPECT_TRUE(out[0] == (POINT{LONG(std::cos(step5) * 50 + 100), LONG(std::sin(step5) * 50 + 100)}));
    EXPECT_TRUE(out[1] == (POINT{LONG(std::cos(2 * step5) * 23 + 100), LONG(std::sin(2 * step5) * 23 + 100)}));
    EXPECT_TRUE(out[10] == out[0]);
    ASSERT_EQ(StarPoints(100, 100, 33, 4, 50, 0.0, out), 9);
    EXPECT_TRUE(out[0] == (POINT{133, 100}));
    // inner radius trunc(16.5) = 16, half a step on
    EXPECT_TRUE(out[1] == (POINT{LONG(std::cos(step4) * 16 + 100), LONG(std::sin(step4) * 16 + 100)}));
}

TEST(ShapeGeometry, CloseFreehandPointsAreDropped) {
    struct Row {
        const char* name;
        std::vector<POINT> in;
        std::vector<POINT> kept;
    };
    // In the second row (3, 0) is 3 from the first point and goes, (3, 3) is 4.24 away and stays,
    // and (5, 0) is 3.6 from (3, 3) and goes, although it is 5 from the first point.
    const Row rows[] = {
        {"exactly 4 px goes, just over stays", {{0, 0}, {4, 0}, {4, 1}, {9, 1}}, {{0, 0}, {4, 1}, {9, 1}}},
        {"measured from the last kept point", {{0, 0}, {3, 0}, {3, 3}, {5, 0}}, {{0, 0}, {3, 3}}},
        {"everything within 4 px collapses to the first", {{10, 10}, {12, 12}, {8, 9}, {10, 13}}, {{10, 10}}},
        {"one point", {{7, 7}}, {{7, 7}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The points are packed in place, so a copy is worked on. Only the first n entries are
        // meaningful afterwards.
        std::vector<POINT> p = row.in;
        const int n = DropClosePoints(p.data(), int(p.size()));
        ASSERT_EQ(n, int(row.kept.size()));
        for (int i = 0; i < n; ++i) EXPECT_TRUE(p[size_t(i)] == row.kept[size_t(i)]) << i;
    }
}

// ---- the title window ----

class TitleWndShapesTest : public TitleWndTest {
protected:
    void SetUp() override {
        TitleWndTest::SetUp();
        g_screenTable[0].background.alphaValue = 255;  // opaque black
        // the current style: an opaque red face
        g_templateUnit->m_fill[0].fillKind = 0;
        g_templateUnit->m_fill[0].colour = 0xFFFF0000u;
        g_templateUnit->m_fill[0].alphaValue = 255;
        // Fixed here because later rows check both values: 5 as the polygon's m_vertexCount and 46
        // as the star's m_innerRadius.
        g_starVertexCount = 5;
        g_starConcavity = 46;
        cgtest::PumpPending();  // the first paint
        cgtest::ClearMessageBoxes();
        FrameMessages().clear();
    }
    void TearDown() override {
        cgtest::ClearMessageBoxes();
        g_toolSubMode = 0;
        TitleWndTest::TearDown();
    }
    // The globals are written directly and no message tells the window, so an earlier gesture must
    // have ended before the tool is changed.
    static void Tool(int tool, int sub = 0) {
        g_currentTool = tool;
        g_toolSubMode = sub;
    }
    // The newest unit, or null while the table is empty.
    static const CTitleUnit* Last() { return g_unitCount > 0 ? g_unitTable[g_unitCount - 1] : nullptr; }
    // One unit added with one undo record and one change notice.
    static void ExpectOneUnitAdded(int before) {
        // The new unit takes the slot numbered by the old count, so that number is also the index
        // in its undo record. The message log must have been cleared before the gesture.
        EXPECT_EQ(g_unitCount, before + 1);
        EXPECT_EQ(UndoRecords(), (std::vector<Undo>{{UNDO_UNIT_ADDED, before}}));
        EXPECT_EQ(Count(WM_MODEL_CHANGED, UNDO_UNIT_ADDED), 1);
    }
    static void ExpectNothingAdded(int before) {
        EXPECT_EQ(g_unitCount, before);
        EXPECT_TRUE(UndoRecords().empty());
        EXPECT_EQ(Count(WM_MODEL_CHANGED, UNDO_UNIT_ADDED), 0);
    }
    std::vector<uint32_t> WindowSnapshot() const {
        int w = 0, h = 0;
        return cgtest::WindowPixels(title->m_hWnd, &w, &h);
    }
};

TEST_F(TitleWndShapesTest, EveryFeedbackDrawnTwiceLeavesWindowAndMemoryCopyAsTheyWere) {
    // a line unit for the point editing
    const POINT line[] = {{300, 300}, {360, 320}, {420, 300}, {480, 340}};
    g_unitTable[g_unitCount++] = new CTitleUnit(title, line, 4, 2);
    g_unitTable[0]->Render(3);
    title->Redraw(0);
    struct Row {
        const char* name;
        int tool, sub;
        // Ending in mid-gesture matters: the draw function reads the points that the window holds
        // for the unfinished shape.
        std::function<void()> gesture;  // leaves the tool in mid-gesture
        std::function<void(HDC)> draw;
    };
    const POINT a{100, 100}, b{260, 190};
    // Point and moves are captured by value, since the gesture runs long after this call has
    // returned. The button stays down at the end.
    auto press = [this](POINT p, std::vector<POINT> moves) {
        return [this, p, moves] {
            MoveTo(p);
            Button(p, true);
            for (POINT m : moves) MoveTo(m);
        };
    };
    auto none = [] {};
    CTitleWnd* t = title;
    // The clicks that pick the line unit lie on or near its segments: (330, 310) is the middle of
    // the first one, and (390, 312) is 2 pixels below the middle of the second. The last row makes
    // no gesture, so there are no points to draw.
    const Row rows[] = {
        {"rubber band", 4, 0, press(a, {b}), [t](HDC dc) { t->DrawRubberBand(dc); }},
        {"rounded rubber band", 4, 2, press(a, {b}), [t](HDC dc) { t->DrawRubberBand(dc); }},
        {"text box", 4, 0, press(a, {b}), [t](HDC dc) { t->DrawTextBoxFeedback(dc); }},
        {"ellipse", 5, 0, press(a, {b}), [t](HDC dc) { t->DrawEllipseFeedback(dc); }},
        {"circle", 5, 3, press(a, {b}), [t](HDC dc) { t->DrawEllipseFeedback(dc); }},
        {"polygon", 6, 0, press(a, {b}), [t](HDC dc) { t->DrawPolygonFeedback(dc); }},
        {"star", 7, 1, press(a, {b}), [t](HDC dc) { t->DrawStarFeedback(dc); }},
        {"arc", 2, 0,
         [this, a, b] {
             Click(a);
             Click(b);
             MoveTo(POINT{40, 180});
         },
         [t](HDC dc) { t->DrawArcFeedback(dc); }},
        {"line, all", 3, 0,
         [this, a, b] {
             Click(a);
             Click(b);
             Click(POINT{200, 60});
             MoveTo(POINT{120, 40});
         },
         [t](HDC dc) { t->DrawLineFeedback(2, dc); }},
        {"line, last segment", 3, 1, [this, a, b] { Click(a), Click(b), MoveTo(POINT{40, 180}); },
         [t](HDC dc) { t->DrawLineFeedback(1, dc); }},
        {"curve with handles", 3, 3,
         [this, a, b] {
             MoveTo(a), Button(a, true), MoveTo(POINT{140, 60}), Button(POINT{140, 60}, false);
             MoveTo(b), Button(b, true), MoveTo(POINT{300, 220});
         },
         [t](HDC dc) { t->DrawLineFeedback(2, dc); }},
        {"handles alone", 3, 3, press(a, {b}), [t](HDC dc) { t->DrawBezierHandles(dc); }},
        {"points of a line unit", 3, 5, [this] { Click(POINT{330, 310}); },
         [t](HDC dc) { t->DrawPolylineNodes(-1, dc); }},
        {"one point of a line unit", 3, 5, [this] { Click(POINT{390, 312}); },
         [t](HDC dc) { t->DrawPolylineNodes(2, dc); }},
        {"nothing drawn, line without points", 3, 0, none, [t](HDC dc) { t->DrawLineFeedback(0, dc); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Tool(row.tool, row.sub);
        const std::vector<uint32_t> clean = WindowSnapshot();
        row.gesture();
        // Taken with the feedback standing, as this is the state that two more drawings must bring
        // back.
        const std::vector<uint32_t> window = WindowSnapshot(), memory = MemorySnapshot();
        HDC dc = GetDC(title->m_hWnd);
        row.draw(dc);
        ReleaseDC(title->m_hWnd, dc);
        // Window and memory copy each carry the feedback, so the same function is run on both and
        // each is checked on its own.
        row.draw(g_titleMemDC);
        // The row's name decides the expectation: only a name beginning with "nothing" may leave
        // the pixels unchanged, so renaming a row can change its test.
        const bool drawsNothing = std::string(row.name).rfind("nothing", 0) == 0;
        // The first extra drawing must change the picture. Otherwise the comparison after the
        // second one would pass even for a function that draws nothing.
        EXPECT_EQ(WindowSnapshot() == window, drawsNothing);
        EXPECT_EQ(MemorySnapshot() == memory, drawsNothing);
        dc = GetDC(title->m_hWnd);
        row.draw(dc);
        ReleaseDC(title->m_hWnd, dc);
        row.draw(g_titleMemDC);
        EXPECT_TRUE(WindowSnapshot() == window);
        EXPECT_TRUE(MemorySnapshot() == memory);
        // the window losing the mouse takes the gesture off without a trace
        SetCapture(frame);
        ReleaseCapture();
        // The release comes after the gesture was cancelled and must not complete a unit; the
        // count of 1 is the line unit from the start.
        Button(POINT{600, 500}, false);
        EXPECT_EQ(g_unitCount, 1);
        EXPECT_TRUE(WindowSnapshot() == clean);
        FrameMessages().clear();
    }
}

TEST_F(TitleWndShapesTest, EachToolMakesItsUnitFromTheGesture) {
    // With the view origin at 0, the coordinates expected in the units are those of the gesture.
    g_viewOriginX = 0, g_viewOriginY = 0;
    struct Row {
        const char* name;
        int tool, sub;
        std::function<void()> gesture;
        // In these rows the last digit is the sub-mode, as in 30 + 3 = 33 for a rectangle and 60 +
        // 2 = 62 for a star. The circle is drawn with the ellipse tool but gets 22, not 42.
        int kind;
        RECT rect;  // the unit's rectangle, when checked (left < right)
        std::function<void(const CTitleUnit&)> check;
    };
    auto drag = [this](POINT a, POINT b) { return [this, a, b] { Drag(a, b); }; };
    auto nothing = [](const CTitleUnit&) {};
    // The ellipse grows both ways from the press point: from (200, 200) to (260, 240) the
    // half-axes are 60 and 40, so it spans 140 to 260 and 160 to 240. A reach of 400 is cut to
    // 288, giving 12 to 588 about 300. The wide rectangle ends at 10 + 768 = 778. The circle's
    // radius is the distance to the pointer: 30 and 40 give 50.
    const Row rows[] = {
        {"rectangle", 4, 0, drag({100, 100}, {300, 220}), 30, {100, 100, 300, 220}, nothing},
        {"rounded rectangle, drawn up and left", 4, 3, drag({300, 220}, {100, 100}), 33, {100, 100, 300, 220}, nothing},
        {"rectangle clamped to 768 wide", 4, 0, drag({10, 100}, {1010, 200}), 30, {10, 100, 778, 200}, nothing},
        {"ellipse about the press point", 5, 1, drag({200, 200}, {260, 240}), 41, {140, 160, 260, 240}, nothing},
        {"ellipse clamped to a half-axis of 288", 5, 0, drag({300, 300}, {700, 310}), 40, {12, 290, 588, 310},
         nothing},
        {"circle", 5, 2, drag({200, 200}, {230, 240}), 22, {}, [](const CTitleUnit& u) { EXPECT_EQ(u.m_radius, 50); }},
        {"polygon", 6, 0, drag({300, 300}, {300, 200}), 50, {},
         [](const CTitleUnit& u) {
             EXPECT_EQ(u.m_radius, 100);
             EXPECT_EQ(u.m_vertexCount, 5);
             // atan2(300 - 200, 0): from the pointer to the centre, in whole degrees
             EXPECT_NEAR(u.m_startAngle, 90, 1);
         }},
        // (a press where the last one was would be a double click)
        {"star", 7, 2, drag({320, 300}, {120, 300}), 62, {},
         [](const CTitleUnit& u) {
             EXPECT_EQ(u.m_radius, 200);
             // The unit keeps the concavity as a percentage, not as a length: 46, where the length
             // would be 92 for a radius of 200.
             EXPECT_EQ(u.m_innerRadius, 46);
             // The angle runs from the pointer to the centre: 320 - 120 is positive and there is
             // no height, so it is 0 although the drag went left.
             EXPECT_EQ(u.m_startAngle, 0);
         }},
        {"star radius capped at 288", 7, 0, drag({350, 300}, {350, 0}), 60, {},
         [](const CTitleUnit& u) { EXPECT_EQ(u.m_radius, 288); }},
        {"polyline by clicks, finished by the right button", 3, 2,
         [this] {
             Click({100, 100});
             Click({200, 150});
             Click({300, 100});
             // The right button ends the line without adding a point, so three left clicks give
             // three points.
             Click({300, 100}, 1);
         },
         12, {},
         [](const CTitleUnit& u) {
             ASSERT_EQ(u.m_pointCount, 3);
             EXPECT_EQ(u.m_freehandX[1], 200);
             EXPECT_EQ(u.m_freehandY[1], 150);
         }},
        {"freehand line", 3, 0,
         [this] {
             // The third argument splits the drag into ten moves. At 10 pixels apart they exceed
             // the 4 pixel limit, so none is dropped.
             Drag({100, 100}, {200, 100}, 10);
             Click({200, 100}, 1);
         },
         10, {},
         [](const CTitleUnit& u) {
             // the press and ten moves, 10 px apart
             EXPECT_EQ(u.m_pointCount, 11);
         }},
        {"curve of two anchors holds 5 points", 3, 3,
         [this] {
             // Each drag sets an anchor where it presses and a handle where it releases.
             Drag({100, 100}, {150, 60});
             Drag({300, 100}, {350, 140});
             Click({350, 140}, 1);
         },
         13, {},
         [](const CTitleUnit& u) {
             ASSERT_EQ(u.m_pointCount, 5);
             // The second anchor's handle is mirrored to its other side: 2 * 300 - 350 = 250 and 2
             // * 100 - 140 = 60. Stored are the first anchor, its handle, the mirrored handle, the
             // second anchor and its handle.
             const int x[] = {100, 150, 250, 300, 350}, y[] = {100, 60, 60, 100, 140};
             for (int i = 0; i < 5; ++i) {
                 EXPECT_EQ(u.m_freehandX[i], x[i]) << i;
                 EXPECT_EQ(u.m_freehandY[i], y[i]) << i;
             }
         }},
        {"arc in three clicks", 2, 0,
         [this] {
             // The first click is the centre, the second sets the radius of 100, and the third is
             // exactly 100 from the centre, so it needs no correction.
             Click({300, 300});
             Click({400, 300});
             Click({300, 200});
         },
         70, {},
         [](const CTitleUnit& u) {
             EXPECT_EQ(u.m_radius, 100);
             ASSERT_EQ(u.m_pointCount, 3);
             EXPECT_EQ(u.m_pointX[0], 300);
             EXPECT_EQ(u.m_pointY[1], 200);  // the current point, on the circle
             EXPECT_EQ(u.m_pointX[2], 400);  // the second point
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Tool(row.tool, row.sub);
        FrameMessages().clear();
        // Units pile up from row to row, so the count is taken afresh each time.
        const int before = g_unitCount;
        row.gesture();
        ExpectOneUnitAdded(before);
        const CTitleUnit* u = Last();
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->m_kind, row.kind);
        EXPECT_EQ(u->m_screen, g_currentScreen);
        if (row.rect.left < row.rect.right) {
            // The two corners are stored in the order they were drawn, which may run up and to the
            // left. Taking the smaller x and absolute differences makes the check independent of
            // the direction.
            EXPECT_EQ(u->m_pointX[0] <= u->m_pointX[1] ? u->m_pointX[0] : u->m_pointX[1], row.rect.left);
            EXPECT_EQ(std::abs(u->m_pointX[1] - u->m_pointX[0]), row.rect.right - row.rect.left);
            EXPECT_EQ(std::abs(u->m_pointY[1] - u->m_pointY[0]), row.rect.bottom - row.rect.top);
        }
        row.check(*u);
        // the current style, and the mouse is free again
        EXPECT_EQ(u->m_fill[0].colour, 0xFFFF0000u);
        EXPECT_NE(GetCapture(), title->m_hWnd);
    }
}

TEST_F(TitleWndShapesTest, GesturesWithoutAShapeAddNothing) {
    struct Row {
        const char* name;
        int tool, sub;
        std::function<void()> gesture;
    };
    // The freehand moves all stay within 2.9 pixels of the press, so thinning leaves one point,
    // and one point makes no line. The single click of the line tool ends the same way.
    const Row rows[] = {
        {"rectangle of no width", 4, 0, [this] { Drag({100, 100}, {100, 200}); }},
        {"circle of radius 0", 5, 2, [this] { Click({100, 100}); }},
        {"ellipse of no height", 5, 0, [this] { Drag({100, 100}, {200, 100}); }},
        {"polygon of radius 0", 6, 0, [this] { Click({100, 100}); }},
        {"star of radius 0", 7, 0, [this] { Click({100, 100}); }},
        {"freehand within 4 px", 3, 0,
         [this] {
             MoveTo({100, 100}), Button({100, 100}, true);
             MoveTo({102, 101}), MoveTo({102, 102}), MoveTo({99, 102});
             Button({99, 102}, false), Click({99, 102}, 1);
         }},
        {"one click of the line tool", 3, 1, [this] { Click({100, 100}), Click({100, 100}, 1); }},
    };
    // One snapshot serves for the whole table, because no row may leave a unit or a trace that
    // would change the picture.
    const std::vector<uint32_t> window = WindowSnapshot();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Tool(row.tool, row.sub);
        FrameMessages().clear();
        row.gesture();
        ExpectNothingAdded(0);
        EXPECT_TRUE(WindowSnapshot() == window);
        EXPECT_NE(GetCapture(), title->m_hWnd);
    }
}

TEST_F(TitleWndShapesTest, AFullTableTakesNoUnitAndSaysSo) {
    // The pointer is kept to show that the refused unit was not written over the group unit.
    CTitleUnit* group = g_unitTable[kGroupUnitSlot];
    g_unitCount = kMaxUnits;  // empty slots stand for the units
    Tool(7);
    Drag({300, 300}, {360, 300});
    EXPECT_EQ(g_unitCount, kMaxUnits);
    EXPECT_TRUE(UndoRecords().empty());
    EXPECT_EQ(g_unitTable[kGroupUnitSlot], group);
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_EQ(cgtest::MessageBoxes()[0].text, "图元已满, 不能再增加图元!");
    // Put back before the teardown, since no units stand behind the raised count.
    g_unitCount = 0;
}

TEST_F(TitleWndShapesTest, ALostCaptureCancelsTheGesture) {
    // A second window is needed to take the capture: SetCapture then tells the title window that
    // it has lost the mouse.
    HWND other = CreateWindowExA(0, "TitleTestFrame", "other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
    const std::vector<uint32_t> window = WindowSnapshot();
    struct Row {
        const char* name;
        int tool, sub;
        std::function<void()> begin;
    };
    // The rows stop at different stages: the star with the button down, the others with it up
    // between two steps.
    const Row rows[] = {
        {"star being dragged", 7, 0, [this] { MoveTo({300, 300}), Button({300, 300}, true), MoveTo({360, 330}); }},
        {"arc after two clicks", 2, 0, [this] { Click({300, 300}), Click({360, 300}), MoveTo({300, 250}); }},
        {"line of two points", 3, 0, [this] { Click({300, 300}), Click({360, 300}), MoveTo({300, 250}); }},
        {"curve of one anchor", 3, 3, [this] { Drag({300, 300}, {360, 300}), MoveTo({300, 250}); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Tool(row.tool, row.sub);
        FrameMessages().clear();
        row.begin();
        // The feedback must be visible first, or its absence at the end would prove nothing.
        ASSERT_TRUE(WindowSnapshot() != window);
        SetCapture(other);
        ReleaseCapture();
        // A late release, a right click and a move follow; each would carry on or finish a gesture
        // that was still alive.
        Button({360, 330}, false);
        Click({360, 330}, 1);
        MoveTo({200, 200});
        ExpectNothingAdded(0);
        EXPECT_TRUE(WindowSnapshot() == window);
    }
    DestroyWindow(other);
}

TEST_F(TitleWndShapesTest, TheArcsThirdPointFollowsTheCircleWithTheCursor) {
    Tool(2);
    Click({300, 300});
    Click({400, 300});
    MoveTo({300, 150});  // 150 from the centre: put back onto the circle of radius 100
    POINT cursor{};
    GetCursorPos(&cursor);
    // The pointer was straight above the centre, so the distance shrinks from 150 to 100 in the
    // same direction and y becomes 300 - 100 = 200. GetCursorPos answers in screen coordinates.
    EXPECT_TRUE(cursor == Screen(300, 200));
    // the next move starts from there: nothing to snap, the cursor stays
    MoveTo({300, 200});
    GetCursorPos(&cursor);
    EXPECT_TRUE(cursor == Screen(300, 200));
    Click({300, 200});
    ASSERT_EQ(g_unitCount, 1);
    EXPECT_EQ(g_unitTable[0]->m_kind, 70);
}

TEST_F(TitleWndShapesTest, PointEditingMovesAndDropsPointsOfALineUnit) {
    // The first two points are closer than 4 pixels. Both survive the constructor, as the drag
    // below still finds the second one.
    const POINT line[] = {{100, 100}, {101, 101}, {200, 100}, {300, 100}, {400, 100}};
    auto* unit = new CTitleUnit(title, line, 5, 1);
    unit->Render(3);
    g_unitTable[g_unitCount++] = unit;
    title->Redraw(0);
    Tool(3, 5);
    Click({250, 100});  // on the unit: its points are shown
    // the search widens from a squared distance below 1: (101, 101) is taken before (100, 100)
    Drag({101, 101}, {150, 140});
    // (300, 100) onto (200, 100): within 4 px of it, so it goes at the end
    Drag({300, 100}, {202, 101});
    // The right click ends the editing: close points are dropped then, and the two drags together
    // give one undo record.
    Click({10, 10}, 1);
    EXPECT_EQ(UndoRecords(), (std::vector<Undo>{{UNDO_UNIT_CHANGED, 0}}));
    ASSERT_EQ(unit->m_pointCount, 4);
    // (101, 101) went to (150, 140). (300, 100) went to (202, 101), about 2.2 pixels from (200,
    // 100), and was dropped, so (400, 100) moves up a place and the freed last slot is 0.
    const int x[] = {100, 150, 200, 400, 0}, y[] = {100, 140, 100, 100, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(unit->m_freehandX[i], x[i]) << i;
        EXPECT_EQ(unit->m_freehandY[i], y[i]) << i;
    }
    // what is saved holds the new count
    UnitRecord record{};
    unit->ToRecord(&record);
    // The copy starts as a different unit, so a count of 4 can have come only from the record.
    CTitleUnit copy(title, RECT{0, 0, 2, 2});
    copy.FromRecord(&record, 255);
    EXPECT_EQ(copy.m_pointCount, 4);

    // a press off every point grabs nothing; an unchanged line records nothing
    FrameMessages().clear();
    Click({250, 100});
    // The press is 30 pixels below the line, too far from any point to grab one.
    Drag({250, 130}, {260, 160});
    Click({10, 10}, 1);
    EXPECT_TRUE(UndoRecords().empty());
    EXPECT_EQ(unit->m_pointCount, 4);
}

TEST_F(TitleWndShapesTest, AStarShowsItsFaceWhereItWasDrawn) {
    Tool(7);
    Drag({360, 288}, {360, 188});
    ASSERT_EQ(g_unitCount, 1);
    int w = 0, h = 0;
    const std::vector<uint32_t> px = cgtest::WindowPixels(title->m_hWnd, &w, &h);
    // The pixels are stored row by row from the top. The mask removes the alpha byte so that plain
    // colours can be compared.
    auto at = [&](int x, int y) { return px[size_t(y) * w + x] & 0xFFFFFF; };
    // the face about the centre and in the top point, black outside the outer radius
    EXPECT_EQ(at(360, 288), 0xFF0000u);
    // The radius is 100 and one point faces straight up, so its tip is at y = 188. This pixel is
    // 12 below the tip, and the next one checked is 18 above it.
    EXPECT_EQ(at(360, 200), 0xFF0000u);
    EXPECT_EQ(at(360, 170), 0u);
    EXPECT_EQ(at(250, 288), 0u);
    // between two points, beyond the inner radius, is outside the star
    const double between = -kShapePi / 2 + kShapePi / 5;
    EXPECT_EQ(at(int(360 + std::cos(between) * 80), int(288 + std::sin(between) * 80)), 0u);
}

}  // namespace
}  // namespace titlewnd_test

namespace titlewnd_test {
namespace {

TEST_F(TitleWndShapesTest, ANodeIsTakenBelowASquaredDistanceOf41) {
    auto* u = new CTitleUnit(title, 100, 100, 299, 259, 0);
    u->SetPresetPath(1);
    u->Relayout();
    u->Render(3);
    g_unitTable[g_unitCount++] = u;
    ASSERT_GT(u->m_pathNodeCount, 2);
    title->Redraw(0);
    Tool(0, 1);
    title->SelectUnit(0);
    // a node away from the others
    const int n = 0;
    const int x = u->m_rect.left + u->m_pathX[n], y = u->m_rect.top + u->m_pathY[n];
    struct Row {
        int dx, dy;
        bool taken;
    };
    // The limit is tried from both sides: (6, 2) and (-2, -6) give 36 + 4 = 40 and are taken,
    // while (5, 4) gives 25 + 16 = 41 and is not.
    const Row rows[] = {{0, 0, true}, {6, 2, true}, {-2, -6, true}, {5, 4, false}, {0, 7, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dx * 100 + row.dy);
        // The start value of 99 is neither a result nor the mark for none, so it shows that the
        // call writes the node in both cases.
        int node = 99;
        const int hit = title->HitTestNode(0, node, x + row.dx, y + row.dy);
        // A miss may still lie on the body of the unit or outside it, so the test asks just
        // whether the answer is 1.
        EXPECT_EQ(hit == 1, row.taken);
        EXPECT_EQ(node, row.taken ? n : -1);
    }
    int node = 99;
    // With no unit given the answer is -1 and the node is reset too, even though the point lies
    // exactly on a node.
    EXPECT_EQ(title->HitTestNode(-1, node, x, y), -1);
    EXPECT_EQ(node, -1);
}

}  // namespace
}  // namespace titlewnd_test

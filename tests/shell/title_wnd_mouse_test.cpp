// The select tool and the modal rectangle of the title window, driven through the message
// queue as an operator drives them: clicks, drags of a unit and of its handles, bands that
// select one unit or form the group, shape nodes, and TrackRect's own loop.
#include <functional>
#include <string>

#include "platform/afx/win_app.h"
#include "title_wnd_fixture.h"

namespace titlewnd_test {
namespace {

// Mouse input is queued at fixed window positions, and each test then compares the unit
// rectangles, the selection, the undo records and the pixels on the window. The units live in the
// global table g_unitTable, so a test names a unit by the order in which AddRect put it there. A
// test builds its units and calls Redraw, selects if it needs to, clears the frame's message log
// and then makes the gesture, so that the log holds that gesture's records alone. The TrackRect
// tests work the other way round: the call blocks in its own loop, and TrackScript feeds it the
// input from the idle handler.
class TitleWndMouseTest : public TitleWndTest {
protected:
    void SetUp() override {
        TitleWndTest::SetUp();
        g_screenTable[0].background.alphaValue = 255;  // opaque black
        // The first paint is pumped before the two logs are emptied, so nothing it causes is
        // counted as part of a test.
        cgtest::PumpPending();                         // the first paint
        cgtest::ClearMessageBoxes();
        FrameMessages().clear();
    }
    void TearDown() override {
        // The idle handler goes before the base teardown, so that no leftover script step can run
        // while the window is taken down.
        cgtest::SetIdleHandler(nullptr);
        cgtest::ClearMessageBoxes();
        TitleWndTest::TearDown();
    }
    // A red rectangle unit of the current screen; its frame lies 6 pixels around the box.
    static CTitleUnit* AddRect(int l, int t, int r, int b) {
        auto* u = new CTitleUnit(g_titleWnd, l, t, r, b, 0);
        u->m_fill[0].fillKind = 0;
        u->m_fill[0].colour = 0xFFFF0000u;
        u->m_fill[0].alphaValue = 255;
        u->Render(3);
        // The unit's index is the count before the call: the first AddRect gives 0, the next 1.
        // The tests rely on this order, and the table keeps the pointer until ClearUnits deletes
        // it.
        g_unitTable[g_unitCount++] = u;
        return u;
    }
    void ClearUnits() {
        // The selection is dropped while the units still exist; deleting first would leave it
        // pointing at a freed unit. The loop stops at g_unitCount, so the group unit in its own
        // slot stays.
        title->DeselectUnit();
        for (int i = 0; i < g_unitCount; ++i) {
            delete g_unitTable[i];
            g_unitTable[i] = nullptr;
        }
        g_unitCount = 0;
        g_selectedUnit = -1;
    }
    // Returns a copy, so a rectangle read before a drag keeps its old values for the comparison
    // afterwards.
    static RECT Rect(int i) { return g_unitTable[i]->m_rect; }
};

// The corner handle's box of a unit, as the window shows it: bottom-right, 8 pixels square
// outside the frame's corner.
POINT BottomRightHandle(const CTitleUnit* u) {
    // Handle offsets count from the top left of m_rect, and 4 is half of the 8 pixel box, so the
    // point is the middle of handle 4. It moves with the unit and must be asked for again after
    // each move or resize.
    return POINT{u->m_rect.left + u->m_handleX[4] + 4, u->m_rect.top + u->m_handleY[4] + 4};
}

TEST_F(TitleWndMouseTest, GesturesSelectMoveResizeAndGroup) {
    // A (0) with the smaller S (1) inside it, C (2) and D (3) one above the other
    auto build = [this] {
        ClearUnits();
        AddRect(100, 100, 199, 159);
        AddRect(130, 110, 149, 129);
        AddRect(400, 300, 459, 339);
        AddRect(400, 400, 459, 439);
    };
    struct Row {
        const char* name;
        int selectedBefore;
        std::function<std::pair<POINT, POINT>()> gesture;  // press and release points
        int selectedAfter;
        int movedUnit;  // -1 none
        int dx, dy;
        std::vector<Undo> undo;
    };
    // The points depend on the layout in build. (180, 150) lies in A but outside S, so a press
    // there can mean only A. The band up to (380, 280) from (480, 420) holds C whole but cuts D,
    // whose box ends at 439, so C alone is selected. The narrow band ends at (413, 420), inside D.
    // An empty undo list means that the gesture must record nothing.
    const Row rows[] = {
        {"click on a unit", -1, [] { return std::pair{POINT{180, 150}, POINT{180, 150}}; }, 0, -1, 0, 0, {}},
        {"click on the smaller unit inside the selected one", 0,
         [] { return std::pair{POINT{140, 120}, POINT{140, 120}}; }, 1, -1, 0, 0, {}},
        {"click on empty space", 0, [] { return std::pair{POINT{600, 500}, POINT{600, 500}}; }, -1, -1, 0, 0, {}},
        {"drag by the middle", 0, [] { return std::pair{POINT{180, 150}, POINT{230, 190}}; }, 0, 0, 50, 40,
         {{UNDO_UNIT_MOVED, 0}}},
        {"band around two units", -1, [] { return std::pair{POINT{380, 280}, POINT{480, 460}}; }, kGroupUnitSlot,
         -1, 0, 0, {}},
        {"band around one and a half, drawn up and to the left", -1,
         [] { return std::pair{POINT{480, 420}, POINT{380, 280}}; }, 2, -1, 0, 0, {}},
        {"band of 3 x 40 selects by the release point", -1,
         [] { return std::pair{POINT{410, 380}, POINT{413, 420}}; }, 3, -1, 0, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row starts from new units, so a move made by one row cannot shift the start of the
        // next.
        build();
        title->Redraw(0);
        if (row.selectedBefore >= 0) title->SelectUnit(row.selectedBefore);
        const RECT before = row.movedUnit >= 0 ? Rect(row.movedUnit) : RECT{};
        // Cleared after SelectUnit, so that messages from preparing the row are not taken for
        // results of the drag.
        FrameMessages().clear();
        const auto [press, release] = row.gesture();
        Drag(press, release);
        EXPECT_EQ(g_selectedUnit, row.selectedAfter);
        // The whole list is compared, so a surplus record fails the row just as a missing one
        // does.
        EXPECT_EQ(UndoRecords(), row.undo);
        if (row.movedUnit >= 0) {
            const RECT after = Rect(row.movedUnit);
            EXPECT_EQ(after.left - before.left, row.dx);
            EXPECT_EQ(after.top - before.top, row.dy);
            EXPECT_EQ(after.right - after.left, before.right - before.left);
            EXPECT_EQ(Count(WM_MODEL_CHANGED, UNDO_UNIT_MOVED), 1);
        }
        // the other units stay where they are
        for (int i = 0; i < g_unitCount; ++i) {
            if (i == row.movedUnit) continue;
            // The box's left edge less the 6 pixels of the frame: 100 gives 94 for A, 130 gives
            // 124 for S, and 400 gives 394 for both C and D.
            EXPECT_EQ(Rect(i).left, i == 0 ? 94 : i == 1 ? 124 : 394) << i;
        }
        // A capture kept after the release would go on sending the mouse to the title window.
        EXPECT_NE(GetCapture(), title->m_hWnd);
    }

    // the group of C and D: its box is their union plus one pixel each way, and it moves both
    build();
    title->Redraw(0);
    Drag(POINT{380, 280}, POINT{480, 460});
    ASSERT_EQ(g_selectedUnit, kGroupUnitSlot);
    const CTitleUnit* group = g_unitTable[kGroupUnitSlot];
    EXPECT_EQ(group->m_originX, Rect(2).left);
    EXPECT_EQ(group->m_originY, Rect(2).top);
    // The group unit holds its extent in m_charWidth and m_charHeight. C and D share left edge and
    // width, so C alone gives the width, while the height runs from C's top to D's bottom. The + 1
    // counts both end pixels.
    EXPECT_EQ(group->m_charWidth, Rect(2).right - Rect(2).left + 1);
    EXPECT_EQ(group->m_charHeight, Rect(3).bottom - Rect(2).top + 1);
    // With flags of 0 or 1, a sum of 0 means that both are clear, and the product of 1 below means
    // that both are set.
    EXPECT_EQ(g_unitTable[0]->m_grouped + g_unitTable[1]->m_grouped, 0);
    EXPECT_EQ(g_unitTable[2]->m_grouped * g_unitTable[3]->m_grouped, 1);
    const RECT c = Rect(2), d = Rect(3);
    FrameMessages().clear();
    Drag(POINT{430, 320}, POINT{480, 340});
    EXPECT_EQ(g_selectedUnit, kGroupUnitSlot);
    EXPECT_EQ(Rect(2).left - c.left, 50);
    EXPECT_EQ(Rect(3).left - d.left, 50);
    EXPECT_EQ(Rect(2).top - c.top, 20);
    EXPECT_EQ(Rect(3).top - d.top, 20);
    // One drag of a group writes a begin record, one record for each member by its index, and an
    // end record, in that order.
    EXPECT_EQ(UndoRecords(), (std::vector<Undo>{{UNDO_GROUP_BEGIN, 0}, {UNDO_UNIT_MOVED, 2}, {UNDO_UNIT_MOVED, 3},
                                                {UNDO_GROUP_END, 2}}));
}

TEST_F(TitleWndMouseTest, DragsShowTheUnitAndItsFrameWhereTheyEnd) {
    CTitleUnit* a = AddRect(100, 100, 199, 159);
    title->Redraw(0);
    title->SelectUnit(0);
    // The fill is 0xFFFF0000 with its alpha byte, while WindowPixel gives the colour without it.
    EXPECT_EQ(WindowPixel(150, 130), 0xFF0000u);
    Drag(POINT{150, 130}, POINT{350, 330});
    // the unit shows at its new place only, with its selection frame's handles there
    EXPECT_EQ(WindowPixel(150, 130), 0u);
    EXPECT_EQ(WindowPixel(350, 330), 0xFF0000u);
    const RECT moved = a->m_rect;
    // The box's left edge 100 less the frame's 6 is 94, and the drag adds 200.
    EXPECT_EQ(moved.left, 294);
    EXPECT_EQ(WindowPixel(moved.left + a->m_handleX[4] + 4, moved.top + a->m_handleY[4] + 4), 0xFFFFFFu);
    // The place of the same handle before the move: the old rectangle began at 100 - 6, and the
    // handle offsets count from there. Black here shows that the old frame was erased too.
    EXPECT_EQ(WindowPixel(100 + a->m_handleX[4] + 4 - 6, 100 + a->m_handleY[4] + 4 - 6), 0u);

    // the bottom-right handle resizes it
    FrameMessages().clear();
    const POINT handle = BottomRightHandle(a);
    Drag(handle, POINT{handle.x + 60, handle.y + 40});
    EXPECT_EQ(UndoRecords(), (std::vector<Undo>{{UNDO_UNIT_CHANGED, 0}}));
    EXPECT_EQ(Count(WM_MODEL_CHANGED, UNDO_UNIT_CHANGED), 1);
    EXPECT_EQ(a->m_rect.left, moved.left);
    // the corner follows the pointer (grabbed 4 pixels inside the handle's box)
    EXPECT_NEAR(a->m_rect.right - moved.right, 64, 1);
    // The press was 4 pixels beyond the corner, so a drag of 60 by 40 moves the corner by 64 and
    // 44. The tolerance leaves room for fitting the unit again in whole pixels.
    EXPECT_NEAR(a->m_rect.bottom - moved.bottom, 44, 1);
    EXPECT_EQ(g_selectedUnit, 0);
    // The corner went out by about 64 pixels, so a point 10 pixels inside it lies well beyond the
    // old unit. Red there proves that the face was drawn at the new size, not just the frame.
    EXPECT_EQ(WindowPixel(a->m_rect.right - 10, a->m_rect.bottom - 10), 0xFF0000u);
}

TEST_F(TitleWndMouseTest, GroupResizeScalesMembersAndLeavesHandwritingAndFlatAxesAlone) {
    AddRect(100, 100, 199, 159);
    AddRect(300, 300, 399, 359);
    CTitleUnit* hand = AddRect(200, 200, 249, 229);
    // Set before the group is formed and resized, so the resize meets a handwriting unit lying
    // between two ordinary ones.
    hand->m_playMode = PM_HANDWRITING;
    title->Redraw(0);
    ASSERT_EQ(title->SelectInRect(RECT{50, 50, 450, 450}), kGroupUnitSlot);
    title->SelectUnit(kGroupUnitSlot);
    CTitleUnit* group = g_unitTable[kGroupUnitSlot];
    // The rectangles are taken before the drag, because they are the base values L0, R0, l and r
    // of the formula below.
    const RECT from = group->m_rect, first = Rect(0), second = Rect(1), handRect = Rect(2);
    FrameMessages().clear();
    const POINT handle = BottomRightHandle(group);
    Drag(handle, POINT{handle.x + 100, handle.y + 50});
    const RECT to = group->m_rect;
    // Without growth the scaled rectangles would equal the old ones, and the comparison would pass
    // without testing the scaling.
    ASSERT_GT(to.right, from.right);
    // left = L + (l - L0)(R - L)/(R0 - L0), right = left + (r - l)(R - L)/(R0 - L0)
    auto scaled = [&](const RECT& r) {
        const int64_t w = to.right - to.left, w0 = from.right - from.left;
        const int64_t h = to.bottom - to.top, h0 = from.bottom - from.top;
        const int64_t left = to.left + (r.left - from.left) * w / w0, top = to.top + (r.top - from.top) * h / h0;
        return RECT{int(left), int(top), int(left + (r.right - r.left) * w / w0), int(top + (r.bottom - r.top) * h / h0)};
    };
    for (auto [index, before] : {std::pair{0, first}, std::pair{1, second}}) {
        const RECT expected = scaled(before);
        EXPECT_NEAR(Rect(index).left, expected.left, 1) << index;
        EXPECT_NEAR(Rect(index).top, expected.top, 1) << index;
        EXPECT_NEAR(Rect(index).right, expected.right, 1) << index;
        EXPECT_NEAR(Rect(index).bottom, expected.bottom, 1) << index;
    }
    // The handwriting unit keeps its width and place, and the undo list below has no record for
    // index 2.
    EXPECT_EQ(Rect(2).left, handRect.left);
    EXPECT_EQ(Rect(2).right, handRect.right);
    EXPECT_EQ(UndoRecords(), (std::vector<Undo>{{UNDO_GROUP_BEGIN, 0}, {UNDO_UNIT_CHANGED, 0}, {UNDO_UNIT_CHANGED, 1},
                                                {UNDO_GROUP_END, 2}}));

    // a group selected without its rectangle being taken has no extent to scale by: the
    // members keep their places instead of being divided by zero
    CTitleWnd fresh;
    // A rectangle far from the group's real one, so any scaling by it would visibly move the
    // members.
    g_unitTable[kGroupUnitSlot]->m_rect = RECT{10, 10, 500, 500};
    const RECT kept = Rect(0);
    fresh.CommitResize(kGroupUnitSlot);
    EXPECT_EQ(Rect(0).left, kept.left);
    EXPECT_EQ(Rect(0).top, kept.top);
    EXPECT_NEAR(Rect(0).bottom, kept.bottom, 1);  // fitted again to its own rectangle
}

TEST_F(TitleWndMouseTest, ResizingHandwritingAsksFirst) {
    CTitleUnit* u = AddRect(100, 100, 199, 159);
    u->m_playMode = PM_HANDWRITING;
    u->m_strokeCount = 2;
    u->m_handwritingPointCount = 3;
    // The loop variable is a reference to the pointer, so the new arrays end up in the unit
    // itself.
    for (int32_t*& points : u->m_handPoints) points = new int32_t[3]{1, 2, 3};
    const RECT laidOut = u->m_rect;
    // Cancel comes first because it must leave the strokes in place, and the OK pass needs them to
    // be asked again.
    for (int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        cgtest::ClearMessageBoxes();
        // The answer must be queued before CommitResize, which asks its question within the call.
        cgtest::QueueMessageBoxAnswer(answer);
        FrameMessages().clear();
        // Stands for the dragged edge: CommitResize finds the rectangle already changed and either
        // accepts it or puts it back.
        u->m_rect.right += 50;
        title->CommitResize(0);
        ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
        EXPECT_EQ(cgtest::MessageBoxes()[0].text, "手写体数据将丢失，确认缩放吗?");
        EXPECT_EQ(cgtest::MessageBoxes()[0].caption, "缩放提示");
        EXPECT_EQ(cgtest::MessageBoxes()[0].buttons, UINT(MB_OKCANCEL));
        EXPECT_EQ(UndoRecords(), (std::vector<Undo>{{UNDO_UNIT_CHANGED, 0}}));  // made before the question
        if (answer == IDCANCEL) {
            EXPECT_EQ(u->m_rect.right, laidOut.right);
            EXPECT_EQ(u->m_strokeCount, 2);
            EXPECT_NE(u->m_handPoints[0], nullptr);
        } else {
            EXPECT_GT(u->m_rect.right, laidOut.right);
            EXPECT_EQ(u->m_strokeCount, 0);
            EXPECT_EQ(u->m_handwritingPointCount, 0);
            EXPECT_EQ(u->m_handwritingWord, -1);
            // Once the strokes are gone the unit cannot be played as handwriting, so its play mode
            // falls back to PM_STATIC.
            EXPECT_EQ(u->m_playMode, PM_STATIC);
            for (int32_t* points : u->m_handPoints) EXPECT_EQ(points, nullptr);
        }
    }
}

TEST_F(TitleWndMouseTest, ShapeNodesAreDraggedOneByOneOrWithTheBody) {
    CTitleUnit* u = AddRect(100, 100, 299, 259);
    u->SetPresetPath(1);
    u->Relayout();
    u->Render(3);
    ASSERT_GT(u->m_pathNodeCount, 2);
    title->Redraw(0);
    // The sub-mode that makes nodes draggable is set before the unit is selected. It is a global,
    // so it is put back at the end.
    g_toolSubMode = 1;
    title->SelectUnit(0);
    const POINT node{u->m_rect.left + u->m_pathX[0], u->m_rect.top + u->m_pathY[0]};
    const int nodeX = u->m_pathX[0], nodeY = u->m_pathY[0];

    // hover: the node cursor on a node, the inside cursor on the body
    auto hoverCursor = [this](POINT p) {
        const POINT s = Screen(p.x, p.y);
        cgtest::MouseMove(s.x, s.y);
        cgtest::PumpPending();
        return GetCursor();
    };
    // LoadCursorA gives the same handle for a cursor resource that is already loaded, so handles
    // can be compared directly.
    EXPECT_EQ(hoverCursor(node), LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(211)));
    // a point of the body away from every node
    POINT body{-1, -1};
    // Searches in steps of 5 pixels until HitTestNode answers 0, which means the unit without a
    // node. The x of -1 marks that nothing was found yet and ends both loops once it is replaced.
    for (int y = u->m_rect.top + 10; y < u->m_rect.bottom && body.x < 0; y += 5)
        for (int x = u->m_rect.left + 10; x < u->m_rect.right && body.x < 0; x += 5) {
            int none = -1;
            if (title->HitTestNode(0, none, x, y) == 0) body = POINT{x, y};
        }
    ASSERT_GE(body.x, 0);
    EXPECT_EQ(hoverCursor(body), LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(163)));

    FrameMessages().clear();
    const RECT before = u->m_rect;
    Drag(node, POINT{node.x + 12, node.y + 8});
    EXPECT_EQ(UndoRecords(), (std::vector<Undo>{{UNDO_UNIT_CHANGED, 0}}));
    // Node positions count from m_rect, so the left edge is added on both sides to compare places
    // in the window.
    EXPECT_NE(u->m_pathX[0] + u->m_rect.left, nodeX + before.left);  // the node went with the pointer
    EXPECT_EQ(g_selectedUnit, 0);

    // the body moves the unit
    FrameMessages().clear();
    const RECT at = u->m_rect;
    Drag(body, POINT{body.x + 40, body.y + 20});
    EXPECT_EQ(UndoRecords(), (std::vector<Undo>{{UNDO_UNIT_MOVED, 0}}));
    EXPECT_EQ(u->m_rect.left - at.left, 40);
    EXPECT_EQ(u->m_rect.top - at.top, 20);
    (void)nodeY;
    g_toolSubMode = 0;
}

// TrackRect's loop runs the test's steps whenever it has nothing to do.
class TrackScript {
public:
    // Each idle call runs one step, so the loop has handled the input of one step before the next
    // is queued. The handler captures this, so the script must stay alive until TrackRect returns.
    explicit TrackScript(std::vector<std::function<void()>> steps) : m_steps(std::move(steps)) {
        cgtest::SetIdleHandler([this] {
            // The index advances before the step runs, so a step that lets the loop go idle again
            // would go on to the next step instead of repeating itself.
            if (m_next < m_steps.size()) m_steps[m_next++]();
        });
    }
    ~TrackScript() { cgtest::SetIdleHandler(nullptr); }

private:
    std::vector<std::function<void()>> m_steps;
    size_t m_next = 0;
};

TEST_F(TitleWndMouseTest, TrackRectDrawsANewRectangleAfterARefusedClick) {
    g_currentTool = 1;
    uint32_t edgeDuringDrag = 0;
    auto at = [this](int x, int y) { return Screen(x, y); };
    // The first press, at (-20, -20), is outside the window area and brings the message box; the
    // loop goes on, and the second press starts the rectangle. The variables the steps write to
    // are declared before the script, so they outlive it.
    TrackScript script({
        [&] { cgtest::MouseButton(0, true, at(-20, -20).x, at(-20, -20).y); },
        [&] { cgtest::MouseButton(0, false, at(-20, -20).x, at(-20, -20).y); },
        [&] { cgtest::MouseMove(at(100, 100).x, at(100, 100).y); },
        [&] { cgtest::MouseButton(0, true, at(100, 100).x, at(100, 100).y); },
        [&] { cgtest::MouseMove(at(300, 200).x, at(300, 200).y); },
        [&] { edgeDuringDrag = WindowPixel(200, 100); },
        [&] { cgtest::MouseButton(0, false, at(300, 200).x, at(300, 200).y); },
    });
    RECT r{};
    EXPECT_EQ(title->TrackRect(r, 7020, 0), 1);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 100);
    EXPECT_EQ(r.right, 300);
    EXPECT_EQ(r.bottom, 200);
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_EQ(cgtest::MessageBoxes()[0].text, "请定义矩形!");
    // (200, 100) is in the middle of the top edge from (100, 100) to (300, 100). It has to be read
    // by a step, since the band is gone when TrackRect returns.
    EXPECT_EQ(edgeDuringDrag, 0xFFFFFFu);  // the band is drawn inverted while it is dragged
    EXPECT_EQ(WindowPixel(200, 100), 0u);  // and gone once the rectangle is defined
    EXPECT_EQ(g_currentTool, 1);
    EXPECT_NE(GetCapture(), title->m_hWnd);
    EXPECT_EQ(g_unitCount, 0);  // the text tool was not asked
}

TEST_F(TitleWndMouseTest, TrackRectMovesTheGivenRectangle) {
    auto at = [this](int x, int y) { return Screen(x, y); };
    HCURSOR inside = nullptr;
    // The first click, at (600, 500), misses the given rectangle and is refused. The cursor is
    // read by a step of its own, once the loop has handled the move into the rectangle.
    TrackScript script({
        [&] { cgtest::MouseButton(0, true, at(600, 500).x, at(600, 500).y); },
        [&] { cgtest::MouseButton(0, false, at(600, 500).x, at(600, 500).y); },
        [&] { cgtest::MouseMove(at(250, 190).x, at(250, 190).y); },
        [&] { inside = GetCursor(); },
        [&] { cgtest::MouseButton(0, true, at(250, 190).x, at(250, 190).y); },
        [&] { cgtest::MouseMove(at(300, 240).x, at(300, 240).y); },
        [&] { cgtest::MouseMove(at(340, 280).x, at(340, 280).y); },
        [&] { cgtest::MouseButton(0, false, at(350, 290).x, at(350, 290).y); },
    });
    RECT r{240, 180, 336, 276};
    EXPECT_EQ(title->TrackRect(r, 7018, 1), 1);
    // The release point counts, not the last move: from 250 to 350 is 100, so left goes from 240
    // to 340. The move to (340, 280) alone would have given 330. Likewise top goes from 180 to
    // 280.
    EXPECT_EQ(r.left, 340);
    EXPECT_EQ(r.top, 280);
    EXPECT_EQ(r.right - r.left, 96);
    EXPECT_EQ(r.bottom - r.top, 96);
    EXPECT_EQ(inside, LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(163)));
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_EQ(cgtest::MessageBoxes()[0].text, "请移动矩形!");
    EXPECT_EQ(g_currentTool, 0);
}

}  // namespace
}  // namespace titlewnd_test

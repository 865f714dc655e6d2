// Editing a unit on the title window: hit codes, handle drags, box edits, moves, the
// selection frame, and its pieces on the card.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/dib_canvas.h"
#include "common/model_reset.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/afx/win_app.h"
#include "platform/win/user.h"
#include "render/frame_canvas.h"
#include "render/raster_surface.h"

namespace {

class UnitEditGeometryTest : public ::testing::Test {
protected:
    void SetUp() override { cgtest::ResetTitleModel(); }
    void TearDown() override { cgtest::ResetTitleModel(); }
};

// An upright rectangle unit over (left, top, left + w, top + h) with its eight handles on the
// frame and one placeholder piece, as the layout leaves a drawn unit.
void FrameUnit(CTitleUnit& u, int left, int top, int w, int h) {
    FrameGeometry g{};
    g.rect = {left, top, left + w, top + h};
    const int hx[8] = {0, w / 2, w, w, w, w / 2, 0, 0};
    const int hy[8] = {0, 0, 0, h / 2, h, h, h, h / 2};
    std::memcpy(g.handleX, hx, sizeof hx);
    std::memcpy(g.handleY, hy, sizeof hy);
    g.handleSize = 8;
    u.m_handleSize = 8;
    u.PlaceHandleBoxes(g);
    u.ApplyFrameGeometry(g);
    u.m_savedRect = u.m_rect;
    if (u.m_pieceCount == 0) u.m_pieceCount = 1;  // no image: only the count matters here
}

TEST_F(UnitEditGeometryTest, HitCodesAroundTheFrame) {
    CTitleUnit u(nullptr, 100, 100, 200, 150, 0);
    FrameUnit(u, 100, 100, 100, 50);
    const struct {
        int x, y, code;
    } cases[] = {
        {150, 120, 1},  // inside
        {203, 110, 10}, // 3 px right of the frame, on no handle
        {209, 110, 0},  // 9 px right: outside the margin
        {203, 125, 5},  // on the right handle's box
        {204, 154, 6},  // bottom-right handle
        {96, 96, 2},    // top-left handle
        {150, 96, 3},   // top handle
    };
    for (const auto& c : cases) EXPECT_EQ(u.HitTest(c.x, c.y), c.code) << c.x << "," << c.y;

    // no pieces: the rectangle alone, right and bottom excluded
    u.m_pieceCount = 0;
    EXPECT_EQ(u.HitTest(100, 100), 1);
    EXPECT_EQ(u.HitTest(200, 120), -1);
    // kind 0 is never hit
    CTitleUnit bare(nullptr, RECT{0, 0, 50, 50});
    EXPECT_EQ(bare.HitTest(10, 10), -1);
}

TEST_F(UnitEditGeometryTest, HitTestFollowsATurnedFrame) {
    CTitleUnit u(nullptr, 100, 100, 200, 150, 0);
    FrameUnit(u, 100, 100, 100, 50);
    // the same frame turned a quarter clockwise about its top-left corner
    const int hx[8] = {0, 0, 0, -25, -50, -50, -50, -25};
    const int hy[8] = {0, 50, 100, 100, 100, 50, 0, 0};
    std::memcpy(u.m_handleX, hx, sizeof hx);
    std::memcpy(u.m_handleY, hy, sizeof hy);
    FrameGeometry g;
    u.GetFrameGeometry(g);
    u.PlaceHandleBoxes(g);
    u.ApplyFrameGeometry(g);
    EXPECT_EQ(u.HitTest(100 - 25, 100 + 50), 1);   // the middle of the turned frame
    EXPECT_EQ(u.HitTest(100 + 10, 100 + 50), 0);   // where the upright frame was, far off
    EXPECT_EQ(u.HitTest(100 - 53, 100 + 103), 6);  // beyond the far corner
}

TEST_F(UnitEditGeometryTest, HandleDragsResizeOrAreRefused) {
    const struct {
        int handle, x, y;
        RECT expect;
        POINT out;
    } cases[] = {
        {4, 250, 170, {100, 100, 250, 170}, {250, 170}},
        {4, 105, 200, {100, 100, 200, 150}, {200, 150}},  // 5 wide: refused, the handle stays
        {1, 130, 80, {100, 80, 200, 150}, {150, 80}},      // top handle: only the top
        {3, 230, 125, {100, 100, 230, 150}, {230, 125}},   // right handle: only the right
        {0, 90, 95, {90, 95, 200, 150}, {90, 95}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handle);
        CTitleUnit u(nullptr, 100, 100, 200, 150, 0);
        FrameUnit(u, 100, 100, 100, 50);
        POINT out{};
        u.ResizeByHandle(&out, c.x, c.y, c.handle);
        EXPECT_EQ(u.m_rect.left, c.expect.left);
        EXPECT_EQ(u.m_rect.top, c.expect.top);
        EXPECT_EQ(u.m_rect.right, c.expect.right);
        EXPECT_EQ(u.m_rect.bottom, c.expect.bottom);
        EXPECT_EQ(out.x, c.out.x);
        EXPECT_EQ(out.y, c.out.y);
        // the side handles sit midway and the boxes follow them
        EXPECT_EQ(u.m_handleX[1], u.m_handleX[2] / 2);
        EXPECT_EQ(u.m_handleBox[4][0].x, u.m_handleX[4]);
    }
    // a unit without pieces only reports the mouse point
    CTitleUnit u(nullptr, 100, 100, 200, 150, 0);
    FrameUnit(u, 100, 100, 100, 50);
    u.m_pieceCount = 0;
    POINT out{};
    u.ResizeByHandle(&out, 300, 300, 4);
    EXPECT_EQ(out.x, 300);
    EXPECT_EQ(u.m_rect.right, 200);
}

TEST_F(UnitEditGeometryTest, DraggingMovesARubberBandAndEnds) {
    CTitleUnit u(nullptr, 100, 100, 200, 150, 0);
    FrameUnit(u, 100, 100, 100, 50);
    u.BeginDrag(0, 150, 120);
    EXPECT_EQ(u.m_dragHit, 1);
    u.EndDrag(0, 160, 125);
    EXPECT_EQ(u.m_dragging, 0);
    EXPECT_EQ(u.m_lastMouseX, 160);

    // from nothing: a rubber band from the press to the release, normalised
    u.m_pieceCount = 0;
    u.BeginDrag(0, 400, 300);
    EXPECT_EQ(u.m_dragHit, -1);
    EXPECT_EQ(u.m_rect.left, 400);
    u.EndDrag(0, 350, 280);
    EXPECT_EQ(u.m_rect.left, 350);
    EXPECT_EQ(u.m_rect.top, 280);
    EXPECT_EQ(u.m_rect.right, 400);
    EXPECT_EQ(u.m_rect.bottom, 300);
}

TEST_F(UnitEditGeometryTest, MouseMovesSetCursorsMoveAndResize) {
    CTitleUnit u(nullptr, 100, 100, 200, 150, 0);
    FrameUnit(u, 100, 100, 100, 50);
    const struct {
        int x, y;
        LPCSTR cursor;
    } hovers[] = {{150, 120, IDC_SIZEALL}, {204, 154, IDC_SIZENWSE}, {150, 96, IDC_SIZENS},
                  {203, 125, IDC_SIZEWE},  {96, 154, IDC_SIZENESW},  {300, 300, IDC_ARROW}};
    for (const auto& h : hovers) {
        EXPECT_EQ(u.TrackMouseMove(0, h.x, h.y), 0);
        EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, h.cursor)) << h.x << "," << h.y;
    }
    // rotate mode: a side handle leaves the cursor as it was; a corner takes the program's own
    // turning cursor from its resources
    g_toolSubMode = 1;
    u.TrackMouseMove(0, 150, 96);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
    const HCURSOR turn = LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(214));
    ASSERT_NE(turn, nullptr);
    u.TrackMouseMove(0, 204, 154);
    EXPECT_EQ(GetCursor(), turn);
    u.TrackMouseMove(0, 300, 300);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
    g_toolSubMode = 0;

    u.BeginDrag(0, 150, 120);
    EXPECT_EQ(u.TrackMouseMove(0, 160, 125), 1);
    EXPECT_EQ(u.m_rect.left, 110);
    EXPECT_EQ(u.m_rect.bottom, 155);
    u.EndDrag(0, 160, 125);

    u.BeginDrag(0, 214, 159);  // the bottom-right handle of the moved frame
    ASSERT_EQ(u.m_dragHit, 6);
    EXPECT_EQ(u.TrackMouseMove(0, 260, 180), 0);
    EXPECT_EQ(u.m_rect.right, 260);
    EXPECT_EQ(u.m_rect.bottom, 180);
}

TEST_F(UnitEditGeometryTest, BoxEditsKeepEachShapeItsKind) {
    for (auto [w, h] : {std::pair{60, 44}, std::pair{44, 60}}) {
        CTitleUnit circle(nullptr, 100, 80, 20, 0);
        circle.m_charWidth = w;
        circle.m_charHeight = h;
        circle.ApplyBoxSize();
        EXPECT_EQ(circle.m_radius, 30);
        EXPECT_EQ(circle.m_charWidth, 60);
        EXPECT_EQ(circle.m_charHeight, 60);
        EXPECT_EQ(circle.m_originX, 70);
    }

    CTitleUnit rect(nullptr, 100, 100, 199, 149, 0);
    rect.m_charWidth = 50;
    rect.m_charHeight = 20;
    rect.ApplyBoxSize();
    EXPECT_EQ(rect.m_pointX[1] - rect.m_pointX[0] + 1, 50);
    EXPECT_EQ(rect.m_pointY[1] - rect.m_pointY[0] + 1, 20);
    EXPECT_EQ(rect.m_pointX[0], 149 - 25);  // centred where the old box was

    const POINT line[3] = {{100, 100}, {150, 130}, {199, 160}};
    CTitleUnit freehand(nullptr, line, 3, 0);
    freehand.m_charWidth = 50;
    freehand.m_charHeight = 61;
    freehand.ApplyBoxSize();
    EXPECT_EQ(freehand.m_freehandX[0], 125);
    EXPECT_EQ(freehand.m_freehandX[2], 174);
    EXPECT_EQ(freehand.m_freehandX[1], 149);  // the centre column keeps its place
    EXPECT_EQ(freehand.m_originX, 149 - 25);
}

TEST_F(UnitEditGeometryTest, MovesShiftTheGeometryFromTheSavedRectangle) {
    CTitleUnit u(nullptr, 100, 100, 199, 149, 0);
    const int x0 = u.m_pointX[0], x1 = u.m_pointX[1];
    u.m_savedRect = u.m_rect;
    POINT offset{10, 0};
    u.ApplyMove(&offset);
    EXPECT_EQ(u.m_pointX[0], x0 + 10);
    EXPECT_EQ(u.m_pointX[1], x1 + 10);
    EXPECT_EQ(u.m_savedRect.left, u.m_rect.left);
    u.ApplyMove(nullptr);  // nothing moved since
    EXPECT_EQ(u.m_pointX[0], x0 + 10);
    u.MoveBy(-10, 5);
    EXPECT_EQ(u.m_pointX[0], x0);
    EXPECT_EQ(u.m_pointY[0], 105);
    EXPECT_EQ(u.m_savedRect.top, u.m_rect.top);
}

TEST_F(UnitEditGeometryTest, OnlyPlainTextIsEditableInPlace) {
    const struct {
        int kind;
        const char* text;
        int editable;
    } cases[] = {
        {UK_TEXT, "abc", 1},
        {UK_TEXT, "\x13\x41\x05\x00", 1},  // no font index: no symbol
        {UK_TEXT, "\x13\x41\x00\x05", 0},
        {30, "abc", 0},
    };
    for (const auto& c : cases) {
        CTitleUnit u(nullptr, 0, 0, 50, 50, 0);
        u.m_kind = c.kind;
        std::memcpy(u.m_text, c.text, 4);
        EXPECT_EQ(u.IsTextEditable(), c.editable);
    }
}

TEST_F(UnitEditGeometryTest, SelectionFrameDrawnTwiceLeavesNothing) {
    DibCanvas canvas(300, 200);
    canvas.Fill(0xFF336699);
    const auto before = canvas.Pixels();
    CTitleUnit u(nullptr, 100, 50, 200, 100, 0);
    FrameUnit(u, 100, 50, 100, 50);
    u.DrawSelectionFrame(canvas.dc);
    EXPECT_NE(canvas.Pixels(), before);
    EXPECT_NE(canvas.At(96, 46), 0xFF336699u);  // inside the top-left handle box
    EXPECT_EQ(canvas.At(150, 75), 0xFF336699u); // the frame's inside is left alone
    u.DrawSelectionFrame(canvas.dc);
    EXPECT_EQ(canvas.Pixels(), before);

    // a unit without pieces: the rectangle's outline grown one pixel left and up
    u.m_pieceCount = 0;
    g_viewOriginX = 10;
    u.DrawSelectionFrame(canvas.dc);
    EXPECT_NE(canvas.At(89, 60), 0xFF336699u);
    EXPECT_EQ(canvas.At(90, 60), 0xFF336699u);
    u.DrawSelectionFrame(canvas.dc);
    EXPECT_EQ(canvas.Pixels(), before);
}

// The edit view shows a unit only when its top-left corner lies in the view.
TEST_F(UnitEditGeometryTest, EditViewShowsAUnitWhoseCornerIsInTheView) {
    CFrameCanvas canvas(720, 576, nullptr, nullptr);
    g_frameCanvas = &canvas;
    const struct {
        int left, top, viewX, viewY;
        bool shown;
    } cases[] = {{10, 10, 0, 0, true},    {-5, 10, 0, 0, false},  {10, -5, 0, 0, false},
                 {90, 30, 100, 0, false}, {100, 30, 100, 0, true}, {719, 575, 0, 0, true},
                 {720, 10, 0, 0, false},  {50, 40, 0, 50, false}};
    for (const auto& c : cases) {
        canvas.Clear(0);
        g_viewOriginX = c.viewX;
        g_viewOriginY = c.viewY;
        CTitleUnit u(nullptr, c.left, c.top, c.left + 20, c.top + 20, 0);
        u.m_pieceCount = 1;
        u.m_pieceImage[0] = new uint32_t[20 * 20];
        std::fill_n(u.m_pieceImage[0], 20 * 20, 0xFFFFFFFFu);
        u.m_pieceWidth[0] = u.m_pieceHeight[0] = 20;
        u.ShowInEditView(0);
        bool any = false;
        for (int i = 0; i < 720 * 576 && !any; ++i) any = canvas.m_plane0[i] != 0;
        EXPECT_EQ(any, c.shown) << c.left << "," << c.top << " in a view at " << c.viewX << "," << c.viewY;
    }
    g_frameCanvas = nullptr;
}

TEST_F(UnitEditGeometryTest, PiecesGoOnTheCardBlendedOrComposed) {
    std::vector<uint32_t> memory(720 * 576, 0xFF0000FF);
    CRasterSurface card(memory.data(), 720, 576, 0);
    g_cardSurface = &card;
    CTitleUnit u(nullptr, 10, 10, 20, 20, 0);
    u.m_pieceCount = 2;
    for (int i = 0; i < 2; ++i) {
        u.m_pieceImage[i] = new uint32_t[4];
        std::fill(u.m_pieceImage[i], u.m_pieceImage[i] + 4, i == 0 ? 0xFFFFFFFFu : 0x00000000u);
        u.m_pieceWidth[i] = u.m_pieceHeight[i] = 2;
        u.m_pieceX[i] = 2 * i;
        u.m_pieceY[i] = 0;
    }
    u.DrawToCard();
    EXPECT_EQ(memory[10 * 720 + 10], 0xFFFFFFFFu);
    EXPECT_EQ(memory[10 * 720 + 12], 0xFF0000FFu);  // a clear piece blends to nothing
    // composed: the rectangle is copied whole, clear where no piece covers it
    u.BlitComposedToCard();
    EXPECT_EQ(memory[10 * 720 + 10], 0xFFFFFFFFu);
    EXPECT_EQ(memory[10 * 720 + 12], 0u);
    EXPECT_EQ(memory[19 * 720 + 19], 0u);
    EXPECT_EQ(memory[20 * 720 + 20], 0xFF0000FFu);
    g_cardSurface = nullptr;
}

}  // namespace

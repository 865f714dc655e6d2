// The title window's drawing tools: arc (2), line (3: polylines, curves and the points of an
// existing line unit), rectangle family (4), ellipse and circle (5), polygon (6) and star (7).
// Each gesture shows inverted feedback while the mouse moves and ends in one new unit of the
// tool's kind (base + sub-mode) in the current style, or in nothing at all.
//
// While a tool runs, the point buffer and the rubber band hold window points; they become
// scene points (plus the view origin) when the unit is made.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "model/shell_services.h"
#include "model/template_style.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/afx/win_app.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "shell/shape_geometry.h"
#include "shell/shell_globals.h"
#include "shell/shell_messages.h"
#include "shell/title_wnd.h"

namespace {

enum : int {
    kArcTool = 2,
    kLineTool = 3,
    kRectangleTool = 4,
    kEllipseTool = 5,
    kPolygonTool = 6,
    kStarTool = 7,
};
constexpr int kCurveSubMode = 3, kPointEditSubMode = 5;
constexpr int kCircleSubMode = 2;  // ellipse tool: from here on circles
constexpr int kLastRectangleSubMode = 5, kLastEllipseSubMode = 4;
constexpr int kMaxRectWidth = 768, kMaxRectHeight = 576;
// A line unit's kind is 10 plus the sub-mode it was drawn in, so the curve sub-mode 3 gives 13.
constexpr int kLineUnitFirst = 10, kLineUnitLast = 19, kCurveUnit = 13;
// With exactly 2,997 points held a release still adds its three and brings the count to 3,000.
constexpr int kCurveRoom = 2997;  // a curve release adds 3 points while no more are held
constexpr UINT kLineCursor = 4098, kArcCursor = 4099, kCurveCursor = 4100;
constexpr UINT kRectangleCursor = 7008, kEllipseCursor = 7009, kPolygonCursor = 7010, kStarCursor = 7011;

int Fit32(int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

int VertexCount() { return std::clamp(int(g_starVertexCount), kMinShapeVertices, kMaxShapeVertices); }

}  // namespace

// ---- geometry over the point buffer ----

int CTitleWnd::ComputePolygonPoints(int radius, int n, double startAngle, POINT* out) {
    return PolygonPoints(m_x0, m_y0, radius, std::clamp(n, 1, kMaxShapeVertices), startAngle, out);
}

int CTitleWnd::ComputeStarPoints(int radius, int n, int innerPercent, double startAngle, POINT* out) {
    return StarPoints(m_x0, m_y0, radius, std::clamp(n, 1, kMaxShapeVertices), innerPercent, startAngle, out);
}

int CTitleWnd::DropClosePoints(int count) {
    // The leading :: selects the free function of the same name; without it the method would call
    // itself.
    return ::DropClosePoints(m_points, std::clamp(count, 0, kPointBufferPoints));
}

// Until two clicks are made the end point is simply p. After that it is pulled onto the circle
// around the centre that runs through the start point, and the mouse cursor is moved along with
// it.
void CTitleWnd::SnapArcPoint(POINT p) {
    m_x1 = p.x, m_y1 = p.y;
    if (m_arcClicks < 2) return;
    const POINT centre{m_x0, m_y0};
    const double d = std::sqrt(double(SquaredDistance(centre, p)));
    const double r = std::sqrt(double(SquaredDistance(centre, POINT{m_xs, m_ys})));
    // A point whose distance, cut to a whole number, already equals m_shapeRadius needs no pull,
    // and the cursor is then not moved again.
    if (int64_t(d) == m_shapeRadius) return;
    if (d >= 0.1) {
        // Example: centre (0, 0) and start (50, 0) give r = 50. A mouse at (60, 80) has d = 100,
        // so the end becomes (30, 40). Below 0.1 there is no usable direction and the start point
        // is taken instead of dividing by nearly nothing.
        m_x1 = Fit32(int64_t(m_x0 + (p.x - double(m_x0)) * r / d));
        m_y1 = Fit32(int64_t(m_y0 + (p.y - double(m_y0)) * r / d));
    } else {
        m_x1 = m_xs, m_y1 = m_ys;
    }
    POINT cursor{m_x1, m_y1};
    ::ClientToScreen(m_hWnd, &cursor);
    ::SetCursorPos(cursor.x, cursor.y);
}

POINT CTitleWnd::ScenePoint(int x, int y) const {
    return POINT{Fit32(int64_t(x) + g_viewOriginX), Fit32(int64_t(y) + g_viewOriginY)};
}

// ---- the unit a gesture makes ----

bool CTitleWnd::RoomForUnit() {
    // Callers ask this before they create a unit, so a full table leaves no object without an
    // owner. A negative count is refused as well.
    if (g_unitCount >= 0 && g_unitCount < kMaxUnits) return true;
    MessageBox("图元已满, 不能再增加图元!", "图元", MB_OK | MB_ICONWARNING);
    return false;
}

// Needs a RoomForUnit that has just answered true, because the unit goes into the slot at
// g_unitCount without a further test.
void CTitleWnd::AddDrawnUnit(CTitleUnit* unit) {
    // Sent while g_unitCount is still the index the new unit is about to take.
    SendOwner(WM_RECORD_UNDO, UNDO_UNIT_ADDED, g_unitCount);
    const int index = g_unitCount++;
    g_unitTable[index] = unit;
    // The style is applied by index, so the unit must already be in the table, and Render follows
    // so that it draws with that style.
    ApplyTemplateStyle(index);
    unit->Render(0);
    Redraw(0);
    SendOwner(WM_MODEL_CHANGED, UNDO_UNIT_ADDED);
}

// ---- the steps of tools 2 to 7 ----

void CTitleWnd::ShapePress(int x, int y) {
    switch (g_currentTool) {
    case kArcTool: ArcPress(x, y); return;
    case kLineTool:
        if (g_toolSubMode == kCurveSubMode)
            CurvePress(x, y);
        else if (g_toolSubMode == kPointEditSubMode)
            PointEditPress(x, y);
        else
            LinePress(x, y);
        return;
    default: break;
    }
    m_x0 = m_x1 = x;
    m_y0 = m_y1 = y;
    m_dragCode = 1;  // a shape is being dragged out
    switch (g_currentTool) {
    case kRectangleTool: DrawRubberBand(); break;
    case kEllipseTool: DrawEllipseFeedback(); break;
    case kPolygonTool: DrawPolygonFeedback(); break;
    case kStarTool: DrawStarFeedback(); break;
    default: break;
    }
}

void CTitleWnd::ShapeDrag(int x, int y) {
    if (g_currentTool == kLineTool) {
        LineDrag(x, y);
        return;
    }
    // Also stops the arc tool, whose presses leave the drag code at 0: its feedback follows the
    // mouse in ArcHover, between the clicks.
    if (!m_dragCode) return;
    switch (g_currentTool) {
    case kRectangleTool:
        DrawRubberBand();
        // The corner stops 768 from the press point on either side: pressed at 100 with the mouse
        // at 1000, it stays at 868.
        m_x1 = std::clamp(x, m_x0 - kMaxRectWidth, m_x0 + kMaxRectWidth);
        m_y1 = std::clamp(y, m_y0 - kMaxRectHeight, m_y0 + kMaxRectHeight);
        DrawRubberBand();
        break;
    case kEllipseTool:
        DrawEllipseFeedback();
        m_x1 = std::clamp(x, m_x0 - kMaxShapeRadius, m_x0 + kMaxShapeRadius);
        m_y1 = std::clamp(y, m_y0 - kMaxShapeRadius, m_y0 + kMaxShapeRadius);
        DrawEllipseFeedback();
        break;
    case kPolygonTool:
        DrawPolygonFeedback();
        m_x1 = x, m_y1 = y;
        DrawPolygonFeedback();
        break;
    case kStarTool:
        DrawStarFeedback();
        m_x1 = x, m_y1 = y;
        DrawStarFeedback();
        break;
    default: break;
    }
}

void CTitleWnd::ShapeHover(int x, int y) {
    switch (g_currentTool) {
    case kArcTool: ArcHover(x, y); break;
    case kLineTool: LineHover(x, y); break;
    case kRectangleTool: SetResourceCursor(kRectangleCursor); break;
    case kEllipseTool: SetResourceCursor(kEllipseCursor); break;
    case kPolygonTool: SetResourceCursor(kPolygonCursor); break;
    case kStarTool: SetResourceCursor(kStarCursor); break;
    default: break;
    }
}

void CTitleWnd::ShapeRelease(int x, int y) {
    if (g_currentTool == kArcTool) {
        // ArcPress has already counted this click, so the release of the third one finishes the
        // arc. Earlier releases leave the capture in place for the next click.
        if (m_arcClicks >= 3) ArcRelease();
        return;
    }
    if (g_currentTool == kLineTool) {
        LineRelease(x, y);
        return;
    }
    if (!m_dragCode) {
        ::ReleaseCapture();
        return;
    }
    // the gesture is over before the capture goes, so that losing it cancels nothing
    m_dragCode = 0;
    ::ReleaseCapture();
    const int sub = g_toolSubMode;
    const POINT a = ScenePoint(m_x0, m_y0), b = ScenePoint(m_x1, m_y1);
    CTitleUnit* unit = nullptr;
    switch (g_currentTool) {
    case kRectangleTool:
        DrawRubberBand();
        // The band is erased before these tests, so a refused gesture leaves no trace. A drag with
        // no width or no height makes no unit.
        if (sub < 0 || sub > kLastRectangleSubMode || m_x0 == m_x1 || m_y0 == m_y1 || !RoomForUnit()) return;
        unit = new CTitleUnit(this, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), sub);
        break;
    case kEllipseTool:
        DrawEllipseFeedback();
        if (sub < 0 || sub > kLastEllipseSubMode) return;
        if (sub >= kCircleSubMode) {
            if (m_shapeRadius < 1 || !RoomForUnit()) return;
            unit = new CTitleUnit(this, a.x, a.y, m_shapeRadius, sub);
        } else {
            if (m_x0 == m_x1 || m_y0 == m_y1 || !RoomForUnit()) return;
            // The press point is the centre, so the opposite corner is b mirrored about a: centre
            // 100 and edge 130 give 2 * 100 - 130 = 70. Adding 10 to the sub-mode keeps these
            // apart from the rectangles' 0 to 5, which are passed with the same argument list.
            unit = new CTitleUnit(this, Fit32(2 * int64_t(a.x) - b.x), Fit32(2 * int64_t(a.y) - b.y), b.x, b.y, sub + 10);
        }
        break;
    case kPolygonTool:
        DrawPolygonFeedback();
        if (m_shapeRadius < 1 || !RoomForUnit()) return;
        unit = new CTitleUnit(this, a.x, a.y, m_shapeRadius, VertexCount(), m_startAngle, sub);
        break;
    case kStarTool:
        DrawStarFeedback();
        if (m_shapeRadius < 1 || !RoomForUnit()) return;
        unit = new CTitleUnit(this, a.x, a.y, m_shapeRadius, VertexCount(), std::clamp(int(g_starConcavity), 0, 100),
                              m_startAngle, sub);
        break;
    default: return;
    }
    AddDrawnUnit(unit);
}

// ---- arc: centre, then the radius and start, then the end ----

void CTitleWnd::ArcPress(int x, int y) {
    const POINT p{x, y};
    // From the first click on there is feedback on the screen, and it must be erased before any of
    // the points change.
    if (m_arcClicks >= 1) DrawArcFeedback();
    if (m_arcClicks == 0) m_x0 = x, m_y0 = y;
    // The first click puts the start on the centre and the second fixes it; the third leaves it
    // alone and sets just the end.
    if (m_arcClicks <= 1) m_xs = x, m_ys = y;
    SnapArcPoint(p);
    // Counted after SnapArcPoint, which goes by the clicks before this one: the third press
    // arrives there with 2 and is the first to be pulled onto the circle.
    ++m_arcClicks;
    DrawArcFeedback();
}

void CTitleWnd::ArcHover(int x, int y) {
    if (m_arcClicks == 0) {
        SetResourceCursor(kArcCursor);
        return;
    }
    DrawArcFeedback();
    if (m_arcClicks == 1) m_xs = x, m_ys = y;
    SnapArcPoint(POINT{x, y});
    DrawArcFeedback();
}

void CTitleWnd::ArcRelease() {
    DrawArcFeedback();
    // Cleared before the capture goes. ReleaseCapture leads to OnCaptureChanged, which would
    // otherwise find the arc still open and cancel it.
    m_arcClicks = 0;
    ::ReleaseCapture();
    if (m_shapeRadius < 1 || !RoomForUnit()) return;
    const POINT c = ScenePoint(m_x0, m_y0), p = ScenePoint(m_x1, m_y1), s = ScenePoint(m_xs, m_ys);
    AddDrawnUnit(new CTitleUnit(this, c.x, c.y, p.x, p.y, s.x, s.y, g_toolSubMode));
}

// ---- line: points by clicks or freehand, finished by the right button ----

void CTitleWnd::LinePress(int x, int y) {
    // The first point has no segment behind it, so both ends are put on it and the erasing call
    // below has an empty line to work on.
    if (m_pointCount == 0) m_x0 = m_x1 = x, m_y0 = m_y1 = y;
    DrawLineFeedback(0);
    m_x0 = m_x1 = x;
    m_y0 = m_y1 = y;
    // When the buffer is full the point is not added, but the line to the mouse is still drawn
    // again so that the erase and draw calls stay paired.
    if (m_pointCount < kPointBufferPoints) {
        m_points[m_pointCount++] = POINT{x, y};
        DrawLineFeedback(1);
    } else {
        DrawLineFeedback(0);
    }
}

void CTitleWnd::LineDrag(int x, int y) {
    if (g_toolSubMode == kCurveSubMode) {
        DrawBezierHandles();
        m_x1 = x, m_y1 = y;
        DrawBezierHandles();
        return;
    }
    if (g_toolSubMode == kPointEditSubMode) {
        PointEditDrag(x, y);
        return;
    }
    if (m_pointCount < 1) return;
    DrawLineFeedback(0);
    m_x1 = x, m_y1 = y;
    // Each move with the button held adds a point, which makes the freehand line. LineHover, with
    // the button up, moves only the loose end.
    if (m_pointCount < kPointBufferPoints) {
        m_points[m_pointCount++] = POINT{x, y};
        DrawLineFeedback(1);
    } else {
        DrawLineFeedback(0);
    }
}

void CTitleWnd::LineHover(int x, int y) {
    if (g_toolSubMode == kPointEditSubMode) {
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        return;
    }
    if (m_pointCount == 0) {
        SetResourceCursor(g_toolSubMode == kCurveSubMode ? kCurveCursor : kLineCursor);
        return;
    }
    if (g_toolSubMode == kCurveSubMode) return;
    DrawLineFeedback(0);
    m_x1 = x, m_y1 = y;
    DrawLineFeedback(0);
}

void CTitleWnd::LineRelease(int x, int y) {
    if (g_toolSubMode == kCurveSubMode)
        CurveRelease(x, y);
    else if (g_toolSubMode == kPointEditSubMode)
        m_grabbedPoint = -1;
}

void CTitleWnd::CurvePress(int x, int y) {
    if (m_pointCount == 0) {
        m_x0 = m_x1 = x;
        m_y0 = m_y1 = y;
        DrawBezierHandles();
        return;
    }
    // the next anchor: its handles take the place of the last ones
    DrawBezierHandles();
    m_x0 = m_x1 = x;
    m_y0 = m_y1 = y;
    DrawBezierHandles();
}

void CTitleWnd::CurveRelease(int x, int y) {
    // Tested before anything is drawn or stored, since up to three points follow without another
    // check.
    if (m_pointCount > kCurveRoom) return;
    DrawCurveState();
    m_x1 = x, m_y1 = y;
    // The incoming handle is the outgoing one mirrored about the anchor: anchor (100, 100)
    // released at (120, 90) gives (80, 110). The first anchor has no incoming handle, so the count
    // runs 2, 5, 8 and so on.
    if (m_pointCount > 1) m_points[m_pointCount++] = POINT{Fit32(2 * int64_t(m_x0) - x), Fit32(2 * int64_t(m_y0) - y)};
    m_points[m_pointCount++] = POINT{m_x0, m_y0};
    m_points[m_pointCount++] = POINT{x, y};
    DrawCurveState();
}

void CTitleWnd::FinishLine() {
    if (g_toolSubMode == kPointEditSubMode) {
        FinishPointEdit();
        return;
    }
    const bool curve = g_toolSubMode == kCurveSubMode;
    // a curve's first anchor still being dragged out goes on
    if (curve && m_pointCount == 0) return;
    if (curve)
        DrawCurveState();
    else
        DrawLineFeedback(2);
    int count = std::clamp(m_pointCount, 0, kPointBufferPoints);
    // Emptied before the capture is released, so OnCaptureChanged sees no open gesture. The local
    // count carries the points on to the new unit.
    m_pointCount = 0;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    // A curve is left whole: its points have fixed roles as anchors and handles, and dropping one
    // would shift the roles of those after it.
    if (!curve) count = DropClosePoints(count);
    if (count < 2 || !RoomForUnit()) return;
    for (int i = 0; i < count; ++i) m_points[i] = ScenePoint(m_points[i].x, m_points[i].y);
    AddDrawnUnit(new CTitleUnit(this, m_points, count, g_toolSubMode));
}

// ---- line, sub-mode 5: the points of an existing line unit ----

void CTitleWnd::PointEditPress(int x, int y) {
    const POINT scene = ScenePoint(x, y);
    const int count = std::clamp(g_unitCount, 0, kMaxUnits);
    // The first press chooses the line unit and loads its points; while that unit stays valid,
    // later presses grab a point. A unit that has gone from the table sends the press back to
    // choosing.
    if (m_lineUnit < 0 || m_lineUnit >= count || !g_unitTable[m_lineUnit]) {
        m_lineUnit = -1;
        const int hit = HitTestUnit(scene.x, scene.y);
        if (hit < 0 || hit >= count) return;
        const CTitleUnit* unit = g_unitTable[hit];
        if (!unit || unit->m_kind < kLineUnitFirst || unit->m_kind > kLineUnitLast || !unit->m_freehandX ||
            !unit->m_freehandY)
            return;
        m_lineUnit = hit;
        m_pointCount = std::clamp(unit->m_pointCount, 0, kPointBufferPoints);
        for (int i = 0; i < m_pointCount; ++i)
            m_points[i] = POINT{Fit32(int64_t(unit->m_freehandX[i]) - g_viewOriginX),
                                Fit32(int64_t(unit->m_freehandY[i]) - g_viewOriginY)};
        DrawPolylineNodes(-1);
        m_modified = 0;
        return;
    }
    m_grabbedPoint = -1;
    const POINT press{x, y};
    // The limit on the squared distance grows in steps of 2, so a nearer point is found first:
    // with points at 5 and 20, the one at 5 is taken when r reaches 7. Two points met in the same
    // step go to the lower index. At most r = 49, just under 7 pixels, is searched.
    for (int r = 1; r < 50 && m_grabbedPoint < 0; r += 2)
        for (int i = 0; i < m_pointCount; ++i)
            if (SquaredDistance(m_points[i], press) < r) {
                m_grabbedPoint = i;
                break;
            }
}

void CTitleWnd::PointEditDrag(int x, int y) {
    // A press that chose the unit or missed its points has grabbed nothing, and the drag then
    // changes nothing.
    if (m_lineUnit < 0 || m_grabbedPoint < 0 || m_grabbedPoint >= m_pointCount) return;
    DrawPolylineNodes(m_grabbedPoint);
    m_points[m_grabbedPoint] = POINT{x, y};
    DrawPolylineNodes(m_grabbedPoint);
    m_modified = 1;
}

void CTitleWnd::FinishPointEdit() {
    const int index = m_lineUnit;
    CTitleUnit* unit = index >= 0 && index < std::clamp(g_unitCount, 0, kMaxUnits) ? g_unitTable[index] : nullptr;
    if (unit && m_modified && unit->m_freehandX && unit->m_freehandY) {
        SendOwner(WM_RECORD_UNDO, UNDO_UNIT_CHANGED, index);
        DrawPolylineNodes(-1);
        const int held = std::clamp(std::min(m_pointCount, unit->m_pointCount), 0, kPointBufferPoints);
        // Only lines lose points that lie too close together; a curve must keep its order of
        // anchors and handles.
        const int count = unit->m_kind == kCurveUnit ? held : DropClosePoints(held);
        // the unit keeps only the points that stayed; its arrays keep their size
        for (int i = 0; i < unit->m_pointCount; ++i) {
            const POINT p = i < count ? ScenePoint(m_points[i].x, m_points[i].y) : POINT{0, 0};
            unit->m_freehandX[i] = p.x;
            unit->m_freehandY[i] = p.y;
        }
        // Set after the loop, which still needs the old count to reach and clear the entries past
        // the ones that stayed.
        unit->m_pointCount = count;
        unit->OffsetGeometry(0, 0);
        unit->Relayout();
        unit->Render(3);
    }
    // All edit state is reset before ReleaseCapture, so the capture change is not taken for an
    // edit cut short.
    m_lineUnit = -1;
    m_grabbedPoint = -1;
    m_pointCount = 0;
    m_modified = 0;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    Redraw(0);
}

// ---- a gesture cut short ----

bool CTitleWnd::ShapeGestureOpen() const {
    switch (g_currentTool) {
    case kArcTool: return m_arcClicks > 0;
    // While a curve's first anchor is being dragged out no point is stored yet, so the held button
    // is the only sign that a gesture is open.
    case kLineTool: return m_pointCount > 0 || m_lineUnit >= 0 || (m_buttonState == 1 && g_toolSubMode == kCurveSubMode);
    case kRectangleTool:
    case kEllipseTool:
    case kPolygonTool:
    case kStarTool: return m_dragCode != 0;
    default: return false;
    }
}

void CTitleWnd::CancelShapeGesture() {
    switch (g_currentTool) {
    case kArcTool:
        if (m_arcClicks > 0) DrawArcFeedback();
        m_arcClicks = 0;
        break;
    case kLineTool:
        if (g_toolSubMode == kPointEditSubMode) {
            // The edited points live only in m_points until FinishPointEdit, so dropping them and
            // redrawing the scene shows the unit unchanged.
            if (m_lineUnit >= 0) Redraw(0);
            m_lineUnit = m_grabbedPoint = -1;
            m_modified = 0;
        } else if (g_toolSubMode == kCurveSubMode) {
            DrawCurveState();
        } else if (m_pointCount > 0) {
            DrawLineFeedback(2);
        }
        m_pointCount = 0;
        break;
    // OnCaptureChanged comes here only with a drag open, so the figure is on the screen and one
    // more inverted draw removes it.
    case kRectangleTool: DrawRubberBand(); break;
    case kEllipseTool: DrawEllipseFeedback(); break;
    case kPolygonTool: DrawPolygonFeedback(); break;
    case kStarTool: DrawStarFeedback(); break;
    default: break;
    }
    m_dragCode = 0;
    m_buttonState = 0;
    // The draw mode has to be put back here: with the button state now 0, a later OnLButtonUp
    // returns before it reaches its own restore.
    if (m_dc) SetROP2(m_dc, m_savedDrawMode);
    RenewTitleDC();
}

// Another window took the mouse in mid-gesture: what was being drawn goes, and nothing is
// made of it.
void CTitleWnd::OnCaptureChanged(CWnd* gaining) {
    // Windows also sends this message when the window takes the capture it already holds, as it
    // does at each further click of the arc and line tools. That must not end their gesture.
    if (gaining && gaining->m_hWnd == m_hWnd) return;
    if (ShapeGestureOpen()) CancelShapeGesture();
}

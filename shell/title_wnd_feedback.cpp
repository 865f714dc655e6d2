// The title window's inverted feedback: what the tools draw while the mouse moves. Every
// figure inverts the pixels it covers (R2_NOT), so the same call made again restores them
// exactly; a figure that changes is taken off by drawing it once more with the old state and
// drawn again with the new one. Each function sets the inverting mode itself, so it works on
// the window DC whatever mode the DC is in, and on the memory copy alike.
//
// Lines are drawn as separate segments where they are later taken off or put back piece by
// piece (the line tool's segments, the points being edited), so that each piece is the same
// call both times.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/gdi.h"
#include "shell/shape_geometry.h"
#include "shell/shell_globals.h"
#include "shell/title_wnd.h"

namespace {

constexpr int kCurveSubMode = 3;
constexpr int kPolylineNodeRadius = 6;
constexpr int kHandleRadius = 3;
constexpr COLORREF kHandleDots = 0x002020;
constexpr COLORREF kHandlePen = 0x202020;
constexpr COLORREF kCurveNodePen = 0x1010FF;
constexpr int kCurveUnit = 13;

int Fit32(int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The inverting mode for one figure; the DC's own mode comes back afterwards.
class Inverting {
public:
    explicit Inverting(HDC dc) : m_dc(dc), m_mode(SetROP2(dc, R2_NOT)) {}
    ~Inverting() { SetROP2(m_dc, m_mode); }
    Inverting(const Inverting&) = delete;
    Inverting& operator=(const Inverting&) = delete;

private:
    HDC m_dc;
    int m_mode;
};

// A hollow figure: the null brush and a transparent background while it lives.
class Hollow {
public:
    explicit Hollow(HDC dc)
        : m_dc(dc), m_brush(SelectObject(dc, GetStockObject(NULL_BRUSH))), m_mode(SetBkMode(dc, TRANSPARENT)) {}
    ~Hollow() {
        SetBkMode(m_dc, m_mode);
        SelectObject(m_dc, m_brush);
    }
    Hollow(const Hollow&) = delete;
    Hollow& operator=(const Hollow&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_brush;
    int m_mode;
};

// A pen of its own while it lives.
class WithPen {
public:
    WithPen(HDC dc, int style, int width, COLORREF colour)
        : m_dc(dc), m_pen(CreatePen(style, width, colour)), m_old(SelectObject(dc, m_pen)) {}
    ~WithPen() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_pen);
    }
    WithPen(const WithPen&) = delete;
    WithPen& operator=(const WithPen&) = delete;

private:
    HDC m_dc;
    HPEN m_pen;
    HGDIOBJ m_old;
};

void Segment(HDC dc, POINT a, POINT b) {
    MoveToEx(dc, a.x, a.y, nullptr);
    LineTo(dc, b.x, b.y);
}

void Circle(HDC dc, POINT c, int r) { Ellipse(dc, c.x - r, c.y - r, c.x + r, c.y + r); }

bool Same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

}  // namespace

void CTitleWnd::DrawRubberBand(HDC dc) {
    if (!dc) dc = m_dc;
    const int sub = g_toolSubMode;
    if (!dc || sub < 0 || sub > 5) return;
    Inverting inverting(dc);
    Hollow hollow(dc);
    if (sub == 2 || sub == 3)
        RoundRect(dc, m_x0, m_y0, m_x1, m_y1, Fit32(int64_t(m_x0 - m_x1) * 3 / 10), Fit32(int64_t(m_y0 - m_y1) * 3 / 10));
    else
        Rectangle(dc, m_x0, m_y0, m_x1, m_y1);
}

void CTitleWnd::DrawTextBoxFeedback(HDC dc) {
    if (!dc) dc = m_dc;
    if (!dc) return;
    Inverting inverting(dc);
    Rectangle(dc, m_x0, m_y0, m_x1, m_y1);
}

void CTitleWnd::DrawEllipseFeedback(HDC dc) {
    if (!dc) dc = m_dc;
    const int sub = g_toolSubMode;
    if (sub < 0 || sub > 4) return;
    if (sub >= 2) {
        const double d = std::sqrt(double(SquaredDistance(POINT{m_x0, m_y0}, POINT{m_x1, m_y1})));
        m_shapeRadius = int(std::min(d, double(kMaxShapeRadius)));
    }
    if (!dc) return;
    Inverting inverting(dc);
    Hollow hollow(dc);
    if (sub < 2) {
        Ellipse(dc, Fit32(2 * int64_t(m_x0) - m_x1), Fit32(2 * int64_t(m_y0) - m_y1), m_x1, m_y1);
    } else {
        const int r = m_shapeRadius;
        Ellipse(dc, m_x0 - r, m_y0 - r, m_x0 + r, m_y0 + r);
    }
}

void CTitleWnd::DrawArcFeedback(HDC dc) {
    if (!dc) dc = m_dc;
    const POINT centre{m_x0, m_y0}, second{m_xs, m_ys}, current{m_x1, m_y1};
    m_shapeRadius = int(std::min(std::sqrt(double(SquaredDistance(centre, second))), double(INT32_MAX)));
    if (!dc) return;
    Inverting inverting(dc);
    Segment(dc, centre, second);
    if (m_arcClicks < 2) return;
    if (Same(current, second)) {
        Segment(dc, second, centre);
        return;
    }
    const int r = m_shapeRadius;
    Arc(dc, Fit32(int64_t(m_x0) - r), Fit32(int64_t(m_y0) - r), Fit32(int64_t(m_x0) + r + 1),
        Fit32(int64_t(m_y0) + r + 1), current.x, current.y, second.x, second.y);
    Segment(dc, current, centre);
}

// Polygon and star: the angle and radius from the pointer to the press point, the vertices
// into the point buffer, and the closed outline for the sub-modes that draw one.
void CTitleWnd::DrawPolygonFeedback(HDC dc) {
    if (!dc) dc = m_dc;
    m_startAngle = std::atan2(double(m_y0 - m_y1), double(m_x0 - m_x1));
    const double d = std::sqrt(double(SquaredDistance(POINT{m_x0, m_y0}, POINT{m_x1, m_y1})));
    m_shapeRadius = int(std::min(d, double(kMaxShapeRadius)));
    const int n = std::clamp(int(g_starVertexCount), kMinShapeVertices, kMaxShapeVertices);
    const int count = ComputePolygonPoints(m_shapeRadius, n, m_startAngle, m_points);
    if (!dc || g_toolSubMode < 0 || g_toolSubMode > 4) return;
    Inverting inverting(dc);
    Polyline(dc, m_points, count);
}

void CTitleWnd::DrawStarFeedback(HDC dc) {
    if (!dc) dc = m_dc;
    m_startAngle = std::atan2(double(m_y0 - m_y1), double(m_x0 - m_x1));
    const double d = std::sqrt(double(SquaredDistance(POINT{m_x0, m_y0}, POINT{m_x1, m_y1})));
    m_shapeRadius = int(std::min(d, double(kMaxShapeRadius)));
    const int n = std::clamp(int(g_starVertexCount), kMinShapeVertices, kMaxShapeVertices);
    const int count =
        ComputeStarPoints(m_shapeRadius, n, std::clamp(int(g_starConcavity), 0, 100), m_startAngle, m_points);
    if (!dc || g_toolSubMode < 0 || g_toolSubMode > 4) return;
    Inverting inverting(dc);
    Polyline(dc, m_points, count);
}

void CTitleWnd::DrawLineFeedback(int mode, HDC dc) {
    if (!dc) dc = m_dc;
    if (!dc) return;
    const int n = std::clamp(m_pointCount, 0, kPointBufferPoints);
    if (g_toolSubMode == kCurveSubMode) {
        if (mode > 1) {
            if (n < 2) return;
            Inverting inverting(dc);
            // anchor, control, then per further anchor: incoming control, anchor, outgoing control
            const int curve = 1 + (n - 2) / 3 * 3;
            if (curve >= 4) PolyBezier(dc, m_points, DWORD(curve));
        }
        DrawBezierHandles(dc);
        return;
    }
    if (n < 1) return;
    Inverting inverting(dc);
    const POINT last = m_points[n - 1], corner{m_x1, m_y1};
    if (mode == 1) {
        Segment(dc, m_points[n >= 2 ? n - 2 : n - 1], last);
    } else if (mode != 0) {
        for (int i = 1; i < n; ++i) Segment(dc, m_points[i - 1], m_points[i]);
    }
    Segment(dc, last, corner);
}

void CTitleWnd::DrawBezierHandles(HDC dc) {
    if (!dc) dc = m_dc;
    if (!dc) return;
    const POINT p{m_x0, m_y0}, c{m_x1, m_y1};
    const POINT m{Fit32(2 * int64_t(p.x) - c.x), Fit32(2 * int64_t(p.y) - c.y)};
    Inverting inverting(dc);
    {
        WithPen dots(dc, PS_DOT, 1, kHandleDots);
        Segment(dc, m, c);
    }
    {
        WithPen solid(dc, PS_SOLID, 4, kHandlePen);
        Circle(dc, m, kHandleRadius);
        if (!Same(p, c)) Circle(dc, p, kHandleRadius);
        Circle(dc, c, kHandleRadius);
    }
    const int n = std::clamp(m_pointCount, 0, kPointBufferPoints);
    if (n >= 2) {
        const POINT segment[4] = {m_points[n - 2], m_points[n - 1], m, p};
        PolyBezier(dc, segment, 4);
    }
}

void CTitleWnd::DrawCurveState(HDC dc) { DrawLineFeedback(m_pointCount >= 2 ? 2 : 1, dc); }

void CTitleWnd::DrawPolylineNodes(int k, HDC dc) {
    if (!dc) dc = m_dc;
    const int n = std::clamp(m_pointCount, 0, kPointBufferPoints);
    if (!dc || n < 1 || k < -1 || k >= n) return;
    const CTitleUnit* unit =
        m_lineUnit >= 0 && m_lineUnit < std::clamp(g_unitCount, 0, kMaxUnits) ? g_unitTable[m_lineUnit] : nullptr;
    const bool curve = unit && unit->m_kind == kCurveUnit;
    Inverting inverting(dc);
    auto circles = [&](int from, int to) {
        WithPen pen(dc, PS_SOLID, 1, curve ? kCurveNodePen : COLORREF(0));
        for (int i = from; i <= to; ++i) Circle(dc, m_points[i], kPolylineNodeRadius);
    };
    if (k == -1) {
        for (int i = 1; i < n; ++i) Segment(dc, m_points[i - 1], m_points[i]);
        circles(0, n - 1);
        return;
    }
    if (k > 0) Segment(dc, m_points[k - 1], m_points[k]);
    if (k + 1 < n) Segment(dc, m_points[k], m_points[k + 1]);
    circles(k, k);
}

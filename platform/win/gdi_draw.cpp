// Lines and figures with GDI's pixel rules: a one-pixel pen draws a Bresenham line without its
// last point; a wider pen is a round-capped stroke; figures cover the pixels of [left, right) x
// [top, bottom) whose centres lie inside, the brush filling what the pen leaves. Each call first
// marks its pixels in a mask (pen over brush) and then paints every marked pixel once, so the
// joints of a polyline or the border of a filled figure are never inverted twice.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/win/gdi_internal.h"

using namespace gdi;

namespace {

// Values of a mask cell. A later mark replaces an earlier one, so figures mark the brush first and
// the pen after it. Off pixels of a dashed pen get kGap rather than no mark, which lets PaintPen
// give them the background colour.
constexpr uint8_t kPen = 1, kGap = 2, kBrush = 3;

struct PenInfo {
    bool visible = false;
    int width = 1;
    int style = PS_SOLID;
    uint32_t colour = 0;
};

// A missing pen and PS_NULL both give the default PenInfo: invisible, but with width 1, so Figure
// can still work out its margin from it.
PenInfo CurrentPen(const DC& dc) {
    PenInfo p;
    const Pen* pen = Get<Pen>(dc.state.pen);
    if (!pen || pen->log.lopnStyle == PS_NULL) return p;
    p.visible = true;
    // wider than any surface is as wide as needed
    p.width = std::clamp(int(pen->log.lopnWidth.x), 1, 4096);
    p.style = int(pen->log.lopnStyle);
    // wide pens are solid, as in GDI
    if (p.width > 1 && p.style != PS_INSIDEFRAME) p.style = PS_SOLID;
    p.colour = ToPixel(pen->log.lopnColor);
    return p;
}

// Dash patterns of one-pixel styled pens, in pixels on, off, on, off ...
const std::vector<int>& Dashes(int style) {
    // Static, because Figure keeps a reference to the list for as long as it lives. Each pattern
    // has an even number of entries, so on and off still alternate where it wraps round.
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6},
        dashDotDot{9, 3, 3, 3, 3, 3}, none{};
    switch (style) {
        case PS_DASH: return dash;
        case PS_DOT: return dot;
        case PS_DASHDOT: return dashDot;
        case PS_DASHDOTDOT: return dashDotDot;
        // Solid and PS_INSIDEFRAME pens get the empty list, which StyleValue reads as an unbroken
        // line.
        default: return none;
    }
}

// One drawing call: its mask, pen and the DC it paints.
struct Figure {
    DC& dc;
    // Must stay declared before dashes: members are initialised in declaration order, and dashes
    // is chosen by pen.style.
    PenInfo pen;
    Mask mask;
    const std::vector<int>& dashes;
    int dashAt = 0;  // position along the pattern, carried from segment to segment
    // False when the DC has no pixels or the mask could not be set up. Drawing functions then skip
    // marking and painting but still report success.
    bool ok = false;

    Figure(DC& d, RECT bounds) : dc(d), pen(CurrentPen(d)), dashes(Dashes(pen.style)) {
        // Room for what the stroke adds outside the figure's own bounds. A pen of width 5 reaches
        // 2.5 pixels beyond its points, and the margin is 7.
        const int m = pen.width + 2;
        RECT grown{bounds.left - m, bounds.top - m, bounds.right + m, bounds.bottom + m};
        ok = dc.Target().top && mask.Init(grown, dc.ClipBox());
    }

    // Moves one pixel along the pattern on each call, so it must run exactly once per pixel of a
    // line. With PS_DASHDOT (9, 6, 3, 6; period 24) position 16 loses 9 and then 6, leaving 1 in
    // entry 2; an even entry is on, so the result is kPen.
    uint8_t StyleValue() {
        if (dashes.empty()) return kPen;
        int period = 0;
        for (int d : dashes) period += d;
        int at = dashAt++ % period, i = 0;
        while (at >= dashes[size_t(i)]) at -= dashes[size_t(i++)];
        return i % 2 == 0 ? kPen : kGap;
    }

    // One-pixel line, the last point excluded unless asked for.
    void ThinLine(int x0, int y0, int x1, int y1, bool last) {
        int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
        int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        // err weighs the x steps still owed against the y steps, and both tests below use the same
        // e2, so one pass can move diagonally. From (0,0) to (4,2) err starts at 2 and the marks
        // are (0,0), (1,0), (2,1), (3,1). DC::DX and DC::DY hold coordinates within 2^28, which
        // keeps 2 * err inside an int.
        int err = dx - dy;
        int x = x0, y = y0;
        // Stops on reaching the end point, before marking it; a line whose ends coincide therefore
        // marks nothing here.
        while (x != x1 || y != y1) {
            // StyleValue advances even where Mark drops a pixel outside the mask, so the dash
            // phase does not shift with the clip.
            mask.Mark(x, y, StyleValue());
            int e2 = 2 * err;
            if (e2 > -dy) {
                err -= dy;
                x += sx;
            }
            if (e2 < dx) {
                err += dx;
                y += sy;
            }
        }
        if (last) mask.Mark(x, y, StyleValue());
    }

    // Round-capped stroke of the pen's width: pixel centres within half the width.
    void ThickLine(double x0, double y0, double x1, double y1) {
        // Whole coordinates count as pixel centres here, whereas Region and FillPolygon add 0.5 to
        // reach the centre.
        const double r = pen.width / 2.0;
        const int left = int(std::floor(std::min(x0, x1) - r)), right = int(std::ceil(std::max(x0, x1) + r));
        const int top = int(std::floor(std::min(y0, y1) - r)), bottom = int(std::ceil(std::max(y0, y1) + r));
        const double vx = x1 - x0, vy = y1 - y0, len2 = vx * vx + vy * vy;
        for (int y = std::max(top, int(mask.box.top)); y <= bottom && y < mask.box.bottom; ++y)
            for (int x = std::max(left, int(mask.box.left)); x <= right && x < mask.box.right; ++x) {
                // t is the nearest point on the segment, as a fraction of its length. Clamping it
                // to 0..1 measures pixels past an end from that end, which makes the round cap.
                // From (0,0) to (10,0) with width 5, pixel (12,1) has squared distance 5, within
                // 6.25, and is marked; (12,2) has 8 and is not. A zero-length segment takes t = 0
                // and becomes a disc.
                double t = len2 > 0 ? ((x - x0) * vx + (y - y0) * vy) / len2 : 0;
                t = std::clamp(t, 0.0, 1.0);
                const double ex = x0 + t * vx - x, ey = y0 + t * vy - y;
                // The small allowance keeps pixels lying exactly on the edge from being lost to
                // rounding.
                if (ex * ex + ey * ey <= r * r + 1e-9)
                    mask.Mark(x, y, kPen);
            }
    }

    // A chain of device points; closed chains return to the first point.
    void Chain(const std::vector<POINT>& pts, bool closed, bool last) {
        if (!pen.visible || pts.empty()) return;
        const size_t n = pts.size();
        // Four points make four segments when closed and three when open; the modulo below leads
        // the last closed segment back to point 0.
        const size_t segments = closed ? n : n - 1;
        if (pen.width == 1) {
            for (size_t i = 0; i < segments; ++i) {
                const POINT& a = pts[i];
                const POINT& b = pts[(i + 1) % n];
                // Each segment leaves out its end point and the next one starts there, so a joint
                // is marked, and the dash pattern advanced, only once. Only the final segment of
                // an open chain may mark its end.
                ThinLine(a.x, a.y, b.x, b.y, last && !closed && i + 1 == segments);
            }
            // A single point has no segment that would mark a pixel, so it is marked by itself.
            // This happens when a curve or an arc collapses to one pixel.
            if (n == 1) mask.Mark(pts[0].x, pts[0].y, kPen);
        } else {
            for (size_t i = 0; i < segments; ++i) {
                const POINT& a = pts[i];
                const POINT& b = pts[(i + 1) % n];
                ThickLine(a.x, a.y, b.x, b.y);
            }
            if (n == 1) ThickLine(pts[0].x, pts[0].y, pts[0].x, pts[0].y);
        }
    }

    // Pixels of the mask's rows whose centres pass the test.
    template <class Inside>
    void Region(RECT bounds, uint8_t value, Inside inside) {
        // Both ranges are cut to the mask, so the cost follows the visible area and not the size
        // of the figure.
        for (int y = std::max(bounds.top, mask.box.top); y < std::min(bounds.bottom, mask.box.bottom); ++y)
            for (int x = std::max(bounds.left, mask.box.left); x < std::min(bounds.right, mask.box.right); ++x)
                if (inside(x + 0.5, y + 0.5)) mask.Mark(x, y, value);
    }

    void Paint() {
        // The type needs its namespace here, since inside Figure the plain name Paint means this
        // method.
        gdi::Paint brush;
        // False for a null brush, which leaves the kBrush pixels as they were. A cell holds a
        // single value, so this pass and the pen's passes touch different pixels.
        if (BrushPaint(dc, dc.state.brush, dc.state.rop2, brush)) mask.Apply(dc.Target(), kBrush, brush);
        PaintPen();
    }

    // Called directly for open figures, which have no brush pixels, and by Paint for filled ones.
    void PaintPen() {
        const Surface& s = dc.Target();
        if (pen.visible) {
            gdi::Paint p;
            p.rop2 = dc.state.rop2;
            p.colour = pen.colour;
            mask.Apply(s, kPen, p);
            // In TRANSPARENT mode the gaps are not painted at all; in OPAQUE mode they take the
            // background colour under the same raster operation as the dashes.
            if (!dashes.empty() && dc.state.bkMode == OPAQUE) {
                p.colour = ToPixel(dc.state.bkColour);
                mask.Apply(s, kGap, p);
            }
        }
    }
};

// Needs at least one point. Right and bottom are exclusive, hence the + 1: points (2,3) and (5,1)
// give {2, 1, 6, 4}.
RECT BoundsOf(const std::vector<POINT>& pts) {
    RECT r{pts[0].x, pts[0].y, pts[0].x + 1, pts[0].y + 1};
    for (const POINT& p : pts) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x + 1);
        r.bottom = std::max(r.bottom, p.y + 1);
    }
    return r;
}

std::vector<POINT> ToDevice(const DC& dc, const POINT* pts, size_t n) {
    std::vector<POINT> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = {dc.DX(pts[i].x), dc.DY(pts[i].y)};
    return out;
}

// Polygon interior by scanlines through pixel centres, alternate or winding.
void FillPolygon(Figure& f, const std::vector<POINT>& pts, int mode) {
    const size_t n = pts.size();
    std::vector<std::pair<double, int>> xs;
    for (int y = f.mask.box.top; y < f.mask.box.bottom; ++y) {
        const double cy = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < n; ++i) {
            const POINT& a = pts[i];
            const POINT& b = pts[(i + 1) % n];
            // A horizontal edge has no crossing with a scanline, and its zero height would be the
            // divisor below.
            if (a.y == b.y) continue;
            const bool up = a.y > b.y;
            const double y0 = up ? b.y : a.y, y1 = up ? a.y : b.y;
            // Vertices are whole numbers and cy ends in .5, so a scanline never runs through a
            // vertex and a closed outline gives an even number of crossings.
            if (cy < y0 || cy >= y1) continue;
            const double x = a.x + (cy - a.y) * double(b.x - a.x) / double(b.y - a.y);
            xs.push_back({x, up ? -1 : 1});
        }
        // The spans are read between neighbouring crossings, so these must run from left to right;
        // the direction travels with its x for the winding count.
        std::sort(xs.begin(), xs.end());
        int winding = 0;
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            winding += xs[i].second;
            // Two nested squares drawn in the same direction give counts 1, 2, 1 between their
            // four crossings: WINDING fills all three spans, while ALTERNATE fills spans 0 and 2
            // and leaves the middle one open.
            const bool inside = mode == WINDING ? winding != 0 : (i % 2 == 0);
            if (!inside) continue;
            // pixels whose centre lies in [xa, xb)
            const int x0 = int(std::ceil(xs[i].first - 0.5)), x1 = int(std::ceil(xs[i + 1].first - 0.5));
            // Crossings at 2.5 and 5.5 give x0 = 2 and x1 = 5, hence pixels 2 to 4. With the
            // half-open rule, two polygons sharing an edge do not both fill a pixel along it.
            f.mask.MarkSpan(y, x0, x1, kBrush);
        }
    }
}

// Edges in device coordinates. An inner box may come out inverted when the pen is wider than the
// figure; the inside tests then reject every point, and the pen covers the whole shape.
struct Box {
    double left, top, right, bottom;
};

bool InEllipse(const Box& b, double x, double y) {
    const double rx = (b.right - b.left) / 2, ry = (b.bottom - b.top) / 2;
    if (rx <= 0 || ry <= 0) return false;
    const double dx = (x - (b.left + b.right) / 2) / rx, dy = (y - (b.top + b.bottom) / 2) / ry;
    // Offsets are scaled by the radii, so the test is that of a unit circle. In a box from 0 to 4
    // the centre of pixel (0,0) gives 0.5625 + 0.5625, outside; that of (1,0) gives 0.0625 +
    // 0.5625, inside.
    return dx * dx + dy * dy <= 1;
}

bool InRoundRect(const Box& b, double a, double c, double x, double y) {
    if (x < b.left || x > b.right || y < b.top || y > b.bottom) return false;
    // Corner radii are held to half the sides, so opposite corners can meet but not overlap.
    a = std::min(a, (b.right - b.left) / 2);
    c = std::min(c, (b.bottom - b.top) / 2);
    // Without a radius the corners are square, and the divisions below would have a zero divisor.
    if (a <= 0 || c <= 0) return true;
    // How far the point lies beyond the corner's centre line, as a share of the radius, and 0
    // along the straight part. With left = 0 and a = 5, x = 2.5 gives 0.5. Only where both dx and
    // dy are above 0 does the curve decide.
    const double dx = std::max(0.0, std::max(b.left + a - x, x - (b.right - a))) / a;
    const double dy = std::max(0.0, std::max(b.top + c - y, y - (b.bottom - c))) / c;
    return dx * dx + dy * dy <= 1;
}

// Sorting the logical corners is enough, because the mapping to device coordinates only shifts and
// clamps and so keeps their order.
RECT Normalised(const DC& dc, int l, int t, int r, int b) {
    return {dc.DX(std::min(l, r)), dc.DY(std::min(t, b)), dc.DX(std::max(l, r)), dc.DY(std::max(t, b))};
}

// Rectangle, ellipse and rounded rectangle: the pen's ring inside the outer box, the brush in
// what it leaves; without a pen the brush covers one pixel less at the right and bottom.
template <class Inside>
BOOL ShapeInBox(HDC hdc, int l, int t, int r, int b, Inside inside, bool frameAsChain) {
    // The second argument of inside is how far the box was shrunk from the outer edge: 0 for the
    // outer box and the pen width for the inner one. RoundRect uses it to reduce its corner radii.
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    RECT box = Normalised(*dc, l, t, r, b);
    if (box.right - box.left < 1 || box.bottom - box.top < 1) return TRUE;
    Figure f(*dc, box);
    if (!f.ok) return TRUE;
    if (!f.pen.visible) {
        Box inner{double(box.left), double(box.top), double(box.right - 1), double(box.bottom - 1)};
        f.Region(box, kBrush, [&](double x, double y) { return inside(inner, 0.0, x, y); });
        f.Paint();
        return TRUE;
    }
    const int w = f.pen.width;
    // Spreads a wide pen over both sides of the edge, while PS_INSIDEFRAME keeps it within the
    // box. A box from 10 to 20 with width 5 has grow 2, so outer runs from 8 to 22 and inner from
    // 13 to 17.
    const int grow = f.pen.style == PS_INSIDEFRAME ? 0 : (w - 1) / 2;
    Box outer{double(box.left - grow), double(box.top - grow), double(box.right + grow),
              double(box.bottom + grow)};
    Box inner{outer.left + w, outer.top + w, outer.right - w, outer.bottom - w};
    RECT all{box.left - grow, box.top - grow, box.right + grow, box.bottom + grow};
    f.Region(all, kBrush, [&](double x, double y) { return inside(inner, double(w), x, y); });
    // Dashes need the border's pixels in order along the line, which only Chain supplies; the ring
    // test below marks every pen pixel as solid. The corners are one less at the right and bottom
    // because those edges are exclusive.
    if (frameAsChain && w == 1) {
        f.Chain({{box.left, box.top}, {box.right - 1, box.top}, {box.right - 1, box.bottom - 1},
                 {box.left, box.bottom - 1}},
                true, false);
    } else {
        f.Region(all, kPen, [&](double x, double y) {
            return inside(outer, 0.0, x, y) && !inside(inner, double(w), x, y);
        });
    }
    f.Paint();
    return TRUE;
}

}  // namespace

// The surface under a logical point, with the point moved to device coordinates; null
// outside the clip or without a surface.
static const Surface* PixelTarget(const DC& dc, int& x, int& y) {
    const Surface& s = dc.Target();
    const RECT c = dc.ClipBox();
    x = dc.DX(x);
    y = dc.DY(y);
    if (!s.top || x < c.left || x >= c.right || y < c.top || y >= c.bottom) return nullptr;
    return &s;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour) {
    DC* dc = GetDC(hdc);
    const Surface* s = dc ? PixelTarget(*dc, x, y) : nullptr;
    if (!s) return CLR_INVALID;
    const_cast<Surface*>(s)->Put(x, y, ToPixel(colour));
    // Returns the colour read back, so the caller sees what the surface could hold or, on a
    // guarded pixel, what was there before. The top byte is clear, so it cannot be mistaken for
    // CLR_INVALID.
    return ToColorRef(s->Get(x, y) & 0xFFFFFF);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF colour) {
    return SetPixel(hdc, x, y, colour) != CLR_INVALID;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DC* dc = GetDC(hdc);
    const Surface* s = dc ? PixelTarget(*dc, x, y) : nullptr;
    return s ? ToColorRef(s->Get(x, y) & 0xFFFFFF) : CLR_INVALID;
}

// An open chain of device points, stroked with the pen (a line has no inside).
static void StrokeOpen(DC& dc, const std::vector<POINT>& pts) {
    Figure f(dc, BoundsOf(pts));
    if (f.ok) {
        // The final point stays unpainted, so a following LineTo, which starts there, does not
        // paint it a second time.
        f.Chain(pts, false, false);
        f.PaintPen();
    }
}

BOOL LineTo(HDC hdc, int x, int y) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    // The old position must be read before the next statement replaces it. It is kept in logical
    // coordinates and moves even when nothing is visible.
    std::vector<POINT> pts{dc->state.current, {x, y}};
    dc->state.current = {x, y};
    StrokeOpen(*dc, ToDevice(*dc, pts.data(), 2));
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    DC* dc = GetDC(hdc);
    if (!dc || !points || count < 2) return FALSE;
    StrokeOpen(*dc, ToDevice(*dc, points, size_t(count)));
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    DC* dc = GetDC(hdc);
    if (!dc || !points || count < 2) return FALSE;
    std::vector<POINT> pts = ToDevice(*dc, points, size_t(count));
    Figure f(*dc, BoundsOf(pts));
    if (f.ok) {
        // The interior goes first so that the outline's marks replace the brush along the border.
        FillPolygon(f, pts, dc->state.polyFill);
        f.Chain(pts, true, false);
        f.Paint();
    }
    return TRUE;
}

BOOL PolyBezier(HDC hdc, const POINT* points, DWORD count) {
    DC* dc = GetDC(hdc);
    // One start point and three more for each curve: 4, 7, 10 and so on. Testing count < 4 first
    // also keeps the unsigned count - 1 from wrapping.
    if (!dc || !points || count < 4 || (count - 1) % 3 != 0) return FALSE;
    std::vector<POINT> ctl = ToDevice(*dc, points, count);
    std::vector<POINT> pts{ctl[0]};
    // Steps by three, since the last point of one curve is the first of the next.
    for (DWORD i = 0; i + 3 < count; i += 3) {
        const POINT &p0 = ctl[i], &p1 = ctl[i + 1], &p2 = ctl[i + 2], &p3 = ctl[i + 3];
        const double len = std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
                           std::hypot(p3.x - p2.x, p3.y - p2.y);
        // About one step for every three pixels of the control polygon, which is never shorter
        // than the curve: a length of 90 gives 30 steps.
        const int steps = std::clamp(int(len / 3), 4, 1000);
        for (int k = 1; k <= steps; ++k) {
            const double t = double(k) / steps, u = 1 - t;
            const double x = u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x;
            const double y = u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y;
            POINT p{LONG(std::lround(x)), LONG(std::lround(y))};
            // Steps that round to the same pixel are dropped, so a curve shrunk to a point leaves
            // one entry, which Chain handles separately.
            if (p.x != pts.back().x || p.y != pts.back().y) pts.push_back(p);
        }
    }
    // A Bezier curve stays within the hull of its control points, so their bounds hold all of it.
    Figure f(*dc, BoundsOf(ctl));
    if (f.ok) {
        // Unlike LineTo and Polyline, the end point is drawn here.
        f.Chain(pts, false, true);
        f.PaintPen();
    }
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    return ShapeInBox(
        hdc, left, top, right, bottom,
        [](const Box& b, double, double x, double y) {
            return x >= b.left && x < b.right && y >= b.top && y < b.bottom;
        },
        true);
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    return ShapeInBox(
        hdc, left, top, right, bottom,
        [](const Box& b, double, double x, double y) { return InEllipse(b, x, y); }, false);
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
    // width and height describe the whole corner ellipse, so the radii are half of them, whatever
    // their sign. With width 20 and a pen of 5 the outer radius is 10 and the inner 5; a pen wider
    // than the radius gives square inner corners.
    const double a = std::fabs(double(width)) / 2.0, c = std::fabs(double(height)) / 2.0;
    return ShapeInBox(
        hdc, left, top, right, bottom,
        [a, c](const Box& b, double shrink, double x, double y) {
            return InRoundRect(b, std::max(0.0, a - shrink), std::max(0.0, c - shrink), x, y);
        },
        false);
}

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
         int yEnd) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    RECT box = Normalised(*dc, left, top, right, bottom);
    if (box.right - box.left < 1 || box.bottom - box.top < 1) return TRUE;
    // the arc runs counter-clockwise on screen from the start radial to the end radial
    const double cx = (box.left + box.right - 1) / 2.0, cy = (box.top + box.bottom - 1) / 2.0;
    // The - 1 puts the extremes on the first and last pixel of the box: from 0 to 11 the centre is
    // 5 and the radius 5, so the arc reaches 0 and 10.
    const double rx = (box.right - box.left - 1) / 2.0, ry = (box.bottom - box.top - 1) / 2.0;
    // Device y grows downwards, so it is negated to get the usual counter-clockwise angle; the
    // points below subtract the sine for the same reason.
    const double a0 = std::atan2(-(dc->DY(yStart) - cy), dc->DX(xStart) - cx);
    // Raised by full turns until it lies beyond a0, so equal start and end radials draw the whole
    // ellipse.
    double a1 = std::atan2(-(dc->DY(yEnd) - cy), dc->DX(xEnd) - cx);
    while (a1 <= a0) a1 += 2 * M_PI;
    // Roughly one step per pixel of arc: a quarter turn at radius 100 gives 158.
    const int steps = std::clamp(int((a1 - a0) * std::max(rx, ry)) + 1, 8, 20000);
    std::vector<POINT> pts;
    for (int k = 0; k <= steps; ++k) {
        const double a = a0 + (a1 - a0) * k / steps;
        POINT p{LONG(std::lround(cx + rx * std::cos(a))), LONG(std::lround(cy - ry * std::sin(a)))};
        if (pts.empty() || p.x != pts.back().x || p.y != pts.back().y) pts.push_back(p);
    }
    Figure f(*dc, box);
    if (f.ok) {
        f.Chain(pts, false, true);
        f.PaintPen();  // an arc has no inside
    }
    return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DC* dc = GetDC(hdc);
    if (!dc || !rect) return 0;
    gdi::Paint paint;
    // No paint means either a null brush, which succeeds without drawing, or a handle that is no
    // brush, which fails; the lookup tells them apart.
    if (!BrushPaint(*dc, brush, R2_COPYPEN, paint)) return Get<Brush>(brush) ? 1 : 0;
    const Surface& s = dc->Target();
    if (!s.top) return 1;
    const RECT c = dc->ClipBox();
    // PaintSpan does no clipping of its own, so the rectangle is cut to the clip box here.
    const int l = std::max(dc->DX(rect->left), int(c.left)), r = std::min(dc->DX(rect->right), int(c.right));
    const int t = std::max(dc->DY(rect->top), int(c.top)), b = std::min(dc->DY(rect->bottom), int(c.bottom));
    for (int y = t; y < b; ++y) PaintSpan(s, y, l, r, paint);
    return 1;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    DC* dc = GetDC(hdc);
    // The reduction below keeps bits 0, 1, 4 and 5, which is valid only once operations using a
    // source are refused. PATCOPY (0xF0) becomes 13, R2_COPYPEN; PATINVERT (0x5A) becomes 7,
    // R2_XORPEN; DSTINVERT (0x55) becomes 6, R2_NOT.
    const uint8_t code = Rop3Code(rop);
    if (!dc || RopUsesSource(code)) return FALSE;
    // the ternary code without its source is a binary code over (pattern, destination)
    const int rop2 = 1 + ((code & 1) | ((code >> 1) & 1) << 1 | ((code >> 4) & 1) << 2 | ((code >> 5) & 1) << 3);
    gdi::Paint paint;
    if (RopUsesPattern(code)) {
        if (!BrushPaint(*dc, dc->state.brush, rop2, paint)) return TRUE;
    } else {
        // Operations such as DSTINVERT ignore the pattern, so they draw even when a null brush is
        // selected.
        paint.rop2 = rop2;
    }
    const Surface& s = dc->Target();
    if (!s.top) return TRUE;
    const int x0 = dc->DX(x), y0 = dc->DY(y);
    // Added in 64 bits and clamped, so a huge extent cannot overflow. A negative one is sorted out
    // below: x0 = 10 with width -4 covers pixels 6 to 9.
    const int x1 = DC::Clamp(int64_t(x0) + width), y1 = DC::Clamp(int64_t(y0) + height);
    const RECT c = dc->ClipBox();
    const int l = std::max(std::min(x0, x1), int(c.left)), r = std::min(std::max(x0, x1), int(c.right));
    const int t = std::max(std::min(y0, y1), int(c.top)), b = std::min(std::max(y0, y1), int(c.bottom));
    for (int row = t; row < b; ++row) PaintSpan(s, row, l, r, paint);
    return TRUE;
}

// The shape rasteriser: drawing units into plane 0 of a glyph buffer with the codes of the
// glyph rasteriser, so that shadows, blur and colouring treat shapes like characters.
//
// Every shape is made of a few primitives that write codes through four merge rules:
// - a thick line: pixels across the ideal line are classed by their perpendicular distance
//   d into face (d < fw / 2), a face fringe faded over 1.45 pixels, edge codes 65 + distance
//   out to fw / 2 + ew / 2, and a rim beyond; both ends fade over their last 1.5 pixels;
// - a dot: the same classes by the distance from a sub-pixel centre (joints, and the samples
//   of ellipses, curves and freehand strokes);
// - a circle or arc, classed by the distance from the centre (rings, discs, pies);
// - rings of a rectangle, and filled areas (an even-odd scan fill of our own).
// Fringes use the alpha curve of the colour functions: partial face a(j(t)) >> 2 and rim
// codes 255 - (a(j(t)) >> 1), with j(t) = min(127, (1.5 - t) * 85.33) for a distance t beyond
// a boundary. A write never lowers a stronger code: an empty byte takes anything, full face
// (64) stays, partial face only rises, and edge and rim codes only fall towards the outline.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "model/shape_layout.h"
#include "render/glyph_renderer.h"

namespace {

constexpr double kDegree = 0.017453292522222223;
constexpr int kMaxStarPoints = 1000;
// Inclusive bound, in both signs, on the coordinates relative to the buffer origin and on the
// radius, face and edge widths that DrawShape accepts, so the int sums and small multiples made of
// them further down stay in range.
constexpr long long kShapeCoordLimit = 1 << 16;

// Turns a distance beyond a boundary into an index of the alpha curve: t = 0 gives 128, clamped to
// 127, t = 1 gives 42, and t of 1.5 or more gives 0. The clamp keeps the table access in range for
// negative and large t alike.
int CurveIndex(double t) {
    const int j = static_cast<int>(std::floor((1.5 - t) * 85.33333333333333));
    return std::clamp(j, 0, 127);
}
// The shift by 2 maps a curve value of 255 to 63, so a partial face stays below the full face code
// 64.
int PartialFace(double t) { return g_alphaCurve[CurveIndex(t)] >> 2; }
// Runs the other way from the face: a curve value of 255 gives 128, the strongest rim code, and 0
// gives 255, the weakest.
int RimCode(double t) { return 255 - (g_alphaCurve[CurveIndex(t)] >> 1); }

}  // namespace

// Addresses the plane that m_planeBase points to at the moment; DrawRect and DrawStar3D redirect
// that pointer for a while to draw elsewhere. Outside the buffer it returns null, which is how the
// plot methods clip.
uint8_t* CGlyphRenderer::ShapeByte(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return nullptr;
    return m_planeBase + static_cast<size_t>(y) * m_width + x;
}

void CGlyphRenderer::PlotEdgeCode(int x, int y, int code) {
    uint8_t* p = ShapeByte(x, y);
    // Code 0 means an empty byte, so a fringe that has faded to nothing leaves the pixel alone.
    if (!p || code <= 0) return;
    const int e = *p;
    // A stored 64 matches none of the three cases and so stays. Over 10 a code of 20 is stored;
    // over 70 both 66 and a partial face of 30 are stored, since they are lower; over 20 a code of
    // 70 is dropped.
    if (e == 0 || (e < 64 && code > e && code <= 64) || (e > 64 && code < e))
        *p = static_cast<uint8_t>(std::min(code, 255));
}

// Skips the merge rules: full face replaces whatever the byte holds, edge and rim included.
void CGlyphRenderer::PlotFace(int x, int y) {
    if (uint8_t* p = ShapeByte(x, y)) *p = 64;
}

void CGlyphRenderer::PlotRim128(int x, int y) {
    uint8_t* p = ShapeByte(x, y);
    // Codes from 1 to 127, meaning face and the inner edge, stay; only an empty byte or a weaker
    // rim gives way.
    if (p && (*p == 0 || *p > 128)) *p = 128;
}

// Writes one pixel at distance t beyond the boundary of its class. The class is taken from
// m_currentCode, not from an argument, so the callers' choice of class has to be stored there
// before the call.
void CGlyphRenderer::PlotSmooth(int x, int y, double t) {
    if (t < 0) t = 0;
    // With a fill code set, shapes are painted in that single code. Mode 1 keeps a soft border by
    // fading through partial face codes; in the other mode each face or fringe pixel gets the
    // plain fill code whatever t is, and edge and rim pixels are dropped.
    if (m_fillCode != 0) {
        if (m_fillMode == 1) {
            PlotEdgeCode(x, y, m_currentCode == 64 && t < 0.1 ? (m_fillCode & 0xFF) : PartialFace(t));
        } else if (m_currentCode == 64) {
            PlotEdgeCode(x, y, m_fillCode & 0xFF);
        }
        return;
    }
    if (m_currentCode == 64) {
        if (t < 0.01) PlotFace(x, y);
        else PlotEdgeCode(x, y, PartialFace(t));
    } else if (m_currentCode == 128) {
        if (t < 0.01) PlotRim128(x, y);
        else PlotEdgeCode(x, y, RimCode(t));
    } else {
        // Edge codes carry their distance in the code itself, so t has no effect on them.
        PlotEdgeCode(x, y, m_currentCode);
    }
}

// Unlike PlotSmooth this looks at neither m_currentCode nor the fill code. The circle code passes
// truncated distances, so t is 0 or 1 and the rim has two steps: 128 and RimCode(1).
void CGlyphRenderer::PlotCircleRim(int x, int y, double t) {
    if (t < 0.05) PlotRim128(x, y);
    else PlotEdgeCode(x, y, RimCode(t));
}

// The centre is (x, y) plus ox and oy in hundredths of a pixel, which may be negative. The tests
// run outwards: with a face width of 5 and an edge band of 4, rf is 2 and re is 4, so d up to 2 is
// face, up to 3.5 fringe, up to 4 edge and up to 5.5 rim.
void CGlyphRenderer::DrawDot(int x, int y, int ox, int oy) {
    const int fw = m_faceWidth, ew = m_edgeBand;
    const double cx = x + ox / 100.0, cy = y + oy / 100.0;
    const double rf = fw > 0 ? (fw - 1) / 2.0 : 0.0;
    const double re = (fw + ew - 1) / 2.0;
    const int reach = fw + ew;
    const int top = std::max(y - reach, 0), bottom = std::min(y + reach, m_height - 1);
    const int left = std::max(x - reach, 0), right = std::min(x + reach, m_width - 1);
    for (int py = top; py <= bottom; ++py) {
        for (int px = left; px <= right; ++px) {
            const double d = std::hypot(px - cx, py - cy);
            if (d <= rf) {
                if (m_fillCode != 0) PlotSmooth(px, py, 0);
                else PlotFace(px, py);
            } else if (m_fillCode != 0) {
                // When filling, a dot consists of its face core alone, without fringe, edge or
                // rim.
                continue;
            } else if (fw > 0 && d <= rf + 1.5) {
                m_currentCode = 64;
                PlotSmooth(px, py, d - rf);
            } else if (d <= re) {
                // One code per whole pixel of distance from the face: with rf = 2, d = 3.7 gives
                // 66.
                PlotEdgeCode(px, py, static_cast<int>(d - rf + 65));
            } else if (ew > 0 && d <= re + 1.5) {
                m_currentCode = 128;
                // Truncation leaves 0 or 1 here, so the rim around a dot has two steps instead of
                // a smooth fade.
                PlotSmooth(px, py, std::trunc(d - re));
            }
        }
    }
}

void CGlyphRenderer::ShapeLine(int x1, int y1, int x2, int y2) {
    // ties go to the y axis
    const bool yMajor = std::abs(x2 - x1) <= std::abs(y2 - y1);
    // Renames the axes so that a is the one with the larger extent, then orders the ends along it.
    // ThickLine relies on this: da is then at least |db| and positive for any line longer than a
    // point, which makes its divisions by da and by the cosine valid.
    int a0 = yMajor ? y1 : x1, b0 = yMajor ? x1 : y1;
    int a1 = yMajor ? y2 : x2, b1 = yMajor ? x2 : y2;
    if (a0 > a1) {
        std::swap(a0, a1);
        std::swap(b0, b1);
    }
    ThickLine(a0, b0, a1, b1, yMajor);
}

// Classes of a pixel at perpendicular distance d from a line; false when it gets nothing.
bool CGlyphRenderer::LineClass(double d, bool greaterSide, int& code, double& t) const {
    // With a face width and an edge band of 4 each, fh and eh are 2: d = 1.5 is face, d = 3 fringe
    // with t = 1, d = 3.7 edge code 66 and d = 5 rim. The fringe is tested before the edge, so
    // when there is a face and eh is below 1.45 it covers the whole edge band.
    const double fh = m_faceWidth / 2.0, eh = m_edgeBand / 2.0;
    if (d < fh) {
        code = 64, t = 0;
    } else if (fh > 0 && d <= fh + 1.45) {
        code = 64, t = d - fh;
    } else if (d <= fh + eh) {
        code = static_cast<int>(d - fh) + 65, t = 0;
    } else if (greaterSide) {
        if (d > fh + eh + 1.49) return false;
        code = 128, t = d - fh - eh;
    } else {
        if (d >= fh + eh + 2) return false;
        // The smaller side spreads its rim over two pixels; the factor 0.75 maps that width onto
        // the 1.5 which the fade of RimCode spans.
        code = 128, t = 0.75 * (d - fh - eh);
    }
    return true;
}

void CGlyphRenderer::ThickLine(int a0, int b0, int a1, int b1, bool yMajor) {
    const int da = a1 - a0, db = b1 - b0;
    // A line without length has no direction and would divide by zero. The dot that the callers
    // draw at the end point still marks it.
    if (da == 0 && db == 0) return;
    const double length = std::hypot(da, db);
    const double cosine = da / length;  // perpendicular distance per minor step
    const double outer = m_faceWidth / 2.0 + m_edgeBand / 2.0;
    const double reach = outer + 2;
    // Minor-axis pixels to look at on each side of the line, widened for the slope: on a diagonal
    // with outer = 4, reach 6 divided by 0.707 gives 8.49, so the span is 9 + 1 = 10.
    const int span = static_cast<int>(std::ceil(reach / cosine)) + 1;
    // Number of rows near each end that the slanted end cut can touch. With outer = 4 and da = 100
    // it is 1 for a level line (1.04 truncated) and 3 for a diagonal (4 * 101 / 141.4 + 1 = 3.86).
    const int zone = static_cast<int>(std::fabs(outer * (std::abs(db) + 1) / length) + 1);
    const int sign = db >= 0 ? 1 : -1;
    const double dirA = da + 1.0, dirB = std::abs(db) + 1.0;
    const double dirLength = std::hypot(dirA, dirB);
    // Undoes the axis swap and stores the class in m_currentCode, where PlotSmooth looks for it.
    auto plot = [&](int a, int b, int code, double t) {
        m_currentCode = code;
        if (yMajor) PlotSmooth(b, a, t);
        else PlotSmooth(a, b, t);
    };
    // only the part over the buffer, with room for the mirrored ends
    const int margin = zone + span + 2;
    const int limitA = yMajor ? m_height : m_width, limitB = yMajor ? m_width : m_height;
    for (int a = std::max(a0, -margin); a <= std::min(a1, limitA + margin); ++a) {
        const double ideal = b0 + static_cast<double>(db) * (a - a0) / da;
        const int on = static_cast<int>(std::floor(ideal + 0.5));  // the Bresenham pixel
        // On a short line the two zones overlap; such rows count as part of the start, so each row
        // is measured against a single end.
        const bool inStart = a - a0 < zone, inEnd = !inStart && a1 - a < zone;
        if (on + span < -margin || on - span > limitB + margin) continue;
        for (int b = on - span; b <= on + span; ++b) {
            const double d = std::fabs(b - ideal) * cosine;
            if (d >= reach) continue;
            int code;
            double t;
            if (!LineClass(d, b > on, code, t)) continue;
            if (!inStart && !inEnd) {
                plot(a, b, code, t);
                continue;
            }
            // distance inside the end, along the line
            const int ea = inStart ? a0 : a1, eb = inStart ? b0 : b1;
            // Projects the offset from the end point onto the line direction: positive p lies
            // inside the line, negative p beyond the end. Multiplying by sign lets falling lines
            // use the same formula as rising ones.
            const double p = inStart ? ((a - a0) * dirA + (b - b0) * sign * dirB) / dirLength
                                     : ((a1 - a) * dirA + (b1 - b) * sign * dirB) / dirLength;
            if (p >= 1.5) {
                plot(a, b, code, t);
            } else if (p >= 0) {
                // The larger of the two distances wins, so a pixel near both the side and the end
                // takes the weaker of the two fades. At p = 0.5 the end alone gives t = 1.
                plot(a, b, code, std::max(t, 1.5 - p));
            } else if (p > -1.5) {
                // Rows before a0 and after a1 are not visited, though the square end of a slanted
                // line reaches into them. A pixel beyond the end is therefore reflected through
                // the end point: it lands at the same distance inside the line and across it, just
                // in those rows.
                plot(2 * ea - a, 2 * eb - b, code, std::max(t, 1.5 + p));
            } else {
                plot(2 * ea - a, 2 * eb - b, code, t);
            }
        }
    }
}

// Draws k segments and so reads k + 1 points; a closed outline must repeat its first point at the
// end. Each segment puts a dot on its far end, which means that the first point of an open line
// gets none here.
void CGlyphRenderer::DrawPolyline(int k, const int* xs, const int* ys) {
    const int fill = m_fillCode;
    for (int i = 0; i < k; ++i) {
        // alternate facets of a shaded star differ
        if (fill != 0) m_fillCode = i % 2 == 0 ? fill + 6 : fill;
        ShapeLine(xs[i], ys[i], xs[i + 1], ys[i + 1]);
        DrawDot(xs[i + 1], ys[i + 1], 0, 0);
    }
    // An odd number of segments would leave the raised code behind for the next caller.
    m_fillCode = fill;
}

// Even-odd fill sampled at pixel centres, vertices on pixel corners; the pixels of the
// one-pixel outline between the vertices keep what the outline drew.
void CGlyphRenderer::FillPolygon(int n, const int* xs, const int* ys) {
    // Draws no outline itself: it is called after the outline is in place. The inside is first
    // collected in a mask, because the outline pixels have to be taken out of it before anything
    // reaches the plane.
    if (n < 3 || m_width <= 0 || m_height <= 0) return;
    int top = ys[0], bottom = ys[0];
    for (int i = 1; i < n; ++i) top = std::min(top, ys[i]), bottom = std::max(bottom, ys[i]);
    top = std::max(top, 0);
    bottom = std::min(bottom, m_height - 1);
    if (top > bottom) return;
    std::vector<uint8_t> mask;
    std::vector<double> cross;
    try {
        mask.assign(static_cast<size_t>(bottom - top + 1) * m_width, 0);
        // An edge crosses a row at most once, so n entries are enough and the push_back calls
        // outside the try block never allocate.
        cross.reserve(n);
    } catch (const std::bad_alloc&) {
        return;
    }
    for (int y = top; y <= bottom; ++y) {
        const double sy = y + 0.5;
        cross.clear();
        for (int i = 0; i < n; ++i) {
            const int j = i + 1 == n ? 0 : i + 1;
            const double y0 = ys[i], y1 = ys[j];
            // Vertices are whole numbers and sy ends in .5, so no row passes through a vertex.
            // Horizontal edges are never crossed, y1 - y0 is never zero here, and each row gets an
            // even number of crossings.
            if ((sy >= y0 && sy < y1) || (sy >= y1 && sy < y0))
                cross.push_back(xs[i] + (sy - y0) * (xs[j] - xs[i]) / (y1 - y0));
        }
        std::sort(cross.begin(), cross.end());
        uint8_t* row = mask.data() + static_cast<size_t>(y - top) * m_width;
        for (size_t k = 0; k + 1 < cross.size(); k += 2) {
            // The first pixel whose centre is at or right of the crossing. Crossings at 2.3 and
            // 5.5 give from = 2 and to = 5, so pixels 2 to 4 are set; spans that share a crossing
            // neither overlap nor leave a gap.
            const int from = std::max(static_cast<int>(std::ceil(cross[k] - 0.5)), 0);
            const int to = std::min(static_cast<int>(std::ceil(cross[k + 1] - 0.5)), m_width);
            for (int x = from; x < to; ++x) row[x] = 1;
        }
    }
    auto clear = [&](int x, int y) {
        if (x >= 0 && x < m_width && y >= top && y <= bottom)
            mask[static_cast<size_t>(y - top) * m_width + x] = 0;
    };
    for (int i = 0; i < n; ++i) {
        const int j = i + 1 == n ? 0 : i + 1;
        int x = xs[i], y = ys[i];
        const int dx = std::abs(xs[j] - x), dy = std::abs(ys[j] - y);
        const int sx = x < xs[j] ? 1 : -1, sy = y < ys[j] ? 1 : -1;
        // the platform pen's walk: each segment leaves its last pixel to the next
        int err = dx - dy;
        // The walk stops on the end vertex without clearing it. The next segment starts there and
        // clears it, and the last segment ends on the first vertex, so the whole loop is covered.
        while (x != xs[j] || y != ys[j]) {
            clear(x, y);
            const int e2 = 2 * err;
            if (e2 > -dy) err -= dy, x += sx;
            if (e2 < dx) err += dx, y += sy;
        }
    }
    // Writes full face directly instead of merging, so the fringe, edge and rim that a thick
    // outline left on the inner side become face.
    for (int y = top; y <= bottom; ++y) {
        const uint8_t* row = mask.data() + static_cast<size_t>(y - top) * m_width;
        uint8_t* out = m_planeBase + static_cast<size_t>(y) * m_width;
        for (int x = 0; x < m_width; ++x)
            if (row[x]) out[x] = 64;
    }
}

// Pixel centres inside the ellipse of the box left..right, top..bottom shrunk by the
// one-pixel outline on every side.
void CGlyphRenderer::FillEllipse(int left, int top, int right, int bottom) {
    // The right and bottom bounds are exclusive. A box two pixels wide would make ax zero and
    // divide by it. For 0..11 cx is 5.5 and ax 4.5: pixel 1 has its centre at 1.5 and is inside,
    // pixel 0 at 0.5 is not.
    if (right - left < 3 || bottom - top < 3 || m_width <= 0 || m_height <= 0) return;
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    const double ax = (right - left - 2) / 2.0, ay = (bottom - top - 2) / 2.0;
    auto inside = [&](int x, int y) {
        const double u = (x + 0.5 - cx) / ax, v = (y + 0.5 - cy) / ay;
        return u * u + v * v <= 1.0;
    };
    const int y0 = std::max(top, 0), y1 = std::min(bottom - 1, m_height - 1);
    const int x0 = std::max(left, 0), x1 = std::min(right - 1, m_width - 1);
    for (int y = y0; y <= y1; ++y) {
        uint8_t* out = m_planeBase + static_cast<size_t>(y) * m_width;
        for (int x = x0; x <= x1; ++x) {
            if (inside(x, y)) out[x] = 64;
        }
    }
}

bool CGlyphRenderer::InArc(int dx, int dy) const {
    // directions turn counter-clockwise on the screen: from +x towards the top
    auto angle = [](double x, double y) {
        // Rows grow downwards, so y is negated; the result is brought into 0 to 2 pi.
        double a = std::atan2(-y, x);
        return a < 0 ? a + 2 * M_PI : a;
    };
    const double start = angle(m_arcStartX, m_arcStartY);
    double sweep = angle(m_arcEndX, m_arcEndY) - start;
    // Equal start and end directions mean a full turn, not an empty arc.
    if (sweep <= 0) sweep += 2 * M_PI;
    double a = angle(dx, dy) - start;
    // The start direction itself becomes a full turn and so falls outside any smaller sweep. The
    // tolerance below keeps the end direction in despite rounding.
    if (a <= 0) a += 2 * M_PI;
    return a <= sweep + 1e-12;
}

// Mode 1 fills the inside with face, 0 draws the outline, and 2 also draws the outline but leaves
// out the two radii of an arc. The arc holds a start and an end point; only their directions from
// the centre limit the ring.
void CGlyphRenderer::DrawCircle(int cx, int cy, int r, int mode, const POINT* arc) {
    const int fw = m_faceWidth;
    const double fh = fw > 0 ? fw / 2.0 : 0.0, eh = m_edgeBand / 2.0;
    if (fw == 0 && m_edgeBand == 0) return;
    // Radii of the bands on both sides of the ideal circle. With r = 10 and a face width and edge
    // band of 4 each, the face lies between ri = 8 and ro = 12, and the edge reaches out to re =
    // 14 and in to rie = 6.
    const double ro = r + fh, ri = r - fh, re = ro + eh, rie = ri - eh;
    const double fringe = fw > 0 ? 1.5 : 0.0;  // the face's anti-aliasing bands
    m_edgeSize = static_cast<int>(eh);
    m_currentCode = 64;
    if (arc) {
        m_arcStartX = arc[0].x - cx, m_arcStartY = arc[0].y - cy;
        m_arcEndX = arc[1].x - cx, m_arcEndY = arc[1].y - cy;
    }
    // the face fringe, or the first edge code where an edge follows it
    auto fringeAt = [&](int x, int y, double t) {
        if (t <= 1.49 || eh == 0) {
            m_currentCode = 64;
            PlotSmooth(x, y, t);
        } else if (uint8_t* p = ShapeByte(x, y); p && (*p == 0 || *p > 65)) {
            *p = 65;
        }
    };
    const int reach = static_cast<int>(r + 1 + fw + eh);
    // Clipping the offsets up front keeps x and y inside the buffer and bounds the loops even for
    // a huge radius.
    const int dyFrom = std::max(-reach, -cy), dyTo = std::min(reach, m_height - 1 - cy);
    const int dxFrom = std::max(-reach, -cx), dxTo = std::min(reach, m_width - 1 - cx);
    for (int dy = dyFrom; dy <= dyTo; ++dy) {
        for (int dx = dxFrom; dx <= dxTo; ++dx) {
            const double d = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
            if (d > re + 1.5) continue;
            if (arc && !InArc(dx, dy)) continue;
            const int x = cx + dx, y = cy + dy;
            if (d < ro) {
                if (mode == 1) {
                    m_currentCode = 64;
                    PlotSmooth(x, y, 0);
                } else if (fw == 0) {
                    // Without a face the edge codes start on the circle itself and rise inwards:
                    // for r = 10, d = 9.5 gives 65 and d = 8.5 gives 66.
                    if (d > rie) PlotEdgeCode(x, y, r - static_cast<int>(d) + 64);
                    else if (d > rie - 1.4) PlotCircleRim(x, y, std::trunc(rie - d));
                } else if (d > ri) {
                    PlotFace(x, y);
                } else if (d > ri - 1.5) {
                    fringeAt(x, y, ri - d);
                } else if (d > rie) {
                    // Codes rise towards the centre: with ri = 8, d = 6.2 gives 66 and d = 4.5
                    // gives 68.
                    PlotEdgeCode(x, y, static_cast<int>(ri - std::trunc(d) + 64));
                } else if (d > rie - 1.4) {
                    PlotCircleRim(x, y, std::trunc(rie - d));
                }
            } else if (d < ro + fringe) {
                fringeAt(x, y, d - ro);
            } else if (d < re) {
                PlotEdgeCode(x, y, static_cast<int>(std::trunc(d) - r - fh + 65));
            } else {
                PlotCircleRim(x, y, std::trunc(d - re));
            }
        }
    }
    if (arc && mode != 2) {
        // The radii run from the centre to the given points themselves, however far from the
        // circle those lie. DrawPolyline puts no dot on its first point, so the start needs one of
        // its own.
        const int xs[3] = {arc[0].x, cx, arc[1].x}, ys[3] = {arc[0].y, cy, arc[1].y};
        DrawPolyline(2, xs, ys);
        DrawDot(arc[0].x, arc[0].y, 0, 0);
        DrawDot(arc[1].x, arc[1].y, 0, 0);
    }
}

void CGlyphRenderer::DrawEllipse(int x0, int y0, int x1, int y1, int fill) {
    const int cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const int rx = std::abs(x1 - x0) / 2, ry = std::abs(y1 - y0) / 2;
    const bool xMajor = rx >= ry;
    const double a = xMajor ? rx : ry, b = xMajor ? ry : rx;
    auto dot = [&](double major, double minor) {
        const double px = cx + (xMajor ? major : minor), py = cy + (xMajor ? minor : major);
        const int ix = static_cast<int>(px), iy = static_cast<int>(py);
        // The cut-off fraction goes to DrawDot in hundredths; for a negative position it is
        // negative too, which adds up to the same centre.
        DrawDot(ix, iy, static_cast<int>((px - ix) * 100), static_cast<int>((py - iy) * 100));
    };
    // one quarter, above and left of the centre: first along the minor axis near the major
    // apex, then along the major axis
    double last = -a;
    // Near the major apex the curve runs almost along the minor axis, where steps along the major
    // axis would leave gaps. For a = 10 and b = 6, t runs from 0 to -3 and last from -10 to -8.66;
    // the second loop goes on from s = -8.
    for (int t = 0; t >= -static_cast<int>(b / 2); --t) {
        const double q = b > 0 ? a * a - a * a * t * t / (b * b) : a * a;
        last = -std::sqrt(std::max(q, 0.0));
        dot(last, t);
    }
    for (int s = static_cast<int>(last); s <= 0; ++s) {
        const double q = a > 0 ? b * b - b * b * s * s / (a * a) : 0.0;
        dot(s, -std::sqrt(std::max(q, 0.0)));
    }
    // mirror that quarter of the plane into the other three
    for (int y = 0; y <= cy && y < m_height; ++y) {
        for (int x = 0; x <= cx && x < m_width; ++x) {
            const uint8_t v = m_planeBase[static_cast<size_t>(y) * m_width + x];
            for (auto [mx, my] : {std::pair{2 * cx - x, y}, {x, 2 * cy - y}, {2 * cx - x, 2 * cy - y}})
                if (uint8_t* p = ShapeByte(mx, my); p && (mx != x || my != y)) *p = v;
        }
    }
    // FillEllipse takes exclusive bounds, hence the 1 added to the right and bottom.
    if (fill) FillEllipse(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1);
}

void CGlyphRenderer::RectRing(int left, int top, int right, int bottom, int code, int mode) {
    // Raises the distance part of the code by half: 69 becomes 71. Mode 1 uses it for the bottom
    // and right sides, mode 2 for the top and left, and mode 0 for none, so two sides look shaded.
    const int deep = std::min((code - 65) * 3 / 2 + 65, 255);
    const int topLeft = mode == 2 ? deep : code, bottomRight = mode == 1 ? deep : code;
    for (int x = left; x <= right; ++x) {
        PlotEdgeCode(x, top, topLeft);
        PlotEdgeCode(x, bottom, bottomRight);
    }
    // The corner rows are already drawn by the horizontal loop, so the top right corner takes the
    // top's code and the bottom left one the bottom's.
    for (int y = top + 1; y < bottom; ++y) {
        PlotEdgeCode(left, y, topLeft);
        PlotEdgeCode(right, y, bottomRight);
    }
}

// Builds the outline from one-pixel rings around the ideal rectangle. Modes 0 and 2 are hollow, 1
// and 3 filled; 2 and 3 also get round corners.
void CGlyphRenderer::DrawRect(int x0, int y0, int x1, int y1, int mode) {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    const int fw = m_faceWidth, ew = m_edgeBand;
    const bool edge = m_flags.HasEdge() && ew > 0;
    m_edgeSize = ew;
    auto ring = [&](int grow, int code) { RectRing(x0 - grow, y0 - grow, x1 + grow, y1 + grow, code, 0); };
    int g = 0;
    // Outward rings. For a face width and an edge band of 4 each, growths 0 to 2 get 64, 3 gets
    // the partial face 32, 4 and 5 get 65 and 6 gets 66.
    for (; g <= fw / 2; ++g) ring(g, 64);
    if (edge) {
        ring(g++, 32);
        ring(g++, 65);
        for (int k = 0; k <= (ew - 1) / 2; ++k) ring(g++, 65 + k);
    }
    if (mode == 0 || mode == 2) {
        // The same sequence inwards, with the last edge ring replaced by a rim code: in the
        // example -3 gets 32, -4 and -5 get 65 and -6 gets 192. The argument -g++ passes -g before
        // g is raised.
        g = 0;
        for (; g <= fw / 2; ++g) ring(-g, 64);
        if (edge) {
            ring(-g++, 32);
            ring(-g++, 65);
            for (int k = 0; k <= (ew - 1) / 2 - 1; ++k) ring(-g++, 65 + k);
            ring(-g, 192);
        }
    } else {
        for (int y = y0 + 1; y < y1; ++y)
            for (int x = x0 + 1; x < x1; ++x) PlotFace(x, y);
    }
    if (mode != 2 && mode != 3) return;
    // round the corners with the quarters of a circle drawn apart
    const int cr = std::min((x1 - x0) / 5, (y1 - y0) / 5);
    const int s = fw + ew + cr + 2;
    std::vector<uint8_t> scratch;
    try {
        scratch.assign(static_cast<size_t>(2 * s) * (2 * s), 0);
    } catch (const std::bad_alloc&) {
        return;
    }
    // DrawCircle draws into whatever the members describe, so they point at the scratch buffer for
    // this one call. They must be restored before the copy below, since ShapeByte uses them too.
    uint8_t* base = m_planeBase;
    const int width = m_width, height = m_height;
    m_planeBase = scratch.data();
    m_width = m_height = 2 * s;
    DrawCircle(s, s, cr, mode == 2 ? 0 : 1, nullptr);
    m_planeBase = base;
    m_width = width;
    m_height = height;
    // DrawCircle has stored its own edge size.
    m_edgeSize = ew;
    // Places the scratch centre s on x0 + cr and y0 + cr, so each quarter's centre lies one corner
    // radius inside its corner.
    const int out = x0 - fw - ew - 2, up = y0 - fw - ew - 2;
    const struct { int sx, sy, dx, dy; } quarters[4] = {
        {0, 0, out, up}, {s, 0, x1 - cr, up}, {0, s, out, y1 - cr}, {s, s, x1 - cr, y1 - cr}};
    // Copies empty bytes too; this is what wipes the square corners outside the curve.
    for (const auto& q : quarters)
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x)
                if (uint8_t* p = ShapeByte(q.dx + x, q.dy + y))
                    *p = scratch[static_cast<size_t>(q.sy + y) * 2 * s + q.sx + x];
}

void CGlyphRenderer::DrawBevelRect(int x0, int y0, int x1, int y1, int mode) {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    const int ew = m_edgeBand;
    // the edge colours divide by the edge size: without an edge the outline ring keeps 1
    m_edgeSize = std::max(ew * 3 / 2, 1);
    RectRing(x0 - ew, y0 - ew, x1 + ew, y1 + ew, 65, 0);
    // Codes rise inwards, from 65 at growth ew - 1 to 64 + ew on the rectangle itself. With ew = 4
    // the shaded sides get 65, 66, 68 and 69, all within the edge size of 6 set above.
    for (int k = 0; k < ew; ++k) {
        const int g = ew - 1 - k;
        RectRing(x0 - g, y0 - g, x1 + g, y1 + g, 65 + k, mode);
    }
    if (mode == 1)
        for (int y = y0 + 1; y < y1; ++y)
            for (int x = x0 + 1; x < x1; ++x) PlotFace(x, y);
}

void CGlyphRenderer::DrawStar(int cx, int cy, int r, int n, int angle, int depth, int fill) {
    if (n < 1 || n > kMaxStarPoints) return;
    // Odd counts are turned by half a step, 36 degrees for five points.
    if (n % 2 == 1) angle += 180 / n;
    const int step = 360 / n, half = 180 / n;
    std::vector<int> xs, ys;
    try {
        // Room for two points per tip and the closing point, so the push_back calls outside the
        // try block never allocate.
        xs.reserve(2 * n + 1);
        ys.reserve(2 * n + 1);
    } catch (const std::bad_alloc&) {
        return;
    }
    // Without depth or fill code the shape is a plain polygon of n corners. Otherwise tips
    // alternate with notches at depth percent of the radius: r = 50 and depth = 40 put the notches
    // 20 from the centre. The facets of DrawStar3D need the notches even at depth 0.
    if (m_fillCode == 0 && depth == 0) {
        for (int k = 0; k < n; ++k) {
            const double a = (angle + k * step) * kDegree;
            xs.push_back(cx + static_cast<int>(r * std::cos(a)));
            ys.push_back(cy + static_cast<int>(r * std::sin(a)));
        }
    } else {
        const double inner = r * depth / 100.0;
        for (int k = 0; k < n; ++k) {
            xs.push_back(cx + static_cast<int>(r * std::cos((angle + k * 360.0 / n) * kDegree)));
            ys.push_back(cy + static_cast<int>(r * std::sin((angle + k * step) * kDegree)));
            const double a = (angle + half + k * step) * kDegree;
            xs.push_back(cx + static_cast<int>(inner * std::cos(a)));
            ys.push_back(cy + static_cast<int>(inner * std::sin(a)));
        }
    }
    // Counted before the closing point is added: DrawPolyline needs that extra point, while
    // FillPolygon closes the outline by itself.
    const int k = static_cast<int>(xs.size());
    xs.push_back(xs[0]);
    ys.push_back(ys[0]);
    DrawPolyline(k, xs.data(), ys.data());
    if (fill) FillPolygon(k, xs.data(), ys.data());
}

void CGlyphRenderer::DrawStar3D(int cx, int cy, int r, int n, int angle, int depth) {
    depth = std::clamp(depth, 0, 100);  // a percentage of the radius
    m_edgeBand = 0;
    m_fillMode = 0;
    m_fillCode = 65;
    m_faceWidth = 1;
    // Nested one-pixel outlines whose notches move in to the centre, with slowly rising codes. For
    // depth = 40 they run from 65 up to 86. Codes above 64 only fall when merged, so where
    // outlines overlap the earlier, lower code stays.
    for (int k = depth; k >= 0; --k) {
        DrawStar(cx, cy, r, n, angle, k, 0);
        m_fillCode = 66 + depth / 2 - k / 2;
    }
    // the body, drawn apart and laid under the facets
    uint8_t* face = m_planeBase;
    m_planeBase = Plane(1);
    m_fillCode = depth / 2 + 66;
    m_fillMode = 1;
    DrawStar(cx, cy, r, n, angle, depth, 1);
    const size_t size = static_cast<size_t>(m_width) * m_height;
    // Only empty bytes take the body, so the facets stay on top.
    for (size_t i = 0; i < size; ++i)
        if (face[i] == 0) face[i] = m_planeBase[i];
    // Plane 1 served as scratch space here and is handed back empty.
    std::memset(m_planeBase, 0, size);
    m_planeBase = face;
    // Covers the highest code written: for depth = 40 that is 86 plus the 6 of the alternate
    // facets, 92 = 65 + 27, and the edge size is 27.
    m_edgeSize = depth / 2 + 7;
}

void CGlyphRenderer::DrawQuadCurve(int x0, int y0, int x1, int y1, int x2, int y2) {
    m_edgeSize = m_edgeBand;
    // The point of the curve halfway along its parameter, rounded. The distances to it from both
    // ends estimate the length, and about 1.5 samples per pixel leave no gaps between dots; two
    // distances of 10 give n = 30.
    const int mx = ((x0 + x2 + 1) / 2 + x1 + 1) / 2, my = ((y0 + y2 + 1) / 2 + y1 + 1) / 2;
    const double d0 = std::trunc(std::hypot(x0 - mx, y0 - my));
    const double d2 = std::trunc(std::hypot(x2 - mx, y2 - my));
    const int n = std::max(1, static_cast<int>((d0 + d2 + 0.5) * 1.5));
    const double ax = x0 - 2.0 * x1 + x2, ay = y0 - 2.0 * y1 + y2;
    // Forward differences: the loop gets each sample by additions alone. With ends at 0, a control
    // point at 4 and n = 2, dx starts at 2 and ddx is -4, so the samples are 0, 2 and 0.
    double dx = 2.0 * (x1 - x0) / n + ax / (static_cast<double>(n) * n);
    double dy = 2.0 * (y1 - y0) / n + ay / (static_cast<double>(n) * n);
    const double ddx = 2.0 * ax / (static_cast<double>(n) * n), ddy = 2.0 * ay / (static_cast<double>(n) * n);
    double px = x0 + 0.5, py = y0 + 0.5;
    for (int i = 0; i <= n; ++i) {
        const int ix = static_cast<int>(std::floor(px)), iy = static_cast<int>(std::floor(py));
        DrawDot(ix, iy, static_cast<int>((px - ix) * 100), static_cast<int>((py - iy) * 100));
        px += dx, py += dy;
        dx += ddx, dy += ddy;
    }
}

// Draws one slice of the fitted stroke, so it can be played back step by step. Steps count from 1
// to m_freehandSteps; a buffer passed in stays the drawing target afterwards and, when cleared,
// must hold four planes.
void CGlyphRenderer::DrawFreehandStep(int step, void* buffer, int clear) {
    m_drawnKnown = false;
    if (buffer) m_planeBase = static_cast<uint8_t*>(buffer);
    const int m = m_freehandCount;
    if (m < 1 || m_freehandSteps < 1 || !m_freehandX || !m_freehandY || !m_planeBase) return;
    if (clear) std::memset(m_planeBase, 0, static_cast<size_t>(m_width) * m_height * 4);
    // Starts one point before the slice so that neighbouring steps overlap: with 1000 points and
    // 200 steps, step 3 covers points 9 to 15. A cleared buffer has lost the earlier slices, so
    // drawing then restarts at point 0.
    int first = clear ? 0 : std::max(static_cast<int>(static_cast<long long>(step - 1) * m / m_freehandSteps) - 1, 0);
    const int last = std::min(static_cast<int>(static_cast<long long>(step) * m / m_freehandSteps), m - 1);
    for (int i = first; i <= last; ++i) {
        const float fx = m_freehandX[i], fy = m_freehandY[i];
        const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        DrawDot(ix, iy, static_cast<int>((fx - ix) * 100), static_cast<int>((fy - iy) * 100));
    }
}

// Leaves either both arrays or neither, so half a pair never survives a failed allocation.
// Existing arrays are reused with their contents.
bool CGlyphRenderer::AllocFreehand() {
    if (m_freehandX && m_freehandY) return true;
    ReleaseFreehand();
    m_freehandX = new (std::nothrow) float[kFreehandPoints];
    m_freehandY = new (std::nothrow) float[kFreehandPoints];
    if (m_freehandX && m_freehandY) return true;
    ReleaseFreehand();
    return false;
}

// Works in the same arrays and count that DrawFreehandStep draws from. If they can't be allocated,
// the count and all four results are zero.
bool CGlyphRenderer::FitFreehandBounds(int n, const int* xs, const int* ys, int* left, int* top,
                                       int* width, int* height) {
    if (!AllocFreehand()) {
        m_freehandCount = 0;
        *left = *top = *width = *height = 0;
        return false;
    }
    return FitFreehandStrokeBounds(n, xs, ys, m_freehandX, m_freehandY, &m_freehandCount, left,
                                   top, width, height);
}

void CGlyphRenderer::DrawFreehand(int n, const int* xs, const int* ys) {
    if (n < 1) return;
    // thin the stroke: keep a point more than sqrt(5) pixels from the last one kept
    std::vector<int> tx, ty;
    try {
        tx.reserve(n);
        ty.reserve(n);
    } catch (const std::bad_alloc&) {
        return;
    }
    tx.push_back(xs[0]);
    ty.push_back(ys[0]);
    for (int i = 1; i < n; ++i) {
        const long long dx = xs[i] - tx.back(), dy = ys[i] - ty.back();
        // An offset of (2, 1) has a squared length of 5 and is dropped, (2, 2) with 8 is kept. The
        // final point gets no exception, so a stroke may end slightly early.
        if (dx * dx + dy * dy > 5) tx.push_back(xs[i]), ty.push_back(ys[i]);
    }
    if (!AllocFreehand()) return;
    m_freehandCount = FitFreehandStroke(static_cast<int>(tx.size()), tx.data(), ty.data(),
                                        m_freehandX, m_freehandY, 1.0f);
    m_freehandSteps = 200;
    // Runs the whole playback at once without clearing; the last step is clamped to the final
    // point. The stroke stays in the members, so DrawFreehandStep can replay it.
    for (int step = 1; step <= m_freehandSteps; ++step) DrawFreehandStep(step, nullptr, 0);
}

// Entry point: resets the drawing state, clears four planes and dispatches on kind. Rejected input
// leaves an empty buffer, not an old picture. The flags are the caller's own, and the bevelled and
// 3D kinds change them.
void CGlyphRenderer::DrawShape(int kind, void* buffer, int width, int height, int edgeWidth,
                               int faceWidth, uint32_t& flags, const int* xs, const int* ys,
                               int radius, int count, int angle, int depth, int pointCount,
                               int originX, int originY) {
    m_drawnKnown = false;
    m_width = width;
    m_height = height;
    m_flags.SetFlags(flags);
    // Doubled because lines and circles lay half of the band on each side of the face.
    m_edgeBand = m_flags.HasEdge() ? 2 * edgeWidth : 0;
    ReleaseFreehand();
    m_freehandCount = 0;
    m_fillCode = 0;
    m_fillMode = 0;
    m_edgeSize = m_edgeBand != 0 ? m_edgeBand : 1;
    m_planeBase = static_cast<uint8_t*>(buffer);
    if (!buffer || width <= 0 || height <= 0) return;
    std::memset(buffer, 0, static_cast<size_t>(width) * height * 4);
    m_faceWidth = faceWidth;
    if (kind < 10 || kind > 72 || pointCount < 1 || !xs || !ys) return;

    // the points in buffer coordinates
    std::vector<int> px, py;
    try {
        px.resize(pointCount);
        py.resize(pointCount);
    } catch (const std::bad_alloc&) {
        return;
    }
    // Stored shapes lie within a few frames of the buffer; anything farther is a broken
    // record, and its distances would overflow.
    auto wild = [](long long v) { return v < -kShapeCoordLimit || v > kShapeCoordLimit; };
    if (wild(radius) || wild(faceWidth) || wild(edgeWidth)) return;
    for (int i = 0; i < pointCount; ++i) {
        // Widened before subtracting, so extreme stored values can't overflow ahead of the range
        // test.
        const long long x = static_cast<long long>(xs[i]) - originX, y = static_cast<long long>(ys[i]) - originY;
        if (wild(x) || wild(y)) return;
        px[i] = static_cast<int>(x), py[i] = static_cast<int>(y);
    }
    const int n = pointCount;
    auto needs = [n](int k) { return n >= k; };
    // a round shape of negative radius has no outline to draw
    const bool round = (kind >= 20 && kind <= 24) || (kind >= 50 && kind <= 62) || kind >= 70;
    if (round && radius < 0) return;

    switch (kind) {
    case 10: case 11: case 12:
        // Kind 10 is an open line, 11 closes it and 12 also fills it. With a single point the
        // closing line has no length and just its dot appears.
        for (int i = 1; i < n; ++i) {
            ShapeLine(px[i - 1], py[i - 1], px[i], py[i]);
            DrawDot(px[i], py[i], 0, 0);
        }
        if (kind == 10) break;
        ShapeLine(px[n - 1], py[n - 1], px[0], py[0]);
        DrawDot(px[0], py[0], 0, 0);
        if (kind == 12) FillPolygon(n, px.data(), py.data());
        break;
    case 13:
        // whole groups only: the last group needs a fourth point
        for (int g = 0; 3 * g + 3 < n; ++g) {
            const int* X = px.data() + 3 * g;
            const int* Y = py.data() + 3 * g;
            // Replaces a cubic curve by two quadratic ones. Each control point lies 8/11 of the
            // way from an end to its cubic handle, and the join is midway between the two, so both
            // halves share a tangent there.
            const int q1x = (3 * X[0] + 8 * X[1]) / 11, q1y = (3 * Y[0] + 8 * Y[1]) / 11;
            const int q2x = (3 * X[3] + 8 * X[2]) / 11, q2y = (3 * Y[3] + 8 * Y[2]) / 11;
            const int mx = (q1x + q2x) / 2, my = (q1y + q2y) / 2;
            DrawQuadCurve(X[0], Y[0], q1x, q1y, mx, my);
            DrawQuadCurve(mx, my, q2x, q2y, X[3], Y[3]);
        }
        break;
    case 14:
        DrawFreehand(n, px.data(), py.data());
        break;
    case 20: case 22:
        DrawCircle(px[0], py[0], radius - 1, 1, nullptr);
        break;
    case 21: DrawCircle(px[0], py[0], radius, 0, nullptr); break;
    case 23: DrawCircle(px[0], py[0], radius - 1, 0, nullptr); break;
    case 24: DrawCircle(px[0], py[0], radius, 2, nullptr); break;
    case 30: case 31: case 32: case 33: case 34: case 35: case 38:
        if (!needs(2)) break;
        if (kind == 34 || kind == 35) {
            flags |= CEffectFlags::kFaceOverEdge;
            m_flags.SetFlags(flags);
            // The bevel draws one ring per unit of the band on the outside only, so it takes the
            // edge width undoubled.
            m_edgeBand = m_flags.HasEdge() ? edgeWidth : 0;
            DrawBevelRect(px[0], py[0], px[1], py[1], kind == 34 ? 1 : 2);
            break;
        }
        if (kind == 32 || kind == 33) m_edgeBand /= 2;
        DrawRect(px[0], py[0], px[1], py[1],
                 kind == 30 || kind == 38 ? 1 : kind == 31 ? 0 : kind == 32 ? 3 : 2);
        break;
    case 40: case 41: case 42:
        if (needs(2)) DrawEllipse(px[0], py[0], px[1], py[1], kind != 41);
        break;
    case 50: case 51: case 52:
        DrawStar(px[0], py[0], radius, count, angle, 0, kind == 50);
        break;
    case 60: case 61:
        DrawStar(px[0], py[0], radius, count, angle, depth, kind == 60);
        break;
    case 62:
        flags |= CEffectFlags::kFaceOverEdge;
        m_flags.SetFlags(flags);
        DrawStar3D(px[0], py[0], radius, count, angle, depth);
        break;
    case 70: case 71: case 72:
        if (needs(3)) {
            // The first point is the centre, the other two give the start and end directions. Kind
            // 70 is a filled pie, 71 its outline and 72 the bare arc.
            const POINT arc[2] = {{px[1], py[1]}, {px[2], py[2]}};
            DrawCircle(px[0], py[0], radius, kind - 70 == 0 ? 1 : kind - 70 == 1 ? 0 : 2, arc);
        }
        break;
    default:
        break;
    }
}

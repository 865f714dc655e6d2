/*
 * Bends a picture so that its columns fit between edges drawn by a path. Apply marks the path's
 * segments in a grid of cells, looks up an upper and a lower marked row in each column and
 * resamples the picture's column between them. The grid's buffer is then cleared and reused for
 * the result, which the caller must free with delete[]. The Mark methods need the grid that Apply
 * allocates, and m_wavePhase links one wave segment to the next. CTitleUnit uses this to replace
 * its own pieces or to rewrite a caller's image.
 */
#include "render/path_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "model/shape_layout.h"
#include "model/title_unit.h"
#include "render/image_util.h"
#include "render/render_limits.h"

namespace {

constexpr float kPi = 3.1415927f;
// Fills the half of a cell that carries no fraction. Each mark has it in one half, so a marked
// cell is never 0, which is how Apply finds the edges.
constexpr uint16_t kFlat = 65535;

uint16_t Fraction(double v) { return static_cast<uint16_t>((v - std::floor(v)) * 256); }

}  // namespace

// The grid is one cell wider and higher than the picture, so x == Width() and y == Height() still
// count. Points further out are dropped, which lets segments run past the border.
void CPathRaster::Mark(int x, int y, uint16_t first, uint16_t second) {
    if (x < 0 || y < 0 || x > Width() || y > Height()) return;
    m_edges[static_cast<size_t>(y) * (Width() + 1) + x] = first | static_cast<uint32_t>(second) << 16;
}

// Steps along the longer axis so that the line has no gaps. From (0, 0) to (4, 2), column 1 has
// row 0.5 and marks row 0 with fraction 128.
void CPathRaster::MarkLine(int x0, int y0, int x1, int y1) {
    if (std::abs(y1 - y0) <= std::abs(x1 - x0)) {
        if (x0 > x1) std::swap(x0, x1), std::swap(y0, y1);
        const int n = x1 - x0;
        if (n == 0) {
            // both ends on one cell
            Mark(x0, y0, kFlat, 0);
            return;
        }
        for (int k = 0; k <= n; ++k) {
            const double row = y0 + static_cast<double>(k) * (y1 - y0) / n;
            Mark(x0 + k, static_cast<int>(std::floor(row)), kFlat, Fraction(row));
        }
    } else {
        if (y0 > y1) std::swap(x0, x1), std::swap(y0, y1);
        const int n = y1 - y0;
        for (int k = 0; k <= n; ++k) {
            const double column = x0 + static_cast<double>(k) * (x1 - x0) / n;
            Mark(static_cast<int>(std::floor(column)), y0 + k, Fraction(column), kFlat);
        }
    }
}

// Each call draws a quarter of a sine and advances the phase, so successive segments form one wave
// about the row where the first began. A phase of -1 means that no wave is running.
void CPathRaster::MarkWave(int x0, int y0, int x1, int y1) {
    const int a = std::abs(y1 - y0);
    if (m_wavePhase == -1.0f) {
        m_waveBase = y0;
        m_wavePhase = x1 >= x0 ? 0.0f : kPi;
    }
    const int n = std::abs(x1 - x0), step = x1 >= x0 ? 1 : -1;
    const int h = Height();
    for (int k = 0; k <= n; ++k) {
        // a wave without width is one point of the phase
        const double angle = (n > 0 ? k * (kPi / 2) / n : 0.0) + m_wavePhase;
        double offset = std::sin(angle) * a;
        // A wave leaving at the bottom is held on row h - 2, the lowest that Apply takes as a
        // lower edge. For h = 1 that is row -1, which the next test lifts to 0.
        if (m_waveBase + offset > h) offset = h - m_waveBase - 2;
        if (m_waveBase + offset < 0) offset = -m_waveBase;
        const double row = m_waveBase + offset;
        Mark(x0 + step * k, static_cast<int>(std::floor(row)), kFlat, Fraction(offset));
    }
    m_wavePhase += 1.570796326795f;
}

void CPathRaster::MarkArc(int x1, int y1, int x2, int y2, int x3, int) {
    if (y2 == y1) --y2;  // an apex level with the start is taken one row higher
    const double dy = y1 - y2, dx = x1 - x2;
    // Radius of the circle that has its apex at (x2, y2) and passes through the start: start (0,
    // 20) and apex (40, 0) give 2000 / 40 = 50. It is negative when the apex lies below the start,
    // and the circle's lower side is then used.
    const double rho = (dx * dx + dy * dy) / (2 * dy);
    const int q = static_cast<int>(rho);
    const double centre = y2 + q;
    const int from = std::min(x1, x3), to = std::max(x1, x3);
    const int h = Height();
    for (int x = from; x <= to; ++x) {
        // columns beyond the circle's reach lie on its widest row
        const double s = std::sqrt(std::max(static_cast<double>(q) * q - static_cast<double>(x - x2) * (x - x2), 0.0));
        double row = q > 0 ? centre - s : centre + s;
        row = std::clamp(row, 0.0, static_cast<double>(std::max(h - 1, 0)));
        Mark(x, static_cast<int>(std::floor(row)), kFlat, Fraction(row));
    }
}

void CPathRaster::MarkCurve(int x0, int y0, int x1, int y1, int x2, int y2) {
    // Midpoint of the quadratic curve whose control point is (x1, y1). The two chords to it
    // estimate the length, which sets the number of steps.
    const int mx = ((x0 + x2 + 1) / 2 + x1 + 1) / 2, my = ((y0 + y2 + 1) / 2 + y1 + 1) / 2;
    const int n = std::max(1, static_cast<int>((std::hypot(x0 - mx, y0 - my) + std::hypot(x2 - mx, y2 - my) + 0.5) * 1.5));
    const double ax = x0 - 2.0 * x1 + x2, ay = y0 - 2.0 * y1 + y2, nn = static_cast<double>(n) * n;
    // Forward differences: the step changes by a constant ddx, ddy, so the curve formula is not
    // evaluated at each point.
    double dx = 2.0 * (x1 - x0) / n + ax / nn, dy = 2.0 * (y1 - y0) / n + ay / nn;
    const double ddx = 2 * ax / nn, ddy = 2 * ay / nn;
    double px = x0 + 0.5, py = y0 + 0.5;
    for (int i = 0; i <= n; ++i) {
        const int row = static_cast<int>(std::floor(py));
        if (row >= Height() + 1) break;
        Mark(static_cast<int>(std::floor(px)), row, kFlat, 0);
        px += dx, py += dy;
        dx += ddx, dy += ddy;
    }
}

// Node positions count from the rectangle's corner, and a node's kind describes the segment
// starting there. The result is null when the rectangle has no area or memory runs out.
uint32_t* CPathRaster::Apply(const uint32_t* image, int rect[4], int count, const uint16_t kinds[],
                             const int16_t xs[], const int16_t ys[]) {
    m_left = rect[0], m_top = rect[1], m_right = rect[2], m_bottom = rect[3];
    const int w = Width(), h = Height();
    if (w < 1 || h < 1) return nullptr;
    const size_t cells = static_cast<size_t>(w + 1) * (h + 1);
    m_edges = new (std::nothrow) uint32_t[cells];
    if (!m_edges) return nullptr;
    std::memset(m_edges, 0, cells * 4);
    m_wavePhase = -1.0f;
    count = std::clamp(count, 0, kUnitPathNodes);

    for (int i = 0; i + 1 < count; ++i) {
        switch (kinds[i]) {
        case 1:
            MarkLine(xs[i], ys[i], xs[i + 1], ys[i + 1]);
            m_wavePhase = -1.0f;
            break;
        case 2:
            MarkWave(xs[i], ys[i], xs[i + 1], ys[i + 1]);
            break;
        case 3: case 4:
            // Arcs and curves take three nodes, so the extra step makes the third the start of the
            // next segment. With only two nodes left nothing is drawn.
            if (i < count - 2) {
                if (kinds[i] == 3) MarkArc(xs[i], ys[i], xs[i + 1], ys[i + 1], xs[i + 2], ys[i + 2]);
                else MarkCurve(xs[i], ys[i], xs[i + 1], ys[i + 1], xs[i + 2], ys[i + 2]);
            }
            ++i;
            break;
        default:
            break;
        }
    }

    // the edges of every column
    int* top = new (std::nothrow) int[2 * static_cast<size_t>(w)];
    if (!top) {
        delete[] m_edges;
        m_edges = nullptr;
        return nullptr;
    }
    int* bottom = top + w;
    std::vector<float> topRow(w, -1.0f);
    auto cell = [&](int x, int y) { return m_edges[static_cast<size_t>(y) * (w + 1) + x]; };
    for (int x = 0; x < w; ++x) {
        top[x] = bottom[x] = -1;
        for (int y = 0; y <= h; ++y)
            if (cell(x, y)) {
                top[x] = y;
                const uint32_t c = cell(x, y);
                // Marks made per column keep their row fraction in the upper half: row 3 with 128
                // gives 3.5. Marks from steep lines hold a column fraction, which does not count
                // here.
                topRow[x] = y + ((c & 0xFFFF) == kFlat ? (c >> 16) / 256.0f : 0.0f);
                break;
            }
        for (int y = h - 2; y >= 0; --y)
            if (cell(x, y)) {
                bottom[x] = y;
                break;
            }
    }

    // the same buffer becomes the warped image
    uint32_t* out = m_edges;
    m_edges = nullptr;
    // The marks must go, or they would show up as pixels; the rows needed are already in topRow
    // and bottom.
    std::memset(out, 0, cells * 4);
    for (int x = 0; x < w; ++x) {
        if (top[x] < 0 || bottom[x] < 0) continue;
        const double t = topRow[x], b = bottom[x];
        for (int r = 0; r <= h - 2; ++r) {
            const uint32_t source = image[static_cast<size_t>(r) * w + x];
            // With h 100, t 20 and b 70, source row 51 lands at 51 * 50 / 100 + 20 = 45.5, that is
            // row 45 with f 128.
            const double p = r * (b - t) / h + t;
            const int row = static_cast<int>(std::floor(p));
            const int f = static_cast<int>((p - row) * 256);
            for (int k = 0; k < 2; ++k) {
                const int y = row + k;
                if (y < 0 || y >= h - 1) continue;
                uint32_t& d = out[static_cast<size_t>(y) * w + x];
                if (d == 0) {
                    d = source;
                    continue;
                }
                // g is the share kept by the pixel already there. With f 64 the source weighs 192
                // of 256 on row and 64 on row + 1.
                const uint32_t g = k == 0 ? f : 256 - f;
                uint32_t mixed = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    const uint32_t s = source >> shift & 0xFF, o = d >> shift & 0xFF;
                    mixed |= ((s * (256 - g) + o * g) / 256) << shift;
                }
                d = mixed;
            }
        }
    }
    delete[] top;
    return out;
}

void CTitleUnit::ApplyPathOutline() {
    if (m_kind == UK_DIGITAL_CLOCK) return;  // clocks are never bent
    NormalisePath();
    const int w = m_rect.right - m_rect.left, h = m_rect.bottom - m_rect.top;
    // a unit too large to compose stays unbent
    if (w < 1 || h < 1 || m_pathNodeCount < 1 || int64_t{w} * h > kMaxUnitImagePixels) return;
    uint32_t* composed = new (std::nothrow) uint32_t[static_cast<size_t>(w) * h]();
    if (!composed) return;
    const int count = std::clamp(m_pieceCount, 0, kUnitMaxPieces);
    for (int i = 0; i < count; ++i) {
        if (!m_pieceImage[i]) continue;
        CImageUtil::ArgbBlendBlit(m_pieceImage[i], m_pieceX[i], m_pieceY[i], m_pieceWidth[i],
                                  m_pieceHeight[i], composed, w, h, 1, 0);
    }
    int rect[4] = {m_rect.left, m_rect.top, m_rect.right, m_rect.bottom};
    CPathRaster raster;
    uint32_t* warped = raster.Apply(composed, rect, m_pathNodeCount, m_pathKinds, m_pathX, m_pathY);
    delete[] composed;
    if (!warped) return;  // the pieces stay as they were
    // The pieces are freed only once the warped picture exists; it then becomes the unit's single
    // piece, and the unit owns its buffer.
    for (int i = 0; i < count; ++i) {
        delete[] m_pieceImage[i];
        m_pieceImage[i] = nullptr;
    }
    m_pieceImage[0] = warped;
    m_pieceCount = 1;
    m_pieceX[0] = 0;
    m_pieceY[0] = 0;
    m_pieceWidth[0] = w;
    m_pieceHeight[0] = h;
}

bool CTitleUnit::ApplyPathOutlineTo(uint32_t* image, int w, int h) const {
    if (m_kind == UK_DIGITAL_CLOCK || m_pathNodeCount < 1 || !image || w < 1 || h < 1)
        return false;
    // the unit's path laid over this image instead of the unit's rectangle
    const int count = std::min(m_pathNodeCount, kUnitPathNodes);
    // The nodes are fitted to this image's size in copies, so the unit's own path stays unchanged.
    int16_t xs[kUnitPathNodes], ys[kUnitPathNodes];
    std::copy_n(m_pathX, count, xs);
    std::copy_n(m_pathY, count, ys);
    NormalisePathNodes(count, xs, ys, w, h);
    int rect[4] = {0, 0, w, h};
    CPathRaster raster;
    uint32_t* warped = raster.Apply(image, rect, count, m_pathKinds, xs, ys);
    if (!warped) return false;
    // Pixels are packed w to a row from the start of the larger buffer, so the first w * h are the
    // whole picture.
    std::copy_n(warped, static_cast<size_t>(w) * h, image);
    delete[] warped;
    return true;
}

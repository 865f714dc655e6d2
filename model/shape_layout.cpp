// Shape layout: the frame of drawing units, fitting them to a rectangle, the outline path
// presets, and the spline fit of freehand strokes.
#include "model/shape_layout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <vector>

#include "model/title_unit.h"

namespace {

// Tangents of a cubic spline through n values: rows 1, 4, 1 inside, the end tangents fixed
// at 1, solved by forward elimination and back substitution.
void SolveTangents(int n, const float* p, float* m) {
    for (int i = 0; i < n; ++i) m[i] = 1.0f;
    // Fewer than three values have no inside rows to solve, so all tangents stay 1.
    if (n < 3) return;
    std::vector<float> diag(n), rhs(n);
    for (int i = 1; i < n - 1; ++i) {
        diag[i] = 4.0f;
        rhs[i] = 3.0f * (p[i + 1] - p[i - 1]);
    }
    rhs[1] -= 0.5f * m[0];
    for (int i = 2; i < n - 1; ++i) {
        // The entry left of the diagonal is 1, so the factor is the inverse of the diagonal above.
        // The diagonal goes 4, 3.75, 3.733 and settles near 3.732, so no division here meets zero.
        const float f = 1.0f / diag[i - 1];
        diag[i] -= f;
        rhs[i] -= f * rhs[i - 1];
    }
    m[n - 2] = rhs[n - 2] / diag[n - 2];
    for (int i = n - 3; i >= 1; --i) m[i] = (rhs[i] - m[i + 1]) / diag[i];
}

// Cubic from p0 at t = 0 to p1 at t = 1 with tangents m0 and m1; note that the end value is passed
// before the start value. A curve that swings below 0 is held at 0.
float Hermite(float t, float p1, float p0, float m1, float m0) {
    const float v = (((3 * (p1 - p0) - 2 * m0 - m1) + (2 * (p0 - p1) + m0 + m1) * t) * t + m0) * t + p0;
    return v < 0 ? 0 : v;
}

}  // namespace

int FitFreehandStroke(int n, const int32_t* x, const int32_t* y, float* outX, float* outY,
                      float minStep) {
    if (n < 1) return 0;
    std::vector<float> kx, ky, mx, my;
    try {
        kx.reserve(n), ky.reserve(n);
        kx.push_back(static_cast<float>(x[0]));
        ky.push_back(static_cast<float>(y[0]));
        for (int i = 1; i < n; ++i) {
            // Measured from the last kept point, not from the previous raw one, so a slow stroke
            // of tiny steps still gains a point once it has moved far enough. With minStep 1 and
            // whole pixels only repeats of the kept point drop out.
            if (std::hypot(x[i] - kx.back(), y[i] - ky.back()) < minStep) continue;
            kx.push_back(static_cast<float>(x[i]));
            ky.push_back(static_cast<float>(y[i]));
        }
        mx.resize(kx.size()), my.resize(kx.size());
    } catch (const std::bad_alloc&) {
        return 0;
    }
    const int m = static_cast<int>(kx.size());
    SolveTangents(m, kx.data(), mx.data());
    SolveTangents(m, ky.data(), my.data());
    int out = 0;
    // Written ahead of the loop so that the same-pixel test below has a previous point to compare
    // with; a stroke of one point ends here.
    outX[out] = kx[0], outY[out] = ky[0], ++out;
    for (int i = 0; i + 1 < m && out < kFreehandFitPoints; ++i) {
        const float length = std::hypot(kx[i + 1] - kx[i], ky[i + 1] - ky[i]);
        // A segment 5 long with minStep 2 gives k = 2 and samples at t = 0 and 0.5. t stops short
        // of 1 because the next segment starts on that point with its own t = 0.
        const int k = std::max(1, static_cast<int>(length / minStep));
        for (int s = 0; s < k && out < kFreehandFitPoints; ++s) {
            const float t = static_cast<float>(s) / k;
            const float px = Hermite(t, kx[i + 1], kx[i], mx[i + 1], mx[i]);
            const float py = Hermite(t, ky[i + 1], ky[i], my[i + 1], my[i]);
            if (static_cast<int>(px) == static_cast<int>(outX[out - 1]) &&
                static_cast<int>(py) == static_cast<int>(outY[out - 1]))
                continue;
            outX[out] = px, outY[out] = py, ++out;
        }
    }
    return out;
}

bool FitFreehandStrokeBounds(int n, const int32_t* x, const int32_t* y, float* outX,
                             float* outY, int* fitted, int* left, int* top, int* width,
                             int* height) {
    const int m = FitFreehandStroke(n, x, y, outX, outY, 1.0f);
    *fitted = m;
    *left = *top = *width = *height = 0;
    // An empty stroke counts as fitting: true, with a zero box and a fitted count of 0.
    if (m < 1) return true;
    float x0 = outX[0], x1 = outX[0], y0 = outY[0], y1 = outY[0];
    for (int i = 1; i < m; ++i) {
        x0 = std::min(x0, outX[i]), x1 = std::max(x1, outX[i]);
        y0 = std::min(y0, outY[i]), y1 = std::max(y1, outY[i]);
    }
    *left = static_cast<int>(x0);
    *top = static_cast<int>(y0);
    *width = static_cast<int>(x1) - *left;
    *height = static_cast<int>(y1) - *top;
    // The width is judged first and returns at once, so a box of 1500 x 900 comes back as 1024 x
    // 900. The fitted points themselves are not cut.
    if (*width > 1024) {
        *width = 1024;
        return false;
    }
    if (*height > 768) {
        *height = 768;
        return false;
    }
    return true;
}

// ---- the frame and fitting of drawing units ----

void CTitleUnit::LayoutShape(FrameGeometry& out) {
    int x[4] = {0, m_charWidth, m_charWidth, 0}, y[4] = {0, 0, m_charHeight, m_charHeight};
    ExpandBox(x, y);
    // Corners run clockwise from the top-left, so 0 to 1 is the width and 1 to 2 the height.
    // Widening before the subtraction keeps extreme corners from overflowing 32 bits.
    m_area = FrameBoxArea(int64_t{x[1]} - x[0], int64_t{y[2]} - y[1]);
    out.area = m_area;
    FinishFrame(x, y, out);
}

// Works backwards from m_rect to the unit's own geometry: shrinks the rectangle to the outline
// box, rewrites points and radius by kind, then lays the unit out again. Other kinds, and freehand
// units without points, return before anything is changed.
void CTitleUnit::FitShapeToRect() {
    int x[4] = {m_rect.left, m_rect.right, m_rect.right, m_rect.left};
    int y[4] = {m_rect.top, m_rect.top, m_rect.bottom, m_rect.bottom};
    ShrinkBox(x, y);
    const int x0 = x[0], y0 = y[0], x2 = x[2], y2 = y[2];
    const int cx = (x0 + x2) / 2, cy = (y0 + y2) / 2;
    // Corners are inclusive, hence the + 1: 0 to 99 is 100 wide. The shorter side sets the radius,
    // so a 200 x 100 box gives 50.
    const int w = x2 - x0 + 1, h = y2 - y0 + 1;
    const int r = std::min(w, h) / 2;
    const int kind = m_kind;
    if ((kind >= 20 && kind <= 24) || (kind >= 50 && kind <= 52) || (kind >= 60 && kind <= 62)) {
        m_pointX[0] = cx, m_pointY[0] = cy;
        m_radius = r;
    } else if (kind >= 30 && kind <= 42) {
        m_pointX[0] = x0, m_pointY[0] = y0;
        m_pointX[1] = x2, m_pointY[1] = y2;
    } else if (kind >= 70 && kind <= 72) {
        // a degenerate arc of radius 0 keeps its offsets
        const double k = m_radius > 0 ? static_cast<double>(r) / m_radius : 1.0;
        // Point 0 is the old centre, which both end points are measured from, so it and m_radius
        // are replaced only after the loop. With old centre 100, end 150, radius 50, new radius
        // 100 and new centre 300, the end becomes (150 - 100 + 1) * 2 + 300 = 402.
        const int ox = m_pointX[0], oy = m_pointY[0];
        for (int i = 1; i <= 2; ++i) {
            m_pointX[i] = static_cast<int>((m_pointX[i] - ox + 1) * k + cx);
            m_pointY[i] = static_cast<int>((m_pointY[i] - oy + 1) * k + cy);
        }
        m_pointX[0] = cx, m_pointY[0] = cy;
        m_radius = r;
    } else if (kind >= 10 && kind <= 14 && m_pointCount > 0 && m_freehandX && m_freehandY) {
        // an empty box cannot be scaled from
        const double sx = m_charWidth != 0 ? static_cast<double>(w) / m_charWidth : 1.0;
        const double sy = m_charHeight != 0 ? static_cast<double>(h) / m_charHeight : 1.0;
        int left, top, width, height;
        if (kind == 14) {
            std::vector<float> fx, fy;
            try {
                fx.resize(kFreehandFitPoints), fy.resize(kFreehandFitPoints);
            } catch (const std::bad_alloc&) {
                return;
            }
            int fitted;
            // This kind is measured by its fitted curve, which can differ in extent from the raw
            // points. The result is not needed: the box is filled in either way.
            FitFreehandStrokeBounds(m_pointCount, m_freehandX, m_freehandY, fx.data(), fy.data(),
                                    &fitted, &left, &top, &width, &height);
        } else {
            const auto [minX, maxX] = std::minmax_element(m_freehandX, m_freehandX + m_pointCount);
            const auto [minY, maxY] = std::minmax_element(m_freehandY, m_freehandY + m_pointCount);
            left = *minX, top = *minY, width = *maxX - *minX, height = *maxY - *minY;
        }
        const int bx = left + width / 2, by = top + height / 2;
        for (int i = 0; i < m_pointCount; ++i) {
            // Scales about the middle of the old box and truncates before the new centre is added.
            // With bx 20, sx 2 and cx 100, a point at 30 becomes (30 - 20 + 1) * 2 + 100 = 122.
            m_freehandX[i] = static_cast<int>((m_freehandX[i] - bx + 1) * sx) + cx;
            m_freehandY[i] = static_cast<int>((m_freehandY[i] - by + 1) * sy) + cy;
        }
    } else {
        return;
    }
    OffsetGeometry(0, 0);
    Relayout();
    // Taken after Relayout, so that the offsets match the origin and rectangle the unit ends up
    // with.
    m_originOffsetX = m_originX - m_rect.left;
    m_originOffsetY = m_originY - m_rect.top;
}

// ---- outline paths ----

namespace {

struct PresetNode {
    // 0 is the left or top edge, 4 the right or bottom one.
    uint8_t kind, x, y;  // x and y in quarters of the rectangle
};

struct Preset {
    // Slots past count are zero-filled and are not nodes.
    int count;
    PresetNode nodes[10];
};

// Shared by presets 1, 10, 26, 27, 29 and 30; a change here alters all six.
constexpr Preset kArchPreset = {6, {{3, 0, 2}, {3, 2, 0}, {1, 4, 2}, {3, 4, 4}, {3, 2, 2}, {1, 0, 4}}};
constexpr Preset kDiamondPreset = {4, {{1, 0, 2}, {1, 2, 0}, {1, 4, 2}, {1, 2, 4}}};

// Presets 1 to 30; the list is closed with a copy of its first node when it is applied.
constexpr Preset kPresets[30] = {
    kArchPreset,
    {6, {{3, 0, 0}, {3, 2, 1}, {1, 4, 0}, {3, 4, 4}, {3, 2, 3}, {1, 0, 4}}},
    {6, {{3, 0, 0}, {3, 2, 2}, {1, 4, 0}, {3, 4, 2}, {3, 2, 4}, {1, 0, 2}}},
    {10, {{2, 0, 1}, {2, 1, 0}, {2, 2, 1}, {2, 3, 2}, {1, 4, 1}, {2, 4, 3}, {2, 3, 4}, {2, 2, 3}, {2, 1, 2}, {1, 0, 3}}},
    {6, {{1, 0, 2}, {1, 2, 0}, {1, 4, 2}, {1, 4, 4}, {1, 2, 3}, {1, 0, 4}}},
    {4, {{1, 0, 4}, {1, 1, 0}, {1, 3, 0}, {1, 4, 4}}},
    {4, {{2, 0, 0}, {1, 4, 4}, {2, 4, 0}, {2, 2, 1}}},
    {4, {{1, 0, 0}, {1, 4, 1}, {1, 4, 2}, {1, 0, 4}}},
    {4, {{2, 0, 0}, {1, 4, 2}, {2, 4, 4}, {1, 0, 2}}},
    kArchPreset,
    {6, {{3, 0, 0}, {3, 2, 2}, {1, 4, 0}, {3, 4, 1}, {3, 2, 4}, {1, 0, 1}}},
    {5, {{1, 0, 2}, {1, 1, 0}, {1, 4, 2}, {1, 4, 4}, {1, 0, 4}}},
    {5, {{1, 0, 2}, {1, 3, 0}, {1, 4, 2}, {1, 4, 4}, {1, 0, 4}}},
    {5, {{1, 0, 0}, {1, 1, 1}, {1, 4, 0}, {1, 4, 4}, {1, 0, 4}}},
    {5, {{1, 0, 0}, {1, 3, 1}, {1, 4, 0}, {1, 4, 4}, {1, 0, 4}}},
    {6, {{1, 0, 0}, {1, 1, 2}, {1, 4, 0}, {1, 4, 2}, {1, 1, 4}, {1, 0, 2}}},
    {6, {{1, 0, 2}, {1, 1, 0}, {1, 4, 2}, {1, 4, 4}, {1, 1, 2}, {1, 0, 4}}},
    {6, {{1, 0, 1}, {1, 1, 0}, {1, 4, 1}, {1, 4, 3}, {1, 1, 4}, {1, 0, 3}}},
    {6, {{1, 0, 0}, {1, 1, 1}, {1, 4, 0}, {1, 4, 4}, {1, 1, 3}, {1, 0, 4}}},
    {10, {{3, 0, 0}, {3, 1, 2}, {3, 2, 0}, {3, 3, 2}, {1, 4, 0}, {3, 4, 3}, {3, 3, 4}, {3, 2, 3}, {3, 1, 4}, {1, 0, 3}}},
    {4, {{3, 0, 2}, {3, 2, 0}, {3, 4, 2}, {3, 2, 4}}},
    {5, {{2, 0, 0}, {2, 2, 2}, {1, 4, 0}, {1, 4, 4}, {1, 0, 4}}},
    kDiamondPreset,
    kDiamondPreset,
    {3, {{1, 0, 4}, {1, 2, 0}, {1, 4, 4}}},
    kArchPreset,
    kArchPreset,
    {7, {{2, 0, 1}, {2, 1, 0}, {2, 2, 1}, {2, 3, 2}, {1, 4, 1}, {1, 4, 4}, {1, 0, 4}}},
    kArchPreset,
    kArchPreset,
};

}  // namespace

void CTitleUnit::SetPresetPath(int n) {
    // Cleared first, so a number outside 1 to 30 removes the path.
    m_pathNodeCount = 0;
    if (n < 1 || n > 30) return;
    const Preset& preset = kPresets[n - 1];
    const int w = m_rect.right - m_rect.left, h = m_rect.bottom - m_rect.top;
    // One step past the count repeats node 0 to close the path, giving at most 11 nodes.
    for (int i = 0; i <= preset.count; ++i) {
        const PresetNode& node = preset.nodes[i == preset.count ? 0 : i];
        m_pathKinds[i] = node.kind;
        // Multiplying before dividing keeps the fraction: 3 * 90 / 4 is 67, while 90 / 4 * 3 is
        // 66. These nodes are absolute; GetPathNodes adds the rectangle's corner itself, so
        // NormalisePath has to make them relative in between.
        m_pathX[i] = static_cast<int16_t>(m_rect.left + node.x * w / 4);
        m_pathY[i] = static_cast<int16_t>(m_rect.top + node.y * h / 4);
    }
    m_pathNodeCount = preset.count + 1;
}

// Writes the nodes as x, y pairs twice, the second copy from entry 56 on: 5 nodes fill entries 0
// to 9 and 56 to 65. The caller's array must reach that far, and the result is the count plus
// kUnitPathNodes, not the count alone.
int CTitleUnit::GetPathNodes(int out[]) {
    const int count = std::clamp(m_pathNodeCount, 0, kUnitPathNodes);
    for (int i = 0; i < count; ++i) {
        out[2 * i] = out[56 + 2 * i] = m_pathX[i] + m_rect.left;
        out[2 * i + 1] = out[56 + 2 * i + 1] = m_pathY[i] + m_rect.top;
    }
    return kUnitPathNodes + count;
}

void NormalisePathNodes(int count, int16_t* xs, int16_t* ys, int width, int height) {
    if (count < 1) return;
    const auto [minX, maxX] = std::minmax_element(xs, xs + count);
    const auto [minY, maxY] = std::minmax_element(ys, ys + count);
    // Copied out because minX and minY point into the arrays that the loop below overwrites.
    const int x0 = *minX, y0 = *minY;
    // a path without extent along an axis has nothing to scale there
    const float sx = *maxX > x0 ? static_cast<float>(width - 2) / (*maxX - x0) : 0.0f;
    // For height 102 and nodes from 10 to 60 the factor is 100 / 50 = 2, so 10, 35 and 60 become
    // 0, 50 and 100.
    const float sy = *maxY > y0 ? static_cast<float>(height - 2) / (*maxY - y0) : 0.0f;
    // a rectangle wider or taller than 16 bits would scale nodes past what a node holds
    auto node = [](float v) {
        return static_cast<int16_t>(std::clamp(v, float{INT16_MIN}, float{INT16_MAX}));
    };
    for (int i = 0; i < count; ++i) {
        xs[i] = node((xs[i] - x0) * sx);
        ys[i] = node((ys[i] - y0) * sy);
    }
}

void CTitleUnit::NormalisePath() {
    if (m_pathNodeCount == 0 || m_kind == UK_DIGITAL_CLOCK) return;
    // A negative count passes the test for 0 and is handled as one node.
    NormalisePathNodes(std::clamp(m_pathNodeCount, 1, kUnitPathNodes), m_pathX, m_pathY,
                       m_rect.right - m_rect.left, m_rect.bottom - m_rect.top);
}

// Shape layout: the frame of drawing units, fitting them to a rectangle, the outline path
// presets, and the spline fit of freehand strokes.
#include "model/shape_layout.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "model/title_unit.h"

namespace {

// Tangents of a cubic spline through n values: rows 1, 4, 1 inside, the end tangents fixed
// at 1, solved by forward elimination and back substitution.
void SolveTangents(int n, const float* p, float* m) {
    for (int i = 0; i < n; ++i) m[i] = 1.0f;
    if (n < 3) return;
    std::vector<float> diag(n), rhs(n);
    for (int i = 1; i < n - 1; ++i) {
        diag[i] = 4.0f;
        rhs[i] = 3.0f * (p[i + 1] - p[i - 1]);
    }
    rhs[1] -= 0.5f * m[0];
    for (int i = 2; i < n - 1; ++i) {
        const float f = 1.0f / diag[i - 1];
        diag[i] -= f;
        rhs[i] -= f * rhs[i - 1];
    }
    m[n - 2] = rhs[n - 2] / diag[n - 2];
    for (int i = n - 3; i >= 1; --i) m[i] = (rhs[i] - m[i + 1]) / diag[i];
}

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
    outX[out] = kx[0], outY[out] = ky[0], ++out;
    for (int i = 0; i + 1 < m && out < kFreehandFitPoints; ++i) {
        const float length = std::hypot(kx[i + 1] - kx[i], ky[i + 1] - ky[i]);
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

/*
 * Computes outlines by stepping an angle around a centre, and thins point lists in place. Both
 * outline functions share Vertex and repeat their first point at the end.
 */
#include "shell/shape_geometry.h"

#include <cmath>

namespace {

POINT Vertex(int cx, int cy, double radius, double angle) {
    return POINT{LONG(std::cos(angle) * radius + cx), LONG(std::sin(angle) * radius + cy)};
}

}  // namespace

int PolygonPoints(int cx, int cy, int r, int n, double a, POINT* out) {
    if (n < 1) return 0;
    const double step = kShapePi / n;
    // With n = 5 the step is 36 degrees, so the first vertex lies at a + 36; with n = 4 it lies at
    // a.
    double angle = n % 2 == 0 ? a : a + step;
    for (int i = 0; i < n; ++i, angle += 2 * step) out[i] = Vertex(cx, cy, r, angle);
    out[n] = out[0];
    return n + 1;
}

int StarPoints(int cx, int cy, int r, int n, int percent, double a, POINT* out) {
    if (n < 1) return 0;
    const double step = kShapePi / n;
    const double inner = std::trunc(r * percent * 0.01);
    double outerAngle = n % 2 == 0 ? a : a + step;
    double innerAngle = n % 2 == 0 ? a + step : a + 2 * step;
    for (int i = 0; i < n; ++i, outerAngle += 2 * step, innerAngle += 2 * step) {
        out[2 * i] = Vertex(cx, cy, r, outerAngle);
        out[2 * i + 1] = Vertex(cx, cy, inner, innerAngle);
    }
    out[2 * n] = out[0];
    return 2 * n + 1;
}

int DropClosePoints(POINT* points, int count) {
    if (count < 2) return count < 1 ? count : 1;
    int kept = 1;
    // Distances run from the last kept point: of x = 0, 3, 6 the 3 is dropped (9) and 6 kept (36).
    for (int i = 1; i < count; ++i)
        if (SquaredDistance(points[i], points[kept - 1]) > 16) points[kept++] = points[i];
    return kept;
}

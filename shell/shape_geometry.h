// The geometry of the title window's drawing tools on plain point arrays: the outlines of
// regular polygons and stars, and the thinning of freehand points. Coordinates are whatever
// the caller's are (window points while a tool runs); every result is truncated toward zero.
#pragma once

#include "platform/win/win_types.h"

// The pi of the drawing tools' angle steps.
constexpr double kShapePi = 3.141592654;
// The largest radius a round shape is drawn with, and the vertex range of polygons and stars.
constexpr int kMaxShapeRadius = 288;
constexpr int kMinShapeVertices = 3;
constexpr int kMaxShapeVertices = 64;

// The n vertices of a regular polygon of radius r about (cx, cy), the first at angle a (n
// even) or half a step past it (n odd), closed by out[n] = out[0]. out holds n + 1 points;
// n >= 1. Returns n + 1.
int PolygonPoints(int cx, int cy, int r, int n, double a, POINT* out);
// The 2n vertices of a star: outer ones of radius r in the even slots, inner ones of radius
// trunc(r x percent x 0.01) in the odd slots, closed by out[2n] = out[0]. out holds 2n + 1
// points; n >= 1. Returns 2n + 1.
int StarPoints(int cx, int cy, int r, int n, int percent, double a, POINT* out);
// Keeps point 0 and each later point farther than 4 pixels from the last one kept, in
// place. Returns how many were kept (1 when count is below 2).
int DropClosePoints(POINT* points, int count);
// The squared distance between two points, without overflow.
inline long long SquaredDistance(POINT a, POINT b) {
    const long long dx = (long long)a.x - b.x, dy = (long long)a.y - b.y;
    return dx * dx + dy * dy;
}

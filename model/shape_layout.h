// The spline fit of freehand strokes, shared by the shape layout (which sizes a freehand unit
// by its fitted stroke) and the shape rasteriser (which draws the fitted points).
#pragma once

#include <cstdint>

// Room of the fitted point arrays.
constexpr int kFreehandFitPoints = 2048;

// Fits the n points with a cubic spline sampled about every minStep pixels: points closer
// than minStep to the last kept one are dropped, each segment gives max(1, length / minStep)
// samples, a sample on the same pixel as the previous output point is left out. outX and outY
// hold kFreehandFitPoints entries. Returns the number of points written (0 for n < 1).
int FitFreehandStroke(int n, const int32_t* x, const int32_t* y, float* outX, float* outY,
                      float minStep);

// Fits the stroke with a minimum step of 1 and gives the box of the fitted points (truncated
// coordinates; width = right - left, height = bottom - top) and the fitted count. A width
// above 1,024 is cut to 1,024, else a height above 768 to 768; either gives false.
bool FitFreehandStrokeBounds(int n, const int32_t* x, const int32_t* y, float* outX,
                             float* outY, int* fitted, int* left, int* top, int* width,
                             int* height);

// Rescales count path nodes (at least 1) so that they start at 0 and span a width x height
// rectangle less 2 pixels, each clamped to 16 bits; an axis without extent becomes 0.
void NormalisePathNodes(int count, int16_t* xs, int16_t* ys, int width, int height);

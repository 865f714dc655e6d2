// The lines and 45-degree diagonals of one step of a line or diagonal wipe.
//
// A step s of a wipe of length L over n lines covers the lines (s - 1) n / L to
// (s + 1) n / L (from 0 while the first bound is small), so that neighbouring steps overlap
// by a line or two and the last step reaches the last line. The list holds the step's lines
// first and then every line still to come, which the edge band draws ahead of the wipe.
// Every row of the region is a line of a row wipe (every column of a column wipe), so a wipe
// reveals or clears its whole region.
#include <algorithm>

#include "playout/card_access.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"

namespace cardplay {

namespace {

struct Region {
    int x, y, w, h, length;
};

// The region of a step: the play rectangle for a wipe-in (step >= 0), else the whole frame,
// which then becomes the play rectangle too. Kept inside the frame: the wipes read the still
// at the same places.
Region RegionOf(int screen, int step) {
    const ScreenRecord* r = Screen(screen);
    Region g;
    if (step >= 0) {
        g = {g_playRectX, g_playRectY, g_playRectWidth, g_playRectHeight, r ? r->wipeInLength : 1};
    } else {
        g_playRectX = 0;
        g_playRectY = 0;
        g_playRectWidth = g_frameWidth;
        g_playRectHeight = g_frameHeight;
        g = {0, 0, g_frameWidth, g_frameHeight, r ? r->wipeOutLength : 1};
    }
    const int right = std::min(g.x + g.w - 1, g_frameWidth - 1);
    const int bottom = std::min(g.y + g.h - 1, g_frameHeight - 1);
    g.x = std::max(g.x, 0);
    g.y = std::max(g.y, 0);
    g.w = std::max(0, right - g.x + 1);
    g.h = std::max(0, bottom - g.y + 1);
    g.length = std::max(g.length, 1);
    return g;
}

int Bound(int64_t steps, int n, int length) { return int(steps * n / length); }

void Finish(Spans& s, int lo, int hi, int n, int capacity) {
    const int real = std::clamp(n - lo, 0, capacity - 10);
    for (int k = real; k < real + 10; ++k) s.x1[k] = s.y1[k] = s.x2[k] = s.y2[k] = 0;
    s.real = real;
    s.count = std::clamp(hi - lo + 1, 0, real);
}

}  // namespace

void LineSpans(int direction, int screen, int step, Spans& s) {
    const Region g = RegionOf(screen, step);
    if (step < 0) step = -step - 1;
    const int n = direction <= 1 ? g.h : g.w;
    int lo = Bound(int64_t(step) - 1, n, g.length), hi = Bound(int64_t(step) + 1, n, g.length);
    if (lo < 5) lo = 0;
    if (hi >= n) hi = n - 1;
    const int capacity = int(s.x1.size());
    const int right = g.x + g.w - 1, bottom = g.y + g.h - 1;
    int k = 0;
    for (int i = lo; i < n && k < capacity - 10; ++i, ++k) {
        switch (direction) {
        case 0: s.x1[k] = g.x; s.x2[k] = right; s.y1[k] = s.y2[k] = bottom - i; break;
        case 1: s.x1[k] = g.x; s.x2[k] = right; s.y1[k] = s.y2[k] = g.y + i; break;
        case 2: s.y1[k] = g.y; s.y2[k] = bottom; s.x1[k] = s.x2[k] = right - i; break;
        default: s.y1[k] = g.y; s.y2[k] = bottom; s.x1[k] = s.x2[k] = g.x + i; break;
        }
    }
    Finish(s, lo, hi, n, capacity);
}

void DiagonalSpans(int direction, int screen, int step, Spans& s) {
    const Region g = RegionOf(screen, step);
    const int n = g.w > 0 && g.h > 0 ? g.w + g.h - 1 : 0;
    int lo, hi;
    if (step >= 0) {
        lo = Bound(int64_t(step) - 1, n, g.length);
        hi = Bound(int64_t(step) + 1, n, g.length);
    } else if (step < -9999) {
        lo = 0;
        hi = n - 1;
    } else {
        lo = Bound(-int64_t(step) - 2, n, g.length);
        hi = Bound(-int64_t(step), n, g.length);
    }
    if (hi >= n) hi = n - 1;
    if (step >= -9999 && lo < 6) lo = 0;
    const int capacity = int(s.x1.size());
    const int X = g.x, Y = g.y, R = g.x + g.w - 1, B = g.y + g.h - 1;
    const int wl = g.w - 1, hl = g.h - 1;  // the edges' lengths less one
    int k = 0;
    for (int i = lo; i < n && k < capacity - 10; ++i, ++k) {
        int ax, ay, bx, by;  // end 1 and end 2
        switch (direction) {
        case 0:  // from the bottom-left corner
            if (i <= hl) { ax = X; ay = B - i; } else { ax = X + i - hl; ay = Y; }
            if (i <= wl) { bx = X + i; by = B; } else { bx = R; by = B - (i - wl); }
            break;
        case 1:  // from the top-left corner
            if (i <= wl) { ax = X + i; ay = Y; } else { ax = R; ay = Y + i - wl; }
            if (i <= hl) { bx = X; by = Y + i; } else { bx = X + i - hl; by = B; }
            break;
        case 2:  // from the top-right corner
            if (i <= wl) { ax = R - i; ay = Y; } else { ax = X; ay = Y + i - wl; }
            if (i <= hl) { bx = R; by = Y + i; } else { bx = R - (i - hl); by = B; }
            break;
        default:  // from the bottom-right corner
            if (i <= hl) { ax = R; ay = B - i; } else { ax = R - (i - hl); ay = Y; }
            if (i <= wl) { bx = R - i; by = B; } else { bx = X; by = B - (i - wl); }
            break;
        }
        s.x1[k] = ax;
        s.y1[k] = ay;
        s.x2[k] = bx;
        s.y2[k] = by;
    }
    Finish(s, lo, hi, n, capacity);
}

}  // namespace cardplay

namespace {

int CopyOut(const cardplay::Spans& s, int* x1, int* y1, int* x2, int* y2) {
    if (!x1 || !y1 || !x2 || !y2) return s.count;
    std::copy(s.x1.begin(), s.x1.begin() + s.real + 10, x1);
    std::copy(s.y1.begin(), s.y1.begin() + s.real + 10, y1);
    std::copy(s.x2.begin(), s.x2.begin() + s.real + 10, x2);
    std::copy(s.y2.begin(), s.y2.begin() + s.real + 10, y2);
    return s.count;
}

}  // namespace

int CPlayEngine::GetLineSpans(int direction, int screen, int step, int* x1, int* y1, int* x2, int* y2) {
    cardplay::Spans s(kLineSpanEntries);
    cardplay::LineSpans(direction, screen, step, s);
    return CopyOut(s, x1, y1, x2, y2);
}

int CPlayEngine::GetDiagonalSpans(int direction, int screen, int step, int* x1, int* y1, int* x2,
                                  int* y2) {
    cardplay::Spans s(kDiagonalSpanEntries);
    cardplay::DiagonalSpans(direction, screen, step, s);
    return CopyOut(s, x1, y1, x2, y2);
}

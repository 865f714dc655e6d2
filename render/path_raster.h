// The path envelope: remaps every column of a unit's image so that it runs from the upper
// edge of an outline path to its lower edge at that column (an arch, a wave, a bulge).
//
// The outline is drawn into an edge buffer of (w + 1) x (h + 1) cells of two 16-bit words,
// w and h the rectangle's width and height (right - left, bottom - top). A segment marks the
// cell it crosses in each column where it runs flatter than 45 degrees (first word 65535,
// second the fraction of the row in 1/256) and in each row where it runs steeper (first word
// the fraction, second 65535). A column's top edge is its first marked cell from the top,
// its bottom edge the last from row h - 2 upwards; the column's source rows are spread
// between them. Segment kinds: 1 line, 2 quarter sine wave (consecutive waves continue the
// phase), 3 circular arc through three nodes, 4 quadratic curve through three nodes.
#pragma once

#include <cstdint>

class CPathRaster {
public:
    // Warps a w x h image by the closed path of count nodes (coordinates relative to the
    // rectangle). Returns a new image (new[], owned by the caller) whose first w x h pixels
    // are the result, or null for an empty rectangle or when memory runs out. The rectangle
    // is left as it is.
    uint32_t* Apply(const uint32_t* image, int rect[4], int count, const uint16_t kinds[],
                    const int16_t xs[], const int16_t ys[]);

    // ---- steps ----
    void Mark(int x, int y, uint16_t first, uint16_t second);
    void MarkLine(int x0, int y0, int x1, int y1);
    void MarkWave(int x0, int y0, int x1, int y1);
    void MarkArc(int x1, int y1, int x2, int y2, int x3, int y3);
    void MarkCurve(int x0, int y0, int x1, int y1, int x2, int y2);

    int32_t m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    uint32_t* m_edges = nullptr;  // cells: first word in the low half
    int32_t m_mode = 0;           // the column mode, the only one
    float m_wavePhase = -1.0f;    // -1: no wave running
    int32_t m_waveBase = 0;

private:
    int Width() const { return m_right - m_left; }
    int Height() const { return m_bottom - m_top; }
};

// The alpha pattern generator of fill layers and the alpha-pattern page.
//
// A pattern number 0..99 picks a list of levels built from two levels a and b and a
// direction: vertical, horizontal, the two diagonals, or the distance from the centre or a
// corner; 45 to 99 are flat. The levels are spread over a ramp of 1,200 entries whose alpha
// is the level and whose colour a grey (level x 240 / 255 + 15) for previews. Samples are
// dithered from the system's random source. Numbers outside 0..99 leave the generator as it
// was.
#pragma once

#include <cstdint>

class CDC;

class CPatternGen {
public:
    static constexpr int kRampSize = 1200;
    static constexpr int kMaxLevels = 8;

    // The level list of pattern p from levels a and b; returns the count (2..8).
    static int BuildLevels(int levels[kMaxLevels], int p, int a, int b);
    // Sets the generator up for pattern p over a w x h area from count levels.
    void InitLevels(const int levels[], int count, int p, int w, int h);
    void Init(int p, int a, int b, int w, int h);
    // The ramp entry at (x, y): only its alpha (the level) when grey is 0, else whole.
    uint32_t ValueAt(int x, int y, int grey);
    // After Init: draws the w x h pattern as grey pixels unscaled at (x, y).
    void Draw(CDC* dc, int x, int y, int w, int h);

    // linear patterns: t = m_dirX x + m_dirY y + m_offset; radial ones: m_dirX, m_dirY are
    // the centre
    int32_t m_dirX = 0;
    int32_t m_dirY = 0;
    int32_t m_offset = 0;
    int32_t m_scale = 0;
    uint32_t m_ramp[kRampSize + 1] = {};  // the last segment writes one spare entry
    int32_t m_pattern = -1;
};

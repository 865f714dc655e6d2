// The gradient generator of fill layers, screen backgrounds and the gradient colour-set page.
//
// A gradient is a ramp of 1,200 colours built from up to 16 stops, sampled per pixel through
// one of three shapes: 1 linear (t = p1 x + p2 y), 2 radial (distance from a centre given in
// percent of the area), 3 four corners (a bilinear blend of the first four stop colours).
// Shapes 4 to 35 give the ramp's first colour everywhere; other shapes leave the generator as
// it was. Linear and radial samples are dithered by up to two ramp steps from the system's
// random source, so few colours over long distances show no bands.
#pragma once

#include <cstdint>

class CDC;

class CGradientGen {
public:
    static constexpr int kRampSize = 1200;
    static constexpr int kMaxStops = 16;

    // Sets the generator up for a w x h area. count is kept to 16; one stop gives its colour
    // everywhere, a count below 1 is taken as 2. colours (and positions, when not null) must
    // hold that many entries. Positions are 0..1200, ascending; null spreads the stops evenly.
    void Init(const uint32_t colours[], const uint32_t positions[], int count, int shape, int p1,
              int p2, int w, int h);
    uint32_t ColourAt(int x, int y);
    // Init, then out[y * w + x] = ColourAt(x, y) over the area; nothing when h < 1.
    void Fill(const uint32_t colours[], const uint32_t positions[], int count, int shape, int p1,
              int p2, int w, int h, uint32_t* out);
    // After Init: renders w x h samples and draws them unscaled at (x, y).
    void Draw(CDC* dc, int x, int y, int w, int h);

    int32_t m_shape = 0;
    // shape 1: the weights p1, p2; shape 2: the centre; shape 3: the width and height
    int32_t m_param1 = 0;
    int32_t m_param2 = 0;
    int64_t m_offset = 0;  // wide: weights times sizes of large areas
    int64_t m_scale = 0;
    // shape 3 keeps the four corner colours split into channels in the first 16 entries:
    // per corner red, green, blue, alpha (top-left, bottom-left, bottom-right, top-right)
    uint32_t m_ramp[kRampSize] = {};
};

// The rolling ball, the spin and the handwriting generators behind CAniSource's generator
// role. Each works over a unit's composed image (w x h ARGB, not owned) and returns, per
// frame, a picture of the unit's own size that it owns (or the source image itself where a
// frame shows the unit unchanged). Frames may be asked for in any order.
#pragma once

#include <cstdint>
#include <vector>

// trunc(v), plus one when the first decimal digit is 5 or more.
int RoundTenth(double v);
// The half chord of a circle of radius R at height t (0 outside the circle).
int Chord(double R, double t);

class CRollGen {
public:
    CRollGen(const uint32_t* image, int w, int h, int frames);
    ~CRollGen();
    CRollGen(const CRollGen&) = delete;
    CRollGen& operator=(const CRollGen&) = delete;
    // A ball of the unit's height rolling over it from left to right; null for frame 0 and for
    // units taller than wide.
    const uint32_t* RollFrame(int i);
    // The picture shrinking to nothing while it turns: frame 1 unchanged, frame F empty.
    const uint32_t* SpinFrame(int i);

    const uint32_t* m_image;
    uint32_t* m_output;  // w x h, owned
    std::vector<uint32_t> m_ball;  // the ball pass, set aside for the disc pass
    int32_t m_width;
    int32_t m_height;
    int32_t m_frames;
    double m_distortion;
    double m_aspect;
    int32_t m_theta;
    int32_t m_ballRadius;
    int32_t m_halfHeight;
    double m_spinAngle;
    int32_t m_centre;
};

class CStripRollGen {
public:
    // Strokes of pointsPerStroke[k] points each, taken in order from x and y (total points in
    // all); per stroke a pen width and a weight, its share of the frames.
    CStripRollGen(const uint32_t* image, int w, int h, int frames, int totalPoints,
                  int strokeCount, const int32_t* x, const int32_t* y,
                  const int32_t* pointsPerStroke, const int32_t* penWidths,
                  const int32_t* weights, int handwritingWord);
    ~CStripRollGen();
    CStripRollGen(const CStripRollGen&) = delete;
    CStripRollGen& operator=(const CStripRollGen&) = delete;
    // The strokes traced up to frame i with a round pen; null while the error code is set.
    const uint32_t* StrokeFrame(int i);

    // 0 usable; 1 empty image size; 2 a missing array; 3 no frames, points or strokes; 4 a
    // stroke with a point count, pen width or weight out of range; 5 inconsistent lengths.
    int32_t m_error;
    const uint32_t* m_image;
    uint32_t* m_output;  // w x h, owned
    int32_t m_width;
    int32_t m_height;
    int32_t m_frames;
    std::vector<int32_t> m_pathX, m_pathY;
    std::vector<int32_t> m_strokeLength, m_strokePen, m_strokeWeight, m_strokeFirst;
    std::vector<int64_t> m_threshold;  // per frame
    std::vector<int64_t> m_allotment;  // per stroke
    int32_t m_strokeCount;
    int32_t m_word;
    int64_t m_weightSum;
    int32_t m_profilePen;  // the pen width the half-widths were made for
    std::vector<int32_t> m_profile;
};

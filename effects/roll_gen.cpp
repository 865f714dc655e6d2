// Rolling ball, spin and handwriting.
//
// Rolling ball: a disc of the unit's height travels from left to right over the unit and
// shows the picture as if wrapped on a ball. It is made in two passes: the ball pass maps
// the part of the picture under the disc onto a ball of radius about 2 R0 / pi (each pixel
// at distance d from the ball's centre reads the picture at d scaled by the arc it stands
// for), and the disc pass stretches that ball back to the disc of radius R0 over the
// picture. Both sample with bilinear weights in tenths of a pixel.
//
// Spin: the picture shrinks to nothing over F frames inside an ellipse; points inside the
// ellipse are turned about the centre, more near the centre than at the edge, so the
// picture seems to swirl away. Coordinates are taken in a square of the longer side.
//
// Handwriting: the strokes' polylines are rasterised once into one path; frame f shows the
// strokes done by f (each takes its weight's share of the frames) and the part of the
// current one due, every path pixel dabbed with a round pen that copies the picture.
#include "effects/roll_gen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr double kPi = 3.14159265358979;
constexpr int kMaxPen = 1999;

uint32_t Bilinear(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, int tx, int ty) {
    const int w00 = (10 - tx) * (10 - ty), w10 = tx * (10 - ty), w01 = (10 - tx) * ty,
              w11 = tx * ty;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int c = (int((p00 >> shift) & 0xFF) * w00 + int((p10 >> shift) & 0xFF) * w10 +
                       int((p01 >> shift) & 0xFF) * w01 + int((p11 >> shift) & 0xFF) * w11) /
                      100;
        out |= uint32_t(std::clamp(c, 0, 255)) << shift;
    }
    return out;
}

// The bilinear sample of a w x h picture at column sx (with tenths tx) between rows y0 and
// y1; every index is kept inside the picture.
uint32_t Sample(const uint32_t* p, int w, int h, int sx, int tx, int y0, int y1, int ty) {
    const int x0 = std::clamp(sx, 0, w - 1), x1 = std::clamp(sx + 1, 0, w - 1);
    y0 = std::clamp(y0, 0, h - 1);
    y1 = std::clamp(y1, 0, h - 1);
    const uint32_t* r0 = p + size_t(y0) * w;
    const uint32_t* r1 = p + size_t(y1) * w;
    return Bilinear(r0[x0], r0[x1], r1[x0], r1[x1], tx, ty);
}

void Split(double v, int& whole, int& tenths) {
    whole = int(v);
    tenths = std::clamp(int(v * 10) - whole * 10, 0, 9);
}

}  // namespace

int RoundTenth(double v) {
    if (!std::isfinite(v) || std::fabs(v) > 1e9) return 0;
    const int t = int(v);
    return (int(v * 10) - 10 * t) >= 5 ? t + 1 : t;
}

int Chord(double R, double t) {
    const double q = R * R - (t - R) * (t - R);
    return q > 0 ? RoundTenth(std::sqrt(q)) : 0;
}

// ---- rolling ball and spin ----

CRollGen::CRollGen(const uint32_t* image, int w, int h, int frames)
    : m_image(image), m_output(nullptr), m_width(w), m_height(h), m_frames(frames),
      m_distortion(kPi / 2), m_theta(90), m_spinAngle(kPi / 4) {
    if (m_width <= 0 || m_height <= 0) {
        // an empty picture has nothing to roll or spin
        m_width = m_height = 2;
        m_image = nullptr;
    }
    m_aspect = double(std::max(m_width, m_height)) / std::min(m_width, m_height);
    m_halfHeight = m_height / 2;
    m_ballRadius = 0;
    m_centre = std::max(m_width, m_height) / 2;
    m_output = new (std::nothrow) uint32_t[size_t(m_width) * m_height]();
}

CRollGen::~CRollGen() { delete[] m_output; }

const uint32_t* CRollGen::RollFrame(int i) {
    const int w = m_width, h = m_height;
    if (!m_image || !m_output || h > w || i < 1) return nullptr;
    int F = m_frames;
    if (F >= h + w + 1 || F < 0) F = 1;
    if (i > F) return m_image;
    const double k = 2.0 / kPi;
    const int R0 = h / 2;
    const int Rc = RoundTenth(R0 * std::sin(kPi / 2) / (kPi / 2)) + 1;
    m_halfHeight = R0;
    m_ballRadius = Rc;
    const int top = int((1 - k) * h);
    const int shift = F == 1 ? -h : int(int64_t(i - 1) * (h + w) / (F - 1)) - h;
    const int off = int(shift * k);
    const size_t pixels = size_t(w) * h;
    std::fill_n(m_output, pixels, 0u);

    // ball pass
    const int lastColumn = int(w * k);
    for (int r = 0; r <= 2 * Rc - 2; ++r) {
        const int outRow = 2 * Rc - 1 - r;
        if (outRow < 0 || outRow >= h) continue;
        const int hc = Chord(Rc, r);
        const int from = std::max(Rc - hc + off, 0), to = std::min(Rc + hc + off, lastColumn);
        for (int x = from; x <= to && x < w; ++x) {
            const int u = x - off;
            double d = std::sqrt(double(u - Rc) * (u - Rc) + double(r - Rc) * (r - Rc));
            d = std::min(d, double(Rc));
            if (d == 0) d = 1;
            m_distortion = (kPi / 2 - std::acos(d / Rc)) * Rc / d;
            const double sxv = std::max(0.0, (u - Rc) * m_distortion + R0) + shift;
            const double syv = std::max(0.0, (r - Rc) * m_distortion + R0);
            int sx, tx, sy, ty;
            Split(sxv, sx, tx);
            Split(syv, sy, ty);
            uint32_t& out = m_output[size_t(outRow) * w + x];
            if (sxv >= 0 && sx <= w) {
                const int y1 = sy + 1 >= h ? h - 1 - sy : h - 2 - sy;
                out = Sample(m_image, w, h, sx, tx, h - 1 - sy, y1, ty);
            } else {
                out = 0;
            }
        }
    }
    m_ball.assign(m_output, m_output + pixels);
    std::copy_n(m_image, pixels, m_output);

    // disc pass
    for (int r = 0; r <= h - 2; ++r) {
        int ry, ty;
        Split(r * k + top, ry, ty);
        const int hc = Chord(h / 2, r);
        const int outRow = h - 1 - r;
        for (int x = std::max(h / 2 - hc + shift, 1); x <= h / 2 + hc + shift && x < w; ++x) {
            int bx, tx;
            Split(x * k, bx, tx);
            m_output[size_t(outRow) * w + x] =
                Sample(m_ball.data(), w, h, bx, tx, h - 1 - ry, h - 2 - ry, ty);
        }
    }
    return m_output;
}

const uint32_t* CRollGen::SpinFrame(int i) {
    const int w = m_width, h = m_height;
    if (!m_image || !m_output || i < 1) return nullptr;
    int F = m_frames;
    if (F < 0) F = 1;
    if (i > F || i == 1) return m_image;
    const size_t pixels = size_t(w) * h;
    std::fill_n(m_output, pixels, 0u);
    if (i == F) return m_output;

    const double s = double(F - i) / F;
    const int a = int((w / 2.0) * (1 - s));
    const int b = int((h / 2.0) * (1 - s));
    m_spinAngle = i * 15.707963268 / F;
    const double q = m_aspect;
    const int c = m_centre;
    for (int r = 0; r <= h - 2 * b - 2; ++r) {
        const int outRow = h - b - 1 - r;
        if (outRow < 0 || outRow >= h) continue;
        const int yq = w > h ? int(r * q) : r;
        const int hc = Chord(w / 2 - a, w > h ? yq : int(r / q)) - 1;
        const int v = int(yq / s);
        const int mid = w / 2 - a;
        for (int x = 0; x <= w - 2 * a; ++x) {
            const int col = a + x;
            if (col < 0 || col >= w) continue;
            const int xq = w < h ? int(x * q) : x;
            const int u = int(xq / s);
            int X = u, Y = v;
            if (x > mid - hc && x < mid + hc) {
                // inside the ellipse: turned about the centre, most at the centre
                const double dx = u - c, dy = v - c;
                const double rho = std::sqrt(dx * dx + dy * dy);
                if (rho > 0) {
                    const double alpha = m_spinAngle * (c - rho) / c;
                    const double t = std::atan2(dy, dx) - alpha;
                    X = c + RoundTenth(rho * std::cos(t));
                    Y = std::max(0, c + RoundTenth(rho * std::sin(t)));
                }
            }
            if (w <= h) X = int(X / q);
            if (w > h) Y = int(Y / q);
            Y = std::min(Y, h - 2);
            if (X < 0 || X >= w || Y < 0 || Y >= h) continue;
            m_output[size_t(outRow) * w + col] = m_image[size_t(h - 1 - Y) * w + X];
        }
    }
    return m_output;
}

// ---- handwriting ----

CStripRollGen::CStripRollGen(const uint32_t* image, int w, int h, int frames, int totalPoints,
                             int strokeCount, const int32_t* x, const int32_t* y,
                             const int32_t* pointsPerStroke, const int32_t* penWidths,
                             const int32_t* weights, int handwritingWord)
    : m_error(0), m_image(image), m_output(nullptr), m_width(w), m_height(h), m_frames(frames),
      m_strokeCount(strokeCount), m_word(handwritingWord), m_weightSum(0), m_profilePen(-1) {
    if (w <= 0 || h <= 0) {
        m_width = m_height = 2;
        m_error = 1;
    }
    const bool arrays = image && x && y && pointsPerStroke && penWidths && weights;
    if (!arrays) m_error = 2;
    if (frames < 1 || totalPoints < 1 || strokeCount < 1) m_error = 3;
    // the checks run in the order of their codes, a later failure naming the generator's fault
    if (!arrays) return;
    int64_t sum = 0;
    for (int k = 0; k < strokeCount; ++k) {
        if (pointsPerStroke[k] < 1 || penWidths[k] < 1 || penWidths[k] > kMaxPen || weights[k] < 1)
            m_error = 4;
        sum += std::max(0, pointsPerStroke[k]);
    }
    if (strokeCount >= 1 && sum != totalPoints) m_error = 5;
    if (m_error != 0) return;

    const size_t room = size_t(m_width) * m_height * 10;
    m_output = new (std::nothrow) uint32_t[size_t(m_width) * m_height]();
    if (!m_output) {
        m_error = 2;
        return;
    }
    // the path of every stroke; it stops where the room for path pixels ends
    int first = 0;
    auto add = [&](int64_t px, int64_t py) {
        if (m_pathX.size() >= room) return false;
        m_pathX.push_back(int32_t(std::clamp<int64_t>(px, INT32_MIN, INT32_MAX)));
        m_pathY.push_back(int32_t(std::clamp<int64_t>(py, INT32_MIN, INT32_MAX)));
        return true;
    };
    for (int k = 0; k < strokeCount; ++k) {
        const int n = pointsPerStroke[k];
        const size_t start = m_pathX.size();
        m_strokeFirst.push_back(int32_t(start));
        const int32_t* sx = x + first;
        const int32_t* sy = y + first;
        if (n == 1) {
            add(sx[0], sy[0]);
        } else {
            for (int j = 0; j + 1 < n; ++j) {
                const int64_t dx = int64_t(sx[j + 1]) - sx[j], dy = int64_t(sy[j + 1]) - sy[j];
                if (dx == 0 && dy == 0) {
                    if (!add(sx[j], sy[j])) break;
                    continue;
                }
                const bool alongX = std::llabs(dx) >= std::llabs(dy);
                const int64_t steps = alongX ? std::llabs(dx) : std::llabs(dy);
                const double slope = alongX ? double(dy) / double(dx) : double(dx) / double(dy);
                bool full = false;
                for (int64_t t = 0; t < steps && !full; ++t) {
                    const int64_t step = (alongX ? dx : dy) < 0 ? -t : t;
                    const int64_t other = int64_t(double(step) * slope);
                    full = alongX ? !add(sx[j] + step, sy[j] + other) : !add(sx[j] + other, sy[j] + step);
                }
                if (full) break;
            }
        }
        m_strokeLength.push_back(int32_t(m_pathX.size() - start));
        m_strokePen.push_back(penWidths[k] == 1 ? 2 : penWidths[k]);
        m_strokeWeight.push_back(weights[k]);
        m_weightSum += int64_t(weights[k]) * 5000;
        first += n;
    }
    for (int f = 0; f < frames; ++f)
        m_threshold.push_back(std::max<int64_t>(m_weightSum * f / frames, 1));
    for (int k = 0; k < strokeCount; ++k)
        m_allotment.push_back(int64_t(m_strokeWeight[k]) * 5000 * frames / m_weightSum);
}

CStripRollGen::~CStripRollGen() { delete[] m_output; }

const uint32_t* CStripRollGen::StrokeFrame(int i) {
    if (m_error != 0 || !m_output || i < 1) return nullptr;
    const int w = m_width, h = m_height;
    const int f = std::min(i - 1, m_frames - 1);
    const bool ghost = m_word >= 0 && m_word <= 255;
    if (ghost)
        std::copy_n(m_image, size_t(w) * h, m_output);
    else
        std::fill_n(m_output, size_t(w) * h, 0u);

    // the stroke being traced at frame f
    int current = 0;
    int64_t sum = 0;
    for (int k = 0; k < m_strokeCount; ++k) {
        current = k;
        sum += int64_t(m_strokeWeight[k]) * 5000;
        if (sum >= m_threshold[f]) break;
    }
    int64_t before = 0;
    for (int k = 0; k < current; ++k) before += m_allotment[k];
    const int64_t spent = std::max<int64_t>(0, f - before);
    const int64_t allot = m_allotment[current];
    int64_t part = allot > 0 ? int64_t(m_strokeLength[current]) * spent / allot
                             : m_strokeLength[current];
    part = std::clamp<int64_t>(part, 1, m_strokeLength[current]);

    for (int k = 0; k <= current; ++k) {
        const int pen = m_strokePen[k];
        if (pen != m_profilePen) {
            m_profile.assign(size_t(pen) + 1, 0);
            for (int t = 1; t <= pen; ++t) m_profile[t] = Chord(pen / 2, t);
            m_profilePen = pen;
        }
        const int64_t shown = k < current ? m_strokeLength[k] : part;
        for (int64_t p = 0; p < shown; ++p) {
            const int x = m_pathX[size_t(m_strokeFirst[k] + p)];
            const int y = m_pathY[size_t(m_strokeFirst[k] + p)];
            if (x < 0 || x > w || y < 0 || y > h) continue;
            if ((m_image[size_t(std::min(y, h - 1)) * w + std::min(x, w - 1)] & 0xFFFFFFu) == 0)
                continue;
            const int left = std::clamp(x - pen / 2, 0, std::max(0, w - pen - 1));
            const int middle = left + pen / 2;
            for (int t = 1; t <= pen; ++t) {
                const int row = std::clamp(y - pen / 2 + t, 0, h - 1);
                const int half = m_profile[t];
                const int from = std::max(middle - half, 0), to = std::min(middle + half, w - 1);
                const uint32_t* src = m_image + size_t(row) * w;
                uint32_t* out = m_output + size_t(row) * w;
                for (int c = from; c <= to; ++c)
                    out[c] = ghost ? (src[c] & 0xFFFFFFu) | (uint32_t(m_word) << 24) : src[c];
            }
        }
    }
    return m_output;
}

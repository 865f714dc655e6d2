// Generated unit effects of CAniSource: page curl, rolling page, sphere and bend, wave.
//
// Page curl. A curl line crosses the unit from its starting edge at d = step x j pixels. The
// part behind the line is wound around a cylinder of circumference C lying on the line: a
// column at distance k behind the line is found in a table, indexed by k, of its offset
// along and across the unit (the cylinder seen from above) and of its shade (the lighting
// of the cylinder at that angle). The part not yet reached stays flat; the back of the page
// shows on the far half of each turn, in the back colour when one is set. The rolling page
// grows its cylinder with d, so that the page rolls up and leaves the frame. The diagonal
// curls walk slanted lines of slope 1 : s in place of columns.
//
// Sphere. Each pixel (x, y) is put where it shows on a sphere of radii rx, ry seen from the
// front: row from cos(y / ry), column from cos(x / rx) sin(y / ry). The sphere spin scrolls
// the picture across the front half; the bend blends every pixel from its flat place to its
// place on the sphere as j goes from 0 to F.
//
// Wave. Each column is moved up or down by a sine of its position and shaded by the slope of
// the wave there; the phase travels one period over the effect.
//
// Every pixel goes into the output picture through one bounds check, and every table and
// picture read is checked, so that no frame number, size or parameter writes outside a
// buffer.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "effects/ani_source.h"
#include "effects/roll_gen.h"
#include "render/image_util.h"

namespace {

constexpr double kTwoPi = 6.28318530718;
constexpr double kDegrees = 57.29577950560105;
constexpr int kMaxTable = 3000;
constexpr int kMaxCurl = 320;
// The largest picture an effect makes (four times a frame).
constexpr int64_t kMaxPicture = int64_t(2880) * 2304;
constexpr int kFrameWidth = 720;
constexpr int kFrameHeight = 576;

}  // namespace

uint32_t CAniSource::ShadePixel(uint32_t pixel, int k) {
    int hue, lightness, saturation;
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    CImageUtil::RgbToHsl(r, g, b, hue, lightness, saturation);
    lightness = std::clamp(lightness + k / 3, 0, 255);
    int nr, ng, nb;
    if (CImageUtil::Max3(r, g, b) == CImageUtil::Min3(r, g, b))
        nr = ng = nb = lightness;
    else
        CImageUtil::HslToRgb(hue, lightness, saturation, nr, ng, nb);
    return (pixel & 0xFF000000u) | (uint32_t(std::clamp(nr, 0, 255)) << 16) |
           (uint32_t(std::clamp(ng, 0, 255)) << 8) | uint32_t(std::clamp(nb, 0, 255));
}

CAniSource::CAniSource(int type, int order, int pose, const uint32_t* image, int left, int top,
                       int right, int bottom, int frames, uint32_t paramA, int paramB)
    : m_type(type), m_order(order), m_curlSize(paramB), m_paramA(paramA), m_image(image),
      m_left(left), m_top(top), m_right(right), m_bottom(bottom), m_width(right - left + 1),
      m_height(bottom - top + 1), m_frames(std::max(frames, 1)) {
    m_boxX = left;
    m_boxY = top;
    m_boxW = m_width;
    m_boxH = m_height;
    m_placeX = left;
    m_placeY = top;
    m_placeWidth = m_width;
    m_placeHeight = m_height;
    if (order == 2) {
        const int L = m_frames;
        int n = 2 * L / 5;
        m_hold = L - 2 * n - 1;
        m_frames = std::max(n, 1);
    }
    m_dir = (pose >= 4 && pose <= 7) ? -1 : 1;
    const int q = (pose >= 4 && pose <= 7) ? pose - 4 : pose;
    m_orientation = q == 2 ? -1 : (q == 1 || q == 3) ? 0 : 1;
    m_slantSign = q == 3 ? -1 : 1;
    if (!image || m_width < 1 || m_height < 1 || m_width > 4 * kFrameWidth ||
        m_height > 4 * kFrameHeight) {
        m_image = nullptr;
        return;
    }
    switch (type) {
    case AET_PAGE_CURL: SetupPageCurl(); break;
    case AET_ROLLING_PAGE: SetupRollingPage(); break;
    case AET_SPHERE: SetupSphere(); break;
    case AET_WAVE:
        m_amplitude = int(std::min<uint32_t>(paramA, 576));
        m_periods = paramB;
        m_dir = pose % 2 == 0 ? 1 : -1;
        SetupWave();
        break;
    default: m_image = nullptr; break;
    }
}

bool CAniSource::NewPicture(int width, int height) {
    if (width < 1 || height < 1 || int64_t(width) * height > kMaxPicture) return false;
    const int64_t pixels = int64_t(width) * height;
    if (pixels > m_pictureCapacity) {
        delete[] m_picture;
        m_picture = new (std::nothrow) uint32_t[size_t(pixels)];
        m_pictureCapacity = m_picture ? pixels : 0;
        if (!m_picture) return false;
    }
    std::fill_n(m_picture, size_t(pixels), 0u);
    m_boxW = width;
    m_boxH = height;
    return true;
}

void CAniSource::Put(int x, int y, uint32_t pixel) {
    if (x < 0 || y < 0 || x >= m_boxW || y >= m_boxH) return;
    m_picture[size_t(y) * m_boxW + x] = pixel;
}

int CAniSource::MapFrame(int i) const {
    const int F = m_frames;
    if (m_order == 0) return F - i;
    if (m_order == 2) {
        if (i < F) return i;
        const int t = i - F;
        return t < m_hold ? F : m_hold - t + F;
    }
    return i;
}

// ---- page curl and rolling page ----

void CAniSource::SetupDiagonal(int travel) {
    const int w = m_width, h = m_height;
    int theta = std::max(30, int(std::atan(double(w) / h) * kDegrees));
    if (theta < 45) {
        m_slantFlag = 1;
        m_slope = std::max(1, int(1.0 / std::tan(theta / kDegrees) + 0.5));
        m_theta = int(std::atan(double(m_slope)) * kDegrees);
        m_extent = w / m_slope;
    } else {
        m_slantFlag = 0;
        m_slope = std::max(1, int(std::tan(theta / kDegrees) + 0.5));
        m_theta = int(std::atan(double(m_slope)) * kDegrees);
        m_extent = h / m_slope;
    }
    if (travel >= 0) m_step = travel / m_frames;
}

void CAniSource::SetupPageCurl() {
    const int w = m_width, h = m_height;
    m_circumference = std::min(4 * int(0.75 * std::clamp(m_curlSize, 0, 100000) + 0.5), kMaxCurl);
    m_radius = int(m_circumference / kTwoPi + 0.5);
    const int Fm1 = std::max(m_frames - 1, 1);
    if (m_orientation == 1) {
        m_step = (w + m_radius) / m_frames;
    } else if (m_orientation == -1) {
        m_step = h / Fm1;
    } else {
        SetupDiagonal(-1);
        m_step = ((m_slantFlag ? h : w) + m_extent) / Fm1;
        m_radius = int(std::sin(m_theta / kDegrees) * m_radius);
        BuildSlantTable(std::max(w, h) + m_extent + 1);
        return;
    }
    BuildCurlTable(0.8);
}

void CAniSource::SetupRollingPage() {
    const int w = m_width, h = m_height;
    m_rolling = 1;
    if (m_orientation == 1) {
        m_step = (m_dir > 0 ? 2 * w + kFrameWidth - m_right : m_right + w) / m_frames;
    } else if (m_orientation == -1) {
        m_step = (m_dir > 0 ? 2 * h + kFrameHeight - m_bottom : m_bottom + h) / m_frames;
    } else {
        SetupDiagonal(-1);
        // the travel follows the slant the first angle chose, not the angle of the slope
        int travel;
        if (m_slantFlag == 1)
            travel = 7 * h / 4 + 2 * (m_dir > 0 ? kFrameHeight - m_bottom : m_top);
        else
            travel = 7 * w / 4 + 2 * (m_dir > 0 ? kFrameWidth - m_right : m_left);
        m_step = travel / m_frames;
    }
}

void CAniSource::BuildCurlTable(double factor) {
    const int C = m_circumference, r = m_radius;
    const int entries = std::min(2 * C + 1, kMaxTable);
    m_tableX.assign(entries, 0);
    m_tableY.assign(entries, 0);
    m_tableShade.assign(entries, 0);
    const float stepAngle = C > 0 ? float(kTwoPi / C) : 0.0f;
    long double a = 0;
    for (int k = 0; k < entries; ++k) {
        const double s = std::sin(double(a)), c = std::cos(double(a));
        m_tableX[k] = -int(s * m_dir * r);
        m_tableY[k] = int((r - c * r) * factor);
        m_tableShade[k] = int((1 - c) * 128);
        a += stepAngle;
    }
}

void CAniSource::BuildSlantTable(int entries) {
    entries = std::clamp(entries, 1, kMaxTable);
    const int C = std::max(m_circumference, 1), r = m_radius;
    const double t0 = m_theta / kDegrees;
    const double st = std::sin(t0), ct = std::cos(t0);
    m_tableX.assign(entries, 0);
    m_tableY.assign(entries, 0);
    m_tableShade.assign(entries, 0);
    const float stepAngle = float(kTwoPi / C);
    float a = 0;
    for (int k = 0; k < entries; ++k) {
        const double sa = std::sin(a);
        m_tableX[k] = int((90 - m_theta) * double(k) / C / 45 - (r * st * sa + ct * ct * k));
        m_tableY[k] = m_dir * m_slantSign * int(ct * st * k - r * ct * sa + ct * double(k) / C);
        m_tableShade[k] = int((1 - std::cos(a)) * 128);
        a += stepAngle;
    }
}

// Columns (or, vertically, rows) of the unit wound around the cylinder. "Along" is the axis
// the curl line travels on, "across" the other one.
void CAniSource::CurlFrameHorizontal(int j) {
    const bool vertical = m_orientation == -1;
    const int La = vertical ? m_height : m_width;  // along
    const int Lb = vertical ? m_width : m_height;  // across
    const int a0 = vertical ? m_top : m_left, a1 = vertical ? m_bottom : m_right;
    const int b0 = vertical ? m_left : m_top, b1 = vertical ? m_right : m_bottom;
    const int alongLimit = vertical ? kFrameHeight : kFrameWidth;
    const int acrossLimit = vertical ? kFrameWidth : kFrameHeight;
    const int64_t d64 = int64_t(m_step) * j;
    if (d64 > 4 * (La + 2 * kMaxTable)) return;
    const int d = int(d64);
    int C = m_circumference, r = m_radius;
    int boxA0, boxA1, boxB0, boxB1, m;
    if (!m_rolling) {
        if (m_dir > 0) {
            boxA0 = std::max(a0 - r + d, a0);
            boxA1 = std::max(a1, a0 + r + d);
        } else {
            boxA0 = std::min(a1 - r - d, a0);
            boxA1 = std::min(a1 - d + r, a1);
        }
        boxB0 = b0;
        boxB1 = b1 + 2 * r;
        m = std::min(d, La);
    } else {
        C = 4 * ((17 * d) / 32);
        m_circumference = C;
        r = m_radius = int(C / kTwoPi);
        BuildCurlTable(0.5);
        boxA0 = std::max(a0 - r + d, a0);
        boxB0 = b0;
        boxB1 = b1 + r;
        if (d <= La) {
            boxA1 = a1;
            m = d;
        } else {
            boxA1 = r + a0 + d;
            m = La;
            const int shiftAt = d - La;
            const int Y0 = shiftAt < int(m_tableY.size()) ? m_tableY[shiftAt] : m_tableY.back();
            for (int& y : m_tableY) y -= Y0;
            boxB0 = b0 + Y0;
        }
        if (m_dir < 0) {
            const int l = a1 - boxA1 + a0, rr = a1 - boxA0 + a0;
            boxA0 = l;
            boxA1 = rr;
        }
        if (boxB1 >= acrossLimit && b1 < acrossLimit) boxB1 = acrossLimit;
        if (boxA1 >= alongLimit && a1 < alongLimit) boxA1 = alongLimit;
        if (a0 >= 0) {
            boxA0 = std::max(boxA0, 0);
            boxB0 = std::max(boxB0, 0);
        }
    }
    const int boxLa = boxA1 - boxA0 + 4, boxLb = boxB1 - boxB0 + 4;
    if (m_rolling && (boxLa < 5 || boxLb < 5)) {
        delete[] m_picture;
        m_picture = nullptr;
        m_pictureCapacity = 0;
        return;
    }
    if (!NewPicture(vertical ? boxLb : boxLa, vertical ? boxLa : boxLb)) return;
    m_boxX = vertical ? boxB0 : boxA0;
    m_boxY = vertical ? boxA0 : boxB0;

    const uint32_t* img = m_image;
    const int w = m_width;
    auto pixelAt = [&](int along, int across) {
        return vertical ? img[size_t(along) * w + across] : img[size_t(across) * w + along];
    };
    auto put = [&](int along, int across, uint32_t p) {
        if (vertical)
            Put(across, along, p);
        else
            Put(along, across, p);
    };
    // the flat part, zeros included, at its own place
    const bool flat = !m_rolling || d < La;
    if (flat) {
        const int from = m_dir > 0 ? std::max(d, 1) : 0;
        const int to = m_dir > 0 ? La - 1 : La - 1 - d;
        for (int c = from; c <= to; ++c)
            for (int b = 0; b < Lb; ++b) put(a0 + c - boxA0, b0 + b - boxB0, pixelAt(c, b));
    }
    const uint32_t back = m_paramA;
    const int entries = int(m_tableX.size());
    // column c counted from the starting edge, k = d - c behind the line
    auto drawColumn = [&](int c, bool backSide) {
        if (c < 0 || c >= La) return;
        const int k = d - c;
        if (k < 0 || k >= entries) return;
        const int along = (m_dir > 0 ? a0 : a1) + m_dir * d + m_tableX[k] - boxA0;
        if (along <= 0 || along >= (vertical ? m_boxH : m_boxW)) return;
        const int col = m_dir > 0 ? c : La - 1 - c;
        const int start = m_tableY[k] + (b0 - boxB0);
        for (int b = 0; b < Lb; ++b) {
            const int across = start + b;
            if (across >= (vertical ? m_boxW : m_boxH)) break;
            if (backSide && back != 0) {
                put(along, across, ShadePixel(back, m_tableShade[k]));
            } else {
                const uint32_t p = pixelAt(col, b);
                if (p != 0) put(along, across, ShadePixel(p, m_tableShade[k]));
            }
        }
    };
    if (!m_rolling) {
        for (int c = m; c >= std::max(0, m - C / 4); --c) drawColumn(c, false);
        for (int c = std::max(0, m - C / 4 - C); c < std::max(0, m - 3 * C / 4); ++c)
            drawColumn(c, false);
        for (int c = std::max(0, m - 3 * C / 4); c < m - C / 4; ++c) drawColumn(c, true);
    } else {
        int c = m;
        for (; c > 0 && c > d - C / 4; --c) drawColumn(c, false);
        for (; c >= 1; --c) drawColumn(c, true);
    }
}

void CAniSource::CurlFrameVertical(int j) { CurlFrameHorizontal(j); }

// Slanted lines: in coordinates mirrored so that the curl starts at (0, 0), the pixel (u, v)
// lies on line v + u / s (slant flag 1) or u + v / s (slant flag 0).
void CAniSource::CurlFrameDiagonal(int j) {
    const int w = m_width, h = m_height;
    const int64_t d64 = int64_t(m_step) * j;
    const int lines = (m_slantFlag ? h : w) + m_extent + 1;
    if (d64 > int64_t(lines) + 2 * kMaxTable) return;
    const int d = int(d64);
    int C = m_circumference;
    if (m_rolling) {
        C = 4 * ((9 * d) / 16);
        m_circumference = C;
        m_radius = int(std::sin(m_theta / kDegrees) * C / kTwoPi);
        BuildSlantTable(std::min(2 * C, kMaxTable));
    }
    const int entries = int(m_tableX.size());
    // mirroring: dir -1 mirrors both axes; slant sign -1 one of them
    const bool flipX = (m_dir < 0) != (m_slantFlag && m_slantSign < 0);
    const bool flipY = (m_dir < 0) != (!m_slantFlag && m_slantSign < 0);
    auto line = [&](int u, int v) { return m_slantFlag ? v + u / m_slope : u + v / m_slope; };
    // the box: the unit and every place a drawn pixel can reach
    int minDx = 0, maxDx = 0, minDy = 0, maxDy = 0;
    for (int k = 0; k < std::min(entries, d + 1); ++k) {
        minDx = std::min(minDx, m_tableX[k]);
        maxDx = std::max(maxDx, m_tableX[k]);
        minDy = std::min(minDy, m_tableY[k]);
        maxDy = std::max(maxDy, m_tableY[k]);
    }
    const int spreadX = std::max(-minDx, maxDx), spreadY = std::max(-minDy, maxDy);
    if (!NewPicture(w + 2 * spreadX + 2, h + 2 * spreadY + 2)) return;
    m_boxX = m_left - spreadX - 1;
    m_boxY = m_top - spreadY - 1;
    const int ox = spreadX + 1, oy = spreadY + 1;
    const uint32_t back = m_paramA;
    auto draw = [&](int c0, int c1, int side) {  // side 0 flat, 1 front, 2 back
        for (int v = 0; v < h; ++v) {
            for (int u = 0; u < w; ++u) {
                const int c = line(u, v);
                if (c < c0 || c > c1) continue;
                const int x = flipX ? w - 1 - u : u, y = flipY ? h - 1 - v : v;
                const uint32_t p = m_image[size_t(y) * w + x];
                if (side == 0) {
                    Put(ox + x, oy + y, p);
                    continue;
                }
                const int k = d - c;
                if (k < 0 || k >= entries) continue;
                const int dx = flipX ? -m_tableX[k] : m_tableX[k];
                const int dy = flipY ? -m_tableY[k] : m_tableY[k];
                if (side == 2 && back != 0)
                    Put(ox + x + dx, oy + y + dy, ShadePixel(back, m_tableShade[k]));
                else if (side == 2 && p != 0)
                    Put(ox + x + dx, oy + y + dy, ShadePixel(p, m_tableShade[k]));
                else if (side == 1 && p != 0)
                    Put(ox + x + dx, oy + y + dy, p);
            }
        }
    };
    draw(d + 1, lines, 0);
    if (m_rolling) {
        const int last = std::min(d, lines);
        draw(std::max(d - C / 4 + 1, 1), last, 1);
        draw(1, d - C / 4, 2);
        return;
    }
    draw(std::max(d - C / 4, 0), d, 1);
    // bands of half a turn from the quarter turn back to line 0: odd bands show the back
    const int half = std::max(C / 2, 1);
    const int rest = d - C / 4;
    if (rest <= 0) return;
    int bands = (rest + half - 1) / half;
    auto band = [&](int b, int& lo, int& hi) {
        hi = rest - (b - 1) * half - 1;
        lo = std::max(rest - b * half, 0);
    };
    bool joinLast = bands % 2 == 1 && bands >= 3;
    if (joinLast) --bands;
    auto drawBand = [&](int b) {
        int lo, hi;
        band(b, lo, hi);
        if (b == bands && joinLast) lo = 0;
        draw(lo, hi, b % 2 == 1 ? 2 : 1);
    };
    drawBand(bands);
    const int farthestOdd = bands % 2 == 1 ? bands : bands - 1;
    for (int b = farthestOdd; b >= 1; b -= 2) {
        if (b > 1) drawBand(b - 1);
        drawBand(b);
    }
}

// ---- sphere and bend ----

void CAniSource::SetupSphere() {
    const int w = m_width, h = m_height;
    m_sphereRx = std::max(1, int(m_frames == 1 ? w / 3.14159265358979 : w / kTwoPi));
    m_sphereRy = std::max(1, int(h / 3.14159265358979));
    const int cx = (m_left + m_right) / 2, cy = (m_top + m_bottom) / 2;
    m_boxX = cx - m_sphereRx - 2;
    m_boxY = cy - m_sphereRy - 2;
    m_boxW = 2 * m_sphereRx + 5;
    m_boxH = 2 * m_sphereRy + 5;
    m_step = w / m_frames;
}

void CAniSource::SphereFrame(int j) {
    const int w = m_width, h = m_height, F = m_frames;
    if (m_paramA == 0) {
        // the picture scrolls across the front half of the sphere
        const int boxW = 2 * m_sphereRx + 5, boxH = 2 * m_sphereRy + 5;
        if (!NewPicture(boxW, boxH)) return;
        const int64_t s = F == 1 ? 0 : int64_t(m_step) * j;
        const int hw = F == 1 ? w : w / 2;
        const int lo = w / 12, band = w - w / 6;
        const int centreRow = boxH / 2, centreCol = boxW / 2;
        for (int y = 0; y < h; ++y) {
            const float phi = float(y) / float(m_sphereRy);
            const float cp = std::cos(phi), sp = std::sin(phi);
            const int row = centreRow - int(m_sphereRy * cp + 0.5f);
            for (int x = 0; x < hw; ++x) {
                const int col = centreCol - int(std::cos(double(x) / m_sphereRx) * sp * m_sphereRx + 0.5);
                int64_t src = lo + x + s;
                if (src > w - lo && band > 0) src = (src - (w - lo) - 1) % band + (w - lo) + 1 - band;
                if (src < 0 || src >= w) continue;
                Put(col, row, m_image[size_t(y) * w + src]);
            }
        }
        return;
    }
    // bend: from the flat picture at j = 0 to the front half of a sphere at j = F
    j = std::clamp(j, 0, F);
    const int rx = std::max(1, int(w / 3.14159265358979)), ry = std::max(1, int(h / 3.14159265358979));
    const int cx = (m_left + m_right) / 2, cy = (m_top + m_bottom) / 2;
    const int top = int(int64_t(cy - m_top - ry - 2) * j / F) + m_top - 2;
    const int bottom = m_bottom - int(int64_t(m_bottom - cy - ry - 2) * j / F) + 2;
    const int left = int(int64_t(cx - m_left - rx - 2) * j / F) + m_left;
    const int right = m_right - int(int64_t(m_right - cx - rx - 2) * j / F);
    if (!NewPicture(right - left + 1, bottom - top + 1)) return;
    m_boxX = left;
    m_boxY = top;
    for (int y = 0; y < h; ++y) {
        const double phi = double(y) / ry;
        const int rowOnSphere = h / 2 - int(ry * std::cos(phi) + 0.5);
        const int row = std::min(int(int64_t(rowOnSphere - y) * j / F) + y + m_top - top, m_boxH - 2);
        for (int x = 0; x < w; ++x) {
            const int colOnSphere = w / 2 - int(std::cos(double(x) / rx) * std::sin(phi) * rx + 0.5);
            const int col = int(int64_t(colOnSphere - x) * j / F) + x + m_left - left;
            Put(col, row, m_image[size_t(y) * w + x]);
        }
    }
}

// ---- wave ----

void CAniSource::SetupWave() {
    if (m_periods <= 0) return;
    // more periods than pixels still leaves one pixel per period
    m_period = std::max(1, m_width / m_periods);
    m_boxX = m_left;
    m_boxY = m_top - m_amplitude - 2;
    m_boxW = m_width;
    m_boxH = m_height + 2 * m_amplitude + 4;
    BuildWaveTable(-1);
}

void CAniSource::BuildWaveTable(int j) {
    const int p = m_period, a = m_amplitude, F = m_frames;
    const int entries = m_width + 2 * p;
    m_tableX.assign(entries, 0);
    m_tableY.assign(entries, 0);
    m_tableShade.assign(entries, 0);
    for (int k = 0; k < entries; ++k) {
        const double angle = kTwoPi * k / p;
        const float s = std::sin(float(angle));
        const double c = std::cos(angle);
        m_tableY[k] = int(a * s);
        m_tableX[k] = int(std::sqrt(double(m_tableY[k]) * m_tableY[k] + double(k) * k));
        m_tableShade[k] = j < 0 ? int(48 * c + 128 * s) : int(j * c * 48 / F + j * s * 128 / F);
    }
}

void CAniSource::WaveFrame(int j) {
    const int w = m_width, h = m_height;
    if (m_periods <= 0) {
        NewPicture(m_width, m_height);
        return;
    }
    if (m_order == 3) BuildWaveTable(j);
    if (!NewPicture(w, h + 2 * m_amplitude + 4)) return;
    m_boxX = m_left;
    m_boxY = m_top - m_amplitude - 2;
    const int p = m_period;
    int ph = int(int64_t(p) * j / m_frames);
    if (m_dir < 0) ph = std::max(p - ph, 0);
    for (int c = 0; c < w; ++c) {
        const int t = ph + c;
        if (t < 0 || t >= int(m_tableY.size())) continue;
        const int first = std::max(m_top - m_tableY[t] - m_boxY, 0);
        for (int y = 0; y < h; ++y) Put(c, first + y, ShadePixel(m_image[size_t(y) * w + c], m_tableShade[t]));
    }
}

// ---- frames ----

uint32_t* CAniSource::GetEffectFrame(int i, int* x, int* y, int* width, int* height) {
    if (m_rollGen || m_strokeGen) return GetGeneratorFrame(i, x, y, width, height);
    if (!m_image) return nullptr;
    int j = MapFrame(i);
    const bool anyFrame = m_type == AET_SPHERE;
    // before the start the effect shows its first picture; past F it holds the last one
    if (j < 0) j = 0;
    if (j > m_frames && !anyFrame) {
        if (!m_picture) j = m_frames;
        else j = -1;
    }
    if (j >= 0) {
        switch (m_type) {
        case AET_PAGE_CURL:
        case AET_ROLLING_PAGE:
            if (m_orientation == 0)
                CurlFrameDiagonal(j);
            else if (m_orientation == -1)
                CurlFrameVertical(j);
            else
                CurlFrameHorizontal(j);
            break;
        case AET_SPHERE: SphereFrame(j); break;
        case AET_WAVE: WaveFrame(j); break;
        }
    }
    if (!m_picture) return nullptr;
    if (x) *x = m_boxX;
    if (y) *y = m_boxY;
    if (width) *width = m_boxW;
    if (height) *height = m_boxH;
    return m_picture;
}

// ---- generators ----

CAniSource::CAniSource(const uint32_t* image, int left, int top, int right, int bottom, int frames,
                       int rollMode)
    : m_placeX(left), m_placeY(top), m_placeWidth(right - left + 1),
      m_placeHeight(bottom - top + 1), m_rollMode(rollMode), m_frames(frames) {
    m_rollGen = new (std::nothrow) CRollGen(image, m_placeWidth, m_placeHeight, frames);
}

CAniSource::CAniSource(const uint32_t* image, int left, int top, int right, int bottom, int frames,
                       int pointCount, int strokeCount, const int32_t* pointsPerStroke,
                       const int32_t* x, const int32_t* y, const int32_t* penWidths,
                       const int32_t* weights, int handwritingWord)
    : m_placeX(left), m_placeY(top), m_placeWidth(right - left + 1),
      m_placeHeight(bottom - top + 1), m_frames(frames) {
    m_strokeGen = new (std::nothrow)
        CStripRollGen(image, m_placeWidth, m_placeHeight, frames, pointCount, strokeCount, x, y,
                      pointsPerStroke, penWidths, weights, handwritingWord);
}

uint32_t* CAniSource::GetGeneratorFrame(int i, int* x, int* y, int* width, int* height) {
    const uint32_t* picture = nullptr;
    int w = m_placeWidth, h = m_placeHeight;
    if (m_rollGen) {
        w = m_rollGen->m_width;
        h = m_rollGen->m_height;
        if (m_rollMode == 0) {
            picture = m_rollGen->RollFrame(i);
        } else if (m_rollMode == 1) {
            const int k = std::max(m_frames - i, 1);
            picture = k > m_frames ? nullptr : m_rollGen->SpinFrame(k);
        } else {
            picture = m_rollGen->SpinFrame(i);
        }
    } else if (m_strokeGen) {
        w = m_strokeGen->m_width;
        h = m_strokeGen->m_height;
        picture = m_strokeGen->StrokeFrame(i);
    }
    if (!picture) return nullptr;
    if (x) *x = m_placeX;
    if (y) *y = m_placeY;
    if (width) *width = w;
    if (height) *height = h;
    return const_cast<uint32_t*>(picture);
}

// Effect flags, and the shadow, blur and colour members of the glyph renderer.
//
// Shadows are stacks of copies of plane 0 stepping from the far end of the offset towards the
// character, so that each byte ends with the code of the nearest copy that reaches it; each
// shadow kind has its own rule for merging a copied code c into the target byte t.
// Blur counts how densely the neighbourhood is covered (any non-zero code counts as one), with
// the box count carried along each row.
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "render/glyph_renderer.h"

const uint8_t g_alphaCurve[128] = {
    0,   0,   0,   1,   2,   4,   6,   8,   10,  13,  15,  16,  18,  20,  22,  25,
    27,  29,  31,  33,  35,  36,  38,  40,  43,  46,  48,  51,  53,  55,  56,  60,
    62,  64,  66,  68,  70,  72,  74,  76,  79,  81,  84,  87,  90,  92,  95,  97,
    100, 103, 105, 107, 109, 112, 115, 118, 121, 123, 125, 126, 130, 137, 139, 140,
    142, 144, 146, 148, 150, 152, 153, 155, 157, 159, 161, 163, 165, 167, 168, 170,
    172, 174, 176, 178, 180, 182, 183, 185, 187, 189, 192, 194, 196, 198, 200, 201,
    203, 205, 207, 208, 210, 212, 213, 215, 217, 219, 221, 223, 224, 226, 228, 230,
    232, 233, 235, 236, 238, 240, 242, 244, 245, 247, 248, 250, 251, 253, 255, 255,
};

// ---- CEffectFlags ----

void CEffectFlags::SetFlags(uint32_t word) {
    if (word == 0xFFFFFFFFu) {
        m_word = kEffectFlagsAllOn;
        std::fill(m_kinds, m_kinds + kLayerCount, 1);
        return;
    }
    m_word = word;
    m_kinds[kLayerFace] = (word & kFaceOverEdge) ? 3 : (word & kFace) ? 1 : 2;
    m_kinds[kLayerEdge] = (word & kEdgeRamp) ? 3 : (word & kEdge) ? 1 : 2;
    m_kinds[kLayerShadow] = (word & kShadowOutline) ? 6
                            : (word & kShadowCopy)  ? 5
                            : (word & kShadowFading) ? 4
                            : (word & kShadowHard)  ? 3
                            : (word & kShadow)      ? 2
                                                    : 1;
    m_kinds[kLayerBlur] = (word & kBlurHalf) ? 3 : (word & kBlur) ? 2 : 1;
}

void CEffectFlags::SetLayerKind(int layer, int kind) {
    if (layer < 0 || layer >= kLayerCount)
        return;
    m_kinds[layer] = uint8_t(kind);
    switch (layer) {
    case kLayerFace:
        // choosing a face kind always turns the edge bit on
        m_word = (m_word & ~0xFu) | kEdge;
        if (kind == 1)
            m_word |= kFace;
        else if (kind == 3)
            m_word |= kFace | kFaceOverEdge;
        break;
    case kLayerEdge:
        m_word = (m_word & ~0xE0u) | kEdge;
        if (kind == 2) {
            m_word &= ~kEdge;
            if (m_kinds[kLayerShadow] == 6)
                m_word &= ~kShadowOutline;
        } else if (kind == 3) {
            m_word |= kEdgeRamp;
        }
        break;
    case kLayerShadow:
        m_word = (m_word & ~0xFE00u) | kShadow;
        switch (kind) {
        case 1:
            m_word &= ~kShadow;
            break;
        case 3:
            m_word |= kShadowHard;
            break;
        case 4:
            m_word |= kShadowFading;
            break;
        case 5:
            m_word |= kShadowCopy;
            if (m_kinds[kLayerFace] == 2)
                m_word |= kFace;
            else if (m_kinds[kLayerFace] == 3)
                m_word &= ~kFaceOverEdge;
            m_kinds[kLayerFace] = 1;
            break;
        case 6:
            m_word |= kShadowOutline;
            if (m_kinds[kLayerFace] == 3) {
                m_word = (m_word & ~kFaceOverEdge) | kFace;
                m_kinds[kLayerFace] = 1;
            }
            if (m_kinds[kLayerEdge] == 2) {
                m_word |= kEdge;
                m_kinds[kLayerEdge] = 1;
            }
            break;
        default:
            break;
        }
        break;
    case kLayerBlur:
        m_word = (m_word & ~0xE0000u) | kBlur;
        if (kind == 1)
            m_word &= ~kBlur;
        else if (kind == 3)
            m_word |= kBlurHalf;
        break;
    default:
        break;
    }
}

// ---- shadows ----

namespace {

using Box = CGlyphRenderer::PlaneBox;

// The pixels of a copy of the box moved by (ox, oy), as CopyPlane and ExtrudeCopy cut it.
Box Moved(const Box& box, int width, int height, float ox, float oy) {
    const int sx = int(ox), sy = int(oy);
    return {std::max(box.x0, -sx) + sx, std::max(box.y0, -sy) + sy,
            std::min(box.x1, width - sx) + sx, std::min(box.y1, height - sy) + sy};
}

// The rows and columns of a plane that hold any non-zero byte.

Box CoveredBox(const uint8_t* plane, int width, int height) {
    Box box{width, height, 0, 0};
    for (int y = 0; y < height; y++) {
        const uint8_t* row = plane + size_t(y) * width;
        // eight bytes at a time while they are all 0
        int first = 0;
        for (uint64_t q = 0; first + 8 <= width; first += 8) {
            std::memcpy(&q, row + first, 8);
            if (q != 0)
                break;
        }
        while (first < width && row[first] == 0)
            first++;
        if (first == width)
            continue;
        int last = width - 1;
        for (uint64_t q = 0; last - 8 >= first; last -= 8) {
            std::memcpy(&q, row + last - 7, 8);
            if (q != 0)
                break;
        }
        while (row[last] == 0)
            last--;
        box.x0 = std::min(box.x0, first);
        box.x1 = std::max(box.x1, last + 1);
        box.y0 = std::min(box.y0, y);
        box.y1 = y + 1;
    }
    return box;
}

// One copy of the covered box of plane 0 shifted by (ox, oy) into a target plane, merged byte
// by byte; bytes that would fall outside the target are dropped.
template <typename Merge>
void CopyPlane(const uint8_t* source, const Box& box, uint8_t* target, int width, int height,
               float ox, float oy, Merge merge) {
    int sx = int(ox);
    int sy = int(oy);
    int x0 = std::max(box.x0, -sx);
    int x1 = std::min(box.x1, width - sx);
    int y0 = std::max(box.y0, -sy);
    int y1 = std::min(box.y1, height - sy);
    for (int y = y0; y < y1; y++) {
        const uint8_t* src = source + y * width;
        uint8_t* dst = target + (y + sy) * width + sx;
        for (int x = x0; x < x1; x++) {
            int c = src[x];
            if (c != 0)
                dst[x] = uint8_t(merge(c, int(dst[x])));
        }
    }
}

// The extruded shadow's rule for a copied code c (not 0) meeting the target byte t: an empty
// byte takes the step code k + 65 for face and edge codes, else the rim or partial code; a
// covered byte takes the step code for codes below 128, else the nearer rim code.
inline uint8_t ExtrudeCode(int c, int t, int k) {
    if (t == 0)
        return uint8_t(c >= 64 && c < 128 ? k + 65 : c);
    if (c < 128)
        return uint8_t(k + 65);
    return uint8_t(t > c ? c : t);
}

// CopyPlane with ExtrudeCode, sixteen bytes at a time (SSE2), the rest one at a time.
void ExtrudeCopy(const uint8_t* source, const Box& box, uint8_t* target, int width, int height,
                 float ox, float oy, int k) {
    const int sx = int(ox), sy = int(oy);
    const int x0 = std::max(box.x0, -sx), x1 = std::min(box.x1, width - sx);
    const int y0 = std::max(box.y0, -sy), y1 = std::min(box.y1, height - sy);
    const __m128i zero = _mm_setzero_si128(), step = _mm_set1_epi8(char(uint8_t(k + 65)));
    const __m128i face = _mm_set1_epi8(64), minusOne = _mm_set1_epi8(-1);
    auto select = [](__m128i mask, __m128i a, __m128i b) {
        return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
    };
    for (int y = y0; y < y1; y++) {
        const uint8_t* src = source + size_t(y) * width;
        uint8_t* dst = target + size_t(y + sy) * width + sx;
        int x = x0;
        for (; x + 16 <= x1; x += 16) {
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
            const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
            const __m128i below128 = _mm_cmpgt_epi8(c, minusOne);  // as signed: not negative
            const __m128i atLeast64 = _mm_cmpeq_epi8(_mm_max_epu8(c, face), c);
            const __m128i intoEmpty = select(_mm_and_si128(below128, atLeast64), step, c);
            const __m128i intoCovered = select(below128, step, _mm_min_epu8(t, c));
            const __m128i merged = select(_mm_cmpeq_epi8(t, zero), intoEmpty, intoCovered);
            const __m128i out = select(_mm_cmpeq_epi8(c, zero), t, merged);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), out);
        }
        for (; x < x1; x++) {
            const int c = src[x];
            if (c != 0)
                dst[x] = ExtrudeCode(c, dst[x], k);
        }
    }
}

// One row of blur densities for a box of radius 1 to 3 from the column counts (padded by r on
// either side): floor(m x 255 / box) = (m x 255 x inverse) >> 20.
template <int R>
__attribute__((target_clones("avx2", "default")))
void SmallBoxRow(const int* __restrict column, uint8_t* __restrict out, int x0, int x1,
                 uint32_t inverse) {
    for (int x = x0; x < x1; x++) {
        int m = 0;
        for (int k = -R; k <= R; k++)
            m += column[x + k];
        out[x] = uint8_t((uint32_t(m) * 255u * inverse) >> 20);
    }
}

}  // namespace

Box CGlyphRenderer::Union(const Box& a, const Box& b) {
    if (a.x0 >= a.x1 || a.y0 >= a.y1)
        return b;
    if (b.x0 >= b.x1 || b.y0 >= b.y1)
        return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

void CGlyphRenderer::CastShadow(int dx, int dy) {
    if (std::max(std::abs(dx), std::abs(dy)) < 2 || m_planeBase == nullptr)
        return;
    CastShadowFrom(dx, dy, CoveredBox(Plane(0), m_width, m_height));
}

Box CGlyphRenderer::CastShadowFrom(int dx, int dy, const Box& box) {
    int n = std::max(std::abs(dx), std::abs(dy));
    m_shadowLength = n;
    const float sx = float(dx) / float(n);
    const float sy = float(dy) / float(n);
    const uint8_t* face = Plane(0);
    uint8_t* shadow = Plane(1);
    const uint32_t word = m_flags.m_word;
    Box written{0, 0, 0, 0};
    auto copy = [&](float ox, float oy, auto merge) {
        CopyPlane(face, box, shadow, m_width, m_height, ox, oy, merge);
        written = CGlyphRenderer::Union(written, Moved(box, m_width, m_height, ox, oy));
    };
    auto extrude = [&](float ox, float oy, int k) {
        ExtrudeCopy(face, box, shadow, m_width, m_height, ox, oy, k);
        written = CGlyphRenderer::Union(written, Moved(box, m_width, m_height, ox, oy));
    };

    if (word & CEffectFlags::kFaceOverEdge) {
        auto stepCode = [](int k) {
            return [k](int c, int t) { return t != 0 || c >= 64 ? k + 65 : 256 - 2 * c; };
        };
        if (word & CEffectFlags::kShadowHard) {
            copy(float(dx), float(dy), stepCode(0));
        } else {
            for (int i = 0; i < n; i++)
                copy(float(dx) - float(i) * sx, float(dy) - float(i) * sy, stepCode(n - 1 - i));
        }
    } else if (word & CEffectFlags::kShadowOutline) {
        for (int i = 0; i < n; i++) {
            int k = n - 1 - i;
            copy(0.5f + float(i) * sx, 0.5f + float(i) * sy, [k](int c, int t) {
                if (c == 64)
                    return t;
                if (t == 0)
                    return c > 64 ? c : 2 * c + 128;
                if (c > 128)
                    return t > c ? c : t;
                if (c < 64)
                    return t > 2 * c + 128 ? 2 * c + 128 : t;
                return k + 65;
            });
        }
        // the edge's coverage, moved by the whole offset
        uint8_t* light = Plane(2);
        written = CGlyphRenderer::Union(written, Moved(box, m_width, m_height, float(dx), float(dy)));
        CopyPlane(face, box, light, m_width, m_height, float(dx), float(dy), [](int c, int t) {
            if (c < 64)
                return 64 - c;
            if (c > 128)
                return (256 - c) / 2;
            return c == 64 ? t : 64;
        });
    } else if (word & CEffectFlags::kShadowCopy) {
        for (int i = 0; i <= n - 2; i++) {
            copy(float(dx) - float(i) * sx, float(dy) - float(i) * sy, [](int c, int t) {
                if (t == 0 || c == 64)
                    return c;
                if (c < 64)
                    return t < c || t > 64 ? c : t;
                return t > 64 && t > c ? c : t;
            });
        }
    } else if (word & (CEffectFlags::kShadow | CEffectFlags::kShadowForced)) {
        if (word & CEffectFlags::kShadowHard) {
            extrude(float(dx), float(dy), 1);
        } else {
            for (int i = 0; i <= n - 2; i++)
                extrude(float(dx) + 0.5f - float(i) * sx, float(dy) + 0.5f - float(i) * sy,
                        n - 1 - i);
        }
    }
    return written;
}

// ---- blur ----

void CGlyphRenderer::BlurPlane(int radius, bool shadowPresent) {
    if (!(m_flags.m_word & CEffectFlags::kBlur) || m_planeBase == nullptr || m_width <= 0 ||
        m_height <= 0)
        return;
    const int r = std::clamp(radius, 0, kMaxBlurRadius);
    const uint32_t shadowKinds =
        CEffectFlags::kShadow | CEffectFlags::kShadowCopy | CEffectFlags::kShadowOutline;
    const uint8_t* source = shadowPresent && (m_flags.m_word & shadowKinds) ? Plane(1) : Plane(0);
    BlurPlaneFrom(r, source, CoveredBox(source, m_width, m_height), true);
}

// covered may be larger than the source's non-zero bytes: the boxes outside count nothing.
Box CGlyphRenderer::BlurPlaneFrom(int r, const uint8_t* source, const Box& covered, bool clear) {
    uint8_t* blur = Plane(3);
    const int w = m_width;
    const int h = m_height;
    const int box = (2 * r + 1) * (2 * r + 1);

    // Only boxes that reach the covered part of the source count anything; every other
    // byte is 0.
    if (clear)
        std::memset(blur, 0, size_t(w) * h);
    if (covered.x0 >= covered.x1 || covered.y0 >= covered.y1)
        return {0, 0, 0, 0};
    const int x0 = std::max(covered.x0 - r, 0), x1 = std::min(covered.x1 + r, w);
    const int y0 = std::max(covered.y0 - r, 0), y1 = std::min(covered.y1 + r, h);

    // density[m] = m x 255 / box for every count a box can hold
    uint8_t density[(2 * kMaxBlurRadius + 1) * (2 * kMaxBlurRadius + 1) + 1];
    for (int m = 0; m <= box; m++)
        density[m] = uint8_t(m * 255 / box);
    // counts[r + 1 + x]: non-zero source bytes of column x within the rows of the current box;
    // the r + 1 zeros on either side let the row's running count step without tests
    std::vector<int> counts(size_t(w) + 2 * r + 2, 0);
    int* const column = counts.data() + r + 1;
    auto addRow = [&](int y, int sign) {
        const uint8_t* row = source + size_t(y) * w;
        for (int x = covered.x0; x < covered.x1; x++)
            column[x] += sign * (row[x] != 0);
    };
    for (int y = covered.y0; y <= std::min(y0 + r, covered.y1 - 1); y++)
        addRow(y, 1);
    for (int y = y0; y < y1; y++) {
        if (y > y0) {
            if (y + r < covered.y1 && y + r >= covered.y0)
                addRow(y + r, 1);
            if (y - r - 1 >= covered.y0 && y - r - 1 < covered.y1)
                addRow(y - r - 1, -1);
        }
        uint8_t* out = blur + size_t(y) * w;
        if (r >= 1 && r <= 3) {
            // small boxes: each count summed afresh and m x 255 / box as a product with
            // ceil(2^20 / box), exact for these boxes, so that the row vectorises
            const uint32_t inverse = ((1u << 20) + unsigned(box) - 1) / unsigned(box);
            if (r == 1) SmallBoxRow<1>(column, out, x0, x1, inverse);
            else if (r == 2) SmallBoxRow<2>(column, out, x0, x1, inverse);
            else SmallBoxRow<3>(column, out, x0, x1, inverse);
            continue;
        }
        int m = 0;
        for (int x = x0 - r; x <= x0 + r; x++)
            m += column[x];
        out[x0] = density[m];
        for (int x = x0 + 1; x < x1; x++) {
            m += column[x + r] - column[x - r - 1];
            out[x] = density[m];
        }
    }
    if (m_flags.m_word & CEffectFlags::kBlurHalf) {
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                blur[size_t(y) * w + x] >>= 1;
    }
    return {x0, y0, x1, y1};
}

void CGlyphRenderer::ShadeAndBlur(int dx, int dy, int blurRadius, bool shadowPresent,
                                  PlaneBox& covered) {
    if (m_planeBase == nullptr || m_width <= 0 || m_height <= 0) {
        covered = {0, 0, std::max(m_width, 0), std::max(m_height, 0)};
        return;
    }
    // DrawGlyph knows what it drew; other drawings are looked at
    const Box face = m_drawnKnown ? m_drawnBox : CoveredBox(Plane(0), m_width, m_height);
    m_drawnKnown = false;
    Box shadow{0, 0, 0, 0}, blur{0, 0, 0, 0};
    if (std::max(std::abs(dx), std::abs(dy)) >= 2)
        shadow = CastShadowFrom(dx, dy, face);
    if (m_flags.m_word & CEffectFlags::kBlur) {
        const uint32_t shadowKinds =
            CEffectFlags::kShadow | CEffectFlags::kShadowCopy | CEffectFlags::kShadowOutline;
        const bool fromShadow = shadowPresent && (m_flags.m_word & shadowKinds);
        blur = BlurPlaneFrom(std::clamp(blurRadius, 0, kMaxBlurRadius), fromShadow ? Plane(1) : Plane(0),
                             fromShadow ? shadow : face, false);
    }
    covered = CGlyphRenderer::Union(CGlyphRenderer::Union(face, shadow), blur);
}

// ---- colours ----

using namespace glyph_colour;

void CGlyphRenderer::BuildEdgeColours(uint32_t colour, uint32_t base) {
    const uint32_t word = m_flags.m_word;
    for (int i = 0; i < 64; i++) {
        if (word & CEffectFlags::kFaceOverEdge)
            m_edgeColours[i] = EdgeColour(colour, base, 63 - i, 0);
        else if (word & CEffectFlags::kEdgeRamp)
            m_edgeColours[i] = WithAlpha(colour, g_alphaCurve[127 - 2 * i]);
        else
            m_edgeColours[i] = colour;
    }
}

void CGlyphRenderer::BuildShadowColours(uint32_t colour) {
    const bool fading = m_flags.m_word & CEffectFlags::kShadowFading;
    for (int i = 0; i < 64; i++)
        m_shadowColours[i] = fading ? WithAlpha(colour, g_alphaCurve[127 - 2 * i]) : colour;
}

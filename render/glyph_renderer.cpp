// The glyph rasteriser: the grey bitmap becomes the face codes, and the native outline is
// stroked with a round brush to give the edge codes.
//
// A stamp of the brush at a 24.8 point covers the (2r + 1)^2 cells around the point's pixel.
// Cells of the brush proper carry their distance from the centre in half pixels (code b + 64);
// the cells around them get an anti-aliased rim code from their exact distance to the point,
// or the deepest inside code where a cell lies wholly within r - 1/2 pixel of it. A byte keeps
// the smallest code any stamp offers (nearest the outline wins), and face bytes are never
// touched. Lines advance in single precision by equal steps of about one pixel; quadratic
// curves by forward differences, stamping once per new pixel.
#include "render/glyph_renderer.h"

#include <immintrin.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "platform/win/user.h"

CGlyphRenderer g_glyphRenderer;

namespace {

// A glyph's data in `format`, of the size the library gave when asked first; null when it
// cannot be had.
std::unique_ptr<uint8_t[]> FetchGlyph(HDC dc, UINT code, UINT format, GLYPHMETRICS& gm,
                                      DWORD size, const MAT2& matrix) {
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[std::max<DWORD>(size, 1)]);
    if (data && size > 0 &&
        GetGlyphOutlineA(dc, code, format, &gm, size, data.get(), &matrix) == GDI_ERROR)
        data.reset();
    return data;
}

// The room kept between glyphs grows to this, and no further.
constexpr size_t kKeptGlyphRoom = 256 * 1024;
constexpr size_t kFirstGlyphRoom = 16 * 1024;

// One call that fetches the glyph into the room when it fits: the data and its size, as the
// size request and the fetch give them. Null when it does not fit or the call fails; the
// caller then asks for the size first.
const uint8_t* FetchInto(std::vector<uint8_t>& room, HDC dc, UINT code, UINT format,
                         GLYPHMETRICS& gm, const MAT2& matrix, DWORD& size) {
    if (room.empty()) {
        try {
            room.resize(kFirstGlyphRoom);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    const DWORD got = GetGlyphOutlineA(dc, code, format, &gm, DWORD(room.size()), room.data(), &matrix);
    if (got == GDI_ERROR)
        return nullptr;
    size = got;
    return room.data();
}

// After a size request: the room grown to size where it may keep that much, and the glyph
// fetched into it (or into owned, when it may not). Null when the fetch fails.
const uint8_t* FetchSized(std::vector<uint8_t>& room, std::unique_ptr<uint8_t[]>& owned, HDC dc,
                          UINT code, UINT format, GLYPHMETRICS& gm, DWORD size,
                          const MAT2& matrix) {
    if (size <= kKeptGlyphRoom && size > room.size()) {
        try {
            room.resize(size);
        } catch (const std::bad_alloc&) {
        }
    }
    if (size == 0 || size > room.size()) {
        owned = FetchGlyph(dc, code, format, gm, size, matrix);
        return owned.get();
    }
    if (GetGlyphOutlineA(dc, code, format, &gm, size, room.data(), &matrix) == GDI_ERROR)
        return nullptr;
    return room.data();
}

// The brush of a fixed radius as BuildBrush makes it, worked out in integers at compile time:
// a cell belongs to the brush when all four corners lie strictly inside the circle, and holds
// trunc(2d + 0.5) + 1 for its distance d from the centre, that is k + 1 for the largest k with
// (2k - 1)^2 <= 16 d^2.
template <int R>
struct FixedBrush {
    static constexpr int kSide = 2 * R + 1;
    uint8_t cells[kSide * kSide] = {};
    constexpr FixedBrush() {
        for (int j = 0; j < kSide; j++) {
            for (int i = 0; i < kSide; i++) {
                const int di = i < R ? R - i : i - R, dj = j < R ? R - j : j - R;
                if ((2 * di + 1) * (2 * di + 1) + (2 * dj + 1) * (2 * dj + 1) >= 4 * R * R)
                    continue;
                const int s = di * di + dj * dj;
                int k = 0;
                while ((2 * (k + 1) - 1) * (2 * (k + 1) - 1) <= 16 * s)
                    k++;
                cells[j * kSide + i] = uint8_t(k + 1);
            }
        }
    }
};

constexpr int kLanes = 8;

// Stamps minimised into the key rows, whose row 0 column 0 is the plane's pixel (-r, -r):
// for each point, the keys of its square, with brush the square's brush keys (INT_MAX where
// the brush has no cell) and the deepest code's key inner2 for lines, inner2 + 1 for curves.
// Lanes past the square lie more than r + 1/2 pixel from the point and give keys of no code.
__attribute__((target_clones("avx2", "default")))
void MinStampKeys(int32_t* __restrict keys, int stride, const CGlyphRenderer::KeyPoint* points,
                  int count, int r, const int32_t* __restrict brush, int32_t inner2) {
    for (int s = 0; s < count; s++) {
        const int fx = points[s].fx, fy = points[s].fy;
        const int px = (fx + 128) >> 8, py = (fy + 128) >> 8;
        const int sx = fx - px * 256, sy = fy - py * 256;
        const int32_t deep = inner2 + points[s].curve;
        int32_t* const key = keys + size_t(py) * stride + px;
        int32_t ox2[kLanes];
        for (int i = 0; i < kLanes; i++) {
            const int ox = (i - r) * 256 - sx;
            ox2[i] = 2 * ox * ox;
        }
        for (int j = 0; j <= 2 * r; j++) {
            const int oy = (j - r) * 256 - sy;
            const int32_t oy2 = 2 * oy * oy;
            int32_t* __restrict row = key + size_t(j) * stride;
            const int32_t* __restrict b = brush + j * kLanes;
            for (int i = 0; i < kLanes; i++)
                row[i] = std::min(row[i], std::min(b[i], std::max(ox2[i] + oy2, deep)));
        }
    }
}

// The rim code of a squared distance d2 in the rim band: 192 + (trunc(sqrt(d2)) - big) / 2.
int RimCode(int d2, int big) {
    int root = int(std::sqrt(double(d2)));
    while (int64_t(root + 1) * (root + 1) <= d2) root++;
    while (int64_t(root) * root > d2) root--;
    return 192 + (root - big) / 2;
}

// The code a key stands for (0: none). inner2 and outer2 are twice the squared radii
// (R - 128)^2 and (R + 128)^2 in 24.8.
int KeyCode(int32_t key, int r, int32_t inner2, int32_t outer2) {
    if (key < inner2)
        return key + 64;
    if (key <= inner2 + 1)
        return key - inner2 + 2 * r + 65;
    if (key >= outer2)
        return 0;
    return RimCode(key >> 1, r * 256);
}

// KeyCode of four keys in 32-bit lanes (SSE2). Rim distances stay below 2^22, where every
// integer, square and root in single precision is exact.
__m128i KeyCodes4(__m128i key, int r, int32_t inner2, int32_t outer2) {
    const __m128i brush = _mm_cmplt_epi32(key, _mm_set1_epi32(inner2));
    const __m128i deep = _mm_andnot_si128(brush, _mm_cmplt_epi32(key, _mm_set1_epi32(inner2 + 2)));
    const __m128i none = _mm_cmpgt_epi32(key, _mm_set1_epi32(outer2 - 1));
    const __m128 f = _mm_cvtepi32_ps(_mm_srai_epi32(key, 1));
    __m128i root = _mm_cvttps_epi32(_mm_sqrt_ps(f));
    const __m128 rf = _mm_cvtepi32_ps(root), one = _mm_set1_ps(1.0f);
    const __m128 up = _mm_cmple_ps(_mm_mul_ps(_mm_add_ps(rf, one), _mm_add_ps(rf, one)), f);
    const __m128 down = _mm_cmpgt_ps(_mm_mul_ps(rf, rf), f);
    root = _mm_add_epi32(_mm_sub_epi32(root, _mm_castps_si128(up)), _mm_castps_si128(down));
    const __m128i v = _mm_sub_epi32(root, _mm_set1_epi32(r * 256));
    __m128i code = _mm_add_epi32(_mm_srai_epi32(_mm_sub_epi32(v, _mm_srai_epi32(v, 31)), 1),
                                 _mm_set1_epi32(192));
    code = _mm_andnot_si128(none, code);
    const __m128i nearer =
        _mm_add_epi32(key, _mm_set1_epi32(2 * r + 65 - inner2));
    code = _mm_or_si128(_mm_and_si128(deep, nearer), _mm_andnot_si128(deep, code));
    return _mm_or_si128(_mm_and_si128(brush, _mm_add_epi32(key, _mm_set1_epi32(64))),
                        _mm_andnot_si128(brush, code));
}

// The codes of the keys of cells x0 to x1 of a row into its empty bytes, sixteen at a time
// (SSE2), the rest one by one. A block of face bytes throughout, or of keys of no code, keeps
// its bytes.
void ResolveRow(uint8_t* row, const int32_t* key, int x0, int x1, int r, int32_t inner2,
                int32_t outer2) {
    const __m128i noCode = _mm_set1_epi32(std::max(outer2, inner2 + 2));
    int x = x0;
    for (; x + 16 <= x1; x += 16) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        const __m128i empty = _mm_cmpeq_epi8(t, _mm_setzero_si128());
        if (_mm_movemask_epi8(empty) == 0)
            continue;
        __m128i k[4];
        __m128i any = _mm_setzero_si128();
        for (int q = 0; q < 4; q++) {
            k[q] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key + x + 4 * q));
            any = _mm_or_si128(any, _mm_cmplt_epi32(k[q], noCode));
        }
        if (_mm_movemask_epi8(any) == 0)
            continue;
        const __m128i codes = _mm_packus_epi16(
            _mm_packs_epi32(KeyCodes4(k[0], r, inner2, outer2), KeyCodes4(k[1], r, inner2, outer2)),
            _mm_packs_epi32(KeyCodes4(k[2], r, inner2, outer2), KeyCodes4(k[3], r, inner2, outer2)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_or_si128(t, _mm_and_si128(empty, codes)));
    }
    for (; x < x1; x++) {
        if (row[x] == 0)
            row[x] = uint8_t(KeyCode(key[x], r, inner2, outer2));
    }
}

// KeyCodes4 over eight keys (AVX2).
__attribute__((target("avx2"))) __m256i KeyCodes8(__m256i key, int r, int32_t inner2, int32_t outer2) {
    const __m256i brush = _mm256_cmpgt_epi32(_mm256_set1_epi32(inner2), key);
    const __m256i deep = _mm256_andnot_si256(brush, _mm256_cmpgt_epi32(_mm256_set1_epi32(inner2 + 2), key));
    const __m256i none = _mm256_cmpgt_epi32(key, _mm256_set1_epi32(outer2 - 1));
    const __m256 f = _mm256_cvtepi32_ps(_mm256_srai_epi32(key, 1));
    __m256i root = _mm256_cvttps_epi32(_mm256_sqrt_ps(f));
    const __m256 rf = _mm256_cvtepi32_ps(root), one = _mm256_set1_ps(1.0f);
    const __m256 up = _mm256_cmp_ps(_mm256_mul_ps(_mm256_add_ps(rf, one), _mm256_add_ps(rf, one)), f, _CMP_LE_OQ);
    const __m256 down = _mm256_cmp_ps(_mm256_mul_ps(rf, rf), f, _CMP_GT_OQ);
    root = _mm256_add_epi32(_mm256_sub_epi32(root, _mm256_castps_si256(up)), _mm256_castps_si256(down));
    const __m256i v = _mm256_sub_epi32(root, _mm256_set1_epi32(r * 256));
    __m256i code = _mm256_add_epi32(_mm256_srai_epi32(_mm256_sub_epi32(v, _mm256_srai_epi32(v, 31)), 1),
                                    _mm256_set1_epi32(192));
    code = _mm256_andnot_si256(none, code);
    code = _mm256_blendv_epi8(code, _mm256_add_epi32(key, _mm256_set1_epi32(2 * r + 65 - inner2)), deep);
    return _mm256_blendv_epi8(code, _mm256_add_epi32(key, _mm256_set1_epi32(64)), brush);
}

// ResolveRow in AVX2.
__attribute__((target("avx2")))
void ResolveRowAvx2(uint8_t* row, const int32_t* key, int x0, int x1, int r, int32_t inner2,
                    int32_t outer2) {
    const __m256i noCode = _mm256_set1_epi32(std::max(outer2, inner2 + 2));
    int x = x0;
    for (; x + 16 <= x1; x += 16) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        const __m128i empty = _mm_cmpeq_epi8(t, _mm_setzero_si128());
        if (_mm_movemask_epi8(empty) == 0)
            continue;
        const __m256i k0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(key + x));
        const __m256i k1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(key + x + 8));
        const __m256i any = _mm256_or_si256(_mm256_cmpgt_epi32(noCode, k0), _mm256_cmpgt_epi32(noCode, k1));
        if (_mm256_movemask_epi8(any) == 0)
            continue;
        const __m256i words = _mm256_permute4x64_epi64(
            _mm256_packs_epi32(KeyCodes8(k0, r, inner2, outer2), KeyCodes8(k1, r, inner2, outer2)), 0xD8);
        const __m128i codes = _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_or_si128(t, _mm_and_si128(empty, codes)));
    }
    if (x < x1)
        ResolveRow(row, key, x, x1, r, inner2, outer2);
}

}  // namespace

const uint8_t* CGlyphRenderer::FixedBrushCells(int radius) {
    static constexpr FixedBrush<1> one;
    static constexpr FixedBrush<2> two;
    static constexpr FixedBrush<3> three;
    return radius == 1 ? one.cells : radius == 2 ? two.cells : radius == 3 ? three.cells : nullptr;
}

CGlyphRenderer::~CGlyphRenderer() {
    m_freehandState[0] = 0;
    ReleaseFreehand();
}

void CGlyphRenderer::ReleaseFreehand() {
    delete[] m_freehandX;
    delete[] m_freehandY;
    m_freehandX = nullptr;
    m_freehandY = nullptr;
}

void CGlyphRenderer::DrawGlyph(UINT code, HDC dc, void* buffer, int width, int height, int x,
                               int y, int edgeWidth, GLYPHMETRICS* metrics, uint32_t flags,
                               int angle) {
    m_width = width;
    m_height = height;
    m_flags.SetFlags(flags);
    m_freehandState[0] = m_freehandState[1] = 0;
    m_glyphRefused = false;
    m_drawnKnown = false;
    ReleaseFreehand();
    if (buffer == nullptr)
        return;
    m_planeBase = static_cast<uint8_t*>(buffer);
    std::memset(buffer, 0, size_t(width) * size_t(height) * 4);

    // the brush table holds radii up to 32; a wider edge from a file is drawn at 32
    m_edgeRadius = std::clamp(edgeWidth, 0, kMaxEdgeRadius);
    m_edgeRadius256 = uint32_t(m_edgeRadius) * 256;
    m_edgeSize = 2 * m_edgeRadius + 1;

    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    const double a = angle * M_PI / 1800.0;
    m_originX = (x + int(tm.tmAscent * std::sin(a) + 0.5)) * 256;
    m_originY = (y + int(tm.tmAscent * std::cos(a) + 0.5)) * 256;

    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS gm{};
    std::unique_ptr<uint8_t[]> ownOutline, ownGrey;  // glyphs too large for the kept room
    DWORD outlineSize = 0;
    const uint8_t* outline =
        FetchInto(m_outlineRoom, dc, code, GGO_NATIVE, gm, identity, outlineSize);
    if (!outline) {
        outlineSize = GetGlyphOutlineA(dc, code, GGO_NATIVE, &gm, 0, nullptr, &identity);
        if (outlineSize > kMaxOutlineBytes) {
            m_glyphRefused = true;
            MessageBoxA(nullptr, "Error char in Fonts!", "Error", MB_OK);
            return;
        }
        outline = FetchSized(m_outlineRoom, ownOutline, dc, code, GGO_NATIVE, gm, outlineSize,
                             identity);
        if (!outline)
            return;
    }
    if (metrics)
        *metrics = gm;

    GLYPHMETRICS gg{};
    DWORD greySize = 0;
    const uint8_t* grey =
        FetchInto(m_greyRoom, dc, code, GGO_GRAY8_BITMAP, gg, identity, greySize);
    if (!grey) {
        greySize = GetGlyphOutlineA(dc, code, GGO_GRAY8_BITMAP, &gg, 0, nullptr, &identity);
        if (greySize == GDI_ERROR)
            return;
        grey = FetchSized(m_greyRoom, ownGrey, dc, code, GGO_GRAY8_BITMAP, gg, greySize,
                          identity);
        if (!grey)
            return;
    }
    // never read more rows than the library gave
    int64_t stride = (int64_t(gg.gmBlackBoxX) + 3) / 4 * 4;
    int bw = int(std::min<int64_t>(gg.gmBlackBoxX, greySize));
    int bh = stride > 0 ? int(std::min<int64_t>(gg.gmBlackBoxY, greySize / stride)) : 0;
    int gx = gg.gmptGlyphOrigin.x;
    int gy = gg.gmptGlyphOrigin.y;

    const int faceKind = m_flags.m_kinds[CEffectFlags::kLayerFace];
    const uint32_t word = m_flags.m_word;
    PlaneBox drawn{0, 0, 0, 0};
    bool known = true;
    if (faceKind == 1 || ((word & CEffectFlags::kBlur) && !(word & CEffectFlags::kEdge))) {
        PutFace(grey, bw, bh, gx, gy);
        drawn = FaceRect(bw, bh, gx, gy);
    }
    if (word & CEffectFlags::kEdge) {
        BuildBrush();
        StrokeOutline(outline, outlineSize);
        drawn = Union(drawn, m_strokeBox);
        known = m_strokeKeyed;
    }
    if (faceKind == 3) {
        PutFaceInside(grey, bw, bh, gx, gy);
        drawn = FaceRect(bw, bh, gx, gy);  // every byte outside the bitmap is cleared
        known = true;
    }
    m_drawnBox = drawn;
    m_drawnKnown = known;
}

CGlyphRenderer::PlaneBox CGlyphRenderer::FaceRect(int bw, int bh, int gx, int gy) const {
    const int64_t top = (m_originY >> 8) - int64_t(gy) + 1, left = (m_originX >> 8) + int64_t(gx);
    return {int(std::clamp<int64_t>(left, 0, m_width)), int(std::clamp<int64_t>(top, 0, m_height)),
            int(std::clamp<int64_t>(left + bw, 0, m_width)), int(std::clamp<int64_t>(top + bh, 0, m_height))};
}

void CGlyphRenderer::DrawPictureMarker(void* buffer, int width, int height, int x, int y, int w,
                                       int h, int edgeWidth, uint32_t flags) {
    m_drawnKnown = false;
    m_width = width;
    m_height = height;
    m_flags.SetFlags(flags);
    m_freehandState[0] = m_freehandState[1] = 0;
    ReleaseFreehand();
    if (buffer == nullptr)
        return;
    m_planeBase = static_cast<uint8_t*>(buffer);
    std::memset(buffer, 0, size_t(width) * size_t(height) * 4);
    m_edgeRadius = std::clamp(edgeWidth, 0, kMaxEdgeRadius);
    m_edgeRadius256 = uint32_t(m_edgeRadius) * 256;
    m_edgeSize = 2 * m_edgeRadius + 1;
    // the box must lie inside the cell, as the layout's margins make it
    if (w < 1 || h < 1 || x < 0 || y < 0 || x > width - w || y > height - h)
        return;

    // the box as a glyph: a grey bitmap of full coverage whose baseline is the box's bottom,
    // and an outline along the box's pixel edges
    const int stride = (w + 3) / 4 * 4;
    std::unique_ptr<uint8_t[]> grey(new (std::nothrow) uint8_t[size_t(stride) * size_t(h)]);
    if (!grey)
        return;
    std::memset(grey.get(), 64, size_t(stride) * size_t(h));
    m_originX = x * 256;
    m_originY = (y + h) * 256;
    const int gy = h + 1;  // the face's top row is the baseline less gy, plus 1
    const int faceKind = m_flags.m_kinds[CEffectFlags::kLayerFace];
    const uint32_t word = m_flags.m_word;
    if (faceKind == 1 || ((word & CEffectFlags::kBlur) && !(word & CEffectFlags::kEdge)))
        PutFace(grey.get(), w, h, 0, gy);
    if (word & CEffectFlags::kEdge) {
        BuildBrush();
        const int left = x * 256 - 128, right = (x + w) * 256 - 128;
        const int top = y * 256 - 128, bottom = (y + h) * 256 - 128;
        StrokeLine(left, top, right, top);
        StrokeLine(right, top, right, bottom);
        StrokeLine(right, bottom, left, bottom);
        StrokeLine(left, bottom, left, top);
    }
    if (faceKind == 3)
        PutFaceInside(grey.get(), w, h, 0, gy);
}

void CGlyphRenderer::PutFace(const uint8_t* grey, int bw, int bh, int gx, int gy) {
    const int stride = (bw + 3) / 4 * 4;
    const int top = (m_originY >> 8) - gy + 1;
    const int left = (m_originX >> 8) + gx;
    uint8_t* plane = Plane(0);
    // the columns of the bitmap that land inside the plane
    const int j0 = std::max(0, -left), j1 = std::min(bw, m_width - left);
    if (j0 >= j1)
        return;
    for (int i = 0; i < bh; i++) {
        int py = top + i;
        if (py < 0 || py >= m_height)
            continue;
        std::memcpy(plane + py * m_width + left + j0, grey + i * stride + j0, size_t(j1 - j0));
    }
}

void CGlyphRenderer::PutFaceInside(const uint8_t* grey, int bw, int bh, int gx, int gy) {
    const int stride = (bw + 3) / 4 * 4;
    const int top = (m_originY >> 8) - gy + 1;
    const int left = (m_originX >> 8) + gx;
    uint8_t* plane = Plane(0);
    for (int py = 0; py < m_height; py++) {
        for (int px = 0; px < m_width; px++) {
            uint8_t& byte = plane[py * m_width + px];
            int i = py - top;
            int j = px - left;
            if (i < 0 || i >= bh || j < 0 || j >= bw) {
                byte = 0;
                continue;
            }
            uint8_t g = grey[i * stride + j];
            if (g < 64)
                byte = g;
            else if (byte == 0)
                byte = 64;
        }
    }
}

bool CGlyphRenderer::CellOutsideBrush(int i, int j) const {
    const double r = m_edgeRadius;
    for (double cx : {i - r - 0.5, i - r + 0.5}) {
        for (double cy : {j - r - 0.5, j - r + 0.5}) {
            if (cx * cx + cy * cy >= r * r)
                return true;
        }
    }
    return false;
}

void CGlyphRenderer::BuildBrush() {
    const int r = m_edgeRadius;
    if (r == m_brushRadius)
        return;  // the brush, limits and roots of the last radius are still there
    m_brushRadius = r;
    const int side = 2 * r + 1;
    for (int j = 0; j < side; j++) {
        for (int i = 0; i < side; i++) {
            double d = std::sqrt(double((i - r) * (i - r) + (j - r) * (j - r)));
            m_brush[j * side + i] = CellOutsideBrush(i, j) ? 0 : uint8_t(int(2 * d + 0.5) + 1);
        }
    }
    // m_rimLimit[t]: below which squared distance (in 1/256 pixel) a stamp's rim offer
    // replaces the code t. The rim code 192 + (trunc(sqrt(d2)) - R) / 2 is below t exactly
    // when trunc(sqrt(d2)) is below R + 2k for k = t - 192 > 0, or below R + 2k - 1 for
    // k <= 0 (the division truncates toward zero). Nothing replaces face or edge codes, an
    // empty byte takes any offer inside the rim's outer circle.
    const int big = r * 256;
    const int outer = (big + 128) * (big + 128);
    for (int t = 0; t < 256; t++) {
        int k = t - 192;
        int s = std::max(big + 2 * k - (k <= 0 ? 1 : 0), 0);
        m_rimLimit[t] = t == 0 ? outer : t <= 128 ? 0 : std::min(s * s, outer);
    }
    // Rim cells lie between (R - 128)^2 and (R + 128)^2; within a bucket no wider than
    // 2 (R - 128) + 1 the root grows by at most one. A radius of 0 has no rim band.
    const int low = std::max(big - 128, 0);
    m_rimBase = low * low;
    m_rimShift = 0;
    while (low > 0 && (2 << m_rimShift) <= 2 * low + 1) m_rimShift++;
    const int count = std::min(((outer - m_rimBase) >> m_rimShift) + 1, kRimRoots);
    for (int k = 0; k < count; k++) {
        const int64_t v = int64_t(m_rimBase) + (int64_t(k) << m_rimShift);
        int root = int(std::sqrt(double(v)));
        while (int64_t(root + 1) * (root + 1) <= v) root++;
        while (int64_t(root) * root > v) root--;
        m_rimRoot[k] = root;
    }
}

// Stamps the brush at a 24.8 point; cells outside the plane are dropped. The walks stop at
// the first point whose own pixel lies outside the buffer.
template <bool Curve>
void CGlyphRenderer::Stamp(int fx, int fy) {
    if (m_keys) {
        KeyStamp<Curve>(fx, fy);
        return;
    }
    const int r = m_edgeRadius;
    const int side = 2 * r + 1;
    const int px = (fx + 128) >> 8;
    const int py = (fy + 128) >> 8;
    // the part of the square inside the plane
    const int i0 = std::max(0, r - px), i1 = std::min(side - 1, m_width - 1 - px + r);
    const int j0 = std::max(0, r - py), j1 = std::min(side - 1, m_height - 1 - py + r);
    // A whole square of the common small radii goes through loops of known length, which the
    // compiler unrolls: each cell then has branches of its own, and they predict well.
    if (i0 == 0 && j0 == 0 && i1 == side - 1 && j1 == side - 1) {
        switch (r) {
        case 1:
            StampCells<Curve, 1>(fx, fy, 0, 2, 0, 2);
            return;
        case 2:
            StampCells<Curve, 2>(fx, fy, 0, 4, 0, 4);
            return;
        case 3:
            StampCells<Curve, 3>(fx, fy, 0, 6, 0, 6);
            return;
        default:
            break;
        }
    }
    StampCells<Curve, 0>(fx, fy, i0, i1, j0, j1);
}

// The cells i0..i1 x j0..j1 of the square of a stamp; Radius is the edge radius when it is
// fixed (and the square whole), 0 for any radius.
template <bool Curve, int Radius>
void CGlyphRenderer::StampCells(int fx, int fy, int i0, int i1, int j0, int j1) {
    const int r = Radius ? Radius : m_edgeRadius;
    const int side = 2 * r + 1;
    const int px = (fx + 128) >> 8;
    const int py = (fy + 128) >> 8;
    if (Radius) {
        i0 = j0 = 0;
        i1 = j1 = side - 1;
    }
    // offsets stay within (r + 1) pixels, so squared distances fit in 32 bits
    const int big = r * 256;
    const int inner = (big - 128) * (big - 128);
    const unsigned deepest = unsigned(m_edgeSize + (Curve ? 65 : 64));
    int ox2[kBrushSide];
    for (int i = i0; i <= i1; i++) {
        const int ox = (px - r + i) * 256 - fx;
        ox2[i] = ox * ox;
    }
    const int* rimLimit = m_rimLimit;
    const int* rimRoot = m_rimRoot;
    const int rimBase = m_rimBase, rimShift = m_rimShift;
    uint8_t* const plane = Plane(0);
    // a fixed radius reads its brush from the table made at compile time, which BuildBrush's
    // equals, so that each unrolled cell knows whether it is a brush cell
    static constexpr FixedBrush<Radius ? Radius : 1> fixed;
#pragma GCC unroll 8
    for (int j = j0; j <= j1; j++) {
        const int cy = py - r + j;
        const int oy = cy * 256 - fy;
        const int oy2 = oy * oy;
        uint8_t* const row = plane + cy * m_width + (px - r);
        if (Radius) {
            // a row of face codes (1 to 64) throughout stays as it is: every byte less one has
            // its top two bits clear (a 0 byte wraps to 255); eight bytes read, side kept
            uint64_t bytes;
            std::memcpy(&bytes, row, 8);
            const uint64_t kept = (uint64_t{1} << (8 * side)) - 1;
            if (((bytes - 0x0101010101010101ull) & 0xC0C0C0C0C0C0C0C0ull & kept) == 0)
                continue;
        }
        const uint8_t* const brush = (Radius ? fixed.cells : m_brush) + j * side;
#pragma GCC unroll 8
        for (int i = i0; i <= i1; i++) {
            const unsigned t = row[i];
            const unsigned b = brush[i];
            const int d2 = ox2[i] + oy2;
            if (b == 0 && d2 > inner) {
                // the rim band or beyond: only an empty byte or a deeper rim code can take
                // the offer, which is the one case that needs the distance itself
                if (d2 < rimLimit[t]) {
                    int root = rimRoot[unsigned(d2 - rimBase) >> rimShift];
                    root += (root + 1) * (root + 1) <= d2;
                    row[i] = uint8_t(192 + (root - big) / 2);
                }
                continue;
            }
            // brush cells offer b + 64 (lines replace only codes deeper than the next step
            // of the brush), other cells within r - 1/2 the deepest code; t - 1 as unsigned
            // puts an empty byte above every offer and face codes below all of them
            const unsigned offer = b != 0 ? b + 64 : deepest;
            const unsigned limit = b != 0 ? b + (Curve ? 64 : 65) : deepest;
            row[i] = uint8_t(t - 1u >= limit ? offer : t);
        }
    }
}

void CGlyphRenderer::StrokeLine(int x0, int y0, int x1, int y1) {
    m_x0 = x0;
    m_y0 = y0;
    m_x1 = x1;
    m_y1 = y1;
    const int n = (std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 128) >> 8;
    if (n == 0)
        return;
    const float sx = float(x1 - x0) / float(n);
    const float sy = float(y1 - y0) / float(n);
    float fx = float(x0) + 0.5f;
    float fy = float(y0) + 0.5f;
    for (int i = 0; i < n; i++) {
        fx += sx;
        fy += sy;
        int ix = int(fx);
        int iy = int(fy);
        int px = (ix + 128) >> 8;
        int py = (iy + 128) >> 8;
        if (px < 0 || px >= m_width || py < 0 || py >= m_height)
            return;
        Stamp<false>(ix, iy);
    }
}

uint32_t CGlyphRenderer::CurveStepCount() const {
    const int mx = ((m_x0 + m_x2 + 1) / 2 + m_x1 + 1) / 2;
    const int my = ((m_y0 + m_y2 + 1) / 2 + m_y1 + 1) / 2;
    // the two truncated distances (24.8), both roots at once
    const double ax = m_x0 - mx, ay = m_y0 - my, bx = m_x2 - mx, by = m_y2 - my;
    alignas(16) double roots[2];
    _mm_store_pd(roots, _mm_sqrt_pd(_mm_set_pd(bx * bx + by * by, ax * ax + ay * ay)));
    const int length = int(roots[0]) + int(roots[1]);
    const int n = 3 * ((length + 128) >> 8) / 2;
    return uint32_t(std::max(n, 1));
}

void CGlyphRenderer::StrokeCurve(int x0, int y0, int x1, int y1, int x2, int y2) {
    m_x0 = x0;
    m_y0 = y0;
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    m_stepCount = CurveStepCount();
    const float n = float(m_stepCount);
    const float ax = float(x0 - 2 * x1 + x2);
    const float ay = float(y0 - 2 * y1 + y2);
    float d1x = 2.0f * float(x1 - x0) / n + ax / (n * n);
    float d1y = 2.0f * float(y1 - y0) / n + ay / (n * n);
    const float d2x = 2.0f * ax / (n * n);
    const float d2y = 2.0f * ay / (n * n);
    float fx = float(x0) + 0.5f;
    float fy = float(y0) + 0.5f;
    int lastX = (int(fx) + 128) >> 8;
    int lastY = (int(fy) + 128) >> 8;
    for (uint32_t i = 0; i < m_stepCount; i++) {
        fx += d1x;
        fy += d1y;
        d1x += d2x;
        d1y += d2y;
        int ix = int(fx);
        int iy = int(fy);
        int px = (ix + 128) >> 8;
        int py = (iy + 128) >> 8;
        if (px == lastX && py == lastY)
            continue;
        if (px < 0 || px >= m_width || py < 0 || py >= m_height)
            return;
        lastX = px;
        lastY = py;
        Stamp<true>(ix, iy);
    }
}

template <bool Curve>
void CGlyphRenderer::KeyStamp(int fx, int fy) {
    m_keyPoints[m_keyPointCount++] = {fx, fy, Curve ? 1 : 0};
    if (m_keyPointCount == kKeyBatch)
        FlushKeyStamps();
}

void CGlyphRenderer::FlushKeyStamps() {
    if (m_avx2) {
        switch (m_edgeRadius) {
        case 0: FlushKeyStampsAvx2<0>(); return;
        case 1: FlushKeyStampsAvx2<1>(); return;
        case 2: FlushKeyStampsAvx2<2>(); return;
        default: break;
        }
    }
    const int r = m_edgeRadius;
    for (int s = 0; s < m_keyPointCount; s++) {
        const int px = (m_keyPoints[s].fx + 128) >> 8, py = (m_keyPoints[s].fy + 128) >> 8;
        FillKeyRows(py, py + 2 * r + 1);
        m_keyX0 = std::min(m_keyX0, px);
        m_keyX1 = std::max(m_keyX1, px);
        m_keyY0 = std::min(m_keyY0, py);
        m_keyY1 = std::max(m_keyY1, py);
    }
    const int inner = (r * 256 - 128) * (r * 256 - 128);
    MinStampKeys(m_keys, m_keyStride, m_keyPoints, m_keyPointCount, r, m_brushKeys, 2 * inner);
    m_keyPointCount = 0;
}

// FlushKeyStamps in AVX2 for a radius of R, each stamp's rows in one pass.
template <int R>
void CGlyphRenderer::FlushKeyStampsAvx2() {
    const int32_t inner2 = 2 * (R * 256 - 128) * (R * 256 - 128);
    const __m256i offsets = _mm256_slli_epi32(
        _mm256_sub_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(R)), 8);
    __m256i brush[2 * R + 1];
    for (int j = 0; j <= 2 * R; j++)
        brush[j] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(m_brushKeys + j * kKeyLanes));
    for (int s = 0; s < m_keyPointCount; s++) {
        const int fx = m_keyPoints[s].fx, fy = m_keyPoints[s].fy;
        const int px = (fx + 128) >> 8, py = (fy + 128) >> 8;
        if (py < m_keyRowsTop || py + 2 * R + 1 > m_keyRowsBottom)
            FillKeyRows(py, py + 2 * R + 1);
        m_keyX0 = std::min(m_keyX0, px);
        m_keyX1 = std::max(m_keyX1, px);
        m_keyY0 = std::min(m_keyY0, py);
        m_keyY1 = std::max(m_keyY1, py);
        const int sy = fy - py * 256;
        const __m256i ox = _mm256_sub_epi32(offsets, _mm256_set1_epi32(fx - px * 256));
        const __m256i ox2 = _mm256_slli_epi32(_mm256_mullo_epi32(ox, ox), 1);
        const __m256i deep = _mm256_set1_epi32(inner2 + m_keyPoints[s].curve);
        int32_t* key = m_keys + size_t(py) * m_keyStride + px;
        for (int j = 0; j <= 2 * R; j++, key += m_keyStride) {
            const int oy = (j - R) * 256 - sy;
            const __m256i k = _mm256_min_epi32(
                brush[j], _mm256_max_epi32(_mm256_add_epi32(ox2, _mm256_set1_epi32(2 * oy * oy)), deep));
            __m256i* row = reinterpret_cast<__m256i*>(key);
            _mm256_storeu_si256(row, _mm256_min_epi32(_mm256_loadu_si256(row), k));
        }
    }
    m_keyPointCount = 0;
}

// Fills the key rows from top to bottom (exclusive) not filled yet: the filled rows stay one
// band from the highest stamp's to the lowest's.
void CGlyphRenderer::FillKeyRows(int from, int to) {
    if (from >= m_keyRowsTop && to <= m_keyRowsBottom)
        return;
    auto fill = [&](int a, int b) {
        if (a < b)
            std::fill(m_keys + size_t(a) * m_keyStride, m_keys + size_t(b) * m_keyStride, INT_MAX);
    };
    const bool any = m_keyRowsTop < m_keyRowsBottom;
    const int top = any ? std::min(m_keyRowsTop, from) : from;
    const int bottom = any ? std::max(m_keyRowsBottom, to) : to;
    if (any) {
        fill(top, m_keyRowsTop);
        fill(m_keyRowsBottom, bottom);
    } else {
        fill(top, bottom);
    }
    m_keyRowsTop = top;
    m_keyRowsBottom = bottom;
}

bool CGlyphRenderer::BeginKeyedStamps() {
    const int r = m_edgeRadius;
    if (m_plainSteps || r > kKeyedRadius || m_width <= 0 || m_height <= 0 || !m_planeBase)
        return false;
    // codes the stamps would have to merge with (edge codes already there) take the plain way
    const size_t n = size_t(m_width) * m_height;
    const uint8_t* plane = Plane(0);
    size_t i = 0;
    __m128i high = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16)
        high = _mm_max_epu8(high, _mm_loadu_si128(reinterpret_cast<const __m128i*>(plane + i)));
    alignas(16) uint8_t lanes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), high);
    uint8_t most = *std::max_element(lanes, lanes + 16);
    for (; i < n; i++) most = std::max(most, plane[i]);
    if (most > 64)
        return false;
    const int side = 2 * r + 1;
    for (int j = 0; j < side; j++)
        for (int k = 0; k < kKeyLanes; k++)
            m_brushKeys[j * kKeyLanes + k] = k < side && m_brush[j * side + k] ? m_brush[j * side + k] : INT_MAX;
    m_keyStride = m_width + 2 * r + kKeyLanes;
    // rows are filled as the stamps first reach them (KeyStamp)
    const size_t keys = size_t(m_keyStride) * (m_height + 2 * r);
    if (m_keyRows.size() < keys)
        m_keyRows.resize(keys);
    m_keys = m_keyRows.data();
    m_keyRowsTop = m_keyRowsBottom = 0;
    m_keyPointCount = 0;
    m_keyX0 = m_keyY0 = INT_MAX;
    m_keyX1 = m_keyY1 = INT_MIN;
    return true;
}

CGlyphRenderer::PlaneBox CGlyphRenderer::EndKeyedStamps() {
    FlushKeyStamps();
    const int32_t* keys = m_keys;
    m_keys = nullptr;
    if (m_keyX0 > m_keyX1)
        return {0, 0, 0, 0};
    const int r = m_edgeRadius, big = r * 256;
    const int32_t inner2 = 2 * (big - 128) * (big - 128), outer2 = 2 * (big + 128) * (big + 128);
    int x0 = std::max(m_keyX0 - r, 0), x1 = std::min(m_keyX1 + r + 1, m_width);
    // whole blocks of sixteen where the plane has the room: the cells added hold keys of no
    // code (the key rows reach r + 8 cells past the plane's right edge)
    const int span = (x1 - x0 + 15) / 16 * 16;
    if (span <= m_width) {
        x1 = x0 + span;
        if (x1 > m_width) {
            x0 -= x1 - m_width;
            x1 = m_width;
        }
    }
    const int y0 = std::max(m_keyY0 - r, 0), y1 = std::min(m_keyY1 + r + 1, m_height);
    for (int y = y0; y < y1; y++) {
        uint8_t* row = Plane(0) + size_t(y) * m_width;
        const int32_t* key = keys + size_t(y + r) * m_keyStride + r;
        (m_avx2 ? ResolveRowAvx2 : ResolveRow)(row, key, x0, x1, r, inner2, outer2);
    }
    return {x0, y0, x1, y1};
}

void CGlyphRenderer::StrokeOutline(const uint8_t* outline, uint32_t size) {
    m_strokeKeyed = BeginKeyedStamps();
    WalkOutline(outline, size);
    m_strokeBox = m_strokeKeyed ? EndKeyedStamps() : PlaneBox{0, 0, 0, 0};
}

void CGlyphRenderer::WalkOutline(const uint8_t* outline, uint32_t size) {
    auto toX = [this](const FIXED& f) {
        return m_originX + 256 * f.value + ((int(f.fract) + 128) >> 8);
    };
    auto toY = [this](const FIXED& f) {
        return m_originY - 256 * f.value - ((int(f.fract) + 128) >> 8);
    };
    uint32_t offset = 0;
    while (size - offset >= sizeof(TTPOLYGONHEADER)) {
        TTPOLYGONHEADER header;
        std::memcpy(&header, outline + offset, sizeof header);
        // a polygon that claims more than the outline holds ends the walk
        if (header.cb < sizeof header || header.cb > size - offset)
            return;
        const uint32_t end = offset + header.cb;
        if (header.dwType == TT_POLYGON_TYPE) {
            const int startX = toX(header.pfxStart.x);
            const int startY = toY(header.pfxStart.y);
            int cx = startX;
            int cy = startY;
            uint32_t at = offset + sizeof header;
            while (end - at >= 4) {
                WORD type, count;
                std::memcpy(&type, outline + at, 2);
                std::memcpy(&count, outline + at + 2, 2);
                at += 4;
                if (uint32_t(count) * sizeof(POINTFX) > end - at)
                    return;
                auto point = [&](int k, int& px, int& py) {
                    POINTFX p;
                    std::memcpy(&p, outline + at + k * sizeof(POINTFX), sizeof p);
                    px = toX(p.x);
                    py = toY(p.y);
                };
                if (type == TT_PRIM_LINE) {
                    for (int k = 0; k < count; k++) {
                        int px, py;
                        point(k, px, py);
                        StrokeLine(cx, cy, px, py);
                        cx = px;
                        cy = py;
                    }
                } else if (type == TT_PRIM_QSPLINE) {
                    // every point but the last is a control point; segments end midway
                    // between two controls, the last at the last point
                    for (int k = 0; k + 1 < count; k++) {
                        int qx, qy, nx, ny;
                        point(k, qx, qy);
                        point(k + 1, nx, ny);
                        if (k + 2 < count) {
                            nx = (qx + nx) / 2;
                            ny = (qy + ny) / 2;
                        }
                        StrokeCurve(cx, cy, qx, qy, nx, ny);
                        cx = nx;
                        cy = ny;
                    }
                }
                at += uint32_t(count) * sizeof(POINTFX);
            }
            StrokeCurve(cx, cy, cx, cy, startX, startY);
        }
        offset = end;
    }
}

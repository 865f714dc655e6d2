// Rendering a unit into its pieces: one ARGB image per character of a text unit, one for a
// symbol or a drawing. For each piece the glyph renderer fills four coverage planes (face and
// edge codes, shadow codes, the extruded edge's light plane, blur densities); ComposePiece
// colours them from the unit's fill patterns in the order its face, edge, shadow and blur
// kinds ask for; SmoothPiece then softens the result vertically. A karaoke unit makes every
// piece twice, in its normal and its sung colours, and merges each set into one line image.
#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/gdi.h"
#include "render/frame_canvas.h"
#include "render/glyph_renderer.h"
#include "render/image_util.h"
#include "render/picture_cache.h"
#include "render/raster_surface.h"
#include "render/render_limits.h"
#include "render/symbol_font_table.h"

namespace {

// A cell larger than this is refused (a damaged unit): no glyph buffer is made for it.
constexpr int kMaxCellSide = 4096;
constexpr const char kClockDigits[] = "0123456789:";
constexpr int kClockChars = 8;

// The text without carriage returns and line feeds.
void StripText(const char* text, char* out) {
    int n = 0;
    for (int i = 0; i < kUnitTextSize - 1 && text[i]; ++i)
        if (text[i] != '\r' && text[i] != '\n') out[n++] = text[i];
    out[n] = 0;
}

// The character at p: a double-byte GBK code or one byte; its length in bytes.
UINT CharAt(const unsigned char* p, int& length) {
    if (p[0] >= 0x80 && p[1]) {
        length = 2;
        return (UINT{p[0]} << 8) | p[1];
    }
    length = 1;
    return p[0];
}

uint32_t WithAlpha(uint32_t colour, int alpha) {
    return (colour & 0xFFFFFF) | (static_cast<uint32_t>(alpha & 0xFF) << 24);
}

// Scratch that a scaled piece is rendered into when the frame canvas cannot take it.
std::vector<uint32_t>& ScaledScratch() {
    static std::vector<uint32_t> scratch;
    return scratch;
}

// The glyph device context, or a private one while no title window made it.
class GlyphDC {
public:
    GlyphDC() : m_own(g_glyphDC ? nullptr : CreateCompatibleDC(nullptr)) {}
    ~GlyphDC() {
        if (m_own) DeleteDC(m_own);
    }
    HDC get() const { return m_own ? m_own : g_glyphDC; }

private:
    HDC m_own;
};

// The two drawing fonts of a text unit: A for double-byte characters, B for single bytes.
struct UnitFonts {
    explicit UnitFonts(const CTitleUnit& u) {
        const int italic = (u.m_italic & 0xFF) ? 1 : 0;
        a = CreateFontA(u.m_charHeight, u.m_charWidth, -10 * u.m_angle, 0, 400, italic, 0, 0,
                        u.m_charsetChinese, 0, 0, 0, 2, u.m_faceChinese);
        b = CreateFontA(u.m_charHeight, u.m_charWidth, -10 * u.m_angle, 0, 400, italic, 0, 0,
                        u.m_charsetWestern, 0, 0, 0, u.m_pitchWestern, u.m_faceWestern);
    }
    ~UnitFonts() {
        if (a) DeleteObject(a);
        if (b) DeleteObject(b);
    }
    HFONT a = nullptr, b = nullptr;
};

// Rasterises a drawing unit into its glyph buffer with the pen at (penX, penY).
void DrawUnitShape(CTitleUnit& u, int penX, int penY) {
    const bool freehand = u.m_kind <= UK_FREEHAND_LAST;
    // the round clock and the corner logo are drawn as the station logo
    const int code =
        (u.m_kind == UK_ROUND_CLOCK || u.m_kind == UK_CORNER_LOGO) ? UK_STATION_LOGO : u.m_kind;
    // the widths the glyph cell was made for
    const int edge = std::clamp(u.m_edgeWidth, 0, kUnitMaxDrawnEdge);
    const int pen = std::clamp(u.m_penWidth, 0, kUnitMaxDrawnPen);
    g_glyphRenderer.DrawShape(code, u.m_glyphBuffer, u.m_cellWidth, u.m_cellHeight, edge, pen,
                              u.m_effectFlags, freehand ? u.m_freehandX : u.m_pointX,
                              freehand ? u.m_freehandY : u.m_pointY, u.m_radius, u.m_vertexCount,
                              u.m_startAngle, u.m_innerRadius, u.m_pointCount, penX, penY);
}

// Empty planes, for a symbol that names no character or no font: it keeps one empty piece.
void ClearSymbolPlanes(CTitleUnit& u, HDC dc) {
    g_glyphRenderer.DrawGlyph(0, dc, nullptr, u.m_cellWidth, u.m_cellHeight, 0, 0, u.m_edgeWidth,
                              nullptr, u.m_effectFlags, 0);
    std::memset(u.m_glyphBuffer, 0, static_cast<size_t>(u.m_cellWidth) * u.m_cellHeight * 4);
    g_glyphRenderer.m_planeBase = u.m_glyphBuffer;
}

// Rasterises a symbol unit's one character. The code and the font index are the second and
// third bytes of the unit's own text, read before line breaks are stripped: fonts 10 and 13
// are the bytes of a line feed and a carriage return. The font is measured at half the
// character width and made again so that the black box fills the character box.
void DrawSymbol(CTitleUnit& u, HDC dc) {
    const unsigned char* text = reinterpret_cast<const unsigned char*>(u.m_text);
    const UINT code = text[1];
    CSymbolFontTable table;
    if (code == 0 || !table.SelectFont(text[2], u.m_charHeight, u.m_charWidth / 2)) {
        ClearSymbolPlanes(u, dc);
        return;
    }
    static const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS gm = {};
    HGDIOBJ old = SelectObject(dc, table.GetFont());
    const int bw = GetGlyphOutlineA(dc, code, GGO_NATIVE, &gm, 0, nullptr, &identity) == GDI_ERROR
                       ? 0
                       : static_cast<int>(gm.gmBlackBoxX);
    SelectObject(dc, old);  // the table deletes this font when it makes the next
    int width = (2 * u.m_charWidth - bw) / 2 - bw / 10;
    if (width <= 0) width = 4;
    table.SelectFont(text[2], u.m_charHeight - 2, width);
    old = SelectObject(dc, table.GetFont());
    // the symbol font stands upright (escapement 0), so its origin is placed unturned
    g_glyphRenderer.DrawGlyph(code, dc, u.m_glyphBuffer, u.m_cellWidth, u.m_cellHeight,
                              u.m_glyphOriginX, u.m_glyphOriginY, u.m_edgeWidth, &gm,
                              u.m_effectFlags, 0);
    SelectObject(dc, old);
}

bool CellFits(const CTitleUnit& u) {
    return u.m_cellWidth >= 1 && u.m_cellHeight >= 1 && u.m_cellWidth <= kMaxCellSide &&
           u.m_cellHeight <= kMaxCellSide;
}

// Drops the unit's pieces before they are made again, keeping the rectangle they are made for;
// false when the cell is too large to draw.
bool DropPieces(CTitleUnit& u) {
    u.m_originOffsetX = u.m_originX - u.m_rect.left;
    u.m_originOffsetY = u.m_originY - u.m_rect.top;
    u.m_savedRect = u.m_rect;
    for (int i = 0; i < kUnitMaxPieces; ++i) {
        delete[] u.m_pieceImage[i];
        u.m_pieceImage[i] = nullptr;
    }
    u.m_pieceCount = 0;
    return CellFits(u);
}

// Gives the unit its glyph planes (one cell of four bytes a pixel, held in planes) and its
// fill patterns; false when there is no room for the planes.
bool UsePlanes(CTitleUnit& u, std::vector<uint32_t>& planes) {
    try {
        planes.assign(static_cast<size_t>(u.m_cellWidth) * u.m_cellHeight, 0u);
    } catch (const std::bad_alloc&) {
        return false;
    }
    u.m_glyphBuffer = reinterpret_cast<uint8_t*>(planes.data());
    u.m_glyphBufWidth = u.m_cellWidth;
    u.m_glyphBufHeight = u.m_cellHeight;
    u.BuildFillPatterns();
    return true;
}

void ReleasePlanes(CTitleUnit& u) {
    u.FreeFillPatterns();
    u.m_glyphBuffer = nullptr;
    u.m_currentImage = nullptr;
}

// What the piece being made is known to cover, while FinishPiece or RenderPieceScaled makes
// it: the planes' non-zero bytes lie within planes, and the composed image's non-zero pixels
// within composed when that is set. The composer and the smoothing then need not look.
struct PieceCover {
    int width, height;
    bool planesKnown;
    CGlyphRenderer::PlaneBox planes;
    bool composedKnown = false;
    CGlyphRenderer::PlaneBox composed{};
};
PieceCover* g_pieceCover = nullptr;

class PieceCoverScope {
public:
    explicit PieceCoverScope(PieceCover& cover) { g_pieceCover = &cover; }
    ~PieceCoverScope() { g_pieceCover = nullptr; }
    PieceCoverScope(const PieceCoverScope&) = delete;
    PieceCoverScope& operator=(const PieceCoverScope&) = delete;
};

// The drawings leave planes 1 to 3 empty.
PieceCover ShadeAndBlur(const CTitleUnit& u) {
    PieceCover cover{u.m_cellWidth, u.m_cellHeight, !g_glyphRenderer.m_plainSteps, {}};
    const bool shadowPresent = u.m_shadowX != 0 || u.m_shadowY != 0;
    if (g_glyphRenderer.m_plainSteps) {
        g_glyphRenderer.CastShadow(u.m_shadowX, u.m_shadowY);
        g_glyphRenderer.BlurPlane(u.m_blurAmount, shadowPresent);
        return cover;
    }
    g_glyphRenderer.ShadeAndBlur(u.m_shadowX, u.m_shadowY, u.m_blurAmount, shadowPresent,
                                 cover.planes);
    return cover;
}

// A picture unit: a text unit whose text is the marker byte 0x14 (a clock's text is always
// the time).
bool IsPictureUnit(const CTitleUnit& u, const char* strippedText) {
    return u.m_kind != UK_DIGITAL_CLOCK && static_cast<unsigned char>(strippedText[0]) == 0x14;
}

// The picture unit's one character: its laid-out box, fully covered, at the glyph origin.
void DrawPictureMarker(CTitleUnit& u) {
    g_glyphRenderer.DrawPictureMarker(u.m_glyphBuffer, u.m_cellWidth, u.m_cellHeight,
                                      u.m_glyphOriginX, u.m_glyphOriginY, u.m_charWidth,
                                      u.m_charHeight, u.m_edgeWidth, u.m_effectFlags);
}

// Rasterises one character of a text unit in the font its byte length calls for.
GLYPHMETRICS DrawChar(CTitleUnit& u, HDC dc, const UnitFonts& fonts, UINT code, int length) {
    HGDIOBJ old = SelectObject(dc, length == 2 ? fonts.a : fonts.b);
    GLYPHMETRICS gm = {};
    g_glyphRenderer.DrawGlyph(code, dc, u.m_glyphBuffer, u.m_cellWidth, u.m_cellHeight,
                              u.m_glyphOriginX, u.m_glyphOriginY, u.m_edgeWidth, &gm,
                              u.m_effectFlags, -10 * u.m_angle);
    SelectObject(dc, old);
    return gm;
}

// Shadow, blur and colouring of the planes just rasterised into the next piece, at the pen;
// with the extra layer set, into its sung copy as well.
void FinishPiece(CTitleUnit& u, int penX, int penY, bool extra, bool smooth, bool seeThrough) {
    PieceCover cover = ShadeAndBlur(u);
    PieceCoverScope scope(cover);
    const int cw = u.m_cellWidth, ch = u.m_cellHeight;
    const int slot = u.m_pieceCount;
    for (int set = 0; set <= (extra ? 1 : 0); ++set) {
        // a piece without room for its image stays empty (the blits skip it)
        uint32_t* image = new (std::nothrow) uint32_t[static_cast<size_t>(cw) * ch];
        u.m_pieceImage[slot + set * kKaraokePieceOffset] = image;
        u.m_currentImage = image;
        if (!image) continue;
        u.ComposePiece(penX, penY, set * 5);
        if (smooth) u.SmoothPiece(penY);
        if (seeThrough) u.MarkSeeThrough();
    }
    for (int set = 0; set <= (extra ? 1 : 0); ++set) {
        const int s = slot + set * kKaraokePieceOffset;
        u.m_pieceX[s] = penX - u.m_rect.left;
        u.m_pieceY[s] = penY - u.m_rect.top;
        u.m_pieceWidth[s] = cw;
        u.m_pieceHeight[s] = ch;
    }
    ++u.m_pieceCount;
}

// True when every fill layer the pieces are coloured from is one colour throughout, so that a
// piece does not depend on where its character stands.
bool FlatLayers(const CTitleUnit& u, bool extra) {
    auto flat = [](const UnitPattern& p) { return !p.pixels || p.width < 1 || p.height < 1 || p.flat; };
    for (int k = 0; k < 4; ++k)
        if (!flat(u.m_patterns[k]) || (extra && !flat(u.m_patterns[5 + k]))) return false;
    return true;
}

// The next piece as a copy of piece `from` (and its sung twin), at the pen; false when there
// is no room for the copy, which leaves the unit as it was.
bool CopyPiece(CTitleUnit& u, int from, int penX, int penY, bool extra) {
    const int slot = u.m_pieceCount;
    const size_t n = static_cast<size_t>(u.m_pieceWidth[from]) * u.m_pieceHeight[from];
    uint32_t* images[2] = {};
    for (int set = 0; set <= (extra ? 1 : 0); ++set) {
        const uint32_t* source = u.m_pieceImage[from + set * kKaraokePieceOffset];
        images[set] = source ? new (std::nothrow) uint32_t[n] : nullptr;
        if (!images[set]) {
            delete[] images[0];
            return false;
        }
        std::memcpy(images[set], source, n * 4);
    }
    for (int set = 0; set <= (extra ? 1 : 0); ++set) {
        const int s = slot + set * kKaraokePieceOffset;
        u.m_pieceImage[s] = images[set];
        u.m_pieceX[s] = penX - u.m_rect.left;
        u.m_pieceY[s] = penY - u.m_rect.top;
        u.m_pieceWidth[s] = u.m_pieceWidth[from + set * kKaraokePieceOffset];
        u.m_pieceHeight[s] = u.m_pieceHeight[from + set * kKaraokePieceOffset];
    }
    u.m_currentImage = images[extra ? 1 : 0];
    ++u.m_pieceCount;
    return true;
}

// Widens the span [x0, x1) to a multiple of eight pixels where [0, limit) has the room, so
// that a vectorised row has no remainder to take one pixel at a time. The pixels added lie
// outside what is covered, where the row functions give what is there already.
void WidenToEights(int& x0, int& x1, int limit) {
    const int n = (x1 - x0 + 7) / 8 * 8;
    if (n > limit) return;
    x1 = x0 + n;
    if (x1 > limit) {
        x0 -= x1 - limit;
        x1 = limit;
    }
}

// The box (ends exclusive) of the pixels that any of the four planes of a w x h glyph buffer
// covers; empty (x0 >= x1) when none does.
void CoveredPlanes(const uint8_t* planes, int w, int h, int& x0, int& x1, int& y0, int& y1) {
    const size_t n = static_cast<size_t>(w) * h;
    x0 = w, x1 = 0, y0 = h, y1 = 0;
    // bytes of the four planes ORed, eight at a time where the row has them
    auto chunk = [&](const uint8_t* p) {
        uint64_t q[4];
        for (int k = 0; k < 4; ++k) std::memcpy(&q[k], p + k * n, 8);
        return q[0] | q[1] | q[2] | q[3];
    };
    auto covered = [&](const uint8_t* p) { return (p[0] | p[n] | p[2 * n] | p[3 * n]) != 0; };
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = planes + static_cast<size_t>(y) * w;
        int first = 0;
        while (first + 8 <= w && chunk(row + first) == 0) first += 8;
        while (first < w && !covered(row + first)) ++first;
        if (first == w) continue;
        int last = w;
        while (last - 8 > first && chunk(row + last - 8) == 0) last -= 8;
        while (!covered(row + last - 1)) --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = y + 1;
    }
}

// One row of the vertical smoothing: each pixel the weighted average of itself (7) and the
// pixels above and below it (4 each), colours weighted by alpha + 1. A pixel equal to both
// neighbours comes out as it was, and so does the colour of three pixels of one colour, so
// every pixel takes the same formula, without branches, which lets the loop vectorise.
// The quotients: num < 2^20 and total < 2^12, so the float estimate is off by at most one
// and one step each way makes it the truncated quotient.
__attribute__((target_clones("avx2", "default")))
void SmoothRow(const uint32_t* up, const uint32_t* mid, const uint32_t* down, uint32_t* out,
               int n) {
    for (int x = 0; x < n; ++x) {
        const int32_t u = static_cast<int32_t>(up[x]), m = static_cast<int32_t>(mid[x]),
                      d = static_cast<int32_t>(down[x]);
        const int32_t au = (u >> 24) & 255, am = (m >> 24) & 255, ad = (d >> 24) & 255;
        const int32_t alpha = (7 * am + 4 * (au + ad)) / 15;
        const int32_t wu = 4 * (au + 1), wm = 7 * (am + 1), wd = 4 * (ad + 1);
        const int32_t total = wu + wm + wd;
        const float inverse = 1.0f / static_cast<float>(total);
        auto channel = [&](int shift) {
            const int32_t num = ((u >> shift) & 255) * wu + ((m >> shift) & 255) * wm +
                                ((d >> shift) & 255) * wd;
            int32_t q = static_cast<int32_t>(static_cast<float>(num) * inverse);
            q -= q * total > num ? 1 : 0;
            q += (q + 1) * total <= num ? 1 : 0;
            return q;
        };
        out[x] = static_cast<uint32_t>(alpha << 24 | channel(16) << 16 | channel(8) << 8 |
                                       channel(0));
    }
}

// The alpha of SmoothRow for eight pixels whose three rows share one colour: the weighted
// average of one colour is that colour, so only the alpha is computed. x / 15 for x < 3826
// is (x * 34953) >> 19.
void SmoothAlphaOnly(const uint32_t* up, const uint32_t* mid, const uint32_t* down,
                     uint32_t* out) {
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    for (int q = 0; q < 8; q += 4) {
        const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mid + q));
        const __m128i au = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(up + q)), 24);
        const __m128i am = _mm_srli_epi32(m, 24);
        const __m128i ad = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(down + q)), 24);
        const __m128i sum = _mm_add_epi32(_mm_sub_epi32(_mm_slli_epi32(am, 3), am),
                                          _mm_slli_epi32(_mm_add_epi32(au, ad), 2));
        const __m128i alpha = _mm_srli_epi32(_mm_mulhi_epu16(sum, _mm_set1_epi16(-30583)), 3);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + q),
                         _mm_or_si128(_mm_slli_epi32(alpha, 24), _mm_and_si128(m, colour)));
    }
}

// SmoothRow over the runs of eight pixels that differ from a neighbour above or below: a
// pixel equal to both comes out as it was, and out holds mid already. Eight whose rows
// differ in alpha only take SmoothAlphaOnly.
void SmoothRowRuns(const uint32_t* up, const uint32_t* mid, const uint32_t* down, uint32_t* out,
                   int n) {
    enum Group { kSame, kAlphaOnly, kMixed };
    auto group = [&](int x) {
        const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
        __m128i eq = _mm_set1_epi32(-1), eqColour = eq;
        for (int q = 0; q < 8; q += 4) {
            const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mid + x + q));
            const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(up + x + q));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(down + x + q));
            eq = _mm_and_si128(eq, _mm_and_si128(_mm_cmpeq_epi32(m, u), _mm_cmpeq_epi32(m, d)));
            const __m128i mc = _mm_and_si128(m, colour);
            eqColour = _mm_and_si128(eqColour, _mm_and_si128(_mm_cmpeq_epi32(mc, _mm_and_si128(u, colour)),
                                                             _mm_cmpeq_epi32(mc, _mm_and_si128(d, colour))));
        }
        if (_mm_movemask_epi8(eq) == 0xFFFF) return kSame;
        return _mm_movemask_epi8(eqColour) == 0xFFFF ? kAlphaOnly : kMixed;
    };
    int x = 0;
    while (x + 8 <= n) {
        const Group g = group(x);
        if (g == kSame) {
            x += 8;
            continue;
        }
        if (g == kAlphaOnly) {
            SmoothAlphaOnly(up + x, mid + x, down + x, out + x);
            x += 8;
            continue;
        }
        int end = x + 8;
        while (end + 8 <= n && group(end) == kMixed) end += 8;
        SmoothRow(up + x, mid + x, down + x, out + x, end - x);
        x = end;
    }
    if (x < n) SmoothRow(up + x, mid + x, down + x, out + x, n - x);
}

// SmoothRowRuns in AVX2, eight pixels a step.
__attribute__((target("avx2")))
void SmoothRowRunsAvx2(const uint32_t* up, const uint32_t* mid, const uint32_t* down,
                       uint32_t* out, int n) {
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    int x = 0, run = 0;  // run: the first pixel of the mixed run not smoothed yet
    auto flush = [&] {
        if (run < x) SmoothRow(up + run, mid + run, down + run, out + run, x - run);
    };
    for (; x + 8 <= n; x += 8) {
        const __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(up + x));
        const __m256i m = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mid + x));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(down + x));
        const __m256i same = _mm256_and_si256(_mm256_cmpeq_epi32(m, u), _mm256_cmpeq_epi32(m, d));
        const __m256i mc = _mm256_and_si256(m, colour);
        const __m256i sameColour =
            _mm256_and_si256(_mm256_cmpeq_epi32(mc, _mm256_and_si256(u, colour)),
                             _mm256_cmpeq_epi32(mc, _mm256_and_si256(d, colour)));
        if (_mm256_movemask_epi8(sameColour) != -1)
            continue;  // part of a mixed run
        flush();
        run = x + 8;
        if (_mm256_movemask_epi8(same) == -1)
            continue;
        const __m256i au = _mm256_srli_epi32(u, 24), am = _mm256_srli_epi32(m, 24),
                      ad = _mm256_srli_epi32(d, 24);
        const __m256i sum = _mm256_add_epi32(_mm256_sub_epi32(_mm256_slli_epi32(am, 3), am),
                                             _mm256_slli_epi32(_mm256_add_epi32(au, ad), 2));
        const __m256i alpha =
            _mm256_srli_epi32(_mm256_mulhi_epu16(sum, _mm256_set1_epi16(-30583)), 3);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            _mm256_or_si256(_mm256_slli_epi32(alpha, 24), mc));
    }
    x = n;
    flush();
}

// Flat colours and switches of the plain kinds: face over the edge's inside, edge without a
// ramp, shadow extruded or hard and not fading, blur in place.
struct PlainFlatLayers {
    uint32_t face, edge, shadow, blur;
    bool blurOn, shadowOn, edgeOn;
};

// The alpha curve entry of each code: a(2c) for partial face codes (below 64), a(256 - c)
// for rim codes (above 128); the codes between take neither.
struct CodeAlphas {
    uint32_t of[256];
    uint8_t bytes[256];  // the same, a byte each
    CodeAlphas() {
        for (int c = 0; c < 256; ++c) {
            of[c] = glyph_colour::CurveAt(c < 64 ? 2 * c : 256 - c);
            bytes[c] = uint8_t(of[c]);
        }
    }
};

// One row of ComposePiece's plain kinds over flat layers: the same rules, each pixel's
// cases chosen by selects rather than branches, which lets the loop vectorise.
// cond ? a : b as masks, which the vectoriser takes where it refuses branches
inline uint32_t Select(bool cond, uint32_t a, uint32_t b) {
    const uint32_t mask = 0u - static_cast<uint32_t>(cond);
    return (a & mask) | (b & ~mask);
}

// glyph_colour::Mix written with Select
inline uint32_t MixSelect(uint32_t c1, uint32_t c2, uint32_t a, uint32_t total) {
    const uint32_t ia = total - a;
    const uint32_t even = (((c2 & 0xFF00FFu) * ia + (c1 & 0xFF00FFu) * a) >> 8) & 0xFF00FFu;
    const uint32_t odd = (((c2 >> 8) & 0xFF00FFu) * ia + ((c1 >> 8) & 0xFF00FFu) * a) & 0xFF00FF00u;
    return Select(c2 == 0, (c1 & 0xFFFFFFu) | a << 24, even | odd);
}

__attribute__((target_clones("avx2", "default")))
void ComposePlainFlatRow(const uint8_t* __restrict p0, const uint8_t* __restrict p1,
                         const uint8_t* __restrict p3, uint32_t* __restrict out, int n,
                         const PlainFlatLayers& k, const CodeAlphas& __restrict alphas) {
    const uint32_t face = k.face, edgeColour = k.edge, shadowColour = k.shadow, blurColour = k.blur;
    const bool blurOn = k.blurOn, shadowOn = k.shadowOn, edgeOn = k.edgeOn;
    for (int x = 0; x < n; ++x) {
        const uint32_t c0 = p0[x], c1 = p1[x], d = p3[x];
        const uint32_t a0 = alphas.of[c0], a1 = alphas.of[c1];
        const uint32_t blur = Select(d >= 128, blurColour, (blurColour & 0xFFFFFFu) | (2 * d) << 24);
        uint32_t o = Select(blurOn & (d != 0), blur, 0u);
        const uint32_t shadow = Select(c1 >= 129, MixSelect(shadowColour, o, a1, 255), shadowColour);
        o = Select(shadowOn & (c0 != 64) & (c1 != 0), shadow, o);
        const uint32_t partial = MixSelect(face, Select(edgeOn, edgeColour, o), a0, 256);
        const uint32_t edge = Select(c0 >= 129, MixSelect(edgeColour, o, a0, 256), edgeColour);
        const uint32_t covered = Select(c0 < 64, partial, Select(c0 == 64, face, edge));
        out[x] = Select(c0 != 0, covered, o);
    }
}

// Mix of a layer colour c1 over the pixels c2 with the alphas a (each pixel's own), as
// MixSelect: the two-channel products of MixSelect are at most 255 x 256 in each 16-bit half,
// so 16-bit multiplies by the alpha in both halves give them exactly.
__attribute__((target("avx2"))) inline __m256i MixAvx2(__m256i c1, __m256i c2, __m256i a,
                                                      uint32_t total) {
    const __m256i low = _mm256_set1_epi32(0xFF00FF);
    const __m256i a2 = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
    const __m256i ia = _mm256_sub_epi32(_mm256_set1_epi32(int(total)), a);
    const __m256i ia2 = _mm256_or_si256(ia, _mm256_slli_epi32(ia, 16));
    const __m256i even = _mm256_and_si256(
        _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi16(_mm256_and_si256(c2, low), ia2),
                                           _mm256_mullo_epi16(_mm256_and_si256(c1, low), a2)),
                          8),
        low);
    const __m256i odd = _mm256_and_si256(
        _mm256_add_epi32(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(c2, 8), low), ia2),
                         _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(c1, 8), low), a2)),
        _mm256_set1_epi32(int(0xFF00FF00u)));
    const __m256i bare = _mm256_or_si256(_mm256_and_si256(c1, _mm256_set1_epi32(0xFFFFFF)),
                                         _mm256_slli_epi32(a, 24));
    return _mm256_blendv_epi8(_mm256_or_si256(even, odd), bare,
                              _mm256_cmpeq_epi32(c2, _mm256_setzero_si256()));
}

// ComposePlainFlatRow eight pixels at a time in AVX2, with the alphas of the codes looked up
// one by one beforehand; the rest of the row by ComposePlainFlatRow.
__attribute__((target("avx2")))
void ComposePlainFlatRowAvx2(const uint8_t* __restrict p0, const uint8_t* __restrict p1,
                             const uint8_t* __restrict p3, uint32_t* __restrict out, int n,
                             const PlainFlatLayers& k, const CodeAlphas& __restrict alphas) {
    const __m256i face = _mm256_set1_epi32(int(k.face)), edgeColour = _mm256_set1_epi32(int(k.edge));
    const __m256i shadowColour = _mm256_set1_epi32(int(k.shadow)), blurColour = _mm256_set1_epi32(int(k.blur));
    const __m256i blurBare = _mm256_set1_epi32(int(k.blur & 0xFFFFFFu));
    const __m256i zero = _mm256_setzero_si256(), c64 = _mm256_set1_epi32(64);
    const __m256i c127 = _mm256_set1_epi32(127), c128 = _mm256_set1_epi32(128);
    const __m256i under = k.edgeOn ? edgeColour : zero;
    alignas(32) uint32_t a0s[8], a1s[8];
    const __m128i zero8 = _mm_setzero_si128(), face8 = _mm_set1_epi8(64), top8 = _mm_set1_epi8(char(0x80));
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m128i b0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p0 + x));
        const __m128i b1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p1 + x));
        const __m128i b3 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p3 + x));
        // which mixes any of the eight pixels takes: partial face codes (1 to 63) and rim
        // codes (129 and up, negative as signed bytes but for 128) of either plane
        const int blank = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(_mm_or_si128(b0, b1), b3), zero8)) & 0xFF;
        if (blank == 0xFF) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), zero);
            continue;
        }
        auto rim = [&](__m128i b) {
            return _mm_andnot_si128(_mm_cmpeq_epi8(b, top8), _mm_cmpgt_epi8(zero8, b));
        };
        const int partialFace =
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpgt_epi8(b0, zero8), _mm_cmpgt_epi8(face8, b0))) & 0xFF;
        const int edgeRim = _mm_movemask_epi8(rim(b0)) & 0xFF;
        const int shadowRim = k.shadowOn ? _mm_movemask_epi8(rim(b1)) & 0xFF : 0;
        if (partialFace | edgeRim)
            for (int q = 0; q < 8; ++q) a0s[q] = alphas.of[p0[x + q]];
        if (shadowRim)
            for (int q = 0; q < 8; ++q) a1s[q] = alphas.of[p1[x + q]];
        const __m256i c0 = _mm256_cvtepu8_epi32(b0);
        const __m256i c1 = _mm256_cvtepu8_epi32(b1);
        const __m256i d = _mm256_cvtepu8_epi32(b3);
        __m256i o = zero;
        if (k.blurOn) {
            const __m256i blur = _mm256_blendv_epi8(
                _mm256_or_si256(blurBare, _mm256_slli_epi32(d, 25)), blurColour, _mm256_cmpgt_epi32(d, c127));
            o = _mm256_andnot_si256(_mm256_cmpeq_epi32(d, zero), blur);
        }
        if (k.shadowOn) {
            __m256i shadow = shadowColour;
            if (shadowRim) {
                const __m256i a1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(a1s));
                shadow = _mm256_blendv_epi8(shadowColour, MixAvx2(shadowColour, o, a1, 255),
                                            _mm256_cmpgt_epi32(c1, c128));
            }
            const __m256i keep = _mm256_or_si256(_mm256_cmpeq_epi32(c0, c64), _mm256_cmpeq_epi32(c1, zero));
            o = _mm256_blendv_epi8(shadow, o, keep);
        }
        __m256i covered = _mm256_blendv_epi8(edgeColour, face, _mm256_cmpeq_epi32(c0, c64));
        if (edgeRim) {
            const __m256i a0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(a0s));
            covered = _mm256_blendv_epi8(covered, MixAvx2(edgeColour, o, a0, 256), _mm256_cmpgt_epi32(c0, c128));
        }
        if (partialFace) {
            const __m256i a0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(a0s));
            covered = _mm256_blendv_epi8(covered, MixAvx2(face, k.edgeOn ? under : o, a0, 256),
                                         _mm256_cmpgt_epi32(c64, c0));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            _mm256_blendv_epi8(covered, o, _mm256_cmpeq_epi32(c0, zero)));
    }
    if (x < n) ComposePlainFlatRow(p0 + x, p1 + x, p3 + x, out + x, n - x, k, alphas);
}

// A fill layer's pattern as the composer samples it (see ComposePiece).
struct Sampler {
    const uint32_t* pixels;
    int w, h, ox, oy;  // offsets already wrapped into the pattern
    bool direct;       // a cell-sized pattern read in place: its index is the pixel's
    bool flat;
    uint32_t colour;   // of a flat pattern
    template <bool Flat>
    uint32_t at(int x, int y) const {
        if constexpr (Flat) return colour;
        if (!pixels) return 0;
        if (direct) return pixels[static_cast<size_t>(y) * w + x];
        int sx = x + ox, sy = y + oy;
        if (sx >= w) sx %= w;
        if (sy >= h) sy %= h;
        return pixels[static_cast<size_t>(sy) * w + sx];
    }
};

// Moves a pen by a step, kept within +-2^30: a place that far is off every frame, and the
// sums on it stay within int whatever spacing a unit holds.
void MovePen(int& pen, double by) {
    constexpr double kLimit = 1 << 30;
    pen = static_cast<int>(std::clamp(pen + by, -kLimit, kLimit));
}

}  // namespace

void CTitleUnit::Render(int mode) {
    CPictureScope pictures;  // layers sharing a picture decode it once
    if (m_kind == UK_DIGITAL_CLOCK) {
        char time[16];
        CImageUtil::FormatTime(time);
        std::snprintf(m_text, sizeof(m_text), "%.8s%s", time, kClockDigits);
        Relayout();
    }
    char text[kUnitTextSize];
    StripText(m_text, text);
    if (m_pieceCount == 0) Relayout();

    ComputeCell();
    int penX = m_originX - m_glyphOriginX, penY = m_originY - m_glyphOriginY;
    const bool extra = m_karaokeSinger != 0;
    const int maxPieces = extra ? kKaraokeMaxPieces : kUnitMaxPieces;
    // a unit whose pieces would take more than the bound is not drawn at all
    const int64_t pieces = m_kind >= UK_FREEHAND_FIRST || m_kind == UK_SYMBOL
                               ? 1
                               : std::min(CountChars(text), maxPieces);
    std::vector<uint32_t> planes;
    if (!DropPieces(*this) ||
        pieces * (extra ? 2 : 1) * m_cellWidth * m_cellHeight > kMaxUnitImagePixels ||
        !UsePlanes(*this, planes)) {
        if (m_kind == UK_DIGITAL_CLOCK) {
            // the clock keeps its time text, without the digits
            m_text[kClockChars] = 0;
            Relayout();
        }
        return;
    }
    const uint32_t flags = m_effectFlags;
    GlyphDC glyphDC;
    const HDC dc = glyphDC.get();

    if (m_kind >= UK_FREEHAND_FIRST) {
        DrawUnitShape(*this, penX, penY);
        FinishPiece(*this, penX, penY, extra, true, true);
    } else if (m_kind == UK_SYMBOL) {
        DrawSymbol(*this, dc);
        FinishPiece(*this, penX, penY, extra, false, false);
    } else if (IsPictureUnit(*this, text)) {
        DrawPictureMarker(*this);
        FinishPiece(*this, penX, penY, extra, true, false);
    } else {
        UnitFonts fonts(*this);
        const double a = m_angle * 0.017453292522222223;
        const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
        // A character met before in the unit makes the same piece again when the layers are
        // flat: that piece is copied.
        struct Drawn {
            UINT code;
            int length, piece;
            GLYPHMETRICS gm;
        };
        std::vector<Drawn> drawn;
        const bool copies =
            !g_glyphRenderer.m_plainSteps && m_kind != UK_DIGITAL_CLOCK && FlatLayers(*this, extra);
        for (int index = 0; *p && m_pieceCount < maxPieces; ++index) {
            int length;
            const UINT code = CharAt(p, length);
            p += length;
            const Drawn* before = nullptr;
            for (const Drawn& d : drawn)
                if (copies && d.code == code && d.length == length) before = &d;
            GLYPHMETRICS gm;
            if (before && CopyPiece(*this, before->piece, penX, penY, extra)) {
                gm = before->gm;
            } else {
                gm = DrawChar(*this, dc, fonts, code, length);
                const bool refused = g_glyphRenderer.m_glyphRefused;
                FinishPiece(*this, penX, penY, extra, true, false);
                if (copies && !refused && m_pieceImage[m_pieceCount - 1] &&
                    (!extra || m_pieceImage[m_pieceCount - 1 + kKaraokePieceOffset]))
                    drawn.push_back({code, length, m_pieceCount - 1, gm});
            }
            const bool digit = m_kind == UK_DIGITAL_CLOCK && index >= kClockChars;
            if (digit) {
                // the clock's digit pieces keep their advances instead of places
                m_pieceX[m_pieceCount - 1] = gm.gmCellIncX + m_charSpacing;
                m_pieceY[m_pieceCount - 1] = gm.gmCellIncY;
            }
            if (m_horizontal) {
                MovePen(penX, double(gm.gmCellIncX) + m_charSpacing);
                MovePen(penY, gm.gmCellIncY);
            } else {
                const double d = double(m_charSpacing) + m_charHeight;
                MovePen(penX, -std::trunc(d * std::sin(a)));
                MovePen(penY, std::trunc(d * std::cos(a)));
            }
        }
    }

    if (m_kind == UK_DIGITAL_CLOCK) {
        // eight pieces show the time; pieces 8 to 18 keep the digits and the colon
        m_text[kClockChars] = 0;
        m_pieceCount = std::min(m_pieceCount, kClockChars);
        Relayout();
    }
    if (m_pathNodeCount != 0 && m_kind != UK_DIGITAL_CLOCK) ApplyPathOutline();

    m_renderOriginX = g_viewOriginX;
    m_renderOriginY = g_viewOriginY;
    (void)mode;  // modes 0 and 2 also show the unit in the edit view, which the editor does
    ReleasePlanes(*this);
    m_rendered = 1;
    m_effectFlags = flags;
    if (extra) MergeExtraLayerPieces();
    CentreKeyFrames();
}

void CTitleUnit::RenderPieceScaled(int n) {
    CPictureScope pictures;
    const int angle = m_angle, width = m_charWidth, height = m_charHeight;
    const uint32_t flags = m_effectFlags;
    m_angle = m_scaled.angle;
    m_charWidth = m_scaled.width;
    m_charHeight = m_scaled.height;
    m_scaled.image = nullptr;
    m_scaled.imageWidth = m_scaled.imageHeight = 0;
    ComputeCell();
    if (CellFits(*this)) {
        const int cw = m_cellWidth, ch = m_cellHeight;
        const int64_t pixels = static_cast<int64_t>(cw) * ch;
        // plane 1 of the frame canvas when there is one and the piece fits in it; else (the
        // importer has no canvas) a buffer of this file
        uint32_t* target = nullptr;
        if (g_frameCanvas && g_frameCanvas->m_plane1 && pixels <= g_frameCanvas->m_planePixels) {
            target = g_frameCanvas->m_plane1;
        } else {
            try {
                ScaledScratch().resize(static_cast<size_t>(pixels));
                target = ScaledScratch().data();
            } catch (const std::bad_alloc&) {
            }
        }
        std::vector<uint32_t> planes;
        if (target && UsePlanes(*this, planes)) {
            m_currentImage = target;
            GlyphDC glyphDC;
            const HDC dc = glyphDC.get();
            const int penX = m_originX - m_glyphOriginX, penY = m_originY - m_glyphOriginY;
            bool drawn = true;
            char text[kUnitTextSize];
            StripText(m_text, text);
            if (m_kind >= UK_FREEHAND_FIRST) {
                DrawUnitShape(*this, penX, penY);
            } else if (m_kind == UK_SYMBOL) {
                DrawSymbol(*this, dc);
            } else if (IsPictureUnit(*this, text)) {
                drawn = n == 0;
                if (drawn) DrawPictureMarker(*this);
            } else {
                const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
                int length = 0;
                UINT code = 0;
                for (int i = 0; i <= n && *p; ++i, p += length) code = CharAt(p, length);
                drawn = n >= 0 && n < CountChars(text);
                if (drawn) DrawChar(*this, dc, UnitFonts(*this), code, length);
            }
            if (drawn) {
                PieceCover cover = ShadeAndBlur(*this);
                PieceCoverScope scope(cover);
                ComposePiece(penX, penY, -1);
                if (m_kind != UK_SYMBOL) SmoothPiece(penY);
                if (m_kind >= UK_FREEHAND_FIRST) MarkSeeThrough();
                m_scaled.image = target;
                m_scaled.imageWidth = cw;
                m_scaled.imageHeight = ch;
                if (m_pathNodeCount != 0) ApplyPathOutlineTo(target, cw, ch);
            }
            ReleasePlanes(*this);
        }
    }
    m_angle = angle;
    m_charWidth = width;
    m_charHeight = height;
    m_effectFlags = flags;
    ComputeCell();
}

void CTitleUnit::RenderShapeStep(int, int step) {
    if (g_glyphDC) {
        HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
        const RECT r = {0, 0, m_rect.right - m_rect.left - 1, m_rect.bottom - m_rect.top - 1};
        FillRect(g_glyphDC, &r, black);
        DeleteObject(black);
    }
    if (step >= m_strokeStepCount) return;
    m_rendered = step == m_strokeStepCount - 1 ? 1 : 0;
    if (m_kind < UK_FREEHAND_FIRST) return;
    if (m_pieceCount == 0) Relayout();
    ComputeCell();
    const int penX = m_originX - m_glyphOriginX, penY = m_originY - m_glyphOriginY;
    if (!DropPieces(*this)) return;
    const uint32_t flags = m_effectFlags;
    std::vector<uint32_t> planes;
    CPictureScope pictures;
    if (!UsePlanes(*this, planes)) return;
    DrawUnitShape(*this, penX, penY);
    g_glyphRenderer.m_freehandSteps = m_strokeStepCount;
    g_glyphRenderer.DrawFreehandStep(step, m_glyphBuffer, 1);
    FinishPiece(*this, penX, penY, false, true, true);
    ReleasePlanes(*this);
    m_effectFlags = flags;
}

void CTitleUnit::ComposePiece(int penX, int penY, int layerSet) {
    const int cw = m_glyphBufWidth, ch = m_glyphBufHeight;
    const size_t plane = static_cast<size_t>(cw) * ch;
    const uint8_t* P0 = m_glyphBuffer;
    const uint8_t* P1 = P0 + plane;
    const uint8_t* P2 = P1 + plane;
    const uint8_t* P3 = P2 + plane;
    uint32_t* dst = m_currentImage;
    CGlyphRenderer& g = g_glyphRenderer;
    const uint32_t flags = g.m_flags.m_word;

    const int base = layerSet == 5 ? 5 : 0;
    const FillLayer* layers[4];
    for (int k = 0; k < 4; ++k) layers[k] = base == 5 ? m_extraFill[k] : &m_fill[k];

    // Sampling: layer k's pattern wraps; even options sample at the character's place inside
    // the unit from the third piece on. A flat pattern (or none) is one colour anywhere.
    Sampler s[4];
    for (int k = 0; k < 4; ++k) {
        const UnitPattern& p = m_patterns[base + k];
        const bool placed = layerSet >= 0 && layers[k]->option % 2 == 0 && m_pieceCount >= 2;
        if (!p.pixels || p.width < 1 || p.height < 1) {
            s[k] = {nullptr, 1, 1, 0, 0, false, true, 0};
            continue;
        }
        const int ox = placed ? penX - m_rect.left : 0, oy = placed ? penY - m_rect.top : 0;
        const int wx = ((ox % p.width) + p.width) % p.width;
        const int wy = ((oy % p.height) + p.height) % p.height;
        s[k] = {p.pixels, p.width, p.height, wx, wy,
                wx == 0 && wy == 0 && p.width == cw && p.height >= ch, p.flat, p.pixels[0]};
    }
    const Sampler &F = s[0], &E = s[1], &S = s[2], &B = s[3];
    const uint32_t Cf = WithAlpha(layers[0]->colour, layers[0]->alphaValue);
    const uint32_t Ce = WithAlpha(layers[1]->colour, layers[1]->alphaValue);
    const uint32_t Cs = layers[2]->colour;
    const bool edgeOn = flags & CEffectFlags::kEdge;

    g.BuildEdgeColours(Ce, 0);
    g.BuildShadowColours(Cs);

    const bool blurOn = flags & CEffectFlags::kBlur;
    const bool displaced = blurOn && (flags & CEffectFlags::kBlurHalf);
    enum { kFaceOverEdge, kExtrudedEdge, kCopies, kPlain } mode = kPlain;
    if (flags & CEffectFlags::kFaceOverEdge) {
        mode = kFaceOverEdge;
        g.BuildEdgeColours(Ce, Cf);
    } else if (flags & CEffectFlags::kShadowOutline) {
        mode = kExtrudedEdge;
    } else if (flags & CEffectFlags::kShadowCopy) {
        mode = kCopies;
    }
    const bool shadowOn = flags & CEffectFlags::kShadow;
    const bool forced = flags & CEffectFlags::kShadowForced;

    // the kinds ComposePlainFlatRow takes
    const bool plainKinds = mode == kPlain && !forced && !displaced &&
                            !(flags & CEffectFlags::kEdgeRamp) &&
                            !(shadowOn && (flags & CEffectFlags::kShadowFading));
    // Every pixel starts empty; the rows of flat layers in the plain kinds clear what they
    // do not write themselves.
    const bool rows = plainKinds && F.flat && E.flat && S.flat && B.flat;
    if (!rows) std::fill_n(dst, plane, 0u);

    // The blur is painted first. Every later step reads and writes one pixel only, so all of
    // them run in one pass per pixel, in their order; a displaced blur gets a pass of its own.
    if (displaced) {
        const int bx = m_blurOffsetX, by = m_blurOffsetY;
        for (int y = 0; y < ch; ++y) {
            for (int x = 0; x < cw; ++x) {
                const int d = P3[y * cw + x];
                const int tx = x + bx, ty = y + by;
                if (d == 0 || tx < 0 || ty < 0 || tx >= cw || ty >= ch) continue;
                dst[ty * cw + tx] = CGlyphRenderer::BlurColour(B.at<false>(x, y), d);
            }
        }
    }

    // The plain loop reads the patterns pixel by pixel; with every layer flat it takes the
    // colours once and passes over runs of eight pixels that no plane covers.
    auto compose = [&](auto flatness) {
        constexpr bool Flat = decltype(flatness)::value;
        // the fast loop keeps to the rows and columns that any plane covers
        int x0 = 0, x1 = cw, y0 = 0, y1 = ch;
        PieceCover* const cover = g_pieceCover;
        const bool known = cover && cover->planesKnown && cover->width == cw && cover->height == ch;
        if (cover) cover->composedKnown = false;
        if constexpr (Flat) {
            if (known) {
                const CGlyphRenderer::PlaneBox& b = cover->planes;
                x0 = std::clamp(b.x0, 0, cw), x1 = std::clamp(b.x1, 0, cw);
                y0 = std::clamp(b.y0, 0, ch), y1 = std::clamp(b.y1, 0, ch);
                if (x0 >= x1 || y0 >= y1) x0 = cw, x1 = 0, y0 = ch, y1 = 0;
            } else {
                CoveredPlanes(P0, cw, ch, x0, x1, y0, y1);
            }
        }
        if constexpr (Flat) {
            if (plainKinds) {
                if (x0 >= x1) {
                    std::fill_n(dst, plane, 0u);
                    if (known) {
                        cover->composedKnown = true;
                        cover->composed = {0, 0, 0, 0};
                    }
                    return;
                }
                static const CodeAlphas alphas;
                const PlainFlatLayers k{F.colour, E.colour, S.colour, B.colour, blurOn, shadowOn,
                                        edgeOn};
                WidenToEights(x0, x1, cw);  // uncovered pixels come out 0
                auto composeRow = g.m_avx2 ? ComposePlainFlatRowAvx2 : ComposePlainFlatRow;
                std::fill_n(dst, static_cast<size_t>(y0) * cw, 0u);
                for (int y = y0; y < y1; ++y) {
                    uint32_t* row = dst + static_cast<size_t>(y) * cw;
                    std::fill(row, row + x0, 0u);
                    std::fill(row + x1, row + cw, 0u);
                    const size_t i = static_cast<size_t>(y) * cw + x0;
                    composeRow(P0 + i, P1 + i, P3 + i, row + x0, x1 - x0, k, alphas);
                }
                std::fill(dst + static_cast<size_t>(y1) * cw, dst + plane, 0u);
                if (known) {
                    cover->composedKnown = true;
                    cover->composed = {x0, y0, x1, y1};
                }
                return;
            }
        }
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const size_t i = static_cast<size_t>(y) * cw + x;
                if constexpr (Flat) {
                    if (((x - x0) & 7) == 0 && x + 8 <= x1) {
                        uint64_t q0, q1, q2, q3;
                        std::memcpy(&q0, P0 + i, 8);
                        std::memcpy(&q1, P1 + i, 8);
                        std::memcpy(&q2, P2 + i, 8);
                        std::memcpy(&q3, P3 + i, 8);
                        if ((q0 | q1 | q2 | q3) == 0) {
                            x += 7;
                            continue;
                        }
                    }
                }
                auto f = [&] { return F.at<Flat>(x, y); };
                auto e = [&] { return E.at<Flat>(x, y); };
                auto sh = [&] { return S.at<Flat>(x, y); };
                const int c0 = P0[i], c1 = P1[i], c2 = P2[i];
                if (blurOn && !displaced && P3[i])
                    dst[i] = CGlyphRenderer::BlurColour(B.at<Flat>(x, y), P3[i]);
                if ((c0 | c1 | c2) == 0) continue;
                uint32_t& out = dst[i];
                switch (mode) {
                case kFaceOverEdge:
                    if (shadowOn && c0 != 64 && c1) out = g.ShadowColour(sh(), out, c1, 1);
                    if (c0 == 0) break;
                    if (c0 < 64)
                        out = g.EdgeColour(e(), out, c0, 0);
                    else if (c0 == 64)
                        out = f();
                    else
                        out = g.EdgeColour(e(), f(), c0, 1);
                    break;
                case kExtrudedEdge:
                    // the extruded edge is painted over the face
                    if (c0 >= 1 && c0 <= 64) out = f();
                    if (c1 > 64) out = g.ShadowColour(sh(), out, c1, 1);
                    if (c2 == 64)
                        out = e();
                    else if (c2 >= 1 && c2 < 64)
                        out = g.EdgeColour(e(), out, c2, 0);
                    break;
                case kCopies:
                    // the copies carry the glyph's own codes; its edge codes are not drawn
                    if (c0 != 64 && c1) {
                        const uint32_t under = edgeOn ? e() : out;
                        if (c1 == 64)
                            out = sh();
                        else if (c1 < 64)
                            out = g.EdgeColour(sh(), under, c1, 1);
                        else
                            out = g.EdgeColour(under, out, c1, 0);
                    }
                    if (c0 == 64)
                        out = f();
                    else if (c0 >= 1 && c0 < 64)
                        out = g.EdgeColour(f(), out, c0, 0);
                    break;
                case kPlain:
                    if (forced) {
                        if (c0 != 64) {
                            if (c2) out = g.ShadowColour(0xFFFFFFFFu, out, c2, 0);
                            if (c1) out = g.ShadowColour(Cs, out, c1, 0);
                        }
                    } else if (shadowOn && c0 != 64 && c1) {
                        out = g.ShadowColour(sh(), out, c1, 1);
                    }
                    if (c0 == 0) break;
                    if (c0 < 64)
                        out = g.EdgeColour(f(), edgeOn ? e() : out, c0, 0);
                    else if (c0 == 64)
                        out = f();
                    else
                        out = g.EdgeColour(e(), out, c0, 1);
                    break;
                }
            }
        }
    };
    if (F.flat && E.flat && S.flat && B.flat)
        compose(std::true_type{});
    else
        compose(std::false_type{});
}

void CTitleUnit::SmoothPiece(int) {
    const int w = m_glyphBufWidth, h = m_glyphBufHeight;
    if (w >= 2000 || h >= 2000 || h < 3 || !m_currentImage) return;
    uint32_t* img = m_currentImage;
    // Outside the box of the picture's non-zero pixels every pixel equals its neighbours
    // (all 0) and stays as it is.
    int x0 = w, x1 = 0, y0 = h, y1 = 0;
    const PieceCover* const cover = g_pieceCover;
    const bool known = cover && cover->composedKnown && cover->width == w && cover->height == h;
    if (known) {
        // a box holding every non-zero pixel (the composer's): what lies outside it is 0
        const CGlyphRenderer::PlaneBox& b = cover->composed;
        if (b.x0 < b.x1 && b.y0 < b.y1) x0 = b.x0, x1 = b.x1, y0 = b.y0, y1 = b.y1;
    }
    auto zero4 = [](const uint32_t* p) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        return _mm_movemask_epi8(_mm_cmpeq_epi32(v, _mm_setzero_si128())) == 0xFFFF;
    };
    for (int y = 0; y < h && !known; ++y) {
        const uint32_t* row = img + static_cast<size_t>(y) * w;
        int first = 0;
        while (first + 4 <= w && zero4(row + first)) first += 4;
        while (first < w && row[first] == 0) ++first;
        if (first == w) continue;
        int last = w - 1;
        while (last - 4 >= first && zero4(row + last - 3)) last -= 4;
        while (row[last] == 0) --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last + 1);
        y0 = std::min(y0, y);
        y1 = y + 1;
    }
    if (x0 >= x1) return;
    WidenToEights(x0, x1, w);  // the columns added are 0 and stay 0
    const int bw = x1 - x0;
    const int first = std::max(1, y0 - 1), last = std::min(h - 2, y1);
    // every pixel is computed from the rows as they were before the pass
    std::vector<uint32_t> rows(static_cast<size_t>(bw) * 2);
    uint32_t* up = rows.data();
    uint32_t* mid = up + bw;
    std::copy_n(img + static_cast<size_t>(first - 1) * w + x0, bw, up);
    for (int y = first; y <= last; ++y) {
        uint32_t* row = img + static_cast<size_t>(y) * w + x0;
        std::copy_n(row, bw, mid);
        // the row below is not yet changed
        (g_glyphRenderer.m_avx2 ? SmoothRowRunsAvx2 : SmoothRowRuns)(up, mid, row + w, row, bw);
        std::swap(up, mid);
    }
}

void CTitleUnit::MarkSeeThrough() {
    if (!m_throughLayer || !m_currentImage || !m_glyphBuffer) return;
    const size_t n = static_cast<size_t>(m_glyphBufWidth) * m_glyphBufHeight;
    for (size_t i = 0; i < n; ++i) {
        if (m_glyphBuffer[i] == 0) continue;
        uint32_t& p = m_currentImage[i];
        if (p == kKeyPixel) p = 0x02000000u;
        if (p == 0) p = kKeyPixel;
    }
}

void CTitleUnit::TrimPieces() {
    m_trimCount = std::min(m_pieceCount, kKaraokeMaxPieces);
    for (int i = 0; i < m_trimCount; ++i) {
        int left = m_pieceWidth[i], top = m_pieceHeight[i], right = -1, bottom = -1;
        const uint32_t* img = m_pieceImage[i];
        for (int y = 0; img && y < m_pieceHeight[i]; ++y)
            for (int x = 0; x < m_pieceWidth[i]; ++x)
                if (img[y * m_pieceWidth[i] + x]) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        if (right < 0) {
            m_trimX[i] = m_trimY[i] = m_trimWidth[i] = m_trimHeight[i] = 0;
            continue;
        }
        m_trimX[i] = m_pieceX[i] + left;
        m_trimY[i] = m_pieceY[i] + top;
        m_trimWidth[i] = right - left + 1;
        m_trimHeight[i] = bottom - top + 1;
    }
}

void CTitleUnit::MergeExtraLayerPieces() {
    TrimPieces();
    const int n = std::min(m_pieceCount, kKaraokeMaxPieces);
    if (n <= 0) return;
    int left = m_pieceX[0], top = m_pieceY[0];
    int right = left + m_pieceWidth[0], bottom = top + m_pieceHeight[0];
    for (int i = 1; i < n; ++i) {
        left = std::min(left, m_pieceX[i]);
        top = std::min(top, m_pieceY[i]);
        right = std::max(right, m_pieceX[i] + m_pieceWidth[i]);
        bottom = std::max(bottom, m_pieceY[i] + m_pieceHeight[i]);
    }
    const int w = right - left + 1, h = bottom - top + 1;
    // a line too large to compose keeps its pieces
    if (int64_t{w} * h * 2 > kMaxUnitImagePixels) return;
    uint32_t* line[2] = {new (std::nothrow) uint32_t[static_cast<size_t>(w) * h](),
                         new (std::nothrow) uint32_t[static_cast<size_t>(w) * h]()};
    if (!line[0] || !line[1]) {
        // without room for the line images the pieces stay as they are
        delete[] line[0];
        delete[] line[1];
        return;
    }
    // each piece at the place and size it was made: a path outline leaves one main piece of
    // the unit's size, and the sung twins as they were drawn
    for (int set = 0; set < 2; ++set) {
        for (int i = 0; i < n; ++i) {
            const int s = i + set * kKaraokePieceOffset;
            if (m_pieceImage[s])
                CImageUtil::ArgbBlendBlit(m_pieceImage[s], m_pieceX[s] - left, m_pieceY[s] - top,
                                          m_pieceWidth[s], m_pieceHeight[s], line[set], w, h, 0,
                                          0);
        }
    }
    // the twins of pieces a path outline merged are freed with the rest
    for (int i = 0; i < kKaraokeMaxPieces; ++i)
        for (int set = 0; set < 2; ++set) {
            uint32_t*& image = m_pieceImage[i + set * kKaraokePieceOffset];
            delete[] image;
            image = nullptr;
        }
    for (int set = 0; set < 2; ++set) {
        const int s = set * kKaraokePieceOffset;
        m_pieceImage[s] = line[set];
        m_pieceX[s] = left;
        m_pieceY[s] = top;
        m_pieceWidth[s] = w;
        m_pieceHeight[s] = h;
    }
    m_pieceCount = 1;
    // the characters' boxes, which the lyric words and their column times are measured by
    std::fill(m_charWidths, m_charWidths + kUnitTextSize, 0);
    std::fill(m_charX, m_charX + kUnitTextSize, 0);
    for (int i = 0; i < m_trimCount; ++i) {
        m_charWidths[i] = m_trimWidth[i];
        m_charX[i] = m_trimX[i];
    }
    SplitWords();
}

void CTitleUnit::CentreKeyFrames() {
    if (m_keyFrameCount <= 0) return;
    const int count = std::min(m_keyFrameCount, kUnitMaxKeyFrames);
    const int dx = (m_rect.left + m_rect.right) / 2 - m_keyFrames[count - 1].x;
    const int dy = (m_rect.top + m_rect.bottom) / 2 - m_keyFrames[count - 1].y;
    for (int i = 0; i < count; ++i) {
        m_keyFrames[i].x = static_cast<int16_t>(m_keyFrames[i].x + dx);
        m_keyFrames[i].y = static_cast<int16_t>(m_keyFrames[i].y + dy);
    }
}

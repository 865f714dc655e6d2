// The one renderer of characters and drawing units. It turns a character (or a shape) into
// coverage codes in a caller's glyph buffer, adds shadow and blur planes, and answers the
// per-pixel colour questions of the unit renderer.
//
// The glyph buffer is width x height 32-bit pixels used as four byte planes of width x height
// bytes, one after the other; pixel (x, y) of a plane is byte y * width + x:
//   plane 0 face and edge codes, plane 1 shadow codes, plane 2 the light plane of the
//   extruded-edge shadow, plane 3 blur densities.
// Codes of planes 0 and 1:
//   0 empty, 1..63 partial face coverage in 64ths, 64 full face,
//   65..128 inside the edge (65 + distance from the outline in half pixels) or, in plane 1,
//   the shadow step; 129..255 the anti-aliased outer rim of the edge (129 just inside).
// Glyph outlines are stroked in 24.8 fixed point (pixels x 256); the pixel of a value v is
// (v + 128) >> 8, so pixel p's centre is p * 256.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/gdi.h"
#include "render/glyph_effects.h"

class CGlyphRenderer {
public:
    // The largest edge radius the brush table holds; wider edges are drawn at this radius.
    static constexpr int kMaxEdgeRadius = 32;
    static constexpr int kBrushSide = 2 * kMaxEdgeRadius + 1;
    // The editor's largest blur amount; larger amounts are blurred at this radius.
    static constexpr int kMaxBlurRadius = 32;
    // Native outlines above this size are refused as broken characters.
    static constexpr uint32_t kMaxOutlineBytes = 0x400000;
    // Length of each freehand array (new float[kFreehandPoints], owned).
    static constexpr int kFreehandPoints = 2048;

    CGlyphRenderer() = default;
    CGlyphRenderer(const CGlyphRenderer&) = delete;
    CGlyphRenderer& operator=(const CGlyphRenderer&) = delete;
    ~CGlyphRenderer();

    // Rasterises one character (single byte, or GBK lead x 256 + trail) of the font selected
    // into dc into the glyph buffer (width x height pixels, the four planes cleared first).
    // (x, y) is the top-left of the character cell; edgeWidth in pixels (clamped to 0..32);
    // metrics receives the outline's glyph metrics; flags is the unit's effect-flag word;
    // angle in tenths of a degree. A null buffer only records the size and the flags.
    // A character the font cannot give shows "Error char in Fonts!" and leaves the planes empty.
    void DrawGlyph(UINT code, HDC dc, void* buffer, int width, int height, int x, int y,
                   int edgeWidth, GLYPHMETRICS* metrics, uint32_t flags, int angle);

    // The marker character of a picture unit: the w x h box at (x, y) of the cell, fully
    // covered, drawn with the face, edge and blur rules of a character (so the unit's
    // picture fill shows over the whole box). Other arguments as DrawGlyph.
    void DrawPictureMarker(void* buffer, int width, int height, int x, int y, int w, int h,
                           int edgeWidth, uint32_t flags);

    // ---- glyph effects, after DrawGlyph or DrawShape ----
    // Plane 1 (and plane 2 for the extruded edge) from plane 0 for a shadow offset in pixels;
    // offsets below 2 pixels make no shadow. The caller leaves a margin of the offset.
    void CastShadow(int dx, int dy);
    // Plane 3: blur density over a (2r + 1)^2 box, r clamped to 0..32; reads the shadow plane
    // when a shadow is present and its kind builds one, else plane 0. Only with blur on.
    void BlurPlane(int radius, bool shadowPresent);
    // The rows and columns of a plane (ends exclusive); empty when x0 >= x1.
    struct PlaneBox {
        int x0, y0, x1, y1;
    };
    // CastShadow and BlurPlane over planes 1 to 3 that are empty before, which a drawing
    // leaves them; covered receives a box that holds every non-zero byte of the four planes.
    void ShadeAndBlur(int dx, int dy, int blurRadius, bool shadowPresent, PlaneBox& covered);
    // The box that holds both.
    static PlaneBox Union(const PlaneBox& a, const PlaneBox& b);
    void BuildEdgeColours(uint32_t colour, uint32_t base);
    void BuildShadowColours(uint32_t colour);
    // Colours of a plane-0 pixel, a plane-1 pixel and a plane-3 pixel. colour is the layer's
    // own colour there, base the colour the pixel has or is blended towards (0 for none).
    uint32_t EdgeColour(uint32_t colour, uint32_t base, int code, int flag) const;
    uint32_t ShadowColour(uint32_t colour, uint32_t base, int code, int flag) const;
    static uint32_t BlurColour(uint32_t colour, int density);

    // ---- steps of DrawGlyph ----
    void PutFace(const uint8_t* grey, int bw, int bh, int gx, int gy);
    void PutFaceInside(const uint8_t* grey, int bw, int bh, int gx, int gy);
    void BuildBrush();
    // The brush BuildBrush makes for radius 1, 2 or 3 ((2r + 1)^2 cells), made at compile time
    // for the stamps of those radii; null for other radii.
    static const uint8_t* FixedBrushCells(int radius);
    bool CellOutsideBrush(int i, int j) const;
    // Segments in 24.8 from (x0, y0); a curve via the control point (x1, y1) to (x2, y2).
    void StrokeLine(int x0, int y0, int x1, int y1);
    uint32_t CurveStepCount() const;
    void StrokeCurve(int x0, int y0, int x1, int y1, int x2, int y2);
    // Walks a native outline of the given size and strokes every polygon with the brush.
    // For radii 0 to 2 no stamp's offer can be kept out by the one a line step makes one code
    // deeper, so every byte ends with the smallest code offered: the stamps then only keep, per
    // cell, the least of a key ordered as their codes, and the codes are made once at the end.
    void StrokeOutline(const uint8_t* outline, uint32_t size);
    // Every step the plain way: stamps write their codes as they go, and the shadow, blur,
    // composing and smoothing of a piece find what the planes cover themselves.
    bool m_plainSteps = false;
    // Whether the AVX2 ways are taken: the processor's answer, which tests may turn off.
    bool m_avx2 = __builtin_cpu_supports("avx2");
    // Set by DrawGlyph when it showed "Error char in Fonts!" for the character.
    bool m_glyphRefused = false;
    void ReleaseFreehand();

    // ---- fields, in the stored order ----
    CEffectFlags m_flags;
    int m_freehandSteps = 0;
    uint8_t m_freehandState[2] = {};
    int m_shadowLength = 0;
    uint8_t* m_planeBase = nullptr;
    uint8_t* m_cursor = nullptr;
    int m_x0 = 0, m_x1 = 0, m_x2 = 0, m_y0 = 0, m_y1 = 0, m_y2 = 0;
    int m_freehandCount = 0;
    float* m_freehandX = nullptr;
    float* m_freehandY = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_edgeRadius = 0;
    int m_edgeSize = 0;  // the normaliser of edge codes: 2r + 1 for glyphs
    uint32_t m_edgeRadius256 = 0;
    int m_faceWidth = 0;
    int m_currentCode = 0;
    int m_fillCode = 0;
    int m_fillMode = 0;
    int m_originX = 0;  // 24.8
    int m_originY = 0;  // 24.8
    uint32_t m_stepCount = 0;
    uint8_t m_brush[kBrushSide * kBrushSide] = {};
    uint32_t m_edgeColours[64] = {};
    uint32_t m_shadowColours[64] = {};

    // ---- shape rasteriser (render/glyph_renderer_shapes.cpp) ----
    // Rasterises drawing unit kind 10..72 into plane 0 (all four planes cleared first). The
    // points are frame coordinates; the origin is subtracted to place them in the buffer.
    // radius, count, angle (degrees) and depth (percent) are the unit's shape integers.
    // Kinds 34, 35 and 62 set the face-over-edge bit in flags.
    void DrawShape(int kind, void* buffer, int width, int height, int edgeWidth, int faceWidth,
                   uint32_t& flags, const int* xs, const int* ys, int radius, int count,
                   int angle, int depth, int pointCount, int originX, int originY);
    // Draws the fitted freehand points of step (1..m_freehandSteps); a buffer replaces the
    // plane base; clear empties the four planes and starts from the first point.
    void DrawFreehandStep(int step, void* buffer, int clear);
    // Fits a stroke into the freehand arrays and gives the box of the fitted points; false
    // when it was cut to 1,024 x 768.
    bool FitFreehandBounds(int n, const int* xs, const int* ys, int* left, int* top, int* width,
                           int* height);
    uint8_t* ShapeByte(int x, int y) const;  // null outside the plane
    void PlotEdgeCode(int x, int y, int code);
    void PlotFace(int x, int y);
    void PlotRim128(int x, int y);
    void PlotSmooth(int x, int y, double t);  // by the current code, fill code and fill mode
    void PlotCircleRim(int x, int y, double t);
    void DrawDot(int x, int y, int ox, int oy);  // offsets in 1/100 pixel
    void ShapeLine(int x1, int y1, int x2, int y2);
    bool LineClass(double d, bool greaterSide, int& code, double& t) const;
    void ThickLine(int a0, int b0, int a1, int b1, bool yMajor);
    void DrawPolyline(int k, const int* xs, const int* ys);  // k + 1 points
    void FillPolygon(int n, const int* xs, const int* ys);
    void FillEllipse(int left, int top, int right, int bottom);
    bool InArc(int dx, int dy) const;
    // mode 0 ring, 1 disc (pie), 2 arc alone; arc: start and end points, null for a circle
    void DrawCircle(int cx, int cy, int r, int mode, const POINT* arc);
    void DrawEllipse(int x0, int y0, int x1, int y1, int fill);
    void RectRing(int left, int top, int right, int bottom, int code, int mode);
    void DrawRect(int x0, int y0, int x1, int y1, int mode);
    void DrawBevelRect(int x0, int y0, int x1, int y1, int mode);
    void DrawStar(int cx, int cy, int r, int n, int angle, int depth, int fill);
    void DrawStar3D(int cx, int cy, int r, int n, int angle, int depth);
    void DrawQuadCurve(int x0, int y0, int x1, int y1, int x2, int y2);
    void DrawFreehand(int n, const int* xs, const int* ys);
    bool AllocFreehand();
    int m_edgeBand = 0;  // ew: the edge band width of shapes, pixels
    int m_arcStartX = 0, m_arcStartY = 0, m_arcEndX = 0, m_arcEndY = 0;  // from the centre
    // A stamp's point (24.8) waiting to be keyed; curve 1 for a curve's stamp.
    struct KeyPoint {
        int32_t fx, fy, curve;
    };

private:
    uint8_t* Plane(int k) const { return m_planeBase + k * m_width * m_height; }
    // Per existing code, the squared distance below which a stamp's rim offer replaces it;
    // filled by BuildBrush.
    int m_rimLimit[256] = {};
    // Square roots over the rim band: m_rimRoot[k] = trunc(sqrt(m_rimBase + (k << m_rimShift))),
    // buckets narrow enough that a rim cell's root is the entry or one more; filled by BuildBrush.
    static constexpr int kRimRoots = 1025;
    int m_rimRoot[kRimRoots] = {};
    int m_rimBase = 0;
    int m_rimShift = 0;
    int m_brushRadius = -1;  // the radius m_brush, m_rimLimit and m_rimRoot were made for
    // The steps of CastShadow and BlurPlane from the box of their source plane; each gives
    // a box of what it wrote.
    PlaneBox CastShadowFrom(int dx, int dy, const PlaneBox& face);
    PlaneBox BlurPlaneFrom(int radius, const uint8_t* source, const PlaneBox& covered, bool clear);
    template <bool Curve>
    void Stamp(int fx, int fy);
    void WalkOutline(const uint8_t* outline, uint32_t size);
    // The keys of the smallest offers (see StrokeOutline): a brush cell b, a deepest code
    // 2 inner (lines) or 2 inner + 1 (curves), a rim cell twice its squared distance. The
    // rows cover the plane and r cells (plus one vector) around it; null while stamps write.
    bool BeginKeyedStamps();
    PlaneBox EndKeyedStamps();
    template <bool Curve>
    void KeyStamp(int fx, int fy);
    void FlushKeyStamps();
    template <int R>
    __attribute__((target("avx2"))) void FlushKeyStampsAvx2();
    void FillKeyRows(int from, int to);
    static constexpr int kKeyLanes = 8;
    static constexpr int kKeyBatch = 128;
    KeyPoint m_keyPoints[kKeyBatch] = {};
    int m_keyPointCount = 0;
    static constexpr int kKeyedRadius = 2;
    int32_t m_brushKeys[(2 * kKeyedRadius + 1) * kKeyLanes] = {};
    std::vector<int32_t> m_keyRows;
    int32_t* m_keys = nullptr;
    int m_keyStride = 0;
    int m_keyX0 = 0, m_keyX1 = 0, m_keyY0 = 0, m_keyY1 = 0;  // the stamps' pixels, inclusive
    int m_keyRowsTop = 0, m_keyRowsBottom = 0;                // the key rows filled so far
    // What the last StrokeOutline wrote, when its stamps were keyed.
    bool m_strokeKeyed = false;
    PlaneBox m_strokeBox{};
    // A box of plane 0's non-zero bytes as the last DrawGlyph left them, while known.
    bool m_drawnKnown = false;
    PlaneBox m_drawnBox{};
    // Room for a glyph's outline and grey bitmap kept between glyphs, so that one call fetches
    // what fits (see FetchInto).
    std::vector<uint8_t> m_outlineRoom, m_greyRoom;
    PlaneBox FaceRect(int bw, int bh, int gx, int gy) const;
    template <bool Curve, int Radius>
    void StampCells(int fx, int fy, int i0, int i1, int j0, int j1);
};

extern CGlyphRenderer g_glyphRenderer;

// ---- colours: inline, as the piece composer asks them for every covered pixel ----

namespace glyph_colour {

// Entry i of the alpha curve, i held inside the curve: some code and length pairs that
// shapes and forced shadows produce give indices past either end.
inline uint32_t CurveAt(int i) { return g_alphaCurve[i < 0 ? 0 : i > 127 ? 127 : i]; }

inline uint32_t WithAlpha(uint32_t colour, uint32_t a) { return (colour & 0xFFFFFFu) | (a << 24); }

// Each byte (b2 x (total - a) + b1 x a) >> 8. The bytes go two at a time in 16-bit lanes,
// which hold every such sum (at most 255 x 256).
inline uint32_t Mix(uint32_t c1, uint32_t c2, uint32_t a, uint32_t total) {
    if (c2 == 0)
        return WithAlpha(c1, a);
    const uint32_t ia = total - a;
    const uint32_t even = (((c2 & 0xFF00FFu) * ia + (c1 & 0xFF00FFu) * a) >> 8) & 0xFF00FFu;
    const uint32_t odd = (((c2 >> 8) & 0xFF00FFu) * ia + ((c1 >> 8) & 0xFF00FFu) * a) & 0xFF00FF00u;
    return even | odd;
}

inline uint32_t Mix255(uint32_t c1, uint32_t c2, uint32_t a) { return Mix(c1, c2, a, 255); }
inline uint32_t Mix256(uint32_t c1, uint32_t c2, uint32_t a) { return Mix(c1, c2, a, 256); }

// Ramp entry for a step j of 0..64: near copies take the start of the ramp, far ones its end.
inline uint32_t RampAt(const uint32_t* table, int j) {
    return j >= 62 ? table[0] : table[63 - (j > 0 ? j : 0)];
}

}  // namespace glyph_colour

inline uint32_t CGlyphRenderer::EdgeColour(uint32_t colour, uint32_t base, int c, int flag) const {
    using namespace glyph_colour;
    // every drawing sets a size of at least 1; a renderer used before any drawing has none
    const int d = m_edgeSize > 1 ? m_edgeSize : 1;
    if (!(m_flags.m_word & (CEffectFlags::kEdgeRamp | CEffectFlags::kFaceOverEdge))) {
        if (c >= 129)
            return Mix256(colour, base, CurveAt(256 - c));
        if (c >= 64)
            return colour;
        return Mix256(colour, base, CurveAt(2 * c));
    }
    if (flag == 0 && base == 0) {
        if (c < 64)
            return WithAlpha(colour, CurveAt(2 * c));
        if (c >= 128)
            return 0;
        return RampAt(m_edgeColours, (d - c + 65) * 64 / d);
    }
    if (c < 64)
        return Mix256(colour, base, CurveAt(2 * c));
    if (c >= 128)
        return base;
    const int j = (d - c + 65) * 128 / d;
    return Mix256(colour, base, CurveAt(j < 127 ? j : 127));
}

inline uint32_t CGlyphRenderer::ShadowColour(uint32_t colour, uint32_t base, int c, int flag) const {
    using namespace glyph_colour;
    const uint32_t word = m_flags.m_word;
    const int s = m_shadowLength > 1 ? m_shadowLength : 1;
    const bool fading = word & CEffectFlags::kShadowFading;
    if (!(word & CEffectFlags::kShadow)) {
        if (c >= 129)
            return Mix255(colour, base, CurveAt(256 - c));
        if (c >= 64)
            return colour;
        return Mix255(colour, base, CurveAt(2 * c));
    }
    if (c < 64) {
        if (fading)
            return base;
        if (flag)
            return colour;
        return Mix255(colour, m_shadowColours[0], CurveAt(2 * c));
    }
    if (c >= 129) {
        if (fading)
            return base;
        return Mix255(flag ? colour : m_shadowColours[63], base, CurveAt(256 - c));
    }
    if (flag) {
        if (!fading)
            return colour;
        int j = (s - c + 65) * 128 / s;
        return j > 127 ? colour : Mix255(colour, base, CurveAt(j));
    }
    if (base == 0)
        return RampAt(m_shadowColours, (s - c + 65) * 64 / s);
    if (!fading)
        return colour;
    return Mix255(colour, base, CurveAt((s - c + 65) * 127 / s));
}

inline uint32_t CGlyphRenderer::BlurColour(uint32_t colour, int density) {
    return density >= 128 ? colour : glyph_colour::WithAlpha(colour, uint32_t(2 * density));
}

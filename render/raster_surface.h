// A drawing surface over a pixel buffer that the caller owns: an inclusive clip rectangle,
// spans, lines, fills, copies and alpha blits of ARGB images.
//
// Conventions every operation keeps:
// - Pixels are ARGB words 0xAARRGGBB, rows top-down, each row exactly `width` pixels.
// - A surface in 16-bit mode holds 1555 words; colours and source images handed to it are
//   still ARGB and are converted just before each store.
// - Images are w x h ARGB arrays, rows top-down. A "same-layout source" is an ARGB buffer of
//   the surface's own width x height, read at the index that is written.
// - Rectangles given as x, y, w, h cover columns x .. x + w - 1 and rows y .. y + h - 1.
// - The clip is inclusive and always lies inside the buffer; left > right (or top > bottom)
//   means an empty clip.
// - Blends divide by 256 with a shift; alpha scaling divides by 255 exactly.
// - Nothing checks buffer pointers: callers pass buffers of the sizes above, and a background
//   at least as large as the touched area.
#pragma once

#include <cstdint>

// The pixel that lets the background show through a through-layer unit.
constexpr uint32_t kKeyPixel = 0x01000000u;

class CRasterSurface {
public:
    // buffer holds width x height pixels: ARGB words, or 1555 words when is16 is non-zero.
    CRasterSurface(void* buffer, int width, int height, int is16);

    // New size over the same buffer; the clip becomes the whole buffer.
    void SetSize(int width, int height);
    // The clip is clamped into the buffer.
    void SetClip(int left, int top, int right, int bottom);
    void GetClip(int& left, int& top, int& right, int& bottom) const;
    bool PtInClip(int x, int y) const;

    // Horizontal and vertical lines include both ends; a sloped line is a Bresenham walk of
    // max(|dx|, |dy|) pixels that starts at (x1, y1) and stops one step before (x2, y2).
    void Line(int x1, int y1, int x2, int y2, uint32_t colour);
    // Clipped spans, ends in any order, both included.
    void HLine(int x1, int x2, int y, uint32_t colour);
    void VLine(int y1, int y2, int x, uint32_t colour);
    void HLineFrom(int x1, int x2, int y, const uint32_t* source);
    void VLineFrom(int y1, int y2, int x, const uint32_t* source);
    // 45-degree lines from the end with the smaller y, down one row per pixel for
    // |y2 - y1| + 1 pixels, one column per row towards the other end's x. They ignore the clip
    // and are bounded only by the buffer, so they wrap onto the neighbouring row at the sides.
    void DiagLine(int x1, int y1, int x2, int y2, uint32_t colour);
    void DiagLineFrom(int x1, int y1, int x2, int y2, const uint32_t* source);
    // The source has its own row length; it is read along the same path from the same start.
    void DiagLineFromStride(int x1, int y1, int x2, int y2, const uint32_t* source, int sourceWidth);
    // Inclusive rectangle, corners in any order.
    void FillRect(int left, int top, int right, int bottom, uint32_t colour);

    // Clipped copy of a w x h image.
    void Blit(int x, int y, int w, int h, const uint32_t* image);
    // Clipped copy with every pixel's alpha scaled by k / 255; no blending.
    void BlitScaledAlpha(int x, int y, int w, int h, const uint32_t* image, int k);
    // Clipped blend of an image, each pixel's alpha scaled by alpha / 255 (alpha 0..255);
    // pixels of alpha 0 leave the surface. A 16-bit surface gets a plain copy of every pixel
    // whose 1555 value is not 0.
    void AlphaBlit(int x, int y, int w, int h, const uint32_t* image, int alpha);
    // The same without the image's top and bottom rows that leave the surface as it is (the
    // empty margins of a rendered piece).
    void AlphaBlitTrimmed(int x, int y, int w, int h, const uint32_t* image, int alpha);
    // Blend over a background picture in the surface's coordinates (background[y * bgWidth + x];
    // null means all 0): 0 leaves the surface pixel, the key pixel stores the background pixel.
    // Note the image comes first.
    void AlphaBlitOnTexture(const uint32_t* image, int x, int y, int w, int h, int alpha,
                            const uint32_t* background, int backgroundWidth);
    // Blend of the image over a second image of row length w, read from (bx, by) on; every
    // touched pixel is stored. 32-bit surfaces only.
    void BlendBlitOver(int x, int y, int w, int h, const uint32_t* image, const uint32_t* background,
                       int bx, int by, int key);
    // The reverse of Blit: the clipped part is copied out into a w x h destination of the
    // surface's own pixel format (32-bit or 16-bit words).
    void Capture(int x, int y, int w, int h, void* destination) const;

    // source blended over destination with weight a (0..255). In key mode the key pixel gives 0
    // and the blend is taken against black.
    static uint32_t BlendPixel(uint32_t source, uint32_t destination, int a, int key);

    uint32_t* m_pixels;    // the buffer as ARGB words
    uint16_t* m_pixels16;  // the same buffer as 1555 words
    int m_width;
    int m_height;
    int m_is16;
    int m_clipLeft;
    int m_clipTop;
    int m_clipRight;
    int m_clipBottom;

private:
    // Resolves a w x h rectangle at (x, y) against the clip; false when nothing is touched.
    bool ClipRect(int x, int y, int w, int h, int& left, int& top, int& right, int& bottom) const;
    template <typename Store>
    void WalkDiagonal(int x1, int y1, int x2, int y2, Store store);
};

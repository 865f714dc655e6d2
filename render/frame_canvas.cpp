/*
 * Holds an ARGB picture in plane 0, a second plane of equal size behind it and a background
 * texture, and sends pixels to a window DC or to the alternative device. Drawing calls go through
 * m_surface, a raster surface over plane 0, or write the plane directly. Erasing puts back the
 * texture where it shows, or zero. Plane 1 serves the brush as the saved picture: CopyPlanes fills
 * it, then StampBrush and EraseBrush read it. RedirectTo swaps plane 0 and the surface for a
 * caller's buffer, and a call with null swaps them back.
 */
#include "render/frame_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "platform/win/gdi.h"
#include "render/image_util.h"
#include "render/raster_surface.h"
#include "render/render_limits.h"

// The last marker position, shared by the canvases so that DrawMarker can draw there again to
// remove it.
int32_t g_markerX = 0;
int32_t g_markerY = 0;

namespace {

// The lowest alpha bit, used in plane 1 to say that a pixel has been stamped and is closed to
// further stamps until CopyPlanes(0) clears the bit.
constexpr uint32_t kMarkBit = 0x01000000u;

// A scaled sprite side: trunc(side x scale), or nothing to draw when it is not a sane size.
int ScaledSide(int side, float scale) {
    if (scale == 1.0f) return side;
    // Side 101 at scale 0.5 gives 50. The range test comes before the cast because converting NaN,
    // infinity or a huge value to int is undefined.
    const double v = std::trunc(static_cast<double>(side) * scale);
    return std::isfinite(v) && v >= 1.0 && v <= 16384.0 ? static_cast<int>(v) : 0;
}

}  // namespace

// A block passed in must hold 2 * width * height pixels, stays the caller's and keeps its
// contents; without one the canvas allocates zeroed planes and frees them itself. A failed
// allocation leaves a null pointer and, for the planes, a pixel count of 0.
CFrameCanvas::CFrameCanvas(int width, int height, HDC target, uint32_t* block)
    : m_plane0(nullptr),
      m_plane1(nullptr),
      m_texture(nullptr),
      m_external(block != nullptr),
      m_savedPlane0(nullptr),
      m_target(target),
      m_initialTarget(target),
      m_surface(nullptr),
      m_savedSurface(nullptr),
      m_width(width),
      m_height(height),
      m_savedWidth(0),
      m_savedHeight(0),
      m_textureWidth(g_frameWidth),
      m_textureHeight(g_frameHeight),
      m_textureOn(0),
      m_textureFile(),
      m_deviceOutput(0),
      m_planePixels(0),
      m_redirected(0) {
    const int64_t pixels = width > 0 && height > 0 ? static_cast<int64_t>(width) * height : 0;
    if (pixels > 0) {
        m_plane0 = block ? block : new (std::nothrow) uint32_t[2 * pixels]();
        if (m_plane0) {
            // Both planes sit in one allocation, so at 720 x 576 plane 1 starts at pixel 414720
            // and is released along with plane 0.
            m_plane1 = m_plane0 + pixels;
            m_planePixels = pixels;
        }
    }
    // The texture takes the frame size of this moment and keeps it, so it has its own row length,
    // apart from m_width.
    if (m_textureWidth > 0 && m_textureHeight > 0)
        m_texture = new (std::nothrow)
            uint32_t[static_cast<size_t>(m_textureWidth) * m_textureHeight]();
    if (m_plane0) m_surface = new (std::nothrow) CRasterSurface(m_plane0, width, height, 0);
    std::snprintf(m_textureFile, sizeof(m_textureFile), "%s\\libs\\cloud24.bmp", g_programDir);
}

CFrameCanvas::~CFrameCanvas() {
    // Undone first, because the deletes below must hit the canvas's own surface and plane, not the
    // borrowed buffer.
    if (m_redirected) RedirectTo(nullptr, 0, 0);
    delete m_surface;
    if (!m_external) delete[] m_plane0;
    delete[] m_texture;
}

// Changes the dimensions without reallocating; Plane0Pixels and Plane1Pixels cap their counts at
// the original m_planePixels, and plane 1 keeps its original start.
void CFrameCanvas::SetSize(int width, int height) {
    m_width = width;
    m_height = height;
    if (m_surface) m_surface->SetSize(width, height);
}

void CFrameCanvas::SetClip(int left, int top, int right, int bottom) {
    if (m_surface) m_surface->SetClip(left, top, right, bottom);
}

void CFrameCanvas::GetClip(int& left, int& top, int& right, int& bottom) const {
    if (m_surface) {
        m_surface->GetClip(left, top, right, bottom);
    } else {
        left = top = 0;
        right = bottom = -1;
    }
}

void CFrameCanvas::SetTargetDC(HDC target) { m_target = target ? target : m_initialTarget; }

void CFrameCanvas::SetDeviceOutput(int value) { m_deviceOutput = value; }

void CFrameCanvas::RedirectTo(uint32_t* buffer, int width, int height) {
    // Redirecting to A and then to B keeps the state saved before A, so a single
    // RedirectTo(nullptr, 0, 0) returns to the canvas's own plane. The surface is owned here, the
    // buffer by the caller, who must keep it alive until then.
    if (buffer) {
        if (m_redirected) {
            // nested: drop the inner surface but keep the canvas's own saved state
            delete m_surface;
        } else {
            m_savedPlane0 = m_plane0;
            m_savedSurface = m_surface;
            m_savedWidth = m_width;
            m_savedHeight = m_height;
            m_redirected = 1;
        }
        m_plane0 = buffer;
        m_surface = new (std::nothrow) CRasterSurface(buffer, width, height, 0);
        m_width = width;
        m_height = height;
        return;
    }
    // Without this test a stray restore would swap in the null saved pointers.
    if (!m_redirected) return;
    delete m_surface;
    m_plane0 = m_savedPlane0;
    m_surface = m_savedSurface;
    m_width = m_savedWidth;
    m_height = m_savedHeight;
    m_savedPlane0 = nullptr;
    m_savedSurface = nullptr;
    m_redirected = 0;
}

int64_t CFrameCanvas::Plane0Pixels() const {
    if (!m_plane0 || m_width <= 0 || m_height <= 0) return 0;
    const int64_t n = static_cast<int64_t>(m_width) * m_height;
    // m_planePixels describes the canvas's own block and says nothing of a redirect buffer, which
    // has to hold width x height pixels.
    return m_redirected ? n : std::min(n, m_planePixels);
}

int64_t CFrameCanvas::Plane1Pixels() const {
    if (!m_plane1) return 0;
    // Plane 1 is not redirected, so its size is the saved one meanwhile.
    const int w = m_redirected ? m_savedWidth : m_width;
    const int h = m_redirected ? m_savedHeight : m_height;
    return w > 0 && h > 0 ? std::min(static_cast<int64_t>(w) * h, m_planePixels) : 0;
}

// ---- texture ----

void CFrameCanvas::SetTexture(int enable, const uint8_t* data, int width, int height) {
    if (!enable) {
        m_textureOn = 0;
        return;
    }
    if (!data) {
        // Null data reloads the remembered file. After SetTextureFromRgb the name is empty, so
        // null data then just switches the present texture on again.
        LoadTextureFile(m_textureFile);
    } else {
        SetTextureFromRgb(data, width, height);
        m_textureFile[0] = '\0';
    }
    m_textureOn = 1;
}

void CFrameCanvas::LoadTextureFile(const char* path) {
    if (!m_surface || !m_texture || !path || !*path) return;
    char name[260];
    std::snprintf(name, sizeof(name), "%s", path);
    CImageUtil util;
    // a picture that cannot be loaded leaves a cleared texture, as a failed load clears it
    if (!util.LoadImageFile(name, m_textureWidth, m_textureHeight, m_texture))
        std::fill_n(m_texture, static_cast<size_t>(m_textureWidth) * m_textureHeight, 0u);
}

void CFrameCanvas::SetTextureFromRgb(const uint8_t* data, int width, int height) {
    if (!m_texture || !data || width <= 0 || height <= 0) return;
    const bool direct = width == m_textureWidth && height == m_textureHeight;
    std::vector<uint32_t> temporary;
    if (!direct) temporary.resize(static_cast<size_t>(width) * height);
    uint32_t* out = direct ? m_texture : temporary.data();
    for (int r = 0; r < height; ++r) {
        // Input rows are packed at width * 3 bytes, bottom row first, each pixel as blue, green,
        // red: with height 2, output row 0 reads input row 1, and hex bytes 10 20 30 become
        // 0xFF302010.
        const uint8_t* row = data + static_cast<size_t>(height - 1 - r) * width * 3;
        for (int c = 0; c < width; ++c) {
            const uint8_t* p = row + c * 3;
            out[static_cast<size_t>(r) * width + c] =
                0xFF000000u | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
        }
    }
    if (!direct)
        CImageUtil().ResampleImage(width, height, temporary.data(), m_textureWidth,
                                   m_textureHeight, m_texture, 0);
}

uint32_t CFrameCanvas::TexturePixel(int x, int y) const {
    if (!TextureShows() || !m_texture || x < 0 || y < 0 || x >= m_textureWidth ||
        y >= m_textureHeight)
        return 0;
    return m_texture[static_cast<size_t>(y) * m_textureWidth + x];
}

uint32_t CFrameCanvas::TexturePixelAt(int index) const {
    if (!TextureShows() || !m_texture || index < 0 ||
        index >= static_cast<int64_t>(m_textureWidth) * m_textureHeight)
        return 0;
    return m_texture[index];
}

void CFrameCanvas::GetTextureSpan(uint32_t* destination, int start, int count) const {
    const int64_t total = static_cast<int64_t>(m_textureWidth) * m_textureHeight;
    if (!destination || count <= 0 || start < 0 || start >= total) return;
    if (!TextureShows() || !m_texture) {
        std::fill_n(destination, count, 0u);
        return;
    }
    // The copy stops at the texture's end; entries past it in the destination keep what they held.
    std::copy_n(m_texture + start, std::min<int64_t>(count, total - start), destination);
}

void CFrameCanvas::FillFromTexture() {
    const int64_t n = Plane0Pixels();
    for (int64_t i = 0; i < n; ++i)
        m_plane0[i] = i <= INT32_MAX ? TexturePixelAt(static_cast<int>(i)) : 0;
}

void CFrameCanvas::Erase() {
    if (!m_surface) return;
    if (TextureShows() && m_texture)
        m_surface->Blit(0, 0, m_textureWidth, m_textureHeight, m_texture);
    else
        std::fill_n(m_plane0, Plane0Pixels(), 0u);
}

void CFrameCanvas::EraseRect(int x, int y, int w, int h) {
    for (int row = y; row < y + h; ++row) EraseLine(x, row, x + w - 1, row);
}

// The buffer's own pixels stay on top and the texture goes beneath. Where the buffer reaches
// beyond the texture it is left alone.
void CFrameCanvas::UnderlayTexture(int width, int height, uint32_t* buffer) const {
    if (!TextureShows() || !m_texture || !buffer) return;
    CImageUtil util;
    const int rows = std::min(height, m_textureHeight);
    const int columns = std::min(width, m_textureWidth);
    for (int r = 0; r < rows; ++r) {
        uint32_t* row = buffer + static_cast<size_t>(r) * width;
        const uint32_t* texture = m_texture + static_cast<size_t>(r) * m_textureWidth;
        for (int c = 0; c < columns; ++c) row[c] = util.ArgbOver(row[c], texture[c], 0);
    }
}

void CFrameCanvas::ComposeSpanOverTexture(const uint32_t* source, uint32_t* destination,
                                          int start, int count) const {
    const int64_t total = static_cast<int64_t>(m_textureWidth) * m_textureHeight;
    if (!source || !destination || count <= 0 || start < 0 || start >= total) return;
    if (!TextureShows() || !m_texture) {
        std::copy_n(source, count, destination);
        return;
    }
    CImageUtil util;
    const int64_t n = std::min<int64_t>(count, total - start);
    for (int64_t k = 0; k < n; ++k)
        destination[k] = util.ArgbOver(source[k], m_texture[start + k], 0);
}

// ---- drawing ----

void CFrameCanvas::Blit(int x, int y, int w, int h, const uint32_t* image) {
    if (m_surface && image) m_surface->Blit(x, y, w, h, image);
}

void CFrameCanvas::FillRect(int x, int y, int w, int h, uint32_t colour) {
    // The surface takes inclusive corners: x 10 with w 5 fills columns 10 to 14.
    if (m_surface) m_surface->FillRect(x, y, x + w - 1, y + h - 1, colour);
}

void CFrameCanvas::Clear(uint32_t value) {
    if (m_surface) std::fill_n(m_plane0, Plane0Pixels(), value);
}

void CFrameCanvas::AlphaBlit(int x, int y, int w, int h, const uint32_t* image, int alpha,
                             int overTexture) {
    if (!m_surface || !image) return;
    alpha = std::clamp(alpha, 0, 255);
    if (!overTexture) {
        m_surface->AlphaBlit(x, y, w, h, image, alpha);
        return;
    }
    if (!m_textureOn || !m_texture) {
        m_surface->AlphaBlitOnTexture(image, x, y, w, h, alpha, nullptr, m_textureWidth);
        return;
    }
    // the texture is read at the surface's positions: keep the blend inside it
    int left, top, right, bottom;
    m_surface->GetClip(left, top, right, bottom);
    m_surface->SetClip(left, top, std::min(right, m_textureWidth - 1),
                       std::min(bottom, m_textureHeight - 1));
    m_surface->AlphaBlitOnTexture(image, x, y, w, h, alpha, m_texture, m_textureWidth);
    m_surface->SetClip(left, top, right, bottom);
}

void CFrameCanvas::DrawSprite(KeyFrameRecord key, int width, int height, const uint32_t* image,
                              int overTexture) {
    if (!m_surface || !image || width <= 0 || height <= 0) return;
    const int w = ScaledSide(width, key.scaleX);
    const int h = ScaledSide(height, key.scaleY);
    // a sprite scaled past the budget (a damaged key frame) is not drawn
    if (w == 0 || h == 0 || int64_t{w} * h > kMaxUnitImagePixels) return;
    std::vector<uint32_t> scaled;
    const uint32_t* picture = image;
    if (w != width || h != height) {
        scaled.resize(static_cast<size_t>(w) * h);
        CImageUtil().ResampleImage(width, height, image, w, h, scaled.data(), 0);
        picture = scaled.data();
    }
    // key.x and key.y name the sprite's centre: 101 columns at x 200 start at 150 and end at 250.
    AlphaBlit(key.x - w / 2, key.y - h / 2, w, h, picture, key.alpha, overTexture);
}

// Slanting lines draw nothing here; DiagLine takes those.
void CFrameCanvas::Line(int x1, int y1, int x2, int y2, uint32_t colour) {
    if (!m_surface) return;
    if (y1 == y2)
        m_surface->HLine(x1, x2, y1, colour);
    else if (x1 == x2)
        m_surface->VLine(y1, y2, x1, colour);
}

void CFrameCanvas::LineFrom(int x1, int y1, int x2, int y2, const uint32_t* source) {
    if (!m_surface || !source) return;
    if (y1 == y2)
        m_surface->HLineFrom(x1, x2, y1, source);
    else if (x1 == x2)
        m_surface->VLineFrom(y1, y2, x1, source);
}

void CFrameCanvas::EraseLine(int x1, int y1, int x2, int y2) {
    if (!m_surface || (y1 != y2 && x1 != x2)) return;
    int left, top, right, bottom;
    m_surface->GetClip(left, top, right, bottom);
    // The loops write plane 0 directly, so the clip has to be applied here; ordering the ends
    // first lets x1 exceed x2.
    const int x0 = std::max(std::min(x1, x2), left), xe = std::min(std::max(x1, x2), right);
    const int y0 = std::max(std::min(y1, y2), top), ye = std::min(std::max(y1, y2), bottom);
    // the texture pixel at the same position, so that a redirected canvas erases alike
    for (int y = y0; y <= ye; ++y)
        for (int x = x0; x <= xe; ++x)
            m_plane0[static_cast<size_t>(y) * m_width + x] = TexturePixel(x, y);
}

void CFrameCanvas::DiagLine(int x1, int y1, int x2, int y2, uint32_t colour) {
    if (m_surface) m_surface->DiagLine(x1, y1, x2, y2, colour);
}

void CFrameCanvas::DiagLineFrom(int x1, int y1, int x2, int y2, const uint32_t* source) {
    if (m_surface && source) m_surface->DiagLineFrom(x1, y1, x2, y2, source);
}

void CFrameCanvas::EraseDiagLine(int x1, int y1, int x2, int y2) {
    if (!m_surface) return;
    // The texture's width is passed as the stride because its rows need not be as long as the
    // canvas's.
    if (TextureShows() && m_texture)
        m_surface->DiagLineFromStride(x1, y1, x2, y2, m_texture, m_textureWidth);
    else
        m_surface->DiagLine(x1, y1, x2, y2, 0);
}

// ---- planes and brush ----

void CFrameCanvas::CopyPlanes(int mode) {
    if (!m_plane0 || !m_plane1) return;
    const int64_t n = std::min(Plane0Pixels(), Plane1Pixels());
    // Mode 0 saves the picture and opens the copied pixels for stamping by clearing the mark bit,
    // at the cost of one alpha step where it was set (0xFF becomes 0xFE); mode 1 restores the
    // picture; mode 2 copies it with the bit as it is, so opaque pixels count as marked.
    if (mode == 0) {
        for (int64_t i = 0; i < n; ++i) m_plane1[i] = m_plane0[i] & ~kMarkBit;
    } else if (mode == 1) {
        std::copy_n(m_plane1, n, m_plane0);
    } else if (mode == 2) {
        std::copy_n(m_plane0, n, m_plane1);
    }
}

void CFrameCanvas::EraseBrush(int x, int y, int w, int h) {
    if (!m_plane0 || !m_plane1) return;
    const int64_t n = std::min(Plane0Pixels(), Plane1Pixels());
    // A 5-wide brush at x 10 covers columns 8 to 12; an even width puts the extra column on the
    // left.
    const int left = x - w / 2, top = y - h / 2;
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const int cx = left + i, cy = top + j;
            if (cx < 0 || cy < 0 || cx >= m_width || cy >= m_height) continue;
            const int64_t index = static_cast<int64_t>(cy) * m_width + cx;
            if (index < n) m_plane0[index] = m_plane1[index];
        }
    }
}

// Each stamp is blended over the saved picture in plane 1, not over plane 0, so strokes that
// overlap do not build up. With mark set the result also goes to plane 1 with kMarkBit, and later
// stamps skip that pixel; without it a later stamp replaces the pixel in plane 0.
void CFrameCanvas::StampBrush(int x, int y, int w, int h, const uint32_t* brush, int mark) {
    if (!m_plane0 || !m_plane1 || !brush) return;
    const int64_t n = std::min(Plane0Pixels(), Plane1Pixels());
    const int left = x - w / 2, top = y - h / 2;
    CImageUtil util;
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const uint32_t b = brush[static_cast<size_t>(j) * w + i];
            const int cx = left + i, cy = top + j;
            // Brush pixels of 0 are holes: they leave plane 0 as it is.
            if (b == 0 || cx < 0 || cy < 0 || cx >= m_width || cy >= m_height) continue;
            const int64_t index = static_cast<int64_t>(cy) * m_width + cx;
            if (index >= n || (m_plane1[index] & kMarkBit)) continue;
            const uint32_t v = util.ArgbOver(b, m_plane1[index], 0);
            m_plane0[index] = v;
            if (mark) m_plane1[index] = v | kMarkBit;
        }
    }
}

// ---- presentation ----

void CFrameCanvas::Present(int flag) {
    // The flag matters to the device alone and is reduced to 0 or 1; the window path ignores it.
    if (m_deviceOutput == 0)
        BlitToWindow(0, 0, m_width, m_height, m_plane0);
    else
        AltDeviceShowFrame(m_plane0, m_width, m_height, flag ? 1 : 0);
}

void CFrameCanvas::PresentBuffer(const uint32_t* buffer, int width, int height) {
    if (!buffer) return;
    if (m_deviceOutput == 0)
        BlitToWindow(0, 0, width, height, buffer);
    else
        AltDeviceShowFrame(buffer, width, height, 1);
}

void CFrameCanvas::PresentRows(int y, int n) {
    // rows outside the canvas are not read
    const int first = std::max(y, 0);
    const int last = std::min(y + n, m_height);
    if (!m_plane0 || last <= first) return;
    BlitToWindow(0, first, m_width, last - first, m_plane0 + static_cast<size_t>(first) * m_width);
}

void CFrameCanvas::PresentRect(int x, int y, int w, int h) {
    const int x0 = std::max(x, 0), x1 = std::min(x + w, m_width);
    const int y0 = std::max(y, 0), y1 = std::min(y + h, m_height);
    if (!m_plane0 || x1 <= x0) return;
    // Row by row, because BlitToWindow reads tightly packed rows while these lie m_width pixels
    // apart.
    for (int row = y0; row < y1; ++row)
        BlitToWindow(x0, row, x1 - x0, 1, m_plane0 + static_cast<size_t>(row) * m_width + x0);
}

// The buffer holds just the rectangle, w pixels a row, not a whole frame.
void CFrameCanvas::PresentBufferRect(int x, int y, int w, int h, const uint32_t* buffer) {
    if (buffer) BlitToWindow(x, y, w, h, buffer);
}

void CFrameCanvas::PresentOverTexture(int x, int y, const uint32_t* buffer, int bufferWidth,
                                      int rows, int firstColumn, int lastColumn) {
    const int columns = lastColumn - firstColumn + 1;
    // plane 0 is only scratch for what is presented: without a window it keeps its picture
    if (!m_surface || !m_target || !buffer || !m_plane0 || rows <= 0 || columns <= 0 || firstColumn < 0 ||
        lastColumn >= bufferWidth || static_cast<int64_t>(columns) * rows > Plane0Pixels())
        return;
    CImageUtil util;
    for (int r = 0; r < rows; ++r) {
        const uint32_t* source = buffer + static_cast<size_t>(r) * bufferWidth + firstColumn;
        // Packed at columns pixels a row so that one BlitToWindow call can send it; this
        // overwrites the start of plane 0, which the caller has to draw again if it is needed.
        uint32_t* out = m_plane0 + static_cast<size_t>(r) * columns;
        for (int c = 0; c < columns; ++c)
            out[c] = util.ArgbOver(source[c], TexturePixel(x + c, y + r), 0);
    }
    BlitToWindow(x, y, columns, rows, m_plane0);
}

void CFrameCanvas::BlitToWindow(int x, int y, int w, int h, const uint32_t* pixels) {
    if (!m_surface || !m_target || !pixels || w <= 0 || h <= 0) return;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(m_target, x, y, w, h, 0, 0, w, h, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
}

void CFrameCanvas::DrawMarker(int x, int y) {
    if (!m_surface || !m_target) return;
    // An x of -100 or less means the last position. As the pen XORs, a second pass over the same
    // place restores the window, so such a call removes the marker.
    if (x > -100) {
        g_markerX = x;
        g_markerY = y;
    }
    x = g_markerX;
    y = g_markerY;
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ oldPen = SelectObject(m_target, pen);
    const int oldMode = SetROP2(m_target, R2_XORPEN);
    MoveToEx(m_target, x, y, nullptr);
    LineTo(m_target, x - 10, y - 15);
    LineTo(m_target, x + 10, y - 15);
    LineTo(m_target, x, y);
    // The pen has to leave the DC before DeleteObject, and the DC came from the caller, so its
    // drawing mode is put back as well.
    SetROP2(m_target, oldMode);
    SelectObject(m_target, oldPen);
    DeleteObject(pen);
}

void CFrameCanvas::ShowColourBars(int rows) {
    if (!g_altDevice || !m_plane1) return;
    constexpr int kBarsWidth = 720;
    static constexpr uint32_t kBars[8] = {0xFFFEFEFE, 0xFFBFBF00, 0xFF00BFBF, 0xFF00BF00,
                                          0xFFBF00BF, 0xFFBF0000, 0xFF0000BF, 0xFF000000};
    rows = static_cast<int>(std::min<int64_t>(rows, Plane1Pixels() / kBarsWidth));
    // Eight bars of 90 columns: column 359 falls in bar 3, column 360 in bar 4. Plane 1 is the
    // frame buffer here, so the picture saved for the brush is lost.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kBarsWidth; ++c)
            m_plane1[static_cast<size_t>(r) * kBarsWidth + c] = kBars[c / 90];
    AltDeviceShowFrame(m_plane1, m_width, rows, 1);
}

void CFrameCanvas::ClearDevice() {
    if (!g_altDevice || !m_plane1) return;
    // Plane 1 supplies the blank frame, so the picture that CopyPlanes saved there is gone
    // afterwards; plane 0 stays.
    std::fill_n(m_plane1, Plane1Pixels(), 0u);
    AltDeviceShowFrame(m_plane1, m_width, m_height, 1);
}

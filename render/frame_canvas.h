// The off-screen frame behind the title window and behind previews.
//
// Plane 0 is the picture that units, wipes and play-out steps draw into, through a clipped
// CRasterSurface; plane 1, of the same size and in the same block, holds a saved picture or an
// outgoing frame. A background texture (frame-sized, ARGB) shows wherever nothing is drawn
// while the texture is on and the canvas presents to its window. Presentation hands top-down
// 32-bit rows to StretchDIBits, or to the second output device when device output is set.
//
// "The texture shows" below means: texture on and device output 0; "the texture pixel" is
// the texture's pixel at the same place, or 0 when it does not show.
#pragma once

#include <cstdint>

#include "model/key_frame_record.h"
#include "platform/win/win_types.h"

class CRasterSurface;

// The second output device's frame output (defined with the device, playout/output_sink.cpp);
// does nothing while the device does not exist.
void AltDeviceShowFrame(const uint32_t* pixels, int width, int height, int flag);

class CFrameCanvas {
public:
    // block: 2 x width x height pixels for the two planes, or null to allocate them (cleared).
    CFrameCanvas(int width, int height, HDC target, uint32_t* block);
    ~CFrameCanvas();
    CFrameCanvas(const CFrameCanvas&) = delete;
    CFrameCanvas& operator=(const CFrameCanvas&) = delete;

    // The planes are not reallocated: the caller keeps width x height within the block.
    void SetSize(int width, int height);
    void SetClip(int left, int top, int right, int bottom);
    void GetClip(int& left, int& top, int& right, int& bottom) const;
    // null restores the target given at construction.
    void SetTargetDC(HDC target);
    void SetDeviceOutput(int value);
    // Draw into a caller's buffer of width x height for a while; null restores plane 0, its
    // surface and size. A second redirect before the restore keeps the first saved state.
    void RedirectTo(uint32_t* buffer, int width, int height);

    // ---- texture ----
    // enable 0 turns the texture off. Null data loads the texture file (kept when a picture
    // was given earlier); data is a bottom-up 24-bit picture, rows exactly 3 x width bytes.
    void SetTexture(int enable, const uint8_t* data, int width, int height);
    void LoadTextureFile(const char* path);
    void SetTextureFromRgb(const uint8_t* data, int width, int height);
    uint32_t TexturePixel(int x, int y) const;
    uint32_t TexturePixelAt(int index) const;
    void GetTextureSpan(uint32_t* destination, int start, int count) const;
    void FillFromTexture();
    void Erase();
    void EraseRect(int x, int y, int w, int h);
    // width x height ARGB buffer composited in place over the texture.
    void UnderlayTexture(int width, int height, uint32_t* buffer) const;
    void ComposeSpanOverTexture(const uint32_t* source, uint32_t* destination, int start,
                                int count) const;

    // ---- drawing through the surface ----
    void Blit(int x, int y, int w, int h, const uint32_t* image);
    void FillRect(int x, int y, int w, int h, uint32_t colour);
    void Clear(uint32_t value);
    void AlphaBlit(int x, int y, int w, int h, const uint32_t* image, int alpha, int overTexture);
    // The image centred on the key frame's position, scaled by its factors, with its alpha.
    void DrawSprite(KeyFrameRecord key, int width, int height, const uint32_t* image,
                    int overTexture);
    // Horizontal and vertical lines only; other lines are ignored.
    void Line(int x1, int y1, int x2, int y2, uint32_t colour);
    void LineFrom(int x1, int y1, int x2, int y2, const uint32_t* source);
    void EraseLine(int x1, int y1, int x2, int y2);
    void DiagLine(int x1, int y1, int x2, int y2, uint32_t colour);
    void DiagLineFrom(int x1, int y1, int x2, int y2, const uint32_t* source);
    void EraseDiagLine(int x1, int y1, int x2, int y2);

    // ---- planes and brush ----
    // 0: plane 0 to plane 1 with the mark bit cleared; 1: plane 1 to plane 0; 2: plane 0 to
    // plane 1 unchanged.
    void CopyPlanes(int mode);
    void EraseBrush(int x, int y, int w, int h);
    // A w x h brush centred at (x, y) over plane 1 into plane 0; marked pixels are left alone.
    void StampBrush(int x, int y, int w, int h, const uint32_t* brush, int mark);

    // ---- presentation ----
    void Present(int flag);
    void PresentBuffer(const uint32_t* buffer, int width, int height);
    void PresentRows(int y, int n);
    void PresentRect(int x, int y, int w, int h);
    void PresentBufferRect(int x, int y, int w, int h, const uint32_t* buffer);
    void PresentOverTexture(int x, int y, const uint32_t* buffer, int bufferWidth, int rows,
                            int firstColumn, int lastColumn);
    void BlitToWindow(int x, int y, int w, int h, const uint32_t* pixels);
    // An XOR triangle pointing down at (x, y); x <= -100 redraws the last one (erasing it).
    void DrawMarker(int x, int y);
    void ShowColourBars(int rows);
    void ClearDevice();

    bool TextureShows() const { return m_textureOn && m_deviceOutput == 0; }

    // ---- fields ----
    uint32_t* m_plane0;
    uint32_t* m_plane1;
    uint32_t* m_texture;  // texture width x height, owned
    int m_external;       // the planes' block is the caller's
    uint32_t* m_savedPlane0;
    HDC m_target;
    HDC m_initialTarget;
    CRasterSurface* m_surface;  // over plane 0, owned
    CRasterSurface* m_savedSurface;
    int m_width;
    int m_height;
    int m_savedWidth;
    int m_savedHeight;
    int m_textureWidth;
    int m_textureHeight;
    int m_textureOn;
    char m_textureFile[260];
    int m_deviceOutput;  // 0 the target window, else the second output device
    int64_t m_planePixels;  // pixels of each plane in the block
    int m_redirected;

private:
    // Pixels that may be touched in plane 0 (the redirect buffer while redirected) and in
    // plane 1, which always keeps the canvas's own size.
    int64_t Plane0Pixels() const;
    int64_t Plane1Pixels() const;
};

// The last position of DrawMarker, shared by all canvases.
extern int32_t g_markerX;
extern int32_t g_markerY;

/*
 * Wraps the caller's pixels in a temporary 32-bit BITMAPINFO and has StretchDIBits copy them with
 * equal source and destination sizes, so nothing is scaled and the pixel buffer is just read.
 */
#include "render/dc_image.h"

#include "platform/win/gdi.h"

int DrawImageToDC(CDC* dc, int x, int y, int width, int height, const uint32_t* pixels) {
    if (!dc || !dc->GetSafeHdc() || !pixels || width < 1 || height < 1) return 0;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return StretchDIBits(dc->GetSafeHdc(), x, y, width, height, 0, 0, width, height, pixels, &info,
                         DIB_RGB_COLORS, SRCCOPY);
}

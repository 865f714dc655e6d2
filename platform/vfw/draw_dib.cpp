// DrawDib over the GDI stand-in's DIB transfer in halftone mode.
#include "platform/vfw/vfw.h"
#include "platform/win/gdi.h"

// Draws uncompressed DIBs by switching the device context to halftone stretching around one
// StretchDIBits call; the handle from DrawDibOpen must be given back to DrawDibClose.
struct DrawDibContext {
    int uses = 0;
};

HDRAWDIB WINAPI DrawDibOpen() { return new DrawDibContext; }

BOOL WINAPI DrawDibClose(HDRAWDIB hdd) {
    if (!hdd) return FALSE;
    delete hdd;
    return TRUE;
}

BOOL WINAPI DrawDibDraw(HDRAWDIB hdd, HDC hdc, int xDst, int yDst, int dxDst, int dyDst, LPBITMAPINFOHEADER header,
                        LPVOID bits, int xSrc, int ySrc, int dxSrc, int dySrc, UINT) {
    if (!hdd || !hdc || !header || !bits) return FALSE;
    const BITMAPINFOHEADER& h = *header;
    if (h.biCompression != BI_RGB || (h.biBitCount != 8 && h.biBitCount != 16 && h.biBitCount != 24 && h.biBitCount != 32))
        return FALSE;
    const int width = h.biWidth, height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // Negative sizes mean the natural size. The source is settled first because the target falls
    // back to it: with all sizes -1, a 320 by 240 image draws at 320 by 240.
    if (dxSrc < 0) dxSrc = width;
    if (dySrc < 0) dySrc = height;
    if (dxDst < 0) dxDst = dxSrc;
    if (dyDst < 0) dyDst = dySrc;
    ++hdd->uses;
    const int oldMode = SetStretchBltMode(hdc, HALFTONE);
    const int done = StretchDIBits(hdc, xDst, yDst, dxDst, dyDst, xSrc, ySrc, dxSrc, dySrc, bits,
                                   reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS, SRCCOPY);
    // The context belongs to the caller, so its mode is put back.
    SetStretchBltMode(hdc, oldMode);
    return done != 0;
}

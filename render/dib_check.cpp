/*
 * Accepts a BMP only if its header, colour table and rows fit inside size bytes, testing each
 * field before the arithmetic that uses it.
 */
#include "render/dib_check.h"

#include <cstring>

bool CheckPackedDib(const uint8_t* file, size_t size, PackedDib* out) {
    if (!file || size < kBmpFileHeader + sizeof(BITMAPINFOHEADER) || file[0] != 'B' || file[1] != 'M') return false;
    BITMAPINFOHEADER h;
    // The header sits at offset 14, unaligned, so it is copied out.
    std::memcpy(&h, file + kBmpFileHeader, sizeof h);
    const size_t after = size - kBmpFileHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > after) return false;
    if (h.biCompression != BI_RGB || h.biPlanes != 1) return false;
    if (h.biBitCount != 8 && h.biBitCount != 16 && h.biBitCount != 24 && h.biBitCount != 32) return false;
    if (h.biWidth <= 0 || h.biWidth > kMaxDibSide || h.biHeight == 0 || h.biHeight > kMaxDibSide ||
        h.biHeight < -kMaxDibSide)
        return false;
    size_t colours = 0;
    if (h.biBitCount == 8) {
        if (h.biClrUsed > 256) return false;
        colours = h.biClrUsed ? h.biClrUsed : 256;
    }
    const size_t table = size_t(h.biSize) + colours * sizeof(RGBQUAD);
    if (table > after) return false;
    const size_t rows = size_t(h.biHeight < 0 ? -int64_t(h.biHeight) : h.biHeight);
    // Rows are padded to 4 bytes: 3 pixels at 24 bits are 72 bits, rounded up to 12 bytes.
    const size_t stride = ((size_t(h.biWidth) * h.biBitCount + 31) / 32) * 4;  // both below 2^20
    // after - table cannot wrap, because table was compared with after above.
    if (stride * rows > after - table) return false;
    if (out) out->bitsOffset = table;
    return true;
}

// Fuzz target: the check of a BMP's bytes before the image browser draws them, and the draw.
#include <cstring>
#include <vector>

#include "platform/vfw/vfw.h"
#include "platform/win/gdi.h"
#include "render/dib_check.h"

// Inputs the check refuses end here; an accepted one is drawn into a 48 by 36 memory bitmap, so no
// screen is needed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PackedDib dib;
    if (!CheckPackedDib(data, size, &dib)) return 0;
    // Whole 32-bit words keep the header aligned for the cast below. The byte count rounds up: 41
    // bytes after the file header take (41 + 3) / 4 = 11 words.
    std::vector<uint32_t> packed((size - kBmpFileHeader + 3) / 4);
    std::memcpy(packed.data(), data + kBmpFileHeader, size - kBmpFileHeader);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(packed.data());
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 48;
    info.bmiHeader.biHeight = 36;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP target = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, target);
    HDRAWDIB dd = DrawDibOpen();
    // bitsOffset is added to the info header's start, since the file header was left out of the
    // copy.
    DrawDibDraw(dd, dc, 0, 0, 48, 36, header, reinterpret_cast<uint8_t*>(packed.data()) + dib.bitsOffset, 0, 0,
                -1, -1, DDF_HALFTONE);
    DrawDibClose(dd);
    // GDI won't delete a bitmap still selected into a device context, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(target);
    DeleteDC(dc);
    return 0;
}

// Blits and DIB transfers: row orders, formats, raster operations and stretching.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/dib_canvas.h"
#include "platform/win/windows.h"

namespace {

using Target = DibCanvas;

// Gives each pixel of a test picture its own value, so a swapped row, column or channel shows up:
// Pattern(5, 4) is 0xFFC87801, from 5 * 40, 4 * 30 and 5 ^ 4. The products fit their bytes up to x
// = 6 and y = 8.
uint32_t Pattern(int x, int y) { return 0xFF000000u | uint32_t(x * 40) << 16 | uint32_t(y * 30) << 8 | uint32_t(x ^ y); }

// The same w x h picture as a DIB of the given depth and row order.
std::vector<uint8_t> MakeDib(int w, int h, int bpp, bool topDown, BITMAPINFO& bi) {
    // A negative biHeight marks rows stored from the top down. biSizeImage may stay 0 for BI_RGB.
    bi = {};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, topDown ? -h : h, 1, WORD(bpp), BI_RGB, 0, 0, 0, 0, 0};
    // DIB rows are padded to whole 32-bit words: 6 pixels of 24 bits make 144 bits, so 20 bytes,
    // of which 18 hold pixels.
    const int stride = ((w * bpp + 31) / 32) * 4;
    std::vector<uint8_t> data(size_t(stride) * h, 0);
    for (int y = 0; y < h; ++y) {
        // With h = 5 and bottom-up order, picture row 0 goes to memory row 4.
        uint8_t* row = data.data() + size_t(topDown ? y : h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            uint32_t p = Pattern(x, y);
            // The 24-bit branch keeps the low three bytes, in memory blue, green and red, and so
            // drops the 0xFF on top.
            if (bpp == 32) std::memcpy(row + x * 4, &p, 4);
            else std::memcpy(row + x * 3, &p, 3);
        }
    }
    return data;
}

}  // namespace

TEST(GdiBlit, TopDownAndBottomUpDibsGiveTheSamePicture) {
    for (int bpp : {32, 24}) {
        BITMAPINFO down, up;
        std::vector<uint8_t> a = MakeDib(6, 5, bpp, true, down), b = MakeDib(6, 5, bpp, false, up);
        Target t1(8, 8), t2(8, 8);
        // the whole picture
        StretchDIBits(t1.dc, 1, 1, 6, 5, 0, 0, 6, 5, a.data(), &down, DIB_RGB_COLORS, SRCCOPY);
        StretchDIBits(t2.dc, 1, 1, 6, 5, 0, 0, 6, 5, b.data(), &up, DIB_RGB_COLORS, SRCCOPY);
        EXPECT_EQ(t1.Pixels(), t2.Pixels()) << bpp;
        // A 24-bit source has no fourth byte, so the target is expected to hold 0 there, while a
        // 32-bit source carries its 0xFF across.
        const uint32_t mask = bpp == 32 ? 0xFFFFFFFFu : 0x00FFFFFFu;
        EXPECT_EQ(t1.At(1, 1), Pattern(0, 0) & mask);
        EXPECT_EQ(t1.At(6, 5), Pattern(5, 4) & mask);
        // a part: a bottom-up DIB counts its source rows from the bottom
        Target p1(8, 8), p2(8, 8);
        StretchDIBits(p1.dc, 0, 0, 3, 2, 2, 1, 3, 2, a.data(), &down, DIB_RGB_COLORS, SRCCOPY);
        // Picture rows 1 and 2 are rows 3 and 2 when counted from the bottom, so the same part
        // starts at 5 - 1 - 2 = 2 here and at 1 in the top-down call.
        StretchDIBits(p2.dc, 0, 0, 3, 2, 2, 5 - 1 - 2, 3, 2, b.data(), &up, DIB_RGB_COLORS, SRCCOPY);
        EXPECT_EQ(p1.Pixels(), p2.Pixels());
        EXPECT_EQ(p1.At(0, 0), Pattern(2, 1) & mask);
        // SetDIBitsToDevice, all lines
        Target s1(8, 8), s2(8, 8);
        // Six columns from x = 2 end at column 7, the last of the canvas, so source pixel (5, 4)
        // lands on (7, 4).
        SetDIBitsToDevice(s1.dc, 2, 0, 6, 5, 0, 0, 0, 5, a.data(), &down, DIB_RGB_COLORS);
        SetDIBitsToDevice(s2.dc, 2, 0, 6, 5, 0, 0, 0, 5, b.data(), &up, DIB_RGB_COLORS);
        EXPECT_EQ(s1.Pixels(), s2.Pixels());
        EXPECT_EQ(s1.At(2, 0), Pattern(0, 0) & mask);
        EXPECT_EQ(s1.At(7, 4), Pattern(5, 4) & mask);
    }
}

TEST(GdiBlit, GetDIBitsFormats) {
    Target t(3, 2);
    t.bits[0] = 0x00FF8000;  // red 255, green 128, blue 0
    t.bits[4] = 0x000000F8;  // bottom row, second pixel: blue 248
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // With a null buffer and biBitCount 0 the call fills in the header for the bitmap and copies
    // no pixels.
    ASSERT_EQ(GetDIBits(t.dc, t.bitmap, 0, 2, nullptr, &bi, DIB_RGB_COLORS), 2);
    EXPECT_EQ(bi.bmiHeader.biWidth, 3);
    EXPECT_EQ(bi.bmiHeader.biBitCount, 32);
    struct Case {
        int bpp;
        std::vector<uint8_t> topRowStart;
        std::vector<uint8_t> bottomRowSecond;
    };
    // Expected bytes are in memory order, low byte first. For 16 bits, 255 and 128 lose three bits
    // each: 31 << 10 | 16 << 5 is 0x7E00, stored as 00 7E.
    const Case cases[] = {
        {32, {0x00, 0x80, 0xFF, 0x00}, {0xF8, 0, 0, 0}},
        {24, {0x00, 0x80, 0xFF}, {0xF8, 0, 0}},
        {16, {0x00, 0x7E}, {0x1F, 0x00}},  // 5-5-5: red 31, green 16, blue 0
    };
    for (const Case& c : cases) {
        BITMAPINFO req{};
        req.bmiHeader = {sizeof(BITMAPINFOHEADER), 3, 2, 1, WORD(c.bpp), BI_RGB, 0, 0, 0, 0, 0};
        const int stride = ((3 * c.bpp + 31) / 32) * 4;
        // The 0xCC filling makes a byte the call fails to write differ from the expected zeros.
        std::vector<uint8_t> out(size_t(stride) * 2, 0xCC);
        ASSERT_EQ(GetDIBits(t.dc, t.bitmap, 0, 2, out.data(), &req, DIB_RGB_COLORS), 2) << c.bpp;
        // biSizeImage went in as 0 and comes back as the padded size: 24, 24 and 16 bytes for the
        // three depths.
        EXPECT_EQ(req.bmiHeader.biSizeImage, DWORD(stride * 2));
        const size_t px = size_t(c.bpp / 8);
        // bottom-up: the top row comes second
        EXPECT_EQ(std::vector<uint8_t>(out.begin() + stride, out.begin() + stride + long(px)), c.topRowStart) << c.bpp;
        EXPECT_EQ(std::vector<uint8_t>(out.begin() + long(px), out.begin() + long(2 * px)), c.bottomRowSecond) << c.bpp;
    }
}

TEST(GdiBlit, RasterOperations) {
    Target src(4, 1), dst(4, 1);
    const uint32_t s[4] = {0x00F0F0F0, 0x000F0F0F, 0x00FF0000, 0};
    const uint32_t d[4] = {0x00FF00FF, 0x00FF00FF, 0x0000FF00, 0x00123456};
    std::memcpy(src.bits, s, sizeof s);
    struct Case {
        DWORD rop;
        uint32_t (*f)(uint32_t, uint32_t);
    };
    const Case cases[] = {
        {SRCCOPY, [](uint32_t a, uint32_t) { return a; }},
        {SRCINVERT, [](uint32_t a, uint32_t b) { return a ^ b; }},
        {SRCAND, [](uint32_t a, uint32_t b) { return a & b; }},
        {SRCPAINT, [](uint32_t a, uint32_t b) { return a | b; }},
    };
    for (const Case& c : cases) {
        // The blit overwrites its destination, so each operation needs the starting pixels again.
        std::memcpy(dst.bits, d, sizeof d);
        ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, c.rop));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(dst.bits[i], c.f(s[i], d[i])) << std::hex << c.rop << " " << i;
    }
    // inverting twice restores, alpha included
    for (int i = 0; i < 4; ++i) src.bits[i] |= 0x80000000u, dst.bits[i] = d[i] | 0x7F000000u;
    const std::vector<uint32_t> before = dst.Pixels();
    BitBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, SRCINVERT);
    BitBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, SRCINVERT);
    EXPECT_EQ(dst.Pixels(), before);
    // a one-bit source takes the destination's text colour for 0 and background for 1
    HDC mono = CreateCompatibleDC(nullptr);
    // The leftmost pixel is the high bit, and rows of a one-bit bitmap fill whole 16-bit words,
    // hence the second byte.
    const BYTE bitsMono[2] = {0x50, 0};  // 0 1 0 1
    HBITMAP bm = CreateBitmap(4, 1, 1, 1, bitsMono);
    HGDIOBJ old = SelectObject(mono, bm);
    SetTextColor(dst.dc, RGB(255, 0, 0));
    SetBkColor(dst.dc, RGB(0, 0, 255));
    BitBlt(dst.dc, 0, 0, 4, 1, mono, 0, 0, SRCCOPY);
    // RGB() keeps red in the low byte, while a 32-bit DIB pixel has it in bits 16 to 23.
    EXPECT_EQ(dst.bits[0], 0x00FF0000u);
    EXPECT_EQ(dst.bits[1], 0x000000FFu);
    // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
    SelectObject(mono, old);
    DeleteObject(bm);
    DeleteDC(mono);
}

TEST(GdiBlit, StretchingAndOverlap) {
    Target src(4, 4), dst(8, 8);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) src.bits[y * 4 + x] = Pattern(x, y);
    SetStretchBltMode(dst.dc, COLORONCOLOR);
    StretchBlt(dst.dc, 0, 0, 8, 8, src.dc, 0, 0, 4, 4, SRCCOPY);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.At(x, y), Pattern(x / 2, y / 2)) << x << "," << y;
    // mirrored by a negative width
    StretchBlt(dst.dc, 3, 0, -4, 4, src.dc, 0, 0, 4, 4, SRCCOPY);
    EXPECT_EQ(dst.At(0, 0), Pattern(3, 0));
    EXPECT_EQ(dst.At(3, 0), Pattern(0, 0));
    // halftone shrinking averages the pixels it covers
    Target small(2, 2);
    // In a surface four pixels wide, indices 0, 1, 4 and 5 form the top left 2 x 2 block, which
    // shrinks to the single pixel (0, 0).
    src.bits[0] = 0x00000000, src.bits[1] = 0x00646464, src.bits[4] = 0x00C8C8C8, src.bits[5] = 0x00FFFFFF;
    SetStretchBltMode(small.dc, HALFTONE);
    StretchBlt(small.dc, 0, 0, 2, 2, src.dc, 0, 0, 4, 4, SRCCOPY);
    // The 2 rounds to nearest: (0 + 100 + 200 + 255 + 2) / 4 is 139.
    EXPECT_EQ(small.At(0, 0) & 0xFF, (0u + 0x64 + 0xC8 + 0xFF + 2) / 4);
    // a blit within one surface reads the source before writing
    for (int x = 0; x < 8; ++x) dst.bits[x] = uint32_t(x);
    // Copying in place from left to right would spread pixel 0 along the whole row.
    BitBlt(dst.dc, 1, 0, 7, 1, dst.dc, 0, 0, SRCCOPY);
    for (int x = 1; x < 8; ++x) EXPECT_EQ(dst.bits[x], uint32_t(x - 1));
    // the destination clip holds
    IntersectClipRect(dst.dc, 0, 0, 2, 8);
    // Written straight to memory, so the clip does not limit the clearing.
    std::fill(dst.bits, dst.bits + 64, 0u);
    BitBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, SRCCOPY);
    EXPECT_NE(dst.At(1, 1), 0u);
    // The source pixel here is not 0, so a write past the clip would be seen.
    EXPECT_EQ(dst.At(2, 1), 0u);
}

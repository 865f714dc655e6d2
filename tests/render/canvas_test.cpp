/*
 * Draws with CFrameCanvas and reads the pixels back, first straight from its two planes and later
 * from a DIB behind a memory device context. Plane 0 receives the drawing; plane 1 serves as the
 * brush's reference copy with its marks, and as the picture for the second output device. The
 * texture is a background that erasing and some blits show through, so tests set it before the
 * calls that depend on it and take expected pixels from it. The second device is a global that the
 * fixture frees after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "model/shell_services.h"
#include "playout/output_sink.h"
#include "render/frame_canvas.h"
#include "platform/win/gdi.h"
#include "render/raster_surface.h"

namespace {

constexpr int kW = 720, kH = 576;

// A bottom-up 24-bit picture whose top row is blue-ish and bottom row red-ish.
std::vector<uint8_t> RgbPicture(int w, int h) {
    std::vector<uint8_t> data(static_cast<size_t>(w) * h * 3);
    for (int r = 0; r < h; ++r) {  // r counts stored rows, bottom first
        for (int c = 0; c < w; ++c) {
            uint8_t* p = &data[(static_cast<size_t>(r) * w + c) * 3];
            // The cast keeps the low eight bits, so blue repeats every 256 rows: stored row 287
            // gives 31 and row 575 gives 63.
            p[0] = static_cast<uint8_t>(r);  // blue grows upwards
            p[1] = static_cast<uint8_t>(c);
            p[2] = 0x40;
        }
    }
    return data;
}

class Canvas : public ::testing::Test {
protected:
    void SetUp() override { canvas = std::make_unique<CFrameCanvas>(kW, kH, nullptr, nullptr); }
    void TearDown() override {
        // The test that needs a second device creates it and leaves it to this line, which also
        // runs when a check ended the test early.
        delete g_altDevice;
        g_altDevice = nullptr;
    }
    // Indexes through the current plane pointer with kW as the row length, so it is valid just
    // while the canvas is not redirected to another buffer. Coordinates are not checked.
    uint32_t& P0(int x, int y) { return canvas->m_plane0[y * kW + x]; }
    uint32_t& P1(int x, int y) { return canvas->m_plane1[y * kW + x]; }
    std::unique_ptr<CFrameCanvas> canvas;
};

TEST_F(Canvas, TextureFromPictureFillsTheFrameAndIsKept) {
    const auto small = RgbPicture(360, 288);
    canvas->SetTexture(1, small.data(), 360, 288);
    // top-down: the top row comes from the last stored row
    EXPECT_EQ(canvas->TexturePixel(0, 0), 0xFF40001Fu);  // stored row 287: blue 287 & 255
    // The shift leaves alpha and red, which are the same all over the picture, so the check does
    // not depend on how 360 x 288 was stretched to the frame.
    EXPECT_EQ(canvas->TexturePixel(719, 575) >> 16, 0xFF40u);
    canvas->SetTexture(1, nullptr, 0, 0);  // the file name was emptied: the picture stays
    EXPECT_EQ(canvas->TexturePixel(0, 0), 0xFF40001Fu);
    // A first argument of 0 switches the texture off, unlike the null picture above.
    canvas->SetTexture(0, nullptr, 0, 0);
    EXPECT_EQ(canvas->TexturePixel(0, 0), 0u);
    EXPECT_EQ(canvas->TexturePixel(-1, 0), 0u);
}

TEST_F(Canvas, TextureThatCannotBeLoadedIsCleared) {
    const auto full = RgbPicture(kW, kH);
    canvas->SetTexture(1, full.data(), kW, kH);
    for (const char* name : {"no such cloud.bmp", "no such cloud.jpg", "cloud.xyz"}) {
        // Filled again for each name, so that the zeros counted below come from this failed load
        // and not from the one before.
        canvas->SetTexture(1, full.data(), kW, kH);
        canvas->LoadTextureFile(name);
        EXPECT_EQ(std::count(canvas->m_texture, canvas->m_texture + kW * kH, 0u), kW * kH) << name;
    }
}

// With device output the texture no longer shows, but a blit over the texture still uses it.
TEST_F(Canvas, DeviceOutputHidesTheTextureButNotFromTextureBlits) {
    const auto full = RgbPicture(kW, kH);
    canvas->SetTexture(1, full.data(), kW, kH);
    canvas->Erase();
    EXPECT_EQ(P0(10, 10), canvas->TexturePixel(10, 10));
    canvas->SetDeviceOutput(1);
    EXPECT_EQ(canvas->TexturePixel(10, 10), 0u);
    canvas->Erase();
    EXPECT_EQ(P0(10, 10), 0u);

    // Row by row: the key pixel lands on (10, 10), 0 on (11, 10), half-transparent red on (10, 11)
    // and opaque green on (11, 11).
    const uint32_t image[4] = {kKeyPixel, 0, 0x80FF0000u, 0xFF00FF00u};
    canvas->AlphaBlit(10, 10, 2, 2, image, 255, 1);
    // Read from m_texture because TexturePixel returns 0 while device output is on, although the
    // picture is still stored.
    EXPECT_EQ(P0(10, 10), canvas->m_texture[10 * kW + 10]);  // the key pixel shows the texture
    EXPECT_EQ(P0(11, 10), 0u);
    EXPECT_EQ(P0(11, 11), 0xFF00FF00u);
    EXPECT_NE(P0(10, 11), 0x80FF0000u);  // blended over the texture pixel
    EXPECT_EQ(P0(10, 11) >> 24, 0xFFu);
}

TEST_F(Canvas, TextureSpans) {
    const auto full = RgbPicture(kW, kH);
    canvas->SetTexture(1, full.data(), kW, kH);
    const int total = kW * kH;
    std::vector<uint32_t> out(8, 0xDEADBEEFu);
    // The start is a linear index, y * kW + x. From total - 2 just two pixels remain, so out[2]
    // keeps its filler.
    canvas->GetTextureSpan(out.data(), total - 2, 8);  // cut at the texture's end
    EXPECT_EQ(out[1], canvas->m_texture[total - 1]);
    EXPECT_EQ(out[2], 0xDEADBEEFu);
    canvas->GetTextureSpan(out.data(), total, 8);  // outside: nothing
    EXPECT_EQ(out[0], canvas->m_texture[total - 2]);

    const uint32_t source[3] = {0, kKeyPixel, 0xFF123456u};
    uint32_t dest[3] = {};
    // Source pixels that are 0 or the key show the texture from index 100 on; the opaque one
    // stays.
    canvas->ComposeSpanOverTexture(source, dest, 100, 3);
    EXPECT_EQ(dest[0], canvas->m_texture[100]);
    EXPECT_EQ(dest[2], 0xFF123456u);
    canvas->SetTexture(0, nullptr, 0, 0);
    // Without a texture the source passes through unchanged, so the key pixel arrives as it is.
    canvas->ComposeSpanOverTexture(source, dest, 100, 3);
    EXPECT_EQ(dest[1], kKeyPixel);
    canvas->GetTextureSpan(out.data(), 0, 8);
    EXPECT_EQ(out[7], 0u);

    canvas->SetTexture(1, full.data(), kW, kH);
    std::vector<uint32_t> buffer(4 * 2, 0);
    buffer[1] = 0xFF0000FFu;
    // Rows of the buffer are matched to rows of the texture: buffer[4] starts the second row and
    // takes m_texture[kW], not m_texture[4]. The pixel already drawn is kept.
    canvas->UnderlayTexture(4, 2, buffer.data());
    EXPECT_EQ(buffer[0], canvas->m_texture[0]);
    EXPECT_EQ(buffer[1], 0xFF0000FFu);
    EXPECT_EQ(buffer[4], canvas->m_texture[kW]);  // the buffer's second row over texture row 1
}

TEST_F(Canvas, LinesAndErasing) {
    canvas->Clear(0xFF111111u);
    canvas->Line(10, 10, 20, 20, 0xFFFFFFFFu);  // neither horizontal nor vertical
    EXPECT_EQ(P0(15, 15), 0xFF111111u);
    // The ends may come in either order and both are drawn, so x 10 to 20 makes 11 pixels.
    canvas->Line(20, 5, 10, 5, 0xFFFFFFFFu);
    EXPECT_EQ(P0(10, 5), 0xFFFFFFFFu);
    EXPECT_EQ(P0(20, 5), 0xFFFFFFFFu);
    EXPECT_EQ(P0(21, 5), 0xFF111111u);

    // The last two arguments are a width and a height: columns 0 to 2 and rows 0 to 1 are erased.
    canvas->EraseRect(0, 0, 3, 2);  // no texture: 0
    EXPECT_EQ(P0(2, 1), 0u);
    EXPECT_EQ(P0(3, 1), 0xFF111111u);
    const auto full = RgbPicture(kW, kH);
    canvas->SetTexture(1, full.data(), kW, kH);
    // Unlike the rectangle above, the clip's last two values are its far corner and belong to it:
    // x 100 is still drawn and 101 is not.
    canvas->SetClip(0, 0, 100, 100);
    canvas->EraseLine(90, 50, 200, 50);  // cut at the clip
    EXPECT_EQ(P0(100, 50), canvas->TexturePixel(100, 50));
    EXPECT_EQ(P0(101, 50), 0xFF111111u);
    canvas->EraseDiagLine(0, 0, 3, 3);
    EXPECT_EQ(P0(3, 3), canvas->TexturePixel(3, 3));
}

TEST_F(Canvas, SpriteIsCentredOnItsKeyFrameAndScaled) {
    std::vector<uint32_t> image(4 * 2, 0xFF00FF00u);
    KeyFrameRecord key = {};
    key.x = 100;
    key.y = 50;
    key.alpha = 255;
    key.scaleX = key.scaleY = 1.0f;
    canvas->DrawSprite(key, 4, 2, image.data(), 0);
    EXPECT_EQ(P0(98, 49), 0xFF00FF00u);  // top-left at (x - 2, y - 1)
    EXPECT_EQ(P0(101, 50), 0xFF00FF00u);
    EXPECT_EQ(P0(102, 50), 0u);
    EXPECT_EQ(P0(97, 49), 0u);

    key.x = 300;
    key.scaleX = 2.5f;
    key.scaleY = 3.0f;
    // The size becomes 4 * 2.5 by 2 * 3. Half of it is taken off the centre (300, 50), so the
    // sprite covers x 295 to 304 and y 47 to 52.
    canvas->DrawSprite(key, 4, 2, image.data(), 0);  // 10 x 6
    EXPECT_EQ(P0(295, 47), 0xFF00FF00u);
    EXPECT_EQ(P0(304, 52), 0xFF00FF00u);
    EXPECT_EQ(P0(305, 52), 0u);
    EXPECT_EQ(P0(304, 53), 0u);

    // Moved to an untouched place, so that a leftover from the sprites above cannot affect the
    // checks for nothing drawn.
    key.x = 500;
    key.alpha = 0;
    canvas->DrawSprite(key, 4, 2, image.data(), 0);
    EXPECT_EQ(P0(500, 50), 0u);
    key.alpha = 255;
    key.scaleX = -1.0f;  // nothing sensible to draw
    canvas->DrawSprite(key, 4, 2, image.data(), 0);
    EXPECT_EQ(P0(500, 50), 0u);
    // scaled past what one unit's images may take: not drawn (16,000 x 8,000 pixels)
    key.scaleX = key.scaleY = 4000.0f;
    canvas->DrawSprite(key, 4, 2, image.data(), 0);
    EXPECT_EQ(P0(500, 50), 0u);
}

// One stroke never darkens a pixel twice until the marks are cleared.
TEST_F(Canvas, BrushStampsEachPixelOncePerStroke) {
    // plane 1 as CopyPlanes(0) leaves it: the mark bit (alpha's lowest bit) clear
    std::fill_n(canvas->m_plane1, kW * kH, 0xFE000000u);
    // A plus sign: five half-transparent white pixels with empty corners.
    const uint32_t brush[9] = {0, 0x80FFFFFFu, 0, 0x80FFFFFFu, 0x80FFFFFFu, 0x80FFFFFFu, 0,
                               0x80FFFFFFu, 0};
    canvas->StampBrush(10, 10, 3, 3, brush, 1);
    const uint32_t once = P0(10, 10);
    // Half-transparent white over black gives 0x7F in each colour. The alpha stays 0xFE, so plane
    // 0 does not carry the mark.
    EXPECT_EQ(once, 0xFE7F7F7Fu);
    EXPECT_EQ(P1(10, 10), once | kKeyPixel);
    EXPECT_EQ(P0(9, 9), 0u);  // empty brush pixel
    // Blanked by hand so that a second stamp would be visible; the mark in plane 1 is what holds
    // it back.
    P0(10, 10) = 0;
    canvas->StampBrush(10, 10, 3, 3, brush, 1);
    EXPECT_EQ(P0(10, 10), 0u);  // marked: left alone
    canvas->CopyPlanes(0);
    EXPECT_EQ(P1(10, 10), 0u);  // plane 0 copied, marks cleared
    canvas->CopyPlanes(1);
    std::fill_n(canvas->m_plane1, kW * kH, 0xFE000000u);
    canvas->StampBrush(10, 10, 3, 3, brush, 1);
    EXPECT_EQ(P0(10, 10), once);

    P0(11, 10) = 0x12345678u;
    // Brings plane 0 back from plane 1 under the brush, replacing the odd value just written.
    canvas->EraseBrush(10, 10, 3, 3);
    EXPECT_EQ(P0(11, 10), P1(11, 10));
    canvas->StampBrush(0, 0, 3, 3, brush, 0);      // partly outside the canvas
    // Centred one pixel outside the corner, so just (719, 575) of its square lies on the canvas.
    canvas->EraseBrush(kW, kH, 3, 3);
    EXPECT_EQ(P0(0, 0), 0xFE7F7F7Fu);
    EXPECT_EQ(P1(0, 0), 0xFE000000u);  // without mark plane 1 stays
}

TEST_F(Canvas, NestedRedirectRestoresTheCanvasItself) {
    uint32_t* own = canvas->m_plane0;
    std::vector<uint32_t> a(100 * 50), b(30 * 20);
    canvas->RedirectTo(a.data(), 100, 50);
    // Must be cut to the 100 x 50 buffer, or it would write past the vector's end.
    canvas->FillRect(0, 0, 200, 200, 0xFF0000FFu);
    EXPECT_EQ(a[100 * 50 - 1], 0xFF0000FFu);
    canvas->RedirectTo(b.data(), 30, 20);
    canvas->Clear(7);
    EXPECT_EQ(b[599], 7u);
    // One restore undoes both redirects: it returns to the canvas's own plane and size, not to
    // buffer a.
    canvas->RedirectTo(nullptr, 0, 0);
    EXPECT_EQ(canvas->m_plane0, own);
    EXPECT_EQ(canvas->m_width, kW);
    EXPECT_EQ(canvas->m_height, kH);
    canvas->FillRect(700, 570, 100, 100, 0xFFFFFFFFu);
    EXPECT_EQ(P0(719, 575), 0xFFFFFFFFu);
    canvas->RedirectTo(nullptr, 0, 0);  // unpaired restore: nothing
    EXPECT_EQ(canvas->m_plane0, own);
}

TEST_F(Canvas, ColourBarsAndClearingNeedTheSecondDevice) {
    P1(5, 0) = 0x11u;
    canvas->ShowColourBars(4);
    canvas->ClearDevice();
    EXPECT_EQ(P1(5, 0), 0x11u);  // no device: nothing happens

    g_altDevice = new CAltOutputDevice;
    canvas->ShowColourBars(4);
    const uint32_t bars[8] = {0xFFFEFEFE, 0xFFBFBF00, 0xFF00BFBF, 0xFF00BF00,
                              0xFFBF00BF, 0xFFBF0000, 0xFF0000BF, 0xFF000000};
    // Eight bars share 720 columns, 90 each, so the first and last column of each bar are checked.
    // Four rows were asked for, which leaves row 4 at 0.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(P1(i * 90, 3), bars[i]);
        EXPECT_EQ(P1(i * 90 + 89, 0), bars[i]);
    }
    EXPECT_EQ(P1(0, 4), 0u);
    canvas->ShowColourBars(100000);  // more rows than plane 1 holds
    canvas->ClearDevice();
    EXPECT_EQ(P1(719, 575), 0u);
}

TEST_F(Canvas, CallersBlockIsUsedAndKept) {
    // One block holds both planes one after the other, 2048 pixels each, so plane 1 starts at 64 *
    // 32.
    std::vector<uint32_t> block(2 * 64 * 32, 0x55u);
    {
        // The inner scope destroys the canvas before the block is read again: the caller still
        // owns it and finds the pixels there.
        CFrameCanvas own(64, 32, nullptr, block.data());
        EXPECT_EQ(own.m_plane0, block.data());
        EXPECT_EQ(own.m_plane1, block.data() + 64 * 32);
        own.Clear(9);
        own.CopyPlanes(2);
    }
    EXPECT_EQ(block[0], 9u);
    EXPECT_EQ(block[2 * 64 * 32 - 1], 9u);
}

}  // namespace

namespace {

// Presentation into a memory device context over a 32-bit top-down DIB.
class CanvasPresent : public ::testing::Test {
protected:
    void SetUp() override {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kW;
        info.bmiHeader.biHeight = -kH;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits),
                                  nullptr, 0);
        ASSERT_NE(bitmap, nullptr);
        old = SelectObject(dc, bitmap);
        canvas = std::make_unique<CFrameCanvas>(kW, kH, dc, nullptr);
    }
    void TearDown() override {
        // The canvas goes first because it was given this device context. The bitmap must be
        // deselected before it can be deleted, and its pixels, which bits points to, go with it.
        canvas.reset();
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // Masks the top byte, which GDI does not use in 32-bit DIB pixels.
    uint32_t Shown(int x, int y) const { return bits[y * kW + x] & 0xFFFFFF; }
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    uint32_t* bits = nullptr;
    std::unique_ptr<CFrameCanvas> canvas;
};

TEST_F(CanvasPresent, FramesRowsAndRectanglesReachTheWindow) {
    canvas->Clear(0xFF102030u);
    canvas->PresentRows(-10, 30);  // cut to rows 0 .. 19
    EXPECT_EQ(Shown(5, 19), 0x102030u);
    EXPECT_EQ(Shown(5, 20), 0u);
    canvas->PresentRows(570, 50);
    EXPECT_EQ(Shown(5, 575), 0x102030u);
    // Columns 700 to 749 are cut at 719, and just rows 100 and 101 are copied.
    canvas->PresentRect(700, 100, 50, 2);
    EXPECT_EQ(Shown(719, 101), 0x102030u);
    EXPECT_EQ(Shown(699, 101), 0u);
    canvas->FillRect(0, 0, kW, kH, 0xFF405060u);
    canvas->Present(0);
    EXPECT_EQ(Shown(300, 300), 0x405060u);

    canvas->SetDeviceOutput(1);  // to the second device, which does not exist
    canvas->Clear(0xFF000001u);
    // Nothing reaches the window while output goes to the second device, so the earlier picture
    // stays.
    canvas->Present(0);
    EXPECT_EQ(Shown(300, 300), 0x405060u);
    canvas->SetDeviceOutput(0);
    canvas->SetTargetDC(nullptr);  // back to the target given at construction
    canvas->Present(0);
    EXPECT_EQ(Shown(300, 300), 1u);
}

TEST_F(Canvas, PresentingOverTheTextureWithoutAWindowKeepsThePicture) {
    const auto full = RgbPicture(kW, kH);
    canvas->SetTexture(1, full.data(), kW, kH);
    P0(0, 0) = 0xFF112233u;
    P0(2, 1) = 0xFF445566u;
    const uint32_t buffer[2 * 5] = {0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu,
                                    0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu};
    canvas->PresentOverTexture(100, 200, buffer, 5, 2, 0, 4);
    EXPECT_EQ(P0(0, 0), 0xFF112233u);
    EXPECT_EQ(P0(2, 1), 0xFF445566u);
}

TEST_F(CanvasPresent, OverTextureBlockAndMarker) {
    const auto full = RgbPicture(kW, kH);
    canvas->SetTexture(1, full.data(), kW, kH);
    const uint32_t buffer[2 * 5] = {0, 0xFF0000FFu, 0, 0xFF0000FFu, 0,
                                    0, 0xFF0000FFu, 0, 0xFF0000FFu, 0};
    // The last two arguments pick three columns from buffer column 1 on, and column 1 lands at x
    // 100. Column 2 is 0 and shows the texture at x 101; x 103 is not touched.
    canvas->PresentOverTexture(100, 200, buffer, 5, 2, 1, 3);
    EXPECT_EQ(Shown(100, 200), 0x0000FFu);
    EXPECT_EQ(Shown(101, 201), canvas->TexturePixel(101, 201) & 0xFFFFFF);
    EXPECT_EQ(Shown(103, 200), 0u);  // three columns only

    const uint32_t before = Shown(50, 40);
    canvas->DrawMarker(50, 40);
    // The three pixels are joined, so the check holds if the marker covers just one of them.
    EXPECT_NE(Shown(50, 40) | Shown(49, 39) | Shown(50, 39), before);
    canvas->DrawMarker(-100, 0);  // the remembered place: XOR removes it
    for (int y = 20; y <= 41; ++y)
        for (int x = 38; x <= 62; ++x) ASSERT_EQ(Shown(x, y), 0u) << x << "," << y;
}

}  // namespace

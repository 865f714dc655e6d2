/*
 * Checks that fill previews arrive in a device context pixel for pixel. DibDC supplies a memory
 * context whose pixels can be read back; one generator draws into it and a second, set up alike,
 * gives the expected values. That works when both produce the same samples, so the gradient avoids
 * dithering and the pattern seeds the shared random source before each Init. The last test covers
 * input for which DrawImageToDC returns 0.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/afx/dc.h"
#include "render/dc_image.h"
#include "render/gradient_gen.h"
#include "render/pattern_gen.h"
#include "render/random_source.h"

namespace {

// A memory DC over a 64 x 32 top-down 32-bit DIB section, cleared to 0.
struct DibDC {
    CDC dc;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    uint32_t* bits = nullptr;
    static constexpr int kW = 64, kH = 32;

    DibDC() {
        dc.CreateCompatibleDC(nullptr);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kW;
        info.bmiHeader.biHeight = -kH;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* p = nullptr;
        bitmap = CreateDIBSection(dc.GetSafeHdc(), &info, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<uint32_t*>(p);
        old = SelectObject(dc.GetSafeHdc(), bitmap);
    }
    // The destructor's body runs before the member dc is destroyed, so the section is deselected
    // and deleted while its context still exists.
    ~DibDC() {
        SelectObject(dc.GetSafeHdc(), old);
        DeleteObject(bitmap);
    }
    // Returns the whole 32 bits, so the comparisons cover the alpha byte too.
    uint32_t At(int x, int y) const { return bits[y * kW + x]; }
};

}  // namespace

TEST(FillPreview, GradientDrawsItsSamplesUnscaledAtThePlace) {
    DibDC target;
    ASSERT_NE(target.bits, nullptr);
    const uint32_t colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    CGradientGen gen;
    gen.Init(colours, nullptr, 4, 3, 0, 0, 20, 10);  // four corners: no dither
    gen.Draw(&target.dc, 10, 5, 20, 10);

    CGradientGen ref;
    std::vector<uint32_t> expected(20 * 10);
    ref.Fill(colours, nullptr, 4, 3, 0, 0, 20, 10, expected.data());
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(target.At(10 + x, 5 + y), expected[y * 20 + x]) << x << "," << y;
    // The image covers x 10 to 29 and y 5 to 14; these four points lie one pixel outside each
    // side.
    EXPECT_EQ(target.At(9, 5), 0u);
    EXPECT_EQ(target.At(30, 5), 0u);
    EXPECT_EQ(target.At(10, 4), 0u);
    EXPECT_EQ(target.At(10, 15), 0u);
}

TEST(FillPreview, PatternDrawsGreyPixelsWithTheirLevels) {
    DibDC target;
    g_randomSource.Seed(7);
    CPatternGen gen;
    gen.Init(50, 200, 200, 16, 8);  // a flat pattern
    gen.Draw(&target.dc, 0, 0, 16, 8);
    g_randomSource.Seed(7);
    CPatternGen ref;
    ref.Init(50, 200, 200, 16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(target.At(x, y), ref.ValueAt(x, y, 1));
    EXPECT_EQ(target.At(0, 0) >> 24, 200u);
    EXPECT_EQ(target.At(16, 0), 0u);
}

TEST(FillPreview, NothingIsDrawnWithoutAContextOrPixels) {
    const uint32_t pixel = 0xFFFFFFFF;
    CDC empty;
    EXPECT_EQ(DrawImageToDC(nullptr, 0, 0, 1, 1, &pixel), 0);
    // This CDC was never given a device context, which counts the same as a null pointer.
    EXPECT_EQ(DrawImageToDC(&empty, 0, 0, 1, 1, &pixel), 0);
    DibDC target;
    EXPECT_EQ(DrawImageToDC(&target.dc, 0, 0, 0, 1, &pixel), 0);
    EXPECT_EQ(DrawImageToDC(&target.dc, 0, 0, 1, 1, nullptr), 0);
    EXPECT_EQ(target.At(0, 0), 0u);
}

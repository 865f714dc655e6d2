// Image files, resampling, frame conversion and the pixel operations every renderer shares.
//
// CImageUtil has no state: callers make a temporary (or call the members directly) for one
// operation. Pictures are ARGB words 0xAARRGGBB, rows top-down, no padding. Loaders always
// fill a caller's buffer of the requested width x height; a width or height below 1 asks
// for the picture's own size (TGA and BMP only), in which case the buffer must hold that.
//
// Picture names: a name beginning with "--sysimagepath--" stands for the program's images
// folder (g_programDir\images\rest). The kind is found by searching the name, lower-cased in
// place (the caller's string changes), for ".tga", ".bmp", ".wmf", ".jpg" and ".fls"; the file
// itself is opened under the name as given.
//
// Every loader checks the header's sizes before it reads pixels. A file that cannot be opened
// or read gives 0 and leaves the requested area zeroed; an unknown extension gives 0 and
// leaves the destination as it was. While a CPictureScope lives (picture_cache.h), TGA, BMP
// and JPEG files are decoded once and later sizes and loads are answered from memory.
#pragma once

#include <cstddef>
#include <cstdint>

class CImageUtil {
public:
    // ---- names, sizes and loading ----
    // Non-zero when the size is known; for an animation file the result is its frame count,
    // for a metafile always 360 x 288.
    static int GetImageSize(char* name, int& width, int& height);
    static int LoadImageFile(char* name, int width, int height, uint32_t* destination);

    static int GetTgaSize(const char* path, int& width, int& height);
    static int GetBmpSize(const char* path, int& width, int& height);
    static int GetJpgSize(const char* path, int& width, int& height);
    // The animation file's frame count (0 when it cannot be read) and its picture size.
    static int GetFlsInfo(const char* path, int& width, int& height);

    // flip 0 keeps the file's own origin (rows land top-down as displayed); 1 turns them over.
    static int LoadTga(const char* path, int width, int height, uint32_t* destination, int flip);
    static int LoadBmp(const char* path, int width, int height, uint32_t* destination);
    static int LoadJpg(const char* path, int width, int height, uint32_t* destination);
    static int LoadWmf(const char* path, int width, int height, uint32_t* destination);
    // The complete last picture of an animation file, resampled to width x height; 0 (and the
    // destination zeroed) when the file gives no picture.
    static int LoadFlsFrame(const char* path, int width, int height, uint32_t* destination);
    // The file to open for a picture name: the images folder for "--sysimagepath--", else the
    // name itself.
    static void ResolvePictureName(const char* name, char* resolved, size_t size);

    // One row of w TGA pixels of b bytes (2: 555, 3: BGR, 4: BGRA) into ARGB.
    static void StoreTgaRow(uint32_t* row, int b, int w, const uint8_t* bytes);
    // Packed red, green, blue bytes into opaque ARGB.
    static void Rgb24ToArgb(int width, int height, const uint8_t* source, uint32_t* destination);

    // Nearest neighbour; with flip the destination rows come out in reverse order.
    static void ResampleImage(int sourceWidth, int sourceHeight, const uint32_t* source,
                              int destWidth, int destHeight, uint32_t* destination, int flip);

    // Frame rows into an output layout: format 0 32-bit top-down, 1 24-bit bottom-up (BGR,
    // 3 w bytes a row), 2 24-bit top-down, 3 32-bit bottom-up. field 0 or 1 writes only the
    // output rows of that parity (counted in the output's own order), 2 or more writes all.
    static void ConvertFrame(int width, int height, const uint32_t* source, void* destination,
                             int field, int format);

    // ---- style libraries in the program folder ----
    // Tile n of libs\tvmoban8.lib: 96 x 96 pixels, alpha forced to 255; zeros and 0 when the
    // tile cannot be read.
    static int ReadTemplateTile(int n, uint32_t* destination);
    // Mask n of libs\alphamode.pak: 256 x 256 grey bytes, top-down. 0 when it cannot be read.
    static int ReadAlphaMask(int n, uint8_t* destination);

    // ---- time and text ----
    static void GetTime(int& hour, int& minute, int& second);
    static void GetDate(int& year, int& month, int& day);
    // "hh:mm:ss" and a NUL: the buffer holds at least 9 bytes.
    static void FormatTime(char* buffer);
    // Removes CR and LF in place, then keeps at most n characters (a double-byte character
    // counts as one; n of 1 or less keeps one).
    static void StripLineBreaks(char* text, int n);

    // ---- key-frame splines ----
    // Tangents of a cubic spline through n values, end tangents fixed at 1.
    static void SolveSplineTangents(int n, const float* values, float* tangents);
    // The Hermite segment from (p0, m0) at u = 0 to (p1, m1) at u = 1, truncated; never
    // below 0.
    static int32_t EvalHermite(float u, int p1, int p0, float m1, float m0);

    // ---- pixel operations (pure; implemented beside the raster surface) ----
    // Alpha replaced by alpha x k / 255 (k 0..255); colour unchanged.
    static uint32_t ScaleAlpha(uint32_t pixel, int k);
    static uint16_t ArgbTo1555(uint32_t pixel);
    // blueHigh 0 reads red from bits 10-14 and blue from bits 0-4; non-zero swaps them.
    static uint32_t Argb1555To8888(uint16_t value, int blueHigh);
    // top composited over bottom; in key mode the key pixel gives 0 and any other top that is
    // not 0 replaces the bottom.
    static uint32_t ArgbOver(uint32_t top, uint32_t bottom, int key);
    // A w x h image composited into the buffer at (x, y), clipped: mode 0 image over buffer,
    // above 0 behind it, below 0 over it only where the buffer is not 0 (else copied).
    static void ArgbBlendBlit(const uint32_t* image, int x, int y, int w, int h, uint32_t* buffer,
                              int bufferWidth, int bufferHeight, int mode, int key);
    static void RgbToHsl(int r, int g, int b, int& hue, int& lightness, int& saturation);
    static void HslToRgb(int hue, int lightness, int saturation, int& r, int& g, int& b);
    static int Max3(int a, int b, int c);
    static int Min3(int a, int b, int c);
    static int HueToChannel(int m1, int m2, int hue);
};

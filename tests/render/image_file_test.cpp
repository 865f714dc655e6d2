// Loading TGA, BMP and JPEG files made by ImageMagick, and the loaders' refusals of bad files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "image_test_fixtures.h"
#include "model/title_model.h"
#include "platform/win/user.h"
#include "render/image_util.h"

using namespace picture_test;

namespace {

// Make passes the same size to ImageMagick as the literal "5x4", so the two must change together.
// Five is not a multiple of four, so BMP rows need padding: 15 bytes of 24-bit pixels are stored
// in 16.
constexpr int kW = 5, kH = 4;

// The picture ImageMagick is told to draw: eight colours in turn, every third pixel half
// transparent.
struct Reference {
    // Eight colours over rows of five start each row on a different colour (0, 5, 2, 7), so a
    // picture with its rows swapped or turned over does not match.
    uint32_t colour[8][3] = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0},
                             {0, 0, 255}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
    // i counts pixels row by row from the top left. shift drops the low bits that a file of fewer
    // bits a channel cannot keep: with shift 3, 255 becomes 31 and then 248. With alpha false the
    // pixel is opaque, whatever i is.
    uint32_t Pixel(int i, bool alpha, int shift = 0) const {
        const uint32_t* c = colour[i % 8];
        const unsigned a = alpha && i % 3 == 0 ? 128 : 255;
        return Argb((c[0] >> shift) << shift, (c[1] >> shift) << shift, (c[2] >> shift) << shift, a);
    }
    // The half-transparent pixels are always written here; a fixture without alpha loses them
    // through its ImageMagick options, and its test then compares with Pixel(i, false).
    std::vector<uint8_t> Rgba() const {
        std::vector<uint8_t> raw;
        for (int i = 0; i < kW * kH; ++i) {
            const uint32_t p = Pixel(i, true);
            raw.insert(raw.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)});
        }
        return raw;
    }
};

// Gives each test its own folder, named after the test, with headerless RGBA dumps that Make turns
// into picture files.
class ImageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        WriteBytes(folder / "reference.rgba", Reference().Rgba());
        // twenty distinct colours make ImageMagick write 8 bits; black and white 1 bit
        std::vector<uint8_t> many, greys;
        // Red alone tells the twenty pixels apart, as i * 13 reaches 247 without wrapping. Twenty
        // is more than the 16 colours a 4-bit palette can hold. The BMP test repeats these
        // formulas, and the i % 3 pattern below, as its expected values.
        for (int i = 0; i < kW * kH; ++i) {
            many.insert(many.end(), {uint8_t(i * 13), uint8_t(i * 57), uint8_t(i * 101), 255});
            const uint8_t v = (i % 3 == 0) ? 255 : 0;
            greys.insert(greys.end(), {v, v, v, 255});
        }
        WriteBytes(folder / "many.rgba", many);
        WriteBytes(folder / "greys.rgba", greys);
        // Tests count the recorded message boxes, so those of an earlier test must be gone.
        cgtest::ClearMessageBoxes();
    }
    void TearDown() override { fs::remove_all(folder); }

    // format: an output prefix such as "BMP3:"
    std::string Make(const std::string& name, const std::string& options, const std::string& format = "",
                     const std::string& raw = "reference") {
        // name may contain a subfolder, as in "images/logo.bmp", but that subfolder has to exist
        // already.
        const std::string path = (folder / name).string();
        // The dump has no header, so size and depth must come before it on the command line. The
        // options follow the input because they work on the picture just read, and format joins
        // the path without a space to form one argument.
        Convert("-size 5x4 -depth 8 rgba:" + (folder / (raw + ".rgba")).string() + " " + options +
                " " + format + path);
        return path;
    }

    fs::path folder;
    Reference reference;
};

// type, depth and topDown are what the fixture's own header must say, with type 2 for raw pixels
// and 10 for run-length packets. They are checked before the loader runs.
struct TgaCase {
    const char* options;
    int type, depth, topDown;
};

TEST_F(ImageFileTest, TgaFilesOfEveryDepthOriginAndPacking) {
    // ImageMagick stores its rows in memory order whatever the origin bit says, so a
    // bottom-left fixture is flipped before writing; the checks below make sure of the layout.
    const TgaCase cases[] = {
        {"-alpha off -depth 5 -orient TopLeft", 2, 16, 1},
        {"-alpha off -depth 5 -flip -orient BottomLeft", 2, 16, 0},
        {"-alpha off -depth 5 -compress RLE -orient TopLeft", 10, 16, 1},
        {"-alpha off -depth 5 -compress RLE -flip -orient BottomLeft", 10, 16, 0},
        {"-type TrueColor -orient TopLeft", 2, 24, 1},
        {"-type TrueColor -flip -orient BottomLeft", 2, 24, 0},
        {"-type TrueColor -compress RLE -orient TopLeft", 10, 24, 1},
        {"-type TrueColor -compress RLE -flip -orient BottomLeft", 10, 24, 0},
        {"-type TrueColorAlpha -orient TopLeft", 2, 32, 1},
        {"-type TrueColorAlpha -flip -orient BottomLeft", 2, 32, 0},
        {"-type TrueColorAlpha -compress RLE -orient TopLeft", 10, 32, 1},
        {"-type TrueColorAlpha -compress RLE -flip -orient BottomLeft", 10, 32, 0},
    };
    for (const TgaCase& c : cases) {
        SCOPED_TRACE(c.options);
        const std::string path = Make("picture.tga", c.options);
        const std::vector<uint8_t> file = ReadBytes(path);
        // A TGA header has 18 bytes, so this must hold before bytes 2, 16 and 17 are read. The
        // checks after it make an unexpected ImageMagick output fail here and not look like a
        // loading error.
        ASSERT_GE(file.size(), 18u);
        ASSERT_EQ(file[2], c.type);
        ASSERT_EQ(file[16], c.depth);
        // Bit 5 of the descriptor byte is set when the top row is stored first.
        ASSERT_EQ((file[17] >> 5) & 1, c.topDown);

        int w = 0, h = 0;
        ASSERT_EQ(CImageUtil::GetTgaSize(path.c_str(), w, h), 1);
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        // The filler is no colour of the reference, so a pixel the loader skips shows up in the
        // comparison.
        std::vector<uint32_t> pixels(kW * kH, 0xDEADBEEF);
        // A size of 0 x 0 asks for the picture at its own size, so the buffer must hold kW * kH
        // pixels.
        ASSERT_EQ(CImageUtil::LoadTga(path.c_str(), 0, 0, pixels.data(), 0), 1);
        for (int i = 0; i < kW * kH; ++i)
            ASSERT_EQ(pixels[i], reference.Pixel(i, c.depth == 32, c.depth == 16 ? 3 : 0)) << "pixel " << i;

        // flip turns the rows over
        ASSERT_EQ(CImageUtil::LoadTga(path.c_str(), kW, kH, pixels.data(), 1), 1);
        // After the flip, output row 0 is picture row 3, whose first pixel is (4 - 1) * 5 = 15.
        // That is colour 15 % 8 = 7, magenta, and half transparent in the 32-bit files because 15
        // divides by 3.
        EXPECT_EQ(pixels[0], reference.Pixel((kH - 1) * kW, c.depth == 32, c.depth == 16 ? 3 : 0));
    }
}

TEST_F(ImageFileTest, SixteenBitWhiteIsF8AndALoadAtAnotherSizeIsResampled) {
    // Five bits hold at most 31, and 31 << 3 is 248 or 0xF8. The low bits stay zero and are not
    // filled up to 255. One flat colour keeps the resampling to 3 x 2 from changing the result.
    const std::string path = Make("white.tga", "-alpha off -fill white -draw 'color 0,0 reset' -depth 5 -orient TopLeft");
    std::vector<uint32_t> pixels(3 * 2);
    ASSERT_EQ(CImageUtil::LoadTga(path.c_str(), 3, 2, pixels.data(), 0), 1);
    for (uint32_t p : pixels)
        EXPECT_EQ(p, 0xFFF8F8F8u);

    const std::string coloured = Make("coloured.tga", "-type TrueColor -orient TopLeft");
    std::vector<uint32_t> own(kW * kH), scaled(9 * 7), expected(9 * 7);
    ASSERT_EQ(CImageUtil::LoadTga(coloured.c_str(), 0, 0, own.data(), 0), 1);
    ASSERT_EQ(CImageUtil::LoadTga(coloured.c_str(), 9, 7, scaled.data(), 0), 1);
    // The expected picture comes from the resampler itself, so this checks that LoadTga hands its
    // own-size pixels to the same scaling, not what the scaling yields.
    CImageUtil::ResampleImage(kW, kH, own.data(), 9, 7, expected.data(), 0);
    EXPECT_EQ(scaled, expected);
}

// A small TGA by hand: an ID field and a colour map to skip, then its pixels.
Bytes TgaHeader(int type, int w, int h, int depth, int descriptor, int idLength = 0, int mapLength = 0) {
    // Builds the 18 header bytes, then the ID and the map; the caller appends the pixels.
    // Descriptor 0x20 means top row first, 0 bottom row first.
    Bytes t;
    t.u8(idLength).u8(mapLength ? 1 : 0).u8(type).u16(0).u16(mapLength).u8(mapLength ? 24 : 0);
    t.u16(0).u16(0).u16(w).u16(h).u8(depth).u8(descriptor);
    // A map entry takes three bytes, matching the 24 bits declared above. The letters are
    // recognisable: a loader that skipped too little would return 0x69 or 0x6D as colour bytes.
    t.fill(idLength, 'i').fill(size_t(mapLength) * 3, 'm');
    return t;
}

TEST_F(ImageFileTest, TgaSkipsTheIdAndColourMapAndRefusesBadFiles) {
    const fs::path path = folder / "hand.tga";
    std::vector<uint32_t> pixels(4, 0xDEADBEEF);

    // Five ID bytes and three map entries of three bytes put the first pixel at 18 + 5 + 9 = 32.
    Bytes good = TgaHeader(2, 2, 2, 24, 0x20, 5, 3);
    good.u8(1).u8(2).u8(3).u8(4).u8(5).u8(6).u8(7).u8(8).u8(9).u8(10).u8(11).u8(12);
    WriteBytes(path, good.b);
    ASSERT_EQ(CImageUtil::LoadTga(path.c_str(), 0, 0, pixels.data(), 0), 1);
    // Pixels are stored blue, green, red, so the bytes 1, 2, 3 become 0xFF030201.
    EXPECT_EQ(pixels[0], 0xFF030201u);
    EXPECT_EQ(pixels[3], 0xFF0C0B0Au);

    // a repeat packet may run on into the next row
    Bytes runOn = TgaHeader(10, 2, 2, 24, 0x20);
    // The low seven bits hold the count less one, so 0x80 | 2 repeats one pixel three times: both
    // pixels of row 0 and the first of row 1. The 0 that follows is a raw packet of one pixel,
    // which completes the picture.
    runOn.u8(0x80 | 2).u8(9).u8(8).u8(7).u8(0).u8(1).u8(2).u8(3);
    WriteBytes(path, runOn.b);
    ASSERT_EQ(CImageUtil::LoadTga(path.c_str(), 0, 0, pixels.data(), 0), 1);
    EXPECT_EQ(pixels[2], 0xFF070809u);
    EXPECT_EQ(pixels[3], 0xFF030201u);

    struct Bad {
        const char* what;
        Bytes file;
    };
    std::vector<Bad> bad;
    bad.push_back({"greyscale type", TgaHeader(3, 2, 2, 8, 0)});
    bad.push_back({"one byte a pixel", TgaHeader(2, 2, 2, 8, 0)});
    // Four pixels of three bytes need 12 bytes; the file has 9.
    bad.push_back({"truncated rows", TgaHeader(2, 2, 2, 24, 0).fill(9)});
    // Three raw pixels and then one make up the four pixels needed, so the data is complete and
    // the refusal comes from the packet crossing the end of a two-pixel row. A repeat packet may
    // do that, as shown above.
    bad.push_back({"raw packet across a row", TgaHeader(10, 2, 2, 24, 0).u8(2).fill(9).u8(0).fill(3)});
    // 0x81 repeats a pixel twice, which fills the first stored row and leaves nothing for the
    // second.
    bad.push_back({"run-length data ends early", TgaHeader(10, 2, 2, 24, 0).u8(0x81).fill(3)});
    // The header claims 65535 x 65535 pixels, about 17 GB at four bytes each, while a single
    // packet of 128 pixels follows.
    bad.push_back({"huge picture in a small file", TgaHeader(10, 65535, 65535, 32, 0).u8(0xFF).fill(4)});
    bad.push_back({"no pixels at all", TgaHeader(2, 0, 2, 24, 0)});
    bad.push_back({"header cut short", Bytes().fill(10)});
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        WriteBytes(path, b.file.b);
        // Refilled for each case, so the zeros expected below must have been written by this very
        // call.
        std::fill(pixels.begin(), pixels.end(), 0xDEADBEEF);
        // The destination size is given here, unlike in the good cases: a file with an unusable
        // header cannot tell how many pixels to clear.
        EXPECT_EQ(CImageUtil::LoadTga(path.c_str(), 2, 2, pixels.data(), 0), 0);
        EXPECT_EQ(pixels, std::vector<uint32_t>(4, 0));
    }
}

// bits and compression are the values expected in the file's header, not requests to ImageMagick.
// options, format and raw decide what gets written.
struct BmpCase {
    const char* options;
    const char* format;
    const char* raw;  // "reference", "greys" (two colours) or "many" (20 colours)
    int bits;
    uint32_t compression;
};

TEST_F(ImageFileTest, BmpFilesOfEveryBitCount) {
    const BmpCase cases[] = {
        {"-type Bilevel", "BMP3:", "greys", 1, 0},
        {"-type Palette -compress None", "BMP3:", "reference", 4, 0},
        {"-type Palette -compress None", "BMP3:", "many", 8, 0},
        {"-type TrueColor", "BMP3:", "reference", 24, 0},
        {"-define bmp3:alpha=true", "BMP3:", "reference", 32, 0},
        {"-type TrueColorAlpha", "BMP:", "reference", 32, 3},  // version 5 header with bit fields
    };
    for (const BmpCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits from " + c.raw);
        const std::string path = Make("picture.bmp", c.options, c.format, c.raw);
        const std::vector<uint8_t> file = ReadBytes(path);
        // The bit count is at offset 28 and the compression at 30, counted from the start of the
        // file. Both values are small, so comparing their low bytes is enough.
        ASSERT_EQ(file[28], c.bits);
        ASSERT_EQ(file[30], c.compression);

        int w = 0, h = 0;
        ASSERT_EQ(CImageUtil::GetBmpSize(path.c_str(), w, h), 1);
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        std::vector<uint32_t> pixels(kW * kH, 0xDEADBEEF);
        ASSERT_EQ(CImageUtil::LoadBmp(path.c_str(), 0, 0, pixels.data()), 1);
        for (int i = 0; i < kW * kH; ++i) {
            uint32_t expected;
            // A clear bit in a 1-bit file gives 0, fully transparent, and not opaque black.
            // Palette and 24-bit pixels come out opaque, and the 32-bit files keep their own
            // alpha.
            if (c.bits == 1)
                expected = i % 3 == 0 ? 0xFFFFFFFFu : 0u;  // masks: white or empty
            else if (std::string(c.raw) == "many")
                expected = Argb(uint8_t(i * 13), uint8_t(i * 57), uint8_t(i * 101));
            else
                expected = reference.Pixel(i, c.bits == 32);
            ASSERT_EQ(pixels[i], expected) << "pixel " << i;
        }
    }
}

// A 24-bit BMP by hand, w x h, rows bottom-up unless topDown.
Bytes Bmp24(int w, int h, bool topDown, uint32_t compression = 0, uint32_t headerSize = 40) {
    // Rows are rounded up to a multiple of four bytes: for w = 3, (9 + 3) / 4 * 4 = 12.
    const uint32_t stride = (w * 3 + 3) / 4 * 4;
    Bytes b;
    b.u8('B').u8('M').u32(14 + headerSize + stride * h).u32(0).u32(14 + headerSize);
    // A negative height is how a BMP marks rows stored from the top.
    b.u32(headerSize).u32(w).u32(topDown ? uint32_t(-h) : uint32_t(h)).u16(1).u16(24).u32(compression);
    // headerSize must be 40 or more, since the subtraction is unsigned. Anything above 40 becomes
    // zero bytes between the basic header and the pixels, which keeps the pixel offset written
    // above correct.
    b.u32(stride * h).u32(0).u32(0).u32(0).u32(0).fill(headerSize - 40);
    // r counts rows in stored order, so the green value of a loaded pixel tells which file row it
    // came from, whatever the orientation.
    for (int r = 0; r < h; ++r) {
        for (int x = 0; x < w; ++x)
            b.u8(x).u8(r).u8(0x80);  // blue = column, green = stored row
        b.fill(stride - w * 3);
    }
    return b;
}

TEST_F(ImageFileTest, BmpTopDownPaddingPaletteCapAndRefusals) {
    const fs::path path = folder / "hand.bmp";
    std::vector<uint32_t> pixels(3 * 2, 0xDEADBEEF);

    // three pixels wide: 12-byte rows; stored bottom-up
    WriteBytes(path, Bmp24(3, 2, false).b);
    ASSERT_EQ(CImageUtil::LoadBmp(path.c_str(), 0, 0, pixels.data()), 1);
    EXPECT_EQ(pixels[0], 0xFF800100u);  // output row 0 is the file's second row
    // Pixel 5 is row 1, column 2. In a bottom-up file that is stored row 0, hence green 0 and blue
    // 2; the top-down file below gives green 1 for the same pixel.
    EXPECT_EQ(pixels[5], 0xFF800002u);

    WriteBytes(path, Bmp24(3, 2, true).b);
    int w = 0, h = 0;
    ASSERT_EQ(CImageUtil::GetBmpSize(path.c_str(), w, h), 1);
    // The stored height is -2, but the size is reported as a positive number.
    EXPECT_EQ(h, 2);
    ASSERT_EQ(CImageUtil::LoadBmp(path.c_str(), 0, 0, pixels.data()), 1);
    EXPECT_EQ(pixels[0], 0xFF800000u);
    EXPECT_EQ(pixels[5], 0xFF800102u);

    // an 8-bit file claiming 1,000 colours uses the 256 it may have
    Bytes eight;
    // The pixel offset of 14 + 40 + 1024 leaves room for exactly 256 palette entries of four
    // bytes. A thousand entries would run far past the end of this file.
    eight.u8('B').u8('M').u32(0).u32(0).u32(14 + 40 + 1024).u32(40).u32(2).u32(1).u16(1).u16(8);
    eight.u32(0).u32(4).u32(0).u32(0).u32(1000).u32(0);
    for (int i = 0; i < 256; ++i)
        eight.u8(i).u8(255 - i).u8(7).u8(0);
    // The two pixels use the first and the last palette entry, and two padding bytes complete the
    // four-byte row. Entry 0 is blue 0, green 255, red 7, which loads as 0xFF07FF00.
    eight.u8(0).u8(255).fill(2);
    WriteBytes(path, eight.b);
    ASSERT_EQ(CImageUtil::LoadBmp(path.c_str(), 0, 0, pixels.data()), 1);
    EXPECT_EQ(pixels[0], 0xFF07FF00u);
    EXPECT_EQ(pixels[1], 0xFF0700FFu);

    struct Bad {
        const char* what;
        Bytes file;
    };
    std::vector<Bad> bad;
    bad.push_back({"run-length compressed", Bmp24(3, 2, false, BI_RLE8)});
    // The pixel offset and file size allow for the 200 bytes, so the header size is the one thing
    // wrong. The version 5 header, the largest, has 124.
    bad.push_back({"header larger than any version", Bmp24(3, 2, false, 0, 200)});
    Bytes cut = Bmp24(3, 2, false);
    // The byte removed is row padding, so every colour byte is still there; the file is refused
    // because its last row is not complete.
    cut.b.resize(cut.b.size() - 1);
    bad.push_back({"pixels cut short", cut});
    Bytes wide = Bmp24(3, 2, false);
    // Bytes 18 to 21 hold the width, lowest byte first, so the file now claims 0xFFFFFF or
    // 16,777,215 pixels a row.
    wide.b[18] = 0xFF;
    wide.b[19] = 0xFF;
    wide.b[20] = 0xFF;
    bad.push_back({"width beyond the pixels", wide});
    Bytes info = Bmp24(3, 2, false);
    // Thirty bytes are the 14 of the file header and 16 of the 40 in the information header.
    info.b.resize(30);
    bad.push_back({"information header cut short", info});
    Bytes sixteen = Bmp24(3, 2, false);
    sixteen.b[28] = 16;
    bad.push_back({"16 bits a pixel", sixteen});
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        WriteBytes(path, b.file.b);
        std::fill(pixels.begin(), pixels.end(), 0xDEADBEEF);
        EXPECT_EQ(CImageUtil::LoadBmp(path.c_str(), 3, 2, pixels.data()), 0);
        EXPECT_EQ(pixels, std::vector<uint32_t>(6, 0));
    }

    // and an RLE8 file as ImageMagick writes one by default
    const std::string rle = Make("rle.bmp", "-type Palette", "BMP3:", "many");
    // Makes sure the fixture really is run-length coded; otherwise the refusal below would prove
    // nothing about RLE8.
    ASSERT_EQ(ReadBytes(rle)[30], BI_RLE8);
    std::vector<uint32_t> picture(kW * kH, 1);
    EXPECT_EQ(CImageUtil::LoadBmp(rle.c_str(), kW, kH, picture.data()), 0);
    EXPECT_EQ(picture, std::vector<uint32_t>(kW * kH, 0));
}

TEST_F(ImageFileTest, JpegColourAndGreyscale) {
    // 8 x 8 blocks of flat colour survive the compression within a few levels
    Convert("-size 16x8 xc:'rgb(200,40,20)' -fill 'rgb(30,60,220)' -draw 'rectangle 8,0 15,7' -quality 100 "
            "-sampling-factor 1x1 " + (folder / "colour.jpg").string());
    Convert("-size 16x8 xc:'gray(30)' -fill 'gray(220)' -draw 'rectangle 8,0 15,7' -colorspace Gray " +
            (folder / "grey.jpg").string());
    const std::string colour = (folder / "colour.jpg").string(), grey = (folder / "grey.jpg").string();

    int w = 0, h = 0;
    ASSERT_EQ(CImageUtil::GetJpgSize(colour.c_str(), w, h), 1);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
    std::vector<uint32_t> pixels(16 * 8);
    ASSERT_EQ(CImageUtil::LoadJpg(colour.c_str(), 16, 8, pixels.data()), 1);
    // Allows four levels either way for each colour, as JPEG is lossy, but alpha must be exactly
    // 255.
    auto near = [](uint32_t p, int r, int g, int b) {
        return (p >> 24) == 255 && std::abs(int((p >> 16) & 255) - r) <= 4 &&
               std::abs(int((p >> 8) & 255) - g) <= 4 && std::abs(int(p & 255) - b) <= 4;
    };
    // Columns 3 and 12 lie well inside the left and the right block. The colours meet at x = 8, a
    // block edge, and the 1x1 sampling keeps colour at full resolution, so neither block mixes the
    // two.
    EXPECT_TRUE(near(pixels[3 * 16 + 3], 200, 40, 20)) << std::hex << pixels[3 * 16 + 3];
    EXPECT_TRUE(near(pixels[3 * 16 + 12], 30, 60, 220)) << std::hex << pixels[3 * 16 + 12];

    ASSERT_EQ(CImageUtil::LoadJpg(grey.c_str(), 16, 8, pixels.data()), 1);
    for (uint32_t p : pixels)
        ASSERT_TRUE(((p >> 16) & 255) == (p & 255) && ((p >> 8) & 255) == (p & 255)) << std::hex << p;
    EXPECT_TRUE(near(pixels[0], 30, 30, 30));
    EXPECT_TRUE(near(pixels[15], 220, 220, 220));

    // another size is resampled from the picture
    std::vector<uint32_t> small(2 * 1);
    // Each of the two output pixels stands for one 8 x 8 block, so the flat colours must survive
    // the scaling too.
    ASSERT_EQ(CImageUtil::LoadJpg(colour.c_str(), 2, 1, small.data()), 1);
    EXPECT_TRUE(near(small[0], 200, 40, 20));
    EXPECT_TRUE(near(small[1], 30, 60, 220));
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
}

TEST_F(ImageFileTest, JpegThatCannotBeReadFailsAndClears) {
    Convert("-size 16x16 xc:red " + (folder / "whole.jpg").string());
    std::vector<uint8_t> bytes = ReadBytes(folder / "whole.jpg");
    bytes.resize(40);  // inside the header
    const std::string cut = (folder / "cut.jpg").string();
    WriteBytes(cut, bytes);

    std::vector<uint32_t> pixels(16 * 16, 0xDEADBEEF);
    EXPECT_EQ(CImageUtil::LoadJpg(cut.c_str(), 16, 16, pixels.data()), 0);
    EXPECT_EQ(pixels, std::vector<uint32_t>(16 * 16, 0));
    // the library may warn of the early end first; the fatal error is shown once
    ASSERT_FALSE(cgtest::MessageBoxes().empty());
    const cgtest::MessageBoxRecord& fatal = cgtest::MessageBoxes().back();
    EXPECT_EQ(fatal.caption, "JPEG Fatal Error");
    EXPECT_EQ(fatal.icon, MB_ICONSTOP);
    EXPECT_FALSE(fatal.text.empty());
    // Checking the last box alone would miss a fatal error reported twice, so the boxes with that
    // caption are counted as well.
    int fatalBoxes = 0;
    for (const cgtest::MessageBoxRecord& box : cgtest::MessageBoxes())
        fatalBoxes += box.caption == "JPEG Fatal Error";
    EXPECT_EQ(fatalBoxes, 1);

    // The 7 is a marker: a failed size query must leave the caller's value as it was.
    int w = 7, h = 7;
    EXPECT_EQ(CImageUtil::GetJpgSize(cut.c_str(), w, h), 0);
    EXPECT_EQ(w, 7);

    cgtest::ClearMessageBoxes();
    const std::string missing = (folder / "missing.jpg").string();
    EXPECT_EQ(CImageUtil::LoadJpg(missing.c_str(), 16, 16, pixels.data()), 0);
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_EQ(cgtest::MessageBoxes()[0].text, "JPEG :\nCan't open " + missing + "\n");
}

// A JPEG header is rewritten to claim another size; the file keeps its own bytes.
void ClaimSize(std::vector<uint8_t>& jpeg, int w, int h) {
    // The bound keeps i + 8, the last byte written below, inside the file.
    for (size_t i = 0; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {  // start of frame, baseline
            // The two marker bytes are followed by a two-byte length and a one-byte precision, so
            // the height starts at i + 5 and the width at i + 7, high byte first.
            jpeg[i + 5] = uint8_t(h >> 8), jpeg[i + 6] = uint8_t(h);
            jpeg[i + 7] = uint8_t(w >> 8), jpeg[i + 8] = uint8_t(w);
            return;
        }
    // FAIL returns from the function it stands in, which therefore has to be void; the bytes are
    // changed in place.
    FAIL() << "no start of frame";
}

TEST_F(ImageFileTest, JpegClaimingMoreThanItsFileCanHoldIsRefused) {
    Convert("-size 16x16 xc:red " + (folder / "small.jpg").string());
    std::vector<uint8_t> bytes = ReadBytes(folder / "small.jpg");
    ClaimSize(bytes, 8192, 8192);
    const std::string bomb = (folder / "bomb.jpg").string();
    WriteBytes(bomb, bytes);
    // 8192 x 8192 is 67,108,864 pixels, so with fewer than 16,384 bytes the file claims more than
    // 4,096 pixels a byte. The check keeps the fixture that extreme whatever ImageMagick writes.
    ASSERT_LT(bytes.size(), 16384u);

    int w = 7, h = 7;
    EXPECT_EQ(CImageUtil::GetJpgSize(bomb.c_str(), w, h), 0);
    EXPECT_EQ(w, 7);
    std::vector<uint32_t> pixels(16 * 16, 0xDEADBEEF);
    EXPECT_EQ(CImageUtil::LoadJpg(bomb.c_str(), 16, 16, pixels.data()), 0);
    EXPECT_EQ(pixels, std::vector<uint32_t>(16 * 16, 0));
    // One box comes from the size query and one from the load, as both refuse the file.
    ASSERT_EQ(cgtest::MessageBoxes().size(), 2u);
    EXPECT_NE(cgtest::MessageBoxes()[0].text.find("cannot hold a picture of 8192 x 8192"),
              std::string::npos);

    // a large flat picture is small but within reach of its file
    cgtest::ClearMessageBoxes();
    Convert("-size 1024x768 xc:red " + (folder / "flat.jpg").string());
    const std::string flat = (folder / "flat.jpg").string();
    // Guards the other side of the limit: 786,432 pixels of one colour compress very well and must
    // still be accepted.
    EXPECT_EQ(CImageUtil::GetJpgSize(flat.c_str(), w, h), 1);
    EXPECT_EQ(w, 1024);
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
}

TEST_F(ImageFileTest, NamesFindTheKindButOpenTheFileAsNamed) {
    // two files differing only in case: the name as given must be the one opened
    Make("Pic.tga", "-type TrueColor -orient TopLeft");
    // This file holds a single pixel, 0xFF030201, so opening it by mistake would show in
    // pixels[2], which is red in the picture asked for.
    WriteBytes(folder / "pic.tga", TgaHeader(2, 1, 1, 24, 0x20).u8(1).u8(2).u8(3).b);
    const std::string name = (folder / "Pic.tga").string();
    // The loader takes a writable name, so the string is copied into a buffer with its own
    // terminator.
    std::vector<char> text(name.begin(), name.end());
    text.push_back('\0');
    std::vector<uint32_t> pixels(kW * kH);
    ASSERT_EQ(CImageUtil::LoadImageFile(text.data(), kW, kH, pixels.data()), 1);
    EXPECT_EQ(pixels[2], reference.Pixel(2, false));

    // the kind is found in any case and the caller's name is lower case afterwards, Chinese
    // characters (whose second byte may be a capital letter) left alone
    std::string upper = (folder / "Pic.").string() + "TGA";
    char buffer[300];
    std::snprintf(buffer, sizeof(buffer), "%s", upper.c_str());
    int w = 0, h = 0;
    // No file is called Pic.TGA, yet the size is found. The test does not look at w and h, so it
    // leaves open which of the two files answered.
    EXPECT_EQ(CImageUtil::GetImageSize(buffer, w, h), 1);
    EXPECT_EQ(std::string(buffer).substr(std::string(buffer).size() - 4), ".tga");
    // 0x41 is also the letter A. Lowering it byte by byte would give 0x61 and so a different
    // Chinese character, while the X after it is a letter of its own and does change.
    char chinese[] = "\xB0\x41X.BMP";
    // The result is ignored because this file does not exist; what counts is how the name is
    // rewritten.
    CImageUtil::GetImageSize(chinese, w, h);
    EXPECT_STREQ(chinese, "\xB0\x41x.bmp");

    // the images folder of the program folder
    fs::create_directories(folder / "images");
    Make("images/logo.bmp", "-type TrueColor", "BMP3:");
    // This is a global that later tests would see, so it is emptied again once both logo calls are
    // done. The same logo buffer serves both, so the first call must leave it usable.
    std::snprintf(g_programDir, sizeof(g_programDir), "%s", folder.string().c_str());
    char logo[] = "--sysimagepath--logo.bmp";
    EXPECT_EQ(CImageUtil::GetImageSize(logo, w, h), 1);
    EXPECT_EQ(w, kW);
    ASSERT_EQ(CImageUtil::LoadImageFile(logo, kW, kH, pixels.data()), 1);
    EXPECT_EQ(pixels[4], reference.Pixel(4, false));
    g_programDir[0] = '\0';

    // an animation reports its frame count and picture size; a file without the signature none
    Bytes fls;
    // The signature and seven numbers take 32 bytes, and the header is then filled up to 164. The
    // 12 is the frame count, and 100 and 50 are the width and height.
    fls.u8('K').u8('M').u8('X').u8('D').u32(44820).u32(164).u32(12).u32(0).u32(0).u32(100).u32(50);
    fls.fill(164 - 32);
    WriteBytes(folder / "clip.fls", fls.b);
    std::string clip = (folder / "clip.fls").string();
    std::vector<char> clipName(clip.begin(), clip.end());
    clipName.push_back('\0');
    // For an animation the return value is the number of frames, where still pictures give 1.
    EXPECT_EQ(CImageUtil::GetImageSize(clipName.data(), w, h), 12);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 50);
    fls.b[0] = 'X';
    WriteBytes(folder / "clip.fls", fls.b);
    EXPECT_EQ(CImageUtil::GetImageSize(clipName.data(), w, h), 0);

    // metafiles report a fixed size; other kinds nothing, the destination untouched
    char wmf[] = "whatever.wmf";
    EXPECT_EQ(CImageUtil::GetImageSize(wmf, w, h), 1);
    EXPECT_EQ(w, 360);
    EXPECT_EQ(h, 288);
    char gif[] = "picture.gif";
    // Fives, not zeros, tell the two kinds of failure apart: an unsupported kind leaves the buffer
    // alone, while a missing file of a supported kind clears it to 0.
    std::fill(pixels.begin(), pixels.end(), 5u);
    EXPECT_EQ(CImageUtil::LoadImageFile(gif, kW, kH, pixels.data()), 0);
    EXPECT_EQ(pixels, std::vector<uint32_t>(kW * kH, 5u));
    std::string missing = (folder / "missing.tga").string();
    std::vector<char> missingName(missing.begin(), missing.end());
    missingName.push_back('\0');
    EXPECT_EQ(CImageUtil::LoadImageFile(missingName.data(), kW, kH, pixels.data()), 0);
    EXPECT_EQ(pixels, std::vector<uint32_t>(kW * kH, 0u));
}

// A pipe named as a picture is refused at once by every reader of pictures, which never wait
// for a writer; an alarm ends a reader that does.
TEST_F(ImageFileTest, APipeNamedAsAPictureIsRefusedWithoutWaiting) {
    for (const char* name : {"pipe.jpg", "pipe.tga", "pipe.bmp", "pipe.wmf"}) {
        SCOPED_TRACE(name);
        const std::string pipe = (folder / name).string();
        // Nothing opens the pipe for writing, so an ordinary blocking open for reading would wait
        // for ever.
        ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
        std::vector<char> text(pipe.begin(), pipe.end());
        text.push_back('\0');
        std::vector<uint32_t> pixels(kW * kH, 0x12345678u);
        // The default action of SIGALRM ends the process, so a reader that hangs becomes a failed
        // run after 20 seconds. The alarm is cancelled after both calls, before it can strike in
        // the next round or another test.
        alarm(20);
        int w = 0, h = 0;
        const bool metafile = std::string(name).ends_with(".wmf");  // its size is fixed, not read
        EXPECT_EQ(CImageUtil::GetImageSize(text.data(), w, h), metafile ? 1 : 0);
        EXPECT_EQ(CImageUtil::LoadImageFile(text.data(), kW, kH, pixels.data()), 0);
        alarm(0);
        cgtest::ClearMessageBoxes();
    }
}

}  // namespace

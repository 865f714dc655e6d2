// Metafile pictures: reading with and without the placeable header, fitting, and playing the
// records onto a bitmap through the image loader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image_test_fixtures.h"
#include "platform/win/user.h"
#include "render/image_util.h"
#include "render/meta_file.h"

using namespace picture_test;

namespace {

// A small metafile writer: records of 16-bit parameters, the standard header and EOF.
struct Wmf {
    std::vector<uint16_t> words;
    int objects = 0;
    Wmf& Add(uint16_t function, std::vector<int> params) {
        const uint32_t size = 3 + uint32_t(params.size());
        words.insert(words.end(), {uint16_t(size), uint16_t(size >> 16), function});
        for (int p : params)
            words.push_back(uint16_t(p));
        return *this;
    }
    Wmf& Object(uint16_t function, std::vector<int> params) {
        ++objects;
        return Add(function, std::move(params));
    }
    // placeable: bounding box and units per inch for the Aldus header in front
    std::vector<uint8_t> Bytes(int type = 1, const RECT* box = nullptr, int unitsPerInch = 0) const {
        std::vector<uint16_t> all(words);
        all.insert(all.end(), {3, 0, 0});  // EOF
        picture_test::Bytes b;
        if (box) {
            b.u32(0x9AC6CDD7u).u16(0).u16(box->left).u16(box->top).u16(box->right).u16(box->bottom);
            b.u16(unitsPerInch).u32(0).u16(0);
        }
        b.u16(type).u16(9).u16(0x300).u32(9 + uint32_t(all.size())).u16(objects).u32(0).u16(0);
        for (uint16_t w : all)
            b.u16(w);
        return b.b;
    }
};

// record functions
enum : uint16_t {
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kCreatePen = 0x02FA,
    kCreateBrush = 0x02FC,
    kSelectObject = 0x012D,
    kDeleteObject = 0x01F0,
    kRectangle = 0x041B,
    kEllipse = 0x0418,
    kPolygon = 0x0324,
    kDibStretchBlt = 0x0B41,
    kSetTextColor = 0x0209,
    kSetBkMode = 0x0102,
    kCreateFont = 0x02FB,
    kTextOut = 0x0521,
    kPolyPolygon = 0x0538,
    kPie = 0x081A,
    kMoveTo = 0x0214,
    kLineTo = 0x0213,
    kSaveDc = 0x001E,
    kRestoreDc = 0x0127,
};

// A null pen and a solid brush of colour (0x00BBGGRR), selected.
Wmf& Fill(Wmf& w, uint32_t colour) {
    w.Object(kCreatePen, {5, 0, 0, 0, 0});  // PS_NULL
    w.Object(kCreateBrush, {0, int(colour & 0xFFFF), int(colour >> 16), 0});
    return w.Add(kSelectObject, {0}).Add(kSelectObject, {1});
}

class PictureMetafileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        cgtest::ClearMessageBoxes();
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Write(const std::vector<uint8_t>& bytes) {
        const std::string path = (folder / "picture.wmf").string();
        WriteBytes(path, bytes);
        return path;
    }
    std::vector<uint32_t> Load(const std::vector<uint8_t>& bytes, int w, int h, int expected = 1) {
        std::vector<uint32_t> pixels(size_t(w) * h, 0xDEADBEEF);
        EXPECT_EQ(CImageUtil::LoadWmf(Write(bytes).c_str(), w, h, pixels.data()), expected);
        return pixels;
    }
    fs::path folder;
};

TEST_F(PictureMetafileTest, ReadRefusesWhatIsNotAWholeMetafile) {
    Wmf w;
    w.Add(kSetWindowExt, {10, 10});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"standard header of type 3", w.Bytes(3)});
    cases.push_back({"three bytes", {1, 0, 9}});
    std::vector<uint8_t> shortHeader = w.Bytes();
    shortHeader.resize(12);
    cases.push_back({"header cut short", shortHeader});
    std::vector<uint8_t> cut = w.Bytes();
    cut.resize(cut.size() - 4);
    cases.push_back({"fewer bytes than the header's size", cut});
    Wmf overrun;
    overrun.words = {200, 0, kRectangle, 1, 2};
    cases.push_back({"a record running past the end", overrun.Bytes()});
    const RECT box = {0, 0, 10, 10};
    std::vector<uint8_t> placeable = w.Bytes(1, &box, 1440);
    placeable.resize(20);
    cases.push_back({"placeable header cut short", placeable});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMetaFile picture;
        EXPECT_FALSE(picture.Load(Write(c.bytes).c_str()));
        EXPECT_EQ(picture.m_handle, nullptr);
    }
    EXPECT_TRUE(cgtest::MessageBoxes().empty());  // only an unopenable file is reported

    CMetaFile missing;
    EXPECT_FALSE(missing.Load((folder / "missing.wmf").string().c_str()));
    EXPECT_EQ(cgtest::MessageBoxes().size(), 1u);

    CMetaFile plain, withHeader;
    ASSERT_TRUE(plain.Load(Write(w.Bytes()).c_str()));
    EXPECT_EQ(plain.m_header.unitsPerInch, 0);
    const RECT wide = {-5, 10, 1265, 645};
    ASSERT_TRUE(withHeader.Load(Write(w.Bytes(1, &wide, 1270)).c_str()));
    EXPECT_EQ(withHeader.m_header.key, 0x9AC6CDD7u);
    EXPECT_EQ(withHeader.m_header.left, -5);
    EXPECT_EQ(withHeader.m_header.bottom, 645);
    EXPECT_EQ(withHeader.m_header.unitsPerInch, 1270);
}

TEST(PictureFitTest, ModesPlaceClampAndKeepTheAspect) {
    struct Case {
        int mode, w, h;
        RECT expected;
    };
    const Case cases[] = {
        {1, 40, 20, {10, 10, 50, 30}},
        {2, 40, 20, {40, 10, 80, 30}},    // centre: (10 - 40 + 110) / 2
        {3, 40, 20, {70, 10, 110, 30}},
        {5, 40, 20, {40, 30, 80, 50}},    // middle: (70 - 20 + 10) / 2
        {9, 40, 20, {70, 50, 110, 70}},
        {1, 400, 20, {10, 10, 110, 30}},  // larger than the rectangle: cut back to it
        {8, 40, 200, {40, 10, 80, 70}},
        {10, 40, 20, {10, 10, 110, 70}},
        {0, 40, 20, {10, 10, 110, 70}},
        {12, 40, 20, {10, 10, 110, 70}},
        {11, 10, 10, {30, 10, 90, 70}},   // fills the height, centred across
        {11, 100, 10, {10, 35, 110, 45}}, // fills the width, centred down
        {11, 0, 10, {10, 10, 110, 70}},   // no area: the rectangle stays
    };
    for (const Case& c : cases) {
        RECT r = {10, 10, 110, 70};
        CMetaFile::FitRect(r, c.w, c.h, c.mode);
        EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right, r.bottom}),
                  std::vector<LONG>({c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}))
            << "mode " << c.mode << " size " << c.w << " x " << c.h;
    }
}

constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu, kBlack = 0xFF000000u;

TEST_F(PictureMetafileTest, WindowIsStretchedOntoTheBitmapAndFlipsWithANegativeExtent) {
    // a red left half and a blue top-right quarter of a 100 x 50 window
    Wmf up;
    up.Add(kSetWindowOrg, {0, 0}).Add(kSetWindowExt, {50, 100});
    Fill(up, 0x0000FF).Add(kRectangle, {50, 50, 0, 0});
    up.Object(kCreateBrush, {0, 0, 0xFF, 0}).Add(kSelectObject, {2}).Add(kRectangle, {25, 100, 0, 50});
    std::vector<uint32_t> p = Load(up.Bytes(), 40, 20);
    EXPECT_EQ(p[5 * 40 + 5], kRed);
    EXPECT_EQ(p[15 * 40 + 15], kRed);
    EXPECT_EQ(p[5 * 40 + 30], kBlue);
    EXPECT_EQ(p[15 * 40 + 30], kBlack);  // the fresh bitmap, made opaque

    // the same picture with y running up: origin at the bottom, negative height
    Wmf flipped;
    flipped.Add(kSetWindowOrg, {50, 0}).Add(kSetWindowExt, {-50, 100});
    Fill(flipped, 0x0000FF).Add(kRectangle, {50, 50, 0, 0});
    flipped.Object(kCreateBrush, {0, 0, 0xFF, 0}).Add(kSelectObject, {2}).Add(kRectangle, {25, 100, 50, 50});
    EXPECT_EQ(Load(flipped.Bytes(), 40, 20), p);
}

TEST_F(PictureMetafileTest, FiguresTextAndDibs) {
    Wmf w;
    w.Add(kSetWindowExt, {100, 100});
    Fill(w, 0x00FF00);
    w.Add(kEllipse, {100, 100, 0, 0});
    // a blue triangle in the top-left corner
    w.Object(kCreateBrush, {0, 0, 0xFF, 0}).Add(kSelectObject, {2});
    w.Add(kPolygon, {3, 0, 0, 30, 0, 0, 30});
    // a 2 x 2 DIB (bottom-up: the first stored row is the bottom) into the bottom-right corner
    std::vector<int> blit = {0x0020, 0x00CC, 2, 2, 0, 0, 20, 20, 80, 80};
    picture_test::Bytes dib;
    dib.u32(40).u32(2).u32(2).u16(1).u16(24).u32(0).u32(16).u32(0).u32(0).u32(0).u32(0);
    dib.u8(0).u8(0).u8(255).u8(0).u8(0).u8(255).fill(2);    // bottom: two red
    dib.u8(255).u8(255).u8(255).u8(255).u8(0).u8(0).fill(2);  // top: white, blue
    for (size_t i = 0; i < dib.b.size(); i += 2)
        blit.push_back(dib.b[i] | (dib.b[i + 1] << 8));
    w.Add(kDibStretchBlt, blit);
    std::vector<uint32_t> p = Load(w.Bytes(), 100, 100);
    EXPECT_EQ(p[50 * 100 + 50], 0xFF00FF00u);  // inside the ellipse
    EXPECT_EQ(p[2 * 100 + 97], kBlack);        // outside it, at a corner
    EXPECT_EQ(p[5 * 100 + 5], kBlue);
    EXPECT_EQ(p[82 * 100 + 82], 0xFFFFFFFFu);
    EXPECT_EQ(p[82 * 100 + 97], kBlue);
    EXPECT_EQ(p[97 * 100 + 82], kRed);
    EXPECT_EQ(p[97 * 100 + 97], kRed);

    // text in the text colour at its place
    Wmf t;
    t.Add(kSetWindowExt, {100, 200}).Add(kSetTextColor, {0xFFFF, 0x00FF}).Add(kSetBkMode, {1});
    t.Object(kCreateFont, {-60, 0, 0, 0, 700, 0, 0, 0, 0, 'A' | ('r' << 8), 'i' | ('a' << 8), 'l'});
    t.Add(kSelectObject, {0}).Add(kTextOut, {2, 'H' | ('H' << 8), 20, 10});
    std::vector<uint32_t> text = Load(t.Bytes(), 200, 100);
    int lit = 0, outside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (text[y * 200 + x] == 0xFFFFFFFFu)
                (x >= 10 && y >= 20 && y < 90 && x < 120 ? lit : outside)++;
    EXPECT_GT(lit, 200);
    EXPECT_EQ(outside, 0);
}

TEST_F(PictureMetafileTest, HolesPiesAndPensScaleWithTheMapping) {
    // drawn at twice the window's size
    Wmf w;
    w.Add(kSetWindowExt, {100, 100});
    Fill(w, 0x0000FF);
    // a square ring: the inner square is a hole under the alternate fill
    w.Add(kPolyPolygon, {2, 4, 4, 10, 10, 90, 10, 90, 90, 10, 90, 30, 30, 70, 30, 70, 70, 30, 70});
    // in a window twice as large, saved and restored around it: the top-right quarter of a
    // circle, counter-clockwise from three o'clock to twelve
    w.Add(kSaveDc, {}).Add(kSetWindowExt, {200, 200});
    w.Object(kCreateBrush, {0, 0, 0xFF, 0}).Add(kSelectObject, {2});
    w.Add(kPie, {100, 150, 150, 200, 200, 200, 100, 100}).Add(kRestoreDc, {0xFFFF});
    // a pen 4 units wide along y = 95, back in the first window: 8 pixels
    w.Object(kCreatePen, {0, 4, 0, 0xFF00, 0}).Add(kSelectObject, {3});
    w.Add(kMoveTo, {95, 0}).Add(kLineTo, {95, 100});
    std::vector<uint32_t> p = Load(w.Bytes(), 200, 200);
    EXPECT_EQ(p[40 * 200 + 100], kRed);     // on the ring
    EXPECT_EQ(p[100 * 200 + 100], kBlack);  // in the hole
    EXPECT_EQ(p[115 * 200 + 175], kBlue);   // the pie's quarter
    EXPECT_EQ(p[115 * 200 + 125], kBlack);  // the quarter before it
    EXPECT_EQ(p[160 * 200 + 175], kRed);    // below the pie's centre: still the ring
    EXPECT_EQ(p[190 * 200 + 100], 0xFF00FF00u);
    EXPECT_EQ(p[187 * 200 + 100], 0xFF00FF00u);
    EXPECT_EQ(p[181 * 200 + 100], kBlack);
}

TEST_F(PictureMetafileTest, PlaceableHeaderFitsByModeAndBadFilesLoadAsNothing) {
    // 1,270 units at 1,270 an inch: 254 x 127 natural size, centred at the top in mode 2
    Wmf w;
    w.Add(kSetWindowExt, {10, 10});
    Fill(w, 0x0000FF).Add(kRectangle, {20, 20, -10, -10});  // beyond the picture: clipped to it
    const RECT box = {0, 0, 1270, 635};
    CMetaFile picture;
    ASSERT_TRUE(picture.Load(Write(w.Bytes(1, &box, 1270)).c_str()));

    std::vector<uint32_t> pixels(400 * 200, 0);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 400, -200, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT rect = {0, 0, 400, 200};
    picture.Draw(dc, &rect, 2);
    const uint32_t* drawn = static_cast<const uint32_t*>(bits);
    auto red = [&](int x, int y) { return (drawn[y * 400 + x] & 0xFFFFFF) == 0xFF0000; };
    EXPECT_TRUE(red(73, 0));
    EXPECT_TRUE(red(326, 126));
    EXPECT_FALSE(red(72, 0));
    EXPECT_FALSE(red(327, 0));
    EXPECT_FALSE(red(200, 127));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);

    // a file that is not a metafile: failure, destination cleared
    EXPECT_EQ(Load(w.Bytes(3), 8, 8, 0), std::vector<uint32_t>(64, 0));
}

}  // namespace

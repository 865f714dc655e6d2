// DrawDib's halftone drawing of 8, 16, 24 and 32-bit DIBs, and the drive kinds and labels
// that drives.ini gives.
#include <cstring>
#include <vector>

#include "platform/vfw/vfw.h"
#include "platform/win/gdi.h"
#include "platform_fixture.h"

namespace {

// A 4 x 2 picture: the left half one colour, the right half another, at the bit depth.
std::vector<uint8_t> Picture(int bpp, BITMAPINFOHEADER& h, std::vector<RGBQUAD>& table) {
    h = BITMAPINFOHEADER{};
    h.biSize = sizeof h;
    h.biWidth = 4;
    h.biHeight = 2;
    h.biPlanes = 1;
    h.biBitCount = WORD(bpp);
    h.biCompression = BI_RGB;
    // Rows of a DIB are padded to whole 32-bit units: at 24 bits, 4 pixels are 96 bits, so the
    // stride is 12 bytes.
    const int stride = ((4 * bpp + 31) / 32) * 4;
    std::vector<uint8_t> bits(size_t(stride) * 2, 0);
    // RGBQUAD lists blue, green, red, so 0xF8 in third place is red. The table is filled at each
    // depth, but only the 8-bit pixels index it.
    table = {RGBQUAD{0x00, 0x00, 0xF8, 0}, RGBQUAD{0xF8, 0x00, 0x00, 0}};  // red, blue
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool right = x >= 2;
            uint8_t* p = &bits[size_t(y) * size_t(stride)];
            switch (bpp) {
                case 8: p[x] = right; break;
                case 16: {
                    // Uncompressed 16-bit pixels are 5-5-5: 0x7C00 fills the five red bits, 0x001F
                    // the five blue ones.
                    const uint16_t v = right ? 0x001F : 0x7C00;
                    std::memcpy(p + 2 * x, &v, 2);
                    break;
                }
                default: {
                    // Bytes run blue, green, red; at 32 bits the fourth keeps the 0 the vector was
                    // filled with.
                    const int n = bpp / 8;
                    p[x * n] = right ? 0xF8 : 0, p[x * n + 1] = 0, p[x * n + 2] = right ? 0 : 0xF8;
                }
            }
        }
    return bits;
}

TEST(DrawDib, HalftoneDrawsEachDepth) {
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO target{};
    target.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 8, 4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &target, DIB_RGB_COLORS, &pixels, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HDRAWDIB dd = DrawDibOpen();
    for (int bpp : {8, 16, 24, 32}) {
        BITMAPINFOHEADER h;
        std::vector<RGBQUAD> table;
        std::vector<uint8_t> bits = Picture(bpp, h, table);
        std::vector<uint8_t> info(sizeof h + table.size() * sizeof(RGBQUAD));
        std::memcpy(info.data(), &h, sizeof h);
        if (bpp == 8) std::memcpy(info.data() + sizeof h, table.data(), table.size() * sizeof(RGBQUAD));
        auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
        // grown to 8 x 4, then shrunk to 2 x 1 where each pixel averages its half
        ASSERT_TRUE(DrawDibDraw(dd, dc, 0, 0, 8, 4, header, bits.data(), 0, 0, -1, -1, DDF_HALFTONE)) << bpp;
        const int full = bpp == 16 ? 0xFF : 0xF8;  // five bits widen to the whole byte
        // Both points lie well inside their half, away from the border at x = 4, where scaling may
        // blend the colours.
        EXPECT_EQ(GetPixel(dc, 1, 1) & 0xFFFFFF, RGB(full, 0, 0)) << bpp;
        EXPECT_EQ(GetPixel(dc, 6, 2) & 0xFFFFFF, RGB(0, 0, full)) << bpp;
        // The whole source goes into a single pixel, half red and half blue: 0xF8 / 2 = 124, or
        // 0xFF / 2 = 127 at 16 bits, with 1 either way for rounding.
        ASSERT_TRUE(DrawDibDraw(dd, dc, 0, 0, 1, 1, header, bits.data(), 0, 0, -1, -1, DDF_HALFTONE));
        const COLORREF mixed = GetPixel(dc, 0, 0);
        EXPECT_NEAR(GetRValue(mixed), full / 2, 1) << bpp;
        EXPECT_NEAR(GetBValue(mixed), full / 2, 1) << bpp;
    }
    // a depth or a compression DrawDib does not take draws nothing
    BITMAPINFOHEADER h;
    std::vector<RGBQUAD> table;
    std::vector<uint8_t> bits = Picture(24, h, table);
    h.biBitCount = 4;
    EXPECT_FALSE(DrawDibDraw(dd, dc, 0, 0, 8, 4, &h, bits.data(), 0, 0, -1, -1, 0));
    EXPECT_TRUE(DrawDibClose(dd));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

class Drives : public PlatformTest {
protected:
    void TearDown() override {
        std::filesystem::remove(SystemFolder() + "/drives.ini");
        PlatformTest::TearDown();
    }
};

TEST_F(Drives, KindsAndLabelsComeFromTheSettingAndTheFolders) {
    // The stream is a temporary, closed at the end of this statement, so the settings are on disk
    // before the first query.
    std::ofstream(SystemFolder() + "/drives.ini") << "[a]\nKind=removable\n[C]\nLabel=" << U8(u8"系统盘一二三四五六七八九十")
                                                  << "\n[D]\nKind=cdrom\nLabel=DISC\n[N]\nKind=remote\n";
    // A root is accepted in either case, with or without its backslash. C: has a section without
    // Kind and stays fixed; E: has no section, and neither a path below the root nor an empty name
    // counts as a root.
    struct Case {
        const char* root;
        UINT kind;
    } cases[] = {{"A:", DRIVE_REMOVABLE}, {"C:\\", DRIVE_FIXED}, {"c:", DRIVE_FIXED}, {"D:", DRIVE_CDROM},
                 {"N:", DRIVE_REMOTE},    {"E:", DRIVE_NO_ROOT_DIR}, {"C:\\x", DRIVE_NO_ROOT_DIR}, {"", DRIVE_NO_ROOT_DIR}};
    for (const Case& c : cases) EXPECT_EQ(GetDriveTypeA(c.root), c.kind) << c.root;

    // The label is 13 double-byte characters, 26 bytes, so it must be cut. The cut falls after 18
    // bytes, not inside the tenth character.
    char label[20];
    ASSERT_TRUE(GetVolumeInformationA("C:\\", label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_STREQ(label, "系统盘一二三四五六");  // 19 bytes hold nine whole characters
    ASSERT_TRUE(GetVolumeInformationA("D:\\", label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_STREQ(label, "DISC");
    // A: exists but has no Label: the call succeeds and must overwrite the "DISC" still in the
    // buffer. E: does not exist, so there the call itself fails.
    ASSERT_TRUE(GetVolumeInformationA("A:\\", label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_STREQ(label, "");
    EXPECT_FALSE(GetVolumeInformationA("E:\\", label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0));
}

}  // namespace

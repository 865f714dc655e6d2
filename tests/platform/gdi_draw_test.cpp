// Drawing into memory bitmaps with the GDI rules the rasterisers and the editor rely on.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/dib_canvas.h"
#include "platform/win/windows.h"

namespace {

using Canvas = DibCanvas;

}  // namespace

// Each of the three raster operations undoes itself, so a figure drawn twice must give back every
// pixel. That holds only if both passes touch the same pixels with the same colours, dots and gaps
// included.
TEST(GdiDraw, InvertingFiguresTwiceRestoresThePixels) {
    const POINT star[] = {{50, 5}, {80, 95}, {5, 35}, {95, 35}, {20, 95}};
    const POINT curve[] = {{5, 90}, {30, 5}, {70, 5}, {95, 90}};
    struct Case {
        const char* name;
        std::function<void(HDC)> draw;
    };
    const Case figures[] = {
        {"polyline", [&](HDC dc) { Polyline(dc, star, 5); }},
        {"polygon", [&](HDC dc) { Polygon(dc, star, 5); }},
        {"rectangle", [](HDC dc) { Rectangle(dc, 10, 10, 60, 40); }},
        {"round rect", [](HDC dc) { RoundRect(dc, 10, 10, 90, 60, 20, 20); }},
        {"ellipse", [](HDC dc) { Ellipse(dc, 3, 7, 97, 71); }},
        {"arc", [](HDC dc) { Arc(dc, 10, 10, 90, 90, 90, 50, 50, 10); }},
        {"bezier", [&](HDC dc) { PolyBezier(dc, curve, 4); }},
        {"lines", [](HDC dc) {
             // The figure sets its own starting point, since LineTo moves the current position and
             // the second pass would otherwise begin where the first ended.
             MoveToEx(dc, 0, 0, nullptr);
             LineTo(dc, 99, 99);
             LineTo(dc, 0, 99);
             LineTo(dc, 50, 0);
         }},
    };
    const int pens[][2] = {{PS_SOLID, 1}, {PS_SOLID, 4}, {PS_DOT, 1}};
    // A fixed seed gives the same pixels on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    Canvas c(100, 100);
    // For R2_NOTXORPEN a destination bit 1 and a pen bit 0 give NOT (1 XOR 0) = 0, and the second
    // pass gives NOT (0 XOR 0) = 1, the starting value.
    for (int rop : {R2_NOT, R2_XORPEN, R2_NOTXORPEN}) {
        for (auto [style, width] : pens) {
            HPEN pen = CreatePen(style, width, RGB(200, 30, 90));
            HBRUSH brush = CreateSolidBrush(RGB(10, 220, 40));
            HGDIOBJ oldPen = SelectObject(c.dc, pen), oldBrush = SelectObject(c.dc, brush);
            SetROP2(c.dc, rop);
            // In OPAQUE mode the gaps of the dotted pen are painted with the background colour, so
            // they go through the raster operation too.
            SetBkMode(c.dc, OPAQUE);
            for (const Case& f : figures) {
                // Random values fill all 32 bits, so the comparison covers the top byte as well as
                // the colours.
                for (int i = 0; i < c.width * c.height; ++i) c.bits[i] = rng();
                const std::vector<uint32_t> before = c.Pixels();
                f.draw(c.dc);
                // Without this check a figure that draws nothing would pass the restore test
                // below.
                EXPECT_NE(c.Pixels(), before) << f.name;
                f.draw(c.dc);
                EXPECT_EQ(c.Pixels(), before) << f.name << " rop " << rop << " pen " << style << "/" << width;
            }
            // The pen and brush have to leave the DC before they are deleted; the next round
            // selects a new pair.
            SelectObject(c.dc, oldPen);
            SelectObject(c.dc, oldBrush);
            DeleteObject(pen);
            DeleteObject(brush);
        }
    }
}

TEST(GdiDraw, PixelRulesOfLinesAndRectangles) {
    Canvas c(12, 8);
    const uint32_t white = 0x00FFFFFF;
    c.Fill(white);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    // The null brush leaves the interior alone, so the picture shows the outline only.
    SelectObject(c.dc, GetStockObject(NULL_BRUSH));
    Rectangle(c.dc, 2, 1, 8, 6);  // right and bottom edges excluded
    // Rows prints a dot where a pixel equals the first argument and # where it differs. The box 2,
    // 1, 8, 6 gives columns 2 to 7 and rows 1 to 5.
    EXPECT_EQ(c.Rows(white, 0, 0, 10, 7),
              "..........\n"
              "..######..\n"
              "..#....#..\n"
              "..#....#..\n"
              "..#....#..\n"
              "..######..\n"
              "..........\n");
    c.Fill(white);
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    Rectangle(c.dc, 2, 1, 8, 6);  // without a pen the brush stops one pixel short
    // The filled part is columns 2 to 6 and rows 1 to 4, one column and one row less than with the
    // pen.
    EXPECT_EQ(c.Rows(white, 0, 0, 10, 7),
              "..........\n"
              "..#####...\n"
              "..#####...\n"
              "..#####...\n"
              "..#####...\n"
              "..........\n"
              "..........\n");
    c.Fill(white);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    MoveToEx(c.dc, 1, 1, nullptr);
    LineTo(c.dc, 6, 1);  // the last point is not drawn
    POINT pt{};
    GetCurrentPositionEx(c.dc, &pt);
    // The position moves to the end point although that pixel stays blank, so a following LineTo
    // would draw it as its first point.
    EXPECT_EQ(pt.x, 6);
    const POINT zig[] = {{1, 3}, {4, 6}, {7, 3}};
    Polyline(c.dc, zig, 3);  // and a polyline leaves its end point
    // The line fills columns 1 to 5 of row 1. In the zigzag the corner (4, 6) is drawn, as the
    // second segment starts there, and only (7, 3) is missing.
    EXPECT_EQ(c.Rows(white, 0, 0, 9, 7),
              ".........\n"
              ".#####...\n"
              ".........\n"
              ".#.......\n"
              "..#...#..\n"
              "...#.#...\n"
              "....#....\n");
}

TEST(GdiDraw, PolygonFillModes) {
    Canvas c(100, 100);
    const POINT star[] = {{50, 5}, {80, 95}, {5, 35}, {95, 35}, {20, 95}};
    // With no pen, a coloured pixel can only come from the fill.
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    struct Case {
        int mode;
        bool centreFilled;
    };
    for (Case k : {Case{ALTERNATE, false}, Case{WINDING, true}}) {
        // Without clearing, the pixels of the first mode would still be there when the second is
        // checked.
        c.Fill(0);
        SetPolyFillMode(c.dc, k.mode);
        Polygon(c.dc, star, 5);
        // To the right of (50, 55) the outline is crossed twice, near x = 67 and x = 70, both
        // times going down. The even count leaves the centre empty under ALTERNATE, while the
        // winding number 2 fills it under WINDING.
        EXPECT_EQ(c.At(50, 55) != 0, k.centreFilled) << k.mode;
        EXPECT_NE(c.At(50, 20), 0u);  // a point of the star
        EXPECT_EQ(c.At(5, 90), 0u);
    }
}

TEST(GdiDraw, PensBrushesAndEllipses) {
    Canvas c(40, 40);
    c.Fill(0);
    // a pen three pixels wide covers the rows either side of its line
    HPEN thick = CreatePen(PS_SOLID, 3, RGB(255, 0, 0));
    HGDIOBJ oldPen = SelectObject(c.dc, thick);
    MoveToEx(c.dc, 5, 10, nullptr);
    LineTo(c.dc, 30, 10);
    // Row 10 is the centre line, so a width of 3 covers rows 9 to 11 and row 12 stays blank.
    // Column 15 lies well away from the ends of the line.
    EXPECT_EQ(c.At(15, 9), 0x00FF0000u);
    EXPECT_EQ(c.At(15, 11), 0x00FF0000u);
    EXPECT_EQ(c.At(15, 12), 0u);
    // a dotted pen paints its gaps only when the background is opaque
    HPEN dots = CreatePen(PS_DOT, 1, RGB(0, 0, 255));
    SelectObject(c.dc, dots);
    SetBkColor(c.dc, RGB(0, 255, 0));
    for (int mode : {TRANSPARENT, OPAQUE}) {
        c.Fill(0);
        SetBkMode(c.dc, mode);
        MoveToEx(c.dc, 0, 20, nullptr);
        LineTo(c.dc, 30, 20);
        int on = 0, gap = 0, empty = 0;
        // The line ends at x = 30 and leaves that point out, so columns 0 to 29 are the ones it
        // can touch.
        for (int x = 0; x < 30; ++x) {
            uint32_t p = c.At(x, 20);
            on += p == 0x000000FFu, gap += p == 0x0000FF00u, empty += p == 0;
        }
        EXPECT_GT(on, 10);
        // Together with the next check this accounts for all 30 columns: what the pen colour does
        // not cover is background when opaque and untouched when transparent.
        EXPECT_EQ(gap, mode == OPAQUE ? 30 - on : 0);
        EXPECT_EQ(empty, mode == OPAQUE ? 0 : 30 - on);
    }
    // a 2 x 2 pattern brush tiles from the brush origin
    const BYTE checker[4] = {0x40, 0, 0x80, 0};  // rows 01 and 10, rows of two bytes
    HBITMAP pattern = CreateBitmap(2, 2, 1, 1, checker);
    HBRUSH brush = CreatePatternBrush(pattern);
    DeleteObject(pattern);  // the brush keeps its own copy
    // A one-bit pattern takes the text colour for 0 and the background colour for 1, so row 01
    // paints black then white.
    SetTextColor(c.dc, RGB(0, 0, 0));
    SetBkColor(c.dc, RGB(255, 255, 255));
    // The rectangle is two tiles wide and one high, so the second tile shows the repeat.
    RECT r{0, 0, 4, 2};
    FillRect(c.dc, &r, brush);
    EXPECT_EQ(c.Rows(0, 0, 0, 4, 2), ".#.#\n#.#.\n");
    // an ellipse stays inside its box and is symmetric
    c.Fill(0);
    SelectObject(c.dc, GetStockObject(WHITE_PEN));
    SelectObject(c.dc, GetStockObject(NULL_BRUSH));
    Ellipse(c.dc, 4, 6, 34, 26);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool in = x >= 4 && x < 34 && y >= 6 && y < 26;
            if (!in) {
                EXPECT_EQ(c.At(x, y), 0u) << x << "," << y;
                continue;
            }
            // The box holds columns 4 to 33 and rows 6 to 25, so mirrored columns add up to 37 and
            // mirrored rows to 31.
            EXPECT_EQ(c.At(x, y) != 0, c.At(37 - x, y) != 0) << x << "," << y;
            EXPECT_EQ(c.At(x, y) != 0, c.At(x, 31 - y) != 0) << x << "," << y;
        }
    // The leftmost and topmost pixels must touch the box, and the centre must be empty under the
    // null brush. A blank canvas would pass the symmetry checks alone.
    EXPECT_NE(c.At(4, 16), 0u);
    EXPECT_NE(c.At(19, 6), 0u);
    EXPECT_EQ(c.At(19, 16), 0u);
    // The stock pen selected for the ellipse has already released both pens made here, and the
    // brush was only passed to FillRect, so all three can be deleted.
    SelectObject(c.dc, oldPen);
    DeleteObject(thick);
    DeleteObject(dots);
    DeleteObject(brush);
}

TEST(GdiDraw, ClippingOriginsAndSavedStates) {
    Canvas c(20, 20);
    c.Fill(0);
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    // The returned level is handed to RestoreDC below, which brings back both the clip and the
    // viewport origin in one step.
    const int saved = SaveDC(c.dc);
    EXPECT_EQ(IntersectClipRect(c.dc, 5, 5, 10, 10), SIMPLEREGION);
    // Logical x = 0 now means device column 2; the clip set before it stays at device columns 5 to
    // 9.
    SetViewportOrgEx(c.dc, 2, 0, nullptr);
    RECT all{0, 0, 20, 20};
    FillRect(c.dc, &all, white);
    RECT box{};
    EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
    // GetClipBox answers in logical units: device 5 to 10 less the origin of 2 gives 3 to 8.
    EXPECT_EQ(box.left, 3);  // the clip stays where it was on the device
    EXPECT_EQ(box.right, 8);
    // At reads device pixels. The fill reaches from device column 2 to the right edge, so columns
    // 4 and 10 stay blank because of the clip alone.
    EXPECT_NE(c.At(5, 5), 0u);
    EXPECT_EQ(c.At(4, 5), 0u);
    EXPECT_EQ(c.At(10, 9), 0u);
    EXPECT_EQ(GetPixel(c.dc, 0, 0), CLR_INVALID);  // outside the clip
    ASSERT_TRUE(RestoreDC(c.dc, saved));
    EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
    // The whole 20-pixel bitmap is the clip again, and the origin is back at 0, which the region
    // below relies on.
    EXPECT_EQ(box.right, 20);
    HRGN rgn = CreateRectRgn(0, 0, 3, 3);
    SelectClipRgn(c.dc, rgn);
    DeleteObject(rgn);  // the DC keeps its own copy
    c.Fill(0);
    FillRect(c.dc, &all, white);
    EXPECT_NE(c.At(2, 2), 0u);
    EXPECT_EQ(c.At(3, 2), 0u);
    // A null region removes the clip; with the 3 x 3 one in place, pixel (19, 19) could not be
    // set.
    SelectClipRgn(c.dc, nullptr);
    EXPECT_EQ(SetPixel(c.dc, 19, 19, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(c.dc, 19, 19), RGB(1, 2, 3));
    // The colour value is 0x00030201, with red lowest, but the pixel in memory has blue lowest.
    EXPECT_EQ(c.At(19, 19), 0x00010203u);
    // Column 20 is one past the right edge.
    EXPECT_EQ(GetPixel(c.dc, 20, 0), CLR_INVALID);
}

TEST(GdiDraw, ObjectsAndBitmaps) {
    HDC dc = CreateCompatibleDC(nullptr);
    // a selected pen that is deleted goes on drawing until it is deselected
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(9, 9, 9));
    HGDIOBJ old = SelectObject(dc, pen);
    // The call succeeds, but the pen is still selected, so its handle keeps its type until the old
    // pen returns to the DC.
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(GetObjectType(pen), DWORD(OBJ_PEN));
    SelectObject(dc, old);
    EXPECT_EQ(GetObjectType(pen), 0u);
    // Once the deletion has taken effect, the stale handle is refused with null.
    EXPECT_EQ(SelectObject(dc, pen), nullptr);
    // a fresh memory DC holds a one-bit bitmap, so bitmaps compatible with it are one-bit
    HBITMAP mono = CreateCompatibleBitmap(dc, 8, 8);
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(mono, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP colour = CreateCompatibleBitmap(screen, 8, 8);
    GetObjectA(colour, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    // a bitmap lives in one DC at a time
    HDC other = CreateCompatibleDC(screen);
    // prev is the DC's own first bitmap; putting it back is what frees colour and later dib for
    // deletion.
    HGDIOBJ prev = SelectObject(dc, colour);
    EXPECT_NE(prev, nullptr);
    EXPECT_EQ(SelectObject(other, colour), nullptr);
    SelectObject(dc, prev);
    // DIB sections describe themselves
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 5, 3, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    DIBSECTION ds{};
    ASSERT_EQ(GetObjectA(dib, sizeof ds, &ds), int(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    // Five pixels of 24 bits are 120 bits, padded to 128, so a row takes 16 bytes with one unused.
    EXPECT_EQ(ds.dsBm.bmWidthBytes, 16);
    EXPECT_EQ(ds.dsBmih.biHeight, 3);
    // drawing into a bottom-up 24-bit DIB: the top row is the last in memory
    SelectObject(dc, dib);
    RECT top{0, 0, 5, 1};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &top, red);
    // Taken before the failing calls below, which reset bits to null.
    const uint8_t* b = static_cast<const uint8_t*>(bits);
    // The top row is the third in memory and starts at byte 32. Red is the third byte of a pixel,
    // so byte 34 is 255 and byte 32, blue, is 0; byte 2 belongs to the bottom row.
    EXPECT_EQ(b[2 * 16 + 2], 255);
    EXPECT_EQ(b[2 * 16 + 0], 0);
    EXPECT_EQ(b[2], 0);
    EXPECT_EQ(CreateDIBSection(dc, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    // A negative height would mean top-down rows, but a negative width has no meaning and is
    // refused.
    bi.bmiHeader.biWidth = -5;
    EXPECT_EQ(CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
    SelectObject(dc, prev);
    for (HGDIOBJ o : {HGDIOBJ(mono), HGDIOBJ(colour), HGDIOBJ(dib), HGDIOBJ(red)}) DeleteObject(o);
    DeleteDC(other);
    DeleteDC(screen);
    DeleteDC(dc);
}

// The drawing calls pass by returning: no pixel is compared, and only the last CreateDIBSection
// has its result checked. Each call picks coordinates whose sum, difference or negation leaves the
// range of int.
TEST(GdiDraw, ExtremeCoordinatesAreSafe) {
    Canvas c(16, 16);
    c.Fill(0);
    // The smallest int is written as a subtraction because 0x80000000 alone would be an unsigned
    // literal.
    const int big = 0x7FFFFFFF, small = -0x7FFFFFFF - 1;
    HPEN wide = CreatePen(PS_SOLID, big, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(c.dc, wide);
    const POINT far[] = {{small, small}, {big, 8}, {8, big}};
    Polyline(c.dc, far, 3);
    Polygon(c.dc, far, 3);
    const POINT curve[] = {{small, 0}, {big, big}, {0, small}, {big, 0}};
    PolyBezier(c.dc, curve, 4);
    // The width is big - small = 4294967295, which does not fit in an int.
    Rectangle(c.dc, small, small, big, big);
    RoundRect(c.dc, small, small, big, big, small, big);
    Ellipse(c.dc, small, 0, big, 4);
    Arc(c.dc, small, small, big, big, small, 0, big, 0);
    // The extent is negative and its negation, 2147483648, does not fit in an int either.
    PatBlt(c.dc, big, big, small, small, PATCOPY);
    BitBlt(c.dc, big, small, big, big, c.dc, small, big, SRCCOPY);
    StretchBlt(c.dc, small, small, big, small, c.dc, big, 0, small, big, SRCINVERT);
    SetViewportOrgEx(c.dc, big, small, nullptr);
    // Mapping to the device adds the origin, so x becomes big + big.
    LineTo(c.dc, big, big);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    // The source is a single pixel, while the two calls below ask for source areas far outside it.
    uint32_t pixel = 0xFFFFFFFF;
    StretchDIBits(c.dc, small, small, big, big, small, big, big, small, &pixel, &bi, DIB_RGB_COLORS, SRCCOPY);
    SetDIBitsToDevice(c.dc, big, small, 0xFFFFFFFFu, 0xFFFFFFFFu, small, big, 0, 1, &pixel, &bi, DIB_RGB_COLORS);
    // As a top-down height this would mean 2147483648 rows, one more than an int can count, so
    // creation has to fail.
    bi.bmiHeader.biHeight = small;
    EXPECT_EQ(CreateDIBSection(c.dc, &bi, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
    SelectObject(c.dc, old);
    DeleteObject(wide);
}

TEST(GdiDraw, ArcsRunCounterClockwiseAndCornersRound) {
    Canvas c(50, 50);
    c.Fill(0);
    SelectObject(c.dc, GetStockObject(WHITE_PEN));
    SelectObject(c.dc, GetStockObject(NULL_BRUSH));
    // from the east radial to the north one: the upper right quarter only
    Arc(c.dc, 5, 5, 45, 45, 45, 25, 25, 5);
    int upperRight = 0, other = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            if (c.At(x, y)) (x >= 24 && y <= 25 ? upperRight : other)++;
    // A connected quarter of radius 20 takes about 28 pixels, so a count of 25 or less means a
    // broken or shortened arc.
    EXPECT_GT(upperRight, 25);
    EXPECT_EQ(other, 0);
    // a rounded rectangle leaves its corners and keeps its sides
    c.Fill(0);
    // The box covers columns 5 to 44 and rows 5 to 34. Corner ellipses 20 wide have a radius of
    // 10, so the straight sides start about 10 pixels in, and the four points checked as drawn lie
    // on them.
    RoundRect(c.dc, 5, 5, 45, 35, 20, 20);
    EXPECT_EQ(c.At(5, 5), 0u);
    EXPECT_EQ(c.At(44, 34), 0u);
    EXPECT_NE(c.At(25, 5), 0u);
    EXPECT_NE(c.At(5, 20), 0u);
    EXPECT_NE(c.At(44, 20), 0u);
    EXPECT_NE(c.At(25, 34), 0u);
    // PatBlt inverts the destination or paints the brush
    c.Fill(0x00123456);
    PatBlt(c.dc, 0, 0, 2, 2, DSTINVERT);
    // All 32 bits flip, the top byte included, giving 0xFFEDCBA9.
    EXPECT_EQ(c.At(1, 1), ~0x00123456u);
    EXPECT_EQ(c.At(2, 1), 0x00123456u);
    SelectObject(c.dc, GetStockObject(GRAY_BRUSH));
    PatBlt(c.dc, 10, 10, -2, -2, PATCOPY);  // negative extents run back from the origin
    // Extents of -2 from 10 cover columns and rows 8 and 9, so (10, 10) itself keeps the old
    // colour.
    EXPECT_EQ(c.At(8, 8), 0x00808080u);
    EXPECT_EQ(c.At(10, 10), 0x00123456u);
}

// The title window's backgrounds, guides, redraws and what it owns.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win/paths.h"
#include "playout/title_window_link.h"
#include "title_wnd_fixture.h"

namespace fs = std::filesystem;

namespace titlewnd_test {
namespace {

// A program folder with tile 0 of the template library (pixel i of the tile = i * 7) and
// mask 1 of the alpha library (value = column).
std::string MakeLibraries() {
    const fs::path dir = fs::path(SystemFolder()) / "program";
    fs::create_directories(dir / "libs");
    std::vector<uint32_t> tile(96 * 96);
    for (int i = 0; i < 96 * 96; ++i) tile[size_t(i)] = uint32_t(i) * 7;
    std::ofstream lib(dir / "libs" / "tvmoban8.lib", std::ios::binary | std::ios::trunc);
    lib.write("\0\0", 2);
    lib.write(reinterpret_cast<const char*>(tile.data()), std::streamsize(tile.size() * 4));
    std::vector<uint8_t> pak(1352 + 2 * 65792, 0);
    for (int row = 0; row < 256; ++row)
        for (int x = 0; x < 256; ++x) pak[1352 + 65792 + size_t(row) * 256 + x] = uint8_t(x);
    std::ofstream(dir / "libs" / "alphamode.pak", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(pak.data()), std::streamsize(pak.size()));
    return WindowsNameForPath(dir.string());
}

TEST_F(TitleWndTest, CreationMakesWhatTheWindowOwnsAndDestructionReleasesIt) {
    RECT r{};
    GetClientRect(title->m_hWnd, &r);
    EXPECT_EQ(r.right, 720);
    EXPECT_EQ(r.bottom, 576);
    GetWindowRect(title->m_hWnd, &r);
    EXPECT_EQ(r.left, 80);
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(r.right - 1, 799);  // the last pixel column and row shown
    EXPECT_EQ(r.bottom - 1, 605);
    EXPECT_EQ(GetDlgCtrlID(title->m_hWnd), 1083);
    EXPECT_NE(g_titleDC, nullptr);
    EXPECT_NE(g_titleMemDC, nullptr);
    EXPECT_NE(g_glyphDC, nullptr);
    ASSERT_NE(g_templateUnit, nullptr);
    EXPECT_EQ(g_templateUnit->m_owner, title);
    EXPECT_EQ(g_currentUnit, g_templateUnit);
    ASSERT_NE(g_unitTable[kGroupUnitSlot], nullptr);
    EXPECT_EQ(g_unitTable[kGroupUnitSlot]->m_kind, UK_GROUP_BOX);
    EXPECT_NE(g_titleWindowLink.redraw, nullptr);
    EXPECT_EQ(g_frameCanvas, nullptr);  // made by the first redraw, which the first paint makes

    cgtest::PumpPending();
    ASSERT_NE(g_frameCanvas, nullptr);
    ASSERT_NE(g_backgroundImage, nullptr);

    delete title;
    title = nullptr;
    EXPECT_EQ(g_frameCanvas, nullptr);
    EXPECT_EQ(g_backgroundImage, nullptr);
    EXPECT_EQ(g_titleDC, nullptr);
    EXPECT_EQ(g_titleMemDC, nullptr);
    EXPECT_EQ(g_glyphDC, nullptr);
    EXPECT_EQ(g_templateUnit, nullptr);
    EXPECT_EQ(g_unitTable[kGroupUnitSlot], nullptr);
    EXPECT_EQ(g_titleWindowLink.redraw, nullptr);
}

TEST_F(TitleWndTest, TheWholeFrameIsShownFromTheFirstPaint) {
    g_screenTable[0].background.colour = 0x00204080u;
    g_screenTable[0].background.alphaValue = 255;
    cgtest::PumpPending();
    for (auto [x, y] : {std::pair{0, 0}, {719, 0}, {0, 575}, {719, 575}}) {
        EXPECT_EQ(WindowPixel(x, y), 0x204080u) << x << "," << y;
        EXPECT_EQ(MemoryPixel(x, y), 0x204080u) << x << "," << y;
    }
    int w = 0, h = 0;
    std::vector<uint32_t> shown = cgtest::WindowPixels(frame, &w, &h);
    ASSERT_EQ(w, 1024);
    EXPECT_EQ(shown[size_t(30) * w + 80] & 0xFFFFFF, 0x204080u);
    EXPECT_EQ(shown[size_t(605) * w + 799] & 0xFFFFFF, 0x204080u);
    EXPECT_NE(shown[size_t(606) * w + 800] & 0xFFFFFF, 0x204080u);
}

TEST_F(TitleWndTest, TemplateTileRepeatsAndMaskSetsTheAlpha) {
    std::snprintf(g_programDir, sizeof g_programDir, "%s", MakeLibraries().c_str());
    FillLayer& layer = g_screenTable[0].background;
    std::vector<uint32_t> out(720 * 576, 0x12345678u);
    auto at = [&](int x, int y) { return out[size_t(y) * 720 + x]; };

    layer.fillKind = 2;
    layer.templateTile = 0;
    layer.alphaMode = 0;
    layer.alphaValue = 0x80;
    title->RenderBackground(720, 576, out.data(), 0, 0);
    for (auto [x, y] : {std::pair{0, 0}, {95, 0}, {96, 0}, {101, 99}, {719, 575}})
        EXPECT_EQ(at(x, y), ((uint32_t((y % 96) * 96 + x % 96) * 7) & 0xFFFFFF) | 0x80000000u) << x << "," << y;

    // a fill kind above 3 leaves the old colours under the new alpha
    layer.fillKind = 7;
    layer.alphaValue = 0x11;
    title->RenderBackground(720, 576, out.data(), 0, 0);
    EXPECT_EQ(at(101, 99), ((uint32_t(3 * 96 + 5) * 7) & 0xFFFFFF) | 0x11000000u);

    // mask 1: alpha = column x 256 / width, the same down every row
    layer.fillKind = 0;
    layer.colour = 0xFF336699u;
    layer.alphaMode = 2;
    layer.alphaPattern = 1;
    title->RenderBackground(720, 576, out.data(), 0, 0);
    for (auto [x, y] : {std::pair{0, 0}, {360, 10}, {719, 575}})
        EXPECT_EQ(at(x, y), 0x00336699u | uint32_t(x * 256 / 720) << 24) << x << "," << y;
}

TEST_F(TitleWndTest, UnreadableTilePictureOrMaskLeavesTheBackgroundWithoutIt) {
    // no libraries in the program folder, no picture file
    FillLayer& layer = g_screenTable[0].background;
    std::vector<uint32_t> out(720 * 576, 0x12345678u);
    layer.fillKind = 2;
    layer.templateTile = 3;
    layer.alphaValue = 0x80;
    title->RenderBackground(720, 576, out.data(), 0, 0);
    EXPECT_EQ(out, std::vector<uint32_t>(out.size(), 0x80000000u));

    layer.fillKind = 3;
    layer.option = 2;  // tiled at the picture's own size, which cannot be read
    std::snprintf(layer.pictureFile, sizeof layer.pictureFile, "%s", "Missing.TGA");
    out.assign(out.size(), 0x12345678u);
    title->RenderBackground(720, 576, out.data(), 0, 0);
    EXPECT_EQ(out, std::vector<uint32_t>(out.size(), 0x80000000u));
    EXPECT_STREQ(layer.pictureFile, "Missing.TGA");  // the stored name keeps its case
    // a picture whose header gives no size is not tiled (nothing is taken modulo 0)
    const fs::path empty = fs::path(SystemFolder()) / "empty.tga";
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0x20};
    std::ofstream(empty, std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof header);
    std::snprintf(layer.pictureFile, sizeof layer.pictureFile, "%s", WindowsNameForPath(empty.string()).c_str());
    out.assign(out.size(), 0x12345678u);
    title->RenderBackground(720, 576, out.data(), 0, 0);
    EXPECT_EQ(out, std::vector<uint32_t>(out.size(), 0x80000000u));

    layer.fillKind = 0;
    layer.colour = 0xFF102030u;
    layer.alphaMode = 2;  // the fill keeps its own alpha
    layer.alphaPattern = 1;
    title->RenderBackground(720, 576, out.data(), 0, 0);
    EXPECT_EQ(out, std::vector<uint32_t>(out.size(), 0xFF102030u));

    // and the editor goes on drawing
    title->Redraw(0);
    EXPECT_EQ(MemoryPixel(5, 5), 0x102030u);
}

TEST_F(TitleWndTest, CrawlBandSpansTheUnitsAndTenRowsEitherSide) {
    ScreenRecord& crawl = g_screenTable[0];
    crawl.kind = SK_CRAWL;
    crawl.background.colour = 0xFF00FF00u;
    std::vector<uint32_t> out(720 * 576, 0x12345678u);
    auto row = [&](int y) { return out[size_t(y) * 720 + 300]; };

    title->RenderBackground(720, 576, out.data(), 0, 0);
    EXPECT_EQ(out, std::vector<uint32_t>(out.size(), 0u));  // no units: transparent

    AddBlock(10, 200, 50, 40, 0xFFFFFFFFu);  // rows 200..239
    AddBlock(400, 250, 20, 31, 0xFFFFFFFFu);  // rows 250..280
    auto* logo = new CTitleUnit(title, 0, 0, 40, 40, 8);  // a station logo: not in the band
    logo->m_screen = 0;
    g_unitTable[g_unitCount++] = logo;
    title->RenderBackground(720, 576, out.data(), 0, 0);
    EXPECT_EQ(row(189), 0u);
    EXPECT_EQ(row(190), 0xFF00FF00u);
    EXPECT_EQ(row(290), 0xFF00FF00u);
    EXPECT_EQ(row(291), 0u);
    EXPECT_EQ(out[size_t(200) * 720 + 719], 0xFF00FF00u);  // across the whole width

    // clipped to the frame, and scaled to a buffer of half the height
    g_unitTable[0]->m_rect.top = 3;
    g_unitTable[1]->m_rect.bottom = 570;
    std::vector<uint32_t> half(720 * 288, 0x12345678u);
    title->RenderBackground(720, 288, half.data(), 0, 0);
    EXPECT_EQ(half[0], 0xFF00FF00u);
    EXPECT_EQ(half[size_t(287) * 720], 0xFF00FF00u);
}

TEST_F(TitleWndTest, SafeFrameRowsAndColumnsAndRollAreaBorder) {
    g_settings.safeFrame = 1;
    std::vector<uint32_t> out(720 * 576, 0u);
    title->DrawGuides(out.data(), 720, 576, 0);
    auto at = [&](int x, int y) { return out[size_t(y) * 720 + x]; };
    int marked = 0;
    for (uint32_t p : out) marked += p == 0xFFFFFF40u;
    EXPECT_EQ(marked, 2 * 671 + 2 * (545 - 25 + 1) - 4);
    for (auto [x, y] : {std::pair{25, 25}, {695, 25}, {25, 545}, {695, 545}, {360, 25}, {360, 545}, {25, 300}, {695, 300}})
        EXPECT_EQ(at(x, y), 0xFFFFFF40u) << x << "," << y;
    EXPECT_EQ(at(24, 25), 0u);
    EXPECT_EQ(at(696, 25), 0u);
    EXPECT_EQ(at(25, 546), 0u);

    // a roll screen with its area flag set also gets the area's border
    g_settings.safeFrame = 0;
    ScreenRecord& roll = g_screenTable[1];
    roll.kind = SK_ROLL;
    roll.crawlDirection = 1;
    roll.rollLeft = 100, roll.rollTop = 50, roll.rollRight = 200, roll.rollBottom = 80;
    out.assign(out.size(), 0u);
    title->DrawGuides(out.data(), 720, 576, 1);
    EXPECT_EQ(at(100, 50), 0xFFFF3030u);
    EXPECT_EQ(at(200, 80), 0xFFFF3030u);
    EXPECT_EQ(at(150, 80), 0xFFFF3030u);
    EXPECT_EQ(at(150, 60), 0u);

    // guides past the buffer are clipped to it
    g_settings.safeFrame = 1;
    roll.rollLeft = -5000, roll.rollTop = 10, roll.rollRight = 100000, roll.rollBottom = 100000;
    std::vector<uint32_t> small(100 * 40, 0u);
    title->DrawGuides(small.data(), 100, 40, 1);
    EXPECT_EQ(small[size_t(25) * 100 + 25], 0xFFFFFF40u);
    EXPECT_EQ(small[size_t(10) * 100 + 50], 0xFFFF3030u);
}

TEST_F(TitleWndTest, LyricsAndRollBackgrounds) {
    std::vector<uint32_t> out(720 * 576, 0x12345678u);
    ScreenRecord& lyrics = g_screenTable[0];
    lyrics.kind = SK_LYRICS;
    lyrics.background.colour = 0xFFFF0000u;
    lyrics.background.alphaValue = 255;
    title->RenderBackground(720, 576, out.data(), 0, 0);
    EXPECT_EQ(out, std::vector<uint32_t>(out.size(), 0u));

    // a roll area covering the frame colours it all, flag or not
    ScreenRecord& roll = g_screenTable[1];
    roll.kind = SK_ROLL;
    roll.background.colour = 0xFF0000FFu;
    roll.crawlDirection = 0;
    title->RenderBackground(720, 576, out.data(), 1, 0);
    EXPECT_EQ(out, std::vector<uint32_t>(out.size(), 0xFF0000FFu));
    roll.crawlDirection = 1;
    roll.rollLeft = 10, roll.rollTop = 20;
    title->RenderBackground(720, 576, out.data(), 1, 0);
    EXPECT_EQ(out[0], 0u);
    EXPECT_EQ(out[size_t(20) * 720 + 10], 0xFF0000FFu);
    EXPECT_EQ(out[size_t(575) * 720 + 719], 0xFF0000FFu);
}

TEST_F(TitleWndTest, UnitsTaggedThousandAreDrawnOverTheOthers) {
    cgtest::PumpPending();
    AddBlock(100, 100, 50, 50, 0xFFFF0000u, 1000);  // first in the table
    AddBlock(120, 120, 50, 50, 0xFF00FF00u);
    auto* other = AddBlock(300, 300, 10, 10, 0xFF0000FFu);
    other->m_item = 1;  // another item: not drawn
    title->Redraw(0);
    EXPECT_EQ(MemoryPixel(130, 130), 0xFF0000u);
    EXPECT_EQ(MemoryPixel(160, 160), 0x00FF00u);
    EXPECT_EQ(MemoryPixel(305, 305), 0x000000u);
    EXPECT_EQ(WindowPixel(130, 130), 0xFF0000u);
}

TEST_F(TitleWndTest, LightRedrawLeavesTheMemoryCopyAndTheSelectionAlone) {
    cgtest::PumpPending();
    CTitleUnit* block = AddBlock(100, 100, 20, 20, 0xFF808080u);
    title->Redraw(0);
    ASSERT_EQ(MemoryPixel(110, 110), 0x808080u);
    FrameMessages().clear();

    block->m_rect = RECT{300, 100, 319, 119};  // dragged
    title->Redraw(1);
    EXPECT_EQ(WindowPixel(310, 110), 0x808080u);
    EXPECT_EQ(WindowPixel(110, 110), 0x000000u);
    EXPECT_EQ(MemoryPixel(110, 110), 0x808080u);  // the memory copy still shows the old place
    EXPECT_EQ(MemoryPixel(310, 110), 0x000000u);
    EXPECT_TRUE(FrameMessages().empty());

    // a negative mode is the full redraw, which selects again and tells the frame
    g_selectedUnit = 0;
    title->Redraw(-1);
    EXPECT_EQ(MemoryPixel(310, 110) & 0xFFFFFF, WindowPixel(310, 110));
    EXPECT_EQ(Count(WM_COMMAND, MAKEWPARAM(1083, 0)), 1);
    EXPECT_EQ(g_currentUnit, block);
    title->DeselectUnit();
    EXPECT_EQ(g_selectedUnit, -1);
    EXPECT_EQ(g_currentUnit, g_templateUnit);
    EXPECT_EQ(MemoryPixel(300, 100), WindowPixel(300, 100));  // the frame erased on both
}

TEST_F(TitleWndTest, BackgroundIsRenderedAgainOnlyWhenItsSourceChanged) {
    ScreenRecord& roll = g_screenTable[0];
    roll.kind = SK_ROLL;
    roll.background.colour = 0xFF112233u;
    char pictureName[sizeof roll.background.pictureFile];
    std::memcpy(pictureName, roll.background.pictureFile, sizeof pictureName);
    title->Redraw(0);
    ASSERT_NE(g_backgroundImage, nullptr);
    const uint32_t rendered = BackgroundPixel(5, 5);
    EXPECT_EQ(rendered, 0xFF112233u);
    EXPECT_EQ(g_frameCanvas->m_width, 702);  // room for the roll screen's scroll bar

    // nothing changed: the kept picture is used as it is
    g_backgroundImage[size_t(5) * 720 + 5] = 0xFFABCDEFu;
    title->Redraw(0);
    EXPECT_EQ(BackgroundPixel(5, 5), 0xFFABCDEFu);
    title->PrepareBackground(0, 1);  // forced
    EXPECT_EQ(BackgroundPixel(5, 5), rendered);

    // the roll area is a change, and the screen record is not written to
    g_backgroundImage[size_t(5) * 720 + 5] = 0xFFABCDEFu;
    roll.crawlDirection = 1;
    roll.rollLeft = 2;
    title->Redraw(0);
    EXPECT_EQ(BackgroundPixel(5, 5), rendered);
    EXPECT_EQ(BackgroundPixel(1, 5), 0u);
    EXPECT_EQ(std::memcmp(pictureName, roll.background.pictureFile, sizeof pictureName), 0);

    // so are the cloud background, the safe frame and another screen with the same layer
    for (auto change : {+[] { g_cloudBackground = 1; }, +[] { g_settings.safeFrame = 1; },
                        +[] {
                            g_screenTable[1] = g_screenTable[0];
                            g_screenTable[1].kind = SK_LYRICS;
                            g_currentScreen = 1;
                        }}) {
        g_backgroundImage[size_t(300) * 720 + 300] = 0x0ABCDEF0u;
        change();
        title->Redraw(0);
        EXPECT_NE(BackgroundPixel(300, 300), 0x0ABCDEF0u);
    }
}

TEST_F(TitleWndTest, PaintsFromTheMemoryCopyAfterTheFirst) {
    cgtest::PumpPending();
    AddBlock(10, 10, 4, 4, 0xFFFFFFFFu);  // not redrawn yet
    InvalidateRect(title->m_hWnd, nullptr, FALSE);
    cgtest::PumpPending();
    EXPECT_EQ(WindowPixel(11, 11), 0x000000u);
    title->Redraw(0);
    InvalidateRect(title->m_hWnd, nullptr, FALSE);
    cgtest::PumpPending();
    EXPECT_EQ(WindowPixel(11, 11), 0xFFFFFFu);
}

}  // namespace
}  // namespace titlewnd_test

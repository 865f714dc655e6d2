// The style tab's alpha-pattern and template pages in the started editor on the null display,
// through mouse and keys: a pattern clicked and a level typed, a tile captured by moving the
// frame in the title window, picked, and deleted through the question's answer; what the
// pages show and what the current-style unit's layer holds after.
#include <gtest/gtest.h>

#include <fstream>

#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/moban_page.h"
#include "pages/random_page.h"
#include "pages/style_state.h"
#include "pages/template_tile_library.h"
#include "pages/two_d_page.h"
#include "platform/win/gdi.h"
#include "resources/main_frame_ids.h"
#include "resources/moban_page_ids.h"
#include "resources/random_page_ids.h"
#include "shell/attr_panel.h"
#include "style_tab_road.h"

using namespace editortest;

namespace {

// Works the alpha-pattern page (fill page 4) and the template-tile page (fill page 1) through real
// clicks and reads the outcome from the template unit's first fill layer. Alpha and Tiles give
// null when the page is absent or of another type.
class FillPagesRoad : public StyleTabRoad {
protected:
    static POINT TitleScreen(int x, int y) {
        POINT p{x, y};
        ::ClientToScreen(::GetDlgItem(g_mainFrame->m_hWnd, IDC_TITLE_WND), &p);
        return p;
    }
    static CRandomPage* Alpha() { return dynamic_cast<CRandomPage*>(Page()->FillPage(4)); }
    static CMobanPage* Tiles() { return dynamic_cast<CMobanPage*>(Page()->FillPage(1)); }
    // The top byte is dropped from a pixel that is found, so 0xDEADBEEF can't be mistaken for a
    // colour. Only the right and lower bounds are checked; x and y must not be negative.
    static uint32_t Pixel(HWND hwnd, int x, int y) {
        int w = 0, h = 0;
        const std::vector<uint32_t> px = cgtest::WindowPixels(hwnd, &w, &h);
        return x < w && y < h ? px[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF : 0xDEADBEEF;
    }
};

TEST_F(FillPagesRoad, APatternALevelAndACapturedTileReachTheStyleLayer) {
    const fs::path program = ProgramFolder({"libs"});
    {
        // The library starts with a two-byte tile count, low byte first, followed by the tiles.
        // Here that is 2 and two tiles filled with 0x80, written before the launch so that the
        // page finds them.
        std::vector<uint8_t> bytes(2 + 2 * size_t(kTileBytes), 0x80);
        bytes[0] = 2, bytes[1] = 0;
        std::ofstream(program / "libs" / "tvmoban8.lib", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // Both are copies taken at different moments of the same layer, m_fill[0], which the later
    // steps go on changing.
    FillLayer alphaLayer{}, tileLayer{};
    std::vector<uint32_t> captured, tile(kTilePixels);
    uint32_t cellPixel = 0, expectedCell = 0;
    int countAfterAdd = 0, selectedAfterAdd = -2, countAfterDelete = 0;
    WhenShown({[&] { ClickCentre(g_mainFrame->AttrPanel().Tab(2).m_hWnd); },
               [&] {
                   ASSERT_NE(Page(), nullptr);
                   ClickCentre(Page()->FillKindButton(4).m_hWnd);  // alpha patterns
               },
               [&] {
                   ASSERT_NE(Alpha(), nullptr);
                   EXPECT_TRUE(Alpha()->IsWindowVisible());
                   // Item 5 of the page is expected to store alpha pattern 4.
                   const POINT o = Alpha()->ItemOrigin(5);
                   ClickAt(Alpha()->m_hWnd, o.x + 25, o.y + 25);
               },
               [&] { ClickCentre(::GetDlgItem(Alpha()->m_hWnd, IDC_RANDOM_EDIT_A)); },
               [&] { cgtest::TypeText("120"); },  // into the edit the click gave the focus
               [&] {
                   // Copied before the tile page opens, so the checks see the layer as the pattern
                   // click and the typed 120 left it; level B stays at 255.
                   alphaLayer = g_templateUnit->m_fill[0];
                   ClickCentre(Page()->FillKindButton(1).m_hWnd);  // template tiles
               },
               [&] {
                   ASSERT_NE(Tiles(), nullptr);
                   EXPECT_TRUE(Tiles()->IsWindowVisible());
                   EXPECT_EQ(Tiles()->Count(), 2);
                   ClickCentre(::GetDlgItem(Tiles()->m_hWnd, IDC_MOBAN_CREATE));  // the frame's loop starts
               },
               // inside the title window's modal loop: move the 96 x 96 frame by (100, 100)
               [&] {
                   // The frame starts at (240, 180), so this point lies 10 pixels inside it and
                   // the press takes hold of the frame. Releasing at (350, 290) puts its corner at
                   // (340, 280), where the capture is read back below.
                   const POINT p = TitleScreen(250, 190);
                   cgtest::MouseMove(p.x, p.y);
               },
               [&] {
                   const POINT p = TitleScreen(250, 190);
                   cgtest::MouseButton(0, true, p.x, p.y);
               },
               [&] {
                   const POINT p = TitleScreen(300, 240);
                   cgtest::MouseMove(p.x, p.y);
               },
               [&] {
                   const POINT p = TitleScreen(350, 290);
                   cgtest::MouseMove(p.x, p.y);
                   cgtest::MouseButton(0, false, p.x, p.y);
               },
               [&] {
                   countAfterAdd = Tiles()->Count();
                   selectedAfterAdd = Tiles()->Selected();
                   // what the back buffer holds where the frame was put
                   captured.resize(kTilePixels);
                   for (int y = 0; y < kTileSide; ++y)
                       for (int x = 0; x < kTileSide; ++x) {
                           // GetPixel returns red in the lowest byte, while the stored tile has
                           // blue there and a full top byte, so the channels are reordered before
                           // the two are compared.
                           const COLORREF c = ::GetPixel(g_titleMemDC, 340 + x, 280 + y);
                           captured[size_t(y) * kTileSide + size_t(x)] =
                               0xFF000000u | uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
                       }
                   // The two tiles written at the start have indexes 0 and 1, so the captured one
                   // is index 2 in the file, although it is shown and selected as cell 1.
                   ReadTile(TemplateTileLibraryPath().c_str(), 2, tile.data());
                   // the new tile's cell (cell 1) at 48 x 48: one pixel averages a 2 x 2 block
                   const POINT o = Tiles()->CellOrigin(1);
                   // The picture starts 10 pixels inside the cell at half size, so its pixel (20,
                   // 20) stands for tile pixels 40 and 41 in both directions. Only one of those
                   // four is taken as the expected value, hence the tolerance of 24 per channel.
                   cellPixel = Pixel(Tiles()->m_hWnd, o.x + 10 + 20, o.y + 10 + 20);
                   expectedCell = tile[size_t(40) * kTileSide + 40] & 0xFFFFFF;
                   const POINT first = Tiles()->CellOrigin(1);
                   ClickAt(Tiles()->m_hWnd, first.x + 30, first.y + 30);  // pick it
               },
               [&] {
                   tileLayer = g_templateUnit->m_fill[0];
                   // The answer is queued before the click, because the question opens while the
                   // click is being handled.
                   cgtest::QueueMessageBoxAnswer(IDOK);
                   ClickCentre(::GetDlgItem(Tiles()->m_hWnd, IDC_MOBAN_DELETE));
               },
               [&] { countAfterDelete = Tiles()->Count(); }});
    EXPECT_EQ(Launch(), 1);

    EXPECT_EQ(alphaLayer.alphaMode, 1);
    EXPECT_EQ(alphaLayer.alphaPattern, 4);
    EXPECT_EQ(alphaLayer.value168, 2);
    EXPECT_EQ(alphaLayer.alphaLevelA, 120);
    EXPECT_EQ(alphaLayer.alphaLevelB, 255);

    EXPECT_EQ(countAfterAdd, 3);
    EXPECT_EQ(selectedAfterAdd, 1);
    // The tile read from the file must equal the title window's back buffer exactly, all pixels
    // included.
    EXPECT_EQ(tile, captured);
    EXPECT_NEAR(int(cellPixel >> 16), int(expectedCell >> 16), 24);
    EXPECT_NEAR(int((cellPixel >> 8) & 0xFF), int((expectedCell >> 8) & 0xFF), 24);
    EXPECT_NEAR(int(cellPixel & 0xFF), int(expectedCell & 0xFF), 24);
    EXPECT_EQ(tileLayer.fillKind, 2);
    EXPECT_EQ(tileLayer.templateTile, 2);
    EXPECT_EQ(countAfterDelete, 2);
    int stored = 0;
    // The count is read from the file after the editor has closed, which shows that the deletion
    // reached the disk and not just the page.
    EXPECT_EQ(ReadTileCount(TemplateTileLibraryPath().c_str(), &stored), TILE_LIB_READ);
    EXPECT_EQ(stored, 2);
}

}  // namespace

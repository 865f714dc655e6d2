// The template page on the null display: a pick writes the tile its cell offers and drags it,
// a layer loads its cell, a missing library shows empty frames, tiles captured from the back
// buffer (clipped to the frame) and deleted through the question, and refused deletes.
#include <fstream>

#include "pages/moban_page.h"
#include "pages/template_tile_library.h"
#include "platform/win/gdi.h"
#include "resources/moban_page_ids.h"
#include "texture_fixture.h"

namespace pages_test {
namespace {

constexpr uint32_t kGrey = 0xD7D7D7;

class MobanPageTest : public TexturePagesTest {
protected:
    void SetUp() override {
        TexturePagesTest::SetUp();
        path = TemplateTileLibraryPath();
        // the title window's back buffer: columns of 0x00BBGGRR = x, rows = y
        back = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 720, -576, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        bitmap = CreateDIBSection(back, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        old = SelectObject(back, bitmap);
        auto* px = static_cast<uint32_t*>(bits);
        for (int y = 0; y < 576; ++y)
            for (int x = 0; x < 720; ++x) px[size_t(y) * 720 + size_t(x)] = Colour(x, y);
        g_titleMemDC = back;
    }
    void TearDown() override {
        page.reset();
        g_titleMemDC = nullptr;
        SelectObject(back, old);
        DeleteObject(bitmap);
        DeleteDC(back);
        TexturePagesTest::TearDown();
    }
    static uint32_t Colour(int x, int y) { return uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | 0x40; }
    void OpenPage() { page = Open<CMobanPage>(IDD_MOBAN_PAGE, 221, 347); }
    void Library(int tiles) {
        std::vector<uint8_t> bytes(2);
        bytes[0] = uint8_t(tiles);
        for (int i = 0; i < tiles; ++i)
            for (int p = 0; p < kTilePixels; ++p) {
                const uint32_t v = 0xFF000000u | uint32_t(0x10 * i) << 8 | 0x30;
                for (int b = 0; b < 4; ++b) bytes.push_back(uint8_t(v >> (8 * b)));
            }
        std::ofstream(ProgLib("tvmoban8.lib"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    uint32_t PagePixel(int x, int y) {
        cgtest::PumpPending();
        int w = 0, h = 0;
        const std::vector<uint32_t> px = cgtest::WindowPixels(page->m_hWnd, &w, &h);
        return x < w && y < h ? px[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF : 0xDEADBEEF;
    }
    // The middle of cell c's tile on the page.
    POINT TileCentre(int c) const {
        const POINT o = page->CellOrigin(c);
        return POINT{o.x + 10 + 24, o.y + 10 + 24};
    }
    void ClickCell(int c) {
        const POINT o = page->CellOrigin(c);
        cgtest::Click(page->m_hWnd, o.x + 30, o.y + 30);
        cgtest::PumpPending();
    }
    void Press(UINT id) {
        cgtest::Click(GetDlgItem(page->m_hWnd, int(id)), 5, 5);
        cgtest::PumpPending();
    }

    std::string path;
    HDC back = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    std::unique_ptr<CMobanPage> page;
};

TEST_F(MobanPageTest, APickWritesTheTileItsCellOffersAndDragsIt) {
    Library(6);
    OpenPage();
    EXPECT_EQ(page->Count(), 6);
    g_fillLayer = 1;
    ClickCell(3);
    EXPECT_EQ(page->Selected(), 3);
    EXPECT_EQ(g_templateUnit->m_fill[1].fillKind, 2);
    EXPECT_EQ(g_templateUnit->m_fill[1].templateTile, 4);
    EXPECT_EQ(PagePixel(TileCentre(3).x, TileCentre(3).y), 0x004030u);  // tile 4's colour
    frame->messages.clear();
    Drag(page->m_hWnd, page->CellOrigin(2).x + 30, page->CellOrigin(2).y + 30, 2, 0);
    ASSERT_EQ(frame->messages.size(), 1u);
    EXPECT_EQ(frame->messages[0].wParam, WPARAM(DRAG_TEMPLATE));
    EXPECT_EQ(frame->messages[0].lParam, 3);
    // the last tile's cell is 4; cell 5 offers nothing
    ClickCell(5);
    EXPECT_EQ(page->Selected(), 2);

    // a tile-0 layer loads as no cell, tile 5 as cell 4
    g_templateUnit->m_fill[1].templateTile = 0;
    page->LoadFromTemplate();
    EXPECT_EQ(page->Selected(), -1);
    g_templateUnit->m_fill[1].templateTile = 5;
    page->LoadFromTemplate();
    EXPECT_EQ(page->Selected(), 4);
}

TEST_F(MobanPageTest, AMissingLibraryShowsNineteenEmptyFrames) {
    OpenPage();
    EXPECT_EQ(page->Count(), 20);
    auto framed = [&](int c) { return PagePixel(page->CellOrigin(c).x + 2, page->CellOrigin(c).y + 2) != kGrey; };
    for (int c = 0; c < 6; ++c) EXPECT_TRUE(framed(c)) << c;
    // at the end of the sheet: the frames of cells 16 to 18, and cell 19 blank
    SendMessageA(page->m_hWnd, WM_VSCROLL, SB_BOTTOM, LPARAM(GetDlgItem(page->m_hWnd, IDC_MOBAN_SCROLL)));
    EXPECT_EQ(page->ScrollPosition(), (10 * 74 - page->ViewHeight()) / 8 + 3);
    for (int c = 16; c < 19; ++c) EXPECT_TRUE(framed(c)) << c;
    EXPECT_FALSE(framed(19));
}

TEST_F(MobanPageTest, ACaptureIsAddedAndClippedToTheFrame) {
    Library(3);
    OpenPage();
    ASSERT_TRUE(page->AddTile(RECT{100, 50, 196, 146}));
    EXPECT_EQ(page->Count(), 4);
    EXPECT_EQ(page->Selected(), 2);
    EXPECT_EQ(page->ScrollMaximum(), std::max(0, ((4 / 2) * 74 - page->ViewHeight()) / 8 + 3));
    std::vector<uint32_t> tile(kTilePixels);
    ASSERT_TRUE(ReadTile(path.c_str(), 3, tile.data()));
    EXPECT_EQ(tile[0], 0xFF000000u | Colour(100, 50));
    EXPECT_EQ(tile[95 * 96 + 95], 0xFF000000u | Colour(195, 145));
    // the new tile's cell shows the captured colours
    const POINT c = TileCentre(2);
    const uint32_t shown = PagePixel(c.x, c.y);
    EXPECT_NEAR(int(shown >> 16), 100 + 48, 2);
    EXPECT_NEAR(int((shown >> 8) & 0xFF), 50 + 48, 2);

    // near the frame's corner: the inside kept, the rest transparent
    ASSERT_TRUE(page->AddTile(RECT{700, 560, 796, 656}));
    ASSERT_TRUE(ReadTile(path.c_str(), 4, tile.data()));
    EXPECT_EQ(tile[0], 0xFF000000u | Colour(700, 560));
    EXPECT_EQ(tile[15 * 96 + 19], 0xFF000000u | Colour(719, 575));
    EXPECT_EQ(tile[15 * 96 + 20], 0u);
    EXPECT_EQ(tile[16 * 96 + 0], 0u);
    EXPECT_EQ(tile[95 * 96 + 95], 0u);
}

TEST_F(MobanPageTest, AddingToAMissingLibraryStartsItEmpty) {
    OpenPage();
    ASSERT_TRUE(page->AddTile(RECT{0, 0, 96, 96}));
    EXPECT_EQ(page->Count(), 1);
    EXPECT_EQ(page->Selected(), -1);  // tile 0 has no cell
    EXPECT_EQ(PagePixel(page->CellOrigin(0).x + 2, page->CellOrigin(0).y + 2), kGrey);  // the 19 frames are gone
    ASSERT_TRUE(page->AddTile(RECT{10, 10, 106, 106}));
    EXPECT_EQ(page->Count(), 2);
    EXPECT_EQ(page->Selected(), 0);
    EXPECT_EQ(Bytes(ProgLib("tvmoban8.lib")).size(), 2u + 2u * kTileBytes);
}

TEST_F(MobanPageTest, DeletesAskAndRefuseTilesTheLibraryDoesNotHold) {
    struct Case {
        int tiles;  // -1: no library
        int cell;
    } refused[] = {{-1, 0}, {0, 0}, {1, 0}, {3, 2}};
    for (const Case& c : refused) {
        fs::remove(ProgLib("tvmoban8.lib"));
        if (c.tiles >= 0) Library(c.tiles);
        const std::vector<uint8_t> before = Bytes(ProgLib("tvmoban8.lib"));
        OpenPage();
        g_templateUnit->m_fill[0].templateTile = c.cell + 1;
        page->LoadFromTemplate();
        cgtest::ClearMessageBoxes();
        Press(IDC_MOBAN_DELETE);
        EXPECT_TRUE(cgtest::MessageBoxes().empty()) << c.tiles << " " << c.cell;
        EXPECT_EQ(Bytes(ProgLib("tvmoban8.lib")), before) << c.tiles << " " << c.cell;
        page.reset();
    }

    // the last cell deleted after OK: the selection moves to the new last cell
    Library(4);
    OpenPage();
    ClickCell(2);
    cgtest::QueueMessageBoxAnswer(IDCANCEL);
    Press(IDC_MOBAN_DELETE);
    EXPECT_EQ(page->Count(), 4);
    cgtest::QueueMessageBoxAnswer(IDOK);
    Press(IDC_MOBAN_DELETE);
    ASSERT_EQ(cgtest::MessageBoxes().size(), 2u);
    EXPECT_EQ(cgtest::MessageBoxes()[1].text, "确定删除吗?");
    EXPECT_EQ(cgtest::MessageBoxes()[1].caption, "模板删除");
    EXPECT_EQ(page->Count(), 3);
    EXPECT_EQ(page->Selected(), 1);
    EXPECT_EQ(PagePixel(TileCentre(2).x, TileCentre(2).y), kGrey);  // the old last cell is blank
    int count = 0;
    EXPECT_EQ(ReadTileCount(path.c_str(), &count), TILE_LIB_READ);
    EXPECT_EQ(count, 3);
}

}  // namespace
}  // namespace pages_test

// The texture page on the null display: the layer it writes, the drive list, the thumbnails
// of a folder and what a drag names and sends.
#include "pages/texture_page.h"
#include "platform/win/kernel.h"
#include "resources/texture_page_ids.h"
#include "texture_fixture.h"

namespace pages_test {
namespace {

// Works the texture page through mouse input, scroll messages and direct calls, then checks the
// globals it sets, the messages the frame records and the pixels it paints. Picture files and
// drive settings are written before the page opens or a folder is listed, since the listing is
// made at that moment. A drag puts a file name in g_textureFile and tells the frame; OnApply then
// copies that name and the option bits into the template unit's current fill layer. The grey here
// is what a cell shows when its picture is not drawn.
constexpr uint32_t kGrey = 0xD7D7D7;

class TexturePageTest : public TexturePagesTest {
protected:
    void OpenPage() { page = Open<CTexturePage>(IDD_TEXTURE_PAGE, 221, 347); }
    // The page's window is a child of the frame's, so the page goes first, before the base class
    // destroys the frame.
    void TearDown() override {
        page.reset();
        TexturePagesTest::TearDown();
    }
    CImageBrowser& Browser() { return page->Browser(); }
    // The browser's pixel at a point of its client area.
    uint32_t BrowserPixel(int x, int y) {
        cgtest::PumpPending();
        int w = 0, h = 0;
        const std::vector<uint32_t> px = cgtest::WindowPixels(Browser().m_hWnd, &w, &h);
        // The top byte is masked off, so a real pixel can never equal the 0xDEADBEEF returned for
        // a point outside the window.
        return x < w && y < h ? px[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF : 0xDEADBEEF;
    }
    // Picture rectangles are measured on the whole sheet, so the scroll offset is taken off to get
    // a point in the browser's visible area.
    POINT CellCentre(int n) const {
        const RECT r = page->Browser().PictureRect(n);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2 - page->Browser().ScrollOffset()};
    }
    void ShowFolder(const std::string& windowsFolder) {
        Browser().ListFolder(windowsFolder.c_str(), &page->ScrollBar());
        cgtest::PumpPending();
    }
    std::unique_ptr<CTexturePage> page;
};

TEST_F(TexturePageTest, ApplyWritesPictureKindOptionsAndTheDraggedFile) {
    OpenPage();
    EXPECT_EQ(g_textureFlags, 3);
    // Stands in for an earlier drag, which is what normally fills this name.
    std::snprintf(g_textureFile, sizeof g_textureFile, "%s", "--sysimagepath--effect\\sky.tga");
    g_fillLayer = 1;
    page->OnApply();
    // Held by reference, so the check after the second OnApply reads the layer's new option and
    // not a copy of the old one.
    const FillLayer& layer = g_templateUnit->m_fill[1];
    EXPECT_EQ(layer.fillKind, 3);
    EXPECT_EQ(layer.option, 3);
    EXPECT_STREQ(layer.pictureFile, "--sysimagepath--effect\\sky.tga");

    // each option toggles its own bit and caption
    cgtest::Click(page->SingleButton().m_hWnd, 5, 5);
    cgtest::PumpPending();
    EXPECT_EQ(g_textureFlags, 2);
    EXPECT_STREQ(page->SingleButton().Caption(), "多元");
    cgtest::Click(page->TileButton().m_hWnd, 5, 5);
    cgtest::PumpPending();
    EXPECT_EQ(g_textureFlags, 0);
    EXPECT_STREQ(page->TileButton().Caption(), "缩放");
    cgtest::Click(page->SingleButton().m_hWnd, 5, 5);
    cgtest::PumpPending();
    EXPECT_EQ(g_textureFlags, 1);
    page->OnApply();
    EXPECT_EQ(layer.option, 1);
}

TEST_F(TexturePageTest, DrivesAreListedByKindAndTheProgramDriveChosen) {
    // E: exists only as a folder, with no settings, so its text has an empty label before the
    // space. F: has neither folder nor settings and gives an empty text, which is why five drives
    // are listed below and not six.
    fs::create_directories(folder / "drives" / "e");
    DriveSettings("[A]\nKind=removable\n[C]\nLabel=SYSTEM\n[D]\nKind=cdrom\n[N]\nKind=remote\n");
    struct Case {
        const char* root;
        const char* text;
    } cases[] = {
        {"A:", "软盘  A:"}, {"C:", "SYSTEM C:"}, {"D:", "CD_ROM D:"}, {"E:", " E:"}, {"N:", "网络  N:"}, {"F:", ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(LPCSTR(CTexturePage::DriveText(c.root)), c.text) << c.root;

    OpenPage();
    ASSERT_EQ(page->Drives().GetCount(), 5);
    CString chosen;
    page->Drives().GetLBText(page->Drives().GetCurSel(), chosen);
    EXPECT_STREQ(LPCSTR(chosen), "SYSTEM C:");
    // the first folder is the program's effect pictures
    EXPECT_EQ(Browser().Folder(), "C:\\prog\\images\\effect\\");
}

TEST_F(TexturePageTest, NinePicturesFitATenthBringsTheScrollBar) {
    // Each picture gets its own blue level, 0x10 times its number, so a pixel tells which file was
    // drawn: picture 5 shows 0x50.
    for (int i = 0; i < 9; ++i) WriteTga(effect / ("p" + std::to_string(i) + ".tga"), 8, 8, 0xFF000000u | (0x10u * i));
    OpenPage();
    ASSERT_EQ(Browser().Items().size(), 9u);
    EXPECT_FALSE(page->ScrollBar().IsWindowVisible());
    const int wide = Browser().CellWidth();
    EXPECT_EQ(wide, 216 / 3);

    WriteTga(effect / "p9.tga", 8, 8, 0xFF00FF00u);
    ShowFolder("C:\\prog\\images\\effect\\");
    ASSERT_EQ(Browser().Items().size(), 10u);
    EXPECT_TRUE(page->ScrollBar().IsWindowVisible());
    // The bar takes 16 pixels from the row, so a cell shrinks from 72 to 200 / 3 = 66 in whole
    // pixels.
    EXPECT_EQ(Browser().CellWidth(), (216 - 16) / 3);
    int low = -1, high = -1;
    page->ScrollBar().GetScrollRange(&low, &high);
    // The range ends where the last line of the sheet meets the bottom of the 186-pixel view, so
    // the offset can never scroll past the pictures.
    EXPECT_EQ(high, Browser().SheetHeight() - 186);

    // the bar moves the band in steps of 5 and stops at its ends
    HWND bar = page->ScrollBar().m_hWnd;
    SendMessageA(page->m_hWnd, WM_VSCROLL, SB_LINEDOWN, LPARAM(bar));
    EXPECT_EQ(Browser().ScrollOffset(), 5);
    SendMessageA(page->m_hWnd, WM_VSCROLL, SB_BOTTOM, LPARAM(bar));
    EXPECT_EQ(Browser().ScrollOffset(), high);
    SendMessageA(page->m_hWnd, WM_VSCROLL, SB_PAGEDOWN, LPARAM(bar));
    EXPECT_EQ(Browser().ScrollOffset(), high);
    SendMessageA(page->m_hWnd, WM_VSCROLL, SB_TOP, LPARAM(bar));
    EXPECT_EQ(Browser().ScrollOffset(), 0);
    // the thumbnails show the pictures' colours in their cells
    EXPECT_EQ(BrowserPixel(CellCentre(0).x, CellCentre(0).y), 0x000000u);
    EXPECT_EQ(BrowserPixel(CellCentre(5).x, CellCentre(5).y), 0x000050u);
}

TEST_F(TexturePageTest, ThreeHundredFilesList255InKindOrder) {
    const fs::path many = program / "many";
    fs::create_directories(many);
    // One letter is enough content, as files are listed by extension without being readable
    // pictures. The four-digit names keep alphabetical and numeric order the same.
    for (int i = 0; i < 100; ++i) {
        const std::string n = std::to_string(1000 + i);
        std::ofstream(many / (n + ".jpg")) << "x";
        std::ofstream(many / (n + ".bmp")) << "x";
        std::ofstream(many / (n + ".tga")) << "x";
    }
    std::ofstream(many / "a.wmf") << "x";
    OpenPage();
    ShowFolder("C:\\prog\\many\\");
    const auto& items = Browser().Items();
    ASSERT_EQ(items.size(), 255u);
    EXPECT_EQ(items[0].kind, CImageBrowser::kTga);
    EXPECT_EQ(items[99].kind, CImageBrowser::kTga);
    EXPECT_EQ(items[100].kind, CImageBrowser::kBmp);
    EXPECT_EQ(items[200].kind, CImageBrowser::kWmf);
    EXPECT_EQ(items[201].kind, CImageBrowser::kJpeg);
    // The 100 TGA, 100 BMP and one WMF files fill items 0 to 200, leaving 54 of the 255 places for
    // JPEG files, 1000 to 1053.
    EXPECT_EQ(items[254].name, "1053.jpg");
}

TEST_F(TexturePageTest, ABmpIsDrawnOnlyWhenItsRowsAreInTheFile) {
    WriteBmp(effect / "a_good.bmp", 16, 16, 0x2040C0);
    // Has the same 16 rows of data as the first file, but its header claims 4000. The cell must
    // stay grey, while the file still keeps its place in the list.
    WriteBmp(effect / "b_short.bmp", 16, 16, 0xC04020, 4000);
    OpenPage();
    ASSERT_EQ(Browser().Items().size(), 2u);
    EXPECT_EQ(BrowserPixel(CellCentre(0).x, CellCentre(0).y), 0x2040C0u);
    EXPECT_EQ(BrowserPixel(CellCentre(1).x, CellCentre(1).y), kGrey);
}

TEST_F(TexturePageTest, ADragNamesTheFileAndSendsItsKind) {
    WriteTga(effect / "Sky.TGA", 8, 8, 0xFF112233u);
    std::ofstream(effect / "Wave.fls") << "x";
    // 36 letters plus ".tga" make the 40 characters checked at the end.
    const std::string longName(36, 'n');
    const fs::path other = program / "other";
    fs::create_directories(other);
    WriteTga(other / (longName + ".tga"), 8, 8, 0xFF445566u);
    OpenPage();
    ASSERT_EQ(Browser().Items().size(), 2u);
    HWND browser = Browser().m_hWnd;

    // a click only selects
    const POINT second = CellCentre(1);
    cgtest::Click(browser, second.x, second.y);
    cgtest::PumpPending();
    EXPECT_EQ(Browser().Selected(), 1);
    EXPECT_STREQ(g_textureFile, "");
    EXPECT_EQ(frame->Count(WM_BEGIN_LIBRARY_DRAG, DRAG_ANIMATION_FILE), 0);

    struct Case {
        int cell;
        const char* file;
        int kind;
    } cases[] = {
        {0, "--sysimagepath--effect\\sky.tga", DRAG_PICTURE_FILE},
        {1, "--sysimagepath--effect\\wave.fls", DRAG_ANIMATION_FILE},
    };
    for (const Case& c : cases) {
        frame->messages.clear();
        const POINT p = CellCentre(c.cell);
        Drag(browser, p.x, p.y, 6, 6);  // 8.5 pixels
        EXPECT_STREQ(g_textureFile, c.file);
        ASSERT_EQ(frame->messages.size(), 1u);
        EXPECT_EQ(frame->messages[0].wParam, WPARAM(c.kind));
        EXPECT_EQ(frame->messages[0].lParam, LPARAM(c.cell));
    }
    // less than 8 pixels is no drag
    frame->messages.clear();
    // Five pixels each way is a distance of about 7.1, just under the limit of 8, whereas the 6 by
    // 6 drag above passes it.
    Drag(browser, CellCentre(0).x, CellCentre(0).y, 5, 5);
    EXPECT_TRUE(frame->messages.empty());

    // a folder elsewhere gives its whole path; a 40-character name is kept whole
    ShowFolder("C:\\prog\\other\\");
    ASSERT_EQ(Browser().Items().size(), 1u);
    EXPECT_EQ(Browser().Items()[0].name, longName + ".tga");
    Drag(browser, CellCentre(0).x, CellCentre(0).y, 0, 9);
    EXPECT_EQ(std::string(g_textureFile), "c:\\prog\\other\\" + longName + ".tga");
}

TEST_F(TexturePageTest, APathTooLongForTheLayerIsRefusedAndTheOldTextureKept) {
    // The folder alone is 8 + 61 + 61 = 130 characters, so with "x.tga" the path comes to 135.
    const std::string deep = "C:\\prog\\" + std::string(60, 'd') + "\\" + std::string(60, 'e') + "\\";
    fs::create_directories(program / std::string(60, 'd') / std::string(60, 'e'));
    WriteTga(program / std::string(60, 'd') / std::string(60, 'e') / "x.tga", 8, 8, 0xFF000000u);
    OpenPage();
    std::snprintf(g_textureFile, sizeof g_textureFile, "%s", "--sysimagepath--effect\\old.tga");
    ShowFolder(deep);
    ASSERT_EQ(Browser().Items().size(), 1u);
    frame->messages.clear();
    cgtest::ClearMessageBoxes();
    // Nine pixels is far enough to start a drag, so the missing message and the unchanged name
    // come from the refusal and not from a movement that was too short.
    Drag(Browser().m_hWnd, CellCentre(0).x, CellCentre(0).y, 0, 9);
    EXPECT_STREQ(g_textureFile, "--sysimagepath--effect\\old.tga");
    EXPECT_TRUE(frame->messages.empty());
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    // Applying after the refusal shows that the layer gets the earlier texture whole, not a
    // cut-off piece of the long path.
    page->OnApply();
    EXPECT_STREQ(g_templateUnit->m_fill[0].pictureFile, "--sysimagepath--effect\\old.tga");
}

}  // namespace
}  // namespace pages_test

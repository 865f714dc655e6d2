// The alpha-pattern page on the null display: what a pick and a level write into the layer,
// how a layer loads into its list, the two lists, the drag, and the library it builds once.
#include <fstream>

#include "pages/alpha_mask_library.h"
#include "pages/random_page.h"
#include "platform/win/commctrl.h"
#include "resources/random_page_ids.h"
#include "texture_fixture.h"

namespace pages_test {
namespace {

// An 8-bit BMP of w x h with a grey table, or 24-bit.
void WriteMask(const fs::path& file, int w, int h, int bpp) {
    // For a 256 x 256 picture x ^ y stays within 0 to 255 and so fits a grey level.
    WriteGreyBmp(file, w, h, bpp, [](int x, int y) { return x ^ y; });
}

// Works the page by clicks and messages and checks what reaches the fill layer of the template
// unit. Opening the page builds its library from the pictures in the masks folder when none
// exists, so a test has to write its masks before OpenPage. The click helpers pump the queue
// before they return, and results can be checked straight after them.
class RandomPageTest : public TexturePagesTest {
protected:
    void SetUp() override {
        TexturePagesTest::SetUp();
        // The folder the page knows as C:\WipeBmp\alpha.
        masks = folder / "drives" / "c" / "WipeBmp" / "alpha";
        fs::create_directories(masks);
    }
    void TearDown() override {
        // The page is closed before the base fixture takes down what it was opened on.
        page.reset();
        TexturePagesTest::TearDown();
    }
    // The height of 347 enters the expected scroll range further down.
    void OpenPage() { page = Open<CRandomPage>(IDD_RANDOM_PAGE, 221, 347); }
    // Clicks 25 pixels inside the item, measured from where the page itself places it, so the
    // scroll position need not be known here.
    void ClickItem(int i) {
        const POINT o = page->ItemOrigin(i);
        cgtest::Click(page->m_hWnd, o.x + 25, o.y + 25);
        cgtest::PumpPending();
    }
    void Press(UINT id) {
        cgtest::Click(GetDlgItem(page->m_hWnd, int(id)), 5, 5);
        cgtest::PumpPending();
    }
    // Looked up anew at every call, so it follows a change of g_fillLayer.
    const FillLayer& Layer() const { return g_templateUnit->m_fill[g_fillLayer]; }
    fs::path masks;
    std::unique_ptr<CRandomPage> page;
};

TEST_F(RandomPageTest, AStandardPickWritesItsModeNumberAndLevels) {
    OpenPage();
    EXPECT_EQ(page->ListKind(), CRandomPage::kStandard);
    EXPECT_EQ(page->ItemCount(), 44);
    g_fillLayer = 2;
    // Set before the pick, because the pick writes the levels into the layer together with the
    // pattern.
    page->SetLevels(40, 200);
    ClickItem(5);
    EXPECT_EQ(page->Selected(), 5);
    EXPECT_EQ(Layer().alphaMode, 1);
    // From item 2 on the standard list uses mode 1 and a number one below the item: item 5 gives
    // 4, item 7 gives 6. Items 0 and 1 have modes of their own, 0 and 3.
    EXPECT_EQ(Layer().alphaPattern, 4);
    EXPECT_EQ(Layer().value168, 2);
    EXPECT_EQ(Layer().alphaLevelA, 40);
    EXPECT_EQ(Layer().alphaLevelB, 200);
    ClickItem(0);
    EXPECT_EQ(Layer().alphaMode, 0);
    EXPECT_EQ(Layer().alphaPattern, -1);
    ClickItem(1);
    EXPECT_EQ(Layer().alphaMode, 3);
    EXPECT_EQ(Layer().alphaPattern, 0);

    // a move with the press armed applies and sends the drag
    frame->messages.clear();
    Drag(page->m_hWnd, page->ItemOrigin(7).x + 20, page->ItemOrigin(7).y + 20, 3, 0);
    ASSERT_EQ(frame->messages.size(), 1u);
    EXPECT_EQ(frame->messages[0].wParam, WPARAM(DRAG_ALPHA_PATTERN));
    // The message carries the item, 7, while the layer stores the pattern number, 6.
    EXPECT_EQ(frame->messages[0].lParam, 7);
    EXPECT_EQ(Layer().alphaPattern, 6);
}

TEST_F(RandomPageTest, ALayerLoadsIntoTheListOfItsMode) {
    for (int i = 0; i < 5; ++i) WriteMask(masks / ("m" + std::to_string(i) + ".bmp"), 256, 256, 8);
    OpenPage();
    ASSERT_EQ(page->LibraryCount(), 5);
    struct Case {
        int mode;
        int number;
        int list;
        int item;
    } cases[] = {
        {0, 9, CRandomPage::kStandard, 0}, {3, 9, CRandomPage::kStandard, 1}, {2, 3, CRandomPage::kCustom, 3},
        {1, 9, CRandomPage::kStandard, 10}, {2, 0, CRandomPage::kCustom, 0}, {1, 41, CRandomPage::kStandard, 42},
    };
    for (const Case& c : cases) {
        g_templateUnit->m_fill[0].alphaMode = int16_t(c.mode);
        g_templateUnit->m_fill[0].alphaPattern = int16_t(c.number);
        // Out of range on both sides, so the load has to bring 300 down to 255 and -4 up to 0.
        g_templateUnit->m_fill[0].alphaLevelA = 300;  // clamped
        g_templateUnit->m_fill[0].alphaLevelB = -4;
        page->LoadFromTemplate();
        EXPECT_EQ(page->ListKind(), c.list) << c.mode << " " << c.number;
        EXPECT_EQ(page->Selected(), c.item) << c.mode << " " << c.number;
        EXPECT_EQ(page->LevelA(), 255);
        EXPECT_EQ(page->LevelB(), 0);
        // the next commit writes the layer back as it was
        page->ApplyToTemplate();
        EXPECT_EQ(Layer().alphaMode, c.mode);
        // In modes 0 and 3 the item decides the number that is written, -1 or 0, so the 9 put in
        // above does not come back and is not compared.
        if (c.mode == 1 || c.mode == 2) EXPECT_EQ(Layer().alphaPattern, c.number);
    }
}

TEST_F(RandomPageTest, TheListButtonsLevelsAndScrollBar) {
    WriteMask(masks / "a.bmp", 256, 256, 8);
    OpenPage();
    Press(IDC_RANDOM_CUSTOM);
    EXPECT_EQ(page->ListKind(), CRandomPage::kCustom);
    EXPECT_EQ(page->ItemCount(), 1);
    EXPECT_EQ(page->Selected(), 0);
    Press(IDC_RANDOM_STANDARD);
    EXPECT_EQ(page->ListKind(), CRandomPage::kStandard);
    // A switch to the standard list selects item 2, the first one of mode 1; the custom list
    // starts at item 0.
    EXPECT_EQ(page->Selected(), 2);
    // 44 / 3 + 1 is 15 rows of 56 pixels, 840 in all; 840 + 100 - 347 = 593, and 593 / 8 + 4 = 78.
    EXPECT_EQ(page->ScrollMaximum(), std::max(0, ((44 / 3 + 1) * 56 + 100 - 347) / 8 + 4));

    // the spin of level a at 255 pressed up stays at 255; a typed level is taken and clamped
    page->SetLevels(255, 10);
    NMUPDOWN up{};
    up.hdr.hwndFrom = GetDlgItem(page->m_hWnd, IDC_RANDOM_SPIN_A);
    up.hdr.idFrom = IDC_RANDOM_SPIN_A;
    // The up-down notification codes are negative, hence the cast to the unsigned code field.
    up.hdr.code = UINT(UDN_DELTAPOS);
    up.iPos = 255;
    // The control proposes 255 + 1 = 256, and the page has to hold the level at 255.
    up.iDelta = 1;
    SendMessageA(page->m_hWnd, WM_NOTIFY, IDC_RANDOM_SPIN_A, reinterpret_cast<LPARAM>(&up));
    EXPECT_EQ(page->LevelA(), 255);
    SetDlgItemTextA(page->m_hWnd, IDC_RANDOM_EDIT_B, "999");
    cgtest::PumpPending();
    EXPECT_EQ(page->LevelB(), 255);
    EXPECT_EQ(Layer().alphaLevelB, 255);  // a level writes the layer
    // Read back without pumping: setting the text notifies the page before the call returns.
    SetDlgItemTextA(page->m_hWnd, IDC_RANDOM_EDIT_B, "77");
    EXPECT_EQ(page->LevelB(), 77);
}

TEST_F(RandomPageTest, PicturesThatAreNotMasksAreNamedAndAnExistingLibraryIsKept) {
    WriteMask(masks / "good.bmp", 256, 256, 8);
    // One picture has the wrong size and the next the wrong depth. A mask is 256 x 256 with 8
    // bits, so good.bmp alone enters the library.
    WriteMask(masks / "wide.bmp", 300, 200, 8);
    WriteMask(masks / "deep.bmp", 256, 256, 24);
    OpenPage();
    EXPECT_EQ(page->LibraryCount(), 1);
    // Both rejected pictures are named in a single box.
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    const std::string& text = cgtest::MessageBoxes()[0].text;
    EXPECT_NE(text.find("C:\\WipeBmp\\alpha\\wide.bmp"), std::string::npos);
    EXPECT_NE(text.find("C:\\WipeBmp\\alpha\\deep.bmp"), std::string::npos);
    EXPECT_EQ(text.find("good.bmp"), std::string::npos);
    page.reset();

    // an existing library, even an empty one, is not built again
    const std::vector<uint8_t> empty(32, 0);
    {
        std::vector<uint8_t> bytes = empty;
        std::memcpy(bytes.data(), kAlphaLibraryText, sizeof kAlphaLibraryText);
        std::ofstream(ProgLib("alphamode.pak"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    cgtest::ClearMessageBoxes();
    OpenPage();
    // good.bmp is still in the folder, so a rebuild would give a count of 1.
    EXPECT_EQ(page->LibraryCount(), 0);
    EXPECT_EQ(Bytes(ProgLib("alphamode.pak")).size(), 32u);
    EXPECT_TRUE(cgtest::MessageBoxes().empty());

    // a damaged one is named once and not written back
    page.reset();
    // Opening the stream empties the file first, so these 23 bytes replace the 32 written before.
    std::ofstream(ProgLib("alphamode.pak"), std::ios::binary) << "Podak Kmx AlphaMode Lix";
    const std::vector<uint8_t> damaged = Bytes(ProgLib("alphamode.pak"));
    OpenPage();
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_NE(cgtest::MessageBoxes()[0].text.find("alphamode.pak"), std::string::npos);
    // The page was opened on the damaged file and must leave it byte for byte as it found it, even
    // with a usable mask at hand.
    EXPECT_EQ(Bytes(ProgLib("alphamode.pak")), damaged);
}

}  // namespace
}  // namespace pages_test

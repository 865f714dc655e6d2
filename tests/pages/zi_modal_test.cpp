// The glyph-sample page on the null display, as the attribute panel holds it: the sheet it
// shows, its scroll bar, a styled unit stored and deleted through its buttons, the click and
// the drag it sends the frame, and what a damaged or unwritable library leaves.
#include "model/unit_record.h"
#include "pages/glyph_sample_library.h"
#include "pages/zi_modal.h"
#include "pages_fixture.h"
#include "platform/win/kernel.h"
#include "resources/zi_modal_ids.h"
#include "test_frame.h"

namespace pages_test {
namespace {

constexpr uint32_t kGrey = 0xD7D7D7;

class ZiModalTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        frame = std::make_unique<TestFrame>();
        file = Lib("zmsample.lib");
    }
    void TearDown() override {
        page.reset();
        frame.reset();
        PagesTest::TearDown();
    }
    // k samples whose thumbnails are flat colours 0xFF0000k0 + i.
    void Samples(int k) {
        UnitRecord record{};
        for (int i = 0; i < k; ++i) {
            std::vector<uint32_t> thumb(kGlyphSamplePixels, Colour(i) | 0xFF000000u);
            ASSERT_TRUE(AppendGlyphSample(GlyphSampleLibraryPath().c_str(), i, record, thumb.data()));
        }
    }
    static uint32_t Colour(int i) { return 0x102000u + uint32_t(i) * 3; }
    // The page made as the panel makes it: from its template, then placed at the panel's size.
    void Open() {
        page = std::make_unique<CZiModal>();
        ASSERT_TRUE(page->Create(IDD_ZI_MODAL, CWnd::FromHandle(frame->hwnd)));
        page->SetWindowPos(nullptr, 802, 60, 222, 545, SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOACTIVATE);
        cgtest::PumpPending();
    }
    uint32_t Pixel(int x, int y) {
        cgtest::PumpPending();
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = cgtest::WindowPixels(page->m_hWnd, &w, &h);
        return x < w && y < h ? pixels[size_t(y) * w + x] & 0xFFFFFF : 0xDEADBEEF;
    }
    // The centre of sample i's thumbnail in the page at the scroll position.
    POINT Centre(int i) const {
        const POINT o = CZiModal::CellOrigin(i);
        return POINT{o.x + 10 + 29, o.y + 10 + 29 - 8 * page->m_scrollPos};
    }
    void Scroll(int code, int thumb = 0) {
        SendMessageA(page->m_hWnd, WM_VSCROLL, MAKEWPARAM(code, thumb), LPARAM(GetDlgItem(page->m_hWnd, IDC_SAMPLE_SCROLL)));
    }
    void Press(int id) {
        cgtest::Click(GetDlgItem(page->m_hWnd, id), 5, 5);
        cgtest::PumpPending();
    }

    std::unique_ptr<TestFrame> frame;
    std::unique_ptr<CZiModal> page;
    std::string file;
};

TEST_F(ZiModalTest, TheSheetShowsTheLibrarysSamplesTwoToARow) {
    Samples(5);
    Open();
    EXPECT_EQ(page->m_count, 5);
    EXPECT_EQ(page->m_selected, -1);
    EXPECT_EQ(page->m_viewWidth, 190);
    EXPECT_EQ(page->m_viewHeight, 497);
    for (int i = 0; i < 5; ++i) {
        const POINT c = Centre(i);
        EXPECT_EQ(Pixel(c.x, c.y), Colour(i)) << i;
    }
    EXPECT_EQ(Pixel(Centre(5).x, Centre(5).y), kGrey);  // past the count
    // the cell frame shows around the thumbnail
    EXPECT_NE(Pixel(12, 12), kGrey);
    EXPECT_NE(Pixel(12, 12), Colour(0));
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
}

TEST_F(ZiModalTest, TheScrollMaximumAndTheBarsSteps) {
    Open();
    const struct {
        int count, maximum;
    } cases[] = {{0, 0}, {1, 0}, {12, 1}, {13, 10}, {80, 344}};
    for (const auto& c : cases) EXPECT_EQ(page->ScrollMaximum(c.count), c.maximum) << c.count;

    page.reset();
    Samples(80);
    Open();
    ASSERT_EQ(page->m_scrollMax, 344);
    const struct {
        int code, thumb, position;
    } steps[] = {{SB_LINEDOWN, 0, 1},   {SB_PAGEDOWN, 0, 9},    {SB_LINEUP, 0, 8},  {SB_PAGEUP, 0, 0},
                 {SB_LINEUP, 0, 0},     {SB_THUMBTRACK, 200, 200}, {SB_BOTTOM, 0, 344}, {SB_LINEDOWN, 0, 344},
                 {SB_THUMBTRACK, 999, 344}, {SB_TOP, 0, 0}, {SB_ENDSCROLL, 0, 0}};
    for (const auto& s : steps) {
        Scroll(s.code, s.thumb);
        EXPECT_EQ(page->m_scrollPos, s.position) << s.code;
        EXPECT_EQ(GetScrollPos(GetDlgItem(page->m_hWnd, IDC_SAMPLE_SCROLL), SB_CTL), s.position);
    }
    // the band follows: sample 20 (row 10) at position 101 sits where sample 0 sat at 0
    Scroll(SB_THUMBTRACK, 101);
    EXPECT_EQ(Pixel(Centre(20).x, Centre(20).y), Colour(20));
    EXPECT_EQ(Centre(20).y, 10 + 810 - 808 + 10 + 29);
}

TEST_F(ZiModalTest, AStyledUnitIsStoredShownDraggedAndDeleted) {
    CTitleUnit* unit = AddText(0, "Breaking news", 200, 300);
    std::strcpy(unit->m_faceWestern, "Arial");
    std::strcpy(unit->m_faceChinese, "宋体");
    unit->m_fill[0].fillKind = 0;
    unit->m_fill[0].colour = 0xFFFF0000;
    unit->m_shadowX = 10;
    unit->m_shadowY = -4;
    g_selectedUnit = 0;
    Open();
    Press(IDC_SAMPLE_CREATE);

    std::vector<uint8_t> bytes = Bytes(file);
    ASSERT_EQ(bytes.size(), 12u + 19184);
    EXPECT_EQ(I32(bytes, 0), 1);
    EXPECT_EQ(I32(bytes, 4), 58);
    EXPECT_EQ(I32(bytes, 8), 58);
    EXPECT_EQ(Text(bytes, 12 + 824), "Breaking news");  // the unit's own record
    EXPECT_EQ(I32(bytes, 12 + 3480), 10);
    EXPECT_EQ(page->m_count, 1);
    EXPECT_EQ(page->m_selected, 0);
    // an "A" in the face colour in the cell's centre, and the red selection frame
    int red = 0, w = 0, h = 0;
    cgtest::PumpPending();
    const std::vector<uint32_t> shown = cgtest::WindowPixels(page->m_hWnd, &w, &h);
    for (int y = 20; y < 78; ++y)
        for (int x = 20; x < 78; ++x) red += (shown[size_t(y) * w + x] & 0xFFFFFF) == 0xFF0000;
    EXPECT_GT(red, 20);
    bool centreDrawn = false;
    for (int d = -4; d <= 4 && !centreDrawn; ++d) centreDrawn = Pixel(49 + d, 49) == 0xFF0000;
    EXPECT_TRUE(centreDrawn);
    EXPECT_EQ(Pixel(18, 40), 0xFF1010u);
    EXPECT_TRUE(cgtest::MessageBoxes().empty());

    // a click on it tells the owner; a move with the button down drags it to the frame
    frame->messages.clear();
    cgtest::Click(page->m_hWnd, 40, 40);
    cgtest::PumpPending();
    ASSERT_EQ(frame->Count(WM_COMMAND, CZiModal::kClickCommand), 1);
    EXPECT_EQ(frame->messages.back().lParam, LPARAM(page->m_hWnd));
    POINT p{60, 30};  // away from the click, which a second press there would make a double click
    ClientToScreen(page->m_hWnd, &p);
    cgtest::MouseMove(p.x, p.y);
    cgtest::MouseButton(0, true, p.x, p.y);
    cgtest::PumpPending();
    cgtest::MouseMove(p.x + 6, p.y + 6);
    cgtest::PumpPending();
    cgtest::MouseButton(0, false, p.x + 6, p.y + 6);
    cgtest::PumpPending();
    ASSERT_EQ(frame->Count(WM_BEGIN_LIBRARY_DRAG, DRAG_GLYPH_SAMPLE), 1);
    for (const FrameMessage& m : frame->messages) {
        if (m.message == WM_BEGIN_LIBRARY_DRAG) {
            EXPECT_EQ(m.lParam, 0);
        }
    }
    // the release over the sample was a click too; one between the cells is none
    EXPECT_EQ(frame->Count(WM_COMMAND, CZiModal::kClickCommand), 2);
    cgtest::Click(page->m_hWnd, 95, 40);
    cgtest::PumpPending();
    EXPECT_EQ(frame->Count(WM_COMMAND, CZiModal::kClickCommand), 2);

    // deleted after the question: Cancel keeps it, OK removes it and the file keeps its length
    cgtest::QueueMessageBoxAnswer(IDCANCEL);
    Press(IDC_SAMPLE_DELETE);
    EXPECT_EQ(page->m_count, 1);
    cgtest::QueueMessageBoxAnswer(IDOK);
    Press(IDC_SAMPLE_DELETE);
    ASSERT_EQ(cgtest::MessageBoxes().size(), 2u);
    EXPECT_EQ(cgtest::MessageBoxes()[1].text, "确定删除吗?");
    EXPECT_EQ(cgtest::MessageBoxes()[1].caption, "字模删除");
    EXPECT_EQ(page->m_count, 0);
    EXPECT_EQ(page->m_selected, -1);
    bytes = Bytes(file);
    EXPECT_EQ(bytes.size(), 12u + 19184);
    EXPECT_EQ(I32(bytes, 0), 0);
    EXPECT_EQ(Pixel(49, 49), kGrey);
    EXPECT_EQ(Pixel(18, 40), kGrey);
}

TEST_F(ZiModalTest, ANewSampleIsScrolledIntoView) {
    Samples(12);
    AddText(0, "x");
    g_selectedUnit = 0;
    Open();
    EXPECT_EQ(page->m_scrollMax, 1);
    Press(IDC_SAMPLE_CREATE);
    EXPECT_EQ(page->m_count, 13);
    EXPECT_EQ(page->m_selected, 12);
    EXPECT_EQ(page->m_scrollMax, 10);
    EXPECT_EQ(page->m_scrollPos, 10);  // ((12 / 2 + 1) x 81 + 10 - 497) / 8
}

TEST_F(ZiModalTest, DeletingTheFirstOfThreeMovesTheOthersUp) {
    Samples(3);
    Open();
    cgtest::Click(page->m_hWnd, Centre(0).x, Centre(0).y);
    cgtest::PumpPending();
    ASSERT_EQ(page->m_selected, 0);
    const size_t length = Bytes(file).size();
    cgtest::QueueMessageBoxAnswer(IDOK);
    Press(IDC_SAMPLE_DELETE);
    EXPECT_EQ(Bytes(file).size(), length);
    EXPECT_EQ(page->m_count, 2);
    EXPECT_EQ(Pixel(Centre(0).x, Centre(0).y), Colour(1));
    EXPECT_EQ(Pixel(Centre(1).x, Centre(1).y), Colour(2));
    EXPECT_EQ(Pixel(Centre(2).x, Centre(2).y), kGrey);
}

TEST_F(ZiModalTest, NothingIsStoredWithoutAUnitOrRoomOrAWritableLibrary) {
    AddText(0, "x");
    Open();
    Press(IDC_SAMPLE_CREATE);  // no unit selected
    EXPECT_EQ(page->m_count, 0);
    g_selectedUnit = 0;
    Samples(1);
    HANDLE held = CreateFileA(GlyphSampleLibraryPath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    page.reset();
    Open();
    const std::vector<uint8_t> before = Bytes(file);
    Press(IDC_SAMPLE_CREATE);
    CloseHandle(held);
    EXPECT_EQ(page->m_count, 1);  // the count is kept and no new cell shows
    EXPECT_EQ(Pixel(Centre(1).x, Centre(1).y), kGrey);
    EXPECT_EQ(Bytes(file), before);
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_NE(cgtest::MessageBoxes()[0].text.find("无法写入字模库"), std::string::npos);

    // a full library takes no more, without a question
    page.reset();
    fs::remove(file);
    Samples(80);
    Open();
    Press(IDC_SAMPLE_CREATE);
    EXPECT_EQ(page->m_count, 80);
    EXPECT_EQ(cgtest::MessageBoxes().size(), 1u);
}

TEST_F(ZiModalTest, AHeaderOf100By100IsRefusedWithOneMessage) {
    Samples(2);
    PutI32(file, 4, 100);
    PutI32(file, 8, 100);
    Open();
    EXPECT_EQ(page->m_count, 0);
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_NE(cgtest::MessageBoxes()[0].text.find("zmsample.lib"), std::string::npos);
    EXPECT_EQ(Pixel(Centre(0).x, Centre(0).y), kGrey);
}

}  // namespace
}  // namespace pages_test

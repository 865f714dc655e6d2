// The colour-set page on the null display: the set it writes into the current layer, the
// stop editing of its strip, the direction handle, the marker geometry and its library.
#include "colour_pages_fixture.h"
#include "pages/colour_set_library.h"
#include "pages/var_page.h"
#include "platform/win/kernel.h"
#include "resources/colour_pages_ids.h"

namespace pages_test {
namespace {

// Each test builds one page inside the base fixture's frame, drives it with window messages or
// direct calls, then compares the page's own set with the fill layer. The two can differ: some
// edits stay in the page until a later apply, others reach the layer at once, and the tests pin
// down which is which.
class VarPageTest : public ColourPagesTest {
protected:
    // Creating the page reads the library and writes the layers, so a test that needs a special
    // file or layer state prepares it before this call.
    void Open() {
        page = std::make_unique<CVarPage>();
        ASSERT_TRUE(page->Create(IDD_VAR_PAGE, CWnd::FromHandle(frame->hwnd)));
        // clear of the frame's combo, as the 2D page places it
        page->SetWindowPos(nullptr, 300, 240, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        cgtest::PumpPending();
    }
    // The page is a child of the frame's window, so it is destroyed before the base fixture tears
    // down.
    void TearDown() override {
        page.reset();
        ColourPagesTest::TearDown();
    }
    // Sends the parent the notification a clicked button would send. The button itself sees no
    // click, so any check mark a test finds afterwards was set by the page.
    void Command(int id) {
        SendMessageA(page->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(page->m_hWnd, id)));
        cgtest::PumpPending();
    }
    // CB_SETCURSEL changes the selection without notifying the parent, so the CBN_SELCHANGE a
    // user's choice would cause is sent by hand.
    void Pick(int set) {
        SendMessageA(page->m_combo.m_hWnd, CB_SETCURSEL, WPARAM(set), 0);
        SendMessageA(page->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_VAR_COMBO, CBN_SELCHANGE), LPARAM(page->m_combo.m_hWnd));
    }
    // The page's set as positions, and as the stops' colours.
    std::vector<int> Positions() const {
        return std::vector<int>(page->m_set.positions, page->m_set.positions + page->m_set.count);
    }
    // Overwrites only the page's stops, not the layer. Stop j gets the colour 0xFF000000 + (j + 1)
    // x 0x10, so 0xFF000010, 0xFF000020 and so on, which lets a test tell where a stop went after
    // a reorder.
    void SetStops(std::vector<int> positions, int selected = CVarPage::kNoStop) {
        page->m_set.count = int(positions.size());
        for (size_t j = 0; j < positions.size(); ++j) {
            page->m_set.positions[j] = positions[j];
            page->m_set.colours[j] = 0xFF000000u | uint32_t(j + 1) * 0x10;
        }
        page->m_selectedStop = selected;
    }
    // A point inside marker i, in page coordinates. It has to be fetched again after a drag, since
    // the marker moves with its stop.
    POINT MarkerPoint(int i) const {
        const CRect r = page->MarkerRect(i);
        return POINT{r.left + 7, r.top + 6};
    }
    std::unique_ptr<CVarPage> page;
};

TEST_F(VarPageTest, StartingWritesTheLibraryAndSpreadsSetZeroOverTheLayers) {
    // Set before the page exists, to prove below that starting it leaves the kind and alpha mode
    // of a layer other than the current one alone.
    Layer(3).fillKind = 2;
    Layer(3).alphaMode = 1;
    Open();
    // A 32-byte header and 168 sets of 144 bytes: 32 + 24192 = 24224.
    EXPECT_EQ(Bytes(Lib("zmvar8.lib")).size(), 24224u);
    EXPECT_EQ(page->m_libraryCount, 168);
    EXPECT_EQ(page->m_combo.GetCount(), 168);
    EXPECT_EQ(page->m_combo.GetItemHeight(0), 52);
    const VarColorSet zero = BuiltInSet(0);
    // the current layer got the set and then its solid colour kind back
    EXPECT_EQ(Layer(0).fillKind, 0);
    EXPECT_EQ(Layer(0).alphaMode, 2000);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Layer(i).stopCount, zero.count) << i;
        EXPECT_EQ(Layer(i).gradientShape, zero.shape) << i;
        EXPECT_EQ(Layer(i).gradientColours[1], zero.colours[1]) << i;
        // Positions run from 0 to 1200, and the last stop of the set sits at the end of that
        // scale.
        EXPECT_EQ(int(Layer(i).gradientPositions[zero.count - 1]), 1200) << i;
    }
    EXPECT_EQ(Layer(3).fillKind, 2);  // the others keep kind and alpha mode
    EXPECT_EQ(Layer(3).alphaMode, 1);
    EXPECT_EQ(page->m_option, 0);
    EXPECT_TRUE(page->m_multi.GetCheck());
    EXPECT_FALSE(page->m_single.GetCheck());
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
}

TEST_F(VarPageTest, ApplySetWritesTheSetTheOptionAndTheAlphaMode) {
    Open();
    // Changed while the page is open: the next pick must go to layer 3, not to the layer that was
    // current at the start.
    g_fillLayer = 3;
    // Chosen before the pick, so the layer receives the option as 1 together with the set.
    Command(IDC_VAR_SINGLE);
    EXPECT_TRUE(page->m_single.GetCheck());
    EXPECT_FALSE(page->m_multi.GetCheck());
    Pick(10);
    const FillLayer& l = Layer(3);
    EXPECT_EQ(l.alphaMode, 2000);
    EXPECT_EQ(l.fillKind, 1);
    EXPECT_EQ(l.option, 1);
    EXPECT_EQ(l.stopCount, 3);
    EXPECT_EQ(l.gradientShape, 1);
    EXPECT_EQ(l.gradientParam1, 0);
    EXPECT_EQ(l.gradientParam2, 1);
    EXPECT_EQ(l.gradientColours[2], 0xFF31317Cu);
    EXPECT_EQ(int(l.gradientPositions[1]), 600);
    EXPECT_EQ(page->m_selectedStop, CVarPage::kNoStop);

    // and LoadSet takes it back (option included), no stop selected
    Layer(3).option = 0;
    Layer(3).stopCount = 40;  // out of range: kept within the 16 stops
    // Gives LoadSet a selection to clear, as a stop index from the old set means nothing in the
    // new one.
    page->m_selectedStop = 1;
    page->LoadSet();
    EXPECT_EQ(page->m_set.count, 16);
    EXPECT_EQ(page->m_option, 0);
    EXPECT_TRUE(page->m_multi.GetCheck());
    EXPECT_EQ(page->m_selectedStop, CVarPage::kNoStop);
}

TEST_F(VarPageTest, AddDeleteAndReverseEditThePageOnly) {
    Open();
    Pick(0);
    // Taken after the pick, so the comparison at the end covers the edits alone.
    const FillLayer before = Layer();
    page->m_editColour = RGB(10, 20, 30);
    page->m_alpha = 0;  // a new stop is opaque whatever the alpha slider shows
    // Add without a selection appends at 1200, first moving a last stop already there half-way to
    // its predecessor. With stop i selected it inserts before it at the midpoint: (300 + 600) / 2
    // = 450. At index 0 the new stop takes 0 and the old one moves to (0 + 600) / 2 = 300. Reverse
    // turns position p into 1200 - p and selection i into count - 1 - i, so 100 becomes 1100 and
    // index 1 of 4 becomes 2.
    const struct {
        const char* what;
        std::vector<int> stops;
        // 16 means no stop is selected; real indexes end at 15.
        int selected;
        int command;
        std::vector<int> after;
        int selectedAfter;
    } cases[] = {
        {"append moves a last stop at 1200 half-way", {0, 1200}, 16, IDC_VAR_ADD, {0, 600, 1200}, 2},
        {"append after 900", {0, 900}, 16, IDC_VAR_ADD, {0, 900, 1200}, 2},
        {"insert at 0 moves a stop at 0", {0, 600, 1200}, 0, IDC_VAR_ADD, {0, 300, 600, 1200}, 0},
        {"insert between", {0, 300, 600, 1200}, 2, IDC_VAR_ADD, {0, 300, 450, 600, 1200}, 2},
        {"add refused at 16", std::vector<int>(16, 1200), 16, IDC_VAR_ADD, std::vector<int>(16, 1200), 16},
        {"delete the selected stop", {0, 300, 1200}, 1, IDC_VAR_DELETE, {0, 1200}, 1},
        {"delete the last clears the selection", {0, 300, 1200}, 2, IDC_VAR_DELETE, {0, 300}, 16},
        {"delete refused at 2 stops", {0, 1200}, 0, IDC_VAR_DELETE, {0, 1200}, 0},
        {"delete refused without a selection", {0, 300, 1200}, 16, IDC_VAR_DELETE, {0, 300, 1200}, 16},
        {"reverse an odd set mirrors the middle", {0, 300, 1200}, 0, IDC_VAR_REVERSE, {0, 900, 1200}, 2},
        {"reverse an even set", {0, 100, 500, 1200}, 1, IDC_VAR_REVERSE, {0, 700, 1100, 1200}, 2},
    };
    for (const auto& c : cases) {
        // Stops and selection are set afresh, so no case depends on the result of the one before.
        SetStops(c.stops, c.selected);
        Command(c.command);
        EXPECT_EQ(Positions(), c.after) << c.what;
        EXPECT_EQ(page->m_selectedStop, c.selectedAfter) << c.what;
    }
    // the colours: reversing swaps the ends, a new stop has the edit colour, opaque
    SetStops({0, 300, 1200}, 16);
    Command(IDC_VAR_REVERSE);
    EXPECT_EQ(page->m_set.colours[0], 0xFF000030u);
    EXPECT_EQ(page->m_set.colours[1], 0xFF000020u);
    EXPECT_EQ(page->m_set.colours[2], 0xFF000010u);
    Command(IDC_VAR_ADD);
    // RGB() keeps red in the low byte while the set keeps it above green and blue, so 10, 20, 30
    // must arrive as 0A, 14, 1E behind an alpha of FF.
    EXPECT_EQ(page->m_set.colours[3], 0xFF0A141Eu);
    EXPECT_EQ(std::memcmp(&Layer(), &before, sizeof before), 0);  // the layer waits for the next apply
}

TEST_F(VarPageTest, ADraggedStopStaysBetweenItsNeighbours) {
    Open();
    Pick(0);
    SetStops({0, 600, 1200});
    // SetStops changes the fields behind the page's back, so the markers are redrawn to match
    // before the mouse uses them.
    page->RepaintMarkers();
    const HWND w = page->m_hWnd;
    // The middle position the pick wrote. The layer must still hold it during the drag, when the
    // page's set has already moved on.
    const uint32_t stored = Layer().gradientPositions[1];
    POINT p = MarkerPoint(1);
    Press(w, p.x, p.y);
    EXPECT_EQ(page->m_selectedStop, 1);
    EXPECT_EQ(page->m_mouseState, 4);
    Move(w, page->m_stripRect.right + 40, p.y);
    // The neighbours are at 0 and 1200 and the stop may not meet either, which leaves 1 to 1199
    // however far the mouse goes.
    EXPECT_EQ(page->m_set.positions[1], 1199);
    Move(w, page->m_stripRect.left - 40, p.y);
    EXPECT_EQ(page->m_set.positions[1], 1);
    const int x = page->StopToX(450);
    Move(w, x, p.y);
    // The mouse moves in whole pixels and one pixel covers several positions, so the exact check
    // uses the position of x itself and 450 is only approached.
    EXPECT_EQ(page->m_set.positions[1], page->XToStop(x));
    EXPECT_NEAR(page->m_set.positions[1], 450, 12);
    EXPECT_EQ(Layer().gradientPositions[1], stored);  // not written while dragging
    Release(w, x, p.y);
    EXPECT_EQ(page->m_mouseState, 0);
    EXPECT_EQ(int(Layer().gradientPositions[1]), page->m_set.positions[1]);
    EXPECT_EQ(Layer().fillKind, 1);

    // the first stop reaches 0, the last 1200
    p = MarkerPoint(0);
    // The end stops already sit on their limits. Pulling them further out must leave them at
    // exactly 0 and 1200, not one unit inside as between two neighbours.
    Press(w, p.x, p.y);
    Move(w, 0, p.y);
    Release(w, 0, p.y);
    EXPECT_EQ(page->m_set.positions[0], 0);
    p = MarkerPoint(2);
    Press(w, p.x, p.y);
    Move(w, page->m_stripRect.right + 60, p.y);
    Release(w, page->m_stripRect.right + 60, p.y);
    EXPECT_EQ(page->m_set.positions[2], 1200);
    // a press in the row beside every marker does nothing
    page->m_selectedStop = CVarPage::kNoStop;
    // The middle stop was left near 450, so 900 is clear of the three markers.
    Press(w, page->StopToX(900), p.y);
    EXPECT_EQ(page->m_mouseState, 0);
    Release(w, page->StopToX(900), p.y);
    EXPECT_EQ(page->m_selectedStop, CVarPage::kNoStop);
}

TEST_F(VarPageTest, TheDirectionHandleSetsTheParameters) {
    Open();
    Pick(0);  // linear, style 1
    const CRect sq = page->m_squareRect;
    const HWND w = page->m_hWnd;
    const int cx = sq.left + sq.Width() / 2, cy = sq.top + sq.Height() / 2;
    // right of and below the centre: the vector as it is
    Press(w, cx, cy);
    Move(w, cx + 5, cy + 3);
    Release(w, cx + 5, cy + 3);
    EXPECT_EQ(page->m_set.param1, 5);
    EXPECT_EQ(page->m_set.param2, 3);
    EXPECT_EQ(Layer().gradientParam1, 5);
    // left of the centre: both negated, parameter 1 not negative (pressed elsewhere: two
    // presses at one place are a double click)
    Press(w, cx + 12, cy - 12);
    // There is no move before this release, so the release point alone must set the handle. The
    // vector (-6, -4) is stored as (6, 4).
    Release(w, cx - 6, cy - 4);
    EXPECT_EQ(page->m_set.param1, 6);
    EXPECT_EQ(page->m_set.param2, 4);
    // The handle stays under the mouse, relative to the square's corner, although the stored
    // parameters have changed sign.
    EXPECT_EQ(page->m_handle, CPoint(cx - 6 - sq.left, cy - 4 - sq.top));
    // released where it was pressed: kept
    Press(w, cx + 2, cy + 2);
    Release(w, cx + 2, cy + 2);
    EXPECT_EQ(page->m_set.param1, 6);
    // radial: percent of the square
    page->SetStyle(5);
    Press(w, cx - 12, cy + 12);
    // Both divisions drop the fraction, so a quarter of the way need not give 25: a square 50 wide
    // gives 12 x 100 / 50 = 24. The top edge gives 0.
    Release(w, sq.left + sq.Width() / 4, sq.top);
    EXPECT_EQ(page->m_set.param1, (sq.Width() / 4) * 100 / sq.Width());
    EXPECT_EQ(page->m_set.param2, 0);
    EXPECT_EQ(Layer().gradientShape, 2);
}

TEST_F(VarPageTest, TheMarginAndXToStopFollowTheStopCount) {
    Open();
    // The margins agree with width / (3 x count) in whole numbers: 198 / 15 gives 13 and 30 / 48
    // gives 0. For 198 and 2 stops the margin is 33 and the span 132, so position 0 is at x = 53,
    // 1200 at x = 185, and x = 119 maps to 66 x 1200 / 132 = 600.
    const struct {
        int width, count, margin;
    } cases[] = {{198, 2, 33}, {198, 5, 13}, {198, 6, 11}, {198, 16, 4}, {30, 16, 0}, {0, 2, 0}};
    for (const auto& c : cases) {
        page->m_stripRect = CRect(20, 40, 20 + c.width, 56);
        // Only the number of stops matters here; their positions play no part in the mapping.
        SetStops(std::vector<int>(size_t(c.count), 0));
        EXPECT_EQ(page->Margin(), c.margin) << c.width << " " << c.count;
        const int span = c.width - 2 * c.margin;
        EXPECT_EQ(page->StopToX(0), 20 + c.margin);
        EXPECT_EQ(page->StopToX(1200), 20 + c.margin + (span > 0 ? span : 0));
        if (span > 0) {
            EXPECT_EQ(page->XToStop(20 + c.margin), 0);
            EXPECT_EQ(page->XToStop(20 + c.width - c.margin), 1200);
            EXPECT_EQ(page->XToStop(20 + c.margin + span / 2), (span / 2) * 1200 / span);
            // An x outside the strip is held to the nearer end of the scale.
            EXPECT_EQ(page->XToStop(0), 0);
            EXPECT_EQ(page->XToStop(5000), 1200);
        } else {
            EXPECT_EQ(page->XToStop(25), 0);  // a strip without room maps every x to 0
        }
    }
}

TEST_F(VarPageTest, ChannelsRecolourTheSelectedStopOrOnlyTheNewStop) {
    Open();
    Pick(0);
    const FillLayer before = Layer();
    auto slide = [&](int slider, int value) {
        // Imitates the message a slider sends its parent, with the value in the high word and the
        // slider's window in lParam.
        SendMessageA(page->m_hWnd, WM_SLIDER_SCROLL, MAKEWPARAM(5, value), LPARAM(page->m_sliders[slider].m_hWnd));
    };
    slide(0, 10);
    EXPECT_EQ(page->m_editColour, RGB(10, 255, 255));
    // With no stop selected the slider changes only the edit colour, which waits for the next
    // added stop.
    EXPECT_EQ(std::memcmp(&Layer(), &before, sizeof before), 0);
    page->m_selectedStop = 1;
    slide(3, 128);
    // The stop takes the whole edit colour, not just the moved channel: alpha 0x80 from this slide
    // and red 0x0A from the earlier one. Unlike add and reverse, this reaches the layer at once.
    EXPECT_EQ(page->m_set.colours[1], 0x800AFFFFu);
    EXPECT_EQ(Layer().gradientColours[1], 0x800AFFFFu);
    EXPECT_EQ(Layer().fillKind, 1);
    slide(3, 128);  // no change, nothing to do
    slide(3, 400);  // clamped to 255
    EXPECT_EQ(page->m_alpha, 255);
}

TEST_F(VarPageTest, AShapeSwatchAndThePreviewDrag) {
    Open();
    Pick(0);
    const CRect s = page->m_shapeRect;
    // The click below lands 2 pixels into a swatch, so the swatch must be wider than that.
    ASSERT_GT(page->m_swatchWidth, 2);
    // swatch 1 (radial)
    ClickAt(page->m_hWnd, s.left + page->m_cellWidth + 2, s.top + s.Height() / 2);
    EXPECT_EQ(Layer().gradientShape, 2);
    // A radial shape starts centred: 50 percent, with the handle in the middle of the square.
    EXPECT_EQ(Layer().gradientParam1, 50);
    EXPECT_EQ(page->m_handle, CPoint(page->m_squareRect.Width() / 2, page->m_squareRect.Height() / 2));
    // the preview: a press and a move drag the set
    const CRect& r = page->m_previewRect;
    // Cleared so that the 1 checked below can only come from the drag, which writes the set to the
    // layer.
    Layer().fillKind = 0;
    Press(page->m_hWnd, r.left + 4, r.top + 4);
    Move(page->m_hWnd, r.left + 6, r.top + 4);
    Release(page->m_hWnd, r.left + 6, r.top + 4);
    EXPECT_EQ(frame->Count(WM_BEGIN_LIBRARY_DRAG, DRAG_COLOR_SET), 1);
    EXPECT_EQ(Layer().fillKind, 1);
    // the strip scrolls by its bar
    SendMessageA(page->m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_RIGHT, 0), LPARAM(page->m_shapeBar.m_hWnd));
    EXPECT_EQ(page->m_shapeScroll, page->m_shapeScrollMax);
    SendMessageA(page->m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_LINELEFT, 0), LPARAM(page->m_shapeBar.m_hWnd));
    // One step back from the end, or 0 when there is nothing to scroll.
    EXPECT_EQ(page->m_shapeScroll, std::max(0, page->m_shapeScrollMax - 1));
}

TEST_F(VarPageTest, ADamagedLibraryThatCannotBeRewrittenKeepsItsValidSets) {
    ASSERT_TRUE(WriteColourSetLibrary(ColourSetLibraryPath().c_str()));
    std::vector<uint8_t> bytes = Bytes(Lib("zmvar8.lib"));
    // Byte 32 + 2880 + 132 = 3044 of the file. 9 is not a valid shape, which makes set 20 the
    // first bad one.
    bytes[32 + 144 * 20 + 132] = 9;  // set 20's shape
    std::ofstream(Lib("zmvar8.lib"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Sharing for reading only: while this handle is open the page can load the file but cannot
    // open it for writing.
    HANDLE held = CreateFileA(ColourSetLibraryPath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Open();
    // Closed before the checks, so an assertion that ends the test early does not leave the file
    // held.
    CloseHandle(held);
    // Sets 0 to 19 remain. Loading stops at the first bad set, so the 147 intact ones behind it
    // are not offered either.
    EXPECT_EQ(page->m_libraryCount, 20);
    EXPECT_EQ(page->m_combo.GetCount(), 20);
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_NE(cgtest::MessageBoxes()[0].text.find(ColourSetLibraryPath()), std::string::npos);
    EXPECT_EQ(Bytes(Lib("zmvar8.lib")), bytes);
}

TEST_F(VarPageTest, WithoutAnyLibraryTheBuiltInTableServes) {
    std::filesystem::remove_all(folder / "libs");  // nothing can be written or read
    Open();
    // The same 168 sets as from a fresh library, and no message, whereas the damaged file above is
    // reported.
    EXPECT_EQ(page->m_libraryCount, 168);
    EXPECT_EQ(page->m_combo.GetCount(), 168);
    EXPECT_EQ(Layer().stopCount, BuiltInSet(0).count);
    EXPECT_EQ(Layer().gradientColours[0], BuiltInSet(0).colours[0]);
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
}

}  // namespace
}  // namespace pages_test

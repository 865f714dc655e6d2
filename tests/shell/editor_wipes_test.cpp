// The started editor's wipe-mode picker, page 0 of the bottom strip on a title screen: the
// fixture pictures at their cells, the hover tip on the test clock, a drag handed to the frame,
// a double click opening an effect's page, and the frame's command listing the folders again.
#include <gtest/gtest.h>

#include <vector>

#include "common/window_pixels.h"
#include "editor_run.h"
#include "flat_bmp.h"
#include "pages/bc_mode_set.h"
#include "resources/main_frame_ids.h"
#include "shell/page_host.h"

namespace editortest {
namespace {

// Compares the three low bytes one by one and ignores the top byte. A channel may be off by up to
// 8: 0xC04020 matches 0xC84020 but not 0xC94020.
bool Near(uint32_t a, uint32_t b) {
    for (int s = 0; s < 24; s += 8)
        if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > 8) return false;
    return true;
}

// The wipe folder is filled with two flat pictures before the editor starts, and the test then
// works the picker with the mouse in steps run by the editor's loop. The helpers look the picker
// up afresh at each call, since its window exists only while Launch runs.
class EditorWipes : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        wipe = Folder() / "wipe";
        std::error_code ec;
        // Removing the whole folder first also removes any bcmode.pak of an earlier run, so the
        // check for it at the end proves that this run wrote it.
        fs::remove_all(wipe, ec);
        fs::create_directories(wipe / "inmode");
        WriteFlatBmp(wipe / "inmode" / "105push.bmp", 16, 0xC04020);
        WriteFlatBmp(wipe / "inmode" / "200curl.bmp", 16, 0x2040C0);
    }
    void TearDown() override {
        // The base class takes the windows down before the folder they list is deleted.
        EditorTest::TearDown();
        std::error_code ec;
        fs::remove_all(wipe, ec);
    }
    static CBcModeSet* Picker() { return dynamic_cast<CBcModeSet*>(g_mainFrame->PageHost().Page(0)); }
    static POINT ScreenCentre(int i) {
        const POINT o = Picker()->CellOrigin(i);
        POINT p{o.x + 24, o.y + 24};
        ::ClientToScreen(Picker()->m_hWnd, &p);
        return p;
    }
    static uint32_t PagePixel(POINT screen) {
        ::ScreenToClient(Picker()->m_hWnd, &screen);
        return widgettest::Snapshot(Picker()->m_hWnd).At(screen.x, screen.y);
    }
    fs::path wipe;
};

TEST_F(EditorWipes, PickerShowsTipsDragsAndOpensTheEffectPage) {
    // The steps store what they see in these locals, because the editor's windows are gone when
    // the checks after Launch run.
    int hover = -1, dragKind = 0, dragItem = 0, shownPage = -1, countAfterRefresh = 0;
    uint32_t first = 0, second = 0;
    bool tipBack = false, tipInk = false;
    std::vector<std::function<void()>> steps;
    steps.push_back([&] {
        ASSERT_NE(Picker(), nullptr);
        EXPECT_EQ(g_mainFrame->PageHost().CurrentIndex(), 0);
        EXPECT_EQ(Picker()->Category(), CBcModeSet::kInWipes);
        first = PagePixel(ScreenCentre(0));
        second = PagePixel(ScreenCentre(1));
        const POINT p = ScreenCentre(0);
        cgtest::MouseMove(p.x, p.y);
    });
    // The clock moves on in a step of its own: the loop has to deliver the mouse move first, and
    // the tip is looked at only in the next step.
    steps.push_back([&] { cgtest::AdvanceClock(300); });
    steps.push_back([&] {
        hover = Picker()->HoverState();
        const widgettest::Pixels shot = widgettest::Snapshot(Picker()->m_hWnd);
        const widgettest::Pixels tip = shot.Region(Picker()->TipRect()).Inner(1);
        tipBack = tip.Has([](uint32_t p) { return p == 0xFDFDDC; });
        tipInk = tip.Has(widgettest::BlackInk);
        const POINT p = ScreenCentre(0);
        cgtest::MouseButton(0, true, p.x, p.y);
        cgtest::MouseMove(p.x + 4, p.y + 2);
    });
    steps.push_back([&] {
        // Read while the button is still down, before the release below. The item is 105, the
        // number that starts the name 105push.bmp of the first cell's picture.
        dragKind = g_mainFrame->DragKind();
        dragItem = g_mainFrame->DragItem();
        const POINT p = ScreenCentre(0);
        cgtest::MouseButton(0, false, p.x + 4, p.y + 2);
    });
    steps.push_back([&] {
        const POINT p = ScreenCentre(1);
        cgtest::MouseMove(p.x, p.y);
        cgtest::MouseButton(0, true, p.x, p.y);
        cgtest::MouseButton(0, false, p.x, p.y);
        cgtest::MouseButton(0, true, p.x, p.y);  // the second press in time: a double click
        cgtest::MouseButton(0, false, p.x, p.y);
    });
    steps.push_back([&] {
        shownPage = g_mainFrame->PageHost().CurrentIndex();
        // The third picture goes into the wipe folder itself, not into inmode, and is listed only
        // after the command. SendMessage returns when the command has been handled, so the count
        // can be read at once.
        WriteFlatBmp(wipe / "c.bmp", 16, 0x40C020);
        g_mainFrame->SendMessage(WM_COMMAND, ID_REFRESH_WIPES, 0);
        countAfterRefresh = Picker()->Count();
    });
    WhenShown(steps);
    EXPECT_EQ(Launch(), 1);

    EXPECT_TRUE(Near(first, 0xC04020)) << std::hex << first;
    EXPECT_TRUE(Near(second, 0x2040C0)) << std::hex << second;
    EXPECT_EQ(hover, 2);
    EXPECT_TRUE(tipBack);
    EXPECT_TRUE(tipInk);
    EXPECT_EQ(dragKind, CBcModeSet::kDragWipeMode);
    EXPECT_EQ(dragItem, 105);
    EXPECT_EQ(shownPage, 9);
    EXPECT_EQ(countAfterRefresh, 3);
    EXPECT_TRUE(fs::exists(wipe / "bcmode.pak"));
}

}  // namespace
}  // namespace editortest

// The style tab of the started editor on the null display, all through mouse messages: a unit
// selected, the 2D page's edge layer, the width bar, the offset pad, the texture page's folder
// and a thumbnail dragged; what the page and the browser show, the unit's fields after, and one
// undo taking the page's direct edits back.
#include <gtest/gtest.h>

#include <fstream>

#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/style_state.h"
#include "pages/texture_page.h"
#include "pages/two_d_page.h"
#include "platform/win/commctrl.h"
#include "resources/main_frame_ids.h"
#include "resources/texture_page_ids.h"
#include "resources/two_d_page_ids.h"
#include "shell/attr_panel.h"
#include "shell/shell_messages.h"
#include "style_tab_road.h"

using namespace editortest;

namespace {

// Drives the style tab with synthetic mouse input and checks that the edits reach the model. The
// helpers turn client points into a press, moves and a release, write tiny texture files, and look
// up the texture page. The test queues its steps before launching the editor. Each step acts and
// leaves its result for the next step to check, so their order matters. Values read from the page
// go into locals that outlive the steps, and are compared once the launch returns.
class TwoDRoad : public StyleTabRoad {
protected:
    // Press at a client point, moves by the steps, release.
    static void DragBy(HWND hwnd, POINT from, std::vector<POINT> steps) {
        // The injected mouse takes screen coordinates, so the client point is converted once and
        // every step is added to it.
        POINT p = from;
        ::ClientToScreen(hwnd, &p);
        cgtest::MouseMove(p.x, p.y);
        cgtest::MouseButton(0, true, p.x, p.y);
        // Steps are offsets from the press point, not from each other: {5,3} then {12,8} ends 12,8
        // away, not 17,11.
        for (POINT s : steps) cgtest::MouseMove(p.x + s.x, p.y + s.y);
        // With no steps the release falls on the press point, which makes a plain click.
        const POINT last = steps.empty() ? POINT{0, 0} : steps.back();
        cgtest::MouseButton(0, false, p.x + last.x, p.y + last.y);
    }
    static void WriteTga(const fs::path& file, uint32_t argb) {
        std::vector<uint8_t> bytes(18, 0);
        // An uncompressed true-colour TGA header: 8 x 8 pixels, 32 bits each, 8 of them alpha,
        // rows from the top. The high bytes of width and height stay 0.
        bytes[2] = 2, bytes[12] = 8, bytes[14] = 8, bytes[16] = 32, bytes[17] = 0x28;
        for (int i = 0; i < 64; ++i)
            for (int b = 0; b < 4; ++b) bytes.push_back(uint8_t(argb >> (8 * b)));
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the editor starts.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Null without a page or when fill page 3 is of another type, so callers assert on it first.
    static CTexturePage* Texture() { return Page() ? dynamic_cast<CTexturePage*>(Page()->FillPage(3)) : nullptr; }
};

TEST_F(TwoDRoad, TheStyleTabEditsTheSelectedUnitAndOneUndoTakesItBack) {
    const fs::path program = ProgramFolder({"images/effect", "images/cloud"});
    // Each file has its own plain colour, so one thumbnail pixel tells which file is drawn.
    WriteTga(program / "images" / "effect" / "red.tga", 0xFFE00000u);
    WriteTga(program / "images" / "cloud" / "blue.tga", 0xFF0000E0u);
    WriteTga(program / "images" / "cloud" / "green.tga", 0xFF00C000u);

    // The steps capture these by reference. The zeros would fail the checks at the end if a step
    // never filled them.
    int shadowX = 0, shadowY = 0, edgeWidth = 0;
    std::string padText;
    uint32_t thumbnail = 0;
    WhenShown({[&] {
                   auto* unit = new CTitleUnit(nullptr, &g_fontTemplate, 100, 100, 220, 160);
                   unit->m_screen = g_currentScreen;
                   std::snprintf(unit->m_text, sizeof unit->m_text, "%s", "AB");
                   ASSERT_TRUE(InsertUnitAt(0, unit));
                   ::SendMessageA(g_mainFrame->m_hWnd, WM_SELECT_UNIT, 0, 0);
                   ClickCentre(g_mainFrame->AttrPanel().Tab(2).m_hWnd);  // 属性
               },
               [&] {
                   ASSERT_NE(Page(), nullptr);
                   EXPECT_TRUE(Page()->IsWindowVisible());
                   ASSERT_EQ(g_selectedUnit, 0);
                   ClickCentre(Page()->LayerButton(1).m_hWnd);  // the edge
               },
               [&] {
                   EXPECT_EQ(g_fillLayer, 1);
                   // the bar's right arrow: one step up, written at the end of the scroll
                   HWND bar = Page()->WidthBar().m_hWnd;
                   RECT r;
                   ::GetClientRect(bar, &r);
                   ClickAt(bar, r.right - 3, r.bottom / 2);
               },
               [&] {
                   // Read one step after the click, when the scroll has ended and the width is
                   // written.
                   edgeWidth = g_templateUnit->m_edgeWidth;
                   DragBy(Page()->Pad().m_hWnd, POINT{70, 35}, {POINT{5, 3}, POINT{12, 8}});
               },
               [&] {
                   shadowX = Page()->Pad().X();
                   shadowY = Page()->Pad().Y();
                   char text[32] = "";
                   ::GetDlgItemTextA(Page()->m_hWnd, IDC_OFFSET_TEXT, text, sizeof text);
                   padText = text;
                   ClickCentre(Page()->FillKindButton(3).m_hWnd);  // the texture page
               },
               [&] {
                   ASSERT_NE(Texture(), nullptr);
                   EXPECT_TRUE(Texture()->IsWindowVisible());
                   EXPECT_EQ(Texture()->Browser().Folder(), "C:\\prog\\images\\effect\\");
                   // choose the cloud folder: the drive's root in the tree, then its folders
                   CDirTree& tree = Texture()->Tree();
                   tree.ShowFolder("C:\\prog\\images", false);
                   HTREEITEM cloud = tree.GetChildItem(tree.GetRootItem());
                   ASSERT_NE(cloud, nullptr);
                   RECT item;
                   // TRUE limits the rectangle to the item's text, so the click lands on the label
                   // and not on the expand button.
                   tree.GetItemRect(cloud, &item, TRUE);
                   ClickAt(tree.m_hWnd, (item.left + item.right) / 2, (item.top + item.bottom) / 2);
               },
               [&] {
                   CImageBrowser& browser = Texture()->Browser();
                   EXPECT_EQ(browser.Folder(), "C:\\prog\\images\\cloud\\");
                   // Stops this step before index 1 is used if the folder did not list both files.
                   ASSERT_EQ(browser.Items().size(), 2u);
                   const RECT cell = browser.PictureRect(1);
                   const POINT centre{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
                   int w = 0, h = 0;
                   const std::vector<uint32_t> px = cgtest::WindowPixels(browser.m_hWnd, &w, &h);
                   // Pixels lie row by row, so the index is y * w + x; the mask drops the top byte
                   // and leaves the colour.
                   thumbnail = px[size_t(centre.y) * size_t(w) + size_t(centre.x)] & 0xFFFFFF;
                   DragBy(browser.m_hWnd, centre, {POINT{4, 4}, POINT{10, 10}});
               },
               [&] {
                   // The path is stored with a token in place of C:\prog\images\, followed by the
                   // folder and file.
                   EXPECT_STREQ(g_textureFile, "--sysimagepath--cloud\\green.tga");
                   ASSERT_EQ(g_unitCount, 1);
                   const CTitleUnit& unit = *g_unitTable[0];
                   EXPECT_EQ(unit.m_edgeWidth, edgeWidth);
                   EXPECT_EQ(unit.m_shadowX, shadowX);
                   EXPECT_EQ(unit.m_shadowY, shadowY);
                   // one undo takes the pad's edit back
                   ::SendMessageA(g_mainFrame->m_hWnd, WM_COMMAND, ID_EDIT_UNDO, 0);
               },
               [&] {
                   // Fetched from the table again, so the checks read what it holds after the
                   // undo.
                   const CTitleUnit& unit = *g_unitTable[0];
                   EXPECT_EQ(unit.m_shadowX, 0);
                   EXPECT_EQ(unit.m_shadowY, 0);
                   // The edge width was set before the pad was dragged, so the single undo leaves
                   // it at 3 while the offsets return to 0.
                   EXPECT_EQ(unit.m_edgeWidth, edgeWidth);
               }});
    EXPECT_EQ(Launch(), 1);
    EXPECT_EQ(edgeWidth, 3);  // 2 by default, one step
    EXPECT_GT(shadowX, 0);
    EXPECT_GT(shadowY, 0);
    EXPECT_EQ(padText, std::to_string(shadowX) + " x " + std::to_string(shadowY));
    EXPECT_EQ(thumbnail, 0x00C000u);
}

}  // namespace

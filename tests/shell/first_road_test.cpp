// The first road through the editor on the null display, all through the message queue: the
// text tool, a click into the title window, "Hello" and Enter, Ctrl+S and the save dialog's
// answer; the saved project holds the unit, and the frame's picture shows it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "editor_run.h"
#include "model/title_files.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/commctrl.h"
#include "resources/main_frame_ids.h"

using namespace editortest;

namespace {

using FirstRoad = EditorTest;

TEST_F(FirstRoad, ATextUnitTypedIntoTheTitleWindowIsSavedAndShown) {
    const POINT click{200, 150};  // in the title window, which shows the scene unscrolled
    std::vector<uint32_t> picture;
    int pictureWidth = 0, pictureHeight = 0;
    POINT titleOrigin{0, 0};  // the title window's client origin in the frame's picture
    WhenShown({[&] {
                   HWND bar = g_mainFrame->UnitToolBar()->m_hWnd;
                   RECT button;
                   const int text = int(::SendMessageA(bar, TB_COMMANDTOINDEX, ID_TOOL_TEXT, 0));
                   ::SendMessageA(bar, TB_GETITEMRECT, WPARAM(text), reinterpret_cast<LPARAM>(&button));
                   cgtest::Click(bar, (button.left + button.right) / 2, (button.top + button.bottom) / 2);
               },
               [&] {
                   EXPECT_EQ(g_currentTool, 1);
                   cgtest::Click(::GetDlgItem(g_mainFrame->m_hWnd, IDC_TITLE_WND), click.x, click.y);
               },
               [&] {
                   EXPECT_EQ(g_unitCount, 1);  // the click made a text unit with its box open
                   EXPECT_NE(g_inplaceEdit, nullptr);
                   cgtest::TypeText("Hello");
                   cgtest::PressKey(VK_RETURN);
               },
               [&] {
                   cgtest::QueueFileDialogAnswer({"road.lst"});
                   cgtest::KeyDown(VK_CONTROL);
                   cgtest::PressKey('S');
                   cgtest::KeyUp(VK_CONTROL);
               },
               [&] {
                   HWND frame = g_mainFrame->m_hWnd;
                   RECT window;
                   ::GetWindowRect(frame, &window);
                   titleOrigin = POINT{0, 0};
                   ::ClientToScreen(::GetDlgItem(frame, IDC_TITLE_WND), &titleOrigin);
                   titleOrigin.x -= window.left;
                   titleOrigin.y -= window.top;
                   picture = cgtest::WindowPixels(frame, &pictureWidth, &pictureHeight);
               }});
    EXPECT_EQ(Launch(), 1);

    ASSERT_EQ(LoadProject(Typed("road.lst").c_str()), 1);
    ASSERT_EQ(g_unitCount, 1);
    const CTitleUnit& unit = *g_unitTable[0];
    EXPECT_EQ(unit.m_kind, 1);
    EXPECT_STREQ(unit.m_text, "Hello");
    EXPECT_LE(std::abs(unit.m_rect.left - click.x), 40);
    EXPECT_LE(std::abs(unit.m_rect.top - click.y), 40);

    // the frame's picture after the save (which retitled it): strip and panel around the title
    // window, and the text drawn inside the unit's box
    ASSERT_EQ(pictureWidth, 1024);
    ASSERT_EQ(pictureHeight, 768);
    auto at = [&](int x, int y) { return picture[size_t(y) * pictureWidth + x] & 0xFFFFFF; };
    const uint32_t background = at(titleOrigin.x + 5, titleOrigin.y + 5);
    EXPECT_NE(at(titleOrigin.x - 40, titleOrigin.y + 300), background);  // the screen strip's film
    EXPECT_NE(at(titleOrigin.x + 760, titleOrigin.y + 300), background);  // the panel
    int ink = 0;
    for (int y = unit.m_rect.top; y <= unit.m_rect.bottom; ++y)
        for (int x = unit.m_rect.left; x <= unit.m_rect.right; ++x)
            ink += at(titleOrigin.x + x, titleOrigin.y + y) != background;
    EXPECT_GT(ink, 50);
}

}  // namespace

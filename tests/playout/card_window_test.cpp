// The simulated card's window sink on a display server of the test's own (Xvfb).
#include "card_fixture.h"
#include "common/xvfb_server.h"

namespace {

using cgtest::CardTest;

// Puts colour bars on a card whose x11 sink draws to a private X server, then compares the
// window's picture pixel by pixel with the on-air frame. Skipped when that server has no name.
TEST_F(CardTest, WindowShowsWhatIsOnAir) {
    cgtest::XvfbServer server;
    if (server.name.empty()) GTEST_SKIP() << "no X server for the window sink: " << server.why;
    setenv("DISPLAY", server.name.c_str(), 1);
    setenv("ZOLCG_CARD_SINK", "x11", 1);
    MakeCard();
    g_card->ColourBars(576);
    g_card->WaitVblank(1);
    std::vector<uint32_t> air(720 * 576), shown(720 * 576);
    ASSERT_EQ(xomsim_on_air(air.data()), 576);
    ASSERT_EQ(xomsim_window_picture(shown.data()), 576);
    // Column 95 falls in the second 90-pixel bar, columns 90 to 179.
    EXPECT_EQ(shown[300 * 720 + 95], 0xFFBFBF00u);
    EXPECT_EQ(shown, air);
    DropCard();
    EXPECT_EQ(xomsim_window_picture(shown.data()), 0);
    unsetenv("ZOLCG_CARD_SINK");
    unsetenv("DISPLAY");
}

}  // namespace

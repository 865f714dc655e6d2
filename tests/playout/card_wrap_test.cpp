// The card wrapper over the simulated card: the driver calls each setting makes, the key
// table, fades, defaults, bars, roll periods, grabs, and a card that is not there.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/win/paths.h"

#include "card_fixture.h"

namespace {

using cgtest::CardTest;

std::vector<int> KeyLevelsSent(const std::vector<std::string>& lines) {
    // the table's last entry is 255 - level
    std::vector<int> levels;
    for (const std::string& l : lines) {
        int a, b, c;
        if (std::sscanf(l.c_str(), "xom_init_alpha_pixel_reg(%d,%d,%d)", &a, &b, &c) == 3)
            levels.push_back(255 - c);
    }
    return levels;
}

TEST_F(CardTest, KeyLevelTableInDoublePrecision) {
    MakeCard();
    g_card->SetKeyLevel(34);
    // integer arithmetic would give 231
    EXPECT_EQ(xomsim_alpha_table()[180], 230);
    g_card->SetKeyLevel(255);
    for (int j : {0, 77, 255}) EXPECT_EQ(xomsim_alpha_table()[j], 255 - j);
    g_card->SetKeyLevel(0);
    for (int j : {0, 77, 255}) EXPECT_EQ(xomsim_alpha_table()[j], 255);
    // each level waits for a blank first
    EXPECT_EQ(xomsim_blank_count(), 3u);

    MakeCard("5");
    g_card->SetKeyLevel(34);
    EXPECT_EQ(xomsim_f_alpha(), 221);
    EXPECT_TRUE(LogLines("xom_init_alpha_pixel_reg").empty());
}

TEST_F(CardTest, FadesStepTheKeyLevelAndEnd) {
    MakeCard();
    g_card->FadeIn(9);
    std::vector<int> expected = {0, 0};
    for (int level = 2; level < 256; level += 2) expected.push_back(level);
    expected.push_back(255);
    EXPECT_EQ(KeyLevelsSent(LogLines("xom_init_alpha_pixel_reg")), expected);

    // a speed beyond 9 fades as 9 instead of never ending
    xomsim_clear_log();
    g_card->FadeIn(12);
    EXPECT_EQ(KeyLevelsSent(LogLines("xom_init_alpha_pixel_reg")), expected);

    static_cast<uint32_t*>(g_card->GetMemAddress())[1000] = 0xFF123456u;
    xomsim_clear_log();
    g_card->FadeOut(0);  // steps of 20
    std::vector<int> out = KeyLevelsSent(LogLines("xom_init_alpha_pixel_reg"));
    ASSERT_EQ(out.size(), 1u + 13 + 1);
    EXPECT_EQ(out[1], 255);
    EXPECT_EQ(out[13], 15);
    EXPECT_EQ(out.back(), 255);  // empty and at full key again
    EXPECT_EQ(static_cast<uint32_t*>(g_card->GetMemAddress())[1000], 0u);
}

TEST_F(CardTest, SettingsGoThroughTheInformationBlock) {
    MakeCard();
    uint8_t block[kCardInfoBytes];
    auto info = [&](int offset) {
        get_xom_information(block);
        return int(block[offset]);
    };
    const struct {
        int genlock, state, keyMode;
    } keys[] = {{0, 0, 3}, {0, 1, 0}, {0, 2, 1}, {1, 2, 2}};
    for (const auto& k : keys) {
        g_card->SetGenlockType(k.genlock);
        g_card->SetKeyState(k.state);
        EXPECT_EQ(info(81), k.keyMode) << k.genlock << " " << k.state;
        EXPECT_EQ(xomsim_key_mode(), k.keyMode);
        EXPECT_EQ(g_card->m_record.keyState, k.state);
    }
    const int sources[] = {1, 2, 0, 4};
    for (int s = 0; s < 4; ++s) {
        g_card->SetInputSource(s);
        EXPECT_EQ(info(76), sources[s]) << s;
    }
    g_card->SetTimeBase(0);
    EXPECT_EQ(info(77), 1);
    g_card->SetTimeBase(1);
    EXPECT_EQ(info(77), 0);
    g_card->SetSubphAdjust(300);
    get_xom_information(block);
    EXPECT_EQ(block[86] | block[87] << 8, 300);
    g_card->SetHorphaseDelay(29);
    EXPECT_EQ(info(78), 29);

    // the video levels reach the card only on a VTR genlock, and only when set
    xomsim_clear_log();
    g_card->SetGenlockType(0);
    g_card->SetVoGain(300);
    EXPECT_EQ(g_card->m_record.videoGain, 300);
    g_card->SetGenlockType(1);
    EXPECT_TRUE(LogLines("xom_vo_gain").empty());
    g_card->ApplyRecord(0);
    EXPECT_EQ(LogLines("xom_vo_gain"), std::vector<std::string>{"xom_vo_gain(300)"});
}

TEST_F(CardTest, DefaultsByStandardAndType) {
    const struct {
        const char* type;
        int standard;
        CardRecord r;
    } cases[] = {
        {"5", 0, {176, 124, 66, 66, 29, 10, 0, 2, 1, 0, 0, 10, 1}},
        {"6", 0, {67, 115, 62, 70, 9, 43, 8, 2, 1, 0, 0, 10, 1}},
        {"32", 0, {176, 124, 66, 66, 28, 40, 0, 2, 1, 0, 0, 10, 1}},
        {"5", 1, {0, 22, 55, 248, 58, 41, 157, 2, 1, 0, 0, 10, 1}},
    };
    for (const auto& c : cases) {
        MakeCard(c.type, c.standard);
        EXPECT_EQ(std::memcmp(&g_card->m_record, &c.r, sizeof(CardRecord)), 0) << c.type << " " << c.standard;
    }
}

TEST_F(CardTest, RollPeriodsByCard) {
    const struct {
        const char* type;
        int standard, step, period;
    } cases[] = {{"32", 0, 8, 1154}, {"32", 0, 12, 1154}, {"32", 0, 7, 1157}, {"128", 0, 2, 1154},
                 {"32", 1, 12, 841},  {"5", 0, 7, 841},    {"6", 0, 12, 841}, {"32", 0, 0, 1154}};
    for (const auto& c : cases) {
        MakeCard(c.type, c.standard);
        EXPECT_EQ(g_card->GetRollPeriod(c.step), c.period) << c.type << " " << c.standard << " " << c.step;
    }
}

TEST_F(CardTest, ColourBarsOnBothMemories) {
    const uint32_t bars[8] = {0xFFFEFEFE, 0xFFBFBF00, 0xFF00BFBF, 0xFF00BF00,
                              0xFFBF00BF, 0xFFBF0000, 0xFF0000BF, 0xFF000000};
    for (const char* type : {"32", "5"}) {
        MakeCard(type);
        g_card->ColourBars(576);
        for (int bar = 0; bar < 8; ++bar)
            for (int x : {bar * 90, bar * 90 + 89})
                for (int y : {0, 575}) EXPECT_EQ(Card(x, y), OnCard(bars[bar])) << type << " " << x << "," << y;
        EXPECT_EQ(Card(0, 576), 0u);
    }
    // and what goes on air is the bars themselves, keyed fully
    MakeCard();
    g_card->ColourBars(576);
    std::vector<uint32_t> air(720 * 576);
    ASSERT_EQ(xomsim_on_air(air.data()), 576);
    EXPECT_EQ(air[100 * 720 + 95], 0xFFBFBF00u);
}

TEST_F(CardTest, GrabLandsBelowTheFrame) {
    setenv("ZOLCG_CARD_BACKGROUND", "bars", 1);
    MakeCard();
    std::vector<uint32_t> frame(720 * 576);
    EXPECT_EQ(g_card->GrabFrame(frame.data()), 1);
    unsetenv("ZOLCG_CARD_BACKGROUND");
    EXPECT_EQ(frame[10 * 720 + 100], 0xFFBFBF00u);
    EXPECT_EQ(Card(100, 576 + 10), 0xFFBFBF00u);  // the grab address is row 576
    EXPECT_EQ(LogLines("xom_yuvb_freeze").size(), 3u);

    // a picture as the input video
    const std::string picture = SystemFolder() + "/video.tga";
    {
        std::ofstream out(picture, std::ios::binary);
        const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xD0, 0x02, 0x40, 0x02, 24, 0x20};
        out.write(reinterpret_cast<const char*>(header), 18);
        const std::vector<uint8_t> pixels(720 * 576 * 3, 0x40);
        out.write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size()));
    }
    setenv("ZOLCG_CARD_BACKGROUND", picture.c_str(), 1);
    MakeCard();
    unsetenv("ZOLCG_CARD_BACKGROUND");
    EXPECT_EQ(g_card->GrabFrame(frame.data()), 1);
    EXPECT_EQ(frame[300 * 720 + 600], 0xFF404040u);
    // nothing keyed in: the video shows through
    std::vector<uint32_t> air(720 * 576);
    xomsim_on_air(air.data());
    EXPECT_EQ(air[10 * 720 + 10], 0xFF404040u);
}

TEST_F(CardTest, NoCardRecordsSettingsAndSendsNothing) {
    MakeCard("none");
    EXPECT_FALSE(g_card->Ready());
    EXPECT_EQ(g_card->GetMemAddress(), nullptr);
    EXPECT_FALSE(g_card->Is16Bit());
    g_card->SetKeyState(1);
    g_card->SetGenlockType(1);
    g_card->SetVoGain(200);
    g_card->SetKeyLevel(100);
    g_card->FadeIn(5);
    g_card->ColourBars(576);
    g_card->Clear();
    g_card->MoveWindows(0, 576);
    int x = 7, y = 9;
    g_card->GetOrigin(&x, &y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 9);
    EXPECT_EQ(g_card->GrabFrame(nullptr), 0);
    EXPECT_EQ(g_card->m_record.keyState, 1);
    EXPECT_EQ(g_card->m_record.genlock, 1);
    EXPECT_EQ(g_card->m_record.videoGain, 200);
    EXPECT_TRUE(LogLines("set_xom_information").empty());
    EXPECT_TRUE(LogLines("xom_vo_gain").empty());
    EXPECT_TRUE(LogLines("xom_move_windows").empty());
    EXPECT_TRUE(LogLines("xom_init_alpha_pixel_reg").empty());

    // and the play-out leaves everything as it was
    engine.PlayScreen(0, 0);
    engine.TakeOut(1);
    EXPECT_EQ(g_outputCleared, 1);
    EXPECT_TRUE(LogLines("wait_vblank").empty());
}

// The card's settings file in the system folder chooses the card; the environment overrides.
TEST_F(CardTest, SettingsFileChoosesTheCard) {
    {
        std::ofstream ini(SystemFolder() + "/card.ini");
        ini << "[card]\ntype=6\nboard=2\n";
    }
    unsetenv("ZOLCG_CARD");
    g_card = new CCardWrap(0);
    ASSERT_TRUE(g_card->Ready());
    EXPECT_EQ(xom_card_type(), 6);
    EXPECT_EQ(g_card->m_record.videoGain, 67);  // the type 6 defaults
    xomsim_clear_log();
    g_card->SetKeyLevel(200);
    EXPECT_EQ(LogLines("xom_sdi_alpha_factor"), std::vector<std::string>{"xom_sdi_alpha_factor(200)"});
    MakeCard("5");
    EXPECT_TRUE(g_card->Is16Bit());
    std::filesystem::remove(SystemFolder() + "/card.ini");
}

// The output window wraps its columns at 720 and its rows at the roll period; the service
// moves it by its step at every blank and wraps at that step's period.
TEST_F(CardTest, OutputWindowScrollsPansAndRolls) {
    MakeCard();
    auto origin = [] {
        int x = -1, y = -1;
        g_card->GetOrigin(&x, &y);
        return std::make_pair(x, y);
    };
    g_card->LeftPan(700);
    g_card->LeftPan(700);
    EXPECT_EQ(origin(), std::make_pair(680, 0));
    g_card->RightPan(690);
    g_card->DownScroll(10);
    EXPECT_EQ(origin(), std::make_pair(710, 1144));
    EXPECT_EQ(g_card->UpScroll(20, 0), 1);
    EXPECT_EQ(origin(), std::make_pair(710, 10));
    g_card->MoveWindows(0, 0);
    // the picture follows the window: memory row 576 is on air at the top
    static_cast<uint32_t*>(g_card->GetMemAddress())[576 * 720] = 0xFFFFFFFFu;
    g_card->MoveWindows(0, 576);
    std::vector<uint32_t> air(720 * 576);
    xomsim_on_air(air.data());
    EXPECT_EQ(air[0], 0xFFFFFFFFu);

    g_card->MoveWindows(0, 0);
    g_card->StartVblankService(12);
    for (int i = 0; i < 3; ++i) g_card->WaitVblankEvent();
    EXPECT_EQ(origin().second, 36);
    for (int i = 0; i < 94; ++i) g_card->WaitVblankEvent();
    EXPECT_EQ(origin().second, 97 * 12 - g_card->GetRollPeriod(12));
    g_card->StopVblankService(12);
    EXPECT_EQ(LogLines("xom_service").size(), 2u);
}

// Free-running, a blank moves the program's clock on by one field at once: 20 ms on PAL,
// 1001/60 ms on NTSC; in real time it waits for the field boundary.
TEST_F(CardTest, BlanksKeepTheFieldClock) {
    const struct {
        int standard, blanks, ms;
    } cases[] = {{0, 50, 1000}, {1, 60, 1001}, {1, 7, 116}};
    for (const auto& c : cases) {
        MakeCard("32", c.standard);
        const DWORD before = GetTickCount();
        g_card->WaitVblank(c.blanks);
        EXPECT_EQ(GetTickCount() - before, DWORD(c.ms)) << c.standard << " " << c.blanks;
    }
    cgtest::UseSystemClock();
    setenv("ZOLCG_CARD_REALTIME", "1", 1);
    MakeCard();
    const DWORD start = GetTickCount();
    g_card->WaitVblank(5);
    unsetenv("ZOLCG_CARD_REALTIME");
    EXPECT_GE(GetTickCount() - start, 95u);
}

// The play rectangle of a screen without units or background is empty, never negative.
TEST_F(CardTest, EmptyScreenPlaysAnEmptyRectangle) {
    MakeCard();
    g_screenTable[0].kind = SK_TITLE;
    g_screenTable[0].wipeInKind = 7;
    g_screenTable[0].wipeInLength = 5;
    engine.PlayScreen(0, 0);
    EXPECT_EQ(g_playRectWidth, 0);
    EXPECT_EQ(g_playRectHeight, 0);
    EXPECT_EQ(Card(0, 0), 0u);
    EXPECT_EQ(g_onAirScreen, 0);
}

}  // namespace

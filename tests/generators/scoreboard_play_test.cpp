// The scoreboard played on the simulated card (32 and 16 bits): the current-score item's
// names, scores and games won at their places, the serve ball from the program folder's
// picture, and nothing of the hidden items.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "scoreboard_fixture.h"

using scoreboardtest::ScoreboardTest;

namespace {

int Ink(const std::vector<uint32_t>& pixels, uint32_t ground) {
    int n = 0;
    for (uint32_t p : pixels) n += p != ground;
    return n;
}

}  // namespace

TEST_F(ScoreboardTest, TheBoardPlaysOnTheCardWithItsTextsAtTheirPlaces) {
    uint32_t ballCentre = 0;
    // a 32-bit card, and a 16-bit one
    for (const char* card : {"32", "5"}) {
        SCOPED_TRACE(card);
        MakeCard(card);
        // the card's pixels over a unit's rectangle, row by row
        auto CardUnder = [](const CTitleUnit* unit) {
            std::vector<uint32_t> pixels;
            for (int y = unit->m_rect.top; y <= unit->m_rect.bottom; ++y)
                for (int x = unit->m_rect.left; x <= unit->m_rect.right; ++x) pixels.push_back(Card(x, y));
            return pixels;
        };
        CScoreboardGen board;
        board.BuildUnits();
        auto match = [](const char* home, const char* away, int homeWins, int awayWins) {
            Match([&](SportMatchRecord& m) {
                std::strcpy(m.home.name, home);
                std::strcpy(m.away.name, away);
                m.game = homeWins + awayWins + 1;
                for (int g = 0; g < kSportGames; ++g) m.homeScores[g] = m.awayScores[g] = 0;
                for (int g = 0; g < homeWins + awayWins; ++g) {
                    m.homeScores[g] = g < homeWins ? 11 : 6;
                    m.awayScores[g] = g < homeWins ? 6 : 11;
                }
                m.homeScores[m.game - 1] = 3;
                m.serving = 0;
            });
            CScoreboardGen().UpdateAllFields();
        };
        match("红星队", "蓝天", 2, 1);
        board.ShowItem(SPORT_CURRENT_SCORE, 1);
        board.Play();
        ASSERT_GT(g_screenTable[0].wipeInLength, 0);
        const uint32_t ground = Card(700, 560);  // a corner the board leaves alone

        const int shown[] = {1001, 1002, 1003, 1004, 1006, 1007};
        std::vector<std::vector<uint32_t>> first;
        for (int tag : shown) {
            first.push_back(CardUnder(Field(tag)));
            EXPECT_GT(Ink(first.back(), ground), 10) << tag;
        }
        // the ball: the orange of the picture at its centre, on the home row; the 16-bit card
        // shows the same pixel in its own format
        const CTitleUnit* ball = Field(1005);
        const uint32_t centre =
            Card((ball->m_rect.left + ball->m_rect.right) / 2, (ball->m_rect.top + ball->m_rect.bottom) / 2);
        if (g_card16Bit) {
            EXPECT_EQ(centre, OnCard(ballCentre)) << std::hex << centre;
        } else {
            ballCentre = centre;
            EXPECT_GT(int(centre >> 16 & 0xFF), 160) << std::hex << centre;
            EXPECT_LT(int(centre & 0xFF), 120) << std::hex << centre;
        }
        EXPECT_LT(ball->m_rect.top, Field(1002)->m_rect.top);
        // the hidden items (sides picture, score table, player) stand above row 340: nothing there
        int above = 0;
        for (int y = 0; y < 340; ++y)
            for (int x = 0; x < 720; ++x) above += Card(x, y) != ground;
        EXPECT_EQ(above, 0);

        // names and games won trade places: each unit's place shows what the other's showed
        match("蓝天", "红星队", 1, 2);
        board.Play();
        EXPECT_EQ(CardUnder(Field(1001)), first[1]);
        EXPECT_EQ(CardUnder(Field(1002)), first[0]);
        EXPECT_EQ(CardUnder(Field(1006)), first[5]);
        EXPECT_EQ(CardUnder(Field(1007)), first[4]);
        // the current score follows the match
        EXPECT_EQ(CardUnder(Field(1004)), first[3]);
        Match([](SportMatchRecord& m) { m.homeScores[m.game - 1] = 10; });
        board.UpdateScoreFields(0);
        board.Play();
        EXPECT_NE(CardUnder(Field(1003)), first[2]);
        EXPECT_GT(Ink(CardUnder(Field(1003)), ground), Ink(first[2], ground));
        EXPECT_EQ(CardUnder(Field(1002)), first[0]);
    }
}

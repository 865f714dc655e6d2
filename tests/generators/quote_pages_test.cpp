// The quote pages composed in their frame and put on the simulated card: the numbers they
// show, where the rows stand, the wipe's bands, the rolling list's band, and the waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quote_pages_fixture.h"

namespace {

using quotefiles::Quote;
using quotefiles::Share;

class QuotePages : public quotefiles::QuotePagesTest {};

TEST_F(QuotePages, NumbersShowWithTwoDecimals) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{10.07f, "10.07"}, {10.9996f, "11.00"}, {-0.5f, "-0.50"}, {0.0f, "0.00"},
                 {-12.345f, "-12.34"}, {3.0e38f, "9000000000000000.00"}, {-3.0e38f, "-9000000000000000.00"}};
    for (const auto& c : cases) {
        char text[32];
        CQuotePages::FormatHundredths(c.value, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.value;
    }
    // the list brings a change to the nearest hundredth, a fall as a rise
    const struct {
        float change, shown;
    } list[] = {{0.5f, 0.5f}, {-0.2f, -0.2f}, {8.0f - 8.2f, -0.2f}, {-0.456f, -0.46f}, {0.454f, 0.45f}, {-0.004f, 0.0f}};
    for (const auto& c : list) EXPECT_FLOAT_EQ(CQuotePages::ListChange(c.change), c.shown) << c.change;
    EXPECT_EQ(CQuotePages::ChangeColour(0.01f), kQuoteRed);
    EXPECT_EQ(CQuotePages::ChangeColour(-0.01f), kQuoteGreen);
    EXPECT_EQ(CQuotePages::ChangeColour(0.0f), kQuoteWhite);
}

TEST_F(QuotePages, TheDateComesFromShanghaiAndAnAmountCellEndsInItsUnit) {
    Quote date{"000000", "", "", "", "", "0", "20240625"};
    Quote otherDate{"000000", "20991231", "", "", "", "0"};
    Load({date}, {otherDate});
    char text[32];
    pages->DateText(text, sizeof text);
    EXPECT_STREQ(text, "(06月25日)");
    Load({}, {otherDate});
    pages->DateText(text, sizeof text);
    EXPECT_STREQ(text, "");  // Shenzhen's own date is not used

    // 1,234,567,890 yuan are 12.34 hundred million: the hundredths are cut, not rounded
    pages->DrawAmountCell(1234567890.0f * 1e-8f, " (亿元)", 100, 100, 18, 32, 1, kQuoteWhite, kQuoteEdge);
    const RECT amount = pages->m_cellRect;
    std::vector<uint32_t> drawn(pages->m_frame, pages->m_frame + 720 * 576);
    std::fill(pages->m_frame, pages->m_frame + 720 * 1152, 0u);
    pages->DrawTextCell("12.34 (亿元)", 100, 100, 18, 32, 1, kQuoteWhite, kQuoteEdge, 0);
    EXPECT_EQ(pages->m_cellRect.right - pages->m_cellRect.left, amount.right - amount.left);
    EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), pages->m_frame));
    EXPECT_EQ(pages->m_cell, nullptr);

    // a right-aligned cell ends at its x
    pages->DrawPriceCell(10.07f, 300, 200, 16, 36, 1, kQuoteWhite, kQuoteEdge, 1);
    EXPECT_EQ(pages->m_cellRect.right, 300);
    EXPECT_LT(pages->m_cellRect.left, 300 - 4 * 16);
}

TEST_F(QuotePages, TheWipeCopiesOverlappingBandsOfDiagonalsInFiftyFields) {
    const struct {
        int step, first, last;
    } bands[] = {{0, 0, 25}, {1, 0, 51}, {2, 25, 77}, {3, 51, 103}, {25, 621, 673}, {49, 1243, 1294}};
    for (const auto& b : bands) {
        int first = -1, last = -1;
        CQuotePages::WipeBand(b.step, 720 + 576 - 1, &first, &last);
        EXPECT_EQ(first, b.first) << b.step;
        EXPECT_EQ(last, b.last) << b.step;
    }
    for (const char* type : {"32", "5"}) {
        MakeCard(type);
        Load({}, {});
        for (int i = 0; i < 720 * 576; ++i) pages->m_frame[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
        for (int kind = 0; kind < 4; ++kind) {
            g_card->Clear();
            const uint64_t before = Blanks();
            pages->WipeIn(kind);
            EXPECT_EQ(Blanks() - before, 50u) << type << " " << kind;
            EXPECT_EQ(g_playStop, 1);
            int wrong = 0;
            for (int y = 0; y < 576; ++y)
                for (int x = 0; x < 720; ++x) wrong += Card(x, y) != OnCard(pages->m_frame[y * 720 + x]);
            EXPECT_EQ(wrong, 0) << type << " " << kind;
        }
        // ESC ends it after the step it was seen in: only the first band from the corner
        g_card->Clear();
        PressEscape();
        const uint64_t before = Blanks();
        pages->WipeIn(1);
        EXPECT_EQ(Blanks() - before, 1u);
        ReleaseEscape();
        EXPECT_EQ(Card(0, 0), OnCard(pages->m_frame[0]));
        EXPECT_EQ(Card(20, 5), OnCard(pages->m_frame[5 * 720 + 20]));
        EXPECT_EQ(Card(27, 0), OnCard(kQuoteWhite));  // the bright front after diagonal 25
        EXPECT_EQ(Card(719, 575), 0u);
    }
}

TEST_F(QuotePages, TheIndexPageShowsBothExchangesOverItsBackground) {
    Background(u8"沪深指数底图.tga", 0xFF203040u);
    MakeCard();
    Quote date{"000000", "", "", "", "", "0", "20240625"};
    Quote shanghai{"000001", "上证指数", "3000.00", "3030.00", "250000000000", "100"};
    Quote shenzhen{"399001", "深证成指", "9000.00", "8910.00", "180000000000", "100"};
    Load({date, shanghai}, {shenzhen});
    pages->ShowIndexPage();
    EXPECT_GT(Count(0xFF203040u, 0, 0, 719, 575, true), 300000);  // the background
    EXPECT_GT(Count(kQuoteYellow, 200, 20, 500, 75, true), 200);  // the heading
    EXPECT_GT(Count(kQuoteYellow, 250, 100, 450, 135, true), 50);  // the date
    EXPECT_GT(Count(kQuoteWhite, 220, 183, 430, 220, true), 50);   // Shanghai's index
    EXPECT_GT(Count(kQuoteRed, 550, 183, 719, 220, true), 50);     // rose
    EXPECT_EQ(Count(kQuoteGreen, 550, 183, 719, 220, true), 0);
    EXPECT_GT(Count(kQuoteGreen, 550, 346, 719, 383, true), 50);   // fell
    EXPECT_GT(Count(kQuoteWhite, 220, 423, 719, 460, true), 50);   // its turnover

    // without index records the value cells stay out, the labels stay
    Load({date}, {});
    pages->ShowIndexPage();
    EXPECT_EQ(Count(kQuoteWhite, 220, 183, 719, 460, true), 0);
    EXPECT_EQ(Count(kQuoteRed, 0, 0, 719, 575, true) + Count(kQuoteGreen, 0, 0, 719, 575, true), 0);
    EXPECT_GT(Count(kQuoteYellow, 50, 183, 210, 220, true), 50);
}

TEST_F(QuotePages, RankRowsStopAtTheLastShareThatMovedThatWay) {
    MakeCard();
    // ten shares, five passes: three risers, two fallers
    Load({Share("600001", "一号", 3, 80), Share("600002", "二号", 2, 70), Share("600003", "三号", 1, 60),
          Share("600004", "四号", 0, 50), Share("600005", "五号", 0, 40), Share("600006", "六号", -1, 30),
          Share("600007", "七号", -2, 20), Share("600008", "八号", 0, 10), Share("600009", "九号", 0, 5),
          Share("600010", "十号", 0, 4)},
         {});
    auto rowInk = [&](int k, uint32_t colour, int left, int right) {
        const int y = 200 + 60 * (k - 1);
        return Count(colour, left, y, right, y + 40);
    };
    pages->ShowRankPage(0, 1);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(rowInk(k, kQuoteWhite, 30, 150) > 0, k <= 3) << k;  // names
        EXPECT_EQ(rowInk(k, kQuoteRed, 380, 460) > 0, k <= 3) << k;   // change percents
    }
    EXPECT_GT(Count(kQuoteYellow, 30, 113, 700, 150), 200);  // headings
    // the page's background is missing: it starts on the list colour, not on the last page
    EXPECT_EQ(pages->m_frame[5 * 720 + 5], kQuoteListColour);

    pages->ShowRankPage(0, -1);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(rowInk(k, kQuoteGreen, 380, 460) > 0, k <= 2) << k;
    EXPECT_EQ(Count(kQuoteRed, 0, 0, 719, 575), 0);

    // the five largest turnovers, whatever their change
    pages->ShowMoneyFlowPage(0);
    for (int k = 1; k <= 5; ++k) EXPECT_GT(rowInk(k, kQuoteWhite, 30, 150), 0) << k;
    EXPECT_EQ(rowInk(4, kQuoteRed, 380, 450) + rowInk(4, kQuoteGreen, 380, 450), 0);  // 四号 did not move
    EXPECT_GT(rowInk(3, kQuoteRed, 380, 450), 0);
    EXPECT_EQ(Card(5, 5), kQuoteListColour);
}

TEST_F(QuotePages, TheListReusesItsBandAndRollsItsLastRowOut) {
    MakeCard();
    // 25 risers, then 5 fallers: the fallers come into band rows 0..4 once the risers rolled past
    std::vector<Quote> shares;
    for (int i = 0; i < 30; ++i) shares.push_back(Share(std::to_string(600100 + i), "股票", i < 25 ? 1 : -1));
    Load(shares, {});
    xomsim_clear_log();
    pages->RollList(0);
    EXPECT_EQ(g_playStop, 1);
    // header 432 lines, 30 rows of 42, a frame of the list colour: two lines a scroll
    EXPECT_EQ(LogLines("xom_up_scroll(2)").size(), size_t(432 + 30 * 42 + 576) / 2);
    EXPECT_EQ(pages->m_listComplete, 1);
    EXPECT_EQ(pages->m_contentEnd, pages->m_bandTop + 30 * 42);
    EXPECT_EQ(pages->m_bandBottom - pages->m_bandTop, 25 * 42);
    for (int row = 0; row < 25; ++row) {
        const int y = 50 + row * 42;
        const bool faller = row < 5;
        EXPECT_EQ(Count(kQuoteGreen, 380, y, 470, y + 36) > 0, faller) << row;
        EXPECT_EQ(Count(kQuoteRed, 380, y, 470, y + 36) > 0, !faller) << row;
    }
    // what is on air at the end is the list colour alone
    int ox = 0, oy = 0;
    g_card->GetOrigin(&ox, &oy);
    EXPECT_NE(oy, 0);

    // an exchange without A shares rolls its header out and nothing else
    xomsim_clear_log();
    pages->RollList(1);
    EXPECT_EQ(LogLines("xom_up_scroll(2)").size(), size_t(432 + 576) / 2);
    EXPECT_EQ(LogLines("xom_move_windows(0,0)").size(), 1u);
}

TEST_F(QuotePages, PauseFreezesTheRollAndEscapeDuringItWaitsForItsEnd) {
    MakeCard();
    Load({Share("600001", "一号", 1)}, {});
    // PAUSE at once, ESC a second later, PAUSE again a second after that
    cgtest::PressKey(VK_PAUSE);
    PressAfter(VK_ESCAPE, 1000);
    PressAfter(VK_PAUSE, 2000);
    xomsim_clear_log();
    const uint64_t before = Blanks();
    pages->RollList(0);
    // frozen for 2 s (100 fields) on its first line, then one line more before the stop
    EXPECT_GE(Blanks() - before, 100u);
    EXPECT_LE(Blanks() - before, 102u);
    EXPECT_LE(LogLines("xom_up_scroll").size(), 1u);
}

TEST_F(QuotePages, TheWaitBetweenPagesRunsOnTheClockAndAnswersEscapeAndPause) {
    MakeCard();
    Load({}, {});
    uint64_t before = Blanks();
    EXPECT_TRUE(pages->WaitInterval(2));
    EXPECT_EQ(Blanks() - before, 100u);
    EXPECT_EQ(g_playStop, 1);

    // ESC a second in: over within the field
    PressAfter(VK_ESCAPE, 1000);
    before = Blanks();
    EXPECT_FALSE(pages->WaitInterval(100));
    EXPECT_GE(Blanks() - before, 50u);
    EXPECT_LE(Blanks() - before, 51u);
    EXPECT_EQ(g_escLatch, 0);

    // PAUSE for a second holds it a second longer
    PressAfter(VK_PAUSE, 500);
    PressAfter(VK_PAUSE, 1500);
    before = Blanks();
    EXPECT_TRUE(pages->WaitInterval(2));
    EXPECT_GE(Blanks() - before, 150u);
    EXPECT_LE(Blanks() - before, 152u);
}

TEST_F(QuotePages, PlayShowsTheChosenPagesInTurnAndLeavesTheCardClear) {
    Load({Share("600001", "一号", 1), Share("600002", "二号", -1)}, {Share("000001", "平安", 2)});
    QuotePlaySettings all{0, 0, 1, 1, 0, 1, 0, 0};
    // without a card, or with one that is not ready, nothing happens
    EXPECT_EQ(pages->Play(all, ""), 1);
    MakeCard("none");
    xomsim_clear_log();
    pages->Play(all, "");
    EXPECT_TRUE(LogLines("wait_vblank").empty());

    MakeCard();
    xomsim_clear_log();
    const uint64_t before = Blanks();
    pages->Play(all, "赞助");
    // index, four rank pages, two money-flow pages: a 50-field wipe each, no wait between
    EXPECT_EQ(Blanks() - before, 7u * 50u);
    EXPECT_EQ(Count(0u, 0, 0, 719, 575, true), 720 * 576);
    const auto moves = LogLines("xom_move_windows");
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back(), "xom_move_windows(0,0)");

    // ESC in the wait after the index page ends the play there
    QuotePlaySettings waits{0, 10, 1, 1, 0, 1, 0, 0};
    PressAfter(VK_ESCAPE, 2000);
    const uint64_t start = Blanks();
    pages->Play(waits, "");
    EXPECT_LE(Blanks() - start, 101u);
    EXPECT_EQ(Count(0u, 0, 0, 719, 575, true), 720 * 576);
}

}  // namespace

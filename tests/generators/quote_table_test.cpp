// The quote table read from quote files written at their fixed offsets.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "generators/quote_table.h"
#include "quote_folder.h"

namespace {

using quotefiles::Num;
using quotefiles::Quote;
using quotefiles::Share;

// Checks what CQuoteTable makes of files whose bytes the tests compose themselves. Each test
// writes a Shanghai and a Shenzhen file into its own current directory, calls Load and inspects
// the records, counts, ranks and file states. Shanghai's records come first in the table and
// Shenzhen's follow from m_shanghaiCount on. Several tests write and load again with the same
// table object, which also shows that a load replaces what the one before it left.
class QuoteTableTest : public quotefiles::QuoteFolderTest {
protected:
    // Compares just the six code bytes, so no terminator is needed, and gives the first match over
    // both exchanges. A code present in both would find Shanghai's record. The pointer goes into
    // the table's own records, so use it before the next Load.
    const QuoteRecord* Code(const char* code) const {
        for (int i = 0; i < table.m_count; ++i)
            if (std::memcmp(table.m_records[i].code, code, 6) == 0) return &table.m_records[i];
        return nullptr;
    }
    CQuoteTable table;
};

TEST_F(QuoteTableTest, FieldsAreReadAtTheirOffsetsAndAShareWithoutVolumeStandsAtItsClose) {
    Quote date{"000000", "", "", "", "", "0", "20240625"};
    Quote moved{"600001", "邯郸钢铁", "10.00", "10.50", "123456789.50", "12345", "10.10", "10.60"};
    // The file says 8.90 as the latest price, but with volume 0 the record must show the previous
    // close of 8.20 and no change.
    Quote still{"600002", "齐鲁石化", "8.20", "8.90", "0", "0"};
    Quote deep{"000002", "万 科Ａ", "20.00", "21.00", "5.5e8", "12345"};
    WriteQuotes({date, moved, still}, {deep});
    ASSERT_EQ(table.Load(), 1);
    // The date record is stored and counted like the others: three from Shanghai and one from
    // Shenzhen.
    ASSERT_EQ(table.m_count, 4);
    EXPECT_EQ(table.m_shanghaiCount, 3);
    EXPECT_EQ(table.m_shenzhenCount, 1);

    const QuoteRecord* a = Code("600001");
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->name, "邯郸钢铁");
    EXPECT_FLOAT_EQ(a->previousClose, 10.0f);
    EXPECT_FLOAT_EQ(a->latest, 10.5f);
    // 10.50 - 10.00 = 0.50, which is 5 percent of the previous close.
    EXPECT_FLOAT_EQ(a->change, 0.5f);
    EXPECT_FLOAT_EQ(a->changePercent, 5.0f);
    EXPECT_FLOAT_EQ(a->turnover, 123456789.5f);
    EXPECT_FLOAT_EQ(a->price4, 10.1f);
    EXPECT_FLOAT_EQ(a->price5, 10.6f);
    EXPECT_EQ(a->volume, 123);  // units of 100 shares, truncated

    const QuoteRecord* s = Code("600002");
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->latest, 8.2f);
    EXPECT_EQ(s->change, 0.0f);
    EXPECT_EQ(s->changePercent, 0.0f);

    const QuoteRecord* z = Code("000002");
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->type, 1026u);
    EXPECT_FLOAT_EQ(z->turnover, 5.5e8f);
    EXPECT_EQ(z->volume, 123);

    // Shanghai's date stands in its price-4 field
    char text[9] = "xxxxxxxx";
    ASSERT_TRUE(table.GetDate(0, text));
    EXPECT_STREQ(text, "20240625");
    // Shenzhen's file holds no 000000 record here, so there is no date to give.
    EXPECT_FALSE(table.GetDate(1, text));
    EXPECT_EQ(table.FileState(0), QUOTE_FILE_READ);
    EXPECT_EQ(table.LeftOut(), 0);
}

// In these cases a Shenzhen type is the Shanghai type of the same class plus 1024, as 2 and 1026
// for A shares; the date record is 512 in both.
TEST_F(QuoteTableTest, CodesGiveTheirClassesAndUnknownCodesAreSkipped) {
    const struct {
        int exchange;
        const char* code;
        uint32_t type;  // 0: not stored
    } cases[] = {
        {0, "000000", 512},  {0, "000001", 1},    {0, "500010", 8},    {0, "550001", 8},    {0, "600600", 2},
        {0, "900901", 4},    {0, "000002", 0},    {0, "700001", 0},    {1, "000000", 512},  {1, "000651", 1026},
        {1, "001696", 1026}, {1, "184688", 1032}, {1, "200002", 1028}, {1, "399001", 1025}, {1, "399106", 0},
        {1, "300750", 0},    {1, "399002", 0},
    };
    std::vector<Quote> quotes[2];
    for (const auto& c : cases) quotes[c.exchange].push_back(Share(c.code, "名称", 1.0));
    WriteQuotes(quotes[0], quotes[1]);
    table.Load();
    for (const auto& c : cases) {
        const QuoteRecord* r = nullptr;
        // The search keeps to one exchange's range because 000000 is in both files; a search of
        // the whole table could take the other exchange's record.
        const int first = c.exchange == 0 ? 0 : table.m_shanghaiCount;
        const int end = c.exchange == 0 ? table.m_shanghaiCount : table.m_count;
        for (int i = first; i < end; ++i)
            if (std::memcmp(table.m_records[i].code, c.code, 6) == 0) r = &table.m_records[i];
        if (c.type == 0) {
            EXPECT_EQ(r, nullptr) << c.code;
        } else {
            ASSERT_NE(r, nullptr) << c.code;
            EXPECT_EQ(r->type, c.type) << c.code;
        }
    }
    // Only A shares count: 600600 in Shanghai, 000651 and 001696 in Shenzhen.
    EXPECT_EQ(table.GetShareCount(0), 1);
    EXPECT_EQ(table.GetShareCount(1), 2);
    // Shenzhen's first stored record is its date, so its first A share stands one further on.
    EXPECT_TRUE(table.IsAShare(table.m_shanghaiCount + 1));
    EXPECT_FALSE(table.IsAShare(0));
    // Indexes just outside the table must answer false.
    EXPECT_FALSE(table.IsAShare(-1));
    EXPECT_FALSE(table.IsAShare(table.m_count));
    EXPECT_EQ(table.FindIndex(0)->type, 1u);
    EXPECT_EQ(table.FindIndex(1)->type, 1025u);
}

// 399106 never becomes a record. Its turnover is written over that of 399001, which works only if
// 399001 has already been read: 777777 with the index first, 1000 with the index last.
TEST_F(QuoteTableTest, TheWholeMarketsTurnoverReplacesTheIndexOnlyAfterIt) {
    Quote index{"399001", "深证成指", "9000", "9100", "1000", "500"};
    Quote market{"399106", "深证综指", "1900", "1950", "777777", "500"};
    for (bool indexFirst : {true, false}) {
        WriteQuotes({}, indexFirst ? std::vector<Quote>{index, market} : std::vector<Quote>{market, index});
        table.Load();
        ASSERT_NE(table.FindIndex(1), nullptr);
        EXPECT_FLOAT_EQ(table.FindIndex(1)->turnover, indexFirst ? 777777.0f : 1000.0f) << indexFirst;
        EXPECT_EQ(table.m_shenzhenCount, 1);
    }
}

// The number of passes is half the A shares, rounded down: 5 / 2 = 2. Each pass hands out at most
// one gain, one loss and one turnover rank. The B share has the largest gain and turnover of all,
// yet takes no rank and no share number.
TEST_F(QuoteTableTest, HalfTheSharesArePassedOverForGainsLossesAndTurnover) {
    // +3, +2, +2, +1, -1 percent: two passes
    WriteQuotes({Share("600003", "甲", 3, 10), Share("600004", "乙", 2, 50), Share("600005", "丙", 2, 40),
                 Share("600006", "丁", 1, 30), Share("600007", "戊", -1, 20), Share("900001", "B股", 9, 99)},
                {});
    table.Load();
    EXPECT_EQ(table.GetShareCount(0), 5);
    const struct {
        const char* code;
        int share, gain, turnover;
    } expected[] = {{"600003", 0, 1, kQuoteUnranked},
                    {"600004", 1, 2, 1},
                    {"600005", 2, kQuoteUnranked, 2},
                    {"600006", 3, kQuoteUnranked, kQuoteUnranked},
                    {"600007", 4, -1, kQuoteUnranked},
                    {"900001", -1, kQuoteUnranked, kQuoteUnranked}};
    for (const auto& e : expected) {
        const QuoteRecord* r = Code(e.code);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->shareNumber, e.share) << e.code;
        EXPECT_EQ(r->gainRank, e.gain) << e.code;
        EXPECT_EQ(r->turnoverRank, e.turnover) << e.code;
    }
    EXPECT_EQ(table.FindByGainRank(0, 2), Code("600004"));
    EXPECT_EQ(table.FindByGainRank(0, -2), nullptr);
    EXPECT_EQ(table.FindByTurnoverRank(0, 1), Code("600004"));
    // Share numbers count from 0 in file order, so five shares end at 4.
    EXPECT_EQ(table.FindByShareNumber(0, 4), Code("600007"));
    EXPECT_EQ(table.FindByShareNumber(0, 5), nullptr);
    EXPECT_EQ(table.FindByShareNumber(1, 0), nullptr);

    // one share: no pass at all
    WriteQuotes({Share("600003", "甲", 3)}, {});
    table.Load();
    // 1 / 2 gives no pass, so even a lone riser with the largest turnover stays unranked.
    EXPECT_EQ(table.m_records[0].gainRank, kQuoteUnranked);
    EXPECT_EQ(table.m_records[0].turnoverRank, kQuoteUnranked);
}

TEST_F(QuoteTableTest, MissingShortAndCutFilesAreToldApartAndNothingIsReadPastARecord) {
    // no files at all
    table.Load();
    EXPECT_EQ(table.m_count, 0);
    EXPECT_EQ(table.FileState(0), QUOTE_FILE_MISSING);
    EXPECT_EQ(table.FileState(1), QUOTE_FILE_MISSING);
    EXPECT_EQ(table.FindIndex(0), nullptr);

    // a Shanghai file shorter than its header, a Shenzhen one whose last record is cut short
    quotefiles::Write(folder, 0, std::string(600, ' '));
    quotefiles::Write(folder, 1, quotefiles::File(1, {Share("000001", "平安银行", 1)}, 309));
    table.Load();
    EXPECT_EQ(table.FileState(0), QUOTE_FILE_SHORT);
    EXPECT_EQ(table.FileSize(0), 600);
    EXPECT_EQ(table.FileState(1), QUOTE_FILE_READ);
    EXPECT_EQ(table.m_count, 1);

    // fields that are no plain numbers read as atof and atoi read them, within the field
    Quote odd{"600010", "包钢股份", "nan", "1e99", "-inf", "99999999999"};
    Quote hex{"600011", "华能", "0x10", "12abc", " 7.5", "-250"};
    WriteQuotes({odd, hex}, {});
    table.Load();
    ASSERT_EQ(table.m_count, 2);
    const QuoteRecord& a = table.m_records[0];
    EXPECT_EQ(a.previousClose, 0.0f);
    EXPECT_GT(a.latest, 3e38f);
    EXPECT_LT(a.turnover, -3e38f);
    EXPECT_EQ(a.volume, 2147483647 / 100);
    EXPECT_EQ(a.changePercent, 0.0f);  // no previous close to measure it against
    const QuoteRecord& b = table.m_records[1];
    EXPECT_FLOAT_EQ(b.previousClose, 16.0f);
    EXPECT_FLOAT_EQ(b.latest, 12.0f);
    EXPECT_FLOAT_EQ(b.turnover, 7.5f);
    // -250 / 100 truncates toward zero to -2. It is not a zero volume, so the latest price of 12
    // stands and the change is (12 - 16) / 16 = -25 percent.
    EXPECT_EQ(b.volume, -2);
    EXPECT_FLOAT_EQ(b.changePercent, -25.0f);
}

// 2500 Shanghai records leave room for 1500 of Shenzhen's 1501, so exactly one is left out.
TEST_F(QuoteTableTest, AFullTableKeepsItsFirstRecordsAndCountsTheRest) {
    std::vector<Quote> shanghai, shenzhen;
    auto code = [](const char* prefix, int i) {
        char text[8];
        // The number wraps at 1000, so codes repeat within a file; the counts below show that
        // repeated codes are stored as separate records.
        std::snprintf(text, sizeof text, "%s%03d", prefix, i % 1000);
        return std::string(text);
    };
    for (int i = 0; i < 2500; ++i) shanghai.push_back(Share(code("600", i), "沪股", i % 7 - 3));
    // The turnover equals the position in the file, which lets the last slot prove which record it
    // holds: 1499, the last that fitted.
    for (int i = 0; i < 1501; ++i) shenzhen.push_back(Share(code("001", i), "深股", i % 5 - 2, i));
    WriteQuotes(shanghai, shenzhen);
    table.Load();
    EXPECT_EQ(table.m_count, kQuoteCapacity);
    EXPECT_EQ(table.m_shanghaiCount, 2500);
    EXPECT_EQ(table.m_shenzhenCount, 1500);
    EXPECT_EQ(table.LeftOut(), 1);
    EXPECT_EQ(table.GetShareCount(1), 1500);
    EXPECT_EQ(table.m_records[3999].turnover, 1499.0f);
    // Share numbers start again at 0 for each exchange, so slot 3999 has 1499.
    EXPECT_EQ(table.m_records[3999].shareNumber, 1499);

    // a later load that fits says nothing was left
    WriteQuotes(std::vector<Quote>(shanghai.begin(), shanghai.begin() + 3), {});
    table.Load();
    EXPECT_EQ(table.m_count, 3);
    EXPECT_EQ(table.LeftOut(), 0);
}

}  // namespace

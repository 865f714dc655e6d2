// Lyric and karaoke words of a text unit: the split into words, column times by singing
// style, stepping the lit columns to the end of the column table, and the cue-time list.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/model_reset.h"
#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/kernel.h"
#include "render/raster_surface.h"

namespace {

// A play start an hour before the clock's time: every column's time has come.
SYSTEMTIME StartedAnHourAgo() {
    SYSTEMTIME start{};
    start.wYear = 2026;
    start.wMonth = 1;
    start.wDay = 1;
    start.wHour = 10;
    SYSTEMTIME now = start;
    now.wHour = 11;
    cgtest::UseManualClock(now);
    return start;
}

class UnitWords : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetTitleModel();
        unit = std::make_unique<CTitleUnit>(nullptr, nullptr, 100, 100, 400, 140);
        unit->m_pieceCount = 1;
    }
    void TearDown() override {
        unit.reset();
        g_cardSurface = nullptr;
        cgtest::UseSystemClock();
        cgtest::ResetTitleModel();
    }
    void Split(const char* text) {
        std::snprintf(unit->m_text, sizeof unit->m_text, "%s", text);
        unit->SplitWords();
    }
    // A line of `columns` columns whose word 0 covers characters 0 .. chars - 1, each
    // `width` columns wide, one after another from column 0.
    void OneWordLine(int columns, int chars, int width, int16_t from, int16_t to) {
        unit->m_pieceWidth[0] = columns;
        unit->m_pieceX[0] = 5;
        unit->m_wordCountPlusOne = 2;
        unit->m_wordFirst[0] = 0;
        unit->m_wordLast[0] = chars - 1;
        for (int j = 0; j < chars; ++j) {
            unit->m_charWidths[j] = width;
            unit->m_charX[j] = 5 + j * width;
        }
        unit->m_wordTime[0] = from;
        unit->m_wordTime[1] = to;
    }
    std::unique_ptr<CTitleUnit> unit;
};

struct SplitCase {
    const char* text;
    std::vector<std::pair<int, int>> words;  // first and last character of each
};

TEST_F(UnitWords, SplitsTheLineIntoWords) {
    const SplitCase cases[] = {
        // the group (ab) is 4 characters; each Chinese character is a word; the blank is
        // character 6
        {"(ab)\xC4\xE3\xBA\xC3 world", {{4, 4}, {5, 5}, {7, 11}}},
        {"(no close", {{0, 2}, {4, 8}}},  // no group
        {"ab  cd", {{0, 1}, {4, 5}}},     // two blanks close the word once
        {"    ", {}},
        {"(ab)", {}},                     // the group alone leaves no words
        {"x\xC4\xE3y", {{0, 0}, {1, 1}, {2, 2}}},
    };
    for (const SplitCase& c : cases) {
        Split(c.text);
        ASSERT_EQ(unit->m_wordCountPlusOne, int(c.words.size()) + 1) << c.text;
        for (size_t i = 0; i < c.words.size(); ++i) {
            EXPECT_EQ(unit->m_wordFirst[i], c.words[i].first) << c.text << " word " << i;
            EXPECT_EQ(unit->m_wordLast[i], c.words[i].second) << c.text << " word " << i;
        }
    }
    int chars = -1;
    Split("(ab)\xC4\xE3");
    EXPECT_EQ(unit->SkipLeadingGroup(&chars), 4);
    EXPECT_EQ(chars, 4);

    // a unit that is not text, and one without pieces
    unit->m_kind = UK_SYMBOL;
    Split("a b c");
    EXPECT_EQ(unit->m_wordCountPlusOne, 2);
    unit->m_kind = UK_TEXT;
    unit->m_pieceCount = 0;
    unit->m_wordCountPlusOne = 7;
    Split("a b");
    EXPECT_EQ(unit->m_wordCountPlusOne, 7);
}

// A word of 30 tenths over 60 columns: the wipe spans 201, 101 or 271 hundredths by style.
TEST_F(UnitWords, ColumnTimesSpanTheWordByStyle) {
    const struct {
        int style;
        int span;
    } styles[] = {{0, 201}, {1, 101}, {2, 271}, {7, 271}};
    for (const auto& s : styles) {
        OneWordLine(80, 6, 10, 20, 50);
        std::fill(unit->m_columnTime, unit->m_columnTime + kKaraokeMaxColumns, 77);
        unit->BuildColumnTimes(s.style);
        const float step = float(s.span) / 60.0f;
        for (int c = 0; c < 60; ++c)
            ASSERT_EQ(unit->m_columnTime[c], int(std::trunc(c * step)) + 200) << s.style << " " << c;
        for (int c = 60; c < 80; ++c)
            EXPECT_EQ(unit->m_columnTime[c], 0) << "cleared column " << c;
        EXPECT_EQ(unit->m_columnTime[80], 77) << "beyond the line";
    }
    EXPECT_EQ(unit->FirstWordTime(), 20);
    EXPECT_EQ(unit->LastWordTime(), 50);
    EXPECT_EQ(unit->WordWidth(0), 60);
}

// A line wider than the column table: at most 1,400 column times are written, and the
// stepping ends at the table's end.
TEST_F(UnitWords, WideLineStaysInsideTheColumnTable) {
    OneWordLine(3000, 300, 10, 0, 10);
    unit->m_columnTime[kKaraokeMaxColumns - 1] = -5;
    unit->BuildColumnTimes(0);
    EXPECT_GE(unit->m_columnTime[kKaraokeMaxColumns - 1], 0);
    EXPECT_EQ(unit->m_columnTime[0], 0);  // the first column lights at once (time 0)

    unit->m_lineInState = 2;
    unit->m_karaokeState[1] = kKaraokeMaxColumns - 1;
    const SYSTEMTIME start = StartedAnHourAgo();
    // the last column of the table ends the line; beyond it nothing more is stepped
    EXPECT_EQ(unit->StepKaraoke(start, 1), 0);
    EXPECT_EQ(unit->StepKaraoke(start, 1), 0);
    EXPECT_EQ(unit->m_karaokeState[1], kKaraokeMaxColumns);
}

// The sung column goes onto the card at the line's place; the line is half done from its
// middle column on.
TEST_F(UnitWords, StepKaraokeLightsOneColumnOnTheCard) {
    OneWordLine(10, 1, 10, 0, 10);
    unit->BuildColumnTimes(0);
    unit->m_columnTime[0] = 1;
    std::vector<uint32_t> sung(10 * 4, 0xFF0000FFu), plain(10 * 4, 0xFFFFFFFFu);
    unit->m_pieceImage[0] = new uint32_t[40];
    std::copy(plain.begin(), plain.end(), unit->m_pieceImage[0]);
    unit->m_pieceImage[kKaraokePieceOffset] = new uint32_t[40];
    std::copy(sung.begin(), sung.end(), unit->m_pieceImage[kKaraokePieceOffset]);
    unit->m_pieceWidth[kKaraokePieceOffset] = 10;
    unit->m_pieceHeight[0] = unit->m_pieceHeight[kKaraokePieceOffset] = 4;
    unit->m_pieceY[0] = 2;
    std::vector<uint32_t> card(720 * 576, 0);
    CRasterSurface surface(card.data(), 720, 576, 0);
    g_cardSurface = &surface;
    unit->m_columnTime[3] = 0;
    unit->m_lineInState = 2;
    const SYSTEMTIME start = StartedAnHourAgo();
    std::vector<int> results;
    for (int i = 0; i < 10; ++i) results.push_back(unit->StepKaraoke(start, 1));
    EXPECT_EQ(results, (std::vector<int>{1, 1, 1, 1, 1, 2, 2, 2, 2, 0}));
    const int x = 100 + 5, y = 100 + 2;
    EXPECT_EQ(card[size_t(y) * 720 + x], 0xFF0000FFu);
    EXPECT_EQ(card[size_t(y + 3) * 720 + x + 8], 0xFF0000FFu);
    EXPECT_EQ(card[size_t(y) * 720 + x + 9], 0xFF0000FFu);
    EXPECT_EQ(card[size_t(y) * 720 + x + 3], 0u) << "a column of time 0";
}

TEST_F(UnitWords, ShowLyricWordCountsTheWords) {
    OneWordLine(60, 3, 20, 0, 10);
    unit->m_wordCountPlusOne = 4;
    for (int i = 0; i < 3; ++i) unit->m_wordFirst[i] = unit->m_wordLast[i] = i;
    EXPECT_EQ(unit->ShowLyricWord(-1, 0), 2);
    EXPECT_EQ(unit->ShowLyricWord(0, 0), 2);
    EXPECT_EQ(unit->ShowLyricWord(2, 3), 3);
    EXPECT_EQ(unit->ShowLyricWord(3, 0), 4);
    unit->m_wordCountPlusOne = 5000;  // a count beyond the tables is kept to them
    EXPECT_EQ(unit->ShowLyricWord(kUnitTextSize, 0), 4);
    EXPECT_EQ(unit->LastWordTime(), unit->m_wordTime[kUnitTextSize]);
}

TEST_F(UnitWords, CueTimesStopWhenTheStorageIsFull) {
    unit->m_tag = 3;
    unit->ResetCueTimes();
    unit->RecordCueTime(2, 99);  // another group
    EXPECT_EQ(unit->m_cueTimes.count, 0);
    for (int i = 0; i < 400; ++i) unit->RecordCueTime(3, i);
    EXPECT_EQ(unit->m_cueTimes.count, 175);
    EXPECT_EQ(unit->m_cueTimes.times[0], 0);
    EXPECT_EQ(unit->m_cueTimes.times[174], 174);
    unit->ResetCueTimes();
    EXPECT_EQ(unit->m_cueTimes.count, 0);
}

// A rendered karaoke line keeps its characters' boxes and splits its words.
TEST_F(UnitWords, MergedKaraokeLineSplitsItsWords) {
    g_currentScreenKind = SK_KARAOKE;
    auto u = std::make_unique<CTitleUnit>(nullptr, nullptr, 100, 100, 400, 140);
    std::snprintf(u->m_text, sizeof u->m_text, "%s", "ab cd");
    u->m_charWidth = 10;
    u->m_charHeight = 20;
    u->Relayout();
    u->Render(3);
    ASSERT_EQ(u->m_pieceCount, 1);
    EXPECT_EQ(u->m_wordCountPlusOne, 3);
    EXPECT_EQ(u->m_wordFirst[1], 3);
    EXPECT_GT(u->m_charWidths[0], 0);
    EXPECT_EQ(u->m_charWidths[2], 0) << "the blank has no box";
    EXPECT_GT(u->m_charX[3], u->m_charX[1]);
    EXPECT_EQ(u->m_charWidths[5], 0);
}

}  // namespace

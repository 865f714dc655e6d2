// Screen defaults by kind, the screen count of a title, and the settings records.
#include "model/screen_record.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/model_reset.h"
#include "model/card_record.h"
#include "model/settings_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"

namespace {

// Fills screen, settings and card records through the model's own functions and checks the fields
// they leave behind. The settings lengths are set to three distinct values before each test, so a
// field copied from the settings can be told from one given a constant. The screen count test
// works on the global screen and unit tables instead, which the reset on both sides keeps from
// leaking between tests.
class ScreenRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetTitleModel();
        g_settings.wipeInLength = 75;
        g_settings.wipeOutLength = 30;
        g_settings.holdLength = 50;
    }
    void TearDown() override { cgtest::ResetTitleModel(); }
};

TEST_F(ScreenRecordTest, CommonDefaults) {
    ScreenRecord record;
    // The 0x77 fill makes a field that InitScreenRecord leaves unwritten fail its check instead of
    // passing on a chance zero.
    std::memset(&record, 0x77, sizeof(record));
    InitScreenRecord(&record, SK_LYRICS);
    EXPECT_EQ(record.kind, 0);  // only the caller makes it a lyrics screen
    EXPECT_EQ(record.outEdgeBand, 2);
    EXPECT_EQ(record.inEdgeBand, 2);
    EXPECT_EQ(record.outEdgeColour, 0xFFFCFCFCu);
    EXPECT_EQ(record.inEdgeColour, 0xFFFCFCFCu);
    EXPECT_EQ(record.wipeInLength, 75);
    EXPECT_EQ(record.value40[0], 100);
    EXPECT_EQ(record.value40[1], 100);
    EXPECT_EQ(record.rollLeft, 0);
    EXPECT_EQ(record.rollRight, 719);
    EXPECT_EQ(record.rollBottom, 575);
    EXPECT_EQ(record.stopRow, 480);
    EXPECT_EQ(record.linesPerPage, 1);
    EXPECT_EQ(record.playoutValue, 100);
    EXPECT_EQ(record.packMade, 0);
    EXPECT_EQ(record.playCount, 1);
    EXPECT_EQ(record.startItem, 0);
    EXPECT_EQ(record.rollPicture[0], 0);
    EXPECT_EQ(record.wipeOutMask[119], 0);
    const uint8_t* background = reinterpret_cast<const uint8_t*>(&record.background);
    for (size_t i = 0; i < sizeof(FillLayer); ++i) ASSERT_EQ(background[i], 0) << i;
}

TEST_F(ScreenRecordTest, DefaultsByKind) {
    struct Case {
        int kind;
        int wipeIn, wipeOut, length12, hold;
    };
    // Only a title takes its wipe-out and hold lengths from the settings, 30 and 50; the other
    // kinds get 0, 1 or 2 and no hold.
    const Case cases[] = {
        {SK_TITLE, 0, 0, 30, 50},    {SK_CRAWL, 0, 0, 2, 0},   {SK_ROLL, 0, 0, 2, 0},
        {SK_LYRICS, LT_CUT, LT_CUT, 1, 0}, {SK_ANIMATION, 0, 0, 2, 0},
        {SK_KARAOKE, 1, 0, 0, 0},    {SK_SPORTS, 0, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ScreenRecord record;
        InitScreenRecord(&record, c.kind);
        EXPECT_EQ(record.wipeInKind, c.wipeIn);
        EXPECT_EQ(record.wipeOutKind, c.wipeOut);
        EXPECT_EQ(record.wipeOutLength, c.length12);
        EXPECT_EQ(record.holdLength, c.hold);
        EXPECT_EQ(record.markCount, 0);
    }
}

TEST_F(ScreenRecordTest, CrawlItemsStartAtSpeedTwoAndIdsCount) {
    ScreenRecord first, second;
    InitScreenRecord(&first, SK_CRAWL);
    InitScreenRecord(&second, SK_TITLE);
    for (const CrawlItem& item : first.crawl.items) ASSERT_EQ(item.speed, 2);
    EXPECT_EQ(first.crawl.items[0].trigger, 0);
    EXPECT_EQ(first.crawl.overlaySwitch[0], 0);
    EXPECT_EQ(first.crawlDirection, 0);
    EXPECT_EQ(second.screenId, first.screenId + 1);
    // Two calls leave the counter at 2, so numbering restarts with the model reset.
    EXPECT_EQ(g_screenIdCounter, 2);
}

TEST_F(ScreenRecordTest, ScreenCountCoversUnitsAndATrailingSportsScreen) {
    // Every slot becomes a title first, so that the only sports screen is the one set below.
    for (ScreenRecord& record : g_screenTable) InitScreenRecord(&record, SK_TITLE);
    g_screenCount = 5;
    g_unitTable[0] = new CTitleUnit(nullptr, 0, 0, 5, 0);
    g_unitTable[1] = new CTitleUnit(nullptr, 0, 0, 5, 0);
    g_unitTable[1]->m_screen = 2;
    g_unitCount = 2;
    // The highest screen holding a unit is index 2, which gives 3. The call also stores its result
    // in g_screenCount, so the count must be set again before each later call.
    EXPECT_EQ(ComputeScreenCount(), 3);
    EXPECT_EQ(g_screenCount, 3);

    g_screenTable[4].kind = SK_SPORTS;
    g_screenCount = 5;
    // The sports screen at index 4 is the last of the 5, so the count stays 5 although the units
    // need only 3.
    EXPECT_EQ(ComputeScreenCount(), 5);

    // a sports screen beyond the count does not count
    g_screenCount = 4;
    EXPECT_EQ(ComputeScreenCount(), 3);
}

TEST_F(ScreenRecordTest, SettingsRecordOfTheWrongSizeOrMagicIsReset) {
    SettingsRecord record;
    std::memset(&record, 0x41, sizeof(record));
    record.size = kSettingsRecordSize;
    // One below the accepted magic, with the size correct, so the magic alone causes the reset.
    record.magic = 0xEF6EA;
    ValidateSettingsRecord(&record);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&record);
    uint32_t words[16];
    // Copied out as 32-bit words to check positions in the record: word 13 is at byte 52. The 16
    // words cover 64 bytes, and the loop below checks the rest.
    std::memcpy(words, bytes, sizeof(words));
    EXPECT_EQ(words[0], 264u);
    EXPECT_EQ(words[1], 0xEF6EBu);
    EXPECT_EQ(words[13], 100u);  // offset 52
    EXPECT_EQ(words[14], 0u);    // 56
    EXPECT_EQ(words[15], 1u);    // 60
    for (size_t i = 64; i < sizeof(record); ++i) ASSERT_EQ(bytes[i], 0) << i;

    // a good record keeps its values, but never its compressor options
    std::memset(&record, 0x41, sizeof(record));
    record.size = kSettingsRecordSize;
    record.magic = kSettingsMagic;
    ValidateSettingsRecord(&record);
    // Four bytes of the 0x41 fill, so the field was left alone.
    EXPECT_EQ(record.holdLength, 0x41414141);
    for (uint8_t b : record.compressorOptions) EXPECT_EQ(b, 0);
}

TEST_F(ScreenRecordTest, CardRecordDefaults) {
    CardRecord record;
    SetDefaultCardRecord(&record, true);
    const uint8_t want[12] = {176, 0, 123, 83, 72, 24, 15, 66, 2, 0, 0, 1};
    // Comparing raw bytes pins the field order and packing as well as the values.
    EXPECT_EQ(std::memcmp(&record, want, sizeof(want)), 0);
    SetDefaultCardRecord(&record, false);
    EXPECT_EQ(record.timeBase, 1);
}

}  // namespace

// The light-effect file string written for the light-effect play modes.
#include "model/light_effect_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/model_reset.h"
#include "model/title_model.h"
#include "model/title_unit.h"

namespace {

class LightEffectFileTest : public ::testing::Test {
protected:
    void SetUp() override { cgtest::ResetTitleModel(); }
    void TearDown() override { cgtest::ResetTitleModel(); }
};

TEST_F(LightEffectFileTest, DigitFolderAndFileByPlayMode) {
    std::strcpy(g_programDir, "C:\\Quib");
    const struct {
        int mode;
        const char* want;
    } cases[] = {
        {6, "0C:\\Quib\\libs\\unitxd01.FLT"},  {12, "2C:\\Quib\\libs\\unitxd01.FLT"},
        {7, "4C:\\Quib\\libs\\unitgg01.FLT"},  {13, "6C:\\Quib\\libs\\unitgg01.FLT"},
        {18, "3C:\\Quib\\libs\\unitxd02.FLT"}, {24, "1C:\\Quib\\libs\\unitxd02.FLT"},
        {19, "7C:\\Quib\\libs\\unitgg02.FLT"}, {25, "5C:\\Quib\\libs\\unitgg02.FLT"},
        {2, "kept"},                           {1001, "kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        CTitleUnit unit(nullptr, 0, 0, 5, 0);
        std::memset(unit.m_effectFile, 'x', sizeof unit.m_effectFile);
        std::strcpy(unit.m_effectFile, "kept");
        unit.m_playMode = c.mode;
        EXPECT_TRUE(ApplyLightEffectFile(&unit));
        EXPECT_STREQ(unit.m_effectFile, c.want);
        // a saved unit keeps no bytes of an older, longer name behind the new one
        if (std::strcmp(c.want, "kept") != 0) {
            EXPECT_EQ(unit.m_effectFile[sizeof unit.m_effectFile - 1], '\0');
        }
    }
}

// Even directions run across the unit, odd ones down it; 0-3 reveal, 4-7 sweep.
TEST_F(LightEffectFileTest, TheDirectionOfEachPlayMode) {
    const struct {
        int mode, dir;
    } cases[] = {{6, 0}, {24, 1}, {12, 2}, {18, 3}, {7, 4}, {25, 5}, {13, 6}, {19, 7}, {1, -1}, {200, -1}, {-6, -1}};
    for (const auto& c : cases) EXPECT_EQ(LightEffectDir(c.mode), c.dir) << c.mode;
}

TEST_F(LightEffectFileTest, AFolderTooLongForTheStringIsRefused) {
    CTitleUnit unit(nullptr, 0, 0, 5, 0);
    unit.m_playMode = 6;
    // 1 + 109 + 1 + 17 = 128 characters and the NUL: one byte too many
    std::memset(g_programDir, 'd', 109);
    std::strcpy(unit.m_effectFile, "old");
    EXPECT_FALSE(ApplyLightEffectFile(&unit));
    EXPECT_STREQ(unit.m_effectFile, "old");
    // one shorter fits exactly
    g_programDir[108] = '\0';
    EXPECT_TRUE(ApplyLightEffectFile(&unit));
    EXPECT_EQ(std::strlen(unit.m_effectFile), 127u);
    // a folder that fills its whole field, without a NUL, is still read within it
    std::memset(g_programDir, 'd', sizeof(g_programDir));
    EXPECT_FALSE(ApplyLightEffectFile(&unit));
}

}  // namespace

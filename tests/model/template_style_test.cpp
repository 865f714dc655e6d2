// The current style that every newly made unit takes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "common/model_reset.h"
#include "model/shell_services.h"
#include "model/template_style.h"
#include "model/title_model.h"
#include "model/title_unit.h"

namespace {

class TemplateStyleTest : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetTitleModel();
        g_templateUnit = new CTitleUnit(nullptr, RECT{0, 0, 0, 0});
        g_templateUnit->m_fill[0].colour = 0xFF123456u;
        g_templateUnit->m_edgeWidth = 7;
        g_screenTable[0].wipeInLength = 150;
        unit = new CTitleUnit(nullptr, nullptr, 10, 10, 200, 60);
        g_unitTable[g_unitCount++] = unit;
    }
    void TearDown() override {
        cgtest::ResetTitleModel();
        g_karaokeSinger = 1;
    }
    CTitleUnit* unit = nullptr;
};

TEST_F(TemplateStyleTest, ANewUnitTakesTheStyleAndTheScreensLength) {
    ApplyTemplateStyle(0);
    EXPECT_EQ(g_templateUnit->m_effectFlags, 273u);
    EXPECT_EQ(unit->m_fill[0].colour, 0xFF123456u);
    EXPECT_EQ(unit->m_edgeWidth, 7);
    EXPECT_EQ(unit->m_effectLength, 150);
    EXPECT_EQ(unit->m_karaokeSinger, 0);

    // a style with an animation keeps the unit's own face layer and effect file
    unit->m_fill[0].colour = 0xFF000001u;
    unit->m_edgeWidth = 3;
    std::snprintf(unit->m_effectFile, sizeof unit->m_effectFile, "%s", "own.flt");
    std::snprintf(g_templateUnit->m_effectFile, sizeof g_templateUnit->m_effectFile, "%s", "Sky.FLS");
    ApplyTemplateStyle(0);
    EXPECT_EQ(unit->m_fill[0].colour, 0xFF000001u);
    EXPECT_STREQ(unit->m_effectFile, "own.flt");
    EXPECT_EQ(unit->m_edgeWidth, 3);
    EXPECT_EQ(unit->m_effectLength, 150);

    // an empty slot or no current style changes nothing
    ApplyTemplateStyle(1);
    ApplyTemplateStyle(-1);
    delete g_templateUnit;
    g_templateUnit = nullptr;
    ApplyTemplateStyle(0);
}

TEST_F(TemplateStyleTest, KaraokeUnitsTakeTheSingerAndTheSungLayers) {
    g_currentScreenKind = SK_KARAOKE;
    g_karaokeSinger = 2;
    ApplyTemplateStyle(0);
    EXPECT_EQ(g_templateUnit->m_karaokeSinger, 2);
    EXPECT_EQ(unit->m_karaokeSinger, 2);
    EXPECT_EQ(g_templateUnit->m_extraFill[0]->colour, 0xFF0000FFu);
    EXPECT_EQ(g_templateUnit->m_extraFill[1]->colour, 0xFFFFFFFFu);

    // a unit that is no text is sung by nobody and joins cue group 1
    auto* shape = new CTitleUnit(nullptr, 0, 0, 50, 50, 0);
    g_unitTable[g_unitCount++] = shape;
    ApplyTemplateStyle(1);
    EXPECT_EQ(g_templateUnit->m_karaokeSinger, 0);
    EXPECT_EQ(shape->m_tag, 1);
    EXPECT_EQ(g_templateUnit->m_tag, 1);
}

}  // namespace

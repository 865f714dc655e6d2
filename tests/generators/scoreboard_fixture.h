// A sports screen 0 over the simulated card, with text in the pinned faces, a current-style
// unit of the text tool's size and the source tree as the program folder (its
// images\game\pingpang.tga is the serve ball).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "generators/scoreboard_gen.h"
#include "generators/sport_match.h"
#include "model/hidden_units.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/gdi.h"
#include "platform/win/paths.h"
#include "playout/card_fixture.h"

namespace scoreboardtest {

inline std::filesystem::path SourceTree() {
    return std::filesystem::path(CG_TEST_DATA_DIR).parent_path().parent_path();
}

class ScoreboardTest : public cgtest::CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        g_glyphDC = CreateCompatibleDC(nullptr);
        SetBkMode(g_glyphDC, TRANSPARENT);
        std::strcpy(g_fontTemplate.faceChinese, "黑体");
        std::strcpy(g_fontTemplate.faceWestern, "Arial");
        g_fontTemplate.charsetChinese = 134;
        std::strcpy(g_programDir, WindowsNameForPath(SourceTree().string()).c_str());
        g_templateUnit = new CTitleUnit(nullptr, &g_fontTemplate, 0, 0, 100, 50);
        for (int s = 0; s < 3; ++s) SportsScreen(s);
        g_screenCount = 3;
        g_currentScreen = 0;
        g_currentScreenKind = SK_SPORTS;
        g_sportUnitBase = 0;
    }
    void TearDown() override {
        DeleteDC(g_glyphDC);
        g_glyphDC = nullptr;
        CardTest::TearDown();
    }
    static void SportsScreen(int s) {
        InitScreenRecord(&g_screenTable[s], SK_SPORTS);
        g_screenTable[s].kind = SK_SPORTS;
        g_screenTable[s].wipeInKind = SW_CUT;
        g_screenTable[s].wipeInLength = 25;
    }

    // The current screen's match, changed and stored back.
    static void Match(const std::function<void(SportMatchRecord&)>& change) {
        SportMatchRecord m = SportMatchOf(g_screenTable[g_currentScreen]);
        change(m);
        StoreSportMatch(g_screenTable[g_currentScreen], m);
    }
    static CTitleUnit* Field(int tag) {
        const int i = CScoreboardGen().FindFieldUnit(tag);
        return i >= 0 ? g_unitTable[i] : nullptr;
    }
    static std::string Text(int tag) {
        const CTitleUnit* unit = Field(tag);
        return unit ? unit->m_text : "<none>";
    }
    // The tags of the units on a screen index (shown s, hidden -100 - s), in table order.
    static std::vector<int> TagsAt(int screenIndex) {
        std::vector<int> tags;
        for (int i = 0; i < g_unitCount; ++i)
            if (g_unitTable[i] && g_unitTable[i]->m_screen == screenIndex) tags.push_back(g_unitTable[i]->m_tag);
        return tags;
    }
    // A text unit of the operator's (untagged, shown) on the current screen.
    static CTitleUnit* OperatorUnit(const char* text, int x, int y) {
        auto* unit = new CTitleUnit(nullptr, &g_fontTemplate, x, y, x + 120, y + 40);
        std::strcpy(unit->m_text, text);
        unit->m_originX = x;
        unit->m_originY = y;
        unit->m_screen = g_currentScreen;
        unit->Relayout();
        unit->Render(3);
        g_unitTable[g_unitCount++] = unit;
        return unit;
    }
};

}  // namespace scoreboardtest

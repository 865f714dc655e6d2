// The scoreboard of a sports screen: every one of its 30 field units rewritten from the match,
// laid out and rendered again, as a change of the whole match does.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "generators/scoreboard_gen.h"
#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/gdi.h"

namespace {

constexpr int kFieldTags[] = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1010, 1011, 1012,
                              1013, 1020, 1021, 1022, 1023, 1024, 1025, 1026, 1027, 1028,
                              1029, 1030, 1031, 1040, 1041, 1042, 1043, 1044, 1045, 1046};

void BM_ScoreboardUpdateAllFields(benchmark::State& state) {
    g_glyphDC = CreateCompatibleDC(nullptr);
    SetBkMode(g_glyphDC, TRANSPARENT);
    std::strcpy(g_fontTemplate.faceChinese, "黑体");
    std::strcpy(g_fontTemplate.faceWestern, "Arial");
    g_fontTemplate.charsetChinese = 134;
    g_templateUnit = new CTitleUnit(nullptr, &g_fontTemplate, 0, 0, 100, 50);
    InitScreenRecord(&g_screenTable[0], SK_SPORTS);
    g_screenTable[0].kind = SK_SPORTS;
    g_screenTable[0].wipeInLength = 25;
    g_screenCount = 1;
    g_currentScreen = 0;
    CScoreboardGen board;
    board.BuildUnits();
    for (auto _ : state) {
        for (int tag : kFieldTags) CScoreboardGen().UpdateField(tag);
        benchmark::DoNotOptimize(g_unitTable[0]->m_pieceCount);
    }
    // the home name's pieces show that the text was really rendered
    state.SetLabel("30 field units rewritten, laid out and rendered; home name in " +
                   std::to_string(g_unitTable[0]->m_pieceCount) + " pieces");
    for (int i = 0; i < g_unitCount; ++i) {
        delete g_unitTable[i];
        g_unitTable[i] = nullptr;
    }
    g_unitCount = 0;
    delete g_templateUnit;
    g_templateUnit = nullptr;
    DeleteDC(g_glyphDC);
    g_glyphDC = nullptr;
}
BENCHMARK(BM_ScoreboardUpdateAllFields)->Unit(benchmark::kMillisecond);

}  // namespace

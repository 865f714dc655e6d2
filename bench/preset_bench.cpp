// Building a unit's animation from its play mode: one preset of each family on a unit of 20
// pieces of 30 x 40 over 50 frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "model/title_unit.h"

namespace {

std::unique_ptr<CTitleUnit> TwentyPieces() {
    auto unit = std::make_unique<CTitleUnit>(nullptr, RECT{60, 200, 660, 240});
    unit->m_kind = UK_TEXT;
    for (int i = 0; i < 20; ++i) {
        unit->m_pieceImage[i] = new uint32_t[30 * 40];
        std::fill_n(unit->m_pieceImage[i], 30 * 40, 0xFF808080u);
        unit->m_pieceX[i] = 30 * i;
        unit->m_pieceY[i] = 0;
        unit->m_pieceWidth[i] = 30;
        unit->m_pieceHeight[i] = 40;
    }
    unit->m_pieceCount = 20;
    unit->m_effectLength = 50;
    unit->m_startFrame = 0;
    return unit;
}

// the argument is the play mode: 4 fly in (spline, whole unit), 8 fly through (straight, whole
// unit), 65 staggered fly-in, 93 swing, 88 per-piece path, 125 sliding rows, 140 rows popping in
void BM_BuildPresetAnimation(benchmark::State& state) {
    auto unit = TwentyPieces();
    unit->m_playMode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        unit->BuildAnimation(0, 0);
        benchmark::DoNotOptimize(unit->m_frameTable);
        unit->EndAnimation();
    }
}
BENCHMARK(BM_BuildPresetAnimation)
    ->Arg(4)->Arg(8)->Arg(65)->Arg(93)->Arg(88)->Arg(125)->Arg(140)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

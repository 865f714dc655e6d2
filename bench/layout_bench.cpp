// Layout and fill patterns of a text unit, and the shape rasteriser on a filled star.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "model/shell_services.h"
#include "model/title_unit.h"
#include "platform/win/gdi.h"
#include "render/glyph_renderer.h"
#include "render/random_source.h"

namespace {

// Twenty Chinese characters at the default 40 x 40 box, a per-character gradient face.
void BM_LayoutAndFillCjkText(benchmark::State& state) {
    g_glyphDC = CreateCompatibleDC(nullptr);
    g_randomSource.Seed(1);
    auto unit = std::make_unique<CTitleUnit>(nullptr, nullptr, 40, 40, 760, 90);
    std::strcpy(unit->m_text,
                "\xB9\xE3\xB2\xA5\xD7\xD6\xC4\xBB\xCF\xB5\xCD\xB3\xB2\xE2\xCA\xD4\xCE\xC4\xD7\xD6"
                "\xB2\xBC\xBE\xD6\xCC\xEE\xB3\xE4\xCD\xBC\xB0\xB8\xD0\xC2\xCE\xC5\xB1\xA8\xB5\xC0");
    unit->m_charWidth = 40;
    unit->m_charHeight = 40;
    FillLayer& face = unit->m_fill[0];
    face.fillKind = 1;
    face.option = 1;
    face.stopCount = 4;
    for (int i = 0; i < 4; ++i) face.gradientPositions[i] = i * 400;
    for (auto _ : state) {
        unit->Relayout();
        unit->ComputeCell();
        unit->BuildFillPatterns();
        benchmark::DoNotOptimize(unit->m_patterns[0].pixels);
        unit->FreeFillPatterns();
    }
    unit.reset();
    DeleteDC(g_glyphDC);
    g_glyphDC = nullptr;
}
BENCHMARK(BM_LayoutAndFillCjkText)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A 200 x 200 filled five-pointed star with face and edge.
void BM_DrawFilledStar(benchmark::State& state) {
    const int size = 200 + 2 * 12;
    std::vector<uint32_t> buffer(size * size);
    const int xs[1] = {112}, ys[1] = {112};
    for (auto _ : state) {
        uint32_t flags = 0x11;
        g_glyphRenderer.DrawShape(60, buffer.data(), size, size, 2, 2, flags, xs, ys, 100, 5, 0,
                                  50, 1, 0, 0);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_DrawFilledStar)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

// One character of a text unit as the unit renderer makes it: a 40-pixel Chinese glyph
// rasterised with an edge of 2, its shadow cast at (4, 4) and blurred at amount 5.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/win/windows.h"
#include "render/glyph_renderer.h"

namespace {

void BM_GlyphWithShadowAndBlur(benchmark::State& state) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontA(-40, 20, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0,
                             PROOF_QUALITY, 2, "宋体");
    HGDIOBJ old = SelectObject(dc, font);
    // the cell of a 40-pixel character with margins for the edge, the shadow and the blur
    const int w = 64, h = 64;
    std::vector<uint32_t> buffer(size_t(w) * h);
    const char* text = "赢";
    const UINT code = UINT(uint8_t(text[0])) << 8 | uint8_t(text[1]);
    GLYPHMETRICS metrics;
    for (auto _ : state) {
        g_glyphRenderer.DrawGlyph(code, dc, buffer.data(), w, h, 8, 8, 2, &metrics, 0x10111, 0);
        g_glyphRenderer.CastShadow(4, 4);
        g_glyphRenderer.BlurPlane(5, true);
        benchmark::DoNotOptimize(buffer.data());
    }
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
}
BENCHMARK(BM_GlyphWithShadowAndBlur)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

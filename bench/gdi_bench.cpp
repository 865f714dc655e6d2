// The glyph path of the text renderer: native outline and 65-level grey image of a 40-pixel
// Chinese glyph, each fetched as the rasteriser does (size query, then data).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/win/windows.h"

namespace {

const MAT2 kIdentity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};

void Fetch(HDC dc, UINT code, std::vector<unsigned char>& buffer) {
    GLYPHMETRICS gm;
    for (UINT format : {UINT(GGO_NATIVE), UINT(GGO_GRAY8_BITMAP)}) {
        DWORD size = GetGlyphOutlineA(dc, code, format, &gm, 0, nullptr, &kIdentity);
        if (size == GDI_ERROR) return;
        if (buffer.size() < size) buffer.resize(size);
        GetGlyphOutlineA(dc, code, format, &gm, size, buffer.data(), &kIdentity);
    }
    benchmark::DoNotOptimize(buffer.data());
}

// codes: one glyph over and over (range 0 = 1), or a new glyph every time (the first call
// of each character in a line of text)
void BM_GlyphOutlineCjk40(benchmark::State& state) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontA(-40, 20, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0,
                             PROOF_QUALITY, 2, "宋体");
    HGDIOBJ old = SelectObject(dc, font);
    std::vector<unsigned char> buffer;
    const UINT count = UINT(state.range(0));
    UINT i = 0;
    for (auto _ : state) {
        // GBK level-1 characters run from 0xB0A1, 94 to a row
        UINT n = i++ % count;
        Fetch(dc, (0xB0 + n / 94) << 8 | (0xA1 + n % 94), buffer);
    }
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
}
BENCHMARK(BM_GlyphOutlineCjk40)->Arg(1)->Arg(3000)->Repetitions(5)->ReportAggregatesOnly(true);

// The unit renderer's pattern: a new font for every pass over the same character.
void BM_GlyphOutlineCjk40NewFont(benchmark::State& state) {
    HDC dc = CreateCompatibleDC(nullptr);
    std::vector<unsigned char> buffer;
    for (auto _ : state) {
        HFONT font = CreateFontA(-40, 20, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0,
                                 PROOF_QUALITY, 2, "宋体");
        HGDIOBJ old = SelectObject(dc, font);
        Fetch(dc, 0xD3C0, buffer);
        SelectObject(dc, old);
        DeleteObject(font);
    }
    DeleteDC(dc);
}
BENCHMARK(BM_GlyphOutlineCjk40NewFont)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

// Unit rendering and animated unit output: the two per-unit costs of a played frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "render/frame_canvas.h"

namespace {

// Ten Chinese characters, 40 x 40, edge 2, shadow (4, 4), blur 5.
std::unique_ptr<CTitleUnit> ChineseUnit() {
    auto unit = std::make_unique<CTitleUnit>(nullptr, nullptr, 60, 200, 660, 260);
    // Two bytes for each character, 20 in all, written as escapes so that the encoding of the
    // source file does not change them.
    std::snprintf(unit->m_text, sizeof(unit->m_text), "%s",
                  "\xD6\xD0\xB9\xFA\xB5\xE7\xCA\xD3\xCC\xA8\xD0\xC2\xCE\xC5\xC1\xAA\xB2\xA5\xBD\xDA");
    unit->m_charWidth = 20;  // half a full-width character
    unit->m_charHeight = 40;
    unit->m_edgeWidth = 2;
    unit->m_shadowX = unit->m_shadowY = 4;
    unit->m_blurAmount = 5;
    unit->m_effectFlags = 0x10111;  // face, edge, shadow and blur
    unit->m_originX = 60;
    unit->m_originY = 200;
    // Called after the fields are filled in, so that the layout is made from the final text, sizes
    // and origin.
    unit->Relayout();
    return unit;
}

void BM_RenderChineseUnit(benchmark::State& state) {
    auto unit = ChineseUnit();
    for (auto _ : state) {
        unit->Render(3);
        // The image of the last of the ten pieces.
        benchmark::DoNotOptimize(unit->m_pieceImage[9]);
    }
    state.counters["pieces"] = unit->m_pieceCount;
}
BENCHMARK(BM_RenderChineseUnit)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// Ten pieces flying in along their key frames, drawn into the 720 x 576 frame canvas.
void BM_DrawFrameKeyFramed(benchmark::State& state) {
    auto unit = ChineseUnit();
    unit->Render(3);
    // DrawFrame is given no canvas, so the global one has to exist before the first call. It is
    // deleted and cleared at the end, and each repetition makes its own.
    g_frameCanvas = new CFrameCanvas(720, 576, nullptr, nullptr);
    const int frames = 50;
    unit->m_effectLength = frames;
    unit->m_startFrame = 0;
    unit->m_anim.pieceCount = unit->m_pieceCount;
    unit->m_anim.framesPerPiece = frames;
    unit->m_anim.trackMode = 0;
    // One run of 50 records for each piece, one after the other: with ten pieces that is 500
    // records, and piece 3 starts at record 150.
    unit->m_frameTable = new KeyFrameRecord[unit->m_pieceCount * frames];
    for (int p = 0; p < unit->m_pieceCount; ++p) {
        unit->m_pieceStartFrame[p] = 0;
        KeyFrameRecord keys[2];
        unit->InitKeyFrame(&keys[0]);
        // Both keys start out equal, so only the fields changed below move during the flight.
        keys[1] = keys[0];
        // The start is transparent, at half size and near the left edge: x is -50 for piece 0 and
        // 130 for piece 9.
        keys[0].x = static_cast<int16_t>(-50 + 20 * p);
        keys[0].alpha = 0;
        keys[0].scaleX = keys[0].scaleY = 0.5f;
        // The end is the middle of the piece's own place in the layout, hence the half width, so x
        // in a key frame is a centre and not a left edge.
        keys[1].x = static_cast<int16_t>(unit->m_rect.left + unit->m_pieceX[p] +
                                         unit->m_pieceWidth[p] / 2);
        unit->InterpolateKeyFrames(keys, 2, unit->m_frameTable + p * frames, frames);
    }
    int frame = 0;
    for (auto _ : state) {
        unit->DrawFrame(frame, 0);
        // Goes from 49 back to 0, which keeps the frame inside the run of 50 records however many
        // iterations are made.
        frame = (frame + 1) % frames;
        benchmark::DoNotOptimize(g_frameCanvas->m_plane0);
    }
    unit->EndAnimation();
    delete g_frameCanvas;
    g_frameCanvas = nullptr;
}
BENCHMARK(BM_DrawFrameKeyFramed)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

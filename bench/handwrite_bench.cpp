// The handwriting editor: one mouse move of drawing with the widest pen (the segment stamped
// into both planes and presented in the dialog), and storing a full set of strokes in a unit.
#include <benchmark/benchmark.h>

#include <memory>

#include "model/shell_services.h"
#include "model/title_unit.h"
#include "platform/win/user.h"
#include "render/frame_canvas.h"
#include "resources/handwrite_ids.h"
#include "shell/handwrite_dlg.h"

namespace {

struct Canvas {
    Canvas() {
        previous = g_frameCanvas;
        g_frameCanvas = new CFrameCanvas(720, 576, nullptr, nullptr);
    }
    ~Canvas() {
        delete g_frameCanvas;
        g_frameCanvas = previous;
    }
    CFrameCanvas* previous;
};

void BM_HandwriteMoveWith80PixelPen(benchmark::State& state) {
    Canvas canvas;
    CTitleUnit unit(nullptr, 100, 100, 400, 300, 0);
    CHandwriteDlg dialog(nullptr, &unit);
    if (!dialog.Create(IDD_HANDWRITE, nullptr)) {
        state.SkipWithError("the dialog was not made");
        return;
    }
    dialog.ShowWindow(SW_SHOW);
    dialog.m_penWidth = 80;
    dialog.BuildBrush();
    int x = 100;
    for (auto _ : state) {
        // a move of four pixels, as a drag gives them
        dialog.DrawSegment(x, 300, x + 4, 302, 2);
        x = x + 4 > 600 ? 100 : x + 4;
    }
    dialog.DestroyWindow();
}
BENCHMARK(BM_HandwriteMoveWith80PixelPen)->Unit(benchmark::kMillisecond);

void BM_StoreStrokesOf100StrokesAnd300000Points(benchmark::State& state) {
    CTitleUnit unit(nullptr, 100, 100, 400, 300, 0);
    auto dialog = std::make_unique<CHandwriteDlg>(nullptr, &unit);
    dialog->m_strokeCount = CHandwriteDlg::kMaxStrokes;
    for (int k = 0; k < CHandwriteDlg::kMaxStrokes; ++k) {
        dialog->m_strokePoints[k] = 3000;
        dialog->m_strokeSpeed[k] = 1 + k % 9;
        dialog->m_strokeWidth[k] = 1 + k % 80;
    }
    dialog->m_totalPoints = CHandwriteDlg::kMaxPoints;
    dialog->m_x.resize(CHandwriteDlg::kMaxPoints);
    dialog->m_y.resize(CHandwriteDlg::kMaxPoints);
    for (int i = 0; i < CHandwriteDlg::kMaxPoints; ++i) dialog->m_x[i] = 100 + i % 600, dialog->m_y[i] = 100 + i % 400;
    for (auto _ : state) dialog->StoreStrokes();
    if (unit.m_handwritingPointCount != CHandwriteDlg::kMaxPoints) state.SkipWithError("not stored");
}
BENCHMARK(BM_StoreStrokesOf100StrokesAnd300000Points)->Unit(benchmark::kMillisecond);

}  // namespace

// The window layer: a dialog of 40 controls made, laid out and painted on the null display,
// and posted messages pumped through the queue.
#include <benchmark/benchmark.h>

#include "platform/win/windows.h"

namespace {

void BM_Dialog40ControlsCreateLayoutPaint(benchmark::State& state) {
    for (auto _ : state) {
        HWND d = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(500), nullptr, nullptr, 0);
        if (!d) {
            state.SkipWithError("the dialog template is missing");
            break;
        }
        ShowWindow(d, SW_SHOW);
        UpdateWindow(d);
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        int controls = 0;
        for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++controls;
        state.counters["controls"] = controls;
        DestroyWindow(d);
    }
}
BENCHMARK(BM_Dialog40ControlsCreateLayoutPaint)->Unit(benchmark::kMillisecond);

LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    static long long sum = 0;
    if (message == WM_USER) {
        sum += LONG_PTR(wParam);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void BM_Post100000MessagesPump(benchmark::State& state) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = CountingProc;
    wc.lpszClassName = "BenchCounter";
    RegisterClassA(&wc);
    HWND w = CreateWindowExA(0, "BenchCounter", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i) PostMessageA(w, WM_USER, WPARAM(i), 0);
        MSG m;
        int n = 0;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
            ++n;
        }
        benchmark::DoNotOptimize(n);
    }
    DestroyWindow(w);
}
BENCHMARK(BM_Post100000MessagesPump)->Unit(benchmark::kMillisecond);

}  // namespace

// The title window on the null display: its full redraw, which every editor calls after a
// change, one mouse-move step of a unit drag, a character typed into the in-place box, one
// mouse move of the drawing tools' feedback and a finished shape, a key-frame box dragged on a
// long path, and a DXF drawing imported.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/settings_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/paths.h"
#include "platform/win/user.h"
#include "shell/inplace_edit.h"
#include "shell/shell_globals.h"
#include "shell/title_wnd.h"

namespace {

// A title window in a 1024 x 768 frame over a gradient background with 200 rendered text
// units in a 20 x 10 grid; everything goes again at the end.
class BenchTitle {
public:
    BenchTitle() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "BenchTitleFrame";
        RegisterClassA(&wc);
        frame = CreateWindowExA(0, "BenchTitleFrame", "frame", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                                nullptr, nullptr, nullptr);
        title = new CTitleWnd;
        made = title->Create(nullptr, "", WS_CHILD | WS_VISIBLE, RECT{80, 30, 800, 606}, CWnd::FromHandle(frame),
                             CTitleWnd::kControlId);
        if (!made) return;
        FillLayer& background = g_screenTable[0].background;
        background.fillKind = 1;
        background.stopCount = 2;
        background.gradientColours[0] = 0xFF000040u;
        background.gradientColours[1] = 0xFF4080C0u;
        background.gradientShape = 1;
        background.gradientParam1 = 1;
        background.alphaValue = 255;
        std::snprintf(g_fontTemplate.faceChinese, sizeof g_fontTemplate.faceChinese, "%s", "\xCB\xCE\xCC\xE5");
        std::snprintf(g_fontTemplate.faceWestern, sizeof g_fontTemplate.faceWestern, "%s", "Arial");
        g_fontTemplate.charsetChinese = 134;
        for (int i = 0; i < 200; ++i) {
            const int x = 8 + (i % 10) * 70, y = 10 + (i / 10) * 28;
            auto* unit = new CTitleUnit(title, &g_fontTemplate, x, y, x + 64, y + 24);
            std::snprintf(unit->m_text, sizeof unit->m_text, "\xD7\xD6%03d", i);  // 字 and a number
            unit->Relayout();
            unit->Render(3);
            g_unitTable[g_unitCount++] = unit;
        }
        title->Redraw(0);
    }
    ~BenchTitle() {
        g_selectedUnit = -1;
        for (int i = 0; i < g_unitCount; ++i) {
            delete g_unitTable[i];
            g_unitTable[i] = nullptr;
        }
        g_unitCount = 0;
        delete title;
        DestroyWindow(frame);
        UnregisterClassA("BenchTitleFrame", nullptr);
    }
    int Pieces() const {
        int pieces = 0;
        for (int i = 0; i < g_unitCount; ++i) pieces += g_unitTable[i]->m_pieceCount;
        return pieces;
    }

    HWND frame = nullptr;
    CTitleWnd* title = nullptr;
    bool made = false;
};

void BM_TitleWndRedraw200TextUnits(benchmark::State& state) {
    BenchTitle bench;
    if (!bench.made) {
        state.SkipWithError("the title window was not made");
        return;
    }
    for (auto _ : state) bench.title->Redraw(0);
    state.counters["units"] = g_unitCount;
    state.counters["pieces"] = bench.Pieces();
}
BENCHMARK(BM_TitleWndRedraw200TextUnits)->Unit(benchmark::kMillisecond);

// One mouse move of a unit dragged by its middle among 200 units: the coordinates shown, the
// unit moved and the light redraw of the window.
void BM_TitleWndDragStep200Units(benchmark::State& state) {
    BenchTitle bench;
    if (!bench.made) {
        state.SkipWithError("the title window was not made");
        return;
    }
    g_currentTool = 0;
    g_toolSubMode = 0;
    g_settings.dragColouring = 0;
    const RECT r = g_unitTable[55]->m_rect;
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    bench.title->SelectUnit(55);
    const HWND hwnd = bench.title->m_hWnd;
    SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    int step = 0;
    for (auto _ : state) {
        ++step;
        SendMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + (step & 1 ? 3 : 0), y + (step & 1 ? 2 : 0)));
    }
    SendMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    state.counters["units"] = g_unitCount;
}
BENCHMARK(BM_TitleWndDragStep200Units)->Unit(benchmark::kMillisecond);

// One character typed into the in-place box, which fits its width to the text at each change.
void BM_InplaceEditTypeCharacter(benchmark::State& state) {
    BenchTitle bench;
    if (!bench.made) {
        state.SkipWithError("the title window was not made");
        return;
    }
    CTitleUnit* unit = g_unitTable[0];
    unit->BeginTextEdit(0, 64 + 1);
    if (!g_inplaceEdit) {
        state.SkipWithError("the box did not open");
        return;
    }
    const HWND box = g_inplaceEdit->m_hWnd;
    int typed = 0;
    for (auto _ : state) {
        if (++typed % 64 == 0) {
            state.PauseTiming();
            SetWindowTextA(box, "");
            state.ResumeTiming();
        }
        SendMessageA(box, WM_CHAR, 'a', 1);
    }
    CInplaceEdit* open = g_inplaceEdit;
    g_inplaceEdit = nullptr;
    open->Close();
}
BENCHMARK(BM_InplaceEditTypeCharacter)->Unit(benchmark::kMicrosecond);

// ---- the drawing tools ----

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

// One mouse move while a 64-pointed star is dragged out: its outline taken off and drawn again.
void BM_StarFeedbackMove64Points(benchmark::State& state) {
    BenchTitle bench;
    if (!bench.made) {
        state.SkipWithError("the title window was not made");
        return;
    }
    g_currentTool = 7;
    g_toolSubMode = 0;
    g_starVertexCount = 64;
    const HWND hwnd = bench.title->m_hWnd;
    SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(360, 288));
    int step = 0;
    for (auto _ : state) {
        ++step;
        SendMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, step & 1 ? At(600, 300) : At(590, 420));
    }
    bench.title->SendMessage(WM_CAPTURECHANGED, 0, 0);  // the gesture goes without a unit
    g_starVertexCount = 5;
}
BENCHMARK(BM_StarFeedbackMove64Points)->Unit(benchmark::kMillisecond);

// One mouse move with 3,000 points held by the line tool: the rubber segment follows.
void BM_PolylineFeedbackMove3000Points(benchmark::State& state) {
    BenchTitle bench;
    if (!bench.made) {
        state.SkipWithError("the title window was not made");
        return;
    }
    g_currentTool = 3;
    g_toolSubMode = 0;
    const HWND hwnd = bench.title->m_hWnd;
    SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    for (int i = 1; i < 3000; ++i) SendMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, At(10 + i % 700, 10 + i / 6));
    SendMessageA(hwnd, WM_LBUTTONUP, 0, At(10, 510));
    int step = 0;
    for (auto _ : state) {
        ++step;
        SendMessageA(hwnd, WM_MOUSEMOVE, 0, step & 1 ? At(400, 300) : At(420, 330));
    }
    bench.title->SendMessage(WM_CAPTURECHANGED, 0, 0);
}
BENCHMARK(BM_PolylineFeedbackMove3000Points)->Unit(benchmark::kMillisecond);

// One mouse move of a point of a 3,000-point line unit being edited.
void BM_PolylinePointEditMove3000Points(benchmark::State& state) {
    BenchTitle bench;
    if (!bench.made) {
        state.SkipWithError("the title window was not made");
        return;
    }
    static POINT points[3000];
    for (int i = 0; i < 3000; ++i) points[i] = POINT{10 + i % 700, 300 + (i / 700) * 40 + (i % 2) * 9};
    auto* line = new CTitleUnit(bench.title, points, 3000, 0);
    line->Render(3);
    g_unitTable[g_unitCount++] = line;
    bench.title->Redraw(0);
    g_currentTool = 3;
    g_toolSubMode = 5;
    const HWND hwnd = bench.title->m_hWnd;
    const POINT grab = points[1500];
    SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(grab.x, grab.y));  // the unit's points show
    SendMessageA(hwnd, WM_LBUTTONUP, 0, At(grab.x, grab.y));
    SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(grab.x, grab.y));  // one of them is taken
    int step = 0;
    for (auto _ : state) {
        ++step;
        SendMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, step & 1 ? At(grab.x + 5, grab.y - 30) : At(grab.x, grab.y - 40));
    }
    SendMessageA(hwnd, WM_LBUTTONUP, 0, At(grab.x, grab.y));
    bench.title->SendMessage(WM_CAPTURECHANGED, 0, 0);
}
BENCHMARK(BM_PolylinePointEditMove3000Points)->Unit(benchmark::kMillisecond);

// A rectangle finished among 200 units: the unit made in the current style, rendered, and
// the window redrawn. The unit goes again outside the timing.
void BM_FinishRectangle200Units(benchmark::State& state) {
    BenchTitle bench;
    if (!bench.made) {
        state.SkipWithError("the title window was not made");
        return;
    }
    g_currentTool = 4;
    g_toolSubMode = 0;
    const HWND hwnd = bench.title->m_hWnd;
    for (auto _ : state) {
        state.PauseTiming();
        SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(200, 150));
        SendMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, At(420, 330));
        state.ResumeTiming();
        SendMessageA(hwnd, WM_LBUTTONUP, 0, At(420, 330));
        state.PauseTiming();
        if (g_unitCount != 201) {
            state.SkipWithError("no unit was made");
            break;
        }
        delete g_unitTable[--g_unitCount];
        g_unitTable[g_unitCount] = nullptr;
        state.ResumeTiming();
    }
    state.counters["units"] = g_unitCount;
}
BENCHMARK(BM_FinishRectangle200Units)->Unit(benchmark::kMillisecond);

// One mouse move while the box of a key frame is dragged on a path of 3,000 positions: the box
// and the path taken off, the path built again and both drawn.
void BM_KeyFrameBoxDrag3000Positions(benchmark::State& state) {
    BenchTitle bench;
    if (!bench.made) {
        state.SkipWithError("the title window was not made");
        return;
    }
    CTitleUnit* unit = g_unitTable[0];
    unit->m_effectLength = 3000;
    unit->m_keyFrameCount = 4;
    const int xs[] = {60, 300, 600, 400}, ys[] = {60, 500, 100, 300};
    for (int i = 0; i < 4; ++i) {
        unit->InitKeyFrame(&unit->m_keyFrames[i]);
        unit->m_keyFrames[i].x = int16_t(xs[i]);
        unit->m_keyFrames[i].y = int16_t(ys[i]);
        unit->m_keyFrames[i].scaleX = unit->m_keyFrames[i].scaleY = 1.0f;
    }
    g_currentTool = 8;
    bench.title->SelectUnit(0);
    const HWND hwnd = bench.title->m_hWnd;
    SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(402, 302));  // inside the last key frame's box
    int step = 0;
    for (auto _ : state) {
        ++step;
        SendMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, step & 1 ? At(410, 306) : At(402, 302));
    }
    state.counters["path"] = bench.title->KeyFramePathCount();
    bench.title->DeselectUnit();
    g_currentTool = 0;
}
BENCHMARK(BM_KeyFrameBoxDrag3000Positions)->Unit(benchmark::kMillisecond);

// A DXF drawing of 1,000 polylines of 50 vertices imported into the title window.
void BM_ImportDxf1000Polylines(benchmark::State& state) {
    BenchTitle bench;
    if (!bench.made) {
        state.SkipWithError("the title window was not made");
        return;
    }
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "cg_bench_drawing.dxf";
    {
        std::ofstream out(path, std::ios::binary);
        out << "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
        for (int p = 0; p < 1000; ++p) {
            out << "0\r\nPOLYLINE\r\n8\r\n0\r\n66\r\n1\r\n";
            for (int v = 0; v < 50; ++v)
                out << "0\r\nVERTEX\r\n8\r\n0\r\n10\r\n" << (p % 40) * 17 + v << ".5\r\n20\r\n"
                    << (p / 40) * 18 + (v % 7) * 2 << ".25\r\n";
            out << "0\r\nSEQEND\r\n";
        }
        out << "0\r\nENDSEC\r\n0\r\nEOF\r\n";
    }
    const std::string name = WindowsNameForPath(path.string());
    const int before = g_unitCount;
    for (auto _ : state) {
        if (bench.title->ImportDxf(name.c_str()) != 1000) {
            state.SkipWithError("the drawing did not import");
            break;
        }
        state.PauseTiming();
        for (int i = before; i < g_unitCount; ++i) {
            delete g_unitTable[i];
            g_unitTable[i] = nullptr;
        }
        g_unitCount = before;
        state.ResumeTiming();
    }
    std::error_code ec;
    std::filesystem::remove(path, ec);
}
BENCHMARK(BM_ImportDxf1000Polylines)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

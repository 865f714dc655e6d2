// Library drops in the running editor on the null display: a colour released on a group of 100
// units (the records, the renders, one redraw), 200 lyric lines made into units, and one move
// of the drag image. The frame's filter gets the mouse messages as its loop would hand them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/launch.h"
#include "bench/monotonic_seconds.h"
#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/user.h"
#include "resources/main_frame_ids.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/title_wnd.h"

namespace {

// Runs the body inside a live editor: LaunchEditor blocks in its own loop, and the idle handler
// starts the body once the main frame is up. WM_CLOSE is posted, not sent, so the handler returns
// before the frame starts to close. Later idle calls only look for the save question.
void InEditor(benchmark::State& state, const std::function<void()>& body) {
    bool ran = false;
    cgtest::SetIdleHandler([&] {
        // the drops changed the project: closing asks whether to save it, and the answer is No
        if (HWND question = ran ? ::FindWindowA(nullptr, "\xCF\xB5\xCD\xB3\xCD\xCB\xB3\xF6") : nullptr) {  // 系统退出
            cgtest::Click(::GetDlgItem(question, IDNO), 6, 6);
            return;
        }
        // Idle calls that come before the frame is visible and unminimised leave ran false, so the
        // next one tries again.
        if (ran || !g_mainFrame || !::IsWindowVisible(g_mainFrame->m_hWnd) || ::IsIconic(g_mainFrame->m_hWnd)) return;
        // Set before the body, so that an idle call made while the body pumps messages cannot
        // start it twice.
        ran = true;
        body();
        ::PostMessageA(g_mainFrame->m_hWnd, WM_CLOSE, 0, 0);
    });
    const int result = LaunchEditor(0, nullptr, 0, kHostIdentity, 0, 0);
    // The handler refers to locals of this function, so it must be gone before they are.
    cgtest::SetIdleHandler(nullptr);
    if (result != 1 || !ran) state.SkipWithError("the editor did not run");
}

// A mouse message as the frame's filter receives it during a drag: to the frame, which holds
// the mouse, at a point of the title window.
MSG MouseAt(UINT message, int titleX, int titleY) {
    POINT p{titleX, titleY};
    ::ClientToScreen(g_titleWnd->m_hWnd, &p);
    ::ScreenToClient(g_mainFrame->m_hWnd, &p);
    // The point goes from title window to screen to frame coordinates, since lParam is read
    // relative to the window named in the message.
    return MSG{g_mainFrame->m_hWnd, message, 0, MAKELPARAM(p.x, p.y), 0, POINT{0, 0}};
}

// Times only the button release that drops a colour on the group; building the units and starting
// each drag stay outside the clock.
void BM_ColourOnAGroupOf100Units(benchmark::State& state) {
    InEditor(state, [&] {
        for (int i = 0; i < 100; ++i) {
            // A 10 by 10 grid: unit 57 gets x = 8 + 7 * 70 = 498 and y = 10 + 5 * 50 = 260.
            const int x = 8 + (i % 10) * 70, y = 10 + (i / 10) * 50;
            auto* unit = new CTitleUnit(g_titleWnd, &g_fontTemplate, x, y, x + 64, y + 40);
            std::snprintf(unit->m_text, sizeof unit->m_text, "%02d", i);
            unit->Relayout();
            unit->Render(3);
            unit->m_grouped = 1;
            g_unitTable[g_unitCount++] = unit;
        }
        // The slot's old unit is deleted before its pointer is overwritten, or it would leak; a
        // null slot is harmless here.
        delete g_unitTable[kGroupUnitSlot];
        g_unitTable[kGroupUnitSlot] = new CTitleUnit(g_titleWnd, 0, 0, 719, 575, 9);
        g_titleWnd->SelectUnit(kGroupUnitSlot);
        HWND frame = g_mainFrame->m_hWnd;
        uint32_t colour = 0xFF102030u;
        for (auto _ : state) {
            // A new colour each pass, so the check below cannot be satisfied by what an earlier
            // drop left behind.
            g_templateUnit->m_fill[0].colour = ++colour;
            ::SendMessageA(frame, WM_BEGIN_LIBRARY_DRAG, CMainFrame::DRAG_COLOR, 0);
            // (40, 30) lies inside the first grid unit, which spans 8 to 72 across and 10 to 50
            // down.
            MSG up = MouseAt(WM_LBUTTONUP, 40, 30);
            const double start = MonotonicSeconds();
            g_mainFrame->PreTranslateMessage(&up);
            state.SetIterationTime(MonotonicSeconds() - start);
            if (g_unitTable[50]->m_fill[0].colour != colour) {
                state.SkipWithError("the group did not take the colour");
                // SkipWithError does not leave a range-for loop by itself.
                break;
            }
        }
    });
}
BENCHMARK(BM_ColourOnAGroupOf100Units)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_200LyricLinesMadeIntoUnits(benchmark::State& state) {
    InEditor(state, [&] {
        g_screenTable[g_currentScreen].kind = SK_LYRICS;
        g_currentScreenKind = SK_LYRICS;
        g_screenTable[g_currentScreen].linesPerPage = 2;
        std::string text;
        for (int i = 0; i < 200; ++i) text += "\xB3\xAA\xB4\xCA line " + std::to_string(i) + "\r\n";  // 唱词
        for (auto _ : state) {
            // LyricsTextToUnits takes a writable pointer, so each pass gets its own
            // null-terminated copy, made before the clock starts.
            std::vector<char> buffer(text.begin(), text.end());
            buffer.push_back(0);
            const double start = MonotonicSeconds();
            g_mainFrame->LyricsTextToUnits(buffer.data());
            state.SetIterationTime(MonotonicSeconds() - start);
            // The count must be exactly 200 on each pass, which is why the conversion is undone,
            // untimed, before the next one.
            if (g_unitCount != 200) {
                state.SkipWithError("the lines did not become 200 units");
                break;
            }
            ::SendMessageA(g_mainFrame->m_hWnd, WM_COMMAND, ID_EDIT_UNDO, 0);
        }
    });
}
BENCHMARK(BM_200LyricLinesMadeIntoUnits)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DragImageMove(benchmark::State& state) {
    InEditor(state, [&] {
        ::SendMessageA(g_mainFrame->m_hWnd, WM_BEGIN_LIBRARY_DRAG, CMainFrame::DRAG_COLOR, 0);
        // One move goes ahead of the loop, so that work done only on the first move stays out of
        // the figures.
        MSG first = MouseAt(WM_MOUSEMOVE, 100, 100);
        g_mainFrame->PreTranslateMessage(&first);
        int x = 100;
        for (auto _ : state) {
            // x climbs by 3 from 100 to 601 and then returns to 100, so each timed move lands on a
            // new position.
            x = x >= 600 ? 100 : x + 3;
            MSG move = MouseAt(WM_MOUSEMOVE, x, 200);
            const double start = MonotonicSeconds();
            g_mainFrame->PreTranslateMessage(&move);
            state.SetIterationTime(MonotonicSeconds() - start);
        }
        if (g_mainFrame->DragState() != 2) state.SkipWithError("the drag image was not shown");
        // Escape goes through the same filter while the drag is still on, after its state has been
        // checked and before InEditor closes the frame.
        MSG escape{g_mainFrame->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, POINT{0, 0}};
        g_mainFrame->PreTranslateMessage(&escape);
    });
}
BENCHMARK(BM_DragImageMove)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

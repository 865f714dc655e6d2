// A large project in the running editor, on the null display: opening it through File Open
// until the title window's first full redraw is done, and saving it with File Save. The
// project has 300 screens of 10 text units each.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <string>

#include "app/launch.h"
#include "model/title_files.h"
#include "model/title_model.h"
#include "model/shell_services.h"
#include "model/title_unit.h"
#include "platform/win/commdlg.h"
#include "platform/win/kernel.h"
#include "platform/win/paths.h"
#include "platform/win/user.h"
#include "resources/main_frame_ids.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/title_wnd.h"

namespace {

constexpr int kScreens = 300;
constexpr int kUnitsPerScreen = 10;
constexpr char kLeaf[] = "bench project.lst";

double Seconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

bool FrameShown() {
    return g_mainFrame && ::IsWindowVisible(g_mainFrame->m_hWnd) && !::IsIconic(g_mainFrame->m_hWnd);
}

void Command(UINT id) { ::SendMessageA(g_mainFrame->m_hWnd, WM_COMMAND, id, 0); }

// The project, made in the running editor and written by its own writer.
bool MakeProject(const std::string& name) {
    for (int s = 0; s < kScreens; ++s) {
        InitScreenRecord(&g_screenTable[s], 0);
        for (int i = 0; i < kUnitsPerScreen; ++i) {
            const int y = 40 + i * 48;
            auto* unit = new CTitleUnit(g_titleWnd, &g_fontTemplate, 60, y, 660, y + 40);
            std::snprintf(unit->m_text, sizeof unit->m_text, "\xB5\xDA%d\xC6\xC1 Line %d", s + 1, i + 1);  // 第 N 屏
            unit->m_screen = s;
            unit->Relayout();
            g_unitTable[g_unitCount++] = unit;
        }
    }
    ComputeScreenCount();
    return SaveProject(name.c_str());
}

// Runs the steps inside the editor once its frame is shown, then closes it.
void InEditor(benchmark::State& state, void (*steps)(benchmark::State&, const std::string&)) {
    char folder[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof folder, folder);
    const std::string name = std::string(folder) + "\\" + kLeaf;
    bool ran = false;
    cgtest::SetIdleHandler([&] {
        if (ran || !FrameShown()) return;
        ran = true;
        if (!MakeProject(name)) {
            state.SkipWithError("the project could not be written");
        } else {
            steps(state, name);
        }
        ::PostMessageA(g_mainFrame->m_hWnd, WM_CLOSE, 0, 0);
    });
    if (LaunchEditor(0, nullptr, 0, kHostIdentity, 0, 0) != 1 || !ran) state.SkipWithError("the editor did not run");
    cgtest::SetIdleHandler(nullptr);
    DeleteFileA(name.c_str());
}

void OpenSteps(benchmark::State& state, const std::string& name) {
    for (auto _ : state) {
        cgtest::QueueMessageBoxAnswer(IDNO);  // the project made in place is not saved
        Command(ID_FILE_NEW);
        cgtest::QueueFileDialogAnswer({kLeaf});  // in the current folder
        const double start = Seconds();
        Command(ID_FILE_OPEN);
        state.SetIterationTime(Seconds() - start);
        if (g_unitCount != kScreens * kUnitsPerScreen) {
            state.SkipWithError("the project was not opened");
            break;
        }
    }
}

void SaveSteps(benchmark::State& state, const std::string& name) {
    cgtest::QueueMessageBoxAnswer(IDNO);
    Command(ID_FILE_NEW);
    cgtest::QueueFileDialogAnswer({kLeaf});  // in the current folder
    Command(ID_FILE_OPEN);
    for (auto _ : state) {
        const double start = Seconds();
        Command(ID_FILE_SAVE);
        state.SetIterationTime(Seconds() - start);
        if (g_mainFrame->ChangeCount() != 0 || name != g_mainFrame->ProjectFileName()) {
            state.SkipWithError("the project was not saved");
            break;
        }
    }
}

void BM_OpenProjectToFirstRedraw(benchmark::State& state) { InEditor(state, OpenSteps); }
BENCHMARK(BM_OpenProjectToFirstRedraw)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SaveProject(benchmark::State& state) { InEditor(state, SaveSteps); }
BENCHMARK(BM_SaveProject)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

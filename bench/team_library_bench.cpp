// The team library at its largest: 100 teams and 2,000 players written and read back.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "generators/team_library.h"
#include "model/title_model.h"

namespace {

void BM_TeamLibraryFullWriteRead(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The process id in the name keeps two benchmark processes running at once out of each other's
    // folder.
    const fs::path folder = fs::temp_directory_path() / ("cg_team_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder / "libs");
    std::snprintf(g_programDir, sizeof g_programDir, "%s", folder.string().c_str());
    std::vector<TeamRecord> teams(kMaxTeams);
    std::vector<PlayerRecord> players(kMaxPlayers);
    for (int i = 0; i < kMaxPlayers; ++i) {
        // Players are dealt to the teams in turn: with 100 teams, player 205 gets kTeamIdBase + 5,
        // and 2,000 players make 20 for each team.
        players[size_t(i)].teamId = kTeamIdBase + i % kMaxTeams;
        std::snprintf(players[size_t(i)].name, sizeof players[size_t(i)].name, "队员%d", i);
    }
    // The read buffers have full capacity and are allocated once, outside the timed loop.
    std::vector<TeamRecord> teamsBack(kMaxTeams);
    std::vector<PlayerRecord> playersBack(kMaxPlayers);
    for (auto _ : state) {
        WriteTeamLibrary(teams.data(), kMaxTeams, players.data(), kMaxPlayers);
        // Both counts start from zero on every pass, so none carries over from the previous read.
        int T = 0, P = 0;
        benchmark::DoNotOptimize(ReadTeamLibrary(teamsBack.data(), &T, playersBack.data(), &P));
    }
    fs::remove_all(folder);
    state.SetLabel("100 teams, 2,000 players, written whole and read");
}
BENCHMARK(BM_TeamLibraryFullWriteRead)->Unit(benchmark::kMillisecond);

}  // namespace

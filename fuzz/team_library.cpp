// Team libraries from outside: a library the reader accepts fits the editor's tables, and one
// it refuses leaves the counts alone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/title_file_sandbox.h"
#include "generators/team_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TitleFileSandbox sandbox("sportteam.lib");
    const char* path = sandbox.Write(data, size);
    static std::vector<TeamRecord> teams(kMaxTeams);
    static std::vector<PlayerRecord> players(kMaxPlayers);
    int T = -1, P = -1;
    if (ReadTeamLibraryFile(path, teams.data(), &T, players.data(), &P)) {
        if (T < 0 || T > kMaxTeams || P < 0 || P > kMaxPlayers) std::abort();
        for (int i = 0; i < P; ++i) FormatWeight(players[size_t(i)].weight);
    } else if (T != -1 || P != -1) {
        std::abort();
    }
    return 0;
}

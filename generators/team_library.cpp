/*
 * Reads and writes the team library file: a header with magic, text and two counts, then the team
 * records, then the player records, all as raw memory images. Reading checks the header, the
 * counts and the file length before it loads anything, and fills the caller's tables only when
 * every record has arrived. Writing builds the same layout in one buffer and hands it over in a
 * single call. Changing a record's layout therefore changes the file format.
 */
#include "generators/team_library.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "model/title_model.h"
#include "model/whole_file.h"
#include "platform/afx/file.h"

const char kTeamLibText[] = "KMX SportTeamLib";

std::string TeamLibraryPath() {
    char path[300];
    std::snprintf(path, sizeof path, "%s\\libs\\sportteam.lib", g_programDir);
    return path;
}

// Only a damaged library yields a message; every other status, including missing and foreign,
// gives an empty string.
std::string TeamLibraryProblem(int status) {
    if (status != TEAM_LIBRARY_DAMAGED) return std::string();
    char text[512];
    std::snprintf(text, sizeof text, "队员库 %s 已损坏 (队数或队员数超出范围), 未读入; 文件没有改变。",
                  TeamLibraryPath().c_str());
    return text;
}

bool ReadTeamLibrary(TeamRecord* teams, int* teamCount, PlayerRecord* players, int* playerCount, int* status) {
    return ReadTeamLibraryFile(TeamLibraryPath().c_str(), teams, teamCount, players, playerCount, status);
}

// The status follows the progress: missing until the file opens, foreign until the header matches,
// damaged until all records are read, then OK. An exception leaves the stage reached so far. The
// tables must have room for kMaxTeams and kMaxPlayers records.
bool ReadTeamLibraryFile(const char* path, TeamRecord* teams, int* teamCount, PlayerRecord* players, int* playerCount,
                         int* status) {
    int ignored = 0;
    int& result = status ? *status : ignored;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) {
        result = TEAM_LIBRARY_MISSING;
        return false;
    }
    bool ok = false;
    result = TEAM_LIBRARY_FOREIGN;
    try {
        TeamLibHeader h{};
        if (file.Read(&h, sizeof h) == sizeof h && h.magic == kTeamLibMagic &&
            std::strncmp(h.text, kTeamLibText, sizeof h.text) == 0) {
            // Computed in 64 bits because the counts come from the file: 12632257 players of 340
            // bytes would wrap to 84 bytes in 32 bits.
            const uint64_t needed = sizeof h + uint64_t(h.teamCount) * sizeof(TeamRecord) +
                                    uint64_t(h.playerCount) * sizeof(PlayerRecord);
            result = TEAM_LIBRARY_DAMAGED;
            if (h.teamCount <= uint32_t(kMaxTeams) && h.playerCount <= uint32_t(kMaxPlayers) &&
                uint64_t(file.GetLength()) >= needed) {
                // read into temporaries first: a short read leaves the caller's tables as they were
                std::vector<TeamRecord> t(h.teamCount);
                std::vector<PlayerRecord> p(h.playerCount);
                const UINT tb = UINT(t.size() * sizeof(TeamRecord)), pb = UINT(p.size() * sizeof(PlayerRecord));
                // A count of 0 is valid and skips its read, so an empty library loads as OK.
                if ((tb == 0 || file.Read(t.data(), tb) == tb) && (pb == 0 || file.Read(p.data(), pb) == pb)) {
                    if (teams && !t.empty()) std::memcpy(teams, t.data(), tb);
                    if (players && !p.empty()) std::memcpy(players, p.data(), pb);
                    if (teamCount) *teamCount = int(h.teamCount);
                    if (playerCount) *playerCount = int(h.playerCount);
                    result = TEAM_LIBRARY_OK;
                    ok = true;
                }
            }
        }
    } catch (CFileException* e) {
        e->Delete();
        ok = false;
    }
    // Closes the file on success and failure alike, and unlike Close it does not throw.
    file.Abort();
    return ok;
}

bool WriteTeamLibrary(const TeamRecord* teams, int teamCount, const PlayerRecord* players, int playerCount) {
    // Refuses the same counts the reader would, before the file is touched.
    if (teamCount < 0 || teamCount > kMaxTeams || playerCount < 0 || playerCount > kMaxPlayers) return false;
    if ((teamCount > 0 && !teams) || (playerCount > 0 && !players)) return false;
    TeamLibHeader h{};
    std::memcpy(h.text, kTeamLibText, sizeof kTeamLibText);
    h.magic = kTeamLibMagic;
    h.teamCount = uint32_t(teamCount);
    h.playerCount = uint32_t(playerCount);
    std::vector<uint8_t> bytes(sizeof h + sizeof(TeamRecord) * size_t(teamCount) +
                               sizeof(PlayerRecord) * size_t(playerCount));
    std::memcpy(bytes.data(), &h, sizeof h);
    if (teamCount > 0) std::memcpy(bytes.data() + sizeof h, teams, sizeof(TeamRecord) * size_t(teamCount));
    if (playerCount > 0)
        std::memcpy(bytes.data() + sizeof h + sizeof(TeamRecord) * size_t(teamCount), players,
                    sizeof(PlayerRecord) * size_t(playerCount));
    return WriteFileWhole(TeamLibraryPath().c_str(), bytes.data(), bytes.size());
}

std::string FormatWeight(float kg) {
    // a weight from a file may be anything: only a plain number is turned into digits
    const double raised = double(kg) + 0.0005;
    if (!std::isfinite(raised) || raised < 0 || raised >= 1e6) return "0.0";
    const int whole = int(raised);
    const int hundredths = int(100 * (raised - whole));
    char text[32];
    // Whole weights get one decimal and others two: 70 prints as 70.0, 72.5 as 72.50.
    if (hundredths == 0) std::snprintf(text, sizeof text, "%d.0", whole);
    else std::snprintf(text, sizeof text, "%d.%02d", whole, hundredths);
    return text;
}

// The team library libs\sportteam.lib: the teams and players the sports page and the team
// editor draw on.
//
// File (little-endian): a 124-byte header (text "KMX SportTeamLib" NUL-padded to 64 bytes,
// u32 magic 0x7FF7FE at 64, team count T at 68, player count P at 72, zeros to 124), then T
// team records of 472 bytes and P player records of 340 bytes. At most 100 teams and 2,000
// players.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct TeamLibHeader {
    char text[64];
    uint32_t magic;
    uint32_t teamCount;
    uint32_t playerCount;
    uint8_t zero[48];
};
static_assert(sizeof(TeamLibHeader) == 124);

struct TeamRecord {
    int32_t id;
    int32_t second;
    char name[128];     // 队名
    char english[128];
    char coach[64];     // 主教练
    char leader[144];   // 领队
};
static_assert(sizeof(TeamRecord) == 472);
static_assert(offsetof(TeamRecord, name) == 8);
static_assert(offsetof(TeamRecord, english) == 136);
static_assert(offsetof(TeamRecord, coach) == 264);
static_assert(offsetof(TeamRecord, leader) == 328);

struct PlayerRecord {
    int32_t teamId;  // 1000 + the team's index; -1 deleted until the library is saved
    int32_t number;
    char name[64];
    char english[64];
    int32_t height;  // cm
    float weight;    // kg
    int32_t age;
    char photo[128];
    int32_t listPosition;
    uint8_t reserved[60];
};
static_assert(sizeof(PlayerRecord) == 340);
static_assert(offsetof(PlayerRecord, height) == 136);
static_assert(offsetof(PlayerRecord, weight) == 140);
static_assert(offsetof(PlayerRecord, age) == 144);
static_assert(offsetof(PlayerRecord, photo) == 148);
static_assert(offsetof(PlayerRecord, listPosition) == 276);
static_assert(offsetof(PlayerRecord, reserved) == 280);

constexpr uint32_t kTeamLibMagic = 0x7FF7FE;
constexpr int kMaxTeams = 100;
constexpr int kMaxPlayers = 2000;
constexpr int kTeamIdBase = 1000;
extern const char kTeamLibText[];  // "KMX SportTeamLib"

// "<program folder>\libs\sportteam.lib".
std::string TeamLibraryPath();

enum TeamLibraryStatus {
    TEAM_LIBRARY_OK = 0,
    TEAM_LIBRARY_MISSING = 1,   // cannot be opened
    TEAM_LIBRARY_FOREIGN = 2,   // another text or magic: an empty library
    TEAM_LIBRARY_DAMAGED = 3,   // counts above the tables or beyond the file: refused
};

// Reads the library into the tables (each may be null); true with both counts set only for a
// whole, valid file. Otherwise false, the counts and tables untouched; status (when not null)
// says why.
bool ReadTeamLibrary(TeamRecord* teams, int* teamCount, PlayerRecord* players, int* playerCount,
                     int* status = nullptr);
// The same for the library file at path.
bool ReadTeamLibraryFile(const char* path, TeamRecord* teams, int* teamCount, PlayerRecord* players, int* playerCount,
                         int* status = nullptr);
// What the operator is told of a library the reader refused (status TEAM_LIBRARY_DAMAGED);
// empty for the statuses that read as an empty library without a word.
std::string TeamLibraryProblem(int status);
// Writes the header, the teams and the players whole or not at all; false (the file before
// left as it was) when it cannot be written or a count is out of bounds.
bool WriteTeamLibrary(const TeamRecord* teams, int teamCount, const PlayerRecord* players, int playerCount);

// A weight as the list and the board show it: "65.0" for a whole weight, else the hundredths
// with two digits ("62.05", "62.30").
std::string FormatWeight(float kg);

// The match a sports screen carries in its kind-specific area (ScreenRecord +216): the two
// teams and the player being introduced as copies from the team library, the games' scores,
// the serve rules, the scoreboard's display switches and each display item's background.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "generators/back_plate_dlg.h"
#include "generators/team_library.h"
#include "model/screen_record.h"

constexpr int kSportGames = 10;
constexpr int kSportDisplayItems = 6;

// The scoreboard's display items; the page's toggles and the generator's field tags go by them.
enum SportDisplayItem {
    SPORT_CURRENT_SCORE = 0,  // 当前比分
    SPORT_SIDES = 1,          // 分边图
    SPORT_TOTAL_SCORE = 2,    // 总比分
    SPORT_PLAYER = 3,         // 队员介绍
    SPORT_VENUE = 4,          // 比赛地
    SPORT_TEAM_SCORE = 5,     // 团体比分
};

struct SportMatchRecord {
    TeamRecord home;
    TeamRecord away;
    PlayerRecord player;           // its list-position field holds the player combo's selection
    int32_t game;                  // 1..10
    int32_t homeTeam;              // indexes in the library
    int32_t awayTeam;
    int32_t homeScores[kSportGames];  // game g at [g - 1]
    int32_t awayScores[kSportGames];
    int32_t serving;               // 0 home, 1 away
    int32_t serveChange;           // 0 manual, 1 automatic
    int32_t pointsPerServe;
    int32_t matchPoint;
    int32_t sides;                 // 0 home on the left, 1 away on the left
    // venue, total score, current score, player, sides picture, team score (0 off, 1 on)
    int32_t display[kSportDisplayItems];
    BackPlateChoice plates[kSportDisplayItems];  // by SportDisplayItem
};
static_assert(sizeof(SportMatchRecord) == 3004);
static_assert(offsetof(SportMatchRecord, player) == 944);
static_assert(offsetof(SportMatchRecord, game) == 1284);
static_assert(offsetof(SportMatchRecord, homeScores) == 1296);
static_assert(offsetof(SportMatchRecord, awayScores) == 1336);
static_assert(offsetof(SportMatchRecord, serving) == 1376);
static_assert(offsetof(SportMatchRecord, display) == 1396);
static_assert(offsetof(SportMatchRecord, plates) == 1420);
static_assert(sizeof(SportMatchRecord) <= sizeof(ScreenRecord::area));

// The index into SportMatchRecord::display of each display item (the switches are stored in
// their own order, not the items').
constexpr int kSportSwitchOfItem[kSportDisplayItems] = {2, 4, 1, 3, 0, 5};

// The match of a screen, copied out of and into its kind-specific area (no aliasing of the
// union's bytes).
inline SportMatchRecord SportMatchOf(const ScreenRecord& screen) {
    SportMatchRecord match;
    std::memcpy(&match, screen.area, sizeof match);
    return match;
}
inline void StoreSportMatch(ScreenRecord& screen, const SportMatchRecord& match) {
    std::memcpy(screen.area, &match, sizeof match);
}

// Wipe players: no unit has one to play, so units with a wipe of their own show nothing
// while they would wipe, and every other unit plays by its frame table.
#include "playout/unit_players.h"

CUnitWipe* NewUnitWipe(int, CRasterSurface*) { return nullptr; }

void DrawUnitWipe(CUnitWipe*, int, CRasterSurface*) {}

void DeleteUnitWipe(CUnitWipe*) {}

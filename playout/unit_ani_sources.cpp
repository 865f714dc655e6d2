// Animation sources: no unit plays from one; every unit plays by its wipe or frame table.
#include "playout/unit_players.h"

int UnitAnimationSource(CTitleUnit*) { return 0; }

CAniSource* NewUnitAniSource(CTitleUnit*) { return nullptr; }

const uint32_t* AniSourceFrame(CAniSource*, bool, int, int*, int*, int*, int*) { return nullptr; }

void DeleteUnitAniSource(CAniSource*) {}

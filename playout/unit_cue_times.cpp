// Cue times of lyric units: no unit keeps any, so there is nothing to reset or record.
#include "playout/unit_players.h"

void ResetUnitCueTimes(CTitleUnit*) {}

void RecordUnitCueTime(CTitleUnit*, int, int) {}

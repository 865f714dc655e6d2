// Cue times of lyric units, kept by the units of a cue group.
#include "model/title_unit.h"
#include "playout/unit_players.h"

void ResetUnitCueTimes(CTitleUnit* unit) {
    if (unit) unit->ResetCueTimes();
}

void RecordUnitCueTime(CTitleUnit* unit, int group, int time) {
    if (unit) unit->RecordCueTime(group, time);
}

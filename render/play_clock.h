// The play-out clock: hundredths of a second since a start time. Hours wrap at 24; days are
// ignored, so intervals of 24 hours or more are not measured.
// It sits here, below the play engine, because units time their lyric lines with it too.
//
// Start times come from GetPlayClockTime: a time of day that runs with the platform's
// monotonic tick, so a correction of the system clock (serial time correction, a clock
// step) never stretches or cuts a play. Its fields are those of a SYSTEMTIME in UTC; only
// the hour, minute, second and milliseconds are meaningful.
#pragma once

#include "platform/win/win_types.h"

void GetPlayClockTime(SYSTEMTIME* now);
int ElapsedCentiseconds(SYSTEMTIME start);

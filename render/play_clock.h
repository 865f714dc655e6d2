// The play-out clock: hundredths of a second since a start time of the system clock (UTC).
// Hours wrap at 24; days are ignored, so intervals of 24 hours or more are not measured.
// It sits here, below the play engine, because units time their lyric lines with it too.
#pragma once

#include "platform/win/win_types.h"

int ElapsedCentiseconds(SYSTEMTIME start);

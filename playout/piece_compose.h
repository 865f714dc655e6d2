// Helpers the still compositions of the play engine share: the unit table walked within its
// count, a unit's rendered pieces composited into a frame-size or strip buffer, and the
// screen's background colour.
#pragma once

#include <cstdint>

#include "model/screen_record.h"

class CTitleUnit;

namespace piececompose {

int UnitCount();
// The screen record, or null for an index outside the table.
const ScreenRecord* Screen(int screen);
// Every rendered piece of the unit into buffer (bw x bh), at the unit's rectangle origin plus
// the piece offset, minus (ox, oy); ArgbBlendBlit's mode and key.
void ComposeUnit(const CTitleUnit* unit, uint32_t* buffer, int bw, int bh, int ox, int oy, int mode,
                 int key);
// The colour of the screen's background fill.
uint32_t BackgroundColour(const ScreenRecord& r);
// The bounding box of the ordinary units (overlay kind 0) of an item; false when none.
bool ItemBox(int screen, int item, int& left, int& top, int& right, int& bottom);

}  // namespace piececompose

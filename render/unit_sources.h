// Animation sources of units: picture animations (.fls files) and generated effects. The
// sources (CAniSource) belong to the effects folder, above this one; the renderer and the
// image loader reach them only through these functions, which effects/ defines
// (effects/title_unit_effect_source.cpp).
#pragma once

#include <cstdint>

class CAniSource;
class CTitleUnit;

// The unit's source (CTitleUnit::CreateEffectSource), owned by the caller; null when the unit
// has none or it cannot be made.
CAniSource* MakeUnitSource(CTitleUnit* unit);
// Frame n of a unit's source counted from the unit's start frame (the second-field offset
// taken off): an .fls frame for an animation file, else the effect's frame n + 1. The picture
// belongs to the source; null when there is nothing to draw.
const uint32_t* UnitSourceFrame(CAniSource* source, CTitleUnit* unit, int frame, int* x, int* y,
                                int* width, int* height);
void DeleteUnitSource(CAniSource* source);
// The complete last picture of an animation file into a w x h buffer, resampled when its
// size differs; 1 done, 0 when the file gives no picture (the buffer is then zeroed).
int LoadFlsPicture(const char* path, int width, int height, uint32_t* destination);

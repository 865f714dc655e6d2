// The light-effect file string of a unit, as the main frame writes it when a light-effect
// play mode is chosen (the rest of that command belongs to the editor).
#pragma once

class CTitleUnit;

// The direction digit that stands before the light-effect file's path in the effect string of
// a unit with that play mode: 0-3 reveal the unit with the light at the moving edge, 4-7 show
// it whole and sweep the light over it; even digits run across the unit, odd ones down it.
// -1 for a play mode without a light effect.
int LightEffectDir(int playMode);

// For a light-effect play mode (6, 7, 12, 13, 18, 19, 24, 25) the unit's effect file string
// becomes the direction digit, the program folder, a backslash and the light-effect file
// ("0C:\Quib\libs\unitxd01.FLT"), the rest of the string cleared. False, with the string
// unchanged, when that name does not fit the string's 128 bytes; true otherwise. Other play
// modes are left alone.
bool ApplyLightEffectFile(CTitleUnit* unit);

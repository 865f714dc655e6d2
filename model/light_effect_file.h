// The light-effect file string of a unit, as the main frame writes it when a light-effect
// play mode is chosen (the rest of that command belongs to the editor).
#pragma once

class CTitleUnit;

// For a light-effect play mode (6, 7, 12, 13, 18, 19, 24, 25) the unit's effect file string
// becomes the direction digit, the program folder, a backslash and the light-effect file
// ("0C:\Quib\libs\unitxd01.FLT"). False, with the string unchanged, when that name does not
// fit the string's 128 bytes; true otherwise. Other play modes are left alone.
bool ApplyLightEffectFile(CTitleUnit* unit);

// The current style given to a newly made unit: every tool, the library drop, the clock and
// picture units and the generators call it right after they append the unit.
#pragma once

// Copies the style and play settings of g_templateUnit into unit `index` of g_unitTable and
// gives it the current screen's length; a unit of an animated (".fls") style keeps its own
// face layer, effect file, length and edge values. Nothing for an empty slot or without a
// current-style unit.
void ApplyTemplateStyle(int index);

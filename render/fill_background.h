// A screen's background from its fill layer: the solid colour, the gradient, the template
// tile repeated or the picture, then the layer's alpha (flat, a pattern or a library mask).
// The screen renderer, the play engine and the title window fill their backgrounds with it;
// the crawl band and the roll area below are the backgrounds of those two kinds.
#pragma once

#include <cstdint>

#include "model/fill_layer.h"
#include "model/screen_record.h"

// buffer holds w x h ARGB pixels, rows top-down. A tile or picture that cannot be read leaves
// cleared pixels under the alpha; a mask that cannot be read leaves the fill's own alpha.
// False when no memory was left for the template tile: the buffer is then untouched.
bool FillScreenBackground(const FillLayer& layer, int w, int h, uint32_t* buffer);

// The crawl band: the buffer cleared, then the rows from top - 10 to bottom + 10 (the units'
// extent, clipped to a frame of frameHeight rows) scaled to the buffer's h rows and filled
// across with the colour. Returns the band's last frame row, or -1 when bottom < top (no
// units: the buffer stays clear).
int FillCrawlBand(uint32_t colour, int top, int bottom, int frameHeight, int w, int h, uint32_t* buffer);

// The roll area of a roll screen in a frame of frameWidth x frameHeight: the colour over the
// whole buffer when the area starts at (0, 0) and reaches the frame's last column and row;
// otherwise the buffer cleared and the area (the roll rectangle while the screen's area flag
// is set, else the frame; bounds included) filled, clipped to the buffer.
void FillRollArea(const ScreenRecord& screen, uint32_t colour, int frameWidth, int frameHeight, int w, int h,
                  uint32_t* buffer);

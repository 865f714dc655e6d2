// Frame f of a lyric line rolling open over d frames: the roll generator is in effects/, above
// the renderer, and defines this for the lyrics screens' LI_ROLL in-effect.
#pragma once

#include <cstdint>

class CRasterSurface;

// The line's picture covers the box left, top, right, bottom (inclusive; right - left + 1 by
// bottom - top + 1 pixels). It is drawn onto target with a copy, or with blend an alpha blit
// of alpha 255 so that what is below shows through. false when nothing was drawn.
bool DrawLyricRollFrame(const uint32_t* picture, int left, int top, int right, int bottom,
                        int frames, int frame, CRasterSurface* target, int blend);

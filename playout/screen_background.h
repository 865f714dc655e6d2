// The background of a screen as the title window renders it (w x h ARGB, rows top-down);
// overTexture non-zero composites it over the frame canvas texture. The play engine asks for
// it when it pre-renders, plays on the card and previews.
#pragma once

#include <cstdint>

void RenderScreenBackground(int w, int h, uint32_t* buffer, int screen, int overTexture);

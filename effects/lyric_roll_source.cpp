// The lyric line's roll-open in-effect. The line is shown whole at its box from the first
// frame on: a cut.
#include "render/lyric_roll_frame.h"
#include "render/raster_surface.h"

bool DrawLyricRollFrame(const uint32_t* picture, int left, int top, int right, int bottom,
                        int frames, int frame, CRasterSurface* target, int blend) {
    (void)frames;
    (void)frame;
    const int w = right - left + 1, h = bottom - top + 1;
    if (!picture || !target || w <= 0 || h <= 0) return false;
    if (blend)
        target->AlphaBlit(left, top, w, h, picture, 255);
    else
        target->Blit(left, top, w, h, picture);
    return true;
}

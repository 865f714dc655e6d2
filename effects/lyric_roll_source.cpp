// The lyric line's roll-open in-effect: a rolling-ball source made over the line's picture for
// each frame, its frame f drawn where it says.
#include <new>

#include "effects/ani_source.h"
#include "render/lyric_roll_frame.h"
#include "render/raster_surface.h"

bool DrawLyricRollFrame(const uint32_t* picture, int left, int top, int right, int bottom,
                        int frames, int frame, CRasterSurface* target, int blend) {
    if (!picture || !target || right < left || bottom < top) return false;
    CAniSource* source = new (std::nothrow) CAniSource(picture, left, top, right, bottom, frames, 0);
    if (!source) return false;
    int x = 0, y = 0, w = 0, h = 0;
    const uint32_t* image = source->GetGeneratorFrame(frame, &x, &y, &w, &h);
    if (image && w > 0 && h > 0) {
        if (blend)
            target->AlphaBlit(x, y, w, h, image, 255);
        else
            target->Blit(x, y, w, h, image);
    }
    delete source;
    return image != nullptr;
}

// The screen renderer's per-unit wipes over its own unit list.
#include <new>

#include "effects/unit_wipe.h"
#include "render/unit_wipes.h"

CUnitWipe* MakeScreenUnitWipe(int unitIndex, CTitleUnit* const* units) {
    return new (std::nothrow) CUnitWipe(unitIndex, nullptr, units);
}

void DrawScreenUnitWipe(CUnitWipe* wipe, int frame, CRasterSurface* surface) {
    if (wipe && surface) wipe->DrawWholeFrame(frame, surface);
}

void DeleteScreenUnitWipe(CUnitWipe* wipe) { delete wipe; }

// Wipe players over the title model's unit table.
#include "effects/unit_wipe.h"
#include "playout/unit_players.h"

CUnitWipe* NewUnitWipe(int unitIndex, CRasterSurface* output) {
    auto* wipe = new CUnitWipe(unitIndex, output);
    // A kind of -1 means there is nothing to play; the object is dropped here, and the two
    // functions below accept the resulting null.
    if (wipe->Kind() == -1) {
        delete wipe;
        return nullptr;
    }
    return wipe;
}

void DrawUnitWipe(CUnitWipe* wipe, int frame, CRasterSurface* surface) {
    if (wipe) wipe->DrawFrame(frame, surface);
}

void DeleteUnitWipe(CUnitWipe* wipe) { delete wipe; }

// Animation sources: the units' own effect sources (animation files and generated effects).
#include "effects/ani_source.h"
#include "model/title_unit.h"
#include "playout/unit_players.h"

int UnitAnimationSource(CTitleUnit* unit) { return unit ? unit->GetAnimationSource() : 0; }

// The caller owns the result and hands it back to DeleteUnitAniSource.
CAniSource* NewUnitAniSource(CTitleUnit* unit) { return unit ? unit->CreateEffectSource() : nullptr; }

const uint32_t* AniSourceFrame(CAniSource* source, bool fls, int frame, int* x, int* y, int* width,
                               int* height) {
    // A null source also leaves x, y, width and height unwritten.
    if (!source) return nullptr;
    // frame goes through unchanged, so the caller has to count from the base that fls implies.
    return fls ? source->GetFlsFrame(frame, x, y, width, height)
               : source->GetEffectFrame(frame, x, y, width, height);
}

void DeleteUnitAniSource(CAniSource* source) { delete source; }

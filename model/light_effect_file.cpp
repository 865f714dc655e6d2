/*
 * Finds a play mode's light effect by a linear search of one table that both public functions
 * share. A mode without a row is no error: the lookup gives null, which becomes -1 for the
 * direction and an untouched unit for the file string.
 */
#include "model/light_effect_file.h"

#include <cstdio>
#include <cstring>

#include "model/title_model.h"
#include "model/title_unit.h"

namespace {

struct LightEffect {
    int playMode;
    int dir;
    const char* file;
};

// Opposite directions share a file, so only the digit tells them apart: 0 and 2 both name
// unitxd01.
constexpr LightEffect kLightEffects[] = {
    {PM_LIGHTNING_RIGHTWARD, 0, "libs\\unitxd01.FLT"}, {PM_LIGHTNING_DOWNWARD, 1, "libs\\unitxd02.FLT"},
    {PM_LIGHTNING_LEFTWARD, 2, "libs\\unitxd01.FLT"},  {PM_LIGHTNING_UPWARD, 3, "libs\\unitxd02.FLT"},
    {PM_SWEEP_RIGHTWARD, 4, "libs\\unitgg01.FLT"},     {PM_SWEEP_DOWNWARD, 5, "libs\\unitgg02.FLT"},
    {PM_SWEEP_LEFTWARD, 6, "libs\\unitgg01.FLT"},      {PM_SWEEP_UPWARD, 7, "libs\\unitgg02.FLT"},
};

const LightEffect* LightEffectOf(int playMode) {
    for (const LightEffect& effect : kLightEffects)
        if (effect.playMode == playMode) return &effect;
    return nullptr;
}

}  // namespace

int LightEffectDir(int playMode) {
    const LightEffect* effect = LightEffectOf(playMode);
    return effect ? effect->dir : -1;
}

bool ApplyLightEffectFile(CTitleUnit* unit) {
    const LightEffect* effect = LightEffectOf(unit->m_playMode);
    if (!effect) return true;
    // Built aside first, so a name that does not fit leaves the unit's string as it was.
    char name[sizeof(unit->m_effectFile)];
    const int length = std::snprintf(name, sizeof(name), "%c%.*s\\%s", '0' + effect->dir,
                                     int(sizeof(g_programDir)), g_programDir, effect->file);
    // a program folder this long leaves no room for the file's name
    if (length < 0 || size_t(length) >= sizeof(name)) return false;
    std::memset(unit->m_effectFile, 0, sizeof(unit->m_effectFile));
    // Copies no terminator: length is below the size, so at least one cleared byte ends the
    // string.
    std::memcpy(unit->m_effectFile, name, size_t(length));
    return true;
}

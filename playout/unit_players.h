// The per-unit play objects that the play engine makes while it composes a screen: wipe
// players (light effects, grey masks and built-in wipes) and animation sources (animation
// files and generated effects). The engine reaches them only through these functions, each
// group defined in a file of its own.
#pragma once

#include <cstdint>

class CUnitWipe;
class CAniSource;
class CRasterSurface;
class CTitleUnit;

// ---- wipe players (unit_wipe_players.cpp) ----
// The wipe of the unit at that table position, drawing to output (null: the surface given
// to each frame); null when the unit has none to play.
CUnitWipe* NewUnitWipe(int unitIndex, CRasterSurface* output);
// Frame n of the screen (the wipe subtracts the unit's start itself) onto surface, or onto
// its own output when surface is null.
void DrawUnitWipe(CUnitWipe* wipe, int frame, CRasterSurface* surface);
void DeleteUnitWipe(CUnitWipe* wipe);

// ---- animation sources (unit_ani_sources.cpp) ----
// 1 or 2 when the unit plays from an animation source, 0 when it does not.
int UnitAnimationSource(CTitleUnit* unit);
CAniSource* NewUnitAniSource(CTitleUnit* unit);
// The picture of a local frame with its place and size, owned by the source; null: nothing.
// fls: the unit's effect file is an animation file (frames from 0), else a generated effect
// (frames from 1).
const uint32_t* AniSourceFrame(CAniSource* source, bool fls, int frame, int* x, int* y,
                               int* width, int* height);
void DeleteUnitAniSource(CAniSource* source);

// ---- cue times of lyric units (unit_cue_times.cpp) ----
void ResetUnitCueTimes(CTitleUnit* unit);
void RecordUnitCueTime(CTitleUnit* unit, int group, int time);

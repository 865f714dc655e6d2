// Per-unit wipes of the screen renderer: light effects, grey masks and the built-in wipes. The
// wipes (CUnitWipe) belong to the effects folder, above this one; the renderer reaches them only
// through these functions, which effects/ defines (effects/screen_unit_wipes.cpp).
#pragma once

class CRasterSurface;
class CTitleUnit;
class CUnitWipe;

// The wipe of entry unitIndex of the renderer's own unit list (kUnitSlots entries), made with
// no output surface; owned by the caller, null only when memory runs out.
CUnitWipe* MakeScreenUnitWipe(int unitIndex, CTitleUnit* const* units);
// The whole state of screen frame n onto the surface, whatever frames came before it.
void DrawScreenUnitWipe(CUnitWipe* wipe, int frame, CRasterSurface* surface);
void DeleteScreenUnitWipe(CUnitWipe* wipe);

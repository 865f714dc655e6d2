// CUnitWipe: one unit revealed by a wipe of its own, frame by frame: a light picture played
// from a light-effect file travelling across it, a grey mask whose dark pixels show first, or
// one of the built-in wipes of play modes 1001 to 1009.
//
// Everything is prepared at construction (light frames resampled to the unit, the mask's grey
// levels, the unit composed at rest); later changes to the unit are not seen. Two forms:
// - DrawFrame with a surface, and DrawFrameOnCanvas, draw the whole state of a frame; the
//   built-in wipes keep it in a work frame that accumulates, so they show the right picture
//   when the frames are asked for in order from the unit's start.
// - DrawFrame with no surface draws, on the surface given last, only what changed since the
//   previous frame (real-time play into card memory). The fade and the slides capture the
//   surface under the unit on their first such frame, so one object serves one run.
// Frames are screen frames: the wipe subtracts the unit's start frame itself.
#pragma once

#include <cstdint>

class CRasterSurface;
class CTitleUnit;

class CUnitWipe {
public:
    // The wipe of entry unitIndex of a table of kUnitSlots unit pointers (copied).
    CUnitWipe(int unitIndex, CRasterSurface* surface, CTitleUnit* const* unitTable);
    // The same over the title model's unit table.
    CUnitWipe(int unitIndex, CRasterSurface* surface);
    ~CUnitWipe();
    CUnitWipe(const CUnitWipe&) = delete;
    CUnitWipe& operator=(const CUnitWipe&) = delete;

    void DrawFrame(int frame, CRasterSurface* surface);
    // The whole state of frame `frame` onto the surface, whatever frames were asked before:
    // the composed wipes are built again from the unit's start when the frame is not the
    // one after the last (a renderer's frames come in any order).
    void DrawWholeFrame(int frame, CRasterSurface* surface);
    void DrawFrameOnCanvas(int frame);
    // The unit rectangle's left and top and the wipe's size; 0 without a unit image.
    int GetRect(int* x, int* y, int* w, int* h);

    // 1 light effect, 2 grey mask, the play mode (1000 or more) for a built-in wipe, -1 inert.
    int Kind() const { return m_kind; }

    // The grey level of a mask pixel: 0.7 green + 0.3 red, truncated.
    static int MaskGrey(uint32_t pixel);

private:
    void LoadLightEffect(const char* path);
    void LoadMask(const char* path);
    void DrawLightEffect(int frame);
    void DrawLightEffectOnCanvas(int frame);
    const uint32_t* LightFrame(int r) const;  // null without light frames
    uint32_t* ComposeFrame(int frame);
    uint32_t* ComposeMaskFrame(int frame);
    void DrawMaskFrame(int frame);
    void DrawBuiltinWipe(int frame);
    uint32_t* ComposeBuiltinWipe(int frame);
    void DrawComposed(const uint32_t* image);
    void CaptureBackground();
    CTitleUnit* Unit() const;
    int EffectLength() const;

    int32_t* m_levels32 = nullptr;      // grey mask: one level per unit pixel
    uint32_t* m_lightFrames = nullptr;  // light effect: N frames of used width x used height
    uint32_t* m_work = nullptr;         // w x h: the composed state of the last frame
    uint32_t* m_unitImage = nullptr;    // w x h: the unit at rest
    uint32_t* m_saved = nullptr;        // w x h ARGB: the surface under the unit, captured once
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_unitIndex = 0;
    int32_t m_levelList[300] = {};  // histogram, then the distinct levels ascending
    int32_t m_levelCount = 0;
    int32_t m_kind = -1;
    int32_t m_lightCount = 0;
    int32_t m_usedWidth = 0;
    int32_t m_usedHeight = 0;
    int32_t m_direction = 0;
    CRasterSurface* m_surface = nullptr;
    CTitleUnit** m_unitTable = nullptr;
    int32_t m_fullRedraw = 0;
    // the frame (since the unit's start) whose state the composed built-in wipe holds;
    // kNoState when it holds none that frames in order would give
    static constexpr int kNoState = -2;
    int32_t m_composedTo = kNoState;
};

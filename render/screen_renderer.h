// CScreenRenderer: turns one screen of a title into frames. It is made for one job, from an
// animation title file (it then owns the units it read) or from a screen of the title model
// (it borrows the model's units, which must not change while it lives), asked for the
// screen's length and for any frame in any order, and deleted.
//
// Frames are width x height 32-bit ARGB pixels, rows top-down, in the caller's buffer. The
// frame buffer of the renderer caches the background or the still picture, so consecutive
// frames of one phase do not render the units again.
#pragma once

#include <cstdint>

#include "model/screen_record.h"
#include "model/title_model.h"

class CRasterSurface;
class CTitleUnit;

// What the renderer's frame buffer holds.
enum RenderCacheState {
    RCS_NOTHING = -3,
    RCS_BACKGROUND = -2,
    RCS_STILL = -1,
};

class CScreenRenderer {
public:
    // Reads the screen and its units from an animation title file. A file that cannot be
    // read whole (missing, not an animation title file, counts that do not fit, cut short)
    // leaves the title defaults and no units.
    CScreenRenderer(const char* fileName, int width, int height);
    // The screen of the title model with that index and its units, in unit-table order.
    CScreenRenderer(int screen, int width, int height);
    ~CScreenRenderer();
    CScreenRenderer(const CScreenRenderer&) = delete;
    CScreenRenderer& operator=(const CScreenRenderer&) = delete;

    int GetFrameCount();
    // Frame n into out (width x height). Field mode 1 or 2 renders two fields (first field
    // odd or even rows) where the units play individually; other values a full frame.
    // 0 when out is null, else 1.
    int RenderFrame(int frame, uint32_t* out, int fieldMode, int outputFormat);
    // The screen at rest: background and the units of item 0.
    void RenderStill(uint32_t* buffer);
    // True when RenderFrame(frame, ...) writes every pixel of its output: a frame from 0 on
    // of a title or animation screen whose frame buffer was made.
    bool PaintsWholeFrame(int frame) const;

    const ScreenRecord& Record() const { return m_record; }
    int UnitCount() const { return m_unitCount; }
    CTitleUnit* Unit(int i) const { return m_units[i]; }

private:
    void SetTitleDefaults();
    bool ReadScreenFile(const char* fileName);
    void DeleteOwnUnits();
    void ClearFrameBuffer();
    void SetUpKind();
    void RenderBackground(uint32_t* buffer, int w, int h);
    void FillBackgroundLayer(uint32_t* buffer, int w, int h);
    void ComputeTitleRegion();
    void MakeUnitPlayers();
    void DrawUnits(CRasterSurface* surface, int frame);
    void DrawPieces(CTitleUnit* unit, CRasterSurface* surface);
    void DrawLogos();

    // title and animation screens (title_screen*.cpp)
    void SetUpTitleScreen();
    void ReleaseTitleScreen();
    void RenderTitleFrame(int n);
    void RenderLiveFrame(int f);
    void RenderStillCached();
    void WipeInFrame(int f);
    void WipeOutFrame(int f);
    void SlideStill(int x, int y);
    void LineWipe(int kind, int f, int length, int left, int top, int w, int h, bool reveal,
                  int band, uint32_t bandColour);
    void DiagonalWipe(int kind, int f, int length, int left, int top, int w, int h, bool reveal,
                      int band, uint32_t bandColour);
    void MaskWipeIn(int f);
    void MaskWipeOut(int f);
    bool BuildLevelMap(const char* path, uint8_t*& map, int32_t* levels, int32_t& count);

public:
    // ---- fields, in order ----
    int32_t m_screen;  // of the title model; 0 when read from a file
    int32_t m_width;
    int32_t m_height;
    int32_t m_cacheState;  // RenderCacheState
    int32_t m_regionLeft;  // title region: what the in-wipes work on
    int32_t m_regionTop;
    int32_t m_regionWidth;
    int32_t m_regionHeight;
    int32_t m_unitsBorrowed;  // 1: the title model's units; 0: read from a file and owned
    int32_t m_fieldMode;
    int32_t m_outputFormat;
    int32_t m_inLevels[300];  // distinct grey levels of the wipe masks, ascending
    int32_t m_inLevelCount;
    int32_t m_outLevels[300];
    int32_t m_outLevelCount;
    uint32_t* m_frameBuffer;  // owned, width x height
    uint32_t* m_output;       // the current request's buffer
    uint8_t* m_inLevelMap;    // owned, one byte per title-region pixel; null without a mask
    uint8_t* m_outLevelMap;
    CRasterSurface* m_surface;  // over m_output during a request
    ScreenRecord m_record;
    CTitleUnit* m_units[kUnitSlots];
    int32_t m_unitCount;
};

// 0.59 G + 0.30 R + 0.11 B of a pixel (alpha ignored), truncated: 0..255.
int GetLuminance(uint32_t pixel);

// The play state: the globals that outlast the play engine's temporaries. Each play or
// preview loop clears g_playStop when it starts, polls it after every frame and sets it again
// when it ends, however it ends.
#pragma once

#include <cstdint>
#include <vector>

#include "model/title_model.h"
#include "platform/win/win_types.h"

class CUnitWipe;
class CAniSource;
class CTitleUnit;

extern int32_t g_playStop;          // 1 at load
extern int32_t g_previewStop;       // 1 at load
extern int32_t g_escLatch;          // ESC seen by PumpMessages, until TakeEscape
extern int32_t g_onAirScreen;       // title or animation screen on the card, -1 none
extern int32_t g_onAirLyricScreen;  // -1 none
extern int32_t g_onAirLyricLine;    // -1 none
extern int32_t g_outputCleared;     // 1: nothing on air
extern int32_t g_hiddenPageReady;   // the card page not on show is prepared
extern int32_t g_rollSteps[4];      // rows per step for roll speeds 0..3
extern int32_t g_crawlSteps[4];     // pixels per step for crawl speeds 0..3
// What a transition of the screen on air covers.
extern int32_t g_playRectX;
extern int32_t g_playRectY;
extern int32_t g_playRectWidth;
extern int32_t g_playRectHeight;
extern int32_t g_cardStride;        // pixels per card memory row, 720

// The play objects of the units of the screen being composed, parallel to g_unitTable and
// reordered with it.
extern CUnitWipe* g_unitWipes[kUnitSlots];
extern CAniSource* g_unitAniSources[kUnitSlots];
// The unit table as it stood before a composition re-sorted it.
extern CTitleUnit* g_savedUnitOrder[kUnitSlots];

// The lyric line on air: its box (inclusive) and its picture, box size, rows top-down. The
// card's lyric play-out and the PC lyric preview share it; empty pixels: no line kept.
struct LyricLineRecord {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = -1;
    int32_t bottom = -1;
    std::vector<uint32_t> pixels;
};
extern LyricLineRecord g_lyricLineRecord;

// The engine's two frame-size images for export renders (the screen image may be a taller
// or wider strip); CPlayEngine::FreeScreenImage frees both.
extern uint32_t* g_screenImage;
extern uint32_t* g_blendWork;

// ---- previews on the frame canvas ----
// The wipe-in blend: the screen g_screenImage holds the still of, and the wipe-in's grey
// mask as luminance levels over the play rectangle with the distinct levels ascending.
extern int32_t g_blendScreen;
extern uint8_t* g_blendMask;
extern int32_t g_blendMaskWidth;
extern int32_t g_blendMaskHeight;
extern int32_t g_blendLevels[300];
extern int32_t g_blendLevelCount;
// 1: wipe-out steps and lyric out-effects compose over the canvas texture; 0 over black.
extern int32_t g_previewOverTexture;
extern int32_t g_previewBusy;  // PreviewScreens runs
// Manual lyric timing.
extern int32_t g_lyricTimingLine;      // -1 before the first line
extern int32_t g_lyricTimingLastLine;  // the screen's largest line
extern int32_t g_lyricTimingCount;     // marks stored so far
extern SYSTEMTIME g_lyricTimingStart;
// Entry n is 1 while person caption n is shown.
extern int32_t g_personCaptionShown[10];

// The play state: the globals that outlast the play engine's temporaries. Each play or
// preview loop clears g_playStop when it starts, polls it after every frame and sets it again
// when it ends, however it ends.
#pragma once

#include <cstdint>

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

// Pack files created since the program started (by screen index), and the highest index.
extern int32_t g_packMade[1000];
extern int32_t g_packMaxIndex;

// The light-effect writer: the one file it has open, and the frames and their size so far.
extern HANDLE g_fltFile;
extern int32_t g_fltOpen;
extern uint32_t g_fltFrameCount;
extern uint32_t g_fltWidth;
extern uint32_t g_fltHeight;

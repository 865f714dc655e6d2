// The play state: the globals that outlast the play engine's temporaries. Each play or
// preview loop clears g_playStop when it starts, polls it after every frame and sets it again
// when it ends, however it ends.
#pragma once

#include <cstdint>
#include <vector>

#include "model/title_model.h"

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

// The timed-crawl driver (TickTimedCrawl).
extern int32_t g_timedCrawlScreen;  // -1 none
extern int32_t g_timedCrawlItem;    // -1 none
extern int32_t g_timedCrawlPlays;   // plays of the current item so far
extern int32_t g_timedCrawlLoops;   // the current item's repeat count, -1 before the first read
extern int32_t g_timedCrawlStart[6];  // year, month, day, hour, minute, second of the start

// The engine's two frame-size images for export renders (the screen image may be a taller
// or wider strip); CPlayEngine::FreeScreenImage frees both.
extern uint32_t* g_screenImage;
extern uint32_t* g_blendWork;

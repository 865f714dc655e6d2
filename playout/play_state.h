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

// ---- on-air overlays (overlay_logos.cpp, overlay_clocks.cpp, overlay_ticks.cpp) ----
// One logo: what is on the card, the still and the animation that plays over it.
struct LogoOverlayState {
    int32_t cardScreen = -1;  // the screen it was drawn for on the card, -1 none
    int32_t onCard = 0;
    int32_t busy = 0;  // a draw is under way: a call re-entering through the pump returns
    int32_t unitIndex = -1;  // corner logo: the unit the state belongs to
    CAniSource* source = nullptr;  // the animation that runs, null none
    uint32_t* still = nullptr;     // owned, stillWidth x stillHeight
    int32_t stillX = 0, stillY = 0, stillWidth = 0, stillHeight = 0;
    int32_t frameIndex = -1;
    int32_t tick = 0;
    int32_t delay = 0;
    int32_t frameCount = 0;
    int32_t plays = 0;  // plays of the animation since its due start
    uint32_t* lastFrame = nullptr;  // owned copy of the frame last drawn
    int32_t lastX = 0, lastY = 0, lastWidth = 0, lastHeight = 0;
    // the local minute (station logo) or the minutes since the window's start (corner logo)
    // at the last due start
    int32_t lastStart = -1;
    int32_t lastStartSet = 0;
};
extern LogoOverlayState g_stationLogo;
extern LogoOverlayState g_cornerLogo;

struct RoundClockState {
    int32_t unitIndex = -1;
    int32_t x = 0, y = 0, width = 0, height = 0;  // view-relative place
    uint32_t* face = nullptr;       // the picture shown
    uint32_t* withHands = nullptr;  // the face with hour and minute hands
    uint32_t* bare = nullptr;       // the face alone
    int32_t hour = -1, minute = -1, second = -1;  // last drawn; -1 none
    int32_t onCard = 0;
};
extern RoundClockState g_roundClock;

// The digital clock: its unit (-1 none), the last text drawn ("aaaaaaaa" re-arms it, empty:
// ticks draw nothing) and whether it shows on the card.
extern int32_t g_digitalClockUnit;
extern char g_clockText[64];
extern int32_t g_digitalClockShown;

// The screen each overlay driver serves: -1 started without a screen, -2 stopped.
extern int32_t g_logoClockState;
extern int32_t g_logoState;
extern int32_t g_clockState;
extern int32_t g_timedLogoState;

// ---- karaoke (karaoke_timing.cpp, karaoke_play.cpp) ----
class KaraokeExtra;
extern SYSTEMTIME g_karaokeTimingStart;
// Entries 1 to 8 belong to the keys F1 to F8.
extern KaraokeExtra* g_karaokeExtras[10];
// Pack files created since the program started (by screen index), and the highest index.
extern int32_t g_packMade[1000];
extern int32_t g_packMaxIndex;

// The light-effect writer: the one file it has open, and the frames and their size so far.
extern HANDLE g_fltFile;
extern int32_t g_fltOpen;
extern uint32_t g_fltFrameCount;
extern uint32_t g_fltWidth;
extern uint32_t g_fltHeight;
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

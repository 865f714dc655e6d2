/*
 * Gives the state shared by playing, previews, overlays and timing its storage and its values at
 * program load. The values describe an idle engine: stop flags set, output cleared, and screens,
 * lines and units at -1. Code that starts an operation changes them, and they keep their values
 * between calls.
 */
#include "playout/play_state.h"

int32_t g_playStop = 1;
int32_t g_previewStop = 1;
int32_t g_escLatch = 0;
int32_t g_onAirScreen = -1;
int32_t g_onAirLyricScreen = -1;
int32_t g_onAirLyricLine = -1;
int32_t g_outputCleared = 1;
int32_t g_hiddenPageReady = 0;
// A higher speed number moves fewer rows per step, so speed 3 is the slowest. GetRollMetrics falls
// back to 2 for speeds outside 0 to 3, the same as the last entry here.
int32_t g_rollSteps[4] = {12, 8, 4, 2};
int32_t g_crawlSteps[4] = {12, 8, 4, 2};
// the frame width at load; the frame height is still 0 then
int32_t g_playRectX = 0;
int32_t g_playRectY = 0;
int32_t g_playRectWidth = 720;
int32_t g_playRectHeight = 0;
// PrepareHiddenPage multiplies this by the frame height to find where the second card page begins.
int32_t g_cardStride = 720;

CUnitWipe* g_unitWipes[kUnitSlots] = {};
CAniSource* g_unitAniSources[kUnitSlots] = {};
CTitleUnit* g_savedUnitOrder[kUnitSlots] = {};

LyricLineRecord g_lyricLineRecord;

int32_t g_timedCrawlScreen = -1;
int32_t g_timedCrawlItem = -1;
int32_t g_timedCrawlPlays = 0;
int32_t g_timedCrawlLoops = -1;
int32_t g_timedCrawlStart[6] = {};

LogoOverlayState g_stationLogo;
LogoOverlayState g_cornerLogo;
RoundClockState g_roundClock;
int32_t g_digitalClockUnit = -1;
char g_clockText[64] = "aaaaaaaa";
int32_t g_digitalClockShown = 0;
int32_t g_logoClockState = -2;
int32_t g_logoState = -2;
int32_t g_clockState = -2;
int32_t g_timedLogoState = -2;

SYSTEMTIME g_karaokeTimingStart = {};
KaraokeExtra* g_karaokeExtras[10] = {};
int32_t g_packMade[1000] = {};
int32_t g_packMaxIndex = 0;
int32_t g_blendScreen = -1;
uint8_t* g_blendMask = nullptr;
int32_t g_blendMaskWidth = 0;
int32_t g_blendMaskHeight = 0;
int32_t g_blendLevels[300] = {};
int32_t g_blendLevelCount = 0;
int32_t g_previewOverTexture = 0;
int32_t g_previewBusy = 0;
int32_t g_lyricTimingLine = -1;
int32_t g_lyricTimingLastLine = -1;
int32_t g_lyricTimingCount = 0;
SYSTEMTIME g_lyricTimingStart = {};
int32_t g_personCaptionShown[10] = {};

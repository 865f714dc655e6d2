// CPlayEngine: the play engine. It has no fields; every caller makes a temporary, calls one
// operation and lets it go. All play state is global (playout/play_state.h).
//
// Card operations test g_card first: under a host there is no card and they return at once;
// a card that did not start plays nothing either. Long operations pump messages after each
// frame and end when g_playStop is set (ESC, or a stop button inside the pump).
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

class CDC;

// The span lists of a line or diagonal wipe step: entry k runs from (x1[k], y1[k]) to
// (x2[k], y2[k]), both ends included. A line step needs at most the region's line count + 10
// entries, a diagonal step its diagonal count + 10.
constexpr int kLineSpanEntries = 2000;
constexpr int kDiagonalSpanEntries = 4000;

class CPlayEngine {
public:
    CPlayEngine() {}

    // ---- loop control and timing ----
    // Dispatches every message waiting in the thread's queue; the virtual-key code of the last
    // WM_KEYDOWN among them (0 none). ESC requests a stop first.
    int PumpMessages();
    void RequestStop();
    int TakeEscape();
    // Hundredths of a second since start, on the play clock (GetPlayClockTime).
    int ElapsedCentiseconds(SYSTEMTIME start);
    // At least n hundredths, pumping messages; -9999 or less returns at once.
    void WaitCentiseconds(int n);
    void BusyDelay(int n);
    int SpeedFromLength(int frames);

    // ---- geometry of the title model ----
    int GetCrawlMetrics(int screen, int item, int* width, int* height, int* step, int* startOffset);
    int GetRollMetrics(int screen, int* height, int* step);
    int GetItemCount(int screen);
    bool GetItemBounds(int screen, int item, int rect[4]);
    void GetScreenBounds(int screen, int* left, int* top, int* right, int* bottom);
    void GetOverlayBandHits(int screen, int item, int hits[4]);
    int CountPlayScreens(int screen, int item);

    // ---- frame composition ----
    void PrepareUnitSources(int screen, int item);
    void ReleaseUnitSources(int screen, int item);
    void SortUnitsByDepth(int frame);
    void SaveUnitOrder();
    void RestoreUnitOrder();
    void DrawUnitSourceOnSurface(int unitIndex, int frame, int surface);
    // The shared steps of pre-rendering and live play: BeginComposition allocates the
    // background and the two render surfaces, renders the background and prepares the unit
    // players (false, nothing held, when memory runs out); ComposeFrame draws frame f into
    // render surface (index & 1) and returns that index; EndComposition releases it all.
    bool BeginComposition(int screen);
    int ComposeFrame(int screen, int frame, int index);
    void EndComposition(int screen);

    // ---- other services ----
    int DrawImageToDC(CDC* dc, int x, int y, int width, int height, const uint32_t* pixels);
    void ShowImageStrips(uint32_t* pixels, int width, int height, int quiet);
    void PrepareHiddenPage();
    void ResetAllCueTimes();
    void RecordAllCueTimes(int group, SYSTEMTIME start);
    uint32_t* GrabCardFrame();

    // ---- card play-out of screens ----
    void PlayScreen(int screen, int item);
    void PlayStaticScreen(int screen, int startFrame);
    void TakeOut(int immediate);
    void ResetOutput();
    void MarkScreenOnAir(int screen);
    void ComposeStill(int screen, uint32_t* buffer, int withTexture);
    void PlayScreenWipes(int screen, int startFrame);
    int GetLineSpans(int direction, int screen, int step, int* x1, int* y1, int* x2, int* y2);
    int GetDiagonalSpans(int direction, int screen, int step, int* x1, int* y1, int* x2, int* y2);
    void WipeInCut(int screen, uint32_t* still);
    void WipeInFade(int screen, uint32_t* still);
    void WipeInUp(int screen, uint32_t* still);
    void WipeInDown(int screen, uint32_t* still);
    void WipeInLeft(int screen, uint32_t* still);
    void WipeInRight(int screen, uint32_t* still);
    void WipeInLines(int screen, int direction, uint32_t* still, int startFrame);
    void WipeInDiagonals(int screen, int direction, uint32_t* still, int startFrame);
    void WipeInGreyMask(int screen, uint32_t* still, int startFrame);

    // ---- card out-transitions ----
    void OutTransition(int screen, int startFrame);
    void WipeOutCut(int screen);
    void WipeOutFade(int screen);
    void WipeOutUp(int screen);
    void WipeOutDown(int screen);
    void WipeOutLeft(int screen);
    void WipeOutRight(int screen);
    void WipeOutLines(int screen, int direction, int startFrame);
    void WipeOutDiagonals(int screen, int direction, int startFrame);
    void WipeOutGreyMask(int screen);

    // ---- the other kinds' play-out, each in a file of its own ----
    void PlayPackFile(int screen, int startFrame);
    void PlayScreenLive(int screen, int startFrame);
    bool NeedsLiveRender(int screen);
    void PlayCrawl(int screen, int item, int start);
    void PlayRoll(int screen, int start);
    void PlayLyricLine(int screen, int line, int flag);
    void TakeOutLyricLine(int screen, int line);
    void PlayKaraoke(int screen, int toCard);
    void TickLogo(int screen, int mode);
    void TickClocks(int screen, int mode);
    void TickTimedLogo(int screen, int mode);
    int ClearPersonCaptionFlags(int n);
    uint32_t* RenderScreenImage(int screen, int item, int flip, int* x, int* y, int* width,
                                int* height, int show);
};

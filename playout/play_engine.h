// CPlayEngine: the play engine. It has no fields; every caller makes a temporary, calls one
// operation and lets it go. All play state is global (playout/play_state.h).
//
// Card operations test g_card first: under a host there is no card and they return at once;
// a card that did not start plays nothing either. Long operations pump messages after each
// frame and end when g_playStop is set (ESC, or a stop button inside the pump).
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

class CAniSource;
class CDC;
class CRasterSurface;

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

    // ---- live play and previews ----
    // Frames startFrame .. wipe-in length - 1 composed and written to the card: the whole
    // first frame when it is frame 0, then only the pixels that changed. Not for crawls and
    // rolls.
    void PlayScreenLive(int screen, int startFrame);
    // The screen's frames on the frame canvas from frame 0 (one frame for a cut).
    void PreviewScreenLive(int screen);
    // 0 the crawl was set up, 1 a step was drawn, 2 the last step was drawn (the next call
    // sets up again).
    int PreviewCrawlStep(int screen, int item);
    void PreviewRoll(int screen);
    bool NeedsLiveRender(int screen);
    void DrawUnitSourceOnCanvas(int unitIndex, int frame);

    // ---- lyric lines on the card ----
    // flag is not read.
    void PlayLyricLine(int screen, int line, int flag);
    // Takes out the line kept in g_lyricLineRecord with screen's transition; line is not read.
    void TakeOutLyricLine(int screen, int line);
    void LyricInCut(int screen, const uint32_t* picture, int x, int y, int w, int h);
    void LyricInFade(int screen, const uint32_t* picture, int x, int y, int w, int h);
    void LyricInFromLeft(int screen, const uint32_t* picture, int x, int y, int w, int h);
    void LyricInFromRight(int screen, const uint32_t* picture, int x, int y, int w, int h);
    void LyricInFromAbove(int screen, const uint32_t* picture, int x, int y, int w, int h);
    void LyricInFromBottom(int screen, const uint32_t* picture, int x, int y, int w, int h);
    void LyricInRoll(int screen, const uint32_t* picture, int x, int y, int w, int h);
    void LyricOutCut(int screen, const uint32_t* picture, int x, int y, int w, int h);
    void LyricOutFade(int screen, const uint32_t* picture, int x, int y, int w, int h);
    void LyricOutToRight(int screen, const uint32_t* picture, int x, int y, int w, int h);
    void LyricOutToLeft(int screen, const uint32_t* picture, int x, int y, int w, int h);
    void LyricOutDown(int screen, const uint32_t* picture, int x, int y, int w, int h);
    void LyricOutUp(int screen, const uint32_t* picture, int x, int y, int w, int h);
    // A roll or spin source over the picture's inclusive box; null when it cannot be made.
    CAniSource* NewRollSource(const uint32_t* picture, int left, int top, int right, int bottom,
                              int frames, int mode);
    // The lyric background: the screen's units tagged 99.
    bool GetLyricBackgroundRect(int screen, int rect[4]);
    void DrawLyricBackground(int screen, int erase);
    bool SendLyricBackgroundToCard(int screen);
    bool RenderLyricBackground(int screen, uint32_t* frame);

    // ---- still frames for the host and for export, the software crawl ----
    // Frame-size buffers (g_frameWidth x g_frameHeight ARGB).
    void RenderLyricLineFrame(int screen, int line, uint32_t* frame);
    void RenderHostLyricFrame(uint32_t* frame, int screen, int line, int flip, int* x, int* y,
                              int* width, int* height, const int captionShown[9]);
    void RenderHostCaptionFrame(int screen, uint32_t* frame, const int captionShown[9]);
    // The item with one frame width of background on each side, in g_screenImage; null when
    // the item has no ordinary unit.
    uint32_t* RenderCrawlStrip(int screen, int item, int* x, int* y, int* width, int* height);
    // One step of the crawl under the overlays: 0 set up, 1 a step drawn, 2 done.
    int CrawlCardStep(int screen, int item, int finish, int start);
    void GetOverlayRects(int screen, int rects[4][4]);

    // ---- rolls and crawls on the card ----
    void PlayRoll(int screen, int start);
    void HardwareRoll(int screen);
    int RenderRollRows(int screen, int row, int stripRow, int count, CRasterSurface* strip);
    void PlayCrawl(int screen, int item, int start);
    void HardwareCrawl(int screen, int item);
    int RenderCrawlColumn(int screen, int item, int top, int x, CRasterSurface* column);
    // mode 1 starts the driver, below 0 resets it, 0 ticks: 1 an item was started, 2 no timed
    // item remains, 0 otherwise.
    int TickTimedCrawl(int screen, int mode);
    int FindNextTimedItem(int screen, int excludedItem, const int time[6]);
    int CompareItemTime(int screen, int item, const int time[6]);
    int IsItemTimeAtLeast(int screen, int itemA, int itemB);
    bool IsTimedItem(int screen, int item);

    void PlayKaraoke(int screen, int toCard);
    void TickLogo(int screen, int mode);
    void TickClocks(int screen, int mode);
    void TickTimedLogo(int screen, int mode);
    // The on-air overlays of the screen (mode 0 preview canvas, 1 card, 2 editing view);
    // animate 0 draws the logo at rest.
    void DrawOverlays(int screen, int mode);
    void DrawStationLogo(int screen, int mode, int animate);
    int ClearPersonCaptionFlags(int n);
    uint32_t* RenderScreenImage(int screen, int item, int flip, int* x, int* y, int* width,
                                int* height, int show);
    void FreeScreenImage();
};

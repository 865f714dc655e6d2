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
class CTitleUnit;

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

    // ---- what the previews call of the other play files ----
    // The screen's frames on the frame canvas from frame 0 (live_play.cpp).
    void PreviewScreenLive(int screen);
    // 0 the crawl was set up, 1 a step was drawn, 2 the last step was drawn
    // (roll_crawl_play.cpp).
    int PreviewCrawlStep(int screen, int item);
    void PreviewRoll(int screen);
    void DrawUnitSourceOnCanvas(int unitIndex, int frame);
    // The lyric background: the screen's units tagged 99 (lyric_line_play.cpp).
    void DrawLyricBackground(int screen, int erase);
    // A frame-size picture of one lyric line; a crawl item's strip in g_screenImage, null
    // when the item has no ordinary unit (lyric_line_play.cpp, roll_crawl_play.cpp).
    void RenderLyricLineFrame(int screen, int line, uint32_t* frame);
    uint32_t* RenderCrawlStrip(int screen, int item, int* x, int* y, int* width, int* height);
    // A pack file played on the frame canvas (pack_file_play.cpp).
    void PreviewPackFile(int screen);
    // The on-air overlays of crawl screens, mode 0 the preview canvas (overlay_ticks.cpp).
    void DrawStationLogo(int screen, int mode, int animate);
    void DrawCornerLogo(int screen, int mode, int animate);
    void AnimateStationLogo(int screen, int mode, int unitIndex, int redraw);
    void AnimateCornerLogo(int screen, int mode, int unitIndex, int redraw);
    void DrawRoundClock(int screen, int mode, int keep);
    void DrawDigitalClock(int screen, int mode, int tick);
    void ArmDigitalClock(int screen);
    void ArmRoundClock(int screen);
    void StopDigitalClock();
    void StopRoundClock();

    // ---- screen wipes on the frame canvas (preview_wipes.cpp) ----
    // The wipe-in of a title or animation screen, step by step, over the canvas texture.
    void PreviewStaticScreen(int screen);
    void PrepareBlendImages(int screen);
    void AllocBlendImages(int screen);
    void FreeBlendImages();
    // Step s of the wipe-in of g_blendScreen, presented; nothing for another screen.
    void BlendStep(int screen, int step);
    void BlendCut(int screen);
    void BlendFade(int screen, int step);
    void BlendUp(int screen, int step);
    void BlendDown(int screen, int step);
    void BlendLeft(int screen, int step);
    void BlendRight(int screen, int step);
    void BlendLines(int screen, int step, int direction);
    void BlendDiagonals(int screen, int step, int direction);
    void BlendGreyMask(int screen, int step);
    void ComposeFade(int screen, int step);
    void ComposeSlideUp(int screen, int step);
    void ComposeSlideDown(int screen, int step);
    void ComposeSlideLeft(int screen, int step);
    void ComposeSlideRight(int screen, int step);
    void ComposeBlendMask(int screen, int step);
    void PrepareBlendMask(int screen);
    // The canvas counterpart of TakeOut: the screen or lyric line on air leaves the canvas.
    void PreviewTakeOut(int immediate);
    void PreviewOutTransition(int screen);
    // 1 when the step finished the wipe-out at once, else 0.
    int PreviewOutStep(int screen, int step, int overTexture);
    void PreviewOutCut(int screen);
    void PreviewOutFade(int screen, int step);
    void PreviewOutUp(int screen, int step);
    void PreviewOutDown(int screen, int step);
    void PreviewOutLeft(int screen, int step);
    void PreviewOutRight(int screen, int step);
    void PreviewOutLines(int screen, int direction, int step);
    void PreviewOutDiagonals(int screen, int direction, int step);
    void PreviewOutGreyMask(int screen, int step);

    // ---- lyric lines on the canvas, manual timing, person captions ----
    // key 0 starts, 13 the next line in, 32 the current line out, 27 cancels. 1 go on
    // waiting, 2 a line came in, 0 the timing ended (or the current screen has no lines).
    int RecordLyricTiming(int key);
    void PreviewLyricLineIn(int screen, int line);
    // The line kept in g_lyricLineRecord leaves; line is not read.
    void PreviewLyricLineOut(int screen, int line);
    void PreviewLyricInCut(int screen, const uint32_t* image, int x, int y, int w, int h);
    void PreviewLyricInFade(int screen, const uint32_t* image, int x, int y, int w, int h);
    void PreviewLyricInFromLeft(int screen, const uint32_t* image, int x, int y, int w, int h);
    void PreviewLyricInFromRight(int screen, const uint32_t* image, int x, int y, int w, int h);
    void PreviewLyricInFromAbove(int screen, const uint32_t* image, int x, int y, int w, int h);
    void PreviewLyricInFromBottom(int screen, const uint32_t* image, int x, int y, int w, int h);
    void PreviewLyricInRoll(int screen, const uint32_t* image, int x, int y, int w, int h);
    void PreviewLyricOutCut(int screen, const uint32_t* image, int x, int y, int w, int h);
    void PreviewLyricOutFade(int screen, const uint32_t* image, int x, int y, int w, int h);
    void PreviewLyricOutToRight(int screen, const uint32_t* image, int x, int y, int w, int h);
    void PreviewLyricOutToLeft(int screen, const uint32_t* image, int x, int y, int w, int h);
    void PreviewLyricOutDown(int screen, const uint32_t* image, int x, int y, int w, int h);
    void PreviewLyricOutUp(int screen, const uint32_t* image, int x, int y, int w, int h);
    // Caption n (units tagged n, 1 to 8) shown when hidden, else hidden; on the canvas when
    // g_outputMode is 2, else on the card.
    void TogglePersonCaption(int n);
    void ShowPersonCaptionOnCanvas(int n);
    void HidePersonCaptionOnCanvas(int n);
    void ShowPersonCaptionOnCard(int n);
    void HidePersonCaptionOnCard(int n);
    void DrawShownPersonCaptions();
    void GetPersonCaptionRect(int n, int* left, int* top, int* right, int* bottom);

    // ---- PC preview of the project (pc_preview.cpp) ----
    // From the current screen and item to the end; oneStep: the first item only.
    void PreviewScreens(int oneStep);
    void PreviewItem(int screen, int item);
    void PreviewTitleScreen(int screen);
    void PreviewCrawl(int screen, int firstItem);
    // items: room for 500 entries.
    int ListCrawlItems(int screen, int firstItem, int* items);
    void PreviewHandwriting(CTitleUnit* unit);

    // ---- screen images (screen_images.cpp) ----
    // The image of a screen item by kind, owned by g_screenImage; null for kinds 5 and up.
    uint32_t* RenderScreenImage(int screen, int item, int flip, int* x, int* y, int* width,
                                int* height, int show);
    void FreeScreenImage();
    void RenderScreenStill(int screen, int item, int flip, uint32_t* out, int outWidth, int outHeight);
    void RenderTitleStill(uint32_t* buffer, int screen, int flip, int* x, int* y, int* width,
                          int* height);
    uint32_t* RenderRollStrip(int screen, int* width, int* height, int noBackground);
};

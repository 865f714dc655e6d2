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
class CWnd;
class CRasterSurface;
class CTitleUnit;

// The span lists of a line or diagonal wipe step: entry k runs from (x1[k], y1[k]) to
// (x2[k], y2[k]), both ends included. A line step needs at most the region's line count + 10
// entries, a diagonal step its diagonal count + 10.
constexpr int kLineSpanEntries = 2000;
constexpr int kDiagonalSpanEntries = 4000;
// The karaoke unit list of one singer.
constexpr int kKaraokeListUnits = 300;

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

    // ---- pack files: screens pre-rendered frame by frame, as runs against the frame before ----
    // name: at least 16 bytes, "packfile" + three digits + ".pak".
    void GetPackFileName(int screen, char* name);
    // 1 made (or nothing to make: already made, a crawl or roll screen), 0 failed (the file
    // could not be written; the screen stays unmade), 99 cancelled in the progress window.
    // With a null owner no progress window is shown.
    int MakePackFile(int screen, CWnd* progressOwner);
    // One frame of g_frameWidth x g_frameHeight pixels against the previous one into run
    // arrays with room for one entry per pixel; the run count. 0xFEFEFE pixels of current
    // become 0xFFFFFF first.
    int EncodePackFrame(uint8_t* lengths, uint32_t* codes, const uint32_t* previous, uint32_t* current);
    void PreviewPackFile(int screen);
    void DecodePackFrameToCanvas(int runs, const uint8_t* lengths, const uint32_t* codes);
    void PlayPackFile(int screen, int startFrame);
    void DecodePackFrameToCard(int runs, const uint8_t* lengths, const uint32_t* codes);
    void DeletePackFiles();

    // ---- light-effect files (libs\unitxd01.FLT ... of the program folder) ----
    // index 0..3; 1 created, 0 not (nothing is open then).
    int CreateFltFile(int index);
    // Appends the picture as the next frame (resampled to the first frame's size); nothing
    // when no file is open or the picture cannot be read.
    void AddFltFrame(const char* picturePath);
    void CloseFltFile();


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

    void FreeScreenImage();

    int ClearPersonCaptionFlags(int n);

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

    // ---- on-air overlays of crawl screens (overlay_logos.cpp, overlay_clocks.cpp) ----
    // Mode 0 the frame canvas in a preview, 1 the titling card, 2 the frame canvas in the
    // editing view (the screen's overlay switches are ignored there). Overlay units stand
    // relative to the view origin.
    void DrawOverlays(int screen, int mode);
    // animate 0 at rest, 1 one animation tick, 2 a tick that redraws the last frame only. A
    // screen below 0 forgets the logo (and erases it from the card in mode 1).
    void DrawStationLogo(int screen, int mode, int animate);
    void DrawCornerLogo(int screen, int mode, int animate);
    // One tick of a logo's still and animation; a negative mode frees the animation state.
    void AnimateStationLogo(int screen, int mode, int unitIndex, int redraw);
    void AnimateCornerLogo(int screen, int mode, int unitIndex, int redraw);
    bool IsInLogoWindow(int unitIndex);
    bool IsStationLogoDue(int unitIndex);
    bool IsCornerLogoDue(int unitIndex);
    void EraseStationLogo(int screen);
    void EraseCornerLogo(int screen);
    // keep 0 composes the clock afresh and lets it go again.
    void DrawRoundClock(int screen, int mode, int keep);
    // Mode -1 frees the clock's state (erasing it from the card when it is there).
    void UpdateRoundClock(int screen, int mode);
    // Each hand drawn into the face at the local time; the hour modulo 12, the minute, the
    // second.
    int DrawHourHand(int unitIndex, uint32_t* face);
    int DrawMinuteHand(int unitIndex, uint32_t* face);
    int DrawSecondHand(int unitIndex, uint32_t* face);
    void EraseRoundClock(int screen);
    void DrawDigitalClock(int screen, int mode, int tick);
    // The clocks show for the 61 seconds around each multiple of the screen's interval.
    bool IsClockDue(int screen);
    void ArmDigitalClock(int screen);
    void ArmRoundClock(int screen);
    void StopDigitalClock();
    void StopRoundClock();
    void EraseDigitalClock(int onCard, int forget);
    // The timer drivers of the overlays on the card (overlay_ticks.cpp): mode 1 starts, a
    // negative mode stops, 0 is a timer tick; screen -1 keeps the screen the driver serves.
    void TickLogoAndClocks(int screen, int mode);
    void TickLogo(int screen, int mode);
    void TickClocks(int screen, int mode);
    void TickTimedLogo(int screen, int mode);

    // ---- karaoke (karaoke_timing.cpp, karaoke_play.cpp) ----
    // key 0 starts, 32 (Space) marks a word, 13 (Enter) ends a line, 27 (Esc) cancels, on the
    // current screen. 0 finished or cancelled, 1 started or waiting, 2 recording, 3 the last
    // word of a line is lit, 4 the last word of the last line is lit.
    int RecordKaraokeTiming(int key, int singer);
    // Table indexes of the screen's units of that singer, ordered by item; at most
    // kKaraokeListUnits of them.
    int CollectKaraokeUnits(int screen, int singer, int* list);
    // Deals out the times to the listed units in order, word by word, as far as they go.
    void StoreKaraokeTimes(int n, const int* list, int count, const int16_t* times, int screen);
    int PrepareKaraokeUnits(int screen, int* list, int singer);
    bool HasPairedKaraokeLines(int screen, int singer);
    // toCard 1 on the card, 0 on the frame canvas.
    void PlayKaraoke(int screen, int toCard);
    void PlayKaraokeOneSinger(int screen, int toCard);
    void PlayKaraokeTwoSingers(int screen, int toCard);
    // The start cues at the first line's unit; 0 when stopped, 1 done. They set start to
    // the moment the operator confirms.
    int CueCountdown(int unitIndex, int toCard, SYSTEMTIME* start);
    int CueWipe(int unitIndex, int toCard, SYSTEMTIME* start);
    int CueBall(int unitIndex, int toCard, SYSTEMTIME* start);
    // libs\okmkN.bmp at width x height over buffer: pixels that are neither 0 nor opaque
    // black replace the buffer's.
    void LoadCueMark(uint32_t* buffer, int width, int height, int n);
    void PrepareKaraokeExtras(int screen, int toCard);
    void TickKaraokeExtras();
    void ReleaseKaraokeExtras();
    // F1 (112) to F8 (119) show or hide the extra of that number.
    void OnKaraokeKey(int virtualKey);
    int FindKaraokeUnit(int screen, int item, int n);
    int GetUnitPosInItem(int screen, int item, int unitIndex);
    void RenderScreenStill(int screen, int item, int flip, uint32_t* out, int outWidth, int outHeight);
    void RenderTitleStill(uint32_t* buffer, int screen, int flip, int* x, int* y, int* width,
                          int* height);
    uint32_t* RenderRollStrip(int screen, int* width, int* height, int noBackground);
};

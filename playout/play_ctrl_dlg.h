// CPlayCtrlDlg: the modal play-out control dialog "播 出 控 制". The operator picks a screen
// in the film strip and an item in the list and puts items on air one by one, or lets the
// dialog run through them with a hold between items, with play counts, loop counts and
// looping over all screens; on lyrics screens it records the operator's line marks and can
// replay them. Without a host the items go to the card through the play engine; inside a
// host they go to the host through its callback (still frames, DPT clips, the timeline).
//
// A run lasts from the constructor to the end of the modal loop; its state is in the
// globals below, which outlive the dialog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/afx/controls.h"
#include "platform/afx/dialog.h"
#include "platform/afx/gdi_object.h"
#include "platform/win/win_types.h"
#include "widgets/bmp_button.h"
#include "playout/screen_thumb_list.h"

// The parameters of a cued clip, as the host reads them (little-endian, 44 bytes).
struct HostPlayParams {
    int32_t mode;      // 2 crawl, 1 roll, 0 other
    int32_t value4;
    int32_t speed;
    int32_t value12;
    int32_t value16;
    float position;    // crawl: its vertical position / frame height
    int32_t value24;
    int32_t value28;
    int32_t value32[3];
};
static_assert(sizeof(HostPlayParams) == 44);

// ---- the run's play state ----
extern int32_t g_playScreen;
extern int32_t g_playItem;
extern SYSTEMTIME g_playStartTime;   // start of the lyric mark clock
extern int32_t g_playLastScreen;     // the highest screen index that holds units
extern int32_t g_playMaxItem[500];   // per screen, the highest item index of its units
extern int32_t g_playEnded;
extern int32_t g_playAbort;
extern int32_t g_playRepeat;
extern int32_t g_playReady;          // 0 while an item is being put on air
extern int32_t g_markScreen;
extern int32_t g_markIndex;
extern int32_t g_captionFlags[20];   // 1 to 8: person caption n shown on the host output
extern int32_t g_overlayStartPending;
extern int32_t g_logoClockKeyDir;
extern int32_t g_timedLogoKeyDir;
extern int32_t g_hostOnAirScreen;    // -1 none
extern int32_t g_hostOnAirItem;
// The host timeline in milliseconds, and its limits (0: not known).
extern int32_t g_timelineInMs;
extern int32_t g_timelineOutMs;
extern int32_t g_timelineMinMs;
extern int32_t g_timelineMaxMs;
// The DPT title writer's module name.
extern const char* g_dptModuleName;

class CPlayCtrlDlg : public CDialog {
public:
    CPlayCtrlDlg(CWnd* parent, uint8_t lyrics);
    ~CPlayCtrlDlg() override;

    // A packed DIB (BITMAPINFOHEADER, rows bottom-up) of 24 or 32 bits; false, nothing held,
    // for other depths or sizes.
    bool AllocFrameBuffer(int width, int height, int bits);
    void PlayOnAltDevice(int screen, int item);

    // ---- what the controls and keys do ----
    void OnPlay();
    void OnLineOut();
    void OnReplay();
    void OnStop();
    void OnClose();
    void OnCancel() override;
    void FunctionKey(int n);
    void OnScreenChosen();
    void OnRowChosen();
    void OnTimelinePlay();
    void OnTimelineStop();
    void PlayCurrentItem();
    void TakeOutItem(int immediate);
    void EndPlay();
    // The auto-play hold of a screen in hundredths of a second.
    static int HoldCentiseconds(int screen);

    // ---- hosted play-out ----
    void CueHostScreen(int screen, int item);
    void ExportDpt(int screen, int item);
    void BlankHostOutput();
    static HostPlayParams MakeHostPlayParams(int screen);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    uint8_t m_lyrics = 0;
    int m_screen = 0;
    int m_playCount = 0;
    int m_startItem = 0;
    int m_clipState = 0;          // 0 no clip, 2 a clip cued
    std::vector<uint8_t> m_frame;  // the frame buffer block
    std::string m_clipName;        // the last DPT clip written; empty: none to cue
    int m_crawlClipCounter = 0;
    int m_rollClipCounter = 0;
    HostPlayParams m_params{};
    int m_timelineInSeconds = 0;
    int m_timelineOutSeconds = 0;
    int m_timelineLoop = 0;
    int m_autoPlay = 0;
    int m_loopPlay = 0;
    bool m_filling = false;  // the dialog writes its own edits: no operator's change
    CBitmap m_background;
    CBitmap m_kindPicture;

    CScreenThumbList m_strip;
    CListBox m_items;
    CSpinButtonCtrl m_spin;
    CBmpButton m_playButton;
    CBmpButton m_lineOutButton;
    CBmpButton m_replayButton;
    CBmpButton m_stopButton;
    CBmpButton m_closeButton;
    CBmpButton m_timelinePlayButton;
    CBmpButton m_timelineStopButton;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    afx_msg void OnAutoPlay();
    afx_msg void OnLoopPlay();
    afx_msg void OnTimelineLoop();
    afx_msg void OnTimelineEdit();
    afx_msg void OnSpinDelta(NMHDR* header, LRESULT* result);
    afx_msg void OnCountEdit();
    DECLARE_MESSAGE_MAP()

private:
    void StartRun();
    void SelectPlayItem();
    void FillItemList();
    void SetReplayButton(int mode);
    void ShowCurrentItem();
    void ShowSpinValue();
    void AdvanceByCrawlItem();
    void AdvanceByItem();
    void RecordOnMark();
    void SelectItemRow(int item);
    // The play count of the screen shown (crawl screens: the loop count of the item).
    void StoreCount(int64_t value);
    void WaitAndPump(int hundredths, SYSTEMTIME start);
    uint32_t* FramePixels();
    void OutputFrame();
    int CallHost(int selector, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4);
    bool Hosted() const;
    bool SkipsKaraoke() const;
    int NextPlayableScreen(int from) const;
};

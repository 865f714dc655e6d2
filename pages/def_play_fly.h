// CDefPlayFly: the play page of crawl screens (template 5157). Per item of the current screen it
// sets the crawl speed, the trigger with the start date and time, and the loop count; per screen
// the band's vertical position, the three overlay intervals and the four overlay switches. A
// running clock shows the local time, and without a host the overlays are ticked every 110 ms.
#pragma once

#include "platform/afx/controls.h"
#include "platform/afx/property_page.h"
#include "widgets/bmp_button.h"

class CDefPlayFly : public CPropertyPage {
    DECLARE_DYNCREATE(CDefPlayFly)

public:
    static constexpr UINT kClockTimer = 1234;
    static constexpr UINT kOverlayTimer = 1235;
    static constexpr int kMaxPos = 576;
    static constexpr int kMaxInterval = 60;

    CDefPlayFly();
    ~CDefPlayFly() override;

    BOOL OnInitDialog() override;
    void LoadFromScreen(int screen, int item);
    void SetVerticalPos(int position);
    void SaveToScreen();
    // The band of the current screen's units to the top (0), middle (1) or bottom (2).
    void PlaceBand(int where);
    // The position the band goes to: the units span top..bottom.
    static int BandTarget(int where, int top, int bottom);
    // The quick button of a position: 0 top, 1 middle, 2 bottom.
    static int QuickButton(int position);

    int m_speed = 1;
    int m_trigger = 0;
    int m_year = 1998, m_month = 12, m_day = 26;
    int m_hour = 17, m_minute = 12, m_second = 16;
    int m_loop = 1;
    int m_verticalPos = 480;
    int m_intervals[3] = {0, 0, 0};  // digital clock, station logo, corner logo
    int m_switches[4] = {0, 0, 0, 0};
    int m_clock[3] = {10, 45, 30};

    CBmpButton m_speedButtons[4];
    CBmpButton m_placeButtons[3];
    CBmpButton m_triggerButtons[3];
    CBmpButton m_switchButtons[4];
    CBmpButton m_stationPick, m_cornerPick;

protected:
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnSpeed(UINT id);
    afx_msg void OnTrigger(UINT id);
    afx_msg void OnPlace(UINT id);
    afx_msg void OnSwitch(UINT id);
    afx_msg void OnPickLogo(UINT id);
    afx_msg void OnFieldEdit(UINT id);
    afx_msg void OnIntervalEdit(UINT id);
    afx_msg void OnPosEdit();
    afx_msg void OnSpin(UINT id, NMHDR* header, LRESULT* result);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    DECLARE_MESSAGE_MAP()

private:
    void SetSpeed(int speed);
    void ShowFields();
    void ShowClock();
    void SetField(UINT editId, int value);
    int* ItemField(UINT editId, int* low, int* high);
    void StartTimers();
    void StopTimers();
    bool m_showing = false;  // the page writes its own edits: their change notices are ignored
    bool m_firstClockTick = true;
    bool m_timersRunning = false;
};

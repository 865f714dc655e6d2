// CDefPlayOk: the karaoke play page, page 14 of the bottom strip (template 5165). It sets the
// current karaoke screen's type (one or two singers, in its wipe-in field), the singer worked on
// (g_karaokeSinger), the start mark (wipe-out field, 0..2) and the singing style (per-kind
// speed field, 0..2); records a take of the singer's syllable times by Space, Enter and Esc
// through the play engine's recorder; and opens the time track, where the recorded times of
// both singers are boxes under a time ruler that the mouse moves.
//
// Every change of the screen record (a setting, a take, the track's OK) is one undo step of
// the whole record. While a take runs the page keeps the keyboard focus ("Now is record
// time"), and the settings do not change under the recorder; a take whose screen is left (the
// frame shows another screen, or the page is hidden) ends where it stands.
#pragma once

#include "pages/karaoke_track.h"
#include "pages/karaoke_track_view.h"
#include "platform/afx/controls.h"
#include "platform/afx/property_page.h"
#include "widgets/bmp_button.h"

class CDefPlayOk : public CPropertyPage {
    DECLARE_DYNCREATE(CDefPlayOk)

public:
    static constexpr int kSourceX = 80;      // the backgrounds are shown from their 80th column
    static constexpr int kTrackX = 24;       // the track's place on the page
    static constexpr int kTrackMargin = 150; // client width - track width
    static constexpr int kScrollStep = 8;    // pixels per scroll position
    static constexpr int kSettingButtons = 14;

    CDefPlayOk();
    ~CDefPlayOk() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Screen n into the page: its type, start mark and style, singer 1; an open track closes
    // without writing.
    void LoadFromScreen(int screen);

    // The setters as the buttons call them, without writing the screen.
    void SetType(int type);
    void SetSinger(int singer);
    void SetStartMark(int mark);
    void SetStyle(int style);

    int Type() const { return m_type; }
    int StartMark() const { return m_startMark; }
    int Style() const { return m_style; }
    int TimingState() const { return m_timing; }
    bool TrackOpen() const { return m_trackOpen; }
    const CKaraokeTrack& Track() const { return m_track; }
    int TrackWidth() const { return m_trackWidth; }
    int ScrollOffset() const { return m_scroll; }
    int ScrollMaximum() const { return m_scrollMax; }
    // The page point where track x lies (x(t) of the track's scale), at the scroll offset.
    int PageXOfTrack(int trackX) const { return trackX - kScrollStep * m_scroll; }

protected:
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnOneSinger();
    afx_msg void OnTwoSingers();
    afx_msg void OnSinger1();
    afx_msg void OnSinger2();
    afx_msg void OnMarkBars();
    afx_msg void OnMarkDots();
    afx_msg void OnMarkBall();
    afx_msg void OnStyleNormal();
    afx_msg void OnStyleMarch();
    afx_msg void OnStyleLyrical();
    afx_msg void OnAlignSides();
    afx_msg void OnAlignCentre();
    afx_msg void OnStartTiming();
    afx_msg void OnEditTiming();
    afx_msg void OnTrackOk();
    afx_msg void OnTrackCancel();
    afx_msg void OnPaint();
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
    afx_msg void OnSetFocus(CWnd* old);
    afx_msg void OnKillFocus(CWnd* next);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnDestroy();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    DECLARE_MESSAGE_MAP()

private:
    // A setting chosen by the operator: the value into the page and, on a karaoke screen,
    // into the current screen as one undo step. Refused (the checks restored) during a take.
    void Choose(int ScreenRecord::*field, int value, void (CDefPlayOk::*setter)(int));
    void ShowChecks();
    // The take stops where it stands; the screen keeps what was recorded.
    void EndTake();
    void TakeAnswered(int state);
    // Settings view <-> track view; closing frees the track.
    void ShowTrackControls(bool track);
    void CloseTrack();
    void SetScroll(int offset);
    void ShowTrack();
    void SetCursorId(int id);
    int CursorFor(int x, int row) const;

    int m_type = 1;
    int m_startMark = 0;
    int m_style = 0;
    int m_timing = 0;
    int m_takeScreen = -1;
    int m_takeSinger = 1;
    bool m_inRecordMessage = false;
    bool m_trackOpen = false;
    int m_trackScreen = -1;
    int m_trackWidth = 0;
    int m_scroll = 0;
    int m_scrollMax = 0;
    CKaraokeTrack m_track;
    CKaraokeTrackView m_view;
    CBmpButton m_buttons[kSettingButtons];
    CBmpButton m_trackOk, m_trackCancel;
    CScrollBar m_trackScroll;
};

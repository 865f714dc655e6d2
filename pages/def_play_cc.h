// CDefPlayCC: the play page of lyrics screens (template 5156): lines per page and line speed,
// the twelve lyric transitions as drag pictures, the eight person captions shown or hidden, and
// the manual timing of the lines by Enter, Space and Esc.
#pragma once

#include "platform/afx/property_page.h"
#include "widgets/bmp_button.h"
#include "widgets/notify_button.h"
#include "widgets/state_bmp_button.h"

class CDefPlayCC : public CPropertyPage {
    DECLARE_DYNCREATE(CDefPlayCC)

public:
    // The marks end before the screen's overlay switches.
    static constexpr int kMarkRoom = 996;

    CDefPlayCC();
    ~CDefPlayCC() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void LoadFromScreen(int screen);
    void SetPersonButtonState(int person, int state);
    void SetSpeed(int speed);
    void SetLineMode(int mode);
    // Starts the manual timing (the start button).
    void StartTiming();
    // Ends a running timing where it stands (a screen switch).
    void EndTiming();

    // Set by the shell: the title window lays the lyric lines out again (argument -1).
    static void (*s_layoutLyricPages)(int item);

    int m_lineMode = 1;
    int m_speed = 1;
    int m_timing = 0;
    int m_personMask = 0;  // bit n - 1: person caption n shown

    CBmpButton m_lineButtons[3];
    CBmpButton m_speedButtons[3];
    CBmpButton m_start;
    CStateBmpButton m_persons[8];
    CNotifyButton m_pictures[12];

protected:
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnLines(UINT id);
    afx_msg void OnSpeed(UINT id);
    afx_msg void OnStart();
    afx_msg LRESULT OnPersonButton(WPARAM person, LPARAM);
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    DECLARE_MESSAGE_MAP()

private:
    void TimingKey(int key);
    void Announce();
};

// CDefPlayUp: the play page of roll screens (template 5158): the roll speed, whether the roll
// stops with its last screenful in view and where, the logo picture, and the view window the
// operator draws on the title window.
#pragma once

#include "platform/afx/property_page.h"
#include "widgets/bmp_button.h"

class CDefPlayUp : public CPropertyPage {
    DECLARE_DYNCREATE(CDefPlayUp)

public:
    static constexpr int kMinViewArea = 4900;

    CDefPlayUp();
    ~CDefPlayUp() override;

    BOOL OnInitDialog() override;
    void LoadFromScreen(int screen);
    // The drawn rectangle as the current screen's view window; false when it is too small.
    static bool StoreViewWindow(RECT r);
    // The chosen path as the current screen's logo; false, with the old logo kept, when it
    // does not fit.
    static bool StoreLogoPath(const char* path);

    int m_speed = 1;
    int m_stop = 0;
    int m_stopPos = 480;

    CBmpButton m_speedButtons[4];
    CBmpButton m_rollOut, m_stopLast, m_logo;

protected:
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnSpeed(UINT id);
    afx_msg void OnRollOut();
    afx_msg void OnStopLast();
    afx_msg void OnStopEdit();
    afx_msg void OnLogo();
    afx_msg void OnView();
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    DECLARE_MESSAGE_MAP()

private:
    // The speed shown by the toggles and, with write, put into the current screen.
    void SetSpeed(int speed, bool write = true);
    void WriteStop();
    void ShowFields();
    int FrameHeight() const;
    bool m_showing = false;
};

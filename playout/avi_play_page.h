// VTaviplaypage: the bottom-strip page (page 4 of the page host, template 190) that plays an
// AVI clip in a media window inside the title window: a slider over the clip's frames, a
// play button, a close button, and the file name and length written on the page.
#pragma once

#include "platform/afx/controls.h"
#include "platform/afx/property_page.h"
#include "widgets/bmp_button.h"

class VTaviplaypage : public CPropertyPage {
    DECLARE_DYNCREATE(VTaviplaypage)

public:
    VTaviplaypage();
    ~VTaviplaypage() override;

    // Shows the clip in a new media window, a child of parent; false when no media window
    // could be made. A clip that cannot be opened still gives a window, of length 0.
    bool OpenFile(CWnd* parent, const char* path);

    char m_text[120];
    HWND m_mediaWindow = nullptr;
    CSliderCtrl m_slider;    // 1133
    CBmpButton m_playButton;   // 1154, a toggle shown down while playing
    CBmpButton m_closeButton;  // 1
    BOOL m_playing = FALSE;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnPlay();
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

// CDefPlayCC: the play page of lyrics screens (template 5156): lines per page and line speed,
// the twelve lyric transitions as drag pictures, the eight person captions shown or hidden, and
// the manual timing of the lines by Enter, Space and Esc.
#pragma once

#include <memory>

#include "pages/screen_edit.h"
#include "platform/afx/property_page.h"
#include "widgets/bmp_button.h"
#include "widgets/notify_button.h"
#include "widgets/state_bmp_button.h"

// A lyric transition's picture: a drag source of the transition that shows its bitmap.
class CTransitionPicture : public CNotifyButton {
public:
    UINT m_bitmap = 0;
    void DrawItem(LPDRAWITEMSTRUCT item) override;
};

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
    // Shown by the toggles and, with write, put into the current screen; a line mode that
    // differs from the page's has the title window lay the lyric lines out again.
    void SetSpeed(int speed, bool write = true);
    void SetLineMode(int mode, bool write = true);
    // Starts the manual timing (the start button).
    void StartTiming();
    // Ends a running timing where it stands, its marks so far kept (a screen switch).
    void EndTiming();

    int m_lineMode = 1;
    int m_speed = 1;
    int m_timing = 0;

    CBmpButton m_lineButtons[3];
    CBmpButton m_speedButtons[3];
    CBmpButton m_start;
    CStateBmpButton m_persons[8];
    CTransitionPicture m_pictures[12];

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
    // The run's undo step recorded and the title window drawn again.
    void FinishTiming();
    // The screen a running timing writes into, else -1.
    int TimingScreen() const;
    std::unique_ptr<CScreenEdit> m_timingEdit;
};

// The progress window of the long making jobs (TGA sequences, AVI and DPS video files,
// animation files, pack files): a borderless picture panel with the job's title, a count of
// the frames done, a bitmap bar and a cancel button.
//
// The job runs in its own loop; the window only shows progress and raises the caller's
// cancel flag. It holds no timer and no loop: the caller's message pump between frames is
// what lets it repaint and hear the cancel click. Callers: construct with their window as
// owner, SetTitle, SetTotal, SetDone(0), show it, SetCancelFlag; then per frame SetDone, a
// pass of the message loop and a look at the flag; at the end destroy it.
#pragma once

#include "platform/afx/dialog.h"
#include "platform/afx/gdi_object.h"
#include "widgets/bmp_button.h"

// An owner-drawn button that is only a bar: a done part in one pattern, the rest in another.
// Presses and mouse moves do nothing.
class CProgressBar : public CWnd {
public:
    CProgressBar();
    ~CProgressBar() override;

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The done part is position x width / total wide plus 21 pixels; a total of 0 draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT item);

    CBitmap m_doneBitmap;
    CBitmap m_remainingBitmap;
    CBrush m_doneBrush;
    CBrush m_remainingBrush;
    int m_total = 100;
    int m_position = 0;

protected:
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CProgressDlg : public CDialog {
public:
    // Made hidden at (200, 300), 520 x 110 pixels, owned by owner (null: no owner).
    explicit CProgressDlg(CWnd* owner);
    ~CProgressDlg() override;

    void SetTitle(const char* text);
    void SetTotal(int n);
    // The bar's position, and "完成 n 帧" drawn at once.
    void SetDone(int n);
    // Remembers the caller's flag and clears it; the cancel button sets it to 1.
    void SetCancelFlag(int* flag);

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* dx) override;

    CBitmap m_background;
    char m_title[100] = {};
    char m_count[100] = {};
    CProgressBar m_bar;
    CBmpButton m_cancelButton;
    int* m_cancelFlag = nullptr;
    int m_titleWidth = 0;  // 8 pixels per byte of the title

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

};

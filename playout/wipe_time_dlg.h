// CWipeTimeDlg: the wipe-time dialog " 划入划出时间设置" (template 412). Edits a title screen's
// wipe-in, hold and wipe-out lengths as seconds and frames (25 frames a second at 576 lines,
// else 30), each also on a scroll bar of 0 to 120 seconds. Every change is written through
// the caller's pointers at once, whichever way the dialog ends.
#pragma once

#include <cstdint>

#include "platform/afx/controls.h"
#include "platform/afx/dialog.h"

class CWipeTimeDlg : public CDialog {
public:
    CWipeTimeDlg(CWnd* parent, int* wipeIn, int* wipeOut, int* hold);

    // ---- fields ----
    int32_t m_fps;
    int* m_wipeIn;
    int* m_wipeOut;
    int* m_hold;
    int32_t m_wipeInSeconds = 0, m_wipeInFrames = 0;
    int32_t m_holdSeconds = 0, m_holdFrames = 0;
    int32_t m_wipeOutSeconds = 0, m_wipeOutFrames = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnEditChange(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    struct Length;
    // The group of a scroll bar or edit id, null for none.
    const Length* GroupOf(UINT id) const;
    void Show(const Length& g, int value);
    bool m_writing = false;  // our own writes into the edits are no operator's edits
};

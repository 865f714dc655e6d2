// CHostDialog: the hidden modal dialog (template 386) whose message loop is the editor's main
// loop while a host runs it. It makes the main frame, shows it 60 ms later and asks it to open
// the host's file; it ends only once the frame, while closing, has set the may-close flag.
#pragma once

#include <cstdint>

#include "platform/afx/dialog.h"

class CHostDialog : public CDialog {
public:
    CHostDialog();

    // Set by the closing frame; never cleared.
    void SetMayClose() { m_mayClose = 1; }
    bool MayClose() const { return m_mayClose != 0; }
    // True when the frame could not be made and the dialog ended at once.
    bool FrameFailed() const { return m_frameFailed; }

    static constexpr UINT kStartTimer = 100;
    static constexpr UINT kStartDelayMs = 60;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    uint8_t m_mayClose = 0;
    bool m_frameFailed = false;
};

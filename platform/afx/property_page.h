// CPropertyPage, hosted without a property sheet: a child dialog from a template of
// WS_CHILD style, made by its host with Create and shown one at a time. The host calls
// OnSetActive before it shows a page and OnKillActive before it leaves one (a FALSE keeps the
// page); OnKillActive saves the page's fields (UpdateData). Enter and Esc in a page are the
// host's business: OnOK and OnCancel do nothing to the page but save or keep its fields.
#pragma once

#include "platform/afx/dialog.h"

CG_PLATFORM_BEGIN

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)

public:
    CPropertyPage();
    explicit CPropertyPage(UINT idTemplate, UINT idCaption = 0);

    // Made as a child of the host from the page's own template.
    BOOL Create(CWnd* host) { return CDialog::Create(m_lpszTemplateName, host); }
    using CDialog::Create;

    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    virtual BOOL OnApply() { return TRUE; }
    virtual void OnReset() {}
    void OnOK() override;
    void OnCancel() override;
    void SetModified(BOOL modified = TRUE) { m_bModified = modified; }
    BOOL IsModified() const { return m_bModified; }

    UINT m_nIDCaption = 0;

private:
    BOOL m_bModified = FALSE;
};

CG_PLATFORM_END

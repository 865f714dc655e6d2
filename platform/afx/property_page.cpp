#include "platform/afx/property_page.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage() = default;

CPropertyPage::CPropertyPage(UINT idTemplate, UINT idCaption) : CDialog(idTemplate), m_nIDCaption(idCaption) {}

BOOL CPropertyPage::OnSetActive() {
    // the first activation loads the page's fields, as the sheet would
    if (!m_hWnd) return FALSE;
    return TRUE;
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

void CPropertyPage::OnOK() {
    if (UpdateData(TRUE)) OnApply();
}

void CPropertyPage::OnCancel() { OnReset(); }

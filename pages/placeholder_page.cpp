/*
 * Shows the class name, template id and any non-zero argument of the page it stands for, on a
 * template of its own.
 */
#include "pages/placeholder_page.h"

#include <cstdio>

#include "resources/pages_ids.h"

CPlaceholderPage::CPlaceholderPage(const char* className, int argument)
    : CPropertyPage(IDD_PLACEHOLDER_PAGE), m_name(className ? className : ""), m_argument(argument) {}

BOOL CPlaceholderPage::Create(UINT idTemplate, CWnd* parent) {
    // Kept before the window is made, because OnInitDialog runs inside Create and prints it.
    m_templateId = idTemplate;
    return CDialog::Create(IDD_PLACEHOLDER_PAGE, parent);
}

BOOL CPlaceholderPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    char text[96];
    if (m_argument) std::snprintf(text, sizeof text, "%s (%d)  %u", m_name.c_str(), m_argument, m_templateId);
    else std::snprintf(text, sizeof text, "%s  %u", m_name.c_str(), m_templateId);
    SetDlgItemText(IDC_PLACEHOLDER_NAME, text);
    return TRUE;
}

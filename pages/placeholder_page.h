// CPlaceholderPage: what stands in a page host or the attribute panel for a page that is not
// built yet: a child page of our own template that shows the page's class name, so that the
// hosts' tables, indexes and switching work all the same.
#pragma once

#include <string>

#include "platform/afx/property_page.h"

class CPlaceholderPage : public CPropertyPage {
public:
    // The class the page stands for, and the argument its constructor would take (0: none).
    CPlaceholderPage(const char* className, int argument);

    // Made from the placeholder template whatever template the host names; the host's id
    // is kept and shown.
    BOOL Create(UINT idTemplate, CWnd* parent) override;
    using CDialog::Create;
    BOOL OnInitDialog() override;

    const std::string& Name() const { return m_name; }
    int Argument() const { return m_argument; }
    UINT TemplateId() const { return m_templateId; }

private:
    std::string m_name;
    int m_argument;
    UINT m_templateId = 0;
};

// CTreePage: the attribute panel's fourth page (dialog 3150), holding the unit tree (control
// 3201) over its whole area. The main frame refills the tree after every model change and
// screen switch.
#pragma once

#include "platform/afx/property_page.h"
#include "shell/unit_tree.h"

class CTreePage : public CPropertyPage {
    DECLARE_DYNCREATE(CTreePage)

public:
    CTreePage();

    BOOL OnInitDialog() override;
    CUnitTree& Tree() { return m_tree; }

protected:
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CUnitTree m_tree;
};

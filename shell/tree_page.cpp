/*
 * Holds the unit tree on a property page, keeps it as large as the page, and registers the page's
 * class name with a function that creates it.
 */
#include "shell/tree_page.h"

#include "model/shell_services.h"
#include "pages/page_classes.h"
#include "resources/tree_page_ids.h"
#include "shell/shell_globals.h"

IMPLEMENT_DYNCREATE(CTreePage, CPropertyPage)

BEGIN_MESSAGE_MAP(CTreePage, CPropertyPage)
ON_WM_CTLCOLOR()
ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// The attribute panel makes its pages by class name; this one lives above the page table.
const bool kRegistered = RegisterAttributePage("CTreePage", [](int) -> CPropertyPage* { return new CTreePage; });

}  // namespace

CTreePage::CTreePage() : CPropertyPage(IDD_TREE_PAGE) {}

BOOL CTreePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // The tree has no window until this call, so the image list and the filling come after it.
    m_tree.SubclassDlgItem(IDC_UNIT_TREE, this);
    CRect client;
    GetClientRect(&client);
    if (m_tree.m_hWnd) m_tree.MoveWindow(&client);
    m_tree.InitImageList();
    m_tree.Fill();
    return TRUE;
}

void CTreePage::OnSize(UINT type, int cx, int cy) {
    CPropertyPage::OnSize(type, cx, cy);
    // A size message can arrive before OnInitDialog has attached the tree.
    if (m_tree.m_hWnd) m_tree.MoveWindow(0, 0, cx, cy);
}

HBRUSH CTreePage::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
    CPropertyPage::OnCtlColor(dc, wnd, kind);
    return g_ctlBrush;
}

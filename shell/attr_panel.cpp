/*
 * Builds four tab buttons and four child pages from one table, then keeps a single page visible
 * and enabled. A tab's position in the table is also its index in the button, id and page arrays,
 * so a click handler needs to pass on only that number. Clicks set the buttons first and then swap
 * the pages, while a page's apply command travels up through the panel to its parent.
 */
#include "shell/attr_panel.h"

#include "pages/page_classes.h"
#include "resources/attr_panel_ids.h"

namespace {

struct TabSpec {
    UINT pressed, normal, hover;
    int x, width;  // pixels, the pictures' own sizes, along the panel's top
    const char* pageClass;
    UINT pageTemplate;
};

// The order must match kTabIds and the numbers the click handlers pass to OnTab. Neighbours
// overlap by 3 pixels: the first tab covers 0 to 26 and the second starts at 24.
constexpr TabSpec kTabs[CAttrPanel::kTabCount] = {
    {IDB_TAB_TEXT_PRESSED, IDB_TAB_TEXT_NORMAL, IDB_TAB_TEXT_HOVER, 0, 27, "CTxt2Page", 5153},
    {IDB_TAB_GLYPHS_PRESSED, IDB_TAB_GLYPHS_NORMAL, IDB_TAB_GLYPHS_HOVER, 24, 27, "CZiModal", 186},
    {IDB_TAB_ATTRIBUTES_PRESSED, IDB_TAB_ATTRIBUTES_NORMAL, IDB_TAB_ATTRIBUTES_HOVER, 48, 27, "C2DPage", 5152},
    {IDB_TAB_TREE_PRESSED, IDB_TAB_TREE_NORMAL, IDB_TAB_TREE_HOVER, 72, 36, "CTreePage", 3150},
};
constexpr int kTabHeight = 16;

}  // namespace

const UINT CAttrPanel::kTabIds[kTabCount] = {IDC_TAB_TEXT, IDC_TAB_GLYPHS, IDC_TAB_ATTRIBUTES, IDC_TAB_TREE};

BEGIN_MESSAGE_MAP(CAttrPanel, CPropertyPage)
    ON_WM_ERASEBKGND()
    ON_BN_CLICKED(IDC_TAB_TEXT, OnTabText)
    ON_BN_CLICKED(IDC_TAB_GLYPHS, OnTabGlyphs)
    ON_BN_CLICKED(IDC_TAB_ATTRIBUTES, OnTabAttributes)
    ON_BN_CLICKED(IDC_TAB_TREE, OnTabTree)
    ON_COMMAND(CAttrPanel::kApplyFromPage, OnApplyFromPage)
END_MESSAGE_MAP()

CAttrPanel::CAttrPanel() : CPropertyPage(IDD_ATTR_PANEL) {}

CAttrPanel::~CAttrPanel() {
    for (CPropertyPage*& page : m_pages) {
        delete page;
        page = nullptr;
    }
}

BOOL CAttrPanel::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    for (int i = 0; i < kTabCount; ++i) {
        const TabSpec& t = kTabs[i];
        m_tabs[i].SubclassDlgItem(kTabIds[i], this);
        m_tabs[i].SetBitmaps(t.pressed, t.normal, t.hover, 1);
        m_tabs[i].MoveWindow(t.x, 0, t.width, kTabHeight, FALSE);
    }
    m_tabs[0].SetCheck(true);
    CreatePages();
    return TRUE;
}

void CAttrPanel::CreatePages() {
    CRect client;
    GetClientRect(&client);
    for (int i = 0; i < kTabCount; ++i) {
        CPropertyPage* page = CreateAttributePage(kTabs[i].pageClass, 0);
        // Stored before Create is tried, so the destructor frees a page whose window failed; other
        // code must therefore test m_hWnd as well as the pointer.
        m_pages[i] = page;
        if (!page || !page->Create(kTabs[i].pageTemplate, this)) continue;
        // The last two arguments are a size, not a corner: in a client area 400 high the page is
        // 369 high and ends at 399, one pixel short of the bottom.
        page->SetWindowPos(nullptr, client.left, client.top + 30, client.right, client.bottom - 31,
                           SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOACTIVATE);
        page->ShowWindow(SW_HIDE);
        page->EnableWindow(FALSE);
    }
    // Page 0 is shown directly because ShowTab(0) returns at once when it is already current.
    m_current = 0;
    if (m_pages[0] && m_pages[0]->m_hWnd) {
        m_pages[0]->ShowWindow(SW_SHOW);
        m_pages[0]->EnableWindow(TRUE);
    }
}

void CAttrPanel::ShowTab(int index) {
    if (index == m_current || index < 0 || index >= kTabCount) return;
    if (CPropertyPage* old = m_pages[m_current]; old && old->m_hWnd) {
        old->ShowWindow(SW_HIDE);
        old->EnableWindow(FALSE);
    }
    m_current = index;
    if (CPropertyPage* page = m_pages[index]; page && page->m_hWnd) {
        page->ShowWindow(SW_SHOW);
        page->EnableWindow(TRUE);
    }
}

// ShowTab leaves the buttons alone, so they are set here, even when the page does not change.
void CAttrPanel::OnTab(int index) {
    for (int i = 0; i < kTabCount; ++i)
        if (i != index) m_tabs[i].SetCheck(false);
    m_tabs[index].SetCheck(true);
    ShowTab(index);
}

void CAttrPanel::OnTabText() { OnTab(0); }
void CAttrPanel::OnTabGlyphs() { OnTab(1); }
void CAttrPanel::OnTabAttributes() { OnTab(2); }
void CAttrPanel::OnTabTree() { OnTab(3); }

void CAttrPanel::OnApplyFromPage() {
    // SendMessage returns only after the parent has handled the command.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, kApplyCommand, reinterpret_cast<LPARAM>(m_hWnd));
}

// TRUE without painting tells Windows the background is done, so no default fill occurs.
BOOL CAttrPanel::OnEraseBkgnd(CDC*) { return TRUE; }

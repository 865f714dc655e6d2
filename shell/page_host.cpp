/*
 * Builds a table of child pages from rows of specs and keeps at most one of them shown and
 * enabled. CreatePages fills two lists: m_pages, indexed like the rows and open to repeats and
 * nulls, and m_owned, which names each made page once and is what gets deleted. WM_SHOW_PAGE then
 * moves m_current from one index to another, while page commands travel up to the parent. The free
 * functions at the end let the 2D page make, query and delete a host through a plain CWnd pointer.
 */
#include "shell/page_host.h"

#include "model/shell_services.h"
#include "pages/fill_page_host.h"
#include "pages/page_classes.h"

BEGIN_MESSAGE_MAP(CPageHost, CStatic)
    ON_MESSAGE(WM_SHOW_PAGE, OnShowPage)
    ON_COMMAND(CPageHost::kPageCommand, OnPageCommand)
END_MESSAGE_MAP()

CPageHost::~CPageHost() { DeletePages(); }

// Passes over a null page or one without a window, so callers may hand it any table entry
// unchecked.
void CPageHost::Activate(CPropertyPage* page, bool on) {
    if (!page || !page->m_hWnd) return;
    page->ShowWindow(on ? SW_SHOW : SW_HIDE);
    page->EnableWindow(on);
}

void CPageHost::CreatePages(const PageSpec* specs, int count, int first, bool firstOrZero) {
    DeletePages();  // a table is made once; made again, the old pages go first
    m_count = 0;
    m_current = 0;
    for (int i = 0; i < count && i < kMaxPages; ++i) {
        const PageSpec& s = specs[i];
        CPropertyPage* page = nullptr;
        if (s.className) {
            page = CreateAttributePage(s.className, s.argument);
            if (page) {
                page->Create(s.templateId, this);
                // Only pages made here are owned; a row without a class name borrows an earlier
                // page, as play row 13 with argument 3 does.
                m_owned[m_ownedCount++] = page;
            }
        } else if (s.argument >= 0 && s.argument < m_count) {
            page = m_pages[s.argument];
        }
        // A page that could not be made still takes its place as null, so that indexes keep
        // matching the rows.
        m_pages[m_count++] = page;
    }
    CRect client;
    GetClientRect(&client);
    for (int i = 0; i < m_count; ++i) {
        CPropertyPage* page = m_pages[i];
        if (!page || !page->m_hWnd) continue;
        page->SetWindowPos(nullptr, client.left, client.top, client.Width(), client.Height(),
                           SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOACTIVATE);
        Activate(page, false);
    }
    if (first >= 0 && first < m_count) m_current = first;
    else if (!firstOrZero) return;  // no page shown
    Activate(m_pages[m_current], true);
}

void CPageHost::CreateFillPages(int first) {
    static const PageSpec kFillPages[kFillPageCount] = {
        {"CColorPage", 169, 0}, {"CMobanPage", 170, 0}, {"CVarPage", 178, 0},
        {"CTexturePage", 179, 0}, {"CRandomPage", 180, 0},
    };
    CreatePages(kFillPages, kFillPageCount, first, false);
}

void CPageHost::CreatePlayPages(int first) {
    static const PageSpec kPlayPages[kPlayPageCount] = {
        {"CBcModeSet", 5159, 0},     // wipe-in modes
        {"CBcModeSet", 5159, 3},     // art wipes
        {"CBcModeSet", 5159, 2},     // wipe-out modes
        {"CTimeSort", 193, 0},       // the unit timeline
        {"VTaviplaypage", 190, 0},   // the AVI player
        {"CDefPlayFly", 5157, 0},    // crawl
        {"CDefPlayUp", 5158, 0},     // roll
        {"CDefPlayCC", 5156, 0},     // lyrics
        {"CDefAni", 5160, 0},        // animation file
        {"CDefAni2", 5161, 0},       // page curl
        {"CDefAni3", 5162, 0},       // bend and sphere
        {"CDefAni5", 5164, 0},       // trajectory
        {"CDefAni4", 5163, 0},       // wave
        {nullptr, 0, 3},             // the timeline again
        {"CDefPlayOk", 5165, 0},     // karaoke
        {"CDefSport", 5167, 0},      // sports match
    };
    CreatePages(kPlayPages, kPlayPageCount, first, true);
}

void CPageHost::DeletePages() {
    // Goes through m_owned because m_pages can hold one page twice; deleting from there would free
    // the timeline page two times.
    for (int i = 0; i < m_ownedCount; ++i) delete m_owned[i];
    for (CPropertyPage*& p : m_owned) p = nullptr;
    for (CPropertyPage*& p : m_pages) p = nullptr;
    m_ownedCount = 0;
    m_count = 0;
    m_current = 0;
}

void CPageHost::DeleteFillPages() {
    if (m_count >= 1) DeletePages();
}

void CPageHost::DeletePlayPages() {
    if (m_count >= 1) DeletePages();
}

LRESULT CPageHost::OnShowPage(WPARAM wParam, LPARAM) {
    const int index = int(intptr_t(wParam));
    if (index == m_current || index < 0 || index >= m_count) return 0;
    // Hide before show: indexes 3 and 13 of the play pages name the same page, and the other order
    // would leave it hidden.
    Activate(m_pages[m_current], false);
    m_current = index;
    Activate(m_pages[m_current], true);
    return 0;
}

void CPageHost::OnPageCommand() {
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, kPageCommand, reinterpret_cast<LPARAM>(m_hWnd));
}

// ---- the 2D page's host (pages/fill_page_host.h) ----

CWnd* CreateFillPageHost(CWnd* page, UINT id, int first) {
    auto* host = new CPageHost;
    // A host that could not take over the control is deleted here; otherwise the caller keeps it
    // until DeleteFillPageHost.
    if (!page || !host->SubclassDlgItem(id, page)) {
        delete host;
        return nullptr;
    }
    host->CreateFillPages(first);
    return host;
}

CPropertyPage* FillPageOf(CWnd* host, int index) {
    auto* pageHost = dynamic_cast<CPageHost*>(host);
    return pageHost ? pageHost->Page(index) : nullptr;
}

void DeleteFillPageHost(CWnd* host) {
    auto* pageHost = dynamic_cast<CPageHost*>(host);
    if (!pageHost) return;
    pageHost->DeleteFillPages();
    delete pageHost;
}

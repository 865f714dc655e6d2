// The main frame's side of the sports page: the page loads the current sports screen.
#include "generators/def_sport.h"
#include "shell/main_frame.h"

void CMainFrame::LoadSportPage(int screen, bool replayed) {
    constexpr int kSportPage = 15;
    auto* page = dynamic_cast<CDefSport*>(m_pageHost.Page(kSportPage));
    if (!page || !page->m_hWnd) return;
    // while undo or redo runs, the board's units are the step's to put back, not the page's to make
    page->LoadFromScreen(screen, !m_undoReplaying);
    if (replayed) page->ShowItemsBySwitches();
}

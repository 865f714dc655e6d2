// The main frame's side of the sports page: the page loads the current sports screen.
#include "generators/def_sport.h"
#include "shell/main_frame.h"

void CMainFrame::LoadSportPage(int screen) {
    constexpr int kSportPage = 15;
    if (auto* page = dynamic_cast<CDefSport*>(m_pageHost.Page(kSportPage)); page && page->m_hWnd)
        page->LoadFromScreen(screen);
}

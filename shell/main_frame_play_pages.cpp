// The frame's side of the crawl, roll and lyrics pages of the bottom strip: each is loaded
// from the current screen when the strip shows it, after an undo or redo of the screen's
// record and after an item step; the lyrics page shows the person buttons' states and the
// crawl page the band's position.
#include <algorithm>

#include "model/screen_record.h"
#include "model/title_model.h"
#include "pages/def_play_cc.h"
#include "pages/def_play_fly.h"
#include "pages/def_play_up.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

namespace {

// The play pages' places in the bottom strip's table.
constexpr int kCrawlPage = 5;
constexpr int kRollPage = 6;
constexpr int kLyricsPage = 7;

template <class Page>
Page* PlayPage(const CPageHost& host, int index) {
    auto* page = dynamic_cast<Page*>(host.Page(index));
    return page && ::IsWindow(page->m_hWnd) ? page : nullptr;
}

}  // namespace

void CMainFrame::LoadPlayPage() {
    const int screen = g_currentScreen;
    if (screen < 0 || screen >= kMaxScreens) return;
    auto* lyrics = PlayPage<CDefPlayCC>(m_pageHost, kLyricsPage);
    // the recorder writes into whatever screen is current: no run outlives a switch
    if (lyrics) lyrics->EndTiming();
    switch (g_screenTable[screen].kind) {
    case SK_CRAWL:
        if (auto* crawl = PlayPage<CDefPlayFly>(m_pageHost, kCrawlPage))
            crawl->LoadFromScreen(screen, std::clamp(g_currentItem, 0, kCrawlItems - 1));
        break;
    case SK_ROLL:
        if (auto* roll = PlayPage<CDefPlayUp>(m_pageHost, kRollPage)) roll->LoadFromScreen(screen);
        break;
    case SK_LYRICS:
        if (lyrics) lyrics->LoadFromScreen(screen);
        break;
    default:
        break;
    }
}

void CMainFrame::ShowPersonButtons() {
    auto* lyrics = PlayPage<CDefPlayCC>(m_pageHost, kLyricsPage);
    if (!lyrics) return;
    for (int person = 1; person <= 8; ++person) lyrics->SetPersonButtonState(person, m_personButtons[person - 1]);
}

void CMainFrame::TellCrawlBand(int bottom) {
    if (auto* crawl = PlayPage<CDefPlayFly>(m_pageHost, kCrawlPage)) crawl->SetVerticalPos(bottom);
}

// The play pages that load a screen when the frame shows it or an undo step gives it back.
#include "model/title_model.h"
#include "pages/def_play_ok.h"
#include "shell/main_frame.h"

void CMainFrame::LoadScreenIntoPage(int screen) {
    if (screen < 0 || screen >= kMaxScreens) return;
    constexpr int kKaraokePage = 14;
    if (g_screenTable[screen].kind == SK_KARAOKE)
        if (auto* page = dynamic_cast<CDefPlayOk*>(m_pageHost.Page(kKaraokePage)); page && page->m_hWnd)
            page->LoadFromScreen(screen);
    if (g_screenTable[screen].kind == SK_SPORTS) LoadSportPage(screen);
}

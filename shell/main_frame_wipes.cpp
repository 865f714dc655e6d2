// "划像刷新": the in-wipe picker of the play-mode strip lists its folders again, its common
// thumbnails made anew from the pictures.
#include "pages/bc_mode_set.h"
#include "shell/main_frame.h"

void CMainFrame::OnRefreshWipes() {
    if (auto* picker = dynamic_cast<CBcModeSet*>(m_pageHost.Page(0))) picker->RefreshThumbnails(true);
}

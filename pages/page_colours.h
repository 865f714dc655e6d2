// The control-colour answer that the attribute pages share: each page's ON_WM_CTLCOLOR handler
// passes the class library's result through PageCtlColor, so every page and its static
// controls sit on the frame's grey control brush.
//
//     HBRUSH CSomePage::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
//         return PageCtlColor(CPropertyPage::OnCtlColor(dc, wnd, kind), kind);
//     }
#pragma once

#include "platform/afx/wnd.h"

// g_ctlBrush for the page's own background (CTLCOLOR_DLG) and static controls
// (CTLCOLOR_STATIC), or no brush for those while the frame has none; the class library's
// result for every other kind.
HBRUSH PageCtlColor(HBRUSH libraryResult, UINT ctlColor);

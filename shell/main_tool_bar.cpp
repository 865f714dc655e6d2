/*
 * Makes the bar window first, then loads its buttons; either failure returns FALSE before docking.
 */
#include "shell/main_tool_bar.h"

#include "resources/bars_ids.h"

BOOL CMainToolBar::CreateBar(CWnd* parent) {
    if (!Create(parent, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_SIZE_FIXED, IDR_MAIN_TOOLS) ||
        !LoadToolBar(IDR_MAIN_TOOLS))
        return FALSE;
    EnableDocking(CBRS_ALIGN_TOP);
    return TRUE;
}

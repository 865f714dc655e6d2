/*
 * Replaces the library's brush for two control kinds and passes others through.
 */
#include "pages/page_colours.h"

#include "model/shell_services.h"

HBRUSH PageCtlColor(HBRUSH libraryResult, UINT ctlColor) {
    if (ctlColor == CTLCOLOR_DLG || ctlColor == CTLCOLOR_STATIC) return g_ctlBrush;
    return libraryResult;
}

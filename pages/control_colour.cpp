/*
 * Gives the pages one grey for control backgrounds and for the text drawn on them.
 */
#include "pages/control_colour.h"

#include "model/shell_services.h"
#include "platform/afx/wnd.h"
#include "platform/win/user.h"

HBRUSH PageControlBrush() {
    static HBRUSH brush = ::CreateSolidBrush(kPageControlColour);
    return brush;
}

HBRUSH PageCtlColor(CDC* dc, UINT kind, HBRUSH fallback) {
    if (kind != CTLCOLOR_DLG && kind != CTLCOLOR_STATIC) return fallback;
    if (dc) dc->SetBkColor(kPageControlColour);
    // g_ctlBrush is read at each call, so a frame brush created later takes over.
    return g_ctlBrush ? g_ctlBrush : PageControlBrush();
}

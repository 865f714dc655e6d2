#include "pages/page_globals.h"

#include "model/title_model.h"
#include "model/title_unit.h"

#include "platform/afx/dc.h"
#include "platform/afx/wnd.h"
#include "platform/win/gdi.h"

HBRUSH ColourPageCtlColor(CDC* dc, UINT kind) {
    if (kind != CTLCOLOR_DLG && kind != CTLCOLOR_STATIC) return nullptr;
    static HBRUSH brush = CreateSolidBrush(RGB(0xD7, 0xD7, 0xD7));
    if (dc) dc->SetBkColor(RGB(0xD7, 0xD7, 0xD7));
    return brush;
}

FillLayer* CurrentFillLayer() {
    if (!g_templateUnit || g_fillLayer < 0 || g_fillLayer > 4) return nullptr;
    return &g_templateUnit->m_fill[g_fillLayer];
}

CRect ControlRect(CWnd* page, UINT id) {
    CRect r;
    if (CWnd* c = page ? page->GetDlgItem(int(id)) : nullptr) {
        c->GetWindowRect(&r);
        page->ScreenToClient(&r);
    }
    return r;
}

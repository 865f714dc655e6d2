/*
 * Guarded lookups for the page code: a layer index outside 0..4 gives null, a missing control an
 * empty rectangle.
 */
#include "pages/page_globals.h"

#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/afx/wnd.h"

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

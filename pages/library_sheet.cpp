/*
 * Draws the frame of a selected cell and steps a sheet's scroll bar, for pages that keep the
 * scroll position themselves.
 */
#include "pages/library_sheet.h"

#include "platform/afx/gdi_object.h"
#include "platform/win/gdi.h"
#include "playout/dialog_scroll.h"

void DrawSelectionFrame(CDC& dc, int left, int top, int right, int bottom) {
    CPen red(PS_SOLID, 2, RGB(255, 16, 16));
    HGDIOBJ oldPen = dc.SelectObject(red.m_hObject);
    HGDIOBJ oldBrush = dc.SelectObject(::GetStockObject(NULL_BRUSH));
    dc.Rectangle(left, top, right, bottom);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

bool StepSheetScroll(CScrollBar& own, const CScrollBar* from, UINT code, UINT thumb, int& position, int maximum) {
    int at = position;
    // Bars are compared by window handle because from may be another wrapper object of the same
    // bar; position stays untouched on false.
    if (!from || from->m_hWnd != own.m_hWnd || !DialogScrollStep(code, thumb, position, 0, maximum, &at)) return false;
    if (at == position) return false;
    position = at;
    own.SetScrollPos(at);
    return true;
}

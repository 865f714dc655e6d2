/*
 * Copies a bitmap resource unscaled through a temporary memory DC, which gets its old bitmap back
 * before both objects are destroyed.
 */
#include "pages/page_background.h"

#include "platform/afx/gdi_object.h"

void PaintPageBackground(CDC& dc, UINT bitmapId, int sourceX) {
    CBitmap picture;
    if (!picture.LoadBitmap(bitmapId)) return;
    BITMAP size{};
    picture.GetBitmap(&size);
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc)) return;
    HGDIOBJ old = memory.SelectObject(picture.m_hObject);
    dc.BitBlt(0, 0, size.bmWidth - sourceX, size.bmHeight, &memory, sourceX, 0, SRCCOPY);
    memory.SelectObject(old);
}

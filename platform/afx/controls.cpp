/*
 * Supplies the parts of the control wrappers that take more than one message: owner drawing, text
 * returned as CString, and image lists wrapped from a handle. Drawing and measuring requests
 * arrive at a control's OnChildNotify, which turns them into the virtual DrawItem or MeasureItem
 * and gives everything else to CWnd.
 */
#include "platform/afx/controls.h"

#include "platform/afx/win_app.h"

IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

namespace {

// Owner-draw requests become the control's own DrawItem / MeasureItem.
template <class T>
BOOL OwnerDraw(T* control, UINT message, LPARAM lParam, LRESULT* result) {
    if (message == WM_DRAWITEM) {
        // The call goes through the virtual method, so a derived control's own DrawItem runs.
        control->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        if (result) *result = TRUE;
        return TRUE;
    }
    return FALSE;
}

// Separate from OwnerDraw because only the list and combo boxes have a MeasureItem; buttons and
// statics would not compile with it.
template <class T>
BOOL OwnerMeasure(T* control, UINT message, LPARAM lParam, LRESULT* result) {
    if (message == WM_MEASUREITEM) {
        control->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        if (result) *result = TRUE;
        return TRUE;
    }
    return FALSE;
}

}  // namespace

// Does nothing, yet the request still counts as handled: an owner-drawn button without an override
// stays unpainted.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (OwnerDraw(this, message, lParam, result)) return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}

void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (OwnerDraw(this, message, lParam, result)) return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (OwnerDraw(this, message, lParam, result) || OwnerMeasure(this, message, lParam, result)) return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}

void CListBox::GetText(int index, CString& text) const {
    int n = GetTextLen(index);
    // A bad index gives LB_ERR (-1) as the length, and the result is then empty text.
    if (n < 0) {
        text = "";
        return;
    }
    // One more than the length for the closing zero: a text of 3 characters needs 4 bytes.
    std::string buffer(size_t(n) + 1, '\0');
    GetText(index, buffer.data());
    text = buffer.c_str();
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (OwnerDraw(this, message, lParam, result) || OwnerMeasure(this, message, lParam, result)) return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}

void CComboBox::GetLBText(int index, CString& text) const {
    int n = GetLBTextLen(index);
    // CB_ERR is also -1, so a bad index ends here and never sizes a buffer.
    if (n < 0) {
        text = "";
        return;
    }
    std::string buffer(size_t(n) + 1, '\0');
    GetLBText(index, buffer.data());
    text = buffer.c_str();
}

CImageList* CTreeCtrl::CreateDragImage(HTREEITEM item) {
    auto list = reinterpret_cast<HIMAGELIST>(SendMessage(TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(item)));
    if (!list) return nullptr;
    // The new object owns the list, so deleting the object also frees the images.
    auto* images = new CImageList;
    images->Attach(list);
    return images;
}

CString CListCtrl::GetItemText(int item, int subItem) const {
    char text[1024];
    LVITEMA it{LVIF_TEXT, item, subItem, 0, 0, text, int(sizeof text), 0, 0};
    // If the control writes nothing, the result is empty text and not stack contents. At most 1023
    // characters fit beside the closing zero.
    text[0] = 0;
    SendMessage(LVM_GETITEMTEXTA, WPARAM(item), reinterpret_cast<LPARAM>(&it));
    return CString(text);
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
    // Starts empty, so an item that cannot be read gives empty text.
    char buffer[1024] = "";
    TVITEMA it{TVIF_TEXT, item, 0, 0, buffer, int(sizeof buffer), 0, 0, 0, 0};
    SendMessage(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it));
    return CString(buffer);
}

BOOL CImageList::Create(UINT bitmapId, int cx, int, COLORREF mask) {
    HINSTANCE candidates[] = {AfxGetResourceHandle(), AfxGetInstanceHandle(), nullptr};
    for (HINSTANCE m : candidates)
        if (HIMAGELIST l = ::ImageList_LoadBitmapA(m, MAKEINTRESOURCEA(bitmapId), cx, 0, mask)) return Attach(l);
    return FALSE;
}

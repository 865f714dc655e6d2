// The class library's control objects: thin wrappers over the standard and common controls'
// messages. Attached to a dialog's control by DDX_Control or SubclassDlgItem, or made with
// Create. Owner-drawn buttons, statics, list and combo boxes get their parent's WM_DRAWITEM
// (and WM_MEASUREITEM) as DrawItem (MeasureItem) of their own object.
#pragma once

#include "platform/afx/wnd.h"
#include "platform/win/commctrl.h"

CG_PLATFORM_BEGIN

class CButton : public CWnd {
    // The methods here send the control's messages and keep no copy of its state, so they need a
    // live window behind the object.
    DECLARE_DYNAMIC(CButton)

public:
    BOOL Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        // WS_CHILD is added in each control's Create, so callers may leave it out of style.
        return CreateEx(0, "Button", caption, style | WS_CHILD, rect, parent, id);
    }
    // 0 is unchecked, 1 checked and 2 the undecided state of a three-state button.
    int GetCheck() const { return int(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, WPARAM(check)); }
    // A set of bits and not one value: the check state is combined with the pushed and focus
    // flags, so test it with a mask.
    UINT GetState() const { return UINT(SendMessage(BM_GETSTATE)); }
    // Changes only the pushed look; the check mark stays and no click is reported.
    void SetState(BOOL pushed) { SendMessage(BM_SETSTATE, WPARAM(pushed)); }
    // Only the low byte is returned, which holds the button's kind; style bits from 0x100 up are
    // cut off.
    UINT GetButtonStyle() const { return UINT(GetStyle() & 0xFF); }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
    HBITMAP SetBitmap(HBITMAP bitmap) {
        // Returns the bitmap shown before. The control does not delete it, so the caller must, or
        // it leaks.
        return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP)); }
    // Owner-drawn buttons draw themselves here.
    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    // Turns the parent's drawing request into DrawItem; an override should hand on what it does
    // not use, or DrawItem is no longer reached.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)

public:
    // The default id 0xFFFF marks a label nobody addresses; CDialogBar skips that id in its update
    // pass.
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF) {
        return CreateEx(0, "Static", text, style | WS_CHILD, rect, parent, id);
    }
    HBITMAP SetBitmap(HBITMAP bitmap) {
        // As with a button, the previous bitmap comes back and remains the caller's to delete.
        return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP)); }
    // Reached only when the parent gets WM_DRAWITEM for this control, which takes the SS_OWNERDRAW
    // style.
    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CreateEx(0, "Edit", "", style | WS_CHILD, rect, parent, id);
    }
    void SetSel(int start, int end, BOOL noScroll = FALSE) {
        (void)noScroll;
        // 0 and -1 select the whole text, and a start of -1 removes the selection. noScroll has no
        // effect.
        SendMessage(EM_SETSEL, WPARAM(start), end);
    }
    // Start is in the low word and end in the high word, so this form suits only positions up to
    // 65535. Use the overload below for longer text.
    DWORD GetSel() const { return DWORD(SendMessage(EM_GETSEL)); }
    void GetSel(int& start, int& end) const {
        DWORD a = 0, b = 0;
        // The control fills both values through the pointers, which gives full 32-bit positions.
        SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
        start = int(a), end = int(b);
    }
    // With nothing selected the text is inserted at the caret. Unless canUndo is set the change
    // cannot be undone.
    void ReplaceSel(LPCSTR text, BOOL canUndo = FALSE) { SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text)); }
    // 0 asks for the control's own maximum. The limit holds for typing and pasting, not for text
    // set by the program.
    void LimitText(int count = 0) { SendMessage(EM_LIMITTEXT, WPARAM(count)); }
    void SetLimitText(UINT count) { SendMessage(EM_LIMITTEXT, count); }
    UINT GetLimitText() const { return UINT(SendMessage(EM_GETLIMITTEXT)); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return BOOL(SendMessage(EM_SETREADONLY, readOnly)); }
    // The control sets this flag when the user edits the text; SetModify(FALSE) starts a new
    // round, for example after saving.
    BOOL GetModify() const { return BOOL(SendMessage(EM_GETMODIFY)); }
    void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, modified); }
    void Cut() { SendMessage(WM_CUT); }
    void Copy() { SendMessage(WM_COPY); }
    void Paste() { SendMessage(WM_PASTE); }
    void Clear() { SendMessage(WM_CLEAR); }
};

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CreateEx(0, "ListBox", "", style | WS_CHILD, rect, parent, id);
    }
    // Returns the new item's index, which in a sorted list need not be the last, or a negative
    // value on failure. Use the result for SetItemData instead of assuming GetCount() - 1.
    int AddString(LPCSTR text) { return int(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    // Index -1 appends. The item goes exactly where asked, even in a list with the sort style.
    int InsertString(int index, LPCSTR text) { return int(SendMessage(LB_INSERTSTRING, WPARAM(index), reinterpret_cast<LPARAM>(text))); }
    // Later items move down by one, so delete several from the highest index to the lowest.
    int DeleteString(UINT index) { return int(SendMessage(LB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int GetCount() const { return int(SendMessage(LB_GETCOUNT)); }
    // Gives -1 when nothing is selected; meant for lists with a single selection.
    int GetCurSel() const { return int(SendMessage(LB_GETCURSEL)); }
    // -1 clears the selection, and the control then answers -1 as well, so that result is no
    // error.
    int SetCurSel(int index) { return int(SendMessage(LB_SETCURSEL, WPARAM(index))); }
    // Positive if the item is selected, 0 if not and -1 for a bad index, so a plain test for
    // nonzero would take an error for a selection.
    int GetSel(int index) const { return int(SendMessage(LB_GETSEL, WPARAM(index))); }
    // For multiple-selection lists only. The message takes the flag first and the index second;
    // index -1 applies it to all items.
    int SetSel(int index, BOOL select = TRUE) { return int(SendMessage(LB_SETSEL, select, index)); }
    int GetSelCount() const { return int(SendMessage(LB_GETSELCOUNT)); }
    // max is the number of ints that items can hold; the result is how many were filled in.
    int GetSelItems(int max, LPINT items) const { return int(SendMessage(LB_GETSELITEMS, WPARAM(max), reinterpret_cast<LPARAM>(items))); }
    // The buffer is not checked: it must hold GetTextLen(index) + 1 characters. The CString
    // overload takes care of that.
    int GetText(int index, LPSTR buffer) const { return int(SendMessage(LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(buffer))); }
    void GetText(int index, CString& text) const;
    int GetTextLen(int index) const { return int(SendMessage(LB_GETTEXTLEN, WPARAM(index))); }
    // A bad index gives -1 converted to unsigned, which looks the same as stored data of that
    // value.
    DWORD_PTR GetItemData(int index) const { return DWORD_PTR(SendMessage(LB_GETITEMDATA, WPARAM(index))); }
    int SetItemData(int index, DWORD_PTR data) { return int(SendMessage(LB_SETITEMDATA, WPARAM(index), LPARAM(data))); }
    int GetTopIndex() const { return int(SendMessage(LB_GETTOPINDEX)); }
    int SetTopIndex(int index) { return int(SendMessage(LB_SETTOPINDEX, WPARAM(index))); }
    int GetItemHeight(int index) const { return int(SendMessage(LB_GETITEMHEIGHT, WPARAM(index))); }
    int SetItemHeight(int index, UINT height) { return int(SendMessage(LB_SETITEMHEIGHT, WPARAM(index), MAKELPARAM(height, 0))); }
    int GetItemRect(int index, LPRECT rect) const { return int(SendMessage(LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(rect))); }
    // The search begins after the given index and wraps round, so -1 covers the list from the top.
    // It matches the start of an item, ignoring case.
    int FindString(int after, LPCSTR text) const { return int(SendMessage(LB_FINDSTRING, WPARAM(after), reinterpret_cast<LPARAM>(text))); }
    int FindStringExact(int after, LPCSTR text) const {
        // The whole item must match here, not just its beginning.
        return int(SendMessage(LB_FINDSTRINGEXACT, WPARAM(after), reinterpret_cast<LPARAM>(text)));
    }
    // Searches by beginning as FindString does and also selects the item found; -1 means none was
    // found and the selection is unchanged.
    int SelectString(int after, LPCSTR text) { return int(SendMessage(LB_SELECTSTRING, WPARAM(after), reinterpret_cast<LPARAM>(text))); }
    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    // Supplies the item height for owner-drawn lists; the default leaves the structure as it came.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT item);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CreateEx(0, "ComboBox", "", style | WS_CHILD, rect, parent, id);
    }
    // As with the list box, a sorted list may place the item anywhere, so keep the index returned.
    int AddString(LPCSTR text) { return int(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    int InsertString(int index, LPCSTR text) { return int(SendMessage(CB_INSERTSTRING, WPARAM(index), reinterpret_cast<LPARAM>(text))); }
    int DeleteString(UINT index) { return int(SendMessage(CB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetCount() const { return int(SendMessage(CB_GETCOUNT)); }
    // -1 when no list item is chosen, which is also the case after the user has typed text of his
    // own into the edit field.
    int GetCurSel() const { return int(SendMessage(CB_GETCURSEL)); }
    int SetCurSel(int index) { return int(SendMessage(CB_SETCURSEL, WPARAM(index))); }
    // The buffer must hold GetLBTextLen(index) + 1 characters; the CString overload sizes it
    // itself.
    int GetLBText(int index, LPSTR buffer) const { return int(SendMessage(CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(buffer))); }
    void GetLBText(int index, CString& text) const;
    int GetLBTextLen(int index) const { return int(SendMessage(CB_GETLBTEXTLEN, WPARAM(index))); }
    DWORD_PTR GetItemData(int index) const { return DWORD_PTR(SendMessage(CB_GETITEMDATA, WPARAM(index))); }
    // The data belong to the item and move with it when others are inserted or deleted; the
    // control does not free what a pointer stored here points to.
    int SetItemData(int index, DWORD_PTR data) { return int(SendMessage(CB_SETITEMDATA, WPARAM(index), LPARAM(data))); }
    int FindString(int after, LPCSTR text) const { return int(SendMessage(CB_FINDSTRING, WPARAM(after), reinterpret_cast<LPARAM>(text))); }
    int FindStringExact(int after, LPCSTR text) const {
        // Finds complete matches only: searching for "Red" passes over "Reddish", which FindString
        // could return.
        return int(SendMessage(CB_FINDSTRINGEXACT, WPARAM(after), reinterpret_cast<LPARAM>(text)));
    }
    int SelectString(int after, LPCSTR text) { return int(SendMessage(CB_SELECTSTRING, WPARAM(after), reinterpret_cast<LPARAM>(text))); }
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, show); }
    BOOL GetDroppedState() const { return BOOL(SendMessage(CB_GETDROPPEDSTATE)); }
    // Index -1 sets the height of the selection field, 0 that of the list items; single items
    // differ only in the variable-height owner-drawn style.
    int SetItemHeight(int index, UINT height) { return int(SendMessage(CB_SETITEMHEIGHT, WPARAM(index), LPARAM(height))); }
    int GetItemHeight(int index) const { return int(SendMessage(CB_GETITEMHEIGHT, WPARAM(index))); }
    // Limits what can be typed into the edit field, not the length of list items.
    BOOL LimitText(int count) { return BOOL(SendMessage(CB_LIMITTEXT, WPARAM(count))); }
    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT item);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CreateEx(0, "ScrollBar", "", style | WS_CHILD, rect, parent, id);
    }
    // The leading :: is needed because the method hides the API function of the same name and
    // would otherwise call itself. SB_CTL says that the window is the scroll bar and not a window
    // with bars at its edges.
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    // Returns the position before the change.
    int SetScrollPos(int pos, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, pos, redraw); }
    void GetScrollRange(LPINT min, LPINT max) const { ::GetScrollRange(m_hWnd, SB_CTL, min, max); }
    void SetScrollRange(int min, int max, BOOL redraw = TRUE) { ::SetScrollRange(m_hWnd, SB_CTL, min, max, redraw); }
    BOOL SetScrollInfo(LPSCROLLINFO info, BOOL redraw = TRUE) { return ::SetScrollInfo(m_hWnd, SB_CTL, info, redraw) != 0; }
    BOOL GetScrollInfo(LPSCROLLINFO info, UINT mask = SIF_ALL) {
        // The mask in the structure is overwritten by the argument, so choose the fields to read
        // through mask.
        info->fMask = mask;
        return ::GetScrollInfo(m_hWnd, SB_CTL, info);
    }
};

class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CreateEx(0, TRACKBAR_CLASSA, "", style | WS_CHILD, rect, parent, id);
    }
    int GetPos() const { return int(SendMessage(TBM_GETPOS)); }
    // TRUE makes the control redraw; without it the thumb would stay where it was until the next
    // paint.
    void SetPos(int pos) { SendMessage(TBM_SETPOS, TRUE, pos); }
    int GetRangeMin() const { return int(SendMessage(TBM_GETRANGEMIN)); }
    int GetRangeMax() const { return int(SendMessage(TBM_GETRANGEMAX)); }
    void GetRange(int& min, int& max) const { min = GetRangeMin(), max = GetRangeMax(); }
    void SetRange(int min, int max, BOOL redraw = FALSE) {
        // The first message never redraws, so the slider is painted at most once, after both ends
        // are set.
        SendMessage(TBM_SETRANGEMIN, FALSE, min);
        SendMessage(TBM_SETRANGEMAX, redraw, max);
    }
    void SetRangeMin(int min, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGEMIN, redraw, min); }
    void SetRangeMax(int max, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGEMAX, redraw, max); }
    // Takes effect only with the TBS_AUTOTICKS style: with range 0 to 100 and 10, there is a tick
    // at every tenth position.
    void SetTicFreq(int freq) { SendMessage(TBM_SETTICFREQ, WPARAM(freq)); }
    // The step for Page Up, Page Down and clicks beside the thumb; the previous size is returned.
    int SetPageSize(int size) { return int(SendMessage(TBM_SETPAGESIZE, 0, size)); }
    // The step for the arrow keys; the previous size is returned.
    int SetLineSize(int size) { return int(SendMessage(TBM_SETLINESIZE, 0, size)); }
};

class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CreateEx(0, UPDOWN_CLASSA, "", style | WS_CHILD, rect, parent, id);
    }
    int GetPos() const { return int(SendMessage(UDM_GETPOS32)); }
    int SetPos(int pos) { return int(SendMessage(UDM_SETPOS32, 0, pos)); }
    // Uses the 32-bit message just as SetRange32 does, so limits beyond 16 bits work here too.
    // With lower above upper, the up arrow decreases the value.
    void SetRange(int lower, int upper) { SendMessage(UDM_SETRANGE32, WPARAM(lower), upper); }
    void SetRange32(int lower, int upper) { SendMessage(UDM_SETRANGE32, WPARAM(lower), upper); }
    void GetRange(int& lower, int& upper) const {
        // Both limits are written by the control through the pointers, so they are not changed if
        // there is no window to answer.
        SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    }
    CWnd* SetBuddy(CWnd* buddy) {
        // Returns the former buddy. A null argument is sent on as a null window handle.
        return FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy ? buddy->m_hWnd : nullptr))));
    }
    CWnd* GetBuddy() const { return FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY))); }
};

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CreateEx(0, PROGRESS_CLASSA, "", style | WS_CHILD, rect, parent, id);
    }
    // Both limits are packed into 16 bits each; a maximum such as 100000 does not fit and needs
    // SetRange32.
    void SetRange(short lower, short upper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper)); }
    void SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, WPARAM(lower), upper); }
    int GetPos() const { return int(SendMessage(PBM_GETPOS)); }
    // Returns the position before the change, as OffsetPos and StepIt do.
    int SetPos(int pos) { return int(SendMessage(PBM_SETPOS, WPARAM(pos))); }
    int OffsetPos(int delta) { return int(SendMessage(PBM_DELTAPOS, WPARAM(delta))); }
    int SetStep(int step) { return int(SendMessage(PBM_SETSTEP, WPARAM(step))); }
    // Advances by the amount set with SetStep; a step past the upper limit starts again from the
    // lower one.
    int StepIt() { return int(SendMessage(PBM_STEPIT)); }
};

// The tree only passes pointers to it, so this declaration is enough; the class itself follows
// further down.
class CImageList;

class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CreateEx(0, WC_TREEVIEWA, "", style | WS_CHILD, rect, parent, id);
    }
    HTREEITEM InsertItem(LPCSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST) {
        // The short forms end in the full overload below. The mask names only the text, so the
        // zeros given for images, state and data are not read.
        return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
    }
    HTREEITEM InsertItem(LPCSTR text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST) {
        // Two images are given because the tree shows the second one while the item is selected.
        return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0, 0, parent, after);
    }
    HTREEITEM InsertItem(UINT mask, LPCSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                         LPARAM param, HTREEITEM parent, HTREEITEM after) {
        // The initialiser goes by position, so its order must match the structure. The cast is
        // needed because the structure is shared with reading; an insert only reads the text.
        TVINSERTSTRUCTA is{parent, after, TVITEMA{mask, nullptr, state, stateMask, const_cast<LPSTR>(text), 0, image,
                                                   selectedImage, 0, param}};
        // Null means the item was not inserted. after accepts a sibling or one of TVI_FIRST,
        // TVI_LAST and TVI_SORT.
        return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&is)));
    }
    // Takes the whole branch below the item with it, so handles kept to any of its children become
    // invalid.
    BOOL DeleteItem(HTREEITEM item) { return BOOL(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item))); }
    // TVI_ROOT stands for the invisible root, and deleting it empties the tree.
    BOOL DeleteAllItems() { return BOOL(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT))); }
    BOOL Expand(HTREEITEM item, UINT code) { return BOOL(SendMessage(TVM_EXPAND, code, reinterpret_cast<LPARAM>(item))); }
    UINT GetCount() const { return UINT(SendMessage(TVM_GETCOUNT)); }
    // The named getters below are this call with a fixed code. Null marks the end, so a walk takes
    // GetChildItem and then GetNextSiblingItem until null.
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const {
        return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    }
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    // The caret item is the selected one; no starting item is needed for it.
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
    // Looks at children really inserted, so a branch filled only on expansion reports none until
    // then.
    BOOL ItemHasChildren(HTREEITEM item) const { return GetChildItem(item) != nullptr; }
    BOOL SelectItem(HTREEITEM item) { return BOOL(SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item))); }
    BOOL SelectDropTarget(HTREEITEM item) {
        // Only the highlight moves and the selection stays as it is; null removes the highlight
        // after a drag.
        return BOOL(SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(item)));
    }
    BOOL EnsureVisible(HTREEITEM item) { return BOOL(SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item))); }
    CString GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, LPCSTR text) {
        TVITEMA it{TVIF_TEXT, item, 0, 0, const_cast<LPSTR>(text), 0, 0, 0, 0, 0};
        return BOOL(SendMessage(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&it)));
    }
    DWORD_PTR GetItemData(HTREEITEM item) const {
        // The data field starts at 0, so an item that cannot be read gives 0.
        TVITEMA it{TVIF_PARAM, item, 0, 0, nullptr, 0, 0, 0, 0, 0};
        SendMessage(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it));
        return DWORD_PTR(it.lParam);
    }
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data) {
        TVITEMA it{TVIF_PARAM, item, 0, 0, nullptr, 0, 0, 0, 0, LPARAM(data)};
        return BOOL(SendMessage(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&it)));
    }
    BOOL SetItemImage(HTREEITEM item, int image, int selectedImage) {
        // Both image fields are named in the mask and therefore both change; pass the same index
        // twice to keep one picture in either state.
        TVITEMA it{TVIF_IMAGE | TVIF_SELECTEDIMAGE, item, 0, 0, nullptr, 0, image, selectedImage, 0, 0};
        return BOOL(SendMessage(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&it)));
    }
    UINT GetItemState(HTREEITEM item, UINT mask) const {
        // The mask goes to the control as the bits wanted and is applied to the answer again, so
        // no other bits reach the caller.
        TVITEMA it{TVIF_STATE, item, 0, mask, nullptr, 0, 0, 0, 0, 0};
        SendMessage(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it));
        return it.state & mask;
    }
    HTREEITEM HitTest(CPoint point, UINT* flags = nullptr) const {
        // point is in the tree's client coordinates, so a screen position has to be converted
        // first.
        TVHITTESTINFO info{point, 0, nullptr};
        HTREEITEM h = reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
        // The flags tell which part was hit, such as label, icon or expand button; they are useful
        // even when the result is null.
        if (flags) *flags = info.flags;
        return h;
    }
    // The item's handle travels to the control in the first bytes of rect, which the answer then
    // overwrites. An item that is not visible gives FALSE, and rect then holds no usable
    // rectangle.
    BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const {
        *reinterpret_cast<HTREEITEM*>(rect) = item;
        return BOOL(SendMessage(TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(rect)));
    }
    // A new image list (the caller's to delete) of the item as it is drawn; null for no item.
    CImageList* CreateDragImage(HTREEITEM item);
    // The edit field over the item's label, or null when the parent refused the edit.
    CEdit* EditLabel(HTREEITEM item) {
        HWND edit = reinterpret_cast<HWND>(SendMessage(TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(item)));
        return edit ? static_cast<CEdit*>(CWnd::FromHandle(edit)) : nullptr;
    }
    CEdit* GetEditControl() const {
        // Null while no label is being edited.
        HWND edit = reinterpret_cast<HWND>(SendMessage(TVM_GETEDITCONTROL));
        return edit ? static_cast<CEdit*>(CWnd::FromHandle(edit)) : nullptr;
    }
};

// CListCtrl: the list view (report mode) of platform/win/commctrl.h.
class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CreateEx(0, WC_LISTVIEWA, "", style | WS_CHILD, rect, parent, id);
    }
    int InsertColumn(int column, LPCSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1) {
        // Width and sub-item count only if given: -1 keeps their bits out of the mask, so the
        // control uses its defaults. InsertColumn(0, "Name") sends text and format; a width of 120
        // adds LVCF_WIDTH.
        LVCOLUMNA c{LVCF_TEXT | LVCF_FMT | (width >= 0 ? UINT(LVCF_WIDTH) : 0u) | (subItem >= 0 ? UINT(LVCF_SUBITEM) : 0u),
                    format, width, const_cast<LPSTR>(heading), 0, subItem};
        return int(SendMessage(LVM_INSERTCOLUMNA, WPARAM(column), reinterpret_cast<LPARAM>(&c)));
    }
    int GetColumnWidth(int column) const { return int(SendMessage(LVM_GETCOLUMNWIDTH, WPARAM(column))); }
    int InsertItem(int item, LPCSTR text) {
        LVITEMA it{LVIF_TEXT, item, 0, 0, 0, const_cast<LPSTR>(text), 0, 0, 0};
        // Keep the index returned: in a sorted list the row may land elsewhere. -1 means failure.
        return int(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it)));
    }
    BOOL SetItemText(int item, int subItem, LPCSTR text) {
        // Sub-item 0 is the row's own label and 1 the next column. The row must already have been
        // made with InsertItem.
        LVITEMA it{LVIF_TEXT, item, subItem, 0, 0, const_cast<LPSTR>(text), 0, 0, 0};
        return BOOL(SendMessage(LVM_SETITEMTEXTA, WPARAM(item), reinterpret_cast<LPARAM>(&it)));
    }
    CString GetItemText(int item, int subItem) const;
    BOOL SetItemData(int item, DWORD_PTR data) {
        LVITEMA it{LVIF_PARAM, item, 0, 0, 0, nullptr, 0, 0, LPARAM(data)};
        return BOOL(SendMessage(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&it)));
    }
    DWORD_PTR GetItemData(int item) const {
        // The data field starts at 0, which is also the result for a row that cannot be read.
        LVITEMA it{LVIF_PARAM, item, 0, 0, 0, nullptr, 0, 0, 0};
        SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it));
        return DWORD_PTR(it.lParam);
    }
    // Rows below move up by one, so indexes held from before are off; remove several rows from the
    // bottom up.
    BOOL DeleteItem(int item) { return BOOL(SendMessage(LVM_DELETEITEM, WPARAM(item))); }
    BOOL DeleteAllItems() { return BOOL(SendMessage(LVM_DELETEALLITEMS)); }
    int GetItemCount() const { return int(SendMessage(LVM_GETITEMCOUNT)); }
    // Searches after the given row, so start with -1 and feed each result back in until -1
    // returns. With LVNI_SELECTED this visits the selected rows.
    int GetNextItem(int item, int flags) const { return int(SendMessage(LVM_GETNEXTITEM, WPARAM(item), MAKELPARAM(flags, 0))); }
    BOOL SetItemState(int item, UINT state, UINT mask) {
        // Only bits named in mask change: LVIS_SELECTED in mask with state 0 deselects the row and
        // leaves its focus alone.
        LVITEMA it{LVIF_STATE, item, 0, state, mask, nullptr, 0, 0, 0};
        return BOOL(SendMessage(LVM_SETITEMSTATE, WPARAM(item), reinterpret_cast<LPARAM>(&it)));
    }
    UINT GetItemState(int item, UINT mask) const { return UINT(SendMessage(LVM_GETITEMSTATE, WPARAM(item), LPARAM(mask))); }
    BOOL GetItemRect(int item, LPRECT rect, UINT) const {
        return BOOL(SendMessage(LVM_GETITEMRECT, WPARAM(item), reinterpret_cast<LPARAM>(rect)));
    }
    int HitTest(CPoint point, UINT* flags = nullptr) const {
        // The row field starts at -1, the value that also means no row was hit.
        LVHITTESTINFO info{point, 0, -1, 0};
        const int item = int(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
        if (flags) *flags = info.flags;
        return item;
    }
    BOOL EnsureVisible(int item, BOOL) { return BOOL(SendMessage(LVM_ENSUREVISIBLE, WPARAM(item))); }
    // The mask argument is 0, which makes the control replace all extended styles. To add one,
    // combine it with GetExtendedStyle() first. The old styles are returned.
    DWORD SetExtendedStyle(DWORD style) { return DWORD(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(style))); }
    DWORD GetExtendedStyle() const { return DWORD(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
};

CG_PLATFORM_END

CG_PLATFORM_BEGIN

// CImageList: owns its image list unless detached.
class CImageList : public CObject {
public:
    CImageList() = default;
    // The list is destroyed with the object, so a control that still draws from it must be gone or
    // have been given another list by then.
    ~CImageList() override { DeleteImageList(); }
    operator HIMAGELIST() const { return m_hImageList; }
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow) {
        // A failed creation gives a null handle, which Attach turns into FALSE.
        return Attach(::ImageList_Create(cx, cy, flags, initial, grow));
    }
    // A strip bitmap resource cut into images cx wide, masked by the colour.
    BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
    BOOL Attach(HIMAGELIST list) {
        // Refuses a second list, since taking it would lose the handle of the first. Call
        // DeleteImageList or Detach before loading again.
        if (m_hImageList || !list) return FALSE;
        m_hImageList = list;
        return TRUE;
    }
    // Ownership passes to the caller, who must destroy the list; the object is empty and can be
    // filled again.
    HIMAGELIST Detach() {
        HIMAGELIST l = m_hImageList;
        m_hImageList = nullptr;
        return l;
    }
    // The member is cleared before the list is destroyed, so a second call, or the destructor
    // after it, finds null and does nothing.
    BOOL DeleteImageList() { return m_hImageList ? ::ImageList_Destroy(Detach()) : FALSE; }
    int Add(CBitmap* image, CBitmap* mask) {
        // The pixels are copied into the list, so the caller keeps and frees its bitmaps. The
        // result is the index of the first new image, or -1.
        return ::ImageList_Add(m_hImageList, image ? HBITMAP(*image) : nullptr, mask ? HBITMAP(*mask) : nullptr);
    }
    // Pixels of the mask colour become transparent, so no separate mask bitmap is needed.
    int Add(CBitmap* image, COLORREF mask) { return ::ImageList_AddMasked(m_hImageList, image ? HBITMAP(*image) : nullptr, mask); }
    // Images behind the removed one move down by one, so stored indexes must be adjusted; -1
    // removes all.
    BOOL Remove(int index) { return ::ImageList_Remove(m_hImageList, index); }
    int GetImageCount() const { return ::ImageList_GetImageCount(m_hImageList); }
    BOOL Draw(CDC* dc, int index, POINT at, UINT style) {
        return ::ImageList_Draw(m_hImageList, index, dc ? dc->m_hDC : nullptr, at.x, at.y, style);
    }
    // First step of a drag: then come DragEnter, DragMove for each mouse move, DragLeave and
    // EndDrag. hot is the cursor's place within the image.
    BOOL BeginDrag(int index, CPoint hot) { return ::ImageList_BeginDrag(m_hImageList, index, hot.x, hot.y); }
    // Static, as the system has one drag image at a time. The position counts from the window's
    // corner including its border, not from the client area; a null window means screen
    // coordinates.
    static BOOL DragEnter(CWnd* lock, CPoint at) { return ::ImageList_DragEnter(lock ? lock->m_hWnd : nullptr, at.x, at.y); }
    static BOOL DragMove(CPoint at) { return ::ImageList_DragMove(at.x, at.y); }
    // Hide the image before repainting the window below it and show it again afterwards, or it
    // leaves traces.
    static BOOL DragShowNolock(BOOL show) { return ::ImageList_DragShowNolock(show); }
    static BOOL DragLeave(CWnd* lock) { return ::ImageList_DragLeave(lock ? lock->m_hWnd : nullptr); }
    // Ends what BeginDrag started and frees the temporary image; a new drag can begin only after
    // it.
    static void EndDrag() { ::ImageList_EndDrag(); }

    // Null while the object holds no list; otherwise the destructor destroys what it names.
    HIMAGELIST m_hImageList = nullptr;
};

CG_PLATFORM_END

#include "platform/win/richedit.h"

CG_PLATFORM_BEGIN

class CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CreateEx(0, RICHEDIT_CLASSA, "", style | WS_CHILD, rect, parent, id);
    }
    void SetSel(long start, long end) {
        // Positions travel in a structure, so they are not cut to 16 bits. 0 and -1 select
        // everything.
        CHARRANGE r{LONG(start), LONG(end)};
        SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
    }
    void SetSel(CHARRANGE& r) { SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r)); }
    void GetSel(long& start, long& end) const {
        CHARRANGE r{0, 0};
        SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&r));
        // Start and end are equal when there is only a caret and no selection.
        start = r.cpMin, end = r.cpMax;
    }
    void ReplaceSel(LPCSTR text, BOOL canUndo = FALSE) { SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text)); }
    DWORD GetDefaultCharFormat(CHARFORMATA& f) const {
        // The size tells the control which form of the structure it gets and must be set before
        // the message. The 0 sent with it asks for the default format, not that of the selection.
        f.cbSize = sizeof f;
        return DWORD(SendMessage(EM_GETCHARFORMAT, 0, reinterpret_cast<LPARAM>(&f)));
    }
    // Unlike the getters, the setters do not fill in cbSize; the caller sets it, and dwMask for
    // the attributes to change.
    BOOL SetDefaultCharFormat(CHARFORMATA& f) { return BOOL(SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&f))); }
    BOOL SetSelectionCharFormat(CHARFORMATA& f) {
        return BOOL(SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&f)));
    }
    DWORD GetSelectionCharFormat(CHARFORMATA& f) const {
        f.cbSize = sizeof f;
        // The mask returned names the attributes that are the same over the whole selection; a
        // field outside it has no single value.
        return DWORD(SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&f)));
    }
    COLORREF SetBackgroundColor(BOOL system, COLORREF colour) {
        // A nonzero system flag selects the system's window colour and colour is ignored. The
        // previous colour is returned.
        return COLORREF(SendMessage(EM_SETBKGNDCOLOR, system, LPARAM(colour)));
    }
    // Replaces the whole mask and returns the old one. Notifications such as EN_CHANGE reach the
    // parent only while their bit is set, so a caller can switch them off and restore them later.
    DWORD SetEventMask(DWORD mask) { return DWORD(SendMessage(EM_SETEVENTMASK, 0, LPARAM(mask))); }
    DWORD GetEventMask() const { return DWORD(SendMessage(EM_GETEVENTMASK)); }
    // format picks plain text or RTF, and may limit the load to the selection. The control calls
    // the callback in es for each piece; check es.dwError afterwards.
    long StreamIn(int format, EDITSTREAM& es) { return long(SendMessage(EM_STREAMIN, WPARAM(format), reinterpret_cast<LPARAM>(&es))); }
    long StreamOut(int format, EDITSTREAM& es) { return long(SendMessage(EM_STREAMOUT, WPARAM(format), reinterpret_cast<LPARAM>(&es))); }
    BOOL GetModify() const { return BOOL(SendMessage(EM_GETMODIFY)); }
    void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, modified); }
    CPoint PosFromChar(UINT index) const {
        POINT p{0, 0};
        // This control takes the point through the first parameter and the index through the
        // second, whereas a plain edit control returns the point packed in the result.
        SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&p), LPARAM(index));
        return p;
    }
    long GetTextLength() const { return long(SendMessage(WM_GETTEXTLENGTH)); }
    // The limit goes in the second parameter, so it can exceed 16 bits; 0 restores the control's
    // default limit.
    void LimitText(long count = 0) { SendMessage(EM_EXLIMITTEXT, 0, count); }
    void HideSelection(BOOL hide, BOOL permanent) { SendMessage(EM_HIDESELECTION, hide, permanent); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return BOOL(SendMessage(EM_SETREADONLY, readOnly)); }
    void Cut() { SendMessage(WM_CUT); }
    void Copy() { SendMessage(WM_COPY); }
    void Paste() { SendMessage(WM_PASTE); }
    void Clear() { SendMessage(WM_CLEAR); }
};

CG_PLATFORM_END

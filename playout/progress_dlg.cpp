/*
 * Drives a modeless progress window by direct calls from the running job. The setters store the
 * title, count, total and position, so that later paint messages can redraw them: the bar paints
 * itself in DrawItem, while the dialog draws its texts as part of erasing its background.
 * Cancelling only writes to the caller's int and hides the window, so the job has to look at that
 * int itself.
 */
#include "playout/progress_dlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/afx/dc.h"
#include "resources/progress_window.h"

namespace {

// Copies as much of text as fits in size - 1 bytes, never half of a double-byte character.
void CopyGbk(char* destination, size_t size, const char* text) {
    size_t n = 0;
    if (text) {
        while (text[n]) {
            // A byte from 0x80 up takes the next byte with it. With size 4 and two double-byte
            // characters, the first gives n = 2, the second would need 4 > 3, so only the first is
            // copied. A null text gives an empty string.
            const size_t step = uint8_t(text[n]) >= 0x80 && text[n + 1] ? 2 : 1;
            if (n + step > size - 1) break;
            n += step;
        }
        std::memcpy(destination, text, n);
    }
    destination[n] = 0;
}

}  // namespace

// ---- the bar ----

BEGIN_MESSAGE_MAP(CProgressBar, CWnd)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CProgressBar::CProgressBar() {
    if (m_doneBitmap.LoadBitmap(IDB_PROGRESS_DONE)) m_doneBrush.CreatePatternBrush(&m_doneBitmap);
    if (m_remainingBitmap.LoadBitmap(IDB_PROGRESS_REMAINING)) m_remainingBrush.CreatePatternBrush(&m_remainingBitmap);
}

CProgressBar::~CProgressBar() {
    // Members are destroyed after this body, so the brushes outlive the window that paints with
    // them.
    if (m_hWnd) DestroyWindow();
}

BOOL CProgressBar::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, result);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (result) *result = TRUE;
    return TRUE;
}

void CProgressBar::DrawItem(LPDRAWITEMSTRUCT item) {
    // without a total there is nothing to measure the position against
    if (!item || m_total == 0) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    if (!dc) return;
    // Kept in 64 bits so that position times width below cannot overflow.
    const int64_t w = item->rcItem.right - item->rcItem.left;
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    // selected by handle: the previous objects need no wrappers of their own
    HGDIOBJ oldPen = dc->SelectObject(white.m_hObject);
    HGDIOBJ oldBrush = dc->SelectObject(GetStockObject(NULL_BRUSH));
    dc->Rectangle(0, 0, int(w), 22);
    // With w = 400, total 200 and position 50, d is 100: the done part fills x = 1 to 121, then
    // the rest fills 121 to 398, since FillRect leaves out the right edge.
    const int64_t d = int64_t(m_position) * w / m_total;
    // parts past either end are clipped; one of no width is not drawn
    auto at = [w](int64_t x) { return int(std::clamp<int64_t>(x, -1, w + 1)); };
    if (d + 21 > 0) {
        CRect done(1, 1, at(d + 22), 22);
        dc->FillRect(&done, &m_doneBrush);
    }
    if (w - d - 22 > 0) {
        CRect rest(at(d + 21), 1, at(w - 1), 22);
        dc->FillRect(&rest, &m_remainingBrush);
    }
    // The pen must leave the device context before its destructor deletes it.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

// These handlers don't call the base class, so the underlying button control never sees the mouse
// and sends no click.
void CProgressBar::OnMouseMove(UINT, CPoint) {}
void CProgressBar::OnLButtonDown(UINT, CPoint) {}
void CProgressBar::OnLButtonUp(UINT, CPoint) {}
void CProgressBar::OnLButtonDblClk(UINT, CPoint) {}

// ---- the window ----

BEGIN_MESSAGE_MAP(CProgressDlg, CDialog)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CProgressDlg::CProgressDlg(CWnd* owner) {
    m_background.LoadBitmap(IDB_PROGRESS_FACE);
    // Create runs OnInitDialog before it returns, so the controls are already attached when the
    // caller gets the object.
    Create(IDD_PROGRESS, owner);
    if (m_hWnd) SetWindowPos(&wndTop, 200, 300, 520, 110, SWP_HIDEWINDOW);
}

CProgressDlg::~CProgressDlg() {
    if (m_hWnd) DestroyWindow();
}

void CProgressDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_PROGRESS_BAR, m_bar);
    DDX_Control(dx, IDCANCEL, m_cancelButton);
}

BOOL CProgressDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches m_cancelButton; the bitmaps can only be
    // set after it.
    CDialog::OnInitDialog();
    m_cancelButton.SetTwoBitmaps(IDB_CANCEL_PRESSED, IDB_CANCEL_NORMAL, 0);
    return TRUE;
}

void CProgressDlg::SetTitle(const char* text) {
    CopyGbk(m_title, sizeof m_title, text);
    // Places the count right behind the title: 8 bytes give 64 pixels, so the count starts at x =
    // 94.
    m_titleWidth = int(std::strlen(m_title)) * 8;
    if (m_hWnd) Invalidate();
}

void CProgressDlg::SetTotal(int n) {
    m_bar.m_total = n;
    if (m_bar.m_hWnd) {
        m_bar.Invalidate(FALSE);
        m_bar.UpdateWindow();
    }
}

void CProgressDlg::SetDone(int n) {
    m_bar.m_position = n;
    if (m_bar.m_hWnd) {
        m_bar.Invalidate(FALSE);
        // Paints now instead of waiting for the job's next message pass.
        m_bar.UpdateWindow();
    }
    char text[32];
    std::snprintf(text, sizeof text, "完成 %d 帧", n);
    CopyGbk(m_count, sizeof m_count, text);
    if (!m_hWnd) return;
    CClientDC dc(this);
    // Opaque text covers the old count in place, without erasing the panel.
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(0xD0, 0xD0, 0xD0));
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(30 + m_titleWidth, 26, m_count);
}

void CProgressDlg::SetCancelFlag(int* flag) {
    // The pointer is kept, so the int must stay alive until it is replaced or the window can no
    // longer be cancelled.
    m_cancelFlag = flag;
    if (flag) *flag = 0;
}

void CProgressDlg::OnCancel() {
    if (m_cancelFlag) *m_cancelFlag = 1;
    CDialog::OnCancel();
    // a modeless window is ended by hiding it; its owner destroys it
    ShowWindow(SW_HIDE);
}

BOOL CProgressDlg::OnEraseBkgnd(CDC* dc) {
    if (!dc) return TRUE;
    CDC memory;
    if (m_background.m_hObject && memory.CreateCompatibleDC(dc)) {
        BITMAP info{};
        m_background.GetObject(sizeof info, &info);
        HGDIOBJ old = memory.SelectObject(m_background.m_hObject);
        dc->StretchBlt(0, 0, 520, 110, &memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        memory.SelectObject(old);
    }
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    dc->TextOut(30, 26, m_title);
    dc->TextOut(30 + m_titleWidth, 26, m_count);
    // TRUE tells Windows the background is done, so no default erase covers the picture and texts.
    return TRUE;
}

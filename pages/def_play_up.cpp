/*
 * Carries the roll speed, stop position, logo path and view window between the page's controls and
 * the screen record. LoadFromScreen reads a record from g_screenTable by index, while the handlers
 * write to whatever CurrentScreen() returns, so the loaded screen must be the current one for
 * edits to land where the page shows them. A handler that edits the record makes its CScreenEdit
 * before the change and calls Commit after it. Controls may not exist yet when values arrive, so
 * the display code tests window handles first.
 */
#include "pages/def_play_up.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "pages/control_colour.h"
#include "pages/page_background.h"
#include "pages/screen_edit.h"
#include "platform/afx/dc.h"
#include "platform/afx/file_dialog.h"
#include "platform/win/user.h"
#include "playout/dialog_scroll.h"
#include "resources/def_play_up_ids.h"

using namespace play_page;

IMPLEMENT_DYNCREATE(CDefPlayUp, CPropertyPage)

BEGIN_MESSAGE_MAP(CDefPlayUp, CPropertyPage)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_UP_SPEED0, IDC_UP_SPEED3, OnSpeed)
    ON_BN_CLICKED(IDC_UP_ROLL_OUT, OnRollOut)
    ON_BN_CLICKED(IDC_UP_STOP_LAST, OnStopLast)
    ON_EN_CHANGE(IDC_UP_STOP_EDIT, OnStopEdit)
    ON_BN_CLICKED(IDC_UP_LOGO, OnLogo)
    ON_BN_CLICKED(IDC_UP_VIEW, OnView)
    ON_WM_HSCROLL()
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDefPlayUp::CDefPlayUp() : CPropertyPage(IDD_DEF_PLAY_UP) { m_stopPos = FrameHeight() - 96; }

// The window is destroyed in the destructor's body, while the button members that subclass its
// controls still exist.
CDefPlayUp::~CDefPlayUp() {
    if (m_hWnd) DestroyWindow();
}

// Falls back to 576 rows while g_frameHeight is not positive, so the scroll range and the clamps
// never get an empty frame.
int CDefPlayUp::FrameHeight() const { return g_frameHeight > 0 ? g_frameHeight : 576; }

BOOL CDefPlayUp::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    const UINT speedPictures[4][3] = {{IDB_FLY_SPEED0_PRESSED, IDB_FLY_SPEED0_NORMAL, IDB_FLY_SPEED0_HOVER},
                                      {IDB_FLY_SPEED1_PRESSED, IDB_FLY_SPEED1_NORMAL, IDB_FLY_SPEED1_HOVER},
                                      {IDB_FLY_SPEED2_PRESSED, IDB_FLY_SPEED2_NORMAL, IDB_FLY_SPEED2_HOVER},
                                      {IDB_FLY_SPEED3_PRESSED, IDB_FLY_SPEED3_NORMAL, IDB_FLY_SPEED3_HOVER}};
    // Button i takes control IDC_UP_SPEED0 + i, so the four ids must stay consecutive and in order
    // of speed; OnSpeed relies on the same numbering.
    for (int i = 0; i < 4; ++i) {
        m_speedButtons[i].SubclassDlgItem(IDC_UP_SPEED0 + i, this);
        m_speedButtons[i].SetBitmaps(speedPictures[i][0], speedPictures[i][1], speedPictures[i][2],
                                     CBmpButton::kToggleUp);
    }
    m_speedButtons[1].SetCheck(true);
    m_rollOut.SubclassDlgItem(IDC_UP_ROLL_OUT, this);
    m_rollOut.SetBitmaps(IDB_UP_OUT_PRESSED, IDB_UP_OUT_NORMAL, IDB_UP_OUT_HOVER, CBmpButton::kToggleDown);
    m_stopLast.SubclassDlgItem(IDC_UP_STOP_LAST, this);
    m_stopLast.SetBitmaps(IDB_UP_STOP_PRESSED, IDB_UP_STOP_NORMAL, IDB_UP_STOP_HOVER, CBmpButton::kToggleDown);
    m_logo.SubclassDlgItem(IDC_UP_LOGO, this);
    m_logo.SetBitmaps(IDB_UP_LOGO, IDB_UP_LOGO, IDB_UP_LOGO);
    ::SetScrollRange(::GetDlgItem(m_hWnd, IDC_UP_STOP_BAR), SB_CTL, 0, FrameHeight(), FALSE);
    // Comes after the scroll range is set, because Windows limits a scroll position to the current
    // range.
    ShowFields();
    return TRUE;
}

void CDefPlayUp::ShowFields() {
    if (!m_hWnd) return;
    // Setting the edit text sends EN_CHANGE before the call returns. The flag makes OnStopEdit
    // ignore that echo, which would otherwise write the record and commit an edit during a mere
    // load.
    m_showing = true;
    ::SetDlgItemInt(m_hWnd, IDC_UP_STOP_EDIT, UINT(m_stopPos), TRUE);
    ::SetScrollPos(::GetDlgItem(m_hWnd, IDC_UP_STOP_BAR), SB_CTL, m_stopPos, TRUE);
    m_showing = false;
}

// The clamped value goes to the toggles, and to the record only when write is set. A record
// holding 7 therefore shows as speed 3 on loading but keeps its 7 until a speed is chosen or a
// stop position is typed.
void CDefPlayUp::SetSpeed(int speed, bool write) {
    m_speed = std::clamp(speed, 0, 3);
    if (ScreenRecord* s = CurrentScreen(); s && write) s->wipeOutLength = m_speed;
    for (int i = 0; i < 4; ++i)
        if (m_speedButtons[i].m_hWnd) m_speedButtons[i].SetCheck(i == m_speed);
}

// One field holds both the choice and the position: 0 means the roll runs out, and a positive row
// is where it stops. LoadFromScreen decodes it the same way.
void CDefPlayUp::WriteStop() {
    if (ScreenRecord* s = CurrentScreen()) s->stopRow = m_stop ? m_stopPos : 0;
}

void CDefPlayUp::LoadFromScreen(int screen) {
    if (screen < 0 || screen >= kMaxScreens) return;
    const ScreenRecord& s = g_screenTable[screen];
    // shown, not written back: a load changes nothing in the record
    SetSpeed(s.wipeOutLength, false);
    m_stop = s.stopRow > 0 ? 1 : 0;
    // With a stop row of 0 the old m_stopPos stays, so choosing the stop again starts from the
    // last position shown. A stored 700 in a 576-row frame is shown as 576.
    if (m_stop) m_stopPos = std::min<int>(s.stopRow, FrameHeight());
    if (m_stopLast.m_hWnd) m_stopLast.SetCheck(m_stop != 0);
    if (m_rollOut.m_hWnd) m_rollOut.SetCheck(m_stop == 0);
    ShowFields();
}

// The range handler gets the control id, so the third button, IDC_UP_SPEED0 + 2, gives speed 2.
void CDefPlayUp::OnSpeed(UINT id) {
    CScreenEdit edit;
    SetSpeed(int(id - IDC_UP_SPEED0));
    edit.Commit();
}

void CDefPlayUp::OnStopLast() {
    CScreenEdit edit;
    m_stop = 1;
    // The two toggles are set by hand as a pair, here and in OnRollOut, so that exactly one of
    // them is down.
    m_stopLast.SetCheck(true);
    m_rollOut.SetCheck(false);
    WriteStop();
    edit.Commit();
}

void CDefPlayUp::OnRollOut() {
    CScreenEdit edit;
    m_stop = 0;
    m_rollOut.SetCheck(true);
    m_stopLast.SetCheck(false);
    WriteStop();
    edit.Commit();
}

void CDefPlayUp::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    if (!bar || ::GetDlgCtrlID(bar->m_hWnd) != IDC_UP_STOP_BAR) return;
    const int high = FrameHeight();
    int at = m_stopPos;
    if (!DialogScrollStep(code, pos, m_stopPos, 0, high, &at)) return;
    // A scroll message that leaves the position where it was ends here, before an edit is begun,
    // and so adds no undo step.
    if (at == m_stopPos) return;
    CScreenEdit edit;
    m_stopPos = at;
    ShowFields();
    WriteStop();
    edit.Commit();
}

void CDefPlayUp::OnStopEdit() {
    if (m_showing) return;
    char text[12] = "";
    ::GetDlgItemTextA(m_hWnd, IDC_UP_STOP_EDIT, text, sizeof text);
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // No digits were read, as when the field is cleared before retyping; the old position stays.
    // Only the scroll bar is updated below, since rewriting the field would disturb the text being
    // typed.
    if (end == text) return;
    CScreenEdit edit;
    // a typed position beyond the frame would stop the roll off screen
    m_stopPos = int(std::clamp<long>(v, 0, FrameHeight()));
    ::SetScrollPos(::GetDlgItem(m_hWnd, IDC_UP_STOP_BAR), SB_CTL, m_stopPos, TRUE);
    if (ScreenRecord* s = CurrentScreen()) s->wipeOutLength = m_speed;
    WriteStop();
    edit.Commit();
}

bool CDefPlayUp::StoreLogoPath(const char* path) {
    ScreenRecord* s = CurrentScreen();
    if (!s || !path) return false;
    const size_t length = std::strlen(path);
    // The terminating zero must fit too, so the longest path stored is one character shorter than
    // the field.
    if (length >= sizeof s->rollPicture) return false;
    std::memcpy(s->rollPicture, path, length + 1);
    return true;
}

void CDefPlayUp::OnLogo() {
    CFileDialog dialog(TRUE, "tga", nullptr, OFN_FILEMUSTEXIST,
                       "Tb Files(*.bmp;*.tga)|*.tga; *.bmp|All Files (*.*)|*.*||", this);
    if (dialog.DoModal() != IDOK) return;
    ShowFields();
    const CString path = dialog.GetPathName();
    const char* name = static_cast<LPCSTR>(path);
    // Checked before the undo group is opened, so a path that is too long leaves neither a group
    // nor a change behind.
    if (std::strlen(name) >= sizeof g_screenTable[0].rollPicture) {
        char text[96];
        std::snprintf(text, sizeof text, "台标文件的路径太长 (最多 %d 个字符), 台标没有改变。",
                      int(sizeof g_screenTable[0].rollPicture) - 1);
        ::MessageBoxA(m_hWnd, text, "台标", MB_OK | MB_ICONWARNING);
        return;
    }
    // the name and the logo unit made from it are one undo step
    RecordUndo(kUndoGroupBegin, 0);
    CScreenEdit edit;
    // Counts the steps really recorded, 0 to 2, for the closing call. That call is reached on
    // every path after the group begins, so the group is never left open.
    int steps = 0;
    if (StoreLogoPath(name)) {
        steps += edit.Commit() ? 1 : 0;
        steps += AddTitlePictureUnit(name, 8, -1) ? 1 : 0;
    }
    RecordUndo(kUndoGroupEnd, steps);
    RedrawTitleFromPage();
}

bool CDefPlayUp::StoreViewWindow(RECT r) {
    ScreenRecord* s = CurrentScreen();
    if (!s) return false;
    // A rectangle may be drawn from any corner, so its sides are ordered before the area is taken.
    // 70 by 70 gives 4900 and is accepted; 100 by 48 gives 4800 and is refused. The area is that
    // of the rectangle as drawn, before it is cut to the frame.
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    const int64_t area = int64_t(r.right - r.left) * int64_t(r.bottom - r.top);
    if (area < kMinViewArea) return false;
    const int height = g_frameHeight > 0 ? g_frameHeight : 576;
    s->rollLeft = std::max<int>(r.left, 0);
    s->rollTop = std::max<int>(r.top, 0);
    s->rollRight = std::min<int>(r.right, 719);
    s->rollBottom = std::min<int>(r.bottom, height - 1);
    s->crawlDirection = 1;  // the view-window flag of a roll screen
    return true;
}

void CDefPlayUp::OnView() {
    RECT r{};
    if (!TrackTitleRect(r, IDC_UP_VIEW_CURSOR, 0)) return;
    CScreenEdit edit;
    // A refused rectangle has written nothing to the record, so there is nothing to commit or
    // redraw.
    if (!StoreViewWindow(r)) return;
    edit.Commit();
    RedrawTitleFromPage();
}

void CDefPlayUp::OnPaint() {
    CPaintDC dc(this);
    PaintPageBackground(dc, IDB_UP_BACKGROUND);
}

HBRUSH CDefPlayUp::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
    return PageCtlColor(dc, kind, CPropertyPage::OnCtlColor(dc, wnd, kind));
}

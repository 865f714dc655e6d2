/*
 * Keeps three lengths in step across three places: the caller's ints in frames, the seconds and
 * frames edits, and the scroll bars. A bar move goes through OnHScroll, which stores the value and
 * rewrites the edits with Show; typing goes through OnEditChange, which reads the edits back,
 * stores the value and moves the bar. m_writing is held while code writes the edits, because those
 * writes raise EN_CHANGE as well and would otherwise lead back into OnEditChange.
 */
#include "playout/wipe_time_dlg.h"

#include "model/title_model.h"
#include "playout/dialog_scroll.h"
#include "resources/wipe_time_ids.h"

namespace {
constexpr int kMaxSeconds = 120;
}

// One row for each length, with member pointers so that the same code serves wipe-in, hold and
// wipe-out.
struct CWipeTimeDlg::Length {
    int bar, secondsEdit, framesEdit;
    int* CWipeTimeDlg::*value;
    int32_t CWipeTimeDlg::*seconds;
    int32_t CWipeTimeDlg::*frames;
};

BEGIN_MESSAGE_MAP(CWipeTimeDlg, CDialog)
    ON_WM_HSCROLL()
    ON_CONTROL_RANGE(EN_CHANGE, IDC_WIPE_IN_BAR, IDC_HOLD_FRAMES, OnEditChange)
END_MESSAGE_MAP()

CWipeTimeDlg::CWipeTimeDlg(CWnd* parent, int* wipeIn, int* wipeOut, int* hold)
    : CDialog(IDD_WIPE_TIME, parent), m_fps(g_frameHeight == 576 ? 25 : 30), m_wipeIn(wipeIn),
      m_wipeOut(wipeOut), m_hold(hold) {}

const CWipeTimeDlg::Length* CWipeTimeDlg::GroupOf(UINT id) const {
    static const Length groups[3] = {
        {IDC_WIPE_IN_BAR, IDC_WIPE_IN_SECONDS, IDC_WIPE_IN_FRAMES, &CWipeTimeDlg::m_wipeIn,
         &CWipeTimeDlg::m_wipeInSeconds, &CWipeTimeDlg::m_wipeInFrames},
        {IDC_HOLD_BAR, IDC_HOLD_SECONDS, IDC_HOLD_FRAMES, &CWipeTimeDlg::m_hold, &CWipeTimeDlg::m_holdSeconds,
         &CWipeTimeDlg::m_holdFrames},
        {IDC_WIPE_OUT_BAR, IDC_WIPE_OUT_SECONDS, IDC_WIPE_OUT_FRAMES, &CWipeTimeDlg::m_wipeOut,
         &CWipeTimeDlg::m_wipeOutSeconds, &CWipeTimeDlg::m_wipeOutFrames},
    };
    // The bar counts as part of its group, so callers that mean just the bar or just the edits
    // compare the id again.
    for (const Length& g : groups)
        if (UINT(g.bar) == id || UINT(g.secondsEdit) == id || UINT(g.framesEdit) == id) return &g;
    return nullptr;
}

void CWipeTimeDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    // through copies, so that a refused value never reaches its field
    auto exchange = [&](int id, int32_t& field, int max) {
        int value = field;
        DDX_Text(dx, id, value);
        DDV_MinMaxInt(dx, value, 0, max);
        // DDV_MinMaxInt leaves by exception on a bad value, so this line is then skipped.
        field = value;
    };
    exchange(IDC_WIPE_IN_SECONDS, m_wipeInSeconds, kMaxSeconds);
    exchange(IDC_WIPE_IN_FRAMES, m_wipeInFrames, m_fps - 1);
    exchange(IDC_HOLD_SECONDS, m_holdSeconds, kMaxSeconds);
    exchange(IDC_HOLD_FRAMES, m_holdFrames, m_fps - 1);
    exchange(IDC_WIPE_OUT_SECONDS, m_wipeOutSeconds, kMaxSeconds);
    exchange(IDC_WIPE_OUT_FRAMES, m_wipeOutFrames, m_fps - 1);
}

BOOL CWipeTimeDlg::OnInitDialog() {
    // The split comes before the base call, which fills the edits from these fields: 60 frames at
    // 25 a second show as 2 and 10.
    for (UINT id : {IDC_WIPE_IN_BAR, IDC_HOLD_BAR, IDC_WIPE_OUT_BAR}) {
        const Length& g = *GroupOf(id);
        const int value = *(this->*g.value);
        this->*g.seconds = value / m_fps;
        this->*g.frames = value % m_fps;
    }
    m_writing = true;
    CDialog::OnInitDialog();
    m_writing = false;
    for (UINT id : {IDC_WIPE_IN_BAR, IDC_HOLD_BAR, IDC_WIPE_OUT_BAR}) {
        const Length& g = *GroupOf(id);
        HWND bar = ::GetDlgItem(m_hWnd, g.bar);
        ::SetScrollRange(bar, SB_CTL, 0, m_fps * kMaxSeconds, FALSE);
        ::SetScrollPos(bar, SB_CTL, *(this->*g.value), TRUE);
    }
    return TRUE;
}

void CWipeTimeDlg::Show(const Length& g, int value) {
    this->*g.seconds = value / m_fps;
    this->*g.frames = value % m_fps;
    CString text;
    m_writing = true;
    text.Format("%d", this->*g.seconds);
    SetDlgItemText(g.secondsEdit, text);
    text.Format("%d", this->*g.frames);
    SetDlgItemText(g.framesEdit, text);
    m_writing = false;
}

void CWipeTimeDlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    const Length* g = bar ? GroupOf(UINT(bar->GetDlgCtrlID())) : nullptr;
    if (!g || UINT(g->bar) != UINT(bar->GetDlgCtrlID())) return;
    int value = 0;
    if (!DialogScrollStep(code, pos, bar->GetScrollPos(), 0, m_fps * kMaxSeconds, &value)) return;
    *(this->*g->value) = value;
    Show(*g, value);
    bar->SetScrollPos(value);
}

void CWipeTimeDlg::OnEditChange(UINT id) {
    const Length* g = GroupOf(id);
    if (m_writing || !g || UINT(g->bar) == id) return;
    m_writing = true;  // a refused value puts the focus back, which is no edit either
    // Reads all six edits; one refused value fails the whole call and leaves the caller's lengths
    // as they were.
    const bool read = UpdateData(TRUE);
    m_writing = false;
    if (!read) return;
    // The inverse of the split in Show: 2 and 10 at 25 a second give 60.
    const int value = this->*g->seconds * m_fps + this->*g->frames;
    *(this->*g->value) = value;
    ::SetScrollPos(::GetDlgItem(m_hWnd, g->bar), SB_CTL, value, TRUE);
}

/*
 * Edits a working copy of the caller's rules and hands it back when OK is pressed. OnInitDialog
 * shows the copy in the controls; from then on the radio, edit and spin handlers write each change
 * into m_copy at once, so OnOK has nothing left to read. m_loading links the code that sets the
 * edit boxes with the handlers those writes trigger.
 */
#include "generators/game_set_dlg.h"

#include <algorithm>
#include <cstdlib>

#include "platform/afx/string.h"
#include "platform/win/commctrl.h"
#include "resources/sports_dialogs_ids.h"

BEGIN_MESSAGE_MAP(CGameSetDlg, CDialog)
    ON_BN_CLICKED(IDC_SERVE_HOME, OnRadio)
    ON_BN_CLICKED(IDC_SERVE_AWAY, OnRadio)
    ON_BN_CLICKED(IDC_CHANGE_MANUAL, OnRadio)
    ON_BN_CLICKED(IDC_CHANGE_AUTO, OnRadio)
    ON_BN_CLICKED(IDC_SIDES_HOME_LEFT, OnRadio)
    ON_BN_CLICKED(IDC_SIDES_AWAY_LEFT, OnRadio)
    ON_EN_CHANGE(IDC_CHANGE_POINTS, OnPointsTyped)
    ON_EN_CHANGE(IDC_MATCH_POINT, OnMatchPointTyped)
    ON_NOTIFY(UDN_DELTAPOS, IDC_CHANGE_POINTS_SPIN, OnPointsSpin)
    ON_NOTIFY(UDN_DELTAPOS, IDC_MATCH_POINT_SPIN, OnMatchPointSpin)
END_MESSAGE_MAP()

CGameSetDlg::CGameSetDlg(GameRules& rules, CWnd* parent)
    : CDialog(IDD_GAME_SET, parent), m_copy(rules), m_rules(rules) {}

BOOL CGameSetDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // SetDlgItemInt raises EN_CHANGE before it returns; the flag keeps the typed handlers from
    // writing box texts back into m_copy meanwhile.
    m_loading = true;
    CheckRadioButton(IDC_SERVE_HOME, IDC_SERVE_AWAY, m_copy.servingSide ? IDC_SERVE_AWAY : IDC_SERVE_HOME);
    CheckRadioButton(IDC_CHANGE_MANUAL, IDC_CHANGE_AUTO, m_copy.serveChange ? IDC_CHANGE_AUTO : IDC_CHANGE_MANUAL);
    CheckRadioButton(IDC_SIDES_HOME_LEFT, IDC_SIDES_AWAY_LEFT, m_copy.sides ? IDC_SIDES_AWAY_LEFT : IDC_SIDES_HOME_LEFT);
    SendDlgItemMessage(IDC_CHANGE_POINTS_SPIN, UDM_SETRANGE32, 0, 9);
    SendDlgItemMessage(IDC_CHANGE_POINTS_SPIN, UDM_SETPOS32, 0, m_copy.pointsPerChange);
    SendDlgItemMessage(IDC_MATCH_POINT_SPIN, UDM_SETRANGE32, 1, 99);
    SendDlgItemMessage(IDC_MATCH_POINT_SPIN, UDM_SETPOS32, 0, m_copy.matchPoint);
    SetDlgItemInt(IDC_CHANGE_POINTS, UINT(m_copy.pointsPerChange), TRUE);
    SetDlgItemInt(IDC_MATCH_POINT, UINT(m_copy.matchPoint), TRUE);
    m_loading = false;
    return TRUE;
}

void CGameSetDlg::OnRadio() {
    m_copy.servingSide = IsDlgButtonChecked(IDC_SERVE_AWAY) ? 1 : 0;
    m_copy.serveChange = IsDlgButtonChecked(IDC_CHANGE_AUTO) ? 1 : 0;
    m_copy.sides = IsDlgButtonChecked(IDC_SIDES_AWAY_LEFT) ? 1 : 0;
}

// Text without a leading number, an empty box included, reads as 0 and is then clamped: an empty
// match point stores 1 and a typed 150 stores 99, while the box keeps what was typed.
int CGameSetDlg::Typed(int id, int lo, int hi) const {
    CString text;
    GetDlgItemText(id, text);
    const long v = std::strtol(static_cast<LPCSTR>(text), nullptr, 10);
    return int(std::clamp<long>(v, lo, hi));
}

void CGameSetDlg::OnPointsTyped() {
    if (!m_loading) m_copy.pointsPerChange = Typed(IDC_CHANGE_POINTS, 0, 9);
}

void CGameSetDlg::OnMatchPointTyped() {
    if (!m_loading) m_copy.matchPoint = Typed(IDC_MATCH_POINT, 1, 99);
}

void CGameSetDlg::OnPointsSpin(NMHDR* header, LRESULT* result) {
    const auto* n = reinterpret_cast<const NMUPDOWN*>(header);
    // UDN_DELTAPOS comes before the spin moves, so iPos is still the old position: 9 with a delta
    // of 1 gives 10, held at 9.
    m_copy.pointsPerChange = std::clamp(n->iPos + n->iDelta, 0, 9);
    m_loading = true;
    SetDlgItemInt(IDC_CHANGE_POINTS, UINT(m_copy.pointsPerChange), TRUE);
    m_loading = false;
    *result = 0;
}

void CGameSetDlg::OnMatchPointSpin(NMHDR* header, LRESULT* result) {
    const auto* n = reinterpret_cast<const NMUPDOWN*>(header);
    m_copy.matchPoint = std::clamp(n->iPos + n->iDelta, 1, 99);
    m_loading = true;
    SetDlgItemInt(IDC_MATCH_POINT, UINT(m_copy.matchPoint), TRUE);
    m_loading = false;
    *result = 0;
}

void CGameSetDlg::OnOK() {
    // m_rules refers to the caller's object, which has to outlive the dialog.
    m_rules = m_copy;
    CDialog::OnOK();
}

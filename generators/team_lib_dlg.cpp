/*
 * Edits the team library in two fixed-size tables held in memory, and touches the file only in
 * OnInitDialog and Save. A player is addressed by slot, its index in m_players, and each list row
 * carries its slot as item data, since the list shows one team's players only. Slots stay put
 * while editing: a deletion just marks the record, and Save closes the gaps and rebuilds the list.
 * m_team may equal m_teamCount, which means the blank slot where a new team is typed.
 */
#include "generators/team_lib_dlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/afx/exception.h"
#include "platform/win/commctrl.h"
#include "platform/win/user.h"
#include "resources/sports_dialogs_ids.h"

namespace {

// Cuts text that is too long to size - 1 characters and always ends it with a NUL.
void CopyText(char* to, size_t size, const CString& text) {
    std::snprintf(to, size, "%s", static_cast<LPCSTR>(text));
}

}  // namespace

BEGIN_MESSAGE_MAP(CTeamLibDlg, CDialog)
    ON_BN_CLICKED(IDC_TEAM_PREVIOUS, OnPrevious)
    ON_BN_CLICKED(IDC_TEAM_NEXT, OnNext)
    ON_BN_CLICKED(IDC_PLAYER_ADD, OnAddPlayer)
    ON_BN_CLICKED(IDC_PLAYER_MODIFY, OnModifyPlayer)
    ON_BN_CLICKED(IDC_PLAYER_DELETE, OnDeletePlayer)
    ON_BN_CLICKED(IDC_TEAM_CLEAR_ALL, OnClearAll)
    ON_BN_CLICKED(IDC_TEAM_SAVE, OnSave)
    ON_EN_CHANGE(IDC_TEAM_NAME, OnTeamChanged)
    ON_EN_CHANGE(IDC_TEAM_COACH, OnTeamChanged)
    ON_EN_CHANGE(IDC_TEAM_LEADER, OnTeamChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_TEAM_PLAYERS, OnListDoubleClick)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CTeamLibDlg::CTeamLibDlg(CWnd* parent)
    : CDialog(IDD_TEAM_LIB, parent), m_teams(kMaxTeams), m_players(kMaxPlayers) {}

BOOL CTeamLibDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_teamCount = m_playerCount = 0;
    int status = TEAM_LIBRARY_OK;
    // The tables were sized to kMaxTeams and kMaxPlayers in the constructor, the same limits the
    // reader enforces. A missing or foreign file gives no message, and editing starts with an
    // empty library.
    if (!ReadTeamLibrary(m_teams.data(), &m_teamCount, m_players.data(), &m_playerCount, &status)) {
        m_teamCount = m_playerCount = 0;
        const std::string problem = TeamLibraryProblem(status);
        if (!problem.empty()) AfxMessageBox(problem.c_str(), MB_OK | MB_ICONWARNING);
    }
    m_list.SubclassDlgItem(IDC_TEAM_PLAYERS, this);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    static const struct {
        const char* caption;
        int width;
    } kColumns[6] = {{"编号", 60}, {"姓 名", 120}, {"英 文 名", 128}, {"年龄", 60}, {"身高", 60}, {"体重", 60}};
    for (int i = 0; i < 6; ++i) m_list.InsertColumn(i, kColumns[i].caption, LVCFMT_CENTER, kColumns[i].width);
    m_team = 0;
    ShowTeam();
    return TRUE;
}

// Rewrites all six columns of an existing row, so it serves both a fresh row and a modified one.
void CTeamLibDlg::FillRow(int row, int slot) {
    const PlayerRecord& p = m_players[size_t(slot)];
    char text[32];
    std::snprintf(text, sizeof text, "%d", p.number);
    m_list.SetItemText(row, 0, text);
    char name[sizeof p.name + 1] = {}, english[sizeof p.english + 1] = {};
    std::memcpy(name, p.name, sizeof p.name);  // a name from a file may lack its NUL
    std::memcpy(english, p.english, sizeof p.english);
    m_list.SetItemText(row, 1, name);
    m_list.SetItemText(row, 2, english);
    std::snprintf(text, sizeof text, "%d", p.age);
    m_list.SetItemText(row, 3, text);
    std::snprintf(text, sizeof text, "%d", p.height);
    m_list.SetItemText(row, 4, text);
    m_list.SetItemText(row, 5, FormatWeight(p.weight).c_str());
    // The way back from a row to its player; OnListDoubleClick relies on it.
    m_list.SetItemData(row, DWORD_PTR(slot));
}

// Rebuilds the whole view from the tables. A player belongs to the team whose index plus
// kTeamIdBase equals its teamId, so deleted players, with id -1, drop out here.
void CTeamLibDlg::ShowTeam() {
    m_teamId = kTeamIdBase + m_team;
    m_list.DeleteAllItems();
    for (int i = 0; i < m_playerCount; ++i) {
        if (m_players[size_t(i)].teamId != m_teamId) continue;
        const int row = m_list.InsertItem(m_list.GetItemCount(), "");
        FillRow(row, i);
    }
    const TeamRecord& t = m_teams[size_t(m_team)];
    char name[sizeof t.name + 1] = {}, coach[sizeof t.coach + 1] = {}, leader[sizeof t.leader + 1] = {};
    std::memcpy(name, t.name, sizeof t.name);
    std::memcpy(coach, t.coach, sizeof t.coach);
    std::memcpy(leader, t.leader, sizeof t.leader);
    // Setting an edit's text sends EN_CHANGE. Without this flag OnTeamChanged would run after the
    // name is set and store the previous team's coach and leader, still in their fields, into this
    // team.
    m_loading = true;
    SetDlgItemText(IDC_TEAM_NAME, name);
    SetDlgItemText(IDC_TEAM_COACH, coach);
    SetDlgItemText(IDC_TEAM_LEADER, leader);
    m_loading = false;
    ClearPlayerFields();
    EnableButtons();
}

// Next may step one past the last team, but no further. With 3 teams it works on index 2 and is
// off on index 3, the blank slot, until a name there raises the count to 4.
void CTeamLibDlg::EnableButtons() {
    if (CWnd* b = GetDlgItem(IDC_TEAM_PREVIOUS)) b->EnableWindow(m_team > 0);
    if (CWnd* b = GetDlgItem(IDC_TEAM_NEXT)) b->EnableWindow(m_team != m_teamCount && m_team < kMaxTeams - 1);
}

// Leaves no player chosen: a slot equal to m_playerCount and row -1 both fail the checks in
// OnModifyPlayer and OnDeletePlayer.
void CTeamLibDlg::ClearPlayerFields() {
    m_slot = m_playerCount;
    m_row = -1;
    SetDlgItemText(IDC_PLAYER_NUMBER, "0");
    SetDlgItemText(IDC_PLAYER_NAME, "");
    SetDlgItemText(IDC_PLAYER_ENGLISH, "");
    SetDlgItemText(IDC_PLAYER_AGE, "0");
    SetDlgItemText(IDC_PLAYER_HEIGHT, "0");
    SetDlgItemText(IDC_PLAYER_WEIGHT, "0");
    for (int i = 0; i < m_list.GetItemCount(); ++i) m_list.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (CWnd* b = GetDlgItem(IDC_PLAYER_MODIFY)) b->EnableWindow(FALSE);
    if (CWnd* b = GetDlgItem(IDC_PLAYER_DELETE)) b->EnableWindow(FALSE);
}

void CTeamLibDlg::OnPrevious() {
    if (m_team <= 0) return;
    --m_team;
    ShowTeam();
}

void CTeamLibDlg::OnNext() {
    if (m_team >= m_teamCount || m_team >= kMaxTeams - 1) return;
    ++m_team;
    if (m_team == m_teamCount) m_teams[size_t(m_team)] = TeamRecord{};  // the new team's slot starts empty
    ShowTeam();
}

// Every keystroke in the three team fields goes straight into the table, so moving to another team
// needs no separate store.
void CTeamLibDlg::OnTeamChanged() {
    if (m_loading) return;
    CString name, coach, leader;
    GetDlgItemText(IDC_TEAM_NAME, name);
    GetDlgItemText(IDC_TEAM_COACH, coach);
    GetDlgItemText(IDC_TEAM_LEADER, leader);
    TeamRecord& t = m_teams[size_t(m_team)];
    CopyText(t.name, sizeof t.name, name);
    CopyText(t.coach, sizeof t.coach, coach);
    CopyText(t.leader, sizeof t.leader, leader);
    m_modified = true;
    // The blank slot becomes a team with the first character of its name; a coach or leader alone
    // does not count. Emptying the name later does not lower the count.
    if (m_team == m_teamCount && t.name[0]) {
        ++m_teamCount;
        EnableButtons();
    }
}

// Fills only the fields the dialog shows, so a caller modifying a player passes in a copy of the
// old record to keep the rest.
bool CTeamLibDlg::PlayerFromFields(PlayerRecord& p) {
    CString name, english, weight;
    GetDlgItemText(IDC_PLAYER_NAME, name);
    if (name.IsEmpty()) {
        AfxMessageBox("队员名不能为空!", MB_OK);
        return false;
    }
    GetDlgItemText(IDC_PLAYER_ENGLISH, english);
    GetDlgItemText(IDC_PLAYER_WEIGHT, weight);
    p.teamId = m_teamId;
    p.number = int(GetDlgItemInt(IDC_PLAYER_NUMBER, nullptr, TRUE));
    CopyText(p.name, sizeof p.name, name);
    CopyText(p.english, sizeof p.english, english);
    p.age = int(GetDlgItemInt(IDC_PLAYER_AGE, nullptr, TRUE));
    p.height = int(GetDlgItemInt(IDC_PLAYER_HEIGHT, nullptr, TRUE));
    const double kg = std::strtod(static_cast<LPCSTR>(weight), nullptr);
    // Text that is no number gives 0, and NaN fails both comparisons, so it is stored as 0 too.
    // The upper bound is the one FormatWeight can print.
    p.weight = kg > 0 && kg < 1e6 ? float(kg) : 0.0f;
    return true;
}

void CTeamLibDlg::OnAddPlayer() {
    // Deleted players still occupy their slots, so a full table takes new ones only after a save
    // has dropped them.
    if (m_playerCount >= kMaxPlayers) {
        AfxMessageBox("队员库已满 (最多 2000 名队员), 不能再加入队员!", MB_OK | MB_ICONWARNING);
        return;
    }
    PlayerRecord p{};
    if (!PlayerFromFields(p)) return;
    m_players[size_t(m_playerCount)] = p;
    const int row = m_list.InsertItem(m_list.GetItemCount(), "");
    FillRow(row, m_playerCount);
    ++m_playerCount;
    m_modified = true;
    // Has to follow the increment, as it sets m_slot to the new count.
    ClearPlayerFields();
}

void CTeamLibDlg::OnModifyPlayer() {
    if (m_slot < 0 || m_slot >= m_playerCount || m_row < 0) return;
    PlayerRecord p = m_players[size_t(m_slot)];  // photo, list position and reserved bytes stay
    if (!PlayerFromFields(p)) return;
    m_players[size_t(m_slot)] = p;
    FillRow(m_row, m_slot);
    m_modified = true;
}

void CTeamLibDlg::OnDeletePlayer() {
    if (MessageBox("确定删除吗?", "队员删除", MB_OKCANCEL) != IDOK) return;
    if (m_row < 0 || m_row >= m_list.GetItemCount() || m_slot < 0 || m_slot >= m_playerCount) return;
    // Only marked: erasing the record would shift the later slots and leave the other rows' item
    // data pointing at the wrong players.
    m_players[size_t(m_slot)].teamId = -1;
    m_list.DeleteItem(m_row);
    m_modified = true;
    ClearPlayerFields();
}

// Clears the tables in memory only; the file keeps its content until Save. Team 0 must be blanked
// because ShowTeam displays it as the new team's slot.
void CTeamLibDlg::OnClearAll() {
    if (MessageBox("将删除队员库中的全部信息!确定删除吗?", "删除确认", MB_OKCANCEL) != IDOK) return;
    m_teamCount = m_playerCount = 0;
    m_team = 0;
    m_slot = 0;
    m_teams[0] = TeamRecord{};
    m_players[0] = PlayerRecord{};
    m_modified = true;
    ShowTeam();
}

bool CTeamLibDlg::Save() {
    std::vector<PlayerRecord> kept;
    kept.reserve(size_t(m_playerCount));
    for (int i = 0; i < m_playerCount; ++i)
        if (m_players[size_t(i)].teamId >= 0) kept.push_back(m_players[size_t(i)]);
    // Written from the separate list, so a failure leaves the tables, the deletion marks and
    // m_modified as they were.
    if (!WriteTeamLibrary(m_teams.data(), m_teamCount, kept.data(), int(kept.size()))) {
        char text[512];
        std::snprintf(text, sizeof text, "无法写入队员库 %s, 队员库没有存盘。", TeamLibraryPath().c_str());
        AfxMessageBox(text, MB_OK | MB_ICONWARNING);
        return false;
    }
    // Slots change here: with slot 1 of 0, 1, 2 deleted, the player in slot 2 moves to 1. ShowTeam
    // below then renews the rows' item data and drops the current selection.
    std::copy(kept.begin(), kept.end(), m_players.begin());
    m_playerCount = int(kept.size());
    m_modified = false;
    ShowTeam();
    return true;
}

void CTeamLibDlg::OnSave() { Save(); }

// Answering yes closes the dialog only if the save succeeds, so a failed write does not lose the
// edits.
bool CTeamLibDlg::ConfirmClose() {
    if (!m_modified) return true;
    switch (MessageBox("队员库已修改，确定存盘退出吗?", "退出确认", MB_YESNOCANCEL)) {
        case IDYES: return Save();
        case IDNO: return true;
        default: return false;
    }
}

void CTeamLibDlg::OnOK() {
    if (ConfirmClose()) EndDialog(IDOK);
}

// Ends the dialog itself, because OnCancel is overridden to do nothing, which also keeps Escape
// from closing it.
void CTeamLibDlg::OnClose() {
    if (ConfirmClose()) EndDialog(IDCANCEL);
}

void CTeamLibDlg::OnListDoubleClick(NMHDR* header, LRESULT* result) {
    if (result) *result = 0;
    const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(header);
    // The item is -1 when the double click falls outside the rows.
    const int row = activate ? activate->iItem : -1;
    if (row < 0 || row >= m_list.GetItemCount()) return;
    const int slot = int(m_list.GetItemData(row));
    if (slot < 0 || slot >= m_playerCount) return;
    const PlayerRecord& p = m_players[size_t(slot)];
    m_slot = slot;
    m_row = row;
    char name[sizeof p.name + 1] = {}, english[sizeof p.english + 1] = {};
    std::memcpy(name, p.name, sizeof p.name);
    std::memcpy(english, p.english, sizeof p.english);
    SetDlgItemInt(IDC_PLAYER_NUMBER, UINT(p.number), TRUE);
    SetDlgItemText(IDC_PLAYER_NAME, name);
    SetDlgItemText(IDC_PLAYER_ENGLISH, english);
    SetDlgItemInt(IDC_PLAYER_AGE, UINT(p.age), TRUE);
    SetDlgItemInt(IDC_PLAYER_HEIGHT, UINT(p.height), TRUE);
    SetDlgItemText(IDC_PLAYER_WEIGHT, FormatWeight(p.weight).c_str());
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (CWnd* b = GetDlgItem(IDC_PLAYER_MODIFY)) b->EnableWindow(TRUE);
    if (CWnd* b = GetDlgItem(IDC_PLAYER_DELETE)) b->EnableWindow(TRUE);
}

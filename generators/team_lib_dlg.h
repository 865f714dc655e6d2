// CTeamLibDlg: the team-library editor (dialog 5168, 参赛队及队员情况输入). It edits its own
// copy of libs\sportteam.lib: one team at a time (向 前 / 向 后; the slot after the last team
// enters a new one once it has a name), the team's players in a six-column report list, and
// the player's fields with add, modify and delete. Deleted players stay marked (team id -1)
// until 存 盘 drops them and writes the library; leaving with changes asks first.
#pragma once

#include <vector>

#include "generators/team_library.h"
#include "platform/afx/controls.h"
#include "platform/afx/dialog.h"

class CTeamLibDlg : public CDialog {
public:
    explicit CTeamLibDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    // Shows team m_team: its fields, its players in the list, empty player fields.
    void ShowTeam();
    void ClearPlayerFields();
    // Drops the deleted players and writes the library; false (reported, the mark kept) when
    // it cannot be written.
    bool Save();
    // A list row's texts for player slot i.
    void FillRow(int row, int slot);

    // ---- the library's copy ----
    std::vector<TeamRecord> m_teams;
    std::vector<PlayerRecord> m_players;
    int m_teamCount = 0;
    int m_playerCount = 0;
    // ---- editing state ----
    int m_team = 0;           // current team index
    int m_teamId = kTeamIdBase;
    int m_slot = 0;           // current player slot
    int m_row = -1;           // current list row
    bool m_modified = false;
    CListCtrl m_list;

protected:
    void OnOK() override;
    void OnCancel() override {}
    afx_msg void OnPrevious();
    afx_msg void OnNext();
    afx_msg void OnAddPlayer();
    afx_msg void OnModifyPlayer();
    afx_msg void OnDeletePlayer();
    afx_msg void OnClearAll();
    afx_msg void OnSave();
    afx_msg void OnClose();
    afx_msg void OnTeamChanged();
    afx_msg void OnListDoubleClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // Asks about unsaved changes; true when the dialog may close.
    bool ConfirmClose();
    // The player fields into a record of the current team; false (with the message) without a name.
    bool PlayerFromFields(PlayerRecord& player);
    void EnableButtons();
    bool m_loading = false;
};

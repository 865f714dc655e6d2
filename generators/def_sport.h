// CDefSport: the play page of sports screens (template 5167). It edits the current screen's
// SportMatchRecord: the home and away teams and the player being introduced, taken from its
// own copy of the team library; the current game and the scores of ten games; the serve; the
// six display items of the scoreboard and their backgrounds. Every change is written back
// into the screen at once (one undo step per operator action) and shown through the
// scoreboard's units (CScoreboardGen).
#pragma once

#include <vector>

#include "generators/sport_match.h"
#include "generators/team_library.h"
#include "platform/afx/controls.h"
#include "platform/afx/property_page.h"
#include "widgets/bmp_button.h"

// The side that served first in the current game (0 home, 1 away): the automatic serve
// change counts from it.
extern int g_firstServer;

class CDefSport : public CPropertyPage {
    DECLARE_DYNCREATE(CDefSport)

public:
    static constexpr int kMaxScore = 99;

    CDefSport();
    ~CDefSport() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // Fills the page from that screen's match record (clamping what a damaged project holds)
    // and builds its scoreboard (not with buildBoard false: while undo puts units back).
    void LoadFromScreen(int screen, bool buildBoard = true);
    // The page into its match record, and the record into the current screen.
    void SaveToScreen();
    // Each display item shown or hidden by its switch (after an undo put a record back).
    void ShowItemsBySwitches();

    void ReloadTeamLibrary();
    // The players of the team (team id 1000 + team) into the player box as "%d %s".
    void FillPlayerList(int team);
    void SelectPlayer();
    void UpdateTeams();
    void OnScoreChanged();
    // The automatic serve change; with reset, the serving side becomes the first server.
    void UpdateServe(bool reset);
    void ChooseBackPlate(int item);
    // The item's background units from its choice, appended to the current screen; false
    // (with a message, nothing added) when they cannot be had.
    bool LoadBackPlate(int item);

    // ---- the library's copy ----
    std::vector<TeamRecord> m_teams;
    std::vector<PlayerRecord> m_players;
    int m_teamCount = 0;
    int m_playerCount = 0;

    SportMatchRecord m_match;
    int m_display[kSportDisplayItems] = {};  // in the record's order
    int m_homeTeam = 0;
    int m_awayTeam = 1;
    int m_playerPosition = 0;
    int m_listedSide = 0;  // 0 the home team's players are listed, 1 the away team's
    int m_homeScore = 0;
    int m_awayScore = 0;
    int m_game = 1;

    CBmpButton m_serveHome, m_serveAway;
    CBmpButton m_itemToggles[kSportDisplayItems];  // by display item
    CSpinButtonCtrl m_gameSpin, m_homeSpin, m_awaySpin;
    CComboBox m_homeCombo, m_awayCombo, m_playerCombo;

protected:
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnHomeTeam();
    afx_msg void OnAwayTeam();
    afx_msg void OnPlayer();
    afx_msg void OnListedSide();
    afx_msg void OnHomeScoreTyped();
    afx_msg void OnAwayScoreTyped();
    afx_msg void OnHomeSpin(NMHDR* header, LRESULT* result);
    afx_msg void OnAwaySpin(NMHDR* header, LRESULT* result);
    afx_msg void OnGameTyped();
    afx_msg void OnGameSpin(NMHDR* header, LRESULT* result);
    afx_msg void OnServe(UINT id);
    afx_msg void OnToggle(UINT id);
    afx_msg void OnPlate(UINT id);
    afx_msg void OnNewGame();
    afx_msg void OnRules();
    afx_msg void OnTeamLibrary();
    afx_msg void OnPlay();
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    DECLARE_MESSAGE_MAP()

private:
    // The game rules dialog on the match's rules; true on OK.
    bool RunRules();
    void SetServeIndicators();
    void ShowFields();
    void ScoreTyped(int id, int& score, CSpinButtonCtrl& spin);
    void ScoreStepped(NMHDR* header, LRESULT* result, int id, int& score);
    // Makes game the current one when it differs and lies in 1..10.
    void ChangeGame(int game);
    // The match record's values within what the page and the board handle.
    void ClampMatch();
    int m_screen = -1;  // the screen whose match the page holds
    bool m_loading = false;
};

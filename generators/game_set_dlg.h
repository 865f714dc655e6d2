// CGameSetDlg: the game rules of a match (dialog 929, 每局比赛设置) on copies of five fields
// of the match record: the serving side, the serve change, the points per serve change
// (0..9), the match point (1..99) and the sides. OK writes the five back; Cancel nothing.
#pragma once

#include <cstdint>

#include "platform/afx/dialog.h"

struct GameRules {
    int32_t servingSide;      // 0 home, 1 away
    int32_t serveChange;      // 0 manual, 1 automatic
    int32_t pointsPerChange;  // 0..9
    int32_t matchPoint;       // 1..99
    int32_t sides;            // 0 home on the left, 1 away on the left
};

class CGameSetDlg : public CDialog {
public:
    CGameSetDlg(GameRules& rules, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    GameRules m_copy;

protected:
    void OnOK() override;
    afx_msg void OnRadio();
    afx_msg void OnPointsTyped();
    afx_msg void OnMatchPointTyped();
    afx_msg void OnPointsSpin(NMHDR* header, LRESULT* result);
    afx_msg void OnMatchPointSpin(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    int Typed(int id, int lo, int hi) const;
    GameRules& m_rules;
    bool m_loading = false;
};

// CBackPlateDlg: the background chooser of a scoreboard display item (dialog 928, 底版选择):
// a picture file (底图) or a project mode (模式) of libs\msproj.lib. OK writes the item's
// BackPlateChoice (kind = radio + 1, the path, the mode's index); Cancel nothing.
#pragma once

#include <cstdint>

#include "platform/afx/dialog.h"
#include "platform/afx/string.h"

struct BackPlateChoice {
    uint32_t kind;       // 0 none, 1 picture file, 2 project mode
    uint32_t modeIndex;  // entry of libs\msproj.lib
    char path[256];      // at most 255 characters
};
static_assert(sizeof(BackPlateChoice) == 264);

class CBackPlateDlg : public CDialog {
public:
    CBackPlateDlg(int item, BackPlateChoice& choice, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    int m_radio = -1;  // 0 picture, 1 project mode, -1 neither
    CString m_path;
    int m_selection = 0;

protected:
    void OnOK() override;
    afx_msg void OnPictureRadio();
    afx_msg void OnModeRadio();
    afx_msg void OnPathTyped();
    afx_msg void OnModeChosen();
    afx_msg void OnBrowse();
    DECLARE_MESSAGE_MAP()

private:
    int m_item;
    BackPlateChoice& m_choice;
};

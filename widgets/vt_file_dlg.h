// VtFileDlg: the file dialog of the save and export commands and of the animation page. It
// keeps the host's video material on drive P: and nothing else there: a DPS name must lie on
// P:, and on P: only DPS, TGA and BMP names may lie. A name breaking the rule is refused with
// a message and the dialog stays open.
#pragma once

#include "platform/afx/file_dialog.h"

class VtFileDlg : public CFileDialog {
public:
    VtFileDlg(BOOL openFileDialog, LPCSTR defExt = nullptr, LPCSTR fileName = nullptr,
              DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr, CWnd* parent = nullptr);

    // True when the chosen name keeps the rule for the selected file type; a refusal has told
    // the operator why.
    BOOL CheckDriveRule();

protected:
    BOOL OnFileNameOK() override;
};

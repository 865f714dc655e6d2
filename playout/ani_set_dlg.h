// CAniSetDlg: the AVI settings dialog "动画设置" (template 183): the field choice for
// rendered frames, the drag-colouring option and the compressor choice.
#pragma once

#include "platform/afx/controls.h"
#include "platform/afx/dialog.h"

class CAniSetDlg : public CDialog {
public:
    explicit CAniSetDlg(CWnd* parent = nullptr);
    ~CAniSetDlg() override;

    int m_fieldChoice = 0;    // index of the checked button of 1106..1108
    int m_dragColouring = 0;  // index of the checked button of 1109..1110
    CStatic m_compressorLabel;  // 1124, no text is written into it

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnChangeCompressor();
    DECLARE_MESSAGE_MAP()
};

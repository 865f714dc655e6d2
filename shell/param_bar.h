// CParamBar: the dialog bar of the polygon and star tools (vertex count and concavity) and of
// the key-frame tool (layer value and transparency of the current key frame): two edits, each
// with its spin. It exists only while one of those tools is chosen.
#pragma once

#include "platform/afx/control_bar.h"
#include "platform/afx/controls.h"

class CParamBar : public CDialogBar {
public:
    static constexpr int kWidth = 210;
    static constexpr int kHeight = 30;

    // Dialog 5166 for tool 8, else dialog 501; on top (id 501), the spins' ranges set for the
    // tool: 0..99 at 0 and 0..255 at 255 for key frames, 3..64 and 0..100 otherwise; for the
    // polygon tool the concavity edit and spin are disabled.
    BOOL CreateBar(CWnd* parent, int tool);
    BOOL IsCreated() const { return m_created; }

    // The ranges of the first and the second value for a tool.
    static void RangeOf(int tool, int which, int* low, int* high);

    CSpinButtonCtrl m_spin1;  // 653
    CSpinButtonCtrl m_spin2;  // 655
    CEdit m_edit1;            // 652
    CEdit m_edit2;            // 654

private:
    BOOL m_created = FALSE;
};

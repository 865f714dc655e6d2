/*
 * Builds the bar from one of two dialogs and ties its edits and spins to members. Tool 8 picks its
 * own dialog, ranges and start positions; other tools share the second dialog.
 */
#include "shell/param_bar.h"

#include "resources/bars_ids.h"

void CParamBar::RangeOf(int tool, int which, int* low, int* high) {
    if (tool == 8) {
        *low = 0;
        *high = which == 1 ? 99 : 255;
    } else {
        *low = which == 1 ? 3 : 0;
        *high = which == 1 ? 64 : 100;
    }
}

BOOL CParamBar::CreateBar(CWnd* parent, int tool) {
    const UINT dialog = tool == 8 ? IDD_PARAM_BAR_KEYS : IDD_PARAM_BAR_SHAPE;
    if (!Create(parent, dialog, WS_CHILD | WS_VISIBLE | CBRS_TOP, IDW_PARAM_BAR)) return FALSE;
    // The frame's layout asks a dialog bar for m_sizeDefault, so it must match the size set next.
    m_sizeDefault = CSize(kWidth, kHeight);
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_spin1.SubclassDlgItem(IDC_PARAM_SPIN1, this);
    m_spin2.SubclassDlgItem(IDC_PARAM_SPIN2, this);
    m_edit1.SubclassDlgItem(IDC_PARAM_EDIT1, this);
    m_edit2.SubclassDlgItem(IDC_PARAM_EDIT2, this);
    int low, high;
    RangeOf(tool, 1, &low, &high);
    m_spin1.SetRange32(low, high);
    RangeOf(tool, 2, &low, &high);
    m_spin2.SetRange32(low, high);
    if (tool == 8) {
        m_spin1.SetPos(0);
        m_spin2.SetPos(255);
    } else if (tool == 6) {
        m_edit2.EnableWindow(FALSE);
        m_spin2.EnableWindow(FALSE);
    }
    // Set last, after the controls are attached and ranged.
    m_created = TRUE;
    return TRUE;
}

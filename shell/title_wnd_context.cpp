// The title window's right button. In the line tool it finishes what the left button drew
// (a press there does nothing else).
#include "model/shell_services.h"
#include "shell/title_wnd.h"

namespace {

constexpr int kLineTool = 3;

}  // namespace

void CTitleWnd::OnRButtonDown(UINT, CPoint) {
    m_buttonState = 3;
    if (g_currentTool == kLineTool) return;
    m_buttonState = 0;
}

// Only after a right press that left its state (the line tool) or a right double click.
void CTitleWnd::OnRButtonUp(UINT, CPoint) {
    if (!m_buttonState) return;
    m_buttonState = 0;
    if (g_currentTool == kLineTool) FinishLine();
    RenewTitleDC();
}

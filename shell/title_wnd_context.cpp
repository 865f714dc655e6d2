// The title window's right button. In the line tool it finishes what the left button drew
// (a press there does nothing else); in the key-frame tool the press keeps its point, where
// a new key frame goes, and a double click leaves the unit.
#include "model/shell_services.h"
#include "shell/title_wnd.h"

namespace {

constexpr int kLineTool = 3, kKeyFrameTool = 8;

}  // namespace

void CTitleWnd::OnRButtonDown(UINT, CPoint point) {
    m_buttonState = 3;
    if (g_currentTool == kLineTool) return;
    m_contextPoint = ScenePoint(point.x, point.y);
    m_buttonState = 0;
}

// Only after a right press that left its state (the line tool) or a right double click.
void CTitleWnd::OnRButtonUp(UINT, CPoint) {
    if (!m_buttonState) return;
    m_buttonState = 0;
    if (g_currentTool == kLineTool) FinishLine();
    if (g_currentTool == kKeyFrameTool) LeaveKeyFrames();
    RenewTitleDC();
}

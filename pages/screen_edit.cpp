/*
 * Gives the play pages the current screen's record, sends change and undo messages to the main
 * frame, and turns an edit into one undo step. A CScreenEdit must be created before the record is
 * altered, since it copies the bytes then, and Commit called afterwards. The screen is fixed at
 * construction, so a later switch of g_currentScreen does not redirect the step.
 */
#include "pages/screen_edit.h"

#include <cstring>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "platform/win/user.h"

namespace play_page {

namespace {
constexpr UINT kModelChanged = 0x4D5;
constexpr UINT kRecordUndo = 0x4D7;
}  // namespace

ScreenRecord* CurrentScreen() {
    if (g_currentScreen < 0 || g_currentScreen >= kMaxScreens) return nullptr;
    return &g_screenTable[g_currentScreen];
}

void Announce(int changeKind) {
    if (g_mainFrameWnd) ::SendMessageA(g_mainFrameWnd, kModelChanged, WPARAM(changeKind), 0);
}

void RecordUndo(int kind, int index) {
    if (g_mainFrameWnd) ::SendMessageA(g_mainFrameWnd, kRecordUndo, WPARAM(kind), LPARAM(index));
}

}  // namespace play_page

CScreenEdit::CScreenEdit() : m_screen(g_currentScreen) {
    if (m_screen < 0 || m_screen >= kMaxScreens) {
        // -1 makes Commit return false without touching the table.
        m_screen = -1;
        std::memset(&m_before, 0, sizeof m_before);
        return;
    }
    std::memcpy(&m_before, &g_screenTable[m_screen], sizeof m_before);
}

bool CScreenEdit::Commit(bool announce) {
    if (m_done || m_screen < 0) return false;
    // Set before the comparison, so a call that finds no difference also uses up the edit.
    m_done = true;
    ScreenRecord& record = g_screenTable[m_screen];
    if (std::memcmp(&m_before, &record, sizeof record) == 0) return false;
    // the ring keeps the record as it stands when asked: the kept state goes back in for
    // that moment
    ScreenRecord after;
    std::memcpy(&after, &record, sizeof after);
    std::memcpy(&record, &m_before, sizeof record);
    RecordScreenEdit(m_screen);
    std::memcpy(&record, &after, sizeof record);
    if (announce) AnnounceScreenEdit(m_screen);
    return true;
}

// The shell's side of what the pages ask of the frame and the title window
// (model/shell_services.h).
#include "model/shell_services.h"
#include "platform/win/user.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/shell_messages.h"
#include "shell/title_wnd.h"

// SendMessage returns only after the frame has handled the message, so its undo work for this unit
// is finished when the page goes on.
void RecordPageEdit(int index) {
    if (g_mainFrameWnd) ::SendMessageA(g_mainFrameWnd, WM_RECORD_UNDO, UNDO_UNIT_EDITED, LPARAM(index));
}

// The index goes unused: the message tells that a unit changed, not which.
void AnnouncePageEdit(int) {
    if (g_mainFrameWnd) ::SendMessageA(g_mainFrameWnd, WM_MODEL_CHANGED, UNDO_UNIT_CHANGED, 0);
}

void RecordScreenEdit(int screen) {
    if (g_mainFrameWnd) ::SendMessageA(g_mainFrameWnd, WM_RECORD_UNDO, UNDO_SCREEN_RECORD, LPARAM(screen));
}

void AnnounceScreenEdit(int) {
    if (g_mainFrameWnd) ::SendMessageA(g_mainFrameWnd, WM_MODEL_CHANGED, UNDO_SCREEN_RECORD, 0);
}

// Hands back the earlier mode so that the caller can restore it with a second call. Without a main
// frame the mode stays as it was.
int SetEditorBusy(int mode) {
    const int before = g_busyMode;
    if (g_mainFrameWnd) g_busyMode = mode;
    return before;
}

void LayOutKaraokeLines(bool centred) {
    if (!g_titleWnd || !::IsWindow(g_titleWnd->m_hWnd)) return;
    if (centred) g_titleWnd->CentreKaraokeLines();
    else g_titleWnd->AlignKaraokeLines();
}

void RedrawTitleFromPage() {
    if (g_titleWnd && ::IsWindow(g_titleWnd->m_hWnd)) g_titleWnd->Redraw(0);
}

// With no title window the result is 0 and r is left as it came.
int TrackTitleRect(RECT& r, UINT cursorId, int moveFlag) {
    if (!g_titleWnd || !::IsWindow(g_titleWnd->m_hWnd)) return 0;
    return g_titleWnd->TrackRect(r, cursorId, moveFlag);
}

namespace {

// A pointer is passed on only while its window exists, so the calls below do nothing, or return
// false, before creation and after destruction.
CTitleWnd* TitleWnd() { return g_titleWnd && ::IsWindow(g_titleWnd->m_hWnd) ? g_titleWnd : nullptr; }
CMainFrame* Frame() { return g_mainFrame && ::IsWindow(g_mainFrame->m_hWnd) ? g_mainFrame : nullptr; }

}  // namespace

void LayoutTitleLyricPages(int item) {
    if (CTitleWnd* title = TitleWnd()) title->LayoutLyricPages(item);
}

void StartTitleClock(int round, int digital) {
    if (CTitleWnd* title = TitleWnd()) title->StartClock(round, digital);
}

bool AddTitlePictureUnit(const char* path, int placement, int unit) {
    CMainFrame* frame = Frame();
    return frame && frame->AddPictureUnit(path, placement, unit);
}

bool AddTitleDigitalClock() {
    CMainFrame* frame = Frame();
    return frame && frame->AddDigitalClockUnit();
}

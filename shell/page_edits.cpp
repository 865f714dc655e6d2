// The frame's side of the pages' direct unit edits (model/shell_services.h).
#include "model/shell_services.h"
#include "shell/shell_messages.h"
#include "platform/win/user.h"

void RecordPageEdit(int index) {
    if (g_mainFrameWnd) ::SendMessageA(g_mainFrameWnd, WM_RECORD_UNDO, UNDO_UNIT_EDITED, LPARAM(index));
}

void AnnouncePageEdit(int) {
    if (g_mainFrameWnd) ::SendMessageA(g_mainFrameWnd, WM_MODEL_CHANGED, UNDO_UNIT_CHANGED, 0);
}

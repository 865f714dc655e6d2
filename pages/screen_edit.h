// What the play pages share in writing the current screen's record: the record itself, the
// main frame's change and undo messages, and one undo step for an operator's action.
#pragma once

#include "model/screen_record.h"

// The main frame's message and kind numbers; the pages sit below the shell that names them.
namespace play_page {
constexpr int kUndoUnitMoved = 10;
constexpr int kChangeKeyframes = 15;  // the pack out of date, nothing else refreshed
constexpr int kUndoGroupBegin = 30;
constexpr int kUndoGroupEnd = 31;
constexpr int kChangeScreenTimes = 16;
constexpr int kChangeOverlays = 29;

// The current screen's record, or null when no screen is current.
ScreenRecord* CurrentScreen();
// WM_MODEL_CHANGED with that change kind to the main frame, when there is one.
void Announce(int changeKind);
// WM_RECORD_UNDO with that undo kind and index to the main frame, when there is one.
void RecordUndo(int kind, int index);
}  // namespace play_page

// One undo step for an operator's change of a screen record: the record is kept when the
// edit begins, and Commit, when the record then differs, hands the kept state to the frame's
// undo ring (RecordScreenEdit) and tells the frame of the change (AnnounceScreenEdit). An
// action that changed nothing records nothing.
class CScreenEdit {
public:
    CScreenEdit();  // the current screen
    CScreenEdit(const CScreenEdit&) = delete;
    CScreenEdit& operator=(const CScreenEdit&) = delete;

    // True when the record changed and the step was recorded; only the first call acts.
    // Without announce the caller tells the frame of the change itself.
    bool Commit(bool announce = true);
    int Screen() const { return m_screen; }

private:
    int m_screen;
    bool m_done = false;
    ScreenRecord m_before;
};

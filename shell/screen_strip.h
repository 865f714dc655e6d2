// CScreenStrip: the strip of screens at the main frame's left edge (control 3204), and the two
// table operations through which every screen is inserted and deleted: they shift
// g_screenTable and renumber the units' screen indexes.
#pragma once

#include "model/screen_record.h"
#include "platform/afx/wnd.h"

class CScreenStrip : public CWnd {
public:
    // A new screen of kind code % 100 (crawling right above 100) at index after + 1; the later
    // screens and their units move up one. False, with nothing changed, when all screens are
    // in use or the index is outside the table.
    bool InsertScreen(int after, int code);
    // Removes screen s: later screens and their units move down one; each unit of s is
    // recorded (UNDO_UNIT_DELETED) and destroyed. Returns the number of units destroyed.
    int DeleteScreen(int s);
    // The slots after a change of the table: mode 0 all, 1 after an insert at screen, 2 after
    // a delete at screen.
    void Rebuild(int mode, int screen);
    // The slot of a screen drawn again.
    void RefreshScreen(int screen);
    // The record of screen s as the last DeleteScreen removed it, into out, once; false when
    // the last deletion was of another screen or a screen was inserted since.
    bool TakeDeletedScreen(int s, ScreenRecord* out);

private:
    ScreenRecord m_deleted{};
    int m_deletedIndex = -1;
};

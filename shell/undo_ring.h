// The main frame's undo ring: 1,880 slots of UndoRecord for the whole title model, replayed
// backwards by Undo and forwards by Redo (CMainFrame::OnRecordUndo, OnEditUndo, OnEditRedo).
//
// Counters (members of CMainFrame): the next step, the number of recorded steps not undone
// since the frame was made (step n lives in slot n mod 1,880); the redo count, the steps
// undone since the last recording; the group slot, the slot of an open group's begin record.
// Undo is possible while the next step is at least 1 and fewer than 1,880 steps have been
// undone in a row, so a wrapped ring never replays a slot that a later step overwrote.
#pragma once

#include <cstdint>
#include <vector>

#include "model/fill_layer.h"
#include "model/screen_record.h"
#include "model/unit_record.h"
#include "platform/win/win_types.h"

class CTitleUnit;

constexpr int kUndoSlots = 1880;

struct UndoRecord {
    uint32_t kind = 0;   // UndoKind, or any other value that stores nothing
    uint32_t index = 0;  // unit, screen or step count by kind
    bool holdsUnit = false;  // the unit record was taken from a unit
    // by kind: the unit (1, 2, 3, 4, 17), the whole screen (13, 14, 18), the move (10), or the
    // screen, unit count and units added of a mode application (11)
    union {
        UnitRecord unit;
        ScreenRecord screen;
        POINT offset;
        struct {
            int32_t screen, unitCount;
        } mode;
    };
    FillLayer style;  // a screen's background (9, 11)
    // What a unit's record leaves outside itself: the points of a drawing (kinds 10-14) and
    // the three handwriting arrays.
    std::vector<int32_t> pointsX, pointsY, hand[3];

    UndoRecord() : unit{}, style{} {}
};

// A unit's whole state into a slot, and from a slot into a unit (all parts).
void CaptureUnit(CTitleUnit& unit, UndoRecord& slot);
void LoadUnit(CTitleUnit& unit, const UndoRecord& slot);
// A new unit, made as every unit restored from a record is made, loaded from the state; not
// yet rendered nor in the table.
CTitleUnit* NewUnitFrom(const UndoRecord& slot);

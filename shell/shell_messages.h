// The editor's private window messages to the main frame, and the undo kinds that travel in
// WM_RECORD_UNDO. Every sender records the before-state first, changes the model, then
// announces the change with WM_MODEL_CHANGED.
#pragma once

#include "model/shell_services.h"  // WM_BEGIN_LIBRARY_DRAG, which the pages and controls send too
#include "platform/win/user_constants.h"

constexpr UINT WM_REFRESH_REQUEST = 0x4D3;        // posted by the unit tree
constexpr UINT WM_SELECT_UNIT = 0x4D4;            // unit index
constexpr UINT WM_MODEL_CHANGED = 0x4D5;          // change kind
constexpr UINT WM_SELECT_SCREEN = 0x4D6;          // screen being left, screen to show
constexpr UINT WM_RECORD_UNDO = 0x4D7;            // undo kind, index or step count
constexpr UINT WM_CRAWL_SCROLL = 0x4D8;           // pixels
constexpr UINT WM_APPLY_TEXT_ATTRIBUTES = 0x4DA;  // the text page's metric code
constexpr UINT WM_STARTUP_PROGRESS = 0x4DB;       // 1, 2, 3, 4, 99
constexpr UINT WM_OPEN_HOST_FILE = 0x522;

// Undo kinds; the change kinds of WM_MODEL_CHANGED use the same numbers.
enum UndoKind {
    UNDO_UNIT_CHANGED = 1,
    UNDO_UNIT_DUPLICATED = 2,
    UNDO_UNIT_DELETED = 3,
    UNDO_UNIT_ADDED = 4,
    UNDO_TO_FRONT = 5,
    UNDO_ONE_UP = 6,
    UNDO_ONE_DOWN = 7,
    UNDO_TO_BACK = 8,
    UNDO_SCREEN_STYLE = 9,
    UNDO_UNIT_MOVED = 10,
    UNDO_MODE_APPLIED = 11,
    UNDO_SCREEN_SWITCH = 12,
    UNDO_SCREEN_INSERTED = 13,
    UNDO_SCREEN_DELETED = 14,
    UNDO_UNIT_EDITED = 17,
    UNDO_GROUP_BEGIN = 30,
    UNDO_GROUP_END = 31,
};

// Change kinds of WM_MODEL_CHANGED that are not undo kinds.
enum ChangeKind {
    CHANGE_KEYFRAMES = 15,
    CHANGE_SCREEN_TIMES = 16,
    CHANGE_OVERLAYS = 29,
};

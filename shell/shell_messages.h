// The editor's private window messages to the main frame (g_mainFrame's window), the undo
// kinds that travel in WM_RECORD_UNDO and the change kinds of WM_MODEL_CHANGED. Every sender
// records the before-state first, changes the model, then announces the change with
// WM_MODEL_CHANGED; all are sent with SendMessage unless noted, and no sender reads a result.
#pragma once

#include <cstdint>

#include "model/shell_services.h"  // WM_BEGIN_LIBRARY_DRAG, which the pages and controls send too
#include "platform/win/user_constants.h"

constexpr UINT WM_REFRESH_REQUEST = 0x4D3;        // posted by the unit tree: as the Refresh command
constexpr UINT WM_SELECT_UNIT = 0x4D4;            // unit index
constexpr UINT WM_MODEL_CHANGED = 0x4D5;          // change kind
constexpr UINT WM_SELECT_SCREEN = 0x4D6;          // screen being left, screen to show
constexpr UINT WM_RECORD_UNDO = 0x4D7;            // undo kind, index (UNDO_GROUP_END: step count)
constexpr UINT WM_CRAWL_SCROLL = 0x4D8;           // pixels
constexpr UINT WM_STARTUP_PROGRESS = 0x4DB;       // 1, 2, 3, 4, 99
constexpr UINT WM_OPEN_HOST_FILE = 0x522;

// Undo kinds; the change kinds of WM_MODEL_CHANGED use the same numbers.
enum UndoKind {
    UNDO_UNIT_CHANGED = 1,     // index: the unit
    UNDO_UNIT_DUPLICATED = 2,  // index: the copy's index-to-be
    UNDO_UNIT_DELETED = 3,     // index: the unit
    UNDO_UNIT_ADDED = 4,       // index: the new unit's index-to-be
    UNDO_TO_FRONT = 5,         // index: the unit before it moves to the table's end
    UNDO_ONE_UP = 6,           // index: the unit before it swaps with index + 1
    UNDO_ONE_DOWN = 7,         // index: the unit before it swaps with index - 1
    UNDO_TO_BACK = 8,          // index: the unit before it moves to the table's start
    UNDO_SCREEN_STYLE = 9,     // index: the screen whose background changes
    UNDO_UNIT_MOVED = 10,      // index: the unit, moved but not yet applied
    UNDO_MODE_APPLIED = 11,    // index: the number of units the mode adds
    UNDO_SCREEN_SWITCH = 12,   // index: the screen being left
    UNDO_SCREEN_INSERTED = 13, // index: the new screen's index
    UNDO_SCREEN_DELETED = 14,  // index: the deleted screen's index
    UNDO_UNIT_EDITED = 17,     // index: the unit; its selection stays
    UNDO_SCREEN_RECORD = 18,   // index: the screen whose play settings a page changes
    UNDO_GROUP_BEGIN = 30,     // index 0
    UNDO_GROUP_END = 31,       // index: the number of steps since the begin
};

// Change kinds of WM_MODEL_CHANGED that are not undo kinds.
enum ChangeKind {
    CHANGE_KEYFRAMES = 15,
    CHANGE_SCREEN_TIMES = 16,
    CHANGE_OVERLAYS = 29,
};

// What WM_MODEL_CHANGED refreshes.
enum ModelRefresh : uint32_t {
    REFRESH_MADE = 1,      // the current screen's pack file is out of date
    REFRESH_TIMELINE = 2,  // the bottom strip's timeline page
    REFRESH_TREE = 4,      // the unit tree
    REFRESH_STRIP = 8,     // the screen strip's slot of the current screen
    REFRESH_SCROLL = 16,   // the title window's crawl or roll scroll range
};

constexpr uint32_t ModelRefreshOf(int changeKind) {
    switch (changeKind) {
    case UNDO_UNIT_CHANGED:
    case UNDO_SCREEN_STYLE:
    case UNDO_SCREEN_RECORD:
    case UNDO_UNIT_MOVED:
        return REFRESH_MADE | REFRESH_TIMELINE | REFRESH_STRIP | REFRESH_SCROLL;
    case UNDO_UNIT_DUPLICATED:
    case UNDO_UNIT_DELETED:
    case UNDO_UNIT_ADDED:
    case UNDO_TO_FRONT:
    case UNDO_ONE_UP:
    case UNDO_ONE_DOWN:
    case UNDO_TO_BACK:
    case UNDO_MODE_APPLIED:
    case CHANGE_OVERLAYS:
        return REFRESH_MADE | REFRESH_TIMELINE | REFRESH_TREE | REFRESH_STRIP | REFRESH_SCROLL;
    case UNDO_SCREEN_SWITCH:
    case UNDO_SCREEN_INSERTED:
    case UNDO_SCREEN_DELETED:
        return REFRESH_TIMELINE | REFRESH_STRIP | REFRESH_SCROLL;
    case CHANGE_KEYFRAMES:
        return REFRESH_MADE;
    case CHANGE_SCREEN_TIMES:
        return REFRESH_MADE | REFRESH_TIMELINE;
    default:
        return REFRESH_STRIP | REFRESH_SCROLL;
    }
}

// The private messages that the editor's windows and pages send to the main frame
// (g_mainFrame's window), with their parameters.
#pragma once

#include "platform/win/win_types.h"

constexpr UINT WM_BEGIN_LIBRARY_DRAG = 0x4D2;     // drag kind 200-212, item
constexpr UINT WM_REFRESH_REQUEST = 0x4D3;        // posted by the unit tree
constexpr UINT WM_SELECT_UNIT = 0x4D4;            // unit index
constexpr UINT WM_MODEL_CHANGED = 0x4D5;          // change kind
constexpr UINT WM_SELECT_SCREEN = 0x4D6;          // screen being left, screen to show
constexpr UINT WM_RECORD_UNDO = 0x4D7;            // undo kind, index or step count
constexpr UINT WM_CRAWL_SCROLL = 0x4D8;           // pixels
constexpr UINT WM_APPLY_TEXT_ATTRIBUTES = 0x4DA;  // the text page's metric code
constexpr UINT WM_STARTUP_PROGRESS = 0x4DB;       // 1, 2, 3, 4, 99 during creation; does nothing
constexpr UINT WM_OPEN_HOST_FILE = 0x522;         // sent once by the host dialog's start timer

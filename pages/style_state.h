// Style state that the fill pages and the frame's library drop share.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

// The effect layer every fill page edits: 0 face, 1 edge, 2 shadow, 3 blur (set only by the
// 2D page).
extern int32_t g_fillLayer;
// Bit 0 single picture ("单元"), bit 1 tile ("平铺"); 3 at start.
extern uint8_t g_textureFlags;
// The picture or animation file of the last texture or library drag, "" for none.
extern char g_textureFile[MAX_PATH];

// The control colour the pages' sheets and empty cells are filled with (0xD7D7D7), also while
// the frame's control brush does not exist.
#pragma once

#include "platform/win/gdi.h"

constexpr COLORREF kPageControlColour = RGB(0xD7, 0xD7, 0xD7);

// One brush of the control colour for all sheets, made at first use.
HBRUSH PageControlBrush();

// The control colour the pages' sheets and empty cells are filled with (0xD7D7D7), also while
// the frame's control brush does not exist.
#pragma once

#include "platform/afx/dc.h"
#include "platform/win/gdi.h"

constexpr COLORREF kPageControlColour = RGB(0xD7, 0xD7, 0xD7);

// One brush of the control colour for all sheets, made at first use.
HBRUSH PageControlBrush();

// The pages' answer to WM_CTLCOLOR: the frame's control brush (this colour's brush while the
// frame has none) for dialog and static requests, else `fallback`, the class library's answer.
HBRUSH PageCtlColor(CDC* dc, UINT kind, HBRUSH fallback);

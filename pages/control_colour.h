// The control colour the pages paint behind their dialogs and static controls (0xD7D7D7).
#pragma once

#include "platform/afx/dc.h"
#include "platform/win/gdi.h"

constexpr COLORREF kPageControlColour = RGB(0xD7, 0xD7, 0xD7);

// One brush of the control colour for all pages, made at first use.
HBRUSH PageControlBrush();
// The pages' answer to WM_CTLCOLOR: the control brush for dialog (4) and static (6) requests,
// else `fallback` (the class library's answer).
HBRUSH PageCtlColor(CDC* dc, UINT kind, HBRUSH fallback);

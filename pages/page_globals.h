// Style state that the attribute pages share with the main frame's library drop, and the
// control colours of the colour pages.
#pragma once

#include <cstdint>

#include "pages/style_state.h"
#include "platform/win/win_types.h"

class CDC;
class CRect;
class CWnd;
struct FillLayer;

// The page's answer to WM_CTLCOLOR: the grey control brush 0xD7D7D7 for the dialog and its
// statics, null (the default colours) for every other kind.
HBRUSH ColourPageCtlColor(CDC* dc, UINT kind);

// Fill layer g_fillLayer of g_templateUnit; null without a current-style unit.
FillLayer* CurrentFillLayer();

// A control's rectangle in the page's client coordinates (empty when there is none).
CRect ControlRect(CWnd* page, UINT id);

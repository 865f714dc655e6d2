// What the colour pages share of the page around them: the current fill layer and the
// places of their controls.
#pragma once

#include <cstdint>

#include "pages/style_state.h"
#include "platform/win/win_types.h"

class CDC;
class CRect;
class CWnd;
struct FillLayer;


// Fill layer g_fillLayer of g_templateUnit; null without a current-style unit.
FillLayer* CurrentFillLayer();

// A control's rectangle in the page's client coordinates (empty when there is none).
CRect ControlRect(CWnd* page, UINT id);

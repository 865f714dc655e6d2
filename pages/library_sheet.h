// What the library pages that show their items on a scrolling sheet (wipe modes, template
// tiles, alpha patterns, glyph samples) share: the red frame round the selected cell and the
// step of the sheet's scroll bar.
#pragma once

#include "platform/afx/controls.h"
#include "platform/afx/dc.h"

// The selected cell's frame, red and 2 pixels wide, on the rectangle's edges.
void DrawSelectionFrame(CDC& dc, int left, int top, int right, int bottom);

// A WM_VSCROLL of the page: when it comes from the page's own bar, position moves by the code
// (line 1, page 8, the thumb, the ends), clamped to 0..maximum, and the bar shows it. True when
// the position changed, so that the page shows the sheet again.
bool StepSheetScroll(CScrollBar& own, const CScrollBar* from, UINT code, UINT thumb, int& position, int maximum);

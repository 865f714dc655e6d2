// The pages' background picture, drawn from its top-left corner (or from `sourceX` across) in
// the bitmap's own size; nothing when the bitmap is missing.
#pragma once

#include "platform/afx/dc.h"

void PaintPageBackground(CDC& dc, UINT bitmapId, int sourceX = 0);

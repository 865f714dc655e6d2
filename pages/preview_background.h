// The picture "\libs\bkbmp.bmp" of the program folder that colour previews show their colour
// over, and the drawing of such a preview.
#pragma once

#include <cstdint>
#include <vector>

class CBitmap;
class CDC;
class CRect;

// The picture scaled to w x h (ARGB, rows top-down), loaded once per process for each size
// (and program folder);
// all 0 (cleared) when the picture is missing or unreadable. Null when w or h is below 1.
const uint32_t* PreviewBackground(int w, int h);

// Every pixel colour over the background, into out (w x h).
void ComposeOverBackground(uint32_t colour, const uint32_t* background, int w, int h, std::vector<uint32_t>& out);

// w x h ARGB pixels drawn at (x, y) of dc as a 32-bit top-down image.
void DrawPixels(CDC* dc, int x, int y, int w, int h, const uint32_t* pixels);

// A picture of the resources stretched over r of dc; nothing when it was not loaded.
void DrawPicture(CDC* dc, CBitmap& picture, const CRect& r);

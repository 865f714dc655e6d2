// What the card play-out files share: the card's readiness and type, the frame size and
// the stores of single pixels into the card memory.
#pragma once

#include <cstdint>
#include <vector>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "playout/card_wrap.h"
#include "render/raster_surface.h"

namespace cardplay {

// A card that plays: a wrapper without a host, initialised, with its memory and surface.
inline bool CardReady() {
    return g_card && g_card->Ready() && g_card->GetMemAddress() && g_cardSurface;
}

// Card type 6 has no vertical slides: they play as cuts (for this play; the screen keeps them).
int EffectiveWipe(int wipe);

// The screen record, or null for an index outside the table.
ScreenRecord* Screen(int screen);

// A pixel of the frame at (x, y) into the card memory: 32-bit words at the card stride, or
// 1555 words at the frame width on a 16-bit card.
void StorePixel(int x, int y, uint32_t argb);
uint32_t LoadPixel(int x, int y);

// A grey-mask picture at w x h as luminance levels, with its distinct levels ascending;
// false when the picture cannot be loaded.
bool LoadMaskLevels(const char* path, int w, int h, std::vector<uint8_t>& levelOf,
                    std::vector<int>& levels);

// Span lists of one wipe step, the entries the step covers and the entries that exist
// (the region's lines still to come included; the padding after them excluded).
struct Spans {
    std::vector<int> x1, y1, x2, y2;
    int count = 0;
    int real = 0;
    explicit Spans(int capacity) : x1(capacity), y1(capacity), x2(capacity), y2(capacity) {}
};
void LineSpans(int direction, int screen, int step, Spans& spans);
void DiagonalSpans(int direction, int screen, int step, Spans& spans);

}  // namespace cardplay

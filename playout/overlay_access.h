// What the overlay files share: units and screens looked up within their tables, a logo's
// timing words, the card fill of an overlay's rectangle, the canvas clip opened to the frame.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

class CTitleUnit;

namespace overlay {

// The unit at a table position, null outside the table.
CTitleUnit* Unit(int index);
int UnitCount();
// Word n of the unit's first key-frame record read as 32-bit words.
int32_t LogoWord(const CTitleUnit* u, int word);
bool IsCrawlScreen(int screen);
// The overlay switch (CrawlOverlay) of a screen; 0 for a screen outside the table.
int Switch(int screen, int overlay);
// The view-relative rectangle (inclusive) filled with 0 on the card surface.
void FillOnCard(const RECT& r);

class WholeFrameClip {
public:
    WholeFrameClip();
    ~WholeFrameClip();
    WholeFrameClip(const WholeFrameClip&) = delete;
    WholeFrameClip& operator=(const WholeFrameClip&) = delete;

private:
    int left = 0, top = 0, right = 0, bottom = 0;
};

}  // namespace overlay

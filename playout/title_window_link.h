// What the play engine's previews ask of the title window, which sits in a higher layer:
// whoever holds the window that g_frameCanvas presents to fills these in, and clears them
// when the window goes. An entry left null does nothing.
#pragma once

struct TitleWindowLink {
    // Renders the current screen (background and units of the current item) into the frame
    // canvas and shows it.
    void (*redraw)(int mode) = nullptr;
    // Sets every screen and unit length of 0 to one frame before a preview starts.
    void (*fixZeroDurations)() = nullptr;
};
extern TitleWindowLink g_titleWindowLink;

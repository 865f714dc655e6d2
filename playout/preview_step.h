// The pace of the previews on the frame canvas.
#pragma once

class CPlayEngine;

// The end of one step of a preview: messages are pumped (the window shows the step) and the
// step lasts a frame of the play clock, 25 a second (30 on a 480-line frame), pumping while
// it lasts; a stop request (ESC) ends it at once, leaving g_playStop set for the loop.
void EndPreviewStep(CPlayEngine& engine);

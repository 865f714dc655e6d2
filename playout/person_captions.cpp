// Person captions: none is shown, so there is no flag to clear; the result is the one the
// callers read (the entry cleared, or 0 for all).
#include "playout/play_engine.h"

int CPlayEngine::ClearPersonCaptionFlags(int n) { return n >= 1 && n <= 8 ? n : 0; }

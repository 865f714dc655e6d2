// Karaoke on the card or the canvas: nothing is sung.
#include "playout/play_engine.h"

void CPlayEngine::PlayKaraoke(int, int) {}

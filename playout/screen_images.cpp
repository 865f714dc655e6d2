// Screen images for export and thumbnails: no image is made.
#include "playout/play_engine.h"

uint32_t* CPlayEngine::RenderScreenImage(int, int, int, int*, int*, int*, int*, int) { return nullptr; }

// Pack files on the card and the canvas: no screen has a pack file to play.
#include "playout/play_engine.h"

void CPlayEngine::PlayPackFile(int, int) {}

void CPlayEngine::PreviewPackFile(int) {}

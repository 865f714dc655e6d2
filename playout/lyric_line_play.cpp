// Lyric lines on the card: no line is played, so none is ever on air to take out; lyric
// backgrounds and line pictures draw nothing.
#include "playout/play_engine.h"

void CPlayEngine::PlayLyricLine(int, int, int) {}

void CPlayEngine::TakeOutLyricLine(int, int) {}

void CPlayEngine::DrawLyricBackground(int, int) {}

void CPlayEngine::RenderLyricLineFrame(int, int, uint32_t*) {}

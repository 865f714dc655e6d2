// Lyric lines on the card: no line is played, so none is ever on air to take out.
#include "playout/play_engine.h"

void CPlayEngine::PlayLyricLine(int, int, int) {}

void CPlayEngine::TakeOutLyricLine(int, int) {}

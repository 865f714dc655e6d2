// Crawls and rolls on the card: nothing of them is played.
#include "playout/play_engine.h"

void CPlayEngine::PlayCrawl(int, int, int) {}

void CPlayEngine::PlayRoll(int, int) {}

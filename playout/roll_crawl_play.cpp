// Crawls and rolls on the card and the canvas: nothing of them is played; a crawl item's
// preview is done at once and has no strip.
#include "playout/play_engine.h"

void CPlayEngine::PlayCrawl(int, int, int) {}

void CPlayEngine::PlayRoll(int, int) {}

int CPlayEngine::PreviewCrawlStep(int, int) { return 2; }

void CPlayEngine::PreviewRoll(int) {}

uint32_t* CPlayEngine::RenderCrawlStrip(int, int, int*, int*, int*, int*) { return nullptr; }

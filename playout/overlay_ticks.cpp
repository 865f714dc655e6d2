// The on-air overlay drivers (station logo, clocks, timed corner logo): none runs, so
// starting, ticking and stopping them changes nothing, and no overlay is drawn.
#include "playout/play_engine.h"

void CPlayEngine::TickLogo(int, int) {}

void CPlayEngine::TickClocks(int, int) {}

void CPlayEngine::TickTimedLogo(int, int) {}

void CPlayEngine::DrawOverlays(int, int) {}

void CPlayEngine::DrawStationLogo(int, int, int) {}

// The on-air overlay drivers (station logo, clocks, timed corner logo): none runs, so
// starting, ticking and stopping them changes nothing.
#include "playout/play_engine.h"

void CPlayEngine::TickLogo(int, int) {}

void CPlayEngine::TickClocks(int, int) {}

void CPlayEngine::TickTimedLogo(int, int) {}

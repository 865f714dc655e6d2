// The on-air overlay drivers (station logo, clocks, timed corner logo): none runs, so
// starting, ticking, drawing and stopping them changes nothing.
#include "playout/play_engine.h"

void CPlayEngine::TickLogo(int, int) {}

void CPlayEngine::TickClocks(int, int) {}

void CPlayEngine::TickTimedLogo(int, int) {}

void CPlayEngine::DrawStationLogo(int, int, int) {}

void CPlayEngine::DrawCornerLogo(int, int, int) {}

void CPlayEngine::AnimateStationLogo(int, int, int, int) {}

void CPlayEngine::AnimateCornerLogo(int, int, int, int) {}

void CPlayEngine::DrawRoundClock(int, int, int) {}

void CPlayEngine::DrawDigitalClock(int, int, int) {}

void CPlayEngine::ArmDigitalClock(int) {}

void CPlayEngine::ArmRoundClock(int) {}

void CPlayEngine::StopDigitalClock() {}

void CPlayEngine::StopRoundClock() {}

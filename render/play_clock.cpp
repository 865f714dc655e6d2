#include "render/play_clock.h"

#include <cstdint>

#include "platform/win/kernel.h"

void GetPlayClockTime(SYSTEMTIME* now) {
    if (!now) return;
    // the 32-bit tick wraps every 49 days; the carried high part keeps the time running
    static uint32_t last = GetTickCount();
    static uint64_t high = 0;
    uint32_t tick = GetTickCount();
    if (tick < last) high += uint64_t(1) << 32;
    last = tick;
    uint64_t ms = (high | tick) % 86400000u;
    *now = SYSTEMTIME{};
    now->wYear = 1601;
    now->wMonth = 1;
    now->wDay = 1;
    now->wHour = WORD(ms / 3600000);
    now->wMinute = WORD(ms / 60000 % 60);
    now->wSecond = WORD(ms / 1000 % 60);
    now->wMilliseconds = WORD(ms % 1000);
}

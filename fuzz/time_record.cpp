// The clock corrector's records as they come off the port: every 5-byte window of the input is
// decoded; an accepted time must be a time of day, and put on a PC time (from the input's
// first bytes) it must give a real date within a day of that time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "playout/time_sync_dlg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    SYSTEMTIME pc{};
    pc.wYear = WORD(1990 + data[0] % 100);
    pc.wMonth = WORD(1 + data[1] % 12);
    static const int days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = pc.wYear % 4 == 0 && (pc.wYear % 100 != 0 || pc.wYear % 400 == 0);
    const int monthDays = pc.wMonth == 2 && !leap ? 28 : days[pc.wMonth - 1];
    pc.wDay = WORD(1 + data[2] % monthDays);
    pc.wHour = WORD(data[3] % 24);
    pc.wMinute = WORD(data[4] % 60);
    for (size_t at = 0; at + 5 <= size; ++at) {
        int h = -1, m = -1, s = -1;
        if (!CTimeSyncDlg::DecodeRecord(data + at, &h, &m, &s)) continue;
        if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) std::abort();
        const SYSTEMTIME t = CTimeSyncDlg::NearestTime(pc, h, m, s);
        if (t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 || t.wDay > 31 || t.wDayOfWeek > 6) std::abort();
        if (t.wHour != h || t.wMinute != m || t.wSecond != s) std::abort();
        const int dayShift = t.wDay == pc.wDay ? 0 : 1;
        if (dayShift && t.wDay != 1 && pc.wDay != 1 && std::abs(int(t.wDay) - int(pc.wDay)) != 1) std::abort();
    }
    return 0;
}

// Time through one replaceable clock, with this program's own offset for SetLocalTime.
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/win/kernel.h"

namespace {

struct Clock {
    virtual ~Clock() = default;
    virtual int64_t UtcMs() = 0;                     // since 1970-01-01 UTC
    virtual int64_t LocalOffsetMs(int64_t utcMs) = 0;  // local time minus UTC
    virtual uint64_t TickMs() = 0;
    // the tick without the side effects of a read
    virtual uint64_t PeekTickMs() { return TickMs(); }
    virtual void Sleep(DWORD ms) = 0;
    virtual bool Free() const { return false; }
};

void MachineSleep(DWORD ms) {
    timespec left{time_t(ms / 1000), long(ms % 1000) * 1000000};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

struct MachineClock : Clock {
    int64_t UtcMs() override {
        timespec t;
        clock_gettime(CLOCK_REALTIME, &t);
        return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    }
    int64_t LocalOffsetMs(int64_t utcMs) override {
        time_t s = time_t(utcMs / 1000);
        tm local;
        return localtime_r(&s, &local) ? int64_t(local.tm_gmtoff) * 1000 : 0;
    }
    uint64_t TickMs() override {
        timespec t;
        clock_gettime(CLOCK_MONOTONIC, &t);
        return uint64_t(t.tv_sec) * 1000 + uint64_t(t.tv_nsec) / 1000000;
    }
    void Sleep(DWORD ms) override { MachineSleep(ms); }
};

struct ManualClock : Clock {
    int64_t utc;
    int64_t offset;
    uint64_t tick = 0x10000;
    DWORD step = 0;  // advance after each read of the tick
    ManualClock(int64_t start, int64_t localOffset) : utc(start), offset(localOffset) {}
    int64_t UtcMs() override { return utc; }
    int64_t LocalOffsetMs(int64_t) override { return offset; }
    uint64_t TickMs() override {
        const uint64_t now = tick;
        Sleep(step);
        return now;
    }
    uint64_t PeekTickMs() override { return tick; }
    void Sleep(DWORD ms) override {
        utc += ms;
        tick += ms;
    }
    bool Free() const override { return true; }
};

std::unique_ptr<Clock> g_clock = std::make_unique<MachineClock>();
int64_t g_programOffsetMs = 0;  // set by SetLocalTime

// The fields of the program: boundaries every num / den milliseconds of the tick from start.
// A wait hands each field it passes to the source (the titling card's vertical blank).
struct FieldGrid {
    void (*source)(uint64_t) = nullptr;
    int64_t num = 20, den = 1;
    uint64_t start = 0;
    uint64_t last = 0;     // the field last handed on
    int idlePasses = 0;    // passes of a waiting loop since then
    bool handing = false;  // inside the source
};
FieldGrid g_fields;

// Passes of a waiting loop inside one field before the pass waits for the next field: enough
// for a loop that does one small step of work per pass (a column of a karaoke line) to do
// all that is due in a field.
constexpr int kIdlePassesPerField = 64;

uint64_t FieldIndex(uint64_t tick) {
    const FieldGrid& g = g_fields;
    // the last field whose start, floor(k x num / den), is not after the tick
    return tick < g.start ? 0 : uint64_t((int64_t(tick - g.start + 1) * g.den - 1) / g.num);
}

uint64_t FieldStart(uint64_t index) {
    const FieldGrid& g = g_fields;
    return g.start + uint64_t(int64_t(index) * g.num / g.den);
}

void RestartFields() {
    g_fields.start = g_clock->PeekTickMs();
    g_fields.last = 0;
    g_fields.idlePasses = 0;
}

// Hands the fields that began since the last one to the source. A free-running clock moves
// a field at a time, so each is one field whatever else moved the clock.
void HandOnFields() {
    FieldGrid& g = g_fields;
    const uint64_t now = FieldIndex(g_clock->PeekTickMs());
    if (now <= g.last || g.handing) return;
    const uint64_t count = g_clock->Free() ? 1 : now - g.last;
    g.last = now;
    g.idlePasses = 0;
    if (!g.source) return;
    g.handing = true;
    g.source(count);
    g.handing = false;
}


const int64_t kDayMs = 86400000;

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    int64_t era = FloorDiv(y, 400);
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

SYSTEMTIME FromMs(int64_t ms) {
    int64_t days = FloorDiv(ms, kDayMs);
    int64_t rest = ms - days * kDayMs;
    int64_t z = days + 719468;
    int64_t era = FloorDiv(z, 146097);
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int64_t d = doy - (153 * mp + 2) / 5 + 1;
    int64_t m = mp + (mp < 10 ? 3 : -9);
    int64_t y = yoe + era * 400 + (m <= 2);
    SYSTEMTIME st;
    st.wYear = WORD(y);
    st.wMonth = WORD(m);
    st.wDay = WORD(d);
    st.wDayOfWeek = WORD(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    st.wHour = WORD(rest / 3600000);
    st.wMinute = WORD(rest / 60000 % 60);
    st.wSecond = WORD(rest / 1000 % 60);
    st.wMilliseconds = WORD(rest % 1000);
    return st;
}

int64_t ToMs(const SYSTEMTIME& t) {
    return DaysFromCivil(t.wYear, t.wMonth, t.wDay) * kDayMs + int64_t(t.wHour) * 3600000 + int64_t(t.wMinute) * 60000 +
           int64_t(t.wSecond) * 1000 + t.wMilliseconds;
}

bool Valid(const SYSTEMTIME& t) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (t.wYear < 1601 || t.wYear > 30827 || t.wMonth < 1 || t.wMonth > 12) return false;
    bool leap = (t.wYear % 4 == 0 && t.wYear % 100 != 0) || t.wYear % 400 == 0;
    int inMonth = days[t.wMonth - 1] + (t.wMonth == 2 && leap);
    return t.wDay >= 1 && t.wDay <= inMonth && t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 &&
           t.wMilliseconds < 1000;
}

int64_t ProgramUtcMs() { return g_clock->UtcMs() + g_programOffsetMs; }

}  // namespace

void WINAPI GetSystemTime(LPSYSTEMTIME time) {
    if (time) *time = FromMs(ProgramUtcMs());
}

void WINAPI GetLocalTime(LPSYSTEMTIME time) {
    int64_t utc = ProgramUtcMs();
    if (time) *time = FromMs(utc + g_clock->LocalOffsetMs(utc));
}

BOOL WINAPI SetLocalTime(const SYSTEMTIME* time) {
    if (!time || !Valid(*time)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    int64_t local = ToMs(*time);
    int64_t now = g_clock->UtcMs();
    g_programOffsetMs = local - g_clock->LocalOffsetMs(now + g_programOffsetMs) - now;
    return TRUE;
}

DWORD WINAPI GetTickCount() { return DWORD(g_clock->TickMs()); }

void WINAPI Sleep(DWORD milliseconds) {
    if (!g_clock->Free()) {
        g_clock->Sleep(milliseconds);
        HandOnFields();
        return;
    }
    // a free-running clock passes each field on the way, with what happens at its start
    const uint64_t target = g_clock->PeekTickMs() + milliseconds;
    while (FieldStart(FieldIndex(g_clock->PeekTickMs()) + 1) <= target) cgclock::WaitField();
    const uint64_t now = g_clock->PeekTickMs();
    if (target > now) g_clock->Sleep(DWORD(target - now));
}

namespace cgclock {

void SetFieldSource(void (*source)(uint64_t), int num, int den) {
    g_fields.source = source;
    g_fields.num = num > 0 ? num : 20;
    g_fields.den = den > 0 ? den : 1;
    RestartFields();
}

void ClearFieldSource(void (*source)(uint64_t)) {
    if (g_fields.source != source) return;
    g_fields.source = nullptr;
    g_fields.num = 20;
    g_fields.den = 1;
}

bool RunsFree() { return g_clock->Free(); }

void WaitField() {
    const uint64_t now = g_clock->PeekTickMs();
    const uint64_t next = FieldStart(FieldIndex(now) + 1);
    if (next > now) g_clock->Sleep(DWORD(std::min<uint64_t>(next - now, 1000)));
    HandOnFields();
}

void IdlePass() {
    HandOnFields();
    if (++g_fields.idlePasses >= kIdlePassesPerField) WaitField();
}

}  // namespace cgclock

namespace cgtest {

void UseManualClock(const SYSTEMTIME& utcStart, int localOffsetMinutes) {
    g_clock = std::make_unique<ManualClock>(ToMs(utcStart), int64_t(localOffsetMinutes) * 60000);
    g_programOffsetMs = 0;
    RestartFields();
}

void AdvanceClock(DWORD milliseconds) {
    if (auto* manual = dynamic_cast<ManualClock*>(g_clock.get())) manual->Sleep(milliseconds);
}

void SetClockStep(DWORD milliseconds) {
    if (auto* manual = dynamic_cast<ManualClock*>(g_clock.get())) manual->step = milliseconds;
}

void UseSystemClock() {
    g_clock = std::make_unique<MachineClock>();
    g_programOffsetMs = 0;
    RestartFields();
}

}  // namespace cgtest

#include <gtest/gtest.h>

#include <ctime>
#include <utility>
#include <vector>

#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "platform/win/user_constants.h"

namespace {

SYSTEMTIME Date(WORD y, WORD mo, WORD d, WORD h, WORD mi, WORD s, WORD ms = 0) {
    SYSTEMTIME t{};
    t.wYear = y;
    t.wMonth = mo;
    t.wDay = d;
    t.wHour = h;
    t.wMinute = mi;
    t.wSecond = s;
    t.wMilliseconds = ms;
    return t;
}

// y-m-d h:m:s.ms and the day of the week
std::string Text(const SYSTEMTIME& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d w%d", t.wYear, t.wMonth, t.wDay, t.wHour,
                  t.wMinute, t.wSecond, t.wMilliseconds, t.wDayOfWeek);
    return buf;
}

std::string Local() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return Text(t);
}

std::string Utc() {
    SYSTEMTIME t;
    GetSystemTime(&t);
    return Text(t);
}

class Clock : public ::testing::Test {
protected:
    void SetUp() override { cgtest::UseManualClock(Date(2026, 12, 19, 10, 0, 0, 250), 8 * 60); }
    void TearDown() override { cgtest::UseSystemClock(); }
};

}  // namespace

TEST_F(Clock, ManualClockStandsStillUntilAdvanced) {
    EXPECT_EQ(Utc(), "2026-12-19 10:00:00.250 w6");
    EXPECT_EQ(Local(), "2026-12-19 18:00:00.250 w6");
    DWORD tick = GetTickCount();
    EXPECT_EQ(GetTickCount(), tick);
    cgtest::AdvanceClock(6 * 3600 * 1000);
    EXPECT_EQ(Local(), "2026-12-20 00:00:00.250 w0");  // past midnight into Sunday
    Sleep(40);                                          // a manual clock's sleep moves it on
    EXPECT_EQ(GetTickCount() - tick, DWORD(6 * 3600 * 1000 + 40));
    EXPECT_EQ(Local(), "2026-12-20 00:00:00.290 w0");
}

TEST_F(Clock, SetLocalTimeMovesOnlyTheProgramsClock) {
    SYSTEMTIME t;
    GetLocalTime(&t);
    t.wHour = 12;
    t.wMinute = 30;
    t.wSecond = 59;
    DWORD tick = GetTickCount();
    ASSERT_TRUE(SetLocalTime(&t));
    EXPECT_EQ(Local(), "2026-12-19 12:30:59.250 w6");
    EXPECT_EQ(Utc(), "2026-12-19 04:30:59.250 w6");
    EXPECT_EQ(GetTickCount(), tick);  // ticks are not the time of day
    cgtest::AdvanceClock(1000);
    EXPECT_EQ(Local(), "2026-12-19 12:31:00.250 w6");

    SYSTEMTIME leap = Date(2024, 2, 29, 0, 0, 0);
    EXPECT_TRUE(SetLocalTime(&leap));
    EXPECT_EQ(Local(), "2024-02-29 00:00:00.000 w4");
    for (SYSTEMTIME bad : {Date(2026, 2, 29, 1, 0, 0), Date(2026, 13, 1, 0, 0, 0), Date(2026, 1, 1, 24, 0, 0),
                           Date(2026, 1, 1, 12, 30, 99), Date(2026, 1, 0, 0, 0, 0)}) {
        SetLastError(0);
        EXPECT_FALSE(SetLocalTime(&bad)) << Text(bad);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
    EXPECT_EQ(Local(), "2024-02-29 00:00:00.000 w4");  // refused changes leave it
}

TEST(MachineClock, FollowsTheMachineAndForgetsTheOffset) {
    cgtest::UseManualClock(Date(2000, 1, 1, 0, 0, 0));
    SYSTEMTIME t = Date(2001, 1, 1, 0, 0, 0);
    SetLocalTime(&t);
    cgtest::UseSystemClock();
    SYSTEMTIME now;
    GetSystemTime(&now);
    std::time_t machine = std::time(nullptr);
    std::tm fields{};
    fields.tm_year = now.wYear - 1900;
    fields.tm_mon = now.wMonth - 1;
    fields.tm_mday = now.wDay;
    fields.tm_hour = now.wHour;
    fields.tm_min = now.wMinute;
    fields.tm_sec = now.wSecond;
    EXPECT_NEAR(double(timegm(&fields)), double(machine), 2.0);
    EXPECT_EQ(now.wDayOfWeek, fields.tm_wday);  // timegm filled it in
    DWORD before = GetTickCount();
    Sleep(20);
    EXPECT_GE(GetTickCount() - before, 20u);
}

namespace {

// The ticks at which the field source was called, and the counts it was given.
std::vector<std::pair<DWORD, uint64_t>> g_fieldCalls;
void RecordFields(uint64_t count) { g_fieldCalls.emplace_back(GetTickCount(), count); }

class Fields : public Clock {
protected:
    void SetUp() override {
        Clock::SetUp();
        g_fieldCalls.clear();
    }
    void TearDown() override {
        cgclock::ClearFieldSource(RecordFields);
        Clock::TearDown();
    }
};

}  // namespace

// Running free, the clock moves only by waiting, and each field it passes is handed on once.
TEST_F(Fields, FreeRunningSleepPassesEachFieldOnTheWay) {
    cgclock::SetFieldSource(RecordFields, 20, 1);
    const DWORD start = GetTickCount();
    Sleep(1000);
    EXPECT_EQ(GetTickCount() - start, 1000u);
    ASSERT_EQ(g_fieldCalls.size(), 50u);
    for (size_t k = 0; k < g_fieldCalls.size(); ++k) {
        EXPECT_EQ(g_fieldCalls[k].first - start, DWORD(20 * (k + 1))) << k;
        EXPECT_EQ(g_fieldCalls[k].second, 1u);
    }
    // a sleep inside a field passes none; one that reaches the next field's start, that one
    g_fieldCalls.clear();
    Sleep(7);
    EXPECT_TRUE(g_fieldCalls.empty());
    Sleep(13);
    EXPECT_EQ(g_fieldCalls.size(), 1u);
    EXPECT_EQ(GetTickCount() - start, 1020u);
}

TEST_F(Fields, WaitsKeepTheFieldGridOfTheStandard) {
    cgclock::SetFieldSource(RecordFields, 1001, 60);
    const DWORD start = GetTickCount();
    for (int k = 0; k < 60; ++k) cgclock::WaitField();
    EXPECT_EQ(GetTickCount() - start, 1001u);
    EXPECT_EQ(g_fieldCalls.size(), 60u);
}

// A loop that polls and pumps moves the clock on by a field after a few passes in one field;
// a loop that waits for its fields itself is not slowed.
TEST_F(Fields, PassesOfAWaitingLoopMoveTheClockByFields) {
    cgclock::SetFieldSource(RecordFields, 20, 1);
    const DWORD start = GetTickCount();
    int passes = 0;
    while (GetTickCount() - start < 100) {
        cgclock::IdlePass();
        ++passes;
    }
    EXPECT_EQ(GetTickCount() - start, 100u);
    EXPECT_EQ(g_fieldCalls.size(), 5u);
    EXPECT_GE(passes, 5 * 8);
    EXPECT_LE(passes, 5 * 200);
    g_fieldCalls.clear();
    for (int k = 0; k < 10; ++k) {
        cgclock::WaitField();
        cgclock::IdlePass();
    }
    EXPECT_EQ(g_fieldCalls.size(), 10u);
    EXPECT_EQ(GetTickCount() - start, 300u);
}

// A timer's wait in a message loop runs the fields up to the timer.
TEST_F(Fields, TimerWaitsOfAMessageLoopRunTheirFields) {
    cgclock::SetFieldSource(RecordFields, 20, 1);
    const DWORD start = GetTickCount();
    const UINT_PTR timer = SetTimer(nullptr, 0, 110, nullptr);
    MSG msg;
    for (int k = 1; k <= 3; ++k) {
        ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
        EXPECT_EQ(msg.message, UINT(WM_TIMER));
        EXPECT_EQ(GetTickCount() - start, DWORD(110 * k));
    }
    KillTimer(nullptr, timer);
    EXPECT_EQ(g_fieldCalls.size(), 330u / 20);
}

// With the machine's clock a wait sleeps to the next field's start and hands on what began.
TEST(MachineClock, FieldWaitSleepsToTheNextField) {
    cgtest::UseSystemClock();
    g_fieldCalls.clear();
    cgclock::SetFieldSource(RecordFields, 20, 1);
    const DWORD start = GetTickCount();
    for (int k = 0; k < 3; ++k) cgclock::WaitField();
    const DWORD took = GetTickCount() - start;
    cgclock::ClearFieldSource(RecordFields);
    EXPECT_GE(took, 40u);
    EXPECT_LE(took, 200u);
    ASSERT_FALSE(g_fieldCalls.empty());
    uint64_t fields = 0;
    for (const auto& c : g_fieldCalls) fields += c.second;
    EXPECT_GE(fields, 3u);
}

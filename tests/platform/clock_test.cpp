#include <gtest/gtest.h>

#include <ctime>

#include "platform/win/kernel.h"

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

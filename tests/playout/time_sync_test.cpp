// The time-correction dialog against a clock corrector played on the master side of a pty:
// the record's decoding, the pending correction, short reads and a missing port.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "playout/time_sync_dlg.h"
#include "resources/time_sync_ids.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Marker, seconds, minutes and hours in BCD, then the low byte of the sum of the first four: FE +
// 59 + 30 + 12 is 0x199, so 0x99.
const Bytes kNoon{0xFE, 0x59, 0x30, 0x12, 0x99};  // 12:30:59

// The corrector: sends its records one after the other, one every period, until stopped;
// the last one is sent again and again.
class Corrector {
public:
    // The records are taken by value and copied into the thread's lambda, so a caller may pass a
    // temporary list.
    Corrector(int master, std::vector<Bytes> records, int periodMs)
        : m_thread([=, this] {
              size_t i = 0;
              while (!m_stop) {
                  // The index keeps growing and is held to the last record: three records go out
                  // as 0, 1, 2, 2 and so on. The first one is written at once, with no wait before
                  // it.
                  const Bytes& r = records[std::min(i++, records.size() - 1)];
                  if (write(master, r.data(), r.size()) != ssize_t(r.size())) break;
                  // The wait is cut into 5 ms pieces so that the destructor does not have to sit
                  // out a whole period.
                  for (int waited = 0; waited < periodMs && !m_stop; waited += 5)
                      usleep(5000);
              }
          }) {}
    // Once the join returns nothing more is written, so the next corrector has the pty to itself
    // and the master can be closed.
    ~Corrector() {
        m_stop = true;
        m_thread.join();
    }

private:
    // Declared before the thread because members are initialised in this order, and the thread
    // reads the flag as soon as it starts.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class TimeSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetWindows();
        cgtest::ClearMessageBoxes();
        // The clock is fixed at 08:15:20.250 on 19 December 2026, so a change to another time of
        // day can only come from the dialog.
        cgtest::UseManualClock(SYSTEMTIME{2026, 12, 6, 19, 8, 15, 20, 250});
        master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        // The dialog's COM2 is pointed at the slave side of the pty; this has to be in place
        // before a dialog opens the port.
        setenv("ZOLCG_COM2", ptsname(master), 1);
    }
    void TearDown() override {
        // The dialog goes first because the object holds the slave side open until it is
        // destroyed.
        dlg.reset();
        cgtest::ResetWindows();
        unsetenv("ZOLCG_COM2");
        close(master);
        cgtest::UseSystemClock();
    }
    void Open() {
        dlg = std::make_unique<CTimeSyncDlg>();
        ASSERT_TRUE(dlg->Create(IDD_TIME_SYNC));
    }
    // The timer message is sent directly, so the tick has finished, reads included, when this
    // returns. A corrector has to be running beforehand for the tick to find a record.
    void Tick() { SendMessageA(dlg->m_hWnd, WM_TIMER, 1000, 0); }
    std::string Text(int id) {
        char buf[32] = {};
        GetDlgItemTextA(dlg->m_hWnd, id, buf, sizeof buf);
        return buf;
    }
    // The fields are not padded, so 12:31:00 reads 12:31:0, and empty fields leave just the two
    // colons.
    std::string PortTime() {
        return Text(IDC_SYNC_PORT_HOUR) + ":" + Text(IDC_SYNC_PORT_MINUTE) + ":" + Text(IDC_SYNC_PORT_SECOND);
    }
    static SYSTEMTIME Now() {
        SYSTEMTIME t{};
        GetLocalTime(&t);
        return t;
    }
    // This only asks for a correction; the clock is set by a later tick that reads a valid record.
    void Correct() {
        SendMessageA(dlg->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_SYNC_CORRECT, BN_CLICKED),
                     LPARAM(GetDlgItem(dlg->m_hWnd, IDC_SYNC_CORRECT)));
    }

    int master = -1;
    std::unique_ptr<CTimeSyncDlg> dlg;
};

// Apart from the wrong check byte in the second row, the rejected records carry a matching sum, so
// each tests its own rule: start marker, decimal digits or range.
TEST(TimeSyncRecord, DecodesOnlyWholeValidTimes) {
    const struct {
        Bytes record;
        bool valid;
        int h, m, s;
    } cases[] = {
        {{0xFE, 0x59, 0x30, 0x12, 0x99}, true, 12, 30, 59},
        {{0xFE, 0x59, 0x30, 0x12, 0x98}, false, 0, 0, 0},  // check byte
        {{0xFD, 0x59, 0x30, 0x12, 0x98}, false, 0, 0, 0},  // start marker (its sum matches)
        {{0xFE, 0x00, 0x00, 0x00, 0xFE}, true, 0, 0, 0},
        {{0xFE, 0x59, 0x59, 0x23, 0xFE + 0x59 + 0x59 + 0x23 - 0x100}, true, 23, 59, 59},
        {{0xFE, 0x99, 0x30, 0x12, uint8_t(0xFE + 0x99 + 0x30 + 0x12)}, false, 0, 0, 0},  // 99 seconds
        {{0xFE, 0x1A, 0x30, 0x12, uint8_t(0xFE + 0x1A + 0x30 + 0x12)}, false, 0, 0, 0},  // nibble A
        {{0xFE, 0x00, 0x60, 0x12, uint8_t(0xFE + 0x60 + 0x12)}, false, 0, 0, 0},         // 60 minutes
        {{0xFE, 0x00, 0x00, 0x24, uint8_t(0xFE + 0x24)}, false, 0, 0, 0},                // hour 24
    };
    for (const auto& c : cases) {
        int h = -1, m = -1, s = -1;
        EXPECT_EQ(CTimeSyncDlg::DecodeRecord(c.record.data(), &h, &m, &s), c.valid) << int(c.record[1]);
        if (c.valid) {
            EXPECT_EQ(h, c.h);
            EXPECT_EQ(m, c.m);
            EXPECT_EQ(s, c.s);
        }
    }
}

// The record holds no date, so the day is picked that puts its time closest to the PC's. At
// 23:59:58 on 31 December, 00:00:02 on the same date is almost a day back but on the next date 4
// seconds ahead, so the year changes too.
TEST(TimeSyncRecord, TheDateIsTheOneNearestThePcTime) {
    const struct {
        SYSTEMTIME pc;
        int h, m, s;
        WORD year, month, day, dayOfWeek;
    } cases[] = {
        {{2026, 12, 6, 19, 12, 30, 0, 7}, 12, 30, 59, 2026, 12, 19, 6},
        {{2026, 12, 6, 31, 23, 59, 58, 7}, 0, 0, 2, 2027, 1, 1, 5},    // the corrector is past midnight
        {{2027, 1, 5, 1, 0, 0, 1, 7}, 23, 59, 59, 2026, 12, 31, 4},     // it is still before midnight
        {{2028, 2, 1, 28, 23, 59, 0, 0}, 0, 1, 0, 2028, 2, 29, 2},      // a leap day
        {{2026, 12, 6, 19, 0, 10, 0, 0}, 11, 0, 0, 2026, 12, 19, 6},    // half a day apart: same day
    };
    for (const auto& c : cases) {
        SYSTEMTIME t = CTimeSyncDlg::NearestTime(c.pc, c.h, c.m, c.s);
        EXPECT_EQ(t.wYear, c.year);
        EXPECT_EQ(t.wMonth, c.month);
        EXPECT_EQ(t.wDay, c.day);
        EXPECT_EQ(t.wDayOfWeek, c.dayOfWeek);
        EXPECT_EQ(t.wHour, c.h);
        EXPECT_EQ(t.wMinute, c.m);
        EXPECT_EQ(t.wSecond, c.s);
        // The record has no milliseconds either, so the PC's are kept.
        EXPECT_EQ(t.wMilliseconds, c.pc.wMilliseconds);
    }
}

TEST_F(TimeSyncTest, ATickShowsBothTimes) {
    Open();
    EXPECT_EQ(PortTime(), "::");  // empty until the first tick
    Corrector corrector(master, {kNoon}, 30);
    Tick();
    EXPECT_EQ(Text(IDC_SYNC_PC_HOUR), "8");
    EXPECT_EQ(Text(IDC_SYNC_PC_MINUTE), "15");
    EXPECT_EQ(Text(IDC_SYNC_PC_SECOND), "20");
    EXPECT_EQ(PortTime(), "12:30:59");
    EXPECT_EQ(dlg->m_portHour, 12);
    // without the button the PC clock stays
    EXPECT_EQ(Now().wHour, 8);
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
}

TEST_F(TimeSyncTest, BadRecordsChangeNothingAndTheCorrectionWaitsForAGoodOne) {
    Open();
    const Bytes badCheck{0xFE, 0x59, 0x30, 0x12, 0x98};
    const Bytes badDigits{0xFE, 0x99, 0x30, 0x12, uint8_t(0xFE + 0x99 + 0x30 + 0x12)};
    // Asked for before any record has arrived, so the request must outlast both bad records below.
    Correct();
    for (const Bytes& bad : {badCheck, badDigits}) {
        Corrector corrector(master, {bad}, 30);
        Tick();
        EXPECT_EQ(PortTime(), "::");
        EXPECT_EQ(Now().wHour, 8);
    }
    EXPECT_EQ(dlg->m_correctNow, 1);
    {
        Corrector corrector(master, {kNoon}, 30);
        Tick();
    }
    // The request is used up by the first good record, which is why the next one leaves the clock
    // alone.
    EXPECT_EQ(dlg->m_correctNow, 0);
    SYSTEMTIME now = Now();
    // 12:30:59 is a little over four hours after the PC's 08:15:20, so the nearest date is still
    // the 19th.
    EXPECT_EQ(now.wDay, 19);
    EXPECT_EQ(now.wHour, 12);
    EXPECT_EQ(now.wMinute, 30);
    EXPECT_EQ(now.wSecond, 59);
    // a later record is shown but no longer sets the clock
    {
        Corrector corrector(master, {{0xFE, 0x00, 0x31, 0x12, 0xFE + 0x31 + 0x12 - 0x100}}, 30);
        Tick();
    }
    EXPECT_EQ(PortTime(), "12:31:0");
    EXPECT_EQ(Now().wMinute, 30);
}

TEST_F(TimeSyncTest, ThreeShortReadsEndTheTickAndTheFieldsKeepTheirValues) {
    Open();
    {
        Corrector corrector(master, {kNoon}, 30);
        Tick();
    }
    ASSERT_EQ(PortTime(), "12:30:59");
    // All but the check byte, so a read of this burst alone comes up short.
    const Bytes part(kNoon.begin(), kNoon.begin() + 4);
    // A time other than kNoon's, so the fields show which record was taken last.
    const Bytes other{0xFE, 0x00, 0x00, 0x13, 0xFE + 0x13 - 0x100};  // 13:00:00
    // each try reads one burst: short, short, then a whole record on the third try
    {
        // The gap of 150 ms, where other tests use 30, keeps the bursts from running together in
        // one read.
        Corrector corrector(master, {part, part, other}, 150);
        Tick();
    }
    EXPECT_EQ(PortTime(), "13:0:0");
    // three short bursts: the whole record comes too late for this tick
    {
        // The whole record goes out some 450 ms after the first burst. Had the tick taken it, the
        // fields would have gone back to 12:30:59.
        Corrector corrector(master, {part, part, part, kNoon}, 150);
        Tick();
    }
    EXPECT_EQ(PortTime(), "13:0:0");
    // and the PC fields are still refreshed
    EXPECT_EQ(Text(IDC_SYNC_PC_HOUR), "8");
}

TEST_F(TimeSyncTest, AMissingPortIsReportedAndStartsNoTimer) {
    // Takes back the port that SetUp provided, before the dialog tries to open it.
    unsetenv("ZOLCG_COM2");
    CTimeSyncDlg missing;
    bool ran = false;
    cgtest::SetIdleHandler([&] {
        if (!missing.m_hWnd || ran) return;
        // Set before the messages are pumped, so a further call of the handler returns at once.
        ran = true;
        // the button does nothing without a port, and no tick comes however long it waits
        SendMessageA(missing.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_SYNC_CORRECT, BN_CLICKED), 0);
        // Long enough for three ticks if a timer were running; a tick would fill the PC hour,
        // which is checked to be empty.
        cgtest::AdvanceClock(3000);
        cgtest::PumpPending();
        char buf[8] = {};
        GetDlgItemTextA(missing.m_hWnd, IDC_SYNC_PC_HOUR, buf, sizeof buf);
        EXPECT_STREQ(buf, "");
        PostMessageA(missing.m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    EXPECT_EQ(missing.DoModal(), IDCANCEL);
    cgtest::SetIdleHandler(nullptr);
    // Exactly one box: pressing the button without a port adds no second message.
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    // The literal is broken before COM2 because a hex escape swallows any hex digit after it, and
    // C is one.
    EXPECT_EQ(cgtest::MessageBoxes()[0].text, "\xB4\xAE\xBF\xDA" "COM2\xC1\xAC\xBD\xD3\xB2\xBB\xC9\xCF\xD0\xA3\xD5\xFD\xC6\xF7");
    EXPECT_EQ(missing.m_port, INVALID_HANDLE_VALUE);
}

TEST_F(TimeSyncTest, TheTimerTicksEverySecondAndTheObjectHoldsThePort) {
    // Held by pointer so that the object can be destroyed in the middle of the test, apart from
    // its window.
    auto modal = std::make_unique<CTimeSyncDlg>();
    int ticks = 0;
    cgtest::SetIdleHandler([&] {
        if (!modal->m_hWnd) return;
        Corrector corrector(master, {kNoon}, 30);
        // Here the tick comes from the dialog's own timer, with the corrector already sending, and
        // one second is just enough for one tick.
        cgtest::AdvanceClock(1000);
        cgtest::PumpPending();
        char buf[8] = {};
        GetDlgItemTextA(modal->m_hWnd, IDC_SYNC_PORT_HOUR, buf, sizeof buf);
        if (std::string(buf) == "12") ++ticks;
        PostMessageA(modal->m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    EXPECT_EQ(modal->DoModal(), IDCANCEL);
    cgtest::SetIdleHandler(nullptr);
    EXPECT_EQ(ticks, 1);
    // the window is gone but the object still holds the port until it goes
    EXPECT_EQ(CreateFileA("COM2", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    // Destroying the object closes the port, so the same open that was refused above now succeeds.
    modal.reset();
    HANDLE port = CreateFileA("COM2", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(port, INVALID_HANDLE_VALUE);
    CloseHandle(port);
}

}  // namespace

// The serial port over a pty pair: the test plays the device on the master side.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <time.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win/windows.h"
#include "platform_fixture.h"

namespace {

class SerialTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        setenv("ZOLCG_COM2", ptsname(master), 1);
    }
    void TearDown() override {
        unsetenv("ZOLCG_COM2");
        close(master);
        PlatformTest::TearDown();
    }
    HANDLE OpenCom2() { return CreateFileA("COM2", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr); }
    void Send(const std::string& bytes) {
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        usleep(20000);  // let the bytes reach the other side
    }
    int master = -1;
};

// The corrector's settings: 2400 baud 8N1, flag word 0x1013.
DCB CorrectorDcb() {
    DCB d{};
    d.DCBlength = sizeof d;
    d.BaudRate = 2400;
    const DWORD flags = 0x1013;
    std::memcpy(reinterpret_cast<char*>(&d) + 8, &flags, 4);
    d.XonLim = 512;
    d.XoffLim = 128;
    d.ByteSize = 8;
    d.Parity = NOPARITY;
    d.StopBits = ONESTOPBIT;
    d.XonChar = 0x11;
    d.XoffChar = 0x13;
    d.EofChar = 1;
    d.EvtChar = 1;
    return d;
}

TEST_F(SerialTest, SettingsApplyAndARecordIsRead) {
    HANDLE port = OpenCom2();
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    DCB d = CorrectorDcb();
    EXPECT_EQ(d.fBinary, 1u);
    EXPECT_EQ(d.fParity, 1u);
    EXPECT_EQ(d.fDtrControl, DWORD(DTR_CONTROL_ENABLE));
    EXPECT_EQ(d.fRtsControl, DWORD(RTS_CONTROL_ENABLE));
    ASSERT_TRUE(SetCommState(port, &d));
    COMMTIMEOUTS t{50, 1, 500, 1, 18};
    ASSERT_TRUE(SetCommTimeouts(port, &t));
    ASSERT_TRUE(SetupComm(port, 64, 64));
    DCB back{};
    ASSERT_TRUE(GetCommState(port, &back));
    EXPECT_EQ(back.BaudRate, 2400u);
    EXPECT_EQ(back.XonLim, 512);

    Send("\xFE\x59\x30\x12\x99");
    unsigned char record[5] = {};
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(port, record, 5, &got, nullptr));
    ASSERT_EQ(got, 5u);
    EXPECT_EQ(record[0], 0xFE);
    EXPECT_EQ(record[4], 0x99);
    EXPECT_TRUE(CloseHandle(port));
}

TEST_F(SerialTest, ReadsEndByTheirTimeOuts) {
    HANDLE port = OpenCom2();
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    auto now = [] {
        timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    };
    char buf[5];
    DWORD got = 99;

    // nothing comes: the total limit (1 x 5 + 100 ms) ends the read, which still succeeds
    COMMTIMEOUTS t{50, 1, 100, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(port, &t));
    int64_t start = now();
    EXPECT_TRUE(ReadFile(port, buf, 5, &got, nullptr));
    EXPECT_EQ(got, 0u);
    EXPECT_GE(now() - start, 100);

    // a short record: the gap after the last byte ends it
    t = {30, 0, 0, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(port, &t));
    Send("abc");
    start = now();
    EXPECT_TRUE(ReadFile(port, buf, 5, &got, nullptr));
    EXPECT_EQ(got, 3u);
    EXPECT_LT(now() - start, 1000);

    // MAXDWORD interval, no totals: what is queued, at once
    t = {MAXDWORD, 0, 0, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(port, &t));
    EXPECT_TRUE(ReadFile(port, buf, 5, &got, nullptr));
    EXPECT_EQ(got, 0u);
    Send("xy");
    EXPECT_TRUE(ReadFile(port, buf, 5, &got, nullptr));
    EXPECT_EQ(got, 2u);

    // a purge drops what came before it
    Send("stale");
    ASSERT_TRUE(PurgeComm(port, PURGE_RXCLEAR));
    EXPECT_TRUE(ReadFile(port, buf, 5, &got, nullptr));
    EXPECT_EQ(got, 0u);
    CloseHandle(port);
}

TEST_F(SerialTest, RefusalsLeaveThePortAsItWas) {
    HANDLE port = OpenCom2();
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    // busy: one handle at a time
    EXPECT_EQ(OpenCom2(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));

    DCB d = CorrectorDcb();
    ASSERT_TRUE(SetCommState(port, &d));
    void (*const refused[])(DCB&) = {[](DCB& x) { x.BaudRate = 12345; }, [](DCB& x) { x.ByteSize = 9; },
                                     [](DCB& x) { x.Parity = MARKPARITY; },
                                     [](DCB& x) { x.StopBits = ONE5STOPBITS; }};
    for (auto bad : refused) {
        DCB b = CorrectorDcb();
        bad(b);
        EXPECT_FALSE(SetCommState(port, &b));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
    DCB back{};
    GetCommState(port, &back);
    EXPECT_EQ(back.BaudRate, 2400u);
    EXPECT_FALSE(SetupComm(port, 0, 64));
    CloseHandle(port);

    EXPECT_EQ(CreateFileA("COM2", GENERIC_READ, 0, nullptr, OPEN_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreateFileA("COM3", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    // a mapping to something that is not a terminal is no port
    Put("plain.txt", "x");
    setenv("ZOLCG_COM2", (c + "/plain.txt").c_str(), 1);
    EXPECT_EQ(OpenCom2(), INVALID_HANDLE_VALUE);
    // the mapping can also come from serial.ini in the system folder
    unsetenv("ZOLCG_COM2");
    std::string ini = SystemFolder() + "/serial.ini";
    std::ofstream(ini) << "[ports]\nCOM2=" << ptsname(master) << "\n";
    port = OpenCom2();
    std::filesystem::remove(ini);
    EXPECT_NE(port, INVALID_HANDLE_VALUE);
    CloseHandle(port);
}

}  // namespace

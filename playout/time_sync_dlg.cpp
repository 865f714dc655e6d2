/*
 * Polls a serial clock from a dialog timer and shows its time beside the PC's. OnInitDialog opens
 * and configures the port and starts the timer if that worked; each tick runs OnTimer, which reads
 * a record, checks it with DecodeRecord and refreshes the texts through UpdateData and
 * DoDataExchange. The button just raises m_correctNow; the next tick with a valid record has
 * NearestTime pick the date and then sets the clock. The port stays open until the destructor.
 */
#include "playout/time_sync_dlg.h"


#include "platform/afx/ddx.h"
#include "platform/serial/serial.h"
#include "resources/time_sync_ids.h"

namespace {

constexpr UINT_PTR kTickTimer = 1000;
constexpr int kTries = 3;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    // Years are counted from March, so a leap day falls at the end of its year. 1970-01-01 becomes
    // year 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468 is 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int* y, int* m, int* d) {
    z += 719468;
    // Shifting a negative z first makes the truncating division round down: z = -1 gives era -1
    // and doe 146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    *d = int(doy - (153 * mp + 2) / 5 + 1);
    *m = int(mp < 10 ? mp + 3 : mp - 9);
    *y = int(yoe + era * 400 + (*m <= 2));
}

bool Bcd(uint8_t b, int limit, int* value) {
    // Each nibble must be a decimal digit: 0x59 gives 59, while 0x5A is refused.
    if ((b >> 4) > 9 || (b & 15) > 9) return false;
    *value = (b >> 4) * 10 + (b & 15);
    return *value < limit;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTimeSyncDlg, CDialog)
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_SYNC_CORRECT, OnCorrect)
END_MESSAGE_MAP()

CTimeSyncDlg::CTimeSyncDlg(CWnd* parent) : CDialog(IDD_TIME_SYNC, parent) {}

CTimeSyncDlg::~CTimeSyncDlg() {
    if (m_port != INVALID_HANDLE_VALUE) CloseHandle(m_port);
}

bool CTimeSyncDlg::DecodeRecord(const uint8_t record[5], int* hour, int* minute, int* second) {
    if (record[0] != 0xFE) return false;
    // The sum wraps at 8 bits: FE 30 15 08 adds up to 0x14B, so the last byte must be 4B, and the
    // record means 08:15:30.
    if (uint8_t(record[0] + record[1] + record[2] + record[3]) != record[4]) return false;
    int s = 0, m = 0, h = 0;
    if (!Bcd(record[1], 60, &s) || !Bcd(record[2], 60, &m) || !Bcd(record[3], 24, &h)) return false;
    *hour = h, *minute = m, *second = s;
    return true;
}

SYSTEMTIME CTimeSyncDlg::NearestTime(const SYSTEMTIME& pc, int hour, int minute, int second) {
    const int64_t day = DaysFromCivil(pc.wYear, pc.wMonth, pc.wDay);
    const int64_t pcSeconds = int64_t(pc.wHour) * 3600 + pc.wMinute * 60 + pc.wSecond;
    const int64_t target = int64_t(hour) * 3600 + minute * 60 + second;
    // a corrector time across midnight from the PC's belongs to the neighbouring day
    int64_t shift = 0;
    // PC 23:59:58 is 86398 and corrector 00:00:03 is 3; the gap of 86395 exceeds half a day, so
    // the date moves on by one. A gap of exactly 43200 keeps the PC's date.
    if (target - pcSeconds > 43200) shift = -1;
    else if (pcSeconds - target > 43200) shift = 1;
    SYSTEMTIME t = pc;
    int y = 0, m = 0, d = 0;
    CivilFromDays(day + shift, &y, &m, &d);
    t.wYear = WORD(y), t.wMonth = WORD(m), t.wDay = WORD(d);
    // The remainder runs from -6 to 6, so adding 11 keeps the sum positive for days before 1970;
    // day 0 gives 4, Thursday.
    t.wDayOfWeek = WORD(((day + shift) % 7 + 11) % 7);  // 1970-01-01 was a Thursday
    t.wHour = WORD(hour), t.wMinute = WORD(minute), t.wSecond = WORD(second);
    return t;
}

void CTimeSyncDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_SYNC_PORT_MINUTE, m_portMinuteText);
    DDX_Text(dx, IDC_SYNC_PORT_HOUR, m_portHourText);
    DDX_Text(dx, IDC_SYNC_PORT_SECOND, m_portSecondText);
    DDX_Text(dx, IDC_SYNC_PC_MINUTE, m_pcMinuteText);
    DDX_Text(dx, IDC_SYNC_PC_HOUR, m_pcHourText);
    DDX_Text(dx, IDC_SYNC_PC_SECOND, m_pcSecondText);
}

BOOL CTimeSyncDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_port = CreateFileA("COM2", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    bool failed = m_port == INVALID_HANDLE_VALUE;
    BOOL timeoutsSet = FALSE;
    if (!failed) {
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        dcb.BaudRate = 2400;
        dcb.fBinary = 1;
        dcb.fParity = 1;
        dcb.fDtrControl = DTR_CONTROL_ENABLE;
        dcb.fRtsControl = RTS_CONTROL_ENABLE;  // the flag word 0x1013
        dcb.XonLim = 512;
        dcb.XoffLim = 128;
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        dcb.XonChar = 0x11;
        dcb.XoffChar = 0x13;
        dcb.ErrorChar = 0;
        dcb.EofChar = 1;
        dcb.EvtChar = 1;
        failed = !SetCommState(m_port, &dcb);
        // A five-byte read waits at most 5 * 1 + 500 ms, and a gap of over 50 ms between bytes
        // ends it early.
        COMMTIMEOUTS timeouts{50, 1, 500, 1, 18};
        timeoutsSet = SetCommTimeouts(m_port, &timeouts);
        SetupComm(m_port, 64, 64);
    }
    if (!failed && timeoutsSet) {
        SetTimer(kTickTimer, 1000);
    } else {
        ::MessageBoxA(m_hWnd, "串口COM2连接不上校正器", nullptr, MB_OK);
    }
    return TRUE;
}

void CTimeSyncDlg::OnTimer(UINT_PTR id) {
    CDialog::OnTimer(id);
    GetLocalTime(&m_pcTime);
    m_pcHourText.Format("%d", m_pcTime.wHour);
    m_pcMinuteText.Format("%d", m_pcTime.wMinute);
    m_pcSecondText.Format("%d", m_pcTime.wSecond);
    Sleep(100);
    uint8_t record[5] = {};
    bool whole = false;
    for (int t = 0; t < kTries && !whole; ++t) {
        // Bytes queued since the last tick are dropped so that the time read is current.
        PurgeComm(m_port, PURGE_RXCLEAR);
        DWORD got = 0;
        // A read that times out succeeds with fewer bytes, so the count has to be checked too.
        whole = ReadFile(m_port, record, sizeof record, &got, nullptr) && got == sizeof record;
    }
    if (!whole) {
        UpdateData(FALSE);
        return;
    }
    int hour = 0, minute = 0, second = 0;
    // A rejected record leaves the port fields and texts at the last valid one and a pending
    // correction waiting.
    if (DecodeRecord(record, &hour, &minute, &second)) {
        m_portHour = hour, m_portMinute = minute, m_portSecond = second;
        m_portHourText.Format("%d", hour);
        m_portMinuteText.Format("%d", minute);
        m_portSecondText.Format("%d", second);
        if (m_correctNow) {
            SYSTEMTIME t = NearestTime(m_pcTime, hour, minute, second);
            SetLocalTime(&t);
            m_correctNow = 0;
        }
    }
    UpdateData(FALSE);
}

void CTimeSyncDlg::OnCorrect() { m_correctNow = 1; }

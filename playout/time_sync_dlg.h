// CTimeSyncDlg: the time-correction dialog "时间校正" (template 852). Once a second it shows
// the PC's local time beside the time of day that the clock corrector on COM2 sends, and on
// the operator's request sets the PC's time of day from the corrector.
//
// The corrector's record is 5 bytes: 0xFE, seconds, minutes, hours (BCD, tens in the high
// nibble), and the sum of the first four bytes modulo 256.
#pragma once

#include <cstdint>

#include "platform/afx/dialog.h"
#include "platform/win/windows.h"

class CTimeSyncDlg : public CDialog {
public:
    explicit CTimeSyncDlg(CWnd* parent = nullptr);
    ~CTimeSyncDlg() override;

    // The time of day in a record, when the record is whole and valid: start marker, check
    // byte, BCD digits of at most 9, hours below 24, minutes and seconds below 60.
    static bool DecodeRecord(const uint8_t record[5], int* hour, int* minute, int* second);
    // pc with its time of day replaced by hour:minute:second, on whichever of the day
    // before, the same day and the day after lies nearest to pc; milliseconds kept.
    static SYSTEMTIME NearestTime(const SYSTEMTIME& pc, int hour, int minute, int second);

    // ---- fields, in order ----
    HANDLE m_port = INVALID_HANDLE_VALUE;  // COM2, open while the dialog exists
    uint8_t m_correctNow = 0;              // set by the button, cleared once the time is set
    SYSTEMTIME m_pcTime{};
    CString m_portMinuteText;  // 1365
    CString m_portHourText;    // 1103
    CString m_portSecondText;  // 1105
    CString m_pcMinuteText;    // 1363
    CString m_pcHourText;      // 1362
    CString m_pcSecondText;    // 1364
    int32_t m_portHour = 0;    // the last valid record
    int32_t m_portMinute = 0;
    int32_t m_portSecond = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnCorrect();
    DECLARE_MESSAGE_MAP()
};

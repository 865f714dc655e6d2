// The serial-port stand-in: COM ports over termios.
//
// CreateFileA("COMn") (n = 1..9, OPEN_EXISTING) opens the device that the port is mapped to:
// $ZOLCG_COMn when set, else the value COMn of section [ports] in serial.ini in the system
// folder. An unmapped port fails with ERROR_FILE_NOT_FOUND; a device that is busy (another
// handle of ours on the same port, or a lock another process holds) with
// ERROR_ACCESS_DENIED. The port is raw: no echo, no line editing, no translation.
//
// ReadFile on a port keeps the meaning of COMMTIMEOUTS: the read ends when all bytes came,
// when ReadTotalTimeoutMultiplier x n + ReadTotalTimeoutConstant ms have passed since the call
// (0 for both: no total limit), or when more than ReadIntervalTimeout ms passed between two
// bytes (0: no interval limit); ReadIntervalTimeout MAXDWORD with both total values 0 returns
// at once with what is queued. A read that ends early is still a success with the bytes read.
// WriteFile blocks until everything is queued to the device.
#pragma once

#include "platform/win/win_types.h"

CG_PLATFORM_BEGIN

#ifndef MAXDWORD
#define MAXDWORD 0xFFFFFFFFu
#endif

// Parity
#define NOPARITY 0
#define ODDPARITY 1
#define EVENPARITY 2
#define MARKPARITY 3
#define SPACEPARITY 4
// StopBits
#define ONESTOPBIT 0
#define ONE5STOPBITS 1
#define TWOSTOPBITS 2
// fDtrControl, fRtsControl
#define DTR_CONTROL_DISABLE 0
#define DTR_CONTROL_ENABLE 1
#define DTR_CONTROL_HANDSHAKE 2
#define RTS_CONTROL_DISABLE 0
#define RTS_CONTROL_ENABLE 1
#define RTS_CONTROL_HANDSHAKE 2
#define RTS_CONTROL_TOGGLE 3
// PurgeComm
#define PURGE_TXABORT 0x0001
#define PURGE_RXABORT 0x0002
#define PURGE_TXCLEAR 0x0004
#define PURGE_RXCLEAR 0x0008

// The device control block; the flag bits share one 32-bit word, lowest bit first, so the
// word can also be read and written whole (e.g. 0x1013: binary, parity check, DTR and RTS on).
struct DCB {
    DWORD DCBlength;
    DWORD BaudRate;
    DWORD fBinary : 1;
    DWORD fParity : 1;
    DWORD fOutxCtsFlow : 1;
    DWORD fOutxDsrFlow : 1;
    DWORD fDtrControl : 2;
    DWORD fDsrSensitivity : 1;
    DWORD fTXContinueOnXoff : 1;
    DWORD fOutX : 1;
    DWORD fInX : 1;
    DWORD fErrorChar : 1;
    DWORD fNull : 1;
    DWORD fRtsControl : 2;
    DWORD fAbortOnError : 1;
    DWORD fDummy2 : 17;
    WORD wReserved;
    WORD XonLim;
    WORD XoffLim;
    BYTE ByteSize;
    BYTE Parity;
    BYTE StopBits;
    char XonChar;
    char XoffChar;
    char ErrorChar;
    char EofChar;
    char EvtChar;
    WORD wReserved1;
};
typedef DCB* LPDCB;

struct COMMTIMEOUTS {
    DWORD ReadIntervalTimeout;
    DWORD ReadTotalTimeoutMultiplier;
    DWORD ReadTotalTimeoutConstant;
    DWORD WriteTotalTimeoutMultiplier;
    DWORD WriteTotalTimeoutConstant;
};
typedef COMMTIMEOUTS* LPCOMMTIMEOUTS;

// Applies line settings: a baud rate of the standard set (110 .. 115200), 5 to 8 data bits,
// parity NOPARITY/ODDPARITY/EVENPARITY, one or two stop bits; hardware (CTS/RTS) and
// software (XON/XOFF) flow control as the flags ask. Anything else is refused with
// ERROR_INVALID_PARAMETER and the port keeps its settings. DTR and RTS follow their control
// fields when the device has modem lines.
BOOL WINAPI SetCommState(HANDLE port, LPDCB dcb);
// The settings last applied (the defaults at open: 9600 baud, 8 data bits, no parity, one
// stop bit, binary).
BOOL WINAPI GetCommState(HANDLE port, LPDCB dcb);
BOOL WINAPI SetCommTimeouts(HANDLE port, LPCOMMTIMEOUTS timeouts);
BOOL WINAPI GetCommTimeouts(HANDLE port, LPCOMMTIMEOUTS timeouts);
// The queues are the device's own; sizes are checked (1 .. 1 MiB) and otherwise kept only.
BOOL WINAPI SetupComm(HANDLE port, DWORD inQueue, DWORD outQueue);
// PURGE_RXCLEAR drops received bytes not yet read, PURGE_TXCLEAR bytes not yet sent; the
// abort flags have nothing to abort (reads and writes do not overlap).
BOOL WINAPI PurgeComm(HANDLE port, DWORD flags);

CG_PLATFORM_END

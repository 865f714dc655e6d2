/*
 * Gives Win32 serial calls a POSIX tty underneath. OpenCommPort finds the device for a COM number,
 * opens and locks it, and files a CommPort in the handle table; the comm functions then reach that
 * object through its handle. SetCommState turns a DCB into termios settings and stores it only
 * after the device took them. Read and Write work on a descriptor that stays non-blocking, so any
 * waiting happens in poll, where Read applies the stored COMMTIMEOUTS.
 */
#include "platform/serial/serial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/win/kernel.h"
#include "platform/win/kernel_private.h"
#include "platform/win/paths.h"

#include <cstddef>

// Pins the layout: three DWORDs put wReserved at 12, so the flag bits must fill exactly one word,
// and five chars from 21 put wReserved1 at 26.
static_assert(sizeof(DCB) == 28 && offsetof(DCB, wReserved) == 12 && offsetof(DCB, XonLim) == 14 &&
              offsetof(DCB, ByteSize) == 18 && offsetof(DCB, XonChar) == 21 && offsetof(DCB, wReserved1) == 26);
static_assert(sizeof(COMMTIMEOUTS) == 20);

namespace cgwin {
namespace {

struct CommPort : StreamObject {
    // Owned by this object; -1 means none. Closing it also gives up the lock taken in
    // OpenCommPort.
    int fd = -1;
    std::string device;
    DWORD access = 0;
    DCB state{};
    // All zero after open, so Read waits without limit until every byte has come.
    COMMTIMEOUTS timeouts{};
    ~CommPort() override {
        if (fd >= 0) close(fd);
    }
    BOOL Read(void* buffer, DWORD toRead, DWORD* read) override;
    BOOL Write(const void* buffer, DWORD toWrite, DWORD* written) override;
};

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// The monotonic clock keeps timeouts right when the system time is changed.
uint64_t NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
}

// Waits until fd is ready for `events` or ms pass (ms < 0: no limit). False on time-out.
bool WaitReady(int fd, short events, int64_t ms) {
    for (;;) {
        pollfd p{fd, events, 0};
        // poll takes an int, so longer waits are cut to its maximum; a plain cast could turn
        // negative and mean no limit.
        int r = poll(&p, 1, ms < 0 ? -1 : int(ms > 0x7FFFFFFF ? 0x7FFFFFFF : ms));
        if (r < 0 && errno == EINTR) continue;
        // A hang-up also counts as ready; the read that follows then finds the end of the line.
        return r > 0;
    }
}

BOOL CommPort::Read(void* buffer, DWORD toRead, DWORD* read) {
    if (!(access & GENERIC_READ)) return Fail(ERROR_ACCESS_DENIED);
    const COMMTIMEOUTS& t = timeouts;
    bool immediate = t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 &&
                     t.ReadTotalTimeoutConstant == 0;
    bool totalLimit = t.ReadTotalTimeoutMultiplier != 0 || t.ReadTotalTimeoutConstant != 0;
    uint64_t start = NowMs();
    // Worked out in 64 bits because the product can pass 32. Multiplier 10, 8 bytes and constant
    // 100 give 180 ms.
    uint64_t total = uint64_t(t.ReadTotalTimeoutMultiplier) * toRead + t.ReadTotalTimeoutConstant;
    uint64_t lastByte = start;
    DWORD done = 0;
    while (done < toRead) {
        if (!immediate) {
            int64_t wait = -1;
            uint64_t now = NowMs();
            // What is left of the total: 30 ms after 150 of 180. Once it is used up the wait is 0,
            // which still picks up bytes already queued.
            if (totalLimit) wait = total > now - start ? int64_t(total - (now - start)) : 0;
            // The interval limit starts only after the first byte. With 20 ms allowed and 5 gone,
            // 15 remain, and the shorter of the two limits wins.
            if (done > 0 && t.ReadIntervalTimeout != 0 && t.ReadIntervalTimeout != MAXDWORD) {
                uint64_t since = now - lastByte;
                int64_t left = t.ReadIntervalTimeout > since ? int64_t(t.ReadIntervalTimeout - since) : 0;
                if (wait < 0 || left < wait) wait = left;
            }
            if (!WaitReady(fd, POLLIN, wait)) break;
        }
        ssize_t n = ::read(fd, static_cast<char*>(buffer) + done, toRead - done);
        if (n < 0 && errno == EINTR) continue;
        // Nothing was queued after all: an immediate read ends here, others go back and work out
        // their remaining time again.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (immediate) break;
            continue;
        }
        // A hung-up line (the other end of a pty closed) reads as no more data.
        if (n <= 0) break;
        done += DWORD(n);
        lastByte = NowMs();
    }
    *read = done;
    return TRUE;
}

BOOL CommPort::Write(const void* buffer, DWORD toWrite, DWORD* written) {
    if (!(access & GENERIC_WRITE)) return Fail(ERROR_ACCESS_DENIED);
    DWORD done = 0;
    // The device may take only part of the data, so each pass resumes at offset done; a full
    // output queue is waited out without limit.
    while (done < toWrite) {
        ssize_t n = ::write(fd, static_cast<const char*>(buffer) + done, toWrite - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            WaitReady(fd, POLLOUT, -1);
            continue;
        }
        if (n <= 0) {
            *written = done;
            return Fail(ERROR_WRITE_FAULT);
        }
        done += DWORD(n);
    }
    *written = done;
    return TRUE;
}

// B0 marks an unsupported rate. To termios it means hang up, so SetCommState must refuse it before
// it reaches the device.
speed_t BaudConstant(DWORD baud) {
    switch (baud) {
        case 110: return B110;
        case 300: return B300;
        case 600: return B600;
        case 1200: return B1200;
        case 2400: return B2400;
        case 4800: return B4800;
        case 9600: return B9600;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        case 115200: return B115200;
        default: return B0;
    }
}

// The device a port is mapped to, or empty.
std::string PortDevice(int n) {
    std::string key = "COM" + std::to_string(n);
    // A variable that is set but empty counts as unset, and serial.ini is asked instead.
    if (const char* env = std::getenv(("ZOLCG_" + key).c_str()); env && *env) return env;
    std::string ini = WindowsNameForPath(SystemFolder() + "/serial.ini");
    char value[512];
    GetPrivateProfileStringA("ports", key.c_str(), "", value, sizeof value, ini.c_str());
    return value;
}

CommPort* Port(HANDLE h) { return HandleAs<CommPort>(h); }

}  // namespace

HANDLE OpenCommPort(int n, DWORD access, DWORD creation) {
    if (creation != OPEN_EXISTING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string device = PortDevice(n);
    if (device.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // Compares path texts only. A second name for the same device passes here but is stopped by
    // flock below, which conflicts between separate opens even within one process.
    for (const auto& [value, object] : HandleTable()) {
        auto* other = dynamic_cast<CommPort*>(object.get());
        if (other && other->device == device) {
            SetLastError(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
    }
    // O_NOCTTY keeps the port from becoming the controlling terminal, and O_NONBLOCK keeps open
    // from waiting for a carrier.
    int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    termios tio;
    // Refuses anything but a terminal, such as a plain file. No CommPort owns fd yet, so this and
    // the next failure must close it themselves.
    if (!isatty(fd) || tcgetattr(fd, &tio) != 0) {
        close(fd);
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    auto port = std::make_unique<CommPort>();
    port->fd = fd;
    port->device = device;
    port->access = access & (GENERIC_READ | GENERIC_WRITE);
    DCB& d = port->state;
    d.DCBlength = sizeof(DCB);
    d.BaudRate = 9600;
    d.fBinary = 1;
    d.ByteSize = 8;
    d.Parity = NOPARITY;
    d.StopBits = ONESTOPBIT;
    // The table owns the port from here on and the local pointer is empty, so the next line looks
    // it up by handle.
    HANDLE h = AddHandle(std::move(port));
    // Replaces whatever settings the device had with the defaults. The DCB passed is the port's
    // own, so storing it at the end is a harmless self-assignment.
    SetCommState(h, &static_cast<CommPort*>(FindHandle(h))->state);
    SetLastError(0);
    return h;
}

}  // namespace cgwin

using namespace cgwin;

BOOL WINAPI SetCommState(HANDLE h, LPDCB dcb) {
    CommPort* port = Port(h);
    if (!port) return FALSE;
    if (!dcb) return Fail(ERROR_INVALID_PARAMETER);
    speed_t speed = BaudConstant(dcb->BaudRate);
    // Mark and space parity and 1.5 stop bits are refused. The ByteSize check also keeps the index
    // into sizes within 0 to 3.
    if (speed == B0 || dcb->ByteSize < 5 || dcb->ByteSize > 8 || dcb->Parity > EVENPARITY ||
        (dcb->StopBits != ONESTOPBIT && dcb->StopBits != TWOSTOPBITS))
        return Fail(ERROR_INVALID_PARAMETER);
    termios tio;
    if (tcgetattr(port->fd, &tio) != 0) return Fail(ERROR_GEN_FAILURE);
    // Must come before the flags below, since it resets the character size, parity and IXON.
    cfmakeraw(&tio);
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    // Old bits are cleared first so that settings do not mix; 8 data bits pick sizes[3], CS8.
    // CLOCAL ignores the carrier line.
    tio.c_cflag = (tio.c_cflag & ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS)) | sizes[dcb->ByteSize - 5] | CREAD |
                  CLOCAL;
    // PARENB alone means even parity; PARODD turns it to odd.
    if (dcb->Parity != NOPARITY) tio.c_cflag |= PARENB | (dcb->Parity == ODDPARITY ? PARODD : 0);
    if (dcb->StopBits == TWOSTOPBITS) tio.c_cflag |= CSTOPB;
    // CRTSCTS covers both directions, so either request switches on both.
    if (dcb->fOutxCtsFlow || dcb->fRtsControl == RTS_CONTROL_HANDSHAKE) tio.c_cflag |= CRTSCTS;
    // Parity errors are checked only where there is parity to check.
    if (dcb->fParity && dcb->Parity != NOPARITY) tio.c_iflag |= INPCK;
    if (dcb->fOutX) tio.c_iflag |= IXON;
    if (dcb->fInX) tio.c_iflag |= IXOFF;
    // A zero character selects the usual XON or XOFF code, while the stored DCB keeps the zero.
    tio.c_cc[VSTART] = cc_t(dcb->XonChar ? dcb->XonChar : 0x11);
    tio.c_cc[VSTOP] = cc_t(dcb->XoffChar ? dcb->XoffChar : 0x13);
    // With both at 0 a read returns at once with what is there, leaving all timing to Read.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (tcsetattr(port->fd, TCSANOW, &tio) != 0) return Fail(ERROR_INVALID_PARAMETER);
    port->state = *dcb;
    return TRUE;
}

BOOL WINAPI GetCommState(HANDLE h, LPDCB dcb) {
    CommPort* port = Port(h);
    if (!port) return FALSE;
    if (!dcb) return Fail(ERROR_INVALID_PARAMETER);
    *dcb = port->state;
    return TRUE;
}

BOOL WINAPI SetCommTimeouts(HANDLE h, LPCOMMTIMEOUTS timeouts) {
    CommPort* port = Port(h);
    if (!port) return FALSE;
    if (!timeouts) return Fail(ERROR_INVALID_PARAMETER);
    port->timeouts = *timeouts;
    return TRUE;
}

BOOL WINAPI GetCommTimeouts(HANDLE h, LPCOMMTIMEOUTS timeouts) {
    CommPort* port = Port(h);
    if (!port) return FALSE;
    if (!timeouts) return Fail(ERROR_INVALID_PARAMETER);
    *timeouts = port->timeouts;
    return TRUE;
}

// Only checks the sizes and stores nothing: 1048576 is accepted, 1048577 is not.
BOOL WINAPI SetupComm(HANDLE h, DWORD inQueue, DWORD outQueue) {
    CommPort* port = Port(h);
    if (!port) return FALSE;
    if (inQueue == 0 || outQueue == 0 || inQueue > (1u << 20) || outQueue > (1u << 20))
        return Fail(ERROR_INVALID_PARAMETER);
    return TRUE;
}

BOOL WINAPI PurgeComm(HANDLE h, DWORD flags) {
    CommPort* port = Port(h);
    if (!port) return FALSE;
    if (flags & ~DWORD(PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR))
        return Fail(ERROR_INVALID_PARAMETER);
    bool rx = flags & PURGE_RXCLEAR, tx = flags & PURGE_TXCLEAR;
    // tcflush takes a single selector, so both directions need TCIOFLUSH: flags 0x000C flush both,
    // while 0x0003 flushes nothing and still succeeds.
    if (rx || tx) tcflush(port->fd, rx && tx ? TCIOFLUSH : rx ? TCIFLUSH : TCOFLUSH);
    return TRUE;
}

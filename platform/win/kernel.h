// The kernel stand-in: files and handles, find-first/next, the current directory, error codes,
// ini files, time and modules.
//
// File names are Windows names mapped as platform/win/paths.h describes. Handles are entries
// of one table of the process; a handle value is never reused, so a handle closed twice (or
// made up) is refused with ERROR_INVALID_HANDLE and never reaches another open file.
// Sharing modes are enforced between the handles of this process, with the Windows rule: an
// open is refused (ERROR_SHARING_VIOLATION) when it asks for access another handle does not
// share, or shares less than another handle already uses.
//
// Time comes from one clock (cgtest::UseManualClock replaces it). SetLocalTime moves only
// this program's clock, by an offset over the machine's.
#pragma once

#include "platform/win/win_types.h"

CG_PLATFORM_BEGIN

// Error codes (GetLastError).
#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_TOO_MANY_OPEN_FILES 4L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_INVALID_DATA 13L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_WRITE_FAULT 29L
#define ERROR_READ_FAULT 30L
#define ERROR_GEN_FAILURE 31L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_LOCK_VIOLATION 33L
#define ERROR_HANDLE_EOF 38L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_DISK_FULL 112L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_NEGATIVE_SEEK 131L
#define ERROR_DIR_NOT_EMPTY 145L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_BAD_EXE_FORMAT 193L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_MORE_DATA 234L
#define ERROR_DIRECTORY 267L

DWORD WINAPI GetLastError();
void WINAPI SetLastError(DWORD error);

// Access, sharing and creation.
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u
#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_WRITE_THROUGH 0x80000000u

#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u
#define INVALID_SET_FILE_POINTER ((DWORD)-1)
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// Asynchronous input and output are not supported: pass null.
struct OVERLAPPED;
typedef OVERLAPPED* LPOVERLAPPED;

// Opens or creates a file. On success with CREATE_ALWAYS or OPEN_ALWAYS over an existing file
// the last error is ERROR_ALREADY_EXISTS, else 0. Failure: INVALID_HANDLE_VALUE with
// ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND (a missing folder), ERROR_FILE_EXISTS (CREATE_NEW),
// ERROR_ACCESS_DENIED (a folder, a read-only file for writing), ERROR_SHARING_VIOLATION.
// "COM1".."COM9" open a serial port (platform/serial/serial.h). The other device names
// (a COMn inside a path, LPT1..LPT9, CON, PRN, AUX, NUL) are not files here: they fail with
// ERROR_FILE_NOT_FOUND rather than make a file of that name. A file's open never blocks:
// anything at the name that is not a regular file (a FIFO, a device, a socket) is refused for
// reading with ERROR_ACCESS_DENIED, as is a FIFO that nobody reads for writing.
HANDLE WINAPI CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                          DWORD creation, DWORD flagsAndAttributes, HANDLE templateFile);
// Reads up to toRead bytes; at the end of the file TRUE with 0 bytes read.
BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped);
// Writes at the file position; a position past the end fills the gap with zeros.
BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped);
// Moves the file position; positions past the end are allowed. With distanceHigh the distance is
// 64 bits (high part in and out). Failure: INVALID_SET_FILE_POINTER with ERROR_NEGATIVE_SEEK or
// ERROR_INVALID_HANDLE (the last error is 0 on success, as a position can be 0xFFFFFFFF).
DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod);
// Cuts or extends the file at its position.
BOOL WINAPI SetEndOfFile(HANDLE file);
DWORD WINAPI GetFileSize(HANDLE file, LPDWORD sizeHigh);
BOOL WINAPI CloseHandle(HANDLE object);
// Refused with ERROR_SHARING_VIOLATION while a handle of this process has the file open without
// FILE_SHARE_DELETE.
BOOL WINAPI DeleteFileA(LPCSTR fileName);
BOOL WINAPI CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES security);

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};
typedef WIN32_FIND_DATAA* LPWIN32_FIND_DATAA;

// Lists the entries of a folder whose names match the last component of the pattern ('*' any
// run of characters, '?' one character, case-insensitive; "*.*" is everything), sorted by
// name, "." and ".." included where they match. Names come back as GBK. No match:
// INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND (ERROR_PATH_NOT_FOUND without the folder).
// FindNextFileA past the last entry: FALSE with ERROR_NO_MORE_FILES.
HANDLE WINAPI FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data);
BOOL WINAPI FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data);
BOOL WINAPI FindClose(HANDLE find);

// The current directory is a Windows name (see paths.h) for the process's working directory,
// also when that was changed by other means than SetCurrentDirectoryA. GetCurrentDirectoryA
// returns its length; a buffer too small receives nothing and the result is the size needed,
// NUL included.
DWORD WINAPI GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer);
BOOL WINAPI SetCurrentDirectoryA(LPCSTR pathName);
// The Windows folder: the system folder (paths.h) as a Windows name, by the same length rules.
UINT WINAPI GetWindowsDirectoryA(LPSTR buffer, UINT size);

// Ini files. A file name without a folder is looked up in the system folder; others are
// mapped as file names. A name that holds no regular file (a folder, a FIFO) or a file over
// 16 MiB reads as a missing file. Section and key names compare case-insensitively; values are trimmed
// of blanks and of one pair of enclosing quotes. The file's text is GBK, or UTF-8 (converted)
// when it is valid UTF-8. A missing file, section or key gives the default (trailing blanks
// removed; null is empty). The result is cut to size - 1 bytes (never inside a double-byte
// character) and NUL-terminated; a cut result returns size - 1, else the length copied.
// A null section or key (the listing forms) gives the default.
DWORD WINAPI GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                      DWORD size, LPCSTR fileName);
// The key's value read as a decimal (or 0x hexadecimal) integer with an optional sign; a
// value without digits gives 0, a missing key the default.
UINT WINAPI GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);

// Drives. A root is "X:" or "X:\"; the letter's kind and volume label come from the section
// named by the letter ("[C]", keys Kind = removable | fixed | remote | cdrom and Label) of
// drives.ini in the system folder; without a Kind, a drive whose folder exists is fixed and
// any other letter has no root. GetVolumeInformationA fills only the label (cut to the size
// on a whole character, NUL-terminated) and fails for a letter without a root.
#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
UINT WINAPI GetDriveTypeA(LPCSTR rootPathName);
BOOL WINAPI GetVolumeInformationA(LPCSTR rootPathName, LPSTR volumeName, DWORD volumeNameSize,
                                  LPDWORD serialNumber, LPDWORD maxComponentLength, LPDWORD fileSystemFlags,
                                  LPSTR fileSystemName, DWORD fileSystemNameSize);

// Time. SYSTEMTIME fields are validated by SetLocalTime (ERROR_INVALID_PARAMETER).
void WINAPI GetSystemTime(LPSYSTEMTIME time);
void WINAPI GetLocalTime(LPSYSTEMTIME time);
BOOL WINAPI SetLocalTime(const SYSTEMTIME* time);
DWORD WINAPI GetTickCount();
void WINAPI Sleep(DWORD milliseconds);

// Modules over dlopen. A Windows module name is looked for, in order, as given and as its
// lower-case stem + ".so" with and without a "lib" prefix ("XOMDLL.dll": XOMDLL.dll,
// xomdll.so, libxomdll.so, then XOMDLL.so, libXOMDLL.so); each in the folder of the library
// that calls, of this platform library, of the program, then on the library path. A name
// with a folder is mapped as a file name and only that folder is searched.
// GetModuleHandleA finds only modules already loaded (by anyone); null names the program.
HMODULE WINAPI LoadLibraryA(LPCSTR fileName);
// Why this thread's last LoadLibraryA found a file but could not load it: its path and the
// reason (cut short, not a shared object for this machine, the loader's own words); empty
// after a load that worked or found no file. A file is checked against its ELF headers
// before it is mapped, so that a cut one is refused instead of faulting later.
const char* LastModuleLoadFailure();
BOOL WINAPI FreeLibrary(HMODULE module);
typedef intptr_t(WINAPI* FARPROC)();
FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName);
HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName);
// The module (a shared object or the program) that holds an address; how a library learns its
// own instance handle.
HMODULE ModuleFromAddress(const void* address);

// Movable memory blocks, as the clipboard hands them over. A block is locked to reach its
// bytes (the address stays valid until it is freed); a handle freed twice or made up is
// refused. GMEM_ZEROINIT clears the bytes.
#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_ZEROINIT 0x0040u
#define GMEM_DDESHARE 0x2000u
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes);
LPVOID WINAPI GlobalLock(HGLOBAL memory);
BOOL WINAPI GlobalUnlock(HGLOBAL memory);
HGLOBAL WINAPI GlobalFree(HGLOBAL memory);  // null on success
SIZE_T WINAPI GlobalSize(HGLOBAL memory);

// The program's fields. A clock that runs free (the manual clock of cgtest, which the card
// host uses too) stands still between fields: only a wait moves it, one field at a time, and
// each field it passes goes to the field source, the titling card's vertical blank, so that
// what the card shows at that field is seen. With the machine's clock a wait sleeps to the
// start of the next field and the fields that began meanwhile go to the source.
namespace cgclock {
// The source of fields of num / den milliseconds (20 / 1 for PAL, 1001 / 60 for NTSC) from
// now on; count is the number of fields that began since its last call (one when the clock
// runs free). Clear takes it away when it is still the one set.
void SetFieldSource(void (*source)(uint64_t count), int num, int den);
void ClearFieldSource(void (*source)(uint64_t count));
bool RunsFree();
// Waits for the start of the next field.
void WaitField();
// One pass of a loop that waits for time and pumps messages: the fields that began are handed
// on, and after a few passes inside one field the pass waits for the next field.
void IdlePass();
}  // namespace cgclock

namespace cgtest {
// Replaces the clock with a manual one that stands still at utcStart until advanced; Sleep
// advances it. Local time is UTC + localOffsetMinutes. Any SetLocalTime offset is dropped.
void UseManualClock(const SYSTEMTIME& utcStart, int localOffsetMinutes = 0);
void AdvanceClock(DWORD milliseconds);
// The manual clock moves on by this much after each read of the tick, so that a loop that
// waits on the clock without sleeping runs its course (0: it stands still).
void SetClockStep(DWORD milliseconds);
// Back to the machine's clock, without a program offset.
void UseSystemClock();
}  // namespace cgtest

CG_PLATFORM_END

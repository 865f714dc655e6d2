// The registry stand-in: string values read from a text file in the system folder.
//
// The store is <system folder>/registry.txt, UTF-8, meant to be read and edited by hand:
//
//     # lines starting with '#' or ';' are comments
//     [HKEY_LOCAL_MACHINE\SOFTWARE\Kmx(Podak)公司\Quib字幕\2.84]
//     ZolCGPath=C:\Quib
//     @=the key's default value
//
// A section names a key by its full path from a root key (HKEY_LOCAL_MACHINE,
// HKEY_CURRENT_USER, HKEY_CLASSES_ROOT, HKEY_USERS); every key on the way to a section exists
// too. Below a section, name=value lines hold string values: the value is the rest of the line
// after the first '=', as it stands (no quotes or escapes); "@" is the default value. Key and
// value names compare case-insensitively. Text is converted to GBK as it is read. The file is
// read at each call, so edits take effect at once. Nothing is written. A store that is no
// regular file (a folder, a FIFO) or is over 16 MiB is an empty registry.
#pragma once

#include "platform/win/win_types.h"

CG_PLATFORM_BEGIN

typedef DWORD REGSAM;

#define HKEY_CLASSES_ROOT ((HKEY)(uintptr_t)0x80000000u)
#define HKEY_CURRENT_USER ((HKEY)(uintptr_t)0x80000001u)
#define HKEY_LOCAL_MACHINE ((HKEY)(uintptr_t)0x80000002u)
#define HKEY_USERS ((HKEY)(uintptr_t)0x80000003u)

#define KEY_QUERY_VALUE 0x0001u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_READ 0x20019u
#define KEY_ALL_ACCESS 0xF003Fu

#define REG_NONE 0u
#define REG_SZ 1u

// ERROR_SUCCESS, or ERROR_FILE_NOT_FOUND for a missing key, ERROR_INVALID_HANDLE for an unknown
// parent key. subKey null or empty opens the parent again.
LONG WINAPI RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
// A string value (type REG_SZ), NUL included in the size. Without data only the size is given;
// a buffer too small gets nothing, *dataSize the size needed and ERROR_MORE_DATA. A missing
// value is ERROR_FILE_NOT_FOUND; null or "" names the default value.
LONG WINAPI RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                             LPDWORD dataSize);
LONG WINAPI RegCloseKey(HKEY key);

CG_PLATFORM_END

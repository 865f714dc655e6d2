// Mapping of the Windows file names the system builds onto this machine's files.
//
// A name is mapped as follows: '\' and '/' both separate components; a drive letter "X:"
// becomes the folder drives/x of the system folder (or of the root set by SetDriveRoot);
// a name that starts with a separator but has no drive ("\home\me") is a path from this
// machine's root; any other name is taken against the program's current directory
// (GetCurrentDirectoryA); "." and ".." are resolved in the text (".." stops at the root);
// a component that does not exist as spelled is looked up case-insensitively (ASCII
// letters) among its siblings; GBK bytes become UTF-8.
// The system folder is $ZOLCG_SYSTEM_DIR, else ~/.config/zolcg.
#pragma once

#include <string>

#include "platform/win/win_types.h"

CG_PLATFORM_BEGIN

// The Linux path (UTF-8) for a Windows name (GBK).
std::string MapWindowsPath(const char* windowsName);

// The Windows name (GBK) of a Linux path: "X:\..." below a drive folder, else "\..." from
// the machine's root. A relative Linux path is taken against the process's directory.
std::string WindowsNameForPath(const std::string& linuxPath);

// The absolute, normalised Windows name of a name ("C:\a\..\b" -> "C:\b"; a relative name is
// joined to the current directory). No lookup on disk.
std::string AbsoluteWindowsName(const char* windowsName);

// The system folder standing in for the Windows folder and the registry's home.
std::string SystemFolder();

// The folder that holds one sub-folder per drive letter; an empty root restores the default
// (drives/ in the system folder).
void SetDriveRoot(const std::string& linuxRoot);
std::string DriveRoot();

// The program's current directory as a Windows name, and its change; the change also moves
// the process's working directory so that plain relative names agree. False when the folder
// does not exist.
std::string CurrentDirectoryName();
bool ChangeCurrentDirectory(const char* windowsName);

// Conversions between the system's GBK text and Linux's UTF-8 (invalid input kept as '?').
std::string GbkToUtf8(const std::string& gbk);
std::string Utf8ToGbk(const std::string& utf8);

// True when c starts a two-byte GBK character (the system treats every byte of 0x80 or more so).
inline bool IsGbkLead(unsigned char c) { return c >= 0x80; }
// Copies into a buffer of `size` bytes (at least 1) as many whole characters of text as fit,
// then a NUL; returns the bytes copied.
size_t CopyWholeChars(const std::string& text, char* buffer, size_t size);

CG_PLATFORM_END

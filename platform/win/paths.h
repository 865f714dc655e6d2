// Mapping of the Windows file names the system builds onto this machine's files.
//
// A name is mapped as follows: '\' becomes '/'; a drive letter "X:" becomes the folder
// drives/x of the system folder (or the root set by SetDriveRoot); a relative name is taken
// against the program's current directory (GetCurrentDirectoryA); a component that does not
// exist as spelled is looked up case-insensitively among its siblings; GBK bytes become UTF-8.
// The system folder is $ZOLCG_SYSTEM_DIR, else ~/.config/zolcg.
#pragma once

#include <string>

#include "platform/win/win_types.h"

CG_PLATFORM_BEGIN

// The Linux path (UTF-8) for a Windows name (GBK).
std::string MapWindowsPath(const char* windowsName);

// The system folder standing in for the Windows folder and the registry's home.
std::string SystemFolder();

// Conversions between the system's GBK text and Linux's UTF-8 (invalid input kept as '?').
std::string GbkToUtf8(const std::string& gbk);
std::string Utf8ToGbk(const std::string& utf8);

CG_PLATFORM_END

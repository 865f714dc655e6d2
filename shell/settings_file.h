// The settings file Zol_CG.sys in the program folder: the card record (20 bytes), the
// settings record (264 bytes) and the DVE image path (256 bytes), 540 bytes without a header.
// It is read once when the frame is made and written once when it closes.
#pragma once

#include <string>

#include "model/card_record.h"
#include "model/settings_record.h"
#include "platform/win/win_types.h"

constexpr int kDvePathSize = 256;

// "<programDir>\Zol_CG.sys".
std::string SettingsFilePath(const char* programDir);

// Reads the file over what the caller holds, each of the three parts only whole: a short file
// leaves the rest as it was, a missing or unreadable one all of it. Then the compressor options are cleared, a record of the wrong
// size or magic is reset to its defaults, the stored choices and lengths are held to the
// values the dialogs and makers take, and the DVE path ends in a zero byte.
void ReadSettingsFile(const char* path, CardRecord* card, SettingsRecord* settings, char* dvePath);

// Writes the 540 bytes whole, under a temporary name renamed over the old file; false when it
// could not be written, the old file left as it was.
bool WriteSettingsFile(const char* path, const CardRecord& card, const SettingsRecord& settings,
                       const char* dvePath);

// WriteSettingsFile, telling the operator in one message box when the file could not be
// written.
bool StoreSettingsFile(HWND owner, const char* caption, const char* path, const CardRecord& card,
                       const SettingsRecord& settings, const char* dvePath);

/*
 * Makes a settings record usable whatever it holds, judging it by its size and magic alone.
 */
#include "model/settings_record.h"

#include <cstring>

void ValidateSettingsRecord(SettingsRecord* record) {
    // Done before the check, so a valid record loses them too.
    std::memset(record->compressorOptions, 0, sizeof(record->compressorOptions));
    if (record->size == kSettingsRecordSize && record->magic == kSettingsMagic) return;
    std::memset(record, 0, sizeof(*record));
    record->size = kSettingsRecordSize;
    record->magic = kSettingsMagic;
    record->wipeInLength = 100;
    record->dragColouring = 0;
    record->fieldChoice = 1;
}

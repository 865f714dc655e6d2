// The settings record and the settings file Zol_CG.sys in the program folder.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/card_record.h"

constexpr uint32_t kSettingsRecordSize = 264;
constexpr uint32_t kSettingsMagic = 0xEF6EB;

struct SettingsRecord {
    uint32_t size;   // 264
    uint32_t magic;  // 0xEF6EB
    uint8_t compressorOptions[44];  // the AVI writer's options; cleared at every start
    int32_t wipeInLength;    // default wipe-in (screen) length in frames; new units' effect length
    int32_t dragColouring;   // 1 keeps the selection frame drawn while a unit moves
    int32_t fieldChoice;     // 0 full frames, 1 field A, 2 field B
    int32_t wipeOutLength;   // default wipe-out length in frames
    int32_t safeFrame;       // safe-area frame shown over the title window
    int32_t transparency;    // full-screen transparency 0..255
    int32_t holdLength;      // default hold length in frames
    uint8_t zero80[184];
};

static_assert(sizeof(SettingsRecord) == 264);
static_assert(offsetof(SettingsRecord, compressorOptions) == 8);
static_assert(offsetof(SettingsRecord, wipeInLength) == 52);
static_assert(offsetof(SettingsRecord, dragColouring) == 56);
static_assert(offsetof(SettingsRecord, fieldChoice) == 60);
static_assert(offsetof(SettingsRecord, wipeOutLength) == 64);
static_assert(offsetof(SettingsRecord, safeFrame) == 68);
static_assert(offsetof(SettingsRecord, transparency) == 72);
static_assert(offsetof(SettingsRecord, holdLength) == 76);

// Zol_CG.sys: no header, exactly 540 bytes.
constexpr const char* kSettingsFileName = "Zol_CG.sys";

struct SettingsFile {
    CardRecord card;
    SettingsRecord settings;
    char dveImagePath[256];
};

static_assert(sizeof(SettingsFile) == 540);
static_assert(offsetof(SettingsFile, settings) == 20);
static_assert(offsetof(SettingsFile, dveImagePath) == 284);

// Clears the compressor options and resets a record of the wrong size or magic to the
// defaults (size, magic, wipe-in 100, drag colouring 0, field A, everything else 0).
void ValidateSettingsRecord(SettingsRecord* record);

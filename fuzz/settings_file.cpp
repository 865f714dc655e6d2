// The settings file from outside: whatever it holds, what is read lies in the ranges the
// dialogs and makers take, the DVE path ends in a zero byte, and writing it back and reading
// it again gives the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/title_file_sandbox.h"
#include "shell/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TitleFileSandbox sandbox("Zol_CG.sys");
    const char* path = sandbox.Write(data, size);
    CardRecord card;
    SetDefaultCardRecord(&card, true);
    SettingsRecord settings;
    std::memset(&settings, 0, sizeof settings);
    ValidateSettingsRecord(&settings);
    char dve[kDvePathSize] = {};
    ReadSettingsFile(path, &card, &settings, dve);
    if (settings.size != kSettingsRecordSize || settings.magic != kSettingsMagic) std::abort();
    for (uint8_t b : settings.compressorOptions)
        if (b) std::abort();
    if (settings.fieldChoice < 0 || settings.fieldChoice > 2 || settings.wipeInLength < 0 || settings.holdLength < 0 ||
        settings.wipeOutLength < 0 || settings.transparency < 0 || settings.transparency > 255)
        std::abort();
    if (card.keyState > 2 || card.timeBase > 1 || card.signalSource > 3 || card.genlock > 1 || card.videoGain > 511)
        std::abort();
    if (std::memchr(dve, 0, sizeof dve) == nullptr) std::abort();

    if (!WriteSettingsFile(path, card, settings, dve)) std::abort();
    CardRecord card2;
    SettingsRecord settings2;
    char dve2[kDvePathSize] = {};
    ReadSettingsFile(path, &card2, &settings2, dve2);
    if (std::memcmp(&card, &card2, sizeof card) != 0 || std::strcmp(dve, dve2) != 0) std::abort();
    if (std::memcmp(&settings, &settings2, offsetof(SettingsRecord, zero80)) != 0) std::abort();
    return 0;
}

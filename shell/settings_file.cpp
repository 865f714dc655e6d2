/*
 * Moves the card record, the settings record and the DVE path between the caller and one file.
 * Reading goes through a local copy of the file image, so the caller's data changes only part by
 * part after the file is closed, and is then brought into range. Writing builds the same image
 * from the caller's data and hands it to WriteFileWhole. The range rules run on reading only, so
 * writing stores the values as given.
 */
#include "shell/settings_file.h"

#include <algorithm>
#include <cstring>

#include "model/unit_record.h"
#include "model/whole_file.h"
#include "platform/afx/afx.h"
#include "platform/win/user.h"

namespace {

// The longest length the wipe-time dialog takes: 120 seconds and 29 frames at 30 a second.
constexpr int32_t kMaxStoredLength = 120 * 30 + 29;

// Both ends belong to the range; the fallback is stored as it is and not checked against them.
template <typename T>
void Within(T* value, T low, T high, T otherwise) {
    if (*value < low || *value > high) *value = otherwise;
}

// What the card dialog, the card and the makers take; a stored value outside becomes the
// nearest end of its range, a choice outside its list the default.
void HoldToRanges(CardRecord* card, SettingsRecord* s) {
    // The field is unsigned, so only the upper end needs holding: 600 becomes 511.
    card->videoGain = std::min<uint16_t>(card->videoGain, 511);
    card->horizontalPhase = std::min<uint8_t>(card->horizontalPhase, 63);
    // A choice has no nearest neighbour, so a stored 7 becomes the default 2 and not the end of a
    // range.
    Within<uint8_t>(&card->keyState, 0, 2, 2);
    Within<uint8_t>(&card->timeBase, 0, 1, 1);
    Within<uint8_t>(&card->signalSource, 0, 3, 0);
    Within<uint8_t>(&card->genlock, 0, 1, 1);
    card->sdiHorizontalPhase = std::min<uint32_t>(card->sdiHorizontalPhase, 863);
    card->sdiVerticalPhase = std::min<uint32_t>(card->sdiVerticalPhase, 624);

    Within(&s->fieldChoice, 0, 2, 1);
    Within(&s->dragColouring, 0, 1, 0);
    // The upper end is 120 * 30 + 29 = 3629, so 5000 becomes 3629 and -1 becomes 0.
    for (int32_t* length : {&s->wipeInLength, &s->wipeOutLength, &s->holdLength})
        *length = std::clamp(*length, 0, kMaxStoredLength);
    s->safeFrame = s->safeFrame != 0;
    s->transparency = std::clamp(s->transparency, 0, 255);
}

}  // namespace

std::string SettingsFilePath(const char* programDir) {
    return std::string(programDir ? programDir : "") + "\\" + kSettingsFileName;
}

void ReadSettingsFile(const char* path, CardRecord* card, SettingsRecord* settings, char* dvePath) {
    SettingsFile stored;
    std::memset(&stored, 0, sizeof stored);
    UINT got = 0;
    CFile file;
    if (file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) {
        try {
            // Read may deliver fewer bytes than asked for; a count of 0 marks the end of the file.
            while (got < sizeof stored) {
                const UINT n = file.Read(reinterpret_cast<char*>(&stored) + got, UINT(sizeof stored) - got);
                if (n == 0) break;
                got += n;
            }
        } catch (CFileException* e) {
            e->Delete();
            // After a read error even the parts that arrived whole are given up, so the caller
            // keeps all its values.
            got = 0;
        }
        file.Abort();
    }
    // each part only whole: what a short file lacks stays as it was
    auto take = [&](void* to, size_t at, size_t size) {
        // The parts end at bytes 20, 284 and 540: a file of 300 bytes fills both records and
        // leaves the path alone.
        if (got >= at + size) std::memcpy(to, reinterpret_cast<const char*>(&stored) + at, size);
    };
    take(card, offsetof(SettingsFile, card), sizeof(CardRecord));
    take(settings, offsetof(SettingsFile, settings), sizeof(SettingsRecord));
    take(dvePath, offsetof(SettingsFile, dveImagePath), kDvePathSize);
    dvePath[kDvePathSize - 1] = 0;
    // The record is validated first, since a reset replaces its fields; the ranges are then held
    // on the final values. Both steps also run when nothing was read, on the values the caller
    // passed in.
    ValidateSettingsRecord(settings);
    HoldToRanges(card, settings);
}

bool WriteSettingsFile(const char* path, const CardRecord& card, const SettingsRecord& settings,
                       const char* dvePath) {
    SettingsFile stored;
    // Clearing first gives the bytes behind a short path a fixed value.
    std::memset(&stored, 0, sizeof stored);
    stored.card = card;
    stored.settings = settings;
    // Cleared in the local copy only; the caller's record keeps its contents.
    std::memset(stored.settings.zero80, 0, sizeof stored.settings.zero80);
    CopyTextField(stored.dveImagePath, dvePath ? dvePath : "", sizeof stored.dveImagePath);
    return WriteFileWhole(path, [&](CFile& file) {
        file.Write(&stored, UINT(sizeof stored));
        return true;
    });
}

bool StoreSettingsFile(HWND owner, const char* caption, const char* path, const CardRecord& card,
                       const SettingsRecord& settings, const char* dvePath) {
    if (WriteSettingsFile(path, card, settings, dvePath)) return true;
    ::MessageBoxA(owner, "设置文件 Zol_CG.sys 无法写入, 本次的设置未能保存!", caption, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

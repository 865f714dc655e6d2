// The project-mode library libs\msproj.lib: screens saved with their units under a name, so
// that the same layout can be added to other screens.
//
// Layout (little-endian, signed 32-bit integers):
//   0       64 bytes  "Podak Kmx ProjMode Lib", NUL-padded
//   64      4         entry count (0..1,024)
//   68      80 x 1,024 index entries; the first count in use, the rest zero
//   81,988  ...       data blocks, appended in the order the modes were added
// A data block: a copy of its 80-byte entry, the ScreenRecord, the n UnitRecords, then the
// points of the drawings among them (kinds 10-14), in unit order, each drawing's x values and
// then its y values. The data size counts all of it: n x 5,728 + 4,852 + 8 x the points. A
// block of exactly n x 5,728 + 4,852 bytes holds no points; its drawings come back empty.
// Blocks are never moved or removed: a delete drops the index entry and marks the block's own
// copy of it with bit 8 of the kind, so the file only grows.
//
// Every change is written as a whole new file that replaces the old one only once complete.
// Readers check the header, the count and every entry against the file; a damaged library
// gives its whole, valid entries and says that it is damaged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/screen_record.h"
#include "model/unit_stream.h"
#include "platform/win/win_types.h"

struct ProjModeEntry {
    char name[64];       // NUL-terminated, at most 63 characters
    int32_t kind;        // ScreenKind of the saved screen; | 0x100 in a deleted block's copy
    int32_t unitCount;   // n
    int32_t dataOffset;  // file offset of the data block
    int32_t dataSize;
};
static_assert(sizeof(ProjModeEntry) == 80);
static_assert(offsetof(ProjModeEntry, kind) == 64);
static_assert(offsetof(ProjModeEntry, dataSize) == 76);

inline constexpr char kProjModeLibraryText[] = "Podak Kmx ProjMode Lib";
inline constexpr char kProjModeLibraryName[] = "libs\\msproj.lib";
constexpr int kProjModeSlots = 1024;
constexpr int32_t kProjModeCountAt = 64;
constexpr int32_t kProjModeIndexAt = 68;
constexpr int32_t kProjModeDataAt = kProjModeIndexAt + kProjModeSlots * 80;  // 81,988
constexpr int32_t kProjModeDeleted = 0x100;
// The entry copy and the screen record that open every block.
constexpr int32_t kProjModeBlockHead = 80 + int32_t(sizeof(ScreenRecord));  // 4,852
static_assert(kProjModeDataAt == 81988 && kProjModeBlockHead == 4852);

// The size of a block of n units without points: n x 5,728 + 4,852.
constexpr int64_t ProjModeBaseSize(int64_t n) { return n * int64_t(sizeof(UnitRecord)) + kProjModeBlockHead; }

struct ProjModeIndex {
    int32_t count = 0;
    ProjModeEntry entries[kProjModeSlots] = {};  // count in use, the rest zero
};

// How reading the library went.
enum ProjModeStatus {
    PMS_READ = 0,         // read, every entry whole
    PMS_CANNOT_OPEN = 1,  // there is no library (or it cannot be opened)
    PMS_DAMAGED = 2,      // a wrong header, a count or entries that do not fit the file
    PMS_TOO_MANY = 3,     // the mode's units do not fit into the unit table
};

// g_programDir and "libs\msproj.lib" joined by "%s\%s".
std::string ProjModeLibraryPath();

// The index: every whole, valid entry in file order (out.count of them), the rest zero.
// PMS_DAMAGED when some were left out or the header is not the library's.
int ReadProjModeIndex(const char* path, ProjModeIndex& out);
// Writes an empty library: the header text, count 0 and 1,024 zero entries.
bool CreateProjModeLibrary(const char* path);

// The units a mode of the screen stores, in table order: those of the group when the group
// unit is selected, else all of the screen's.
std::vector<int> ProjModeUnits(int screen);

// Writes the screen's record and the units as a new mode named name at the end of the index;
// with replace in 0..count - 1, that entry is deleted in the same write (an overwritten mode
// moves to the end). index is the file's valid index; it changes only when the write
// succeeded. False, the file as it was, when the library cannot be written, is full or would
// grow past 2 GB.
bool AddProjMode(const char* path, ProjModeIndex& index, const char* name, int screen,
                 const std::vector<int>& units, int replace);
// Deletes entry s: later entries move down, the block's copy is marked deleted, the file keeps
// its length. index changes only when the write succeeded.
bool DeleteProjMode(const char* path, ProjModeIndex& index, int s);

// One mode read whole and checked.
struct ProjMode {
    ProjModeEntry entry;
    ScreenRecord screen;
    std::vector<StagedUnit> units;
};

// Reads mode i of the valid index (the order the lists show) with its units checked for the
// target screen (-1: their own), refusing with PMS_TOO_MANY a mode of more than maxUnits
// units before its records are read. This is the one reader of modes.
int ReadProjMode(const char* path, int i, int screen, int maxUnits, ProjMode& out);

// Adds mode i's units to the current screen after the existing ones, the screen taking the
// mode's settings but keeping its kind and id, each unit rendered (the font bar's and the
// sports pages' use). A library that cannot be read or a mode that does not fit is refused
// with a message box owned by owner, nothing changed. 1 when added. The caller redraws and
// announces the change.
int ApplyProjMode(int i, HWND owner);
// The same from the library at path.
int ApplyProjModeFrom(const char* path, int i, HWND owner);
// A mode read for that screen, placed on it: the screen takes the mode's settings but keeps its
// kind and id, and the units are appended and rendered. The caller checked that they fit.
void PlaceProjMode(ProjMode& mode, int screen);

// The message box for a status other than PMS_READ (caption "模式"), naming the library.
void ReportProjModeProblem(HWND owner, int status, const char* path);

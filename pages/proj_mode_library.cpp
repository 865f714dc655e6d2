/*
 * Keeps screens with their units in one library file: a header, a count, a fixed table of entries,
 * then one data block per mode. Adding appends a block, while deleting marks the block and drops
 * its table entry, leaving its bytes in place. Both work on a copy of the caller's index and hand
 * it back only when the file was written, so the two stay in step. Reading checks the table, then
 * stages one block in a ProjMode; applying a mode touches the live screen and unit tables only
 * after that whole block passed its checks.
 */
#include "pages/proj_mode_library.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "model/title_model.h"
#include "model/title_unit.h"
#include "model/whole_file.h"
#include "platform/afx/afx.h"
#include "platform/win/user.h"

namespace {

constexpr char kCaption[] = "模式";

bool ReadAt(CFile& file, int64_t offset, void* buffer, size_t size) {
    // The offset goes through a 32-bit LONG, which AddProjMode respects by ending its blocks
    // within INT32_MAX.
    file.Seek(LONG(offset), CFile::begin);
    return ReadFileBytes(file, buffer, size);
}

// An entry is whole when its block lies inside the file and its size is what n records and
// a whole number of point pairs take.
bool EntryFits(ProjModeEntry& e, uint64_t fileLength) {
    // The bytes come from the file, so the name is terminated before it is used as a C string.
    e.name[sizeof e.name - 1] = 0;
    if (e.unitCount < 0 || e.unitCount > kMaxUnits) return false;
    const int64_t base = ProjModeBaseSize(e.unitCount);
    // A point takes 8 bytes, 4 for x and 4 for y: a size of base + 24 means three points, and base
    // + 20 is refused.
    if (e.dataOffset < kProjModeDataAt || e.dataSize < base || (e.dataSize - base) % 8 != 0) return false;
    // The sum is taken in 64 bits so that two large 32-bit values cannot wrap round and pass.
    return uint64_t(e.dataOffset) + uint64_t(e.dataSize) <= fileLength;
}

// Opens the library, reads its valid index and hands the open file on.
template <typename Then>
int WithIndex(const char* path, ProjModeIndex& index, Then then) {
    // Cleared before the open, so a file that cannot be opened leaves the caller an empty index.
    index.count = 0;
    std::memset(index.entries, 0, sizeof index.entries);
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) return PMS_CANNOT_OPEN;
    // The status stays damaged until the header text has matched, which also covers a file too
    // short for header and count.
    int status = PMS_DAMAGED;
    try {
        const uint64_t length = file.GetLength();
        char header[64] = {};
        int32_t count = 0;
        if (ReadAt(file, 0, header, sizeof header) && ReadFileBytes(file, &count, sizeof count) &&
            std::memcmp(header, kProjModeLibraryText, sizeof kProjModeLibraryText) == 0) {
            status = PMS_READ;
            if (count < 0 || count > kProjModeSlots) status = PMS_DAMAGED;
            // A count out of range does not end the reading; it is clamped and the entries are
            // still examined.
            count = std::clamp(count, 0, kProjModeSlots);
            // only the entries the file holds whole are read
            const int64_t held = length >= uint64_t(kProjModeIndexAt) ? int64_t(length - kProjModeIndexAt) / 80 : 0;
            // With 250 bytes behind the index start the file holds 250 / 80 = 3 entries, so a
            // count of 5 becomes 3 and the library is reported as damaged.
            if (count > held) {
                status = PMS_DAMAGED;
                count = int32_t(held);
            }
            std::vector<ProjModeEntry> raw(static_cast<size_t>(count));
            if (count > 0 && !ReadFileBytes(file, raw.data(), raw.size() * sizeof(ProjModeEntry))) {
                status = PMS_DAMAGED;
                raw.clear();
            }
            for (ProjModeEntry& e : raw) {
                // Whole entries are packed together: if entry 1 of 0..2 is bad, entry 2 gets index
                // 1. An index is therefore a position in this list, not a slot of the file, and
                // the next add or delete writes the packed table back.
                if (EntryFits(e, length)) index.entries[index.count++] = e;
                else status = PMS_DAMAGED;
            }
        }
        // The callback also runs for an intact library with no entries, so it has to check its own
        // index against the count.
        if (status == PMS_READ || index.count > 0) {
            const int next = then(file, length);
            // A successful callback leaves an earlier PMS_DAMAGED standing; any other result
            // replaces the status.
            if (next != PMS_READ) status = next;
        }
    } catch (CFileException* e) {
        // The exception arrives by pointer and must be freed through its own Delete.
        e->Delete();
        status = PMS_DAMAGED;
    }
    file.Abort();
    return status;
}

void WriteHeaderAndIndex(CFile& file, const ProjModeIndex& index) {
    char header[64] = {};
    std::memcpy(header, kProjModeLibraryText, sizeof kProjModeLibraryText);
    file.Seek(0, CFile::begin);
    file.Write(header, sizeof header);
    file.Write(&index.count, sizeof index.count);
    // The unused, zeroed slots are written too, so the table takes the same room at any count.
    file.Write(index.entries, sizeof index.entries);
}

// Writes the index and pads a library shorter than its index (a new or cut file) with zeros.
void PadToData(CFile& file, uint32_t length) {
    if (length >= uint32_t(kProjModeDataAt)) return;
    file.Seek(LONG(length), CFile::begin);
    const std::vector<uint8_t> zeros(size_t(kProjModeDataAt) - length, 0);
    file.Write(zeros.data(), UINT(zeros.size()));
}

// Entry s removed from the index, later ones moved down, the freed slot zeroed.
void RemoveEntry(ProjModeIndex& index, int s) {
    // The ranges overlap, hence memmove. With count 5 and s = 1, three entries move from 2..4 to
    // 1..3 and slot 4 is zeroed.
    std::memmove(&index.entries[s], &index.entries[s + 1], size_t(index.count - s - 1) * sizeof(ProjModeEntry));
    --index.count;
    std::memset(&index.entries[index.count], 0, sizeof(ProjModeEntry));
}

void MarkDeleted(CFile& file, const ProjModeEntry& entry) {
    // The mark goes into the entry copy at the head of the block and the caller's entry stays as
    // it is. Reading goes by the table and does not look at the mark.
    ProjModeEntry copy = entry;
    copy.kind |= kProjModeDeleted;
    file.Seek(entry.dataOffset, CFile::begin);
    file.Write(&copy, sizeof copy);
}

// A drawing's points as they are stored: none for other kinds.
int StoredPoints(const CTitleUnit& unit) {
    return IsFreehandKind(unit.m_kind) && unit.m_freehandX && unit.m_freehandY ? unit.m_pointCount : 0;
}

}  // namespace

std::string ProjModeLibraryPath() {
    char path[MAX_PATH];
    std::snprintf(path, sizeof path, "%s\\%s", g_programDir, kProjModeLibraryName);
    return path;
}

int ReadProjModeIndex(const char* path, ProjModeIndex& out) {
    return WithIndex(path, out, [](CFile&, uint64_t) { return int(PMS_READ); });
}

bool CreateProjModeLibrary(const char* path) {
    return WriteFileWhole(path, [](CFile& file) {
        const ProjModeIndex empty;
        WriteHeaderAndIndex(file, empty);
        return true;
    });
}

// The indexes come out in ascending table order, which becomes the order of the records in the
// block and of the units when the mode is placed again.
std::vector<int> ProjModeUnits(int screen) {
    const bool group = g_selectedUnit == kGroupUnitSlot;
    std::vector<int> units;
    for (int i = 0; i < g_unitCount && i < kMaxUnits; ++i) {
        const CTitleUnit* u = g_unitTable[i];
        if (u && u->m_screen == screen && (!group || u->m_grouped != 0)) units.push_back(i);
    }
    return units;
}

bool AddProjMode(const char* path, ProjModeIndex& index, const char* name, int screen,
                 const std::vector<int>& units, int replace) {
    // The indexes in units must name filled slots of g_unitTable, as those from ProjModeUnits do;
    // they are dereferenced unchecked below.
    if (index.count >= kProjModeSlots || screen < 0 || screen >= kMaxScreens) return false;
    // An index past the list, such as the dialog's kNewName, turns into a plain add.
    if (replace >= index.count) replace = -1;
    int64_t points = 0;
    for (int i : units) {
        const int n = StoredPoints(*g_unitTable[i]);
        if (n < 0 || n > kPointBufferSize) return false;  // more than a record can name
        points += n;
    }
    // Two drawings with 10 and 5 points add 15 x 8 = 120 bytes to the base size.
    const int64_t size = ProjModeBaseSize(int64_t(units.size())) + points * 8;
    ProjModeIndex next = index;
    const bool written = RewriteFileWhole(path, [&](CFile& file, uint32_t length) {
        // The block goes behind the old end of the file, or to the start of the data area when the
        // file is shorter than that. Room left by deleted blocks is not reused.
        const int64_t offset = std::max<int64_t>(length, kProjModeDataAt);
        if (offset + size > INT32_MAX) return false;
        PadToData(file, length);
        if (replace >= 0) {
            // Marking has to come first: RemoveEntry shifts the table, and the same index would
            // then name another entry or a zeroed slot.
            MarkDeleted(file, next.entries[replace]);
            RemoveEntry(next, replace);
        }
        // A slot is free here, since the count was below kProjModeSlots on entry and a removal
        // only lowers it.
        ProjModeEntry& e = next.entries[next.count++];
        std::memset(&e, 0, sizeof e);
        CopyTextField(e.name, name, sizeof e.name);
        e.kind = g_screenTable[screen].kind;
        e.unitCount = int32_t(units.size());
        e.dataOffset = int32_t(offset);
        e.dataSize = int32_t(size);

        file.Seek(LONG(offset), CFile::begin);
        file.Write(&e, sizeof e);
        file.Write(&g_screenTable[screen], sizeof(ScreenRecord));
        UnitRecord record;
        for (int i : units) {
            g_unitTable[i]->ToRecord(&record);
            // The record must name exactly the points written below, because ReadProjMode compares
            // the sum of these counts with the size of the block.
            if (IsFreehandKind(record.kind)) record.pointCount = StoredPoints(*g_unitTable[i]);
            file.Write(&record, sizeof record);
        }
        // Points follow after all the records, in the same unit order, with a drawing's x values
        // ahead of its y values. ReadProjMode depends on this layout.
        for (int i : units) {
            const CTitleUnit& u = *g_unitTable[i];
            const int n = StoredPoints(u);
            if (n == 0) continue;
            file.Write(u.m_freehandX, UINT(n * sizeof(int32_t)));
            file.Write(u.m_freehandY, UINT(n * sizeof(int32_t)));
        }
        WriteHeaderAndIndex(file, next);
        return true;
    });
    if (written) index = next;
    return written;
}

bool DeleteProjMode(const char* path, ProjModeIndex& index, int s) {
    if (s < 0 || s >= index.count) return false;
    ProjModeIndex next = index;
    const bool written = RewriteFileWhole(path, [&](CFile& file, uint32_t length) {
        if (length < uint32_t(kProjModeDataAt)) return false;  // nothing to delete from
        MarkDeleted(file, next.entries[s]);
        RemoveEntry(next, s);
        WriteHeaderAndIndex(file, next);
        return true;
    });
    if (written) index = next;
    return written;
}

// Units are handed out only with PMS_READ; after another status out.units is empty, though
// out.entry and out.screen may already be filled.
int ReadProjMode(const char* path, int i, int screen, int maxUnits, ProjMode& out) {
    ProjModeIndex index;
    out.units.clear();
    const int status = WithIndex(path, index, [&](CFile& file, uint64_t) -> int {
        if (i < 0 || i >= index.count) return PMS_DAMAGED;
        const ProjModeEntry& e = index.entries[i];
        out.entry = e;
        if (e.unitCount > maxUnits) return PMS_TOO_MANY;
        // The 80 bytes skipped are the entry copy that opens the block. The unit records and
        // points behind the screen are then read in sequence without another seek.
        if (!ReadAt(file, int64_t(e.dataOffset) + 80, &out.screen, sizeof out.screen) ||
            !ScreenRecordFits(out.screen))
            return PMS_DAMAGED;
        out.units.resize(size_t(e.unitCount));
        int64_t points = 0;
        for (StagedUnit& u : out.units) {
            if (!ReadFileBytes(file, &u.record, sizeof u.record) || !CheckStagedRecord(u.record, screen))
                return PMS_DAMAGED;
            if (IsFreehandKind(u.record.kind)) points += u.record.pointCount;
        }
        // the points stored are exactly those the drawings name, or none at all
        const int64_t stored = (e.dataSize - ProjModeBaseSize(e.unitCount)) / 8;
        // A block 120 bytes over its base size stores 15 points, so drawings naming 10 and 5
        // match. This is settled before the arrays are sized from those counts.
        if (stored != 0 && stored != points) return PMS_DAMAGED;
        for (StagedUnit& u : out.units) {
            if (!IsFreehandKind(u.record.kind)) continue;
            if (stored == 0) {
                u.record.pointCount = 0;  // a block without points: the drawing comes back empty
                continue;
            }
            const int n = u.record.pointCount;
            u.pointsX.resize(size_t(n));
            u.pointsY.resize(size_t(n));
            if (!ReadFileBytes(file, u.pointsX.data(), size_t(n) * 4) ||
                !ReadFileBytes(file, u.pointsY.data(), size_t(n) * 4))
                return PMS_DAMAGED;
            // One coordinate beyond the limit refuses the whole mode, not just its drawing.
            auto moderate = [](int32_t v) { return v >= -kMaxUnitCoordinate && v <= kMaxUnitCoordinate; };
            if (!std::all_of(u.pointsX.begin(), u.pointsX.end(), moderate) ||
                !std::all_of(u.pointsY.begin(), u.pointsY.end(), moderate))
                return PMS_DAMAGED;
        }
        return PMS_READ;
    });
    if (status != PMS_READ) out.units.clear();
    return status;
}

int ApplyProjMode(int i, HWND owner) { return ApplyProjModeFrom(ProjModeLibraryPath().c_str(), i, owner); }

int ApplyProjModeFrom(const char* path, int i, HWND owner) {
    const int screen = g_currentScreen;
    if (screen < 0 || screen >= kMaxScreens) return 0;
    ProjMode mode;
    // The room left in the unit table is the limit, so a mode with more units is refused before
    // any of it is placed.
    const int status = ReadProjMode(path, i, screen, kMaxUnits - g_unitCount, mode);
    if (status != PMS_READ) {
        ReportProjModeProblem(owner, status, path);
        return 0;
    }
    PlaceProjMode(mode, screen);
    return 1;
}

void PlaceProjMode(ProjMode& mode, int screen) {
    if (screen < 0 || screen >= kMaxScreens) return;
    ScreenRecord& target = g_screenTable[screen];
    // The assignment below overwrites the whole record, so the target's own kind and id are saved
    // first and put back: the mode brings its content, not its identity.
    const int32_t kind = target.kind, id = target.screenId;
    target = mode.screen;
    target.kind = kind;
    target.screenId = id;
    const int32_t ownKaraoke = g_currentScreenKind == SK_KARAOKE ? 1 : 0;
    for (StagedUnit& staged : mode.units) {
        if (g_unitCount < 0 || g_unitCount >= kMaxUnits) break;
        // The stored flag is replaced by one derived from the current screen's kind.
        staged.record.karaokeSinger = ownKaraoke;
        const int index = g_unitCount;
        PlaceStagedUnit(staged, index, screen);
        // The slot is filled before the count covers it, and the count is raised before the unit
        // renders.
        g_unitCount = index + 1;
        g_unitTable[index]->Render(3);
    }
    // Placing into screen 4 when the count is 3 raises it to 5; a screen already inside the count
    // changes nothing.
    if (screen + 1 > g_screenCount) g_screenCount = screen + 1;
}

void ReportProjModeProblem(HWND owner, int status, const char* path) {
    char text[512];
    switch (status) {
        // A good status shows no message, so a caller may pass on its result unfiltered.
        case PMS_READ: return;
        case PMS_CANNOT_OPEN: std::snprintf(text, sizeof text, "无法打开模式库 %s。", path); break;
        case PMS_TOO_MANY:
            std::snprintf(text, sizeof text, "这个模式的图元太多, 图元表放不下, 没有加入。");
            break;
        default:
            std::snprintf(text, sizeof text, "模式库 %s 已损坏: 只列出其中完好的模式。", path);
            break;
    }
    ::MessageBoxA(owner, text, kCaption, MB_OK | MB_ICONWARNING);
}

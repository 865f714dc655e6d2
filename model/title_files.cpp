// Title project files and animation title files.
//
// The readers check a whole file before they touch the model: every screen and unit is
// read into staging first, and only a file that fits replaces (or joins) the model. While
// the read units are rendered the process's current directory is the one the file was
// saved from, so that the relative picture and effect names in the units resolve as they
// did there; it is put back before the reader returns, whatever happens.
#include "model/title_files.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/title_model.h"
#include "model/title_unit.h"
#include "model/unit_stream.h"
#include "model/whole_file.h"
#include "platform/afx/afx.h"
#include "platform/win/kernel.h"

namespace {

// Asks twice: the first call, with no buffer, returns the size including the NUL, the second the
// length without it. If the directory grew in between, length is not below needed and the result
// is empty, as it is on failure.
std::string CurrentDirectory() {
    const DWORD needed = GetCurrentDirectoryA(0, nullptr);
    if (needed == 0) return std::string();
    std::string dir(needed, '\0');
    const DWORD length = GetCurrentDirectoryA(needed, dir.data());
    dir.resize(length < needed ? length : 0);
    return dir;
}

// Makes a directory current for its lifetime.
class CurrentDirectoryScope {
public:
    // The old directory is saved before the switch. An empty dir leaves the current directory
    // alone.
    explicit CurrentDirectoryScope(const char* dir) : m_saved(CurrentDirectory()) {
        if (dir[0]) SetCurrentDirectoryA(dir);
    }
    ~CurrentDirectoryScope() {
        if (!m_saved.empty()) SetCurrentDirectoryA(m_saved.c_str());
    }
    CurrentDirectoryScope(const CurrentDirectoryScope&) = delete;
    CurrentDirectoryScope& operator=(const CurrentDirectoryScope&) = delete;

private:
    std::string m_saved;
};

// A directory that does not fit together with a NUL is left out rather than cut: a 256-byte field
// takes up to 255 characters, and a longer path leaves it all zeros.
void WriteCurrentDirectory(char* field, size_t size) {
    std::memset(field, 0, size);
    const std::string dir = CurrentDirectory();
    if (dir.size() < size) std::memcpy(field, dir.data(), dir.size());
}

bool ReadU32(CFile& file, uint32_t& value) { return ReadFileBytes(file, &value, sizeof(value)); }

void WriteU32(CFile& file, uint32_t value) { file.Write(&value, sizeof(value)); }

// A stored name may lack its NUL.
std::string StoredName(const char* field, size_t size) {
    return std::string(field, strnlen(field, size));
}

// Frees the units and empties the table; the slot is cleared as each goes, and kMaxUnits keeps the
// loop off the group unit's slot.
void DestroyUnits() {
    for (int i = 0; i < g_unitCount && i < kMaxUnits; ++i) {
        delete g_unitTable[i];
        g_unitTable[i] = nullptr;
    }
    g_unitCount = 0;
}

bool IsOnScreen(const CTitleUnit* unit, int screen) { return unit && unit->m_screen == screen; }

struct StagedProject {
    int version = 0;
    std::string directory;
    std::vector<ScreenRecord> screens;
    std::vector<StagedUnit> units;
};

int ReadProject(CFile& file, StagedProject& project) {
    // One byte more than is read, so that atoi meets a NUL at the latest at header[256]. The
    // version digits lie behind the compared part of the signature, so files of other versions
    // still match: "ID300" gives 300.
    char header[257] = {};
    if (!ReadFileBytes(file, header, 256) || !TitleSignatureMatches(header)) return SFS_NOT_TITLE;
    project.version = std::atoi(header + kSignatureVersionAt);
    char directory[256];
    if (!ReadFileBytes(file, directory, sizeof(directory))) return SFS_DAMAGED;
    project.directory = StoredName(directory, sizeof(directory));

    uint32_t screens = 0;
    // The count is checked before resize, so a damaged one cannot ask for a huge allocation or
    // overrun g_screenTable later.
    if (!ReadU32(file, screens) || screens > uint32_t(kMaxScreens)) return SFS_DAMAGED;
    project.screens.resize(screens);
    if (!ReadFileBytes(file, project.screens.data(), screens * sizeof(ScreenRecord)))
        return SFS_DAMAGED;
    if (!std::all_of(project.screens.begin(), project.screens.end(), ScreenRecordFits))
        return SFS_DAMAGED;

    uint32_t units = 0;
    if (!ReadU32(file, units) || units > uint32_t(kMaxUnits)) return SFS_DAMAGED;
    // every unit takes at least a record: a count the file cannot hold is refused at once
    const uint64_t left = BytesLeft(file);
    const uint64_t least = project.version >= 300 ? sizeof(UnitRecord) : kOldUnitRecordSize;
    if (uint64_t(units) * least > left) return SFS_DAMAGED;
    project.units.resize(units);
    for (StagedUnit& unit : project.units)
        if (!ReadStagedUnit(file, project.version, -1, unit)) return SFS_DAMAGED;
    return SFS_READ;
}

// Reads one animation title file into staged and leaves the model alone. Order in the file:
// header, a block to skip, screen count, one ScreenRecord, unit count, units.
int ReadScreenFile(CFile& file, int maxUnits, int screen, StagedScreenFile& staged) {
    ScreenFileHeader& header = staged.header;
    std::memset(&header, 0, sizeof(header));
    // a file cut inside its header is a damaged title when the signature and magic are there
    const bool whole = ReadFileBytes(file, &header, sizeof(header));
    if (!IsScreenFileHeader(header)) return SFS_NOT_TITLE;
    if (!whole) return SFS_DAMAGED;

    // Added in 64 bits: two 32-bit sizes could wrap to a small sum, such as 0xFFFFFFFF + 1 to 0,
    // and pass the check.
    const uint64_t skip = uint64_t(header.blockSize) + header.skipExtra;
    if (skip > BytesLeft(file)) return SFS_DAMAGED;
    file.Seek(LONG(skip), CFile::current);
    uint32_t screens = 0, units = 0;
    if (!ReadU32(file, screens) || !ReadFileBytes(file, &staged.screen, sizeof(staged.screen)) ||
        !ReadU32(file, units) || !ScreenRecordFits(staged.screen))
        return SFS_DAMAGED;
    // A negative maxUnits has to be refused first; as uint32_t, -1 would become 4294967295 and let
    // every count through.
    if (maxUnits < 0 || units > uint32_t(maxUnits)) return SFS_DAMAGED;
    const int version = int(header.version);
    const uint64_t left = BytesLeft(file);
    const uint64_t least = version >= 300 ? sizeof(UnitRecord) : kOldUnitRecordSize;
    if (uint64_t(units) * least > left) return SFS_DAMAGED;
    staged.units.resize(units);
    for (StagedUnit& unit : staged.units)
        if (!ReadStagedUnit(file, version, screen, unit)) return SFS_DAMAGED;
    // records that end before the file does were read from the wrong places
    return BytesLeft(file) == 0 ? SFS_READ : SFS_DAMAGED;
}

// Runs a reader over an opened file; a failure of the file layer counts as damage.
template <typename Reader>
int ReadWhole(const char* path, bool denyWrite, Reader read) {
    CFile file;
    if (!file.Open(path, CFile::modeRead | (denyWrite ? CFile::shareDenyWrite : CFile::shareDenyNone) |
                             CFile::typeBinary))
        return SFS_CANNOT_OPEN;
    int status = SFS_DAMAGED;
    try {
        status = read(file);
    } catch (CFileException* e) {
        e->Delete();
        status = SFS_DAMAGED;
    }
    // Abort closes the file without throwing, so closing cannot replace the status already found.
    file.Abort();
    return status;
}

}  // namespace

// At 25 frames a second one frame is 40 ms. The product is taken in 64 bits because frames * 1000
// passes the 32-bit range above 2147483 frames.
int FramesToMs(int frames) { return int32_t(int64_t(frames) * 1000 / 25); }

int GetScreenPlayTime(int screen) { return FramesToMs(CountScreenFrames(screen)); }

// The block is 4 * lines + 2 words, where lines is one more than the highest m_item on the screen:
// items up to 2 make 3 lines, 14 words and 56 bytes. Only the first two words, line count and play
// time, are filled; the rest stay zero. With a null file it only measures, which lets
// SaveScreenFile put the size in the header before the block is written.
int WriteLineTimeBlock(CFile* file, int screen) {
    // Starting at -1 gives a screen without units 0 lines and a block of 8 bytes.
    int highest = -1;
    for (int i = 0; i < g_unitCount; ++i)
        if (IsOnScreen(g_unitTable[i], screen)) highest = std::max(highest, g_unitTable[i]->m_item);
    const int lines = highest + 1;
    const int size = (4 * lines + 2) * 4;
    if (file) {
        std::vector<uint32_t> block(4 * lines + 2, 0);
        block[0] = uint32_t(lines);
        block[1] = uint32_t(GetScreenPlayTime(screen));
        file->Write(block.data(), UINT(size));
    }
    return size;
}

bool SaveProject(const char* path) {
    // what a file cannot carry is refused before anything is written
    ComputeScreenCount();
    if (g_screenCount < 0 || g_screenCount > kMaxScreens || g_unitCount < 0 ||
        g_unitCount > kMaxUnits)
        return false;
    return WriteFileWhole(path, [](CFile& file) {
        ProjectFileHeader header;
        std::memset(&header, 0, sizeof(header));
        std::memcpy(header.signature, kTitleFileSignature, kSignatureLength);
        WriteCurrentDirectory(header.directory, sizeof(header.directory));
        file.Write(&header, sizeof(header));
        WriteU32(file, uint32_t(g_screenCount));
        file.Write(g_screenTable, UINT(g_screenCount * sizeof(ScreenRecord)));
        WriteU32(file, uint32_t(g_unitCount));
        for (int i = 0; i < g_unitCount; ++i)
            if (!WriteUnit(file, i)) return false;
        // The length is known only now, so the writer goes back and fills in the field it left at
        // zero.
        const uint32_t length = file.GetPosition();
        file.Seek(offsetof(ProjectFileHeader, fileLength), CFile::begin);
        WriteU32(file, length);
        return true;
    });
}

int LoadProject(const char* path) { return LoadProjectStatus(path) == SFS_READ ? 1 : 0; }

int LoadProjectStatus(const char* path) {
    StagedProject project;
    const int status = ReadWhole(path, true, [&](CFile& file) { return ReadProject(file, project); });
    if (status != SFS_READ) return status;

    int highest = -1;
    {
        CurrentDirectoryScope scope(project.directory.c_str());
        // From here on the old model is gone, so everything that can reject the file has to come
        // before.
        DestroyUnits();
        // Resets all the slots, not just those the file fills, so that no screen of the old
        // project survives behind the new ones.
        for (ScreenRecord& record : g_screenTable) InitScreenRecord(&record, SK_TITLE);
        g_screenCount = int(project.screens.size());
        std::copy(project.screens.begin(), project.screens.end(), g_screenTable);
        const int count = int(project.units.size());
        for (int i = 0; i < count; ++i) {
            PlaceStagedUnit(project.units[i], i, -1);
            // Counted before Render, so the table and its count already agree while the unit is
            // drawn.
            g_unitCount = i + 1;
            g_unitTable[i]->Render(3);
            highest = std::max(highest, g_unitTable[i]->m_screen);
        }
    }
    // Units may sit past the stored screens: with 2 screens in the file and a unit on screen 4,
    // the count becomes 5.
    if (highest + 1 >= g_screenCount) g_screenCount = highest + 1;
    for (int i = 0; i < g_screenCount; ++i) g_screenTable[i].screenId = 0;
    return SFS_READ;
}

bool SaveScreenFile(const char* path, int screen) {
    if (screen < 0 || screen >= kMaxScreens) return false;
    return WriteFileWhole(path, [screen](CFile& file) {
        const bool lyrics = g_screenTable[screen].kind == SK_LYRICS;
        ScreenFileHeader header;
        std::memset(&header, 0, sizeof(header));
        std::memcpy(header.signature, kTitleFileSignature, kSignatureLength);
        header.magic = kScreenFileMagic;
        header.version = kScreenFileVersion;
        header.playTimeMs = uint32_t(GetScreenPlayTime(screen));
        WriteCurrentDirectory(header.directory, sizeof(header.directory));
        if (lyrics) {
            header.contentCode = kContentLyrics;
            header.blockSize = uint32_t(WriteLineTimeBlock(nullptr, screen));
            // Integer division drops the two leading words: 56 / 16 = 3 lines.
            header.lineCount = header.blockSize / 16;
        } else {
            header.contentCode = kContentOther;
        }
        uint32_t units = 0;
        for (int i = 0; i < g_unitCount; ++i)
            if (IsOnScreen(g_unitTable[i], screen)) ++units;

        file.Write(&header, sizeof(header));
        // Must follow the header directly, since the reader steps over blockSize bytes from there;
        // other kinds leave blockSize 0 and write no block.
        if (lyrics) WriteLineTimeBlock(&file, screen);
        WriteU32(file, 1);
        file.Write(&g_screenTable[screen], sizeof(ScreenRecord));
        WriteU32(file, units);
        for (int i = 0; i < g_unitCount; ++i)
            if (IsOnScreen(g_unitTable[i], screen) && !WriteUnit(file, i)) return false;
        return true;
    });
}

int ReadStagedScreenFile(const char* path, int maxUnits, int screen, bool denyWrite,
                         StagedScreenFile& out) {
    return ReadWhole(path, denyWrite,
                     [&](CFile& file) { return ReadScreenFile(file, maxUnits, screen, out); });
}

bool LoadScreenFile(const char* path, int slot) { return LoadScreenFileStatus(path, slot) == SFS_READ; }

int LoadScreenFileStatus(const char* path, int slot) {
    if (slot < 0 || slot >= kMaxScreens) return SFS_DAMAGED;
    StagedScreenFile staged;
    // The free room is the limit: with 20000 units in the model a file may bring at most 479.
    const int status = ReadStagedScreenFile(path, kMaxUnits - g_unitCount, slot, true, staged);
    if (status != SFS_READ) return status;
    // The stored directory may fill its field, and SetCurrentDirectoryA needs the NUL.
    staged.header.directory[sizeof staged.header.directory - 1] = 0;

    int highest = slot;
    {
        CurrentDirectoryScope scope(staged.header.directory);
        InitScreenRecord(&g_screenTable[slot], SK_TITLE);
        if (slot + 1 >= g_screenCount) g_screenCount = slot + 1;
        g_screenTable[slot] = staged.screen;
        // New units go behind the existing ones; those already on this slot stay.
        const int first = g_unitCount;
        const int count = int(staged.units.size());
        for (int i = 0; i < count; ++i) {
            PlaceStagedUnit(staged.units[i], first + i, slot);
            g_unitCount = first + i + 1;
            g_unitTable[first + i]->Render(3);
            highest = std::max(highest, g_unitTable[first + i]->m_screen);
        }
    }
    g_screenTable[slot].screenId = 0;
    if (highest + 1 >= g_screenCount) g_screenCount = highest + 1;
    return SFS_READ;
}

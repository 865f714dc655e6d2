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

const char kTitleFileSignature[] = "QUASK 4400 For Window NT. Produced By Vantorix.   ID300";
static_assert(sizeof(kTitleFileSignature) == kSignatureLength + 1);

namespace {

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

void WriteCurrentDirectory(char* field, size_t size) {
    std::memset(field, 0, size);
    const std::string dir = CurrentDirectory();
    if (dir.size() < size) std::memcpy(field, dir.data(), dir.size());
}

bool ReadU32(CFile& file, uint32_t& value) { return ReadFileBytes(file, &value, sizeof(value)); }

void WriteU32(CFile& file, uint32_t value) { file.Write(&value, sizeof(value)); }

bool SignatureMatches(const char* text) {
    return std::memcmp(text, kTitleFileSignature, kSignatureCompared) == 0;
}

// A stored name may lack its NUL.
std::string StoredName(const char* field, size_t size) {
    return std::string(field, strnlen(field, size));
}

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

bool ReadProject(CFile& file, StagedProject& project) {
    char header[257] = {};
    if (!ReadFileBytes(file, header, 256) || !SignatureMatches(header)) return false;
    project.version = std::atoi(header + kSignatureVersionAt);
    char directory[256];
    if (!ReadFileBytes(file, directory, sizeof(directory))) return false;
    project.directory = StoredName(directory, sizeof(directory));

    uint32_t screens = 0;
    if (!ReadU32(file, screens) || screens > uint32_t(kMaxScreens)) return false;
    project.screens.resize(screens);
    if (!ReadFileBytes(file, project.screens.data(), screens * sizeof(ScreenRecord))) return false;
    if (!std::all_of(project.screens.begin(), project.screens.end(), ScreenRecordFits))
        return false;

    uint32_t units = 0;
    if (!ReadU32(file, units) || units > uint32_t(kMaxUnits)) return false;
    // every unit takes at least a record: a count the file cannot hold is refused at once
    const uint64_t left = BytesLeft(file);
    const uint64_t least = project.version >= 300 ? sizeof(UnitRecord) : kOldUnitRecordSize;
    if (uint64_t(units) * least > left) return false;
    project.units.resize(units);
    for (StagedUnit& unit : project.units)
        if (!ReadStagedUnit(file, project.version, -1, unit)) return false;
    return true;
}

struct StagedScreenFile {
    int version = 0;
    std::string directory;
    ScreenRecord screen;
    std::vector<StagedUnit> units;
};

bool ReadScreenFile(CFile& file, int slot, StagedScreenFile& staged) {
    ScreenFileHeader header;
    if (!ReadFileBytes(file, &header, sizeof(header))) return false;
    if (header.magic != kScreenFileMagic || !SignatureMatches(header.signature)) return false;
    staged.version = int(header.version);
    staged.directory = StoredName(header.directory, sizeof(header.directory));

    const uint64_t skip = uint64_t(header.blockSize) + header.skipExtra;
    if (skip > BytesLeft(file)) return false;
    file.Seek(LONG(skip), CFile::current);
    uint32_t screens = 0, units = 0;
    if (!ReadU32(file, screens) || !ReadFileBytes(file, &staged.screen, sizeof(staged.screen)) ||
        !ReadU32(file, units) || !ScreenRecordFits(staged.screen))
        return false;
    if (units > uint32_t(kMaxUnits - g_unitCount)) return false;
    const uint64_t left = BytesLeft(file);
    const uint64_t least = staged.version >= 300 ? sizeof(UnitRecord) : kOldUnitRecordSize;
    if (uint64_t(units) * least > left) return false;
    staged.units.resize(units);
    for (StagedUnit& unit : staged.units)
        if (!ReadStagedUnit(file, staged.version, slot, unit)) return false;
    return true;
}

// Runs a reader over an opened file; a failure of the file layer counts as a refusal.
template <typename Reader>
bool ReadWhole(const char* path, Reader read) {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return false;
    bool ok = false;
    try {
        ok = read(file);
    } catch (CFileException* e) {
        e->Delete();
        ok = false;
    }
    file.Abort();
    return ok;
}

}  // namespace

int FramesToMs(int frames) { return int32_t(int64_t(frames) * 1000 / 25); }

int GetScreenPlayTime(int screen) { return FramesToMs(CountScreenFrames(screen)); }

int WriteLineTimeBlock(CFile* file, int screen) {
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
        const uint32_t length = file.GetPosition();
        file.Seek(offsetof(ProjectFileHeader, fileLength), CFile::begin);
        WriteU32(file, length);
        return true;
    });
}

int LoadProject(const char* path) {
    StagedProject project;
    if (!ReadWhole(path, [&](CFile& file) { return ReadProject(file, project); })) return 0;

    int highest = -1;
    {
        CurrentDirectoryScope scope(project.directory.c_str());
        DestroyUnits();
        for (ScreenRecord& record : g_screenTable) InitScreenRecord(&record, SK_TITLE);
        g_screenCount = int(project.screens.size());
        std::copy(project.screens.begin(), project.screens.end(), g_screenTable);
        const int count = int(project.units.size());
        for (int i = 0; i < count; ++i) {
            PlaceStagedUnit(project.units[i], i, -1);
            g_unitCount = i + 1;
            g_unitTable[i]->Render(3);
            highest = std::max(highest, g_unitTable[i]->m_screen);
        }
    }
    if (highest + 1 >= g_screenCount) g_screenCount = highest + 1;
    for (int i = 0; i < g_screenCount; ++i) g_screenTable[i].screenId = 0;
    return 1;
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
            header.lineCount = header.blockSize / 16;
        } else {
            header.contentCode = kContentOther;
        }
        uint32_t units = 0;
        for (int i = 0; i < g_unitCount; ++i)
            if (IsOnScreen(g_unitTable[i], screen)) ++units;

        file.Write(&header, sizeof(header));
        if (lyrics) WriteLineTimeBlock(&file, screen);
        WriteU32(file, 1);
        file.Write(&g_screenTable[screen], sizeof(ScreenRecord));
        WriteU32(file, units);
        for (int i = 0; i < g_unitCount; ++i)
            if (IsOnScreen(g_unitTable[i], screen) && !WriteUnit(file, i)) return false;
        return true;
    });
}

bool LoadScreenFile(const char* path, int slot) {
    if (slot < 0 || slot >= kMaxScreens) return false;
    StagedScreenFile staged;
    if (!ReadWhole(path, [&](CFile& file) { return ReadScreenFile(file, slot, staged); }))
        return false;

    int highest = slot;
    {
        CurrentDirectoryScope scope(staged.directory.c_str());
        InitScreenRecord(&g_screenTable[slot], SK_TITLE);
        if (slot + 1 >= g_screenCount) g_screenCount = slot + 1;
        g_screenTable[slot] = staged.screen;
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
    return true;
}

// The screen renderer's own reader of animation title files: the header, one screen record
// and its units in stream form. Each unit is read and checked by the title model's stream
// reader (older records converted, the points and handwriting arrays that follow a record),
// but made here, owned by the renderer, without touching the model's unit table.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "model/title_files.h"
#include "model/title_unit.h"
#include "model/unit_stream.h"
#include "platform/afx/afx.h"
#include "platform/win/kernel.h"
#include "render/screen_renderer.h"

namespace {

// Makes the folder a title was saved from current while its units are read, so that their
// relative picture and effect names resolve there; the previous one comes back at the end.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const char* folder) {
        DWORD n = GetCurrentDirectoryA(sizeof m_saved, m_saved);
        m_restore = n > 0 && n < sizeof m_saved && *folder && SetCurrentDirectoryA(folder);
    }
    ~CurrentDirectory() {
        if (m_restore)
            SetCurrentDirectoryA(m_saved);
    }
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
    char m_saved[MAX_PATH] = {};
    bool m_restore = false;
};

bool IsFreehand(int kind) {
    return kind >= UK_FREEHAND_FIRST && kind <= UK_FREEHAND_LAST;
}

bool ReadExact(CFile& file, void* buffer, uint64_t size) {
    return size <= BytesLeft(file) && file.Read(buffer, UINT(size)) == size;
}

// The unit of a staged record, as the file's screen plays it.
CTitleUnit* MakeUnit(StagedUnit& staged, int screenKind) {
    UnitRecord& r = staged.record;
    if (screenKind != SK_KARAOKE)
        r.karaokeSinger = 0;
    CTitleUnit* unit = new CTitleUnit(nullptr, nullptr, 0, 0, 2, 2);
    if (IsFreehand(r.kind)) {
        std::copy(staged.pointsX.begin(), staged.pointsX.end(), g_pointBufferX);
        std::copy(staged.pointsY.begin(), staged.pointsY.end(), g_pointBufferY);
    }
    unit->FromRecord(&r, URM_ALL);
    if (!staged.hand[0].empty())
        for (int k = 0; k < 3; ++k) {
            unit->m_handPoints[k] = new int32_t[staged.hand[k].size()];
            std::copy(staged.hand[k].begin(), staged.hand[k].end(), unit->m_handPoints[k]);
        }
    return unit;
}

}  // namespace

int CScreenRenderer::ReadScreenFile(const char* fileName) {
    CFile file;
    if (!file.Open(fileName, CFile::modeRead | CFile::shareDenyNone))
        return SFS_CANNOT_OPEN;
    // every record is read and checked before any unit is made or rendered: a file that does
    // not hold whole, fitting records is refused without work spent on it
    std::vector<StagedUnit> staged;
    ScreenFileHeader header;
    try {
        const uint64_t length = file.GetLength();
        if (!ReadExact(file, &header, sizeof header)) {
            uint32_t magic = 0;
            const bool magicRead = length >= offsetof(ScreenFileHeader, magic) + sizeof magic;
            if (magicRead) {
                file.Seek(offsetof(ScreenFileHeader, magic), CFile::begin);
                file.Read(&magic, sizeof magic);
            }
            return magicRead && magic == kScreenFileMagic ? SFS_DAMAGED : SFS_NOT_TITLE;
        }
        if (header.magic != kScreenFileMagic)
            return SFS_NOT_TITLE;
        // the line-time block and the screen count before the record are skipped
        uint64_t skip = uint64_t(header.blockSize) + header.skipExtra + sizeof(uint32_t);
        if (skip > BytesLeft(file))
            return SFS_DAMAGED;
        file.Seek(LONG(skip), CFile::current);
        int32_t count = 0;
        if (!ReadExact(file, &m_record, sizeof m_record) || !ReadExact(file, &count, sizeof count) ||
            count < 0 || count > kMaxUnits || !ScreenRecordFits(m_record))
            return SFS_DAMAGED;
        const uint64_t least = header.version >= 300 ? sizeof(UnitRecord) : kOldUnitRecordSize;
        if (uint64_t(count) * least > BytesLeft(file))
            return SFS_DAMAGED;
        staged.resize(size_t(count));
        for (StagedUnit& unit : staged)
            if (!ReadStagedUnit(file, int(header.version), -1, unit))
                return SFS_DAMAGED;
    } catch (CFileException* e) {
        e->Delete();
        return SFS_DAMAGED;
    }
    file.Abort();

    header.directory[sizeof header.directory - 1] = 0;
    CurrentDirectory folder(header.directory);
    for (StagedUnit& unit : staged) {
        m_units[m_unitCount++] = MakeUnit(unit, m_record.kind);
        m_units[m_unitCount - 1]->Render(3);
    }
    m_record.screenId = 0;
    return SFS_READ;
}

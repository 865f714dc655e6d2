// The screen renderer made from an animation title file: the file is read and checked by the
// title model's reader (the same checks as every reader of a title), and its units are made
// here, owned by the renderer, without touching the model's unit table.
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
    // every record is read and checked before any unit is made or rendered: a file that does
    // not hold whole, fitting records is refused without work spent on it
    StagedScreenFile file;
    const int status = ReadStagedScreenFile(fileName, kMaxUnits, -1, false, file);
    if (status != SFS_READ)
        return status;
    m_record = file.screen;
    std::vector<StagedUnit>& staged = file.units;
    ScreenFileHeader& header = file.header;
    header.directory[sizeof header.directory - 1] = 0;
    CurrentDirectory folder(header.directory);
    for (StagedUnit& unit : staged) {
        m_units[m_unitCount++] = MakeUnit(unit, m_record.kind);
        m_units[m_unitCount - 1]->Render(3);
    }
    m_record.screenId = 0;
    return SFS_READ;
}

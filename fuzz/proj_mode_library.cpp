// Project-mode libraries from outside: the index read, and every listed mode read and its
// units added to a screen of a title that holds one unit (at most 16 of them, so that each
// input renders quickly).
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz/title_file_sandbox.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/proj_mode_library.h"
#include "tests/common/model_reset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TitleFileSandbox sandbox("msproj.lib");
    const char* path = sandbox.Write(data, size);
    for (ScreenRecord& record : g_screenTable) InitScreenRecord(&record, SK_TITLE);
    g_screenCount = 2;
    g_currentScreen = 1;
    g_unitTable[0] = new CTitleUnit(nullptr, 100, 100, 20, 0);
    g_unitCount = 1;
    ProjModeIndex index;
    ReadProjModeIndex(path, index);
    for (int i = 0; i < std::min(index.count, 4); ++i) {
        ProjMode mode;
        ReadProjMode(path, i, -1, 16, mode);
    }
    if (index.count > 0 && g_unitCount + 16 <= kMaxUnits) {
        ProjMode mode;
        if (ReadProjMode(path, 0, 1, 16, mode) == PMS_READ) ApplyProjModeFrom(path, 0, nullptr);
    }
    cgtest::ResetTitleModel();
    return 0;
}

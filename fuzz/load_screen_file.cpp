// Animation title files from outside, loaded into a slot of a title that holds one unit.
#include <cstddef>
#include <cstdint>

#include "fuzz/title_file_sandbox.h"
#include "model/title_files.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "tests/common/model_reset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TitleFileSandbox sandbox("input.acg");
    for (ScreenRecord& record : g_screenTable) InitScreenRecord(&record, SK_TITLE);
    g_screenCount = 2;
    g_unitTable[0] = new CTitleUnit(nullptr, 100, 100, 20, 0);
    g_unitCount = 1;
    LoadScreenFile(sandbox.Write(data, size), 1);
    cgtest::ResetTitleModel();
    return 0;
}

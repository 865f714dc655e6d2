// Title project files from outside: any input is read or refused, never crashes.
#include <cstddef>
#include <cstdint>

#include "fuzz/title_file_sandbox.h"
#include "model/title_files.h"
#include "tests/common/model_reset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TitleFileSandbox sandbox("input.lst");
    LoadProject(sandbox.Write(data, size));
    cgtest::ResetTitleModel();
    return 0;
}

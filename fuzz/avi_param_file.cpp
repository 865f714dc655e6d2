// The compressor choice's parameter file "aviparam.avi" from outside: its streams taken and
// copied as the choice takes them, then a choice over it that the (headless) dialog cancels.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "fuzz/title_file_sandbox.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "playout/avi_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TitleFileSandbox sandbox("aviparam.avi");
    const char* name = sandbox.Write(data, size);
    std::string folder(name);
    folder.resize(folder.rfind('\\'));
    std::snprintf(g_programDir, sizeof g_programDir, "%s", folder.c_str());
    g_frameWidth = 64;
    g_frameHeight = 48;
    VTavi avi;
    avi.ChooseCompressor(0);
    return 0;
}

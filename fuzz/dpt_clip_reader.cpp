// DPT clips as the host side reads them: any input is read whole or refused, never crashes.
#include <cstddef>
#include <cstdint>

#include "fuzz/title_file_sandbox.h"
#include "platform/dpt/dpt_clip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TitleFileSandbox sandbox("Kmx_Crawl0000.dpt");
    DptClip clip;
    ReadDptClip(sandbox.Write(data, size), &clip);
    return 0;
}

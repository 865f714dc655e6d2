// DPS and RVD video files as the tests read them back: any input is read whole or refused.
#include <cstddef>
#include <cstdint>

#include "fuzz/title_file_sandbox.h"
#include "playout/output_sink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TitleFileSandbox sandbox("clip.dps");
    DpsVideo video;
    ReadDpsVideo(sandbox.Write(data, size), &video);
    return 0;
}

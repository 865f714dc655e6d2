// Pack files from the working folder: any input is read and shown on the canvas, or refused,
// never crashes. The frame is made small so that small inputs cover whole frames.
#include <cstddef>
#include <cstdint>

#include "fuzz/title_file_sandbox.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "playout/pack_file.h"
#include "playout/play_engine.h"
#include "render/frame_canvas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TitleFileSandbox sandbox("packfile000.pak");
    static CFrameCanvas canvas(16, 8, nullptr, nullptr);
    g_frameWidth = 16;
    g_frameHeight = 8;
    g_frameCanvas = &canvas;
    sandbox.Write(data, size);
    CPlayEngine().PreviewPackFile(0);
    PackFile frames;
    ReadPackFile("packfile000.pak", 16 * 8, frames);
    g_frameCanvas = nullptr;
    return 0;
}

// Animation title files from outside, read by the screen renderer as the importer opens
// them, then a frame of each phase rendered.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/title_file_sandbox.h"
#include "render/screen_renderer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TitleFileSandbox sandbox("input.acg");
    static std::vector<uint32_t> frame(720 * 576);
    CScreenRenderer renderer(sandbox.Write(data, size), 720, 576);
    int frames = renderer.GetFrameCount();
    for (int n : {0, frames / 2, frames - 1})
        renderer.RenderFrame(n, frame.data(), 0, 0);
    renderer.RenderFrame(1, frame.data(), 1, 0);
    return 0;
}

// Light-effect files (.FLT) as the unit wipe reads them: any input makes a wipe that plays it
// or an inert one, for a horizontal and a vertical light, on a surface and on the canvas.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "effects/unit_wipe.h"
#include "fuzz/title_file_sandbox.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "render/frame_canvas.h"
#include "render/raster_surface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TitleFileSandbox sandbox("light.FLT");
    static CTitleUnit* table[kUnitSlots] = {};
    static CFrameCanvas canvas(64, 48, nullptr, nullptr);
    const char* name = sandbox.Write(data, size);
    if (!table[0]) {
        CTitleUnit* u = new CTitleUnit(nullptr, RECT{2, 3, 22, 15});
        u->m_pieceCount = 1;
        u->m_pieceImage[0] = new uint32_t[20 * 12];
        std::fill_n(u->m_pieceImage[0], 20 * 12, 0xFFFFFFFFu);
        u->m_pieceWidth[0] = 20;
        u->m_pieceHeight[0] = 12;
        u->m_playMode = PM_LIGHTNING_RIGHTWARD;
        u->m_effectLength = 8;
        table[0] = u;
    }
    std::vector<uint32_t> pixels(64 * 48);
    CRasterSurface surface(pixels.data(), 64, 48, 0);
    g_frameCanvas = &canvas;
    for (char digit : {'0', '5'}) {
        std::snprintf(table[0]->m_effectFile, sizeof table[0]->m_effectFile, "%c%s", digit, name);
        CUnitWipe wipe(0, nullptr, table);
        for (int frame : {0, 3, 7, 30}) wipe.DrawFrame(frame, &surface);
        wipe.DrawFrameOnCanvas(4);
    }
    g_frameCanvas = nullptr;
    return 0;
}

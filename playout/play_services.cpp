// Small services of the play engine: drawing images into a device context, the hidden card
// page and the cue times of lyric units.
#include <algorithm>
#include <cstring>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/afx/dc.h"
#include "platform/win/gdi.h"
#include "playout/card_wrap.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "playout/unit_players.h"
#include "render/play_clock.h"

// Draws unscaled and returns what StretchDIBits returns, or 0 without drawing for null or empty
// input. At 32 bits a row needs no padding, so pixels must hold width * height packed values.
int CPlayEngine::DrawImageToDC(CDC* dc, int x, int y, int width, int height, const uint32_t* pixels) {
    if (!dc || !pixels || width < 1 || height < 1) return 0;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return StretchDIBits(dc->GetSafeHdc(), x, y, width, height, 0, 0, width, height, pixels, &info,
                         DIB_RGB_COLORS, SRCCOPY);
}

// The image goes to the title window a frame's height at a time, without a pause between
// the strips.
void CPlayEngine::ShowImageStrips(uint32_t* pixels, int width, int height, int) {
    // Without an image the current screen is rendered, and the width and height passed in are
    // replaced by the rendered size.
    if (!pixels) {
        int x = 0, y = 0;
        pixels = RenderScreenImage(g_currentScreen, 0, 1, &x, &y, &width, &height, 0);
    }
    if (!pixels || !g_titleDC || width < 1 || height < 1 || g_frameHeight < 1) return;
    CDC dc;
    dc.m_hDC = g_titleDC;
    for (int top = 0; top < height; top += g_frameHeight) {
        // The last strip may be shorter: 1000 rows with a 480 frame go out as 480, 480 and 40,
        // each drawn from the window's top.
        const int rows = std::min(g_frameHeight, height - top);
        DrawImageToDC(&dc, 0, 0, width, rows, pixels + size_t(top) * width);
    }
    // The DC is only borrowed; clearing the handle keeps the CDC destructor from deleting the
    // title window's DC.
    dc.m_hDC = nullptr;
}

// Card memory holds two pages one after the other, and the origin's row tells which is on show.
// The other is blanked when nothing is on air, or else made a copy of the shown one.
void CPlayEngine::PrepareHiddenPage() {
    if (!g_card || !g_card->Ready() || !g_card->GetMemAddress()) return;
    int x = 0, y = 0;
    g_card->GetOrigin(&x, &y);
    if (x != 0) return;
    // Counted in pixels, not bytes, which is why the copy below multiplies by 4: 720 * 480 is
    // 345600 pixels.
    const size_t page = size_t(g_cardStride) * g_frameHeight;
    uint32_t* memory = static_cast<uint32_t*>(g_card->GetMemAddress());
    uint32_t* shown = y == 0 ? memory : memory + page;
    uint32_t* hidden = y == 0 ? memory + page : memory;
    if (g_outputCleared)
        std::fill(hidden, hidden + page, 0u);
    else
        std::memcpy(hidden, shown, page * 4);
    // Set only once the page is filled; the early returns leave the flag as it was.
    g_hiddenPageReady = 1;
}

void CPlayEngine::ResetAllCueTimes() {
    for (int i = 0, n = std::clamp(g_unitCount, 0, kUnitSlots); i < n; ++i)
        if (g_unitTable[i]) ResetUnitCueTimes(g_unitTable[i]);
}

void CPlayEngine::RecordAllCueTimes(int group, SYSTEMTIME start) {
    // Read once before the loop so that all units get the same time, however long the loop takes.
    const int time = ElapsedCentiseconds(start);
    for (int i = 0, n = std::clamp(g_unitCount, 0, kUnitSlots); i < n; ++i)
        if (g_unitTable[i]) RecordUnitCueTime(g_unitTable[i], group, time);
}

// Title, animation and sports screens take their background fill layer; the lyrics screens
// have none; crawl and roll screens keep theirs to their bands, drawn by their own play-out,
// so the picture under them is empty here.
#include "playout/screen_background.h"

#include <algorithm>

#include "model/title_model.h"
#include "render/fill_background.h"
#include "render/frame_canvas.h"
#include "model/shell_services.h"

void RenderScreenBackground(int w, int h, uint32_t* buffer, int screen, int overTexture) {
    if (!buffer || w < 1 || h < 1) return;
    const size_t pixels = size_t(w) * h;
    const int kind = screen >= 0 && screen < kMaxScreens ? g_screenTable[screen].kind : -1;
    if (kind == SK_TITLE || kind == SK_ANIMATION || kind == SK_SPORTS)
        FillScreenBackground(g_screenTable[screen].background, w, h, buffer);
    else
        std::fill(buffer, buffer + pixels, 0u);
    if (overTexture && g_frameCanvas) g_frameCanvas->UnderlayTexture(w, h, buffer);
}

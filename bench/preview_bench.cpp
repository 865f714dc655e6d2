// The canvas previews: one step of a grey-mask wipe-in over the whole frame, blended and
// presented to the preview window; and the export image of a title screen of three text
// units (edge, shadow, blur) as the DPT export asks for it, flipped.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/gdi.h"
#include "platform/win/paths.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "playout/preview_window.h"
#include "render/glyph_effects.h"

namespace {

// BuildTextTitle calls this first, so units left in the table by an earlier benchmark are freed
// before the new ones go in.
void ClearUnits() {
    for (int i = 0; i < g_unitCount; ++i) {
        delete g_unitTable[i];
        g_unitTable[i] = nullptr;
    }
    g_unitCount = 0;
}

void BuildTextTitle() {
    ClearUnits();
    const char* const texts[] = {"新闻联播今日要闻国际国内财经体育", "北京上海广州深圳天津重庆南京",
                                 "字幕机广播电视节目制作播出系统"};
    for (int i = 0; i < 3; ++i) {
        // Tops at 120, 250 and 380, each unit 44 rows high, so the three rectangles do not
        // overlap.
        const int top = 120 + i * 130;
        CTitleUnit* u = new CTitleUnit(nullptr, nullptr, 20, top, 700, top + 44);
        std::snprintf(u->m_text, sizeof u->m_text, "%s", texts[i]);
        u->m_edgeWidth = 2;
        u->m_shadowX = u->m_shadowY = 4;
        u->m_blurAmount = 5;
        u->m_effectFlags = CEffectFlags::kFace | CEffectFlags::kEdge | CEffectFlags::kShadow | CEffectFlags::kBlur;
        u->m_screen = 0;
        u->m_horizontal = 1;
        // Layout and rendering come last, once text, edge, shadow and blur are set.
        u->Relayout();
        u->Render(3);
        g_unitTable[g_unitCount++] = u;
    }
}

// Writes an uncompressed 24-bit TGA whose grey equals the column, 0 at one side to 255 at the
// other, the same in each of the 64 rows. The stream closes on return, so the file is complete
// before the engine is asked to use it.
std::string WriteRampMask() {
    const std::string path = "/tmp/zolcg_bench_ramp.tga";
    std::ofstream out(path, std::ios::binary);
    const int w = 256, h = 64;
    uint8_t header[18] = {0, 0, 2};
    // Sizes are stored low byte first: a width of 256 gives 0 and 1. The height's high byte stays
    // 0, which holds only for h below 256.
    header[12] = uint8_t(w), header[13] = uint8_t(w >> 8), header[14] = uint8_t(h), header[16] = 24;
    out.write(reinterpret_cast<char*>(header), 18);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const char g = char(x);
            const char px[3] = {g, g, g};
            out.write(px, 3);
        }
    return WindowsNameForPath(path);
}

void BM_PreviewGreyMaskStep(benchmark::State& state) {
    HDC dc = CreateCompatibleDC(nullptr);
    g_glyphDC = dc;
    BuildTextTitle();
    CPreviewWindow window;
    if (!window.Create("preview")) {
        state.SkipWithError("no preview window");
        return;
    }
    ScreenRecord& s = g_screenTable[0];
    InitScreenRecord(&s, SK_TITLE);
    s.kind = SK_TITLE;
    s.wipeInKind = SW_CUT;
    s.wipeInLength = 25;
    std::snprintf(s.wipeInMask, sizeof s.wipeInMask, "%s", WriteRampMask().c_str());
    g_playRectX = g_playRectY = 0;
    g_playRectWidth = 720;
    g_playRectHeight = 576;
    CPlayEngine engine;
    engine.AllocBlendImages(0);
    // Step 0 runs ahead of the timed loop, so its work is not measured and the mask can be checked
    // before timing starts.
    engine.BlendStep(0, 0);
    // No return here: after SkipWithError the loop body does not run, and the cleanup below still
    // does.
    if (!g_blendMask) state.SkipWithError("the mask did not load");
    int n = 0;
    for (auto _ : state) {
        // Cycles through steps 1 to 22, inside the wipe length of 25: n = 21 gives step 22, n = 22
        // gives step 1 again.
        engine.BlendStep(0, 1 + n % 22);
        benchmark::DoNotOptimize(g_blendWork);
        ++n;
    }
    state.counters["levels"] = g_blendLevelCount;
    engine.FreeBlendImages();
    window.Destroy();
    ClearUnits();
    g_glyphDC = nullptr;
    DeleteDC(dc);
}
BENCHMARK(BM_PreviewGreyMaskStep)->Unit(benchmark::kMillisecond);

void BM_RenderScreenImageTitle(benchmark::State& state) {
    HDC dc = CreateCompatibleDC(nullptr);
    g_glyphDC = dc;
    BuildTextTitle();
    ScreenRecord& s = g_screenTable[0];
    InitScreenRecord(&s, SK_TITLE);
    s.kind = SK_TITLE;
    CPlayEngine engine;
    int x, y, w, h;
    int64_t lit = 0;
    for (auto _ : state) {
        uint32_t* image = engine.RenderScreenImage(0, 0, 1, &x, &y, &w, &h, 0);
        benchmark::DoNotOptimize(image);
        if (!image) {
            state.SkipWithError("no image");
            break;
        }
        // Samples every 97th pixel, 4,276 of 414,720; 97 shares no factor with the width 720, so
        // the samples spread over the columns. The reset makes the counter tell of the last image
        // only.
        lit = 0;
        for (int i = 0; i < 720 * 576; i += 97) lit += image[i] != 0;
    }
    state.counters["lit_samples"] = double(lit);
    engine.FreeScreenImage();
    ClearUnits();
    g_glyphDC = nullptr;
    DeleteDC(dc);
}
BENCHMARK(BM_RenderScreenImageTitle)->Unit(benchmark::kMillisecond);

}  // namespace

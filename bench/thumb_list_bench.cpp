// The play-out control's film strip: the thumbnails of 100 title screens, each with a line of
// text (edge and shadow), rendered and shrunk into rows of 47 pixels, as the dialog opens.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/gdi.h"
#include "playout/screen_thumb_list.h"
#include "render/glyph_effects.h"

namespace {

void BuildScreens(int screens) {
    for (int i = 0; i < g_unitCount; ++i) {
        delete g_unitTable[i];
        g_unitTable[i] = nullptr;
    }
    g_unitCount = 0;
    for (int s = 0; s < screens; ++s) {
        g_screenTable[s] = ScreenRecord{};
        g_screenTable[s].kind = SK_TITLE;
        CTitleUnit* u = new CTitleUnit(nullptr, nullptr, 40, 200, 680, 260);
        std::snprintf(u->m_text, sizeof u->m_text, "第%d屏 新闻联播今日要闻", s + 1);
        u->m_edgeWidth = 2;
        u->m_shadowX = u->m_shadowY = 3;
        u->m_effectFlags = CEffectFlags::kFace | CEffectFlags::kEdge | CEffectFlags::kShadow;
        u->m_screen = s;
        u->m_horizontal = 1;
        u->Relayout();
        u->Render(3);
        g_unitTable[g_unitCount++] = u;
    }
    g_screenCount = screens;
}

void BM_BuildThumbnails100(benchmark::State& state) {
    if (!g_glyphDC) g_glyphDC = CreateCompatibleDC(nullptr);
    BuildScreens(100);
    CScreenThumbList strip;
    for (auto _ : state) benchmark::DoNotOptimize(strip.BuildThumbnails(176, 47, 100, nullptr));
    state.SetLabel("100 screens, 176 x 47 rows");
}
BENCHMARK(BM_BuildThumbnails100)->Unit(benchmark::kMillisecond);

}  // namespace

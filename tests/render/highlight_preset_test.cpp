// A unit blinking with a highlight preset: on the highlighted frames it is drawn with the
// preset's coloured edge and glow, and its own style comes back afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/model_reset.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "render/raster_surface.h"
#include "render/render_surfaces.h"

namespace {

TEST(HighlightPreset, BlinkingFramesDrawThePresetAndRestoreTheStyle) {
    cgtest::ResetTitleModel();
    auto u = std::make_unique<CTitleUnit>(nullptr, nullptr, 100, 100, 300, 160);
    std::snprintf(u->m_text, sizeof u->m_text, "%s", "H");
    u->m_charWidth = 20;
    u->m_charHeight = 40;
    u->m_originX = 100;
    u->m_originY = 100;
    u->m_fill[0].fillKind = 0;
    u->m_fill[0].colour = 0xFFFFFFFFu;
    u->Relayout();
    u->Render(3);
    ASSERT_GT(u->m_pieceCount, 0);
    const uint32_t flags = u->m_effectFlags;
    const int edge = u->m_edgeWidth;

    // every piece at rest, blinking with preset 101 (red)
    const int F = 20;
    u->m_effectLength = F;
    u->m_anim.pieceCount = u->m_pieceCount;
    u->m_anim.framesPerPiece = F;
    u->m_anim.trackMode = 101;
    u->m_frameTable = new KeyFrameRecord[size_t(u->m_pieceCount) * F];
    for (int p = 0; p < u->m_pieceCount; ++p) {
        u->m_pieceStartFrame[p] = 0;
        KeyFrameRecord rest;
        u->InitKeyFrame(&rest);
        rest.x = int16_t(100 + u->m_pieceX[p] + u->m_pieceWidth[p] / 2);
        rest.y = int16_t(100 + u->m_pieceY[p] + u->m_pieceHeight[p] / 2);
        std::fill_n(u->m_frameTable + size_t(p) * F, F, rest);
    }
    std::vector<uint32_t> pixels(720 * 576);
    CRasterSurface surface(pixels.data(), 720, 576, 0);
    g_renderSurface[0] = &surface;
    auto reddish = [&](int frame) {
        std::fill(pixels.begin(), pixels.end(), 0u);
        u->DrawFrameToSurface(frame, 0);
        int n = 0;
        for (uint32_t p : pixels)
            n += (p >> 24) > 0 && ((p >> 16) & 0xFF) > 150 && ((p >> 8) & 0xFF) < 60;
        return n;
    };
    EXPECT_EQ(reddish(2), 0);   // plain
    EXPECT_GT(reddish(7), 20);  // highlighted
    EXPECT_EQ(u->m_effectFlags, flags);
    EXPECT_EQ(u->m_edgeWidth, edge);
    EXPECT_EQ(reddish(12), 0);  // plain again

    // a code that names no preset (105) hides the unit on those frames
    u->m_anim.trackMode = 105;
    std::fill(pixels.begin(), pixels.end(), 0u);
    u->DrawFrameToSurface(7, 0);
    int shown = 0;
    for (uint32_t p : pixels) shown += p != 0;
    EXPECT_EQ(shown, 0);
    g_renderSurface[0] = nullptr;
    u->EndAnimation();
    u.reset();
    cgtest::ResetTitleModel();
}

}  // namespace

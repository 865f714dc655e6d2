// Roll and crawl screens. A roll moves all its units up through the roll window over the
// background colour, from just below the frame until its last row reaches the stop row
// (where it holds) or, with stop row 0, out at the top. A crawl moves its units across the
// frame on a band of background colour: item 0's left edge enters at the frame's right edge
// and leaves 50 pixels past the left edge; a right crawl runs the same positions backwards.
// Every frame is computed from its number alone, so frames can be asked for in any order.
#include <algorithm>
#include <climits>
#include <cstring>

#include "model/title_unit.h"
#include "render/raster_surface.h"
#include "render/screen_renderer.h"

namespace {

int Step(const int32_t* steps, int speed) {
    return speed >= 0 && speed <= 3 ? steps[speed] : 2;
}

// Every rendered piece of the unit at its place moved by (dx, dy).
void DrawUnitAt(CTitleUnit* u, CRasterSurface* surface, int64_t dx, int64_t dy) {
    for (int p = 0; p < u->m_pieceCount && p < kUnitMaxPieces; ++p) {
        const uint32_t* image = u->m_pieceImage[p];
        if (!image)
            continue;
        const int64_t x = int64_t(u->m_rect.left) + u->m_pieceX[p] + dx;
        const int64_t y = int64_t(u->m_rect.top) + u->m_pieceY[p] + dy;
        const int w = u->m_pieceWidth[p], h = u->m_pieceHeight[p];
        // pieces wholly outside the surface are left alone (and their places kept in range)
        if (x + w <= 0 || y + h <= 0 || x >= surface->m_width || y >= surface->m_height)
            continue;
        if (u->m_throughLayer)
            surface->AlphaBlitOnTexture(image, int(x), int(y), w, h, 255, nullptr, 0);
        else
            surface->AlphaBlit(int(x), int(y), w, h, image, 255);
    }
}

}  // namespace

// ---- roll ----

int CScreenRenderer::RollStep() const {
    return Step(m_rollSteps, m_record.wipeOutLength);
}

// Frames until the roll comes to rest (or has left the frame); 0 without units.
int CScreenRenderer::RollCount() const {
    int64_t bottom = -9999;
    bool any = false;
    for (int i = 0; i < m_unitCount; ++i) {
        if (m_units[i]->GetOverlayKind() != 0)
            continue;
        bottom = std::max<int64_t>(bottom, m_units[i]->m_rect.bottom);
        any = true;
    }
    if (!any)
        return 0;
    const int64_t count = (int64_t(m_height) + bottom + 1 - m_record.stopRow) / RollStep();
    return int(std::clamp<int64_t>(count, 0, INT32_MAX));
}

int CScreenRenderer::RollFrameCount() const {
    const int64_t count = RollCount();
    if (count == 0)
        return 0;
    const int64_t hold = m_record.stopRow != 0 ? std::max(0, m_record.holdLength) : 0;
    return int(std::min<int64_t>(count + hold, INT32_MAX));
}

void CScreenRenderer::RenderRollFrame(int n) {
    const ScreenRecord& r = m_record;
    // a window over the whole frame is filled anyway: the clearing is only for the rest
    if (r.rollLeft > 0 || r.rollTop > 0 || r.rollRight < m_width - 1 || r.rollBottom < m_height - 1)
        std::memset(m_output, 0, size_t(m_width) * m_height * 4);
    m_surface->SetClip(r.rollLeft, r.rollTop, r.rollRight, r.rollBottom);
    m_surface->FillRect(r.rollLeft, r.rollTop, r.rollRight, r.rollBottom, r.background.colour);
    const int count = RollCount();
    if (count > 0) {
        const int64_t dy = int64_t(m_height) - int64_t(RollStep()) * std::clamp(n, 0, count - 1);
        for (int i = 0; i < m_unitCount; ++i)
            DrawUnitAt(m_units[i], m_surface, 0, dy);
    }
    // the logos that follow belong to the whole frame
    m_surface->SetClip(0, 0, m_width - 1, m_height - 1);
}

// ---- crawl ----

void CScreenRenderer::SetUpCrawlScreen() {
    int64_t left = 99999, top = 99999, right = -99999, bottom = -99999;
    bool any = false;
    for (int i = 0; i < m_unitCount; ++i) {
        CTitleUnit* u = m_units[i];
        if (u->m_item != 0 || u->GetOverlayKind() != 0)
            continue;
        left = std::min<int64_t>(left, u->m_rect.left);
        top = std::min<int64_t>(top, u->m_rect.top);
        right = std::max<int64_t>(right, u->m_rect.right);
        bottom = std::max<int64_t>(bottom, u->m_rect.bottom);
        any = true;
    }
    m_crawlStep = Step(m_crawlSteps, m_record.crawl.items[0].speed);
    if (!any) {
        m_crawlLeft = m_crawlTop = m_crawlRight = m_crawlBottom = 0;
        m_crawlStart = 0;
        m_crawlFrames = 0;
        return;
    }
    m_crawlLeft = int(left);
    m_crawlTop = int(top);
    m_crawlRight = int(right);
    m_crawlBottom = int(bottom);
    m_crawlStart = int(std::clamp<int64_t>(int64_t(m_width) - left, INT32_MIN, INT32_MAX));
    const int64_t frames = (int64_t(m_width) + (right - left + 1) + 50) / m_crawlStep;
    m_crawlFrames = int(std::clamp<int64_t>(frames, 0, INT32_MAX));
}

void CScreenRenderer::RenderCrawlFrame(int n) {
    std::memset(m_output, 0, size_t(m_width) * m_height * 4);
    if (n < 0 || n >= m_crawlFrames)
        return;
    const int top = std::max(m_crawlTop, 0), bottom = std::min(m_crawlBottom, m_height - 1);
    for (int y = top; y <= bottom; ++y)
        std::fill(m_output + size_t(y) * m_width, m_output + size_t(y + 1) * m_width,
                  m_record.background.colour);
    const int p = m_record.crawlDirection == 1 ? m_crawlFrames - n - 1 : n;
    const int64_t dx = int64_t(m_crawlStart) - int64_t(m_crawlStep) * p;
    for (int i = 0; i < m_unitCount; ++i)
        if (m_units[i]->GetOverlayKind() == 0)
            DrawUnitAt(m_units[i], m_surface, dx, 0);
}

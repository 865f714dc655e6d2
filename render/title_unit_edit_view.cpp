// A unit shown on the edit view, and its pieces put on the card's frame memory for the
// overlays.
#include <cstring>
#include <new>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/gdi.h"
#include "render/frame_canvas.h"
#include "render/image_util.h"
#include "render/raster_surface.h"

namespace {
// Puts a unit's already made pieces on the title window or on the card's surface; nothing is
// rendered here. Piece places are kept relative to the unit's rectangle, so a target origin is
// worked out from m_rect first and m_pieceX and m_pieceY are added to it. The edit view takes the
// view origin off for every unit, DrawToCard does so for overlay kinds alone, and
// BlitComposedToCard uses the rectangle as it stands.
constexpr int kViewWidth = 720;
constexpr int kViewHeight = 576;
}  // namespace

void CTitleUnit::ShowInEditView(int copy) {
    const int vx = g_viewOriginX, vy = g_viewOriginY;
    const int left = m_rect.left - vx, top = m_rect.top - vy;
    // drawn only when its top-left corner lies in the view
    if (m_rect.right < vx || m_rect.bottom < vy || left < 0 || top < 0 || left >= kViewWidth || top >= kViewHeight)
        return;
    if (g_frameCanvas) {
        for (int i = 0; i < m_pieceCount; ++i)
            g_frameCanvas->AlphaBlit(left + m_pieceX[i], top + m_pieceY[i], m_pieceWidth[i], m_pieceHeight[i],
                                     m_pieceImage[i], 255, 0);
        g_frameCanvas->Present(0);
    }
    if (copy && g_titleDC && g_titleMemDC)
        BitBlt(g_titleMemDC, left, top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top, g_titleDC, left, top,
               SRCCOPY);
}

void CTitleUnit::DrawToCard() {
    if (!g_cardSurface) return;
    int x = m_rect.left, y = m_rect.top;
    // The rectangle of a logo or clock moves along with the view origin, so the origin is taken
    // off to get a fixed card place: left 150 with origin 100 gives x = 50.
    if (GetOverlayKind() != 0) {
        x -= g_viewOriginX;
        y -= g_viewOriginY;
    }
    for (int i = 0; i < m_pieceCount; ++i) {
        if (!m_pieceImage[i]) continue;
        if (m_throughLayer)
            g_cardSurface->AlphaBlitOnTexture(m_pieceImage[i], x + m_pieceX[i], y + m_pieceY[i], m_pieceWidth[i],
                                              m_pieceHeight[i], 255, nullptr, 0);
        else
            g_cardSurface->AlphaBlit(x + m_pieceX[i], y + m_pieceY[i], m_pieceWidth[i], m_pieceHeight[i],
                                     m_pieceImage[i], 255);
    }
}

void CTitleUnit::BlitComposedToCard() {
    if (!g_cardSurface) return;
    const int w = m_rect.right - m_rect.left, h = m_rect.bottom - m_rect.top;
    // a rectangle larger than the card's memory is no unit of a title
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return;
    uint32_t* buffer = new (std::nothrow) uint32_t[size_t(w) * size_t(h)];
    if (!buffer) return;
    // Blending starts from empty pixels, and those that no piece reaches stay 0 and go to the card
    // with the rest.
    std::memset(buffer, 0, size_t(w) * size_t(h) * sizeof *buffer);
    for (int i = 0; i < m_pieceCount; ++i)
        if (m_pieceImage[i])
            CImageUtil::ArgbBlendBlit(m_pieceImage[i], m_pieceX[i], m_pieceY[i], m_pieceWidth[i], m_pieceHeight[i],
                                      buffer, w, h, 0, 0);
    g_cardSurface->Blit(m_rect.left, m_rect.top, w, h, buffer);
    delete[] buffer;
}

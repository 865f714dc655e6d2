// A rendered unit on its outputs: at rest or per animation frame on the frame canvas and on
// the play engine's surfaces, crawl and roll steps, lyric lines, the karaoke preview.
#include <algorithm>
#include <cmath>
#include <vector>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/kernel.h"
#include "render/frame_canvas.h"
#include "render/image_util.h"
#include "render/play_clock.h"
#include "render/raster_surface.h"
#include "render/render_limits.h"
#include "render/render_surfaces.h"

// Draws a unit's finished pieces on the frame canvas, on one of two render surfaces or on the
// card. Animated drawing runs through DrawPiecesAtFrame, which asks GetPieceFrame about each piece
// and passes moving ones to DrawPieceFrame; that narrows the clip, so DrawFrame and
// DrawFrameToSurface save the clip before and put it back after. Blinking and stroke steps render
// the unit again in the middle of a frame. Lyric lines keep their progress in m_lineInState and
// m_lineOutState, and a line has to be in before it can go out.
CRasterSurface* g_renderSurface[2] = {};

namespace {

// Rows of the later lyric lines: even lines at 250, odd lines at 400.
constexpr int kLyricRowEven = 250;
constexpr int kLyricRowOdd = 400;

// trunc(side x scale), or 0 when that is no drawable size.
int ScaledSide(int side, float scale) {
    const double v = std::trunc(static_cast<double>(side) * scale);
    // The range is tested on the double before the cast, since converting NaN or a huge value to
    // int is undefined. A side of 48 at scale 1.25 gives 60; at 0.01 it gives 0.48, hence 0, and
    // callers then draw nothing.
    return std::isfinite(v) && v >= 1.0 && v <= 16384.0 ? static_cast<int>(v) : 0;
}

void BlitPiece(CTitleUnit& u, CRasterSurface* out, int x, int y, int w, int h,
                const uint32_t* image, int alpha) {
    if (!image) return;
    if (u.m_throughLayer)
        out->AlphaBlitOnTexture(image, x, y, w, h, alpha, nullptr, 0);
    else
        out->AlphaBlitTrimmed(x, y, w, h, image, alpha);
}

// Every piece in its place, the unit's rectangle standing at (x, y) on the canvas.
void BlitPieces(const CTitleUnit& u, CFrameCanvas* canvas, int x, int y) {
    for (int i = 0; i < u.m_pieceCount; ++i)
        canvas->AlphaBlit(x + u.m_pieceX[i], y + u.m_pieceY[i], u.m_pieceWidth[i],
                          u.m_pieceHeight[i], u.m_pieceImage[i], 255, u.m_throughLayer);
}

// Sets the clip, renders the piece afresh if it is turned, then draws it through the canvas or
// resamples it for the surface. The clip stays set on return, so the caller must restore it.
void DrawPieceFrame(CTitleUnit& u, int i, const KeyFrameRecord& rec, CFrameCanvas* canvas,
                    CRasterSurface* out, int vx, int vy) {
    // a clip under 2 x 2 pixels stands for the piece's own rectangle at rest
    int cl = rec.clipLeft, ct = rec.clipTop, cr = rec.clipRight, cb = rec.clipBottom;
    // Both sides must be small for this; a narrow but tall clip is used as given. Clip ends are
    // inclusive: a piece 40 wide at 100 is clipped to 100 to 139.
    if (cr - cl < 2 && cb - ct < 2) {
        cl = u.m_rect.left + u.m_pieceX[i];
        ct = u.m_rect.top + u.m_pieceY[i];
        cr = cl + u.m_pieceWidth[i] - 1;
        cb = ct + u.m_pieceHeight[i] - 1;
    }
    if (canvas) canvas->SetClip(cl - vx, ct - vy, cr - vx, cb - vy);
    if (out) out->SetClip(cl, ct, cr, cb);

    const uint32_t* image = u.m_pieceImage[i];
    int w = u.m_pieceWidth[i], h = u.m_pieceHeight[i];
    KeyFrameRecord at = rec;
    at.x = static_cast<int16_t>(rec.x - vx);
    at.y = static_cast<int16_t>(rec.y - vy);
    // A turned piece is drawn again from its outline at the scaled character size instead of
    // having its pixels resampled.
    if (rec.turn != 0) {
        u.m_scaled.angle = rec.turn;
        u.m_scaled.width = ScaledSide(u.m_charWidth, rec.scaleX);
        u.m_scaled.height = ScaledSide(u.m_charHeight, rec.scaleY);
        if (u.m_scaled.width == 0 || u.m_scaled.height == 0) return;
        // Reads the angle and size just stored in m_scaled and leaves its result there. The image
        // lies in a shared buffer that the next scaled piece overwrites, so it is used at once and
        // not deleted here.
        u.RenderPieceScaled(i);
        if (!u.m_scaled.image) return;
        image = u.m_scaled.image;
        w = u.m_scaled.imageWidth;
        h = u.m_scaled.imageHeight;
        // The scale is already in the rendered size; leaving it in the record would apply it
        // twice.
        at.scaleX = at.scaleY = 1.0f;
    }
    if (!image) return;
    const int alpha = std::clamp<int>(rec.alpha, 0, 255);
    if (canvas) {
        canvas->DrawSprite(at, w, h, image, u.m_throughLayer);
        return;
    }
    const int sw = at.scaleX == 1.0f ? w : ScaledSide(w, at.scaleX);
    const int sh = at.scaleY == 1.0f ? h : ScaledSide(h, at.scaleY);
    // a sprite scaled past the budget (a damaged key frame) is not drawn
    if (sw == 0 || sh == 0 || int64_t{sw} * sh > kMaxUnitImagePixels) return;
    // Declared outside the branch because image may point into it until the blit below.
    std::vector<uint32_t> scaled;
    if (sw != w || sh != h) {
        scaled.resize(static_cast<size_t>(sw) * sh);
        CImageUtil::ResampleImage(w, h, image, sw, sh, scaled.data(), 0);
        image = scaled.data();
    }
    // The record's position is the sprite's centre: x = 200 with a width of 51 starts at 175.
    BlitPiece(u, out, at.x - sw / 2, at.y - sh / 2, sw, sh, image, alpha);
}

// Each piece as it stands at `frame`, on the canvas when there is one, else on out; a piece
// the frame leaves at rest is drawn in its place.
void DrawPiecesAtFrame(CTitleUnit& u, int frame, CFrameCanvas* canvas, CRasterSurface* out,
                       int vx, int vy) {
    bool highlighted = false;
    for (int i = 0; i < u.m_pieceCount; ++i) {
        KeyFrameRecord rec;
        // The result is 0 for a piece not shown on this frame and negative for one at rest.
        // Otherwise rec is used, and for piece 0 codes from 8000 and 9000 up also ask for a new
        // rendering.
        const int r = u.GetPieceFrame(frame, i, &rec);
        if (r == 0) continue;
        if (r < 0) {
            const int x = u.m_rect.left + u.m_pieceX[i], y = u.m_rect.top + u.m_pieceY[i];
            if (canvas)
                canvas->AlphaBlit(x, y, u.m_pieceWidth[i], u.m_pieceHeight[i], u.m_pieceImage[i],
                                  255, u.m_throughLayer);
            else
                BlitPiece(u, out, x, y, u.m_pieceWidth[i], u.m_pieceHeight[i], u.m_pieceImage[i],
                          255);
            continue;
        }
        // Code 9003 renders stroke step 3. This replaces the unit's piece images, so it comes
        // before DrawPieceFrame fetches one.
        if (i == 0 && r >= 9000) u.RenderShapeStep(0, r - 9000);
        if (i == 0 && r >= 8000 && r < 9000) {
            // the blinking highlight: the unit is drawn in the preset's colours; a code that
            // names no preset hides it on these frames
            u.SaveStyle();
            if (!u.ApplyMarkerPreset(r - 8000)) {
                u.RestoreStyle();
                break;
            }
            // Set before rendering, so that leaving the loop just below still brings the unit's
            // own style back.
            highlighted = true;
            // Render lays the unit out by itself only for a digital clock or a unit without
            // pieces, so it is done here.
            u.Relayout();
            u.Render(3);
            // the pieces were made again: read the record of the new piece 0
            if (u.m_pieceCount <= 0 || u.GetPieceFrame(frame, 0, &rec) == 0) break;
        }
        DrawPieceFrame(u, i, rec, canvas, out, vx, vy);
    }
    // The pieces still carry the preset's colours; they are made again so that later draws find
    // the unit's own.
    if (highlighted) {
        u.RestoreStyle();
        u.Relayout();
        u.Render(3);
    }
}

}  // namespace

int ElapsedCentiseconds(SYSTEMTIME start) {
    SYSTEMTIME now;
    GetPlayClockTime(&now);
    int hours = now.wHour - start.wHour;
    // Only times of day are compared, so a negative hour difference means midnight was passed.
    // From 23:59:59.500 to 00:00:01.200 gives 1 hour, 1 minute, 2 seconds, then 200 - 30 = 170.
    // Spans of a day or more cannot be told apart.
    if (hours < 0) hours += 24;
    const int minutes = hours * 60 + now.wMinute - start.wMinute;
    const int seconds = minutes * 60 + now.wSecond - start.wSecond;
    return seconds * 100 + (now.wMilliseconds - start.wMilliseconds) / 10;
}

// Zero marks an ordinary unit. A non-zero kind stays fixed to the view: it follows the view origin
// and ignores crawl and roll steps.
int CTitleUnit::GetOverlayKind() {
    switch (m_kind) {
    case UK_STATION_LOGO: return 1;
    case UK_CORNER_LOGO: return 2;
    case UK_ROUND_CLOCK: return 3;
    case UK_DIGITAL_CLOCK: return 4;
    default: return 0;
    }
}

void CTitleUnit::DrawOnCanvas(CFrameCanvas* canvas) {
    if (!canvas) return;
    BlitPieces(*this, canvas, m_rect.left - g_viewOriginX, m_rect.top - g_viewOriginY);
}

void CTitleUnit::FollowViewOrigin() {
    if (GetOverlayKind() == 0) return;
    const int dx = g_viewOriginX - m_renderOriginX, dy = g_viewOriginY - m_renderOriginY;
    if (dx == 0 && dy == 0) return;
    // Moves by the change since the last origin, not by the origin itself: from 100 to 130 the
    // step is 30. Storing the new origin afterwards makes a repeated call do nothing.
    OffsetGeometry(dx, dy);
    m_renderOriginX = g_viewOriginX;
    m_renderOriginY = g_viewOriginY;
    Relayout();
}

void CTitleUnit::DrawFrame(int frame, int overlayClass) {
    CFrameCanvas* canvas = g_frameCanvas;
    if (!canvas || m_kind == UK_GROUP_BOX || GetOverlayKind() != overlayClass) return;
    // Overlays catch up with the view only when drawn at rest; animation frames use the geometry
    // they find.
    if (overlayClass != 0 && frame < 0) FollowViewOrigin();
    if (m_karaokeSinger == 1 || m_karaokeSinger == 2) {
        DrawKaraokeHalves();
        return;
    }
    const int px = m_rect.left - g_viewOriginX, py = m_rect.top - g_viewOriginY;
    if (frame < 0) {
        BlitPieces(*this, canvas, px, py);
        m_originOffsetX = m_originX - m_rect.left;
        m_originOffsetY = m_originY - m_rect.top;
        // Frame -2 also presents the area, while other negative frames only draw it. The
        // rectangle's ends are inclusive, hence the + 1.
        if (frame == -2)
            canvas->PresentRect(px, py, m_rect.right - m_rect.left + 1,
                                m_rect.bottom - m_rect.top + 1);
        return;
    }
    int cl, ct, cr, cb;
    canvas->GetClip(cl, ct, cr, cb);
    DrawPiecesAtFrame(*this, frame, canvas, nullptr, g_viewOriginX, g_viewOriginY);
    canvas->SetClip(cl, ct, cr, cb);
}

void CTitleUnit::DrawFrameToSurface(int frame, int surface) {
    if (surface < 0 || surface > 1 || !g_renderSurface[surface] || m_kind == UK_GROUP_BOX) return;
    CRasterSurface* out = g_renderSurface[surface];
    int cl, ct, cr, cb;
    out->GetClip(cl, ct, cr, cb);
    DrawPiecesAtFrame(*this, frame, nullptr, out, 0, 0);
    out->SetClip(cl, ct, cr, cb);
}

void CTitleUnit::DrawCrawlStep(int dx) {
    CFrameCanvas* canvas = g_frameCanvas;
    if (!canvas || m_kind == UK_GROUP_BOX || m_pieceCount <= 0) return;
    const int s = GetOverlayKind() != 0 ? 0 : dx;
    // Tested at the shifted place: with origin 0 and a frame 720 wide, a unit at 800 is skipped at
    // step 0 but drawn at step -100, where it starts at 700.
    if (m_rect.right + s < g_viewOriginX || m_rect.left + s >= g_frameWidth + g_viewOriginX) return;
    BlitPieces(*this, canvas, m_rect.left - g_viewOriginX + s, m_rect.top - g_viewOriginY);
}

void CTitleUnit::DrawRollStep(int dy) {
    CFrameCanvas* canvas = g_frameCanvas;
    if (!canvas || m_kind == UK_GROUP_BOX || m_pieceCount <= 0) return;
    const int s = GetOverlayKind() != 0 ? 0 : dy;
    if (m_rect.bottom + s < g_viewOriginY || m_rect.top + s >= g_frameHeight + g_viewOriginY)
        return;
    BlitPieces(*this, canvas, m_rect.left - g_viewOriginX, m_rect.top - g_viewOriginY + s);
}

void CTitleUnit::ShowLyricLine(int line, int eraseOnly) {
    CFrameCanvas* canvas = g_frameCanvas;
    if (!canvas) return;
    const int row = line < 2 ? m_rect.top : (line % 2 == 0 ? kLyricRowEven : kLyricRowOdd);
    const int band = m_rect.bottom - m_rect.top + 20;
    // the band is erased and presented only where it lies inside the frame
    const int first = std::max(row, 0), last = std::min(row + band, g_frameHeight);
    if (last > first) canvas->EraseRect(0, first, g_frameWidth, last - first);
    if (!eraseOnly) BlitPieces(*this, canvas, m_rect.left, row);
    const int shown = std::max(row - 10, 0), end = std::min(row - 10 + band, g_frameHeight);
    if (end > shown) canvas->PresentRows(shown, end - shown);
}

// Word times are tenths of a second: the first word's, and the line's end after the last word.
int CTitleUnit::LyricLineIn(int toCard, int lead, SYSTEMTIME start) {
    // a line shown at once is shown once: later calls find it in state 2
    if (lead == 0 && m_lineInState == 0) m_lineInState = 1;
    // State 1 means waiting. With a lead other than 0 this method does not arm the line, so in
    // state 0 it simply returns.
    if (m_lineInState != 1) return m_lineInState;
    const int firstWord = m_wordTime[0];
    // Times ten turns tenths into hundredths. A first word at 50 with a lead of 100 is shown once
    // 400 hundredths have passed.
    if (lead != 0 && ElapsedCentiseconds(start) + lead < 10 * firstWord) return 1;
    if (m_pieceCount > 0 && m_pieceImage[0]) {
        const int x = m_rect.left + m_pieceX[0], y = m_rect.top + m_pieceY[0];
        if (toCard) {
            if (g_cardSurface)
                g_cardSurface->Blit(x, y, m_pieceWidth[0], m_pieceHeight[0], m_pieceImage[0]);
        } else if (g_frameCanvas) {
            g_frameCanvas->Blit(x, y, m_pieceWidth[0], m_pieceHeight[0], m_pieceImage[0]);
            g_frameCanvas->PresentRows(y, m_pieceHeight[0]);
        }
    }
    // Set even when there was no image or target, so the line is not tried again.
    m_lineInState = 2;
    return 2;
}

int CTitleUnit::LyricLineOut(int toCard, int delay, SYSTEMTIME start) {
    if (delay == 0 && m_lineOutState == 0) m_lineOutState = 1;
    // A line that has not been shown is not erased; one armed by a delay of 0 waits here until it
    // is in.
    if (m_lineInState != 2 || m_lineOutState == 2) return m_lineOutState;
    // The index after the last word holds the line's end: a stored 6 means five words at 0 to 4
    // and the end at 5.
    const int words = std::clamp(m_wordCountPlusOne - 1, 0, kUnitTextSize);
    if (m_lineOutState == 0 && ElapsedCentiseconds(start) - 10 * m_wordTime[words] > delay)
        m_lineOutState = 1;
    if (m_lineOutState == 1) {
        const int y = m_rect.top + m_pieceY[0], h = m_pieceHeight[0];
        if (toCard) {
            // FillRect takes inclusive ends where EraseRect takes a size, hence the - 1 on both.
            if (g_cardSurface) g_cardSurface->FillRect(0, y, g_frameWidth - 1, y + h - 1, 0);
        } else if (g_frameCanvas) {
            g_frameCanvas->EraseRect(0, y, g_frameWidth, h);
            g_frameCanvas->PresentRows(y, h);
        }
        m_lineOutState = 2;
    }
    return m_lineOutState;
}

void CTitleUnit::EraseArea(int onCard) {
    const int w = m_rect.right - m_rect.left + 1, h = m_rect.bottom - m_rect.top + 1;
    if (onCard) {
        if (g_cardSurface) g_cardSurface->FillRect(m_rect.left, m_rect.top, m_rect.right,
                                                   m_rect.bottom, 0);
        return;
    }
    if (!g_frameCanvas) return;
    const int x = m_rect.left - g_viewOriginX, y = m_rect.top - g_viewOriginY;
    g_frameCanvas->EraseRect(x, y, w, h);
    g_frameCanvas->PresentRect(x, y, w, h);
}

void CTitleUnit::DrawKaraokeHalves() {
    CFrameCanvas* canvas = g_frameCanvas;
    if (!canvas || m_kind == UK_GROUP_BOX) return;
    const int px = m_rect.left - g_viewOriginX, py = m_rect.top - g_viewOriginY;
    // The image comes from slot but place and size from piece, so a sung twin lands exactly where
    // its normal piece would.
    auto blit = [&](int slot, int piece) {
        canvas->AlphaBlit(px + m_pieceX[piece], py + m_pieceY[piece], m_pieceWidth[piece],
                          m_pieceHeight[piece], m_pieceImage[slot], 255, m_throughLayer);
    };
    if (m_pieceCount != 1) {
        // the sung set holds the first kKaraokeMaxPieces characters at most
        for (int i = 0; i < m_pieceCount; ++i)
            blit(i < m_pieceCount / 2 && i < kKaraokeMaxPieces ? i + kKaraokePieceOffset : i, i);
    } else {
        const int x = px + m_pieceX[0], y = py + m_pieceY[0];
        const int w = m_pieceWidth[0], h = m_pieceHeight[0];
        if (m_horizontal) {
            // A merged line is one image, so it is split by clipping: at width 101 the normal
            // colours start at x + 50 and the sung ones end at x + 49. As ends are inclusive, the
            // - 1 keeps the middle column from being blended twice.
            canvas->SetClip(x + w / 2, y, x + w, y + h);
            blit(0, 0);
            canvas->SetClip(x, y, x + w / 2 - 1, y + h);
        } else {
            canvas->SetClip(x, y + h / 2, x + w, y + h);
            blit(0, 0);
            canvas->SetClip(x, y, x + w, y + h / 2 - 1);
        }
        canvas->AlphaBlit(x, y, w, h, m_pieceImage[kKaraokePieceOffset], 255, m_throughLayer);
        // Opens the clip to the whole canvas; a narrower clip set by the caller is not kept.
        canvas->SetClip(0, 0, canvas->m_width - 1, canvas->m_height - 1);
    }
    m_originOffsetX = m_originX - m_rect.left;
    m_originOffsetY = m_originY - m_rect.top;
}

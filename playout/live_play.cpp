// Live play of screens that have no pack file: each frame is composed while it is shown, on
// the card or on the frame canvas, and the crawl and roll previews move their units across
// the canvas.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "effects/unit_wipe.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "playout/card_access.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "playout/preview_step.h"
#include "playout/screen_background.h"
#include "playout/unit_players.h"
#include "render/frame_canvas.h"
#include "render/image_util.h"
#include "render/render_surfaces.h"

namespace {

// Composes screens at show time, either into card memory or onto the frame canvas. The card path
// brackets ComposeFrame with BeginComposition and EndComposition, while the canvas previews lay
// down a background picture and draw the units over it for each frame. These loops clear
// g_playStop when they start, end early once it is set, and set it again on the way out. The crawl
// preview instead makes one step a call and keeps its place in static variables. Unit loops take
// their bound from UnitCount, which holds the table count within the slots.
int UnitCount() { return std::clamp(g_unitCount, 0, kUnitSlots); }

// Frame `frame` into card memory: every pixel, or only those that differ from `previous`.
template <typename Pixel, typename Convert>
void WriteFrame(Pixel* memory, int stride, const uint32_t* frame, const uint32_t* previous, int W, int H,
                Convert convert) {
    for (int y = 0; y < H; ++y) {
        const uint32_t* row = frame + size_t(y) * W;
        // The stride is counted in pixels, not bytes, since it moves a typed pointer; the source
        // rows are packed W pixels apart.
        Pixel* out = memory + size_t(y) * stride;
        if (!previous) {
            for (int x = 0; x < W; ++x) out[x] = convert(row[x]);
            continue;
        }
        // The comparison is between the unconverted source frames, so card memory is never read
        // back.
        const uint32_t* before = previous + size_t(y) * W;
        for (int x = 0; x < W; ++x)
            if (row[x] != before[x]) out[x] = convert(row[x]);
    }
}

// The background picture of a preview: the title window's, or one of the preview's own when
// there is no title window.
struct PreviewBackground {
    // pixels may point into this vector, so the object must outlive every use of pixels, and a
    // copy would still point at the first one's memory.
    std::vector<uint32_t> own;
    uint32_t* pixels = nullptr;
    bool Make(int screen) {
        const int W = g_frameWidth, H = g_frameHeight;
        // A 576-line frame borrows the shared picture if there is one; a 1080-line frame gets its
        // own buffer even then.
        if (g_backgroundImage && H <= 700) {
            pixels = g_backgroundImage;
        } else {
            try {
                own.assign(size_t(W) * H, 0u);
            } catch (const std::bad_alloc&) {
                return false;
            }
            pixels = own.data();
        }
        // Both callers test g_frameCanvas before they call Make, because it is dereferenced here
        // without a test.
        RenderScreenBackground(W, H, pixels, screen, g_frameCanvas->m_deviceOutput == 0 ? 1 : 0);
        return true;
    }
};

bool ValidFrame() { return g_frameWidth > 0 && g_frameHeight > 0; }

}  // namespace

void CPlayEngine::PlayScreenLive(int screen, int startFrame) {
    if (!cardplay::CardReady() || screen < 0 || screen >= kMaxScreens || !ValidFrame()) return;
    const ScreenRecord& r = g_screenTable[screen];
    if (r.kind == SK_CRAWL || r.kind == SK_ROLL) return;
    // A failed begin returns without EndComposition and leaves g_playStop as it was.
    if (!BeginComposition(screen)) return;
    g_playStop = 0;
    const int W = g_frameWidth, H = g_frameHeight;
    // f is the frame number within the screen, while index counts the frames composed in this run.
    // With a start of 10 and a length of 25, f runs 10 to 24 and index 0 to 14.
    for (int f = std::max(startFrame, 0), index = 0; f < r.wipeInLength; ++f, ++index) {
        const int s = ComposeFrame(screen, f, index);
        const uint32_t* frame = g_renderSurface[s]->m_pixels;
        // frame 0 is written whole; later frames only where they changed, and the first
        // frame of a later start only where it is not empty
        const uint32_t* previous = f == 0 ? nullptr : g_renderSurface[s ^ 1]->m_pixels;
        if (g_card16Bit)
            WriteFrame(static_cast<uint16_t*>(g_card->GetMemAddress()), W, frame, previous, W, H,
                       [](uint32_t p) { return CImageUtil::ArgbTo1555(p); });
        else
            WriteFrame(static_cast<uint32_t*>(g_card->GetMemAddress()), g_cardStride, frame, previous, W, H,
                       [](uint32_t p) { return p; });
        g_card->WaitVblank(1);
        // Pumping lets a message handler set g_playStop, which is tested at once, so a stop takes
        // effect after the current frame is on the card.
        PumpMessages();
        if (g_playStop) break;
    }
    EndComposition(screen);
    g_playStop = 1;
}

void CPlayEngine::PreviewScreenLive(int screen) {
    CFrameCanvas* canvas = g_frameCanvas;
    if (!canvas || screen < 0 || screen >= kMaxScreens || !ValidFrame()) return;
    const ScreenRecord& r = g_screenTable[screen];
    const int count = UnitCount();
    g_playStop = 0;
    // From here on each way out must release the sources, the failed background included.
    PrepareUnitSources(screen, 0);
    PreviewBackground background;
    if (r.wipeInLength < 1 || !background.Make(screen)) {
        ReleaseUnitSources(screen, 0);
        g_playStop = 1;
        return;
    }
    for (int i = 0;; ++i) {
        SortUnitsByDepth(i);
        canvas->Blit(0, 0, g_frameWidth, g_frameHeight, background.pixels);
        // The smaller of the count at entry and the present count: units added during the preview
        // are left out, and a table that shrank is not read past its new end.
        for (int k = 0; k < std::min(count, UnitCount()); ++k) {
            CTitleUnit* u = g_unitTable[k];
            if (!u || u->m_screen != screen || u->GetOverlayKind() != 0 || u->m_pieceCount < 1) continue;
            // k indexes the units, sources and wipes alike, so the three arrays must keep the same
            // order. A prepared source wins, then a plain unit without an effect file draws
            // itself, then a wipe; a unit with none of these is not drawn.
            if (g_unitAniSources[k])
                DrawUnitSourceOnCanvas(k, i);
            else if (u->m_playMode < 1000 && !u->m_effectFile[0])
                u->DrawFrame(i, 0);
            else if (g_unitWipes[k])
                g_unitWipes[k]->DrawFrameOnCanvas(i);
        }
        DrawOverlays(screen, 0);
        canvas->Present(0);
        EndPreviewStep(*this);
        // Tested after the frame is shown, so a cut still shows frame 0. A length of 25 ends after
        // i = 24.
        if (r.wipeInKind == SW_CUT || g_playStop || i + 1 >= r.wipeInLength) break;
    }
    ReleaseUnitSources(screen, 0);
    g_playStop = 1;
}

// Returns 0 after the set-up, which draws nothing, 1 while steps remain and 2 at the end. With 3
// frames the calls return 0, 1, 1, 2. The state is not kept per item, so one crawl must reach its
// 2 before another begins.
int CPlayEngine::PreviewCrawlStep(int screen, int item) {
    // the crawl between calls: -1 before the set-up
    static int state = -1, frames = 0, width = 0, step = 0, offset = 0;
    if (screen < 0 || screen >= kMaxScreens) return 2;
    const ScreenRecord& r = g_screenTable[screen];
    if (state < 0) {
        int height = 0, startOffset = 0;
        width = step = 0;
        frames = GetCrawlMetrics(screen, item, &width, &height, &step, &startOffset);
        // a right crawl starts with the item's right edge just outside the frame's left edge,
        // wherever the item stands, as a left crawl starts just outside the right edge
        int rect[4] = {0, 0, 0, 0};
        GetItemBounds(screen, item, rect);
        // For a right crawl with the origin at 0, an item at 100 and a width of 300 gives -400,
        // which puts its left edge at -300 and its right edge at 0.
        offset = r.crawlDirection == 1 ? g_viewOriginX - rect[0] - width : startOffset + g_viewOriginX;
        state = 0;
        return 0;
    }
    for (int i = 0, n = UnitCount(); i < n; ++i) {
        CTitleUnit* u = g_unitTable[i];
        if (u && u->m_screen == screen && u->m_item == item && u->m_pieceCount > 0 && u->GetOverlayKind() == 0)
            u->DrawCrawlStep(offset);
    }
    offset += r.crawlDirection == 1 ? step : -step;
    if (++state < frames) return 1;
    state = -1;
    return 2;
}

void CPlayEngine::PreviewRoll(int screen) {
    CFrameCanvas* canvas = g_frameCanvas;
    if (!canvas || screen < 0 || screen >= kMaxScreens || !ValidFrame()) return;
    const ScreenRecord& r = g_screenTable[screen];
    int height = 0, step = 0;
    const int frames = GetRollMetrics(screen, &height, &step);
    // No frames means nothing to undo: neither the stop flag nor the clip has been touched yet.
    if (frames == 0) return;
    const int W = g_frameWidth, H = g_frameHeight;
    g_playStop = 0;
    int cl, ct, cr, cb;
    canvas->GetClip(cl, ct, cr, cb);
    // The roll enters from below: with 576 lines, origin 0 and a step of 4, y runs 576, 572, 568.
    int y = H + g_viewOriginY;
    PreviewBackground background;
    if (frames < 1 || !background.Make(screen)) {
        canvas->SetClip(cl, ct, cr, cb);
        g_playStop = 1;
        return;
    }
    for (int f = 0; f < frames; ++f) {
        // The clip is opened to the whole frame for the background, then narrowed so that units
        // show only inside the roll window. The narrow clip is still set when the next pass
        // begins.
        canvas->SetClip(0, 0, W - 1, H - 1);
        canvas->Blit(0, 0, W, H, background.pixels);
        canvas->SetClip(r.rollLeft, r.rollTop, r.rollRight, r.rollBottom);
        for (int i = 0, n = UnitCount(); i < n; ++i) {
            CTitleUnit* u = g_unitTable[i];
            if (u && u->m_screen == screen && u->m_pieceCount > 0 && u->GetOverlayKind() == 0) u->DrawRollStep(y);
        }
        y -= step;
        DrawStationLogo(g_currentScreen, 0, 0);
        canvas->Present(0);
        EndPreviewStep(*this);
        if (g_playStop) break;
    }
    // Reached after a stop as well, so the clip found at entry is put back either way.
    canvas->SetClip(cl, ct, cr, cb);
    g_playStop = 1;
}

bool CPlayEngine::NeedsLiveRender(int screen) {
    if (screen < 0 || screen >= kMaxScreens) return false;
    const int kind = g_screenTable[screen].kind;
    if (kind != SK_TITLE && kind != SK_ANIMATION && kind != SK_SPORTS) return false;
    for (int i = 0, n = UnitCount(); i < n; ++i) {
        const CTitleUnit* u = g_unitTable[i];
        if (!u || u->m_screen != screen) continue;
        // The extra zero byte ends the string even when the name fills the whole field.
        char name[sizeof u->m_effectFile + 1] = {};
        std::memcpy(name, u->m_effectFile, sizeof u->m_effectFile);
        if (std::strstr(name, ".FLT") || std::strstr(name, ".flt") || std::strstr(name, ".FLS") ||
            std::strstr(name, ".fls"))
            return true;
        // The same test by which PreviewScreenLive lets a unit draw itself; one such unit is
        // enough to answer for the screen.
        if (!name[0] && u->m_playMode < 1000) return true;
    }
    return false;
}

void CPlayEngine::DrawUnitSourceOnCanvas(int unitIndex, int frame) {
    CFrameCanvas* canvas = g_frameCanvas;
    if (!canvas || unitIndex < 0 || unitIndex >= UnitCount()) return;
    CTitleUnit* u = g_unitTable[unitIndex];
    CAniSource* source = g_unitAniSources[unitIndex];
    if (!u || !source) return;
    int local = frame - u->m_startFrame;
    if (local < 0) return;
    // Past its effect length the unit holds its last frame instead of vanishing.
    local = std::min<int>(local, u->m_effectLength);
    char name[sizeof u->m_effectFile + 1] = {};
    std::memcpy(name, u->m_effectFile, sizeof u->m_effectFile);
    const bool fls = std::strstr(name, ".FLS") || std::strstr(name, ".fls");
    int x = 0, y = 0, w = 0, h = 0;
    // FLS frames are asked for from 0, the others from 1: a unit starting at 10 is at local 4 on
    // frame 14, which asks for 4 or 5.
    const uint32_t* image = AniSourceFrame(source, fls, fls ? local : local + 1, &x, &y, &w, &h);
    if (image && w > 0 && h > 0) canvas->AlphaBlit(x, y, w, h, image, 255, 0);
}

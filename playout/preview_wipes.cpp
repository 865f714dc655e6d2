// Screen wipes on the frame canvas, for the PC preview and the second output device.
//
// The wipe-in blends the screen's still (g_screenImage) over the canvas texture into a work
// image (g_blendWork) step by step and presents it; line and diagonal wipes draw their spans
// straight into plane 0. The last step of every wipe-in leaves the finished picture in
// plane 0 as well, so that what the window shows is what the canvas holds. The wipe-out
// takes the picture from plane 1, where the preview leaves the still, and writes plane 0
// over the background: the texture pixel when g_previewOverTexture is set, else 0.
//
// Step offsets are exact: trunc(W x (s + 1) / L) in integers, so the last step of a slide
// stands at 0 whatever L is, and the fade-in's last step shows the still at full alpha.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "playout/card_access.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "playout/preview_step.h"
#include "render/frame_canvas.h"
#include "render/image_util.h"

using namespace cardplay;

namespace {

// The shared canvas when it is frame-sized and drawn into directly.
CFrameCanvas* Canvas() {
    CFrameCanvas* c = g_frameCanvas;
    if (!c || !c->m_plane0 || !c->m_plane1 || c->m_redirected) return nullptr;
    if (c->m_width != g_frameWidth || c->m_height != g_frameHeight || g_frameWidth < 1 || g_frameHeight < 1)
        return nullptr;
    return c;
}

// The texture pixels behind the frame, or null when the texture does not show.
const uint32_t* Texture(const CFrameCanvas& c) {
    if (!c.TextureShows() || !c.m_texture || c.m_textureWidth != g_frameWidth ||
        c.m_textureHeight < g_frameHeight)
        return nullptr;
    return c.m_texture;
}

// count pixels of source over the texture from frame index start into destination.
void OverTexture(const uint32_t* texture, const uint32_t* source, uint32_t* destination,
                 size_t start, size_t count) {
    if (!texture) {
        std::memmove(destination, source, count * 4);
        return;
    }
    for (size_t k = 0; k < count; ++k)
        destination[k] = CImageUtil::ArgbOver(source[k], texture[start + k], 0);
}

// The still with its alpha scaled by k, over the texture (over 0 when it is off: the scaled
// still itself, its colour kept also at alpha 0).
inline uint32_t ScaledOver(uint32_t pixel, int k, const uint32_t* texture, size_t i) {
    return CImageUtil::ArgbOver(CImageUtil::ScaleAlpha(pixel, k), texture ? texture[i] : 0, 0);
}

// The wipe's step offset: trunc(total x (step + 1) / length), exact.
int StepExtent(int total, int step, int length) {
    if (length < 1) return total;
    return int(std::clamp<int64_t>(int64_t(total) * (int64_t(step) + 1) / length, 0, total));
}

int WipeInLength(int screen) {
    const ScreenRecord* r = Screen(screen);
    return r ? r->wipeInLength : 0;
}

bool LastInStep(int screen, int step) { return step >= WipeInLength(screen) - 1; }

// The last wipe-in step keeps what it showed in plane 0.
void KeepWork(CFrameCanvas& c) {
    std::copy_n(g_blendWork, size_t(g_frameWidth) * g_frameHeight, c.m_plane0);
}

bool BlendReady(int screen) { return g_screenImage && g_blendWork && screen == g_blendScreen; }

void FreeBlendMask() {
    delete[] g_blendMask;
    g_blendMask = nullptr;
    g_blendMaskWidth = g_blendMaskHeight = 0;
    g_blendLevelCount = 0;
}

// ---- the wipe-out's grey mask, from its step 0 to its last step ----
struct OutMask {
    std::vector<uint8_t> levelOf;
    std::vector<int> levels;
    std::vector<uint32_t> copy;  // plane 0 as it stood at step 0
    int left = 0, top = 0, w = 0, h = 0;
    int prev = 0;
    bool ready = false;
};
OutMask g_outMask;

}  // namespace

// ---- wipe-in ----

void CPlayEngine::PreviewStaticScreen(int screen) {
    const ScreenRecord* r = Screen(screen);
    if (!r) return;
    const int W = g_frameWidth, H = g_frameHeight;
    int left, top, right, bottom;
    GetScreenBounds(screen, &left, &top, &right, &bottom);
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, W - 1);
    bottom = std::min(bottom, H - 1);
    g_playRectX = left;
    g_playRectY = top;
    g_playRectWidth = std::max(0, right - left + 1);
    g_playRectHeight = std::max(0, bottom - top + 1);
    PrepareBlendImages(screen);
    g_playStop = 0;
    for (int s = 0; s < r->wipeInLength; ++s) {
        BlendStep(screen, s);
        EndPreviewStep(*this);
        if (g_playStop) break;
    }
    g_playStop = 1;
    FreeBlendImages();
}

void CPlayEngine::PrepareBlendImages(int screen) {
    const ScreenRecord* r = Screen(screen);
    if (r && (r->kind == SK_TITLE || r->kind == SK_ANIMATION)) AllocBlendImages(screen);
}

void CPlayEngine::AllocBlendImages(int screen) {
    FreeBlendImages();
    const int W = g_frameWidth, H = g_frameHeight;
    CFrameCanvas* c = Canvas();
    if (!c) return;
    const size_t n = size_t(W) * H;
    g_screenImage = new (std::nothrow) uint32_t[n]();
    g_blendWork = new (std::nothrow) uint32_t[n]();
    if (!g_screenImage || !g_blendWork) {
        FreeBlendImages();
        return;
    }
    ComposeStill(screen, g_screenImage, 0);
    if (const uint32_t* texture = Texture(*c)) std::copy_n(texture, n, g_blendWork);
    g_blendScreen = screen;
}

void CPlayEngine::FreeBlendImages() {
    delete[] g_screenImage;
    g_screenImage = nullptr;
    delete[] g_blendWork;
    g_blendWork = nullptr;
    FreeBlendMask();
    g_blendScreen = -1;
}

void CPlayEngine::BlendStep(int screen, int step) {
    const ScreenRecord* r = Screen(screen);
    if (!r || !BlendReady(screen) || !Canvas()) return;
    if (r->wipeInMask[0]) {
        BlendGreyMask(screen, step);
        return;
    }
    const int wipe = r->wipeInKind;
    switch (wipe) {
    case SW_FADE: BlendFade(screen, step); break;
    case SW_SLIDE_UP: BlendUp(screen, step); break;
    case SW_SLIDE_DOWN: BlendDown(screen, step); break;
    case SW_SLIDE_LEFT: BlendLeft(screen, step); break;
    case SW_SLIDE_RIGHT: BlendRight(screen, step); break;
    case 6: case 7: case 8: case 9: BlendLines(screen, step, wipe - 6); break;
    case 10: case 11: case 12: case 13: BlendDiagonals(screen, step, wipe - 10); break;
    default: BlendCut(screen); break;
    }
}

void CPlayEngine::BlendCut(int screen) {
    CFrameCanvas* c = Canvas();
    g_playStop = 1;  // a cut is one step
    if (!c || !BlendReady(screen)) return;
    c->FillFromTexture();
    c->AlphaBlit(0, 0, g_frameWidth, g_frameHeight, g_screenImage, 255, 0);
    c->Present(0);
}

namespace {

void BlendSpans(CPlayEngine& engine, int screen, int step, int direction, bool diagonal) {
    const ScreenRecord* r = Screen(screen);
    CFrameCanvas* c = Canvas();
    if (!r || !c || !BlendReady(screen)) return;
    const int band = r->inEdgeBand >= 1 ? 5 : 0;
    if (step == 0) {
        c->FillFromTexture();
        // from here on the still holds the finished picture
        OverTexture(Texture(*c), g_screenImage, g_screenImage, 0, size_t(g_frameWidth) * g_frameHeight);
    }
    Spans s(diagonal ? kDiagonalSpanEntries : kLineSpanEntries);
    if (diagonal) DiagonalSpans(direction, screen, step, s);
    else LineSpans(direction, screen, step, s);
    (void)engine;
    for (int k = 0; k < s.count; ++k) {
        if (diagonal) c->DiagLineFrom(s.x1[k], s.y1[k], s.x2[k], s.y2[k], g_screenImage);
        else c->LineFrom(s.x1[k], s.y1[k], s.x2[k], s.y2[k], g_screenImage);
    }
    // the edge band only over the region's own lines
    const int end = std::min(s.count + band, s.real);
    for (int k = s.count; k < end; ++k) {
        if (diagonal) c->DiagLine(s.x1[k], s.y1[k], s.x2[k], s.y2[k], r->inEdgeColour);
        else c->Line(s.x1[k], s.y1[k], s.x2[k], s.y2[k], r->inEdgeColour);
    }
    c->Present(0);
}

}  // namespace

void CPlayEngine::BlendLines(int screen, int step, int direction) {
    BlendSpans(*this, screen, step, direction, false);
}

void CPlayEngine::BlendDiagonals(int screen, int step, int direction) {
    BlendSpans(*this, screen, step, direction, true);
}

namespace {

void PresentWork(int screen, int step) {
    CFrameCanvas* c = Canvas();
    if (!c || !BlendReady(screen)) return;
    c->PresentBuffer(g_blendWork, g_frameWidth, g_frameHeight);
    if (LastInStep(screen, step)) KeepWork(*c);
}

}  // namespace

void CPlayEngine::BlendFade(int screen, int step) {
    ComposeFade(screen, step);
    PresentWork(screen, step);
}

void CPlayEngine::BlendUp(int screen, int step) {
    ComposeSlideUp(screen, step);
    PresentWork(screen, step);
}

void CPlayEngine::BlendDown(int screen, int step) {
    ComposeSlideDown(screen, step);
    PresentWork(screen, step);
}

void CPlayEngine::BlendLeft(int screen, int step) {
    ComposeSlideLeft(screen, step);
    PresentWork(screen, step);
}

void CPlayEngine::BlendRight(int screen, int step) {
    ComposeSlideRight(screen, step);
    PresentWork(screen, step);
}

void CPlayEngine::ComposeFade(int screen, int step) {
    CFrameCanvas* c = Canvas();
    const int L = WipeInLength(screen);
    if (!c || !BlendReady(screen) || L < 1) return;
    // the last step stands at full alpha: the fade ends on the finished picture
    const int k = step >= L - 1 ? 255 : int(std::clamp<int64_t>(int64_t(step) * 255 / L, 0, 255));
    const uint32_t* texture = Texture(*c);
    const size_t n = size_t(g_frameWidth) * g_frameHeight;
    for (size_t i = 0; i < n; ++i) g_blendWork[i] = ScaledOver(g_screenImage[i], k, texture, i);
}

namespace {

// The still slid in along the rows: the part of each row not yet in shows at the row's start
// (from the right) or end (from the left) of the work image.
void ComposeAcross(int screen, int step, bool fromRight) {
    CFrameCanvas* c = Canvas();
    if (!c || !BlendReady(screen)) return;
    const int W = g_frameWidth, H = g_frameHeight;
    const int off = W - StepExtent(W, step, WipeInLength(screen));
    const int from = fromRight ? off : 0, to = fromRight ? 0 : off;
    const uint32_t* texture = Texture(*c);
    for (int y = 0; y < H; ++y) {
        const size_t row = size_t(y) * W;
        OverTexture(texture, g_screenImage + row + from, g_blendWork + row + to, row + to, size_t(W - off));
    }
}

// The still slid in along the columns: down from above, or up from below.
void ComposeAlong(int screen, int step, bool down) {
    CFrameCanvas* c = Canvas();
    if (!c || !BlendReady(screen)) return;
    const int W = g_frameWidth, H = g_frameHeight;
    const int off = H - StepExtent(H, step, WipeInLength(screen));
    const int first = down ? 0 : off, end = down ? H - off : H, shift = down ? off : -off;
    const uint32_t* texture = Texture(*c);
    for (int y = first; y < end; ++y)
        OverTexture(texture, g_screenImage + size_t(y + shift) * W, g_blendWork + size_t(y) * W, size_t(y) * W, W);
}

}  // namespace

void CPlayEngine::ComposeSlideRight(int screen, int step) { ComposeAcross(screen, step, true); }

void CPlayEngine::ComposeSlideLeft(int screen, int step) { ComposeAcross(screen, step, false); }

void CPlayEngine::ComposeSlideDown(int screen, int step) { ComposeAlong(screen, step, true); }

void CPlayEngine::ComposeSlideUp(int screen, int step) { ComposeAlong(screen, step, false); }

void CPlayEngine::PrepareBlendMask(int screen) {
    const ScreenRecord* r = Screen(screen);
    const int w = g_playRectWidth, h = g_playRectHeight;
    if (!r || w < 1 || h < 1) return;
    FreeBlendMask();
    std::vector<uint8_t> levelOf;
    std::vector<int> levels;
    char path[sizeof r->wipeInMask + 1] = {};
    std::memcpy(path, r->wipeInMask, sizeof r->wipeInMask);
    if (!LoadMaskLevels(path, w, h, levelOf, levels)) return;
    g_blendMask = new (std::nothrow) uint8_t[levelOf.size()];
    if (!g_blendMask) return;
    std::copy(levelOf.begin(), levelOf.end(), g_blendMask);
    g_blendMaskWidth = w;
    g_blendMaskHeight = h;
    g_blendLevelCount = int(std::min<size_t>(levels.size(), 300));
    std::copy_n(levels.begin(), g_blendLevelCount, g_blendLevels);
}

// Levels below lo have come in; the band from lo to hi comes in soft, more transparent the
// brighter; the last step brings in everything.
void CPlayEngine::ComposeBlendMask(int screen, int step) {
    CFrameCanvas* c = Canvas();
    const int L = WipeInLength(screen);
    if (!c || !BlendReady(screen) || L < 1) return;
    if (step == 0) PrepareBlendMask(screen);
    const int C = g_blendLevelCount;
    if (!g_blendMask || C < 1) return;
    auto level = [&](int64_t k) { return g_blendLevels[std::clamp<int64_t>(k, 0, C - 1)]; };
    const int lo = level(int64_t(C) * step / L);
    const int band = L < 5 ? 1 : 5;
    const int hi = L - band > step ? level((int64_t(step) + band) * C / L) : level(C - 1);
    const bool last = step >= L - 1;
    const int upper = last ? level(C - 1) + 1 : lo;
    // what each level does at this step: leave the pixel, bring in the still whole, or
    // bring it in with its alpha scaled by the level's place in the band
    constexpr int kLeave = -1, kWhole = 256;
    int action[256];
    for (int v = 0; v < 256; ++v) {
        if (lo <= v && v < hi && hi > lo && !last) action[v] = 255 - (v - lo) * 255 / (hi - lo + 1);
        else if (!last && (v < g_blendLevels[0] || v >= upper)) action[v] = kLeave;
        else action[v] = kWhole;
    }
    const int W = g_frameWidth, H = g_frameHeight;
    const uint32_t* texture = Texture(*c);
    const int X = g_playRectX, Y = g_playRectY;
    const int w = g_blendMaskWidth, h = g_blendMaskHeight;
    const int first = std::max(0, -X), end = std::min(w, W - X);
    for (int row = 0; row < h; ++row) {
        const int y = Y + row;
        if (y < 0 || y >= H) continue;
        const uint8_t* m = g_blendMask + size_t(row) * w;
        const size_t base = size_t(y) * W + X;
        for (int col = first; col < end; ++col) {
            const int a = action[m[col]];
            if (a == kLeave) continue;
            const size_t i = base + col;
            const uint32_t pixel = g_screenImage[i];
            if (a == kWhole) g_blendWork[i] = texture ? CImageUtil::ArgbOver(pixel, texture[i], 0) : pixel;
            else g_blendWork[i] = ScaledOver(pixel, a, texture, i);
        }
    }
}

void CPlayEngine::BlendGreyMask(int screen, int step) {
    ComposeBlendMask(screen, step);
    PresentWork(screen, step);
}

// ---- take-out and wipe-out ----

void CPlayEngine::PreviewTakeOut(int immediate) {
    if (g_outputCleared && !immediate) return;
    if (g_onAirScreen >= 0) {
        PreviewOutTransition(g_onAirScreen);
        ClearPersonCaptionFlags(100);
    } else if (g_onAirLyricScreen >= 0) {
        PreviewLyricLineOut(g_onAirLyricScreen, g_onAirLyricLine);
    }
    g_outputCleared = 1;
    g_onAirScreen = g_onAirLyricScreen = g_onAirLyricLine = -1;
    g_hiddenPageReady = 0;
}

void CPlayEngine::PreviewOutTransition(int screen) {
    const ScreenRecord* r = Screen(screen);
    if (!r) return;
    g_playStop = 0;
    if ((r->wipeOutKind == SW_CUT && !r->wipeOutMask[0]) || r->wipeOutLength < 1) {
        // a cut, and a wipe-out without length, clear the canvas at once
        if (r->wipeOutLength < 1) {
            g_previewOverTexture = 1;
            PreviewOutCut(screen);
            if (CFrameCanvas* c = Canvas()) c->Present(0);
        } else {
            PreviewOutStep(screen, 0, 1);
        }
    } else {
        for (int s = 0; s < r->wipeOutLength; ++s) {
            const int done = PreviewOutStep(screen, s, 1);
            EndPreviewStep(*this);
            if (g_playStop || done) break;
        }
    }
    g_playStop = 1;
}

int CPlayEngine::PreviewOutStep(int screen, int step, int overTexture) {
    const ScreenRecord* r = Screen(screen);
    if (!r) return 0;
    g_previewOverTexture = overTexture;
    int result = 0;
    if (r->wipeOutMask[0]) {
        PreviewOutGreyMask(screen, step);
    } else {
        const int wipe = r->wipeOutKind;
        switch (wipe) {
        case SW_CUT:
            PreviewOutCut(screen);
            result = overTexture ? 1 : 0;
            break;
        case SW_FADE: PreviewOutFade(screen, step); break;
        case SW_SLIDE_UP: PreviewOutUp(screen, step); break;
        case SW_SLIDE_DOWN: PreviewOutDown(screen, step); break;
        case SW_SLIDE_LEFT: PreviewOutLeft(screen, step); break;
        case SW_SLIDE_RIGHT: PreviewOutRight(screen, step); break;
        case 6: case 7: case 8: case 9: PreviewOutLines(screen, wipe - 6, step); break;
        case 10: case 11: case 12: case 13: PreviewOutDiagonals(screen, wipe - 10, step); break;
        default: PreviewOutCut(screen); break;
        }
    }
    if (overTexture)
        if (CFrameCanvas* c = Canvas()) c->Present(0);
    return result;
}

namespace {

// The background of the wipe-out at frame index i.
inline uint32_t Background(const uint32_t* texture, size_t i) {
    return g_previewOverTexture && texture ? texture[i] : 0;
}

void BackgroundSpan(const uint32_t* texture, uint32_t* destination, size_t start, size_t count) {
    for (size_t k = 0; k < count; ++k) destination[k] = Background(texture, start + k);
}

void PictureSpan(const uint32_t* texture, const uint32_t* source, uint32_t* destination, size_t start,
                 size_t count) {
    OverTexture(g_previewOverTexture ? texture : nullptr, source, destination, start, count);
}

int WipeOutLength(int screen) {
    const ScreenRecord* r = Screen(screen);
    return r ? r->wipeOutLength : 0;
}

}  // namespace

void CPlayEngine::PreviewOutCut(int) {
    CFrameCanvas* c = Canvas();
    if (!c) return;
    if (g_previewOverTexture) c->FillFromTexture();
    else c->Clear(0);
}

void CPlayEngine::PreviewOutFade(int screen, int step) {
    CFrameCanvas* c = Canvas();
    const int L = WipeOutLength(screen);
    if (!c || L < 1) return;
    // the last step is gone, even when it is also the first
    const int k = step >= L - 1 ? 0 : step == 0 ? 255 : int(std::clamp<int64_t>(int64_t(L - step - 1) * 255 / L, 0, 255));
    const uint32_t* texture = Texture(*c);
    const size_t n = size_t(g_frameWidth) * g_frameHeight;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t bg = Background(texture, i);
        const uint32_t p = c->m_plane1[i];
        c->m_plane0[i] = p == 0 || k == 0 ? bg : CImageUtil::ArgbOver(CImageUtil::ScaleAlpha(p, k), bg, 0);
    }
}

// The slides move the picture out by the exact step offset; the strip it uncovers shows the
// background.
namespace {

// The picture moved out along the rows by the step offset, to the right or to the left.
void OutAcross(int screen, int step, bool toRight) {
    CFrameCanvas* c = Canvas();
    const int L = WipeOutLength(screen);
    if (!c || L < 1) return;
    const int W = g_frameWidth, H = g_frameHeight;
    const int off = StepExtent(W, step, L);
    const int from = toRight ? 0 : off, to = toRight ? off : 0, uncovered = toRight ? 0 : W - off;
    const uint32_t* texture = Texture(*c);
    for (int y = 0; y < H; ++y) {
        const size_t row = size_t(y) * W;
        PictureSpan(texture, c->m_plane1 + row + from, c->m_plane0 + row + to, row + to, size_t(W - off));
        BackgroundSpan(texture, c->m_plane0 + row + uncovered, row + uncovered, size_t(off));
    }
}

}  // namespace

void CPlayEngine::PreviewOutRight(int screen, int step) { OutAcross(screen, step, true); }

void CPlayEngine::PreviewOutLeft(int screen, int step) { OutAcross(screen, step, false); }

void CPlayEngine::PreviewOutDown(int screen, int step) {
    CFrameCanvas* c = Canvas();
    const int L = WipeOutLength(screen);
    if (!c || L < 1) return;
    const int W = g_frameWidth, H = g_frameHeight;
    const int off = StepExtent(H, step, L);
    const uint32_t* texture = Texture(*c);
    for (int y = H - 1; y >= 0; --y) {
        const size_t row = size_t(y) * W;
        if (y >= off) PictureSpan(texture, c->m_plane1 + size_t(y - off) * W, c->m_plane0 + row, row, W);
        else BackgroundSpan(texture, c->m_plane0 + row, row, W);
    }
}

void CPlayEngine::PreviewOutUp(int screen, int step) {
    CFrameCanvas* c = Canvas();
    const int L = WipeOutLength(screen);
    if (!c || L < 1) return;
    const int W = g_frameWidth, H = g_frameHeight;
    const int off = StepExtent(H, step, L);
    const uint32_t* texture = Texture(*c);
    for (int y = 0; y < H; ++y) {
        const size_t row = size_t(y) * W;
        if (y < H - off) PictureSpan(texture, c->m_plane1 + size_t(y + off) * W, c->m_plane0 + row, row, W);
        else BackgroundSpan(texture, c->m_plane0 + row, row, W);
    }
}

namespace {

void OutSpans(int screen, int direction, int step, bool diagonal) {
    const ScreenRecord* r = Screen(screen);
    CFrameCanvas* c = Canvas();
    if (!r || !c || r->wipeOutLength < 1) return;
    Spans s(diagonal ? kDiagonalSpanEntries : kLineSpanEntries);
    if (diagonal) DiagonalSpans(direction, screen, -(step + 1), s);
    else LineSpans(direction, screen, -(step + 1), s);
    for (int k = 0; k < s.count; ++k) {
        if (r->outEdgeBand && k + 5 < s.real) {
            const int b = k + 5;
            if (diagonal) c->DiagLine(s.x1[b], s.y1[b], s.x2[b], s.y2[b], r->outEdgeColour);
            else c->Line(s.x1[b], s.y1[b], s.x2[b], s.y2[b], r->outEdgeColour);
        }
        if (g_previewOverTexture) {
            if (diagonal) c->EraseDiagLine(s.x1[k], s.y1[k], s.x2[k], s.y2[k]);
            else c->EraseLine(s.x1[k], s.y1[k], s.x2[k], s.y2[k]);
        } else {
            if (diagonal) c->DiagLine(s.x1[k], s.y1[k], s.x2[k], s.y2[k], 0);
            else c->Line(s.x1[k], s.y1[k], s.x2[k], s.y2[k], 0);
        }
    }
}

}  // namespace

void CPlayEngine::PreviewOutLines(int screen, int direction, int step) {
    OutSpans(screen, direction, step, false);
}

void CPlayEngine::PreviewOutDiagonals(int screen, int direction, int step) {
    OutSpans(screen, direction, step, true);
}

// The picture leaves from its brightest mask levels to its darkest, with a soft band below
// the edge; the last step clears the whole region. A mask that cannot be loaded leaves as a
// cut, as on the card.
void CPlayEngine::PreviewOutGreyMask(int screen, int step) {
    const ScreenRecord* r = Screen(screen);
    CFrameCanvas* c = Canvas();
    if (!r || !c) return;
    const int L = r->wipeOutLength;
    if (L < 1) return;
    const int band = L < 6 ? 1 : 5;
    OutMask& m = g_outMask;
    if (step == 0) {
        m = OutMask{};
        int left, top, right, bottom;
        GetScreenBounds(screen, &left, &top, &right, &bottom);
        m.left = left;
        m.top = top;
        m.w = right - left + 1;
        m.h = bottom - top + 1;
        if (m.w < 1 || m.h < 1) return;
        char path[sizeof r->wipeOutMask + 1] = {};
        std::memcpy(path, r->wipeOutMask, sizeof r->wipeOutMask);
        if (!LoadMaskLevels(path, m.w, m.h, m.levelOf, m.levels)) {
            PreviewOutCut(screen);
            return;
        }
        m.copy.assign(c->m_plane0, c->m_plane0 + size_t(g_frameWidth) * g_frameHeight);
        m.prev = m.levels.back() + 1;
        m.ready = true;
    }
    if (!m.ready) return;
    const int C = int(m.levels.size());
    auto level = [&](int64_t k) { return m.levels[size_t(std::clamp<int64_t>(k, 0, C - 1))]; };
    const bool last = step >= L - 1;
    int hi = level(int64_t(L - step - 1) * C / L);
    if (last) {
        hi = 0;
        m.prev = 255;
    }
    const int lo = level(std::max<int64_t>(0, int64_t(L - step - 1 - band) * C / L));
    const int W = g_frameWidth, H = g_frameHeight;
    const uint32_t* texture = Texture(*c);
    for (int row = 0; row < m.h; ++row) {
        const int y = m.top + row;
        if (y < 0 || y >= H) continue;
        const uint8_t* levelRow = m.levelOf.data() + size_t(row) * m.w;
        for (int col = 0; col < m.w; ++col) {
            const int x = m.left + col;
            if (x < 0 || x >= W) continue;
            const int v = levelRow[col];
            const size_t i = size_t(y) * W + x;
            if (!last && !(hi <= v && v < m.prev)) {
                if (lo <= v && v < hi && hi > lo)
                    c->m_plane0[i] = CImageUtil::ArgbOver(
                        CImageUtil::ScaleAlpha(m.copy[i], 255 - (v - lo) * 255 / (hi - lo + 1)),
                        Background(texture, i), 0);
            } else {
                c->m_plane0[i] = Background(texture, i);
            }
        }
    }
    m.prev = hi;
    if (last) m = OutMask{};
}

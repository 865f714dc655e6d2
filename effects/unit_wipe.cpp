/*
 * Reveals one title unit over D frames, D being its effect length. Construction picks a light
 * effect, a grey mask or a built-in wipe and draws the unit's pieces into m_unitImage, which stays
 * null for an inert wipe. Drawing turns the screen frame into r, frames since the unit's start,
 * and either blits straight to the target or composes in m_work and blits that. Built-in strips
 * and slides build m_work up step by step, so r must rise by one from 0; m_composedTo tracks this,
 * and DrawWholeFrame replays the earlier frames when the order was broken.
 */
#include "effects/unit_wipe.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "model/settings_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/kernel.h"
#include "render/frame_canvas.h"
#include "render/image_util.h"
#include "render/raster_surface.h"

namespace {

// A unit larger than this either way is no unit of a title; its wipe is inert.
constexpr int kMaxSide = 4096;
// Light frames held in memory at most (the four library files hold a few dozen).
constexpr int64_t kMaxLightPixels = int64_t(1) << 26;

// Finds the extension anywhere in the string; a mixed-case ".Flt" does not match.
bool Contains(const char* s, const char* a, const char* b) { return std::strstr(s, a) || std::strstr(s, b); }

// Null when memory runs out, so callers test it; the zero fill makes the buffer fully transparent.
uint32_t* NewPixels(int64_t n) {
    uint32_t* p = new (std::nothrow) uint32_t[size_t(n)];
    if (p) std::memset(p, 0, size_t(n) * sizeof *p);
    return p;
}

// v * num / den for the frame arithmetic, in 64 bits, truncating toward zero.
int Part(int64_t v, int64_t num, int64_t den) { return int(v * num / den); }

}  // namespace

CUnitWipe::CUnitWipe(int unitIndex, CRasterSurface* surface) : CUnitWipe(unitIndex, surface, g_unitTable) {}

// An early return leaves m_unitImage null and m_kind at -1, the state in which nothing is drawn.
CUnitWipe::CUnitWipe(int unitIndex, CRasterSurface* surface, CTitleUnit* const* unitTable) {
    m_unitTable = new (std::nothrow) CTitleUnit*[kUnitSlots];
    if (!m_unitTable) return;
    // Copies the pointers, not the units: position, start frame, effect length and layer are read
    // through them at draw time, so the unit must outlive this object.
    std::copy(unitTable, unitTable + kUnitSlots, m_unitTable);
    m_unitIndex = unitIndex;
    m_surface = surface;
    CTitleUnit* u = Unit();
    if (!u) return;
    m_width = u->m_rect.right - u->m_rect.left;
    m_height = u->m_rect.bottom - u->m_rect.top;
    if (m_width <= 0 || m_height <= 0 || m_width > kMaxSide || m_height > kMaxSide) return;
    m_kind = u->m_playMode;

    char effect[sizeof u->m_effectFile + 1] = {};
    std::memcpy(effect, u->m_effectFile, sizeof u->m_effectFile);
    // A recognised file name outranks the play mode: mode 1003 with a .BMP name becomes a mask
    // wipe. Without one, a mode under 1000 turns inert.
    if (Contains(effect, ".FLT", ".flt")) {
        LoadLightEffect(effect);
    } else if (Contains(effect, ".BMP", ".bmp")) {
        LoadMask(effect);
    } else if (m_kind < 1000) {
        m_kind = -1;
    }
    if (m_kind == -1) return;

    const int64_t n = int64_t(m_width) * m_height;
    m_work = NewPixels(n);
    m_unitImage = NewPixels(n);
    // Both buffers or neither, so that testing m_unitImage alone covers m_work too.
    if (!m_work || !m_unitImage) {
        delete[] m_work;
        delete[] m_unitImage;
        m_work = m_unitImage = nullptr;
        m_kind = -1;
        return;
    }
    for (int i = 0; i < u->m_pieceCount; ++i)
        if (u->m_pieceImage[i])
            CImageUtil::ArgbBlendBlit(u->m_pieceImage[i], u->m_pieceX[i], u->m_pieceY[i], u->m_pieceWidth[i],
                                      u->m_pieceHeight[i], m_unitImage, m_width, m_height, -1, 0);
}

CUnitWipe::~CUnitWipe() {
    delete[] m_levels32;
    delete[] m_lightFrames;
    delete[] m_work;
    delete[] m_unitImage;
    delete[] m_saved;
    delete[] m_unitTable;
}

// The constructor makes m_unitImage only after this returned a unit, so code behind a test of
// m_unitImage can skip the null check.
CTitleUnit* CUnitWipe::Unit() const {
    if (!m_unitTable || m_unitIndex < 0 || m_unitIndex >= kUnitSlots) return nullptr;
    return m_unitTable[m_unitIndex];
}

int CUnitWipe::EffectLength() const {
    // below 1 every frame is the last
    return std::max(1, Unit()->m_effectLength);
}

// Blue does not count: green 101 and red 50 give 70.7 + 15, so 85. The result stays within 0..255,
// as the histogram index in LoadMask needs.
int CUnitWipe::MaskGrey(uint32_t p) {
    return int(0.7 * double((p >> 8) & 0xFF) + 0.3 * double((p >> 16) & 0xFF));
}

// The name is a direction digit followed by the path. The file holds three 32-bit numbers (frame
// count, width, height), then raw 32-bit frames. m_kind returns to 1 only once the last frame is
// read, so a failure leaves the wipe inert.
void CUnitWipe::LoadLightEffect(const char* effect) {
    m_kind = -1;
    const int d = effect[0] - '0';
    HANDLE f = CreateFileA(effect + 1, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return;
    uint32_t header[3];
    DWORD got = 0;
    const DWORD size = GetFileSize(f, nullptr);
    bool ok = ReadFile(f, header, sizeof header, &got, nullptr) && got == sizeof header;
    // 64 bits keep the products below from wrapping; with sides up to 4096 a source frame is at
    // most 2^26 bytes, which fits ReadFile's DWORD.
    const int64_t count = header[0], fw = header[1], fh = header[2];
    // the header must describe the file: whole frames of a sane size inside it
    ok = ok && size != INVALID_FILE_SIZE && fw >= 1 && fh >= 1 && fw <= kMaxSide && fh <= kMaxSide &&
         count <= (int64_t(size) - 12) / (fw * fh * 4);
    if (ok) {
        // Along its travel the light keeps its own size, up to the unit's; across it, it is
        // stretched to the unit. On a 300 x 50 unit a 64 x 200 light becomes 64 x 50 for an even
        // digit and 300 x 50 for an odd one.
        const bool horizontal = d % 2 == 0;
        m_usedWidth = horizontal ? int(std::min<int64_t>(fw, m_width)) : m_width;
        m_usedHeight = horizontal ? m_height : int(std::min<int64_t>(fh, m_height));
        const int64_t frame = int64_t(m_usedWidth) * m_usedHeight;
        ok = count * frame <= kMaxLightPixels;
        uint32_t* source = ok ? NewPixels(fw * fh) : nullptr;
        // A count of 0 is accepted: the unit is then revealed with no light over it.
        m_lightFrames = ok && count > 0 ? NewPixels(count * frame) : nullptr;
        ok = source && (count == 0 || m_lightFrames);
        for (int64_t k = 0; ok && k < count; ++k) {
            ok = ReadFile(f, source, DWORD(fw * fh * 4), &got, nullptr) && got == DWORD(fw * fh * 4);
            if (ok)
                CImageUtil::ResampleImage(int(fw), int(fh), source, m_usedWidth, m_usedHeight,
                                          m_lightFrames + k * frame, 0);
        }
        delete[] source;
        if (ok) {
            m_lightCount = int(count);
            m_direction = d;
            m_kind = 1;
        } else {
            delete[] m_lightFrames;
            m_lightFrames = nullptr;
        }
    }
    CloseHandle(f);
}

void CUnitWipe::LoadMask(const char* effect) {
    m_kind = -1;
    const int64_t n = int64_t(m_width) * m_height;
    uint32_t* picture = NewPixels(n);
    m_levels32 = new (std::nothrow) int32_t[size_t(n)];
    if (!picture || !m_levels32) {
        delete[] picture;
        delete[] m_levels32;
        m_levels32 = nullptr;
        return;
    }
    char name[sizeof CTitleUnit::m_effectFile + 1];
    std::strncpy(name, effect, sizeof name - 1);
    name[sizeof name - 1] = 0;
    // a mask that does not decode leaves every level 0: the unit appears at once
    CImageUtil::LoadImageFile(name, m_width, m_height, picture);
    std::fill(m_levelList, m_levelList + 256, 0);
    for (int64_t i = 0; i < n; ++i) {
        m_levels32[i] = MaskGrey(picture[i]);
        ++m_levelList[m_levels32[i]];
    }
    delete[] picture;
    // Packs the histogram in place. m_levelCount does not pass g, so a count is read before its
    // slot is overwritten. With levels 0, 10 and 200 present the list begins 0, 10, 200 and
    // m_levelCount is 3; later entries are leftover counts.
    m_levelCount = 0;
    for (int g = 0; g < 256; ++g)
        if (m_levelList[g] != 0) m_levelList[m_levelCount++] = g;
    m_kind = 2;
}

int CUnitWipe::GetRect(int* x, int* y, int* w, int* h) {
    CTitleUnit* u = Unit();
    if (!m_unitImage || !u) return 0;
    *x = u->m_rect.left;
    *y = u->m_rect.top;
    *w = m_width;
    *h = m_height;
    return 1;
}

// A null surface keeps the previous one and asks for the change alone. That matters just to the
// built-in wipes, as light and mask frames are drawn whole either way.
void CUnitWipe::DrawFrame(int frame, CRasterSurface* surface) {
    if (surface) m_surface = surface;
    m_fullRedraw = surface ? 1 : 0;
    if (!m_unitImage || !m_surface) return;
    if (m_kind == 1)
        DrawLightEffect(frame);
    else if (m_kind == 2)
        DrawMaskFrame(frame);
    else if (m_kind >= 1000)
        DrawBuiltinWipe(frame);
}

void CUnitWipe::DrawWholeFrame(int frame, CRasterSurface* surface) {
    // Relies on the play modes from slide down to rightward being consecutive. The fade and the
    // mask rebuild m_work in full, so they need the clamp below but no replay.
    const bool accumulates = m_kind >= PM_WIPE_SLIDE_DOWN && m_kind <= PM_WIPE_RIGHTWARD;
    const bool composed = m_kind == 2 || m_kind == PM_WIPE_FADE || accumulates;
    if (composed && m_unitImage && Unit()) {
        const int start = Unit()->m_startFrame;
        const int r = frame - start;
        if (r >= 0) {
            // past the end the picture is that of the last frame, which frames in order leave
            const int target = std::min(r, EffectLength() - 1);
            // Start 100, length 10, frame 130: r is 30 and target 9. If m_work holds frame 3,
            // frames 100 to 108 are composed here and DrawFrame adds 109. Target 0 replays
            // nothing, since composing frame 0 clears m_work.
            if (accumulates && m_composedTo != target && m_composedTo != target - 1)
                for (int k = 0; k < target; ++k) ComposeBuiltinWipe(start + k);
            frame = start + target;
        }
    }
    DrawFrame(frame, surface);
}

void CUnitWipe::DrawFrameOnCanvas(int frame) {
    if (!m_unitImage || !g_frameCanvas) return;
    if (m_kind == 1) {
        DrawLightEffectOnCanvas(frame);
        return;
    }
    const CTitleUnit* u = Unit();
    if (const uint32_t* image = ComposeFrame(frame))
        g_frameCanvas->AlphaBlit(u->m_rect.left, u->m_rect.top, m_width, m_height, image, 255, u->m_throughLayer);
}

uint32_t* CUnitWipe::ComposeFrame(int frame) {
    if (m_kind == 2) return ComposeMaskFrame(frame);
    if (m_kind >= 1000) return ComposeBuiltinWipe(frame);
    return nullptr;
}

// ---- light effects ----

namespace {

// What a light effect shows at frame r of D: the unit's columns or rows revealed and where
// the light's top-left corner stands.
struct LightStep {
    int first, last;  // revealed columns (even digits) or rows (odd digits), inclusive
    int lx, ly;       // light corner relative to the unit
    bool light;
};

// Digits 0 to 3 uncover the unit from the left, top, right or bottom along with the light; 4 to 7
// show it whole while the light goes right, down, left or up. With side 200, D 10 and r 3, travel
// is 60, b 80 and s 120: digit 0 shows columns 0..80 with the light at 60, digit 2 columns
// 120..199 with the light at 120. From r = D - 1 the unit is whole and the light gone.
LightStep StepOf(int d, int r, int D, int w, int h) {
    const bool last = r >= D - 1;
    const int side = d % 2 == 0 ? w : h;
    int b = Part(side, r + 1, D);
    if (last || b >= side) b = side - 1;
    int s = side - Part(side, r + 1, D);
    if (last || s < 0) s = 0;
    const int travel = Part(side, r, D);
    LightStep st{0, side - 1, 0, 0, !last};
    switch (d) {
        case 0: st.last = b; st.lx = travel; break;
        case 1: st.last = b; st.ly = travel; break;
        case 2: st.first = s; st.lx = s; break;
        case 3: st.first = s; st.ly = s; break;
        case 4: st.lx = travel; break;
        case 5: st.ly = travel; break;
        case 6: st.lx = s; break;
        default: st.ly = s; break;
    }
    return st;
}

// The revealed part of the unit, then the light over it, clipped to the unit on the target
// (a surface or the canvas) through its two blits: unitBlit(x, y, w, h, pixels) and
// lightBlit(x, y, w, h, pixels).
template <class Target, class UnitBlit, class LightBlit>
void DrawLightStep(Target* target, const LightStep& st, int direction, int x0, int y0, int w, int h,
                   const uint32_t* image, const uint32_t* light, int lightWidth, int lightHeight,
                   UnitBlit unitBlit, LightBlit lightBlit) {
    int cl, ct, cr, cb;
    target->GetClip(cl, ct, cr, cb);
    target->SetClip(x0, y0, x0 + w - 1, y0 + h - 1);
    // The blits take no row stride, so a run of columns inside a wider image has to go row by row;
    // full-width rows are contiguous and go in one call.
    if (direction % 2 == 0) {
        // a run of columns, one row at a time
        for (int row = 0; row < h; ++row)
            unitBlit(x0 + st.first, y0 + row, st.last - st.first + 1, 1, image + int64_t(row) * w + st.first);
    } else {
        unitBlit(x0, y0 + st.first, w, st.last - st.first + 1, image + int64_t(st.first) * w);
    }
    if (st.light && light) lightBlit(x0 + st.lx, y0 + st.ly, lightWidth, lightHeight, light);
    target->SetClip(cl, ct, cr, cb);
}

}  // namespace

// The light frames repeat: with 12 of them, r = 30 shows number 6. Both callers have already
// turned away a negative r.
const uint32_t* CUnitWipe::LightFrame(int r) const {
    if (m_lightCount <= 0) return nullptr;
    return m_lightFrames + int64_t(r % m_lightCount) * m_usedWidth * m_usedHeight;
}

void CUnitWipe::DrawLightEffect(int frame) {
    CTitleUnit* u = Unit();
    const int r = frame - u->m_startFrame;
    if (r < 0 || m_direction < 0 || m_direction > 7) return;
    CRasterSurface* s = m_surface;
    const int through = u->m_throughLayer;
    DrawLightStep(
        s, StepOf(m_direction, r, EffectLength(), m_width, m_height), m_direction, u->m_rect.left,
        u->m_rect.top, m_width, m_height, m_unitImage, LightFrame(r), m_usedWidth, m_usedHeight,
        [&](int x, int y, int w, int h, const uint32_t* p) {
            // The layer setting governs the unit; the light is blended the plain way whatever it
            // says.
            if (through)
                s->AlphaBlitOnTexture(p, x, y, w, h, 255, nullptr, s->m_width);
            else
                s->AlphaBlit(x, y, w, h, p, 255);
        },
        [&](int x, int y, int w, int h, const uint32_t* p) { s->AlphaBlit(x, y, w, h, p, 255); });
}

void CUnitWipe::DrawLightEffectOnCanvas(int frame) {
    CTitleUnit* u = Unit();
    const int r = frame - u->m_startFrame;
    if (r < 0 || m_direction < 0 || m_direction > 7) return;
    CFrameCanvas* c = g_frameCanvas;
    const int through = u->m_throughLayer;
    DrawLightStep(
        c, StepOf(m_direction, r, EffectLength(), m_width, m_height), m_direction, u->m_rect.left,
        u->m_rect.top, m_width, m_height, m_unitImage, LightFrame(r), m_usedWidth, m_usedHeight,
        [&](int x, int y, int w, int h, const uint32_t* p) { c->AlphaBlit(x, y, w, h, p, 255, through); },
        [&](int x, int y, int w, int h, const uint32_t* p) { c->AlphaBlit(x, y, w, h, p, 255, 0); });
}

// ---- grey masks ----

uint32_t* CUnitWipe::ComposeMaskFrame(int frame) {
    // Rewrites m_work in full from m_unitImage, so frames may come in any order. Past the end it
    // returns whatever was composed last, hence the clamp in DrawWholeFrame.
    const int r = frame - Unit()->m_startFrame;
    const int D = EffectLength();
    if (r < 0 || !m_levels32 || m_levelCount < 1) return nullptr;
    if (r >= D) return m_work;
    const int K = D <= 5 ? 1 : 5;
    const int L = m_levelCount;
    const int32_t* T = m_levelList;
    // Levels are picked by rank in the list, not by value. With levels 0, 50, 100, 200, D 10 and r
    // 2, low is T[0] = 0 and high, five frames ahead, T[2] = 100: level 0 is shown in full, 50 is
    // scaled by 255 - 50 * 255 / 101 = 129, and 100 and 200 are hidden.
    const int low = T[Part(L, r, D)];
    const int high = r >= D - K ? T[L - 1] : T[Part(L, r + K, D)];
    // On the last frame the threshold lies above the top level, so no pixel stays hidden. With a
    // single level, low equals high, there is no band, and nothing shows before that frame.
    const int show = r >= D - 1 ? T[L - 1] + 1 : low;
    const bool band = high > low && r < D - 1;
    const int64_t n = int64_t(m_width) * m_height;
    for (int64_t i = 0; i < n; ++i) {
        const int g = m_levels32[i];
        if (band && g >= low && g < high)
            m_work[i] = CImageUtil::ScaleAlpha(m_unitImage[i], 255 - (g - low) * 255 / (high - low + 1));
        else
            m_work[i] = g < show ? m_unitImage[i] : 0;
    }
    return m_work;
}

void CUnitWipe::DrawMaskFrame(int frame) {
    if (const uint32_t* image = ComposeMaskFrame(frame)) DrawComposed(image);
}

void CUnitWipe::DrawComposed(const uint32_t* image) {
    const CTitleUnit* u = Unit();
    if (u->m_throughLayer)
        m_surface->AlphaBlitOnTexture(image, u->m_rect.left, u->m_rect.top, m_width, m_height, 255, nullptr,
                                      m_surface->m_width);
    else
        m_surface->AlphaBlit(u->m_rect.left, u->m_rect.top, m_width, m_height, image, 255);
}

// ---- built-in wipes ----

namespace {

// The strip a..b (rows or columns, inclusive) of the in-place wipes at frame r of D over a
// side of n pixels; upward and leftward wipes run from the far edge.
void StripOf(bool fromFar, int r, int D, int n, int& a, int& b) {
    if (fromFar) {
        const int e = D - r;
        a = Part(n, e - 2, D);
        if (a <= 0 || r >= D - 1) a = 0;
        b = Part(n, e - 1, D);
        if (b >= D || r == D - 1) b = n - 1;
    } else {
        // With n 100, D 10 and r 3 the strip is 30..40 and the next 40..50: the shared line means
        // rounding leaves no gap between strips.
        a = Part(n, r, D);
        b = Part(n, r + 1, D);
        if (r >= D - 1 || b >= n) b = n - 1;
    }
    // The callers index the image with a and b, so both must lie inside it.
    a = std::clamp(a, 0, n - 1);
    b = std::clamp(b, 0, n - 1);
}

// The rows of the unit that a vertical slide shows at frame r of D.
int SlideRows(int r, int D, int h) { return r >= D - 1 ? h : std::clamp(Part(h, r, D), 0, h); }

}  // namespace

void CUnitWipe::CaptureBackground() {
    // Taken once, at the first frame that needs it; a later capture would pick up the wipe's own
    // drawing.
    if (m_saved) return;
    const CTitleUnit* u = Unit();
    const int64_t n = int64_t(m_width) * m_height;
    m_saved = NewPixels(n);
    if (!m_saved) return;
    if (!m_surface->m_is16) {
        m_surface->Capture(u->m_rect.left, u->m_rect.top, m_width, m_height, m_saved);
        return;
    }
    // a 16-bit surface: the background is kept as ARGB, which the blends read
    uint16_t* words = new (std::nothrow) uint16_t[size_t(n)]();
    if (!words) return;
    m_surface->Capture(u->m_rect.left, u->m_rect.top, m_width, m_height, words);
    for (int64_t i = 0; i < n; ++i) m_saved[i] = words[i] ? CImageUtil::Argb1555To8888(words[i], 0) : 0;
    delete[] words;
}

// Without a full redraw each frame adds its change to what earlier frames left on the surface; a
// strip whose frame is skipped is not made up for here.
void CUnitWipe::DrawBuiltinWipe(int frame) {
    if (m_fullRedraw) {
        if (const uint32_t* image = ComposeBuiltinWipe(frame)) DrawComposed(image);
        return;
    }
    const CTitleUnit* u = Unit();
    const int r = frame - u->m_startFrame;
    const int D = EffectLength();
    if (r < 0 || r >= D) return;
    const int x0 = u->m_rect.left, y0 = u->m_rect.top, w = m_width, h = m_height;
    const bool last = r >= D - 1;
    const int through = u->m_throughLayer;
    CRasterSurface* s = m_surface;
    auto place = [&](int x, int y, int pw, int ph, const uint32_t* pixels) {
        if (through)
            s->AlphaBlitOnTexture(pixels, x, y, pw, ph, 255, nullptr, s->m_width);
        else
            s->AlphaBlit(x, y, pw, ph, pixels, 255);
    };
    switch (m_kind) {
        case PM_WIPE_FADE: {
            CaptureBackground();
            if (!m_saved) return;
            // With D 10, r 3 gives 76, but r 9 would give 229, so the last frame takes 255
            // outright.
            const int k = last ? 255 : Part(255, r, D);
            const int64_t n = int64_t(w) * h;
            // Blends over the saved background, because the surface already shows the previous
            // step and fading over that would build up.
            for (int64_t i = 0; i < n; ++i)
                m_work[i] = CImageUtil::ArgbOver(CImageUtil::ScaleAlpha(m_unitImage[i], k), m_saved[i], through);
            s->Blit(x0, y0, w, h, m_work);
            return;
        }
        case PM_WIPE_SLIDE_DOWN:
        case PM_WIPE_SLIDE_UP:
        case PM_WIPE_FROM_RIGHT:
        case PM_WIPE_FROM_LEFT: {
            CaptureBackground();
            if (!m_saved) return;
            int x1 = x0, y1 = y0;
            // the vertical slides stand where the composed form shows them, so that the card
            // shows what the preview and the renderer show: down from the top edge, up from
            // the bottom edge
            const int shown = SlideRows(r, D, h);
            // With h 100, D 10 and r 3, shown is 30 and y1 is y0 - 70: the unit's bottom 30 rows
            // fall inside the clip.
            if (m_kind == PM_WIPE_SLIDE_DOWN) y1 = y0 - (h - shown);
            if (m_kind == PM_WIPE_SLIDE_UP) y1 = y0 + (h - shown);
            // These run one step ahead of the vertical slides: with w 200 and D 10, r 3 gives an
            // offset of 120 and 80 columns in view, and r 0 already shows 20 where a vertical
            // slide shows none.
            if (m_kind == PM_WIPE_FROM_RIGHT) x1 = last ? x0 : x0 + Part(D - r - 1, w, D);
            if (m_kind == PM_WIPE_FROM_LEFT) x1 = last ? x0 : x0 - Part(D - r - 1, w, D);
            s->SetClip(x0, y0, x0 + w - 1, y0 + h - 1);
            // the moving picture over the background as it was before the wipe: the image's
            // pixel (i, j) lands on the background's (x1 - x0 + i, y1 - y0 + j)
            s->BlendBlitOver(x1, y1, w, h, m_unitImage, m_saved, x1 - x0, y1 - y0, through);
            s->SetClip(0, 0, s->m_width - 1, s->m_height - 1);
            return;
        }
        case PM_WIPE_UPWARD:
        case PM_WIPE_DOWNWARD: {
            int a, b;
            StripOf(m_kind == PM_WIPE_UPWARD, r, D, h, a, b);
            place(x0, y0 + a, w, b - a + 1, m_unitImage + int64_t(a) * w);
            return;
        }
        case PM_WIPE_LEFTWARD:
        case PM_WIPE_RIGHTWARD: {
            int a, b;
            StripOf(m_kind == PM_WIPE_LEFTWARD, r, D, w, a, b);
            for (int row = 0; row < h; ++row) place(x0 + a, y0 + row, b - a + 1, 1, m_unitImage + int64_t(row) * w + a);
            return;
        }
        // Modes outside the known wipes have no steps: the whole unit is drawn once, at frame 0.
        default:
            if (r == 0) place(x0, y0, w, h, m_unitImage);
            return;
    }
}

uint32_t* CUnitWipe::ComposeBuiltinWipe(int frame) {
    const CTitleUnit* u = Unit();
    const int r = frame - u->m_startFrame;
    const int D = EffectLength();
    const int w = m_width, h = m_height;
    const int64_t n = int64_t(w) * h;
    // Such a mode gives the whole unit at any frame, even before the start, so this precedes the
    // test of r.
    if (m_kind < PM_WIPE_FADE || m_kind > PM_WIPE_RIGHTWARD) {
        std::copy(m_unitImage, m_unitImage + n, m_work);
        return m_work;
    }
    if (r < 0) return nullptr;
    if (r >= D) return m_work;
    if (r == 0) std::fill(m_work, m_work + n, 0u);
    // Going from 3 to 7 gives kNoState, as strips 4 to 6 are missing, and it stays so until frame
    // 0 clears m_work. Being -2, kNoState matches neither r nor r - 1 for an r of 0 or more.
    m_composedTo = r == 0 || m_composedTo == r - 1 || m_composedTo == r ? r : kNoState;
    const bool last = r >= D - 1;
    auto rows = [&](int fromRow, int toRow, int count) {
        std::copy(m_unitImage + int64_t(fromRow) * w, m_unitImage + int64_t(fromRow + count) * w,
                  m_work + int64_t(toRow) * w);
    };
    auto columns = [&](int fromCol, int toCol, int count) {
        for (int y = 0; y < h; ++y)
            std::copy(m_unitImage + int64_t(y) * w + fromCol, m_unitImage + int64_t(y) * w + fromCol + count,
                      m_work + int64_t(y) * w + toCol);
    };
    switch (m_kind) {
        case PM_WIPE_FADE: {
            const int k = last ? 255 : Part(255, r, D);
            for (int64_t i = 0; i < n; ++i) m_work[i] = CImageUtil::ScaleAlpha(m_unitImage[i], k);
            break;
        }
        case PM_WIPE_SLIDE_DOWN:
        case PM_WIPE_SLIDE_UP: {
            // At 30 of 100 rows, sliding down copies rows 70..99 to 0..29 and sliding up rows
            // 0..29 to 70..99. The area grows with r and is rewritten in full, so nothing old
            // needs clearing.
            const int k = SlideRows(r, D, h);
            if (m_kind == PM_WIPE_SLIDE_DOWN)
                rows(h - k, 0, k);
            else
                rows(0, h - k, k);
            break;
        }
        case PM_WIPE_FROM_RIGHT:
        case PM_WIPE_FROM_LEFT: {
            // At 80 of 200 columns, from the right copies columns 0..79 to 120..199, and from the
            // left 120..199 to 0..79.
            const int shift = last ? 0 : Part(D - r - 1, w, D);
            const int c = std::clamp(w - shift, 0, w);
            if (m_kind == PM_WIPE_FROM_RIGHT)
                columns(0, w - c, c);
            else
                columns(w - c, 0, c);
            break;
        }
        case PM_WIPE_UPWARD:
        case PM_WIPE_DOWNWARD: {
            int a, b;
            StripOf(m_kind == PM_WIPE_UPWARD, r, D, h, a, b);
            // Source and target rows are the same: the strip appears in place beside those already
            // in m_work.
            rows(a, a, b - a + 1);
            break;
        }
        default: {
            int a, b;
            StripOf(m_kind == PM_WIPE_LEFTWARD, r, D, w, a, b);
            columns(a, a, b - a + 1);
            break;
        }
    }
    return m_work;
}

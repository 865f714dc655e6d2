// Title and animation screens: wipe-in, hold and wipe-out. Either the whole title comes in
// and goes out as one picture (the still) by a screen wipe, or, with the wipe-in kind -1, every
// unit plays its own motion over the background and only the wipe-out treats the title as one
// picture. A phase of length 0 is a cut: nothing divides by a length that can be 0.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "model/title_unit.h"
#include "platform/win/kernel.h"
#include "render/image_util.h"
#include "render/raster_surface.h"
#include "render/render_surfaces.h"
#include "render/screen_renderer.h"
#include "render/unit_sources.h"
#include "render/unit_wipes.h"

namespace {

// f x size / length for a frame f of a phase (0 <= f < length), computed wide and kept to
// 0..size: a late frame of a long phase cannot overflow or leave the buffer.
int PhaseOffset(int f, int length, int size) {
    if (length < 1)
        return size;
    return int(std::clamp<int64_t>(int64_t(size) * f / length, 0, size));
}

void ScaleAlphaInPlace(uint32_t* pixels, size_t count, int k) {
    for (size_t i = 0; i < count; ++i)
        pixels[i] = CImageUtil::ScaleAlpha(pixels[i], k);
}

}  // namespace

void CScreenRenderer::SetUpTitleScreen() {
    ComputeTitleRegion();
    if (!m_frameBuffer)
        return;
    if (m_record.wipeInKind == SW_LIVE) {
        RenderBackground(m_frameBuffer, m_width, m_height);
        m_cacheState = RCS_BACKGROUND;
        MakeUnitPlayers();
    } else {
        if (m_record.wipeInMask[0])
            BuildLevelMap(m_record.wipeInMask, sizeof m_record.wipeInMask, m_inLevelMap, m_inLevels, m_inLevelCount);
        // a host's first frame is mostly the still's rows; the rest waits for a reader
        DrawStill(m_frameBuffer, true);
        m_cacheState = RCS_STILL;
    }
    if (m_record.wipeOutMask[0])
        BuildLevelMap(m_record.wipeOutMask, sizeof m_record.wipeOutMask, m_outLevelMap, m_outLevels, m_outLevelCount);
}

void CScreenRenderer::MakeUnitPlayers() {
    for (int i = 0; i < m_unitCount; ++i) {
        CTitleUnit* unit = m_units[i];
        DeleteUnitSource(m_sources[i]);
        m_sources[i] = nullptr;
        DeleteScreenUnitWipe(m_wipes[i]);
        m_wipes[i] = nullptr;
        if (unit->GetAnimationSource() != 0) {
            // a unit whose source cannot be made stands at rest
            m_sources[i] = MakeUnitSource(unit);
            continue;
        }
        if (unit->m_effectFile[0]) {
            // a light-effect name starts with its direction digit
            char name[sizeof unit->m_effectFile + 1] = {};
            std::memcpy(name, unit->m_effectFile, sizeof unit->m_effectFile);
            const char* path = std::strstr(name, ".FLT") ? name + 1 : name;
            HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                CloseHandle(file);
                m_wipes[i] = MakeScreenUnitWipe(i, m_units.get());
                continue;
            }
            // the unit falls back to its own motion
            unit->m_playMode = PM_NONE;
            unit->m_effectFile[0] = 0;
        } else if (unit->m_playMode >= 1000) {
            m_wipes[i] = MakeScreenUnitWipe(i, m_units.get());
            continue;
        }
        unit->BuildAnimation(0, 0);
    }
}

void CScreenRenderer::ReleaseTitleScreen() {
    if (m_record.wipeInKind != SW_LIVE)
        return;
    for (int i = 0; i < m_unitCount; ++i) {
        // the source reads the unit's composed image, which the end of the animation frees
        DeleteUnitSource(m_sources[i]);
        m_sources[i] = nullptr;
        DeleteScreenUnitWipe(m_wipes[i]);
        m_wipes[i] = nullptr;
        m_units[i]->EndAnimation();
    }
}

void CScreenRenderer::RenderStillCached() {
    if (m_cacheState != RCS_STILL) {
        RenderStill(m_frameBuffer);
        m_cacheState = RCS_STILL;
    }
    CompleteStill();
}

void CScreenRenderer::RenderTitleFrame(int n) {
    if (n < 0 || !m_frameBuffer)
        return;
    int in = std::max(0, m_record.wipeInLength);
    int hold = std::max(0, m_record.holdLength);
    if (int64_t(n) >= int64_t(in) + hold) {
        WipeOutFrame(int(int64_t(n) - in - hold));
        return;
    }
    int f = std::min(n, in - 1);  // the hold repeats the last wipe-in frame
    if (m_record.wipeInKind == SW_LIVE) {
        RenderLiveFrame(std::max(f, 0));
        return;
    }
    RenderStillCached();
    if (ShowsStill(n))
        std::memcpy(m_output, m_frameBuffer, size_t(m_width) * m_height * 4);
    else
        WipeInFrame(f);
}

// Frame n of the wipe-in or the hold is the still itself: the hold, the last frame of the
// wipe-in, or any frame of a cut (a wipe kind that no case of WipeInFrame takes).
bool CScreenRenderer::ShowsStill(int n) const {
    const int in = std::max(0, m_record.wipeInLength);
    const int hold = std::max(0, m_record.holdLength);
    if (n < 0 || int64_t(n) >= int64_t(in) + hold || m_record.wipeInKind == SW_LIVE)
        return false;
    if (std::min(n, in - 1) >= in - 1)
        return true;
    const int kind = m_record.wipeInKind;
    return !m_inLevelMap && (kind < SW_FADE || kind > SW_DIAGONAL + 3);
}

bool CScreenRenderer::StillFrameShown(int frame) const {
    const int32_t* overlay = m_record.crawl.overlaySwitch;
    // logos are drawn over the frame
    return (m_record.kind == SK_TITLE || m_record.kind == SK_ANIMATION) && m_frameBuffer &&
           !overlay[CO_STATION_LOGO] && !overlay[CO_CORNER_LOGO] && ShowsStill(frame);
}

const uint32_t* CScreenRenderer::StillFrame(int frame) {
    if (!StillFrameShown(frame))
        return nullptr;
    RenderStillCached();
    return m_frameBuffer;
}

const uint32_t* CScreenRenderer::StillFrameByRows(int frame) {
    if (!StillFrameShown(frame))
        return nullptr;
    if (m_cacheState != RCS_STILL) {
        DrawStill(m_frameBuffer, true);
        m_cacheState = RCS_STILL;
    }
    return m_frameBuffer;
}

void CScreenRenderer::DrawUnits(CRasterSurface* surface, int frame) {
    CRasterSurface* saved[2] = {g_renderSurface[0], g_renderSurface[1]};
    g_renderSurface[0] = g_renderSurface[1] = surface;
    for (int i = 0; i < m_unitCount; ++i) {
        if (m_units[i]->m_pieceCount <= 0)
            continue;
        if (m_sources[i]) {
            int x = 0, y = 0, w = 0, h = 0;
            const uint32_t* picture = UnitSourceFrame(m_sources[i], m_units[i], frame, &x, &y, &w, &h);
            if (picture && w > 0 && h > 0)
                surface->AlphaBlit(x, y, w, h, picture, 255);
            continue;
        }
        if (m_wipes[i]) {
            // a wipe shows the same picture in both fields
            DrawScreenUnitWipe(m_wipes[i], frame >= 10000 ? frame - 10000 : frame, surface);
            continue;
        }
        m_units[i]->DrawFrameToSurface(frame, 0);
    }
    g_renderSurface[0] = saved[0];
    g_renderSurface[1] = saved[1];
}

void CScreenRenderer::RenderLiveFrame(int f) {
    if (m_cacheState != RCS_BACKGROUND) {
        RenderBackground(m_frameBuffer, m_width, m_height);
        m_cacheState = RCS_BACKGROUND;
    }
    size_t bytes = size_t(m_width) * m_height * 4;
    uint32_t* fields = m_fieldMode ? new (std::nothrow) uint32_t[size_t(m_width) * m_height] : nullptr;
    if (!fields) {
        // a background of one colour is written again rather than read
        uint32_t colour = 0;
        if (!OneColourBackground(colour))
            std::memcpy(m_output, m_frameBuffer, bytes);
        else if (colour == (colour & 0xFFu) * 0x01010101u)
            std::memset(m_output, int(colour & 0xFFu), bytes);
        else
            std::fill_n(m_output, size_t(m_width) * m_height, colour);
        DrawUnits(m_surface, f);
        return;
    }
    CRasterSurface fieldSurface(fields, m_width, m_height, 0);
    for (int pass = 0; pass < 2; ++pass) {
        int parity = m_fieldMode == 1 ? 1 - pass : pass;
        std::memcpy(fields, m_frameBuffer, bytes);
        DrawUnits(&fieldSurface, f + 10000 * pass);
        CImageUtil::ConvertFrame(m_width, m_height, fields, m_output, parity, m_outputFormat);
    }
    delete[] fields;
}

void CScreenRenderer::SlideStill(int x, int y) {
    std::memset(m_output, 0, size_t(m_width) * m_height * 4);
    m_surface->Blit(x, y, m_width, m_height, m_frameBuffer);
}

void CScreenRenderer::WipeInFrame(int f) {
    // here 0 <= f < in - 1, so in is at least 2
    int in = m_record.wipeInLength;
    int kind = m_record.wipeInKind;
    if (m_inLevelMap) {
        MaskWipeIn(f);
        return;
    }
    size_t pixels = size_t(m_width) * m_height;
    int W = m_width, H = m_height;
    switch (kind) {
    case SW_FADE:
        std::memcpy(m_output, m_frameBuffer, pixels * 4);
        ScaleAlphaInPlace(m_output, pixels, PhaseOffset(f, in, 255));
        break;
    case SW_SLIDE_UP:  // comes in from the bottom
        SlideStill(0, H - PhaseOffset(f, in, H));
        break;
    case SW_SLIDE_DOWN:
        SlideStill(0, PhaseOffset(f, in, H) - H);
        break;
    case SW_SLIDE_LEFT:
        SlideStill(PhaseOffset(f, in, W) - W, 0);
        break;
    case SW_SLIDE_RIGHT:
        SlideStill(W - PhaseOffset(f, in, W), 0);
        break;
    case 6: case 7: case 8: case 9:
        LineWipe(kind, f, in, m_regionLeft, m_regionTop, m_regionWidth, m_regionHeight, true,
                 m_record.inEdgeBand, m_record.inEdgeColour);
        break;
    case 10: case 11: case 12: case 13:
        DiagonalWipe(kind, f, in, m_regionLeft, m_regionTop, m_regionWidth, m_regionHeight, true,
                     m_record.inEdgeBand, m_record.inEdgeColour);
        break;
    default:  // cut
        std::memcpy(m_output, m_frameBuffer, pixels * 4);
        break;
    }
}

void CScreenRenderer::WipeOutFrame(int f) {
    int out = std::max(0, m_record.wipeOutLength);
    int kind = m_record.wipeOutKind;
    RenderStillCached();
    size_t pixels = size_t(m_width) * m_height;
    int W = m_width, H = m_height;
    std::memcpy(m_output, m_frameBuffer, pixels * 4);
    if (f >= out - 1) {
        // the last frame: a fade leaves the colours with no alpha; after it nothing shows
        if (f == out - 1 && kind == SW_FADE && !m_outLevelMap)
            ScaleAlphaInPlace(m_output, pixels, 0);
        else
            std::memset(m_output, 0, pixels * 4);
        return;
    }
    // here 0 <= f < out - 1, so out is at least 2
    if (m_outLevelMap) {
        MaskWipeOut(f);
        return;
    }
    switch (kind) {
    case SW_FADE:
        if (f >= 1)
            ScaleAlphaInPlace(m_output, pixels, PhaseOffset(out - f - 1, out, 255));
        break;
    case SW_SLIDE_UP: {
        int s = PhaseOffset(f, out, H);
        std::memmove(m_output, m_output + size_t(s) * W, size_t(H - s) * W * 4);
        std::memset(m_output + size_t(H - s) * W, 0, size_t(s) * W * 4);
        break;
    }
    case SW_SLIDE_DOWN: {
        int s = PhaseOffset(f, out, H);
        std::memmove(m_output + size_t(s) * W, m_output, size_t(H - s) * W * 4);
        std::memset(m_output, 0, size_t(s) * W * 4);
        break;
    }
    case SW_SLIDE_LEFT: {
        int s = PhaseOffset(f, out, W);
        for (int y = 0; y < H; ++y) {
            uint32_t* row = m_output + size_t(y) * W;
            std::memmove(row, row + s, size_t(W - s) * 4);
            std::memset(row + W - s, 0, size_t(s) * 4);
        }
        break;
    }
    case SW_SLIDE_RIGHT: {
        int s = PhaseOffset(f, out, W);
        for (int y = 0; y < H; ++y) {
            uint32_t* row = m_output + size_t(y) * W;
            std::memmove(row + s, row, size_t(W - s) * 4);
            std::memset(row, 0, size_t(s) * 4);
        }
        break;
    }
    case 6: case 7: case 8: case 9:
        LineWipe(kind, f, out, 0, 0, W, H, false, m_record.outEdgeBand, m_record.outEdgeColour);
        break;
    case 10: case 11: case 12: case 13:
        DiagonalWipe(kind, f, out, 0, 0, W, H, false, m_record.outEdgeBand, m_record.outEdgeColour);
        break;
    default:  // cut, and -1 which is no wipe-out
        std::memset(m_output, 0, pixels * 4);
        break;
    }
}

// A unit's animation source: the .fls player of a picture animation, or the generated effect
// of play modes 200 to 207 over the unit's composed image. Also the functions through which
// the renderer and the image loader, below this folder, use sources.
#include <algorithm>
#include <cstring>
#include <new>

#include "effects/ani_source.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "render/image_util.h"
#include "render/unit_sources.h"

namespace {

// The field may fill its array without a terminator, so it is copied into a zeroed buffer one byte
// longer before strstr reads it. The extension matches anywhere in the name, but not in mixed case
// such as .Fls.
bool NamesAnimation(const char* name) {
    char text[sizeof(CTitleUnit::m_effectFile) + 1] = {};
    std::memcpy(text, name, sizeof(CTitleUnit::m_effectFile));
    return std::strstr(text, ".FLS") || std::strstr(text, ".fls");
}

}  // namespace

// The caller owns the returned source and hands it back through DeleteUnitSource. The composed
// image stays the unit's property, and BuildAnimation and EndAnimation delete it, so a generated
// source must not be asked for frames after either has run.
CAniSource* CTitleUnit::CreateEffectSource() {
    FreeComposedImage();
    const RECT& r = m_rect;
    if (NamesAnimation(m_effectFile)) {
        char name[sizeof m_effectFile + 1] = {};
        std::memcpy(name, m_effectFile, sizeof m_effectFile);
        char path[512];
        CImageUtil::ResolvePictureName(name, path, sizeof path);
        return new (std::nothrow) CAniSource(path, r.left - g_viewOriginX, r.top - g_viewOriginY,
                                             r.right - g_viewOriginX, r.bottom - g_viewOriginY);
    }
    const int W = r.right - r.left, H = r.bottom - r.top;
    if (m_pieceCount <= 0 || W < 1 || H < 1) return nullptr;
    // The trailing parentheses zero the pixels, so places no piece covers stay fully transparent.
    m_composedImage = new (std::nothrow) uint32_t[size_t(W) * H]();
    if (!m_composedImage) return nullptr;
    // earlier pieces stay in front where pieces overlap
    for (int i = 0; i < m_pieceCount && i < kUnitMaxPieces; ++i)
        if (m_pieceImage[i])
            CImageUtil::ArgbBlendBlit(m_pieceImage[i], m_pieceX[i], m_pieceY[i], m_pieceWidth[i],
                                      m_pieceHeight[i], m_composedImage, W, H, 1, 0);
    // The generated effects take inclusive corners: a left edge of 100 and a width of 50 give x1 =
    // 149.
    const int x0 = r.left, y0 = r.top, x1 = r.left + W - 1, y1 = r.top + H - 1;
    const int F = m_effectLength;
    const int32_t* e = m_effectParams;
    CAniSource* source = nullptr;
    // The slots of e change meaning with the play mode, so a slot must be read together with its
    // case.
    switch (m_playMode) {
    case PM_PAGE_CURL:
        source = new (std::nothrow)
            CAniSource(e[0] ? AET_ROLLING_PAGE : AET_PAGE_CURL, e[1], e[2], m_composedImage, x0,
                       y0, x1, y1, F, e[3] ? uint32_t(e[4]) : 0u, e[5]);
        break;
    case PM_BEND:
        // A non-zero e[0] lowers the first setting by 3, so e[1] = 5 is passed as 2.
        source = new (std::nothrow) CAniSource(AET_SPHERE, e[0] ? e[1] - 3 : e[1], e[2],
                                               m_composedImage, x0, y0, x1, y1, F,
                                               uint32_t(e[3]), e[5]);
        break;
    case PM_TRAJECTORY:
        source = new (std::nothrow) CAniSource(AET_PAGE_CURL, e[1], e[2], m_composedImage, x0, y0,
                                               x1, y1, F, 0u, e[5]);
        break;
    case PM_WAVE:
        // The range test comes before the cast because a negative e[4] would turn into a huge
        // unsigned number; values outside 0 to 576 become 20.
        source = new (std::nothrow)
            CAniSource(AET_WAVE, e[0] ? 3 : 0, e[2], m_composedImage, x0, y0, x1, y1, F,
                       e[4] >= 0 && e[4] <= 576 ? uint32_t(e[4]) : 20u, e[5]);
        break;
    // The last argument is the distance from PM_CYLINDER_ROLL, so the numeric order of these three
    // modes matters.
    case PM_CYLINDER_ROLL:
    case PM_SPIN_IN:
    case PM_SPIN_OUT:
        source = new (std::nothrow)
            CAniSource(m_composedImage, x0, y0, x1, y1, F, m_playMode - PM_CYLINDER_ROLL);
        break;
    case PM_HANDWRITING: {
        // the stroke tables hold 100 strokes, and every stroke has a point of its own, so
        // the pen widths (one per stroke in the third point array) are never read past it
        const int strokes = std::clamp<int>(m_strokeCount, 0, std::min(100, m_handwritingPointCount));
        source = new (std::nothrow)
            CAniSource(m_composedImage, x0, y0, x1, y1, F, m_handwritingPointCount, strokes,
                       m_strokeTable[0], m_handPoints[0], m_handPoints[1], m_handPoints[2],
                       m_strokeTable[1], m_handwritingWord);
        break;
    }
    default: break;
    }
    return source;
}

CAniSource* MakeUnitSource(CTitleUnit* unit) { return unit ? unit->CreateEffectSource() : nullptr; }

// Turns a frame of the title into a frame of the source. With a start of 50, frame 60 gives local
// 10: the .fls player counts from 0 and gets 10, the generators count from 1 and get 11. Frames
// before the start give null, and later ones stop at the effect length.
const uint32_t* UnitSourceFrame(CAniSource* source, CTitleUnit* unit, int frame, int* x, int* y,
                                int* width, int* height) {
    if (!source || !unit) return nullptr;
    if (frame >= 10000) frame -= 10000;
    int local = frame - unit->m_startFrame;
    if (local < 0) return nullptr;
    local = std::min(local, unit->m_effectLength);
    if (NamesAnimation(unit->m_effectFile)) return source->GetFlsFrame(local, x, y, width, height);
    return source->GetEffectFrame(local + 1, x, y, width, height);
}

void DeleteUnitSource(CAniSource* source) { delete source; }

// Once the arguments pass, the destination is filled on both outcomes: with the picture, resampled
// if its size differs, or with zeros and a result of 0. The source is deleted only after its
// picture has been read.
int LoadFlsPicture(const char* path, int width, int height, uint32_t* destination) {
    if (!destination || width < 1 || height < 1) return 0;
    const size_t pixels = size_t(width) * height;
    CAniSource* source = new (std::nothrow) CAniSource(path, 0, 0, width - 1, height - 1);
    int x = 0, y = 0, w = 0, h = 0;
    const uint32_t* picture = source ? source->GetFlsFrame(-1, &x, &y, &w, &h) : nullptr;
    int result = 0;
    if (picture && w > 0 && h > 0) {
        if (w == width && h == height)
            std::copy_n(picture, pixels, destination);
        else
            CImageUtil::ResampleImage(w, h, picture, width, height, destination, 0);
        result = 1;
    } else {
        std::fill_n(destination, pixels, 0u);
    }
    delete source;
    return result;
}

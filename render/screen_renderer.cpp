// The screen renderer's object, its frame dispatch, the background, the still and the logo
// overlays. The reader of animation title files is in screen_renderer_file.cpp, the title
// and animation screens in title_screen*.cpp.
#include "render/screen_renderer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "model/title_unit.h"
#include "render/gradient_gen.h"
#include "render/image_util.h"
#include "render/pattern_gen.h"
#include "render/raster_surface.h"

namespace {

constexpr int kTileSize = 96;
constexpr int kMaskSize = 256;

// The frame sizes callers pass are the frame size; anything else is taken as given but kept
// to what a buffer can hold.
int SaneSize(int v) {
    return v < 1 ? 0 : std::min(v, 8192);
}

}  // namespace

CScreenRenderer::CScreenRenderer(const char* fileName, int width, int height)
    : m_screen(0), m_width(SaneSize(width)), m_height(SaneSize(height)), m_cacheState(RCS_NOTHING),
      m_regionLeft(0), m_regionTop(0), m_regionWidth(0), m_regionHeight(0), m_unitsBorrowed(0),
      m_fieldMode(0), m_outputFormat(0), m_inLevelCount(0), m_outLevelCount(0),
      m_frameBuffer(nullptr), m_output(nullptr), m_inLevelMap(nullptr), m_outLevelMap(nullptr),
      m_surface(nullptr), m_unitCount(0) {
    m_frameBuffer = new (std::nothrow) uint32_t[size_t(m_width) * m_height];
    SetTitleDefaults();
    if (!fileName || !ReadScreenFile(fileName)) {
        // nothing half-read is kept: a file that cannot be read whole is no title
        DeleteOwnUnits();
        SetTitleDefaults();
    }
    ClearFrameBuffer();
    SetUpKind();
}

CScreenRenderer::CScreenRenderer(int screen, int width, int height)
    : m_screen(screen), m_width(SaneSize(width)), m_height(SaneSize(height)),
      m_cacheState(RCS_NOTHING), m_regionLeft(0), m_regionTop(0), m_regionWidth(0),
      m_regionHeight(0), m_unitsBorrowed(1), m_fieldMode(0), m_outputFormat(0), m_inLevelCount(0),
      m_outLevelCount(0), m_frameBuffer(nullptr), m_output(nullptr), m_inLevelMap(nullptr),
      m_outLevelMap(nullptr), m_surface(nullptr), m_unitCount(0) {
    m_frameBuffer = new (std::nothrow) uint32_t[size_t(m_width) * m_height];
    if (screen >= 0 && screen < kMaxScreens) {
        m_record = g_screenTable[screen];
        int count = std::clamp(g_unitCount, 0, kUnitSlots);
        for (int i = 0; i < count; ++i) {
            CTitleUnit* unit = g_unitTable[i];
            if (unit && unit->m_screen == screen)
                m_units[m_unitCount++] = unit;
        }
    } else {
        SetTitleDefaults();
    }
    ClearFrameBuffer();
    SetUpKind();
}

CScreenRenderer::~CScreenRenderer() {
    if (m_record.kind == SK_TITLE || m_record.kind == SK_ANIMATION)
        ReleaseTitleScreen();
    delete m_surface;
    delete[] m_frameBuffer;
    delete[] m_inLevelMap;
    delete[] m_outLevelMap;
    DeleteOwnUnits();
}

void CScreenRenderer::DeleteOwnUnits() {
    if (!m_unitsBorrowed)
        for (int i = 0; i < m_unitCount; ++i)
            delete m_units[i];
    m_unitCount = 0;
}

void CScreenRenderer::SetTitleDefaults() {
    std::memset(&m_record, 0, sizeof m_record);
    m_record.kind = SK_TITLE;
    m_record.wipeInKind = SW_CUT;
    m_record.wipeOutKind = SW_CUT;
    m_record.outEdgeBand = 2;
    m_record.inEdgeBand = 2;
    m_record.outEdgeColour = 0xFFFCFCFCu;
    m_record.inEdgeColour = 0xFFFCFCFCu;
    m_record.wipeInLength = 50;
    m_record.holdLength = 50;
    m_record.wipeOutLength = 50;
    m_record.value40[0] = 100;
    m_record.value40[1] = 100;
    m_record.rollRight = m_width - 1;
    m_record.rollBottom = m_height - 1;
    m_record.stopRow = 480;
    m_record.linesPerPage = 1;
    m_record.playoutValue = 100;
    m_record.playCount = 1;
}

void CScreenRenderer::ClearFrameBuffer() {
    // A title or animation screen whose background is a colour paints every pixel of the
    // buffer before anything reads it; any other screen starts from an empty buffer.
    const bool title = m_record.kind == SK_TITLE || m_record.kind == SK_ANIMATION;
    if (m_frameBuffer && !(title && m_record.background.fillKind == 0))
        std::fill(m_frameBuffer, m_frameBuffer + size_t(m_width) * m_height, 0u);
}

void CScreenRenderer::SetUpKind() {
    if (m_record.kind == SK_TITLE || m_record.kind == SK_ANIMATION)
        SetUpTitleScreen();
}

int CScreenRenderer::GetFrameCount() {
    switch (m_record.kind) {
    case SK_TITLE:
    case SK_ANIMATION:
        return std::max(0, m_record.wipeInLength) + std::max(0, m_record.holdLength) +
               std::max(0, m_record.wipeOutLength);
    default:
        return 0;
    }
}

int CScreenRenderer::RenderFrame(int frame, uint32_t* out, int fieldMode, int outputFormat) {
    m_output = out;
    if (!out)
        return 0;
    m_surface = new CRasterSurface(out, m_width, m_height, 0);
    m_fieldMode = fieldMode >= 0 && fieldMode <= 2 ? fieldMode : 0;
    m_outputFormat = outputFormat;
    if (m_record.kind == SK_TITLE || m_record.kind == SK_ANIMATION)
        RenderTitleFrame(frame);
    DrawLogos();
    delete m_surface;
    m_surface = nullptr;
    return 1;
}

bool CScreenRenderer::PaintsWholeFrame(int frame) const {
    return frame >= 0 && m_frameBuffer && (m_record.kind == SK_TITLE || m_record.kind == SK_ANIMATION);
}

void CScreenRenderer::DrawPieces(CTitleUnit* unit, CRasterSurface* surface) {
    for (int i = 0; i < unit->m_pieceCount && i < kUnitMaxPieces; ++i) {
        if (unit->m_pieceImage[i])
            surface->AlphaBlitTrimmed(unit->m_rect.left + unit->m_pieceX[i],
                               unit->m_rect.top + unit->m_pieceY[i], unit->m_pieceWidth[i],
                               unit->m_pieceHeight[i], unit->m_pieceImage[i], 255);
    }
}

void CScreenRenderer::DrawLogos() {
    const int32_t* overlay = m_record.crawl.overlaySwitch;
    for (int pass = 0; pass < 2; ++pass) {
        if (!overlay[pass == 0 ? CO_STATION_LOGO : CO_CORNER_LOGO])
            continue;
        int kind = pass == 0 ? UK_STATION_LOGO : UK_CORNER_LOGO;
        for (int i = 0; i < m_unitCount; ++i)
            if (m_units[i]->m_kind == kind)
                DrawPieces(m_units[i], m_surface);
    }
}

void CScreenRenderer::RenderStill(uint32_t* buffer) {
    if (!buffer)
        return;
    CRasterSurface surface(buffer, m_width, m_height, 0);
    RenderBackground(buffer, m_width, m_height);
    for (int i = 0; i < m_unitCount; ++i) {
        CTitleUnit* unit = m_units[i];
        if (unit->m_item == 0 && unit->m_kind != UK_GROUP_BOX)
            DrawPieces(unit, &surface);
    }
}

void CScreenRenderer::RenderBackground(uint32_t* buffer, int w, int h) {
    size_t pixels = size_t(w) * h;
    uint32_t colour = m_record.background.colour;
    switch (m_record.kind) {
    case SK_CRAWL: {
        std::fill(buffer, buffer + pixels, 0u);
        int top = m_height - 1, bottom = 0;
        for (int i = 0; i < m_unitCount; ++i) {
            if (m_units[i]->GetOverlayKind() != 0)
                continue;
            top = std::min<int>(top, m_units[i]->m_rect.top);
            bottom = std::max<int>(bottom, m_units[i]->m_rect.bottom);
        }
        if (bottom < top || m_height < 1)
            return;
        int bandTop = std::max(top - 10, 0);
        int bandBottom = std::min(bottom + 10, m_height - 1);
        int first = bandTop * h / m_height;
        int rows = (bandBottom - bandTop) * h / m_height;
        for (int y = first; y < first + rows && y < h; ++y)
            std::fill(buffer + size_t(y) * w, buffer + size_t(y + 1) * w, colour);
        return;
    }
    case SK_ROLL: {
        const ScreenRecord& r = m_record;
        if (r.rollLeft == 0 && r.rollTop == 0 && r.rollRight >= m_width - 1 &&
            r.rollBottom >= m_height - 1) {
            std::fill(buffer, buffer + pixels, colour);
            return;
        }
        std::fill(buffer, buffer + pixels, 0u);
        CRasterSurface surface(buffer, w, h, 0);
        if (r.crawlDirection)  // the roll window flag
            surface.FillRect(r.rollLeft, r.rollTop, r.rollRight, r.rollBottom, colour);
        else
            surface.FillRect(0, 0, m_width - 1, m_height - 1, colour);
        return;
    }
    case SK_LYRICS:
        std::fill(buffer, buffer + pixels, 0u);
        return;
    default:
        FillBackgroundLayer(buffer, w, h);
    }
}

void CScreenRenderer::FillBackgroundLayer(uint32_t* buffer, int w, int h) {
    const FillLayer& layer = m_record.background;
    size_t pixels = size_t(w) * h;
    if (layer.fillKind == 0 && layer.alphaMode == 0) {
        // a colour with a constant alpha: one pass
        std::fill(buffer, buffer + pixels,
                  (layer.colour & 0x00FFFFFFu) | uint32_t(uint8_t(layer.alphaValue)) << 24);
        return;
    }
    switch (layer.fillKind) {
    case 0:
        std::fill(buffer, buffer + pixels, layer.colour);
        break;
    case 1: {
        CGradientGen gradient;
        gradient.Fill(layer.gradientColours, layer.gradientPositions, layer.stopCount,
                      layer.gradientShape, layer.gradientParam1, layer.gradientParam2, w, h, buffer);
        break;
    }
    case 2: {
        uint32_t* tile = new (std::nothrow) uint32_t[kTileSize * kTileSize];
        if (!tile)
            return;  // no background, and no alpha either
        CImageUtil::ReadTemplateTile(layer.templateTile, tile);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                buffer[size_t(y) * w + x] = tile[(y % kTileSize) * kTileSize + x % kTileSize];
        delete[] tile;
        break;
    }
    case 3: {
        char name[sizeof layer.pictureFile + 1] = {};
        std::memcpy(name, layer.pictureFile, sizeof layer.pictureFile);
        int pw = 0, ph = 0;
        if (layer.option >= 2) {
            if (!CImageUtil::GetImageSize(name, pw, ph) || pw < 1 || ph < 1 || pw > 8192 ||
                ph > 8192)
                break;
            std::vector<uint32_t> picture(size_t(pw) * ph);
            if (!CImageUtil::LoadImageFile(name, pw, ph, picture.data()))
                break;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    buffer[size_t(y) * w + x] = picture[size_t(y % ph) * pw + x % pw];
        } else {
            CImageUtil::LoadImageFile(name, w, h, buffer);
        }
        break;
    }
    default:
        break;
    }

    switch (layer.alphaMode) {
    case 0:
        for (size_t i = 0; i < pixels; ++i)
            buffer[i] = (buffer[i] & 0x00FFFFFFu) | uint32_t(uint8_t(layer.alphaValue)) << 24;
        break;
    case 1: {
        CPatternGen pattern;
        pattern.Init(layer.alphaPattern, layer.alphaLevelA, layer.alphaLevelB, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t& p = buffer[size_t(y) * w + x];
                p = (p & 0x00FFFFFFu) | (pattern.ValueAt(x, y, 0) & 0xFF000000u);
            }
        break;
    }
    case 2: {
        std::vector<uint8_t> mask(kMaskSize * kMaskSize, 0);
        CImageUtil::ReadAlphaMask(layer.alphaPattern, mask.data());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t& p = buffer[size_t(y) * w + x];
                uint8_t a = mask[size_t(y * kMaskSize / h) * kMaskSize + x * kMaskSize / w];
                p = (p & 0x00FFFFFFu) | uint32_t(a) << 24;
            }
        break;
    }
    default:
        break;
    }
}

void CScreenRenderer::ComputeTitleRegion() {
    int left, top, right, bottom;
    if (m_record.background.fillKind != 0 || m_record.background.colour != 0) {
        left = 0;
        top = 0;
        right = m_width - 1;
        bottom = m_height - 1;
    } else {
        left = m_width - 1;
        top = m_height - 1;
        right = 0;
        bottom = 0;
        for (int i = 0; i < m_unitCount; ++i) {
            if (m_units[i]->GetOverlayKind() != 0)
                continue;
            const RECT& r = m_units[i]->m_rect;
            left = std::min<int>(left, r.left);
            top = std::min<int>(top, r.top);
            right = std::max<int>(right, r.right);
            bottom = std::max<int>(bottom, r.bottom);
        }
        if (m_record.kind != SK_CRAWL && m_record.kind != SK_ROLL) {
            left = std::max(left, 0);
            top = std::max(top, 0);
            right = std::min(right, m_width - 1);
            bottom = std::min(bottom, m_height - 1);
        }
    }
    m_regionLeft = left;
    m_regionTop = top;
    m_regionWidth = std::max(0, right - left + 1);
    m_regionHeight = std::max(0, bottom - top + 1);
}

int GetLuminance(uint32_t pixel) {
    double r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return int(0.59 * g + 0.30 * r + 0.11 * b);
}

// The screen renderer's object, its frame dispatch, the background, the still and the logo
// overlays. The reader of animation title files is in screen_renderer_file.cpp, the title
// and animation screens in title_screen*.cpp.
#include "render/screen_renderer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "model/title_unit.h"
#include "render/fill_background.h"
#include "render/image_util.h"
#include "render/picture_cache.h"
#include "render/raster_surface.h"

namespace {

// The frame sizes callers pass are the frame size; anything else is taken as given but kept
// to what a buffer can hold.
int SaneSize(int v) {
    // Zero and negative sizes become 0, which gives an empty buffer. With 8192 as the upper bound
    // on both sides, a frame has at most 8192 x 8192 = 67108864 pixels.
    return v < 1 ? 0 : std::min(v, 8192);
}

}  // namespace

// The read status starts as a failure, so a null file name takes the same path as a file that
// cannot be read.
CScreenRenderer::CScreenRenderer(const char* fileName, int width, int height)
    : m_screen(0), m_width(SaneSize(width)), m_height(SaneSize(height)), m_cacheState(RCS_NOTHING),
      m_regionLeft(0), m_regionTop(0), m_regionWidth(0), m_regionHeight(0), m_unitsBorrowed(0),
      m_fieldMode(0), m_outputFormat(0), m_inLevelCount(0), m_outLevelCount(0),
      m_frameBuffer(nullptr), m_output(nullptr), m_inLevelMap(nullptr), m_outLevelMap(nullptr),
      m_surface(nullptr), m_units(new CTitleUnit*[kUnitSlots]), m_unitCount(0),
      m_readStatus(SFS_CANNOT_OPEN) {
    InitKindFields();
    CPictureScope pictures;  // the units of the file decode each picture once
    // On failure the pointer stays null instead of throwing, so code that touches the frame buffer
    // has to test it first.
    m_frameBuffer = new (std::nothrow) uint32_t[size_t(m_width) * m_height];
    SetTitleDefaults();
    if (fileName)
        m_readStatus = ReadScreenFile(fileName);
    if (m_readStatus != SFS_READ) {
        // nothing half-read is kept: a file that cannot be read whole is no title
        DeleteOwnUnits();
        // The reader may already have filled part of the record, so the defaults are set a second
        // time.
        SetTitleDefaults();
    }
    // Clearing looks at the kind and background of the record, and the setup also sizes its lists
    // by the unit count. Both must therefore come after the record and the units are final.
    ClearFrameBuffer();
    SetUpKind();
}

// The record is copied from the screen table while the units are only pointed to. An index outside
// the table gives the title defaults and no units.
CScreenRenderer::CScreenRenderer(int screen, int width, int height)
    : m_screen(screen), m_width(SaneSize(width)), m_height(SaneSize(height)),
      m_cacheState(RCS_NOTHING), m_regionLeft(0), m_regionTop(0), m_regionWidth(0),
      m_regionHeight(0), m_unitsBorrowed(1), m_fieldMode(0), m_outputFormat(0), m_inLevelCount(0),
      m_outLevelCount(0), m_frameBuffer(nullptr), m_output(nullptr), m_inLevelMap(nullptr),
      m_outLevelMap(nullptr), m_surface(nullptr), m_units(new CTitleUnit*[kUnitSlots]),
      m_unitCount(0), m_readStatus(SFS_READ) {
    InitKindFields();
    CPictureScope pictures;
    m_frameBuffer = new (std::nothrow) uint32_t[size_t(m_width) * m_height];
    if (screen >= 0 && screen < kMaxScreens) {
        m_record = g_screenTable[screen];
        // m_units has kUnitSlots entries, so a count beyond that must not drive the loop.
        int count = std::clamp(g_unitCount, 0, kUnitSlots);
        for (int i = 0; i < count; ++i) {
            CTitleUnit* unit = g_unitTable[i];
            // The list is packed: if slots 2 and 5 of the unit table belong to this screen, they
            // become units 0 and 1 here. An index into m_units is therefore not a unit-table
            // index.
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
    // The title screen's own data is released while the units still exist; the units go last.
    if (m_record.kind == SK_TITLE || m_record.kind == SK_ANIMATION)
        ReleaseTitleScreen();
    delete m_surface;
    delete[] m_frameBuffer;
    delete[] m_inLevelMap;
    delete[] m_outLevelMap;
    DeleteOwnUnits();
}

// The index is the transition, the value a LyricInEffect or LyricOutEffect. The pairs keep a line
// moving one way: transition 1 enters from the right (3) and leaves to the left (3), and 3 enters
// from the bottom (5) and leaves upwards (5). Transition 6 rolls in but has no matching
// out-effect, so it cuts.
const int32_t g_lyricInMap[kLyricTransitions] = {1, 3, 2, 5, 4, 0, 6, 0, 0, 0, 0};
const int32_t g_lyricOutMap[kLyricTransitions] = {1, 3, 2, 5, 4, 0, 0, 0, 0, 0, 0};

// Runs before the record is known, so it prepares the fields of all screen kinds, whichever one
// follows.
void CScreenRenderer::InitKindFields() {
    // Pixels per frame, indexed by speed: 0 is the fastest with 12, 3 the slowest with 2.
    static const int32_t kSteps[4] = {12, 8, 4, 2};
    m_hasFixedUnits = 0;
    // An inside-out box: the first unit merged in by minimum and maximum replaces all four values.
    m_fixedLeft = m_fixedTop = 9999;
    m_fixedRight = m_fixedBottom = -9999;
    m_lineLeft = m_lineTop = m_lineRight = m_lineBottom = 0;
    m_fixedImageLeft = m_fixedImageTop = m_fixedImageWidth = m_fixedImageHeight = 0;
    std::memset(m_lines, 0, sizeof m_lines);
    std::memset(m_linesBackup, 0, sizeof m_linesBackup);
    m_lineCount = 0;
    m_recFrame = 0;
    m_recLastFrame = -1;
    m_recPhaseStart = 0;
    m_recLine = 0;
    m_recLineStart = 0;
    m_recWaitMark = -1;
    m_recState = 0;
    m_recorded = 0;
    std::copy(g_lyricInMap, g_lyricInMap + kLyricTransitions, m_lyricInMap);
    std::copy(g_lyricOutMap, g_lyricOutMap + kLyricTransitions, m_lyricOutMap);
    m_lyricLengths[0] = 25;
    m_lyricLengths[1] = 50;
    m_lyricLengths[2] = 75;
    std::copy(kSteps, kSteps + 4, m_rollSteps);
    std::copy(kSteps, kSteps + 4, m_crawlSteps);
    m_crawlLeft = m_crawlTop = m_crawlRight = m_crawlBottom = 0;
    m_crawlStep = 2;
    m_crawlStart = 0;
    m_crawlFrames = 0;
    m_cueUnit = -1;
}

void CScreenRenderer::DeleteOwnUnits() {
    if (!m_unitsBorrowed)
        for (int i = 0; i < m_unitCount; ++i)
            delete m_units[i];
    // Borrowed units are just forgotten. Setting the count to 0 also makes a second call harmless,
    // as when the constructor drops a failed read and the destructor comes here again.
    m_unitCount = 0;
}

void CScreenRenderer::SetTitleDefaults() {
    // Whatever is not set below stays 0, including the background's fill kind and colour. The
    // three lengths of 50 make a default title 150 frames long.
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
    // Both lists run parallel to m_units, with one null entry per unit, and must have their size
    // before a kind's setup can store into them.
    m_sources.assign(size_t(m_unitCount), nullptr);
    m_wipes.assign(size_t(m_unitCount), nullptr);
    switch (m_record.kind) {
    case SK_TITLE:
    case SK_ANIMATION:
        SetUpTitleScreen();
        break;
    case SK_CRAWL:
        SetUpCrawlScreen();
        break;
    case SK_LYRICS:
        SetUpLyricScreen();
        break;
    case SK_KARAOKE:
        SetUpKaraokeScreen();
        break;
    // A roll needs no setup, because RollCount works out its length from the units whenever it is
    // asked.
    default:
        break;
    }
}

// For titles a negative length counts as 0, so lengths of 50, -3 and 25 give 75 frames. Crawls
// answer with the count stored by their setup.
int CScreenRenderer::GetFrameCount() {
    switch (m_record.kind) {
    case SK_TITLE:
    case SK_ANIMATION:
        // summed wide: three lengths from a file can pass 2^31 together
        return int(std::min<int64_t>(INT32_MAX, int64_t(std::max(0, m_record.wipeInLength)) +
                                                    std::max(0, m_record.holdLength) +
                                                    std::max(0, m_record.wipeOutLength)));
    case SK_CRAWL:
        return m_crawlFrames;
    case SK_ROLL:
        return RollFrameCount();
    case SK_LYRICS:
        return LyricFrameCount();
    case SK_KARAOKE:
        return KaraokeFrameCount();
    default:
        return 0;
    }
}

int CScreenRenderer::RenderFrame(int frame, uint32_t* out, int fieldMode, int outputFormat) {
    m_output = out;
    if (!out)
        return 0;
    CPictureScope pictures;
    // The surface lives for this one request and treats the output as 32-bit words, whatever
    // outputFormat says.
    m_surface = new CRasterSurface(out, m_width, m_height, 0);
    m_fieldMode = fieldMode >= 0 && fieldMode <= 2 ? fieldMode : 0;
    m_outputFormat = outputFormat;
    switch (m_record.kind) {
    case SK_TITLE:
    case SK_ANIMATION:
        RenderTitleFrame(frame);
        break;
    case SK_CRAWL:
        RenderCrawlFrame(frame);
        break;
    case SK_ROLL:
        RenderRollFrame(frame);
        break;
    case SK_LYRICS:
        RenderLyricFrame(frame);
        break;
    case SK_KARAOKE:
        RenderKaraokeFrame(frame);
        break;
    default:
        break;
    }
    // Logos come after the screen's own drawing, so they lie on top of it. A screen of unknown
    // kind gets nothing but its logos.
    DrawLogos();
    delete m_surface;
    // The destructor also deletes m_surface, so the pointer must not outlive the surface.
    m_surface = nullptr;
    return 1;
}

// False only means that no promise is made: a crawl clears its whole output too, yet answers
// false.
bool CScreenRenderer::PaintsWholeFrame(int frame) const {
    return frame >= 0 && m_frameBuffer && (m_record.kind == SK_TITLE || m_record.kind == SK_ANIMATION);
}

// Piece positions are offsets from the unit's rectangle: with rect.left 100 and a piece X of -4,
// drawing starts at column 96. Later pieces cover earlier ones, and the scale of 255 leaves the
// image's own alpha unchanged.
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
    // The station logo is drawn first, so the corner logo covers it where they overlap.
    for (int pass = 0; pass < 2; ++pass) {
        if (!overlay[pass == 0 ? CO_STATION_LOGO : CO_CORNER_LOGO])
            continue;
        int kind = pass == 0 ? UK_STATION_LOGO : UK_CORNER_LOGO;
        // a logo that plays an animation file is drawn by its animation, not here
        for (int i = 0; i < m_unitCount; ++i)
            if (m_units[i]->m_kind == kind && !m_units[i]->PrepareLogoAnimation())
                DrawPieces(m_units[i], m_surface);
    }
}

void CScreenRenderer::RenderStill(uint32_t* buffer) {
    DrawStill(buffer, false);
}

void CScreenRenderer::DrawStill(uint32_t* buffer, bool rowsOnly) {
    if (!buffer)
        return;
    // the rows the pieces reach, over a background of one colour
    StillRows rows{m_height, 0, 0};
    const bool oneColour = OneColourBackground(rows.colour);
    for (int i = 0; i < m_unitCount; ++i) {
        const CTitleUnit* unit = m_units[i];
        // This test must match the one in the drawing loop below. A unit drawn there but not
        // measured here could paint rows that were not given their background first.
        if (unit->m_item != 0 || unit->m_kind == UK_GROUP_BOX)
            continue;
        for (int k = 0; k < unit->m_pieceCount && k < kUnitMaxPieces; ++k) {
            if (!unit->m_pieceImage[k] || unit->m_pieceHeight[k] <= 0)
                continue;
            // Computed in 64 bits because the sum of two 32-bit fields can overflow. In a frame
            // 576 high, rect.top 400, piece Y 10 and height 30 give rows 410 to 440, with 440
            // excluded. A piece outside the frame is clamped and can at most widen the range.
            const int64_t top = int64_t(unit->m_rect.top) + unit->m_pieceY[k];
            rows.top = int(std::clamp<int64_t>(std::min<int64_t>(rows.top, top), 0, m_height));
            rows.bottom = int(std::clamp<int64_t>(
                std::max<int64_t>(rows.bottom, top + unit->m_pieceHeight[k]), 0, m_height));
        }
    }
    if (!oneColour)
        rows = {0, m_height, 0};
    // no piece reaches a row outside them, so they stay as the background leaves them
    const bool partial = rowsOnly && oneColour && buffer == m_frameBuffer;
    if (partial) {
        // Without pieces the range is still top = m_height and bottom = 0, which must not reach
        // std::fill as a reversed range.
        if (rows.top < rows.bottom)
            std::fill(buffer + size_t(rows.top) * m_width, buffer + size_t(rows.bottom) * m_width,
                      rows.colour);
    } else {
        RenderBackground(buffer, m_width, m_height);
    }
    CRasterSurface surface(buffer, m_width, m_height, 0);
    for (int i = 0; i < m_unitCount; ++i) {
        CTitleUnit* unit = m_units[i];
        if (unit->m_item != 0 || unit->m_kind == UK_GROUP_BOX)
            continue;
        DrawPieces(unit, &surface);
    }
    // The stored rows describe m_frameBuffer, so drawing a still into another buffer must leave
    // them alone.
    if (buffer == m_frameBuffer) {
        m_stillRows = rows;
        m_stillRowsOnly = partial;
    }
}

void CScreenRenderer::CompleteStill() {
    if (!m_stillRowsOnly || !m_frameBuffer)
        return;
    m_stillRowsOnly = 0;
    const size_t w = size_t(m_width), h = size_t(m_height);
    const size_t top = size_t(std::clamp(m_stillRows.top, 0, m_height));
    // A still without pieces has top = m_height and bottom = 0. Raising bottom to top lets the
    // first fill cover the whole buffer and leaves the second nothing to do.
    const size_t bottom = std::max(top, size_t(std::clamp(m_stillRows.bottom, 0, m_height)));
    std::fill(m_frameBuffer, m_frameBuffer + top * w, m_stillRows.colour);
    std::fill(m_frameBuffer + bottom * w, m_frameBuffer + h * w, m_stillRows.colour);
}

// The alpha comes from alphaValue, not from the colour's top byte: colour 0x12204060 with
// alphaValue 0x80 gives 0x80204060. DrawStill fills with this value in place of RenderBackground,
// so the two must agree. The colour is written even when the answer is false.
bool CScreenRenderer::OneColourBackground(uint32_t& colour) const {
    const FillLayer& back = m_record.background;
    colour = (back.colour & 0x00FFFFFFu) | uint32_t(uint8_t(back.alphaValue)) << 24;
    return back.fillKind == 0 && back.alphaMode == 0 && m_record.kind != SK_CRAWL &&
           m_record.kind != SK_ROLL && m_record.kind != SK_LYRICS;
}

void CScreenRenderer::RenderBackground(uint32_t* buffer, int w, int h) {
    size_t pixels = size_t(w) * h;
    uint32_t colour = m_record.background.colour;
    switch (m_record.kind) {
    case SK_CRAWL: {
        // Starts inside out, so without units the band is passed with top below bottom. Units of
        // all items count here, while SetUpCrawlScreen measures only item 0.
        int top = m_height - 1, bottom = 0;
        for (int i = 0; i < m_unitCount; ++i) {
            if (m_units[i]->GetOverlayKind() != 0)
                continue;
            top = std::min<int>(top, m_units[i]->m_rect.top);
            bottom = std::max<int>(bottom, m_units[i]->m_rect.bottom);
        }
        FillCrawlBand(colour, top, bottom, m_height, w, h, buffer);
        return;
    }
    case SK_ROLL:
        FillRollArea(m_record, colour, m_width, m_height, w, h, buffer);
        return;
    case SK_LYRICS:
        std::fill(buffer, buffer + pixels, 0u);
        return;
    default:
        FillBackgroundLayer(buffer, w, h);
    }
}

void CScreenRenderer::FillBackgroundLayer(uint32_t* buffer, int w, int h) {
    FillScreenBackground(m_record.background, w, h, buffer);
}

void CScreenRenderer::ComputeTitleRegion() {
    int left, top, right, bottom;
    // A background that is not plain 0 takes part in the wipe, so the region is the whole frame.
    // Otherwise the box around the units is enough.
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
        // Roll and crawl units travel through the frame and may lie beyond it, so their box is not
        // cut to the frame.
        if (m_record.kind != SK_CRAWL && m_record.kind != SK_ROLL) {
            left = std::max(left, 0);
            top = std::max(top, 0);
            right = std::min(right, m_width - 1);
            bottom = std::min(bottom, m_height - 1);
        }
    }
    m_regionLeft = left;
    m_regionTop = top;
    // Edges are inclusive: 100 to 299 is 200 columns. Without units in a frame 720 wide, left is
    // 719 and right 0, and the negative result becomes 0.
    m_regionWidth = std::max(0, right - left + 1);
    m_regionHeight = std::max(0, bottom - top + 1);
}

// Pure red gives 76 (76.5 truncated), pure green 150 and pure blue 28.
int GetLuminance(uint32_t pixel) {
    double r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return int(0.59 * g + 0.30 * r + 0.11 * b);
}

/*
 * Builds, initialises and destroys title units. Each constructor zeroes the object, sets owner,
 * kind and rectangle, and calls InitArrays, which ends in SetDefaults; only then does it store the
 * values of its own shape, since the defaults would overwrite some of them. The defaults depend on
 * globals: the current screen, item and screen kind and the settings decide where a new unit
 * belongs and how it looks. The destructor frees the images and point arrays the unit owns, and
 * InitKeyFrame prepares a key frame from its rectangle.
 */
#include "model/title_unit.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/unit_record.h"

namespace {

void Normalise(RECT& r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
}

constexpr uint32_t kDefaultGradient[8] = {0xFFFF0000, 0xFFFFFF00, 0xFF00FF00, 0xFF00FFFF,
                                          0xFFFFFFFF, 0xFFFF00FF, 0xFF0000FF, 0xFF00FFFF};

void DefaultFillLayer(FillLayer& layer, uint32_t colour) {
    std::memset(&layer, 0, sizeof(layer));
    layer.fillKind = 0;
    layer.option = 1;
    layer.colour = colour;
    for (int i = 0; i < 16; ++i) layer.gradientColours[i] = kDefaultGradient[i % 8];
    layer.gradientShape = 1;
    layer.gradientParam1 = 1;
    layer.gradientParam2 = 0;
    layer.templateTile = 1;
    layer.alphaMode = 0;
    layer.alphaValue = 255;
    layer.alphaLevelA = 0;
    layer.alphaLevelB = 255;
    layer.value168 = 2;
    layer.alphaPattern = 0;
}

// The start of the units drawn around a centre (circles, polygons, stars): the square
// that holds the radius, and the centre as the one point.
void StartRound(CTitleUnit& u, CTitleWnd* owner, int kind, int cx, int cy, int radius) {
    u.m_owner = owner;
    u.m_kind = kind;
    // For example, centre (100, 80) with radius 30 gives the rectangle 70, 50, 130, 110.
    u.m_rect = {cx - radius, cy - radius, cx + radius, cy + radius};
    u.InitArrays();
    u.m_pointCount = 1;
    u.m_pointX[0] = cx;
    u.m_pointY[0] = cy;
    u.m_radius = radius;
}

}  // namespace

// Every constructor starts from an all-zero unit, so that no work field is ever read
// before it is written.
#define CG_ZERO_UNIT() std::memset(static_cast<void*>(this), 0, sizeof(*this))

CTitleUnit::CTitleUnit(CTitleWnd* owner, const RECT& rect) {
    // Works only while the class has no virtual functions and no members that build themselves:
    // the memset would wipe what they had set up.
    CG_ZERO_UNIT();
    m_owner = owner;
    m_kind = UK_STYLE;
    m_pointCount = 0;
    m_rect = rect;
    Normalise(m_rect);
    InitArrays();
    // These have to follow InitArrays, because SetDefaults puts a size of 40 x 40 and the origin
    // (40, 64) there.
    m_charWidth = m_rect.right - m_rect.left;
    m_charHeight = m_rect.bottom - m_rect.top;
    m_originX = m_rect.left;
    m_originY = m_rect.top;
}

CTitleUnit::CTitleUnit(CTitleWnd* owner, int left, int top, int right, int bottom, int subKind) {
    CG_ZERO_UNIT();
    m_owner = owner;
    m_kind = UK_RECTANGLE + subKind;
    m_rect = {left, top, right, bottom};
    Normalise(m_rect);
    InitArrays();
    // the corners keep the order in which they were given
    m_pointCount = 2;
    m_pointX[0] = left;
    m_pointY[0] = top;
    m_pointX[1] = right;
    m_pointY[1] = bottom;
    OffsetGeometry(0, 0);
}

CTitleUnit::CTitleUnit(CTitleWnd* owner, int cx, int cy, int radius, int subKind) {
    CG_ZERO_UNIT();
    StartRound(*this, owner, UK_CIRCLE + subKind, cx, cy, radius);
    OffsetGeometry(0, 0);
}

CTitleUnit::CTitleUnit(CTitleWnd* owner, int cx, int cy, int radius, int vertexCount,
                       double startAngle, int subKind) {
    CG_ZERO_UNIT();
    StartRound(*this, owner, UK_POLYGON + subKind, cx, cy, radius);
    m_vertexCount = vertexCount;
    // Radians to whole degrees, cut towards zero: 2.0 radians is 114.59 and is stored as 114.
    m_startAngle = static_cast<int32_t>(startAngle * 57.29577951307855);
    OffsetGeometry(0, 0);
}

CTitleUnit::CTitleUnit(CTitleWnd* owner, int cx, int cy, int radius, int vertexCount,
                       int innerRadius, double startAngle, int subKind) {
    CG_ZERO_UNIT();
    StartRound(*this, owner, UK_STAR + subKind, cx, cy, radius);
    m_vertexCount = vertexCount;
    m_innerRadius = innerRadius;
    m_startAngle = static_cast<int32_t>(startAngle * 57.29577951307855);
    OffsetGeometry(0, 0);
}

CTitleUnit::CTitleUnit(CTitleWnd* owner, int x0, int y0, int x1, int y1, int x2, int y2,
                       int subKind) {
    CG_ZERO_UNIT();
    m_owner = owner;
    m_kind = UK_ARC + subKind;
    // The arc's centre is the first point and its radius the distance to the second. Adding 0.49
    // before the cast rounds it: offsets 2 and 2 give 2.83, then 3.32, so 3. The differences are
    // 64-bit so that the squares do not overflow.
    const int64_t dx = int64_t(x1) - x0;
    const int64_t dy = int64_t(y1) - y0;
    const int32_t r = static_cast<int32_t>(std::sqrt(double(dy * dy + dx * dx)) + 0.49);
    m_rect = {x0 - r, y0 - r, x0 + r, y0 + r};
    InitArrays();
    m_pointCount = 3;
    m_pointX[0] = x0;
    m_pointY[0] = y0;
    m_pointX[1] = x1;
    m_pointY[1] = y1;
    m_pointX[2] = x2;
    m_pointY[2] = y2;
    m_radius = r;
    OffsetGeometry(0, 0);
}

CTitleUnit::CTitleUnit(CTitleWnd* owner, const POINT* points, int count, int subKind) {
    CG_ZERO_UNIT();
    m_owner = owner;
    m_kind = UK_FREEHAND_FIRST + subKind;
    m_rect = {0, 0, 10, 10};
    InitArrays();
    m_pointCount = count;
    // Allocated after InitArrays, because SetDefaults sets both pointers to null. The unit owns
    // copies of the points, so the caller's array may go away; count must not be negative.
    m_freehandX = new int32_t[count];
    m_freehandY = new int32_t[count];
    for (int i = 0; i < count; ++i) {
        m_freehandX[i] = points[i].x;
        m_freehandY[i] = points[i].y;
    }
    OffsetGeometry(0, 0);
}

CTitleUnit::CTitleUnit(CTitleWnd* owner, const FontTemplate* font, int left, int top,
                       int right, int bottom) {
    CG_ZERO_UNIT();
    m_owner = owner;
    m_kind = UK_TEXT;
    m_rect = {left, top, right, bottom};
    Normalise(m_rect);
    InitArrays();
    m_pointCount = 0;
    std::memset(m_text, 0, 120);
    if (font) {
        CopyTextField(m_faceChinese, font->faceChinese, sizeof(m_faceChinese));
        CopyTextField(m_faceWestern, font->faceWestern, sizeof(m_faceWestern));
        m_charsetChinese = font->charsetChinese;
        m_pitchChinese = font->pitchChinese;
        m_charsetWestern = font->charsetWestern;
        m_pitchWestern = font->pitchWestern;
    }
    FitToRect(1);
}

#undef CG_ZERO_UNIT

// Every owned piece image is freed once, whatever slot it is in: the clock keeps its digit
// images beyond the piece count, and a karaoke line of more than 100 pieces would otherwise
// reach its sung copies (slots 100 on) twice.
CTitleUnit::~CTitleUnit() {
    for (int32_t*& points : m_handPoints) {
        delete[] points;
        points = nullptr;
    }
    delete[] m_freehandX;
    delete[] m_freehandY;
    m_freehandX = m_freehandY = nullptr;
    for (uint32_t*& image : m_pieceImage) {
        delete[] image;
        image = nullptr;
    }
    for (uint32_t*& image : m_savedPieceImage) {
        delete[] image;
        image = nullptr;
    }
    delete[] m_composedImage;
    m_composedImage = nullptr;
}

void CTitleUnit::SetKind(int kind) { m_kind = kind; }

// Nulls the image pointers without freeing them, so it belongs to construction: on a unit that
// already holds images they would be lost. m_savedPieceImage is not touched here and relies on the
// constructor's zeroing.
void CTitleUnit::InitArrays() {
    m_pieceCount = 0;
    m_savedPieceCount = 0;
    m_composedImage = nullptr;
    for (uint32_t*& image : m_pieceImage) image = nullptr;
    std::memset(m_handleX, 0, sizeof(m_handleX));
    std::memset(m_handleY, 0, sizeof(m_handleY));
    m_renderWords[0] = 0;
    m_renderWords[1] = 0;
    m_handleSize = 8;
    m_layoutWord = 0;
    m_dragging = 0;
    m_dragHit = 0;
    m_grouped = 0;
    // A negative current screen is stored by its magnitude, so -3 puts the unit on screen 3.
    m_screen = std::abs(g_currentScreen);
    m_item = g_currentItem;
    SetDefaults();
}

// Overwrites the whole style and drops the freehand and handwriting pointers without freeing them,
// so like InitArrays it fits only a unit that owns none yet.
void CTitleUnit::SetDefaults() {
    CopyTextField(m_faceChinese, "宋体", sizeof(m_faceChinese));
    CopyTextField(m_faceWestern, "Arial", sizeof(m_faceWestern));
    m_charsetChinese = 134;
    m_charsetWestern = 0;
    m_pitchChinese = 0;
    m_pitchWestern = 0;

    m_originX = 40;
    m_originY = 64;
    m_charWidth = 40;
    m_charHeight = 40;
    m_charSpacing = 0;
    m_lineSpacing = 16;
    m_horizontal = 1;

    for (int i = 0; i < 5; ++i) {
        uint32_t colour = 0xFFFCFCFC;
        // Layer 1 is dark where the others are near white, and a little lighter on a lyrics screen
        // than elsewhere.
        if (i == 1) colour = g_currentScreenKind == SK_LYRICS ? 0xFF303030 : 0xFF080808;
        DefaultFillLayer(m_fill[i], colour);
    }

    m_edgeWidth = 2;
    m_penWidth = 2;
    m_level1 = 255;
    m_level2 = 255;
    m_angle = 0;
    m_italic = 0;
    m_shadowX = 0;
    m_shadowY = 0;
    m_blurAmount = 5;
    m_storedWord = 0;
    m_throughLayer = 0;
    std::memset(m_storedBlock, 0, sizeof(m_storedBlock));
    m_effectFlags = 0x11;
    m_blurOffsetX = 0;
    m_blurOffsetY = 0;
    m_freehandX = nullptr;
    m_freehandY = nullptr;
    m_tag = 0;
    m_pathNodeCount = 0;
    m_pathWord = 0;
    std::memset(m_pathKinds, 0, sizeof(m_pathKinds));
    std::memset(m_pathX, 0, sizeof(m_pathX));
    std::memset(m_pathY, 0, sizeof(m_pathY));
    std::memset(m_storedWords, 0, sizeof(m_storedWords));
    std::memset(m_workState, 0, sizeof(m_workState));

    static constexpr int32_t kEffectParams[6] = {0, 0, 0, 0, int32_t(0xFF0000FF), 120};
    std::memcpy(m_effectParams, kEffectParams, sizeof(m_effectParams));

    m_effectLength = g_settings.wipeInLength;
    m_playMode = PM_STATIC;
    m_startFrame = 0;
    m_frameTable = nullptr;
    m_effectFile[0] = '\0';
    m_outEffectFile[0] = '\0';
    m_keyFrameCount = 0;

    m_strokeCount = 0;
    m_handwritingWord = -1;
    m_handwritingPointCount = 0;
    for (int32_t*& points : m_handPoints) points = nullptr;
    m_renderWords[2] = 0;

    // These point into the unit itself. A byte-for-byte copy of a unit would leave them aimed at
    // the layers of the unit it was copied from.
    m_extraFill[0] = &m_extraFillA[0];
    m_extraFill[1] = &m_extraFillA[1];
    m_extraFill[2] = &m_extraFillB[0];
    m_extraFill[3] = &m_extraFillB[1];

    if (g_currentScreenKind == SK_KARAOKE) {
        m_karaokeSinger = 1;
        // Needs both the m_fill defaults and the m_extraFill pointers set above. The copies take
        // over everything but the colour of the first two layers.
        for (int i = 0; i < 4; ++i) *m_extraFill[i] = m_fill[i];
        m_extraFill[0]->colour = 0xFF0000FF;
        m_extraFill[1]->colour = 0xFFFFFFFF;
    } else {
        m_karaokeSinger = 0;
    }
}

// Gives a neutral key frame: the unit at the centre of its rectangle, at full scale and alpha,
// clipped to the whole frame. For edges 100 and 301 x is 401 / 2 = 200, since integer division
// drops the half. Centres have to fit in 16 bits.
void CTitleUnit::InitKeyFrame(KeyFrameRecord* record) {
    std::memset(record, 0, sizeof(*record));
    record->x = static_cast<int16_t>((m_rect.left + m_rect.right) / 2);
    record->y = static_cast<int16_t>((m_rect.top + m_rect.bottom) / 2);
    record->layer = 0;
    record->turn = 0;
    record->alpha = 255;
    record->scaleX = 1.0f;
    record->scaleY = 1.0f;
    record->factor3 = 1.0f;
    record->clipLeft = 0;
    record->clipTop = 0;
    // The width itself, unlike InitScreenRecord, which stores width - 1 for its right edge: 720
    // here against 719 there.
    record->clipRight = g_frameWidth;
    record->clipBottom = g_frameHeight;
}

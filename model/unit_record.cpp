// A unit to and from its file record.
#include "model/unit_record.h"

#include <algorithm>
#include <cstring>

#include "model/title_model.h"
#include "model/title_unit.h"

// Returns the longest prefix of at most limit bytes that does not cut a two-byte character. With
// limit 3, the bytes B0 A1 B0 A1 give 2, as the second pair would end at 4. The byte after a lead
// is read before the limit check, so text must be readable up to and including index limit.
size_t GbkPrefixLength(const char* text, size_t limit) {
    size_t n = 0;
    while (n < limit && text[n]) {
        const size_t length = static_cast<unsigned char>(text[n]) >= 0x80 && text[n + 1] ? 2 : 1;
        if (n + length > limit) break;
        n += length;
    }
    return n;
}

// Fills the whole field: a prefix with whole characters, then zeros, so the result ends in a NUL
// and no old bytes remain behind it. The source may be the destination itself, as in
// ConvertOldUnitRecordBytes, which is why the bytes are moved with memmove.
void CopyTextField(char* dst, const char* src, size_t size) {
    if (size == 0) return;
    const size_t n = GbkPrefixLength(src, size - 1);
    std::memmove(dst, src, n);
    std::memset(dst + n, 0, size - n);
}

// Writes the whole unit into the record, which is zeroed first so that bytes without a field are
// 0. It also changes the unit, cutting its key frame count to the maximum.
void CTitleUnit::ToRecord(UnitRecord* r) {
    m_keyFrameCount = std::min(m_keyFrameCount, kUnitMaxKeyFrames);
    std::memset(r, 0, sizeof(*r));

    r->kind = m_kind;
    r->pointCount = m_pointCount;
    std::memcpy(r->pointX, m_pointX, sizeof(r->pointX));
    std::memcpy(r->pointY, m_pointY, sizeof(r->pointY));
    r->radius = m_radius;
    r->vertexCount = m_vertexCount;
    r->startAngle = m_startAngle;
    r->innerRadius = m_innerRadius;
    CopyTextField(r->text, m_text, sizeof(r->text));
    CopyTextField(r->faceChinese, m_faceChinese, sizeof(r->faceChinese));
    CopyTextField(r->faceWestern, m_faceWestern, sizeof(r->faceWestern));
    r->charsetChinese = m_charsetChinese;
    r->pitchChinese = m_pitchChinese;
    r->charsetWestern = m_charsetWestern;
    r->pitchWestern = m_pitchWestern;
    r->originX = m_originX;
    r->originY = m_originY;
    r->originZ = m_originZ;
    r->screen = m_screen;
    r->item = m_item;
    r->charWidth = m_charWidth;
    r->charHeight = m_charHeight;
    r->charSpacing = m_charSpacing;
    std::memcpy(r->playWords, m_playWords, sizeof(r->playWords));
    r->penWidth = m_penWidth;
    std::memcpy(r->fill, m_fill, sizeof(r->fill));
    r->edgeWidth = m_edgeWidth;
    r->level1 = m_level1;
    r->level2 = m_level2;
    r->angle = m_angle;
    r->italic = m_italic;
    r->shadowX = m_shadowX;
    r->shadowY = m_shadowY;
    r->storedWord = m_storedWord;
    std::memcpy(r->storedBlock, m_storedBlock, sizeof(r->storedBlock));
    r->horizontal = m_horizontal;
    r->effectFlags = m_effectFlags;
    r->storedByte = m_storedByte;
    r->blurOffsetX = m_blurOffsetX;
    r->blurOffsetY = m_blurOffsetY;
    r->rect = m_rect;
    r->blurAmount = m_blurAmount;
    r->throughLayer = m_throughLayer;
    r->tag = m_tag;
    std::memcpy(r->effectParams, m_effectParams, sizeof(r->effectParams));
    r->pathNodeCount = m_pathNodeCount;
    r->pathWord = m_pathWord;
    std::memcpy(r->pathKinds, m_pathKinds, sizeof(r->pathKinds));
    std::memcpy(r->pathX, m_pathX, sizeof(r->pathX));
    std::memcpy(r->pathY, m_pathY, sizeof(r->pathY));
    std::memcpy(r->storedWords, m_storedWords, sizeof(r->storedWords));
    r->effectLength = m_effectLength;
    r->playMode = m_playMode;
    r->startFrame = m_startFrame;
    r->keyFrameCount = m_keyFrameCount;
    std::memcpy(r->keyFrameBytes, m_keyFrames, sizeof(r->keyFrameBytes));
    r->strokeCount = m_strokeCount;
    r->handwritingWord = m_handwritingWord;
    r->handwritingPointCount = m_handwritingPointCount;
    std::memcpy(r->strokeTable, m_strokeTable, sizeof(r->strokeTable));
    r->karaokeSinger = m_karaokeSinger;
    CopyTextField(r->effectFile, m_effectFile, sizeof(r->effectFile));
    CopyTextField(r->outEffectFile, m_outEffectFile, sizeof(r->outEffectFile));

    // A drawing's points do not go into the record but into the shared point buffers, where
    // FromRecord looks for them. The record and the buffers belong together, and saving another
    // drawing in between replaces the points.
    if (IsFreehandKind(m_kind) && m_freehandX && m_freehandY) {
        // the buffers hold what a file can carry; WriteUnit refuses a larger drawing
        const int n = std::clamp(m_pointCount, 0, kPointBufferSize);
        std::memcpy(g_pointBufferX, m_freehandX, n * sizeof(int32_t));
        std::memcpy(g_pointBufferY, m_freehandY, n * sizeof(int32_t));
    }
}

// Each mask bit brings in one group of fields and leaves the others as they are. The identity
// group is chosen by comparison instead of a bit test, so any mask of URM_IDENTITY or above
// includes it.
void CTitleUnit::FromRecord(const UnitRecord* r, int mask) {
    if (mask & URM_POSITION) {
        m_originX = r->originX;
        m_originY = r->originY;
        m_originZ = r->originZ;
    }
    if (mask & URM_SIZE) {
        m_charWidth = r->charWidth;
        m_charHeight = r->charHeight;
    }
    if (mask & URM_STYLE) {
        CopyTextField(m_faceChinese, r->faceChinese, sizeof(m_faceChinese));
        CopyTextField(m_faceWestern, r->faceWestern, sizeof(m_faceWestern));
        m_charsetChinese = r->charsetChinese;
        m_pitchChinese = r->pitchChinese;
        m_charsetWestern = r->charsetWestern;
        m_pitchWestern = r->pitchWestern;
        std::memcpy(m_fill, r->fill, sizeof(m_fill));
        m_karaokeSinger = r->karaokeSinger;
        m_charSpacing = r->charSpacing;
        m_edgeWidth = r->edgeWidth;
        m_penWidth = r->penWidth;
        m_level1 = r->level1;
        m_level2 = r->level2;
        m_angle = r->angle;
        m_italic = r->italic;
        m_shadowX = r->shadowX;
        m_shadowY = r->shadowY;
        m_blurAmount = r->blurAmount;
        // An offset out of range becomes 0 and is not cut to the bound: 35 stays, 36 gives 0.
        m_blurOffsetX = (r->blurOffsetX < -35 || r->blurOffsetX > 35) ? 0 : r->blurOffsetX;
        m_blurOffsetY = (r->blurOffsetY < -35 || r->blurOffsetY > 35) ? 0 : r->blurOffsetY;
        m_storedWord = r->storedWord;
        std::memcpy(m_storedBlock, r->storedBlock, sizeof(m_storedBlock));
        m_horizontal = r->horizontal;
        m_effectFlags = r->effectFlags;
        m_storedByte = r->storedByte;
        m_throughLayer = r->throughLayer;
        m_pathNodeCount = r->pathNodeCount;
        m_pathWord = r->pathWord;
        std::memcpy(m_pathKinds, r->pathKinds, sizeof(m_pathKinds));
        std::memcpy(m_pathX, r->pathX, sizeof(m_pathX));
        std::memcpy(m_pathY, r->pathY, sizeof(m_pathY));
        m_strokeCount = r->strokeCount;
        m_handwritingWord = r->handwritingWord;
        // The count goes through this call instead of a plain assignment, because the old count is
        // needed to know how many points can be kept.
        ResizeHandPoints(r->handwritingPointCount);
        std::memcpy(m_strokeTable, r->strokeTable, sizeof(m_strokeTable));
        std::memcpy(m_keyFrames, r->keyFrameBytes, sizeof(r->keyFrameBytes));
    }
    if (mask & URM_PLAY) {
        std::memcpy(m_playWords, r->playWords, sizeof(m_playWords));
        m_effectLength = r->effectLength;
        m_playMode = r->playMode;
        m_startFrame = r->startFrame;
        CopyTextField(m_effectFile, r->effectFile, sizeof(m_effectFile));
        CopyTextField(m_outEffectFile, r->outEffectFile, sizeof(m_outEffectFile));
        std::memcpy(m_effectParams, r->effectParams, sizeof(m_effectParams));
        // The count is limited before use, since it sets the length of the copy on the next line;
        // a negative count copies nothing.
        m_keyFrameCount = std::clamp(r->keyFrameCount, 0, kUnitMaxKeyFrames);
        std::memcpy(m_keyFrames, r->keyFrames, m_keyFrameCount * sizeof(KeyFrameRecord));
    }
    if (mask >= URM_IDENTITY) {
        m_rect = r->rect;
        // A reversed rectangle is put in order, so left and top hold the smaller values from here
        // on.
        if (m_rect.left > m_rect.right) std::swap(m_rect.left, m_rect.right);
        if (m_rect.top > m_rect.bottom) std::swap(m_rect.top, m_rect.bottom);
        // The old kind must be read before it is overwritten, as must the old point count below:
        // together they tell whether the present arrays can be reused.
        const bool wasFreehand = IsFreehandKind(m_kind);
        m_kind = r->kind;
        m_screen = r->screen;
        m_item = r->item;
        m_tag = r->tag;
        CopyTextField(m_text, r->text, sizeof(m_text));
        const int32_t oldCount = m_pointCount;
        m_pointCount = r->pointCount;
        std::memcpy(m_pointX, r->pointX, sizeof(m_pointX));
        std::memcpy(m_pointY, r->pointY, sizeof(m_pointY));
        if (IsFreehandKind(m_kind)) {
            // the points come from the transfer buffers, which hold no more than this
            m_pointCount = std::clamp(m_pointCount, 0, kPointBufferSize);
            // arrays of a drawing hold its point count; any others are of unknown size
            if (!m_freehandX || !m_freehandY || !wasFreehand || oldCount < m_pointCount) {
                delete[] m_freehandX;
                delete[] m_freehandY;
                m_freehandX = new int32_t[m_pointCount];
                m_freehandY = new int32_t[m_pointCount];
            }
            std::memcpy(m_freehandX, g_pointBufferX, m_pointCount * sizeof(int32_t));
            std::memcpy(m_freehandY, g_pointBufferY, m_pointCount * sizeof(int32_t));
        }
        m_radius = r->radius;
        m_vertexCount = r->vertexCount;
        m_startAngle = r->startAngle;
        m_innerRadius = r->innerRadius;
    }
}

// The handwriting arrays hold the handwriting point count of entries (or are absent): a
// style that brings another count keeps the points the unit has and gives the new ones 0.
void CTitleUnit::ResizeHandPoints(int32_t count) {
    const int32_t old = m_handwritingPointCount;
    m_handwritingPointCount = count;
    // Taken by reference, so that the new array replaces the member itself.
    for (int32_t*& points : m_handPoints) {
        if (!points || count == old) continue;
        // A count of 0 or less leaves the pointer null. The trailing parentheses zero the new
        // array, so growing from 3 to 5 keeps three points and adds two zeros.
        int32_t* resized = count > 0 ? new int32_t[count]() : nullptr;
        // The copy length is bounded by both counts, so neither array is overrun, and it must
        // happen before the old array is deleted.
        if (resized) std::copy(points, points + std::clamp(old, 0, count), resized);
        delete[] points;
        points = resized;
    }
}

// All units share this one record, so each save replaces the one before it. The entire unit is
// written, and for a drawing the shared point buffers are overwritten too.
void CTitleUnit::SaveStyle() {
    std::memset(g_styleRecord.reserved3588, 0, sizeof(g_styleRecord.reserved3588));
    ToRecord(&g_styleRecord);
}

// Applies only the style group of the last saved unit, which may be another one; position, size,
// text and play settings stay.
void CTitleUnit::RestoreStyle() { FromRecord(&g_styleRecord, URM_STYLE); }

// Builds a current record from the bytes of an old one. The leading part is common to both and is
// copied whole, while the effect file names are fetched from their own offsets. The old bytes must
// not overlap the record, which is cleared first.
void ConvertOldUnitRecordBytes(const uint8_t* old, UnitRecord* r) {
    std::memset(r, 0, sizeof(*r));
    std::memcpy(r, old, kOldRecordCommonBytes);
    // string fields as string copies: nothing after a field's NUL survives
    CopyTextField(r->text, r->text, sizeof(r->text));
    CopyTextField(r->faceChinese, r->faceChinese, sizeof(r->faceChinese));
    CopyTextField(r->faceWestern, r->faceWestern, sizeof(r->faceWestern));
    CopyTextField(r->effectFile, reinterpret_cast<const char*>(old + kOldEffectFileOffset),
              sizeof(r->effectFile));
    CopyTextField(r->outEffectFile, reinterpret_cast<const char*>(old + kOldOutEffectFileOffset),
              sizeof(r->outEffectFile));
    // Set after the common bytes are copied, so these values hold whatever that copy put there.
    // With zero counts, the converted unit starts without strokes, handwriting points or key
    // frames.
    r->handwritingWord = -1;
    r->strokeCount = 0;
    r->handwritingPointCount = 0;
    r->keyFrameCount = 0;
    std::memset(r->storedWords, 0, sizeof(r->storedWords));
}

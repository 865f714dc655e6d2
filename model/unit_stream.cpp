// The stream form of units in title files.
#include "model/unit_stream.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "model/hidden_units.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/afx/afx.h"

namespace {

constexpr int kMaxItems = 1000;  // the most items a screen holds (lyric marks)

bool ReadValues(CFile& file, std::vector<int32_t>& values, int count) {
    values.resize(count);
    return ReadFileBytes(file, values.data(), size_t(count) * sizeof(int32_t));
}

bool Within(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

bool Moderate(int32_t v) { return Within(v, -kMaxUnitCoordinate, kMaxUnitCoordinate); }

bool AllModerate(const int32_t* values, int count) {
    return std::all_of(values, values + count, Moderate);
}

bool IsTextLayoutKind(int kind) { return kind == UK_TEXT || kind == UK_DIGITAL_CLOCK; }

// Kinds whose own points (the record's 100) and shape numbers make the drawing.
bool IsShapeKind(int kind) { return kind >= UK_CIRCLE && kind <= UK_ARC + 2; }

// Fields a unit's kind never reads are not judged: whatever an earlier kind or a style left
// there is written back as it was. Counts that index a table are kept within it, so that no
// code can reach past the table through them.
void ClampIgnored(UnitRecord& r) {
    if (!IsFreehandKind(r.kind) && !IsShapeKind(r.kind))
        r.pointCount = std::clamp(r.pointCount, 0, kUnitShapePoints);
    if (r.playMode != PM_HANDWRITING) {
        r.strokeCount = int16_t(std::clamp<int>(r.strokeCount, 0, 100));
        r.handwritingPointCount = std::clamp(r.handwritingPointCount, 0, kMaxHandwritingPoints);
    }
}

// What the kind uses of the record's geometry, sizes and times, against bounds no title of
// the system reaches, so that the layout, allocation and animation arithmetic on them stays
// within its types and within memory.
bool ValuesFit(const UnitRecord& r) {
    const bool text = IsTextLayoutKind(r.kind);
    const int32_t positions[] = {r.rect.left, r.rect.top, r.rect.right, r.rect.bottom,
                                 r.originX, r.originY, r.angle};
    if (!AllModerate(positions, int(std::size(positions)))) return false;
    const int32_t sizeLimit = text ? kMaxCharSize : kMaxShapeBox;
    if (!Within(r.charWidth, -sizeLimit, sizeLimit) || !Within(r.charHeight, -sizeLimit, sizeLimit))
        return false;
    if (text && !Moderate(r.charSpacing)) return false;
    if (!text && !Within(r.penWidth, 0, kMaxStrokeWidth)) return false;
    if (!Within(r.edgeWidth, 0, kMaxStrokeWidth) || !Within(r.blurAmount, 0, kMaxStrokeWidth))
        return false;
    if (!Within(r.shadowX, -kMaxShadowOffset, kMaxShadowOffset) ||
        !Within(r.shadowY, -kMaxShadowOffset, kMaxShadowOffset))
        return false;
    if (!Within(r.startFrame, -kMaxTitleFrames, kMaxTitleFrames) ||
        !Within(r.effectLength, -kMaxTitleFrames, kMaxTitleFrames))
        return false;
    if (IsShapeKind(r.kind) &&
        (!AllModerate(r.pointX, r.pointCount) || !AllModerate(r.pointY, r.pointCount)))
        return false;
    // circles, polygons, stars and arcs have a radius; polygons and stars a vertex count and a
    // start angle; stars an inner radius
    const int family = r.kind / 10;
    if ((family == 2 || family == 5 || family == 6 || family == 7) && !Moderate(r.radius))
        return false;
    if ((family == 5 || family == 6) && (!Moderate(r.vertexCount) || !Moderate(r.startAngle)))
        return false;
    if (family == 6 && !Moderate(r.innerRadius)) return false;
    return true;
}

// The counts and indexes of a record that later code uses to index the unit's tables.
bool RecordFits(const UnitRecord& r, int screen) {
    const int pointLimit = IsFreehandKind(r.kind) ? kPointBufferSize : kUnitShapePoints;
    const int target = screen < 0 ? r.screen : screen;
    return r.pointCount >= 0 && r.pointCount <= pointLimit &&
           r.pathNodeCount >= 0 && r.pathNodeCount <= kUnitPathNodes &&
           r.strokeCount >= 0 && r.strokeCount <= 100 &&
           Within(r.handwritingPointCount, 0, kMaxHandwritingPoints) &&
           DecodeScreenIndex(target) >= 0 && DecodeScreenIndex(target) < kMaxScreens &&
           r.item >= 0 && r.item < kMaxItems && ValuesFit(r);
}

}  // namespace

bool ScreenRecordFits(const ScreenRecord& s) {
    const int32_t lengths[] = {s.wipeInLength, s.holdLength, s.wipeOutLength};
    return std::all_of(std::begin(lengths), std::end(lengths),
                       [](int32_t v) { return Within(v, -kMaxTitleFrames, kMaxTitleFrames); });
}

bool CheckStagedRecord(UnitRecord& record, int screen) {
    ClampIgnored(record);
    return RecordFits(record, screen);
}

bool ReadFileBytes(CFile& file, void* buffer, size_t size) {
    return file.Read(buffer, UINT(size)) == size;
}

uint64_t BytesLeft(CFile& file) {
    const uint64_t length = file.GetLength(), position = file.GetPosition();
    return length > position ? length - position : 0;
}

void ConvertOldUnitRecord(CFile& file, UnitRecord* record) {
    uint8_t old[kOldUnitRecordSize] = {};
    file.Read(old, sizeof(old));
    ConvertOldUnitRecordBytes(old, record);
}

bool ReadStagedUnit(CFile& file, int version, int screen, StagedUnit& out) {
    UnitRecord& r = out.record;
    if (version >= 300) {
        if (!ReadFileBytes(file, &r, sizeof(r))) return false;
    } else {
        uint8_t old[kOldUnitRecordSize];
        if (!ReadFileBytes(file, old, sizeof(old))) return false;
        ConvertOldUnitRecordBytes(old, &r);
    }
    if (version < 200) {
        // points of old drawings stand in the record itself
        r.throughLayer = 0;
        r.tag = 0;
        r.pointCount = std::min(r.pointCount, kUnitShapePoints);
    }
    if (!CheckStagedRecord(r, screen)) return false;

    if (IsFreehandKind(r.kind)) {
        if (version >= 200) {
            if (BytesLeft(file) < uint64_t(r.pointCount) * 8) return false;
            if (!ReadValues(file, out.pointsX, r.pointCount)) return false;
            if (!ReadValues(file, out.pointsY, r.pointCount)) return false;
        } else {
            out.pointsX.assign(r.pointX, r.pointX + r.pointCount);
            out.pointsY.assign(r.pointY, r.pointY + r.pointCount);
        }
        if (!AllModerate(out.pointsX.data(), r.pointCount) ||
            !AllModerate(out.pointsY.data(), r.pointCount))
            return false;
    }
    const int hand = r.handwritingPointCount;
    if (version >= 300 && r.playMode == PM_HANDWRITING && hand != 0) {
        if (BytesLeft(file) < uint64_t(hand) * 12) return false;
        for (std::vector<int32_t>& points : out.hand)
            if (!ReadValues(file, points, hand)) return false;
    }
    return true;
}

void PlaceStagedUnit(StagedUnit& staged, int index, int screen) {
    UnitRecord& r = staged.record;
    if (screen >= 0) r.screen = screen;
    if (r.screen >= 0 && r.screen < g_screenCount && g_screenTable[r.screen].kind != SK_KARAOKE)
        r.karaokeSinger = 0;

    CTitleUnit* unit = new CTitleUnit(g_templateUnit ? g_templateUnit->m_owner : nullptr,
                                      &g_fontTemplate, 0, 0, 2, 2);
    g_unitTable[index] = unit;
    if (IsFreehandKind(r.kind)) {
        std::copy(staged.pointsX.begin(), staged.pointsX.end(), g_pointBufferX);
        std::copy(staged.pointsY.begin(), staged.pointsY.end(), g_pointBufferY);
    }
    unit->FromRecord(&r, URM_ALL);
    if (!staged.hand[0].empty()) {
        for (int k = 0; k < 3; ++k) {
            unit->m_handPoints[k] = new int32_t[staged.hand[k].size()];
            std::copy(staged.hand[k].begin(), staged.hand[k].end(), unit->m_handPoints[k]);
        }
    }
}

int ReadUnit(CFile& file, int index, int version, int screen) {
    if (index < 0 || index >= kMaxUnits) return 0;
    StagedUnit staged;
    if (!ReadStagedUnit(file, version, screen, staged)) return 0;
    PlaceStagedUnit(staged, index, screen);
    return 1;
}

int WriteUnit(CFile& file, int index) {
    if (index < 0 || index >= kUnitSlots || !g_unitTable[index]) return 0;
    CTitleUnit* unit = g_unitTable[index];
    const bool freehand = IsFreehandKind(unit->m_kind);
    const int points = unit->m_pointCount;
    if (freehand && (points < 0 || points > kPointBufferSize)) return 0;
    const int hand = unit->m_handwritingPointCount;
    const bool handwriting = unit->m_playMode == PM_HANDWRITING && hand != 0;
    if (handwriting && hand < 0) return 0;

    UnitRecord record;
    if (unit->GetOverlayKind() != 0) {
        // overlays are stored in screen coordinates, whatever the view's scrolling
        unit->OffsetGeometry(-g_viewOriginX, -g_viewOriginY);
        unit->ToRecord(&record);
        unit->OffsetGeometry(g_viewOriginX, g_viewOriginY);
    } else {
        unit->ToRecord(&record);
    }
    file.Write(&record, sizeof(record));
    if (freehand) {
        file.Write(g_pointBufferX, UINT(points * sizeof(int32_t)));
        file.Write(g_pointBufferY, UINT(points * sizeof(int32_t)));
    }
    if (handwriting) {
        const std::vector<int32_t> zeros(hand, 0);
        for (int32_t* array : unit->m_handPoints)
            file.Write(array ? array : zeros.data(), UINT(hand * sizeof(int32_t)));
    }
    return 1;
}

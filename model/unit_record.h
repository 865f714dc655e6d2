// The 5,728-byte file form of a title unit, and the stream form in which units follow one
// another in title files (the record, then a drawing's points and the handwriting points).
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/fill_layer.h"
#include "model/key_frame_record.h"
#include "platform/win/win_types.h"

class CFile;

// Load-mask bits of CTitleUnit::FromRecord.
enum UnitRecordMask {
    URM_STYLE = 1,
    URM_PLAY = 2,
    URM_SIZE = 4,
    URM_POSITION = 8,
    URM_IDENTITY = 128,  // any mask of 128 or more
    URM_ALL = 255,
};

struct UnitRecord {
    int32_t kind;
    int32_t pointCount;
    int32_t pointX[100];
    int32_t pointY[100];
    int32_t radius;
    int32_t vertexCount;
    int32_t startAngle;
    int32_t innerRadius;
    char text[1000];
    char faceChinese[32];
    char faceWestern[32];
    uint8_t charsetChinese;
    uint8_t pitchChinese;
    uint8_t charsetWestern;
    uint8_t pitchWestern;
    int32_t originX;
    int32_t originY;
    int32_t originZ;
    int32_t screen;
    int32_t item;
    int32_t charWidth;
    int32_t charHeight;
    int32_t charSpacing;
    int32_t playWords[9];
    int32_t penWidth;
    FillLayer fill[5];
    int32_t edgeWidth;
    uint16_t level1;
    uint16_t level2;
    int32_t angle;
    int32_t italic;
    int32_t shadowX;
    int32_t shadowY;
    int32_t storedWord;
    int32_t storedBlock[12];
    uint8_t horizontal;
    uint8_t reserved3541[3];
    uint32_t effectFlags;
    uint8_t storedByte;
    uint8_t reserved3549[7];
    int32_t blurOffsetX;
    int32_t blurOffsetY;
    RECT rect;
    int32_t blurAmount;
    int32_t throughLayer;
    uint8_t reserved3588[8];
    int32_t tag;
    int32_t effectParams[6];
    int32_t pathNodeCount;
    int32_t pathWord;
    uint16_t pathKinds[28];
    int16_t pathX[28];
    int16_t pathY[28];
    int32_t storedWords[5];
    int32_t effectLength;
    int32_t playMode;
    int32_t startFrame;
    int32_t keyFrameCount;
    union {  // key frames; extra fill layers 0 and 1 of a karaoke unit
        KeyFrameRecord keyFrames[16];
        FillLayer extraFillA[2];
        uint8_t keyFrameBytes[704];
    };
    int16_t strokeCount;
    int16_t handwritingWord;
    int32_t handwritingPointCount;
    union {  // handwriting tables; extra fill layers 2 and 3 of a karaoke unit
        int32_t strokeTable[2][100];
        FillLayer extraFillB[2];
    };
    uint8_t reserved5348[28];
    int32_t karaokeSinger;
    uint8_t reserved5380[88];
    char effectFile[128];
    char outEffectFile[128];
    uint8_t reserved5724[4];
};

static_assert(sizeof(UnitRecord) == 5728);
static_assert(offsetof(UnitRecord, pointY) == 408);
static_assert(offsetof(UnitRecord, radius) == 808);
static_assert(offsetof(UnitRecord, text) == 824);
static_assert(offsetof(UnitRecord, faceChinese) == 1824);
static_assert(offsetof(UnitRecord, faceWestern) == 1856);
static_assert(offsetof(UnitRecord, charsetChinese) == 1888);
static_assert(offsetof(UnitRecord, pitchWestern) == 1891);
static_assert(offsetof(UnitRecord, originX) == 1892);
static_assert(offsetof(UnitRecord, originZ) == 1900);
static_assert(offsetof(UnitRecord, screen) == 1904);
static_assert(offsetof(UnitRecord, item) == 1908);
static_assert(offsetof(UnitRecord, charWidth) == 1912);
static_assert(offsetof(UnitRecord, charSpacing) == 1920);
static_assert(offsetof(UnitRecord, playWords) == 1924);
static_assert(offsetof(UnitRecord, penWidth) == 1960);
static_assert(offsetof(UnitRecord, fill) == 1964);
static_assert(offsetof(UnitRecord, edgeWidth) == 3464);
static_assert(offsetof(UnitRecord, level1) == 3468);
static_assert(offsetof(UnitRecord, level2) == 3470);
static_assert(offsetof(UnitRecord, angle) == 3472);
static_assert(offsetof(UnitRecord, italic) == 3476);
static_assert(offsetof(UnitRecord, shadowX) == 3480);
static_assert(offsetof(UnitRecord, storedWord) == 3488);
static_assert(offsetof(UnitRecord, storedBlock) == 3492);
static_assert(offsetof(UnitRecord, horizontal) == 3540);
static_assert(offsetof(UnitRecord, effectFlags) == 3544);
static_assert(offsetof(UnitRecord, storedByte) == 3548);
static_assert(offsetof(UnitRecord, blurOffsetX) == 3556);
static_assert(offsetof(UnitRecord, blurOffsetY) == 3560);
static_assert(offsetof(UnitRecord, rect) == 3564);
static_assert(offsetof(UnitRecord, blurAmount) == 3580);
static_assert(offsetof(UnitRecord, throughLayer) == 3584);
static_assert(offsetof(UnitRecord, reserved3588) == 3588);
static_assert(offsetof(UnitRecord, tag) == 3596);
static_assert(offsetof(UnitRecord, effectParams) == 3600);
static_assert(offsetof(UnitRecord, pathNodeCount) == 3624);
static_assert(offsetof(UnitRecord, pathWord) == 3628);
static_assert(offsetof(UnitRecord, pathKinds) == 3632);
static_assert(offsetof(UnitRecord, pathX) == 3688);
static_assert(offsetof(UnitRecord, pathY) == 3744);
static_assert(offsetof(UnitRecord, storedWords) == 3800);
static_assert(offsetof(UnitRecord, effectLength) == 3820);
static_assert(offsetof(UnitRecord, playMode) == 3824);
static_assert(offsetof(UnitRecord, startFrame) == 3828);
static_assert(offsetof(UnitRecord, keyFrameCount) == 3832);
static_assert(offsetof(UnitRecord, keyFrames) == 3836);
static_assert(offsetof(UnitRecord, strokeCount) == 4540);
static_assert(offsetof(UnitRecord, handwritingWord) == 4542);
static_assert(offsetof(UnitRecord, handwritingPointCount) == 4544);
static_assert(offsetof(UnitRecord, strokeTable) == 4548);
static_assert(offsetof(UnitRecord, reserved5348) == 5348);
static_assert(offsetof(UnitRecord, karaokeSinger) == 5376);
static_assert(offsetof(UnitRecord, effectFile) == 5468);
static_assert(offsetof(UnitRecord, outEffectFile) == 5596);

// The longest start of a GBK string, at most `limit` bytes and ending before its NUL, that
// does not end inside a double-byte character.
size_t GbkPrefixLength(const char* text, size_t limit);

// Copies a GBK string into a fixed field of `size` bytes: always terminated, the bytes after
// the NUL zero, and a double-byte character that does not fit whole left out. The source
// need not be terminated within `size` bytes; dst may be src.
void CopyTextField(char* dst, const char* src, size_t size);

// The record of files before version 300.
constexpr int kOldUnitRecordSize = 4200;
constexpr int kOldRecordCommonBytes = 3832;  // kind through start frame, same offsets
constexpr int kOldEffectFileOffset = 3940;
constexpr int kOldOutEffectFileOffset = 4068;

// Limits of what a unit stream may hold.
constexpr int kPointBufferSize = 3000;  // points of a drawing (kinds 10 to 14)

// Writes g_unitTable[index] in stream form; 1 when written.
int WriteUnit(CFile& file, int index);
// Reads one unit in stream form into a new unit stored in g_unitTable[index]; a negative
// screen keeps the record's screen index. 1 when read; 0 when the stream holds counts that
// do not fit (the table is then unchanged). Leaves g_unitCount to the caller.
int ReadUnit(CFile& file, int index, int version, int screen);
// Reads a 4,200-byte old record and converts it.
void ConvertOldUnitRecord(CFile& file, UnitRecord* record);
// The conversion itself, from the 4,200 bytes in memory.
void ConvertOldUnitRecordBytes(const uint8_t* old, UnitRecord* record);

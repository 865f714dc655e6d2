// Units to and from their file records, under each load mask, and the old record.
#include "model/unit_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "common/model_reset.h"
#include "model/title_model.h"
#include "model/title_unit.h"

namespace {

// The model is reset on both sides of a test, so what one test leaves in the shared title model
// reaches neither the next test nor a later suite.
class UnitRecordTest : public ::testing::Test {
protected:
    void SetUp() override { cgtest::ResetTitleModel(); }
    void TearDown() override { cgtest::ResetTitleModel(); }
};

// A circle with every stored field moved away from its default.
std::unique_ptr<CTitleUnit> MakeStyledUnit() {
    // Centre 300, 200 and radius 40 put the rectangle's left edge at 300 - 40 = 260, the number
    // the offset and mask tests look for.
    auto unit = std::make_unique<CTitleUnit>(nullptr, 300, 200, 40, 1);
    std::strcpy(unit->m_text, "标题 ABC");
    std::strcpy(unit->m_faceChinese, "黑体");
    std::strcpy(unit->m_faceWestern, "Times New Roman");
    unit->m_charsetWestern = 1;
    unit->m_pitchChinese = 2;
    unit->m_originZ = 9;
    unit->m_charSpacing = -3;
    // The nine words run from 100 to 108, so a value found at an offset also tells which index it
    // came from.
    for (int i = 0; i < 9; ++i) unit->m_playWords[i] = 100 + i;
    unit->m_fill[0].fillKind = 3;
    std::strcpy(unit->m_fill[0].pictureFile, "images\\sky.bmp");
    unit->m_fill[2].colour = 0x80112233;
    unit->m_edgeWidth = 7;
    unit->m_penWidth = 3;
    unit->m_level1 = 12;
    unit->m_angle = -30;
    unit->m_italic = 1;
    unit->m_shadowX = 4;
    unit->m_shadowY = 5;
    unit->m_blurAmount = 9;
    unit->m_storedWord = 11;
    unit->m_throughLayer = 1;
    unit->m_storedBlock[11] = 12;
    unit->m_effectFlags = 0x10131;
    unit->m_horizontal = 0;
    unit->m_storedByte = 6;
    // -35 and 35 are the outermost blur offsets the reader still accepts, so this unit passes
    // FromRecord unchanged. One step further would come back as 0.
    unit->m_blurOffsetX = -35;
    unit->m_blurOffsetY = 35;
    unit->m_tag = 99;
    unit->m_item = 2;
    unit->m_screen = 4;
    unit->m_effectParams[0] = 42;
    unit->m_pathNodeCount = 4;
    unit->m_pathKinds[3] = 2;
    unit->m_pathX[3] = -7;
    unit->m_storedWords[4] = 55;
    unit->m_effectLength = 60;
    unit->m_playMode = 85;
    unit->m_startFrame = 12;
    std::strcpy(unit->m_effectFile, "0libs\\unitxd01.FLT");
    std::strcpy(unit->m_outEffectFile, "out.bmp");
    unit->m_keyFrameCount = 2;
    unit->InitKeyFrame(&unit->m_keyFrames[0]);
    unit->InitKeyFrame(&unit->m_keyFrames[1]);
    // The x is set after InitKeyFrame so that the call cannot overwrite it. It marks the second
    // frame, which the offset test finds by this 600.
    unit->m_keyFrames[1].x = 600;
    unit->m_strokeCount = 3;
    unit->m_handwritingWord = 2;
    unit->m_strokeTable[1][99] = 77;
    unit->m_karaokeSinger = 2;
    return unit;
}

// Nothing is cleared here, so the byte comparisons made on the result depend on ToRecord to set
// the reserved bytes too. For a drawing, ToRecord also fills the global point buffers, which a
// later call for another drawing overwrites.
UnitRecord RecordOf(CTitleUnit& unit) {
    UnitRecord record;
    unit.ToRecord(&record);
    return record;
}

TEST_F(UnitRecordTest, AllFieldsSurviveARoundTripThroughTheRecord) {
    auto source = MakeStyledUnit();
    const UnitRecord record = RecordOf(*source);
    // The target begins as another kind of shape with other numbers, so a field that FromRecord
    // leaves out shows up as a difference in the second record instead of matching by chance.
    CTitleUnit target(nullptr, 0, 0, 2, 2, 0);
    target.FromRecord(&record, URM_ALL);
    UnitRecord again = RecordOf(target);
    // the five stored words are written, never read back
    EXPECT_EQ(again.storedWords[4], 0);
    // The source's word 55 is in the first record and a 0 is in the second. Copying the words
    // across takes this known difference out, and memcmp can then hold the rest of the record to
    // equality.
    std::memcpy(again.storedWords, record.storedWords, sizeof(again.storedWords));
    EXPECT_EQ(std::memcmp(&record, &again, sizeof(record)), 0);
    EXPECT_EQ(target.m_rect.left, source->m_rect.left);
    EXPECT_STREQ(target.m_text, "标题 ABC");
}

// The numbers are the file layout itself, written out rather than taken from offsetof. A member
// moved, resized or padded differently fails here even though writing and reading back would still
// agree with each other.
TEST_F(UnitRecordTest, RecordFieldsLieAtTheirOffsets) {
    auto unit = MakeStyledUnit();
    const UnitRecord record = RecordOf(*unit);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&record);
    // memcpy takes the four bytes from any offset without needing alignment or a typed pointer
    // into the record.
    auto i32 = [&](size_t at) {
        int32_t v;
        std::memcpy(&v, bytes + at, 4);
        return v;
    };
    EXPECT_EQ(i32(0), 21);
    EXPECT_EQ(i32(808), 40);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 1824), "黑体");
    EXPECT_EQ(i32(1904), 4);
    EXPECT_EQ(i32(1908), 2);
    // Play word 8 holds 100 + 8 = 108 and lies 8 x 4 = 32 bytes into the array, at 1956.
    EXPECT_EQ(i32(1924 + 8 * 4), 108);
    // The fills begin at 1964 and the picture name lies 172 bytes into a fill, so fill 0 has its
    // name at 2136.
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 1964 + 172), "images\\sky.bmp");
    EXPECT_EQ(i32(3464), 7);
    EXPECT_EQ(bytes[3540], 0);
    EXPECT_EQ(i32(3544), 0x10131);
    EXPECT_EQ(i32(3564), 260);  // rectangle left
    EXPECT_EQ(i32(3596), 99);
    EXPECT_EQ(i32(3816), 55);
    EXPECT_EQ(i32(3824), 85);
    EXPECT_EQ(i32(3832), 2);
    // Key frames start at 3836, take 44 bytes each and begin with a 16-bit x. The x of frame 1 is
    // therefore at 3836 + 44 = 3880.
    int16_t secondKeyX;
    std::memcpy(&secondKeyX, bytes + 3836 + 44, 2);
    EXPECT_EQ(secondKeyX, 600);
    EXPECT_EQ(i32(5376), 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 5468), "0libs\\unitxd01.FLT");
}

// Bytes behind a NUL are whatever the buffer held before. If they were copied out, two units with
// the same text could give different records.
TEST_F(UnitRecordTest, WritersZeroReservedBytesAndStringTails) {
    auto unit = MakeStyledUnit();
    std::memset(unit->m_text, 'x', sizeof(unit->m_text));
    std::strcpy(unit->m_text, "AB");  // garbage after the NUL
    // With an empty name the whole field counts as tail, so the check below starts at byte 0.
    std::memset(unit->m_effectFile, 'y', sizeof(unit->m_effectFile));
    unit->m_effectFile[0] = '\0';
    const UnitRecord record = RecordOf(*unit);
    // "AB" takes bytes 0 and 1 and its NUL byte 2, so the tail starts at 3. ASSERT stops at the
    // first wrong byte instead of reporting hundreds.
    for (size_t i = 3; i < sizeof(record.text); ++i) ASSERT_EQ(record.text[i], 0) << i;
    for (char c : record.effectFile) ASSERT_EQ(c, 0);
    for (uint8_t b : record.reserved3541) EXPECT_EQ(b, 0);
    for (uint8_t b : record.reserved3588) EXPECT_EQ(b, 0);
    for (uint8_t b : record.reserved5380) EXPECT_EQ(b, 0);
}

// A string field filled to its last byte has no room for its NUL: the reader gives up the
// last character, and a double-byte one goes whole, never as a lone lead byte.
TEST_F(UnitRecordTest, FullStringFieldsLoseWholeCharacters) {
    // Without a prefix the 1,000 bytes hold 500 double-byte characters. The last covers bytes 998
    // and 999, and since byte 999 must be the NUL, 998 bytes stay. After an "A", 499 characters
    // end at byte 998 and only a lone lead byte sits at 999, so 1 + 998 = 999 stay. The 32-byte
    // faces work alike: 30, and 1 + 30 = 31.
    struct Case {
        const char* prefix;
        size_t kept;  // text bytes kept of the 1,000-byte field, faces of 32
        size_t keptFace;
    };
    const Case cases[] = {
        {"", 998, 30},    // all double-byte: the character across the last byte goes
        {"A", 999, 31},   // the last double-byte character ends before the last byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        auto fill = [&](char* field, size_t size) {
            const size_t n = std::strlen(c.prefix);
            std::memcpy(field, c.prefix, n);
            // The last copy is cut to the space left. After the "A" prefix i ends on size - 1, so
            // just the lead byte is written and nothing lands behind the field.
            for (size_t i = n; i < size; i += 2) std::memcpy(field + i, "中", std::min<size_t>(2, size - i));
        };
        auto unit = MakeStyledUnit();
        UnitRecord record = RecordOf(*unit);
        fill(record.text, sizeof(record.text));
        fill(record.faceChinese, sizeof(record.faceChinese));
        unit->FromRecord(&record, URM_ALL);
        EXPECT_EQ(std::strlen(unit->m_text), c.kept);
        EXPECT_EQ(std::strlen(unit->m_faceChinese), c.keptFace);

        // The old layout has its text at the same offset as the new one, and its converter must
        // cut a full field by the same rule as FromRecord. The rest of the old record is zero, so
        // its other strings are empty.
        uint8_t old[kOldUnitRecordSize] = {};
        fill(reinterpret_cast<char*>(old + offsetof(UnitRecord, text)), sizeof(record.text));
        ConvertOldUnitRecordBytes(old, &record);
        EXPECT_EQ(std::strlen(record.text), c.kept);
    }
}

TEST_F(UnitRecordTest, EachMaskAppliesOnlyItsFields) {
    // Bit 1 loads style, 2 play, 4 size, 8 position and 128 identity. The masks 3 and 15 are sums
    // of these (1 + 2, and 1 + 2 + 4 + 8), which shows that the groups combine without pulling in
    // one another's fields.
    struct Case {
        int mask;
        bool position, size, style, play, identity;
    };
    const Case cases[] = {
        {1, false, false, true, false, false},   {2, false, false, false, true, false},
        {4, false, true, false, false, false},   {8, true, false, false, false, false},
        {3, false, false, true, true, false},    {15, true, true, true, true, false},
        {128, false, false, false, false, true}, {255, true, true, true, true, true},
    };
    auto source = MakeStyledUnit();
    // These two values differ from those of the blank unit below, so finding them there proves
    // that the size or position group was loaded.
    source->m_charWidth = 321;
    source->m_originX = 123;
    const UnitRecord record = RecordOf(*source);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        // A new unit for each mask keeps fields loaded by an earlier case from passing for this
        // one's.
        CTitleUnit unit(nullptr, 0, 0, 2, 2, 0);
        unit.m_lineSpacing = 30;
        unit.FromRecord(&record, c.mask);
        // Comparing the match with the expected flag tests both directions: a field must arrive
        // when its bit is set and must stay away when it is not.
        EXPECT_EQ(unit.m_originX == 123, c.position);
        EXPECT_EQ(unit.m_charWidth == 321, c.size);
        EXPECT_EQ(std::strcmp(unit.m_faceChinese, "黑体") == 0, c.style);
        EXPECT_EQ(unit.m_edgeWidth == 7, c.style);
        EXPECT_EQ(unit.m_fill[0].fillKind == 3, c.style);
        EXPECT_EQ(unit.m_karaokeSinger == 2, c.style);
        EXPECT_EQ(unit.m_strokeCount == 3, c.style);
        EXPECT_EQ(unit.m_playMode == 85, c.play);
        EXPECT_EQ(unit.m_keyFrameCount == 2, c.play);
        EXPECT_EQ(std::strcmp(unit.m_effectFile, "0libs\\unitxd01.FLT") == 0, c.play);
        EXPECT_EQ(unit.m_effectParams[0] == 42, c.play);
        EXPECT_EQ(unit.m_kind == 21, c.identity);
        // The rectangle goes with bit 128 and not with position or size. Mask 15 therefore changes
        // the origin and the character width but leaves the unit's own rectangle, kind and text.
        EXPECT_EQ(unit.m_rect.left == 260, c.identity);
        EXPECT_EQ(unit.m_tag == 99, c.identity);
        EXPECT_EQ(unit.m_screen == 4, c.identity);
        EXPECT_EQ(unit.m_radius == 40, c.identity);
        EXPECT_EQ(std::strcmp(unit.m_text, "标题 ABC") == 0, c.identity);
        EXPECT_EQ(unit.m_lineSpacing, 30);  // not part of the record
    }
}

// The two limits act differently. A blur offset outside -35 to 35 becomes 0 and not the nearest
// limit, so 40 and -36 both give 0. The key frame count is clamped to 0 to 16, so 20 gives 16 and
// -3 gives 0.
TEST_F(UnitRecordTest, ReadersLimitBlurOffsetsAndKeyFrameCount) {
    auto source = MakeStyledUnit();
    UnitRecord record = RecordOf(*source);
    struct Case {
        int blurX, keyFrames;
        int wantBlurX, wantKeyFrames;
    };
    const Case cases[] = {{40, 20, 0, 16}, {-35, 16, -35, 16}, {-36, -3, 0, 0}, {35, 0, 35, 0}};
    for (const Case& c : cases) {
        record.blurOffsetX = c.blurX;
        record.keyFrameCount = c.keyFrames;
        CTitleUnit unit(nullptr, 0, 0, 2, 2, 0);
        unit.FromRecord(&record, URM_ALL);
        EXPECT_EQ(unit.m_blurOffsetX, c.wantBlurX);
        EXPECT_EQ(unit.m_keyFrameCount, c.wantKeyFrames);
    }
}

TEST_F(UnitRecordTest, DrawingPointsTravelThroughTheTransferBuffers) {
    std::vector<POINT> points(500);
    // x rises while y falls, so swapped axes would show: point 499 is (499, 501) and point 250 has
    // y 750.
    for (int i = 0; i < 500; ++i) points[i] = {i, 1000 - i};
    CTitleUnit source(nullptr, points.data(), 500, 2);
    // The points travel outside the record, in g_pointBufferX and g_pointBufferY, which ToRecord
    // fills and FromRecord reads. The buffers are shared, so a drawing's record has to be loaded
    // before the next drawing is written.
    const UnitRecord record = RecordOf(source);
    EXPECT_EQ(g_pointBufferX[499], 499);
    EXPECT_EQ(g_pointBufferY[499], 501);

    const POINT two[] = {{0, 0}, {1, 1}};
    // The target starts with two points, so loading 500 forces its arrays to grow.
    CTitleUnit target(nullptr, two, 2, 0);
    target.FromRecord(&record, URM_ALL);
    ASSERT_EQ(target.m_pointCount, 500);
    EXPECT_EQ(target.m_freehandX[499], 499);
    EXPECT_EQ(target.m_freehandY[250], 750);

    // a one-point drawing turned into an arc (three points) and back into a two-point
    // drawing needs new arrays
    const POINT one[] = {{5, 5}};
    CTitleUnit unit(nullptr, one, 1, 0);
    CTitleUnit arc(nullptr, 0, 0, 3, 4, 5, 5, 0);
    const UnitRecord arcRecord = RecordOf(arc);
    unit.FromRecord(&arcRecord, URM_ALL);
    CTitleUnit drawing(nullptr, two, 2, 0);
    const UnitRecord drawingRecord = RecordOf(drawing);
    // The count alone cannot tell how much the arrays hold. After the arc it says 3 while the
    // arrays were made for one point, so a test of 2 <= 3 would wrongly reuse them.
    unit.FromRecord(&drawingRecord, URM_ALL);
    ASSERT_EQ(unit.m_pointCount, 2);
    EXPECT_EQ(unit.m_freehandX[1], 1);
}

TEST_F(UnitRecordTest, StyleSaveAndRestore) {
    auto styled = MakeStyledUnit();
    CTitleUnit unit(nullptr, 0, 0, 9, 0);
    const UnitRecord style = RecordOf(*styled);
    // SaveStyle has to come before the load, as it keeps the values RestoreStyle puts back: here
    // the unit's own edge width 2 and its own face.
    unit.SaveStyle();
    unit.FromRecord(&style, URM_STYLE);
    EXPECT_EQ(unit.m_edgeWidth, 7);
    unit.RestoreStyle();
    EXPECT_EQ(unit.m_edgeWidth, 2);
    EXPECT_STREQ(unit.m_faceChinese, "宋体");
}

TEST_F(UnitRecordTest, OldRecordIsConverted) {
    uint8_t old[kOldUnitRecordSize];
    // The filler is neither zero nor a likely value, so a field the converter copies by mistake or
    // leaves unset does not pass for the 0 or -1 expected below.
    std::memset(old, 0x33, sizeof(old));
    auto put32 = [&](size_t at, int32_t v) { std::memcpy(old + at, &v, 4); };
    put32(0, 11);
    put32(4, 7);
    std::strcpy(reinterpret_cast<char*>(old + 824), "old");
    std::strcpy(reinterpret_cast<char*>(old + 1824), "宋体");
    put32(3824, 6);
    std::strcpy(reinterpret_cast<char*>(old + kOldEffectFileOffset), "2libs\\unitxd01.FLT");
    // The run of 'z' never meets a NUL, so the converter must stop by the field's size. It keeps
    // 127 characters and ends them itself.
    std::memset(old + kOldOutEffectFileOffset, 'z', 132);  // no NUL before the record's end

    UnitRecord record;
    ConvertOldUnitRecordBytes(old, &record);
    EXPECT_EQ(record.kind, 11);
    EXPECT_EQ(record.pointCount, 7);
    EXPECT_STREQ(record.text, "old");
    // Byte 10 held filler behind the NUL of "old". The converter clears the tail just as ToRecord
    // does.
    EXPECT_EQ(record.text[10], 0);
    EXPECT_STREQ(record.faceChinese, "宋体");
    EXPECT_EQ(record.playMode, 6);
    EXPECT_STREQ(record.effectFile, "2libs\\unitxd01.FLT");
    EXPECT_EQ(std::strlen(record.outEffectFile), 127u);
    // The handwriting word starts at -1, unlike the counts and the singer below, which start at 0.
    EXPECT_EQ(record.handwritingWord, -1);
    EXPECT_EQ(record.strokeCount, 0);
    EXPECT_EQ(record.handwritingPointCount, 0);
    EXPECT_EQ(record.keyFrameCount, 0);
    EXPECT_EQ(record.karaokeSinger, 0);
    for (int32_t w : record.storedWords) EXPECT_EQ(w, 0);
    for (uint8_t b : record.keyFrameBytes) ASSERT_EQ(b, 0);
}

}  // namespace

// Title project files and animation title files: their bytes, round trips, old versions and
// the refusal of files that do not fit.
#include "model/title_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/model_reset.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "model/unit_record.h"
#include "platform/win/kernel.h"
#include "platform/win/paths.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Stream-buffer iterators take the bytes raw, with no whitespace skipped. A file that cannot be
// opened gives an empty vector, not an error, so the tests assert the save before they read at
// fixed offsets.
Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Truncating lets a loop write its altered files to one name again and again without bytes of a
// longer earlier case staying at the end.
void WriteBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The copy goes through memcpy because a record offset need not be aligned for a uint32_t. Nothing
// checks the range: at + 4 must not pass the end of the vector.
uint32_t U32At(const Bytes& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Overwrites four bytes in place and never grows the vector, so a caller that appends must resize
// first, as OldProject does.
void PutU32(Bytes& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

// On success the call returns the length without the terminator; when the buffer is too small it
// returns the size needed. The comparison turns that second case, like a plain failure with 0,
// into an empty string and so never reads past the buffer.
std::string CurrentDir() {
    char buffer[1024];
    const DWORD n = GetCurrentDirectoryA(sizeof(buffer), buffer);
    return std::string(buffer, n < sizeof(buffer) ? n : 0);
}

// Gives a unit as the plain bytes of its record, so tests can compare it with memcmp. Points kept
// in separate arrays, as for drawings and handwriting, are not covered by that comparison and need
// their own checks.
UnitRecord RecordOf(CTitleUnit* unit) {
    UnitRecord record;
    unit->ToRecord(&record);
    return record;
}

// Size of the project header. The screen count stands right behind it, then the screen records,
// the unit count and the units; the offsets in the project tests are built up from here.
constexpr size_t kProjectBody = 512;
constexpr size_t kScreen = sizeof(ScreenRecord);
constexpr size_t kUnit = sizeof(UnitRecord);
// 2,160,000 frames, at 25 frames a second, which agrees with the 40 ms a frame that FramesToMs
// gives. The loaders take a length of exactly this many frames and refuse one more.
constexpr uint32_t kDay = 24 * 60 * 60 * 25;  // frames

// The model lives in globals and the readers and writers deal with the process's current
// directory, so the fixture resets the former, remembers the latter and gives each test a
// temporary folder of its own.
class TitleFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetTitleModel();
        // mkdtemp replaces the six X characters in the string itself, so the pattern must be a
        // writable string; afterwards it holds the name of the folder that was made.
        std::string pattern = (fs::temp_directory_path() / "cg_model_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        m_startDir = CurrentDir();
        // The slots all start as title screens, so a test sets only the kinds that differ.
        // MakeTitle relies on this for screens 0 and 3.
        for (ScreenRecord& record : g_screenTable) InitScreenRecord(&record, SK_TITLE);
    }
    void TearDown() override {
        cgtest::ResetTitleModel();
        // The start directory comes back before the folder is deleted, because a test may end with
        // a directory inside m_dir as the current one.
        SetCurrentDirectoryA(m_startDir.c_str());
        fs::remove_all(m_dir);
    }

    // The model functions and SetCurrentDirectoryA take names in the Windows form, while the
    // std::filesystem and stream calls use m_dir directly. Mixing the two forms up would address
    // different files.
    std::string Name(const std::string& file) const {
        return WindowsNameForPath((m_dir / file).string());
    }

    // Screen and item replace the values the constructor took from the current screen and item,
    // and are set before rendering. The raw pointer then goes into the global table, with no check
    // for room; the tests do not delete such a unit themselves.
    CTitleUnit* Add(CTitleUnit* unit, int screen, int item = 0) {
        unit->m_screen = screen;
        unit->m_item = item;
        unit->Render(3);
        g_unitTable[g_unitCount++] = unit;
        return unit;
    }

    // Units on screens 0 and 2 (a circle, a drawing, a handwritten box); screen 3 is an
    // empty title screen.
    void MakeTitle() {
        // The count covers one screen more than the units use. Screen 3 can therefore be dropped
        // on saving, while screen 1, empty as well, must stay because screen 2 comes after it.
        g_screenCount = 4;
        g_screenTable[1].kind = SK_CRAWL;
        g_screenTable[2].kind = SK_ANIMATION;
        Add(new CTitleUnit(nullptr, 100, 100, 30, 1), 0);
        const POINT points[] = {{10, 10}, {50, 80}, {90, 20}, {40, 40}, {60, 60}};
        Add(new CTitleUnit(nullptr, points, 5, 1), 0);
        CTitleUnit* hand = Add(new CTitleUnit(nullptr, 200, 200, 400, 300, 0), 2);
        hand->m_playMode = PM_HANDWRITING;
        hand->m_handwritingPointCount = 3;
        hand->m_strokeCount = 1;
        // Three arrays with one value for each of the three points. Array k holds 10 * k + i, so
        // the last value of the last array is 22 and a mix-up of arrays or indexes shows at once.
        // In a file they take 3 * 12 = 36 bytes.
        for (int k = 0; k < 3; ++k) {
            hand->m_handPoints[k] = new int32_t[3];
            for (int i = 0; i < 3; ++i) hand->m_handPoints[k][i] = 10 * k + i;
        }
    }

    fs::path m_dir;
    std::string m_startDir;
};

TEST_F(TitleFilesTest, FramesToMilliseconds) {
    // One frame is 40 ms, so 80 frames give 3200. A negative count keeps its sign: -1 gives -40.
    const int cases[][2] = {{80, 3200}, {1, 40}, {0, 0}, {12, 480}, {-1, -40}, {2, 80}};
    for (const auto& c : cases) EXPECT_EQ(FramesToMs(c[0]), c[1]) << c[0];
}

TEST_F(TitleFilesTest, ProjectFileLayout) {
    MakeTitle();
    ASSERT_TRUE(SaveProject(Name("a.lst").c_str()));
    EXPECT_EQ(g_screenCount, 3);  // the empty trailing title screen is dropped
    const Bytes b = ReadBytes(m_dir / "a.lst");

    // Offset of the first unit record: the header, the screen count, three screen records and the
    // unit count. The unit count itself therefore stands at units - 4.
    const size_t units = kProjectBody + 4 + 3 * kScreen + 4;
    // Beyond the fixed records come five drawing points of 8 bytes and three handwriting arrays of
    // 12 bytes, 76 bytes in all. The circle adds nothing, since its point stays in its record.
    ASSERT_EQ(b.size(), units + 3 * kUnit + 5 * 8 + 3 * 12);
    EXPECT_EQ(std::memcmp(b.data(), kTitleFileSignature, kSignatureLength), 0);
    for (size_t i = kSignatureLength; i < 252; ++i) ASSERT_EQ(b[i], 0) << i;
    // The header carries the length of the whole file at 252, and from 256 the directory that was
    // current on saving, as zero-terminated text.
    EXPECT_EQ(U32At(b, 252), b.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[256])), CurrentDir());
    EXPECT_EQ(U32At(b, kProjectBody), 3u);
    // The second screen record begins with its kind, so a wrong record size or a lost empty screen
    // would show here.
    EXPECT_EQ(U32At(b, kProjectBody + 4 + kScreen), uint32_t(SK_CRAWL));
    EXPECT_EQ(U32At(b, units - 4), 3u);
    // A unit record begins with its kind, which is the shape's family plus the last constructor
    // argument: the circle with 1 gives 21, the drawing with 1 gives 11, the box with 0 gives 30.
    EXPECT_EQ(U32At(b, units), 21u);
    // the drawing's points follow its record, all x then all y
    const size_t drawing = units + kUnit;
    EXPECT_EQ(U32At(b, drawing), 11u);
    EXPECT_EQ(U32At(b, drawing + kUnit), 10u);
    // Five x values of 4 bytes come first, so 4 * 4 reaches the fifth x, 60. Past all five, one
    // more step of 4 reaches the second y, 80.
    EXPECT_EQ(U32At(b, drawing + kUnit + 4 * 4), 60u);
    EXPECT_EQ(U32At(b, drawing + kUnit + 5 * 4 + 4), 80u);
    // then the handwritten unit with its three point arrays
    const size_t hand = drawing + kUnit + 40;
    EXPECT_EQ(U32At(b, hand), 30u);
    // Two arrays of 12 bytes are passed, then two values of 4 bytes, which leads to the third
    // value of the third array: 10 * 2 + 2 = 22.
    EXPECT_EQ(U32At(b, hand + kUnit + 2 * 12 + 8), 22u);
}

TEST_F(TitleFilesTest, ProjectRoundTrip) {
    MakeTitle();
    g_screenTable[0].holdLength = 123;
    std::vector<UnitRecord> before;
    for (int i = 0; i < g_unitCount; ++i) before.push_back(RecordOf(g_unitTable[i]));
    ASSERT_TRUE(SaveProject(Name("a.lst").c_str()));
    // Copied before the reset clears the table. Three records are enough, because saving has
    // dropped the empty fourth screen.
    std::vector<ScreenRecord> screens(g_screenTable, g_screenTable + 3);

    cgtest::ResetTitleModel();
    ASSERT_EQ(LoadProject(Name("a.lst").c_str()), 1);
    ASSERT_EQ(g_unitCount, 3);
    EXPECT_EQ(g_screenCount, 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // A loaded screen is expected to have the id 0, so the copy gets the same value before the
        // records are compared byte by byte.
        screens[i].screenId = 0;
        EXPECT_EQ(std::memcmp(&g_screenTable[i], &screens[i], kScreen), 0);
        const UnitRecord after = RecordOf(g_unitTable[i]);
        EXPECT_EQ(std::memcmp(&after, &before[i], kUnit), 0);
        EXPECT_EQ(g_unitTable[i]->m_lineSpacing, 16);
    }
    // Drawing and handwriting points live in arrays outside the unit record, so the comparison
    // above would miss a loss of them; one value of each is checked by hand.
    EXPECT_EQ(g_unitTable[1]->m_freehandY[1], 80);
    EXPECT_EQ(g_unitTable[2]->m_handPoints[2][2], 22);
    EXPECT_EQ(g_screenTable[5].kind, 0);
}

TEST_F(TitleFilesTest, ReadersPutTheCurrentDirectoryBack) {
    fs::create_directory(m_dir / "saved");
    fs::create_directory(m_dir / "other");
    MakeTitle();
    // Saving writes the current directory into the file, so this must come before the two saves
    // for the files to name the folder "saved".
    ASSERT_TRUE(SetCurrentDirectoryA(Name("saved").c_str()));
    const std::string saved = CurrentDir();
    ASSERT_TRUE(SaveProject(Name("a.lst").c_str()));
    ASSERT_TRUE(SaveScreenFile(Name("a.acg").c_str(), 0));
    // Loading now starts from a folder other than the stored one. A reader that left the stored
    // directory current would pass unnoticed if the two were the same, which is why they are
    // compared first.
    ASSERT_TRUE(SetCurrentDirectoryA(Name("other").c_str()));
    const std::string other = CurrentDir();
    ASSERT_NE(saved, other);

    EXPECT_EQ(LoadProject(Name("a.lst").c_str()), 1);
    EXPECT_EQ(CurrentDir(), other);
    EXPECT_TRUE(LoadScreenFile(Name("a.acg").c_str(), 4));
    EXPECT_EQ(CurrentDir(), other);

    // a stored directory that no longer exists changes nothing either
    fs::remove(m_dir / "saved");
    EXPECT_EQ(LoadProject(Name("a.lst").c_str()), 1);
    EXPECT_EQ(CurrentDir(), other);
}

TEST_F(TitleFilesTest, ScreenFileLayout) {
    MakeTitle();
    g_screenTable[3].kind = SK_LYRICS;
    g_screenCount = 4;
    // Five units with the items 0 to 4 make five lyric lines; the line count expected in the file
    // comes from them.
    for (int item = 0; item < 5; ++item) Add(new CTitleUnit(nullptr, 10, 10 + item, 5, 0), 3, item);

    ASSERT_TRUE(SaveScreenFile(Name("lyrics.acg").c_str(), 3));
    const Bytes b = ReadBytes(m_dir / "lyrics.acg");
    EXPECT_EQ(std::memcmp(b.data(), kTitleFileSignature, kSignatureLength), 0);
    EXPECT_EQ(U32At(b, 64), kScreenFileMagic);
    EXPECT_EQ(U32At(b, 68), 300u);
    EXPECT_EQ(U32At(b, 72), 2109u);
    // The play time is stored twice in a lyrics file: here in the header and again as the second
    // value of the extra block at 512.
    EXPECT_EQ(U32At(b, 76), uint32_t(GetScreenPlayTime(3)));
    // Length of the extra block between the header and the screen count: 22 values of 4 bytes, 88
    // bytes. It moves the screen count from 512 to 600 and the screen record to 604.
    EXPECT_EQ(U32At(b, 80), 88u);
    EXPECT_EQ(U32At(b, 84), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[88])), CurrentDir());
    // The directory text begins at 88 and the line count follows 256 bytes later. For the
    // animation screen further down the same field is 0.
    EXPECT_EQ(U32At(b, 344), 5u);
    EXPECT_EQ(U32At(b, 512), 5u);  // line count, play time, then 20 zero values
    EXPECT_EQ(U32At(b, 516), U32At(b, 76));
    // The last of the 20 zeros: two values and 19 zeros stand before it, 21 * 4 = 84 bytes. The
    // block ends right behind it, at 600.
    EXPECT_EQ(U32At(b, 512 + 84), 0u);
    EXPECT_EQ(U32At(b, 600), 1u);
    EXPECT_EQ(U32At(b, 604), uint32_t(SK_LYRICS));
    EXPECT_EQ(U32At(b, 604 + kScreen), 5u);
    EXPECT_EQ(b.size(), 604 + kScreen + 4 + 5 * kUnit);

    // An animation screen has no extra block, so its block length is 0, the screen count stands at
    // 512 and the record at 516. The 36 bytes at the end are the handwriting points of its only
    // unit.
    ASSERT_TRUE(SaveScreenFile(Name("anim.acg").c_str(), 2));
    const Bytes a = ReadBytes(m_dir / "anim.acg");
    EXPECT_EQ(U32At(a, 72), 2130u);
    EXPECT_EQ(U32At(a, 80), 0u);
    EXPECT_EQ(U32At(a, 84), 0u);
    EXPECT_EQ(U32At(a, 344), 0u);
    EXPECT_EQ(U32At(a, 512), 1u);
    EXPECT_EQ(U32At(a, 516), uint32_t(SK_ANIMATION));
    EXPECT_EQ(U32At(a, 516 + kScreen), 1u);
    EXPECT_EQ(a.size(), 516 + kScreen + 4 + kUnit + 36);
}

TEST_F(TitleFilesTest, OverlaysAreStoredInScreenCoordinates) {
    g_screenCount = 1;
    g_screenTable[0].kind = SK_CRAWL;
    CTitleUnit* clock = Add(new CTitleUnit(nullptr, 300, 40, 360, 100, 6), 0);  // round clock
    CTitleUnit* box = Add(new CTitleUnit(nullptr, 300, 40, 360, 100, 0), 0);
    // With the view origin at (100, 20), the clock's first corner (300, 40) must be written as
    // (200, 20). The plain box at the same place must be written unchanged, which shows that the
    // shift depends on the unit's kind.
    g_viewOriginX = 100;
    g_viewOriginY = 20;
    ASSERT_TRUE(SaveScreenFile(Name("crawl.acg").c_str(), 0));
    const Bytes b = ReadBytes(m_dir / "crawl.acg");
    // A crawl screen's file has no extra block either, so the first unit follows the header, the
    // screen count, one screen record and the unit count.
    const size_t first = 516 + kScreen + 4;
    EXPECT_EQ(U32At(b, first), 36u);
    EXPECT_EQ(U32At(b, first + 8), 200u);     // first corner x, less the view origin
    // The record holds 100 x values from offset 8 and the y values after them, hence 8 + 100 * 4 =
    // 408 for the first y.
    EXPECT_EQ(U32At(b, first + 408), 20u);    // and y
    EXPECT_EQ(U32At(b, first + kUnit + 8), 300u);  // other units as they stand
    EXPECT_EQ(clock->m_pointX[0], 300);       // the unit itself is put back
    EXPECT_EQ(clock->m_originY, 40);
    EXPECT_EQ(box->m_pointX[0], 300);
}

TEST_F(TitleFilesTest, ScreenPlayTimeOfATitleScreen) {
    g_screenCount = 1;
    g_screenTable[0].wipeInLength = 50;
    g_screenTable[0].holdLength = 20;
    g_screenTable[0].wipeOutLength = 10;
    // The three lengths add up to 50 + 20 + 10 = 80 frames, and 80 * 40 ms = 3200 ms.
    EXPECT_EQ(GetScreenPlayTime(0), 3200);
}

TEST_F(TitleFilesTest, ScreenFileLoadsIntoASlot) {
    MakeTitle();
    ASSERT_TRUE(SaveScreenFile(Name("s0.acg").c_str(), 0));

    cgtest::ResetTitleModel();
    // The reset takes back what SetUp did to the screen table, so the slots are made title screens
    // again before the load.
    for (ScreenRecord& record : g_screenTable) InitScreenRecord(&record, SK_TITLE);
    g_screenCount = 2;
    CTitleUnit* kept = Add(new CTitleUnit(nullptr, 5, 5, 5, 0), 1);
    // Slot 5 lies beyond the two screens in use, so the screen count must grow to 6. Unlike a
    // project, a screen file adds to the model: the unit on screen 1 keeps its place, the loaded
    // ones follow it and take the slot's number as their screen, whatever screen they were saved
    // from.
    ASSERT_TRUE(LoadScreenFile(Name("s0.acg").c_str(), 5));
    EXPECT_EQ(g_screenCount, 6);
    ASSERT_EQ(g_unitCount, 3);
    EXPECT_EQ(g_unitTable[0], kept);
    EXPECT_EQ(g_unitTable[1]->m_kind, 21);
    EXPECT_EQ(g_unitTable[2]->m_kind, 11);
    EXPECT_EQ(g_unitTable[1]->m_screen, 5);
    EXPECT_EQ(g_unitTable[2]->m_screen, 5);
    EXPECT_EQ(g_screenTable[5].screenId, 0);
    EXPECT_EQ(g_screenTable[5].kind, SK_TITLE);
}

TEST_F(TitleFilesTest, KaraokeSingerOnlyOnKaraokeScreens) {
    g_screenCount = 2;
    g_screenTable[1].kind = SK_KARAOKE;
    // Both units get the singer 2, and only their screens differ. After the round trip the one on
    // the title screen must have 0, the one on the karaoke screen still 2.
    Add(new CTitleUnit(nullptr, 5, 5, 5, 0), 0)->m_karaokeSinger = 2;
    Add(new CTitleUnit(nullptr, 5, 5, 5, 0), 1)->m_karaokeSinger = 2;
    ASSERT_TRUE(SaveProject(Name("k.lst").c_str()));
    cgtest::ResetTitleModel();
    ASSERT_EQ(LoadProject(Name("k.lst").c_str()), 1);
    EXPECT_EQ(g_unitTable[0]->m_karaokeSinger, 0);
    EXPECT_EQ(g_unitTable[1]->m_karaokeSinger, 2);
}

// A project of one title screen holding one drawing (kind 11) in an older file form.
Bytes OldProject(const char* digits, int pointCount, bool streamPoints) {
    Bytes b(kProjectBody, 0);
    std::memcpy(b.data(), kTitleFileSignature, kSignatureLength);
    // The version is three digits inside the signature text, so an older file differs from a new
    // one in these bytes and in the layout that follows.
    std::memcpy(b.data() + kSignatureVersionAt, digits, 3);
    // Room for the screen count, one screen record and the unit count, all zero; the two counts
    // are then set to 1.
    b.resize(b.size() + 4 + kScreen + 4, 0);
    PutU32(b, kProjectBody, 1);
    PutU32(b, kProjectBody + 4 + kScreen, 1);
    Bytes old(kOldUnitRecordSize, 0);
    PutU32(old, 0, 11);
    PutU32(old, 4, uint32_t(pointCount));
    // The points inside the record are i and 1000 + i, while the streamed ones are 7 * i and 500 +
    // 7 * i. The values a loaded unit ends up with therefore tell which of the two sources was
    // read.
    for (int i = 0; i < 100; ++i) {
        PutU32(old, 8 + 4 * i, uint32_t(i));
        PutU32(old, 408 + 4 * i, uint32_t(1000 + i));
    }
    PutU32(old, 3584, 1);  // through-layer flag
    PutU32(old, 3596, 5);  // tag
    std::strcpy(reinterpret_cast<char*>(&old[kOldEffectFileOffset]), "mask.bmp");
    b.insert(b.end(), old.begin(), old.end());
    if (streamPoints) {
        for (int axis = 0; axis < 2; ++axis)
            for (int i = 0; i < pointCount; ++i) {
                // Grows the file by one value and fills the new last four bytes. The outer loop
                // runs over the axes, so all x values come before all y values.
                b.resize(b.size() + 4);
                PutU32(b, b.size() - 4, uint32_t(axis * 500 + 7 * i));
            }
    }
    return b;
}

TEST_F(TitleFilesTest, OlderProjectVersions) {
    // Version 200 takes its points from the stream behind the record, so 150 of them load although
    // the record has room for 100. The last x is 7 * 149 = 1043, where the record's own array
    // could not reach.
    WriteBytes(m_dir / "v200.lst", OldProject("200", 150, true));
    ASSERT_EQ(LoadProject(Name("v200.lst").c_str()), 1);
    ASSERT_EQ(g_unitCount, 1);
    CTitleUnit* unit = g_unitTable[0];
    ASSERT_EQ(unit->m_pointCount, 150);
    EXPECT_EQ(unit->m_freehandX[149], 7 * 149);
    EXPECT_EQ(unit->m_freehandY[0], 500);
    EXPECT_EQ(unit->m_tag, 5);
    EXPECT_STREQ(unit->m_effectFile, "mask.bmp");
    // The older record has zero bytes wherever nothing was set, yet -1 is expected, the value a
    // new unit starts with.
    EXPECT_EQ(unit->m_handwritingWord, -1);

    // before version 200 the points stand in the record, at most 100 of them
    WriteBytes(m_dir / "v100.lst", OldProject("100", 150, false));
    ASSERT_EQ(LoadProject(Name("v100.lst").c_str()), 1);
    ASSERT_EQ(g_unitCount, 1);
    unit = g_unitTable[0];
    ASSERT_EQ(unit->m_pointCount, 100);
    EXPECT_EQ(unit->m_freehandX[99], 99);
    EXPECT_EQ(unit->m_freehandY[99], 1099);
    EXPECT_EQ(unit->m_tag, 0);
    EXPECT_EQ(unit->m_throughLayer, 0);
}

// Every refused file leaves the model exactly as it was.
class ModelSnapshot {
public:
    // Copies the whole unit table, the slots past the count included, and every screen record. For
    // units it copies only the pointers: a unit added, removed or replaced is noticed, a change
    // inside a unit is not.
    ModelSnapshot()
        : m_units(g_unitTable, g_unitTable + kUnitSlots), m_count(g_unitCount),
          m_screens(g_screenTable, g_screenTable + kMaxScreens), m_screenCount(g_screenCount) {}
    void ExpectUnchanged() const {
        EXPECT_EQ(g_unitCount, m_count);
        EXPECT_EQ(g_screenCount, m_screenCount);
        // A refused load must not even leave a pointer in a slot past the count, so the comparison
        // runs over all slots.
        EXPECT_TRUE(std::equal(m_units.begin(), m_units.end(), g_unitTable));
        EXPECT_EQ(std::memcmp(m_screens.data(), g_screenTable, sizeof(g_screenTable)), 0);
    }

private:
    std::vector<CTitleUnit*> m_units;
    int m_count;
    std::vector<ScreenRecord> m_screens;
    int m_screenCount;
};

TEST_F(TitleFilesTest, ProjectsThatDoNotFitAreRefused) {
    MakeTitle();
    ASSERT_TRUE(SaveProject(Name("good.lst").c_str()));
    const Bytes good = ReadBytes(m_dir / "good.lst");
    const size_t count = kProjectBody + 4 + 3 * kScreen;  // the unit count
    const size_t first = count + 4;                       // the first unit's record
    // The circle has no points behind its record, so the second unit, the drawing, starts one
    // record further on.
    const size_t drawing = first + kUnit;
    using Mutation = std::function<void(Bytes&)>;
    // Each entry spoils one thing in a good file. Pairs tell two checks apart: 301 screens or 3001
    // points are too many in themselves, while 300 or 3000 are too many only for the bytes that
    // follow. The handwritten unit is found from the end of the file, where its record and 36
    // bytes of points stand last.
    const std::pair<const char*, Mutation> cases[] = {
        {"signature", [](Bytes& b) { b[3] = 'X'; }},
        {"301 screens", [](Bytes& b) { PutU32(b, kProjectBody, 301); }},
        {"screens beyond the file", [](Bytes& b) { PutU32(b, kProjectBody, 300); }},
        {"20480 units", [=](Bytes& b) { PutU32(b, count, 20480); }},
        {"units beyond the file", [=](Bytes& b) { PutU32(b, count, 20000); }},
        {"cut short", [](Bytes& b) { b.erase(b.end() - 4, b.end()); }},
        {"cut in a record", [=](Bytes& b) { b.resize(first + 100); }},
        {"3001 points", [=](Bytes& b) { PutU32(b, drawing + 4, 3001); }},
        {"negative points", [=](Bytes& b) { PutU32(b, drawing + 4, uint32_t(-1)); }},
        {"points beyond the file", [=](Bytes& b) { PutU32(b, drawing + 4, 3000); }},
        {"shape with 101 points", [=](Bytes& b) { PutU32(b, first + 4, 101); }},
        {"screen 300", [=](Bytes& b) { PutU32(b, first + 1904, 300); }},
        {"negative screen", [=](Bytes& b) { PutU32(b, first + 1904, uint32_t(-1)); }},
        {"negative item", [=](Bytes& b) { PutU32(b, first + 1908, uint32_t(-1)); }},
        {"29 path nodes", [=](Bytes& b) { PutU32(b, first + 3624, 29); }},
        {"shadow beyond any frame", [=](Bytes& b) { PutU32(b, first + 3480, 1u << 30); }},
        {"drawing point beyond any frame", [=](Bytes& b) { PutU32(b, drawing + kUnit, 0x80000000u); }},
        {"huge handwriting", [=](Bytes& b) { PutU32(b, b.size() - 36 - kUnit + 4544, 1u << 30); }},
        {"wipe-in longer than a day", [](Bytes& b) { PutU32(b, kProjectBody + 4 + 36, kDay + 1); }},
        {"hold longer than a day",
         [](Bytes& b) { PutU32(b, kProjectBody + 4 + kScreen + 4340, kDay + 1); }},
    };
    CTitleUnit* existing = g_unitTable[0];
    for (const auto& [name, mutate] : cases) {
        SCOPED_TRACE(name);
        Bytes bad = good;
        mutate(bad);
        WriteBytes(m_dir / "bad.lst", bad);
        // Taken anew before each load, after the bad file is written. As refused loads change
        // nothing, every case meets the same three units from MakeTitle.
        const ModelSnapshot snapshot;
        EXPECT_EQ(LoadProject(Name("bad.lst").c_str()), 0);
        snapshot.ExpectUnchanged();
    }
    EXPECT_EQ(g_unitTable[0], existing);
    EXPECT_EQ(LoadProject(Name("missing.lst").c_str()), 0);
}

TEST_F(TitleFilesTest, ScreenFilesThatDoNotFitAreRefused) {
    MakeTitle();
    ASSERT_TRUE(SaveScreenFile(Name("good.acg").c_str(), 0));
    const Bytes good = ReadBytes(m_dir / "good.acg");
    // The saved title screen has no extra block, so the unit count follows the header, the 4-byte
    // screen count and one screen record.
    const size_t count = 516 + kScreen;
    using Mutation = std::function<void(Bytes&)>;
    // Screen 0 holds two units, so a count of 3 asks for one that is not there. A file that is too
    // long is refused like one that is too short. For the negative wipe-in, -kDay - 1 wraps as an
    // unsigned value to the bit pattern of -2,160,001.
    const std::pair<const char*, Mutation> cases[] = {
        {"magic", [](Bytes& b) { PutU32(b, 64, 0x04428C49); }},
        {"signature", [](Bytes& b) { b[40] = 'x'; }},
        {"skip beyond the file", [](Bytes& b) { PutU32(b, 84, 0xFFFFFFF0u); }},
        {"units beyond the file", [=](Bytes& b) { PutU32(b, count, 3); }},
        {"cut short", [](Bytes& b) { b.pop_back(); }},
        {"bytes after the last record", [](Bytes& b) { b.resize(b.size() + 4); }},
        {"block size past the records", [](Bytes& b) { PutU32(b, 80, 16); }},
        {"wipe-out longer than a day", [](Bytes& b) { PutU32(b, 516 + 12, kDay + 1); }},
        {"negative wipe-in beyond a day", [](Bytes& b) { PutU32(b, 516 + 36, uint32_t(-kDay - 1)); }},
    };
    for (const auto& [name, mutate] : cases) {
        SCOPED_TRACE(name);
        Bytes bad = good;
        mutate(bad);
        WriteBytes(m_dir / "bad.acg", bad);
        const ModelSnapshot snapshot;
        EXPECT_FALSE(LoadScreenFile(Name("bad.acg").c_str(), 1));
        snapshot.ExpectUnchanged();
        // The status tells a foreign file from a broken one: a wrong magic or signature means no
        // title file at all, while the other cases pass for title files whose contents do not fit.
        EXPECT_EQ(LoadScreenFileStatus(Name("bad.acg").c_str(), 1),
                  std::string(name) == "magic" || std::string(name) == "signature" ? SFS_NOT_TITLE : SFS_DAMAGED);
    }
    EXPECT_EQ(LoadScreenFileStatus(Name("missing.acg").c_str(), 1), SFS_CANNOT_OPEN);
    const ModelSnapshot snapshot;
    // The file is good here, so the refusal comes from the slot alone: 300 is just past the last
    // one and -1 just before the first.
    EXPECT_FALSE(LoadScreenFile(Name("good.acg").c_str(), 300));
    EXPECT_FALSE(LoadScreenFile(Name("good.acg").c_str(), -1));
    snapshot.ExpectUnchanged();
}

// A file long enough to hold more units than the table takes (its units are zeros, which
// would read as boxes) is refused for its count alone. The file is sparse: it costs no disk.
TEST_F(TitleFilesTest, MoreUnitsThanTheTableTakesAreRefused) {
    MakeTitle();
    ASSERT_TRUE(SaveProject(Name("good.lst").c_str()));
    Bytes b = ReadBytes(m_dir / "good.lst");
    const size_t count = kProjectBody + 4 + 3 * kScreen;
    // Cuts the file right behind the unit count, so that the records can be supplied as a hole in
    // the file.
    b.resize(count + 4);
    PutU32(b, count, uint32_t(kUnitSlots));
    {
        std::ofstream out(m_dir / "many.lst", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        // Seeks to what will be the last byte and writes it. The file is then exactly as long as
        // the claimed records need, which rules out the length as the reason for the refusal. The
        // stream closes at the end of the block, before the load.
        out.seekp(std::streamoff(b.size() + kUnitSlots * kUnit - 1));
        out.put('\0');
    }
    const ModelSnapshot snapshot;
    EXPECT_EQ(LoadProject(Name("many.lst").c_str()), 0);
    snapshot.ExpectUnchanged();
}

TEST_F(TitleFilesTest, AFullUnitTableRefusesTheNextScreenFile) {
    MakeTitle();
    ASSERT_TRUE(SaveScreenFile(Name("s.acg").c_str(), 2));
    // Only the count is raised; no units are made for the slots it passes over. The file for
    // screen 2 holds a single unit, so the first load just fits and the second must fail without
    // changing the count.
    g_unitCount = kMaxUnits - 1;  // room for exactly one more
    EXPECT_TRUE(LoadScreenFile(Name("s.acg").c_str(), 7));
    EXPECT_EQ(g_unitCount, kMaxUnits);
    // The last unit that fits must not spill into the slot kept for the group unit.
    EXPECT_EQ(g_unitTable[kGroupUnitSlot], nullptr);
    EXPECT_FALSE(LoadScreenFile(Name("s.acg").c_str(), 8));
    EXPECT_EQ(g_unitCount, kMaxUnits);
}

TEST_F(TitleFilesTest, SavingReportsFailure) {
    MakeTitle();
    EXPECT_FALSE(SaveProject(Name("no/such/dir/a.lst").c_str()));
    EXPECT_FALSE(SaveScreenFile(Name("no/such/dir/a.acg").c_str(), 0));
    EXPECT_FALSE(SaveScreenFile(Name("a.acg").c_str(), 300));
    // A folder already has the name the save wants to use. The save must fail and leave the folder
    // in place, not replace it with a file.
    fs::create_directory(m_dir / "folder.lst");
    EXPECT_FALSE(SaveProject(Name("folder.lst").c_str()));
    EXPECT_TRUE(fs::is_directory(m_dir / "folder.lst"));
}

// The temporary file of a save lies in the file's folder, also when the folder's name ends
// in a character whose second byte is a backslash.
TEST_F(TitleFilesTest, SavesIntoFoldersOfDoubleByteNames) {
    MakeTitle();
    // The cast gives a plain char string whether the compiler types a u8 literal as char or as
    // char8_t.
    const fs::path folder = m_dir / reinterpret_cast<const char*>(u8"昞");
    fs::create_directory(folder);
    // Checks the premise: if the converted name did not end in a backslash byte, the test would
    // pass without trying the case it is about.
    ASSERT_EQ(Name(reinterpret_cast<const char*>(u8"昞")).back(), '\\');  // the trail byte
    const std::string name = WindowsNameForPath((folder / "a.lst").string());
    ASSERT_TRUE(SaveProject(name.c_str()));
    // One entry means the finished file and nothing else, so the temporary file is gone from the
    // folder as well.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    cgtest::ResetTitleModel();
    EXPECT_EQ(LoadProject(name.c_str()), 1);
}

// A save that a unit stops part-way leaves the file that was there, and no other file.
TEST_F(TitleFilesTest, AFailedSaveKeepsThePreviousFile) {
    MakeTitle();
    ASSERT_TRUE(SaveProject(Name("a.lst").c_str()));
    ASSERT_TRUE(SaveScreenFile(Name("a.acg").c_str(), 0));
    const Bytes project = ReadBytes(m_dir / "a.lst"), screen = ReadBytes(m_dir / "a.acg");
    // a drawing of more points than a file carries is refused by the unit writer
    std::vector<POINT> points(kPointBufferSize + 1, POINT{10, 10});
    Add(new CTitleUnit(nullptr, points.data(), int(points.size()), 1), 0);
    EXPECT_FALSE(SaveProject(Name("a.lst").c_str()));
    EXPECT_FALSE(SaveScreenFile(Name("a.acg").c_str(), 0));
    EXPECT_EQ(ReadBytes(m_dir / "a.lst"), project);
    EXPECT_EQ(ReadBytes(m_dir / "a.acg"), screen);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(m_dir)) files.push_back(entry.path().filename());
    // A directory iterator promises no order, so the names are sorted before they are compared
    // with the expected list.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"a.acg", "a.lst"}));
}

// Units whose values lie beyond any title are refused, each value at the bound still loads.
TEST_F(TitleFilesTest, UnitValuesBeyondAnyTitleAreRefused) {
    g_screenCount = 1;
    Add(new CTitleUnit(nullptr, &g_fontTemplate, 10, 10, 200, 60), 0);  // text
    Add(new CTitleUnit(nullptr, 100, 100, 30, 1), 0);                    // circle
    ASSERT_TRUE(SaveProject(Name("good.lst").c_str()));
    const Bytes good = ReadBytes(m_dir / "good.lst");
    // The text unit is added first and has no points behind its record, so the circle follows one
    // record later. Offsets in the table are relative to these two records.
    const size_t text = kProjectBody + 4 + kScreen + 4;
    const size_t circle = text + kUnit;
    // Where a limit is tested from both sides, the value at the bound loads and the next one
    // fails, as with text heights of 1024 and 1025. Some offsets appear for both units because the
    // meaning depends on the kind: 1 << 30 at 808 is refused as a circle's radius but ignored in a
    // text unit.
    const struct {
        const char* what;
        size_t at;
        int32_t value;
        bool loads;
    } cases[] = {
        {"effect length of a day", text + 3820, int32_t(kDay), true},
        {"effect length beyond a day", text + 3820, int32_t(kDay) + 1, false},
        {"start frame beyond a day", text + 3828, int32_t(kDay) + 1, false},
        {"negative start frame beyond a day", text + 3828, -int32_t(kDay) - 1, false},
        {"edge width 100", text + 3464, 100, true},
        {"edge width 2000", text + 3464, 2000, false},
        {"negative edge width", circle + 3464, -1, false},
        {"text 1024 high", text + 1916, 1024, true},
        {"text 1025 high", text + 1916, 1025, false},
        {"text 1025 wide", text + 1912, 1025, false},
        {"shape box 4096 wide", circle + 1912, 4096, true},
        {"shape box 4097 wide", circle + 1912, 4097, false},
        {"pen width 101 on a shape", circle + 1960, 101, false},
        {"pen width of a text unit is not its own", text + 1960, 1 << 30, true},
        {"blur 101", text + 3580, 101, false},
        {"shadow 1025", text + 3484, 1025, false},
        {"circle radius beyond any frame", circle + 808, 1 << 30, false},
        {"text radius is not its own", text + 808, 1 << 30, true},
        {"20 key frames", text + 3832, 20, true},
        {"negative key frames", text + 3832, -2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = good;
        PutU32(bytes, c.at, uint32_t(c.value));
        WriteBytes(m_dir / "case.lst", bytes);
        // Cases that load replace the model, so a refused case has to be compared with the state
        // right before it, not with the state at the start.
        const ModelSnapshot snapshot;
        ASSERT_EQ(LoadProject(Name("case.lst").c_str()), c.loads ? 1 : 0);
        if (!c.loads) snapshot.ExpectUnchanged();
    }
    // a key-frame count above 16 is limited to 16 and saved so
    PutU32(const_cast<Bytes&>(good), text + 3832, 20);
    WriteBytes(m_dir / "keys.lst", good);
    ASSERT_EQ(LoadProject(Name("keys.lst").c_str()), 1);
    EXPECT_EQ(g_unitTable[0]->m_keyFrameCount, 16);
    ASSERT_TRUE(SaveProject(Name("keys.lst").c_str()));
    EXPECT_EQ(U32At(ReadBytes(m_dir / "keys.lst"), text + 3832), 16u);
}

// Every kind the editor makes loads back from a saved file, also with leftovers in the fields
// its kind never reads (values that would be refused where the kind reads them).
TEST_F(TitleFilesTest, EveryKindLoadsBackWithLeftoversInFieldsItIgnores) {
    g_screenCount = 1;
    // Far beyond the bounds: the same number is refused as a circle radius when a kind does read
    // the field, so a check applied to the wrong kind makes the load fail.
    constexpr int32_t kLeftover = 1 << 30;
    std::vector<CTitleUnit*> units;
    // The constructor makes plain text units, so symbol and clock get their kind afterwards.
    // snprintf cuts content that is too long and always ends it with a zero.
    auto text = [&](int kind, const char* content) {
        CTitleUnit* u = new CTitleUnit(nullptr, &g_fontTemplate, 10, 10, 200, 60);
        u->m_kind = kind;
        std::snprintf(u->m_text, sizeof u->m_text, "%s", content);
        units.push_back(u);
    };
    units.push_back(new CTitleUnit(nullptr, RECT{5, 5, 50, 50}));
    text(UK_TEXT, "Zol");
    text(UK_SYMBOL, "\x13");
    text(UK_DIGITAL_CLOCK, "");
    const POINT points[] = {{10, 10}, {50, 80}, {90, 20}, {40, 40}, {60, 60}, {70, 10}, {20, 90}};
    for (int sub = 0; sub <= 4; ++sub) units.push_back(new CTitleUnit(nullptr, points, 7, sub));
    for (int sub = 0; sub <= 4; ++sub) units.push_back(new CTitleUnit(nullptr, 100, 100, 30, sub));
    // The box constructor gives 30 plus the last argument, so 0 to 8 make the kinds 30 to 38, and
    // 10 to 12 below make the ellipses 40 to 42.
    for (int sub = 0; sub <= 8; ++sub)
        units.push_back(new CTitleUnit(nullptr, 20, 30, 120, 90, sub));
    for (int sub = 10; sub <= 12; ++sub)
        units.push_back(new CTitleUnit(nullptr, 20, 30, 120, 90, sub));
    for (int sub = 0; sub <= 2; ++sub)
        units.push_back(new CTitleUnit(nullptr, 100, 100, 40, 5, 0.5, sub));
    for (int sub = 0; sub <= 2; ++sub)
        units.push_back(new CTitleUnit(nullptr, 100, 100, 40, 5, 50, 0.5, sub));
    for (int sub = 0; sub <= 2; ++sub)
        units.push_back(new CTitleUnit(nullptr, 100, 100, 140, 100, 100, 140, sub));
    // The tens digit of the kind is the shape's family, for instance 5 for polygons and 6 for
    // stars. It decides which fields the unit reads; the rest are filled with the leftover value.
    // A freehand drawing ignores all 100 points of its record, as its own lie in separate arrays.
    for (CTitleUnit* u : units) {
        const int kind = u->m_kind, family = kind / 10;
        const bool textKind = kind == UK_TEXT || kind == UK_DIGITAL_CLOCK;
        if (textKind) u->m_penWidth = kLeftover;
        else u->m_charSpacing = kLeftover;
        if (family != 2 && family != 5 && family != 6 && family != 7) u->m_radius = kLeftover;
        // Polygons and stars need the vertex count and the start angle; the inner radius below
        // belongs to stars alone.
        if (family != 5 && family != 6) u->m_vertexCount = u->m_startAngle = kLeftover;
        if (family != 6) u->m_innerRadius = kLeftover;
        // the record's own points past those the kind uses, and a style's handwriting count
        for (int i = std::max(0, IsFreehandKind(kind) ? 0 : u->m_pointCount); i < 100; ++i)
            u->m_pointX[i] = u->m_pointY[i] = kLeftover;
        // No handwriting arrays were made for these units, so the count must not lead the writer
        // or the reader to points behind the record.
        u->m_handwritingPointCount = 7;
        Add(u, 0);
    }
    // Taken after Add has rendered the units, so a change made by rendering is part of the
    // expected bytes.
    std::vector<UnitRecord> before;
    for (int i = 0; i < g_unitCount; ++i) before.push_back(RecordOf(g_unitTable[i]));
    ASSERT_TRUE(SaveProject(Name("kinds.lst").c_str()));
    ASSERT_TRUE(SaveScreenFile(Name("kinds.acg").c_str(), 0));

    cgtest::ResetTitleModel();
    ASSERT_EQ(LoadProject(Name("kinds.lst").c_str()), 1);
    ASSERT_EQ(g_unitCount, int(before.size()));
    for (int i = 0; i < g_unitCount; ++i) {
        SCOPED_TRACE(before[i].kind);
        UnitRecord after = RecordOf(g_unitTable[i]);
        if (after.kind == UK_DIGITAL_CLOCK)  // shows the time it was rendered at
            std::memcpy(after.text, before[i].text, sizeof after.text);
        EXPECT_EQ(std::memcmp(&after, &before[i], kUnit), 0);
    }
    // The screen file brings the same units once more and adds them to those of the project, hence
    // twice the number.
    EXPECT_TRUE(LoadScreenFile(Name("kinds.acg").c_str(), 1));
    EXPECT_EQ(g_unitCount, 2 * int(before.size()));
}

// A style brings its handwriting point count but not the points: the unit's own arrays follow
// the count, and saving writes what they hold.
TEST_F(TitleFilesTest, AStyleWithAnotherHandwritingCountSavesWhole) {
    g_screenCount = 1;
    CTitleUnit* hand = Add(new CTitleUnit(nullptr, 200, 200, 400, 300, 0), 0);
    hand->m_playMode = PM_HANDWRITING;
    hand->m_handwritingPointCount = 2;
    // Two values in each array, k and 10 + k, so the second value of the third array is 12 and can
    // be recognised after the count has changed.
    for (int k = 0; k < 3; ++k) hand->m_handPoints[k] = new int32_t[2]{k, 10 + k};
    CTitleUnit style(nullptr, RECT{0, 0, 10, 10});
    style.m_handwritingPointCount = 500;
    UnitRecord record = RecordOf(&style);
    // Applying the style raises the count from 2 to 500, and the arrays have to grow with it, or
    // saving would read past their ends. The old values stay in front and the new places hold
    // zeros, as the checks after loading show.
    hand->FromRecord(&record, URM_STYLE);
    EXPECT_EQ(hand->m_handwritingPointCount, 500);
    ASSERT_TRUE(SaveProject(Name("hand.lst").c_str()));
    cgtest::ResetTitleModel();
    ASSERT_EQ(LoadProject(Name("hand.lst").c_str()), 1);
    ASSERT_EQ(g_unitTable[0]->m_handwritingPointCount, 500);
    EXPECT_EQ(g_unitTable[0]->m_handPoints[2][1], 12);
    EXPECT_EQ(g_unitTable[0]->m_handPoints[2][499], 0);
}

TEST_F(TitleFilesTest, AProjectBeyondTheScreenTableIsNotWritten) {
    g_screenCount = 1;
    // kMaxScreens is the first number past the screen table. The unit's own screen must stop the
    // save although the screen count is only 1, and no file may appear.
    Add(new CTitleUnit(nullptr, 100, 100, 30, 1), kMaxScreens);
    EXPECT_FALSE(SaveProject(Name("big.lst").c_str()));
    EXPECT_FALSE(fs::exists(m_dir / "big.lst"));
}

}  // namespace

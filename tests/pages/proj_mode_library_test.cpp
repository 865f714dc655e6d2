// The project-mode library: its layout byte by byte, overwrite and delete, what a mode brings
// back, and what a damaged library or a failed write leaves.
#include <fcntl.h>
#include <unistd.h>

#include "pages/proj_mode_library.h"
#include "pages_fixture.h"
#include "platform/win/kernel.h"

namespace pages_test {
namespace {

// Checks the library functions without the dialog, by comparing the file's raw bytes with the
// in-memory index. SetUp creates an empty library and reads it into index; Add and the delete
// calls then change file and index together, so a test that alters the file by hand must read it
// again before it relies on index. path is the name given to the library functions, while file
// opens the same data through the standard streams. In the sums, 81,988 is where the blocks start,
// 4,852 the fixed part of a block and 5,728 one unit record.
class ProjModeLibraryTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        file = Lib("msproj.lib");
        path = ProjModeLibraryPath();
        // Creating comes first, because reading a library that does not exist gives
        // PMS_CANNOT_OPEN and not an empty index.
        ASSERT_TRUE(CreateProjModeLibrary(path.c_str()));
        ASSERT_EQ(ReadProjModeIndex(path.c_str(), index), PMS_READ);
    }
    // Stores the units of the current screen. A replace of 0 or more is the index position to
    // overwrite, and -1 adds a new entry.
    bool Add(const char* name, int replace = -1) {
        return AddProjMode(path.c_str(), index, name, g_currentScreen, ProjModeUnits(g_currentScreen), replace);
    }
    // Copies entry i out of the raw bytes, so it shows what is on disk and not what index
    // believes. i is not checked against the size of bytes.
    ProjModeEntry FileEntry(const std::vector<uint8_t>& bytes, int i) {
        ProjModeEntry e{};
        std::memcpy(&e, bytes.data() + 68 + 80 * i, sizeof e);
        return e;
    }

    std::string path;
    std::string file;  // the same file by its Linux name
    ProjModeIndex index;
};

TEST_F(ProjModeLibraryTest, ANewLibraryIsItsHeaderAndAnEmptyIndex) {
    const std::vector<uint8_t> bytes = Bytes(Lib("msproj.lib"));
    ASSERT_EQ(bytes.size(), 81988u);
    EXPECT_EQ(Text(bytes, 0), "Podak Kmx ProjMode Lib");
    for (size_t i = 22; i < 64; ++i) EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(I32(bytes, 64), 0);
    // Covers the count and all 1,024 slots. ASSERT stops at the first wrong byte, where EXPECT
    // could print tens of thousands of failures.
    for (size_t i = 64; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(index.count, 0);
}

TEST_F(ProjModeLibraryTest, AModeIsItsEntryScreenAndUnitsAppended) {
    g_screenTable[0].kind = SK_ROLL;
    g_screenTable[0].holdLength = 77;
    AddText(0, "one");
    // A unit of another screen placed between the two of screen 0, which must be skipped without
    // disturbing their order.
    AddText(1, "elsewhere");
    AddText(0, "two");
    ASSERT_TRUE(Add("晚间新闻"));
    const std::vector<uint8_t> bytes = Bytes(file);
    // 2 x 5,728 + 4,852 = 16,308 bytes, which brings the file to 98,296.
    const int64_t size = 2 * 5728 + 4852;
    ASSERT_EQ(int64_t(bytes.size()), 81988 + size);
    EXPECT_EQ(I32(bytes, 64), 1);
    const ProjModeEntry e = FileEntry(bytes, 0);
    EXPECT_STREQ(e.name, "晚间新闻");
    EXPECT_EQ(e.kind, SK_ROLL);
    EXPECT_EQ(e.unitCount, 2);
    EXPECT_EQ(e.dataOffset, 81988);
    EXPECT_EQ(e.dataSize, size);
    // the block: the entry's copy, the screen record, the records in table order
    EXPECT_EQ(std::memcmp(bytes.data() + 81988, &e, 80), 0);
    ScreenRecord screen;
    // The screen record follows the 80-byte entry copy, and the unit records start 4,852 bytes
    // into the block.
    std::memcpy(&screen, bytes.data() + 81988 + 80, sizeof screen);
    EXPECT_EQ(screen.holdLength, 77);
    // The text lies 824 bytes into a unit record; the second record is a further 5,728 bytes on.
    EXPECT_EQ(Text(bytes, 81988 + 4852 + 824), "one");
    EXPECT_EQ(Text(bytes, 81988 + 4852 + 5728 + 824), "two");
    EXPECT_EQ(index.count, 1);
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
}

TEST_F(ProjModeLibraryTest, OverwriteMovesTheModeToTheEndAndDeleteKeepsTheLength) {
    AddText(0, "a");
    ASSERT_TRUE(Add("first"));
    ASSERT_TRUE(Add("second"));
    AddText(0, "b");
    // Position 0 is "first". Taking it out moves "second" up to 0, and the new "first" goes in at
    // 1.
    ASSERT_TRUE(Add("first", 0));  // overwritten: deleted, then added last
    std::vector<uint8_t> bytes = Bytes(file);
    const size_t length = bytes.size();
    EXPECT_EQ(length, 81988u + 2 * (5728 + 4852) + (2 * 5728 + 4852));
    ASSERT_EQ(I32(bytes, 64), 2);
    EXPECT_STREQ(FileEntry(bytes, 0).name, "second");
    EXPECT_STREQ(FileEntry(bytes, 1).name, "first");
    EXPECT_EQ(FileEntry(bytes, 1).unitCount, 2);
    EXPECT_EQ(I32(bytes, 81988 + 64), SK_TITLE | 0x100);  // the old block's copy is marked
    // Slots 2 to 1,023 must be zero, so the move left no stale entry behind the used ones.
    for (size_t i = 68 + 2 * 80; i < 81988; ++i) ASSERT_EQ(bytes[i], 0) << i;

    // Noted before the delete, which moves "first" into slot 0 and drops this offset from the
    // index. It is 81,988 + 10,580 = 92,568.
    const int32_t secondBlock = FileEntry(bytes, 0).dataOffset;
    ASSERT_TRUE(DeleteProjMode(path.c_str(), index, 0));
    const std::vector<uint8_t> after = Bytes(file);
    EXPECT_EQ(after.size(), length);
    EXPECT_EQ(I32(after, 64), 1);
    EXPECT_STREQ(FileEntry(after, 0).name, "first");
    // Slot 1, bytes 148 to 227, is cleared once its entry has moved up to slot 0.
    for (size_t i = 68 + 80; i < 68 + 160; ++i) EXPECT_EQ(after[i], 0) << i;
    EXPECT_EQ(I32(after, size_t(secondBlock) + 64), SK_TITLE | 0x100);
    // only the index and the deleted block's first 80 bytes changed
    for (size_t i = 81988; i < length; ++i) {
        // The marked copy of the entry is the one part of the data area that a delete may touch.
        const bool inCopy = i >= size_t(secondBlock) && i < size_t(secondBlock) + 80;
        ASSERT_TRUE(inCopy || after[i] == bytes[i]) << i;
    }
    EXPECT_EQ(index.count, 1);
}

TEST_F(ProjModeLibraryTest, WithTheGroupSelectedOnlyItsMembersOfTheScreenAreStored) {
    AddText(0, "in")->m_grouped = 1;
    AddText(0, "out");
    AddText(1, "other screen")->m_grouped = 1;
    AddText(0, "in too")->m_grouped = 1;
    // With the group slot selected, a unit needs both the group flag and the right screen: unit 1
    // lacks the flag and unit 2 is on screen 1, which leaves 0 and 3.
    g_selectedUnit = kGroupUnitSlot;
    EXPECT_EQ(ProjModeUnits(0), (std::vector<int>{0, 3}));
    // With a single unit selected the group flag no longer counts and all units of the screen are
    // taken, not just the selected one.
    g_selectedUnit = 1;
    EXPECT_EQ(ProjModeUnits(0), (std::vector<int>{0, 1, 3}));
}

TEST_F(ProjModeLibraryTest, ApplyingAddsTheUnitsAndTheSettingsButKeepsKindAndId) {
    g_screenTable[0].holdLength = 90;
    g_screenTable[0].kind = SK_CRAWL;
    AddText(0, "x");
    AddText(0, "y");
    AddText(0, "z");
    ASSERT_TRUE(Add("three"));
    // The target screen gets its own kind and id after the mode was stored, so a value carried
    // over from screen 0 would show.
    g_currentScreen = 1;
    g_screenCount = 2;
    g_screenTable[1].kind = SK_TITLE;
    g_screenTable[1].screenId = 4242;
    AddText(1, "kept");
    ASSERT_EQ(ApplyProjMode(0, nullptr), 1);
    // Three units on screen 0, one on screen 1 and three added. The new ones go behind "kept", at
    // 4 to 6, and belong to the current screen.
    ASSERT_EQ(g_unitCount, 7);
    EXPECT_STREQ(g_unitTable[3]->m_text, "kept");
    for (int i = 4; i < 7; ++i) EXPECT_EQ(g_unitTable[i]->m_screen, 1);
    EXPECT_STREQ(g_unitTable[6]->m_text, "z");
    EXPECT_GT(g_unitTable[4]->m_pieceCount, 0);  // rendered
    EXPECT_EQ(g_screenTable[1].holdLength, 90);
    // The stored mode has SK_CRAWL, so SK_TITLE here proves that the kind was not taken from it.
    EXPECT_EQ(g_screenTable[1].kind, SK_TITLE);
    EXPECT_EQ(g_screenTable[1].screenId, 4242);
}

TEST_F(ProjModeLibraryTest, ADrawingComesBackWithItsPointsAndWithoutThemOnlyEmpty) {
    AddText(0, "t");
    AddDrawing(0, {{10, 20}, {200, 40}, {150, 300}});
    ASSERT_TRUE(Add("drawing"));
    const std::vector<uint8_t> bytes = Bytes(file);
    // the points follow the records, x values then y values, counted in the size
    const size_t points = 81988 + 4852 + 2 * 5728;
    // Three points of two 4-byte values are 24 bytes, placed after both unit records at 98,296.
    ASSERT_EQ(bytes.size(), points + 24);
    EXPECT_EQ(FileEntry(bytes, 0).dataSize, 2 * 5728 + 4852 + 24);
    EXPECT_EQ(I32(bytes, points), 10);
    // The x values 10, 200, 150 fill the first 12 bytes and the y values 20, 40, 300 the next 12,
    // so the third x is at +8 and the third y at +20.
    EXPECT_EQ(I32(bytes, points + 8), 150);
    EXPECT_EQ(I32(bytes, points + 12), 20);
    EXPECT_EQ(I32(bytes, points + 20), 300);

    // The shared buffers are overwritten so that correct points after applying can only have come
    // from the file.
    std::fill(std::begin(g_pointBufferX), std::end(g_pointBufferX), 9999);  // stale buffers
    std::fill(std::begin(g_pointBufferY), std::end(g_pointBufferY), 9999);
    ASSERT_EQ(ApplyProjMode(0, nullptr), 1);
    // Slots 0 and 1 hold the original units; applying put the text in 2 and the drawing in 3.
    const CTitleUnit* back = g_unitTable[3];
    ASSERT_EQ(back->m_kind, 10);
    ASSERT_EQ(back->m_pointCount, 3);
    EXPECT_EQ(back->m_freehandX[1], 200);
    EXPECT_EQ(back->m_freehandY[2], 300);

    // a block of exactly n x 5,728 + 4,852 bytes (as the library was written before) holds none
    PutI32(file, 68 + 76, 2 * 5728 + 4852);
    ASSERT_EQ(ApplyProjMode(0, nullptr), 1);
    EXPECT_EQ(g_unitTable[5]->m_kind, 10);
    EXPECT_EQ(g_unitTable[5]->m_pointCount, 0);
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
}

TEST_F(ProjModeLibraryTest, AModeThatDoesNotFitTheUnitTableIsRefused) {
    // a mode of 20,000 units, its block sparse
    ProjModeEntry e{};
    std::strcpy(e.name, "huge");
    e.unitCount = 20000;
    e.dataOffset = 81988;
    e.dataSize = int32_t(ProjModeBaseSize(20000));
    PutI32(file, 64, 1);
    {
        // Opened for both reading and writing, because writing alone would empty the file. The
        // inner scope closes the stream before the file is resized.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(68);
        f.write(reinterpret_cast<const char*>(&e), sizeof e);
    }
    // truncate lengthens the file here. The added range reads as zeros, so the block reaches its
    // full size without being written out.
    ASSERT_EQ(::truncate(file.c_str(), off_t(81988) + e.dataSize), 0);
    ASSERT_EQ(ReadProjModeIndex(path.c_str(), index), PMS_READ);
    ASSERT_EQ(index.count, 1);

    for (int i = 0; i < 1000; ++i) AddText(0, "");
    // The whole screen record is kept for the comparison, since a refused mode must leave the
    // settings alone as well as the units.
    const ScreenRecord before = g_screenTable[0];
    EXPECT_EQ(ApplyProjMode(0, nullptr), 0);
    EXPECT_EQ(g_unitCount, 1000);
    EXPECT_EQ(std::memcmp(&before, &g_screenTable[0], sizeof before), 0);
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_NE(cgtest::MessageBoxes()[0].text.find("图元表放不下"), std::string::npos);
}

TEST_F(ProjModeLibraryTest, ADamagedLibraryGivesItsWholeEntriesAndSaysSo) {
    AddText(0, "a");
    for (const char* name : {"m0", "m1", "m2"}) ASSERT_TRUE(Add(name));
    const std::vector<uint8_t> good = Bytes(file);
    const int32_t block1 = FileEntry(good, 1).dataOffset;
    // Each case overwrites one 4-byte value at the given position and tells how many entries must
    // survive. Except for the header and the two counts, the damage is done to entry 1, so "m0"
    // and "m2" are left and move together.
    const struct {
        const char* what;
        size_t at;
        int32_t value;
        int count;
    } cases[] = {
        {"wrong header", 0, 0x646F5058, 0},
        {"count above 1,024", 64, 5000, 3},
        {"negative count", 64, -1, 0},
        {"block outside the file", 68 + 80 + 72, int32_t(good.size()), 2},
        {"block before the data", 68 + 80 + 72, 100, 2},
        {"size not n's", 68 + 80 + 76, 5728 + 4852 - 8, 2},
        {"size with half a point", 68 + 80 + 76, 5728 + 4852 + 4, 2},
        {"negative unit count", 68 + 80 + 68, -3, 2},
    };
    for (const auto& c : cases) {
        // Every case starts again from the good bytes, so it shows the effect of its own change
        // alone.
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(good.data()), std::streamsize(good.size()));
        PutI32(file, c.at, c.value);
        ProjModeIndex read;
        EXPECT_EQ(ReadProjModeIndex(path.c_str(), read), PMS_DAMAGED) << c.what;
        EXPECT_EQ(read.count, c.count) << c.what;
        if (c.count == 2) {
            EXPECT_STREQ(read.entries[0].name, "m0") << c.what;
            EXPECT_STREQ(read.entries[1].name, "m2") << c.what;
        }
    }
    // a file cut inside the block of entry 1 keeps entry 0
    ASSERT_EQ(::truncate(file.c_str(), off_t(block1) + 100), 0);
    ProjModeIndex cut;
    EXPECT_EQ(ReadProjModeIndex(path.c_str(), cut), PMS_DAMAGED);
    EXPECT_EQ(cut.count, 1);
    // a library that is not there
    ProjModeIndex none;
    EXPECT_EQ(ReadProjModeIndex(Lib("none.lib").c_str(), none), PMS_CANNOT_OPEN);
}

TEST_F(ProjModeLibraryTest, AFailedWriteLeavesTheFileAndTheIndex) {
    AddText(0, "a");
    ASSERT_TRUE(Add("kept"));
    const std::vector<uint8_t> before = Bytes(file);
    // a handle that does not share writing keeps every writer out
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // An overwrite is a delete followed by an add, so this would show a first half that was
    // carried out before the write failed.
    EXPECT_FALSE(Add("kept", 0));
    EXPECT_FALSE(DeleteProjMode(path.c_str(), index, 0));
    CloseHandle(held);
    EXPECT_EQ(Bytes(file), before);
    ASSERT_EQ(index.count, 1);
    EXPECT_STREQ(index.entries[0].name, "kept");
    // no temporary is left beside it
    int files = 0;
    // Counts what is in the library folder; the library itself must be the one file there.
    for (const auto& entry : fs::directory_iterator(folder / "libs")) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(ProjModeLibraryTest, AFullLibraryTakesNoMore) {
    // Only the index in memory is set to full while the file still says 0, so the refusal has to
    // come from the index passed in, and the file keeps its empty length.
    index.count = kProjModeSlots;
    EXPECT_FALSE(Add("one too many"));
    EXPECT_EQ(Bytes(file).size(), 81988u);
}

}  // namespace
}  // namespace pages_test

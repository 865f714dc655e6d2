// The colour-set library: the built-in table, the file written byte for byte and read back,
// and what a damaged file yields.
#include <functional>
#include <map>

#include "pages/colour_set_library.h"
#include "pages_fixture.h"
#include "platform/win/kernel.h"

namespace pages_test {
namespace {

// Checks the built-in colour sets, then writes library files and reads them back through the
// functions under test. Library lays out a file independently of the writer, the damage cases
// alter such a file in memory, Save puts it on disk and Read loads it into sets. The code under
// test is given path while the tests' own file access uses file, so both have to lead to the same
// file.
class ColourSetLibraryTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        path = ColourSetLibraryPath();
        file = Lib("zmvar8.lib");
    }
    static void Save(const std::string& at, const std::vector<uint8_t>& bytes) {
        std::ofstream(at, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // A file of k built-in records (set i % 168) under the count n.
    static std::vector<uint8_t> Library(uint32_t n, int k) {
        // The buffer starts as zeros, which leaves the bytes between the header text and the count
        // at 28 clear, as the reader demands. The count n and the number of records k are separate
        // so that a header can claim more than the file holds; beyond 168 records the sets repeat,
        // record 168 being set 0 again.
        std::vector<uint8_t> bytes(kColourSetRecordsAt + sizeof(VarColorSet) * size_t(k), 0);
        std::memcpy(bytes.data(), kColourSetHeaderText, std::strlen(kColourSetHeaderText));
        std::memcpy(bytes.data() + 28, &n, 4);
        for (int i = 0; i < k; ++i) {
            const VarColorSet s = BuiltInSet(i % kBuiltInSetCount);
            std::memcpy(bytes.data() + kColourSetRecordsAt + sizeof s * size_t(i), &s, sizeof s);
        }
        return bytes;
    }
    // The byte position of a field in the file. A record is 144 bytes: colours at 0, positions at
    // 64, the stop count at 128, the shape at 132 and parameter 2 at 140. Field(5, 128) is 32 +
    // 720 + 128 = 880.
    static size_t Field(int record, size_t offset) { return kColourSetRecordsAt + 144 * size_t(record) + offset; }
    int Read(int* status) {
        // The reader is not told the array's length, so it gets room for the library's maximum;
        // refilling it keeps sets of an earlier read out of the next comparison.
        sets.assign(kColourSetLibraryMax, VarColorSet{});
        return ReadColourSetLibrary(path.c_str(), sets.data(), status);
    }

    std::string path, file;
    std::vector<VarColorSet> sets;
};

TEST_F(ColourSetLibraryTest, TheBuiltInTableHasItsStylesCountsAndRows) {
    std::map<int, int> styles;
    int stops = 0;
    for (int i = 0; i < kBuiltInSetCount; ++i) {
        const VarColorSet s = BuiltInSet(i);
        ++styles[BuiltInStyle(i)];
        stops += s.count;
        // At least two stops are needed before the loop below, which divides by count - 1; the
        // assertion ends the test first.
        ASSERT_GE(s.count, 2) << i;
        ASSERT_LE(s.count, 15) << i;
        for (int j = 0; j < s.count; ++j) {
            // Stops are spread evenly over 0..1200 with the division truncated: stop 3 of 8 is
            // 3600 / 7 = 514, and the last stop is exactly 1200.
            EXPECT_EQ(s.positions[j], j * 1200 / (s.count - 1)) << i << " " << j;
            EXPECT_EQ(s.colours[j] >> 24, 0xFFu);
        }
        // The size is irrelevant to the shape and parameters, so 0 x 0 will do; the handle points
        // are checked further down.
        const ColourSetStyle st = StyleOf(BuiltInStyle(i), 0, 0);
        EXPECT_EQ(s.shape, st.shape);
        EXPECT_EQ(s.param1, st.param1);
        EXPECT_EQ(s.param2, st.param2);
    }
    EXPECT_EQ(stops, 784);
    // The seven counts add up to 168, so no set has a style outside 1..7.
    EXPECT_EQ(styles, (std::map<int, int>{{1, 83}, {2, 19}, {3, 21}, {4, 11}, {5, 9}, {6, 13}, {7, 12}}));

    // The loop above tests rules shared by the sets; these samples pin single rows, so a shifted
    // or swapped row with valid values would still be noticed.
    const VarColorSet one = BuiltInSet(1);
    EXPECT_EQ(BuiltInStyle(1), 5);
    EXPECT_EQ(one.shape, 2);
    EXPECT_EQ(one.param1, 50);
    ASSERT_EQ(one.count, 4);
    EXPECT_EQ(one.colours[1], 0xFFDA3682u);
    EXPECT_EQ(one.positions[1], 400);
    const VarColorSet seven = BuiltInSet(7);
    EXPECT_EQ(BuiltInStyle(7), 3);
    ASSERT_EQ(seven.count, 8);
    EXPECT_EQ(seven.colours[6], 0xFF204C20u);
    EXPECT_EQ(seven.colours[7], 0xFF30C28Fu);
    EXPECT_EQ(seven.positions[7], 1200);
    EXPECT_EQ(seven.positions[3], 514);
    const VarColorSet ten = BuiltInSet(10);
    EXPECT_EQ(ten.shape, 1);
    EXPECT_EQ(ten.param1, 0);
    EXPECT_EQ(ten.param2, 1);
    EXPECT_EQ(ten.colours[2], 0xFF31317Cu);
    const VarColorSet last = BuiltInSet(164);
    ASSERT_EQ(last.count, 9);
    EXPECT_EQ(last.colours[1], 0xFF2858A0u);
    EXPECT_EQ(last.positions[1], 150);
    EXPECT_EQ(BuiltInSet(3).colours[2], 0xFF7F4A27u);

    // the styles' handle points on a 60 x 36 square, and a style outside the table
    const struct {
        // On this square style 1 has its handle 10 in from the right at half height, and style 4
        // at 36 - 6 = 30 down. Style 9 is not in the table and yields style 3's shape and
        // parameters, but with the handle at the top centre.
        int style, shape, p1, p2, x, y;
    } cases[] = {{1, 1, 1, 0, 50, 18}, {2, 1, 0, 1, 30, 6},  {3, 1, 1, 1, 50, 6}, {4, 1, 1, -1, 50, 30},
                 {5, 2, 50, 50, 30, 18}, {6, 2, 0, 0, 0, 0}, {7, 3, 0, 1, 30, 6}, {9, 1, 1, 1, 30, 6}};
    for (const auto& c : cases) {
        const ColourSetStyle s = StyleOf(c.style, 60, 36);
        EXPECT_EQ((std::vector<int>{s.shape, s.param1, s.param2, s.handleX, s.handleY}),
                  (std::vector<int>{c.shape, c.p1, c.p2, c.x, c.y}))
            << c.style;
    }
}

TEST_F(ColourSetLibraryTest, TheFileIsWrittenByteForByteAndReadBack) {
    ASSERT_TRUE(WriteColourSetLibrary(path.c_str()));
    const std::vector<uint8_t> bytes = Bytes(file);
    // 32 bytes of header and 168 records of 144 bytes: 32 + 24192 = 24224.
    ASSERT_EQ(bytes.size(), 24224u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), 22), "Podak Kmx VarColor Lib");
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 22, bytes.begin() + 28), std::vector<uint8_t>(6, 0));
    EXPECT_EQ(I32(bytes, 28), 168);
    EXPECT_EQ(bytes, Library(168, 168));
    // Library copies records from memory just as they are, so these reads at fixed offsets are
    // what ties the fields to their places in the file.
    EXPECT_EQ(I32(bytes, int(Field(164, 128))), 9);  // count of set 164
    EXPECT_EQ(I32(bytes, int(Field(1, 132))), 2);    // shape of set 1
    EXPECT_EQ(I32(bytes, int(Field(10, 140))), 1);   // parameter 2 of set 10

    // -1 is none of the expected results, so a status the reader failed to set would show.
    int status = -1;
    ASSERT_EQ(Read(&status), 168);
    EXPECT_EQ(status, COLOUR_SETS_OK);
    for (int i = 0; i < 168; ++i) {
        const VarColorSet expected = BuiltInSet(i);
        EXPECT_EQ(std::memcmp(&sets[size_t(i)], &expected, sizeof expected), 0) << i;
    }
}

TEST_F(ColourSetLibraryTest, ADamagedFileKeepsTheWholeValidSetsBeforeTheDamage) {
    // Reading stops at the first record that breaks a rule, so the number of sets kept equals that
    // record's index: a bad stop count in record 5 leaves 5. The cut at Field(100, 70) leaves 100
    // whole records. A count of 300 is cut to 256 and reported, while exactly 256 is accepted.
    // Position slot 15 is not in use, since built-in sets have at most 15 stops, so garbage there
    // does no harm.
    const struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        int sets;
        int status;
    } cases[] = {
        {"whole", [](std::vector<uint8_t>&) {}, 168, COLOUR_SETS_OK},
        {"count 300 over 300 records", [](std::vector<uint8_t>& b) { b = Library(300, 300); }, 256, COLOUR_SETS_DAMAGED},
        {"count 256 over 256 records", [](std::vector<uint8_t>& b) { b = Library(256, 256); }, 256, COLOUR_SETS_OK},
        {"count beyond the file", [](std::vector<uint8_t>& b) { b = Library(170, 168); }, 168, COLOUR_SETS_DAMAGED},
        {"count 0xFFFFFFFF", [](std::vector<uint8_t>& b) { b = Library(0xFFFFFFFFu, 168); }, 168, COLOUR_SETS_DAMAGED},
        {"record cut short", [](std::vector<uint8_t>& b) { b.resize(Field(100, 70)); }, 100, COLOUR_SETS_DAMAGED},
        {"header text", [](std::vector<uint8_t>& b) { b[3] = 'X'; }, 0, COLOUR_SETS_DAMAGED},
        {"header padding", [](std::vector<uint8_t>& b) { b[25] = 1; }, 0, COLOUR_SETS_DAMAGED},
        {"shorter than the header", [](std::vector<uint8_t>& b) { b.resize(30); }, 0, COLOUR_SETS_DAMAGED},
        {"stop count 0", [](std::vector<uint8_t>& b) { b[Field(5, 128)] = 0; }, 5, COLOUR_SETS_DAMAGED},
        {"stop count 17", [](std::vector<uint8_t>& b) { b[Field(6, 128)] = 17; }, 6, COLOUR_SETS_DAMAGED},
        {"shape 0", [](std::vector<uint8_t>& b) { b[Field(7, 132)] = 0; }, 7, COLOUR_SETS_DAMAGED},
        {"shape 4", [](std::vector<uint8_t>& b) { b[Field(8, 132)] = 4; }, 8, COLOUR_SETS_DAMAGED},
        {"position -1", [](std::vector<uint8_t>& b) { std::memset(&b[Field(9, 64)], 0xFF, 4); }, 9, COLOUR_SETS_DAMAGED},
        {"position 1201", [](std::vector<uint8_t>& b) { int32_t v = 1201; std::memcpy(&b[Field(2, 68)], &v, 4); }, 2,
         COLOUR_SETS_DAMAGED},
        {"unused slot", [](std::vector<uint8_t>& b) { std::memset(&b[Field(2, 64 + 4 * 15)], 0xFF, 4); }, 168,
         COLOUR_SETS_OK},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = Library(168, 168);
        c.damage(bytes);
        Save(file, bytes);
        int status = -1;
        EXPECT_EQ(Read(&status), c.sets) << c.what;
        EXPECT_EQ(status, c.status) << c.what;
        // With no sets kept there is no last one, and the index would be -1.
        if (c.sets > 0) {
            // The last set kept must be intact. For 256 sets it is record 255, which Library
            // filled with set 255 % 168 = 87.
            const VarColorSet last = BuiltInSet((c.sets - 1) % kBuiltInSetCount);
            EXPECT_EQ(std::memcmp(&sets[size_t(c.sets - 1)], &last, sizeof last), 0) << c.what;
        }
    }
    // An absent file is reported differently from a damaged one, though both can yield 0 sets.
    std::filesystem::remove(file);
    int status = -1;
    EXPECT_EQ(Read(&status), 0);
    EXPECT_EQ(status, COLOUR_SETS_MISSING);
    EXPECT_NE(ColourSetDamageText(path.c_str()).find(path), std::string::npos);
}

TEST_F(ColourSetLibraryTest, AFailedWriteLeavesTheOldFile) {
    // Three records make 464 bytes, far from the 24224 of a full library, so old and new contents
    // cannot be mistaken for each other.
    const std::vector<uint8_t> old = Library(3, 3);
    Save(file, old);
    // The open handle shares reading but neither writing nor deletion, so Windows refuses to
    // overwrite or replace the file while it is held.
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(WriteColourSetLibrary(path.c_str()));
    CloseHandle(held);
    EXPECT_EQ(Bytes(file), old);
    // The same call succeeds once the handle is closed, so the failure above came from the held
    // file.
    EXPECT_TRUE(WriteColourSetLibrary(path.c_str()));
    EXPECT_EQ(Bytes(file).size(), 24224u);
}

}  // namespace
}  // namespace pages_test

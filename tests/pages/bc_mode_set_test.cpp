// The wipe-mode picker over its folders: the cache file, the mode ids, the sheet's geometry and
// what an operator sees and drags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "common/window_pixels.h"
#include "pages/bc_mode_cache.h"
#include "pages/bc_mode_set.h"
#include "platform/win/kernel.h"
#include "resources/wipe_modes_ids.h"
#include "texture_fixture.h"

namespace pages_test {
namespace {

// The bare sheet's colour. It is compared exactly, since the sheet does not pass through the 5-bit
// thumbnails.
constexpr uint32_t kGrey = 0xD7D7D7;

// An 8-bit BMP of w x h pixels of palette index 0, that colour being rgb.
void WriteBmp8(const fs::path& file, int w, int h, uint32_t rgb) {
    // BMP rows are padded to a multiple of four bytes: a width of 8 stays 8 and 9 becomes 12.
    const int stride = (w + 3) & ~3;
    // The two headers take 14 + 40 = 54 bytes and the table 256 x 4 = 1024. Zeroed pixels select
    // index 0, so setting that one entry colours the whole picture.
    std::vector<uint8_t> bytes(54 + 1024, 0);
    auto put32 = [&bytes](size_t at, uint32_t v) {
        for (int b = 0; b < 4; ++b) bytes[at + b] = uint8_t(v >> (8 * b));
    };
    bytes[0] = 'B', bytes[1] = 'M';
    // Both numbers rely on the pixels not being appended yet. The vector's size, 1078, is still
    // the offset where they begin, and adding stride x h gives the file's length.
    put32(2, uint32_t(bytes.size() + size_t(stride * h)));
    put32(10, uint32_t(bytes.size()));
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    bytes[26] = 1;
    bytes[28] = 8;
    put32(46, 256);
    // Table entries are stored blue, green, red, so the low byte of rgb goes first.
    for (int b = 0; b < 3; ++b) bytes[54 + b] = uint8_t(rgb >> (8 * b));
    bytes.resize(bytes.size() + size_t(stride * h), 0);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Cutting a channel to five bits lowers it by up to 7, so a difference of 8 per channel is let
// through.
bool Near(uint32_t a, uint32_t b) {
    for (int s = 0; s < 24; s += 8)
        if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > 8) return false;
    return true;
}

// A 5-5-5 pixel as 0xRRGGBB.
uint32_t Rgb555(uint16_t p) {
    // Each 5-bit channel moves to the top of its byte and the low three bits stay 0. Full red,
    // 0x7C00, becomes 0xF80000.
    return uint32_t((p >> 10) & 31) << 19 | uint32_t((p >> 5) & 31) << 11 | uint32_t(p & 31) << 3;
}

// Pictures directly in the wipe folder are the common ones, and its three subfolders hold the own
// pictures of a category. The tests write files here before opening a page, as the page takes its
// list from disk.
class BcModeSetTest : public TexturePagesTest {
protected:
    void SetUp() override {
        TexturePagesTest::SetUp();
        common = program / "wipe";
        in = common / "inmode";
        out = common / "outmode";
        art = common / "artmode";
        for (const fs::path& p : {in, out, art}) fs::create_directories(p);
    }
    std::unique_ptr<CBcModeSet> Open(int category, int w = 240, int h = 300) {
        auto page = std::make_unique<CBcModeSet>(category);
        EXPECT_TRUE(page->Create(IDD_BC_MODE_SET, CWnd::FromHandle(frame->hwnd)));
        // The page is created first and then placed, as its host does. By the time it is placed
        // the cache has entries, so even a fresh folder shows in id order. Tests that check
        // columns or scrolling rely on the size given here.
        page->SetWindowPos(nullptr, 602, 90, w, h, SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOACTIVATE);
        cgtest::PumpPending();
        return page;
    }
    static std::vector<std::string> Names(const CBcModeSet& page) {
        std::vector<std::string> names;
        for (int i = 0; i < page.Count(); ++i) names.push_back(page.ItemName(i));
        return names;
    }
    static POINT Centre(const CBcModeSet& page, int i) {
        // The point 24, 24 lies inside the 39 x 51 pixels that count as a hit, so it serves for
        // clicks and for colours. CellOrigin follows the scroll position, so the centre must be
        // taken again after scrolling.
        const POINT o = page.CellOrigin(i);
        return POINT{o.x + 24, o.y + 24};
    }
    static uint32_t PixelAt(const CBcModeSet& page, POINT p) {
        // Pending messages are handled first so that the snapshot shows the page after its
        // repaint.
        cgtest::PumpPending();
        return widgettest::Snapshot(page.m_hWnd).At(p.x, p.y);
    }
    fs::path common, in, out, art;
};

TEST(BcModeNumber, ReadsTheLeadingNumberOnlyWithThreeCharactersBeforeThePoint) {
    // Fewer than three characters before the first point give 0, as for "07.bmp" and "42.x.bmp",
    // even though both start with digits. A name without a point, "003", is read as 3, and reading
    // stops at the first non-digit, so "12x.bmp" gives 12.
    const struct {
        const char* name;
        int id;
    } cases[] = {{"920wave.bmp", 920}, {"105.bmp", 105}, {"07.bmp", 0}, {"ab.bmp", 0},
                 {"abc.bmp", 0},       {"12x.bmp", 12},  {"003", 3},     {"42.x.bmp", 0}};
    for (const auto& c : cases) EXPECT_EQ(BcModeNumber(c.name), c.id) << c.name;
    // The category decides the id: 920 becomes 1020 among the in wipes, 905 becomes 5005 among the
    // out wipes, and the same 905 stays as it is among the art wipes.
    EXPECT_EQ(CBcModeSet::OwnModeId(CBcModeSet::kInWipes, 920), 1020);
    EXPECT_EQ(CBcModeSet::OwnModeId(CBcModeSet::kInWipes, 105), 105);
    EXPECT_EQ(CBcModeSet::OwnModeId(CBcModeSet::kOutWipes, 905), 5005);
    EXPECT_EQ(CBcModeSet::OwnModeId(CBcModeSet::kArtWipes, 905), 905);
}

TEST(BcModeGeometry, ScrollMaximumAndItsClamp) {
    // The sheet is count / columns + 1 rows of 58 pixels, and one scroll step is 4 pixels. For 30
    // items in 3 columns that is 11 x 58 = 638, less the view of 300 leaves 338, and 338 / 4 + 1 =
    // 85. An empty list still counts one row, so a 40-pixel view gives 18 / 4 + 1 = 5.
    const struct {
        int count, columns, view, maximum;
    } cases[] = {
        {30, 3, 300, ((30 / 3 + 1) * 58 - 300) / 4 + 1},
        {7, 3, 300, 0},   // ((2 + 1) x 58 - 300) / 4 + 1 < 0
        {0, 3, 40, ((0 + 1) * 58 - 40) / 4 + 1},
        {500, 3, 300, ((500 / 3 + 1) * 58 - 300) / 4 + 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CBcModeSet::ScrollMaximumFor(c.count, c.columns, c.view), c.maximum) << c.count;
}

TEST_F(BcModeSetTest, AFreshFolderListsInSearchOrderThenByIdFromItsCache) {
    WriteBmp(in / "100b.bmp", 8, 8, 0x2040C0);
    WriteBmp(in / "20ab.bmp", 8, 8, 0xC04020);
    WriteBmp(in / "999x.bmp", 8, 8, 0x102030);
    // the listing itself: search order while the cache is new
    const BcFolderListing fresh =
        ListBcModeFolder("C:\\prog\\wipe\\inmode", true, [](const std::string&, std::vector<uint16_t>* px) {
            // A flat thumbnail is enough, as this call is checked for names and order alone. The
            // listing does not save it: if it did, the page would reuse it and the colour checks
            // below would fail.
            px->assign(kBcThumbPixels, 0x1234);
            return true;
        });
    ASSERT_EQ(fresh.items.size(), 3u);
    // Search order compares names as text, so "100b" comes before "20ab". The page later shows
    // them the other way round, by number.
    EXPECT_EQ(fresh.items[0].name, "100b.bmp");
    EXPECT_EQ(fresh.items[1].name, "20ab.bmp");
    EXPECT_EQ(fresh.items[2].name, "999x.bmp");
    EXPECT_TRUE(fresh.changed);
    const std::vector<uint8_t> expected = FormatBcModeCache(fresh.entries);

    auto page = Open(CBcModeSet::kInWipes);
    const std::string cache = (in / "bcmode.pak").string();
    const std::vector<uint8_t> first = Bytes(cache);
    ASSERT_EQ(first.size(), kBcHeaderSize + 3 * kBcEntrySize);
    EXPECT_EQ(Text(first, 0), "Podak Kmx BCMode Lib");
    // The text is 20 characters long, padded with zeros up to the count at 28. The entries begin
    // at 32.
    for (size_t i = 20; i < 28; ++i) EXPECT_EQ(first[i], 0);
    EXPECT_EQ(I32(first, 28), 3);
    for (size_t e = 0; e < 3; ++e) {  // the heads as the listing made them, in search order
        // Just the heads can be compared, because the expected entries carry the callback's flat
        // pixels and the file holds real thumbnails.
        const size_t at = kBcHeaderSize + e * kBcEntrySize;
        EXPECT_TRUE(std::equal(first.begin() + long(at), first.begin() + long(at + kBcEntryHead),
                               expected.begin() + long(at)))
            << e;
    }
    // An entry starts with a 256-byte name, and the picture's file size follows it.
    EXPECT_EQ(uint32_t(I32(first, 32 + 256)), uint32_t(fs::file_size(in / "100b.bmp")));
    // the thumbnail holds the frame's edge and the picture inside it, rows bottom-up
    std::vector<BcModeCacheEntry> entries;
    ASSERT_EQ(ReadBcModeCache(cache.c_str(), &entries), BcCacheState::kGood);
    // Thumbnails are 52 pixels wide, so index 26 x 52 + 26 is the middle and index 0 a corner,
    // which belongs to the frame.
    EXPECT_TRUE(Near(Rgb555(entries[1].pixels[26 * 52 + 26]), 0xC04020));
    EXPECT_FALSE(Near(Rgb555(entries[1].pixels[0]), 0xC04020));
    // on the page, placed by its host, the cache holds entries: by id, 999 and above left out
    EXPECT_EQ(Names(*page), (std::vector<std::string>{"20ab.bmp", "100b.bmp"}));
    EXPECT_TRUE(Near(PixelAt(*page, Centre(*page, 0)), 0xC04020));
    EXPECT_TRUE(Near(PixelAt(*page, Centre(*page, 1)), 0x2040C0));
    // Two items fill cells 0 and 1 of the first row, so where cell 4 would be there is bare sheet.
    EXPECT_EQ(PixelAt(*page, Centre(*page, 4)), kGrey);

    // a second build lists by id (999 and above not at all) and writes nothing
    const auto written = fs::last_write_time(cache);
    page.reset();
    page = Open(CBcModeSet::kInWipes);
    EXPECT_EQ(Names(*page), (std::vector<std::string>{"20ab.bmp", "100b.bmp"}));
    EXPECT_EQ(Bytes(cache), first);
    // Equal bytes could also come from writing the same content again. The unchanged file time
    // rules that out.
    EXPECT_EQ(fs::last_write_time(cache), written);

    // an added picture shows, a deleted one does not; its entry stays in the file
    WriteBmp(in / "050c.bmp", 8, 8, 0x20C040);
    fs::remove(in / "20ab.bmp");
    page->RefreshThumbnails(false);
    EXPECT_EQ(Names(*page), (std::vector<std::string>{"050c.bmp", "100b.bmp"}));
    EXPECT_TRUE(Near(PixelAt(*page, Centre(*page, 0)), 0x20C040));
    const std::vector<uint8_t> after = Bytes(cache);
    // Three entries plus the new one make four. The new picture is added at the end, at index 3,
    // and the deleted one keeps index 1, so entries do not move when the folder changes.
    EXPECT_EQ(I32(after, 28), 4);
    EXPECT_EQ(Text(after, 32 + kBcEntrySize), "20ab.bmp");
    EXPECT_EQ(Text(after, 32 + 3 * kBcEntrySize), "050c.bmp");
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
}

TEST_F(BcModeSetTest, ATouchedCommonPictureIsMadeAgainAtItsIndex) {
    WriteBmp(common / "a.bmp", 8, 8, 0x2040C0);
    WriteBmp(common / "b.bmp", 8, 8, 0xC04020);
    auto page = Open(CBcModeSet::kCommon);
    ASSERT_EQ(page->Count(), 2);
    // Common items are named by their full path, while own ones carry the bare file name.
    EXPECT_EQ(page->ItemName(1), "C:\\prog\\wipe\\b.bmp");
    const std::string cache = (common / "bcmode.pak").string();
    WriteBmp(common / "b.bmp", 9, 9, 0x40C020);  // new size and time
    page->RefreshThumbnails(false);
    const std::vector<uint8_t> bytes = Bytes(cache);
    // A changed picture replaces its entry in place, so the count stays 2 and b.bmp stays at index
    // 1. Treating it as new would have added a third entry.
    EXPECT_EQ(I32(bytes, 28), 2);
    ASSERT_EQ(bytes.size(), kBcHeaderSize + 2 * kBcEntrySize);
    EXPECT_EQ(Text(bytes, 32 + kBcEntrySize), "b.bmp");
    EXPECT_EQ(uint32_t(I32(bytes, 32 + kBcEntrySize + 256)), uint32_t(fs::file_size(common / "b.bmp")));
    EXPECT_TRUE(Near(PixelAt(*page, Centre(*page, 1)), 0x40C020));
    // the rescan deletes the common cache and makes it again whole
    page->RefreshThumbnails(true);
    EXPECT_EQ(Bytes(cache).size(), bytes.size());
}

TEST_F(BcModeSetTest, CommonPicturesOfEightBitsShowGreen) {
    WriteBmp8(common / "g.bmp", 8, 8, 0xC86432);  // red 200, green 100, blue 50
    auto page = Open(CBcModeSet::kCommon);
    // The weights 30, 59 and 11 for red, green and blue give 12450 / 100 = 124, cut to a whole
    // number. It goes into the green channel alone, so the expected colour is 0x007C00.
    const uint32_t green = (59 * 100 + 11 * 50 + 30 * 200) / 100;
    EXPECT_TRUE(Near(PixelAt(*page, Centre(*page, 0)), green << 8));
    // the same picture in an own folder keeps its colours
    page.reset();
    WriteBmp8(art / "001g.bmp", 8, 8, 0xC86432);
    auto artPage = Open(CBcModeSet::kArtWipes);
    EXPECT_TRUE(Near(PixelAt(*artPage, Centre(*artPage, 0)), 0xC86432));
}

TEST_F(BcModeSetTest, ADamagedCacheIsReportedOnceAndItsWholeEntriesReused) {
    WriteBmp(in / "001a.bmp", 8, 8, 0x2040C0);
    WriteBmp(in / "002b.bmp", 8, 8, 0xC04020);
    // Opening the page once writes the cache, and closing it at once leaves a good copy to damage.
    Open(CBcModeSet::kInWipes).reset();
    const std::string cache = (in / "bcmode.pak").string();
    const std::vector<uint8_t> good = Bytes(cache);
    // Each case spoils a different check: the length, the count, the end of the second name, and
    // the leading text. The first three leave entry 0 whole, while the last spoils the header in
    // front of both.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 100)},
        {"count beyond the file", [&] {
             auto b = good;
             b[28] = 9;
             return b;
         }()},
        {"name without its NUL", [&] {
             auto b = good;
             std::fill(b.begin() + 32 + kBcEntrySize, b.begin() + 32 + kBcEntrySize + 256, 'x');
             return b;
         }()},
        {"wrong header", [&] {
             auto b = good;
             b[0] = 'X';
             return b;
         }()},
    };
    for (const auto& c : cases) {
        std::ofstream(cache, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()),
                                                     std::streamsize(c.bytes.size()));
        // Boxes from the previous case are dropped, so the count of one belongs to this opening.
        cgtest::ClearMessageBoxes();
        auto page = Open(CBcModeSet::kInWipes);
        ASSERT_EQ(cgtest::MessageBoxes().size(), 1u) << c.what;
        EXPECT_NE(cgtest::MessageBoxes()[0].text.find("bcmode.pak"), std::string::npos) << c.what;
        EXPECT_EQ(page->Count(), 2) << c.what;
        EXPECT_TRUE(Near(PixelAt(*page, Centre(*page, 1)), 0xC04020)) << c.what;
        // The mended file equals the undamaged one byte for byte, so entries that were made again
        // are back in their old places.
        EXPECT_EQ(Bytes(cache), good) << c.what;  // mended whole
    }
}

TEST_F(BcModeSetTest, APictureThatCannotBeReadGetsAnEmptyCellAndATipSayingSo) {
    WriteBmp(in / "001a.bmp", 8, 8, 0x2040C0);
    WriteBmp(in / "002short.bmp", 8, 8, 0xC04020, 4000);
    auto page = Open(CBcModeSet::kInWipes);
    ASSERT_EQ(page->Count(), 2);
    EXPECT_TRUE(page->ItemReadable(0));
    EXPECT_FALSE(page->ItemReadable(1));
    // The middle of the cell shows neither the picture's colour nor the bare sheet, so a frame was
    // drawn with nothing in it.
    EXPECT_FALSE(Near(PixelAt(*page, Centre(*page, 1)), 0xC04020));
    EXPECT_NE(PixelAt(*page, Centre(*page, 1)), kGrey);  // the frame is drawn
    // The unreadable picture gets no cache entry, although the page still counts it as an item.
    EXPECT_EQ(I32(Bytes((in / "bcmode.pak").string()), 28), 1);
    EXPECT_NE(page->TipText(1).find("002short.bmp"), std::string::npos);
    // The tip of a readable picture drops the number and the extension, so "001a.bmp" shows "a".
    // The unreadable one is named in full instead.
    EXPECT_EQ(page->TipText(0), "a");
}

TEST_F(BcModeSetTest, IdsOfOwnAndCommonItemsAndWhatTheyWriteIntoTheUnit) {
    WriteBmp(in / "105a.bmp", 8, 8, 0x2040C0);
    WriteBmp(in / "920b.bmp", 8, 8, 0x2040C0);
    WriteBmp(out / "905c.bmp", 8, 8, 0x2040C0);
    for (const char* n : {"c1.bmp", "c2.bmp", "c3.bmp"}) WriteBmp(common / n, 8, 8, 0x2040C0);
    auto inPage = Open(CBcModeSet::kInWipes);
    // Own items come first and the common ones follow: two from the in folder, then three, so
    // common item n sits at index 2 + n.
    ASSERT_EQ(inPage->Count(), 5);
    EXPECT_EQ(inPage->OwnCount(), 2);
    auto click = [](CBcModeSet& page, int i) {
        const POINT p = Centre(page, i);
        cgtest::Click(page.m_hWnd, p.x, p.y);
        cgtest::PumpPending();
    };
    click(*inPage, 1);
    // Index 1 is 920b.bmp, and an in wipe numbered 920 has the id 1020.
    EXPECT_EQ(inPage->GetSelectedModeId(), 1020);
    click(*inPage, 4);  // the third common item
    EXPECT_EQ(inPage->Selected(), 4);
    EXPECT_EQ(g_templateUnit->m_playMode, 2);
    EXPECT_STREQ(g_templateUnit->m_effectFile, "C:\\prog\\wipe\\c3.bmp");
    // Common items get their id from their place among the common ones: index 4 less 2 own items
    // is 2, giving 9000 + 2.
    EXPECT_EQ(inPage->GetSelectedModeId(), 9002);
    inPage.reset();

    auto outPage = Open(CBcModeSet::kOutWipes);
    click(*outPage, 0);
    EXPECT_EQ(outPage->GetSelectedModeId(), 5005);
    // There is one own out wipe, so index 2 is common item 1, c2.bmp, and its id is 6000 + 1. Out
    // wipes write their path to m_outEffectFile, where in wipes use m_effectFile.
    click(*outPage, 2);
    EXPECT_EQ(outPage->GetSelectedModeId(), 6001);
    EXPECT_STREQ(g_templateUnit->m_outEffectFile, "C:\\prog\\wipe\\c2.bmp");
}

TEST_F(BcModeSetTest, ACommonPathTooLongForTheUnitIsRefusedNotCut) {
    // The lengths add up to more than 127 characters: 8 for the program folder, 70 for this name,
    // 6 for the wipe folder with its separators and 64 for the file, 148 in total.
    const std::string deep(70, 'd');
    std::snprintf(g_programDir, sizeof g_programDir, "C:\\prog\\%s", deep.c_str());
    const fs::path folder = program / deep / "wipe";
    fs::create_directories(folder / "inmode");
    WriteBmp(folder / (std::string(60, 'n') + ".bmp"), 8, 8, 0x2040C0);
    auto page = Open(CBcModeSet::kInWipes);
    ASSERT_EQ(page->Count(), 1);
    EXPECT_GT(page->ItemName(0).size(), 127u);
    // Known values are put in first, so a refused click can be seen to leave both the path and the
    // play mode alone.
    std::snprintf(g_templateUnit->m_effectFile, sizeof g_templateUnit->m_effectFile, "kept");
    g_templateUnit->m_playMode = 7;
    const POINT p = Centre(*page, 0);
    cgtest::Click(page->m_hWnd, p.x, p.y);
    cgtest::PumpPending();
    EXPECT_STREQ(g_templateUnit->m_effectFile, "kept");
    EXPECT_EQ(g_templateUnit->m_playMode, 7);
    EXPECT_EQ(cgtest::MessageBoxes().size(), 1u);
    // and no drag starts for it
    frame->messages.clear();
    Drag(page->m_hWnd, p.x, p.y, 10, 10);
    EXPECT_EQ(frame->Count(WM_BEGIN_LIBRARY_DRAG, CBcModeSet::kDragWipeMode), 0);
}

TEST_F(BcModeSetTest, CellsHitRectanglesAndScrolling) {
    // Forty pictures make 14 rows. The last has a colour of its own, so it can be recognised once
    // the page is scrolled to the end.
    for (int i = 0; i < 40; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%03dw.bmp", i);
        WriteBmp(art / name, 8, 8, i == 39 ? 0xC04020 : 0x2040C0);
    }
    auto page = Open(CBcModeSet::kArtWipes, 240, 300);
    EXPECT_EQ(page->Columns(), 3);  // (240 - 40) / 56
    EXPECT_EQ(page->CellOrigin(4).x, 12 + 1 * 56);
    EXPECT_EQ(page->CellOrigin(4).y, 6 + 1 * 58);
    // Cells repeat every 56 x 58 pixels, but just 39 x 51 of them count as a hit. Offsets 38 and
    // 50 are the last inside, and the gap beyond belongs to no item.
    EXPECT_EQ(page->ItemAt(POINT{12 + 56 + 38, 6 + 58 + 50}), 4);
    EXPECT_EQ(page->ItemAt(POINT{12 + 56 + 39, 6 + 58}), -1);
    EXPECT_EQ(page->ItemAt(POINT{12 + 56, 6 + 58 + 51}), -1);
    // 14 rows x 58 = 812, less 300 leaves 512, and 512 / 4 + 1 = 129.
    const int maximum = ((40 / 3 + 1) * 58 - 300) / 4 + 1;
    EXPECT_EQ(page->ScrollMaximum(), maximum);
    HWND bar = ::GetDlgItem(page->m_hWnd, IDC_BC_MODE_SCROLL);
    // The steps build on one another, so their order matters. A line moves by 1 and a page by 8,
    // hence 0, 1, 9, 8, and the thumb then sets 30 directly. Paging past either end stops at 129
    // or 0, and SB_ENDSCROLL changes nothing.
    const struct {
        int code, pos, expected;
    } steps[] = {{SB_LINEDOWN, 0, 1}, {SB_PAGEDOWN, 0, 9}, {SB_LINEUP, 0, 8}, {SB_THUMBTRACK, 30, 30},
                 {SB_BOTTOM, 0, maximum}, {SB_PAGEDOWN, 0, maximum}, {SB_ENDSCROLL, 0, maximum}, {SB_TOP, 0, 0},
                 {SB_PAGEUP, 0, 0}};
    for (const auto& s : steps) {
        ::SendMessageA(page->m_hWnd, WM_VSCROLL, MAKEWPARAM(s.code, s.pos), LPARAM(bar));
        EXPECT_EQ(page->ScrollPosition(), s.expected) << s.code;
    }
    ::SendMessageA(page->m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), LPARAM(bar));
    // Item 39 is in row 13, so its top is at 6 + 754 - 4 x 129 = 244. With 51 pixels of height it
    // ends inside the 300-pixel view.
    EXPECT_EQ(page->CellOrigin(39).y, 6 + 13 * 58 - 4 * maximum);
    EXPECT_TRUE(Near(PixelAt(*page, Centre(*page, 39)), 0xC04020));
    // other bars do nothing
    ::SendMessageA(page->m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    EXPECT_EQ(page->ScrollPosition(), maximum);

    // fewer items than fill the view: nothing scrolls, the sheet fills the view
    for (int i = 3; i < 40; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%03dw.bmp", i);
        fs::remove(art / name);
    }
    // The page is still at the maximum of 129 when 37 of the 40 pictures go. The refresh must
    // bring the position back to 0, or the three left would stay out of view.
    page->RefreshThumbnails(false);
    EXPECT_EQ(page->ScrollMaximum(), 0);
    EXPECT_EQ(page->ScrollPosition(), 0);
    ::SendMessageA(page->m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), LPARAM(bar));
    EXPECT_EQ(page->ScrollPosition(), 0);
    // This point lies below the single row of cells, near the bottom of the view, where an undrawn
    // area would show.
    EXPECT_EQ(PixelAt(*page, POINT{100, 290}), kGrey);
}

TEST_F(BcModeSetTest, HoverShowsTheTipAndAPressAndMoveDragsTheMode) {
    SYSTEMTIME start{2026, 1, 1, 1, 12, 0, 0, 0};
    // With a manual clock time moves just when the test says so, and the wait can be checked to
    // the millisecond.
    cgtest::UseManualClock(start);
    WriteBmp(art / "007fade.bmp", 8, 8, 0x2040C0);
    auto page = Open(CBcModeSet::kArtWipes);
    const POINT c = Centre(*page, 0);
    const POINT s = ScreenPoint(page->m_hWnd, c.x, c.y);
    cgtest::MouseMove(s.x, s.y);
    cgtest::PumpPending();
    EXPECT_EQ(page->HoverState(), 1);
    // The tip appears after about 300 milliseconds at rest: at 299 the state is still 1, waiting,
    // and at 299 + 2 = 301 it is 2, shown.
    cgtest::AdvanceClock(299);
    cgtest::PumpPending();
    EXPECT_EQ(page->HoverState(), 1);
    cgtest::AdvanceClock(2);
    cgtest::PumpPending();
    EXPECT_EQ(page->HoverState(), 2);
    const RECT tip = page->TipRect();
    EXPECT_EQ(tip.left, c.x);
    EXPECT_EQ(tip.top, c.y + 20);
    // The width is 9 pixels per character plus 5, so "fade" gives 9 x 4 + 5 = 41.
    EXPECT_EQ(tip.right, c.x + 9 * 4 + 5);  // "fade"
    const widgettest::Pixels shown = widgettest::Snapshot(page->m_hWnd);
    // The region is taken one pixel in from the edge, so the tip's border counts neither as
    // background nor as text.
    EXPECT_TRUE(shown.Region(tip).Inner(1).Has([](uint32_t p) { return p == 0xFDFDDC; }));
    EXPECT_TRUE(shown.Region(tip).Inner(1).Has(widgettest::BlackInk));
    // moving on erases the tip
    cgtest::MouseMove(s.x + 1, s.y);
    cgtest::PumpPending();
    EXPECT_EQ(page->HoverState(), 1);
    EXPECT_FALSE(widgettest::Snapshot(page->m_hWnd).Region(tip).Has([](uint32_t p) { return p == 0xFDFDDC; }));

    frame->messages.clear();
    // A press and a 3-pixel move send a single message to the frame: wParam tells the kind of drag
    // and lParam the mode id, 7 from "007fade.bmp".
    Drag(page->m_hWnd, c.x, c.y, 3, 0);
    ASSERT_EQ(frame->messages.size(), 1u);
    EXPECT_EQ(frame->messages[0].wParam, WPARAM(CBcModeSet::kDragArtWipe));
    EXPECT_EQ(frame->messages[0].lParam, LPARAM(7));
    cgtest::UseSystemClock();
}

}  // namespace
}  // namespace pages_test

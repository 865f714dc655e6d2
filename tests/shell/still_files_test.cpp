// The still picture writers byte for byte, and the region image and Save Image commands of
// the running editor, checked by reading the files back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "editor_run.h"
#include "editor_units.h"
#include "model/fill_layer.h"
#include "model/screen_record.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "resources/main_frame_ids.h"
#include "shell/still_files.h"
#include "shell/title_wnd.h"

using namespace editortest;

namespace {

// A file that can't be opened reads as an empty string, so a missing picture shows up as a failed
// size or content check.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Builds the number from its highest byte down: bytes D0 02 at offset 12 give 0x02D0, which is
// 720. The cast to uint8_t keeps a signed char such as 0xD0 from filling the upper bits, and at()
// throws on a file that is too short instead of reading past its end.
uint32_t Le(const std::string& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | uint8_t(b.at(at + i));
    return v;
}

// A picture whose every pixel tells its place.
std::vector<uint32_t> Pattern(int w, int h) {
    // The column takes the low 12 bits and the row the bits from 12 up, so values are unique for
    // widths up to 4096. Row 575, column 0 gives 0x8023F000, and a swapped or flipped row can't
    // pass unnoticed.
    std::vector<uint32_t> p(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[size_t(y) * w + x] = 0x80000000u | uint32_t(y) << 12 | uint32_t(x);
    return p;
}

TEST(StillFiles, TgaLayout) {
    const std::vector<uint32_t> frame = Pattern(720, 576);
    const std::string b = TgaFileBytes(frame.data(), 720, 576);
    // 18 bytes of header, 32 of identification field and 720 * 576 * 4 = 1658880 of pixels.
    ASSERT_EQ(b.size(), 1658930u);
    // The first byte is the length of the identification field, which puts the first pixel at 18 +
    // 32 = 50.
    EXPECT_EQ(b[0], 32);
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(b[2], 2);
    EXPECT_EQ(Le(b, 12, 2), 720u);
    EXPECT_EQ(Le(b, 14, 2), 576u);
    EXPECT_EQ(b[16], 32);
    // A zero descriptor puts the origin at the bottom left, which the order of rows checked below
    // must match.
    EXPECT_EQ(b[17], 0);
    EXPECT_TRUE(std::all_of(b.begin() + 3, b.begin() + 12, [](char c) { return c == 0; }));
    EXPECT_TRUE(std::all_of(b.begin() + 18, b.begin() + 50, [](char c) { return c == 0; }));
    EXPECT_EQ(Le(b, 50, 4), frame[575 * 720]);            // bottom-left first
    EXPECT_EQ(Le(b, b.size() - 4, 4), frame[719]);        // top-right last
    // The header holds the width in 16 bits, at most 65535, so 70000 has to give an empty result.
    EXPECT_TRUE(TgaFileBytes(frame.data(), 70000, 1).empty());
}

TEST(StillFiles, BmpLayoutAndRowPadding) {
    struct Case {
        int width, height, bits24;
        uint32_t stride;
    };
    // Rows are padded to a multiple of 4 bytes. Five pixels at 24 bits take 15 bytes and are
    // stored as 16; the other three cases need no padding.
    for (const Case c : {Case{720, 576, 1, 2160}, Case{720, 576, 0, 2880}, Case{5, 3, 1, 16}, Case{5, 3, 0, 20}}) {
        SCOPED_TRACE(c.width * 10 + c.bits24);
        const std::vector<uint32_t> argb = Pattern(c.width, c.height);
        std::vector<uint8_t> packed(size_t(c.width) * c.height * 3);
        // Copies the low three bytes of each little-endian pixel, blue, green and red, and drops
        // the alpha. These source rows are packed without padding, so the writer has to add it.
        for (size_t i = 0; i < argb.size(); ++i) std::memcpy(&packed[i * 3], &argb[i], 3);
        const std::string b = BmpFileBytes(c.bits24 ? static_cast<const void*>(packed.data()) : argb.data(), c.width,
                                           c.height, c.bits24);
        const uint32_t image = c.stride * uint32_t(c.height);
        ASSERT_EQ(b.size(), 54 + image);
        EXPECT_EQ(b.substr(0, 2), "BM");
        EXPECT_EQ(Le(b, 2, 4), 54 + image);
        EXPECT_EQ(Le(b, 10, 4), 54u);
        EXPECT_EQ(Le(b, 14, 4), 40u);
        EXPECT_EQ(Le(b, 18, 4), uint32_t(c.width));
        // A positive height means that the rows are stored bottom up.
        EXPECT_EQ(Le(b, 22, 4), uint32_t(c.height));
        EXPECT_EQ(Le(b, 26, 2), 1u);
        EXPECT_EQ(Le(b, 28, 2), c.bits24 ? 24u : 32u);
        EXPECT_EQ(Le(b, 30, 4), 0u);
        EXPECT_EQ(Le(b, 34, 4), image);
        const int bpp = c.bits24 ? 3 : 4;
        for (int row = 0; row < c.height; ++row) {
            const size_t at = 54 + size_t(row) * c.stride;
            // The source has its top row first, so with a height of 3 the file's row 0 is source
            // row 2.
            const uint32_t first = argb[size_t(c.height - 1 - row) * c.width];
            EXPECT_EQ(Le(b, at, bpp), c.bits24 ? first & 0xFFFFFF : first);
            for (size_t pad = size_t(c.width) * bpp; pad < c.stride; ++pad) EXPECT_EQ(b[at + pad], 0);
        }
    }
}

// The tests hand their work to WhenShown and then call Launch, which runs it in the editor; files
// and captured results are checked only after Launch returns.
class StillImages : public EditorTest {
protected:
    // The first block runs from 600 to 800, past the frame's right edge at 720; the second ends at
    // row 576, so it fills the frame's bottom-left corner.
    static void Scene() {
        InitScreenRecord(&g_screenTable[0], 0);
        g_screenTable[0].background.alphaValue = 255;
        AddBlock(600, 100, 200, 50, 0xFF2040C0);
        AddBlock(0, 500, 40, 76, 0xFF10E010);
    }
    // The background the title window renders without overlays.
    static std::vector<uint32_t> Background() {
        std::vector<uint32_t> b(size_t(g_frameWidth) * g_frameHeight, 0);
        g_titleWnd->RenderBackground(g_frameWidth, g_frameHeight, b.data(), g_currentScreen, 0);
        return b;
    }
    // The simulated mouse takes screen coordinates, while the tests think in those of the title
    // window.
    static POINT At(int x, int y) {
        POINT p{x, y};
        ::ClientToScreen(g_titleWnd->m_hWnd, &p);
        return p;
    }
};

// A rectangle past the right edge is cut there; every pixel is the editor's still, the
// bottom row first; a BMP at 24 bits holds the same colours.
TEST_F(StillImages, RegionImagesHoldTheStillAsTheEditorShowsIt) {
    const fs::path tga = Folder() / "cut.tga", bmp = Folder() / "cut.bmp", typed = Folder() / "typed.tga";
    std::vector<uint32_t> back;
    WhenShown([&] {
        Scene();
        // Taken after the scene is set, as the expected colour of every pixel outside the block.
        back = Background();
        EXPECT_TRUE(g_mainFrame->SaveRegionImage(Typed("cut.tga").c_str(), 580, 90, 800, 160, 0));
        EXPECT_TRUE(g_mainFrame->SaveRegionImage(Typed("cut.bmp").c_str(), 580, 90, 800, 160, 1));
        // The last argument is 1 as for the BMP above, yet the .tga name must still give a 32-bit
        // TGA.
        EXPECT_TRUE(g_mainFrame->SaveRegionImage(Typed("typed.tga").c_str(), 0, 0, 720, 576, 1));
    });
    EXPECT_EQ(Launch(), 1);
    const std::string t = ReadBytes(tga), b = ReadBytes(bmp);
    // 800 is cut to the frame's 720, and 720 - 580 leaves 140 columns.
    ASSERT_EQ(Le(t, 12, 2), 140u);
    ASSERT_EQ(Le(t, 14, 2), 70u);
    ASSERT_EQ(Le(b, 18, 4), 140u);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 140; ++x) {
            const int fx = 580 + x, fy = 90 + y;
            // No right bound is needed, since the block reaches beyond the cut.
            const bool inBlock = fx >= 600 && fy >= 100 && fy < 150;
            const uint32_t want = inBlock ? 0xFF2040C0 : back[size_t(fy) * 720 + fx];
            const size_t row = size_t(69 - y);
            ASSERT_EQ(Le(t, 50 + (row * 140 + x) * 4, 4), want) << x << "," << y;
            // A row is 140 * 3 = 420 bytes, already a multiple of 4, so there is no padding to
            // step over.
            ASSERT_EQ(Le(b, 54 + row * 420 + size_t(x) * 3, 3), want & 0xFFFFFF) << x << "," << y;
        }
    const std::string whole = ReadBytes(typed);
    ASSERT_EQ(whole.size(), 1658930u);
    EXPECT_EQ(whole[16], 32);
    EXPECT_EQ(Le(whole, 50, 4), 0xFF10E010u);  // the bottom-left block
    for (const fs::path& p : {tga, bmp, typed}) fs::remove(p);
}

// A folder that does not exist or cannot be written: nothing written, one message each; an
// existing file stays as it was.
TEST_F(StillImages, AFileThatCannotBeWrittenIsReportedAndTheOldOneKept) {
    const fs::path locked = Folder() / "locked";
    fs::create_directories(locked);
    WriteText(locked / "keep.bmp", "old picture");
    // This bars creating, renaming or removing entries in the folder; keep.bmp keeps its own
    // permissions.
    fs::permissions(locked, fs::perms::owner_write, fs::perm_options::remove);
    const bool canLock = ::access(locked.c_str(), W_OK) != 0;  // not so for the superuser
    // Starts as true so that the check at the end fails unless the save really returned false.
    bool intoLocked = true;
    WhenShown([&] {
        Scene();
        EXPECT_FALSE(g_mainFrame->SaveRegionImage(Typed("no such folder\\x.tga").c_str(), 0, 0, 100, 100, 0));
        if (canLock) intoLocked = g_mainFrame->SaveRegionImage(Typed("locked\\keep.bmp").c_str(), 0, 0, 100, 100, 1);
    });
    EXPECT_EQ(Launch(), 1);
    // Write permission has to come back before remove_all can delete the file inside.
    fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(ReadBytes(locked / "keep.bmp"), "old picture");
    fs::remove_all(locked);
    ASSERT_EQ(cgtest::MessageBoxes().size(), canLock ? 2u : 1u);
    EXPECT_NE(cgtest::MessageBoxes()[0].text.find("x.tga"), std::string::npos);
    if (canLock) EXPECT_FALSE(intoLocked);
}

// Save Image: the rectangle dragged in the title window, its width made a multiple of 4,
// the name typed in the dialog; under 2 x 2 pixels or without .tga or .bmp nothing is written.
TEST_F(StillImages, SaveImageWritesTheDraggedRectangle) {
    struct Case {
        int x0, x1;
        const char* name;
        int savedWidth;  // 0: no file
    };
    // Widths go to the nearest multiple of 4, with the halfway case going up: 101 becomes 100,
    // while 102 and 103 become 104.
    const Case cases[] = {{100, 202, "w102.tga", 104}, {100, 201, "w101.tga", 100}, {100, 203, "w103.bmp", 104},
                          {100, 101, "tiny.tga", 0},   {100, 200, "plain.txt", 0}};
    // Leftovers of an earlier run would otherwise pass for files written now.
    for (const Case& c : cases) fs::remove(Folder() / c.name);
    std::vector<std::function<void()>> steps{[] { Scene(); }};
    int y = 0;
    for (const Case& c : cases) {
        y += 60;  // a press where the last one was would be a double click on the still clock
        // The steps run after this loop has ended, so each keeps its own copy of the case and,
        // below, of y.
        steps.push_back([c] {
            // An answer queued for the tiny case would stay unused and be there for the next
            // dialog.
            if (c.x1 - c.x0 >= 2) cgtest::QueueFileDialogAnswer({c.name});  // a smaller one asks nothing
            ::PostMessageA(g_mainFrame->m_hWnd, WM_COMMAND, ID_SAVE_IMAGE, 0);
        });
        steps.push_back([c, y] { cgtest::MouseMove(At(c.x0, y).x, At(c.x0, y).y); });
        steps.push_back([c, y] { cgtest::MouseButton(0, true, At(c.x0, y).x, At(c.x0, y).y); });
        steps.push_back([c, y] { cgtest::MouseMove(At(c.x1, y + 30).x, At(c.x1, y + 30).y); });
        steps.push_back([c, y] { cgtest::MouseButton(0, false, At(c.x1, y + 30).x, At(c.x1, y + 30).y); });
        steps.push_back([] {});
    }
    std::string last;
    size_t dialogs = 0;
    steps.push_back([&] {
        last = g_mainFrame->LastImageFile();
        dialogs = cgtest::FileDialogs().size();
    });
    WhenShown(steps);
    EXPECT_EQ(Launch(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = Folder() / c.name;
        if (c.savedWidth == 0) {
            EXPECT_FALSE(fs::exists(file));
            continue;
        }
        const std::string bytes = ReadBytes(file);
        const bool isBmp = std::string(c.name).ends_with(".bmp");
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(Le(bytes, isBmp ? 18 : 12, isBmp ? 4 : 2), uint32_t(c.savedWidth));
        // Only the width is adjusted; the height stays the 30 rows dragged.
        EXPECT_EQ(Le(bytes, isBmp ? 22 : 14, isBmp ? 4 : 2), 30u);
        fs::remove(file);
    }
    // The later plain.txt was refused and must not replace the last file written.
    EXPECT_EQ(last, Typed("w103.bmp"));
    // One dialog for each case but the tiny one; plain.txt is turned down only after its name is
    // given.
    EXPECT_EQ(dialogs, 4u);
}

}  // namespace

// Pack files: the run encoding, the file as made, its play on the card and on the canvas, the
// reader's refusals, cancelling in the progress window and the clean-up at close.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "card_fixture.h"
#include "model/screen_record.h"
#include "effects/ani_source.h"
#include "model/title_unit.h"
#include "platform/afx/wnd.h"
#include "platform/win/paths.h"
#include "playout/pack_file.h"
#include "playout/progress_dlg.h"
#include "render/frame_canvas.h"
#include "resources/progress_window.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr int kPixels = 720 * 576;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

uint32_t U32(const Bytes& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

class PackFileTest : public cgtest::CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        std::string pattern = (fs::temp_directory_path() / "cg_pack_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        char start[1024];
        const DWORD n = GetCurrentDirectoryA(sizeof start, start);
        startDir.assign(start, n < sizeof start ? n : 0);
        ASSERT_TRUE(SetCurrentDirectoryA(WindowsNameForPath(dir.string()).c_str()));
        std::fill(std::begin(g_packMade), std::end(g_packMade), 0);
        g_packMaxIndex = 0;
    }
    void TearDown() override {
        SetCurrentDirectoryA(startDir.c_str());
        fs::remove_all(dir);
        std::fill(std::begin(g_packMade), std::end(g_packMade), 0);
        CardTest::TearDown();
    }

    // A title screen of `frames` frames whose one unit, w x h of `colour` at (x0, y0), wipes
    // in from the left over D frames, one column strip per frame.
    void MakeWipeScreen(int screen, int frames, int D, int w = 40, int h = 4, uint32_t colour = kWhite) {
        ScreenRecord& s = g_screenTable[screen];
        InitScreenRecord(&s, SK_TITLE);
        s.wipeInLength = frames;
        auto* u = new CTitleUnit(nullptr, RECT{x0, y0, x0 + w, y0 + h});
        u->m_screen = screen;
        u->m_pieceCount = 1;
        u->m_pieceImage[0] = new uint32_t[size_t(w) * h];
        std::fill_n(u->m_pieceImage[0], w * h, colour);
        u->m_pieceWidth[0] = w;
        u->m_pieceHeight[0] = h;
        u->m_playMode = PM_WIPE_RIGHTWARD;
        u->m_effectLength = D;
        u->m_startFrame = 0;
        g_unitTable[g_unitCount++] = u;
        g_screenCount = std::max(g_screenCount, screen + 1);
    }
    // The unit's columns on its first row on the card: 'W' white, '.' empty, '?' else.
    std::string CardRow(int w) const {
        std::string s;
        for (int x = 0; x < w; ++x) {
            const uint32_t p = Card(x0 + x, y0);
            s += p == kWhite ? 'W' : p == 0 ? '.' : '?';
        }
        return s;
    }
    static std::string PackName(int screen) {
        char name[16];
        CPlayEngine().GetPackFileName(screen, name);
        return name;
    }
    fs::path PackPath(int screen) const { return dir / PackName(screen); }
    int Waits() const { return int(LogLines("wait_vblank").size()); }

    fs::path dir;
    std::string startDir;
    int x0 = 100, y0 = 50;
};

TEST_F(PackFileTest, NamesHaveThreeDigits) {
    const struct {
        int screen;
        const char* name;
    } cases[] = {{0, "packfile000.pak"}, {7, "packfile007.pak"}, {12, "packfile012.pak"},
                 {127, "packfile127.pak"}, {299, "packfile299.pak"}, {1234, "packfile123.pak"}};
    for (const auto& c : cases) EXPECT_EQ(PackName(c.screen), c.name) << c.screen;
}

TEST_F(PackFileTest, EncodingRunsAgainstThePreviousFrame) {
    std::vector<uint32_t> previous(kPixels, 0), current(kPixels, 0);
    std::vector<uint8_t> lengths(kPixels);
    std::vector<uint32_t> codes(kPixels);

    // a frame equal to the one before: 1,626 runs of 255 and one of 90, all unchanged
    int runs = engine.EncodePackFrame(lengths.data(), codes.data(), previous.data(), current.data());
    ASSERT_EQ(runs, 1627);
    for (int j = 0; j < runs; ++j) {
        ASSERT_EQ(codes[j], kPackUnchanged);
        ASSERT_EQ(lengths[j], j < 1626 ? 255 : 90);
    }

    // frame 0 of an opaque title: its pixels as they are, its transparent pixels unchanged;
    // a last pixel of its own ends the frame with a run of 1; 0xFEFEFE is stored as 0xFFFFFF
    std::fill(current.begin(), current.begin() + 300, 0xFF112233u);
    current[300] = 0xFEFEFEu;
    current[kPixels - 1] = 0xFF0000FFu;
    runs = engine.EncodePackFrame(lengths.data(), codes.data(), previous.data(), current.data());
    EXPECT_EQ(current[300], 0xFFFFFFu);
    const struct {
        int length;
        uint32_t code;
    } head[] = {{255, 0xFF112233u}, {45, 0xFF112233u}, {1, 0xFFFFFFu}, {255, kPackUnchanged}};
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(lengths[j], head[j].length) << j;
        EXPECT_EQ(codes[j], head[j].code) << j;
    }
    EXPECT_EQ(lengths[runs - 1], 1);
    EXPECT_EQ(codes[runs - 1], 0xFF0000FFu);
    int64_t total = 0;
    for (int j = 0; j < runs; ++j) total += lengths[j];
    EXPECT_EQ(total, kPixels);
}

TEST_F(PackFileTest, ANearWhiteTransparentPixelPlaysBackAsWhite) {
    MakeCard("32");
    std::vector<uint32_t> previous(kPixels, 0), current(kPixels, 0);
    std::vector<uint8_t> lengths(kPixels);
    std::vector<uint32_t> codes(kPixels);
    current[5 * 720 + 7] = 0xFEFEFEu;
    const int runs = engine.EncodePackFrame(lengths.data(), codes.data(), previous.data(), current.data());
    engine.DecodePackFrameToCard(runs, lengths.data(), codes.data());
    EXPECT_EQ(Card(7, 5), 0xFFFFFFu);
    EXPECT_EQ(Card(8, 5), 0u);
}

TEST_F(PackFileTest, TheFileHoldsEveryFrameAtItsOffset) {
    MakeWipeScreen(0, 6, 4);
    EXPECT_EQ(engine.MakePackFile(0, nullptr), 1);
    EXPECT_EQ(g_screenTable[0].packMade, 1);
    EXPECT_EQ(g_packMade[0], 1);
    const Bytes b = ReadBytes(PackPath(0));
    ASSERT_GE(b.size(), 28u);
    ASSERT_EQ(U32(b, 0), 6u);
    // the first record right after the table, each next one 4 + 5R further on
    size_t at = 4 + 6 * 4;
    for (uint32_t f = 0; f < 6; ++f) {
        ASSERT_EQ(U32(b, 4 + 4 * f), at) << f;
        const uint32_t runs = U32(b, at);
        int64_t total = 0;
        for (uint32_t j = 0; j < runs; ++j) total += b[at + 4 + j];
        EXPECT_EQ(total, kPixels) << f;
        at += 4 + 5 * size_t(runs);
    }
    EXPECT_EQ(at, b.size());
    // frames 4 and 5 are equal to the one before them
    EXPECT_EQ(U32(b, U32(b, 4 + 4 * 5)), 1627u);
    // no temporary file is left beside it
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// A make whose file cannot take the pack file's name lists nothing for the clean-up at close
// and leaves no temporary file behind.
TEST_F(PackFileTest, AMakeThatCannotPutItsFileInPlaceListsNothing) {
    MakeWipeScreen(0, 3, 3);
    fs::create_directories(PackPath(0) / "in the way");
    EXPECT_EQ(engine.MakePackFile(0, nullptr), 0);
    EXPECT_EQ(g_screenTable[0].packMade, 0);
    EXPECT_EQ(g_packMade[0], 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(PackPath(0));
    EXPECT_EQ(engine.MakePackFile(0, nullptr), 1);
    EXPECT_EQ(g_packMade[0], 1);
}

TEST_F(PackFileTest, CrawlRollAndMadeScreensWriteNothing) {
    g_screenTable[1].kind = SK_ROLL;
    g_screenTable[2].kind = SK_CRAWL;
    for (int s : {1, 2}) {
        EXPECT_EQ(engine.MakePackFile(s, nullptr), 1);
        EXPECT_EQ(g_screenTable[s].packMade, 1);
        EXPECT_FALSE(fs::exists(PackPath(s)));
        EXPECT_EQ(g_packMade[s], 0);
    }
    MakeWipeScreen(0, 3, 3);
    ASSERT_EQ(engine.MakePackFile(0, nullptr), 1);
    fs::remove(PackPath(0));
    EXPECT_EQ(engine.MakePackFile(0, nullptr), 1);  // made already: not written again
    EXPECT_FALSE(fs::exists(PackPath(0)));
}

TEST_F(PackFileTest, AFileThatCannotBeWrittenIsAFailure) {
    MakeWipeScreen(0, 3, 3);
    // a folder stands where the file must go
    fs::create_directory(PackPath(0));
    EXPECT_EQ(engine.MakePackFile(0, nullptr), 0);
    EXPECT_EQ(g_screenTable[0].packMade, 0);
    EXPECT_TRUE(fs::is_directory(PackPath(0)));
    // no temporary file is left, and the composition let the units go
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    EXPECT_EQ(g_unitWipes[0], nullptr);

    // a screen too long for the file's 32-bit offsets is refused before anything is written
    fs::remove(PackPath(0));
    g_screenTable[0].wipeInLength = 1000000;
    EXPECT_EQ(engine.MakePackFile(0, nullptr), 0);
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(PackFileTest, PlayFromFrameTenBuildsThePictureOfTheFramesBefore) {
    MakeCard("32");
    // a 40-pixel unit wiping in over 20 frames, in a screen of 11: frame 10 shows columns 0..22
    MakeWipeScreen(0, 11, 20);
    ASSERT_EQ(engine.MakePackFile(0, nullptr), 1);
    xomsim_clear_log();
    engine.PlayPackFile(0, 10);
    EXPECT_EQ(Waits(), 1);
    EXPECT_EQ(CardRow(40), std::string(23, 'W') + std::string(17, '.'));
    EXPECT_EQ(Card(x0 - 1, y0), 0u);
    EXPECT_EQ(g_playStop, 1);

    // from the start: one blank per frame
    g_card->Clear();
    xomsim_clear_log();
    engine.PlayPackFile(0, 0);
    EXPECT_EQ(Waits(), 11);
    EXPECT_EQ(LogLines("xom_move_windows(0,0)").size(), 1u);
    // ESC ends the play after the frame in hand
    xomsim_clear_log();
    PressEscape();
    engine.PlayPackFile(0, 0);
    EXPECT_EQ(Waits(), 1);
    ReleaseEscape();

    // a 16-bit card keeps the same picture in its own pixels
    MakeCard("5");
    engine.PlayPackFile(0, 0);
    EXPECT_EQ(Card(x0, y0), OnCard(kWhite));
    EXPECT_EQ(Card(x0 + 39, y0), 0u);
}

TEST_F(PackFileTest, NothingPlaysWithoutAReadyCardOrAFile) {
    MakeWipeScreen(0, 3, 3);
    ASSERT_EQ(engine.MakePackFile(0, nullptr), 1);
    g_playStop = 0;
    engine.PlayPackFile(0, 0);  // no card
    EXPECT_EQ(g_playStop, 0);
    MakeCard("none");
    engine.PlayPackFile(0, 0);
    EXPECT_EQ(g_playStop, 0);
    MakeCard("32");
    engine.PlayPackFile(5, 0);  // no file
    EXPECT_EQ(Waits(), 0);
}

// Files that do not describe themselves are refused whole: nothing reaches the card.
TEST_F(PackFileTest, TheReaderRefusesFilesThatLie) {
    MakeCard("32");
    auto put = [](Bytes& b, uint32_t v) {
        const size_t at = b.size();
        b.resize(at + 4);
        std::memcpy(&b[at], &v, 4);
    };
    // one frame of two runs: 10 pixels of red, the rest unchanged
    auto valid = [&] {
        Bytes b;
        put(b, 1);
        put(b, 8);
        put(b, 2);
        b.push_back(10);
        b.push_back(255);
        put(b, 0xFFFF0000u);
        put(b, kPackUnchanged);
        return b;
    };
    const struct {
        const char* what;
        size_t at;
        uint32_t value;
        bool shown;
    } cases[] = {
        {"as written", 0, 1, true},
        {"more frames than the file holds", 0, 100000, false},
        {"a frame count past the offsets", 0, 0xFFFFFFFFu, false},
        {"a record inside the table", 4, 2, false},
        {"a record past the end", 4, 4000, false},
        {"more runs than the frame has pixels", 8, uint32_t(kPixels + 1), false},
        {"more runs than the file holds", 8, 3, false},
    };
    for (const auto& c : cases) {
        Bytes b = valid();
        std::memcpy(&b[c.at], &c.value, 4);
        std::ofstream(PackPath(3), std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        g_card->Clear();
        xomsim_clear_log();
        engine.PlayPackFile(3, 0);
        EXPECT_EQ(Card(9, 0) == 0xFFFF0000u, c.shown) << c.what;
        EXPECT_EQ(Card(10, 0), 0u) << c.what;
        EXPECT_EQ(Waits(), c.shown ? 1 : 0) << c.what;
    }
    // runs adding up to more than the frame stop at its last pixel
    Bytes b;
    put(b, 1);
    put(b, 8);
    put(b, 1700);
    for (int j = 0; j < 1700; ++j) b.push_back(255);
    for (int j = 0; j < 1700; ++j) put(b, 0xFF00FF00u);
    std::ofstream(PackPath(3), std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    engine.PlayPackFile(3, 0);
    EXPECT_EQ(Card(719, 575), 0xFF00FF00u);
    EXPECT_EQ(Card(0, 576), 0u);
}

TEST_F(PackFileTest, PreviewShowsTheFramesOverTheCanvasTexture) {
    MakeWipeScreen(0, 5, 5);
    ASSERT_EQ(engine.MakePackFile(0, nullptr), 1);
    engine.PreviewPackFile(0);  // no canvas: nothing happens
    auto canvas = std::make_unique<CFrameCanvas>(720, 576, nullptr, nullptr);
    g_frameCanvas = canvas.get();
    std::fill_n(canvas->m_plane0, kPixels, 0xFF123456u);
    engine.PreviewPackFile(0);
    g_frameCanvas = nullptr;
    EXPECT_EQ(canvas->m_plane0[size_t(y0) * 720 + x0], kWhite);
    EXPECT_EQ(canvas->m_plane0[size_t(y0) * 720 + x0 + 39], kWhite);
    // with the texture off the canvas starts from zeros
    EXPECT_EQ(canvas->m_plane0[0], 0u);
    EXPECT_EQ(g_playStop, 1);
}

TEST_F(PackFileTest, ClosingDeletesTheFilesMadeSinceTheStart) {
    MakeWipeScreen(0, 2, 2);
    MakeWipeScreen(1, 2, 2);
    std::ofstream(PackPath(2)) << "not ours";
    engine.DeletePackFiles();  // none made yet: nothing is touched
    EXPECT_TRUE(fs::exists(PackPath(2)));
    ASSERT_EQ(engine.MakePackFile(0, nullptr), 1);
    ASSERT_EQ(engine.MakePackFile(1, nullptr), 1);
    EXPECT_EQ(g_packMaxIndex, 1);
    engine.DeletePackFiles();
    EXPECT_FALSE(fs::exists(PackPath(0)));
    EXPECT_FALSE(fs::exists(PackPath(1)));
    EXPECT_TRUE(fs::exists(PackPath(2)));
    engine.DeletePackFiles();  // a missing file is no error
}

// The frame window's stand-in clicks the progress window's cancel button from inside the
// make's message loop.
constexpr UINT kClickCancel = WM_APP + 7;
int g_cancelClicks = 0;
std::string g_progressTitle;
int g_progressTotal = 0;

BOOL CALLBACK ClickCancelOf(HWND hwnd, LPARAM) {
    if (HWND button = GetDlgItem(hwnd, IDCANCEL); button && GetDlgItem(hwnd, IDC_PROGRESS_BAR) && IsWindowVisible(hwnd)) {
        if (auto* dialog = dynamic_cast<CProgressDlg*>(CWnd::FromHandlePermanent(hwnd))) {
            g_progressTitle = dialog->m_title;
            g_progressTotal = dialog->m_bar.m_total;
        }
        cgtest::Click(button, 3, 3);
        ++g_cancelClicks;
    }
    return TRUE;
}

// The operator shortens screen wParam to lParam frames while a make runs.
constexpr UINT kShortenScreen = WM_APP + 8;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kClickCancel) {
        EnumWindows(ClickCancelOf, 0);
        return 0;
    }
    if (message == kShortenScreen) {
        g_screenTable[wParam].wipeInLength = int32_t(lParam);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class ProgressCancelTest : public PackFileTest {
protected:
    void SetUp() override {
        PackFileTest::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = "PackOwner";
        RegisterClassA(&wc);
        owner = CreateWindowExA(0, "PackOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                nullptr, nullptr, nullptr);
        g_cancelClicks = 0;
        g_progressTitle.clear();
        g_progressTotal = 0;
    }
    void TearDown() override {
        DestroyWindow(owner);
        UnregisterClassA("PackOwner", nullptr);
        PackFileTest::TearDown();
    }
    HWND owner = nullptr;
};

TEST_F(ProgressCancelTest, CancelInTheProgressWindowGivesNinetyNine) {
    MakeWipeScreen(0, 10, 10);
    PostMessageA(owner, kClickCancel, 0, 0);
    EXPECT_EQ(engine.MakePackFile(0, CWnd::FromHandle(owner)), 99);
    EXPECT_EQ(g_cancelClicks, 1);
    EXPECT_EQ(g_progressTitle, "正在制作 :");
    EXPECT_EQ(g_progressTotal, 10);
    EXPECT_EQ(g_screenTable[0].packMade, 0);
    EXPECT_EQ(g_packMade[0], 0);  // nothing was put in place: nothing for closing to delete
    EXPECT_FALSE(fs::exists(PackPath(0)));
    EXPECT_EQ(g_unitWipes[0], nullptr);
    // the progress window is gone
    g_cancelClicks = 0;
    EnumWindows(ClickCancelOf, 0);
    EXPECT_EQ(g_cancelClicks, 0);

    // the next make makes the screen again, from frame 0
    EXPECT_EQ(engine.MakePackFile(0, CWnd::FromHandle(owner)), 1);
    EXPECT_EQ(g_screenTable[0].packMade, 1);
    EXPECT_EQ(U32(ReadBytes(PackPath(0)), 0), 10u);
}

TEST_F(ProgressCancelTest, TheMakeRunsToTheCountItWrote) {
    MakeCard("32");
    MakeWipeScreen(0, 8, 8);
    PostMessageA(owner, kShortenScreen, 0, 2);
    EXPECT_EQ(engine.MakePackFile(0, nullptr), 1);
    const Bytes b = ReadBytes(PackPath(0));
    ASSERT_EQ(U32(b, 0), 8u);
    for (int f = 0; f < 8; ++f) EXPECT_GE(U32(b, 4 + 4 * f), 4u + 8 * 4) << f;
    engine.PlayPackFile(0, 0);
    EXPECT_EQ(Waits(), 8);
    EXPECT_EQ(CardRow(40), std::string(40, 'W'));
}

// The animation-file conversion below the play-out layer shows the same window.
TEST_F(ProgressCancelTest, TheAnimationFileConversionStopsOnCancel) {
    for (int k = 0; k < 3; ++k) {
        Bytes tga(18, 0);
        tga[2] = 2;
        tga[12] = tga[14] = 4;
        tga[16] = 32;
        tga[17] = 0x28;
        for (int i = 0; i < 16; ++i) {
            const uint32_t p = i == k ? 0xFFFF0000u : 0xFF00FF00u;
            for (int b = 0; b < 4; ++b) tga.push_back(uint8_t(p >> (8 * b)));
        }
        std::ofstream(dir / ("seq000" + std::to_string(k) + ".tga"), std::ios::binary)
            .write(reinterpret_cast<const char*>(tga.data()), std::streamsize(tga.size()));
    }
    const std::string first = WindowsNameForPath((dir / "seq0000.tga").string());
    auto convert = [&](const char* out) {
        CAniSource writer(WindowsNameForPath((dir / out).string()).c_str());
        EXPECT_EQ(writer.ConvertTgaSequence(first.c_str(), 0, 0), 1);
        return U32(ReadBytes(dir / out), 12);  // frame count
    };
    EXPECT_EQ(convert("whole.fls"), 3u);
    EXPECT_EQ(g_cancelClicks, 0);
    // cancelled while the first picture is added: the file ends with that one
    PostMessageA(owner, kClickCancel, 0, 0);
    EXPECT_EQ(convert("cut.fls"), 1u);
    EXPECT_EQ(g_cancelClicks, 1);
    EXPECT_EQ(g_progressTitle, "正在转换 TGA(总共 3 帧):");
    EXPECT_EQ(g_progressTotal, 3);
}

}  // namespace

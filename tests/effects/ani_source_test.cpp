#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/model_reset.h"
#include "effects/ani_source.h"
#include "effects/roll_gen.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "render/image_util.h"
#include "render/screen_renderer.h"

namespace {

namespace fs = std::filesystem;

using Picture = std::vector<uint32_t>;

// A 32-bit top-down TGA of a w x h picture.
void WriteTga(const fs::path& path, int w, int h, const Picture& px) {
    std::vector<uint8_t> b(18, 0);
    b[2] = 2;
    b[12] = uint8_t(w), b[13] = uint8_t(w >> 8), b[14] = uint8_t(h), b[15] = uint8_t(h >> 8);
    b[16] = 32;
    b[17] = 0x28;  // top-left origin, 8 alpha bits
    for (uint32_t p : px)
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(p >> (8 * i)));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                std::streamsize(b.size()));
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& b) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                std::streamsize(b.size()));
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }

class FlsFile : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() /
                 ("cg_fls_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string P(const std::string& name) const { return (folder / name).string(); }
    // Frame k of a 16 x 8 test sequence: a bar that moves one column a frame, a fixed dot.
    static Picture Frame(int k) {
        Picture p(16 * 8, 0xFF000000u);  // opaque black: keyed out
        for (int y = 2; y < 6; ++y) p[y * 16 + 3 + k] = 0xFF10C020u;
        p[7 * 16 + 15] = 0xFFFFFFFFu;
        return p;
    }
    static Picture Keyed(Picture p) {
        for (uint32_t& v : p)
            if ((v & 0xFFFFFFu) == 0) v = 0;
        return p;
    }
    void Convert(const std::string& first, const std::string& out) {
        CAniSource writer(out.c_str());
        ASSERT_EQ(writer.ConvertTgaSequence(first.c_str(), 0, 0), 1);
    }
    fs::path folder;
};

TEST_F(FlsFile, WrittenSequenceReadsBackFrameForFrame) {
    for (int k = 0; k < 3; ++k) WriteTga(folder / ("title000" + std::to_string(7 + k) + ".tga"), 16, 8, Frame(k));
    WriteTga(folder / "title0011.tga", 16, 8, Frame(5));  // after the gap: not taken
    Convert(P("title0007.tga"), P("bar.fls"));
    const std::vector<uint8_t> b = ReadBytes(folder / "bar.fls");
    ASSERT_GE(b.size(), 164u);
    EXPECT_EQ(std::memcmp(b.data(), "KMXD", 4), 0);
    EXPECT_EQ(U32(b, 4), 44820u);
    EXPECT_EQ(U32(b, 8), b.size());
    EXPECT_EQ(U32(b, 12), 3u);
    // the box: columns 3 to 15 (the bar from 3 to 5, the dot at 15), rows 2 to 7
    EXPECT_EQ(int32_t(U32(b, 16)), 3);
    EXPECT_EQ(int32_t(U32(b, 20)), 2);
    EXPECT_EQ(U32(b, 24), 13u);
    EXPECT_EQ(U32(b, 28), 6u);
    EXPECT_EQ(U32(b, 32), 32u);
    EXPECT_EQ(U32(b, 36), 1u);
    EXPECT_EQ(U32(b, 40), 1u);
    EXPECT_EQ(U32(b, 44), 164u);
    const uint32_t closing = U32(b, 48);
    EXPECT_EQ(U32(b, closing + 4), 3u);   // the closing record carries N
    EXPECT_EQ(U32(b, 164 + 8), 0xF132u);  // magic of frame 0
    EXPECT_FALSE(fs::exists(P("bar.fls.part")));

    CAniSource player(P("bar.fls").c_str(), 40, 30, 56, 38);
    ASSERT_EQ(player.GetFrameCount(), 3);
    auto expect = [&](int i, int k) {
        int x, y, w, h;
        const uint32_t* got = player.GetFlsFrame(i, &x, &y, &w, &h);
        ASSERT_NE(got, nullptr) << i;
        EXPECT_EQ(x, 40);
        EXPECT_EQ(y, 30);
        ASSERT_EQ(w, 13);
        ASSERT_EQ(h, 6);
        const Picture want = Keyed(Frame(k));
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 13; ++c)
                ASSERT_EQ(got[r * 13 + c], want[(r + 2) * 16 + c + 3]) << i << " " << r << "," << c;
    };
    // the last frame first, then frame 0; in order; then back to 1 (from the start again)
    expect(-1, 2);
    expect(0, 0);
    expect(1, 1);
    expect(2, 2);
    expect(1, 1);
    expect(3, 2);
    expect(1, 1);
    expect(1, 1);
    int x, y, w, h;
    EXPECT_EQ(player.GetFlsFrame(4, &x, &y, &w, &h), nullptr);
    EXPECT_EQ(player.GetFlsFrame(-2, &x, &y, &w, &h), nullptr);

    // the image loader takes the complete last picture, resampled to what it is asked
    std::string name = P("bar.fls");
    std::vector<char> text(name.begin(), name.end());
    text.push_back(0);
    Picture same(13 * 6, 7), twice(26 * 12, 7);
    EXPECT_EQ(CImageUtil::LoadImageFile(text.data(), 13, 6, same.data()), 1);
    EXPECT_EQ(same[2 * 13 + 2], 0xFF10C020u);  // the bar of frame 2 at column 5
    EXPECT_EQ(CImageUtil::LoadImageFile(text.data(), 26, 12, twice.data()), 1);
    EXPECT_EQ(twice[5 * 26 + 5], 0xFF10C020u);
    Picture none(4, 7);
    name = P("missing.fls");
    std::vector<char> missing(name.begin(), name.end());
    missing.push_back(0);
    EXPECT_EQ(CImageUtil::LoadImageFile(missing.data(), 2, 2, none.data()), 0);
    EXPECT_EQ(none[0], 0u);
}

// Pictures of runs, gaps and noise of every length survive the round trip frame for frame.
TEST_F(FlsFile, RandomSequencesRoundTrip) {
    std::mt19937 random(7);
    const int W = 53, H = 9, N = 6;
    std::vector<Picture> frames;
    Picture p(size_t(W) * H, 0);
    for (int k = 0; k < N; ++k) {
        // stretches of random length: kept, a repeated colour, noise, or transparent
        for (size_t i = 0; i < p.size();) {
            const size_t len = 1 + random() % 20;
            const int kind = int(random() % 4);
            const uint32_t colour = 0xFF000000u | (random() & 0xFFFFFFu) | 1u;
            for (size_t j = i; j < std::min(p.size(), i + len); ++j) {
                if (kind == 1) p[j] = colour;
                if (kind == 2) p[j] = 0xFF000000u | (random() & 0xFFFFFFu) | 1u;
                if (kind == 3) p[j] = 0;
            }
            i += len;
        }
        frames.push_back(p);
        char name[32];
        std::snprintf(name, sizeof name, "r%04d.tga", k + 1);
        // transparent pixels are stored as opaque black, which the key takes out
        Picture stored = p;
        for (uint32_t& v : stored)
            if (v == 0) v = 0xFF000000u;
        WriteTga(folder / name, W, H, stored);
    }
    Convert(P("r0001.tga"), P("random.fls"));
    CAniSource player(P("random.fls").c_str(), 0, 0, W, H);
    ASSERT_EQ(player.GetFrameCount(), N);
    const int left = int(player.m_header.left), top = int(player.m_header.top);
    for (int i : {0, 1, 2, 3, 4, 5, 2, -1, 0}) {
        int x, y, w, h;
        const uint32_t* got = player.GetFlsFrame(i, &x, &y, &w, &h);
        ASSERT_NE(got, nullptr) << i;
        const Picture& want = frames[i < 0 ? N - 1 : i];
        for (int r = 0; r < H; ++r)
            for (int c = 0; c < W; ++c) {
                const bool inside = c >= left && c < left + w && r >= top && r < top + h;
                const uint32_t v = inside ? got[(r - top) * w + (c - left)] : 0u;
                ASSERT_EQ(v, want[size_t(r) * W + c]) << "frame " << i << " at " << c << "," << r;
            }
    }
}

// A unit whose picture is an animation file plays it frame by frame in the renderer.
TEST_F(FlsFile, RendererPlaysAPictureAnimation) {
    for (int k = 0; k < 3; ++k) WriteTga(folder / ("m000" + std::to_string(1 + k) + ".tga"), 16, 8, Frame(4 * k));
    Convert(P("m0001.tga"), P("moving.fls"));
    cgtest::ResetTitleModel();
    ScreenRecord& screen = g_screenTable[0];
    screen.kind = SK_TITLE;
    screen.wipeInKind = SW_LIVE;
    screen.wipeInLength = 10;
    screen.wipeOutKind = SW_CUT;
    screen.wipeOutLength = 1;
    g_screenCount = 1;
    CTitleUnit* u = new CTitleUnit(nullptr, RECT{200, 100, 216, 108});
    u->m_kind = UK_TEXT;
    std::snprintf(u->m_fill[0].pictureFile, sizeof u->m_fill[0].pictureFile, "%s", P("moving.fls").c_str());
    u->m_pieceImage[0] = new uint32_t[16 * 8]();
    u->m_pieceWidth[0] = 16;
    u->m_pieceHeight[0] = 8;
    u->m_pieceCount = 1;
    u->m_effectLength = 3;
    g_unitTable[g_unitCount++] = u;
    {
        CScreenRenderer renderer(0, 720, 576);
        Picture out(720 * 576);
        // the box of the file starts at the bar's first column (3) and row (2)
        for (int n = 0; n < 3; ++n) {
            renderer.RenderFrame(n, out.data(), 0, 0);
            EXPECT_EQ(out[100 * 720 + 200 + 4 * n], 0xFF10C020u) << n;
            EXPECT_EQ(out[100 * 720 + 200 + 4 * n + 1], 0u) << n;
        }
        renderer.RenderFrame(7, out.data(), 0, 0);  // after the last frame: the last picture stays
        EXPECT_EQ(out[100 * 720 + 208], 0xFF10C020u);
    }
    cgtest::ResetTitleModel();
}

// One record of the writer for a previous and a current row of 40 pixels.
std::vector<uint8_t> EncodeRow(CAniSource& writer, const Picture& previous, const Picture& current) {
    writer.m_pictureWidth = int(current.size());
    writer.m_pictureHeight = 1;
    writer.m_previous = previous;
    writer.m_current = current;
    writer.EncodeFlsFrame();
    return writer.m_output;
}

TEST_F(FlsFile, SpansAndRuns) {
    CAniSource writer(P("spans.fls").c_str());
    const Picture empty(40, 0);
    // 8 of A then 8 of B: one span of three runs, repeat A, an empty literal, repeat B
    Picture row = empty;
    for (int i = 0; i < 8; ++i) row[4 + i] = 0xFFAA0000u, row[12 + i] = 0xFF00BB00u;
    std::vector<uint8_t> r = EncodeRow(writer, empty, row);
    ASSERT_EQ(U32(r, 12), 1u);  // one row entry
    size_t at = 40;
    EXPECT_EQ(U16(r, at), 0);      // row 0
    EXPECT_EQ(U16(r, at + 2), 1);  // one span
    EXPECT_EQ(U16(r, at + 4), 16); // skip 4 pixels, times 4
    EXPECT_EQ(U16(r, at + 6), 3);  // three runs
    EXPECT_EQ(U16(r, at + 8), 0x8008);
    EXPECT_EQ(U32(r, at + 10), 0xFFAA0000u);
    EXPECT_EQ(U16(r, at + 14), 0);
    EXPECT_EQ(U16(r, at + 16), 0x8008);
    EXPECT_EQ(U32(r, at + 18), 0xFF00BB00u);
    EXPECT_EQ(r.size(), at + 22);
    EXPECT_EQ(int32_t(U32(r, 16)), 4);   // changed area x
    EXPECT_EQ(int32_t(U32(r, 24)), 16);  // and width

    // two changed pixels 7 apart form one span of 9 pixels; 8 apart two spans
    for (int gap : {7, 8}) {
        Picture two = empty;
        two[2] = 0xFF123456u;
        two[3 + gap] = 0xFF654321u;
        r = EncodeRow(writer, empty, two);
        EXPECT_EQ(U16(r, 42), gap == 7 ? 1 : 2) << gap;
        if (gap == 7) {
            EXPECT_EQ(U16(r, 46), 1);  // one literal run of 9
            EXPECT_EQ(U16(r, 48), 9);
        }
    }
    // an identical frame: a 40-byte record without rows, the box inside out
    r = EncodeRow(writer, row, row);
    EXPECT_EQ(r.size(), 40u);
    EXPECT_EQ(U32(r, 0), 40u);
    EXPECT_EQ(U32(r, 12), 0u);
    EXPECT_EQ(int32_t(U32(r, 16)), 40);
    EXPECT_EQ(int32_t(U32(r, 24)), 1 - 40);
}

TEST_F(FlsFile, SequenceNamesAndBoxes) {
    // the number of "7.tga" is read from the start of the name; the next is 0008.tga
    WriteTga(folder / "7.tga", 16, 8, Frame(0));
    WriteTga(folder / "0008.tga", 16, 8, Frame(1));
    Convert(P("7.tga"), P("short.fls"));
    EXPECT_EQ(U32(ReadBytes(folder / "short.fls"), 12), 2u);
    // the extension's case is kept for the pictures that follow
    WriteTga(folder / "CAPS0001.TGA", 16, 8, Frame(0));
    WriteTga(folder / "CAPS0002.TGA", 16, 8, Frame(1));
    Convert(P("CAPS0001.TGA"), P("caps.fls"));
    EXPECT_EQ(U32(ReadBytes(folder / "caps.fls"), 12), 2u);

    // the stored box is the union of what changed: 100 x 50 of a 720 x 576 picture
    Picture big(720 * 576, 0);
    for (int y = 300; y < 350; ++y)
        for (int x = 200; x < 300; ++x) big[size_t(y) * 720 + x] = 0xFF808080u + uint32_t(x);
    WriteTga(folder / "big0001.tga", 720, 576, big);
    Convert(P("big0001.tga"), P("big.fls"));
    std::vector<uint8_t> b = ReadBytes(folder / "big.fls");
    EXPECT_EQ(U32(b, 16), 200u);
    EXPECT_EQ(U32(b, 20), 300u);
    EXPECT_EQ(U32(b, 24), 100u);
    EXPECT_EQ(U32(b, 28), 50u);

    // nothing but transparent pictures: an empty box, not a width of 1 - W
    WriteTga(folder / "clear0001.tga", 16, 8, Picture(16 * 8, 0xFF000000u));
    Convert(P("clear0001.tga"), P("clear.fls"));
    b = ReadBytes(folder / "clear.fls");
    EXPECT_EQ(U32(b, 12), 1u);
    EXPECT_EQ(U32(b, 24), 0u);
    EXPECT_EQ(U32(b, 28), 0u);
    CAniSource player(P("clear.fls").c_str(), 0, 0, 16, 8);
    EXPECT_EQ(player.GetFrameCount(), 1);

    // a conversion that adds no frame leaves a file of that name as it was
    WriteBytes(folder / "kept.fls", {1, 2, 3});
    Convert(P("none0001.tga"), P("kept.fls"));
    EXPECT_EQ(ReadBytes(folder / "kept.fls"), (std::vector<uint8_t>{1, 2, 3}));
    // a writer that cannot create its file converts nothing
    CAniSource nowhere(P("no/such/folder/x.fls").c_str());
    EXPECT_EQ(nowhere.ConvertTgaSequence(P("7.tga").c_str(), 0, 0), 0);
}

// Every damaged copy of a good file is refused without a fault: no frame count, or no frame.
TEST_F(FlsFile, DamagedFilesAreRefused) {
    for (int k = 0; k < 2; ++k) WriteTga(folder / ("d000" + std::to_string(1 + k) + ".tga"), 16, 8, Frame(k));
    Convert(P("d0001.tga"), P("good.fls"));
    const std::vector<uint8_t> good = ReadBytes(folder / "good.fls");
    ASSERT_GT(good.size(), 164u + 80u);
    auto set32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
    };
    struct Damage {
        const char* what;
        size_t at;
        uint32_t value;
        bool header;  // refused on opening, else when the frame is read
    } damages[] = {
        {"signature", 0, 0x4458414Bu, true},
        {"version", 4, 44821, true},
        {"frame count", 12, 0x10000000u, true},
        {"first record", 44, 0xFFFFFF00u, true},
        {"closing record", 48, uint32_t(good.size()), true},
        {"width", 24, 20000, true},
        {"box left", 16, 0xFFFFFFFFu, true},
        {"record size", 164, 0x7FFFFFFFu, false},
        {"row count", 164 + 12, 5000, false},
        {"row outside the box", 164 + 40, 0x00010000u + 100, false},
    };
    for (const Damage& d : damages) {
        std::vector<uint8_t> b = good;
        set32(b, d.at, d.value);
        WriteBytes(folder / "bad.fls", b);
        CAniSource player(P("bad.fls").c_str(), 0, 0, 16, 8);
        int x, y, w, h;
        if (d.header) {
            EXPECT_EQ(player.GetFrameCount(), -1) << d.what;
        } else {
            EXPECT_EQ(player.GetFlsFrame(0, &x, &y, &w, &h), nullptr) << d.what;
        }
        EXPECT_EQ(player.GetFlsFrame(1, &x, &y, &w, &h), nullptr) << d.what;
    }
    // cut short anywhere: nothing read past the end, no frame from a cut record
    for (size_t size : {size_t(0), size_t(100), size_t(170), good.size() - 1}) {
        WriteBytes(folder / "cut.fls", std::vector<uint8_t>(good.begin(), good.begin() + long(size)));
        CAniSource player(P("cut.fls").c_str(), 0, 0, 16, 8);
        int x, y, w, h;
        if (player.GetFrameCount() >= 0) player.GetFlsFrame(-1, &x, &y, &w, &h);
        EXPECT_EQ(player.GetFlsFrame(-1, &x, &y, &w, &h), nullptr) << size;
    }
}

// A record of a wrong magic gives no frame; the records after it and the closing record still
// decode. A wrong magic on a record whose size leaves the file still refuses the file.
TEST_F(FlsFile, ARecordOfAWrongMagicGivesNothingAndTheRestDecodes) {
    for (int k = 0; k < 3; ++k) WriteTga(folder / ("m000" + std::to_string(1 + k) + ".tga"), 16, 8, Frame(k));
    Convert(P("m0001.tga"), P("good.fls"));
    std::vector<uint8_t> b = ReadBytes(folder / "good.fls");
    ASSERT_GT(b.size(), 164u + 40u);
    auto set32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
    };
    const size_t second = 164 + U32(b, 164);  // the record of frame 1
    set32(second + 8, 0x1234);
    WriteBytes(folder / "magic.fls", b);
    CAniSource good(P("good.fls").c_str(), 0, 0, 16, 8);
    CAniSource player(P("magic.fls").c_str(), 0, 0, 16, 8);
    ASSERT_EQ(player.GetFrameCount(), 3);
    const size_t n = size_t(13) * 6;
    int x, y, w, h;
    auto frame = [&](CAniSource& s, int i) {
        const uint32_t* p = s.GetFlsFrame(i, &x, &y, &w, &h);
        return p ? Picture(p, p + n) : Picture();
    };
    const Picture first = frame(player, 0);
    EXPECT_EQ(first, frame(good, 0));
    EXPECT_TRUE(frame(player, 1).empty());  // frame 1 gives nothing
    EXPECT_TRUE(frame(player, 1).empty());
    // frame 2 applies its changes over frame 0, the picture frame 1 left
    const Picture third = frame(player, 2);
    ASSERT_FALSE(third.empty());
    EXPECT_NE(third, first);
    EXPECT_EQ(frame(player, -1), frame(good, -1));  // the closing record holds the last frame
    EXPECT_EQ(frame(player, 3), frame(good, 3));
    EXPECT_EQ(frame(player, 0), first);

    // the same wrong magic with a size that runs past the file: nothing after it can be found
    set32(second, 0x7FFFFFFFu);
    WriteBytes(folder / "lost.fls", b);
    CAniSource lost(P("lost.fls").c_str(), 0, 0, 16, 8);
    EXPECT_FALSE(frame(lost, 0).empty());
    EXPECT_TRUE(frame(lost, 1).empty());
    EXPECT_EQ(lost.GetFrameCount(), -1);
    EXPECT_TRUE(frame(lost, -1).empty());
}

// ---- generated effects ----

Picture Solid(int w, int h, uint32_t colour = 0xFF3060C0u) { return Picture(size_t(w) * h, colour); }

TEST(AniEffect, SetUpValues) {
    Picture img = Solid(300, 100);
    CAniSource curl(AET_PAGE_CURL, 1, 0, img.data(), 0, 0, 299, 99, 50, 0, 200);
    EXPECT_EQ(curl.m_circumference, 320);
    EXPECT_EQ(curl.m_radius, 51);
    EXPECT_EQ(curl.m_step, (300 + 51) / 50);

    Picture wide = Solid(400, 100);
    CAniSource d1(AET_PAGE_CURL, 1, 1, wide.data(), 0, 0, 399, 99, 26, 0, 100);
    EXPECT_EQ(d1.m_theta, 75);
    EXPECT_EQ(d1.m_slope, 4);
    EXPECT_EQ(d1.m_slantFlag, 0);
    EXPECT_EQ(d1.m_extent, 25);
    Picture tall = Solid(100, 400);
    CAniSource d2(AET_PAGE_CURL, 1, 3, tall.data(), 0, 0, 99, 399, 26, 0, 100);
    EXPECT_EQ(d2.m_theta, 63);
    EXPECT_EQ(d2.m_slope, 2);
    EXPECT_EQ(d2.m_slantFlag, 1);
    EXPECT_EQ(d2.m_extent, 50);
    // the rolling page travels the way the first angle chose: a tall unit rolls down (or up)
    // off the frame, whatever angle the slope makes
    Picture page = Solid(100, 400);
    CAniSource down(AET_ROLLING_PAGE, 1, 1, page.data(), 100, 100, 199, 499, 10, 0, 0);
    EXPECT_EQ(down.m_theta, 63);
    EXPECT_EQ(down.m_step, (7 * 400 / 4 + 2 * (576 - 499)) / 10);  // 85
    CAniSource up(AET_ROLLING_PAGE, 1, 5, page.data(), 100, 100, 199, 499, 10, 0, 0);
    EXPECT_EQ(up.m_step, (7 * 400 / 4 + 2 * 100) / 10);  // 90
    CAniSource across(AET_ROLLING_PAGE, 1, 1, wide.data(), 100, 100, 499, 199, 10, 0, 0);
    EXPECT_EQ(across.m_step, (7 * 400 / 4 + 2 * (720 - 499)) / 10);

    // in, hold and out over an effect of 50 frames: 20 in, 9 held
    CAniSource ho(AET_PAGE_CURL, 2, 0, img.data(), 0, 0, 299, 99, 50, 0, 100);
    EXPECT_EQ(ho.m_frames, 20);
    EXPECT_EQ(ho.m_hold, 9);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(ho.MapFrame(i), i);
    for (int i = 20; i < 30; ++i) EXPECT_EQ(ho.MapFrame(i), 20);
    EXPECT_EQ(ho.MapFrame(30), 19);
    EXPECT_EQ(ho.MapFrame(49), 0);
    EXPECT_EQ(ho.MapFrame(50), -1);

    // the wave's box: the unit's width, its height and twice the amplitude and 4 more
    CAniSource wave(AET_WAVE, 1, 0, img.data(), 10, 20, 309, 119, 25, 15, 3);
    EXPECT_EQ(wave.m_period, 100);
    int x, y, w, h;
    ASSERT_NE(wave.GetEffectFrame(5, &x, &y, &w, &h), nullptr);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20 - 15 - 2);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 100 + 2 * 15 + 4);
    CAniSource flat(AET_WAVE, 1, 0, img.data(), 10, 20, 309, 119, 25, 15, 0);
    const uint32_t* none = flat.GetEffectFrame(5, &x, &y, &w, &h);
    ASSERT_NE(none, nullptr);
    for (int i = 0; i < w * h; ++i) ASSERT_EQ(none[i], 0u);
}

TEST(AniEffect, PageCurlFramesShowFlatAndCurledParts) {
    Picture img = Solid(300, 100);
    CAniSource curl(AET_PAGE_CURL, 1, 0, img.data(), 100, 100, 399, 199, 50, 0, 200);
    int x, y, w, h;
    const uint32_t* p = curl.GetEffectFrame(25, &x, &y, &w, &h);
    ASSERT_NE(p, nullptr);
    const int d = curl.m_step * 25;
    EXPECT_EQ(x, 100 - 51 + d);
    EXPECT_EQ(y, 100);
    // the flat part stays at its own place, unshaded
    EXPECT_EQ(p[size_t(50) * w + (399 - 100 - x)], 0xFF3060C0u);
    // behind the line the page is wound up: shaded, and nothing left of the rolled-up part
    int shaded = 0;
    for (int i = 0; i < w * h; ++i) shaded += p[i] != 0 && p[i] != 0xFF3060C0u;
    EXPECT_GT(shaded, 0);
}

// Frames before, at and after the ends of every effect, on units down to a pixel: nothing is
// written outside a buffer (the sanitizers watch), and each frame has a picture or none.
TEST(AniEffect, AnyFrameOfAnySizeStaysInsideItsBuffers) {
    for (int type : {AET_PAGE_CURL, AET_ROLLING_PAGE, AET_SPHERE, AET_WAVE}) {
        for (auto [w, h] : {std::pair{1, 1}, {2, 7}, {7, 2}, {40, 30}}) {
            Picture img = Solid(w, h);
            for (int pose : {0, 1, 2, 3, 4, 5, 6, 7}) {
                for (int order : {0, 1, 2, 3}) {
                    for (int F : {1, 2, 9}) {
                        const uint32_t A = type == AET_SPHERE ? uint32_t(pose % 2) : (type == AET_WAVE ? 8u : 0xFF808080u);
                        const int B = type == AET_WAVE ? (pose == 0 ? 500 : 3) : 60;
                        CAniSource s(type, order, pose, img.data(), 700, 560, 700 + w - 1, 560 + h - 1, F, A, B);
                        for (int i = -2; i <= F + 3; ++i) {
                            int x, y, bw, bh;
                            const uint32_t* p = s.GetEffectFrame(i, &x, &y, &bw, &bh);
                            if (p) {
                                ASSERT_GE(bw * bh, 1);
                            }
                        }
                    }
                }
            }
        }
    }
}

// ---- roll, spin and handwriting ----

TEST(RollGenerators, RoundingAndChords) {
    EXPECT_EQ(RoundTenth(3.5), 4);
    EXPECT_EQ(RoundTenth(3.4), 3);
    EXPECT_EQ(RoundTenth(0.55), 1);
    EXPECT_EQ(Chord(10, 0), 0);
    EXPECT_EQ(Chord(10, 10), 10);
    EXPECT_EQ(Chord(10, 5), 9);
    EXPECT_EQ(Chord(10, 25), 0);  // outside the circle
}

TEST(RollGenerators, RollingBall) {
    Picture img(200 * 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 200; ++x) img[y * 200 + x] = 0xFF000000u | uint32_t(x << 8) | uint32_t(y);
    CAniSource ball(img.data(), 10, 20, 209, 69, 26, 0);
    EXPECT_EQ(ball.GetGeneratorFrame(0, nullptr, nullptr, nullptr, nullptr), nullptr);
    int x, y, w, h;
    const uint32_t* first = ball.GetGeneratorFrame(1, &x, &y, &w, &h);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ball.m_rollGen->m_ballRadius, 17);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 50);
    // at frame 1 the disc is centred left of the unit (shift -50): the right half is the picture
    EXPECT_EQ(first[25 * 200 + 150], img[25 * 200 + 150]);
    // half-way the disc distorts the middle of the unit
    const uint32_t* mid = ball.GetGeneratorFrame(13, &x, &y, &w, &h);
    int changed = 0;
    for (int i = 0; i < 200 * 50; ++i) changed += mid[i] != img[i];
    EXPECT_GT(changed, 200);
    // after the effect the unit itself
    EXPECT_EQ(ball.GetGeneratorFrame(27, &x, &y, &w, &h), img.data());
    // units taller than wide do not roll
    Picture tall(20 * 40, 0xFFFFFFFFu);
    CAniSource up(tall.data(), 0, 0, 19, 39, 10, 0);
    EXPECT_EQ(up.GetGeneratorFrame(3, &x, &y, &w, &h), nullptr);
    // nor does a unit without size
    CAniSource flat(tall.data(), 0, 0, -1, 39, 10, 0);
    EXPECT_EQ(flat.GetGeneratorFrame(3, &x, &y, &w, &h), nullptr);
    CAniSource spinFlat(tall.data(), 0, 0, -1, 39, 10, 2);
    EXPECT_EQ(spinFlat.GetGeneratorFrame(3, &x, &y, &w, &h), nullptr);
}

TEST(RollGenerators, Spin) {
    Picture img(80 * 40, 0xFF4080C0u);
    CAniSource out(img.data(), 0, 0, 79, 39, 10, 2);
    int x, y, w, h;
    EXPECT_EQ(out.GetGeneratorFrame(1, &x, &y, &w, &h), img.data());
    const uint32_t* gone = out.GetGeneratorFrame(10, &x, &y, &w, &h);
    ASSERT_NE(gone, nullptr);
    for (int i = 0; i < 80 * 40; ++i) ASSERT_EQ(gone[i], 0u);
    // frame 5: half size around the centre
    const uint32_t* half = out.GetGeneratorFrame(5, &x, &y, &w, &h);
    int left = 80, right = -1, top = 40, bottom = -1;
    for (int r = 0; r < 40; ++r) {
        for (int c = 0; c < 80; ++c) {
            if (!half[r * 80 + c]) continue;
            left = std::min(left, c), right = std::max(right, c);
            top = std::min(top, r), bottom = std::max(bottom, r);
        }
    }
    EXPECT_GE(left, 19);
    EXPECT_LE(right, 61);
    EXPECT_GE(top, 9);
    EXPECT_LE(bottom, 31);
    EXPECT_GT(right - left, 30);
    // spin in plays the frames backwards: its last frame is the unit itself
    CAniSource in(img.data(), 0, 0, 79, 39, 10, 1);
    EXPECT_EQ(in.GetGeneratorFrame(9, &x, &y, &w, &h), img.data());
    const uint32_t* start = in.GetGeneratorFrame(0, &x, &y, &w, &h);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start[20 * 80 + 40], 0u);
}

TEST(RollGenerators, Handwriting) {
    Picture img(40 * 20, 0xFFFFFFFFu);
    // two horizontal strokes, weights 1 and 3, pen 3, over 40 frames
    const int32_t xs[] = {2, 30, 2, 30}, ys[] = {5, 5, 15, 15};
    const int32_t points[] = {2, 2}, pens[] = {3, 3}, weights[] = {1, 3};
    CAniSource hand(img.data(), 0, 0, 39, 19, 40, 4, 2, points, xs, ys, pens, weights, 1000);
    ASSERT_NE(hand.m_strokeGen, nullptr);
    EXPECT_EQ(hand.m_strokeGen->m_error, 0);
    EXPECT_EQ(hand.m_strokeGen->m_allotment[0], 10);
    EXPECT_EQ(hand.m_strokeGen->m_allotment[1], 30);
    int x, y, w, h;
    auto inked = [&](int frame, int row) {
        const uint32_t* p = hand.GetGeneratorFrame(frame, &x, &y, &w, &h);
        int n = 0;
        for (int c = 0; c < 40; ++c) n += p[row * 40 + c] != 0;
        return n;
    };
    EXPECT_GT(inked(5, 5), 5);
    EXPECT_LT(inked(5, 5), 25);
    EXPECT_EQ(inked(5, 15), 0);
    EXPECT_GT(inked(12, 5), 25);  // the first stroke done by frame 11
    EXPECT_LT(inked(20, 15), inked(40, 15));

    // a stroke of weight 0, or a pen too wide, makes the generator unusable
    const int32_t zero[] = {1, 0}, wide[] = {3, 2000};
    CAniSource bad(img.data(), 0, 0, 39, 19, 40, 4, 2, points, xs, ys, pens, zero, 1000);
    EXPECT_EQ(bad.m_strokeGen->m_error, 4);
    EXPECT_EQ(bad.GetGeneratorFrame(5, &x, &y, &w, &h), nullptr);
    CAniSource fat(img.data(), 0, 0, 39, 19, 40, 4, 2, points, xs, ys, wide, weights, 1000);
    EXPECT_EQ(fat.m_strokeGen->m_error, 4);
    // points that do not add up to the count
    CAniSource odd(img.data(), 0, 0, 39, 19, 40, 5, 2, points, xs, ys, pens, weights, 1000);
    EXPECT_EQ(odd.m_strokeGen->m_error, 5);
    // the checks run in the order of their codes, a later one overwriting: no frames (3) and
    // a stroke of weight 0 (4) answer 4
    CAniSource none(img.data(), 0, 0, 39, 19, 0, 4, 2, points, xs, ys, pens, zero, 1000);
    EXPECT_EQ(none.m_strokeGen->m_error, 4);
    CAniSource still(img.data(), 0, 0, 39, 19, 0, 4, 2, points, xs, ys, pens, weights, 1000);
    EXPECT_EQ(still.m_strokeGen->m_error, 3);
    EXPECT_EQ(still.GetGeneratorFrame(1, &x, &y, &w, &h), nullptr);
    // a path far outside the unit is bounded by the generator's room and dabs nothing
    const int32_t farX[] = {-2000000000, 2000000000}, farY[] = {5, 5}, one[] = {2}, pen1[] = {1},
                  w1[] = {1};
    CAniSource far(img.data(), 0, 0, 39, 19, 10, 2, 1, one, farX, farY, pen1, w1, 1000);
    EXPECT_EQ(far.m_strokeGen->m_error, 0);
    EXPECT_LE(far.m_strokeGen->m_pathX.size(), 40u * 20 * 10);
    ASSERT_NE(far.GetGeneratorFrame(10, &x, &y, &w, &h), nullptr);
}

// ---- effect sources of units ----

class EffectSources : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetTitleModel();
        unit = std::make_unique<CTitleUnit>(nullptr, RECT{100, 100, 160, 130});
        unit->m_kind = UK_TEXT;
        unit->m_pieceImage[0] = new uint32_t[60 * 30];
        std::fill_n(unit->m_pieceImage[0], 60 * 30, 0xFFC08040u);
        unit->m_pieceWidth[0] = 60;
        unit->m_pieceHeight[0] = 30;
        unit->m_pieceCount = 1;
        unit->m_effectLength = 20;
    }
    void TearDown() override {
        unit.reset();
        cgtest::ResetTitleModel();
    }
    std::unique_ptr<CTitleUnit> unit;
};

TEST_F(EffectSources, WhatAUnitPlays) {
    EXPECT_EQ(unit->GetAnimationSource(), 0);
    unit->m_playMode = PM_WAVE;
    EXPECT_EQ(unit->GetAnimationSource(), 2);
    // named only in the effect string: dropped
    std::snprintf(unit->m_effectFile, sizeof unit->m_effectFile, "a.fls");
    EXPECT_EQ(unit->GetAnimationSource(), 0);
    EXPECT_EQ(unit->m_effectFile[0], 0);
    // a logo whose picture is an animation plays it
    unit->m_kind = UK_CORNER_LOGO;
    std::snprintf(unit->m_fill[0].pictureFile, sizeof unit->m_fill[0].pictureFile, "logo.FLS");
    EXPECT_EQ(unit->PrepareLogoAnimation(), 1);
    EXPECT_STREQ(unit->m_effectFile, "logo.FLS");
    EXPECT_EQ(unit->GetAnimationSource(), 1);
    unit->m_kind = UK_TEXT;
    EXPECT_EQ(unit->PrepareLogoAnimation(), 0);

    EXPECT_EQ(unit->ApplyMarkerPreset(105), 0);
    EXPECT_EQ(unit->ApplyMarkerPreset(102), 1);
    EXPECT_EQ(unit->m_fill[1].colour, 0xFF00FF00u);
    EXPECT_EQ(unit->m_fill[3].colour, 0xFF00FF00u);
    EXPECT_EQ(unit->m_effectFlags, 0x10131u);
    EXPECT_EQ(unit->m_edgeWidth, 2);
    EXPECT_EQ(unit->m_blurAmount, 12);
}

TEST_F(EffectSources, SourcesByPlayMode) {
    unit->m_playMode = PM_PAGE_CURL;
    unit->m_effectParams[0] = 1;
    unit->m_effectParams[5] = 120;
    std::unique_ptr<CAniSource> s(unit->CreateEffectSource());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_type, AET_ROLLING_PAGE);
    ASSERT_NE(unit->m_composedImage, nullptr);
    EXPECT_EQ(unit->m_composedImage[0], 0xFFC08040u);
    EXPECT_EQ(s->m_right, 159);
    EXPECT_EQ(s->m_bottom, 129);

    unit->m_playMode = PM_WAVE;
    unit->m_effectParams[4] = 600;
    s.reset(unit->CreateEffectSource());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_amplitude, 20);
    unit->m_playMode = PM_SPIN_IN;
    s.reset(unit->CreateEffectSource());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_rollMode, 1);
    // handwriting without points: a source that never gives a picture
    unit->m_playMode = PM_HANDWRITING;
    unit->m_strokeCount = 3;
    s.reset(unit->CreateEffectSource());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetGeneratorFrame(1, nullptr, nullptr, nullptr, nullptr), nullptr);
    unit->m_playMode = 150;
    s.reset(unit->CreateEffectSource());
    EXPECT_EQ(s, nullptr);
    s.reset();
    unit->FreeComposedImage();
    EXPECT_EQ(unit->m_composedImage, nullptr);
}

// The screen renderer (and so the importer) plays units through their sources.
TEST_F(EffectSources, RendererPlaysSources) {
    ScreenRecord& screen = g_screenTable[0];
    screen.kind = SK_TITLE;
    screen.wipeInKind = SW_LIVE;
    screen.wipeInLength = 30;
    screen.holdLength = 0;
    screen.wipeOutKind = SW_CUT;
    screen.wipeOutLength = 1;
    g_screenCount = 1;
    CTitleUnit* u = unit.release();
    u->m_playMode = PM_SPIN_OUT;
    u->m_effectLength = 10;
    g_unitTable[g_unitCount++] = u;
    Picture frame(720 * 576);
    {
        CScreenRenderer renderer(0, 720, 576);
        renderer.RenderFrame(0, frame.data(), 0, 0);  // spin frame 1: the unit itself
        EXPECT_EQ(frame[110 * 720 + 105], 0xFFC08040u);
        renderer.RenderFrame(9, frame.data(), 0, 0);  // spin frame 10: gone
        EXPECT_EQ(frame[110 * 720 + 105], 0u);
        EXPECT_EQ(frame[115 * 720 + 130], 0u);
    }
    EXPECT_EQ(u->m_composedImage, nullptr);  // released with the renderer
}

}  // namespace

namespace {

// A file made by hand, not by the writer: a dot that moves one column, an identical frame,
// and the closing record.
TEST(FlsReader, HandMadeFile) {
    CAniSource player(CG_TEST_DATA_DIR "/moving_dot.fls", 5, 6, 7, 8);
    ASSERT_EQ(player.GetFrameCount(), 3);
    int x, y, w, h;
    const uint32_t* p = player.GetFlsFrame(0, &x, &y, &w, &h);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(w, 2);
    ASSERT_EQ(h, 2);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
    const uint32_t A = 0xFF10C020u;
    EXPECT_EQ(std::vector<uint32_t>(p, p + 4), (std::vector<uint32_t>{A, 0, A, 0}));
    p = player.GetFlsFrame(1, &x, &y, &w, &h);
    EXPECT_EQ(std::vector<uint32_t>(p, p + 4), (std::vector<uint32_t>{0, A, 0, A}));
    p = player.GetFlsFrame(2, &x, &y, &w, &h);  // the identical frame changes nothing
    EXPECT_EQ(std::vector<uint32_t>(p, p + 4), (std::vector<uint32_t>{0, A, 0, A}));
    p = player.GetFlsFrame(-1, &x, &y, &w, &h);
    EXPECT_EQ(std::vector<uint32_t>(p, p + 4), (std::vector<uint32_t>{0, A, 0, A}));
    p = player.GetFlsFrame(0, &x, &y, &w, &h);
    EXPECT_EQ(std::vector<uint32_t>(p, p + 4), (std::vector<uint32_t>{A, 0, A, 0}));
}

}  // namespace

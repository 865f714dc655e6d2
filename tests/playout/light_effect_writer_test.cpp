// The light-effect file writer: the .FLT layout byte by byte, and what it does with pictures
// it cannot use.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/model_reset.h"
#include "model/title_model.h"
#include "platform/win/paths.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "render/image_util.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

uint32_t U32(const Bytes& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

class LightEffectWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetTitleModel();
        std::string pattern = (fs::temp_directory_path() / "cg_flt_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directory(dir / "libs");
        std::snprintf(g_programDir, sizeof g_programDir, "%s", WindowsNameForPath(dir.string()).c_str());
        g_fltWidth = g_fltHeight = 0;
    }
    void TearDown() override {
        engine.CloseFltFile();
        cgtest::ResetTitleModel();
        fs::remove_all(dir);
    }

    // A 32-bit TGA, rows top-down, pixel (x, y) = pixel(x, y).
    template <typename Pixel>
    std::string WriteTga(const std::string& file, int w, int h, Pixel pixel) {
        Bytes b(18, 0);
        b[2] = 2;
        b[12] = uint8_t(w);
        b[13] = uint8_t(w >> 8);
        b[14] = uint8_t(h);
        b[15] = uint8_t(h >> 8);
        b[16] = 32;
        b[17] = 0x28;  // top-left origin, 8 alpha bits
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t p = pixel(x, y);
                for (int k = 0; k < 4; ++k) b.push_back(uint8_t(p >> (8 * k)));
            }
        const fs::path path = dir / file;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        return WindowsNameForPath(path.string());
    }
    Bytes File(const char* name) const {
        std::ifstream in(dir / "libs" / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    CPlayEngine engine;
    fs::path dir;
};

TEST_F(LightEffectWriterTest, FramesTakeTheFirstPicturesSize) {
    // 64 x 48: transparent black, one colour without alpha, the rest opaque grey
    const std::string first = WriteTga("a0000.tga", 64, 48, [](int x, int y) -> uint32_t {
        if (x == 0 && y == 0) return 0;
        if (x == 1 && y == 0) return 0x00102030u;
        return 0xFF808080u;
    });
    // 128 x 96: a left half and a right half of their own
    auto second = [](int x, int y) -> uint32_t { return x < 64 ? 0xFF0000FFu + uint32_t(y) : 0xFF00FF00u; };
    const std::string secondName = WriteTga("a0001.tga", 128, 96, second);

    ASSERT_EQ(engine.CreateFltFile(2), 1);
    engine.AddFltFrame(first.c_str());
    engine.AddFltFrame(secondName.c_str());
    engine.CloseFltFile();
    EXPECT_EQ(g_fltOpen, 0);

    const Bytes b = File("unitgg01.FLT");
    const size_t frame = 64 * 48 * 4;
    ASSERT_EQ(b.size(), 12 + 2 * frame);
    EXPECT_EQ(U32(b, 0), 2u);
    EXPECT_EQ(U32(b, 4), 64u);
    EXPECT_EQ(U32(b, 8), 48u);
    EXPECT_EQ(U32(b, 12), 0u);                // 0 stays 0
    EXPECT_EQ(U32(b, 16), 0xFF102030u);       // alpha 255, the same colour
    EXPECT_EQ(U32(b, 20), 0xFF808080u);
    // the second picture resampled to 64 x 48
    std::vector<uint32_t> source(128 * 96), expected(64 * 48);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 128; ++x) source[size_t(y) * 128 + x] = second(x, y);
    CImageUtil::ResampleImage(128, 96, source.data(), 64, 48, expected.data(), 0);
    EXPECT_EQ(std::memcmp(b.data() + 12 + frame, expected.data(), frame), 0);
}

TEST_F(LightEffectWriterTest, EmptyFilesAndPicturesThatCannotBeRead) {
    // created and closed without frames: the header alone, count 0
    ASSERT_EQ(engine.CreateFltFile(0), 1);
    engine.AddFltFrame((dir / "missing0000.tga").c_str());  // skipped
    engine.CloseFltFile();
    Bytes b = File("unitxd01.FLT");
    ASSERT_EQ(b.size(), 12u);
    EXPECT_EQ(U32(b, 0), 0u);

    // a later file starts with the size of the frames written before it
    const std::string small = WriteTga("s0000.tga", 4, 2, [](int, int) { return 0xFFFFFFFFu; });
    ASSERT_EQ(engine.CreateFltFile(1), 1);
    engine.AddFltFrame(small.c_str());
    ASSERT_EQ(engine.CreateFltFile(3), 1);  // a second create closes the first file
    b = File("unitxd02.FLT");
    ASSERT_EQ(b.size(), 12u + 32u);
    EXPECT_EQ(U32(b, 0), 1u);
    b = File("unitgg02.FLT");
    ASSERT_EQ(b.size(), 12u);
    EXPECT_EQ(U32(b, 4), 4u);
    EXPECT_EQ(U32(b, 8), 2u);
    engine.CloseFltFile();

    // no libs folder: nothing is open, appends do nothing
    fs::remove_all(dir / "libs");
    EXPECT_EQ(engine.CreateFltFile(0), 0);
    EXPECT_EQ(g_fltOpen, 0);
    engine.AddFltFrame(small.c_str());
    EXPECT_FALSE(fs::exists(dir / "libs"));
    EXPECT_EQ(engine.CreateFltFile(4), 0);
}

}  // namespace

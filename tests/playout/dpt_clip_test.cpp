// The DPT title writer module, loaded by name as the play-out control loads it, and the
// clip reader.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/dpt/dpt_clip.h"
#include "platform/win/kernel.h"

namespace fs = std::filesystem;

namespace {

// Takes a clip through its life by function pointers looked up in the loaded module: create gives
// a handle, write adds frames, close finishes the file, and ReadDptClip reads it back. Files go to
// a folder named after the process id, which TearDown removes, so nothing carries over between
// tests.
class DptModule : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("cg_dpt_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        module = LoadLibraryA("DpsTitle.dll");
        ASSERT_NE(module, nullptr);
        create = reinterpret_cast<DptCreateFn>(reinterpret_cast<void*>(GetProcAddress(module, "DptCreate")));
        write = reinterpret_cast<DptWriteFn>(reinterpret_cast<void*>(GetProcAddress(module, "DptWrite")));
        close = reinterpret_cast<DptCloseFn>(reinterpret_cast<void*>(GetProcAddress(module, "DptClose")));
        ASSERT_TRUE(create && write && close);
    }
    void TearDown() override {
        // TearDown runs even after a failed ASSERT in SetUp, so module can still be null here.
        if (module) FreeLibrary(module);
        fs::remove_all(dir);
    }
    std::string Name(const char* file) const { return (dir / file).string(); }
    size_t FilesInFolder() const { return size_t(std::distance(fs::directory_iterator(dir), {})); }

    fs::path dir;
    HMODULE module = nullptr;
    DptCreateFn create = nullptr;
    DptWriteFn write = nullptr;
    DptCloseFn close = nullptr;
};

TEST_F(DptModule, FramesComeBackAsWritten) {
    std::vector<uint32_t> a(5 * 3), b(5 * 3);
    for (size_t i = 0; i < a.size(); ++i) {
        // Pixel 0 is 0x01020304 and pixel 14 is 0x0F1E2D3C, so swapped bytes or misplaced pixels
        // would fail the comparison.
        a[i] = 0x01020304u * uint32_t(i + 1);
        b[i] = ~a[i];
    }
    void* h = create(Name("clip.dpt").c_str(), 3);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(write(h, a.data(), 5, 3), 1);
    EXPECT_EQ(write(h, b.data(), 5, 3), 1);
    // Both shapes hold 15 pixels, so the refusal has to come from the sides, not the pixel count.
    EXPECT_EQ(write(h, a.data(), 3, 5), 0);  // another size: refused, the clip goes on
    EXPECT_EQ(write(h, nullptr, 5, 3), 0);
    EXPECT_FALSE(fs::exists(dir / "clip.dpt"));  // only a finished clip takes its name
    EXPECT_EQ(close(h), 1);
    DptClip clip;
    ASSERT_TRUE(ReadDptClip(Name("clip.dpt").c_str(), &clip));
    EXPECT_EQ(clip.kind, 3u);
    EXPECT_EQ(clip.width, 5u);
    EXPECT_EQ(clip.height, 3u);
    ASSERT_EQ(clip.frames.size(), 2u);
    EXPECT_EQ(clip.frames[0], a);
    EXPECT_EQ(clip.frames[1], b);
    EXPECT_EQ(FilesInFolder(), 1u);  // no temporary left behind
}

TEST_F(DptModule, ReaderRefusesFilesThatAreNotWholeClips) {
    std::vector<uint32_t> px(4 * 4, 0xFF00FF00u);
    void* h = create(Name("good.dpt").c_str(), 2);
    ASSERT_EQ(write(h, px.data(), 4, 4), 1);
    ASSERT_EQ(close(h), 1);
    std::ifstream in(dir / "good.dpt", std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), {});
    // bytes is a copy, so good stays intact for the next case; v is stored low byte first, 2
    // becoming 02 00 00 00.
    auto put = [](std::string bytes, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = char(v >> (8 * i));
        return bytes;
    };
    // The huge sides multiply to 2^56, which is 0 in 32 bits, so a size check in 32-bit arithmetic
    // would miss them.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut short", good.substr(0, good.size() - 1)},
        {"longer", good + "x"},
        {"another magic", "XPTC" + good.substr(4)},
        {"another version", put(good, 4, 2)},
        {"frame count beyond the data", put(good, 20, 2)},
        {"huge sides", put(put(good, 12, 0x10000000), 16, 0x10000000)},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        // The unnamed stream closes at the end of this statement, so the bytes are on file before
        // the reader opens it.
        std::ofstream(dir / "bad.dpt", std::ios::binary) << c.bytes;
        DptClip clip;
        // A marker value: still finding 99 afterwards shows that a refusal leaves the caller's
        // kind untouched.
        clip.kind = 99;
        EXPECT_FALSE(ReadDptClip(Name("bad.dpt").c_str(), &clip)) << c.what;
        EXPECT_EQ(clip.kind, 99u) << c.what;
    }
}

TEST_F(DptModule, ClipInAMissingFolderIsNotStarted) {
    EXPECT_EQ(create(Name("no/such/folder/clip.dpt").c_str(), 3), nullptr);
    EXPECT_EQ(close(nullptr), 0);
    EXPECT_EQ(write(nullptr, nullptr, 1, 1), 0);
}

}  // namespace

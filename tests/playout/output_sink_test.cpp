/*
 * Checks that the second output device never comes into use, and that the video file sink stores
 * frames faithfully. InitOutputDevice is judged by the globals it leaves behind, the sink by a
 * round trip: Open, some WriteFrame calls, then ReadDpsVideo on the same name. Open is given no
 * picture size, so the fixture sets the global frame size to 4 x 2 and keeps the files in a folder
 * of its own.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "model/title_model.h"
#include "platform/win/paths.h"

#include "model/shell_services.h"
#include "playout/output_sink.h"

namespace {

namespace fs = std::filesystem;

TEST(OutputSinks, SecondDeviceNeverStays) {
    const struct {
        bool host, cardReady;
        int mode;
    } cases[] = {{true, true, 0}, {true, false, 0}, {false, false, 0}, {false, true, 1}};
    for (const auto& c : cases) {
        // 99 is none of the expected modes, so the check also proves that the call sets the mode.
        g_outputMode = 99;
        InitOutputDevice(c.host, c.cardReady);
        EXPECT_EQ(g_altDevice, nullptr);
        EXPECT_EQ(g_outputMode, c.mode) << c.host << c.cardReady;
    }
}

TEST(OutputSinks, SecondDeviceIsNeverReady) {
    CAltOutputDevice device;
    EXPECT_EQ(device.m_ready, 0);
    EXPECT_FALSE(device.SetOption(1, 1));
}

class DpsSink : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("cg_dps_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        g_frameWidth = 4;
        g_frameHeight = 2;
    }
    void TearDown() override {
        // The size is global and would otherwise carry over into later tests of the same process.
        g_frameWidth = 720;
        g_frameHeight = 576;
        fs::remove_all(m_dir);
    }
    std::string Name(const char* leaf) const { return WindowsNameForPath((m_dir / leaf).string()); }
    fs::path m_dir;
};

// Frames as given, in the format the name says; a sink that goes early keeps what it has,
// one of no frames leaves nothing; nothing stands under the name before the end.
TEST_F(DpsSink, WritesTheFramesItWasGiven) {
    struct Case {
        const char* leaf;
        uint32_t format;
        int given;
    };
    for (const Case c : {Case{"a.rvd", 1, 3}, Case{"b.DPS", 3, 3}, Case{"c.dps", 3, 1}, Case{"d.dps", 3, 0}}) {
        SCOPED_TRACE(c.leaf);
        uint32_t frame[8];
        {
            CDpsVideoSink sink;
            ASSERT_TRUE(sink.Open(Name(c.leaf).c_str(), 3));
            for (int i = 0; i < c.given; ++i) {
                // Each byte of a pixel holds its running number: pixel 7 of frame 2 is 23 in all
                // four bytes, so no two frames are alike.
                for (uint32_t k = 0; k < 8; ++k) frame[k] = 0x01010101u * (uint32_t(i) * 8 + k);
                EXPECT_TRUE(sink.WriteFrame(frame));
                if (i < 2) EXPECT_FALSE(fs::exists(m_dir / c.leaf));
            }
        }
        DpsVideo video;
        if (c.given == 0) {
            EXPECT_FALSE(ReadDpsVideo(Name(c.leaf).c_str(), &video));
            continue;
        }
        ASSERT_TRUE(ReadDpsVideo(Name(c.leaf).c_str(), &video));
        EXPECT_EQ(video.width, 4u);
        EXPECT_EQ(video.height, 2u);
        EXPECT_EQ(video.format, c.format);
        ASSERT_EQ(video.frames.size(), size_t(c.given));
        const std::string last = video.frames.back();
        // Eight pixels take 24 bytes at three bytes each in format 1, and 32 bytes at four each in
        // format 3.
        ASSERT_EQ(last.size(), c.format == 1 ? 24u : 32u);
        EXPECT_EQ(last, std::string(reinterpret_cast<const char*>(frame), last.size()));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), {}), 3);  // no temporaries left
}

TEST_F(DpsSink, RefusesWhatItCannotWrite) {
    CDpsVideoSink sink;
    EXPECT_FALSE(sink.Open(Name("clip.avi").c_str(), 3));
    EXPECT_FALSE(sink.Open(Name("clip.dps").c_str(), 0));
    EXPECT_FALSE(sink.Open((Name("missing") + "\\clip.dps").c_str(), 3));
    const uint32_t frame[8] = {};
    EXPECT_FALSE(sink.WriteFrame(frame));
    // a cut or padded file is not read
    ASSERT_TRUE(sink.Open(Name("cut.dps").c_str(), 1));
    ASSERT_TRUE(sink.WriteFrame(frame));
    DpsVideo video;
    // The sink is still alive here: with one frame announced, writing that frame completes the
    // file without waiting for the destructor.
    ASSERT_TRUE(ReadDpsVideo(Name("cut.dps").c_str(), &video));
    fs::resize_file(m_dir / "cut.dps", fs::file_size(m_dir / "cut.dps") - 1);
    EXPECT_FALSE(ReadDpsVideo(Name("cut.dps").c_str(), &video));
    // One byte is already gone, so adding two leaves the file one byte too long.
    fs::resize_file(m_dir / "cut.dps", fs::file_size(m_dir / "cut.dps") + 2);
    EXPECT_FALSE(ReadDpsVideo(Name("cut.dps").c_str(), &video));
}

}  // namespace

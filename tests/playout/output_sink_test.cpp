#include <gtest/gtest.h>

#include "model/shell_services.h"
#include "playout/output_sink.h"

namespace {

TEST(OutputSinks, SecondDeviceNeverStays) {
    const struct {
        bool host, cardReady;
        int mode;
    } cases[] = {{true, true, 0}, {true, false, 0}, {false, false, 0}, {false, true, 1}};
    for (const auto& c : cases) {
        g_outputMode = 99;
        InitOutputDevice(c.host, c.cardReady);
        EXPECT_EQ(g_altDevice, nullptr);
        EXPECT_EQ(g_outputMode, c.mode) << c.host << c.cardReady;
    }
}

TEST(OutputSinks, DpsSinkAcceptsEverything) {
    CDpsVideoSink sink;
    const uint32_t frame[4] = {};
    EXPECT_TRUE(sink.Open("C:\\out\\clip.dps", 250));
    EXPECT_TRUE(sink.WriteFrame(frame));
    CAltOutputDevice device;
    EXPECT_EQ(device.m_ready, 0);
    EXPECT_FALSE(device.SetOption(1, 1));
}

}  // namespace

// The lyric line's roll-open: the rolling ball over the line's picture, frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "render/lyric_roll_frame.h"
#include "render/raster_surface.h"

namespace {

TEST(LyricRoll, TheLineRollsOpenInsideItsFrame) {
    const int w = 200, h = 50, left = 100, top = 300;
    std::vector<uint32_t> line(size_t(w) * h, 0xFFFFFFFFu);
    std::vector<uint32_t> frame(720 * 576, 0);
    CRasterSurface target(frame.data(), 720, 576, 0);
    auto shown = [&] { return std::count_if(frame.begin(), frame.end(), [](uint32_t p) { return p != 0; }); };
    // nothing lands far from the line: the ball is at most as tall as the line is long
    auto outside = [&] {
        long n = 0;
        for (int y = 0; y < 576; ++y)
            for (int x = 0; x < 720; ++x)
                if (frame[size_t(y) * 720 + x] && (x < left || x >= left + w || y < top - w || y >= top + h + w)) ++n;
        return n;
    };

    EXPECT_FALSE(DrawLyricRollFrame(line.data(), left, top, left + w - 1, top + h - 1, 25, 0, &target, 0));
    EXPECT_EQ(shown(), 0);

    ASSERT_TRUE(DrawLyricRollFrame(line.data(), left, top, left + w - 1, top + h - 1, 25, 12, &target, 0));
    EXPECT_GT(shown(), 0);
    EXPECT_EQ(outside(), 0);
    const std::vector<uint32_t> middle = frame;
    std::fill(frame.begin(), frame.end(), 0u);
    ASSERT_TRUE(DrawLyricRollFrame(line.data(), left, top, left + w - 1, top + h - 1, 25, 24, &target, 1));
    EXPECT_NE(frame, middle);  // it rolls on
    EXPECT_EQ(outside(), 0);
    EXPECT_FALSE(DrawLyricRollFrame(nullptr, left, top, left + w - 1, top + h - 1, 25, 5, &target, 0));
}

}  // namespace

// Reads a written AVI clip back through libavformat and libavcodec: every video frame as
// bottom-up rows of 3 or 4 bytes (the form the writer was given), with its key-frame flag,
// and the stream header bytes as they stand in the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ReadBack {
    bool ok = false;
    std::string codec;
    std::vector<std::vector<uint8_t>> frames;
    std::vector<bool> keyFrames;
    std::vector<int64_t> positions;
    // strh and strf of the video stream, raw
    std::vector<uint8_t> strh, strf;
    std::string streamName;
};

ReadBack ReadClip(const std::string& linuxPath, int bitsPerPixel);

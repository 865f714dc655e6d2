// JPEG pictures through libjpeg: decoding into packed 24-bit rows, or only measuring.
//
// A file that cannot be opened, a shortage of memory, a header that claims more pixels than
// the file can hold (over 4,096 a byte) and any fatal error of the decoder each show one
// message box and give no picture; the decoder and the file are always released.
#pragma once

#include <cstdint>

class JpegFile {
public:
    // width x height x 3 bytes, rows top-down, each pixel red, green, blue; a greyscale file
    // gives three equal bytes. The caller frees the buffer with free(). Null on failure, with
    // width and height 0.
    static uint8_t* ReadRgb(const char* path, int& width, int& height);
    // 1 with the size from the header, 0 when the file cannot be read (sizes untouched).
    static int ReadSize(const char* path, int& width, int& height);
};

// The editor's two still picture writers: uncompressed 32-bit TGA and uncompressed BMP of 24
// or 32 bits, both with the bottom row first. Names are Windows names; the file is written
// whole under a temporary name beside it and renamed when complete, so a failed write leaves
// the file before (if any) as it was.
#pragma once

#include <cstdint>
#include <string>

// pixels: width x height ARGB words, top-down. False when the file cannot be written.
bool WriteTgaFile(const char* name, const uint32_t* pixels, int width, int height);
// pixels: with bits24 packed blue, green, red rows (3 x width bytes, no gap), else ARGB
// words, top-down. False when the file cannot be written.
bool WriteBmpFile(const char* name, const void* pixels, int width, int height, int bits24);

// The file's bytes as the writers lay them out (for the writers and their tests); empty when
// the size is out of range.
std::string TgaFileBytes(const uint32_t* pixels, int width, int height);
std::string BmpFileBytes(const void* pixels, int width, int height, int bits24);

// The upper-cased copy of a name, by which the commands tell file kinds.
std::string UpperName(const char* name);

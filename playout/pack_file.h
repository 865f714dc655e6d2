// Pack files: a screen pre-rendered frame by frame, each frame stored as runs of equal codes
// against the frame before it (the frame before frame 0 is all zero).
//
//   u32 F                      frame count
//   u32 offset[F]              of each frame record, from the start of the file
//   frame records, in order:   u32 R, u8 length[R] (1..255), u32 code[R]
//
// A code is an ARGB pixel, or kPackUnchanged: the run's pixels stay as in the frame before.
// A pixel that really is 0xFEFEFE is stored as 0xFFFFFF. The runs of a record cover the
// frame's pixels in row-major order, rows top-down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint32_t kPackUnchanged = 0xFEFEFEu;

// Every frame of a pack file, held in memory before the first one is shown.
struct PackFile {
    std::vector<uint32_t> runs;   // R of frame i
    std::vector<size_t> first;    // index of frame i's first run in lengths and codes
    std::vector<uint8_t> lengths;
    std::vector<uint32_t> codes;

    int Count() const { return int(runs.size()); }
    const uint8_t* Lengths(int i) const { return lengths.data() + first[i]; }
    const uint32_t* Codes(int i) const { return codes.data() + first[i]; }
};

// Reads the whole pack file for frames of framePixels pixels. The frame count is checked
// against the file's size, every offset and record against the file, and every run count
// against framePixels before anything is read; a file that fails a check is refused whole.
// False, with frames left as they were, when the file cannot be opened, read or trusted.
bool ReadPackFile(const char* name, int64_t framePixels, PackFile& frames);

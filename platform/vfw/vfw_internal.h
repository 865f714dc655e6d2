// Internals of the Video for Windows stand-in shared by its sources.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/vfw/vfw.h"

struct AVFormatContext;
struct AVStream;

namespace vfw {

// The frames of a stream that its file still holds whole: claimed (the header's count), or
// fewer when the demuxer's index places frames past the end of a file cut short.
int64_t FramesHeld(AVFormatContext* ic, AVStream* st, int64_t claimed);

// The compressors this layer offers, in the order the dialog lists them.
struct Compressor {
    DWORD fcc;         // the code in AVICOMPRESSOPTIONS and in the file
    const char* name;  // as the dialog shows it
    bool palOnly;      // only for 720 x 576 frames
};
const std::vector<Compressor>& Compressors();
// The entry for a code; 0 and 'DIB ' are the uncompressed one; null for an unknown code.
const Compressor* FindCompressor(DWORD fcc);
constexpr DWORD kUncompressed = mmioFOURCC('D', 'I', 'B', ' ');

// A stream's video format, for the dialog: width and height (0 when unknown).
bool StreamFrameSize(PAVISTREAM stream, int* width, int* height);

// Buffers handed out through the 32-bit handle fields of AVICOMPRESSOPTIONS.
DWORD StoreBuffer(std::vector<uint8_t> data);
bool FreeBuffer(DWORD handle);  // false for a handle not given out

}  // namespace vfw

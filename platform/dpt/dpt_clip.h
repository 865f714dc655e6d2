// DPT clips: the host's title clips of crawls and rolls, written by the DPT title writer
// module (DpsTitle.dll, here dpstitle.so beside the platform library) and read back by the
// host side (and the tests).
//
// The file form is ours. All fields are little-endian:
//   +0   char[4]  "DPTC"
//   +4   u32      form version, 1
//   +8   u32      kind as DptCreate was given it (3 crawl, 2 roll)
//   +12  u32      frame width in pixels
//   +16  u32      frame height in pixels
//   +20  u32      frame count
//   +24  frames, each width x height 32-bit pixels exactly as DptWrite was given them
//        (rows bottom-up, B G R A bytes): nothing is lost.
// Every frame of a clip has the size of its first. A clip is written under a temporary name
// in its folder and takes its own name only when DptClose finishes it, so a clip file is
// always whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/kernel.h"

constexpr uint32_t kDptClipVersion = 1;
constexpr uint32_t kDptHeaderBytes = 24;
// Sides above this are refused by the writer and the reader.
constexpr uint32_t kDptMaxSide = 16384;
constexpr uint32_t kDptMaxFrames = 100000;

struct DptClip {
    uint32_t kind = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<std::vector<uint32_t>> frames;
};

CG_PLATFORM_BEGIN

// Reads the clip of a Windows file name; false, with clip untouched, when the file is missing
// or not a whole clip of this form.
bool ReadDptClip(const char* windowsName, DptClip* clip);

CG_PLATFORM_END

// The module's exports (stdcall on the host's platform). DptCreate returns null when the file
// cannot be started; DptWrite returns 0 when the frame was refused (null pixels, a size that
// differs from the first frame's or is out of range, a write that failed), else 1; DptClose
// finishes the file (or throws the partial one away after a failure) and frees the handle,
// returning 1 when the clip is in place.
typedef void* (*DptCreateFn)(const char* fileName, int kind);
typedef int (*DptWriteFn)(void* handle, const void* pixels, int width, int height);
typedef int (*DptCloseFn)(void* handle);

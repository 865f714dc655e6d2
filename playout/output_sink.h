// The two outputs at the edges of the system: the writer of DPS and RVD video files and the
// second output device, which shows nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/afx/file.h"

// Writer of DPS and RVD video files, a form of ours (all fields little-endian):
//   +0   char[4]  "DPSV"
//   +4   u32      form version, 1
//   +8   u32      frame width in pixels
//   +12  u32      frame height in pixels
//   +16  u32      format: 1 24-bit rows bottom-up (.RVD), 3 32-bit rows bottom-up (.DPS)
//   +20  u32      frame count
//   +24  frames, each width x height x 3 or 4 bytes exactly as the maker converted them.
// The frame size is the title model's frame size when the file is opened; the format comes
// from the name. The file grows under a temporary name in its folder and takes its own name
// when the last frame is written, or when the writer goes with fewer frames (the count then
// says how many); a file of no frames is not left at all.
class CDpsVideoSink {
public:
    CDpsVideoSink() = default;
    virtual ~CDpsVideoSink();
    CDpsVideoSink(const CDpsVideoSink&) = delete;
    CDpsVideoSink& operator=(const CDpsVideoSink&) = delete;
    // False when the name holds neither ".RVD" nor ".DPS", the count or the frame size is out
    // of range, or the file cannot be made.
    bool Open(const char* path, int frameCount);
    // One picture in the file's format; false when it cannot be written (the file is then
    // given up and the old one of that name kept) or all frames are in.
    bool WriteFrame(const uint32_t* frame);

private:
    void Finish();
    void GiveUp();

    CFile m_file;
    bool m_open = false;
    std::string m_name;
    std::string m_temporary;
    uint32_t m_frameBytes = 0;
    uint32_t m_total = 0;
    uint32_t m_written = 0;
};

constexpr uint32_t kDpsHeaderBytes = 24;
constexpr uint32_t kDpsMaxSide = 16384;
constexpr uint32_t kDpsMaxFrames = 1000000;

struct DpsVideo {
    uint32_t width = 0, height = 0, format = 0;
    std::vector<std::string> frames;
};

// Reads a file the writer made (a Windows name); false, video untouched, when it is missing
// or not whole.
bool ReadDpsVideo(const char* path, DpsVideo* video);

// A second output device for frames and card settings. It never reports ready, so the main
// frame deletes it at start-up and g_altDevice stays null; every user tests g_altDevice first.
class CAltOutputDevice {
public:
    CAltOutputDevice() = default;
    virtual ~CAltOutputDevice() = default;
    // A card setting or a switch; no effect, false.
    bool SetOption(int value, uint8_t option);
    // One frame of width x height ARGB pixels; no effect.
    virtual void ShowFrame(const uint32_t* pixels, int width, int height, int flag, int a, int b, int c);

    uint8_t m_ready = 0;
};

// Start-up of the main frame: a ready titling card without a host uses the card (mode 1);
// otherwise a second device is tried and, not being ready, deleted again (mode 0, no device).
// A device that stays (mode 2) gets the card settings from the caller through SetOption.
void InitOutputDevice(bool hasHost, bool cardReady);

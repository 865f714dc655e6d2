// The two outputs at the edges of the system: the writer of DPS and RVD video files and the
// second output device. Both accept everything they are given and store or show nothing.
#pragma once

#include <cstdint>

// Writer behind the export of a screen as a DPS or RVD video file. Every open and every
// frame is accepted and nothing is written, so such an export runs to its end without a file.
class CDpsVideoSink {
public:
    CDpsVideoSink() = default;
    virtual ~CDpsVideoSink() = default;
    // The makers give up the export when this is false.
    bool Open(const char* path, int frameCount);
    // One 32-bit picture as the maker prepared it; the makers stop at the first false.
    bool WriteFrame(const uint32_t* frame);
};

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

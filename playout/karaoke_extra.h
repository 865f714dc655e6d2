// An extra of a karaoke screen: one of its other units, shown and hidden with F1 to F8 while
// the song plays. A unit with an animation plays it once at 25 frames per second and then
// leaves the output.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

class CAniSource;

class KaraokeExtra {
public:
    KaraokeExtra(int unitIndex, int toCard);
    ~KaraokeExtra();
    KaraokeExtra(const KaraokeExtra&) = delete;
    KaraokeExtra& operator=(const KaraokeExtra&) = delete;

    void Toggle();
    // tick 0 shows the extra; any other value steps a running animation.
    void Step(int tick);
    void Hide();

    int32_t m_frameCount = 0;  // the animation's frames, 0 none
    int32_t m_unitIndex;
    int32_t m_currentFrame = -1;  // -1 idle
    int32_t m_toCard;
    int32_t m_shown = 0;
    CAniSource* m_source = nullptr;  // owned
    SYSTEMTIME m_start = {};
};

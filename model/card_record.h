// The titling card's 20-byte settings record, kept by the card wrapper and stored whole in
// the settings file.
#pragma once

#include <cstddef>
#include <cstdint>

struct CardRecord {
    uint16_t videoGain;      // 0..511
    uint8_t brightness;
    uint8_t contrast;
    uint8_t saturation;
    uint8_t horizontalPhase; // 0..63
    uint8_t keyDelay;
    uint8_t subcarrierPhase;
    uint8_t keyState;        // 0 frame store, 1 background through, 2 overlay
    uint8_t timeBase;        // 0 internal, 1 external
    uint8_t signalSource;    // 0 composite, 1 Y/C, 2 YUV, 3 digital
    uint8_t genlock;         // 0 TV, 1 VTR
    uint32_t sdiHorizontalPhase;  // 0..863
    uint32_t sdiVerticalPhase;    // 0..624
};

static_assert(sizeof(CardRecord) == 20);
static_assert(offsetof(CardRecord, brightness) == 2);
static_assert(offsetof(CardRecord, keyState) == 8);
static_assert(offsetof(CardRecord, genlock) == 11);
static_assert(offsetof(CardRecord, sdiHorizontalPhase) == 12);
static_assert(offsetof(CardRecord, sdiVerticalPhase) == 16);

// The frame's defaults for its copy of the record (hosted, or no ready card).
void SetDefaultCardRecord(CardRecord* record, bool hosted);

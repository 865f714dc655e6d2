// One key frame of a unit, and one frame of a piece in a unit's animation frame table.
#pragma once

#include <cstddef>
#include <cstdint>

struct KeyFrameRecord {
    int16_t x;        // centre of the piece, frame pixels
    int16_t y;
    int32_t layer;    // drawing-order key: 0 back, 99999 front
    int16_t spare1;
    int16_t spare2;
    uint16_t turn;    // key frame: non-zero turns along the path; frame: degrees
    int16_t alpha;    // 0 transparent to 255 opaque
    float scaleX;
    float scaleY;
    float factor3;
    // A clip rectangle under 2 x 2 pixels stands for the piece's own rectangle at rest.
    int32_t clipLeft;
    int32_t clipTop;
    int32_t clipRight;
    int32_t clipBottom;
};

static_assert(sizeof(KeyFrameRecord) == 44);
static_assert(offsetof(KeyFrameRecord, layer) == 4);
static_assert(offsetof(KeyFrameRecord, spare1) == 8);
static_assert(offsetof(KeyFrameRecord, turn) == 12);
static_assert(offsetof(KeyFrameRecord, alpha) == 14);
static_assert(offsetof(KeyFrameRecord, scaleX) == 16);
static_assert(offsetof(KeyFrameRecord, scaleY) == 20);
static_assert(offsetof(KeyFrameRecord, factor3) == 24);
static_assert(offsetof(KeyFrameRecord, clipLeft) == 28);
static_assert(offsetof(KeyFrameRecord, clipBottom) == 40);

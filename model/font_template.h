// Faces and font bytes that new text units take.
#pragma once

#include <cstddef>
#include <cstdint>

struct FontTemplate {
    char faceChinese[32];
    char faceWestern[32];
    uint8_t charsetChinese;
    uint8_t pitchChinese;
    uint8_t charsetWestern;
    uint8_t pitchWestern;
};

static_assert(sizeof(FontTemplate) == 68);
static_assert(offsetof(FontTemplate, charsetChinese) == 64);

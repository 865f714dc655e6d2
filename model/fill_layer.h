// The 300-byte fill style of one coloured part of a unit or of a screen background.
// Stored unchanged inside unit and screen records and the style libraries; it holds no
// pointers, so it can be copied byte for byte between them.
#pragma once

#include <cstddef>
#include <cstdint>

struct FillLayer {
    int16_t fillKind;            // 0 colour, 1 gradient, 2 template tile, 3 picture; other: empty
    int16_t option;              // gradient/picture mapping; even samples at the character's place
    uint32_t colour;             // ARGB
    uint32_t gradientColours[16];
    uint32_t gradientPositions[16];  // 0 to 1,200, ascending
    int16_t gradientShape;       // 1 linear, 2 radial, 3 four corners
    int16_t stopCount;           // 2 to 16
    int16_t gradientParam1;      // linear x weight; radial centre x in percent
    int16_t gradientParam2;      // linear y weight; radial centre y in percent
    int32_t templateTile;
    int16_t alphaMode;           // 0 flat, 1 pattern, 2 mask; other: the pattern's own alpha
    int16_t alphaValue;          // 0 to 255
    int16_t alphaLevelA;
    int16_t alphaLevelB;
    uint8_t unused156[12];
    int16_t value168;            // 2 from the alpha-pattern page; not read by rendering
    int16_t alphaPattern;        // pattern number (mode 1) or mask number (mode 2)
    char pictureFile[128];       // relative to the program folder, or "--sysimagepath--..."
};

static_assert(sizeof(FillLayer) == 300);
static_assert(offsetof(FillLayer, colour) == 4);
static_assert(offsetof(FillLayer, gradientColours) == 8);
static_assert(offsetof(FillLayer, gradientPositions) == 72);
static_assert(offsetof(FillLayer, gradientShape) == 136);
static_assert(offsetof(FillLayer, stopCount) == 138);
static_assert(offsetof(FillLayer, gradientParam1) == 140);
static_assert(offsetof(FillLayer, gradientParam2) == 142);
static_assert(offsetof(FillLayer, templateTile) == 144);
static_assert(offsetof(FillLayer, alphaMode) == 148);
static_assert(offsetof(FillLayer, alphaValue) == 150);
static_assert(offsetof(FillLayer, alphaLevelA) == 152);
static_assert(offsetof(FillLayer, alphaLevelB) == 154);
static_assert(offsetof(FillLayer, unused156) == 156);
static_assert(offsetof(FillLayer, value168) == 168);
static_assert(offsetof(FillLayer, alphaPattern) == 170);
static_assert(offsetof(FillLayer, pictureFile) == 172);

// The colour-set library libs\zmvar8.lib and the built-in table it is written from.
//
// File (little-endian): 28 bytes of header text "Podak Kmx VarColor Lib" padded with zeros,
// u32 set count at 28, then count VarColorSet records of 144 bytes. The editor writes the
// 168 built-in sets at every start and reads them back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct VarColorSet {
    uint32_t colours[16];   // ARGB
    int32_t positions[16];  // 0..1200, ascending
    int32_t count;          // 1..16
    int32_t shape;          // 1 linear, 2 radial, 3 four-corner
    int32_t param1;         // linear: direction x; radial: centre x in percent
    int32_t param2;         // linear: direction y; radial: centre y in percent
};
static_assert(sizeof(VarColorSet) == 144);
static_assert(offsetof(VarColorSet, positions) == 64);
static_assert(offsetof(VarColorSet, count) == 128);
static_assert(offsetof(VarColorSet, shape) == 132);
static_assert(offsetof(VarColorSet, param1) == 136);
static_assert(offsetof(VarColorSet, param2) == 140);

constexpr int kVarSetMaxStops = 16;
constexpr int kVarSetMaxPosition = 1200;
constexpr int kBuiltInSetCount = 168;
constexpr int kColourSetLibraryMax = 256;
constexpr size_t kColourSetHeaderSize = 28;
constexpr size_t kColourSetRecordsAt = 32;
extern const char kColourSetHeaderText[];  // "Podak Kmx VarColor Lib"

// Shape, parameters and the direction-handle point of a style (1..7; any other: linear 1, 1).
// The point is given for a direction square of inner size w x h.
struct ColourSetStyle {
    int shape, param1, param2;
    int handleX, handleY;
};
ColourSetStyle StyleOf(int style, int w, int h);

// Built-in set i (0..167) as the library holds it: opaque stops evenly spaced.
VarColorSet BuiltInSet(int i);
// The style the built-in table gives set i.
int BuiltInStyle(int i);

// "<program folder>\libs\zmvar8.lib".
std::string ColourSetLibraryPath();

// Writes the header, the count 168 and the built-in sets, whole or not at all; false (the
// file before left as it was) when it cannot be written.
bool WriteColourSetLibrary(const char* path);

enum ColourSetReadStatus {
    COLOUR_SETS_OK = 0,
    COLOUR_SETS_MISSING = 1,  // the file cannot be opened
    COLOUR_SETS_DAMAGED = 2,  // wrong header text, a count or a set out of bounds, a short file
};
// Reads up to 256 sets into sets (room for 256) and returns how many: every whole, valid set
// before the first damage. status (when not null) tells what was found.
int ReadColourSetLibrary(const char* path, VarColorSet* sets, int* status);
// The message for a damaged library, naming the file (GBK).
std::string ColourSetDamageText(const char* path);

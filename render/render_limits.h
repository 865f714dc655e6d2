// What one unit's rendering may allocate. Every size that drives an allocation comes from the
// unit's fields, which a damaged file can set to anything; the editor's largest units stay far
// below these bounds (a thousand characters of 100 pixels take about 60 million pixels).
#pragma once

#include <cstdint>

// All pieces of a unit together (both sets of a karaoke unit), and each composed image (a
// karaoke line, a unit bent by its path).
constexpr int64_t kMaxUnitImagePixels = int64_t{64} << 20;
// One fill pattern.
constexpr int64_t kMaxPatternPixels = int64_t{32} << 20;

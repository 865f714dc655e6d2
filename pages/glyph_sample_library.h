// The glyph-sample library libs\zmsample.lib: saved text styles, each the whole UnitRecord of
// a unit with a 58 x 58 picture of the letter "A" drawn in its style.
//
// Layout (little-endian):
//   0   u32 sample count N (at most 80)
//   4   u32 thumbnail width W, 8 u32 thumbnail height H (always 58 and 58)
//   12 + i x 19,184           sample i's UnitRecord (5,728 bytes)
//   12 + i x 19,184 + 5,728   its thumbnail: 58 x 58 ARGB words, top row first
// Bytes after sample N - 1 may remain from deleted samples. A delete moves the later samples
// down and never shortens the file.
//
// Every change is written as a whole new file that replaces the old one only once complete.
// A header other than 58 x 58, a count above 80 or samples cut off by the file's end make a
// damaged library: its whole samples are still used, and the reader says it is damaged.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/win_types.h"

struct UnitRecord;
class CTitleUnit;

constexpr int kGlyphSampleSize = 58;
constexpr int kGlyphSampleMax = 80;
constexpr int kGlyphSamplePixels = kGlyphSampleSize * kGlyphSampleSize;
constexpr int64_t kGlyphSampleHeader = 12;
constexpr int64_t kGlyphSampleStride = 5728 + kGlyphSamplePixels * 4;  // 19,184
inline constexpr char kGlyphSampleLibraryName[] = "libs\\zmsample.lib";
inline constexpr char kGlyphSampleBackgroundName[] = "libs\\bkbmp.bmp";

// File offset of sample i's record; its thumbnail follows it.
constexpr int64_t GlyphSampleAt(int i) { return kGlyphSampleHeader + int64_t(i) * kGlyphSampleStride; }

enum GlyphSampleStatus {
    GSS_READ = 0,
    GSS_CANNOT_OPEN = 1,
    GSS_DAMAGED = 2,
};

// g_programDir joined with "libs\zmsample.lib".
std::string GlyphSampleLibraryPath();

// The number of whole samples the library holds (0 when it cannot be opened), at most 80.
int ReadGlyphSampleCount(const char* path, int* count);

// Sample i of the library: its record and its thumbnail (either may be null). False when the
// library cannot be read, holds no whole sample i or its record would not load into a unit.
bool ReadGlyphSample(const char* path, int i, UnitRecord* record, uint32_t* thumbnail);

// Writes the record and thumbnail as sample `count` and the header with count + 1, creating
// the library when there is none. False, the file as it was, when it cannot be written or
// count is outside 0..79.
bool AppendGlyphSample(const char* path, int count, const UnitRecord& record, const uint32_t* thumbnail);

// Removes sample index of count: later samples move down, the count becomes count - 1.
bool DeleteGlyphSample(const char* path, int count, int index);

// The sample's drawing style: edge width 2, blur width 6, blur offsets of 6 and a shadow whose
// larger offset is 6, each with its sign and only where set; character size 16 x 42 with a
// blur, else 20 x 48 with a shadow, else 24 x 56.
void NormaliseSampleStyle(CTitleUnit& unit);

// The 58 x 58 thumbnail of a record: an "A" in its style, its drawn box centred, over the
// background (58 x 58 ARGB; null for none).
void MakeSampleThumbnail(const UnitRecord& record, const uint32_t* background, uint32_t* thumbnail);

// The message box for a status other than GSS_READ (caption "字模"), naming the library.
void ReportGlyphSampleProblem(HWND owner, int status, const char* path);

// Reading units in two steps, so that a file is checked whole before the model changes:
// first every unit of the file is read and checked into a staged unit, then the staged units
// are placed into the unit table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/screen_record.h"
#include "model/title_files.h"
#include "model/unit_record.h"

class CFile;

// Bounds of the values a title file may hold, far beyond what any title of the system
// reaches; a file beyond them is refused, so that the arithmetic and the allocations that
// follow from them stay within their types and within memory.
constexpr int32_t kMaxTitleFrames = 24 * 60 * 60 * 25;  // a day at 25 frames a second
constexpr int32_t kMaxUnitCoordinate = 1 << 20;          // places, turns and spacing
constexpr int32_t kMaxCharSize = 1024;        // character width and height of text units
constexpr int32_t kMaxShapeBox = 4096;        // box width and height of the other kinds
constexpr int32_t kMaxStrokeWidth = 100;      // edge, pen and blur widths (the editor: 60)
constexpr int32_t kMaxShadowOffset = 1024;    // shadow offsets (the editor: 35)
constexpr int32_t kMaxHandwritingPoints = 1 << 20;

struct StagedUnit {
    UnitRecord record;
    std::vector<int32_t> pointsX;  // a drawing's points (kinds 10 to 14)
    std::vector<int32_t> pointsY;
    std::vector<int32_t> hand[3];  // handwriting points
};

// True when the file gave all size bytes.
bool ReadFileBytes(CFile& file, void* buffer, size_t size);
// The bytes between the file's position and its end.
uint64_t BytesLeft(CFile& file);

// Reads one unit in stream form. screen is the screen the unit will go to, or -1 to keep the
// record's. False when the stream ends early or holds a count or index that does not fit;
// CFileException* from the file layer passes through.
bool ReadStagedUnit(CFile& file, int version, int screen, StagedUnit& out);
// The checks ReadStagedUnit makes of a record read whole, for readers of other layouts: the
// counts of fields the record's kind never reads are brought within their tables; false when
// a count, index or value the kind uses does not fit (screen as for ReadStagedUnit).
bool CheckStagedRecord(UnitRecord& record, int screen);
// The timing of a screen record (wipe-in, hold and wipe-out lengths) within the bounds above.
bool ScreenRecordFits(const ScreenRecord& screen);

// Makes the unit and stores it in g_unitTable[index] (which the caller has checked).
void PlaceStagedUnit(StagedUnit& staged, int index, int screen);

// An animation title file read and checked whole: its header, its screen and its units.
struct StagedScreenFile {
    ScreenFileHeader header;
    ScreenRecord screen;
    std::vector<StagedUnit> units;
};

// Reads the animation title file at path into staging, every record checked, at most maxUnits
// units, each for screen (-1: the record's). SFS_READ (ScreenFileStatus) only when the header
// is a title's and the records fit and end where the file ends. denyWrite keeps writers out
// while it reads.
int ReadStagedScreenFile(const char* path, int maxUnits, int screen, bool denyWrite,
                         StagedScreenFile& out);

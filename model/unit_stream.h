// Reading units in two steps, so that a file is checked whole before the model changes:
// first every unit of the file is read and checked into a staged unit, then the staged units
// are placed into the unit table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/unit_record.h"

class CFile;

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
// Makes the unit and stores it in g_unitTable[index] (which the caller has checked).
void PlaceStagedUnit(StagedUnit& staged, int index, int screen);

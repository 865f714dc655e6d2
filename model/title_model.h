// The title model: the global screen and unit tables and the few globals around them that
// every folder reads. The editor, the file readers and the generators fill and clear them.
#pragma once

#include <cstdint>

#include "model/font_template.h"
#include "model/screen_record.h"
#include "model/unit_record.h"

class CTitleUnit;

constexpr int kMaxScreens = 300;
constexpr int kUnitSlots = 20480;
constexpr int kGroupUnitSlot = kUnitSlots - 1;  // the group unit's slot
constexpr int kMaxUnits = kUnitSlots - 1;       // a model with this many units is full

extern ScreenRecord g_screenTable[kMaxScreens];
extern int32_t g_screenCount;
extern int32_t g_currentScreen;
extern int32_t g_currentItem;
extern int32_t g_currentSubItem;  // the sub-item that new units copy beside screen and item
extern int32_t g_currentScreenKind;
extern int32_t g_screenIdCounter;

extern CTitleUnit* g_unitTable[kUnitSlots];
extern int32_t g_unitCount;
extern int32_t g_selectedUnit;  // -1 none
extern CTitleUnit* g_currentUnit;   // the selected unit, else the current-style unit
extern CTitleUnit* g_templateUnit;  // the current-style unit
extern FontTemplate g_fontTemplate;

extern int32_t g_frameWidth;   // 720
extern int32_t g_frameHeight;  // 576
// Scroll origin of the title window's view; overlay units are stored relative to it.
extern int32_t g_viewOriginX;
extern int32_t g_viewOriginY;
extern char g_programDir[128];

// Transfer buffers of unit records.
extern int32_t g_pointBufferX[kPointBufferSize];
extern int32_t g_pointBufferY[kPointBufferSize];
extern UnitRecord g_styleRecord;

// Sets g_screenCount to the number of screens that hold something and returns it.
int ComputeScreenCount();

// The unit table's own operations, which keep the table packed. InsertUnitAt opens a gap at
// index (0 .. g_unitCount) for the unit and takes it over; false, with the unit not taken,
// when the table is full or the index is outside. RemoveUnitAt destroys the unit at index
// and closes the gap; g_currentUnit and g_selectedUnit let go of it.
bool InsertUnitAt(int index, CTitleUnit* unit);
void RemoveUnitAt(int index);

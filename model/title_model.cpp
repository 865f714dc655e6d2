/*
 * Defines the title model's global tables and their basic operations. InitScreenRecord fills a
 * screen with the defaults of a kind, ComputeScreenCount derives the screen count from the
 * contents, and InsertUnitAt and RemoveUnitAt shift units so that slots 0 to g_unitCount - 1 stay
 * packed. The table owns the units it holds: RemoveUnitAt deletes the one it takes out.
 */
#include "model/title_model.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "model/shell_services.h"
#include "model/title_unit.h"

ScreenRecord g_screenTable[kMaxScreens];
int32_t g_screenCount = 0;
int32_t g_currentScreen = 0;
int32_t g_currentItem = 0;
int32_t g_currentSubItem = 0;
int32_t g_currentScreenKind = 0;
int32_t g_screenIdCounter = 0;

CTitleUnit* g_unitTable[kUnitSlots];
int32_t g_unitCount = 0;
int32_t g_selectedUnit = -1;
CTitleUnit* g_templateUnit = nullptr;
CTitleUnit* g_currentUnit = nullptr;
FontTemplate g_fontTemplate;

int32_t g_frameWidth = 720;
int32_t g_frameHeight = 576;
int32_t g_viewOriginX = 0;
int32_t g_viewOriginY = 0;
char g_programDir[128];

int32_t g_pointBufferX[kPointBufferSize];
int32_t g_pointBufferY[kPointBufferSize];
UnitRecord g_styleRecord;

// kind only picks defaults and is not stored: record->kind stays 0 from the memset. Each call also
// uses up one value of g_screenIdCounter.
void InitScreenRecord(ScreenRecord* record, int kind) {
    std::memset(record, 0, sizeof(*record));
    record->outEdgeBand = 2;
    record->inEdgeBand = 2;
    record->outEdgeColour = 0xFFFCFCFC;
    record->inEdgeColour = 0xFFFCFCFC;
    record->wipeInLength = g_settings.wipeInLength;
    record->screenId = g_screenIdCounter++;
    record->value40[0] = 100;
    record->value40[1] = 100;
    record->rollLeft = 0;
    record->rollTop = 0;
    record->rollRight = g_frameWidth - 1;
    record->rollBottom = g_frameHeight - 1;
    record->crawlDirection = 0;
    record->stopRow = 480;
    record->linesPerPage = 1;
    record->playoutValue = 100;
    record->playCount = 1;
    record->startItem = 0;
    switch (kind) {
    case SK_TITLE:
        record->wipeOutLength = g_settings.wipeOutLength;
        record->holdLength = g_settings.holdLength;
        break;
    case SK_CRAWL:
        record->wipeOutLength = 2;
        for (CrawlItem& item : record->crawl.items) item.speed = 2;
        break;
    case SK_LYRICS:
        record->wipeInKind = LT_CUT;
        record->wipeOutKind = LT_CUT;
        record->wipeOutLength = 1;
        break;
    case SK_KARAOKE:
        record->wipeOutKind = 0;
        record->wipeOutLength = 0;
        record->markCount = 0;
        record->wipeInKind = 1;
        break;
    default:
        record->wipeOutLength = 2;
        break;
    }
}

int ComputeScreenCount() {
    // Sports screens count even without units: with one at index 3 and the highest unit on screen
    // 1 the result is 4. They are looked for only below the old g_screenCount; an empty model
    // gives 0.
    int last = -1;
    for (int i = 0; i < g_screenCount && i < kMaxScreens; ++i)
        if (g_screenTable[i].kind == SK_SPORTS) last = i;
    for (int i = 0; i < g_unitCount; ++i)
        if (g_unitTable[i] && g_unitTable[i]->m_screen > last) last = g_unitTable[i]->m_screen;
    g_screenCount = last + 1;
    return g_screenCount;
}

bool InsertUnitAt(int index, CTitleUnit* unit) {
    const int n = std::clamp(g_unitCount, 0, kMaxUnits);
    if (!unit || n >= kMaxUnits || index < 0 || index > n) return false;
    // Moves from the top down because the ranges overlap. n is at most 20478 here, so the last
    // slot written leaves the group unit's slot alone.
    std::move_backward(g_unitTable + index, g_unitTable + n, g_unitTable + n + 1);
    g_unitTable[index] = unit;
    g_unitCount = n + 1;
    return true;
}

void RemoveUnitAt(int index) {
    const int n = std::clamp(g_unitCount, 0, kMaxUnits);
    if (index < 0 || index >= n) return;
    CTitleUnit* unit = g_unitTable[index];
    if (unit && g_currentUnit == unit) g_currentUnit = g_templateUnit;
    if (g_selectedUnit == index) g_selectedUnit = -1;
    delete unit;
    std::move(g_unitTable + index + 1, g_unitTable + n, g_unitTable + index);
    // After the shift slot n - 1 still holds a moved or deleted pointer, which a later delete
    // would free again.
    g_unitTable[n - 1] = nullptr;
    g_unitCount = n - 1;
}

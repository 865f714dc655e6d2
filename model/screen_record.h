// The 4,772-byte record of one screen: play kind, in and out effects, timing, a
// kind-specific area, overlay switches and the background fill.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/fill_layer.h"

enum ScreenKind {
    SK_TITLE = 0,
    SK_CRAWL = 1,
    SK_ROLL = 2,
    SK_LYRICS = 3,
    SK_ANIMATION = 4,
    SK_KARAOKE = 5,
    SK_SPORTS = 6,
    SK_RIGHT_CRAWL = 101,  // insert code only: a crawl with the direction flag set
};

enum ScreenWipe {
    SW_LIVE = -1,
    SW_CUT = 0,
    SW_FADE = 1,
    SW_SLIDE_UP = 2,
    SW_SLIDE_DOWN = 3,
    SW_SLIDE_LEFT = 4,
    SW_SLIDE_RIGHT = 5,
    SW_LINE = 6,      // 6 to 9
    SW_DIAGONAL = 10, // 10 to 13
};

enum LyricTransition {
    LT_FADE = 0,
    LT_LEFT = 1,
    LT_RIGHT = 2,
    LT_UP = 3,
    LT_DOWN = 4,
    LT_CUT = 5,
    LT_ROLL = 6,
};

// One item of a crawl screen.
struct CrawlItem {
    int32_t speed;    // 0 to 3
    int32_t trigger;  // 1 live, 2 timed, 3 GPI, other manual
    int32_t year;
    int32_t month;
    int32_t day;
    int32_t hour;
    int32_t minute;
    int32_t second;
    int32_t repeat;
};
static_assert(sizeof(CrawlItem) == 36);

constexpr int kCrawlItems = 110;
constexpr int kLyricMarks = 1000;
constexpr int kKaraokeWordTimes = 1000;

// Overlay switches of a crawl screen.
enum CrawlOverlay {
    CO_STATION_LOGO = 0,
    CO_CORNER_LOGO = 1,
    CO_ROUND_CLOCK = 2,
    CO_DIGITAL_CLOCK = 3,
};

struct ScreenRecord {
    int32_t kind;           // ScreenKind
    int32_t wipeInKind;     // title/animation: ScreenWipe; karaoke: type (1 or 2 singers)
    int32_t wipeOutKind;    // title/animation: ScreenWipe; lyrics: LyricTransition; karaoke: start cue
    int32_t wipeOutLength;  // title/animation: frames; crawl/roll: speed; lyrics: transition speed; karaoke: style
    int32_t screenId;
    int32_t outEdgeBand;
    int32_t inEdgeBand;
    uint32_t outEdgeColour;
    uint32_t inEdgeColour;
    int32_t wipeInLength;   // frames
    int32_t value40[2];
    char rollPicture[124];
    int32_t crawlDirection;  // 1 moves right
    int32_t rollLeft;
    int32_t rollTop;
    int32_t rollRight;
    int32_t rollBottom;
    int32_t stopRow;         // roll: stop row; crawl: vertical position
    int32_t linesPerPage;
    int32_t playoutValue;
    int32_t packMade;        // a pack file of this screen exists
    int32_t unused208;
    union {
        int32_t markCount;   // lyrics
        struct {
            int16_t wordCount1;  // karaoke
            int16_t wordCount2;
        };
    };
    union {  // kind-specific area
        struct {
            CrawlItem items[kCrawlItems];
            uint8_t unused3960[12];
            int32_t intervals[3];       // minutes; the first is the clocks' interval
            int32_t overlaySwitch[4];   // CrawlOverlay
        } crawl;
        int32_t lyricMarks[kLyricMarks];  // hundredths; negative: minus the off time
        struct {
            int16_t wordTimes1[kKaraokeWordTimes];  // tenths of a second
            int16_t wordTimes2[kKaraokeWordTimes];
        } karaoke;
        uint8_t area[4000];
    };
    char wipeInMask[124];
    int32_t holdLength;
    char wipeOutMask[120];
    int32_t playCount;
    int32_t startItem;
    FillLayer background;
};

static_assert(sizeof(ScreenRecord) == 4772);
static_assert(offsetof(ScreenRecord, screenId) == 16);
static_assert(offsetof(ScreenRecord, outEdgeColour) == 28);
static_assert(offsetof(ScreenRecord, wipeInLength) == 36);
static_assert(offsetof(ScreenRecord, value40) == 40);
static_assert(offsetof(ScreenRecord, rollPicture) == 48);
static_assert(offsetof(ScreenRecord, crawlDirection) == 172);
static_assert(offsetof(ScreenRecord, rollLeft) == 176);
static_assert(offsetof(ScreenRecord, rollBottom) == 188);
static_assert(offsetof(ScreenRecord, stopRow) == 192);
static_assert(offsetof(ScreenRecord, linesPerPage) == 196);
static_assert(offsetof(ScreenRecord, playoutValue) == 200);
static_assert(offsetof(ScreenRecord, packMade) == 204);
static_assert(offsetof(ScreenRecord, markCount) == 212);
static_assert(offsetof(ScreenRecord, wordCount2) == 214);
static_assert(offsetof(ScreenRecord, area) == 216);
static_assert(offsetof(ScreenRecord, crawl.intervals) == 4188);
static_assert(offsetof(ScreenRecord, crawl.overlaySwitch) == 4200);
static_assert(offsetof(ScreenRecord, karaoke.wordTimes2) == 2216);
static_assert(offsetof(ScreenRecord, wipeInMask) == 4216);
static_assert(offsetof(ScreenRecord, holdLength) == 4340);
static_assert(offsetof(ScreenRecord, wipeOutMask) == 4344);
static_assert(offsetof(ScreenRecord, playCount) == 4464);
static_assert(offsetof(ScreenRecord, startItem) == 4468);
static_assert(offsetof(ScreenRecord, background) == 4472);

// Resets a record to the defaults of a screen kind; the kind field stays 0.
void InitScreenRecord(ScreenRecord* record, int kind);

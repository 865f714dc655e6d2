// CQuotePages: the stock-quote pages composed from a loaded CQuoteTable and put on the
// titling card: an index page of both exchanges, the five leading gainers and losers and the
// five largest turnovers of each, and each exchange's A shares rolling up the screen.
//
// Pages are composed in the page frame (frame width x twice the frame height, ARGB) from a
// background picture and text cells, then wiped onto the card along diagonals from a
// corner. The lists are written into card memory a line at a time while the card scrolls:
// the card's memory is a ring of GetRollPeriod(step) lines, the page frame a band of rows
// that the list reuses as they roll past.
//
// Text cells are temporary text units of the title window, laid out and rendered as the
// editor renders text, then blended into the page frame.
//
// Keys while playing: ESC ends the current wipe or roll (the next page follows) and, in the
// wait between pages, the whole play; PAUSE holds a roll or a wait until it is pressed again.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win/win_types.h"

class CQuoteTable;
class CRasterSurface;
class CTitleUnit;

struct QuotePlaySettings {
    int32_t rollSpeed;     // carried, not used
    int32_t pageInterval;  // seconds
    int32_t showIndex;
    int32_t showGainers;   // gainers and losers
    int32_t showShanghaiList;
    int32_t showMoneyFlow;
    int32_t showShenzhenList;
    int32_t displayMode;   // carried, not used
};

constexpr uint32_t kQuoteYellow = 0xFFFFFF00u;  // headings and labels
constexpr uint32_t kQuoteWhite = 0xFFFFFFFFu;   // values, a change of exactly 0
constexpr uint32_t kQuoteRed = 0xFFFF0000u;     // a change above 0
constexpr uint32_t kQuoteGreen = 0xFF00FF00u;   // a change below 0
constexpr uint32_t kQuoteEdge = 0xFF010101u;
constexpr uint32_t kQuoteListColour = 0xFF0000FFu;
constexpr int kQuoteBackgrounds = 9;

class CQuotePages {
public:
    // The table is read, not owned; it must outlive the pages.
    explicit CQuotePages(CQuoteTable* table);
    ~CQuotePages();
    CQuotePages(const CQuotePages&) = delete;
    CQuotePages& operator=(const CQuotePages&) = delete;

    // The chosen pages in turn, each followed by the page interval, then the lists; the card
    // is left cleared. Nothing without a ready titling card. Returns 1.
    int Play(const QuotePlaySettings& settings, const char* sponsor);

    // ---- text cells into the page frame ----
    // width is half a double-byte character's width; a right-aligned cell ends at x.
    void DrawTextCell(const char* text, int x, int y, int width, int height, int edge, uint32_t colour,
                      uint32_t edgeColour, int rightAligned);
    void DrawIntCell(int value, int x, int y, int width, int height, int edge, uint32_t colour,
                     uint32_t edgeColour, int rightAligned);
    void DrawPriceCell(float value, int x, int y, int width, int height, int edge, uint32_t colour,
                       uint32_t edgeColour, int rightAligned);
    // Always left-aligned: the number, then the unit.
    void DrawAmountCell(float value, const char* unit, int x, int y, int width, int height, int edge,
                        uint32_t colour, uint32_t edgeColour);

    // ---- pages ----
    void ShowIndexPage();
    // sign 1: the five leading gainers, -1: the five leading losers.
    void ShowRankPage(int exchange, int sign);
    void ShowMoneyFlowPage(int exchange);
    // kind 0 from the bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
    void WipeIn(int kind);
    void RollList(int exchange);
    void DrawListHeader(int exchange);
    // The next cell of the list (name, latest, change, volume of each share in turn).
    void DrawListCell();
    // The wait between pages on the program clock; false when ESC (or a stop) ended it.
    bool WaitInterval(int seconds);
    // Ends the play under way at once, a paused roll too, and every page after it (the
    // dialog closing while it plays).
    void Cancel();

    // ---- the arithmetic the pages show ----
    // Two decimals: "%d.%02d", "-%d.%02d" for a negative value.
    static void FormatHundredths(float value, char* out, size_t size);
    // "(MM月DD日)" from the Shanghai date record; empty without one.
    void DateText(char* out, size_t size) const;
    // The diagonals that step s of a wipe over `diagonals` copies.
    static void WipeBand(int step, int diagonals, int* first, int* last);
    // A change brought to the nearest hundredth, as the list shows it.
    static float ListChange(float change);
    // The colour of a change by its sign.
    static uint32_t ChangeColour(float change);

    // ---- fields ----
    int32_t m_width, m_height;  // the frame size the pages were made for
    uint32_t* m_frame;          // m_width x 2 m_height, ARGB
    CRasterSurface* m_surface;  // over m_frame
    CQuoteTable* m_table;
    CTitleUnit* m_cell;  // the cell being drawn, null between cells
    int32_t m_backgroundCount;
    uint32_t* m_backgrounds[20];  // the first nine: frame-size pictures, null when not read
    // the list
    int32_t m_bandTop, m_bandBottom;
    int32_t m_rollStep, m_rollPosition;
    int32_t m_nextRowTop;  // where the next row starts in the list
    int32_t m_listComplete;
    int32_t m_contentEnd;
    uint32_t m_listColour;
    RECT m_cellRect;  // the last cell drawn

private:
    // The page frame's first frame from background slot n, or the list colour without it.
    void StartPage(int background);
    void DrawRow(const char* name, float latest, float middle, uint32_t middleColour, int middleX, int y);
    int m_listExchange = 0;
    int m_nextRow = 0, m_nextColumn = 0;
    uint32_t* m_header = nullptr;  // the list header while a list rolls
    bool m_cancelled = false;
};

/*
 * Builds stock-quote pages from a background picture and text cells and plays them on the titling
 * card. Play runs the chosen pages in turn: a Show method fills the first half of m_frame through
 * StartPage and the Draw cells, WipeIn copies it to the card, and WaitInterval holds it. RollList
 * instead uses both halves as a ring of rows, which DrawListCell refills while lines go to the
 * card. Wipe, roll and wait each clear g_playStop at the start, watch it as they pump messages and
 * leave it at 1; m_cancelled outlasts them and ends the play.
 */
#include "generators/quote_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "generators/quote_table.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/user_constants.h"
#include "playout/card_wrap.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "render/image_util.h"
#include "render/play_clock.h"
#include "render/raster_surface.h"

namespace {

const char* const kBackgroundFiles[kQuoteBackgrounds] = {
    "沪深指数底图.tga",     "沪个股底图.tga",         "深个股底图.tga",
    "沪涨幅前5名底图.tga",  "深涨幅前5名底图.tga",    "沪跌幅前5名底图.tga",
    "深跌幅前5底名图.tga",  "沪股资金流向前5名.tga",  "深股资金流向前5名.tga",
};

// The list's layout: columns name, latest, change, volume.
constexpr int kListColumnX[4] = {50, 320, 460, 620};
constexpr int kListFirstRow = 50;
constexpr int kListRowPitch = 42;  // 32 + 10
constexpr int kListStrip = 44;     // lines below a row's top cleared before it is drawn
constexpr int kListLead = 200;     // a row is drawn once it lies this close ahead
constexpr int kCardFillRows = 1301;
constexpr int kWipeSteps = 50;
constexpr int kWipeFront = 5;

bool CardReady() { return g_card && g_card->Ready() && g_cardSurface; }

// Rank pages: exchange, sign, background slot, wipe kind.
struct RankPage {
    int exchange, sign, background, wipe;
};
// The order here is also the play order: an exchange's gainers, then its losers.
constexpr RankPage kRankPages[4] = {{0, 1, 3, 1}, {0, -1, 5, 2}, {1, 1, 4, 3}, {1, -1, 6, 0}};

}  // namespace

CQuotePages::CQuotePages(CQuoteTable* table)
    : m_width(std::clamp(g_frameWidth, 1, 720)), m_height(std::clamp(g_frameHeight, 1, 576)), m_frame(nullptr),
      m_surface(nullptr), m_table(table), m_cell(nullptr), m_backgroundCount(kQuoteBackgrounds), m_bandTop(0),
      m_bandBottom(0), m_rollStep(0), m_rollPosition(0), m_nextRowTop(0), m_listComplete(0), m_contentEnd(0),
      m_listColour(kQuoteListColour), m_cellRect{0, 0, 0, 0} {
    const size_t pixels = size_t(m_width) * size_t(m_height);
    m_frame = new uint32_t[pixels * 2]();
    m_surface = new CRasterSurface(m_frame, m_width, 2 * m_height, 0);
    // The whole array is nulled although only nine slots are filled, because the destructor runs
    // delete[] over all of it.
    for (uint32_t*& slot : m_backgrounds) slot = nullptr;
    for (int i = 0; i < kQuoteBackgrounds; ++i) {
        char name[400];
        std::snprintf(name, sizeof name, "%s\\libs\\%s", g_programDir, kBackgroundFiles[i]);
        uint32_t* picture = new uint32_t[pixels]();
        // A picture that cannot be read leaves its slot null, and StartPage then falls back to the
        // list colour.
        if (CImageUtil::LoadImageFile(name, m_width, m_height, picture)) m_backgrounds[i] = picture;
        else delete[] picture;
    }
}

CQuotePages::~CQuotePages() {
    delete m_cell;
    delete m_surface;
    delete[] m_frame;
    delete[] m_header;
    for (uint32_t*& slot : m_backgrounds) {
        delete[] slot;
        slot = nullptr;
    }
}

// ---- text cells ----

void CQuotePages::DrawTextCell(const char* text, int x, int y, int width, int height, int edge, uint32_t colour,
                               uint32_t edgeColour, int rightAligned) {
    delete m_cell;
    m_cell = new CTitleUnit(g_titleWnd, &g_fontTemplate, x, y, x + 100, y + 30);
    CTitleUnit& u = *m_cell;
    std::snprintf(u.m_text, sizeof u.m_text, "%s", text ? text : "");
    u.m_originX = x;
    u.m_originY = y;
    u.m_charWidth = width;
    u.m_charHeight = height;
    u.m_edgeWidth = edge;
    u.m_fill[0].fillKind = 0;
    u.m_fill[0].colour = colour;
    u.m_fill[1].fillKind = 0;
    u.m_fill[1].colour = edgeColour;
    u.Relayout();
    u.Render(3);
    // The width is known only after layout, so the finished rectangle is moved until its right
    // side is x: with x = 300 and a rectangle of 300..364, the shift is -64 and the cell covers
    // 236..300. The pieces are placed relative to the rectangle and move with it.
    if (rightAligned) {
        const LONG shift = x - u.m_rect.right;
        u.m_rect.left += shift;
        u.m_rect.right += shift;
    }
    for (int i = 0; i < u.m_pieceCount; ++i)
        if (u.m_pieceImage[i])
            m_surface->AlphaBlit(u.m_rect.left + u.m_pieceX[i], u.m_rect.top + u.m_pieceY[i], u.m_pieceWidth[i],
                                 u.m_pieceHeight[i], u.m_pieceImage[i], 255);
    // The unit is deleted next, so its final rectangle is kept; DrawListCell takes the list's
    // starting line from it.
    m_cellRect = u.m_rect;
    delete m_cell;
    m_cell = nullptr;
}

void CQuotePages::DrawIntCell(int value, int x, int y, int width, int height, int edge, uint32_t colour,
                              uint32_t edgeColour, int rightAligned) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    DrawTextCell(text, x, y, width, height, edge, colour, edgeColour, rightAligned);
}

void CQuotePages::DrawPriceCell(float value, int x, int y, int width, int height, int edge, uint32_t colour,
                                uint32_t edgeColour, int rightAligned) {
    char text[32];
    FormatHundredths(value, text, sizeof text);
    DrawTextCell(text, x, y, width, height, edge, colour, edgeColour, rightAligned);
}

void CQuotePages::DrawAmountCell(float value, const char* unit, int x, int y, int width, int height, int edge,
                                 uint32_t colour, uint32_t edgeColour) {
    char number[32], text[96];
    FormatHundredths(value, number, sizeof number);
    std::snprintf(text, sizeof text, "%s%s", number, unit ? unit : "");
    DrawTextCell(text, x, y, width, height, edge, colour, edgeColour, 0);
}

void CQuotePages::FormatHundredths(float value, char* out, size_t size) {
    // held where the whole part still fits its printed form
    constexpr double kLargest = 9.0e15;
    const double v = std::isnan(value) ? 0.0 : double(value);
    // The cap also keeps an infinite value from overflowing the cast to long long.
    const double raised = std::min(std::fabs(v) + 0.0005, kLargest);
    const long long whole = static_cast<long long>(raised);
    const int hundredths = static_cast<int>((raised - double(whole)) * 100.0);
    std::snprintf(out, size, v < 0 ? "-%lld.%02d" : "%lld.%02d", whole, hundredths);
}

// Example: -0.126 gives 12.6 + 0.5, cut to 13, and returns -0.13.
float CQuotePages::ListChange(float change) {
    // the nearest hundredth either side of 0: a fall rounds as a rise does
    const double hundredths = std::trunc(std::fabs(double(change)) * 100.0 + 0.5);
    return float((change < 0 ? -hundredths : hundredths) / 100.0);
}

// NaN fails both comparisons and gets white, matching the 0.00 that FormatHundredths prints for
// it.
uint32_t CQuotePages::ChangeColour(float change) {
    return change > 0 ? kQuoteRed : change < 0 ? kQuoteGreen : kQuoteWhite;
}

void CQuotePages::DateText(char* out, size_t size) const {
    if (size) out[0] = '\0';
    char date[9];
    if (!m_table || !m_table->GetDate(0, date)) return;
    // only digits make a date: a byte of a double-byte character would pair with the text after it
    for (int i = 4; i < 8; ++i)
        if (date[i] < '0' || date[i] > '9') return;
    std::snprintf(out, size, "(%.2s月%.2s日)", date + 4, date + 6);
}

// ---- pages ----

void CQuotePages::StartPage(int background) {
    // Only the first half of m_frame is written, which is the part WipeIn reads.
    const size_t pixels = size_t(m_width) * size_t(m_height);
    if (background >= 0 && background < kQuoteBackgrounds && m_backgrounds[background])
        std::memcpy(m_frame, m_backgrounds[background], pixels * sizeof(uint32_t));
    else
        std::fill(m_frame, m_frame + pixels, m_listColour);
}

void CQuotePages::ShowIndexPage() {
    StartPage(0);
    char date[32];
    DateText(date, sizeof date);
    DrawTextCell("沪深股市行情", 200, 20, 24, 48, 2, kQuoteYellow, kQuoteEdge, 0);
    DrawTextCell(date, 250, 100, 16, 30, 1, kQuoteYellow, kQuoteEdge, 0);
    struct Exchange {
        const char* label;
        int top, amountTop;
    };
    const Exchange exchanges[2] = {{"上海指数:", 183, 260}, {"深圳指数:", 346, 423}};
    for (int e = 0; e < 2; ++e) {
        const Exchange& x = exchanges[e];
        // Without an index record the labels are still drawn and the values left out.
        const QuoteRecord* index = m_table ? m_table->FindIndex(e) : nullptr;
        DrawTextCell(x.label, 50, x.top, 18, 32, 1, kQuoteYellow, kQuoteEdge, 0);
        if (index) DrawPriceCell(index->latest, 220, x.top, 18, 32, 1, kQuoteWhite, kQuoteEdge, 0);
        DrawTextCell("涨跌:", 440, x.top, 18, 32, 1, kQuoteYellow, kQuoteEdge, 0);
        if (index) DrawPriceCell(index->change, 550, x.top, 18, 32, 1, ChangeColour(index->change), kQuoteEdge, 0);
        DrawTextCell("成交金额:", 50, x.amountTop, 18, 32, 1, kQuoteYellow, kQuoteEdge, 0);
        // 1e-8 brings the turnover to units of 亿 (100 million): 250,000,000,000 shows as 2500.00.
        if (index) DrawAmountCell(index->turnover * 1e-8f, " (亿元)", 220, x.amountTop, 18, 32, 1, kQuoteWhite, kQuoteEdge);
    }
    WipeIn(0);
}

void CQuotePages::ShowRankPage(int exchange, int sign) {
    // Both arguments are forced to values that kRankPages holds. The search below has no end test,
    // so the table must keep an entry for each pairing of exchange 0 or 1 with sign 1 or -1.
    exchange = exchange ? 1 : 0;
    sign = sign < 0 ? -1 : 1;
    const RankPage* page = kRankPages;
    while (page->exchange != exchange || page->sign != sign) ++page;
    StartPage(page->background);
    DrawTextCell("股票名称", 30, 113, 16, 36, 1, kQuoteYellow, kQuoteEdge, 0);
    DrawTextCell("收盘价", 200, 113, 16, 36, 1, kQuoteYellow, kQuoteEdge, 0);
    DrawTextCell("涨跌幅(%)", 360, 113, 16, 36, 1, kQuoteYellow, kQuoteEdge, 0);
    DrawTextCell("成交量", 550, 113, 16, 36, 1, kQuoteYellow, kQuoteEdge, 0);
    for (int k = 1; k <= 5 && m_table; ++k) {
        const QuoteRecord* r = m_table->FindByGainRank(exchange, sign * k);
        // Ranks whose change does not go the page's way are not shown: if only three shares rose,
        // the fourth gainer has a change of 0 or less and the page ends after three rows.
        if (!r || !(sign > 0 ? r->changePercent > 0 : r->changePercent < 0)) break;
        const int y = 200 + 60 * (k - 1);
        DrawTextCell(r->name, 30, y, 16, 36, 1, kQuoteWhite, kQuoteEdge, 0);
        DrawPriceCell(r->latest, 300, y, 16, 36, 1, kQuoteWhite, kQuoteEdge, 1);
        DrawPriceCell(r->changePercent, 460, y, 16, 36, 1, ChangeColour(r->changePercent), kQuoteEdge, 1);
        DrawIntCell(r->volume, 650, y, 16, 36, 1, kQuoteWhite, kQuoteEdge, 1);
    }
    WipeIn(page->wipe);
}

void CQuotePages::ShowMoneyFlowPage(int exchange) {
    exchange = exchange ? 1 : 0;
    StartPage(exchange == 0 ? 7 : 8);
    DrawTextCell("股票名称", 30, 113, 16, 36, 1, kQuoteYellow, kQuoteEdge, 0);
    DrawTextCell("收盘价", 200, 113, 16, 36, 1, kQuoteYellow, kQuoteEdge, 0);
    DrawTextCell("涨跌", 350, 113, 16, 36, 1, kQuoteYellow, kQuoteEdge, 0);
    DrawTextCell("成交(亿元)", 470, 113, 16, 36, 1, kQuoteYellow, kQuoteEdge, 0);
    for (int k = 1; k <= 5 && m_table; ++k) {
        const QuoteRecord* r = m_table->FindByTurnoverRank(exchange, k);
        if (!r) break;
        const int y = 200 + 60 * (k - 1);
        DrawTextCell(r->name, 30, y, 16, 36, 1, kQuoteWhite, kQuoteEdge, 0);
        DrawPriceCell(r->latest, 300, y, 16, 36, 1, kQuoteWhite, kQuoteEdge, 1);
        DrawPriceCell(r->change, 450, y, 16, 36, 1, ChangeColour(r->change), kQuoteEdge, 1);
        DrawPriceCell(r->turnover * 1e-8f, 620, y, 16, 36, 1, kQuoteWhite, kQuoteEdge, 1);
    }
    WipeIn(1);
}

// ---- the wipe ----

void CQuotePages::WipeBand(int step, int diagonals, int* first, int* last) {
    // Step s covers the diagonals from (s - 1) to (s + 1) fiftieths of the way, so neighbouring
    // bands overlap and leave no gap. With 1295 diagonals (720 x 576), step 0 gives 0..25, step 1
    // gives 0..51, step 2 gives 25..77 and step 49 gives 1243..1294. The limits below pull the
    // negative start of step 0 up to 0 and the end of step 49 back to the last diagonal.
    const long long L = diagonals;
    long long a = (step - 1) * L / kWipeSteps, b = (step + 1) * L / kWipeSteps;
    if (a < 6) a = 0;
    if (b > L - 1) b = L - 1;
    *first = int(a);
    *last = int(b);
}

void CQuotePages::WipeIn(int kind) {
    if (!CardReady()) return;
    int ox = 0, oy = 0;
    g_card->GetOrigin(&ox, &oy);
    g_playStop = 0;
    const int W = m_width, H = m_height, L = W + H - 1;
    // the card seen from its output origin on, in its own pixel format
    CRasterSurface& card = *g_cardSurface;
    const long long cardPixels = (long long)card.m_width * card.m_height;
    // The origin is turned into a pixel offset held inside card memory, and the view gets only the
    // whole lines left after it. On an 800 x 1000 card with origin (40, 576), the offset is 460840
    // and 339160 pixels remain, so the view has 423 lines: the 40 pixels cost one line, which
    // would otherwise run past the end.
    const long long offset = std::clamp<long long>((long long)std::max(oy, 0) * card.m_width + std::max(ox, 0), 0, cardPixels);
    void* at = card.m_is16 ? static_cast<void*>(card.m_pixels16 + offset) : static_cast<void*>(card.m_pixels + offset);
    CRasterSurface view(at, card.m_width, int((cardPixels - offset) / card.m_width), card.m_is16);

    // diagonal k meets row y at x = d or W - 1 - d, d counted from the starting corner
    const bool fromBottom = kind == 0 || kind == 3, fromRight = kind == 2 || kind == 3;
    // Finds the rows where d stays within 0..W - 1, cuts them to the frame and derives x from
    // each. For 720 x 576 from the top left, diagonal 800 has rows 81..800, cut to 81..575, and
    // runs from (719, 81) to (225, 575).
    auto ends = [&](int k, int& x1, int& y1, int& x2, int& y2) {
        const int lo = fromBottom ? H - 1 - k : k - (W - 1), hi = fromBottom ? H - 1 - k + (W - 1) : k;
        y1 = std::max(lo, 0);
        y2 = std::min(hi, H - 1);
        auto xAt = [&](int y) {
            const int d = fromBottom ? k - (H - 1 - y) : k - y;
            return fromRight ? W - 1 - d : d;
        };
        x1 = xAt(y1);
        x2 = xAt(y2);
    };
    CPlayEngine engine;
    for (int s = 0; s < kWipeSteps; ++s) {
        int first, last;
        WipeBand(s, L, &first, &last);
        int x1, y1, x2, y2;
        for (int k = first; k <= last; ++k) {
            ends(k, x1, y1, x2, y2);
            view.DiagLineFromStride(x1, y1, x2, y2, m_frame, W);
        }
        // The white lines just ahead form the moving edge of the wipe. Later steps copy the
        // picture over them, and k < L leaves none after the last step.
        for (int k = last + 1; k <= last + kWipeFront && k < L; ++k) {
            ends(k, x1, y1, x2, y2);
            view.DiagLine(x1, y1, x2, y2, kQuoteWhite);
        }
        g_card->WaitVblank(1);
        engine.PumpMessages();
        if (g_playStop) break;
    }
    g_playStop = 1;
}

// ---- the rolling list ----

void CQuotePages::DrawListHeader(int exchange) {
    const bool shanghai = exchange == 0;
    char date[32];
    DateText(date, sizeof date);
    DrawTextCell(shanghai ? "上海个股行情" : "深圳个股行情", 200, 20, 24, 48, 2, kQuoteYellow, kQuoteEdge, 0);
    DrawTextCell(date, 250, 100, 16, 30, 1, kQuoteYellow, kQuoteEdge, 0);
    DrawTextCell(shanghai ? "上海指数:" : "深圳指数:", 50, 183, 18, 32, 1, kQuoteYellow, kQuoteEdge, 0);
    const QuoteRecord* index = m_table ? m_table->FindIndex(exchange) : nullptr;
    if (index) DrawPriceCell(index->latest, 220, 183, 18, 32, 1, kQuoteWhite, kQuoteEdge, 0);
    DrawTextCell("涨跌:", 440, 183, 18, 32, 1, kQuoteYellow, kQuoteEdge, 0);
    if (index) DrawPriceCell(index->change, 550, 183, 18, 32, 1, ChangeColour(index->change), kQuoteEdge, 0);
    DrawTextCell("成交金额:", 50, 260, 18, 32, 1, kQuoteYellow, kQuoteEdge, 0);
    if (index) DrawAmountCell(index->turnover * 1e-8f, " (亿元)", 220, 260, 18, 32, 1, kQuoteWhite, kQuoteEdge);
    DrawTextCell("股票名称", 55, 370, 16, 36, 1, kQuoteYellow, kQuoteEdge, 0);
    DrawTextCell("收盘价", 235, 370, 16, 36, 1, kQuoteYellow, kQuoteEdge, 0);
    DrawTextCell("涨跌", 395, 370, 16, 36, 1, kQuoteYellow, kQuoteEdge, 0);
    DrawTextCell("成交量", 520, 370, 16, 36, 1, kQuoteYellow, kQuoteEdge, 0);
}

namespace {

// Rows of the list that the page frame's band holds.
int BandRows(int frameHeight) { return std::max(1, (2 * frameHeight - kListFirstRow - 50) / kListRowPitch); }

}  // namespace

// Draws a single cell per call, so that RollList can spread a row's work between the lines it
// rolls. m_nextRow and m_nextColumn remember the place. The list ends after the last share or at
// the first missing record, and m_contentEnd then holds the line after the last full row.
void CQuotePages::DrawListCell() {
    if (m_listComplete) return;
    const int count = m_table ? m_table->GetShareCount(m_listExchange) : 0;
    const QuoteRecord* r = m_nextRow < count ? m_table->FindByShareNumber(m_listExchange, m_nextRow) : nullptr;
    if (!r) {
        m_listComplete = 1;
        m_contentEnd = m_nextRowTop;
        return;
    }
    // Rows reuse a fixed number of slots. For a frame height of 576 there are 25, so row 27 goes
    // into slot 2 at y = 50 + 2 * 42 = 134.
    const int y = kListFirstRow + (m_nextRow % BandRows(m_height)) * kListRowPitch;
    const int x = kListColumnX[m_nextColumn];
    switch (m_nextColumn) {
        case 0:
            // The slot may still hold a row that has rolled past, so the first column clears the
            // full width before the row's four cells are drawn.
            m_surface->FillRect(0, y, m_width - 1, std::min(y + kListStrip, 2 * m_height - 1), m_listColour);
            DrawTextCell(r->name, x, y, 16, 32, 1, kQuoteWhite, kQuoteEdge, 0);
            if (m_nextRow == 0) {
                // the band starts where the first row's cell does
                m_bandTop = std::clamp<int>(m_cellRect.top, 0, std::min(kListFirstRow, 2 * m_height - 1));
                m_bandBottom = m_bandTop + BandRows(m_height) * kListRowPitch;
                m_nextRowTop = m_bandTop;
            }
            break;
        case 1: DrawPriceCell(r->latest, x, y, 16, 32, 1, kQuoteWhite, kQuoteEdge, 1); break;
        case 2: {
            // The colour is chosen from the rounded change, so it agrees with the printed number:
            // 0.004 becomes 0 and shows as a white 0.00, not a red one.
            const float change = ListChange(r->change);
            DrawPriceCell(change, x, y, 16, 32, 1, ChangeColour(change), kQuoteEdge, 1);
            break;
        }
        default: DrawIntCell(r->volume, x, y, 16, 32, 1, kQuoteWhite, kQuoteEdge, 1); break;
    }
    if (++m_nextColumn < 4) return;
    m_nextColumn = 0;
    ++m_nextRow;
    m_nextRowTop += kListRowPitch;
    if (m_nextRow >= count) {
        m_listComplete = 1;
        m_contentEnd = m_nextRowTop;
    }
}

// Rolls the header first and the rows after it. Both are composed in m_frame, so the header is
// copied to m_header before the frame is cleared for the rows. For a frame height of 576 the
// header takes 432 lines, enough for its last headings at 370 with a height of 36.
void CQuotePages::RollList(int exchange) {
    if (!CardReady()) return;
    CRasterSurface& card = *g_cardSurface;
    const int W = m_width, H = m_height;
    const size_t pixels = size_t(W) * size_t(H);
    m_listExchange = exchange ? 1 : 0;
    m_listColour = kQuoteListColour;
    card.FillRect(0, 0, card.m_width - 1, std::min(kCardFillRows, card.m_height) - 1, m_listColour);
    g_card->MoveWindows(0, 0);
    std::fill(m_frame, m_frame + pixels, m_listColour);
    DrawListHeader(m_listExchange);
    // the header is kept apart while the list's rows take the page frame over
    const int headerHeight = H * 3 / 4;
    delete[] m_header;
    m_header = new uint32_t[pixels];
    std::memcpy(m_header, m_frame, pixels * sizeof(uint32_t));
    std::fill(m_frame, m_frame + 2 * pixels, m_listColour);

    m_nextRow = m_nextColumn = 0;
    m_listComplete = 0;
    m_contentEnd = 0;
    m_bandTop = m_nextRowTop = kListFirstRow;
    m_bandBottom = m_bandTop + BandRows(H) * kListRowPitch;
    // Five rows of four cells are ready before the roll starts. The fields above must be reset
    // first: an empty list leaves m_bandTop at the value set there.
    for (int i = 0; i < 5 * 4; ++i) DrawListCell();

    m_rollStep = std::max(1, g_rollSteps[3]);
    // Kept at 1 or more for the modulo, and within the card's height because write and clear are
    // line numbers in card memory.
    const int period = std::clamp(g_card->GetRollPeriod(m_rollStep), 1, card.m_height);
    int write = H % period, clear = 0, counter = 0;
    m_rollPosition = 0;
    g_playStop = 0;
    const std::vector<uint32_t> colourLine(size_t(W), m_listColour);
    CPlayEngine engine;
    bool paused = false;
    // one line onto the card: the card's scroll sets the pace
    auto rollLine = [&](const uint32_t* source) {
        for (;;) {
            // Messages are still pumped while paused, so the second PAUSE can arrive; m_cancelled
            // is tested because Cancel must also end the hold.
            if (engine.PumpMessages() == VK_PAUSE) paused = !paused;
            if (!paused || m_cancelled) break;
        }
        card.Blit(0, write, W, 1, source);
        write = (write + 1) % period;
        card.HLine(0, card.m_width - 1, clear, m_listColour);
        clear = (clear + 1) % period;
        ++m_rollPosition;
        // The card scrolls once per m_rollStep lines, when that many new lines have been written.
        if (++counter == m_rollStep) {
            counter = 0;
            g_card->UpScroll(m_rollStep, 0);
        }
    };
    while (!g_playStop && m_rollPosition < headerHeight) rollLine(m_header + size_t(m_rollPosition) * W);

    // Computed only now because drawing the first row may have moved m_bandTop. From here
    // m_rollPosition counts in the same list lines as m_nextRowTop and m_contentEnd.
    const int bandHeight = std::max(1, std::min(m_bandBottom, 2 * H) - m_bandTop);
    m_rollPosition = m_bandTop;
    // The roll goes on for one frame height past the content, so that the last row leaves the
    // screen.
    while (!g_playStop && !(m_listComplete && m_rollPosition >= m_contentEnd + H)) {
        // At most one cell is drawn per line rolled. A row needs 4 cells but takes 42 lines to
        // pass, so drawing stays ahead of the roll.
        if (!m_listComplete && m_nextRowTop < m_rollPosition + kListLead) DrawListCell();
        const uint32_t* source = colourLine.data();
        if (!m_listComplete || m_rollPosition < m_contentEnd)
            source = m_frame + size_t((m_rollPosition - m_bandTop) % bandHeight + m_bandTop) * W;
        rollLine(source);
    }
    g_playStop = 1;
    delete[] m_header;
    m_header = nullptr;
}

// ---- the sequence ----

bool CQuotePages::WaitInterval(int seconds) {
    if (!CardReady()) return true;
    CPlayEngine engine;
    // a stop that ended the page before belonged to that page
    engine.TakeEscape();
    g_playStop = 0;
    const long long due = std::max(seconds, 0) * 100LL;
    SYSTEMTIME start, pauseStart{};
    GetPlayClockTime(&start);
    long long held = 0;
    bool paused = false, stopped = false;
    for (;;) {
        // Tested before the pump, so an interval of 0 ends at once. Time spent paused is taken
        // off: a 3 second wait paused for 5 seconds ends when 800 centiseconds have passed.
        if (!paused && ElapsedCentiseconds(start) - held >= due) break;
        // the engine's pump moves on with the program's fields as it waits
        const int key = engine.PumpMessages();
        if (g_playStop) {
            stopped = true;
            break;
        }
        if (key != VK_PAUSE) continue;
        if (paused) held += ElapsedCentiseconds(pauseStart);
        else GetPlayClockTime(&pauseStart);
        paused = !paused;
    }
    engine.TakeEscape();
    g_playStop = 1;
    return !stopped;
}

void CQuotePages::Cancel() {
    // The stop alone would not last, since the wipe, roll and wait each clear g_playStop when they
    // begin. This flag stays set until the next Play.
    m_cancelled = true;
    CPlayEngine().RequestStop();
}

int CQuotePages::Play(const QuotePlaySettings& settings, const char* sponsor) {
    (void)sponsor;  // carried to the pages, which do not show it
    // The card must hold the page width and twice the frame height; a smaller one ends the play
    // with the same result, 1.
    if (!CardReady() || m_width > g_cardSurface->m_width || 2 * m_height > g_cardSurface->m_height) return 1;
    m_cancelled = false;
    g_card->MoveWindows(0, 0);
    bool go = true;
    auto page = [&](auto show) {
        if (!go || m_cancelled) return;
        show();
        // m_cancelled is tested first because WaitInterval would clear the stop that Cancel
        // requested. Once go is false, the remaining pages and both lists are skipped.
        go = !m_cancelled && WaitInterval(settings.pageInterval);
    };
    if (settings.showIndex) page([&] { ShowIndexPage(); });
    if (settings.showGainers)
        for (const RankPage& p : kRankPages) page([&] { ShowRankPage(p.exchange, p.sign); });
    if (settings.showMoneyFlow)
        for (int e = 0; e < 2; ++e) page([&] { ShowMoneyFlowPage(e); });
    // RollList does not change go, so a stop during the first list still lets the second one run;
    // only Cancel prevents it.
    if (go && !m_cancelled && settings.showShanghaiList) RollList(0);
    if (go && !m_cancelled && settings.showShenzhenList) RollList(1);
    // A roll leaves the card scrolled, so the window is moved back before clearing.
    g_card->MoveWindows(0, 0);
    g_card->Clear();
    return 1;
}

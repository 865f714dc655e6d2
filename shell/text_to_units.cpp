// Dropped text made into units: karaoke and lyric pages, crawl pieces and plain lines, each
// made in one undo group.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/template_style.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "model/unit_record.h"
#include "model/unit_stream.h"
#include "playout/play_engine.h"
#include "render/image_util.h"
#include "shell/main_frame.h"
#include "shell/shell_messages.h"
#include "shell/title_wnd.h"

namespace {

constexpr int kMaxLyricLines = 200;   // the lines a lyrics screen holds
constexpr size_t kCrawlBreakAt = 500;  // a carriage return ends a crawl piece from here on
// One byte stays free for the terminating zero.
constexpr size_t kCrawlPieceMax = kUnitTextSize - 1;

// Line feeds removed, a carriage return ends a line.
std::vector<std::string> Lines(const char* text) {
    // Starting with one empty line keeps back() valid from the first character on.
    std::vector<std::string> lines(1);
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') continue;
        if (*p == '\r') {
            lines.emplace_back();
            continue;
        }
        lines.back() += *p;
    }
    // Drops the line opened by a final carriage return, or the first one when the text is empty.
    // "a\r\nb\r" gives "a" and "b", while an empty line in the middle stays.
    if (lines.back().empty()) lines.pop_back();
    return lines;
}

bool CurrentScreenIndexValid() { return g_currentScreen >= 0 && g_currentScreen < kMaxScreens; }

// An empty line counts as blank too; a line holding a tab does not.
bool Blank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

// Pages of lines: blank lines skipped and the others grouped perPage at a time, or with
// byBlankLines the blank lines separating pages (empty pages dropped).
std::vector<std::vector<std::string>> Pages(const std::vector<std::string>& lines, int perPage, bool byBlankLines) {
    std::vector<std::vector<std::string>> pages;
    std::vector<std::string> page;
    for (const std::string& line : lines) {
        if (Blank(line)) {
            // A moved-from vector has no specified contents, so it is cleared before it collects
            // the next page. Several blank lines in a row still end only one page.
            if (byBlankLines && !page.empty()) pages.push_back(std::move(page)), page.clear();
            continue;
        }
        page.push_back(line);
        // Five lines at two a page give pages of 2, 2 and 1; the last is added after the loop.
        // With byBlankLines a page has no upper limit here.
        if (!byBlankLines && int(page.size()) >= perPage) pages.push_back(std::move(page)), page.clear();
    }
    if (!page.empty()) pages.push_back(std::move(page));
    return pages;
}

size_t LineCount(const std::vector<std::vector<std::string>>& pages) {
    size_t n = 0;
    for (const auto& page : pages) n += page.size();
    return n;
}

// The bytes of the character starting at p (a double-byte character is two).
size_t CharBytes(const char* p) { return uint8_t(p[0]) >= 0x80 && p[1] ? 2 : 1; }

// Shows the wait cursor for the life of the object and puts the former one back on leaving the
// scope, so it covers the closing redraw as well.
class WaitCursor {
public:
    WaitCursor() : m_old(::SetCursor(::LoadCursorA(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { ::SetCursor(m_old); }

private:
    HCURSOR m_old;
};

}  // namespace

// Appends one unit at the end of the table and returns its index, or -1 without any change when
// there is no room. The caller must have opened an undo group and passes the same counter each
// time, because EndTextUnits reports it as the group's step count.
int CMainFrame::MakeTextUnit(const char* text, const RECT& box, int item, int& made) {
    if (!RoomForUnit()) return -1;
    // Recorded while the table is still unchanged; the count is the index the new unit will get.
    SendMessage(WM_RECORD_UNDO, UNDO_UNIT_ADDED, g_unitCount);
    const int index = g_unitCount;
    auto* unit = new CTitleUnit(g_titleWnd, &g_fontTemplate, box.left, box.top, box.right, box.bottom);
    g_unitTable[index] = unit;
    g_unitCount = index + 1;
    // The style is applied by index, so the unit must already stand in the table. Layout and
    // rendering follow once style, text and item are set.
    ApplyTemplateStyle(index);
    CopyTextField(unit->m_text, text, sizeof unit->m_text);  // whole characters, at most 999 bytes
    unit->m_item = item;
    unit->Relayout();
    unit->Render(3);
    ++made;
    return index;
}

// Closes the group the caller began. The callers reach it even when no unit was made, with a count
// of 0, so a group is not left open.
void CMainFrame::EndTextUnits(int made) {
    SendMessage(WM_RECORD_UNDO, UNDO_GROUP_END, LPARAM(made));
    SendMessage(WM_MODEL_CHANGED, UNDO_UNIT_ADDED);
    RedrawTitleWindow();
}

// Returns true when the text is refused. Callers ask before opening the undo group, so a refusal
// leaves no undo step behind.
bool CMainFrame::RefuseLyricLines(size_t lines) {
    if (lines <= size_t(kMaxLyricLines)) return false;
    ::MessageBoxA(m_hWnd, "唱词最多 200 行, 文本太长, 没有加入!", "唱词", MB_OK | MB_ICONWARNING);
    return true;
}

// The drop point is ignored, as the lines go to fixed rows. Each page gets its own item number,
// shared by the lines on it.
int CMainFrame::KaraokeTextToUnits(char* text, int, int) {
    if (!text || !CurrentScreenIndexValid()) return -1;
    DeselectInTitleWindow();
    const ScreenRecord& screen = g_screenTable[g_currentScreen];
    const int perPage = screen.wipeInKind == 2 ? 1 : 2;
    const auto pages = Pages(Lines(text), perPage, false);
    if (RefuseLyricLines(LineCount(pages))) return -1;
    int list[kKaraokeListUnits];
    const int listed = CPlayEngine().CollectKaraokeUnits(g_currentScreen, g_karaokeSinger, list);
    // The returned count is held to the array's size before it serves as an index.
    const CTitleUnit* last = listed > 0 ? g_unitTable[list[std::min(listed, kKaraokeListUnits) - 1]] : nullptr;
    // New pages are numbered on from the last listed unit's item, or from 0 when the list is
    // empty.
    const int first = last ? last->m_item + 1 : 0;
    WaitCursor wait;
    SendMessage(WM_RECORD_UNDO, UNDO_GROUP_BEGIN, 0);
    int made = 0, firstIndex = -1;
    for (size_t p = 0; p < pages.size(); ++p) {
        const int n = int(pages[p].size());
        for (int k = 0; k < n; ++k) {
            // A page of two puts its lines at 530 + (0 - 2 + 1) * 56 = 474 and at 530; a single
            // line on a two-line screen sits at 474. With one line a page, singer 2 gets the lower
            // row.
            int bottom = 474;
            if (perPage == 1) bottom = g_karaokeSinger == 2 ? 530 : 474;
            else if (n == 2) bottom = 530 + (k - n + 1) * 56;
            const int index = MakeTextUnit(pages[p][size_t(k)].c_str(), RECT{100, bottom - 36, 200, bottom},
                                           first + int(p), made);
            if (index < 0) break;
            if (firstIndex < 0) firstIndex = index;
            g_unitTable[index]->CentreAt(359, 287);
        }
    }
    EndTextUnits(made);
    // Selects the first new unit, or nothing (-1) when none could be made.
    g_selectedUnit = firstIndex;
    return firstIndex;
}

int CMainFrame::LyricsTextToUnits(char* text) {
    if (!text || !CurrentScreenIndexValid()) return -1;
    DeselectInTitleWindow();
    const int perPage = std::max(g_screenTable[g_currentScreen].linesPerPage, 1);
    // From three lines a page up, the blank lines of the text decide where pages end and the
    // number itself is not applied; with one or two, the lines are counted off.
    const auto pages = Pages(Lines(text), perPage, perPage >= 3);
    if (RefuseLyricLines(LineCount(pages))) return -1;
    WaitCursor wait;
    SendMessage(WM_RECORD_UNDO, UNDO_GROUP_BEGIN, 0);
    int made = 0, firstIndex = -1;
    for (size_t p = 0; p < pages.size(); ++p) {
        const int n = int(pages[p].size());
        for (int k = 0; k < n; ++k) {
            // The last line of a page stands at 530 and each one before it 56 higher: three lines
            // get 418, 474 and 530.
            const int bottom = 530 + (k - n + 1) * 56;
            const int index = MakeTextUnit(pages[p][size_t(k)].c_str(), RECT{100, bottom - 36, 200, bottom},
                                           g_currentItem + int(p), made);
            if (index < 0) break;
            if (firstIndex < 0) firstIndex = index;
            g_unitTable[index]->CentreAt(359, 287);
        }
    }
    EndTextUnits(made);
    g_selectedUnit = firstIndex;
    return firstIndex;
}

// Joins the text into long pieces and sets them side by side from the drop point, all with the
// current item. Unlike the karaoke and lyric ways, it has no line limit.
int CMainFrame::CrawlTextToUnits(char* text, int x, int y) {
    if (!text) return -1;
    DeselectInTitleWindow();
    // pieces: a carriage return ends one only after 500 bytes, and none grows past what a
    // unit's text holds (cut before a character that does not fit)
    std::vector<std::string> pieces(1);
    for (const char* p = text; *p;) {
        if (*p == '\n') {
            ++p;
            continue;
        }
        if (*p == '\r') {
            // An earlier carriage return is simply dropped: lines of 300 and 250 bytes become one
            // piece of 550, which ends at the second return.
            if (pieces.back().size() >= kCrawlBreakAt) pieces.emplace_back();
            ++p;
            continue;
        }
        const size_t n = CharBytes(p);
        // Measured before appending, so a double-byte character is not split: with a limit of 999,
        // a piece of 998 bytes sends it to the next piece.
        if (pieces.back().size() + n > kCrawlPieceMax) pieces.emplace_back();
        pieces.back().append(p, n);
        p += n;
    }
    // A return at the very end can open a piece that gets no text; it would otherwise become an
    // empty unit.
    if (pieces.back().empty()) pieces.pop_back();
    WaitCursor wait;
    SendMessage(WM_RECORD_UNDO, UNDO_GROUP_BEGIN, 0);
    int made = 0, firstIndex = -1;
    int left = x;
    for (const std::string& piece : pieces) {
        const int index = MakeTextUnit(piece.c_str(), RECT{left, y, left + 300, y + 36}, g_currentItem, made);
        if (index < 0) break;
        if (firstIndex < 0) firstIndex = index;
        const CTitleUnit* unit = g_unitTable[index];
        // The next piece starts at this unit's own right edge plus its character spacing, not at
        // the edge of the 300-wide box passed in. The sum is made in 64 bits and then held to the
        // coordinate range, so it cannot overflow.
        left = int(std::clamp<int64_t>(int64_t(unit->m_rect.right) + unit->m_charSpacing, -kMaxUnitCoordinate,
                                       kMaxUnitCoordinate));
    }
    EndTextUnits(made);
    g_selectedUnit = firstIndex;
    return firstIndex;
}

// Leaves the selection alone; DropText selects the first new unit from the returned index.
int CMainFrame::PlainTextToUnits(char* text, int x, int y) {
    if (!text) return -1;
    WaitCursor wait;
    SendMessage(WM_RECORD_UNDO, UNDO_GROUP_BEGIN, 0);
    int made = 0, firstIndex = -1;
    int top = y;
    for (const std::string& line : Lines(text)) {
        // Skipped before the row advances, so empty lines leave no gap. A line of spaces is not
        // empty and does become a unit.
        if (line.empty()) continue;
        const int index = MakeTextUnit(line.c_str(), RECT{x, top, x + 100, top + 36}, g_currentItem, made);
        if (index < 0) break;
        if (firstIndex < 0) firstIndex = index;
        top += 56;
    }
    EndTextUnits(made);
    return firstIndex;
}

// The screen kind picks the way, and only the default kinds look at the target. True means the
// text was taken up, even if no unit came of it. steps is raised only when an existing unit is
// changed, since the other ways close an undo group of their own.
bool CMainFrame::DropText(int target, POINT point, int& steps) {
    if (m_dragText.empty()) return false;
    // The converters take a writable, zero-terminated buffer, so they work on a copy of the
    // dragged text.
    std::vector<char> text(m_dragText.begin(), m_dragText.end());
    text.push_back(0);
    CTitleUnit* unit = target >= 0 ? ExistingUnit(target) : nullptr;
    switch (g_currentScreenKind) {
    case SK_KARAOKE: KaraokeTextToUnits(text.data(), point.x, point.y); break;
    case SK_LYRICS: LyricsTextToUnits(text.data()); break;
    case SK_CRAWL: CrawlTextToUnits(text.data(), point.x, point.y); break;
    default:
        if (unit) {
            // The undo step must be recorded before the text is overwritten, and the change
            // announced only after the unit is rendered again.
            SendMessage(WM_RECORD_UNDO, UNDO_UNIT_CHANGED, target);
            ++steps;
            CopyTextField(unit->m_text, text.data(), sizeof unit->m_text);
            CImageUtil::StripLineBreaks(unit->m_text, 200);
            unit->Relayout();
            unit->Render(3);
            RedrawTitleWindow();
            SendMessage(WM_MODEL_CHANGED, UNDO_UNIT_CHANGED);
        } else if (target == -1) {
            // A target of -1 makes new units at the drop point.
            const int first = PlainTextToUnits(text.data(), point.x, point.y);
            if (first >= 0 && g_titleWnd && ::IsWindow(g_titleWnd->m_hWnd)) {
                DeselectInTitleWindow();
                g_titleWnd->SelectUnit(first);
            }
        } else {
            // Reached for a target index without a unit, or one below -1; nothing has been changed
            // by then.
            return false;
        }
    }
    // Done for all accepted drops, as new or changed units can alter the extent to be scrolled.
    if (g_titleWnd && ::IsWindow(g_titleWnd->m_hWnd)) {
        g_titleWnd->UpdateScrollRange();
        g_titleWnd->SetFocus();
    }
    return true;
}

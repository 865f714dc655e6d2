// The title window's keys and the unit operations that they and the frame's Edit menu share:
// drawing order, deletion, nudging, positions and spacing, the page layout of lyric lines,
// the previous and next item, the scroll bars of crawl and roll screens, the clock timer and
// a few model utilities.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/afx/controls.h"
#include "platform/win/commctrl.h"
#include "platform/win/kernel.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/shell_messages.h"
#include "shell/title_wnd.h"

namespace {

constexpr int kLyricLineTag = 0;
constexpr int kMaxLyricLines = 200;
// The bottom edge of the last line on every lyric page. Pages are filled upwards from here, so a
// page with one line has it in the same place as the last line of a full page.
constexpr int kLyricPageBottom = 530;
constexpr int kLyricLineGap = 20;
constexpr int kScrollBarId = 157;
constexpr int kScrollBarRoom = 18;
constexpr int kClockTimer = 1235;
constexpr int kMaxSpacing = 80;
constexpr int kLastCrawlItem = kCrawlItems - 1;
// The highest page number for lyric and karaoke screens when paging forward. It bounds the number
// only, so pages without units can be reached too.
constexpr int kLastItem = 9999;
// the overlays that follow a crawl screen's current item
constexpr int kOverlayKinds[4] = {UK_STATION_LOGO, UK_CORNER_LOGO, UK_ROUND_CLOCK, UK_DIGITAL_CLOCK};

// Loops and index checks take the count from here, not from g_unitCount itself, so a count outside
// 0 to kMaxUnits cannot lead them past the table.
int TableCount() { return std::clamp(g_unitCount, 0, kMaxUnits); }

// Gives null when g_currentScreen is not a valid index, so callers must test the result before
// using it.
ScreenRecord* CurrentScreen() {
    return g_currentScreen >= 0 && g_currentScreen < kMaxScreens ? &g_screenTable[g_currentScreen] : nullptr;
}

bool CurrentScreenIs(int kind) { return CurrentScreen() && CurrentScreen()->kind == kind; }

bool ItemHasUnits(int item) {
    for (int i = 0, n = TableCount(); i < n; ++i) {
        const CTitleUnit* u = g_unitTable[i];
        if (u && u->m_screen == g_currentScreen && u->m_item == item) return true;
    }
    return false;
}

// Moves the unit at from to position to, the units between shifting by one.
void MoveInTable(int from, int to) {
    // Only the units between the two places shift. With A B C D E, a move from 1 to 3 gives A C D
    // B E, and a move from 3 to 1 gives A D B C E; equal positions change nothing.
    CTitleUnit** table = g_unitTable;
    if (from < to)
        std::rotate(table + from, table + from + 1, table + to + 1);
    else if (to < from)
        std::rotate(table + to, table + from, table + from + 1);
}

}  // namespace

// ---- drawing order ----

// A single unit of the table goes from s to `to` (front, back or a neighbour's place); the
// group unit never moves, and a unit already at that end records nothing.
void CTitleWnd::MoveSelectedInTable(int kind, int to) {
    const int s = g_selectedUnit, n = TableCount();
    if (s < 0 || s >= n || to < 0 || to >= n || to == s || !g_unitTable[s]) return;
    // The undo record is requested while the unit is still at s. After the move, s holds another
    // unit.
    SendOwner(WM_RECORD_UNDO, WPARAM(kind), s);
    DeselectUnit();
    if (kind == UNDO_ONE_UP || kind == UNDO_ONE_DOWN)
        std::swap(g_unitTable[s], g_unitTable[to]);
    else
        MoveInTable(s, to);
    // The selection follows the unit to its new slot. g_selectedUnit and g_currentUnit must be set
    // together, because other code here uses the index and takes the pointer to be the same unit.
    g_selectedUnit = to;
    g_currentUnit = g_unitTable[to];
    Redraw(0);
    SendOwner(WM_MODEL_CHANGED, WPARAM(kind));
}

// The end of the table is the front, so with 5 units the target is slot 4. An empty table gives
// -1, which MoveSelectedInTable refuses.
void CTitleWnd::BringToFront() { MoveSelectedInTable(UNDO_TO_FRONT, TableCount() - 1); }

void CTitleWnd::MoveLayerUp() {
    if (g_selectedUnit >= 0 && g_selectedUnit < TableCount() - 1) MoveSelectedInTable(UNDO_ONE_UP, g_selectedUnit + 1);
}

void CTitleWnd::MoveLayerDown() {
    if (g_selectedUnit >= 1 && g_selectedUnit < TableCount()) MoveSelectedInTable(UNDO_ONE_DOWN, g_selectedUnit - 1);
}

void CTitleWnd::SendToBack() {
    if (g_selectedUnit >= 1) MoveSelectedInTable(UNDO_TO_BACK, 0);
}

// ---- deletion ----

void CTitleWnd::DeleteSelected() {
    const int s = g_selectedUnit;
    const bool group = s == kGroupUnitSlot;
    if (s < 0 || (!group && (s >= TableCount() || !g_unitTable[s]))) return;
    // The item and the tag are read before anything is deselected or removed, because the lyric
    // layout at the end still needs them and slot s will no longer hold this unit.
    const int item = g_currentItem;
    const int tag = group ? -1 : g_unitTable[s]->m_tag;
    DeselectUnit();
    if (group) {
        SendOwner(WM_RECORD_UNDO, UNDO_GROUP_BEGIN, 0);
        int deleted = 0;
        // The index stays put after a removal, since the loop counts on RemoveUnitAt to close the
        // gap and lower the count. If slots 1 and 2 are both grouped, both are removed as slot 1.
        // For the same reason TableCount() is read again on each pass.
        for (int i = 0; i < TableCount();) {
            CTitleUnit* unit = g_unitTable[i];
            if (!unit || !unit->m_grouped) {
                ++i;
                continue;
            }
            SendOwner(WM_RECORD_UNDO, UNDO_UNIT_DELETED, i);
            RemoveUnitAt(i);
            ++deleted;
        }
        // The end mark carries the number of single deletions recorded since UNDO_GROUP_BEGIN, so
        // the count must match the records sent in between.
        SendOwner(WM_RECORD_UNDO, UNDO_GROUP_END, deleted);
    } else {
        SendOwner(WM_RECORD_UNDO, UNDO_UNIT_DELETED, s);
        RemoveUnitAt(s);
    }
    if (CurrentScreenIs(SK_LYRICS) && tag == kLyricLineTag) LayoutLyricPages(item);
    Redraw(0);
    SendOwner(WM_MODEL_CHANGED, UNDO_UNIT_DELETED);
}

// ---- lyric pages ----

void CTitleWnd::LayoutLyricPages(int item) {
    // Spreads the lyric lines over pages in table order, so a change of drawing order can also
    // change which page a line falls on. The page number becomes the item of each line. Screens
    // with a linesPerPage other than 1 or 2 are left alone.
    if (!CurrentScreenIs(SK_LYRICS)) return;
    const int perPage = g_screenTable[g_currentScreen].linesPerPage;
    if (perPage != 1 && perPage != 2) return;
    std::vector<int> lines;
    for (int i = 0, n = TableCount(); i < n && int(lines.size()) < kMaxLyricLines; ++i) {
        const CTitleUnit* u = g_unitTable[i];
        if (u && u->m_screen == g_currentScreen && u->m_tag == kLyricLineTag) lines.push_back(i);
    }
    if (lines.empty()) return;
    const int count = int(lines.size());
    // Rounds up so that an incomplete last page counts: 5 lines at 2 per page give (5 + 1) / 2 = 3
    // pages.
    const int pages = (count + perPage - 1) / perPage;
    for (int p = 0; p < pages; ++p) {
        int y = kLyricPageBottom;
        // Runs from the last line of the page to the first, because each line is placed above the
        // one after it. With heights 40 and 50, the second line ends at 530 and y becomes 530 - 70
        // = 460, where the first line ends, 20 above the top of the second at 480. The min keeps a
        // short last page within the list.
        for (int j = std::min(count, (p + 1) * perPage) - 1; j >= p * perPage; --j) {
            CTitleUnit* u = g_unitTable[lines[size_t(j)]];
            const int height = u->m_rect.bottom - u->m_rect.top;
            // The origin moves by the distance between the current bottom edge and the wanted one:
            // a bottom at 500 with y at 530 adds 30.
            u->m_originY += y - u->m_rect.bottom;
            y -= height + kLyricLineGap;
            u->SetItem(p);
            u->Relayout();
        }
    }
    auto select = [](int index) {
        g_selectedUnit = index;
        g_currentUnit = g_unitTable[index];
    };
    // A negative item asks for a fresh start on page 0 with the first line selected. Only this
    // path redraws; on the others the caller does so, as DeleteSelected does.
    if (item < 0) {
        g_currentItem = 0;
        DeselectUnit();
        select(lines.front());
        Redraw(0);
        return;
    }
    // Stays on the page the caller was on if it still has a line, and selects its first line.
    for (int index : lines)
        if (g_unitTable[index]->m_item == item) {
            g_currentItem = item;
            select(index);
            return;
        }
    // The wanted page is gone. With 2 lines per page, deleting the fifth line leaves pages 0 and
    // 1, so item 2 falls back to item 1 and the last line is selected.
    g_currentItem = pages - 1;
    select(lines.back());
}

// ---- the paste point ----

POINT CTitleWnd::TakePastePoint(int x, int y) {
    constexpr int kStepX = 40, kStepY = 30;
    // The sums are made in 64 bits and cut to half the int range, so repeated steps cannot
    // overflow.
    auto fit = [](int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
    // The arguments count only while no paste point is set. From 100, 100 the first call returns
    // 140, 130 and the next returns 180, 160 whatever it is given, so a run of pastes forms a
    // staircase.
    if (m_pastePoint.x == kNoPastePoint) m_pastePoint = POINT{fit(int64_t(x) + kStepX), fit(int64_t(y) + kStepY)};
    const POINT at = m_pastePoint;
    m_pastePoint = POINT{fit(int64_t(at.x) + kStepX), fit(int64_t(at.y) + kStepY)};
    return at;
}

// ---- model utilities ----

void FixZeroDurations() {
    // Covers the whole screen table, not just the current screen. Only a length of exactly 0 is
    // replaced; other values stay.
    for (ScreenRecord& screen : g_screenTable)
        if (screen.wipeInLength == 0) screen.wipeInLength = 1;
    for (int i = 0, n = TableCount(); i < n; ++i)
        if (g_unitTable[i] && g_unitTable[i]->m_effectLength == 0) g_unitTable[i]->m_effectLength = 1;
}

// Searches the current screen only and gives the lowest slot, which is the rearmost unit of that
// kind, or -1 if there is none.
int FindUnitOfKind(int kind) {
    for (int i = 0, n = TableCount(); i < n; ++i) {
        const CTitleUnit* u = g_unitTable[i];
        if (u && u->m_screen == g_currentScreen && u->m_kind == kind) return i;
    }
    return -1;
}

int CTitleWnd::FirstUnitOfItem() const {
    for (int i = 0, n = TableCount(); i < n; ++i) {
        const CTitleUnit* u = g_unitTable[i];
        if (u && u->m_screen == g_currentScreen && u->m_item == g_currentItem) return i;
    }
    return -1;
}

void CTitleWnd::RestoreFontListArea() {
    if (m_dc && g_titleMemDC) BitBlt(m_dc, 160, 0, 248, 272, g_titleMemDC, 160, 0, SRCCOPY);
    RenewTitleDC();
}

// ---- keys ----

void CTitleWnd::OnChar(UINT ch, UINT repeat, UINT flags) {
    if (g_selectedUnit < 0) {
        CWnd::OnChar(ch, repeat, flags);
        return;
    }
    // Ctrl with a letter arrives as the letter's place in the alphabet, so D is 4 and L is 12.
    switch (ch) {
    case 4: MoveLayerDown(); break;   // Ctrl+D
    case 12: PosLeft(); break;        // Ctrl+L
    case 18: PosRight(); break;       // Ctrl+R
    case 21: MoveLayerUp(); break;    // Ctrl+U
    case 25: AutoArrange(); break;    // Ctrl+Y
    case '+':
    case '=': WidenSpacing(); break;
    case '-':
    case '_': NarrowSpacing(); break;
    default: CWnd::OnChar(ch, repeat, flags); break;
    }
}

void CTitleWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    switch (key) {
    case VK_PRIOR: OnPageUp(); break;
    case VK_NEXT: OnPageDown(); break;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        m_nudgeStep = 2;
        const int d = m_nudgeStep;
        // Left and right change only x, up and down only y, which grows downwards: the left arrow
        // gives -2, 0 and the down arrow 0, 2.
        Nudge(key == VK_LEFT ? -d : key == VK_RIGHT ? d : 0, key == VK_UP ? -d : key == VK_DOWN ? d : 0);
        break;
    }
    case VK_DELETE:
        // The question is asked only when something is selected. Without a selection
        // DeleteSelected is still called and returns at once.
        if (g_selectedUnit >= 0 && MessageBox("确定删除吗?", "图元删除", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) break;
        DeleteSelected();
        break;
    default: CWnd::OnKeyDown(key, repeat, flags); break;
    }
}

void CTitleWnd::OnSysChar(UINT ch, UINT repeat, UINT flags) {
    switch (ch) {
    case 'J':
    case 'j': CopyStyleToAll(); break;
    case 'L':
    case 'l': AlignLeft(); break;
    case 'M':
    case 'm': CentreAll(); break;
    case 'R':
    case 'r': AlignRight(); break;
    // Other Alt combinations must reach the base class, or the system would lose its own handling
    // of them, such as menu access keys.
    default: CWnd::OnSysChar(ch, repeat, flags); break;
    }
}

// An edit taking the focus shows its own caret: the window's goes meanwhile, unless a unit is
// selected.
void CTitleWnd::OnReflectSetFocus() {
    if (g_selectedUnit < 0) ::HideCaret(m_hWnd);
}

// Windows counts the calls that hide a caret, and one ShowCaret takes back one HideCaret.
void CTitleWnd::OnReflectKillFocus() {
    if (g_selectedUnit < 0) ::ShowCaret(m_hWnd);
}

// ---- the selected unit ----

template <class Change>
void CTitleWnd::ChangeSelected(Change change) {
    const int s = g_selectedUnit;
    if (s < 0 || s >= TableCount() || !g_unitTable[s]) return;
    // The order matters: the undo record is requested before the change, while the unit still has
    // its old state, and the owner hears of the change once it is complete.
    SendOwner(WM_RECORD_UNDO, UNDO_UNIT_CHANGED, s);
    change(*g_unitTable[s]);
    Redraw(0);
    // the screen's pack file no longer shows the unit
    SendOwner(WM_MODEL_CHANGED, UNDO_UNIT_CHANGED);
}

void CTitleWnd::Nudge(int dx, int dy) {
    if (g_selectedUnit != kGroupUnitSlot) {
        ChangeSelected([dx, dy](CTitleUnit& u) {
            u.MoveBy(dx, dy);
            u.CentreKeyFrames();
        });
        return;
    }
    CTitleUnit* group = g_unitTable[kGroupUnitSlot];
    if (!group) return;
    // A group is moved unit by unit, so the records are bracketed to form one undo step. The group
    // unit itself is recorded as well: three grouped units give a count of 4.
    SendOwner(WM_RECORD_UNDO, UNDO_GROUP_BEGIN, 0);
    int steps = 0;
    auto move = [&](int index, CTitleUnit& u) {
        SendOwner(WM_RECORD_UNDO, UNDO_UNIT_CHANGED, index);
        u.MoveBy(dx, dy);
        u.CentreKeyFrames();
        ++steps;
    };
    for (int i = 0, n = TableCount(); i < n; ++i)
        if (g_unitTable[i] && g_unitTable[i]->m_grouped) move(i, *g_unitTable[i]);
    move(kGroupUnitSlot, *group);
    // Copied only after the group unit has moved, so that the stored rectangle matches its new
    // place.
    m_groupRect = group->m_rect;
    SendOwner(WM_RECORD_UNDO, UNDO_GROUP_END, steps);
    Redraw(0);
    SendOwner(WM_MODEL_CHANGED, UNDO_UNIT_CHANGED);
}

void CTitleWnd::PosLeft() {
    ChangeSelected([](CTitleUnit& u) { u.AlignStart(-9999); });
}

void CTitleWnd::PosRight() {
    ChangeSelected([](CTitleUnit& u) { u.AlignEnd(-9999); });
}

void CTitleWnd::PosMiddle() {
    ChangeSelected([](CTitleUnit& u) { u.CentreAt(359, 287); });
}

void CTitleWnd::WidenSpacing() {
    const int s = g_selectedUnit;
    // The limit is tested before ChangeSelected, so that a key press at the limit leaves no undo
    // record. A spacing of 78 can still go to 80, and 80 is refused.
    if (s < 0 || s >= TableCount() || !g_unitTable[s] || g_unitTable[s]->m_charSpacing >= kMaxSpacing) return;
    ChangeSelected([](CTitleUnit& u) {
        u.m_charSpacing += 2;
        u.Relayout();
        u.Render(3);
    });
}

void CTitleWnd::NarrowSpacing() {
    const int s = g_selectedUnit;
    // The bound works out at -79: a spacing of -78 can still go to -80, and -80 is refused.
    if (s < 0 || s >= TableCount() || !g_unitTable[s] || g_unitTable[s]->m_charSpacing < 1 - kMaxSpacing) return;
    ChangeSelected([](CTitleUnit& u) {
        u.m_charSpacing -= 2;
        u.Relayout();
        u.Render(3);
    });
}

// ---- items and pages ----

void CTitleWnd::OnPageUp() { StepItem(-1); }
void CTitleWnd::OnPageDown() { StepItem(1); }

void CTitleWnd::StepItem(int step) {
    ScreenRecord* screen = CurrentScreen();
    if (!screen) return;
    const int item = g_currentItem;
    switch (screen->kind) {
    case SK_CRAWL: {
        // The template takes its height and line spacing from the item being left, so this must
        // come before g_currentItem changes. It happens even when the step is then refused at
        // either end.
        const int first = FirstUnitOfItem();
        if (first >= 0 && g_templateUnit) {
            g_templateUnit->m_charHeight = g_unitTable[first]->m_charHeight;
            g_templateUnit->m_lineSpacing = g_unitTable[first]->m_lineSpacing;
        }
        if (step < 0 ? item <= 0 : item < 0 || item >= kLastCrawlItem) return;
        g_currentItem = item + step;
        // a new item starts with the settings of the one before it
        if (step > 0 && !ItemHasUnits(g_currentItem)) screen->crawl.items[g_currentItem] = screen->crawl.items[item];
        // The play page is loaded only when the main frame owns this window, and after
        // g_currentItem has its new value.
        if (g_mainFrame && g_mainFrame->m_hWnd == m_owner) g_mainFrame->LoadPlayPage();
        for (int kind : kOverlayKinds)
            if (const int overlay = FindUnitOfKind(kind); overlay >= 0) g_unitTable[overlay]->SetItem(g_currentItem);
        break;
    }
    case SK_ROLL: {
        if (!m_scrollBar) return;
        int low = 0, high = 0;
        ::GetScrollRange(m_scrollBar->m_hWnd, SB_CTL, &low, &high);
        // The bar counts in units of m_scrollStep. With a step of 2 and an origin of 100, paging
        // down gives 50 + 240 = 290, an origin of 580, unless the end of the range comes first.
        const int64_t position = std::clamp<int64_t>(g_viewOriginY / m_scrollStep + 240 * step, low, high);
        g_viewOriginY = int(position * m_scrollStep);
        ::SetScrollPos(m_scrollBar->m_hWnd, SB_CTL, int(position), TRUE);
        OnScrolled();
        // A roll screen pages the view and not the item, so the selection below is left untouched.
        return;
    }
    case SK_LYRICS:
    case SK_KARAOKE:
        if (step < 0 ? item < 1 : item >= kLastItem) return;
        g_currentItem = item + step;
        if (screen->kind == SK_LYRICS && g_mainFrame && g_mainFrame->m_hWnd == m_owner) g_mainFrame->UpdatePersonButtons();
        break;
    default:
        return;
    }
    DeselectUnit();
    // An item without units ends up with nothing selected, because DeselectUnit has already run.
    if (const int first = FirstUnitOfItem(); first >= 0) {
        g_selectedUnit = first;
        g_currentUnit = g_unitTable[first];
    }
    Redraw(0);
}

// ---- scrolling ----

int CTitleWnd::SetScreenMode(int kind) {
    // Returns the previous kind, or -1 without a valid screen. The new kind must be stored before
    // UpdateScrollRange is called, as that reads it from the record.
    ScreenRecord* screen = CurrentScreen();
    if (!screen) return -1;
    const int previous = screen->kind;
    screen->kind = kind;
    g_currentScreenKind = kind;
    g_viewOriginX = g_viewOriginY = 0;
    // The window owns its bar. The old one goes first, since the new one uses the same control id
    // and may lie in the other direction.
    if (m_scrollBar) {
        m_scrollBar->DestroyWindow();
        delete m_scrollBar;
        m_scrollBar = nullptr;
    }
    if (kind != SK_CRAWL && kind != SK_ROLL) return previous;
    const int w = g_frameWidth, h = g_frameHeight;
    const RECT r = kind == SK_CRAWL ? RECT{0, h - kScrollBarRoom, w, h} : RECT{w - kScrollBarRoom, 0, w, h};
    auto* bar = new CScrollBar;
    if (bar->Create(WS_CHILD | WS_VISIBLE | (kind == SK_CRAWL ? SBS_HORZ : SBS_VERT), r, this, kScrollBarId)) {
        m_scrollBar = bar;
    } else {
        // If creation fails, m_scrollBar stays null, which the scrolling methods test for.
        // UpdateScrollRange still runs and sets m_scrollStep, by which they divide.
        delete bar;
    }
    UpdateScrollRange();
    return previous;
}

int CTitleWnd::UpdateScrollRange() {
    const ScreenRecord* screen = CurrentScreen();
    if (!screen || (screen->kind != SK_CRAWL && screen->kind != SK_ROLL)) return 0;
    const bool crawl = screen->kind == SK_CRAWL;
    int64_t extent = 0;
    for (int i = 0, n = TableCount(); i < n; ++i) {
        const CTitleUnit* u = g_unitTable[i];
        if (u && u->m_screen == g_currentScreen && u->m_item == g_currentItem)
            extent = std::max<int64_t>(extent, crawl ? u->m_rect.right : u->m_rect.bottom);
    }
    // The step grows with the extent to keep the bar's range small. An extent of 3000 gives the
    // minimum of 2 and a range of 1500; 73728 gives 4 and 18432. The range stays below 32768, so
    // it fits the 16 bits in which scroll messages carry the thumb position.
    m_scrollStep = int(std::max<int64_t>(extent / 18 / 1024, 2));
    if (m_scrollBar) {
        ::SetScrollRange(m_scrollBar->m_hWnd, SB_CTL, 0, int(extent / m_scrollStep), FALSE);
        ::SetScrollPos(m_scrollBar->m_hWnd, SB_CTL, (crawl ? g_viewOriginX : g_viewOriginY) / m_scrollStep, TRUE);
    }
    return int(extent);
}

void CTitleWnd::OnHScroll(UINT code, UINT pos, CScrollBar* bar) { Scroll(true, code, pos, bar); }
void CTitleWnd::OnVScroll(UINT code, UINT pos, CScrollBar* bar) { Scroll(false, code, pos, bar); }

void CTitleWnd::Scroll(bool horizontal, UINT code, UINT pos, CScrollBar* bar) {
    if (!m_scrollBar || !bar || bar->m_hWnd != m_scrollBar->m_hWnd) return;
    // A reference, so that one body serves both directions and writes back to the right origin.
    int32_t& origin = horizontal ? g_viewOriginX : g_viewOriginY;
    int low = 0, high = 0;
    ::GetScrollRange(m_scrollBar->m_hWnd, SB_CTL, &low, &high);
    int64_t position = origin / m_scrollStep;
    // The horizontal codes have the same values as their vertical counterparts, SB_LINELEFT and
    // SB_LINEUP for one, so this switch serves both bars. A line is 18 bar units, or 36 in the
    // view at a step of 2.
    switch (code) {
    case SB_LINELEFT: position -= 18; break;
    case SB_LINERIGHT: position += 18; break;
    case SB_PAGELEFT: position -= 144; break;
    case SB_PAGERIGHT: position += 144; break;
    case SB_THUMBTRACK: position = int(pos); break;
    case SB_LEFT: position = low; break;
    case SB_RIGHT: position = high; break;
    // The final thumb position and the end of scrolling need no work, as SB_THUMBTRACK has already
    // moved the view.
    default: return;
    }
    position = std::clamp<int64_t>(position, low, high);
    ::SetScrollPos(m_scrollBar->m_hWnd, SB_CTL, int(position), TRUE);
    const int moved = int(position * m_scrollStep);
    if (moved == origin) return;
    origin = moved;
    OnScrolled();
}

void CTitleWnd::OnScrolled() { Redraw(0); }

// ---- the clock ----

void CTitleWnd::StartClock(int a, int b) {
    m_clockArgs[0] = a, m_clockArgs[1] = b;
    // Two zero arguments stop the clock; other values start it.
    if (a == 0 && b == 0) {
        KillTimer(kClockTimer);
        m_clockInterval = 0;
        return;
    }
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // the first tick on a whole second
    m_clockInterval = 2000 - now.wMilliseconds;
    // The milliseconds run from 0 to 999, so the first wait is 1001 to 2000: at 300 it is 1700. It
    // cannot be 1000, the value by which OnTimer tells that the steady rhythm is already set.
    SetTimer(kClockTimer, UINT(m_clockInterval));
}

void CTitleWnd::OnTimer(UINT_PTR id) {
    // The first tick replaces the odd first wait with a steady 1000. Later ticks skip this, since
    // restarting the timer each time would add delay.
    if (id == kClockTimer && m_clockInterval != 1000) {
        KillTimer(kClockTimer);
        SetTimer(kClockTimer, 1000);
        m_clockInterval = 1000;
    }
    CWnd::OnTimer(id);
}

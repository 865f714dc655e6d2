/*
 * Keeps the play settings of a crawl in step between the page's controls and the screen record:
 * loading copies record values into members and controls, and a click, typed number, spin or
 * scroll stores them again. A settings handler opens a CScreenEdit before the first write, changes
 * the member, stores it through SaveToScreen or directly, then commits. Texts the page writes
 * itself raise the same change notices as typing, so m_showing is held meanwhile. Two timers,
 * running while the page is shown, refresh the clock and tick the overlays. Placing the band also
 * moves title units, so it bundles several undo records into one group.
 */
#include "pages/def_play_fly.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/control_colour.h"
#include "pages/page_background.h"
#include "pages/screen_edit.h"
#include "platform/afx/dc.h"
#include "platform/afx/file_dialog.h"
#include "platform/win/commctrl.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "playout/dialog_scroll.h"
#include "playout/play_engine.h"
#include "resources/def_play_fly_ids.h"

using namespace play_page;

namespace {

constexpr int kBandGap = 20;
// The position of a band is its bottom edge, so this caps the bottom edge that the top placement
// gives.
constexpr int kTopLimit = 260;

// Overlay unit kinds by switch.
constexpr int kSwitchUnitKind[4] = {38, 37, 36, 9};
// Same order as kSwitchUnitKind, m_switchButtons, m_switches and the record's overlaySwitch. One
// index k serves all of them, so a reordering has to be made everywhere at once.
constexpr UINT kSwitchIds[4] = {IDC_FLY_STATION_SWITCH, IDC_FLY_CORNER_SWITCH, IDC_FLY_ROUND_SWITCH,
                                IDC_FLY_DIGITAL_SWITCH};

// The range is used twice: as the limits of the spin control and, through ItemField, as the clamp
// for typed and spun values.
struct ItemEdit {
    UINT edit, spin;
    int low, high;
};
// The item's date, time and loop count: edit, spin, range.
constexpr ItemEdit kItemEdits[] = {
    {IDC_FLY_YEAR, IDC_FLY_YEAR_SPIN, 1980, 2999},   {IDC_FLY_MONTH, IDC_FLY_MONTH_SPIN, 1, 12},
    {IDC_FLY_DAY, IDC_FLY_DAY_SPIN, 1, 31},          {IDC_FLY_HOUR, IDC_FLY_HOUR_SPIN, 0, 23},
    {IDC_FLY_MINUTE, IDC_FLY_MINUTE_SPIN, 0, 59},    {IDC_FLY_SECOND, IDC_FLY_SECOND_SPIN, 0, 59},
    {IDC_FLY_LOOP_EDIT, IDC_FLY_LOOP_SPIN, 1, 999},
};
// In the order of m_clock. These fields show the running time and are not stored in the record.
constexpr ItemEdit kClockEdits[] = {
    {IDC_FLY_CLOCK_HOUR, IDC_FLY_CLOCK_HOUR_SPIN, 0, 23},
    {IDC_FLY_CLOCK_MINUTE, IDC_FLY_CLOCK_MINUTE_SPIN, 0, 59},
    {IDC_FLY_CLOCK_SECOND, IDC_FLY_CLOCK_SECOND_SPIN, 0, 59},
};
// Interval bar and edit by interval index (digital clock, station logo, corner logo).
constexpr UINT kIntervalBars[3] = {IDC_FLY_DIGITAL_BAR, IDC_FLY_STATION_BAR, IDC_FLY_CORNER_BAR};
// The digital clock comes first here but last among the switches, so an interval index and a
// switch index must not be exchanged. The order is that of m_intervals and of the record's
// intervals.
constexpr UINT kIntervalEdits[3] = {IDC_FLY_DIGITAL_EDIT, IDC_FLY_STATION_EDIT, IDC_FLY_CORNER_EDIT};

// Null without a current screen or when g_currentItem lies outside the item table, so a caller has
// to test it before storing per-item values.
CrawlItem* CurrentItem() {
    ScreenRecord* s = CurrentScreen();
    if (!s || g_currentItem < 0 || g_currentItem >= kCrawlItems) return nullptr;
    return &s->crawl.items[g_currentItem];
}

}  // namespace

// The map's ranges pass the control's id on, and OnSpeed, OnTrigger and OnPlace subtract the first
// id to get an index. The ids of the speeds, triggers and places must therefore stay consecutive
// and in the order of their button arrays.
IMPLEMENT_DYNCREATE(CDefPlayFly, CPropertyPage)

BEGIN_MESSAGE_MAP(CDefPlayFly, CPropertyPage)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_FLY_SPEED0, IDC_FLY_SPEED3, OnSpeed)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_FLY_MANUAL, IDC_FLY_GPI, OnTrigger)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_FLY_TOP, IDC_FLY_BOTTOM, OnPlace)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_FLY_STATION_SWITCH, IDC_FLY_CORNER_SWITCH, OnSwitch)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_FLY_DIGITAL_SWITCH, IDC_FLY_DIGITAL_SWITCH, OnSwitch)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_FLY_ROUND_SWITCH, IDC_FLY_ROUND_SWITCH, OnSwitch)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_FLY_STATION_PICK, IDC_FLY_CORNER_PICK, OnPickLogo)
    ON_CONTROL_RANGE(EN_CHANGE, IDC_FLY_YEAR, IDC_FLY_SECOND, OnFieldEdit)
    ON_CONTROL_RANGE(EN_CHANGE, IDC_FLY_LOOP_EDIT, IDC_FLY_LOOP_EDIT, OnFieldEdit)
    ON_CONTROL_RANGE(EN_CHANGE, IDC_FLY_STATION_EDIT, IDC_FLY_CORNER_EDIT, OnIntervalEdit)
    ON_CONTROL_RANGE(EN_CHANGE, IDC_FLY_DIGITAL_EDIT, IDC_FLY_DIGITAL_EDIT, OnIntervalEdit)
    ON_EN_CHANGE(IDC_FLY_POS_EDIT, OnPosEdit)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_FLY_YEAR_SPIN, IDC_FLY_LOOP_SPIN, OnSpin)
    ON_WM_HSCROLL()
    ON_WM_TIMER()
    ON_WM_SHOWWINDOW()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDefPlayFly::CDefPlayFly() : CPropertyPage(IDD_DEF_PLAY_FLY) {}

// The window is destroyed while the object is still a CDefPlayFly, so that WM_DESTROY still finds
// OnDestroy and the timers are stopped.
CDefPlayFly::~CDefPlayFly() {
    if (m_hWnd) DestroyWindow();
}

// Attaches the buttons, then sets the ranges, and only then fills the fields: a spin or scroll
// position is held to the range in force when it is set, so filling first would cut values such as
// a year.
BOOL CDefPlayFly::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    const UINT speedPictures[4][3] = {{IDB_FLY_SPEED0_PRESSED, IDB_FLY_SPEED0_NORMAL, IDB_FLY_SPEED0_HOVER},
                                      {IDB_FLY_SPEED1_PRESSED, IDB_FLY_SPEED1_NORMAL, IDB_FLY_SPEED1_HOVER},
                                      {IDB_FLY_SPEED2_PRESSED, IDB_FLY_SPEED2_NORMAL, IDB_FLY_SPEED2_HOVER},
                                      {IDB_FLY_SPEED3_PRESSED, IDB_FLY_SPEED3_NORMAL, IDB_FLY_SPEED3_HOVER}};
    // Speeds and switches share the loop only because there are four of both. The speed ids are
    // counted up from the first, the switch ids come from their table.
    for (int i = 0; i < 4; ++i) {
        m_speedButtons[i].SubclassDlgItem(IDC_FLY_SPEED0 + i, this);
        m_speedButtons[i].SetBitmaps(speedPictures[i][0], speedPictures[i][1], speedPictures[i][2],
                                     CBmpButton::kToggleUp);
        m_switchButtons[i].SubclassDlgItem(kSwitchIds[i], this);
        m_switchButtons[i].SetBitmaps(IDB_FLY_SWITCH_PRESSED, IDB_FLY_SWITCH_NORMAL, IDB_FLY_SWITCH_HOVER,
                                      CBmpButton::kToggleUp);
    }
    const UINT placePictures[3][3] = {{IDB_FLY_TOP_PRESSED, IDB_FLY_TOP_NORMAL, IDB_FLY_TOP_HOVER},
                                      {IDB_FLY_MIDDLE_PRESSED, IDB_FLY_MIDDLE_NORMAL, IDB_FLY_MIDDLE_HOVER},
                                      {IDB_FLY_BOTTOM_PRESSED, IDB_FLY_BOTTOM_NORMAL, IDB_FLY_BOTTOM_HOVER}};
    for (int i = 0; i < 3; ++i) {
        m_placeButtons[i].SubclassDlgItem(IDC_FLY_TOP + i, this);
        m_placeButtons[i].SetBitmaps(placePictures[i][0], placePictures[i][1], placePictures[i][2],
                                     CBmpButton::kToggleUp);
        m_triggerButtons[i].SubclassDlgItem(IDC_FLY_MANUAL + i, this);
        m_triggerButtons[i].SetBitmaps(IDB_FLY_SWITCH_PRESSED, IDB_FLY_SWITCH_NORMAL, IDB_FLY_SWITCH_HOVER,
                                       CBmpButton::kToggleUp);
    }
    m_stationPick.SubclassDlgItem(IDC_FLY_STATION_PICK, this);
    m_stationPick.SetBitmaps(IDB_FLY_STATION_LOGO, IDB_FLY_STATION_LOGO, IDB_FLY_STATION_LOGO);
    m_cornerPick.SubclassDlgItem(IDC_FLY_CORNER_PICK, this);
    m_cornerPick.SetBitmaps(IDB_FLY_CORNER_LOGO, IDB_FLY_CORNER_LOGO, IDB_FLY_CORNER_LOGO);
    // These two match the members' starting values: speed 1, and position 480, for which
    // QuickButton gives (480 - 60) / 200 = 2.
    m_speedButtons[1].SetCheck(true);
    m_placeButtons[2].SetCheck(true);

    for (const ItemEdit& e : kItemEdits) ::SendDlgItemMessageA(m_hWnd, int(e.spin), UDM_SETRANGE32, WPARAM(e.low), e.high);
    for (const ItemEdit& e : kClockEdits) ::SendDlgItemMessageA(m_hWnd, int(e.spin), UDM_SETRANGE32, WPARAM(e.low), e.high);
    ::SetScrollRange(::GetDlgItem(m_hWnd, IDC_FLY_POS_BAR), SB_CTL, 0, kMaxPos, FALSE);
    for (UINT bar : kIntervalBars) ::SetScrollRange(::GetDlgItem(m_hWnd, int(bar)), SB_CTL, 0, kMaxInterval, FALSE);

    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    // Filled before ShowFields, otherwise the clock fields would open with the members' defaults
    // until the first tick.
    m_clock[0] = now.wHour;
    m_clock[1] = now.wMinute;
    m_clock[2] = now.wSecond;
    ShowFields();
    return TRUE;
}

void CDefPlayFly::OnShowWindow(BOOL show, UINT status) {
    CPropertyPage::OnShowWindow(show, status);
    // the clock and the overlay ticks run only while the page is shown
    if (show) StartTimers();
    else StopTimers();
}

// The timers are killed before the base class handler, while the window handle they belong to is
// still valid.
void CDefPlayFly::OnDestroy() {
    StopTimers();
    CPropertyPage::OnDestroy();
}

// Does nothing when the timers already run, so repeated show messages neither restart the clock's
// first wait nor add timers.
void CDefPlayFly::StartTimers() {
    // without a display that answers, no one sees the clock, and its ticks would keep an
    // unattended run (a host's edit on the null display) from ever ending
    if (m_timersRunning || !m_hWnd || !DisplayAnswers()) return;
    m_timersRunning = true;
    // Tells OnTimer that the coming clock tick ends the odd first wait and that the timer must be
    // set again to a plain second.
    m_firstClockTick = true;
    // The milliseconds set the first wait: started 250 ms into a second, it lasts 2000 - 250 =
    // 1750 ms and so ends on a full second. It lies between 1001 and 2000 ms.
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    // the clock ticks on the second: the first tick waits out the current one
    SetTimer(kClockTimer, 2000 - now.wMilliseconds);
    SetTimer(kOverlayTimer, 110);
}

// May be called twice, as hiding and destroying both do. The flag is cleared before the window is
// tested, so it is right even without a window; OnTimer reads it because a tick already queued can
// arrive after KillTimer.
void CDefPlayFly::StopTimers() {
    if (!m_timersRunning) return;
    m_timersRunning = false;
    if (!m_hWnd) return;
    KillTimer(kClockTimer);
    KillTimer(kOverlayTimer);
}

// Splits the positions at 260 and 460: 259 gives 199 / 200 = 0, 260 gives 1, 460 gives 2. Below 60
// the division yields 0, and the clamp keeps 576 and beyond at 2.
int CDefPlayFly::QuickButton(int position) { return std::clamp((position - 60) / 200, 0, 2); }

// Gives the wanted bottom edge, not the top. With units spanning 400 to 500 in a 576-row frame,
// top gives 100 + 20 = 120, so the band starts at row 20; middle gives (576 - 400 + 500) / 2 =
// 338, leaving 238 rows above and below; bottom gives 556.
int CDefPlayFly::BandTarget(int where, int top, int bottom) {
    // A frame height that is not yet set, or is zero, counts as 576 rows.
    const int height = g_frameHeight > 0 ? g_frameHeight : 576;
    if (where == 0) return std::min(bottom - top + kBandGap, kTopLimit);
    if (where == 1) return (height - top + bottom) / 2;
    return height - kBandGap;
}

// Setting the text sends EN_CHANGE back to the page before the call returns. Callers therefore
// hold m_showing, or the edit handlers would take the page's own text for typing and record an
// edit.
void CDefPlayFly::SetField(UINT editId, int value) {
    if (!m_hWnd) return;
    ::SetDlgItemInt(m_hWnd, int(editId), UINT(value), TRUE);
}

void CDefPlayFly::ShowClock() {
    // The former value is restored instead of false, because ShowFields calls this with its own
    // guard already up, and clearing it here would end that guard early.
    const bool was = m_showing;
    m_showing = true;
    for (int i = 0; i < 3; ++i) {
        SetField(kClockEdits[i].edit, m_clock[i]);
        ::SendDlgItemMessageA(m_hWnd, int(kClockEdits[i].spin), UDM_SETPOS32, 0, m_clock[i]);
    }
    m_showing = was;
}

// Writes the members into the controls and changes no record. It rewrites the text of every edit,
// so the typing handlers do not call it.
void CDefPlayFly::ShowFields() {
    if (!m_hWnd) return;
    const bool was = m_showing;
    m_showing = true;
    // Must list the members in the order of kItemEdits, since both are read with the same index.
    const int itemValues[] = {m_year, m_month, m_day, m_hour, m_minute, m_second, m_loop};
    for (size_t i = 0; i < std::size(kItemEdits); ++i) {
        SetField(kItemEdits[i].edit, itemValues[i]);
        ::SendDlgItemMessageA(m_hWnd, int(kItemEdits[i].spin), UDM_SETPOS32, 0, itemValues[i]);
    }
    for (int i = 0; i < 3; ++i) {
        SetField(kIntervalEdits[i], m_intervals[i]);
        ::SetScrollPos(::GetDlgItem(m_hWnd, int(kIntervalBars[i])), SB_CTL, m_intervals[i], TRUE);
    }
    SetField(IDC_FLY_POS_EDIT, m_verticalPos);
    ::SetScrollPos(::GetDlgItem(m_hWnd, IDC_FLY_POS_BAR), SB_CTL, m_verticalPos, TRUE);
    ShowClock();
    m_showing = was;
}

// Stores the speed in the current screen's wipeOutLength at once; the item's own speed follows
// only with SaveToScreen. It opens no undo step, so OnSpeed opens one before calling it.
void CDefPlayFly::SetSpeed(int speed) {
    m_speed = std::clamp(speed, 0, 3);
    if (ScreenRecord* s = CurrentScreen()) s->wipeOutLength = m_speed;
    for (int i = 0; i < 4; ++i)
        if (m_speedButtons[i].m_hWnd) m_speedButtons[i].SetCheck(i == m_speed);
}

// An index out of range leaves the page as it was. Stored values are brought into the ranges the
// controls can show, and since SaveToScreen writes the whole set, the corrected values reach the
// record with the next edit of any of them.
void CDefPlayFly::LoadFromScreen(int screen, int item) {
    if (screen < 0 || screen >= kMaxScreens || item < 0 || item >= kCrawlItems) return;
    const ScreenRecord& s = g_screenTable[screen];
    for (int i = 0; i < 3; ++i) m_intervals[i] = std::clamp<int>(s.crawl.intervals[i], 0, kMaxInterval);
    const CrawlItem& it = s.crawl.items[item];
    m_loop = std::clamp<int>(it.repeat, 1, 999);
    SetSpeed(it.speed);
    // Only 1 to 3 belong to a button. Another value becomes 0, for which no trigger button is lit.
    m_trigger = it.trigger >= 1 && it.trigger <= 3 ? it.trigger : 0;
    for (int i = 0; i < 3; ++i)
        if (m_triggerButtons[i].m_hWnd) m_triggerButtons[i].SetCheck(m_trigger == i + 1);
    for (int i = 0; i < 4; ++i) {
        m_switches[i] = s.crawl.overlaySwitch[i] ? 1 : 0;
        if (m_switchButtons[i].m_hWnd) m_switchButtons[i].SetCheck(m_switches[i] != 0);
    }
    // the band's position as the record holds it; the title window's drawing corrects it
    m_verticalPos = std::clamp<int>(s.stopRow, 0, kMaxPos);
    for (int i = 0; i < 3; ++i)
        if (m_placeButtons[i].m_hWnd) m_placeButtons[i].SetCheck(i == QuickButton(m_verticalPos));
    // A year below 1980 counts as no start date, and the present local time is offered instead. It
    // gets into the item when a later edit calls SaveToScreen, not by loading alone.
    if (it.year < 1980) {
        SYSTEMTIME now{};
        ::GetLocalTime(&now);
        m_year = now.wYear, m_month = now.wMonth, m_day = now.wDay;
        m_hour = now.wHour, m_minute = now.wMinute, m_second = now.wSecond;
    } else {
        m_year = std::min<int>(it.year, 2999);
        m_month = std::clamp<int>(it.month, 1, 12);
        m_day = std::clamp<int>(it.day, 1, 31);
        m_hour = std::clamp<int>(it.hour, 0, 23);
        m_minute = std::clamp<int>(it.minute, 0, 59);
        m_second = std::clamp<int>(it.second, 0, 59);
    }
    ShowFields();
}

// Sets the position in the page, the record, the quick buttons and the fields together. It records
// nothing for undo; PlaceBand wraps it in a CScreenEdit.
void CDefPlayFly::SetVerticalPos(int position) {
    m_verticalPos = std::clamp(position, 0, kMaxPos);
    if (ScreenRecord* s = CurrentScreen()) s->stopRow = m_verticalPos;
    const int quick = QuickButton(m_verticalPos);
    for (int i = 0; i < 3; ++i)
        if (m_placeButtons[i].m_hWnd) m_placeButtons[i].SetCheck(i == quick);
    ShowFields();
}

// Stores the whole set of values, whichever one was changed. The band position is not among them:
// SetVerticalPos and OnHScroll write stopRow themselves. Without a current screen nothing happens.
void CDefPlayFly::SaveToScreen() {
    ScreenRecord* s = CurrentScreen();
    if (!s) return;
    for (int i = 0; i < 3; ++i) s->crawl.intervals[i] = m_intervals[i];
    for (int i = 0; i < 4; ++i) s->crawl.overlaySwitch[i] = m_switches[i];
    // With no valid item selected, the intervals and switches above are still stored and only the
    // per-item values are left out.
    if (CrawlItem* it = CurrentItem()) {
        it->speed = m_speed;
        it->trigger = m_trigger;
        it->year = m_year, it->month = m_month, it->day = m_day;
        it->hour = m_hour, it->minute = m_minute, it->second = m_second;
        it->repeat = m_loop;
    }
}

void CDefPlayFly::OnSpeed(UINT id) {
    // Opened first because SetSpeed already writes into the record; made after it, the edit would
    // begin with the new speed in place.
    CScreenEdit edit;
    SetSpeed(int(id - IDC_FLY_SPEED0));
    SaveToScreen();
    edit.Commit();
}

void CDefPlayFly::OnTrigger(UINT id) {
    CScreenEdit edit;
    // The buttons give 1 to 3 from left to right in id order; 0, no trigger, comes only from
    // loading.
    m_trigger = int(id - IDC_FLY_MANUAL) + 1;
    for (int i = 0; i < 3; ++i) m_triggerButtons[i].SetCheck(m_trigger == i + 1);
    SaveToScreen();
    edit.Commit();
    Announce(kChangeOverlays);
}

// Finds the span of the current screen's units, asks BandTarget for the new bottom edge and shifts
// the units by the difference, so their spacing stays the same. The band position is then set to
// that edge.
void CDefPlayFly::PlaceBand(int where) {
    // Start at opposite ends, so that the first unit found within the frame sets both edges.
    int top = kMaxPos, bottom = 0, count = 0;
    for (int i = 0; i < g_unitCount && i < kUnitSlots; ++i) {
        const CTitleUnit* u = g_unitTable[i];
        if (!u || u->m_screen != g_currentScreen) continue;
        top = std::min<int>(top, u->m_rect.top);
        bottom = std::max<int>(bottom, u->m_rect.bottom);
        ++count;
    }
    const int target = BandTarget(where, top, bottom);
    // With no units, or with the band already there, only the position is written and no undo
    // group is needed.
    if (!count || target == bottom) {
        CScreenEdit edit;
        SetVerticalPos(target);
        edit.Commit();
        return;
    }
    // one group: the units' moves and the position they give, taken back by one undo
    const int dy = target - bottom;
    RecordUndo(kUndoGroupBegin, 0);
    // Counts the records made inside the group, because the closing record has to state how many
    // belong to it.
    int steps = 0;
    for (int i = 0; i < g_unitCount && i < kUnitSlots; ++i) {
        CTitleUnit* u = g_unitTable[i];
        if (!u || u->m_screen != g_currentScreen) continue;
        // the ring takes the move from the rectangle against the saved one: offset first
        u->m_savedRect = u->m_rect;
        ::OffsetRect(&u->m_rect, 0, dy);
        RecordUndo(kUndoUnitMoved, i);
        u->ApplyMove(nullptr);
        ++steps;
    }
    CScreenEdit edit;
    SetVerticalPos(target);
    // Commit tells whether it recorded a step. Three moved units and a changed position close the
    // group with 4, but with 3 if the record already held that position.
    const bool recorded = edit.Commit(false);
    RecordUndo(kUndoGroupEnd, steps + (recorded ? 1 : 0));
    // the moves change no unit's timing: the pack and the strip's picture are refreshed, the
    // timeline is left as it is
    Announce(kChangeKeyframes);
    Announce(kUndoGroupEnd);
    RedrawTitleFromPage();
}

void CDefPlayFly::OnPlace(UINT id) { PlaceBand(int(id - IDC_FLY_TOP)); }

// Turns one overlay switch over, stores it, and has the engine act on it at once. The logos need
// their unit beforehand, while the clocks get one made here.
void CDefPlayFly::OnSwitch(UINT id) {
    // The search stops at 3, so an id that is none of the first three is taken as the digital
    // clock.
    int k = 0;
    while (k < 3 && kSwitchIds[k] != id) ++k;
    const int on = m_switches[k] ? 0 : 1;
    // The engine is given 1 for switching on and -2 for switching off, while the regular ticks in
    // OnTimer pass 0.
    const int mode = on ? 1 : -2;
    const bool present = FindUnitOfKind(kSwitchUnitKind[k]) >= 0;
    if (k < 2 && on && !present) {  // a logo switch needs its logo unit
        // The switch stays off, so the button is set back to match m_switches, and no edit is
        // recorded.
        m_switchButtons[k].SetCheck(false);
        return;
    }
    // a clock switched on without its unit gets one, in the same undo step as the switch;
    // switched off, nothing is added
    const bool addsUnit = k >= 2 && on && !present;
    if (addsUnit) RecordUndo(kUndoGroupBegin, 0);
    CScreenEdit edit;
    m_switches[k] = on;
    m_switchButtons[k].SetCheck(on != 0);
    SaveToScreen();
    // The switch counts as a step only if Commit recorded one. The count matters only when the
    // group was opened for a new unit.
    int steps = edit.Commit() ? 1 : 0;
    CPlayEngine engine;
    if (k == 0) engine.TickLogo(g_currentScreen, mode);
    else if (k == 1) engine.TickTimedLogo(g_currentScreen, mode);
    else engine.TickClocks(g_currentScreen, mode);
    if (addsUnit) {
        bool added = false;
        if (k == 2) {
            char path[MAX_PATH];
            std::snprintf(path, sizeof path, "%s\\%s", g_programDir, "libs\\Clock24.bmp");
            added = AddTitlePictureUnit(path, 6, -1);
        } else {
            added = AddTitleDigitalClock();
        }
        steps += added ? 1 : 0;
        // Closes the group even if no unit could be added, with the count of what was really
        // recorded, so that the group is not left open.
        RecordUndo(kUndoGroupEnd, steps);
    }
    if (k >= 2) StartTitleClock(m_switches[2], m_switches[3]);
    Announce(kChangeOverlays);
    RedrawTitleFromPage();
}

// Cancelling the file dialog changes nothing. An existing logo unit gets the new picture; without
// one, the negative index makes AddTitlePictureUnit create it.
void CDefPlayFly::OnPickLogo(UINT id) {
    CFileDialog dialog(TRUE, "tga", nullptr, OFN_FILEMUSTEXIST,
                       "Tb Files(*.bmp;*.tga)|*.tga; *.bmp|Fls Files(*.fls)|*.fls|All Files (*.*)|*.*||", this);
    if (dialog.DoModal() != IDOK) return;
    ShowFields();
    const bool station = id == IDC_FLY_STATION_PICK;
    const int unit = FindUnitOfKind(station ? 38 : 37);
    // a new unit is recorded by the frame; a refitted one is recorded here
    if (unit >= 0) RecordPageEdit(unit);
    // Held in a local so that the character pointer passed below stays valid for the whole call.
    const CString path = dialog.GetPathName();
    AddTitlePictureUnit(static_cast<LPCSTR>(path), station ? 8 : 7, unit);
    RedrawTitleFromPage();
}

// Finds the member for an edit or its spin, so typing and spinning share one range. The limits are
// written only when a field is found; for any other id the answer is null and they keep the
// caller's values.
int* CDefPlayFly::ItemField(UINT editId, int* low, int* high) {
    int* fields[] = {&m_year, &m_month, &m_day, &m_hour, &m_minute, &m_second, &m_loop};
    for (size_t i = 0; i < std::size(kItemEdits); ++i)
        if (kItemEdits[i].edit == editId || kItemEdits[i].spin == editId) {
            *low = kItemEdits[i].low;
            *high = kItemEdits[i].high;
            return fields[i];
        }
    for (int i = 0; i < 3; ++i)
        if (kClockEdits[i].edit == editId || kClockEdits[i].spin == editId) {
            *low = kClockEdits[i].low;
            *high = kClockEdits[i].high;
            return &m_clock[i];
        }
    return nullptr;
}

// Reads the number at the start of the text: "12a" gives 12, while an empty text or a lone minus
// sign clears ok, so that a half-typed field is not taken for 0. At most ten characters are read,
// and the value is held within a million either way.
static int EditNumber(HWND page, UINT id, bool* ok) {
    char text[11] = "";
    ::GetDlgItemTextA(page, int(id), text, sizeof text);
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    *ok = end != text;
    return int(std::clamp<long>(v, -1000000, 1000000));
}

// Stores a typed value after each change but leaves the text alone, so that typing can go on. On
// the way to 2024, the texts 2, 20 and 202 store 1980, and the fourth digit then stores 2024.
void CDefPlayFly::OnFieldEdit(UINT id) {
    if (m_showing) return;
    int low = 0, high = 0;
    int* field = ItemField(id, &low, &high);
    bool ok = false;
    const int v = EditNumber(m_hWnd, id, &ok);
    if (!field || !ok) return;
    CScreenEdit edit;
    // a typed date or count outside its range is held at the nearest end
    *field = std::clamp(v, low, high);
    SaveToScreen();
    edit.Commit();
}

// Moves the matching bar along with the typed number. The edit keeps its text even when the value
// was clamped, for example 75 stored as 60.
void CDefPlayFly::OnIntervalEdit(UINT id) {
    if (m_showing) return;
    bool ok = false;
    const int v = EditNumber(m_hWnd, id, &ok);
    if (!ok) return;
    CScreenEdit edit;
    for (int i = 0; i < 3; ++i)
        if (kIntervalEdits[i] == id) {
            m_intervals[i] = std::clamp(v, 0, kMaxInterval);
            ::SetScrollPos(::GetDlgItem(m_hWnd, int(kIntervalBars[i])), SB_CTL, m_intervals[i], TRUE);
        }
    SaveToScreen();
    // The overlays are told only if the edit really changed something.
    if (edit.Commit()) Announce(kChangeOverlays);
}

void CDefPlayFly::OnPosEdit() {
    if (m_showing) return;
    bool ok = false;
    const int v = EditNumber(m_hWnd, IDC_FLY_POS_EDIT, &ok);
    if (!ok) return;
    // the typed position stays in the page until a setter writes it
    CScreenEdit edit;
    // The bar follows, but the edit is not rewritten, which would send the caret back to the start
    // while the operator types.
    m_verticalPos = std::clamp(v, 0, kMaxPos);
    ::SetScrollPos(::GetDlgItem(m_hWnd, IDC_FLY_POS_BAR), SB_CTL, m_verticalPos, TRUE);
    SaveToScreen();
    edit.Commit();
}

// The notice comes before the spin moves, so the new value is the old position plus the step. The
// sum is made in 64 bits so that it cannot overflow before the clamp. A result of 0 lets the
// control go on with its change.
void CDefPlayFly::OnSpin(UINT id, NMHDR* header, LRESULT* result) {
    const auto* n = reinterpret_cast<NMUPDOWN*>(header);
    int low = 0, high = 0;
    int* field = ItemField(id, &low, &high);
    if (field) {
        CScreenEdit edit;
        *field = int(std::clamp<int64_t>(int64_t(n->iPos) + n->iDelta, low, high));
        // A clock field is known by its pointer lying inside m_clock. Such a change is only shown,
        // not saved, and the next clock tick replaces it with the local time.
        const bool clock = field >= m_clock && field < m_clock + 3;
        ShowFields();
        if (!clock) {
            SaveToScreen();
            edit.Commit();
        }
    }
    if (result) *result = 0;
}

void CDefPlayFly::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    // A scroll message without a control comes from the window's own bar, which has no value here.
    if (!bar) return;
    const int id = ::GetDlgCtrlID(bar->m_hWnd);
    int* value = nullptr;
    int high = kMaxInterval;
    if (id == IDC_FLY_POS_BAR) {
        value = &m_verticalPos;
        high = kMaxPos;
    }
    for (int i = 0; i < 3; ++i)
        if (id == int(kIntervalBars[i])) value = &m_intervals[i];
    if (!value) return;
    int at = *value;
    if (!DialogScrollStep(code, pos, *value, 0, high, &at)) return;
    ::SetScrollPos(bar->m_hWnd, SB_CTL, at, TRUE);
    // A message that leaves the position unchanged, as at either end of the bar, makes no undo
    // step.
    if (at == *value) return;
    CScreenEdit edit;
    *value = at;
    ShowFields();
    // The changed value alone is written. For an interval, the distance of its pointer from
    // m_intervals is the index, so the corner logo's bar writes entry 2.
    if (ScreenRecord* s = CurrentScreen()) {
        if (value == &m_verticalPos) s->stopRow = at;
        else s->crawl.intervals[value - m_intervals] = at;
    }
    edit.Commit();
}

void CDefPlayFly::OnTimer(UINT_PTR id) {
    if (id == kClockTimer) {
        // the first tick re-arms the clock at a second, only while the page's timers run (a
        // tick delivered to a hidden page starts nothing)
        if (m_firstClockTick && m_timersRunning) {
            // Setting a timer with the same id replaces the running one, so the long first wait
            // gives way to a tick per second.
            m_firstClockTick = false;
            SetTimer(kClockTimer, 1000);
        }
        // The time is read anew instead of counted on, so late or merged ticks do not make the
        // clock drift.
        SYSTEMTIME now{};
        ::GetLocalTime(&now);
        m_clock[0] = now.wHour;
        m_clock[1] = now.wMinute;
        m_clock[2] = now.wSecond;
        // only the clock: a refresh of every field would overwrite what the operator types
        ShowClock();
    } else if (id == kOverlayTimer) {
        // While g_hostDialog is set the overlays are not ticked from here; the clock display above
        // goes on regardless.
        if (g_hostDialog) return;
        CPlayEngine engine;
        engine.TickLogoAndClocks(-1, 0);
        engine.TickTimedLogo(-1, 0);
    }
}

void CDefPlayFly::OnPaint() {
    CPaintDC dc(this);
    PaintPageBackground(dc, IDB_FLY_BACKGROUND, 80);
}

// The base class answers first, and its brush is passed to PageCtlColor, whose answer is the one
// returned.
HBRUSH CDefPlayFly::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
    return PageCtlColor(dc, kind, CPropertyPage::OnCtlColor(dc, wnd, kind));
}

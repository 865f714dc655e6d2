/*
 * Shows the units of the current screen and item as draggable bars under a time ruler and changes
 * their start frames and lengths. Rebuild collects the units, sizes an off-screen canvas, picks
 * the scale and draws ruler and rows there; Present copies the visible part to the window, so
 * scrolling draws nothing anew. The mouse handlers turn pixels into frames through the same
 * m_scale the drawing uses, write to the unit directly and redraw its row. The main frame hears of
 * an edit in a fixed order: the undo record before the change, the model notice after it.
 */
#include "shell/time_sort.h"

#include <algorithm>
#include <cstdio>

#include "model/title_model.h"
#include "model/title_unit.h"
#include "model/shell_services.h"
#include "pages/page_classes.h"
#include "platform/afx/win_app.h"
#include "playout/dialog_scroll.h"
#include "resources/time_sort_ids.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/shell_messages.h"

IMPLEMENT_DYNCREATE(CTimeSort, CPropertyPage)

BEGIN_MESSAGE_MAP(CTimeSort, CPropertyPage)
ON_WM_PAINT()
ON_WM_SHOWWINDOW()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_VSCROLL()
ON_WM_CTLCOLOR()
ON_BN_CLICKED(IDC_TIME_SPREAD, OnSpread)
ON_BN_CLICKED(IDC_TIME_STAGGER, OnStagger)
ON_BN_CLICKED(IDC_TIME_LEFT, OnAlignLeft)
ON_BN_CLICKED(IDC_TIME_RIGHT, OnAlignRight)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kControlColour = RGB(0xD7, 0xD7, 0xD7);
constexpr int kHandle = 13;
constexpr int kBodyCursor = 162, kInsideCursor = 163;  // the title window's move and inside cursors
constexpr int kButtonIds[4] = {IDC_TIME_SPREAD, IDC_TIME_STAGGER, IDC_TIME_LEFT, IDC_TIME_RIGHT};
constexpr UINT kButtonPictures[4][2] = {{IDB_TIME_SPREAD_UP, IDB_TIME_SPREAD_DOWN},
                                        {IDB_TIME_STAGGER_UP, IDB_TIME_STAGGER_DOWN},
                                        {IDB_TIME_LEFT_UP, IDB_TIME_LEFT_DOWN},
                                        {IDB_TIME_RIGHT_UP, IDB_TIME_RIGHT_DOWN}};

// The page host makes its pages by class name; this one lives above the page table.
const bool kRegistered = RegisterAttributePage("CTimeSort", [](int) -> CPropertyPage* { return new CTimeSort; });

int UnitLimit() { return std::clamp(g_unitCount, 0, kMaxUnits); }

CTitleUnit* Unit(int index) { return index >= 0 && index < UnitLimit() ? g_unitTable[index] : nullptr; }

// SendMessage returns only when the frame has handled the message, so an undo record sent before a
// change is dealt with while the unit still has its old times.
void ToFrame(UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_mainFrame && ::IsWindow(g_mainFrame->m_hWnd)) ::SendMessageA(g_mainFrame->m_hWnd, message, wParam, lParam);
}

int ClampInt(int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

// Picks a round number of frames per ruler step and the whole pixels that step takes. For 100
// frames on 610 pixels, 200 % 20 is 0, so the divisor is 20; 100 / 20 is 5, made even to 4; the
// first listed step of at least 4 is 5, and 5 * 610 / 100 gives 30 pixels. Through the rounding
// 100 frames cover 600 pixels, not the full width.
CTimeSort::Scale CTimeSort::ScaleFor(int frames, int width) {
    Scale s;
    frames = std::max(frames, 1);
    width = std::max(width, 1);
    const int64_t twice = 2 * int64_t(frames);
    s.divisor = 12;
    // Remainder 0 is tried on the four divisors before a larger one is accepted. With 25 frames,
    // 50 is a multiple of none of them, but 50 % 16 is 2, so the divisor is 16. If nothing fits,
    // 12 stays.
    for (int r = 0; r < 4 && s.divisor == 12; ++r)
        for (int d : {20, 18, 16, 14})
            if (twice % d == r) {
                s.divisor = d;
                break;
            }
    const int s1 = (frames / s.divisor) & ~1;
    s.step = 400;
    for (int step : {2, 5, 10, 20, 25, 50, 75, 100, 125, 150, 175, 200, 250, 300, 350})
        if (step >= s1) {
            s.step = step;
            break;
        }
    s.subdivisions = s.step == 2 ? 4 : 5;
    s.pixels = int(int64_t(s.step) * width / frames);
    // With 250000 frames, 400 * 610 / 250000 is 0; the step becomes the frames divided by the
    // width, rounded up, here 410. A zero pixel count would keep DrawRuler's loop from advancing.
    if (s.pixels < 1) {
        // a screen too long for the largest step: one pixel a step of as many frames as fit
        s.step = int((int64_t(frames) + width - 1) / width);
        s.pixels = 1;
    }
    return s;
}

CTimeSort::CTimeSort() : CPropertyPage(IDD_TIME_SORT) {}

CTimeSort::~CTimeSort() {
    if (m_canvasDC.GetSafeHdc() && m_canvasOld) m_canvasDC.SelectObject(m_canvasOld);
    if (m_picturesDC.GetSafeHdc() && m_picturesOld) m_picturesDC.SelectObject(m_picturesOld);
}

BOOL CTimeSort::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    CRect client;
    GetClientRect(&client);
    m_clientHeight = std::max<int>(client.Height(), kRowHeight);
    HINSTANCE module = AfxGetResourceHandle();
    m_leftSelected = ::LoadIconA(module, MAKEINTRESOURCEA(IDI_TIME_LEFT_SELECTED));
    m_left = ::LoadIconA(module, MAKEINTRESOURCEA(IDI_TIME_LEFT));
    m_rightSelected = ::LoadIconA(module, MAKEINTRESOURCEA(IDI_TIME_RIGHT_SELECTED));
    m_right = ::LoadIconA(module, MAKEINTRESOURCEA(IDI_TIME_RIGHT));
    m_rowPicture.LoadBitmap(IDB_TIME_ROW);
    m_barSelected.LoadBitmap(IDB_TIME_BAR_SELECTED);
    m_bar.LoadBitmap(IDB_TIME_BAR);
    m_picturesDC.CreateCompatibleDC(nullptr);
    // the scroll bar beside the canvas, the buttons beside it
    if (m_scrollBar.SubclassDlgItem(IDC_TIME_SCROLL, this))
        m_scrollBar.MoveWindow(kWidth, kRowHeight, 16, m_clientHeight - kRowHeight);
    for (int i = 0; i < 4; ++i) {
        if (!m_buttons[i].SubclassDlgItem(UINT(kButtonIds[i]), this)) continue;
        m_buttons[i].SetBitmaps(kButtonPictures[i][1], kButtonPictures[i][0], kButtonPictures[i][0],
                                CBmpButton::kToggleUp);
        m_buttons[i].MoveWindow(kWidth + 24, 4 + 30 * i, 80, 24);
    }
    Rebuild(0, false);
    return TRUE;
}

// ---- building and drawing ----

std::vector<int> CTimeSort::ItemUnits() const {
    std::vector<int> units;
    for (int i = 0, n = UnitLimit(); i < n; ++i)
        if (const CTitleUnit* u = g_unitTable[i]; u && u->m_screen == g_currentScreen && u->m_item == g_currentItem)
            units.push_back(i);
    return units;
}

// Starts from scratch, so it suits a change of screen, item or unit count. The row list comes
// first because the canvas height follows from it, and drawing waits for both canvas and scale.
void CTimeSort::Rebuild(int, bool present) {
    m_rows = ItemUnits();
    const int rows = std::max(int(m_rows.size()), 1);
    if (m_clientHeight <= 0) m_clientHeight = kRowHeight;
    // One row more than the units, for the ruler band. Five units give 6 * 24 = 144 pixels; a
    // window 104 high leaves 40 to scroll, which is 5 positions of 8 pixels.
    m_canvasHeight = std::max((rows + 1) * kRowHeight, m_clientHeight);
    m_scrollMax = (m_canvasHeight - m_clientHeight) / 8;
    m_scrollPos = 0;
    if (m_scrollBar.m_hWnd) {
        m_scrollBar.SetScrollRange(0, m_scrollMax, FALSE);
        m_scrollBar.SetScrollPos(0, present);
    }
    if (m_canvasDC.GetSafeHdc()) {
        if (m_canvasOld) m_canvasDC.SelectObject(m_canvasOld);
        m_canvasDC.DeleteDC();
    }
    // A null m_canvasOld marks the canvas as unusable: DrawRuler, DrawRow and Present return on
    // it. It is set again only after both the DC and the bitmap exist.
    m_canvasOld = nullptr;
    m_canvas.DeleteObject();
    CDC screen;
    // The bitmap is made from the screen DC because a fresh memory DC holds a monochrome bitmap
    // and would give a canvas without colours.
    screen.Attach(::GetDC(nullptr));
    m_canvasDC.CreateCompatibleDC(&screen);
    m_canvas.CreateCompatibleBitmap(&screen, kWidth, m_canvasHeight);
    ::ReleaseDC(nullptr, screen.Detach());
    if (!m_canvasDC.GetSafeHdc() || !m_canvas.m_hObject) return;
    m_canvasOld = m_canvasDC.SelectObject(m_canvas.m_hObject);
    m_canvasDC.SetStretchBltMode(COLORONCOLOR);
    m_canvasDC.FillSolidRect(0, 0, kWidth, m_canvasHeight, kControlColour);
    if (m_rowPicture.m_hObject && m_picturesDC.GetSafeHdc()) {
        HGDIOBJ old = m_picturesDC.SelectObject(m_rowPicture.m_hObject);
        for (int y = kRowHeight; y < m_canvasHeight; y += kRowHeight)
            m_canvasDC.BitBlt(0, y, kWidth, kRowHeight, &m_picturesDC, 0, 0, SRCCOPY);
        m_picturesDC.SelectObject(old);
    }
    const bool screenValid = g_currentScreen >= 0 && g_currentScreen < kMaxScreens;
    // Never under 25 frames, even when the current screen is outside the table, so the scale has a
    // length to work with.
    m_frames = std::max(screenValid ? g_screenTable[g_currentScreen].wipeInLength : 0, 25);
    m_scale = ScaleFor(m_frames, kWidth);
    DrawRuler();
    for (int r = 0; r < int(m_rows.size()); ++r) DrawRow(r);
    if (present) Present();
}

void CTimeSort::DrawRuler() {
    if (!m_canvasOld) return;
    CDC& dc = m_canvasDC;
    dc.FillSolidRect(0, 0, kWidth, kRowHeight, kControlColour);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, RGB(0x20, 0x20, 0x20));
    CFont font;
    font.CreateFont(16, 6, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    const HGDIOBJ oldPen = dc.SelectObject(pen.m_hObject);
    const HGDIOBJ oldFont = dc.SelectObject(font.m_hObject);
    dc.SetTextColor(RGB(0x10, 0x10, 0x10));
    dc.SetBkMode(TRANSPARENT);
    const int p = m_scale.pixels, sub = m_scale.subdivisions;
    auto tick = [&](int x, int top) {
        dc.MoveTo(x, top);
        dc.LineTo(x, 24);
    };
    const int fps = g_frameHeight == 576 ? 25 : 30;
    // Each turn covers two steps and labels the first. With 5 frames and 30 pixels a step the
    // labels stand 60 pixels apart; the one at x 60 is frame 10, 00:10, and at 25 frames a second
    // x 300 is frame 50, 02:00.
    for (int x = 0; x <= kWidth; x += 2 * p) {
        tick(x, 17);
        tick(x + p, 17);
        for (int k = 1; k < sub; ++k) {
            tick(x + (k * p + 2) / sub, 19);
            tick(x + p + (k * p + 2) / sub, 19);
        }
        const int64_t f = int64_t(m_scale.step) * x / p;
        char label[32];
        std::snprintf(label, sizeof label, "%02d:%02d", ClampInt(f / fps), int(f % fps));
        dc.TextOut(x - 16, 2, label);
    }
    dc.SelectObject(oldPen);
    dc.SelectObject(oldFont);
}

// On a 100-frame screen a unit at 80 with length 50 gets a bar of length 20, and one starting at
// 120 gets length 1 at frame 100, so it still has a bar to grab.
void CTimeSort::BarOf(const CTitleUnit& u, int64_t& start, int64_t& length) const {
    // the bar is kept inside the screen; the unit's own times stay as they are
    start = u.m_startFrame;
    length = u.m_effectLength;
    if (start + length > m_frames) {
        length = m_frames - start;
        if (length < 1) {
            start = m_frames;
            length = 1;
        }
    }
}

// Both conversions drop the fraction, so going to pixels and back can lose a frame: at 50 frames
// and 30 pixels a step, frame 7 is x 4, and x 4 is frame 6.
int CTimeSort::XOfFrame(int64_t frame) const {
    return ClampInt(int64_t(m_scale.pixels) * frame / std::max(m_scale.step, 1));
}

int CTimeSort::FrameOfX(int x) const {
    return ClampInt(int64_t(m_scale.step) * x / std::max(m_scale.pixels, 1));
}

void CTimeSort::DrawRow(int r) {
    const CTitleUnit* u = Unit(RowUnit(r));
    if (!u || !m_canvasOld) return;
    int64_t start = 0, length = 0;
    BarOf(*u, start, length);
    const int x1 = XOfFrame(start), w = XOfFrame(length);
    const int y = kRowHeight * (r + 1);
    const bool selected = RowUnit(r) == g_selectedUnit;
    if (m_rowPicture.m_hObject) {
        HGDIOBJ old = m_picturesDC.SelectObject(m_rowPicture.m_hObject);
        m_canvasDC.BitBlt(0, y, kWidth, kRowHeight, &m_picturesDC, 0, 0, SRCCOPY);
        m_picturesDC.SelectObject(old);
    }
    if (HICON left = selected ? m_leftSelected : m_left) ::DrawIcon(m_canvasDC.GetSafeHdc(), x1, y + 2, left);
    CBitmap& body = selected ? m_barSelected : m_bar;
    // The body fills the room between the icons. A bar of 24 pixels or less has none, and its
    // right icon is drawn last, over the left one.
    if (w > 24 && body.m_hObject) {
        HGDIOBJ old = m_picturesDC.SelectObject(body.m_hObject);
        m_canvasDC.StretchBlt(x1 + 12, y + 2, w - 24, 18, &m_picturesDC, 0, 0, kHandle, 18, SRCCOPY);
        m_picturesDC.SelectObject(old);
    }
    if (HICON right = selected ? m_rightSelected : m_right)
        ::DrawIcon(m_canvasDC.GetSafeHdc(), x1 + w - kHandle, y + 2, right);
}

// The ruler band is copied unscrolled, the rows from 8 * m_scrollPos further down the canvas.
// HitTest adds the same offset, so the two must change together.
void CTimeSort::Present() {
    if (!m_hWnd || !m_canvasOld) return;
    HDC dc = ::GetDC(m_hWnd);
    ::BitBlt(dc, 0, 0, kWidth, kRowHeight, m_canvasDC.GetSafeHdc(), 0, 0, SRCCOPY);
    ::BitBlt(dc, 0, kRowHeight, kWidth, m_clientHeight - kRowHeight, m_canvasDC.GetSafeHdc(), 0,
             kRowHeight + 8 * m_scrollPos, SRCCOPY);
    ::ReleaseDC(m_hWnd, dc);
}

void CTimeSort::ShowRow(int) { Present(); }

void TimelineSelectionChanged() {
    constexpr int kTimelinePage = 3;
    if (!g_mainFrame || !::IsWindow(g_mainFrame->m_hWnd)) return;
    if (auto* page = dynamic_cast<CTimeSort*>(g_mainFrame->PageHost().Page(kTimelinePage)); page && page->m_hWnd)
        page->OnSelectionChanged();
}

// Expects g_selectedUnit to be set already, since DrawRow picks the pictures by it. The row of
// m_lastSelected is redrawn to lose its highlight.
void CTimeSort::OnSelectionChanged() {
    for (int r = 0; r < int(m_rows.size()); ++r)
        if (m_rows[size_t(r)] == m_lastSelected || m_rows[size_t(r)] == g_selectedUnit) DrawRow(r);
    m_lastSelected = g_selectedUnit;
    Present();
}

BOOL CTimeSort::OnSetActive() {
    for (int r = 0; r < int(m_rows.size()); ++r) DrawRow(r);
    return CPropertyPage::OnSetActive();
}

void CTimeSort::OnShowWindow(BOOL show, UINT status) {
    CPropertyPage::OnShowWindow(show, status);
    // the page host shows the page without activating it
    if (show) Rebuild(0, true);
}

// BeginPaint and EndPaint just validate the window, or WM_PAINT would keep coming. Present then
// draws through its own DC, not clipped to the update region.
void CTimeSort::OnPaint() {
    PAINTSTRUCT ps;
    ::BeginPaint(m_hWnd, &ps);
    ::EndPaint(m_hWnd, &ps);
    Present();
}

// ---- hit test and mouse ----

int CTimeSort::HitTest(int x, int y, int* rowOut) const {
    if (rowOut) *rowOut = -1;
    // the ruler band holds no row
    if (y < kRowHeight) return 0;
    // With scroll position 3, y 50 gives (50 + 24 - 24) / 24, row 2. The row is reported even if x
    // then misses the bar, so callers go by the return value.
    const int row = (y + 8 * m_scrollPos - kRowHeight) / kRowHeight;
    const CTitleUnit* u = Unit(RowUnit(row));
    if (!u) return 0;
    if (rowOut) *rowOut = row;
    int64_t start = 0, length = 0;
    BarOf(*u, start, length);
    const int x1 = XOfFrame(start), x2 = x1 + XOfFrame(length);
    if (x < x1 || x > x2) return 0;
    const bool nearLeft = x < x1 + kHandle, nearRight = x > x2 - kHandle;
    // On a short bar the two grips overlap. In the right half of the page the left one wins, in
    // the left half the right one, so a short bar against either edge can be pulled towards the
    // free side.
    if (x >= kWidth / 2) return nearLeft ? 1 : nearRight ? 2 : 3;
    return nearRight ? 2 : nearLeft ? 1 : 3;
}

void CTimeSort::SetCursorId(int id) {
    HCURSOR cursor = id ? ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id)) : nullptr;
    ::SetCursor(cursor ? cursor : ::LoadCursorA(nullptr, IDC_ARROW));
}

void CTimeSort::OnLButtonDown(UINT, CPoint point) {
    int row = -1;
    const int hit = HitTest(point.x, point.y, &row);
    if (!hit) return;
    m_dragUnit = RowUnit(row);
    m_dragRow = row;
    ToFrame(WM_SELECT_UNIT, WPARAM(m_dragUnit), 0);
    SetCapture();
    m_lastX = point.x;
    m_dragMode = hit;
    m_dragRecorded = false;
    SetCursorId(hit == 1 ? IDC_TIME_START_CURSOR : hit == 2 ? IDC_TIME_END_CURSOR : kBodyCursor);
}

void CTimeSort::OnMouseMove(UINT, CPoint point) {
    CTitleUnit* u = m_dragMode ? Unit(m_dragUnit) : nullptr;
    if (!u) {
        const int hit = HitTest(point.x, point.y);
        SetCursorId(hit == 1 ? IDC_TIME_START_CURSOR : hit == 2 ? IDC_TIME_END_CURSOR : hit == 3 ? kInsideCursor : 0);
        return;
    }
    const int f = FrameOfX(point.x);
    const int64_t start = u->m_startFrame, length = u->m_effectLength;
    int64_t newStart = start, newLength = length;
    if (m_dragMode == 1) {
        // The end stays put: a unit at 20 with length 30 dragged to frame 10 gets length 40.
        // Frames past 49, its last, are ignored, so at least one frame remains.
        const int64_t at = std::max(f, 0);
        if (at <= start + length - 1) newLength = length + start - at, newStart = at;
    } else if (m_dragMode == 2) {
        if (f >= start + 1) newLength = std::min<int64_t>(f, m_frames) - start;
    } else {
        // The shift is the difference of two frames taken from x, so rounding does not build up
        // over many small moves. A move past a limit is refused and leaves m_lastX alone, and the
        // bar follows again when the pointer returns.
        const int64_t df = int64_t(f) - FrameOfX(m_lastX);
        if (start + df >= 0 && start + df + length <= m_frames) {
            newStart = start + df;
            m_lastX = point.x;
        }
    }
    if (newStart == start && newLength == length) return;
    // one undo step for the whole drag, taken before its first change
    if (!m_dragRecorded) {
        ToFrame(WM_RECORD_UNDO, UNDO_UNIT_CHANGED, m_dragUnit);
        m_dragRecorded = true;
    }
    u->m_startFrame = ClampInt(newStart);
    u->m_effectLength = ClampInt(newLength);
    DrawRow(m_dragRow);
    ShowRow(m_dragRow);
}

void CTimeSort::OnLButtonUp(UINT, CPoint) {
    if (!m_dragMode) return;
    m_dragMode = 0;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    // A click that changed nothing sends no notice. The release after a double-click finds
    // m_dragMode 0 and has already returned above.
    if (m_dragRecorded) ToFrame(WM_MODEL_CHANGED, CHANGE_SCREEN_TIMES, 0);
    m_dragRecorded = false;
}

void CTimeSort::OnLButtonDblClk(UINT, CPoint point) {
    int row = -1;
    if (!HitTest(point.x, point.y, &row)) return;
    const int index = RowUnit(row);
    CTitleUnit* u = Unit(index);
    if (!u) return;
    ToFrame(WM_SELECT_UNIT, WPARAM(index), 0);
    ToFrame(WM_RECORD_UNDO, UNDO_UNIT_CHANGED, index);
    u->m_startFrame = 0;
    u->m_effectLength = m_frames;
    DrawRow(row);
    ShowRow(row);
    ToFrame(WM_MODEL_CHANGED, CHANGE_SCREEN_TIMES, 0);
}

void CTimeSort::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    int to = m_scrollPos;
    if (!DialogScrollStep(code, pos, m_scrollPos, 0, m_scrollMax, &to) || to == m_scrollPos) return;
    m_scrollPos = to;
    if (m_scrollBar.m_hWnd) m_scrollBar.SetScrollPos(to);
    Present();
}

HBRUSH CTimeSort::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
    CPropertyPage::OnCtlColor(dc, wnd, kind);
    return g_ctlBrush;
}

// ---- the arrangement buttons ----

template <class Rule>
void CTimeSort::Arrange(CBmpButton& button, bool needsSelection, Rule rule) {
    button.SetCheck(false);
    const std::vector<int> units = ItemUnits();
    const int n = int(units.size());
    if (n == 0) return;
    const CTitleUnit* selected = nullptr;
    if (needsSelection) {
        if (std::find(units.begin(), units.end(), g_selectedUnit) == units.end()) return;
        selected = g_unitTable[g_selectedUnit];
    }
    const int64_t frames = m_frames;
    ToFrame(WM_RECORD_UNDO, UNDO_GROUP_BEGIN, 0);
    int changed = 0;
    for (int i = 0; i < n; ++i) {
        CTitleUnit* u = g_unitTable[units[size_t(i)]];
        // The rule reads the selected unit's times on each turn, so they must not change. Spread
        // and stagger pass no selected unit and skip nobody.
        if (u == selected) continue;
        ToFrame(WM_RECORD_UNDO, UNDO_UNIT_CHANGED, units[size_t(i)]);
        int64_t start = u->m_startFrame, length = u->m_effectLength;
        rule(i, n, frames, selected, start, length);
        u->m_startFrame = ClampInt(start);
        u->m_effectLength = ClampInt(length);
        ++changed;
    }
    ToFrame(WM_RECORD_UNDO, UNDO_GROUP_END, changed);
    Rebuild(0, true);
    ToFrame(WM_MODEL_CHANGED, CHANGE_SCREEN_TIMES, 0);
}

void CTimeSort::OnSpread() {
    Arrange(m_buttons[0], false, [](int i, int n, int64_t f, const CTitleUnit*, int64_t& start, int64_t& length) {
        // 100 frames over 3 units give starts 0, 33 and 66 and length 33. Multiplying first keeps
        // each start within a frame of its exact place.
        start = f * i / n;
        length = f / n;
    });
}

void CTimeSort::OnStagger() {
    Arrange(m_buttons[1], false, [](int i, int n, int64_t f, const CTitleUnit*, int64_t& start, int64_t&) {
        // Lengths stay, so a late unit may run past the screen's end: start 66 with length 50 on
        // 100 frames is drawn 34 long.
        start = f * i / n;
    });
}

void CTimeSort::OnAlignLeft() {
    Arrange(m_buttons[2], true, [](int, int, int64_t, const CTitleUnit* s, int64_t& start, int64_t&) {
        start = s->m_startFrame;
    });
}

void CTimeSort::OnAlignRight() {
    Arrange(m_buttons[3], true, [](int, int, int64_t, const CTitleUnit* s, int64_t& start, int64_t& length) {
        // With the selected unit ending at 20 + 30 = 50, length 40 gives start 10. Length 70 would
        // start at -20; those 20 frames are cut off, leaving start 0, length 50 and the same end.
        start = int64_t(s->m_startFrame) + s->m_effectLength - length;
        if (start < 0) {
            length += start;
            start = 0;
        }
    });
}

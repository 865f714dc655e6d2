/*
 * Edits the shared screen table and shows it as a scrolling film of slots. Mouse, key and menu
 * handlers turn input into a slot or screen index, record undo steps through the main frame, and
 * then change the table by InsertScreen or DeleteScreen. Both of these renumber the units and end
 * in Rebuild, which makes a strip bitmap for the new count; Present copies its visible part to the
 * window. A single thumbnail bitmap serves all slots, so a still has to be rendered just before
 * its slot is drawn. An insertion is recorded before the table changes, a screen's deletion after
 * it.
 */
#include "shell/screen_strip.h"

#include <algorithm>

#include "generators/scoreboard_gen.h"
#include "model/hidden_units.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/afx/win_app.h"
#include "platform/win/user.h"
#include "playout/dialog_scroll.h"
#include "playout/play_engine.h"
#include "resources/context_menus_ids.h"
#include "resources/screen_strip_ids.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/shell_messages.h"
#include "shell/undo_ring.h"

CScreenStrip* g_screenStrip = nullptr;

namespace {

constexpr COLORREF kControlColour = RGB(0xD7, 0xD7, 0xD7);
constexpr COLORREF kThumbStartColour = RGB(1, 1, 1);
constexpr int kLitFrame = 1, kPlainFrame = 3;  // quarters of the frame pictures

// The shared counts are clamped before they bound a loop, so that a count out of range cannot lead
// past the end of a table.
int ScreenLimit() { return std::clamp(g_screenCount, 0, kMaxScreens); }
int UnitLimit() { return std::clamp(g_unitCount, 0, kMaxUnits); }

// SendMessage returns only when the frame has handled the message, so an undo step sent here is
// dealt with before the caller's next line changes anything. Without a frame window the result is
// 0 and nothing is sent.
LRESULT ToFrame(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!g_mainFrame || !::IsWindow(g_mainFrame->m_hWnd)) return 0;
    return ::SendMessageA(g_mainFrame->m_hWnd, message, wParam, lParam);
}

void RecordUndo(int kind, int index) { ToFrame(WM_RECORD_UNDO, WPARAM(kind), LPARAM(index)); }

void SwitchScreen(int previous, int screen) {
    if (g_mainFrame) g_mainFrame->SwitchScreen(previous, screen);
}

void ShowArrow() { ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW)); }

}  // namespace

BEGIN_MESSAGE_MAP(CScreenStrip, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_VSCROLL()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_CHAR()
ON_COMMAND(ID_FILM_INSERT_TITLE, OnInsertTitle)
ON_COMMAND(ID_FILM_INSERT_LYRICS, OnInsertLyrics)
ON_COMMAND(ID_FILM_INSERT_CRAWL, OnInsertCrawl)
ON_COMMAND(ID_FILM_INSERT_ROLL, OnInsertRoll)
ON_COMMAND(ID_FILM_INSERT_ANIMATION, OnInsertAnimation)
ON_COMMAND(ID_FILM_INSERT_KARAOKE, OnInsertKaraoke)
ON_COMMAND(ID_FILM_INSERT_RIGHT_CRAWL, OnInsertRightCrawl)
ON_COMMAND(ID_FILM_DELETE, OnDeleteScreen)
ON_UPDATE_COMMAND_UI(ID_FILM_INSERT_KARAOKE, OnUpdateInsertKaraoke)
END_MESSAGE_MAP()

CScreenStrip::CScreenStrip() {}

CScreenStrip::~CScreenStrip() {
    ReleaseBitmaps();
    delete m_scrollBar;
    if (g_screenStrip == this) g_screenStrip = nullptr;
}

void CScreenStrip::ReleaseBitmaps() {
    auto release = [](CDC& dc, CBitmap& bitmap, HGDIOBJ& old) {
        // The bitmap that was in the DC at first goes back in before the DC is deleted: GDI does
        // not delete a bitmap while it is selected, and ours would stay allocated.
        if (dc.GetSafeHdc()) {
            if (old) dc.SelectObject(old);
            dc.DeleteDC();
        }
        old = nullptr;
        bitmap.DeleteObject();
    };
    release(m_stripDC, m_stripBitmap, m_stripOld);
    release(m_thumbDC, m_thumbBitmap, m_thumbOld);
    release(m_framesDC, m_frames, m_framesOld);
}

// ---- creation ----

int CScreenStrip::OnCreate(LPCREATESTRUCT) {
    // The bitmap is made compatible with the screen because a new memory DC holds a monochrome one
    // and would give a bitmap without colour. The handle is detached afterwards, since a DC from
    // GetDC must be released and not deleted by the CDC destructor.
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    m_thumbDC.CreateCompatibleDC(&screen);
    m_thumbBitmap.CreateCompatibleBitmap(&screen, kThumbWidth, kThumbHeight);
    ::ReleaseDC(nullptr, screen.Detach());
    if (m_thumbDC.GetSafeHdc() && m_thumbBitmap.m_hObject) {
        m_thumbOld = m_thumbDC.SelectObject(m_thumbBitmap.m_hObject);
        // Shrinking then drops the surplus rows and columns; the default mode would combine them
        // with AND and darken the picture.
        m_thumbDC.SetStretchBltMode(COLORONCOLOR);
        m_thumbDC.FillSolidRect(0, 0, kThumbWidth, kThumbHeight, kThumbStartColour);
    }
    if (m_frames.LoadBitmap(IDB_SCREEN_FRAMES) && m_framesDC.CreateCompatibleDC(nullptr)) {
        BITMAP info{};
        ::GetObjectA(m_frames.m_hObject, sizeof info, &info);
        m_frameWidth = info.bmWidth;
        // The four pictures lie one below the other, so picture q starts at row m_frameHeight * q.
        m_frameHeight = info.bmHeight / 4;
        m_framesOld = m_framesDC.SelectObject(m_frames.m_hObject);
    }
    // The bar is a child of this window, so its messages arrive in OnVScroll. At x 66 it stands
    // clear of the strip, which is 63 wide.
    m_scrollBar = new CScrollBar;
    m_scrollBar->Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(66, 2, 78, 472), this, IDC_STRIP_SCROLL);
    g_screenStrip = this;
    // With -1 no still is rendered: the slots get the plain start colour as their thumbnail.
    Rebuild(0, -1);
    return 0;
}

void CScreenStrip::OnDestroy() {
    if (g_screenStrip == this) g_screenStrip = nullptr;
    CWnd::OnDestroy();
}

// ---- the table operations ----

bool CScreenStrip::RoomForScreen(int after) {
    const int n = after + 1;
    if (n >= 0 && n < kMaxScreens && ScreenLimit() < kMaxScreens) return true;
    HWND owner = g_mainFrame && ::IsWindow(g_mainFrame->m_hWnd) ? g_mainFrame->m_hWnd : m_hWnd;
    ::MessageBoxA(owner, "屏已满, 不能再插入屏!", "项目", MB_OK | MB_ICONWARNING);
    return false;
}

bool CScreenStrip::InsertScreen(int after, int code) {
    const int n = after + 1;
    const int count = ScreenLimit();
    if (n < 0 || n >= kMaxScreens || count >= kMaxScreens) return false;
    // From the end downwards, so that no record is overwritten before it has moved: with 4 screens
    // and n = 2, record 3 goes to 4, then 2 to 3, and 2 is free.
    for (int i = count; i > n; --i) g_screenTable[i] = g_screenTable[i - 1];
    // The code 103, for example, gives kind 3 with crawlDirection 1; the code 3 gives the same
    // kind and leaves the direction as InitScreenRecord set it.
    const int kind = code % 100;
    ScreenRecord& screen = g_screenTable[n];
    InitScreenRecord(&screen, kind);
    screen.kind = kind;
    if (code > 100) screen.crawlDirection = 1;
    screen.wipeInLength = g_settings.wipeInLength;
    g_screenCount = count + 1;
    for (int i = 0, units = UnitLimit(); i < units; ++i)
        if (CTitleUnit* unit = g_unitTable[i]; unit && unit->m_screen >= n) ++unit->m_screen;
    CScoreboardGen::ShiftHiddenUnits(n, 1);
    m_deletedIndex = -1;
    Rebuild(1, n);
    return true;
}

int CScreenStrip::DeleteScreen(int s) {
    const int count = ScreenLimit();
    if (s < 0 || s >= kMaxScreens) return 0;
    // the record leaves the table here; the undo step recorded after the deletion takes it
    m_deleted = g_screenTable[s];
    m_deletedIndex = s;
    for (int i = s; i + 1 < count; ++i) g_screenTable[i] = g_screenTable[i + 1];
    // Deleting the only screen brings the count to 0, and Rebuild raises it to 1 again: entry 0
    // keeps its record but loses its units.
    if (s < count) g_screenCount = count - 1;
    int destroyed = 0;
    // The index advances only past a unit that stays, because a removal brings the next unit to
    // the same index. The limit is read again on each pass as the count falls.
    for (int i = 0; i < UnitLimit();) {
        CTitleUnit* unit = g_unitTable[i];
        // the screen's hidden units go with it
        if (unit && (unit->m_screen == s || unit->m_screen == HiddenScreenIndex(s))) {
            // Recorded while the unit is still at index i; after RemoveUnitAt the index would name
            // another one.
            RecordUndo(UNDO_UNIT_DELETED, i);
            RemoveUnitAt(i);
            ++destroyed;
            continue;
        }
        if (unit && unit->m_screen > s) --unit->m_screen;
        ++i;
    }
    CScoreboardGen::ShiftHiddenUnits(s + 1, -1);
    Rebuild(2, s);
    return destroyed;
}

bool CScreenStrip::TakeDeletedScreen(int s, ScreenRecord* out) {
    if (s < 0 || s != m_deletedIndex || !out) return false;
    *out = m_deleted;
    m_deletedIndex = -1;
    return true;
}

void CScreenStrip::InsertBeforeCurrent(int code) {
    const int c = g_currentScreen;
    if (!RoomForScreen(c - 1)) return;
    RecordUndo(UNDO_SCREEN_INSERTED, c);
    InsertScreen(c - 1, code);
    // The screen that was current has moved to c + 1 by now, so that is the previous one; the new
    // screen has taken its index c.
    SwitchScreen(c + 1, c);
}

// ---- drawing ----

void CScreenStrip::Rebuild(int mode, int screen) {
    // the count covers every unit's screen; screens in use without units stay counted
    int highest = -1;
    for (int i = 0, n = UnitLimit(); i < n; ++i)
        if (const CTitleUnit* unit = g_unitTable[i]; unit && unit->m_screen < kMaxScreens)
            highest = std::max(highest, unit->m_screen);
    // A count of 3 with a unit on screen 5 becomes 6, and an empty project still has one screen.
    g_screenCount = std::clamp(std::max(g_screenCount, highest + 1), 1, kMaxScreens);

    // Without an old strip there is nothing to copy, and 0 makes the loop below draw each slot
    // anew.
    const int oldSlots = m_stripDC.GetSafeHdc() ? m_slotCount : 0;
    // One slot more than there are screens, so that a drag can be dropped behind the last one.
    m_slotCount = std::max(g_screenCount + 1, kMinSlots);
    // A scroll step is 8 rows, rounded up so that the last slot can be seen whole: 12 slots are
    // 564 rows, which gives (564 - 474 + 7) / 8 = 12 steps and a bitmap of 474 + 96 = 570 rows.
    // Ten slots fit without scrolling and give 0.
    m_scrollMax = std::max((m_slotCount * kSlotHeight - kVisibleHeight + 7) / 8, 0);
    // Only a full rebuild scrolls to the current screen: screen 3 gives (141 + 7) / 8 = 18, before
    // the clamp. An insert or delete keeps the position where the range allows it.
    if (mode == 0) m_scrollPos = (kSlotHeight * std::max(g_currentScreen, 0) + 7) / 8;
    m_scrollPos = std::clamp(m_scrollPos, 0, m_scrollMax);
    if (m_scrollBar && m_scrollBar->m_hWnd) {
        m_scrollBar->SetScrollRange(0, m_scrollMax, FALSE);
        m_scrollBar->SetScrollPos(m_scrollPos);
    }

    // the old strip stays until the new one has taken its pictures
    const HGDIOBJ oldSelected = m_stripOld;
    // Detaching leaves the members free for the new objects while the old DC, with its bitmap
    // still selected, serves as the source of the copies.
    const HGDIOBJ oldBitmap = m_stripBitmap.Detach();
    const HDC oldDC = m_stripDC.Detach();
    const int height = kVisibleHeight + 8 * m_scrollMax;
    CDC screenDC;
    screenDC.Attach(::GetDC(nullptr));
    m_stripDC.CreateCompatibleDC(&screenDC);
    m_stripBitmap.CreateCompatibleBitmap(&screenDC, kStripWidth, height);
    ::ReleaseDC(nullptr, screenDC.Detach());
    m_stripOld = m_stripDC.GetSafeHdc() && m_stripBitmap.m_hObject ? m_stripDC.SelectObject(m_stripBitmap.m_hObject)
                                                                   : nullptr;
    // m_stripOld is null when the DC or the bitmap could not be made; DrawSlot and Present test it
    // and then draw nothing.
    if (m_stripOld) {
        m_stripDC.SetStretchBltMode(COLORONCOLOR);
        m_stripDC.FillSolidRect(0, 0, kStripWidth, height, kControlColour);
        for (int i = 0; i < m_slotCount; ++i) {
            if (mode == 0) {
                if (screen >= 0) RenderThumbnail(i);
                // The slot behind a full table gets no thumbnail: RenderThumbnail refuses its
                // index, and the bitmap still holds the screen before it.
                DrawSlot(i, i < kMaxScreens);
                continue;
            }
            // the slots keep their pictures, those after the change moved by one
            int from = i;
            // After an insert at 2, slot 2 is drawn new and slot 3 takes the old picture 2; after
            // a delete at 2, slot 2 takes the old picture 3. A slot whose source lies outside the
            // old strip gets a bare frame.
            if (mode == 1 && i >= screen) from = i == screen ? -1 : i - 1;
            if (mode == 2 && i >= screen) from = i + 1;
            if (from >= 0 && from < oldSlots && oldDC)
                ::BitBlt(m_stripDC.GetSafeHdc(), 1, kSlotHeight * i + 1, kStripWidth - 1, kSlotHeight, oldDC, 1,
                         kSlotHeight * from + 1, SRCCOPY);
            else
                DrawSlot(i, 0);
        }
    }
    if (oldDC) {
        if (oldSelected) ::SelectObject(oldDC, oldSelected);
        ::DeleteDC(oldDC);
    }
    if (oldBitmap) ::DeleteObject(oldBitmap);
    Present();
}

void CScreenStrip::RenderThumbnail(int screen) {
    if (screen < 0 || screen >= kMaxScreens || !m_thumbDC.GetSafeHdc()) return;
    const int w = g_frameWidth, h = g_frameHeight;
    if (w < 1 || h < 1) return;
    // Cleared each time, so nothing of the screen rendered before remains; the vector keeps its
    // memory between calls.
    m_still.assign(size_t(w) * size_t(h), 0);
    CPlayEngine().RenderScreenStill(screen, 0, 0, m_still.data(), w, h);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    // A negative height tells GDI that the first row in memory is the top one. At 32 bits a pixel
    // the rows need no padding, so the vector can be passed as it is.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    ::StretchDIBits(m_thumbDC.GetSafeHdc(), 0, 0, kThumbWidth, kThumbHeight, 0, 0, w, h, m_still.data(), &info,
                    DIB_RGB_COLORS, SRCCOPY);
}

void CScreenStrip::DrawSlot(int screen, int withThumbnail) {
    if (screen < 0 || screen >= m_slotCount || !m_stripOld) return;
    const int top = kSlotHeight * screen + 1;
    if (m_framesOld && m_frameHeight > 0) {
        const int quarter = screen == g_currentScreen ? kLitFrame : kPlainFrame;
        m_stripDC.StretchBlt(1, top, kStripWidth - 1, kSlotHeight, &m_framesDC, 0, m_frameHeight * quarter,
                             m_frameWidth, m_frameHeight, SRCCOPY);
    }
    // This draws whatever the thumbnail bitmap holds at the moment, whichever screen it was
    // rendered for.
    if (withThumbnail && m_thumbOld)
        m_stripDC.StretchBlt(8, kSlotHeight * screen + 4, 49, 43, &m_thumbDC, 0, 0, kThumbWidth, kThumbHeight,
                             SRCCOPY);
}

void CScreenStrip::Present() {
    if (!m_hWnd || !m_stripOld) return;
    HDC dc = ::GetDC(m_hWnd);
    ::BitBlt(dc, 0, 0, kStripWidth, kVisibleHeight, m_stripDC.GetSafeHdc(), 0, 8 * m_scrollPos, SRCCOPY);
    ::ReleaseDC(m_hWnd, dc);
}

// Renders nothing itself: the caller must have called RenderThumbnail for this screen last.
void CScreenStrip::RefreshScreen(int screen) {
    DrawSlot(screen, 1);
    Present();
}

void CScreenStrip::OnPaint() {
    PAINTSTRUCT ps;
    ::BeginPaint(m_hWnd, &ps);
    ::EndPaint(m_hWnd, &ps);
    // The BeginPaint and EndPaint pair marks the window as painted, without which WM_PAINT would
    // keep coming. Present then draws the whole visible part through a DC of its own.
    Present();
}

void CScreenStrip::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    int to = m_scrollPos;
    if (!DialogScrollStep(code, pos, m_scrollPos, 0, m_scrollMax, &to) || to == m_scrollPos) return;
    m_scrollPos = to;
    // Windows does not move the scroll box by itself, so the new position has to be set.
    if (m_scrollBar && m_scrollBar->m_hWnd) m_scrollBar->SetScrollPos(to);
    Present();
}

// ---- mouse and keys ----

int CScreenStrip::SlotAt(CPoint point, int top) const {
    if (point.x < 6 || point.x > 56) return -1;
    // y from 47 i - 8 p + top to 47 i - 8 p + 47
    const int y = point.y + 8 * m_scrollPos;
    // The division skips the slots that end above y, and the loop settles the edges. At y = 96,
    // slot 1 ends at 94 and slot 2 starts at 94 + top: a press (top 4) finds none, a release (top
    // 1) finds slot 2.
    for (int i = std::max((y - kSlotHeight) / kSlotHeight, 0); i < m_slotCount; ++i) {
        if (y < kSlotHeight * i + top) break;
        if (y <= kSlotHeight * i + kSlotHeight) return i;
    }
    return -1;
}

int CScreenStrip::PressSlot(CPoint point) const { return SlotAt(point, 4); }
int CScreenStrip::ReleaseSlot(CPoint point) const { return SlotAt(point, 1); }

void CScreenStrip::OnLButtonDown(UINT, CPoint point) {
    const int i = PressSlot(point);
    // the slot after a full table names no screen
    if (i < 0 || i >= kMaxScreens) return;
    SetFocus();
    // Each press may become a drag; a release without Ctrl on the same slot leaves it a plain
    // click.
    m_dragSource = i;
    if (i != g_currentScreen) ToFrame(WM_SELECT_SCREEN, WPARAM(g_currentScreen), LPARAM(i));
}

void CScreenStrip::OnMouseMove(UINT flags, CPoint) {
    if (m_dragSource < 0) {
        ShowArrow();
        return;
    }
    const UINT id = (flags & MK_CONTROL) ? IDC_SCREEN_COPY : IDC_SCREEN_MOVE;
    if (HCURSOR cursor = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id))) ::SetCursor(cursor);
}

void CScreenStrip::OnLButtonUp(UINT flags, CPoint point) {
    if (m_dragSource < 0) return;
    const int s = m_dragSource;
    int j = ReleaseSlot(point);
    // A release off the slots counts as a drop behind the last one; RoomForScreen refuses it if
    // that index is outside the table.
    if (j < 0) j = m_slotCount;
    const bool copy = (flags & MK_CONTROL) != 0;
    // The drag ends here, before any return below and before RoomForScreen can open its message
    // box.
    m_dragSource = -1;
    ShowArrow();
    // without Ctrl, on its own slot or the next one the screen would stay where it is
    if (!copy && (s == j || s == j - 1)) return;
    if (!RoomForScreen(j - 1)) return;
    DropScreen(s, j, copy);
}

void CScreenStrip::DropScreen(int s, int j, bool copy) {
    RecordUndo(UNDO_GROUP_BEGIN, 0);
    ToFrame(WM_SELECT_SCREEN, WPARAM(g_currentScreen), LPARAM(j));
    RecordUndo(UNDO_SCREEN_INSERTED, j);
    InsertScreen(j - 1, g_screenTable[s].kind);
    // the new screen went in at j, before the source when the source was at j or after
    const int source = s >= j ? s + 1 : s;
    // Dragging 4 to 1 makes the source 5, while dragging 1 to 4 leaves it at 1. The code below
    // must use source, since s may now name another screen.
    int steps = 0, shown = j;
    // Taken once, so that the loops cover the units present at the start and not the copies added
    // at the end.
    const int units = UnitLimit();
    if (copy) {
        for (int i = 0; i < units; ++i) {
            CTitleUnit* unit = g_unitTable[i];
            if (!unit || DecodeScreenIndex(unit->m_screen) != source) continue;
            if (UnitLimit() >= kMaxUnits) {
                MessageBox("图元已满, 不能再增加图元!", "图元", MB_OK | MB_ICONWARNING);
                break;
            }
            // The copy is made by way of an undo record: the state captured from the old unit is
            // loaded into a new one.
            UndoRecord state;
            CaptureUnit(*unit, state);
            // The step names the index that the copy is about to get, the first one behind the
            // present units.
            RecordUndo(UNDO_UNIT_ADDED, UnitLimit());
            auto* made = new CTitleUnit(g_templateUnit ? g_templateUnit->m_owner : nullptr, nullptr, 0, 0, 2, 2);
            LoadUnit(*made, state);
            // A hidden unit of the source becomes a hidden unit of the new screen, a visible one
            // stays visible.
            made->m_screen = unit->m_screen == source ? j : HiddenScreenIndex(j);
            made->Render(0);
            if (!InsertUnitAt(UnitLimit(), made)) {
                // The unit was not taken into the table, so it still belongs to this method.
                delete made;
                break;
            }
            ++steps;
        }
    } else {
        for (int i = 0; i < units; ++i) {
            CTitleUnit* unit = g_unitTable[i];
            if (!unit || DecodeScreenIndex(unit->m_screen) != source) continue;
            RecordUndo(UNDO_UNIT_CHANGED, i);
            // The units must have left the source before DeleteScreen runs, as it destroys those
            // it still finds there.
            unit->m_screen = unit->m_screen == source ? j : HiddenScreenIndex(j);
            ++steps;
        }
        // the screen keeps its own record in its new place
        g_screenTable[j] = g_screenTable[source];
        DeleteScreen(source);
        RecordUndo(UNDO_SCREEN_DELETED, source);
        ++steps;
        // Deleting a source before j pulls the new screen down by one: dragged from 1 to 4, it
        // ends at 3.
        if (source < j) shown = j - 1;
    }
    RecordUndo(UNDO_GROUP_END, steps + 2);
    SwitchScreen(source, shown);
}

// Also ends a left drag in progress. The mark -2 lets OnRButtonUp open the menu only after a press
// that began in this window.
void CScreenStrip::OnRButtonDown(UINT, CPoint) { m_dragSource = -2; }

void CScreenStrip::OnRButtonUp(UINT, CPoint point) {
    if (m_dragSource != -2) return;
    CMenu menu;
    if (menu.LoadMenu(IDR_CONTEXT_MENUS)) {
        if (CMenu* film = menu.GetSubMenu(CONTEXT_POPUP_FILM)) {
            CPoint at = point;
            // TrackPopupMenu expects screen coordinates. With this window as the owner, the chosen
            // command comes back through the message map above.
            ClientToScreen(&at);
            film->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
        }
    }
    m_dragSource = -1;
}

void CScreenStrip::OnChar(UINT ch, UINT, UINT) {
    if (ch == '-') InsertBeforeCurrent(SK_TITLE);
    if (ch == '.') OnDeleteScreen();
    Default();
}

// ---- the Film menu ----

void CScreenStrip::OnInsertTitle() { InsertBeforeCurrent(SK_TITLE); }
void CScreenStrip::OnInsertLyrics() { InsertBeforeCurrent(SK_LYRICS); }
void CScreenStrip::OnInsertCrawl() { InsertBeforeCurrent(SK_CRAWL); }
void CScreenStrip::OnInsertRoll() { InsertBeforeCurrent(SK_ROLL); }
void CScreenStrip::OnInsertAnimation() { InsertBeforeCurrent(SK_ANIMATION); }
void CScreenStrip::OnInsertKaraoke() { InsertBeforeCurrent(SK_KARAOKE); }
void CScreenStrip::OnInsertRightCrawl() { InsertBeforeCurrent(SK_RIGHT_CRAWL); }

void CScreenStrip::OnUpdateInsertKaraoke(CCmdUI* ui) { ui->Enable(!g_hostDialog && g_outputMode != 2); }

void CScreenStrip::OnDeleteScreen() {
    // The question comes first, so a refusal leaves no undo group begun.
    if (MessageBox("确定删除吗?", "项目删除", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    const int c = g_currentScreen;
    RecordUndo(UNDO_GROUP_BEGIN, 0);
    const int deleted = DeleteScreen(c);
    RecordUndo(UNDO_SCREEN_DELETED, c);
    // One step for each unit destroyed and one for the screen: a screen with 3 units closes the
    // group with 4.
    RecordUndo(UNDO_GROUP_END, deleted + 1);
    // after the last screen went, the one before it is shown
    SwitchScreen(c, std::clamp(c, 0, std::max(g_screenCount - 1, 0)));
}

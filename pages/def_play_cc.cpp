/*
 * Runs the page that sets a screen's lines per page and speed, shows or hides the units of eight
 * persons, and records lyric times from the keyboard. Clicks on lines and speed go through a
 * setter wrapped in a CScreenEdit, while LoadFromScreen uses the same setters without writing to
 * the record. A timing run starts in StartTiming, receives its keys through PreTranslateMessage
 * and TimingKey, and closes in FinishTiming, either when the recorder returns 0 or through
 * EndTiming. m_timing says whether a run is on, and m_timingEdit holds its undo step and its
 * screen.
 */
#include "pages/def_play_cc.h"

#include <algorithm>
#include <memory>

#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/control_colour.h"
#include "pages/screen_edit.h"
#include "platform/afx/dc.h"
#include "platform/win/user.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "resources/def_play_cc_ids.h"

using namespace play_page;

IMPLEMENT_DYNCREATE(CDefPlayCC, CPropertyPage)

BEGIN_MESSAGE_MAP(CDefPlayCC, CPropertyPage)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_CC_LINES_SINGLE, IDC_CC_LINES_FREE, OnLines)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_CC_SPEED_FAST, IDC_CC_SPEED_SLOW, OnSpeed)
    ON_BN_CLICKED(IDC_CC_TIMING, OnStart)
    ON_MESSAGE(WM_PERSON_BUTTON, OnPersonButton)
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDefPlayCC::CDefPlayCC() : CPropertyPage(IDD_DEF_PLAY_CC) {}

// Destroys the window while the object it sends messages to still exists.
CDefPlayCC::~CDefPlayCC() {
    if (m_hWnd) DestroyWindow();
}

// The loops count up from the first id of each group, so the ids of the line, speed, person and
// picture controls must stay consecutive.
BOOL CDefPlayCC::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    for (int i = 0; i < 3; ++i) {
        m_lineButtons[i].SubclassDlgItem(IDC_CC_LINES_SINGLE + i, this);
        m_lineButtons[i].SetBitmaps(IDB_CC_BUTTON_PRESSED, IDB_CC_BUTTON_NORMAL, IDB_CC_BUTTON_HOVER,
                                    CBmpButton::kToggleUp);
        m_speedButtons[i].SubclassDlgItem(IDC_CC_SPEED_FAST + i, this);
        m_speedButtons[i].SetBitmaps(IDB_CC_BUTTON_PRESSED, IDB_CC_BUTTON_NORMAL, IDB_CC_BUTTON_HOVER,
                                     CBmpButton::kToggleUp);
    }
    m_start.SubclassDlgItem(IDC_CC_TIMING, this);
    m_start.SetBitmaps(IDB_CC_BUTTON_PRESSED, IDB_CC_BUTTON_NORMAL, IDB_CC_BUTTON_HOVER);
    m_lineButtons[0].SetCheck(true);
    m_speedButtons[1].SetCheck(true);
    for (int p = 0; p < 8; ++p) m_persons[p].SubclassDlgItem(IDC_CC_PERSON1 + p, this);
    const UINT hidden[8] = {IDB_CC_PERSON1_HIDDEN, IDB_CC_PERSON2_HIDDEN, IDB_CC_PERSON3_HIDDEN, IDB_CC_PERSON4_HIDDEN,
                            IDB_CC_PERSON5_HIDDEN, IDB_CC_PERSON6_HIDDEN, IDB_CC_PERSON7_HIDDEN, IDB_CC_PERSON8_HIDDEN};
    const UINT shown[8] = {IDB_CC_PERSON1_SHOWN, IDB_CC_PERSON2_SHOWN, IDB_CC_PERSON3_SHOWN, IDB_CC_PERSON4_SHOWN,
                           IDB_CC_PERSON5_SHOWN, IDB_CC_PERSON6_SHOWN, IDB_CC_PERSON7_SHOWN, IDB_CC_PERSON8_SHOWN};
    const UINT none[8] = {IDB_CC_PERSON1_NONE, IDB_CC_PERSON2_NONE, IDB_CC_PERSON3_NONE, IDB_CC_PERSON4_NONE,
                          IDB_CC_PERSON5_NONE, IDB_CC_PERSON6_NONE, IDB_CC_PERSON7_NONE, IDB_CC_PERSON8_NONE};
    for (int p = 0; p < 8; ++p) m_persons[p].SetBitmaps(hidden[p], shown[p], none[p], 0);
    const UINT pictures[12] = {IDB_CC_PICTURE0, IDB_CC_PICTURE1, IDB_CC_PICTURE2,  IDB_CC_PICTURE3,
                               IDB_CC_PICTURE4, IDB_CC_PICTURE5, IDB_CC_PICTURE6,  IDB_CC_PICTURE7,
                               IDB_CC_PICTURE8, IDB_CC_PICTURE9, IDB_CC_PICTURE10, IDB_CC_PICTURE11};
    for (int k = 0; k < 12; ++k) {
        // Set before the control is attached, so that the first DrawItem already has a picture to
        // load.
        m_pictures[k].m_bitmap = pictures[k];
        m_pictures[k].SubclassDlgItem(IDC_CC_PICTURE0 + k, this);
    }
    return TRUE;
}

// The speed is kept in the record's wipeOutLength. With write off, a stored value outside 0..2 is
// shown as the nearest speed and the record keeps its own number.
void CDefPlayCC::SetSpeed(int speed, bool write) {
    m_speed = std::clamp(speed, 0, 2);
    if (ScreenRecord* s = CurrentScreen(); s && write) s->wipeOutLength = m_speed;
    for (int i = 0; i < 3; ++i)
        if (m_speedButtons[i].m_hWnd) m_speedButtons[i].SetCheck(i == m_speed);
}

// Modes run from 1 to 3 and buttons from 0 to 2, hence i + 1. The comparison has to be made before
// m_lineMode is overwritten; the lyric pages are laid out again when the mode differs, on a load
// too.
void CDefPlayCC::SetLineMode(int mode, bool write) {
    mode = std::clamp(mode, 1, 3);
    const bool changed = mode != m_lineMode;
    m_lineMode = mode;
    if (ScreenRecord* s = CurrentScreen(); s && write) s->linesPerPage = m_lineMode;
    for (int i = 0; i < 3; ++i)
        if (m_lineButtons[i].m_hWnd) m_lineButtons[i].SetCheck(i + 1 == m_lineMode);
    if (changed) LayoutTitleLyricPages(-1);
}

// The edit is opened before the setter touches the record and committed after it, which makes the
// click one undo step.
void CDefPlayCC::OnLines(UINT id) {
    CScreenEdit edit;
    SetLineMode(int(id - IDC_CC_LINES_SINGLE) + 1);
    edit.Commit();
}

void CDefPlayCC::OnSpeed(UINT id) {
    CScreenEdit edit;
    SetSpeed(int(id - IDC_CC_SPEED_FAST));
    edit.Commit();
}

void CDefPlayCC::LoadFromScreen(int screen) {
    if (screen < 0 || screen >= kMaxScreens) return;
    // the recorder writes into whatever screen is current: a switch ends the run
    EndTiming();
    // shown, not written back: a load changes nothing in the record
    SetSpeed(g_screenTable[screen].wipeOutLength, false);
    SetLineMode(g_screenTable[screen].linesPerPage, false);
}

// Persons count from 1 and mask bits from 0, so person 3 has bit 1 << 2 = 4. State 2 sets the bit;
// the other states leave the mask alone.
void CDefPlayCC::SetPersonButtonState(int person, int state) {
    if (person < 1 || person > 8) return;
    state = std::clamp(state, 0, 2);
    if (m_persons[person - 1].m_hWnd) m_persons[person - 1].SetState(state);
    if (state == 2) g_personMask |= 1 << (person - 1);
}

// Toggles a person's bit and moves the units tagged with that number. For person 3 with the bit
// set, the units go to screen -3 and item -3, which no real screen index can equal; the next click
// brings them to the current screen and item.
LRESULT CDefPlayCC::OnPersonButton(WPARAM wParam, LPARAM) {
    const int n = int(wParam);
    if (n < 1 || n > 8) return 0;
    const int bit = 1 << (n - 1);
    int screen = -n, item = -n;
    if (g_personMask & bit) {
        g_personMask &= ~bit;
    } else {
        g_personMask |= bit;
        screen = g_currentScreen;
        item = g_currentItem;
    }
    for (int i = 0; i < g_unitCount && i < kUnitSlots; ++i) {
        CTitleUnit* u = g_unitTable[i];
        if (!u || u->m_tag != n) continue;
        u->m_screen = screen;
        u->m_item = item;
        // A unit that changes screen must not stay selected, or page edits would still go to it.
        if (i == g_selectedUnit) g_selectedUnit = -1;
    }
    Announce(kChangeOverlays);
    RedrawTitleFromPage();
    return 0;
}

int CDefPlayCC::TimingScreen() const { return m_timingEdit ? m_timingEdit->Screen() : -1; }

// The focus is taken so that key messages pass through this page's PreTranslateMessage. Every
// recorder call uses a temporary CPlayEngine, so the run's state cannot live in that object. If
// the recorder returns 0 here, the edit is dropped without a commit.
void CDefPlayCC::StartTiming() {
    if (m_timing) return;
    SetFocus();
    // the whole run, from its start to its end, is one undo step
    auto edit = std::make_unique<CScreenEdit>();
    m_timing = CPlayEngine().RecordLyricTiming(0);
    if (m_timing) m_timingEdit = std::move(edit);
}

void CDefPlayCC::OnStart() { StartTiming(); }

void CDefPlayCC::EndTiming() {
    if (!m_timing) return;
    // Cleared first, so a call that comes back here while the run is closing returns at once.
    m_timing = 0;
    // the marks so far stay with the screen they were timed on
    const int screen = TimingScreen();
    // Must come before FinishTiming, which commits the edit and then drops it, and with it the
    // screen number.
    if (screen >= 0) g_screenTable[screen].markCount = std::clamp(g_lyricTimingCount, 0, kMarkRoom);
    FinishTiming();
}

void CDefPlayCC::FinishTiming() {
    if (m_timingEdit) m_timingEdit->Commit();
    m_timingEdit.reset();
    RedrawTitleFromPage();
}

// Enter (13) and, once there is a mark, Space (32) count as adding a mark and are tested against
// the room left. Escape (27) adds none, so it reaches the recorder even when the marks are full.
void CDefPlayCC::TimingKey(int key) {
    if (g_currentScreen != TimingScreen()) {  // the run's screen is no longer shown
        EndTiming();
        return;
    }
    const bool adds = key == 13 || (key == 32 && g_lyricTimingCount > 0);
    if (adds && g_lyricTimingCount >= kMarkRoom) {
        // past this the marks would run into the screen's overlay switches
        EndTiming();
        ::MessageBoxA(m_hWnd, "唱词时间点已满 (最多 996 个), 记时结束。", "记时", MB_OK | MB_ICONWARNING);
        return;
    }
    m_timing = CPlayEngine().RecordLyricTiming(key);
    if (!m_timing) FinishTiming();
}

// Catches the three keys before the dialog's own handling, where Enter and Escape mean OK and
// Cancel and Space presses the focused button. TRUE marks the message as used; without a run the
// keys behave as usual.
BOOL CDefPlayCC::PreTranslateMessage(MSG* msg) {
    if (m_timing && msg && msg->message == WM_KEYDOWN &&
        (msg->wParam == 13 || msg->wParam == 27 || msg->wParam == 32)) {
        TimingKey(int(msg->wParam));
        return TRUE;
    }
    return CPropertyPage::PreTranslateMessage(msg);
}

// The bitmap is loaded for each draw, stretched to the control's rectangle and freed on return. A
// zero m_bitmap draws nothing.
void CTransitionPicture::DrawItem(LPDRAWITEMSTRUCT item) {
    if (!item) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    CBitmap picture;
    if (!dc || !m_bitmap || !picture.LoadBitmap(m_bitmap)) return;
    BITMAP size{};
    picture.GetBitmap(&size);
    CDC memory;
    if (!memory.CreateCompatibleDC(dc)) return;
    HGDIOBJ old = memory.SelectObject(picture.m_hObject);
    const RECT& r = item->rcItem;
    dc->StretchBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, &memory, 0, 0, size.bmWidth, size.bmHeight,
                   SRCCOPY);
    // The old bitmap goes back in first, as GDI does not delete a bitmap that is still selected
    // into a DC.
    memory.SelectObject(old);
}

void CDefPlayCC::OnPaint() {
    // Created before any early return, because its constructor and destructor validate the window;
    // without that Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    CBitmap picture;
    if (!picture.LoadBitmap(IDB_CC_BACKGROUND)) return;
    BITMAP size{};
    picture.GetBitmap(&size);
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc)) return;
    HGDIOBJ old = memory.SelectObject(picture.m_hObject);
    dc.BitBlt(0, 0, size.bmWidth, size.bmHeight, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}

HBRUSH CDefPlayCC::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
    return PageCtlColor(dc, kind, CPropertyPage::OnCtlColor(dc, wnd, kind));
}

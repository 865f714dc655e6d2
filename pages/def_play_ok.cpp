/*
 * Runs the karaoke page in three states: the settings buttons, a take that times the syllables by
 * key, and a track view where the times are dragged. A take and the track exclude each other, and
 * loading a screen ends both. Settings go through Choose, which updates page and record together.
 * Changes to a record are bracketed by RecordScreenEdit before and AnnounceScreenEdit after; for a
 * take this bracket stays open from the start button until TakeAnswered sees the recorder finish.
 * Track edits stay in m_track until OK writes them back.
 */
#include "pages/def_play_ok.h"

#include <algorithm>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "pages/control_colour.h"
#include "playout/dialog_scroll.h"
#include "platform/afx/win_app.h"
#include "playout/play_engine.h"
#include "platform/win/user.h"
#include "resources/def_play_ok_ids.h"

namespace {

// The values index m_buttons and follow the order of kLooks and of the list in ShowChecks. A
// button added or moved here must be moved in both.
enum Button {
    kOneSinger, kTwoSingers, kSinger1, kSinger2, kStartTiming, kEditTiming, kMarkBars, kMarkDots, kMarkBall,
    kStyleNormal, kStyleMarch, kStyleLyrical, kAlignSides, kAlignCentre,
};

// The place gives left, top, right and bottom in the page, so the first button, 8, 22 to 64, 46,
// is 56 wide and 24 high.
struct ButtonLook {
    UINT id;
    RECT place;
    UINT pressed, normal, hover;
    UINT style;
};

// Toggles show a chosen setting and are set by ShowChecks; push buttons start an action and hold
// no state.
constexpr UINT kToggle = CBmpButton::kToggleUp, kPush = CBmpButton::kPush;
constexpr UINT kFacePressed = IDB_OK_BUTTON_PRESSED, kFace = IDB_OK_BUTTON_NORMAL, kFaceHover = IDB_OK_BUTTON_HOVER;

constexpr ButtonLook kLooks[CDefPlayOk::kSettingButtons] = {
    {IDC_OK_ONE_SINGER, {8, 22, 64, 46}, kFacePressed, kFace, kFaceHover, kToggle},
    {IDC_OK_TWO_SINGERS, {68, 22, 124, 46}, kFacePressed, kFace, kFaceHover, kToggle},
    {IDC_OK_SINGER_1, {136, 22, 192, 46}, kFacePressed, kFace, kFaceHover, kToggle},
    {IDC_OK_SINGER_2, {196, 22, 252, 46}, kFacePressed, kFace, kFaceHover, kToggle},
    {IDC_OK_START_TIMING, {264, 22, 328, 46}, IDB_OK_TIMING_PRESSED, IDB_OK_TIMING_NORMAL, IDB_OK_TIMING_HOVER, kPush},
    {IDC_OK_EDIT_TIMING, {332, 22, 388, 46}, kFacePressed, kFace, kFaceHover, kPush},
    {IDC_OK_MARK_BARS, {408, 22, 448, 46}, IDB_OK_MARK_BARS_PRESSED, IDB_OK_MARK_BARS_NORMAL, IDB_OK_MARK_BARS_PRESSED,
     kToggle},
    {IDC_OK_MARK_DOTS, {452, 22, 492, 46}, IDB_OK_MARK_DOTS_PRESSED, IDB_OK_MARK_DOTS_NORMAL, IDB_OK_MARK_DOTS_PRESSED,
     kToggle},
    {IDC_OK_MARK_BALL, {496, 22, 536, 46}, IDB_OK_MARK_BALL_PRESSED, IDB_OK_MARK_BALL_NORMAL, IDB_OK_MARK_BALL_PRESSED,
     kToggle},
    {IDC_OK_STYLE_NORMAL, {544, 22, 600, 46}, kFacePressed, kFace, kFaceHover, kToggle},
    {IDC_OK_STYLE_MARCH, {604, 22, 660, 46}, kFacePressed, kFace, kFaceHover, kToggle},
    {IDC_OK_STYLE_LYRICAL, {664, 22, 720, 46}, kFacePressed, kFace, kFaceHover, kToggle},
    {IDC_OK_ALIGN_SIDES, {8, 60, 64, 84}, IDB_OK_ALIGN_SIDES_PRESSED, IDB_OK_ALIGN_SIDES_NORMAL,
     IDB_OK_ALIGN_SIDES_PRESSED, kPush},
    {IDC_OK_ALIGN_CENTRE, {68, 60, 124, 84}, IDB_OK_ALIGN_CENTRE_PRESSED, IDB_OK_ALIGN_CENTRE_NORMAL,
     IDB_OK_ALIGN_CENTRE_PRESSED, kPush},
};

constexpr int kTrackButtonLeft = 612, kTrackButtonWidth = 56, kTrackButtonHeight = 24;
constexpr int kScrollTop = 92, kScrollHeight = 16;

// Null for an index out of range or a screen of another kind. Callers take null to mean that there
// is no record to write and nothing to put into the undo ring.
ScreenRecord* KaraokeScreen(int screen) {
    if (screen < 0 || screen >= kMaxScreens || g_screenTable[screen].kind != SK_KARAOKE) return nullptr;
    return &g_screenTable[screen];
}

// Turns the rectangle's edges into position and size, without a repaint. A control that has no
// window yet is passed over.
void Place(CWnd& w, const RECT& r) {
    if (w.m_hWnd) w.MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
}

}  // namespace

IMPLEMENT_DYNCREATE(CDefPlayOk, CPropertyPage)

BEGIN_MESSAGE_MAP(CDefPlayOk, CPropertyPage)
    ON_BN_CLICKED(IDC_OK_ONE_SINGER, OnOneSinger)
    ON_BN_CLICKED(IDC_OK_TWO_SINGERS, OnTwoSingers)
    ON_BN_CLICKED(IDC_OK_SINGER_1, OnSinger1)
    ON_BN_CLICKED(IDC_OK_SINGER_2, OnSinger2)
    ON_BN_CLICKED(IDC_OK_MARK_BARS, OnMarkBars)
    ON_BN_CLICKED(IDC_OK_MARK_DOTS, OnMarkDots)
    ON_BN_CLICKED(IDC_OK_MARK_BALL, OnMarkBall)
    ON_BN_CLICKED(IDC_OK_STYLE_NORMAL, OnStyleNormal)
    ON_BN_CLICKED(IDC_OK_STYLE_MARCH, OnStyleMarch)
    ON_BN_CLICKED(IDC_OK_STYLE_LYRICAL, OnStyleLyrical)
    ON_BN_CLICKED(IDC_OK_ALIGN_SIDES, OnAlignSides)
    ON_BN_CLICKED(IDC_OK_ALIGN_CENTRE, OnAlignCentre)
    ON_BN_CLICKED(IDC_OK_START_TIMING, OnStartTiming)
    ON_BN_CLICKED(IDC_OK_EDIT_TIMING, OnEditTiming)
    ON_BN_CLICKED(IDC_OK_TRACK_OK, OnTrackOk)
    ON_BN_CLICKED(IDC_OK_TRACK_CANCEL, OnTrackCancel)
    ON_WM_PAINT()
    ON_WM_HSCROLL()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_SHOWWINDOW()
    ON_WM_DESTROY()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDefPlayOk::CDefPlayOk() : CPropertyPage(IDD_DEF_PLAY_OK) {}

// Closes the view and destroys the window while the object is still a CDefPlayOk, so that its own
// OnDestroy still answers.
CDefPlayOk::~CDefPlayOk() {
    m_view.Close();
    if (m_hWnd) DestroyWindow();
}

BOOL CDefPlayOk::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    for (int i = 0; i < kSettingButtons; ++i) {
        const ButtonLook& look = kLooks[i];
        m_buttons[i].SubclassDlgItem(look.id, this);
        m_buttons[i].SetBitmaps(look.pressed, look.normal, look.hover, look.style);
        Place(m_buttons[i], look.place);
    }
    // Only the two track buttons get their fixed places here. The scroll bar is as wide as the
    // track, so OnEditTiming places it when the track opens.
    m_trackOk.SubclassDlgItem(IDC_OK_TRACK_OK, this);
    m_trackCancel.SubclassDlgItem(IDC_OK_TRACK_CANCEL, this);
    m_trackScroll.SubclassDlgItem(IDC_OK_TRACK_SCROLL, this);
    for (CBmpButton* b : {&m_trackOk, &m_trackCancel}) b->SetBitmaps(kFacePressed, kFace, kFaceHover, kPush);
    Place(m_trackOk, RECT{kTrackButtonLeft, 24, kTrackButtonLeft + kTrackButtonWidth, 24 + kTrackButtonHeight});
    Place(m_trackCancel, RECT{kTrackButtonLeft, 56, kTrackButtonLeft + kTrackButtonWidth, 56 + kTrackButtonHeight});
    // Set before the first setter runs, because SetType calls ShowChecks, which reads the mark,
    // the style and the track state too.
    m_startMark = 0;
    m_style = 0;
    m_trackOpen = false;
    ShowTrackControls(false);
    SetType(1);
    SetSinger(1);
    SetStartMark(0);
    SetStyle(0);
    return TRUE;
}

// ---- settings ----

void CDefPlayOk::ShowChecks() {
    // Until the buttons are attached, a setter only stores its value.
    if (!m_buttons[0].m_hWnd) return;
    // In the order of Button. The false entries are the push buttons, which have no lasting state.
    const bool checks[kSettingButtons] = {
        m_type == 1, m_type == 2, g_karaokeSinger == 1, g_karaokeSinger == 2, false, false,
        m_startMark == 0, m_startMark == 1, m_startMark == 2, m_style == 0, m_style == 1, m_style == 2, false, false,
    };
    for (int i = 0; i < kSettingButtons; ++i) m_buttons[i].SetCheck(checks[i]);
    // 第二人 only on a two-singer screen (the track view's return enables every button)
    if (!m_trackOpen) m_buttons[kSinger2].EnableWindow(m_type == 2);
}

// Going back to one singer also takes the chosen singer from 2 to 1, so that a take cannot start
// for a singer the screen does not have.
void CDefPlayOk::SetType(int type) {
    m_type = type;
    if (m_type != 2 && g_karaokeSinger == 2) g_karaokeSinger = 1;
    ShowChecks();
}

// Singer 2 is refused on a one-singer screen. The checks are shown in either case, so that the
// buttons agree with g_karaokeSinger even after a refused click.
void CDefPlayOk::SetSinger(int singer) {
    if (singer == 1 || (singer == 2 && m_type == 2)) g_karaokeSinger = singer;
    ShowChecks();
}

void CDefPlayOk::SetStartMark(int mark) {
    m_startMark = mark;
    ShowChecks();
}

void CDefPlayOk::SetStyle(int style) {
    m_style = style;
    ShowChecks();
}

// Serves the type, mark and style buttons: the setter changes the page, the member pointer names
// the record field that holds the same setting. OnTwoSingers thus ends with m_type and wipeInKind
// both at 2.
void CDefPlayOk::Choose(int ScreenRecord::*field, int value, void (CDefPlayOk::*setter)(int)) {
    // the recorder reads the type at every key: nothing changes under a take
    if (m_timing) {
        // The click is undone on screen by showing the unchanged values again.
        ShowChecks();
        return;
    }
    (this->*setter)(value);
    ScreenRecord* s = KaraokeScreen(g_currentScreen);
    // On a screen of another kind only the page changes. Choosing the value already stored makes
    // no undo step.
    if (!s || s->*field == value) return;
    const int screen = g_currentScreen;
    RecordScreenEdit(screen);
    s->*field = value;
    AnnounceScreenEdit(screen);
}

// Karaoke screens keep their settings in the wipe fields: the type in wipeInKind, the start mark
// in wipeOutKind, the style in wipeOutLength. LoadFromScreen reads the same three.
void CDefPlayOk::OnOneSinger() { Choose(&ScreenRecord::wipeInKind, 1, &CDefPlayOk::SetType); }
void CDefPlayOk::OnTwoSingers() { Choose(&ScreenRecord::wipeInKind, 2, &CDefPlayOk::SetType); }
void CDefPlayOk::OnMarkBars() { Choose(&ScreenRecord::wipeOutKind, 0, &CDefPlayOk::SetStartMark); }
void CDefPlayOk::OnMarkDots() { Choose(&ScreenRecord::wipeOutKind, 1, &CDefPlayOk::SetStartMark); }
void CDefPlayOk::OnMarkBall() { Choose(&ScreenRecord::wipeOutKind, 2, &CDefPlayOk::SetStartMark); }
void CDefPlayOk::OnStyleNormal() { Choose(&ScreenRecord::wipeOutLength, 0, &CDefPlayOk::SetStyle); }
void CDefPlayOk::OnStyleMarch() { Choose(&ScreenRecord::wipeOutLength, 1, &CDefPlayOk::SetStyle); }
void CDefPlayOk::OnStyleLyrical() { Choose(&ScreenRecord::wipeOutLength, 2, &CDefPlayOk::SetStyle); }

// During a take the present singer is passed, so the call only sets the buttons right again. The
// singer is a choice of the page and is not stored in the record.
void CDefPlayOk::OnSinger1() { SetSinger(m_timing ? g_karaokeSinger : 1); }
void CDefPlayOk::OnSinger2() { SetSinger(m_timing ? g_karaokeSinger : 2); }

void CDefPlayOk::OnAlignSides() {
    if (!m_timing) LayOutKaraokeLines(false);
}

void CDefPlayOk::OnAlignCentre() {
    if (!m_timing) LayOutKaraokeLines(true);
}

// A take or an open track belongs to the screen being left, so both end before the new values are
// read. Track edits not confirmed with OK are dropped. This happens even if the new index is out
// of range.
void CDefPlayOk::LoadFromScreen(int screen) {
    if (m_timing) EndTake();
    if (m_trackOpen) CloseTrack();
    if (screen < 0 || screen >= kMaxScreens) return;
    const ScreenRecord& s = g_screenTable[screen];
    m_type = s.wipeInKind;
    // Starting from singer 1 fits both types, so the members can be set directly without the check
    // in SetType.
    g_karaokeSinger = 1;
    m_startMark = s.wipeOutKind;
    m_style = s.wipeOutLength;
    ShowChecks();
}

// ---- recording ----

void CDefPlayOk::OnStartTiming() {
    if (m_timing || m_trackOpen) return;
    // The page takes the focus from the button just clicked, so that leaving the page during the
    // take is seen by OnKillFocus.
    SetFocus();
    const int screen = g_currentScreen;
    // the start clears the singer's times: the whole record goes into the undo ring first
    const bool karaoke = KaraokeScreen(screen) != nullptr;
    if (karaoke) RecordScreenEdit(screen);
    // Screen and singer are fixed for the whole take; later steps use these and not the current
    // choice.
    m_takeScreen = screen;
    m_takeSinger = g_karaokeSinger;
    // Key 0 starts the recorder. Its answer is the new state, and 0 means that no take is running.
    m_timing = CPlayEngine().RecordKaraokeTiming(0, m_takeSinger);
    // If the take did not start, the edit recorded above is announced here, since TakeAnswered
    // will not be reached.
    if (!m_timing && karaoke) AnnounceScreenEdit(screen);
}

// Takes over the recorder's state after a key. At 0 the take is over, and the edit opened in
// OnStartTiming is announced for the screen of the take, which need not be the current one any
// more.
void CDefPlayOk::TakeAnswered(int state) {
    m_timing = state;
    if (m_timing) return;
    RedrawTitleFromPage();
    if (KaraokeScreen(m_takeScreen)) AnnounceScreenEdit(m_takeScreen);
}

// Ends a take from outside, without asking the recorder. The times marked so far are kept, and
// without a take nothing happens.
void CDefPlayOk::EndTake() {
    if (!m_timing) return;
    TakeAnswered(0);
}

// Catches Enter, Esc and Space before the dialog's own key handling, which would otherwise press a
// button or cancel. TRUE marks the key as used; other keys go on as usual.
BOOL CDefPlayOk::PreTranslateMessage(MSG* msg) {
    if (m_timing && msg && msg->message == WM_KEYDOWN &&
        (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE || msg->wParam == VK_SPACE)) {
        // the recorder works on the current screen: a take whose screen was left is over
        if (g_currentScreen != m_takeScreen) {
            // The key was not meant for the recorder any more, so after ending the take it gets
            // its normal handling.
            EndTake();
            return CPropertyPage::PreTranslateMessage(msg);
        }
        TakeAnswered(CPlayEngine().RecordKaraokeTiming(int(msg->wParam), m_takeSinger));
        return TRUE;
    }
    return CPropertyPage::PreTranslateMessage(msg);
}

void CDefPlayOk::OnSetFocus(CWnd*) {
    // the page keeps the focus itself: the keys of a take reach its filter
}

// Keeps the focus on the page during a take by showing a message and then taking the focus back.
// If the page is hidden or another screen is current, there is nothing to return to, and the take
// ends without a message.
void CDefPlayOk::OnKillFocus(CWnd* next) {
    CPropertyPage::OnKillFocus(next);
    if (!m_timing || m_inRecordMessage) return;
    if (!m_hWnd || !IsWindowVisible() || g_currentScreen != m_takeScreen) {
        EndTake();
        return;
    }
    // Opening and closing the box moves the focus as well. While the flag is set, a further loss
    // does not open a second box.
    m_inRecordMessage = true;
    MessageBox("Now is record time", nullptr, MB_OK);
    m_inRecordMessage = false;
    SetFocus();
}

void CDefPlayOk::OnShowWindow(BOOL show, UINT status) {
    CPropertyPage::OnShowWindow(show, status);
    if (!show) EndTake();
}

void CDefPlayOk::OnDestroy() {
    // a page going away asks nothing about the focus it loses
    m_timing = 0;
    m_view.Close();
    CPropertyPage::OnDestroy();
}

// ---- the time track ----

void CDefPlayOk::ShowTrackControls(bool track) {
    // Settings buttons and track controls take turns on the page. The hidden set is disabled too,
    // so the keyboard cannot press it. Returning to the settings enables all their buttons, so
    // ShowChecks has to follow to disable singer 2 again.
    for (CBmpButton& b : m_buttons) {
        if (!b.m_hWnd) continue;
        b.ShowWindow(track ? SW_HIDE : SW_SHOW);
        b.EnableWindow(!track);
    }
    for (CWnd* w : {static_cast<CWnd*>(&m_trackOk), static_cast<CWnd*>(&m_trackCancel),
                    static_cast<CWnd*>(&m_trackScroll)}) {
        if (!w->m_hWnd) continue;
        w->ShowWindow(track ? SW_SHOW : SW_HIDE);
        w->EnableWindow(track);
    }
}

// Opens the track on a copy of the current screen's times. The width is fixed first, because the
// scroll bar, the view and the scroll range all depend on it.
void CDefPlayOk::OnEditTiming() {
    if (m_timing || m_trackOpen) return;
    CRect client;
    GetClientRect(&client);
    m_trackWidth = std::max(kScrollStep, client.Width() - kTrackMargin);
    m_trackOpen = true;
    ShowTrackControls(true);
    m_trackScreen = g_currentScreen;
    // If no track can be built, the screen becomes -1, for which KaraokeScreen gives null, so OK
    // then writes nothing.
    if (!m_track.Build(m_trackScreen)) m_trackScreen = -1;
    Place(m_trackScroll, RECT{kTrackX, kScrollTop, kTrackX + m_trackWidth, kScrollTop + kScrollHeight});
    {
        // The device context is needed only to open the view, so it is released at the end of this
        // block.
        CClientDC dc(this);
        m_view.Open(&dc, m_trackWidth, IDB_OK_TRACK);
    }
    const int64_t wide = CKaraokeTrackView::TrackWidth(m_track, m_trackWidth);
    // The scroll range counts steps of kScrollStep pixels. A track no wider than its window gives
    // 0, and the upper limit keeps a step count times kScrollStep within an int.
    m_scrollMax = int(std::clamp<int64_t>((wide - m_trackWidth) / kScrollStep, 0, INT32_MAX / kScrollStep));
    m_scroll = 0;
    m_trackScroll.SetScrollRange(0, m_scrollMax, FALSE);
    m_trackScroll.SetScrollPos(0);
    m_view.Draw(m_track, 0);
    Invalidate(FALSE);
}

// Shared by OK, Cancel and a screen switch; it saves nothing itself. A drag still running is ended
// first, so that the mouse is not left captured.
void CDefPlayOk::CloseTrack() {
    if (m_track.Mode() != CKaraokeTrack::kNoDrag) {
        m_track.EndDrag();
        if (GetCapture() == this) ReleaseCapture();
    }
    m_trackOpen = false;
    m_view.Close();
    // An empty track replaces the edited one, which drops whatever was not written back.
    m_track = CKaraokeTrack();
    m_trackScreen = -1;
    ShowTrackControls(false);
    // Comes after m_trackOpen is cleared, since ShowChecks leaves singer 2 alone while the track
    // is open.
    ShowChecks();
    Invalidate(TRUE);
}

void CDefPlayOk::OnTrackOk() {
    if (!m_trackOpen) return;
    ScreenRecord* s = KaraokeScreen(m_trackScreen);
    // An undo step is made only if one of the two singers' rows was changed; otherwise OK just
    // closes the track.
    if (s && (m_track.RowChanged(1) || m_track.RowChanged(2))) {
        const int screen = m_trackScreen;
        RecordScreenEdit(screen);
        // Must stand between the two calls around it: the undo ring needs the record as it was
        // before the new times go in.
        m_track.WriteBack(*s);
        AnnounceScreenEdit(screen);
    }
    CloseTrack();
}

void CDefPlayOk::OnTrackCancel() {
    if (m_trackOpen) CloseTrack();
}

// Repaints only the strip of the track, and at once, so that the picture keeps up with a drag or a
// scroll. The view must have been drawn before.
void CDefPlayOk::ShowTrack() {
    if (!m_trackOpen) return;
    const RECT r{kTrackX, 0, kTrackX + m_trackWidth, CKaraokeTrackView::kHeight};
    InvalidateRect(&r, FALSE);
    UpdateWindow();
}

// The offset counts steps; the view is drawn at kScrollStep times that many pixels. An offset past
// either end is held there, and an unchanged one causes no redraw.
void CDefPlayOk::SetScroll(int offset) {
    offset = std::clamp(offset, 0, m_scrollMax);
    if (offset == m_scroll) return;
    m_scroll = offset;
    m_trackScroll.SetScrollPos(offset);
    m_view.Draw(m_track, kScrollStep * m_scroll);
    ShowTrack();
}

void CDefPlayOk::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    int at = m_scroll;
    // Only the track's own bar counts. It is tested first, so that DialogScrollStep does not work
    // on another bar's message.
    if (!m_trackOpen || !bar || bar->m_hWnd != m_trackScroll.m_hWnd ||
        !DialogScrollStep(code, pos, m_scroll, 0, m_scrollMax, &at))
        return;
    SetScroll(at);
}

// Id 0, or a cursor that cannot be loaded, gives the plain arrow.
void CDefPlayOk::SetCursorId(int id) {
    HCURSOR cursor = id ? ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id)) : nullptr;
    ::SetCursor(cursor ? cursor : ::LoadCursorA(nullptr, IDC_ARROW));
}

int CDefPlayOk::CursorFor(int x, int row) const {
    switch (m_track.HitTest(x, row, nullptr)) {
        case CKaraokeTrack::kLeftEdge: return IDC_OK_LEFT_EDGE_CURSOR;
        case CKaraokeTrack::kRightEdge: return IDC_OK_RIGHT_EDGE_CURSOR;
        case CKaraokeTrack::kWholeRow: return IDC_OK_ROW_CURSOR;
        default: return 0;
    }
}

// Starts a drag if BeginDrag finds something to take hold of at the point. The capture keeps the
// moves coming when the pointer leaves the page.
void CDefPlayOk::OnLButtonDown(UINT, CPoint point) {
    if (!m_trackOpen) return;
    // The scrolled distance is added because the track counts from its own start, not from the
    // visible part.
    const int x = point.x + kScrollStep * m_scroll, row = CKaraokeTrack::RowAt(point.y);
    if (!m_track.BeginDrag(x, row)) return;
    SetCapture();
    const CKaraokeTrack::DragMode mode = m_track.Mode();
    // A whole row has one cursor while it is dragged and another, chosen by CursorFor, while the
    // pointer only rests on it.
    SetCursorId(mode == CKaraokeTrack::kLeftEdge    ? IDC_OK_LEFT_EDGE_CURSOR
                : mode == CKaraokeTrack::kRightEdge ? IDC_OK_RIGHT_EDGE_CURSOR
                                                    : IDC_OK_ROW_DRAG_CURSOR);
}

void CDefPlayOk::OnMouseMove(UINT flags, CPoint point) {
    if (!m_trackOpen) return;
    const int x = point.x + kScrollStep * m_scroll;
    // a release the page never saw (the capture taken away) ends the drag
    if (m_track.Mode() != CKaraokeTrack::kNoDrag && !(flags & MK_LBUTTON)) OnLButtonUp(flags, point);
    // Without a drag the pointer only picks its cursor. This also follows directly on a drag ended
    // just above.
    if (m_track.Mode() == CKaraokeTrack::kNoDrag) {
        SetCursorId(CursorFor(x, CKaraokeTrack::RowAt(point.y)));
        return;
    }
    const int singer = m_track.DragSinger();
    // The Ctrl key is read at each move, so it can be pressed or let go during a drag. Afterwards
    // only the dragged singer's row is drawn again.
    m_track.DragTo(x, (flags & MK_CONTROL) != 0);
    m_view.DrawRow(m_track, singer, kScrollStep * m_scroll);
    ShowTrack();
}

// Also called from OnMouseMove for a missed release, so the capture is given back only if the page
// still holds it.
void CDefPlayOk::OnLButtonUp(UINT, CPoint) {
    if (m_track.Mode() == CKaraokeTrack::kNoDrag) return;
    m_track.EndDrag();
    if (GetCapture() == this) ReleaseCapture();
}

BOOL CDefPlayOk::OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
    // over the track the mouse handlers choose the cursor
    if (m_trackOpen && wnd == this) return TRUE;
    return CPropertyPage::OnSetCursor(wnd, hit, message);
}

// Paints the background of the state the page is in, or a plain colour if the bitmap cannot be
// loaded, and lays the prepared track picture on top.
void CDefPlayOk::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CBitmap background;
    if (background.LoadBitmap(m_trackOpen ? IDB_OK_TRACK : IDB_OK_SETTINGS)) {
        CDC memory;
        if (memory.CreateCompatibleDC(&dc)) {
            HGDIOBJ old = memory.SelectObject(background.m_hObject);
            dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, kSourceX, 0, SRCCOPY);
            // The old bitmap goes back in before the memory context and the background are
            // destroyed, since a bitmap still selected into a context cannot be deleted.
            memory.SelectObject(old);
        }
    } else {
        dc.FillSolidRect(&client, kPageControlColour);
    }
    if (m_trackOpen) m_view.Show(&dc, kTrackX, 0);
}

HBRUSH CDefPlayOk::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
    return PageCtlColor(dc, kind, CPropertyPage::OnCtlColor(dc, wnd, kind));
}

/*
 * Runs the play control window, from which an operator plays the screens of a project item by
 * item, takes them out, and records and replays the timing of lyric lines. The constructor resets
 * the run through StartRun; OnPlay then sends items out with PlayCurrentItem, which also moves the
 * g_play position on to what comes next. Output goes to the play engine, or through CallHost as
 * frames and clips when a host dialog is set. Messages are pumped in the middle of a run, so
 * handlers can interrupt it, and they do so through the shared flags g_playAbort and g_playEnded.
 */
#include "playout/play_ctrl_dlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/commctrl.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "platform/dpt/dpt_clip.h"
#include "playout/card_wrap.h"
#include "render/play_clock.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "resources/play_control_ids.h"

// The screen the next Play sends out, not the one on air: PlayCurrentItem moves it on before it
// returns.
int32_t g_playScreen = 0;
int32_t g_playItem = 0;
// The zero point of the lyric marks and of the cue times recorded by the function keys.
SYSTEMTIME g_playStartTime = {};
// The highest screen index that a unit belongs to; the run ends or loops after it.
int32_t g_playLastScreen = 0;
// The highest item index on each screen. It is indexed by anything ValidScreen accepts, so it
// needs at least kMaxScreens entries.
int32_t g_playMaxItem[500] = {};
// Set when there is nothing left to play, or on closing; the next Play or take-out then closes the
// dialog.
int32_t g_playEnded = 0;
int32_t g_playAbort = 0;
// Finished passes of the current item on a crawl, of the whole screen on other kinds.
int32_t g_playRepeat = 0;
// 0 while PlayCurrentItem is at work; caption keys on a lyrics screen are ignored meanwhile.
int32_t g_playReady = 1;
int32_t g_markScreen = 0;
// The next free slot in the marked screen's lyricMarks; 0 means no recording is under way.
int32_t g_markIndex = 0;
// Captions shown on a host, indexed 1 to 8 by function key.
int32_t g_captionFlags[20] = {};
int32_t g_overlayStartPending = 1;
// Flips between 1 and -1 with each use, so the same key starts and then ends the overlay.
int32_t g_logoClockKeyDir = 1;
int32_t g_timedLogoKeyDir = 1;
// What was sent out last, with or without a host; -1 when nothing is on air.
int32_t g_hostOnAirScreen = -1;
int32_t g_hostOnAirItem = -1;
int32_t g_timelineInMs = 0;
int32_t g_timelineOutMs = 0;
int32_t g_timelineMinMs = 0;
int32_t g_timelineMaxMs = 0;
const char* g_dptModuleName = "DpsTitle.dll";

namespace {

constexpr UINT_PTR kTickTimer = 2132;
constexpr int kStripRowHeight = 47;
constexpr int kDptKindCrawl = 3;
constexpr int kDptKindRoll = 2;

bool ValidScreen(int s) { return s >= 0 && s < kMaxScreens; }
// An index outside the table gives -1, so callers can compare kinds without checking the index
// first.
int KindOf(int s) { return ValidScreen(s) ? g_screenTable[s].kind : -1; }
int MaxItem(int s) { return ValidScreen(s) ? g_playMaxItem[s] : 0; }

int ItemLoopCount(int s, int item) {
    if (!ValidScreen(s) || item < 0 || item >= kCrawlItems) return 0;
    return g_screenTable[s].crawl.items[item].repeat;
}

int UnitCount() { return std::clamp(g_unitCount, 0, kUnitSlots); }

bool HasLyricBackground(int s) {
    for (int i = 0, n = UnitCount(); i < n; ++i)
        if (CTitleUnit* u = g_unitTable[i]; u && u->m_screen == s && u->m_tag == 99) return true;
    return false;
}

bool AnyCaptionFlag() {
    for (int n = 1; n <= 8; ++n)
        if (g_captionFlags[n]) return true;
    return false;
}

// Moves a control out of the client area, where the operator cannot reach it.
void HideControl(CWnd* dlg, int id) {
    if (CWnd* c = dlg->GetDlgItem(id)) {
        c->MoveWindow(-200, 0, 20, 20);
        c->ShowWindow(SW_HIDE);
    }
}

// The program folder joined with a file name; false when it does not fit.
bool ProgramPath(char* out, size_t size, const char* format, int n) {
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    // The precision bounds the read of g_programDir even if it lacks a closing zero. snprintf
    // returns the length the full text needs, so a result of size or more means it was cut.
    const int written = std::snprintf(out, size, "%.*s\\%s", int(sizeof g_programDir), g_programDir, name);
    return written > 0 && size_t(written) < size;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPlayCtrlDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_PLAY_GO, OnPlay)
    ON_BN_CLICKED(IDC_PLAY_LINE_OUT, OnLineOut)
    ON_BN_CLICKED(IDC_PLAY_REPLAY, OnReplay)
    ON_BN_CLICKED(IDC_PLAY_STOP, OnStop)
    ON_BN_CLICKED(IDC_PLAY_CLOSE, OnClose)
    ON_BN_CLICKED(IDC_AUTO_PLAY, OnAutoPlay)
    ON_BN_CLICKED(IDC_LOOP_PLAY, OnLoopPlay)
    ON_BN_CLICKED(IDC_TIMELINE_PLAY, OnTimelinePlay)
    ON_BN_CLICKED(IDC_TIMELINE_STOP, OnTimelineStop)
    ON_BN_CLICKED(IDC_TIMELINE_LOOP, OnTimelineLoop)
    ON_EN_CHANGE(IDC_TIMELINE_IN, OnTimelineEdit)
    ON_EN_CHANGE(IDC_TIMELINE_OUT, OnTimelineEdit)
    ON_EN_CHANGE(IDC_PLAY_COUNT, OnCountEdit)
    ON_CONTROL(LBN_SELCHANGE, IDC_PLAY_STRIP, OnScreenChosen)
    ON_CONTROL(LBN_SELCHANGE, IDC_PLAY_ITEMS, OnRowChosen)
    ON_NOTIFY(UDN_DELTAPOS, IDC_PLAY_COUNT_SPIN, OnSpinDelta)
END_MESSAGE_MAP()

CPlayCtrlDlg::CPlayCtrlDlg(CWnd* parent, uint8_t lyrics) : CDialog(IDD_PLAY_CONTROL, parent), m_lyrics(lyrics) {
    AllocFrameBuffer(g_frameWidth, g_frameHeight, 32);
    m_timelineInSeconds = g_timelineInMs / 1000;
    // The out point is rounded up and the in point down: 2500 ms shows as 3 as an out point and as
    // 2 as an in point. The 64-bit sum keeps the added 999 from overflowing.
    m_timelineOutSeconds = int((int64_t(g_timelineOutMs) + 999) / 1000);
    g_overlayStartPending = 1;
    // Runs before the window exists, because OnInitDialog sizes the film strip from the
    // g_playLastScreen found here.
    StartRun();
    m_background.LoadBitmap(IDB_PLAY_PANEL);
}

CPlayCtrlDlg::~CPlayCtrlDlg() {
    m_background.DeleteObject();
    m_kindPicture.DeleteObject();
}

// Builds a bitmap in memory, a 40-byte header followed by the pixels, with rows padded to 4 bytes:
// 5 pixels of 24 bits take 15 bytes and are stored as 16. On a refused size the buffer stays
// empty, and FramePixels and OutputFrame then have nothing to give.
bool CPlayCtrlDlg::AllocFrameBuffer(int width, int height, int bits) {
    m_frame.clear();
    if ((bits != 24 && bits != 32) || width < 1 || height < 1 || width > 16384 || height > 16384) return false;
    const int64_t rowBytes = (int64_t(bits) / 8 * width + 3) / 4 * 4;
    const int64_t image = rowBytes * height;
    m_frame.assign(size_t(40 + image), 0);
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = WORD(bits);
    h.biCompression = BI_RGB;
    h.biSizeImage = DWORD(image);
    std::memcpy(m_frame.data(), &h, 40);
    return true;
}

void CPlayCtrlDlg::PlayOnAltDevice(int, int) {}

uint32_t* CPlayCtrlDlg::FramePixels() {
    // Checked against the present frame size, so a frame that has grown since the allocation
    // yields null rather than writes past the end.
    if (m_frame.size() < 40 + size_t(g_frameWidth) * g_frameHeight * 4) return nullptr;
    return reinterpret_cast<uint32_t*>(m_frame.data() + 40);
}

bool CPlayCtrlDlg::Hosted() const { return g_hostDialog != nullptr; }
bool CPlayCtrlDlg::SkipsKaraoke() const { return Hosted() || g_outputMode == 2; }

int CPlayCtrlDlg::CallHost(int selector, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) {
    // Without a callback the answer is 0, which CueHostScreen takes as a clip that could not be
    // prepared.
    return g_hostCallback ? g_hostCallback(selector, p1, p2, p3, p4) : 0;
}

// The first screen from the given one that this output can play. It may return an index past the
// last screen, which callers have to test before using it.
int CPlayCtrlDlg::NextPlayableScreen(int from) const {
    int s = std::max(from, 0);
    while (s <= g_playLastScreen && s < kMaxScreens && SkipsKaraoke() && KindOf(s) == SK_KARAOKE) ++s;
    return s;
}

int CPlayCtrlDlg::HoldCentiseconds(int screen) {
    const int64_t hold = ValidScreen(screen) ? std::clamp(g_screenTable[screen].holdLength, 0, 1000000) : 0;
    // Converts frames to hundredths at 25 per second for frames of 500 lines or more, else at 30:
    // a hold of 50 frames gives 200 or 166.
    return int(g_frameHeight >= 500 ? hold * 100 / 25 : hold * 100 / 30);
}

// ---- the run ----

void CPlayCtrlDlg::StartRun() {
    CPlayEngine engine;
    g_playLastScreen = 0;
    g_playScreen = std::clamp(g_currentScreen, 0, kMaxScreens - 1);
    if (SkipsKaraoke())
        while (g_playScreen < kMaxScreens - 1 && KindOf(g_playScreen) == SK_KARAOKE) ++g_playScreen;
    g_playItem = g_screenTable[g_playScreen].startItem;
    engine.ResetOutput();
    // The clip of a crawl or roll is written ahead, so that CueHostScreen only has to name it.
    if (Hosted()) ExportDpt(g_playScreen, g_playItem);
    std::fill(std::begin(g_playMaxItem), std::end(g_playMaxItem), 0);
    for (int i = 0, n = UnitCount(); i < n; ++i) {
        const CTitleUnit* u = g_unitTable[i];
        if (!u || !ValidScreen(u->m_screen)) continue;
        g_playMaxItem[u->m_screen] = std::max(g_playMaxItem[u->m_screen], u->m_item);
        g_playLastScreen = std::max(g_playLastScreen, u->m_screen);
    }
    g_markScreen = g_playScreen;
    g_markIndex = g_playEnded = g_playRepeat = g_playAbort = 0;
    // The result is dropped on purpose: this only discards a stop left over from before the run.
    engine.TakeEscape();
    // 100 is no caption number, and for those ClearPersonCaptionFlags clears all of them.
    engine.ClearPersonCaptionFlags(100);
    g_hostOnAirScreen = g_hostOnAirItem = -1;
    g_playReady = 1;
    std::fill(std::begin(g_captionFlags), std::end(g_captionFlags), 0);
    engine.CountPlayScreens(g_playScreen, g_playItem);
    if (!Hosted()) engine.TickTimedCrawl(g_playScreen, 1);
}

void CPlayCtrlDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_AUTO_PLAY, m_autoPlay);
    DDX_Check(dx, IDC_LOOP_PLAY, m_loopPlay);
    DDX_Check(dx, IDC_TIMELINE_LOOP, m_timelineLoop);
    DDX_Text(dx, IDC_TIMELINE_IN, m_timelineInSeconds);
    DDX_Text(dx, IDC_TIMELINE_OUT, m_timelineOutSeconds);
}

BOOL CPlayCtrlDlg::OnInitDialog() {
    // the timeline edits show whole seconds; writing them must not round the points
    m_filling = true;
    CDialog::OnInitDialog();
    m_filling = false;
    m_strip.SubclassDlgItem(IDC_PLAY_STRIP, this);
    m_items.SubclassDlgItem(IDC_PLAY_ITEMS, this);
    m_spin.SubclassDlgItem(IDC_PLAY_COUNT_SPIN, this);
    struct {
        CBmpButton* button;
        int id;
        UINT pressed, normal, hover;
    } buttons[] = {
        {&m_playButton, IDC_PLAY_GO, IDB_PLAY_GO_PRESSED, IDB_PLAY_GO_NORMAL, IDB_PLAY_GO_HOVER},
        {&m_lineOutButton, IDC_PLAY_LINE_OUT, IDB_PLAY_OUT_PRESSED, IDB_PLAY_OUT_NORMAL, IDB_PLAY_OUT_HOVER},
        {&m_replayButton, IDC_PLAY_REPLAY, IDB_PLAY_REPLAY_PRESSED, IDB_PLAY_REPLAY_NORMAL, IDB_PLAY_REPLAY_HOVER},
        {&m_stopButton, IDC_PLAY_STOP, IDB_PLAY_STOP_PRESSED, IDB_PLAY_STOP_NORMAL, IDB_PLAY_STOP_HOVER},
        {&m_closeButton, IDC_PLAY_CLOSE, IDB_PLAY_CLOSE_PRESSED, IDB_PLAY_CLOSE_NORMAL, IDB_PLAY_CLOSE_HOVER},
        {&m_timelinePlayButton, IDC_TIMELINE_PLAY, IDB_PLAY_GO_PRESSED, IDB_PLAY_GO_NORMAL, IDB_PLAY_GO_HOVER},
        {&m_timelineStopButton, IDC_TIMELINE_STOP, IDB_PLAY_STOP_PRESSED, IDB_PLAY_STOP_NORMAL,
         IDB_PLAY_STOP_HOVER},
    };
    // Each button must be attached to its control before it can take its pictures.
    for (auto& b : buttons) {
        b.button->SubclassDlgItem(b.id, this);
        b.button->SetBitmaps(b.pressed, b.normal, b.hover, 0);
    }
    if (Hosted()) {
        // The timeline controls are for a host, auto and loop play for running alone; the set that
        // does not apply is moved away.
        for (int id : {IDC_LOOP_GROUP, IDC_AUTO_PLAY, IDC_LOOP_PLAY}) HideControl(this, id);
    } else {
        for (int id : {IDC_TIMELINE_GROUP, IDC_TIMELINE_IN, IDC_TIMELINE_OUT, IDC_TIMELINE_PLAY, IDC_TIMELINE_STOP,
                       IDC_TIMELINE_LOOP})
            HideControl(this, id);
    }
    HideControl(this, IDC_PLAY_SPARE);

    // The strip has at least 8 rows, even for fewer screens: a last screen of 2 gives 8 rows, one
    // of 11 gives 12.
    const int rows = std::min(std::max(g_playLastScreen + 1, 8), kMaxScreens);
    for (int r = 0; r < rows; ++r) m_strip.AddString("Film");
    m_strip.SetItemHeight(0, kStripRowHeight);
    // Setting the selection from code sends no LBN_SELCHANGE, so OnScreenChosen is called by hand
    // further down, and it reads the row set here.
    m_strip.SetCurSel(g_playScreen);
    RECT client{};
    m_strip.GetClientRect(&client);
    {
        CClientDC dc(&m_strip);
        m_strip.BuildThumbnails(client.right - client.left, kStripRowHeight, rows, &dc);
    }
    m_spin.SetRange32(0, 9999);
    OnScreenChosen();
    SetReplayButton(0);
    // The overlays are ticked by this timer only when no host is in charge.
    if (!Hosted()) SetTimer(kTickTimer, 110, nullptr);
    return TRUE;
}

void CPlayCtrlDlg::OnDestroy() {
    KillTimer(kTickTimer);
    m_frame.clear();
    // clear alone keeps the memory; this asks for it to be given back.
    m_frame.shrink_to_fit();
}

// mode 0: shown and enabled on a lyrics screen with marks, else hidden and disabled; 1 (a run
// moved on): shown on lyrics screens, enabled only with marks.
void CPlayCtrlDlg::SetReplayButton(int mode) {
    // The run can call this before the window exists.
    if (!m_replayButton.m_hWnd) return;
    const int s = mode == 0 ? m_screen : g_playScreen;
    const bool lyrics = KindOf(s) == SK_LYRICS && m_lyrics;
    // lyrics is true only for a valid screen, so the table is not indexed with a bad s.
    const bool marks = lyrics && g_screenTable[s].markCount != 0;
    const bool shown = mode == 0 ? marks : lyrics;
    m_replayButton.ShowWindow(shown ? SW_SHOW : SW_HIDE);
    m_replayButton.EnableWindow(marks);
}

void CPlayCtrlDlg::OnScreenChosen() {
    int chosen = m_strip.m_hWnd ? m_strip.GetCurSel() : -1;
    // A karaoke screen that this output cannot play is refused and the strip put back on the
    // screen of the run.
    if (chosen >= 0 && SkipsKaraoke() && KindOf(chosen) == SK_KARAOKE) {
        ::MessageBoxA(m_hWnd, "In Velocity,Could not play OK!", nullptr, MB_OK);
        m_strip.SetCurSel(g_playScreen);
        return;
    }
    // With no row selected the project's current screen is taken.
    m_screen = chosen >= 0 && ValidScreen(chosen) ? chosen : std::clamp(g_currentScreen, 0, kMaxScreens - 1);
    m_playCount = g_screenTable[m_screen].playCount;
    m_startItem = g_screenTable[m_screen].startItem;
    // m_screen and m_startItem have to be set by now, since this copies them into the run's
    // position.
    SelectPlayItem();
    SetReplayButton(0);
    FillItemList();
}

void CPlayCtrlDlg::FillItemList() {
    if (!m_items.m_hWnd) return;
    // Lists the text of the chosen screen's units tagged 0, item by item. Each row carries its
    // unit's index in g_unitTable, so rows are right only while the table keeps the order it had
    // here.
    m_items.ResetContent();
    const bool crawl = KindOf(m_screen) == SK_CRAWL;
    for (int item = 0; item <= MaxItem(m_screen); ++item) {
        for (int i = 0, n = UnitCount(); i < n; ++i) {
            const CTitleUnit* u = g_unitTable[i];
            if (!u || u->m_tag != 0 || u->m_screen != m_screen || u->m_item != item) continue;
            const int row = m_items.AddString(u->m_text);
            m_items.SetItemData(row, DWORD_PTR(i));
        }
        // An empty row closes each crawl item; its -1 tells SelectItemRow and OnRowChosen that no
        // unit belongs to it.
        if (crawl) m_items.SetItemData(m_items.AddString(""), DWORD_PTR(-1));
    }
    if (KindOf(m_screen) == SK_LYRICS) SelectItemRow(m_startItem);
}

// The first row of the item's units, selected; -1 when it has none.
void CPlayCtrlDlg::SelectItemRow(int item) {
    // When no row matches, the selection stays as it was.
    if (!m_items.m_hWnd) return;
    for (int row = 0, n = m_items.GetCount(); row < n; ++row) {
        const intptr_t unit = intptr_t(m_items.GetItemData(row));
        if (unit >= 0 && unit < UnitCount() && g_unitTable[unit] && g_unitTable[unit]->m_item == item) {
            m_items.SetCurSel(row);
            return;
        }
    }
}

void CPlayCtrlDlg::OnRowChosen() {
    const int row = m_items.GetCurSel();
    if (row < 0) return;
    const intptr_t unit = intptr_t(m_items.GetItemData(row));
    if (unit < 0 || unit >= UnitCount() || !g_unitTable[unit]) return;
    m_startItem = g_unitTable[unit]->m_item;
    // Stored in the screen record too, so the run comes back to this item whenever it enters the
    // screen again.
    g_screenTable[m_screen].startItem = m_startItem;
    SelectPlayItem();
}

// Restarts the run at m_screen and m_startItem: position, marks, stop flags and captions are
// reset, and for a host the clip of a crawl or roll is written again. ShowCurrentItem has to save
// the counters around it for that reason.
void CPlayCtrlDlg::SelectPlayItem() {
    CPlayEngine engine;
    m_kindPicture.DeleteObject();
    static const UINT kPictures[] = {IDB_KIND_TITLE, IDB_KIND_CRAWL, IDB_KIND_ROLL, IDB_KIND_LYRICS};
    const int kind = KindOf(m_screen);
    // The kind is the index, so kPictures needs one entry for each kind up to SK_LYRICS, in the
    // order of their values.
    m_kindPicture.LoadBitmap(kind >= 0 && kind <= SK_LYRICS ? kPictures[kind] : IDB_KIND_OTHER);
    if (m_hWnd) Invalidate(FALSE);
    g_playScreen = m_screen;
    g_playItem = m_startItem;
    ShowSpinValue();
    if (Hosted()) ExportDpt(g_playScreen, g_playItem);
    g_markScreen = g_playScreen;
    g_markIndex = g_playEnded = g_playAbort = g_playRepeat = 0;
    engine.TakeEscape();
    engine.ClearPersonCaptionFlags(100);
    g_playReady = 1;
    std::fill(std::begin(g_captionFlags), std::end(g_captionFlags), 0);
    engine.CountPlayScreens(g_playScreen, g_playItem);
    if (!Hosted()) {
        engine.TickLogoAndClocks(g_playScreen, 0);
        engine.TickTimedLogo(g_playScreen, 0);
    }
}

void CPlayCtrlDlg::ShowSpinValue() {
    if (!m_spin.m_hWnd) return;
    // The old value is kept and put back, so a call made while another fill is going on does not
    // end that one early. While it is set OnCountEdit ignores changes to the field.
    const bool filling = m_filling;
    m_filling = true;
    m_spin.SetPos(KindOf(g_playScreen) == SK_CRAWL ? ItemLoopCount(g_playScreen, g_playItem) : m_playCount);
    m_filling = filling;
}

void CPlayCtrlDlg::OnSpinDelta(NMHDR* header, LRESULT* result) {
    auto* ud = reinterpret_cast<NMUPDOWN*>(header);
    // The sum is made in 64 bits and held to 0 to 9999, so one step up from 9999 stays there.
    StoreCount(std::clamp(int64_t(ud->iPos) + ud->iDelta, int64_t(0), int64_t(9999)));
    *result = 0;
}

// A count typed into the field counts as one set with the arrows.
void CPlayCtrlDlg::OnCountEdit() {
    if (m_filling) return;
    BOOL ok = FALSE;
    const UINT typed = GetDlgItemInt(IDC_PLAY_COUNT, &ok, FALSE);
    // An empty or unreadable field leaves the stored count alone; 12000 is stored as 9999.
    if (ok) StoreCount(int(std::min<UINT>(typed, 9999)));
}

// On a crawl the count belongs to the item being played, on other kinds to the whole screen.
// ShowSpinValue reads it back by the same split.
void CPlayCtrlDlg::StoreCount(int64_t value) {
    if (KindOf(g_playScreen) == SK_CRAWL) {
        if (g_playItem >= 0 && g_playItem < kCrawlItems)
            g_screenTable[g_playScreen].crawl.items[g_playItem].repeat = int32_t(value);
    } else {
        g_screenTable[m_screen].playCount = int32_t(value);
        m_playCount = int(value);
    }
}

// ---- play ----

void CPlayCtrlDlg::RecordOnMark() {
    // Notes when a lyric line goes on. The first line of a recording restarts the clock and writes
    // 0; later ones write the hundredths since then. OnLineOut writes take-outs as negative times,
    // so lines at 0 and 350 with a take-out at 600 give 0, 350, -600.
    CPlayEngine engine;
    ScreenRecord& r = g_screenTable[g_playScreen];
    if (g_markScreen == g_playScreen && g_markIndex > 0) {
        // the list is full: later lines play without marks
        if (g_markIndex >= kLyricMarks) return;
        r.lyricMarks[g_markIndex] = engine.ElapsedCentiseconds(g_playStartTime);
        r.markCount = g_markIndex + 1;
        ++g_markIndex;
        return;
    }
    g_markIndex = 0;
    g_markScreen = g_playScreen;
    GetPlayClockTime(&g_playStartTime);
    r.lyricMarks[0] = 0;
    r.markCount = 1;
    g_markIndex = 1;
    // Cue times count from the clock just restarted, so the earlier ones no longer fit.
    engine.ResetAllCueTimes();
}

// Plays one item, or with auto play keeps going until the run ends or is stopped. PlayCurrentItem
// advances the position itself, so each turn of the loop reads the screen afresh. Once the run has
// ended, the next call closes the dialog.
void CPlayCtrlDlg::OnPlay() {
    CPlayEngine engine;
    // What the host shows is kept only when the same screen goes on and has captions or a tag 99
    // background to keep; otherwise it is blanked first.
    if (Hosted() && g_hostOnAirScreen != -1 &&
        (g_hostOnAirScreen != g_playScreen || !(AnyCaptionFlag() || HasLyricBackground(g_hostOnAirScreen))))
        BlankHostOutput();
    g_playAbort = 0;
    // a stop that came while nothing played belongs to no run: this Play starts one
    engine.TakeEscape();
    if (g_playEnded) {
        ScreenRecord& r = g_screenTable[g_playScreen];
        // A recording whose last mark is a line going on gets a closing take-out mark, provided a
        // slot is free.
        if (r.kind == SK_LYRICS && r.markCount > 0 && r.markCount < kLyricMarks &&
            r.lyricMarks[r.markCount - 1] >= 0) {
            r.lyricMarks[r.markCount] = -engine.ElapsedCentiseconds(g_playStartTime);
            ++r.markCount;
        }
        // the dialog goes: what is on air goes with it, as on Close
        EndPlay();
        EndDialog(2);
        return;
    }
    for (;;) {
        if (engine.TakeEscape()) g_playAbort = 1;
        if (g_playEnded || g_playAbort) break;
        const int kind = KindOf(g_playScreen);
        if (kind == SK_LYRICS) {
            // Marked before playing, so the time is that of the line going on and not of its end.
            RecordOnMark();
            PlayCurrentItem();
            if (!m_autoPlay) break;
            engine.WaitCentiseconds(HoldCentiseconds(g_playScreen));
            TakeOutItem(0);
            continue;
        }
        if (kind == SK_CRAWL) {
            // Read once before the passes, because PlayCurrentItem moves g_playItem on after the
            // last. A count of 0 still plays once.
            const int n = std::max(ItemLoopCount(g_playScreen, g_playItem), 1);
            for (int k = 0; k < n; ++k) {
                if (g_overlayStartPending) {
                    // The negative keys force the direction to start, so both overlays come on
                    // whatever the operator last toggled. This happens once, at the first crawl.
                    FunctionKey(-1);
                    FunctionKey(-2);
                    g_overlayStartPending = 0;
                }
                PlayCurrentItem();
                if (engine.TakeEscape()) g_playAbort = 1;
                if (g_playAbort || g_playEnded) break;
            }
        } else {
            PlayCurrentItem();
        }
        if (!m_autoPlay) {
            GetPlayClockTime(&g_playStartTime);
            break;
        }
        // g_playScreen is already the next screen and g_hostOnAirScreen the one just played, so a
        // crawl followed by a crawl runs on without hold or take-out.
        if (!(KindOf(g_playScreen) == SK_CRAWL && KindOf(g_hostOnAirScreen) == SK_CRAWL)) {
            engine.WaitCentiseconds(HoldCentiseconds(g_playScreen));
            TakeOutItem(0);
        }
    }
}

// Sends the current item out by the way that fits its kind and output, notes it as on air, then
// moves the position to the next item, repeat or screen.
void CPlayCtrlDlg::PlayCurrentItem() {
    CPlayEngine engine;
    g_playReady = 0;
    const int screen = g_playScreen, item = g_playItem, kind = KindOf(screen);
    // On a lyrics screen the captions stay up from line to line.
    if (kind != SK_LYRICS) engine.ClearPersonCaptionFlags(100);
    if (Hosted()) {
        // karaoke screens cannot go to a host; a title cut goes out as a still; the rest plays
        // on the editor's canvas
        const bool still = kind == SK_TITLE && g_screenTable[screen].wipeInKind == SW_CUT;
        if (kind == SK_CRAWL || kind == SK_ROLL || kind == SK_LYRICS || still)
            CueHostScreen(screen, item);
        else if (kind != SK_KARAOKE)
            engine.PreviewItem(screen, item);
    } else if (!engine.IsTimedItem(screen, item)) {
        if (g_outputMode != 2)
            engine.PlayScreen(screen, item);
        else if (kind == SK_CRAWL || kind == SK_ROLL)
            PlayOnAltDevice(screen, item);
        else if (kind != SK_KARAOKE)
            engine.PreviewItem(screen, item);
    }
    // Noted before the position moves on, because TakeOutItem needs to know what was sent and not
    // what comes next.
    g_hostOnAirScreen = screen;
    g_hostOnAirItem = item;
    // If the run was ended while the item played, the position is left where it is.
    if (!g_playEnded) {
        if (KindOf(g_playScreen) == SK_CRAWL) AdvanceByCrawlItem();
        else AdvanceByItem();
        const int next = KindOf(g_playScreen);
        if (next == SK_CRAWL || next == SK_LYRICS) SelectItemRow(g_playItem);
    }
    g_playReady = 1;
}

// Repeats the item first, then tries the screen's next item that is not timed, then the next
// screen, and at the end loops or ends the run.
void CPlayCtrlDlg::AdvanceByCrawlItem() {
    CPlayEngine engine;
    // With a count of 3, g_playRepeat goes 0, 1, 2 over three passes and the third moves on.
    if (g_playRepeat < ItemLoopCount(g_playScreen, g_playItem) - 1) {
        ++g_playRepeat;
        ShowCurrentItem();
        return;
    }
    g_playRepeat = 0;
    int item = g_playItem + 1;
    while (item <= MaxItem(g_playScreen) && engine.IsTimedItem(g_playScreen, item)) ++item;
    if (item <= MaxItem(g_playScreen)) {
        g_playItem = item;
        ShowCurrentItem();
        return;
    }
    const int screen = NextPlayableScreen(g_playScreen + 1);
    if (screen > g_playLastScreen || screen >= kMaxScreens) {
        if (m_loopPlay) {
            g_playScreen = NextPlayableScreen(0);
            g_playItem = g_screenTable[std::clamp(g_currentScreen, 0, kMaxScreens - 1)].startItem;
        } else {
            g_playEnded = 1;
            return;
        }
    } else {
        g_playScreen = screen;
        g_playItem = g_screenTable[screen].startItem;
    }
    SetReplayButton(1);
    ShowCurrentItem();
}

void CPlayCtrlDlg::AdvanceByItem() {
    // A karaoke screen plays as a whole, so its position jumps past the last item at once.
    int item = KindOf(g_playScreen) == SK_KARAOKE ? MaxItem(g_playScreen) + 1 : g_playItem + 1;
    if (item <= MaxItem(g_playScreen)) {
        g_playItem = item;
        ShowCurrentItem();
        return;
    }
    ++g_playRepeat;
    int screen = g_playScreen;
    // Passes are counted per screen: with a play count of 2 the first pass leads back to the start
    // item and the second to the next screen. Counts of 0 and 1 both give one pass.
    if (g_playRepeat >= g_screenTable[g_playScreen].playCount) {
        screen = NextPlayableScreen(g_playScreen + 1);
        g_playRepeat = 0;
    }
    if (screen > g_playLastScreen || screen >= kMaxScreens) {
        if (m_loopPlay) {
            g_playScreen = NextPlayableScreen(0);
            g_playItem = g_screenTable[std::clamp(g_currentScreen, 0, kMaxScreens - 1)].startItem;
            SetReplayButton(1);
            ShowCurrentItem();
        } else {
            g_playEnded = 1;
        }
        return;
    }
    g_playScreen = screen;
    g_playItem = g_screenTable[screen].startItem;
    SetReplayButton(1);
    ShowCurrentItem();
}

// Brings the strip, the item list and the count in line with the run's position, then handles
// waiting messages so that keys and buttons work between items.
void CPlayCtrlDlg::ShowCurrentItem() {
    if (!m_hWnd) return;
    if (m_screen != g_playScreen) {
        // Screen chosen resets the run's counters; the advance that got here keeps them
        const int repeat = g_playRepeat, item = g_playItem, ended = g_playEnded, abort = g_playAbort;
        const int markScreen = g_markScreen, markIndex = g_markIndex;
        m_strip.SetCurSel(g_playScreen);
        // Selecting a row from code raises no notification, so the handler is called directly; it
        // also sets g_playItem to the screen's start item, which is undone below.
        OnScreenChosen();
        g_playRepeat = repeat;
        g_playItem = item;
        g_playEnded = ended;
        g_playAbort = abort;
        g_markScreen = markScreen;
        g_markIndex = markIndex;
    }
    if (KindOf(g_playScreen) == SK_LYRICS) {
        SelectItemRow(g_playItem);
        const int row = m_items.GetCurSel();
        if (row >= 0) m_items.SetTopIndex(std::max((row + 2) / 5 * 5 - 7, 0));
    }
    ShowSpinValue();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // This loop stands in for the dialog's own, so the key handling has to be called by hand.
        // A handler run from here may change the run's flags or start another action.
        if (!PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

void CPlayCtrlDlg::OnLineOut() {
    CPlayEngine engine;
    if (g_markIndex >= 1 && ValidScreen(g_markScreen) && g_markIndex < kLyricMarks) {
        ScreenRecord& r = g_screenTable[g_markScreen];
        // The minus sign marks a take-out; OnReplay tells the two kinds of mark apart by it.
        r.lyricMarks[g_markIndex] = -engine.ElapsedCentiseconds(g_playStartTime);
        r.markCount = g_markIndex + 1;
        ++g_markIndex;
        // The run has already left the marked screen, so this take-out closes its recording and
        // the next lyric line starts a new one.
        if (g_markScreen != g_playScreen) g_markIndex = 0;
    }
    TakeOutItem(0);
    if (g_playEnded) EndDialog(2);
}

// Pumps messages through the dialog's key handling until the time has come or a stop.
void CPlayCtrlDlg::WaitAndPump(int hundredths, SYSTEMTIME start) {
    CPlayEngine engine;
    // The time is measured from start on every turn, so slow message handling does not add to the
    // wait; a time already past returns at once.
    while (!g_playAbort && engine.ElapsedCentiseconds(start) < hundredths) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!PreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        // Gives the processor away between looks at the clock.
        Sleep(1);
    }
}

// Plays the recorded marks from the current item on: a mark of 0 or more plays an item, which also
// advances the position, and a negative one takes it out.
void CPlayCtrlDlg::OnReplay() {
    CPlayEngine engine;
    if (KindOf(g_playScreen) != SK_LYRICS) return;
    // Kept apart because PlayCurrentItem can move g_playScreen to another screen while this one's
    // marks are still being read.
    const int screen = g_playScreen;
    if (m_playButton.m_hWnd) m_playButton.EnableWindow(FALSE);
    GetPlayClockTime(&g_playStartTime);
    const int count = std::clamp(g_screenTable[screen].markCount, 0, kLyricMarks);
    for (int k = 0; k < count && !g_playAbort; ++k) {
        const int mark = g_screenTable[screen].lyricMarks[k];
        // All marks count from the one start time, so delays do not pile up. A mark of -600 waits
        // until 600; INT32_MIN has no positive counterpart and becomes INT32_MAX.
        WaitAndPump(mark < 0 ? (mark == INT32_MIN ? INT32_MAX : -mark) : mark, g_playStartTime);
        if (g_playAbort) break;
        if (mark < 0) TakeOutItem(0);
        else PlayCurrentItem();
    }
    // A stop meant for the replay must not end the next Play, and the next line starts a fresh
    // recording.
    g_playAbort = 0;
    engine.TakeEscape();
    g_markIndex = 0;
    if (m_playButton.m_hWnd) m_playButton.EnableWindow(TRUE);
}

// Two signals are needed: the request reaches the engine, while g_playAbort ends the loops of this
// dialog.
void CPlayCtrlDlg::OnStop() {
    CPlayEngine().RequestStop();
    g_playAbort = 1;
}

// The common end for Close, Cancel and a Play after the last item. It stops the run and clears the
// output: a host is blanked, otherwise anything but a crawl is taken out at once. The callers
// close the dialog afterwards.
void CPlayCtrlDlg::EndPlay() {
    CPlayEngine engine;
    engine.RequestStop();
    g_playEnded = 1;
    g_playAbort = 1;
    std::fill(std::begin(g_captionFlags), std::end(g_captionFlags), 0);
    if (Hosted()) {
        BlankHostOutput();
    } else if (KindOf(g_playScreen) != SK_CRAWL) {
        TakeOutItem(1);
        if (g_card && g_card->Ready()) g_card->MoveWindows(0, 0);
    }
}

void CPlayCtrlDlg::OnClose() {
    EndPlay();
    EndDialog(IDOK);
}

void CPlayCtrlDlg::OnCancel() {
    EndPlay();
    EndDialog(IDCANCEL);
}

// Clears what is on air. Without a host the engine does it; with one, a cued clip is stopped first
// and then a blank or caption frame is sent, depending on the kind that went out.
void CPlayCtrlDlg::TakeOutItem(int immediate) {
    CPlayEngine engine;
    if (!Hosted()) {
        if (g_outputMode == 2) {
            // On the canvas only a screen with a wipe-out kind is taken out.
            if (ValidScreen(g_hostOnAirScreen) && g_screenTable[g_hostOnAirScreen].wipeOutKind != 0)
                engine.PreviewTakeOut(immediate);
        } else {
            engine.TakeOut(immediate);
        }
        return;
    }
    if (m_clipState > 1) {
        CallHost(HOST_STOP_CLIP, 0, 0, 0, g_hostContext);
        m_clipState = 0;
    }
    const int s = g_hostOnAirScreen;
    if (ValidScreen(s)) {
        const int kind = KindOf(s);
        uint32_t* pixels = FramePixels();
        if (kind == SK_CRAWL || kind == SK_ROLL) {
            if (pixels) std::fill_n(pixels, size_t(g_frameWidth) * g_frameHeight, 0u);
            OutputFrame();
            CallHost(HOST_CLEAR_BACKGROUND, 0, 0, 0, g_hostContext);
        } else if (kind == SK_LYRICS || (kind == SK_TITLE && g_screenTable[s].wipeInKind == SW_CUT)) {
            // Captions and the tag 99 background outlast the line, so the frame is drawn again
            // with them instead of blanked.
            if (pixels && (AnyCaptionFlag() || HasLyricBackground(s))) {
                engine.RenderHostCaptionFrame(s, pixels, g_captionFlags);
            } else {
                if (pixels) std::fill_n(pixels, size_t(g_frameWidth) * g_frameHeight, 0u);
                CallHost(HOST_CLEAR_BACKGROUND, 0, 0, 0, g_hostContext);
            }
            OutputFrame();
        } else if (g_outputMode == 2) {
            engine.PreviewTakeOut(immediate);
        }
    }
    g_hostOnAirScreen = g_hostOnAirItem = -1;
}

// Takes over Enter, Escape, Space and F1 to F8 whichever control has the focus. TRUE means the key
// is used up and does not reach the control.
BOOL CPlayCtrlDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN) {
        const WPARAM key = msg->wParam;
        if (key == VK_RETURN) {
            OnPlay();
            // The window is checked because OnPlay may have ended the dialog. Moving the focus
            // shows which action is expected next.
            if (m_hWnd && GetDlgItem(IDC_PLAY_LINE_OUT)) GetDlgItem(IDC_PLAY_LINE_OUT)->SetFocus();
            return TRUE;
        }
        if (key == VK_ESCAPE) {
            OnStop();
            return TRUE;
        }
        // a focused check box (or radio button) takes Space as its tick; push buttons leave it
        // to the dialog's take-out, as Enter plays whichever button has the focus
        const HWND focus = ::GetFocus();
        const LRESULT code = focus && ::IsChild(m_hWnd, focus) ? ::SendMessageA(focus, WM_GETDLGCODE, 0, 0) : 0;
        if (key == VK_SPACE && (code & DLGC_BUTTON) && !(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
            return CDialog::PreTranslateMessage(msg);
        if (key == VK_SPACE) {
            OnLineOut();
            if (m_hWnd && GetDlgItem(IDC_PLAY_GO)) GetDlgItem(IDC_PLAY_GO)->SetFocus();
            return TRUE;
        }
        if (key >= VK_F1 && key <= VK_F8) {
            FunctionKey(int(key - VK_F1) + 1);
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

// What a key does depends on the screen being played: overlays on a crawl, captions on lyrics,
// engine keys on karaoke. The negative numbers come only from OnPlay and start an overlay without
// regard to the toggle.
void CPlayCtrlDlg::FunctionKey(int n) {
    CPlayEngine engine;
    const int kind = KindOf(g_playScreen);
    if (kind == SK_CRAWL) {
        if (n == 1 || n == -1) {
            if (n == -1) g_logoClockKeyDir = 1;
            engine.TickLogoAndClocks(g_playScreen, g_logoClockKeyDir);
            g_logoClockKeyDir = -g_logoClockKeyDir;
        } else if (n == 2 || n == -2) {
            if (n == -2) g_timedLogoKeyDir = 1;
            engine.TickTimedLogo(g_playScreen, g_timedLogoKeyDir);
            g_timedLogoKeyDir = -g_timedLogoKeyDir;
        }
    } else if (kind == SK_LYRICS) {
        if (n < 1 || n > 8 || !g_playReady) return;
        if (Hosted()) {
            g_captionFlags[n] = !g_captionFlags[n];
            // The host takes whole frames, so a changed caption means rendering the on-air frame
            // again. With nothing on air the screen is -1, which CueHostScreen treats as lyrics.
            CueHostScreen(g_hostOnAirScreen, g_hostOnAirItem);
        } else {
            engine.TogglePersonCaption(n);
        }
        engine.RecordAllCueTimes(n, g_playStartTime);
    } else if (kind == SK_KARAOKE && !Hosted() && g_outputMode != 2 && n >= 1 && n <= 8) {
        // Turns 1 to 8 back into key codes: VK_F1 is 112, so 1 becomes 112.
        engine.OnKaraokeKey(n + 111);
    }
}

void CPlayCtrlDlg::OnTimer(UINT_PTR id) {
    if (id != kTickTimer || Hosted()) return;
    CPlayEngine engine;
    engine.TickTimedCrawl(g_playScreen, 0);
    engine.TickLogoAndClocks(-1, 0);
    engine.TickTimedLogo(-1, 0);
}

void CPlayCtrlDlg::OnPaint() {
    CPaintDC dc(this);
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    BITMAP bm{};
    if (m_background.m_hObject && m_background.GetBitmap(&bm)) {
        // The old bitmap is selected back after drawing, since a bitmap still selected into a
        // device context cannot be deleted or selected into another.
        HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), m_background.m_hObject);
        dc.BitBlt(0, 0, bm.bmWidth, bm.bmHeight, &mem, 0, 0, SRCCOPY);
        ::SelectObject(mem.GetSafeHdc(), old);
    }
    CWnd* frame = GetDlgItem(IDC_PLAY_KIND);
    if (frame && m_kindPicture.m_hObject && m_kindPicture.GetBitmap(&bm)) {
        RECT r{};
        frame->GetWindowRect(&r);
        ScreenToClient(&r);
        HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), m_kindPicture.m_hObject);
        // Drawn one pixel inside the frame on each side: a frame 100 wide gets a picture 98 wide.
        dc.StretchBlt(r.left + 1, r.top + 1, r.right - r.left - 2, r.bottom - r.top - 2, &mem, 0, 0, bm.bmWidth,
                      bm.bmHeight, SRCCOPY);
        ::SelectObject(mem.GetSafeHdc(), old);
    }
}

// OnPlay reads the flag on every turn, so unticking the box during a run ends it after the current
// item.
void CPlayCtrlDlg::OnAutoPlay() { m_autoPlay = IsDlgButtonChecked(IDC_AUTO_PLAY) ? 1 : 0; }
void CPlayCtrlDlg::OnLoopPlay() { m_loopPlay = IsDlgButtonChecked(IDC_LOOP_PLAY) ? 1 : 0; }
void CPlayCtrlDlg::OnTimelineLoop() { m_timelineLoop = IsDlgButtonChecked(IDC_TIMELINE_LOOP) ? 1 : 0; }

void CPlayCtrlDlg::OnTimelineEdit() {
    // The fields hold whole seconds, so storing them while they are being filled would turn 2500
    // ms into 2000.
    if (m_filling) return;
    BOOL okIn = FALSE, okOut = FALSE;
    const UINT in = GetDlgItemInt(IDC_TIMELINE_IN, &okIn, FALSE);
    const UINT out = GetDlgItemInt(IDC_TIMELINE_OUT, &okOut, FALSE);
    // seconds that do not fit a count of milliseconds are not taken
    constexpr UINT kMaxSeconds = INT32_MAX / 1000;
    if (okIn && in <= kMaxSeconds) {
        m_timelineInSeconds = int(in);
        g_timelineInMs = int(in) * 1000;
    }
    if (okOut && out <= kMaxSeconds) {
        m_timelineOutSeconds = int(out);
        g_timelineOutMs = int(out) * 1000;
    }
}

void CPlayCtrlDlg::OnTimelinePlay() {
    // The start is raised to the lower limit. The array lives only for the length of the call.
    int32_t points[2] = {std::max(g_timelineInMs, g_timelineMinMs), g_timelineOutMs};
    // an upper limit of 0 is one nobody set
    if (g_timelineMaxMs > 0) points[1] = std::min(points[1], g_timelineMaxMs);
    CallHost(HOST_PLAY_TIMELINE, 0, m_timelineLoop ? 1 : 0, 0, reinterpret_cast<intptr_t>(points));
}

void CPlayCtrlDlg::OnTimelineStop() { CallHost(HOST_STOP_TIMELINE, 0, 0, 0, 0); }

// ---- hosted play-out ----

void CPlayCtrlDlg::OutputFrame() {
    // Header and pixels go out together, as one bitmap in memory.
    if (!m_frame.empty()) CallHost(HOST_OUTPUT_FRAME, 0, 0, reinterpret_cast<intptr_t>(m_frame.data()), 0);
}

void CPlayCtrlDlg::BlankHostOutput() {
    if (uint32_t* pixels = FramePixels()) std::fill_n(pixels, size_t(g_frameWidth) * g_frameHeight, 0u);
    CallHost(HOST_CLEAR_BACKGROUND, 0, 0, 0, g_hostContext);
    OutputFrame();
}

// Turns a crawl or roll's settings into the parameters the host gets with a clip; other kinds give
// all zeros.
HostPlayParams CPlayCtrlDlg::MakeHostPlayParams(int screen) {
    HostPlayParams p{};
    const int kind = KindOf(screen);
    if (kind != SK_CRAWL && kind != SK_ROLL) return p;
    const ScreenRecord& r = g_screenTable[screen];
    // The clamp keeps the products below far from overflow.
    const int s = std::clamp(r.wipeOutLength, -1000, 1000);
    if (kind == SK_CRAWL) {
        p.mode = 2;
        // Integer division cuts toward zero: a length of 2 gives 5, 3 gives 4 and -3 gives 12.
        p.speed = 8 - (s * 3) / 2;
        p.value16 = 3;
        // The stop row as a share of the frame height, 432 of 576 being 0.75; a height of 0 gives
        // 0 instead of a division by zero.
        p.position = g_frameHeight > 0 ? float(r.stopRow) / float(g_frameHeight) : 0.0f;
        p.value24 = 200;
        p.value28 = 200;
    } else {
        p.mode = 1;
        // A length of 0 gives 5, the same as a length of 1.
        p.speed = s != 0 ? 6 - s : 5;
        p.value16 = 1;
    }
    return p;
}

// Puts a screen on the host: titles and lyrics as a rendered frame, crawls and rolls as the clip
// ExportDpt wrote. A negative screen counts as lyrics, so captions can be shown with nothing else
// on air.
void CPlayCtrlDlg::CueHostScreen(int screen, int item) {
    CPlayEngine engine;
    const int kind = screen < 0 ? SK_LYRICS : KindOf(screen);
    uint32_t* pixels = FramePixels();
    int x = 0, y = 0, w = 0, h = 0;
    if (kind == SK_TITLE) {
        if (pixels) {
            engine.RenderTitleStill(pixels, screen, 1, &x, &y, &w, &h);
            OutputFrame();
        }
    } else if (kind == SK_LYRICS) {
        if (pixels) {
            engine.RenderHostLyricFrame(pixels, screen, item, 1, &x, &y, &w, &h, g_captionFlags);
            OutputFrame();
        }
    } else if (kind == SK_CRAWL || kind == SK_ROLL) {
        CallHost(HOST_CLEAR_BACKGROUND, 0, 0, 0, g_hostContext);
        // a clip that was never written is not cued
        if (!m_clipName.empty() && CallHost(HOST_PREPARE_CLIP, 0, 2, 0, g_hostContext) == 1) {
            m_clipState = 2;
            m_params = MakeHostPlayParams(screen);
            // Name and parameters are members, so the pointers stay good after the call, until the
            // next cue or export changes them.
            CallHost(HOST_CUE_CLIP, reinterpret_cast<intptr_t>(m_clipName.c_str()), 0, 0,
                     reinterpret_cast<intptr_t>(&m_params));
        }
    }
    if (screen >= 0) engine.MarkScreenOnAir(screen);
}

// Renders a crawl or roll into one image and writes it as a clip file through the module loaded
// here. m_clipName holds the result; other kinds return early and leave it unchanged.
void CPlayCtrlDlg::ExportDpt(int screen, int item) {
    const int kind = KindOf(screen);
    if (kind != SK_CRAWL && kind != SK_ROLL) return;
    CPlayEngine engine;
    int x = 0, y = 0, w = 0, h = 0;
    uint32_t* pixels = engine.RenderScreenImage(screen, item, 1, &x, &y, &w, &h, 0);
    char name[MAX_PATH];
    int& counter = kind == SK_CRAWL ? m_crawlClipCounter : m_rollClipCounter;
    const bool named = ProgramPath(name, sizeof name, kind == SK_CRAWL ? "Kmx_Crawl%04d.dpt" : "Kmx_Roll%04d.dpt",
                                   counter);
    // Names run from 0000 to 0009 and then start over, separately for crawls and rolls. The number
    // moves on even when the write fails.
    counter = (counter + 1) % 10;
    bool written = false;
    if (HMODULE module = LoadLibraryA(g_dptModuleName)) {
        auto create = reinterpret_cast<DptCreateFn>(reinterpret_cast<void*>(GetProcAddress(module, "DptCreate")));
        auto write = reinterpret_cast<DptWriteFn>(reinterpret_cast<void*>(GetProcAddress(module, "DptWrite")));
        auto close = reinterpret_cast<DptCloseFn>(reinterpret_cast<void*>(GetProcAddress(module, "DptClose")));
        // All three functions, the name and the image are checked before a file is created.
        if (create && write && close && named && pixels && w > 0 && h > 0) {
            if (void* handle = create(name, kind == SK_CRAWL ? kDptKindCrawl : kDptKindRoll)) {
                const int wrote = write(handle, pixels, w, h);
                // close stands first in the test so that the handle is closed even after a failed
                // write; the clip counts only if both returned 1.
                written = close(handle) == 1 && wrote == 1;
            }
        }
        // The function pointers are dead after this, so the clip has to be closed by now.
        FreeLibrary(module);
    } else {
        ::MessageBoxA(m_hWnd, "DLL Load Error!", nullptr, MB_OK);
    }
    // Reached on every path past the kind check; pixels must not be used after it.
    engine.FreeScreenImage();
    // An empty name is how CueHostScreen knows there is no clip to cue.
    m_clipName = written ? name : "";
}

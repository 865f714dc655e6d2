/*
 * Lets the user edit a title unit's effect, which is held as six numbers and a play mode. The base
 * page does the shared work: finding the target unit, storing, button groups, scroll bars and
 * exit. Derived pages translate between their controls and the six numbers. Clicks and edits
 * change page members; SaveToUnit packs these into an array for Store, and LoadFromUnit goes the
 * other way and updates the controls. On the pages with choice buttons OnInitDialog puts defaults
 * over the members, so a load has to come after the window is created. m_exchanging stops a page
 * from taking its own writes to its edits for typing.
 */
#include "pages/def_ani_effects.h"

#include <algorithm>
#include <cstring>

#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/control_colour.h"
#include "pages/def_ani.h"
#include "platform/afx/dc.h"
#include "platform/afx/file_dialog.h"
#include "platform/win/user.h"
#include "playout/dialog_scroll.h"
#include "resources/def_ani_ids.h"

namespace {

constexpr int kMotionButtons = 9;  // eight arrows and the still button
constexpr int kPageStep = 8;

// A button index from a 1-based page value; -1 outside the group.
int Index(int value, int count) { return value >= 1 && value <= count ? value - 1 : -1; }

}  // namespace

// ---- the family ----

BEGIN_MESSAGE_MAP(CAniEffectPage, CPropertyPage)
    ON_BN_CLICKED(IDC_EFFECT_EXIT, OnExit)
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CAniEffectPage::CAniEffectPage(UINT templateId, UINT backgroundId, int playMode)
    : CPropertyPage(templateId), m_backgroundId(backgroundId), m_playMode(playMode) {}

// Destroys the window while the object still exists, since a window that outlived its object would
// deliver messages to freed memory.
CAniEffectPage::~CAniEffectPage() {
    if (m_hWnd) DestroyWindow();
}

// A selection of -1 or an empty slot is a normal case and falls through to g_templateUnit. The
// unit is looked up afresh on each call, and the pages keep no pointer to it between calls, so
// they follow a changed selection.
CTitleUnit* CAniEffectPage::TargetUnit() {
    if (g_selectedUnit >= 0 && g_selectedUnit < kUnitSlots && g_unitTable[g_selectedUnit])
        return g_unitTable[g_selectedUnit];
    return g_templateUnit;
}

BOOL CAniEffectPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_exit.SubclassDlgItem(IDC_EFFECT_EXIT, this);
    m_exit.SetBitmaps(IDB_EFFECT_EXIT_PRESSED, IDB_EFFECT_EXIT_NORMAL, IDB_EFFECT_EXIT_HOVER, CBmpButton::kToggleUp);
    m_previewButton.SubclassDlgItem(IDC_EFFECT_PREVIEW, this);
    m_previewButton.SetBitmaps(IDB_ANI_PREVIEW_PRESSED, IDB_ANI_PREVIEW_NORMAL, IDB_ANI_PREVIEW_HOVER,
                               CBmpButton::kToggleUp);
    m_cancelButton.SubclassDlgItem(IDC_EFFECT_CANCEL, this);
    m_cancelButton.SetBitmaps(IDB_ANI_USE_PRESSED, IDB_ANI_USE_NORMAL, IDB_ANI_USE_HOVER, CBmpButton::kToggleUp);
    return TRUE;
}

// The same index is used for params and for the unit, so callers pass an array laid out from P0
// whatever first is. Parameters outside the range keep their old values: a count of 4 from 0
// leaves P4 and P5 as they were. The test against 6 bounds the write to the six parameters.
void CAniEffectPage::Store(CTitleUnit& unit, const int32_t* params, int first, int count) {
    for (int i = first; i < first + count && i < 6; ++i) unit.m_effectParams[i] = params[i];
    unit.m_playMode = m_playMode;
    // A zero first byte makes the name an empty string; the bytes behind it are left in place.
    unit.m_effectFile[0] = 0;
    if (g_currentScreen >= 0 && g_currentScreen < kMaxScreens) g_screenTable[g_currentScreen].wipeInKind = SW_LIVE;
}

// Copies six int32_t, 24 bytes, so m_effectParams must hold at least that many. The wipe-in is
// taken as 0 when there is no current screen to read it from.
void CAniEffectPage::Remember(const CTitleUnit& unit) {
    std::memcpy(m_loadedParams, unit.m_effectParams, sizeof m_loadedParams);
    m_loadedMode = unit.m_playMode;
    m_loadedEffectByte = unit.m_effectFile[0];
    m_loadedWipeIn = g_currentScreen >= 0 && g_currentScreen < kMaxScreens ? g_screenTable[g_currentScreen].wipeInKind : 0;
    m_loaded = true;
}

// The window test lets a load run while the buttons are not attached yet. Callers pass -1 for a
// value that has no button, and no i matches it.
void CAniEffectPage::CheckGroup(CBmpButton* buttons, int count, int chosen) {
    for (int i = 0; i < count; ++i)
        if (buttons[i].m_hWnd) buttons[i].SetCheck(i == chosen);
}

void CAniEffectPage::SetChoiceBitmaps(CBmpButton* buttons, int count) {
    for (int i = 0; i < count; ++i)
        buttons[i].SetBitmaps(IDB_EFFECT_CHOICE_PRESSED, IDB_EFFECT_CHOICE_NORMAL, IDB_EFFECT_CHOICE_HOVER,
                              CBmpButton::kToggleUp);
}

// The old flag is put back rather than cleared, because OnInitDialog calls this with m_exchanging
// already set and needs it to stay set until its own end.
void CAniEffectPage::ShowFields() {
    if (!m_hWnd) return;
    const bool was = m_exchanging;
    m_exchanging = true;
    UpdateData(FALSE);
    m_exchanging = was;
}

// The range is set without a redraw and the position with one, so the bar is painted once, with
// both values in place.
void CAniEffectPage::SetBar(UINT id, int min, int max, int value) {
    CWnd* bar = GetDlgItem(int(id));
    if (!bar) return;
    ::SetScrollRange(bar->m_hWnd, SB_CTL, min, max, FALSE);
    ::SetScrollPos(bar->m_hWnd, SB_CTL, std::clamp(value, min, max), TRUE);
}

// Reads the range back from the bar, so SetBar must have run first. Just the thumb is clamped, not
// the caller's value: an amplitude of 300 on a bar of 1..100 puts the thumb at 100 while the
// member stays 300.
void CAniEffectPage::MoveThumb(UINT id, int value) {
    CWnd* bar = GetDlgItem(int(id));
    if (!bar) return;
    int min = 0, max = 0;
    ::GetScrollRange(bar->m_hWnd, SB_CTL, &min, &max);
    ::SetScrollPos(bar->m_hWnd, SB_CTL, std::clamp(value, min, max), TRUE);
}

// Draws the caption into the loaded bitmap through a memory DC, then hands that bitmap to the
// static. The static gets the handle, not the CBitmap object, so picture must live as long as the
// label shows it; the pages pass members for this reason.
void CAniEffectPage::MakeLabel(UINT staticId, UINT bitmapId, const char* caption, CBitmap& picture) {
    CWnd* label = GetDlgItem(int(staticId));
    if (!label || !picture.LoadBitmap(bitmapId)) return;
    BITMAP size{};
    picture.GetBitmap(&size);
    CClientDC screen(this);
    CDC memory;
    if (!memory.CreateCompatibleDC(&screen)) return;
    HGDIOBJ oldPicture = memory.SelectObject(picture.m_hObject);
    // WM_GETFONT may return null when the dialog uses the system font. Nothing is selected then
    // and oldFont is null, which is why the restore below is conditional.
    HGDIOBJ oldFont = memory.SelectObject(reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
    memory.SetBkMode(TRANSPARENT);
    RECT r{0, 0, size.bmWidth, size.bmHeight};
    memory.DrawText(caption, -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (oldFont) memory.SelectObject(oldFont);
    // The bitmap has to leave the memory DC before the static gets it, since a bitmap can be
    // selected into just one DC at a time.
    memory.SelectObject(oldPicture);
    label->SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture.m_hObject));
}

// SendMessage returns after the host has handled the page change, so the selection is read after
// that. SaveToUnit is the derived page's version and picks its target by the same selection test
// as the one here.
void CAniEffectPage::OnExit() {
    if (g_currentScreenKind == SK_TITLE)
        if (CWnd* host = GetParent()) host->SendMessage(WM_SHOW_PAGE, 0, 0);
    const int index = g_selectedUnit;
    const bool selected = index >= 0 && index < kUnitSlots && g_unitTable[index];
    // Must come before SaveToUnit, so that the undo step holds the unit as it was before this
    // page's settings went in.
    if (selected) RecordPageEdit(index);
    SaveToUnit();
    // what plays changed, so a pack file made before is out of date
    AnnouncePageEdit(selected ? index : -1);
    // The exit button is a toggle, so it is put back up by hand for the next time the page is
    // shown.
    m_exit.SetCheck(false);
}

void CAniEffectPage::OnPaint() { PaintPageBackground(this, m_backgroundId); }

HBRUSH CAniEffectPage::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
    return PageCtlColor(dc, kind, CPropertyPage::OnCtlColor(dc, wnd, kind));
}

// Walks the child windows of host at any depth, so a page is found only once its window exists.
// Windows without a permanent CWnd object give null, and the dynamic_cast drops those of other
// classes. The callback captures nothing; mode and result travel through LPARAM.
CAniEffectPage* FindEffectPage(CWnd* host, int playMode) {
    if (!host || !host->m_hWnd) return nullptr;
    struct Search {
        int mode;
        CAniEffectPage* found;
    } search{playMode, nullptr};
    ::EnumChildWindows(
        host->m_hWnd,
        [](HWND child, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            auto* page = dynamic_cast<CAniEffectPage*>(CWnd::FromHandlePermanent(child));
            if (page && page->PlayMode() == s->mode) {
                s->found = page;
                // FALSE ends the enumeration, so the first match wins.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// ---- page curl ----

IMPLEMENT_DYNCREATE(CDefAni2, CPropertyPage)

BEGIN_MESSAGE_MAP(CDefAni2, CAniEffectPage)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_CURL_KIND_CURL, IDC_CURL_KIND_CURL, OnKind)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_CURL_KIND_TURN, IDC_CURL_KIND_TURN, OnKind)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_CURL_POSE_FIRST, IDC_CURL_POSE_FIRST + 2, OnPose)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_CURL_DIRECTION_FIRST, IDC_CURL_DIRECTION_FIRST + 7, OnDirection)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_CURL_BACK_CLEAR, IDC_CURL_BACK_COLOUR, OnBack)
    ON_BN_CLICKED(IDC_CURL_COLOUR, OnColour)
    ON_EN_CHANGE(IDC_CURL_LENGTH_EDIT, OnLengthChange)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

CDefAni2::CDefAni2() : CAniEffectPage(IDD_DEF_ANI2, IDB_DEF_ANI2_BACK, PM_PAGE_CURL) {}

// DDV_MinMaxInt has to follow the DDX_Text of the same control, as it reports on the control
// exchanged last. When reading, DDX_Text has already changed m_rollLength by the time the range
// test fails, and OnLengthChange relies on its own copy to undo that.
void CDefAni2::DoDataExchange(CDataExchange* dx) {
    CAniEffectPage::DoDataExchange(dx);
    DDX_Text(dx, IDC_CURL_LENGTH_EDIT, m_rollLength);
    DDV_MinMaxInt(dx, m_rollLength, kMinLength, kMaxLength);
}

// The buttons are attached before CheckGroup runs, because CheckGroup skips a button that has no
// window. The pose and direction ids must be consecutive, since both this loop and the click
// handlers count from the first id.
BOOL CDefAni2::OnInitDialog() {
    m_exchanging = true;  // the first exchange fills the edit
    CAniEffectPage::OnInitDialog();
    m_kinds[0].SubclassDlgItem(IDC_CURL_KIND_CURL, this);
    m_kinds[1].SubclassDlgItem(IDC_CURL_KIND_TURN, this);
    for (int i = 0; i < 3; ++i) m_poses[i].SubclassDlgItem(IDC_CURL_POSE_FIRST + i, this);
    for (int i = 0; i < 8; ++i) m_directions[i].SubclassDlgItem(IDC_CURL_DIRECTION_FIRST + i, this);
    m_backs[0].SubclassDlgItem(IDC_CURL_BACK_CLEAR, this);
    m_backs[1].SubclassDlgItem(IDC_CURL_BACK_COLOUR, this);
    SetChoiceBitmaps(m_kinds, 2);
    SetChoiceBitmaps(m_poses, 3);
    SetChoiceBitmaps(m_directions, 8);
    SetChoiceBitmaps(m_backs, 2);
    m_kind = 0;
    m_pose = 0;
    m_direction = 1;
    m_back = 0;
    // A COLORREF is 0x00BBGGRR, so this is red 255 with green 32 and blue 32.
    m_backColour = 0x2020FF;
    m_rollLength = 200;
    CheckGroup(m_kinds, 2, 0);
    CheckGroup(m_poses, 3, 0);
    CheckGroup(m_directions, 8, 0);
    ShowBack();
    SetBar(IDC_CURL_LENGTH_SCROLL, kMinLength, kMaxLength, m_rollLength);
    ShowFields();
    m_exchanging = false;
    return TRUE;
}

// Any value but 0 counts as a coloured back, and only then can the colour button be used.
void CDefAni2::ShowBack() {
    CheckGroup(m_backs, 2, m_back == 0 ? 0 : 1);
    if (CWnd* colour = GetDlgItem(IDC_CURL_COLOUR)) colour->EnableWindow(m_back != 0);
}

void CDefAni2::OnKind(UINT id) {
    m_kind = id == IDC_CURL_KIND_CURL ? 0 : 1;
    CheckGroup(m_kinds, 2, m_kind);
}

void CDefAni2::OnPose(UINT id) {
    m_pose = int(id) - IDC_CURL_POSE_FIRST;
    CheckGroup(m_poses, 3, m_pose);
}

// The first id gives direction 1 and the last gives 8; the group index is one less again.
void CDefAni2::OnDirection(UINT id) {
    m_direction = int(id) - IDC_CURL_DIRECTION_FIRST + 1;
    CheckGroup(m_directions, 8, m_direction - 1);
}

void CDefAni2::OnBack(UINT id) {
    m_back = id == IDC_CURL_BACK_CLEAR ? 0 : 1;
    ShowBack();
}

void CDefAni2::OnColour() {
    CColorDialog dialog(m_backColour, 0, this);
    if (dialog.DoModal() == IDOK) m_backColour = dialog.GetColor();
}

// Runs on each change of the text, so typing 1000 gives 1, 10, 100 and then a refusal that leaves
// m_rollLength at 100. The flag is up during the read so that a change notice arriving meanwhile
// is not handled inside this one.
void CDefAni2::OnLengthChange() {
    if (m_exchanging) return;
    const int kept = m_rollLength;
    m_exchanging = true;
    // a value outside 1..999 is refused with the class library's message; the last one stays
    if (!UpdateData(TRUE)) m_rollLength = kept;
    m_exchanging = false;
    MoveThumb(IDC_CURL_LENGTH_SCROLL, m_rollLength);
}

// A null bar means the message did not come from a scroll bar control. The edit is refreshed
// through ShowFields, so OnLengthChange does not answer the new text. The base handler gets the
// message in either case.
void CDefAni2::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    int value = m_rollLength;
    if (bar && bar->GetDlgCtrlID() == IDC_CURL_LENGTH_SCROLL &&
        DialogScrollStep(code, pos, m_rollLength, kMinLength, kMaxLength, &value)) {
        m_rollLength = value;
        MoveThumb(IDC_CURL_LENGTH_SCROLL, value);
        ShowFields();
    }
    CAniEffectPage::OnHScroll(code, pos, bar);
}

// The array order is the unit's layout for this mode and must match the indexes in LoadFromUnit.
// The direction goes from 1..8 to 0..7.
void CDefAni2::SaveToUnit() {
    CTitleUnit* unit = TargetUnit();
    if (!unit) return;
    const int32_t params[6] = {m_kind, m_pose, m_direction - 1, m_back, int32_t(m_backColour), m_rollLength};
    Store(*unit, params, 0, 6);
}

// Values without a button are kept, not corrected: a P2 of 11 becomes direction 12, no arrow is
// checked, and a save without a click writes 11 back.
void CDefAni2::LoadFromUnit() {
    const CTitleUnit* unit = TargetUnit();
    if (!unit) return;
    Remember(*unit);
    const int32_t* p = unit->m_effectParams;
    m_kind = p[0];
    CheckGroup(m_kinds, 2, m_kind == 0 ? 0 : m_kind == 1 ? 1 : -1);
    m_pose = p[1];
    CheckGroup(m_poses, 3, m_pose >= 0 && m_pose < 3 ? m_pose : -1);
    m_back = p[3];
    m_backColour = COLORREF(p[4]);
    // ShowBack looks up a dialog control and so needs the page's window, whereas the button groups
    // test their own windows.
    if (m_hWnd) ShowBack();
    m_rollLength = p[5];
    MoveThumb(IDC_CURL_LENGTH_SCROLL, m_rollLength);
    ShowFields();
    m_direction = p[2] + 1;
    CheckGroup(m_directions, 8, Index(m_direction, 8));
}

// ---- the motion buttons ----

BEGIN_MESSAGE_MAP(CMotionEffectPage, CAniEffectPage)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_MOTION_FIRST, IDC_MOTION_FIRST + 7, OnMotion)
END_MESSAGE_MAP()

CMotionEffectPage::CMotionEffectPage(UINT templateId, UINT backgroundId, int playMode, UINT stillId, UINT levelId)
    : CAniEffectPage(templateId, backgroundId, playMode), m_stillId(stillId), m_levelId(levelId) {}

// Called from the derived OnInitDialog, once the dialog's controls exist. The still and switch ids
// differ per page, so they come from the constructor, and each derived page has to map them to
// OnMotion and OnLevel in its own message map.
void CMotionEffectPage::InitMotion() {
    for (int i = 0; i < 8; ++i) m_motions[i].SubclassDlgItem(IDC_MOTION_FIRST + i, this);
    m_motions[8].SubclassDlgItem(m_stillId, this);
    m_levelButton.SubclassDlgItem(m_levelId, this);
    SetChoiceBitmaps(m_motions, kMotionButtons);
    SetChoiceBitmaps(m_levelButton);
    m_motion = 1;
    m_level = 1;
    CheckGroup(m_motions, kMotionButtons, 0);
    m_levelButton.SetCheck(true);
}

// P2 and P3 have this meaning on both motion pages, so their SaveToUnit must keep those two slots.
// A P2 of 8 gives motion 9, the still button; a P3 of 5 is read as 1 and is saved as 1.
void CMotionEffectPage::LoadMotion(const int32_t* params) {
    m_level = params[3] != 0 ? 1 : 0;
    if (m_levelButton.m_hWnd) m_levelButton.SetCheck(m_level != 0);
    m_motion = params[2] + 1;
    CheckGroup(m_motions, kMotionButtons, Index(m_motion, kMotionButtons));
}

// The still id lies outside the arrows' run of ids, so it is tested before the subtraction.
void CMotionEffectPage::OnMotion(UINT id) {
    m_motion = id == m_stillId ? kMotionButtons : int(id) - IDC_MOTION_FIRST + 1;
    CheckGroup(m_motions, kMotionButtons, m_motion - 1);
}

void CMotionEffectPage::OnLevel() {
    m_level = m_level ? 0 : 1;
    m_levelButton.SetCheck(m_level != 0);
}

// ---- bend and sphere ----

IMPLEMENT_DYNCREATE(CDefAni3, CPropertyPage)

BEGIN_MESSAGE_MAP(CDefAni3, CMotionEffectPage)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_BEND_POSE_FIRST, IDC_BEND_POSE_FIRST + 5, OnPose)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_BEND_STILL, IDC_BEND_STILL, OnMotion)
    ON_BN_CLICKED(IDC_BEND_LEVEL, OnLevel)
END_MESSAGE_MAP()

CDefAni3::CDefAni3() : CMotionEffectPage(IDD_DEF_ANI3, IDB_DEF_ANI3_BACK, PM_BEND, IDC_BEND_STILL, IDC_BEND_LEVEL) {}

BOOL CDefAni3::OnInitDialog() {
    CAniEffectPage::OnInitDialog();
    for (int i = 0; i < 6; ++i) m_poses[i].SubclassDlgItem(IDC_BEND_POSE_FIRST + i, this);
    SetChoiceBitmaps(m_poses, 6);
    m_pose = 1;
    CheckGroup(m_poses, 6, 0);
    InitMotion();
    return TRUE;
}

void CDefAni3::OnPose(UINT id) {
    m_pose = int(id) - IDC_BEND_POSE_FIRST + 1;
    CheckGroup(m_poses, 6, m_pose - 1);
}

// Pose 4 on the page becomes P1 = 3 with P0 = 1, while pose 3 becomes P1 = 2 with P0 = 0. P0
// follows from the pose, so LoadFromUnit does not read it.
void CDefAni3::SaveToUnit() {
    CTitleUnit* unit = TargetUnit();
    if (!unit) return;
    const int32_t pose = m_pose - 1;
    // the sphere turns are the poses from 3 on
    const int32_t params[6] = {pose >= 3 ? 1 : 0, pose, m_motion - 1, m_level, 0, 0};
    // A count of 4 leaves the unit's P4 and P5 untouched; the two zeros just fill the array.
    Store(*unit, params, 0, 4);
}

void CDefAni3::LoadFromUnit() {
    const CTitleUnit* unit = TargetUnit();
    if (!unit) return;
    Remember(*unit);
    const int32_t* p = unit->m_effectParams;
    LoadMotion(p);
    m_pose = p[1] + 1;
    CheckGroup(m_poses, 6, Index(m_pose, 6));
}

// ---- wave ----

IMPLEMENT_DYNCREATE(CDefAni4, CPropertyPage)

BEGIN_MESSAGE_MAP(CDefAni4, CMotionEffectPage)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_WAVE_POSE_FIRST, IDC_WAVE_POSE_FIRST + 2, OnPose)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_WAVE_STILL, IDC_WAVE_STILL, OnMotion)
    ON_BN_CLICKED(IDC_WAVE_LEVEL, OnLevel)
    ON_EN_CHANGE(IDC_WAVE_PHASE_EDIT, OnEditChange)
    ON_EN_CHANGE(IDC_WAVE_AMPLITUDE_EDIT, OnEditChange)
    ON_EN_CHANGE(IDC_WAVE_PERIOD_EDIT, OnEditChange)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

CDefAni4::CDefAni4() : CMotionEffectPage(IDD_DEF_ANI4, IDB_DEF_ANI4_BACK, PM_WAVE, IDC_WAVE_STILL, IDC_WAVE_LEVEL) {}

// There is no range check here, so a number outside a bar's range reaches the member; SaveToUnit
// deals with amplitude and period later.
void CDefAni4::DoDataExchange(CDataExchange* dx) {
    CAniEffectPage::DoDataExchange(dx);
    DDX_Text(dx, IDC_WAVE_PHASE_EDIT, m_phase);
    DDX_Text(dx, IDC_WAVE_AMPLITUDE_EDIT, m_amplitude);
    DDX_Text(dx, IDC_WAVE_PERIOD_EDIT, m_period);
}

// The flag is raised before the base call because the first data exchange fills the three edits,
// and their change notices would otherwise run OnEditChange before the bars have a range.
BOOL CDefAni4::OnInitDialog() {
    m_exchanging = true;
    CAniEffectPage::OnInitDialog();
    for (int i = 0; i < 3; ++i) m_poses[i].SubclassDlgItem(IDC_WAVE_POSE_FIRST + i, this);
    SetChoiceBitmaps(m_poses, 3);
    MakeLabel(IDC_WAVE_PHASE_LABEL, IDB_WAVE_PHASE_LABEL, "相位", m_labels[0]);
    MakeLabel(IDC_WAVE_AMPLITUDE_LABEL, IDB_WAVE_AMPLITUDE_LABEL, "振幅", m_labels[1]);
    MakeLabel(IDC_WAVE_PERIOD_LABEL, IDB_WAVE_PERIOD_LABEL, "周期", m_labels[2]);
    m_pose = 1;
    m_phase = 90;
    m_amplitude = 20;
    m_period = 3;
    CheckGroup(m_poses, 3, 0);
    InitMotion();
    SetBar(IDC_WAVE_PHASE_SCROLL, 0, 360, m_phase);
    // The bar covers 1..100, but the edit may go on to kMaxAmplitude; above 100 the thumb rests at
    // the end.
    SetBar(IDC_WAVE_AMPLITUDE_SCROLL, 1, 100, m_amplitude);
    SetBar(IDC_WAVE_PERIOD_SCROLL, 1, kMaxPeriod, m_period);
    ShowFields();
    m_exchanging = false;
    return TRUE;
}

void CDefAni4::OnPose(UINT id) {
    m_pose = int(id) - IDC_WAVE_POSE_FIRST + 1;
    CheckGroup(m_poses, 3, m_pose - 1);
}

// Null for any other bar, which OnHScroll takes as nothing to change.
int* CDefAni4::MemberOfBar(UINT id) {
    switch (id) {
    case IDC_WAVE_PHASE_SCROLL: return &m_phase;
    case IDC_WAVE_AMPLITUDE_SCROLL: return &m_amplitude;
    case IDC_WAVE_PERIOD_SCROLL: return &m_period;
    default: return nullptr;
    }
}

// One handler serves the three edits: whichever changed, all three are read and all three thumbs
// moved.
void CDefAni4::OnEditChange() {
    if (m_exchanging) return;
    m_exchanging = true;
    UpdateData(TRUE);
    m_exchanging = false;
    MoveThumb(IDC_WAVE_PHASE_SCROLL, m_phase);
    MoveThumb(IDC_WAVE_AMPLITUDE_SCROLL, m_amplitude);
    MoveThumb(IDC_WAVE_PERIOD_SCROLL, m_period);
}

// The range comes from the bar itself, so the limits given to SetBar in OnInitDialog also govern
// scrolling.
void CDefAni4::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    if (bar) {
        const UINT id = UINT(bar->GetDlgCtrlID());
        int* member = MemberOfBar(id);
        int min = 0, max = 0, value = 0;
        ::GetScrollRange(bar->m_hWnd, SB_CTL, &min, &max);
        // this page steps from the thumb, not from the value the edit may hold
        if (member && DialogScrollStep(code, pos, bar->GetScrollPos(), min, max, &value)) {
            *member = value;
            bar->SetScrollPos(value);
            ShowFields();
        }
    }
    CAniEffectPage::OnHScroll(code, pos, bar);
}

// Uses the same test as TargetUnit, so the box is changed just when the current-style unit is the
// target. It overwrites that unit's width and height on loads as well as saves.
void CDefAni4::FixTemplateBox() {
    if (g_selectedUnit >= 0 && g_selectedUnit < kUnitSlots && g_unitTable[g_selectedUnit]) return;
    if (!g_templateUnit) return;
    g_templateUnit->m_charWidth = 200;
    g_templateUnit->m_charHeight = 60;
}

// FixTemplateBox must run first, since the replacement values below are worked out from the
// target's box.
void CDefAni4::SaveToUnit() {
    FixTemplateBox();
    CTitleUnit* unit = TargetUnit();
    if (!unit) return;
    // Integer division: with the template's height of 60 this gives 60 / 6 + 10 = 20, the page's
    // default amplitude.
    if (m_amplitude < 1 || m_amplitude > kMaxAmplitude) m_amplitude = unit->m_charHeight / 6 + 10;
    // A width of 200 gives 200 / 100 + 1 = 3, again the default; a width of 1900 or more but below
    // 2000 gives 20, the upper limit.
    if (m_period < 1 || m_period > kMaxPeriod) m_period = unit->m_charWidth / 100 + 1;
    const int32_t params[6] = {m_pose - 1, m_phase, m_motion - 1, m_level, m_amplitude, m_period};
    Store(*unit, params, 0, 6);
}

void CDefAni4::LoadFromUnit() {
    FixTemplateBox();
    const CTitleUnit* unit = TargetUnit();
    if (!unit) return;
    Remember(*unit);
    const int32_t* p = unit->m_effectParams;
    m_pose = p[0] + 1;
    CheckGroup(m_poses, 3, Index(m_pose, 3));
    LoadMotion(p);
    m_phase = p[1];
    m_amplitude = p[4];
    m_period = p[5];
    MoveThumb(IDC_WAVE_PHASE_SCROLL, m_phase);
    MoveThumb(IDC_WAVE_AMPLITUDE_SCROLL, m_amplitude);
    MoveThumb(IDC_WAVE_PERIOD_SCROLL, m_period);
    ShowFields();
}

// ---- trajectory ----

IMPLEMENT_DYNCREATE(CDefAni5, CPropertyPage)

CDefAni5::CDefAni5() : CAniEffectPage(IDD_DEF_ANI5, IDB_DEF_ANI5_BACK, PM_TRAJECTORY) {}

BOOL CDefAni5::OnInitDialog() {
    CAniEffectPage::OnInitDialog();
    MakeLabel(IDC_TRACK_X_LABEL, IDB_TRACK_X_LABEL, "X轴旋转圈数", m_labels[0]);
    MakeLabel(IDC_TRACK_Y_LABEL, IDB_TRACK_Y_LABEL, "Y轴旋转圈数", m_labels[1]);
    MakeLabel(IDC_TRACK_Z_LABEL, IDB_TRACK_Z_LABEL, "Z轴旋转圈数", m_labels[2]);
    return TRUE;
}

// Even with unchanged parameters a save matters: Store sets the play mode, clears the effect file
// and changes the screen's wipe-in. P4 and P5 stay as the unit has them.
void CDefAni5::SaveToUnit() {
    CTitleUnit* unit = TargetUnit();
    if (!unit) return;
    const int32_t params[6] = {m_p0, m_p1, m_p2, m_p3, 0, 0};
    Store(*unit, params, 0, 4);
}

// Takes the four values as they are, without a range check, so that a later save returns the same
// numbers.
void CDefAni5::LoadFromUnit() {
    const CTitleUnit* unit = TargetUnit();
    if (!unit) return;
    Remember(*unit);
    m_p0 = unit->m_effectParams[0];
    m_p1 = unit->m_effectParams[1];
    m_p2 = unit->m_effectParams[2];
    m_p3 = unit->m_effectParams[3];
}

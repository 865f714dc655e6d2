/*
 * Lets an operator adjust the titling card while it runs, with each dialog holding its own copy of
 * the values beside the card's. In the settings dialog a table of nine rows ties scroll bar, edit,
 * field and card setter together by row number. A bar movement passes through the field and the
 * edit to g_card, while typed text reaches the fields through UpdateData, which checks the ranges.
 * Both dialogs raise a flag around exchanges, because filling or refusing an edit can call their
 * own handlers again. Cancelling sends the earlier values back to the card, as changes were
 * applied while the dialog was open.
 */
#include "playout/card_set_dlg.h"

#include <algorithm>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "playout/card_driver.h"
#include "playout/card_wrap.h"
#include "playout/dialog_scroll.h"
#include "resources/card_dialogs_ids.h"

namespace {

// The nine rows of bars and edits, in the order of the dialog's members.
struct Row {
    // Values run from 0 to max inclusive, and the same max serves the bar's range and the edit's
    // check.
    int bar, edit, max;
};
// The order is shared with Field() and the cases in Send(); moving a row here without them would
// send one control's value to another setting.
constexpr Row kRows[9] = {
    {IDC_CARD_SUBPHASE_BAR, IDC_CARD_SUBPHASE_EDIT, 255},     {IDC_CARD_HORPHASE_BAR, IDC_CARD_HORPHASE_EDIT, 63},
    {IDC_CARD_KEYDELAY_BAR, IDC_CARD_KEYDELAY_EDIT, 255},     {IDC_CARD_BRIGHT_BAR, IDC_CARD_BRIGHT_EDIT, 255},
    {IDC_CARD_CONTRAST_BAR, IDC_CARD_CONTRAST_EDIT, 255},     {IDC_CARD_SATURATION_BAR, IDC_CARD_SATURATION_EDIT, 255},
    {IDC_CARD_GAIN_BAR, IDC_CARD_GAIN_EDIT, 511},             {IDC_CARD_SDI_V_BAR, IDC_CARD_SDI_V_EDIT, 624},
    {IDC_CARD_SDI_H_BAR, IDC_CARD_SDI_H_EDIT, 863},
};
constexpr int kSdiV = 7, kSdiH = 8;

// Answers -1 for a control that is not one of the nine bars, which OnHScroll takes as not its
// business.
int RowOfBar(int id) {
    for (int r = 0; r < 9; ++r)
        if (kRows[r].bar == id) return r;
    return -1;
}

int RowOfEdit(int id) {
    for (int r = 0; r < 9; ++r)
        if (kRows[r].edit == id) return r;
    return -1;
}

}  // namespace

// ---- CCardSetDlg ----

BEGIN_MESSAGE_MAP(CCardSetDlg, CDialog)
    ON_WM_HSCROLL()
    ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_CARD_HORPHASE_EDIT, IDC_CARD_SDI_H_EDIT, OnEditKillFocus)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_CARD_KEY_FRAME_STORE, IDC_CARD_KEY_OVERLAY, OnKeyMode)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_CARD_TIME_EXTERNAL, IDC_CARD_TIME_INTERNAL, OnTimeBase)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_CARD_SOURCE_COMPOSITE, IDC_CARD_SOURCE_DIGITAL, OnSource)
    ON_BN_CLICKED(IDC_CARD_GENLOCK_TV, OnTvGenlock)
    ON_BN_CLICKED(IDC_CARD_GENLOCK_VTR, OnVtrGenlock)
    ON_BN_CLICKED(IDC_CARD_DEFAULTS, OnDefaults)
    ON_BN_CLICKED(IDC_CARD_BARS, OnColourBars)
    ON_BN_CLICKED(IDC_CARD_CLEAR, OnClear)
END_MESSAGE_MAP()

CCardSetDlg::CCardSetDlg(CardRecord record, CWnd* parent)
    : CDialog(IDD_CARD_SET, parent), m_saved(record), m_brightness(record.brightness), m_contrast(record.contrast),
      m_gain(record.videoGain), m_horizontalPhase(record.horizontalPhase), m_keyDelay(record.keyDelay),
      m_saturation(record.saturation), m_subcarrierPhase(record.subcarrierPhase), m_sourceIndex(record.signalSource),
      m_timeBaseIndex(record.timeBase == 0 ? 1 : 0), m_genlockIndex(record.genlock), m_keyModeIndex(record.keyState),
      m_sdiHorizontalPhase(int(std::min<uint32_t>(record.sdiHorizontalPhase, 863))),
      m_sdiVerticalPhase(int(std::min<uint32_t>(record.sdiVerticalPhase, 624))) {}

CCardSetDlg::~CCardSetDlg() = default;

// The row is not checked and must be 0..8. Row 7 is the vertical SDI phase and row 8 the
// horizontal one, matching kSdiV and kSdiH.
int& CCardSetDlg::Field(int row) {
    int* fields[9] = {&m_subcarrierPhase, &m_horizontalPhase, &m_keyDelay,          &m_brightness,      &m_contrast,
                      &m_saturation,      &m_gain,            &m_sdiVerticalPhase, &m_sdiHorizontalPhase};
    return *fields[row];
}

void CCardSetDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    // The controls are attached before values are exchanged, so the bars and edits are usable once
    // the first exchange has run.
    for (int r = 0; r < 9; ++r) {
        DDX_Control(dx, kRows[r].bar, m_bars[r]);
        DDX_Control(dx, kRows[r].edit, m_edits[r]);
    }
    // DDX_Radio is given the first button of a group and exchanges the zero-based position of the
    // checked one.
    DDX_Radio(dx, IDC_CARD_KEY_FRAME_STORE, m_keyModeIndex);
    DDX_Radio(dx, IDC_CARD_TIME_EXTERNAL, m_timeBaseIndex);
    DDX_Radio(dx, IDC_CARD_SOURCE_COMPOSITE, m_sourceIndex);
    DDX_Radio(dx, IDC_CARD_GENLOCK_TV, m_genlockIndex);
    for (int r = 0; r < 9; ++r) {
        // through a copy, so that a refused value never reaches the field
        int value = Field(r);
        DDX_Text(dx, kRows[r].edit, value);
        DDV_MinMaxInt(dx, value, 0, kRows[r].max);
        Field(r) = value;
    }
}

// The base call runs the first exchange, which attaches the bars, so their ranges and positions
// can be set only after it.
BOOL CCardSetDlg::OnInitDialog() {
    m_exchanging = true;
    CDialog::OnInitDialog();
    m_exchanging = false;
    for (int r = 0; r < 9; ++r) {
        m_bars[r].SetScrollRange(0, kRows[r].max, FALSE);
        m_bars[r].SetScrollPos(Field(r));
    }
    EnableSdi(m_sourceIndex == 3);
    return TRUE;
}

// The SDI controls need both the digital source and a board answer of 0 or 2: source 3 with answer
// 1 leaves them disabled. Without the library the answer is 0, so the source alone decides.
void CCardSetDlg::EnableSdi(bool ask) {
    const uint8_t board = xomdll::is_xom_yuvboard_present();
    const BOOL on = ask && (board == 0 || board == 2);
    for (int id : {IDC_CARD_SDI_V_BAR, IDC_CARD_SDI_V_EDIT, IDC_CARD_SDI_H_BAR, IDC_CARD_SDI_H_EDIT})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), on);
}

// The record takes the phases even when the card is not ready; only the library calls wait for
// readiness.
void CCardSetDlg::SendSdi() {
    if (!g_card) return;
    g_card->m_record.sdiHorizontalPhase = uint32_t(m_sdiHorizontalPhase);
    g_card->m_record.sdiVerticalPhase = uint32_t(m_sdiVerticalPhase);
    if (!g_card->Ready()) return;
    xomdll::xom_sdi_horizonal_phase(uint16_t(m_sdiHorizontalPhase));
    xomdll::xom_sdi_vertical_phase(uint16_t(m_sdiVerticalPhase));
}

// Rows 0..6 go through the wrapper's setters. The SDI rows write the record themselves and call
// the library directly when the card is ready.
void CCardSetDlg::Send(int row, int value) {
    if (!g_card) return;
    switch (row) {
        case 0: g_card->SetSubphAdjust(value); break;
        case 1: g_card->SetHorphaseDelay(value); break;
        case 2: g_card->SetKeyDelay(value); break;
        case 3: g_card->SetVoBright(value); break;
        case 4: g_card->SetVoContrast(value); break;
        case 5: g_card->SetVoColourSaturation(value); break;
        case 6: g_card->SetVoGain(value); break;
        case kSdiV:
            g_card->m_record.sdiVerticalPhase = uint32_t(value);
            if (g_card->Ready()) xomdll::xom_sdi_vertical_phase(uint16_t(value));
            break;
        case kSdiH:
            g_card->m_record.sdiHorizontalPhase = uint32_t(value);
            if (g_card->Ready()) xomdll::xom_sdi_horizonal_phase(uint16_t(value));
            break;
    }
}

void CCardSetDlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    // bar is null when the message comes from a window's own scroll bar rather than a control.
    const int row = bar ? RowOfBar(bar->GetDlgCtrlID()) : -1;
    if (row < 0) return;
    int value = 0;
    // A false result means there is no new position to apply, so bar, field, edit and card all
    // stay as they are.
    if (!DialogScrollStep(code, pos, m_bars[row].GetScrollPos(), 0, kRows[row].max, &value)) return;
    m_bars[row].SetScrollPos(value);
    Field(row) = value;
    SetDlgItemInt(kRows[row].edit, UINT(value), FALSE);
    Send(row, value);
}

void CCardSetDlg::OnEditKillFocus(UINT id) {
    const int row = RowOfEdit(int(id));
    if (row < 0 || m_exchanging) return;
    m_exchanging = true;
    // This exchange reads all nine edits, not just the one losing focus, so a refused value in
    // another row also keeps this bar from moving.
    const bool read = UpdateData(TRUE);
    m_exchanging = false;
    if (read) m_bars[row].SetScrollPos(Field(row));
}

void CCardSetDlg::OnKeyMode(UINT id) {
    // Relies on the group's button ids being consecutive, since the index is the distance from the
    // first.
    m_keyModeIndex = int(id) - IDC_CARD_KEY_FRAME_STORE;
    if (g_card) g_card->SetKeyState(m_keyModeIndex);
}

void CCardSetDlg::OnTimeBase(UINT id) {
    m_timeBaseIndex = id == IDC_CARD_TIME_EXTERNAL ? 0 : 1;
    // The record counts the opposite way to the buttons: external is index 0 but time base 1,
    // internal is index 1 but time base 0.
    if (g_card) g_card->SetTimeBase(m_timeBaseIndex == 0 ? 1 : 0);
}

void CCardSetDlg::OnSource(UINT id) {
    m_sourceIndex = int(id) - IDC_CARD_SOURCE_COMPOSITE;
    if (g_card) g_card->SetInputSource(m_sourceIndex);
    // Leaving or entering the digital source changes whether the SDI phases can be edited.
    EnableSdi(m_sourceIndex == 3);
}

void CCardSetDlg::OnTvGenlock() {
    m_genlockIndex = 0;
    if (g_card) g_card->SetGenlockType(0);
}

void CCardSetDlg::OnVtrGenlock() {
    m_genlockIndex = 1;
    if (g_card) g_card->SetGenlockType(1);
}

// Loads the defaults into a local record, shows them in the fields, bars and edits, then passes
// them on to the card.
void CCardSetDlg::OnDefaults() {
    if (!g_card) return;
    CardRecord d{};
    g_card->LoadDefaults(&d);
    m_brightness = d.brightness, m_contrast = d.contrast, m_gain = d.videoGain;
    m_horizontalPhase = d.horizontalPhase, m_keyDelay = d.keyDelay, m_saturation = d.saturation;
    m_subcarrierPhase = d.subcarrierPhase, m_sourceIndex = d.signalSource;
    m_timeBaseIndex = d.timeBase == 0 ? 1 : 0;
    m_genlockIndex = d.genlock, m_keyModeIndex = d.keyState;
    m_sdiHorizontalPhase = int(d.sdiHorizontalPhase), m_sdiVerticalPhase = int(d.sdiVerticalPhase);
    for (int r = 0; r < 9; ++r) m_bars[r].SetScrollPos(Field(r));
    // Writing the edits can move the focus, and OnEditKillFocus must not read them back halfway
    // through.
    m_exchanging = true;
    UpdateData(FALSE);
    m_exchanging = false;
    EnableSdi(m_sourceIndex == 3);
    g_card->SetGenlockType(0);
    g_card->SetInputSource(0);
    g_card->SetKeyState(2);
    g_card->SetTimeBase(1);
    g_card->SetVoGain(m_gain);
    g_card->SetVoContrast(m_contrast);
    g_card->SetVoBright(m_brightness);
    g_card->SetVoColourSaturation(m_saturation);
    g_card->SetKeyDelay(m_keyDelay);
    g_card->SetSubphAdjust(m_subcarrierPhase);
    g_card->SetHorphaseDelay(m_horizontalPhase);
    // The phases are recorded whatever the source, but sent to the card only for the digital one.
    g_card->m_record.sdiHorizontalPhase = uint32_t(m_sdiHorizontalPhase);
    g_card->m_record.sdiVerticalPhase = uint32_t(m_sdiVerticalPhase);
    if (m_sourceIndex == 3) SendSdi();
}

void CCardSetDlg::OnColourBars() {
    if (g_card) g_card->ColourBars(g_frameHeight);
}

void CCardSetDlg::OnClear() {
    if (g_card) g_card->Clear();
}

void CCardSetDlg::OnCancel() {
    if (g_card) {
        const CardRecord s = m_saved;
        // The whole record goes back first, which also covers members without a setter call below;
        // the setters then bring the card into line.
        g_card->m_record = s;
        g_card->SetGenlockType(s.genlock);
        g_card->SetInputSource(s.signalSource);
        g_card->SetKeyState(s.keyState);
        // Takes the record's own value, not the inverted button index.
        g_card->SetTimeBase(s.timeBase);
        g_card->SetKeyDelay(s.keyDelay);
        g_card->SetSubphAdjust(s.subcarrierPhase);
        g_card->SetHorphaseDelay(s.horizontalPhase);
        g_card->SetVoContrast(s.contrast);
        g_card->SetVoBright(s.brightness);
        g_card->SetVoColourSaturation(s.saturation);
        g_card->SetVoGain(s.videoGain);
        if (s.signalSource == 3) {
            // SendSdi works from the dialog's fields, so they are refilled first, with the
            // constructor's limits: a saved 900 goes out as 863.
            m_sdiHorizontalPhase = int(std::min<uint32_t>(s.sdiHorizontalPhase, 863));
            m_sdiVerticalPhase = int(std::min<uint32_t>(s.sdiVerticalPhase, 624));
            SendSdi();
        }
    }
    CDialog::OnCancel();
}

// ---- CFullAlphaDlg ----

BEGIN_MESSAGE_MAP(CFullAlphaDlg, CDialog)
    ON_WM_HSCROLL()
    ON_EN_CHANGE(IDC_FULL_ALPHA_EDIT, OnEditChange)
END_MESSAGE_MAP()

CFullAlphaDlg::CFullAlphaDlg(CWnd* parent)
    : CDialog(IDD_FULL_ALPHA, parent), m_value(std::clamp(int(g_settings.transparency), 0, 255)) {}

CFullAlphaDlg::~CFullAlphaDlg() = default;

void CFullAlphaDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_FULL_ALPHA_BAR, m_bar);
    int value = m_value;
    DDX_Text(dx, IDC_FULL_ALPHA_EDIT, value);
    DDV_MinMaxInt(dx, value, 0, 255);
    m_value = value;
}

BOOL CFullAlphaDlg::OnInitDialog() {
    // Filling the edit raises EN_CHANGE, which OnEditChange ignores while this flag is up.
    m_writing = true;
    CDialog::OnInitDialog();
    m_writing = false;
    m_bar.SetScrollRange(0, 255, FALSE);
    m_bar.SetScrollPos(m_value);
    return TRUE;
}

void CFullAlphaDlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    // Handles are compared rather than object addresses, since one window can be reached through
    // different CScrollBar objects.
    if (!bar || bar->m_hWnd != m_bar.m_hWnd) return;
    int value = 0;
    if (!DialogScrollStep(code, pos, m_bar.GetScrollPos(), 0, 255, &value)) return;
    m_bar.SetScrollPos(value);
    m_value = value;
    m_writing = true;
    SetDlgItemInt(IDC_FULL_ALPHA_EDIT, UINT(value), FALSE);
    m_writing = false;
    // The level goes on air while the bar moves, but the settings keep the old one until OnOK.
    if (g_card) g_card->SetKeyLevel(value);
}

void CFullAlphaDlg::OnEditChange() {
    // A change can arrive before the bar is attached, when there is no window to move yet.
    if (m_writing || !m_bar.m_hWnd) return;
    m_writing = true;
    const bool read = UpdateData(TRUE);
    m_writing = false;
    if (read) m_bar.SetScrollPos(m_value);
}

void CFullAlphaDlg::OnOK() {
    // A refused value keeps the dialog open, with the settings and the card's level unchanged.
    if (!UpdateData(TRUE)) return;
    g_settings.transparency = m_value;
    // a value typed without moving the bar goes on air too, so the card shows what is stored
    if (g_card) g_card->SetKeyLevel(m_value);
    EndDialog(IDOK);
}

void CFullAlphaDlg::OnCancel() {
    // Bar movements have already changed the card, so the stored level is sent again, limited as
    // in the constructor: a stored 300 becomes 255.
    m_value = std::clamp(int(g_settings.transparency), 0, 255);
    if (g_card) g_card->SetKeyLevel(m_value);
    CDialog::OnCancel();
}

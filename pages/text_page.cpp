/*
 * Runs a property page where text or symbols are entered and seven text metrics are edited. The
 * metrics live in m_metric, indexed by metric code; sliders and edits both write there and keep
 * each other in step. A change is first recorded in m_pending, then sent to the main frame by
 * SendApply when it is committed. ApplyToSelectedUnit and LoadFromSelectedUnit copy between
 * m_metric and the selected unit. m_ready and m_refreshing keep the page's own writes to its edits
 * from being taken for typing, so they must be set around any new code that fills the edits.
 */
#include "pages/text_page.h"

#include <algorithm>
#include <cstdint>

#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/control_colour.h"
#include "platform/afx/ddx.h"
#include "resources/text_page_ids.h"

namespace {

constexpr int kToolBarImages = 12;  // the strip is counted so, whatever it holds
constexpr int kComboField = 22;

// The selected unit, or null when none is selected or the index names no unit.
CTitleUnit* SelectedUnit() {
    // The group slot is accepted whatever the unit count is; other indexes must lie below the
    // count, which is clamped first so that a bad count cannot admit an index past the table. The
    // slot itself may still hold null, so callers test the result.
    const int i = g_selectedUnit;
    if (i < 0 || i >= kUnitSlots) return nullptr;
    if (i != kGroupUnitSlot && i >= std::clamp(g_unitCount, 0, kMaxUnits)) return nullptr;
    return g_unitTable[i];
}

// Takes a 64-bit value so that the caller's arithmetic cannot overflow first: a unit width of
// 1,500,000,000 doubles to 3,000,000,000 and comes back as 2,147,483,647.
int Saturated(int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

// Each row gives code, caption, the three control ids, then minimum, maximum and initial value.
// The row position sets the place on the page, while the code indexes m_metric, m_sliders and
// m_labels; the two differ, as the third row is spacing with code 3.
const CTxt2Page::MetricSpec CTxt2Page::kMetrics[kMetricCount] = {
    {kHeight, "字高", IDC_LABEL_HEIGHT, IDC_EDIT_HEIGHT, IDC_SLIDER_HEIGHT, 1, 540, 64},
    {kWidth, "字宽", IDC_LABEL_WIDTH, IDC_EDIT_WIDTH, IDC_SLIDER_WIDTH, 1, 710, 64},
    {kSpacing, "字间", IDC_LABEL_SPACING, IDC_EDIT_SPACING, IDC_SLIDER_SPACING, -80, 80, 2},
    {kEdge, "边宽", IDC_LABEL_EDGE, IDC_EDIT_EDGE, IDC_SLIDER_EDGE, 1, 60, 4},
    {kSlant, "倾斜", IDC_LABEL_SLANT, IDC_EDIT_SLANT, IDC_SLIDER_SLANT, 0, 360, 0},
    {kAngle, "角度", IDC_LABEL_ANGLE, IDC_EDIT_ANGLE, IDC_SLIDER_ANGLE, -90, 90, 0},
    {kLineSpacing, "行间", IDC_LABEL_LINES, IDC_EDIT_LINES, IDC_SLIDER_LINES, 0, 240, 16},
};

const char* const CTxt2Page::kLanguages[kLanguageCount] = {"Chinese", "Japanese", "Korea", "VietKey", "Taiwan", "维  文"};

const char* const CTxt2Page::kCategories[kCategoryCount] = {
    "基本符号1", "动物 1", "动物 2", "文具",   "气候", "商业",  "电子",  "电脑",     "几何", "体育1",
    "体育2",     "基本符号2", "军事", "人物",   "字母", "音乐",  "食品",  "对话框",   "箭头1", "箭头2",
    "建筑",      "节目",   "家具",   "家用品", "植物", "科学",  "星形",  "科技",     "工具", "交通工具",
};

// Searches by code because the table is in page order. An unknown code gets the height row, so the
// result is always a valid reference.
const CTxt2Page::MetricSpec& CTxt2Page::Spec(int code) {
    for (const MetricSpec& s : kMetrics)
        if (s.code == code) return s;
    return kMetrics[0];
}

IMPLEMENT_DYNCREATE(CTxt2Page, CPropertyPage)

BEGIN_MESSAGE_MAP(CTxt2Page, CPropertyPage)
    ON_MESSAGE(WM_SLIDER_SCROLL, OnSliderScroll)
    ON_COMMAND(ID_TEXT_SYMBOLS, OnSwitchInput)
    ON_COMMAND(ID_TEXT_CLEAR, OnClearText)
    ON_COMMAND(ID_TEXT_OPEN, OnOpenText)
    ON_COMMAND(ID_TEXT_SAVE, OnSaveText)
    ON_COMMAND(ID_TEXT_DRAG, OnDragText)
    ON_CONTROL(CBN_SELCHANGE, IDC_INPUT_LANGUAGE, OnLanguageChange)
    ON_CONTROL(CBN_SELCHANGE, IDC_SYMBOL_CATEGORY, OnCategoryChange)
    ON_WM_VSCROLL()
    ON_WM_SIZE()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CTxt2Page::CTxt2Page() : CPropertyPage(IDD_TEXT_PAGE) {
    // Fills the metrics before any window exists; OnInitDialog later sets the sliders from them.
    for (const MetricSpec& s : kMetrics) m_metric[s.code] = s.initial;
    if (g_currentScreen >= 0 && g_currentScreen < kMaxScreens) g_screenTable[g_currentScreen].kind = SK_TITLE;
    // The same 64 and 16 as the initial height and line spacing in kMetrics; keep them equal, or
    // the page and the current-style unit start out different.
    if (g_templateUnit) {
        g_templateUnit->m_charHeight = 64;
        g_templateUnit->m_lineSpacing = 16;
    }
}

CTxt2Page::~CTxt2Page() {
    // Cleared first, so that a notice from an edit being destroyed is ignored by EditChanged and
    // OnCommand.
    m_ready = false;
    for (int i = 0; i < kMetricCount; ++i) {
        if (m_labels[i].m_hWnd) m_labels[i].DestroyWindow();
        if (m_sliders[i].m_hWnd) m_sliders[i].DestroyWindow();
        if (m_hWnd)
            if (HWND edit = ::GetDlgItem(m_hWnd, int(kMetrics[i].edit))) ::DestroyWindow(edit);
    }
    // The combos are children of the tool bar, so they go before it, and the page window goes
    // last.
    if (m_categoryCombo.m_hWnd) m_categoryCombo.DestroyWindow();
    if (m_languageCombo.m_hWnd) m_languageCombo.DestroyWindow();
    if (m_picker.ScrollBar().m_hWnd) m_picker.ScrollBar().DestroyWindow();
    if (m_picker.m_hWnd) m_picker.DestroyWindow();
    if (m_textBox.m_hWnd) m_textBox.DestroyWindow();
    if (m_toolBar.m_hWnd) m_toolBar.DestroyWindow();
    if (m_hWnd) DestroyWindow();
}

void CTxt2Page::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    // the metrics take the fields only when every field passes, so that a refused value never
    // reaches a unit through a later apply
    int values[kMetricCount];
    // Starting from the current metrics matters in the other direction too: when the edits are
    // being filled, these are the values they show.
    std::copy(std::begin(m_metric), std::end(m_metric), values);
    for (int code : {kAngle, kEdge, kHeight, kSpacing, kWidth, kSlant, kLineSpacing}) {
        const MetricSpec& s = Spec(code);
        // The range check must directly follow the transfer of its own field, since a failed check
        // returns the focus to the control transferred last.
        DDX_Text(dx, int(s.edit), values[code]);
        DDV_MinMaxInt(dx, values[code], s.minimum, s.maximum);
    }
    // A failed transfer or check leaves by exception and never gets here, so m_metric is replaced
    // as a whole or not at all.
    if (dx->m_bSaveAndValidate) std::copy(std::begin(values), std::end(values), m_metric);
}

void CTxt2Page::PlaceMetricRows() {
    for (int row = 0; row < kMetricCount; ++row) {
        const MetricSpec& s = kMetrics[row];
        // Row 0 sits at y 346 and row 6 at 346 + 6 * 23 = 484. Controls missing from the template
        // are skipped.
        const int y = kFirstRowY + row * kRowPitch;
        if (HWND label = ::GetDlgItem(m_hWnd, int(s.label))) ::MoveWindow(label, 2, y + 2, 34, 18, FALSE);
        if (HWND slider = ::GetDlgItem(m_hWnd, int(s.slider))) ::MoveWindow(slider, 36, y, 134, 22, FALSE);
        if (HWND edit = ::GetDlgItem(m_hWnd, int(s.edit))) ::MoveWindow(edit, 172, y + 1, 46, 20, FALSE);
    }
}

BOOL CTxt2Page::OnInitDialog() {
    // The edits may be filled while m_ready is still false, so their change notices are not taken
    // as typing.
    CPropertyPage::OnInitDialog();
    PlaceMetricRows();

    CRect input(kInputRect);
    m_textBox.Create(input, this);
    CRect pickerRect(kInputRect);
    m_picker.Create(pickerRect, this);
    // Picker and text box share one rectangle, so exactly one of them may be visible; the page
    // starts with the text box.
    m_picker.Hide();

    for (const MetricSpec& s : kMetrics) {
        m_labels[s.code].SubclassDlgItem(s.label, this);
        m_labels[s.code].SetText(s.caption);
        CBmpSlider& slider = m_sliders[s.code];
        // A slider that cannot be attached keeps a null window, which the loops in
        // LoadFromSelectedUnit and OnSliderScroll test for.
        if (!slider.SubclassDlgItem(s.slider, this)) continue;
        slider.HideValueText();
        slider.SetRange(s.minimum, s.maximum, FALSE);
        slider.SetPos(m_metric[s.code], FALSE);
    }

    m_toolBar.Create(WS_CHILD | WS_VISIBLE | CCS_TOP | CCS_ADJUSTABLE | TBSTYLE_TOOLTIPS, CRect(1, 1, 320, 160), this,
                     IDC_TEXT_TOOLBAR);
    // made at the height of their field: these combos' windows are what shows in the bar, and
    // their lists drop below it at a height of their own
    m_categoryCombo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(28, 1, 188, 1 + kComboField),
                           &m_toolBar, IDC_SYMBOL_CATEGORY);
    m_languageCombo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(128, 1, 214, 1 + kComboField),
                           &m_toolBar, IDC_INPUT_LANGUAGE);
    // The combo has no sort style, so an item's index equals its place in kLanguages, and
    // OnLanguageChange can pass that index straight on. The category combo relies on the same.
    for (const char* language : kLanguages) m_languageCombo.AddString(language);
    m_languageCombo.SetCurSel(0);
    for (const char* category : kCategories) m_categoryCombo.AddString(category);
    m_categoryCombo.ShowWindow(SW_HIDE);
    m_categoryCombo.SetCurSel(0);
    // Selecting an item from code sends no CBN_SELCHANGE, so the picker has to be given the first
    // category here.
    m_picker.SetCategory(0);
    AddTextButtons();
    m_symbolMode = false;
    // Set last, once every control that the handlers touch has been made.
    m_ready = true;
    return TRUE;
}

// Used at start and again on return from symbol mode; the bar must hold no buttons when it is
// called, or the new ones are added to those present.
void CTxt2Page::AddTextButtons() {
    m_toolBar.AddBitmap(kToolBarImages, IDB_TEXT_TOOLS);
    TBBUTTON buttons[6] = {
        {0, ID_TEXT_SYMBOLS, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
        {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {}, 0, 0},
        {1, ID_TEXT_CLEAR, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
        {2, ID_TEXT_OPEN, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
        {3, ID_TEXT_SAVE, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
        {4, ID_TEXT_DRAG, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
    };
    m_toolBar.AddButtons(6, buttons);
}

BOOL CTxt2Page::OnSetActive() {
    // The selection may have changed while another tab was in front, so the metrics are read
    // afresh each time the page comes up.
    LoadFromSelectedUnit();
    return CPropertyPage::OnSetActive();
}

void CTxt2Page::ApplyToSelectedUnit() {
    CTitleUnit* u = SelectedUnit();
    if (!u) return;
    u->m_charHeight = m_metric[kHeight];
    // Integer halving drops an odd unit: 65 is stored as 32 and loads again as 64.
    u->m_charWidth = m_metric[kWidth] / 2;
    u->m_charSpacing = m_metric[kSpacing];
    u->m_edgeWidth = m_metric[kEdge];
    u->m_italic = m_metric[kSlant];
    u->m_angle = m_metric[kAngle];
    u->m_lineSpacing = m_metric[kLineSpacing];
}

void CTxt2Page::LoadFromSelectedUnit() {
    const CTitleUnit* u = SelectedUnit();
    if (!u) return;
    m_metric[kHeight] = u->m_charHeight;
    m_metric[kWidth] = Saturated(int64_t(u->m_charWidth) * 2);
    m_metric[kSpacing] = u->m_charSpacing;
    m_metric[kEdge] = u->m_edgeWidth;
    m_metric[kSlant] = u->m_italic;
    m_metric[kAngle] = u->m_angle;
    m_metric[kLineSpacing] = u->m_lineSpacing;
    // The value saved in m_beforeTyping belonged to the metrics just replaced, so the next
    // keystroke must save a new one.
    m_typingCode = -1;
    // Before the controls exist only m_metric is filled; OnInitDialog passes the values on to the
    // sliders.
    if (!m_ready) return;
    for (int code = 0; code < kMetricCount; ++code)
        if (m_sliders[code].m_hWnd) m_sliders[code].SetPos(m_metric[code], TRUE);
    RefreshEdits();
}

void CTxt2Page::RefreshEdits() {
    if (!m_hWnd) return;
    // Writing an edit sends EN_CHANGE at once, inside UpdateData; without the flag EditChanged
    // would read back half-filled fields and mark a change as typed.
    m_refreshing = true;
    UpdateData(FALSE);
    m_refreshing = false;
}

void CTxt2Page::SendApply(int code) {
    // SendMessage returns only after the frame has handled the change. The code sent is the plain
    // metric code, without kTypedChange.
    if (g_mainFrameWnd) ::SendMessageA(g_mainFrameWnd, WM_APPLY_TEXT_ATTRIBUTES, WPARAM(code), 0);
}

// Compares window handles rather than ids, so it serves both OnCommand and PreTranslateMessage; a
// null handle, as menu commands carry, gives -1.
int CTxt2Page::CodeOfEdit(HWND edit) const {
    if (!edit || !m_hWnd) return -1;
    for (const MetricSpec& s : kMetrics)
        if (::GetDlgItem(m_hWnd, int(s.edit)) == edit) return s.code;
    return -1;
}

// The low word of wParam is the scroll code, the high word the thumb position, and lParam the
// slider's window. Movement only updates the metric and m_pending; the frame hears of it once, at
// SB_ENDSCROLL, instead of at every step of a drag.
LRESULT CTxt2Page::OnSliderScroll(WPARAM wParam, LPARAM lParam) {
    const int code = LOWORD(wParam);
    if (code > SB_ENDSCROLL) return 0;
    if (code == SB_ENDSCROLL) {
        if (m_pending != kNoChange) SendApply(m_pending);
        return 0;
    }
    int metric = -1;
    for (int c = 0; c < kMetricCount; ++c)
        if (m_sliders[c].m_hWnd && m_sliders[c].m_hWnd == reinterpret_cast<HWND>(lParam)) metric = c;
    if (metric < 0) return 0;
    int lo = 0, hi = 0;
    m_sliders[metric].GetRange(lo, hi);
    // Steps start from the metric, not from the slider's own position, so a value just typed is
    // the base of the next step.
    int64_t v = m_metric[metric];
    switch (code) {
        case SB_LINELEFT: v -= 1; break;
        case SB_LINERIGHT: v += 1; break;
        case SB_PAGELEFT: v -= 8; break;
        case SB_PAGERIGHT: v += 8; break;
        // The position is signed 16-bit: a high word of 0xFFB0 is -80, the lowest spacing, and
        // would read as 65,456 without the cast.
        case SB_THUMBTRACK: v = int16_t(HIWORD(wParam)); break;
        case SB_LEFT: v = lo; break;
        case SB_RIGHT: v = hi; break;
        default: return 0;
    }
    // Steps stop at the ends: height 4 with a page left becomes -4 and is held at 1.
    const int value = int16_t(std::clamp<int64_t>(v, lo, hi));
    m_metric[metric] = value;
    m_typingCode = -1;
    if (g_templateUnit && metric == kHeight) g_templateUnit->m_charHeight = value;
    if (g_templateUnit && metric == kLineSpacing) g_templateUnit->m_lineSpacing = value;
    // A slider change is pending as the bare code, 0 to 6, below kTypedChange, so focus loss, Tab
    // and Enter do not send it.
    m_pending = metric;
    RefreshEdits();
    return 0;
}

void CTxt2Page::EditChanged(int code) {
    if (!m_ready || m_refreshing) return;
    // The fallback value is saved only at the first change of a typing run. With height 64, typing
    // 6, 65 and 651 stores 6, then 65; 651 exceeds 540 and brings back 64, not 65.
    if (m_typingCode != code) {
        m_typingCode = code;
        m_beforeTyping = m_metric[code];
    }
    // a refused value leaves nothing pending, so that the focus leaving the field on the
    // message applies nothing
    m_pending = kNoChange;
    // an empty field or a lone minus sign is a number still being typed, not a wrong one
    char text[4] = "";
    // Only the start of the text matters here, so a buffer of three characters and the terminator
    // is enough to tell an empty field or a lone minus from a number.
    const int length = ::GetWindowTextA(::GetDlgItem(m_hWnd, int(Spec(code).edit)), text, sizeof text);
    if (length == 0 || (length == 1 && text[0] == '-')) return;
    if (!UpdateData(TRUE)) {
        // the digits typed on the way to the refused value are not kept either
        m_metric[code] = m_beforeTyping;
        m_sliders[code].SetPos(m_metric[code], TRUE);
        return;
    }
    m_sliders[code].SetPos(m_metric[code], TRUE);
    // Adding kTypedChange marks the source: typed line spacing is pending as 14, moved by slider
    // as 4.
    m_pending = kTypedChange + code;
}

BOOL CTxt2Page::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int code = CodeOfEdit(reinterpret_cast<HWND>(lParam));
    if (code >= 0 && HIWORD(wParam) == EN_CHANGE) {
        EditChanged(code);
        return TRUE;
    }
    // Ending the typing run here makes the next edit of the field save the value it has then as
    // its fallback.
    if (code >= 0 && HIWORD(wParam) == EN_KILLFOCUS) {
        if (m_ready && m_pending >= kTypedChange) SendApply(m_pending - kTypedChange);
        m_typingCode = -1;
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CTxt2Page::PreTranslateMessage(MSG* msg) {
    // Tab and Enter commit what was typed into a metric; keys of the text box are its own
    if (msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_TAB || msg->wParam == VK_RETURN) &&
        m_pending >= kTypedChange && CodeOfEdit(msg->hwnd) >= 0) {
        const int code = m_pending - kTypedChange;
        // Cleared before sending, so that a focus loss set off by the frame's handling does not
        // send the same change again. Returning TRUE then consumes the key, so Tab does not move
        // the focus and Enter presses no default button.
        m_pending = kNoChange;
        m_typingCode = -1;
        SendApply(code);
        return TRUE;
    }
    return CPropertyPage::PreTranslateMessage(msg);
}

void CTxt2Page::OnSwitchInput() {
    if (!m_ready) return;
    if (!m_symbolMode) {
        // Button 0 is deleted repeatedly because the rest move down after each deletion. The count
        // exceeds the six buttons present; deletions on an empty bar simply fail.
        for (int i = 0; i < kToolBarImages; ++i) m_toolBar.DeleteButton(0);
        TBBUTTON only{0, ID_TEXT_SYMBOLS, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0};
        m_toolBar.AddButtons(1, &only);
        m_categoryCombo.ShowWindow(SW_SHOW);
        m_languageCombo.ShowWindow(SW_HIDE);
        m_picker.Show();
        m_textBox.ShowWindow(SW_HIDE);
        m_symbolMode = true;
    } else {
        // The lone symbol button goes first, since AddTextButtons brings its own.
        m_toolBar.DeleteButton(0);
        m_categoryCombo.ShowWindow(SW_HIDE);
        AddTextButtons();
        m_symbolMode = false;
        m_picker.Hide();
        m_textBox.ShowWindow(SW_SHOW);
        m_languageCombo.ShowWindow(SW_SHOW);
    }
}

void CTxt2Page::OnClearText() { m_textBox.LoadText(FALSE); }
void CTxt2Page::OnOpenText() { m_textBox.LoadText(TRUE); }
void CTxt2Page::OnSaveText() { m_textBox.SaveText(); }
void CTxt2Page::OnDragText() { m_textBox.SelectAllAndDrag(); }

void CTxt2Page::OnLanguageChange() {
    const int index = m_languageCombo.GetCurSel();
    // With nothing selected GetCurSel gives -1, which must not reach the text box as an index.
    if (index >= 0) m_textBox.SetLanguage(index);
}

void CTxt2Page::OnCategoryChange() {
    const int index = m_categoryCombo.GetCurSel();
    if (index >= 0) m_picker.SetCategory(index);
}

void CTxt2Page::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
    CScrollBar& own = m_picker.ScrollBar();
    // The page receives scroll messages from all its bars; those not from the picker's bar, or
    // with no bar at all, go to the base class.
    if (!bar || !own.m_hWnd || bar->m_hWnd != own.m_hWnd) {
        CPropertyPage::OnVScroll(code, pos, bar);
        return;
    }
    int lo = 0, hi = 0;
    own.GetScrollRange(&lo, &hi);
    int64_t p = own.GetScrollPos();
    switch (code) {
        case SB_LINEUP: p -= 1; break;
        case SB_LINEDOWN: p += 1; break;
        case SB_PAGEUP: p -= 8; break;
        case SB_PAGEDOWN: p += 8; break;
        case SB_THUMBTRACK: p = int16_t(pos); break;
        case SB_TOP: p = lo; break;
        case SB_BOTTOM: p = hi; break;
        default: return;
    }
    // Clamped so that the bar and the picker get the same row: position 3 with a page up becomes
    // -5 and stops at the lower end of the range.
    const int position = int(std::clamp<int64_t>(p, lo, hi));
    own.SetScrollPos(position);
    m_picker.SetFirstRow(position);
}

void CTxt2Page::OnSize(UINT type, int cx, int cy) {
    CPropertyPage::OnSize(type, cx, cy);
    // A size message can arrive while the page window is being created, before OnInitDialog has
    // made the tool bar.
    if (m_toolBar.m_hWnd) m_toolBar.AutoSize();
}

HBRUSH CTxt2Page::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
    return PageCtlColor(dc, kind, CPropertyPage::OnCtlColor(dc, wnd, kind));
}

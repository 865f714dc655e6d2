// CTxt2Page: the text page (template 5153), the attribute panel's first tab. Its upper half is
// the text box (CTextEdit) or, switched by the tool bar's first button, the symbol picker, on
// the same place; the tool bar holds the text box's clear, open, save and drag commands and the
// language combo, or in symbol mode the category combo. Its lower half holds the seven text
// metrics, each a label, a slider without value text and an edit.
//
// A slider moved or an edit typed makes that metric's change pending; the change goes to the
// main frame as WM_APPLY_TEXT_ATTRIBUTES when the slider is let go, or on Tab, Enter or focus
// loss after typing, and the frame then has ApplyToSelectedUnit write the metrics into the
// selected unit. Height and line spacing go into the current-style unit at once from a slider.
#pragma once

#include "platform/afx/controls.h"
#include "platform/afx/property_page.h"
#include "platform/afx/tool_bar_ctrl.h"
#include "widgets/bmp_slider.h"
#include "widgets/label_static.h"
#include "widgets/symbol_picker.h"
#include "widgets/text_edit.h"

class CTxt2Page : public CPropertyPage {
    DECLARE_DYNCREATE(CTxt2Page)

public:
    // Metric codes, as the pending change and the frame message carry them.
    enum MetricCode { kHeight = 0, kWidth = 1, kAngle = 2, kSpacing = 3, kLineSpacing = 4, kEdge = 5, kSlant = 6 };
    static constexpr int kMetricCount = 7;
    static constexpr int kNoChange = -1;
    static constexpr int kTypedChange = 10;  // + the code: typed in the metric's edit

    struct MetricSpec {
        int code;
        const char* caption;
        UINT label, edit, slider;
        int minimum, maximum, initial;
    };
    // In the page's order, top to bottom.
    static const MetricSpec kMetrics[kMetricCount];
    static const MetricSpec& Spec(int code);

    static constexpr int kLanguageCount = 6;
    static const char* const kLanguages[kLanguageCount];
    static constexpr int kCategoryCount = 30;
    static const char* const kCategories[kCategoryCount];

    // The text area, and the first metric row and the rows' pitch, in page pixels.
    static constexpr RECT kInputRect{1, 32, 212, 340};
    static constexpr int kFirstRowY = 346;
    static constexpr int kRowPitch = 23;

    CTxt2Page();
    ~CTxt2Page() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnSetActive() override;

    // With a unit selected, the seven metrics go into it (the width halved).
    void ApplyToSelectedUnit();
    // With a unit selected, the metrics come from it (the width doubled) into the sliders and
    // edits.
    void LoadFromSelectedUnit();

    int Metric(int code) const { return code >= 0 && code < kMetricCount ? m_metric[code] : 0; }
    int PendingChange() const { return m_pending; }
    bool SymbolMode() const { return m_symbolMode; }
    CTextEdit& TextBox() { return m_textBox; }
    CSymbolPicker& Picker() { return m_picker; }
    CToolBarCtrl& ToolBar() { return m_toolBar; }
    CComboBox& LanguageCombo() { return m_languageCombo; }
    CComboBox& CategoryCombo() { return m_categoryCombo; }
    CBmpSlider& Slider(int code) { return m_sliders[code]; }
    CLabelStatic& Label(int code) { return m_labels[code]; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg LRESULT OnSliderScroll(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSwitchInput();
    afx_msg void OnClearText();
    afx_msg void OnOpenText();
    afx_msg void OnSaveText();
    afx_msg void OnDragText();
    afx_msg void OnLanguageChange();
    afx_msg void OnCategoryChange();
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    DECLARE_MESSAGE_MAP()

private:
    void PlaceMetricRows();
    void AddTextButtons();
    // The edits from the metrics, without taking their change notices as typing.
    void RefreshEdits();
    void EditChanged(int code);
    void SendApply(int code);
    int CodeOfEdit(HWND edit) const;

    int m_metric[kMetricCount] = {};
    int m_pending = kNoChange;
    bool m_symbolMode = false;
    bool m_ready = false;       // the controls exist
    bool m_refreshing = false;  // the page itself writes the edits
    int m_typingCode = -1;      // the metric being typed since its last commit
    int m_beforeTyping = 0;     // and its value before
    CTextEdit m_textBox;
    CSymbolPicker m_picker;
    CToolBarCtrl m_toolBar;
    CComboBox m_languageCombo;
    CComboBox m_categoryCombo;
    CLabelStatic m_labels[kMetricCount];
    CBmpSlider m_sliders[kMetricCount];
};

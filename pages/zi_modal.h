// CZiModal: the glyph-sample page (template 186), the attribute panel's second tab. It shows
// the samples of the glyph-sample library as a sheet of thumbnails, two to a row in steps of
// 92 x 81, under scroll bar 1128 in steps of 8 pixels; button 1126 stores the selected unit as
// a new sample, button 1127 deletes the selected sample after a question. A click selects a
// sample (red frame) and a move with the button down drags it to the main frame
// (WM_BEGIN_LIBRARY_DRAG, DRAG_GLYPH_SAMPLE, the sample's index), which applies its style.
//
// All thumbnails are drawn once into a sheet bitmap as tall as 80 samples; painting shows the
// band of it that the scroll position names. The page sends no undo or change messages.
#pragma once

#include <string>

#include "platform/afx/controls.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"
#include "platform/afx/property_page.h"
#include "widgets/bmp_button.h"

class CZiModal : public CPropertyPage {
    DECLARE_DYNCREATE(CZiModal)

public:
    static constexpr int kMargin = 10;
    static constexpr int kStepX = 92;
    static constexpr int kStepY = 81;
    static constexpr int kCell = 78;        // the cell frame's size on the sheet
    static constexpr int kScrollStep = 8;   // pixels per scroll position
    static constexpr UINT kClickCommand = 1120;

    CZiModal();
    ~CZiModal() override;

    BOOL OnInitDialog() override;
    // Stores unit n of g_unitTable as a new sample, selected and scrolled into view. A library
    // that cannot be written is reported; the page then stays as it was.
    void AppendSample(int n);
    // Removes sample s; the cells from s on are drawn again.
    void DeleteSample(int s);

    // The scroll maximum for a count (never below 0) and the top-left of sample i's cell on the
    // sheet.
    int ScrollMaximum(int count) const;
    static POINT CellOrigin(int i) { return POINT{kMargin + (i % 2) * kStepX, kMargin + (i / 2) * kStepY}; }
    // The sample under a point of the page, -1 for none.
    int SampleAt(CPoint point) const;

    // ---- fields ----
    std::string m_path;
    int m_count = 0;
    int m_selected = -1;
    bool m_dragArmed = false;
    int m_viewWidth = 0;
    int m_viewHeight = 0;
    int m_scrollPos = 0;
    int m_scrollMax = 0;
    CBmpButton m_create;
    CBmpButton m_delete;
    CScrollBar m_scroll;
    CDC m_frameDC;
    CBitmap m_frameBitmap;
    HGDIOBJ m_oldFrame = nullptr;
    CDC m_sheetDC;
    CBitmap m_sheetBitmap;
    HGDIOBJ m_oldSheet = nullptr;
    CBrush m_ctlBrush;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnCreateSample();
    afx_msg void OnDeleteSample();
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    DECLARE_MESSAGE_MAP()

private:
    // Measures the view from the client size, places the controls and makes the sheet again
    // when the view changed; false when nothing changed.
    bool Measure();
    void MakeSheet();
    void FreeSheet();
    // Draws cells first .. first + k - 1 into the sheet.
    void DrawSamples(int first, int k);
    void SetScroll(int maximum, int position);

    bool m_ready = false;
};

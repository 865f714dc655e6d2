// CVarPage: fill page 2 of the 2D page (template 178). It edits a colour set (up to 16 stops
// at 0..1200, laid out linear, radial or four-corner) and writes it into fill layer
// g_fillLayer of g_templateUnit. The sets of the colour-set library are listed in CVarCombo;
// stops are picked, dragged, added, deleted and recoloured on the gradient strip and its
// marker row; three swatches in a scrolled strip choose the shape; a handle in the direction
// square sets the direction (linear) or the centre (radial); the preview drags the set to the
// main frame (WM_BEGIN_LIBRARY_DRAG, DRAG_COLOR_SET).
//
// Stop markers: with the strip's inner rectangle at x0, width W, and n stops, the margin is
// m = trunc(trunc(W / n) / 3); position p sits at x0 + m + trunc((W - 2m) p / 1200).
#pragma once

#include <cstdint>
#include <vector>

#include "pages/colour_set_library.h"
#include "platform/afx/controls.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"
#include "platform/afx/property_page.h"
#include "widgets/bmp_button.h"
#include "widgets/bmp_slider.h"
#include "widgets/label_static.h"

constexpr int DRAG_COLOR_SET = 202;

// The combo of the library's sets: each item's data points at a set, drawn as its swatch.
class CVarCombo : public CComboBox {
public:
    static constexpr int kItemHeight = 52;
    // The set of item (the current selection for a negative item, item 0 without one) drawn
    // over the rectangle.
    void DrawSwatch(CDC* dc, int item, const CRect& r);
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void MeasureItem(LPMEASUREITEMSTRUCT item) override;
};

class CVarPage : public CPropertyPage {
    DECLARE_DYNCREATE(CVarPage)

public:
    static constexpr int kNoStop = 16;

    CVarPage();
    ~CVarPage() override;

    BOOL OnInitDialog() override;

    // The current set and the option into fill layer g_fillLayer of g_templateUnit.
    void ApplySet();
    // The set and the option of that layer into the page; no stop selected.
    void LoadSet();
    void WriteLibrary();
    int ReadLibrary();

    // Shape, parameters and handle point of a style.
    void SetStyle(int style);
    void OnSetSelected();
    void OnChannelsChanged();
    void ShowChannels();

    // The marker geometry of the strip for the current count.
    int Margin() const;
    int StopToX(int position) const;
    int XToStop(int x) const;
    // Stop i's marker rectangle (14 x 9, under the strip).
    CRect MarkerRect(int i) const;
    CRect MarkerRow() const;

    // ---- fields ----
    std::vector<VarColorSet> m_library;  // room for 256
    int m_libraryCount = 0;
    VarColorSet m_set{};
    int m_option = 0;                    // 1 "单元", 0 "多元"
    int m_selectedStop = kNoStop;
    COLORREF m_editColour = RGB(255, 255, 255);
    int m_channel[3] = {255, 255, 255};
    int m_alpha = 255;
    int m_model = 0;
    int m_mouseState = 0;  // 0 none, 1 spectrum, 2 set drag armed, 3 handle, 4 stop drag, 5 swatch, 6 new-stop swatch
    int m_draggedStop = -1;
    CPoint m_pressPoint{0, 0};
    CPoint m_lastPoint{0, 0};
    CPoint m_handle{0, 0};  // relative to the direction square's inner rectangle
    int m_swatchStyles[3] = {1, 5, 7};
    int m_shapeScroll = 0;
    int m_shapeScrollMax = 0;
    int m_cellWidth = 0;
    int m_swatchWidth = 0;
    int m_squareFlip = 0;

    CRect m_previewRect, m_stripRect, m_squareRect, m_shapeRect, m_spectrumRect, m_newStopRect;
    CVarCombo m_combo;
    CBmpButton m_single, m_multi;
    CBmpSlider m_sliders[4];
    CLabelStatic m_labels[4];
    CScrollBar m_shapeBar;
    CBitmap m_spectrum, m_squares[2];
    // off-screen pictures of the preview, the gradient strip and the shape strip
    CDC m_previewDC, m_stripDC, m_shapesDC;
    CBitmap m_previewBitmap, m_stripBitmap, m_shapesBitmap;
    HGDIOBJ m_oldPreview = nullptr, m_oldStrip = nullptr, m_oldShapes = nullptr;

protected:
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnSingleButton();
    afx_msg void OnMultiButton();
    afx_msg void OnAddStop();
    afx_msg void OnDeleteStop();
    afx_msg void OnReverse();
    afx_msg void OnColourModel();
    afx_msg void OnComboChange();
    afx_msg LRESULT OnSliderScroll(WPARAM wParam, LPARAM lParam);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    DECLARE_MESSAGE_MAP()

public:
    // Drawing, exposed for the benchmarks and the tests.
    void DrawPreview();
    void DrawStrip();
    void DrawShapes();
    void DrawMarkers(CDC* dc);
    void DrawNewStop(CDC* dc);
    void DrawDirectionHandle(CDC* dc);
    // Repaints: the whole page, or only the marker row.
    void Repaint();
    void RepaintMarkers();

private:
    void Layout();
    void MakePicture(CDC& dc, CBitmap& bitmap, HGDIOBJ& old, int w, int h);
    void FreePicture(CDC& dc, CBitmap& bitmap, HGDIOBJ& old);
    // The set drawn in its own shape, framed, 3 pixels inside the box.
    void DrawGradient(CDC* dc, const VarColorSet& set, const CRect& box);
    void FrameCurrentShape(CDC* dc);
    void PaintShapes(CDC* dc);
    // The preview, the strip and the marker row from their pictures.
    void PaintSet(CDC* dc);
    void EditColourFromStop(int i);
    void SetOptionButtons();
    int SwatchAt(CPoint point) const;
    bool m_ready = false;
};

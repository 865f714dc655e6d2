// CColorPage: fill page 0 of the 2D page (template 169). It gives fill layer g_fillLayer of
// g_templateUnit a solid colour with an alpha: four sliders (red, green, blue or hue,
// lightness, saturation, and alpha), a spectrum picture, 16 quick colours and a preview of the
// colour over "\libs\bkbmp.bmp", from which the colour is dragged to the main frame
// (WM_BEGIN_LIBRARY_DRAG, DRAG_COLOR). Every change is written into the layer at once.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/afx/controls.h"
#include "platform/afx/gdi_object.h"
#include "platform/afx/property_page.h"
#include "widgets/bmp_slider.h"
#include "widgets/label_static.h"

constexpr int DRAG_COLOR = 206;

class CColorPage : public CPropertyPage {
    DECLARE_DYNCREATE(CColorPage)

public:
    // Row by row: red, green, blue of the 16 quick colours.
    static const uint8_t QuickColours[16][3];

    CColorPage();
    ~CColorPage() override;

    BOOL OnInitDialog() override;

    // Fill kind 0, colour, alpha mode 0 and alpha into fill layer g_fillLayer of g_templateUnit.
    void ApplyToLayer();
    // The stored colour of that layer (whatever its fill kind), alpha from its top byte.
    void LoadFromLayer();
    // ARGB and COLORREF from the channels and the model, written into the layer, preview redrawn.
    void UpdateColour();
    // The channels from the colour in the current model, shown on the sliders and radios.
    void ShowChannels();
    void DrawPreview(CDC* dc = nullptr);
    // The quick-colour cell under a point of the page, for a quick rectangle q (0..15).
    static int QuickCell(const CRect& q, CPoint point);

    // ---- fields ----
    int m_channel[3] = {255, 255, 255};
    int m_alpha = 255;
    uint32_t m_argb = 0xFFFFFFFFu;
    COLORREF m_colorRef = RGB(255, 255, 255);
    int m_model = 0;       // 0 RGB, 1 HLS
    int m_mouseState = 0;  // 0 none, 1 spectrum pick, 2 quick-colour pick, 3 colour drag armed
    CRect m_previewRect;   // inner rectangle of the preview static
    CRect m_quickRect;
    CRect m_spectrumRect;
    std::vector<uint32_t> m_previewBuffer;  // the background at preview size
    CBitmap m_spectrum;
    CBmpSlider m_sliders[4];
    CLabelStatic m_labels[4];
    CLabelStatic m_captionCurrent;
    CLabelStatic m_captionQuick;
    CBrush m_ctlBrush;

protected:
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg LRESULT OnSliderScroll(WPARAM wParam, LPARAM lParam);
    afx_msg void OnColourModel();
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    DECLARE_MESSAGE_MAP()

private:
    void ComposeFromRgb(int r, int g, int b);
    void SetColourFromPick(COLORREF colour, int alpha);
    bool m_ready = false;
};

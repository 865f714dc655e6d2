/*
 * Holds one colour as slider channels, as ARGB and as a COLORREF, and copies it into the current
 * fill layer. A slider move starts from the channels and goes outward through UpdateColour; a pick
 * or a load starts from a finished colour and derives the channels last, in ShowChannels. The
 * mouse handlers share m_mouseState: a press in the preview arms a drag, the next move starts it,
 * and a release picks a colour or just ends the gesture. The rectangles, the preview buffer and
 * the sliders are set up in OnInitDialog, so drawing and picking depend on it.
 */
#include "pages/color_page.h"

#include <algorithm>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/colour_channels.h"
#include "pages/control_colour.h"
#include "pages/page_globals.h"
#include "pages/preview_background.h"
#include "platform/afx/dc.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "render/image_util.h"
#include "resources/colour_pages_ids.h"

namespace {

// Both id tables share one index: 0 to 2 are the colour channels and 3 is alpha, and
// OnSliderScroll relies on that order.
constexpr UINT kSliderIds[4] = {IDC_COLOR_SLIDER1, IDC_COLOR_SLIDER2, IDC_COLOR_SLIDER3, IDC_COLOR_SLIDER_ALPHA};
constexpr UINT kLabelIds[4] = {IDC_COLOR_LABEL1, IDC_COLOR_LABEL2, IDC_COLOR_LABEL3, IDC_COLOR_LABEL_ALPHA};

}  // namespace

// Black stands at index 8 and again at 15. OnLButtonUp tells them apart by index: cell 8 gives
// alpha 0, cell 15 opaque black, so reordering the table means changing that test too.
const uint8_t CColorPage::QuickColours[16][3] = {
    {255, 255, 255}, {255, 0, 0}, {0, 255, 0},   {0, 0, 255},   {128, 0, 0},   {0, 128, 0},
    {0, 0, 128},     {128, 128, 128}, {0, 0, 0}, {0, 255, 255}, {255, 0, 255}, {255, 255, 0},
    {0, 128, 128},   {128, 0, 128}, {128, 128, 0}, {0, 0, 0},
};

IMPLEMENT_DYNCREATE(CColorPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CColorPage, CPropertyPage)
    ON_MESSAGE(WM_SLIDER_SCROLL, OnSliderScroll)
    ON_BN_CLICKED(IDC_MODEL_RGB, OnColourModel)
    ON_BN_CLICKED(IDC_MODEL_HLS, OnColourModel)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CColorPage::CColorPage() : CPropertyPage(IDD_COLOR_PAGE) {}

// The window goes while the subclassed sliders and labels, which are members, still exist; they
// are destroyed right after this body.
CColorPage::~CColorPage() {
    if (m_hWnd) DestroyWindow();
}

BOOL CColorPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    for (int i = 0; i < 4; ++i) {
        m_sliders[i].SubclassDlgItem(kSliderIds[i], this);
        m_labels[i].SubclassDlgItem(kLabelIds[i], this);
    }
    m_captionCurrent.SubclassDlgItem(IDC_COLOR_CAPTION_CURRENT, this);
    m_captionQuick.SubclassDlgItem(IDC_COLOR_CAPTION_QUICK, this);
    static const char* const kCaptions[4] = {"R", "G", "B", "A"};
    for (int i = 0; i < 4; ++i) m_labels[i].SetText(kCaptions[i]);
    m_captionCurrent.SetText("当前色");
    m_captionQuick.SetText("标准色");

    m_previewRect = ControlRect(this, IDC_COLOR_PREVIEW);
    m_previewRect.DeflateRect(1, 1);
    m_quickRect = ControlRect(this, IDC_COLOR_QUICK);
    m_spectrumRect = ControlRect(this, IDC_COLOR_SPECTRUM);
    // the statics only mark places: the page paints them
    for (UINT id : {IDC_COLOR_PREVIEW, IDC_COLOR_QUICK, IDC_COLOR_SPECTRUM})
        if (CWnd* c = GetDlgItem(int(id))) c->ShowWindow(SW_HIDE);
    // A static less than 2 pixels wide or high would give a negative size after the deflation, and
    // the cast to size_t would make it huge; the clamp gives an empty buffer instead.
    const int w = std::max(0, int(m_previewRect.Width())), h = std::max(0, int(m_previewRect.Height()));
    m_previewBuffer.assign(size_t(w) * size_t(h), 0);
    m_spectrum.LoadBitmap(IDB_COLOR_SPECTRUM);

    ComposeFromRgb(m_channel[0], m_channel[1], m_channel[2]);
    for (int i = 0; i < 4; ++i) {
        m_sliders[i].SetRange(0, 255, FALSE);
        m_sliders[i].SetPos(i < 3 ? m_channel[i] : m_alpha, FALSE);
    }
    CheckRadioButton(IDC_MODEL_RGB, IDC_MODEL_HLS, IDC_MODEL_RGB);
    // Until this is set, ShowChannels only recomputes m_channel and leaves the controls alone.
    m_ready = true;
    return TRUE;
}

// Packs m_alpha as it stands, so a new alpha must be stored before the call. With alpha 128 and
// pure red, m_argb becomes 0x80FF0000 while m_colorRef is 0x000000FF, because a COLORREF keeps red
// in its lowest byte.
void CColorPage::ComposeFromRgb(int r, int g, int b) {
    m_colorRef = RGB(r, g, b);
    m_argb = uint32_t(m_alpha & 0xFF) << 24 | uint32_t(r & 0xFF) << 16 | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF);
}

// The alpha is stored twice, in the top byte of the colour and in alphaValue; LoadFromLayer reads
// back only the byte.
void CColorPage::ApplyToLayer() {
    FillLayer* layer = CurrentFillLayer();
    if (!layer) return;
    layer->fillKind = 0;
    layer->colour = m_argb;
    layer->alphaMode = 0;
    layer->alphaValue = int16_t(m_alpha);
}

void CColorPage::LoadFromLayer() {
    const FillLayer* layer = CurrentFillLayer();
    if (!layer) return;
    const uint32_t c = layer->colour;
    m_alpha = int(c >> 24);
    m_argb = c;
    m_colorRef = RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
    DrawPreview();
    ShowChannels();
}

// The channels stay as the sliders left them and are not derived again from the result. At
// saturation 0 the colour is a grey, and a round trip would throw away the chosen hue.
void CColorPage::UpdateColour() {
    int r = 0, g = 0, b = 0;
    ChannelsToRgb(m_channel, m_model, &r, &g, &b);
    ComposeFromRgb(r, g, b);
    ApplyToLayer();
    DrawPreview();
}

void CColorPage::ShowChannels() {
    ChannelsFromRgb(m_colorRef, m_model, m_channel);
    if (m_ready) ShowChannelSliders(this, m_sliders, m_channel, m_alpha, m_model, IDC_MODEL_RGB);
}

LRESULT CColorPage::OnSliderScroll(WPARAM wParam, LPARAM lParam) {
    int index = -1;
    for (int i = 0; i < 4; ++i)
        if (reinterpret_cast<HWND>(lParam) == m_sliders[i].m_hWnd) index = i;
    if (index < 0) return 0;
    // A reference to the member itself: SliderStep writes the new value straight into it, and a
    // code that returns false leaves it unchanged.
    int& value = index == 3 ? m_alpha : m_channel[index];
    // The limits come from the slider because the first one runs to 359 in the HLS model and to
    // 255 in RGB.
    int lo = 0, hi = 255;
    m_sliders[index].GetRange(lo, hi);
    if (!SliderStep(wParam, value, lo, hi, &value)) return 0;
    UpdateColour();
    return 0;
}

// The colour itself does not change, only its split into channels, so the layer is not written
// here.
void CColorPage::OnColourModel() {
    m_model = IsDlgButtonChecked(IDC_MODEL_HLS) ? 1 : 0;
    CaptionChannels(m_labels, m_model);
    ShowChannels();
}

void CColorPage::DrawPreview(CDC* dc) {
    const int w = m_previewRect.Width(), h = m_previewRect.Height();
    if (!m_hWnd || w < 1 || h < 1) return;
    // The buffer was sized from this same rectangle in OnInitDialog, so w * h pixels fit. Without
    // a background picture the buffer keeps what it held, at first zeros.
    if (const uint32_t* background = PreviewBackground(w, h))
        std::copy(background, background + size_t(w) * size_t(h), m_previewBuffer.begin());
    std::vector<uint32_t> shown;
    ComposeOverBackground(m_argb, m_previewBuffer.data(), w, h, shown);
    if (dc) {
        DrawPixels(dc, m_previewRect.left, m_previewRect.top, w, h, shown.data());
        return;
    }
    CClientDC client(this);
    DrawPixels(&client, m_previewRect.left, m_previewRect.top, w, h, shown.data());
}

void CColorPage::OnPaint() {
    CPaintDC dc(this);
    DrawPreview(&dc);
    const int cw = (m_quickRect.Width() + 1) / 8, ch = (m_quickRect.Height() + 1) / 2;
    for (int i = 0; i < 16; ++i) {
        const uint8_t* c = QuickColours[i];
        dc.FillSolidRect(m_quickRect.left + (i % 8) * cw, m_quickRect.top + (i / 8) * ch, cw, ch, RGB(c[0], c[1], c[2]));
    }
    DrawPicture(&dc, m_spectrum, m_spectrumRect);
}

// Uses the same cell size as OnPaint, so the cell hit is the one drawn. In a rectangle of 159 x 39
// the cells are 20 x 20, and a point 45 right and 25 down gives column 2, row 1, cell 10. The
// lower bound of 1 prevents a division by zero for an empty rectangle.
int CColorPage::QuickCell(const CRect& q, CPoint point) {
    const int cw = std::max(1, int((q.Width() + 1) / 8)), ch = std::max(1, int((q.Height() + 1) / 2));
    const int column = (point.x - q.left) / cw, row = (point.y - q.top) / ch;
    return std::clamp(column + 8 * row, 0, 15);
}

// Alpha is stored first because ComposeFromRgb packs it. The layer is not touched; OnLButtonUp
// writes it afterwards.
void CColorPage::SetColourFromPick(COLORREF colour, int alpha) {
    m_alpha = alpha;
    ComposeFromRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    DrawPreview();
    ShowChannels();
}

void CColorPage::OnLButtonDown(UINT, CPoint point) {
    if (m_previewRect.PtInRect(point)) m_mouseState = 3;
}

void CColorPage::OnMouseMove(UINT, CPoint) {
    if (m_mouseState != 3) return;
    // The message below carries only the kind of drag, not the colour, so the layer must hold the
    // colour before it is sent.
    ApplyToLayer();
    if (g_mainFrameWnd) ::SendMessageA(g_mainFrameWnd, WM_BEGIN_LIBRARY_DRAG, DRAG_COLOR, 0);
    m_mouseState = 0;
}

void CColorPage::OnLButtonUp(UINT, CPoint point) {
    if (m_spectrumRect.PtInRect(point)) {
        m_mouseState = 1;
        CClientDC dc(this);
        // The colour is read from the screen, so it is the pixel as displayed. GetPixel answers
        // 0xFFFFFFFF on failure, which the mask turns into white; the alpha stays as it was.
        SetColourFromPick(dc.GetPixel(point.x, point.y) & 0xFFFFFF, m_alpha);
    } else if (m_quickRect.PtInRect(point)) {
        m_mouseState = 2;
        const int cell = QuickCell(m_quickRect, point);
        const uint8_t* c = QuickColours[cell];
        SetColourFromPick(RGB(c[0], c[1], c[2]), cell == 8 ? 0 : 255);
    }
    m_mouseState = 0;
    ApplyToLayer();
}

HBRUSH CColorPage::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
    return PageCtlColor(dc, kind, CPropertyPage::OnCtlColor(dc, wnd, kind));
}

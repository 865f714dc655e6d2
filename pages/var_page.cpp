/*
 * Edits a gradient colour set: stops with an ARGB colour and a position from 0 to
 * kVarSetMaxPosition, plus a shape and two parameters. The working copy m_set is filled from the
 * library through the combo box or from the current fill layer, and is changed by buttons, sliders
 * and the mouse. DrawPreview and DrawStrip render it into memory bitmaps, which painting copies to
 * the screen, so they must run after a change and before a repaint. ApplySet writes the set into
 * the current fill layer. A mouse gesture is tied together by m_mouseState, set on the press and
 * read by the move and release handlers.
 */
#include "pages/var_page.h"

#include <algorithm>
#include <cstring>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/colour_channels.h"
#include "pages/control_colour.h"
#include "pages/page_globals.h"
#include "pages/preview_background.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "playout/dialog_scroll.h"
#include "render/gradient_gen.h"
#include "render/image_util.h"
#include "resources/colour_pages_ids.h"
#include "resources/zi_modal_ids.h"

namespace {

// Indices 0 to 2 are the colour channels held in m_channel and index 3 is m_alpha. The labels use
// the same order.
constexpr UINT kSliderIds[4] = {IDC_VAR_SLIDER1, IDC_VAR_SLIDER2, IDC_VAR_SLIDER3, IDC_VAR_SLIDER_ALPHA};
constexpr UINT kLabelIds[4] = {IDC_VAR_LABEL1, IDC_VAR_LABEL2, IDC_VAR_LABEL3, IDC_VAR_LABEL_ALPHA};
constexpr COLORREF kControlGrey = RGB(0xD7, 0xD7, 0xD7);
constexpr int kMarkerWidth = 14;
constexpr int kMarkerHeight = 9;
constexpr int kMarkerGap = 10;  // from the strip's bottom to the markers' top

// The set drawn by the gradient generator over w x h at (x, y) of dc.
void DrawSet(CDC* dc, const VarColorSet& set, int shape, int p1, int p2, int x, int y, int w, int h) {
    // Shape and parameters are passed apart from the set so that DrawStrip can draw the same stops
    // with fixed values.
    if (w < 1 || h < 1) return;
    uint32_t positions[16];
    // The generator takes unsigned positions. Clamping first keeps a negative one from turning
    // into a huge number.
    for (int j = 0; j < 16; ++j) positions[j] = uint32_t(std::clamp(set.positions[j], 0, kVarSetMaxPosition));
    CGradientGen gen;
    gen.Init(set.colours, positions, std::clamp(set.count, 1, kVarSetMaxStops), shape, p1, p2, w, h);
    gen.Draw(dc, x, y, w, h);
}

// The set's colours, positions, count, shape and parameters into a fill layer.
void SetIntoLayer(const VarColorSet& set, FillLayer& layer) {
    // The size is the destination's, while LoadSet copies back by the size of m_set.colours, so
    // both arrays must be equally large. Unused entries are copied along with the used ones.
    std::memcpy(layer.gradientColours, set.colours, sizeof layer.gradientColours);
    for (int j = 0; j < 16; ++j) layer.gradientPositions[j] = uint32_t(set.positions[j]);
    // The layer keeps these as 16-bit values, so a number above 32767 would not survive the cast.
    layer.stopCount = int16_t(set.count);
    layer.gradientShape = int16_t(set.shape);
    layer.gradientParam1 = int16_t(set.param1);
    layer.gradientParam2 = int16_t(set.param2);
}

// Draws nested one-pixel rings inwards, since FrameRect makes a border one unit wide. On a 10 by
// 10 box a width of 3 gives rings of 10, 8 and 6 pixels; rings that would be empty are skipped.
void FrameBox(CDC* dc, const CRect& r, COLORREF colour, int width) {
    for (int i = 0; i < width; ++i) {
        CBrush brush;
        brush.CreateSolidBrush(colour);
        CRect k(r.left + i, r.top + i, r.right - i, r.bottom - i);
        if (k.Width() > 0 && k.Height() > 0) dc->FrameRect(&k, &brush);
    }
}

}  // namespace

// ---- CVarCombo ----

void CVarCombo::DrawSwatch(CDC* dc, int item, const CRect& r) {
    // A negative item falls back to the current selection and then to item 0. In an empty list
    // item 0 is not below the count, so nothing is drawn.
    int index = item;
    if (index < 0) index = GetCurSel();
    if (index < 0) index = 0;
    if (index >= GetCount()) return;
    // The item data is a pointer into m_library, stored by OnInitDialog. GetItemData reports
    // failure as CB_ERR, which must not be followed as a pointer.
    const auto* set = reinterpret_cast<const VarColorSet*>(GetItemData(index));
    if (!set || intptr_t(set) == CB_ERR) return;
    DrawSet(dc, *set, set->shape, set->param1, set->param2, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1);
}

void CVarCombo::DrawItem(LPDRAWITEMSTRUCT item) {
    CDC* dc = CDC::FromHandle(item->hDC);
    const CRect r(item->rcItem);
    DrawSwatch(dc, int(item->itemID), r);  // -1 (the closed field without a selection) shows the current set
    if ((item->itemAction & ODA_FOCUS) && int(item->itemID) >= 0) {
        // R2_NOT inverts the pixels under the outline, so no pen colour has to be chosen to suit
        // the swatch. The old mode is put back because the device context belongs to the sender.
        const int old = dc->SetROP2(R2_NOT);
        dc->MoveTo(r.left, r.top);
        dc->LineTo(r.right - 1, r.top);
        dc->LineTo(r.right - 1, r.bottom - 1);
        dc->LineTo(r.left, r.bottom - 1);
        dc->LineTo(r.left, r.top);
        dc->SetROP2(old);
    }
}

void CVarCombo::MeasureItem(LPMEASUREITEMSTRUCT item) { item->itemHeight = kItemHeight; }

// ---- CVarPage ----

IMPLEMENT_DYNCREATE(CVarPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CVarPage, CPropertyPage)
    ON_BN_CLICKED(IDC_VAR_SINGLE, OnSingleButton)
    ON_BN_CLICKED(IDC_VAR_MULTI, OnMultiButton)
    ON_BN_CLICKED(IDC_VAR_ADD, OnAddStop)
    ON_BN_CLICKED(IDC_VAR_DELETE, OnDeleteStop)
    ON_BN_CLICKED(IDC_VAR_REVERSE, OnReverse)
    ON_BN_CLICKED(IDC_MODEL_RGB, OnColourModel)
    ON_BN_CLICKED(IDC_MODEL_HLS, OnColourModel)
    ON_CONTROL(CBN_SELCHANGE, IDC_VAR_COMBO, OnComboChange)
    ON_MESSAGE(WM_SLIDER_SCROLL, OnSliderScroll)
    ON_WM_HSCROLL()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CVarPage::CVarPage() : CPropertyPage(IDD_VAR_PAGE), m_library(kColourSetLibraryMax) {
    // until a library is read: two transparent stops, red and yellow
    m_set.count = 2;
    m_set.colours[0] = 0x00FF0000u;
    m_set.colours[1] = 0x00FFFF00u;
    m_set.positions[1] = kVarSetMaxPosition;
    m_set.shape = 1;
    m_set.param1 = 1;
}

// Pictures are released and the window destroyed while the object is still a CVarPage and its
// handlers can run.
CVarPage::~CVarPage() {
    FreePicture(m_previewDC, m_previewBitmap, m_oldPreview);
    FreePicture(m_stripDC, m_stripBitmap, m_oldStrip);
    FreePicture(m_shapesDC, m_shapesBitmap, m_oldShapes);
    if (m_hWnd) DestroyWindow();
}

// May be called again for the same picture, since it frees the old one first. Sizes below 1 are
// raised to 1. If creation fails, old stays null, which tells FreePicture that nothing was
// selected.
void CVarPage::MakePicture(CDC& dc, CBitmap& bitmap, HGDIOBJ& old, int w, int h) {
    FreePicture(dc, bitmap, old);
    // The bitmap is made to match the window's device context. A fresh memory context holds a
    // monochrome bitmap, and one made to match it would be monochrome too.
    CClientDC client(this);
    if (!dc.CreateCompatibleDC(&client) || !bitmap.CreateCompatibleBitmap(&client, std::max(1, w), std::max(1, h)))
        return;
    old = dc.SelectObject(bitmap.m_hObject);
    CRect all(0, 0, std::max(1, w), std::max(1, h));
    dc.FillSolidRect(&all, kControlGrey);
}

void CVarPage::FreePicture(CDC& dc, CBitmap& bitmap, HGDIOBJ& old) {
    // GDI does not delete a bitmap that is still selected into a device context, so the original
    // one goes back first.
    if (old) dc.SelectObject(old);
    old = nullptr;
    dc.DeleteDC();
    bitmap.DeleteObject();
}

// Takes the painting and hit-test areas from the dialog's controls, so moving a control in the
// template moves its area. The deflated ones lie one pixel inside the control's edge.
void CVarPage::Layout() {
    m_previewRect = ControlRect(this, IDC_VAR_PREVIEW);
    m_previewRect.DeflateRect(1, 1);
    m_stripRect = ControlRect(this, IDC_VAR_STRIP);
    m_stripRect.DeflateRect(1, 1);
    m_squareRect = ControlRect(this, IDC_VAR_DIRECTION);
    m_squareRect.DeflateRect(1, 1);
    m_shapeRect = ControlRect(this, IDC_VAR_SHAPES);
    m_shapeRect.DeflateRect(1, 1);
    m_spectrumRect = ControlRect(this, IDC_VAR_SPECTRUM);
    m_newStopRect = ControlRect(this, IDC_VAR_NEW_STOP);
    // These controls only mark places. Once hidden, they neither cover the page's own painting nor
    // take its mouse clicks.
    for (UINT id : {IDC_VAR_PREVIEW, IDC_VAR_STRIP, IDC_VAR_DIRECTION, IDC_VAR_SHAPES, IDC_VAR_SPECTRUM})
        if (CWnd* c = GetDlgItem(int(id))) c->ShowWindow(SW_HIDE);
}

// The order matters: controls are bound first, Layout supplies the sizes for the pictures, the
// library fills the combo box, and m_ready is set before the first set is chosen.
BOOL CVarPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_combo.SubclassDlgItem(IDC_VAR_COMBO, this);
    m_single.SubclassDlgItem(IDC_VAR_SINGLE, this);
    m_multi.SubclassDlgItem(IDC_VAR_MULTI, this);
    m_shapeBar.SubclassDlgItem(IDC_VAR_SHAPE_SCROLL, this);
    for (int i = 0; i < 4; ++i) {
        m_sliders[i].SubclassDlgItem(kSliderIds[i], this);
        m_labels[i].SubclassDlgItem(kLabelIds[i], this);
    }
    static const char* const kCaptions[4] = {"R", "G", "B", "A"};
    for (int i = 0; i < 4; ++i) m_labels[i].SetText(kCaptions[i]);
    // 1. the option buttons: "单元" up, "多元" down
    m_single.SetBitmaps(IDB_SAMPLE_BUTTON_PRESSED, IDB_SAMPLE_BUTTON_NORMAL, IDB_SAMPLE_BUTTON_HOVER, CBmpButton::kToggleUp);
    m_multi.SetBitmaps(IDB_SAMPLE_BUTTON_PRESSED, IDB_SAMPLE_BUTTON_NORMAL, IDB_SAMPLE_BUTTON_HOVER,
                       CBmpButton::kToggleDown);
    // 2. places, pictures, sliders
    Layout();
    m_spectrum.LoadBitmap(IDB_VAR_SPECTRUM);
    m_squares[0].LoadBitmap(IDB_DIRECTION_SQUARE_A);
    m_squares[1].LoadBitmap(IDB_DIRECTION_SQUARE_B);
    for (int i = 0; i < 4; ++i) {
        m_sliders[i].SetRange(0, 255, FALSE);
        m_sliders[i].SetPos(i < 3 ? m_channel[i] : m_alpha, FALSE);
    }
    CheckRadioButton(IDC_MODEL_RGB, IDC_MODEL_HLS, IDC_MODEL_RGB);
    // 3. the shape strip
    const int stripClient = m_shapeRect.Width() + 2;
    // For a strip 270 wide, a cell is 100 and a swatch 70 pixels. stripClient is 272, and the
    // largest scroll value is (300 - 268 * 4 / 5) / 8 = 86 / 8 = 10, with each step moving the
    // strip by 8 pixels.
    m_cellWidth = m_shapeRect.Width() * 10 / 27;
    m_swatchWidth = m_cellWidth * 7 / 10;
    m_shapeScrollMax = std::max(0, (3 * m_cellWidth - (stripClient - 4) * 4 / 5) / 8);
    m_shapeBar.SetScrollRange(0, m_shapeScrollMax, FALSE);
    m_shapeBar.SetScrollPos(0, TRUE);
    m_shapeScroll = 0;
    // With the same numbers the picture is max(300, 268 + 80) = 348 pixels wide.
    MakePicture(m_shapesDC, m_shapesBitmap, m_oldShapes, std::max(3 * m_cellWidth, stripClient - 4 + 8 * m_shapeScrollMax),
                m_shapeRect.Height());
    MakePicture(m_previewDC, m_previewBitmap, m_oldPreview, m_previewRect.Width(), m_previewRect.Height());
    MakePicture(m_stripDC, m_stripBitmap, m_oldStrip, m_stripRect.Width(), m_stripRect.Height());
    // 4. the library, written and read back
    WriteLibrary();
    ReadLibrary();
    // The combo box exists before it is subclassed, so a WM_MEASUREITEM sent at its creation does
    // not reach CVarCombo::MeasureItem. The height is therefore set directly.
    m_combo.SetItemHeight(0, CVarCombo::kItemHeight);
    // The texts are empty because DrawItem paints the set found through the item data. The
    // pointers hold only as long as m_library is not resized; the constructor gives it its full
    // size.
    for (int i = 0; i < m_libraryCount; ++i) {
        const int item = m_combo.AddString("");
        m_combo.SetItemData(item, reinterpret_cast<DWORD_PTR>(&m_library[size_t(i)]));
    }
    // 5. the three shape swatches
    DrawShapes();
    // Until this is set, SetOptionButtons does nothing and ShowChannels leaves the sliders alone.
    m_ready = true;
    // 6. set 0 into the current layer
    OnSetSelected();
    // 7. that layer back to a solid colour, and the set into all five layers
    if (FillLayer* layer = CurrentFillLayer()) layer->fillKind = 0;
    // SetIntoLayer does not touch fillKind, so the layers keep their kind and merely hold this
    // gradient ready.
    if (g_templateUnit)
        for (FillLayer& layer : g_templateUnit->m_fill) SetIntoLayer(m_set, layer);
    return TRUE;
}

void CVarPage::WriteLibrary() { WriteColourSetLibrary(ColourSetLibraryPath().c_str()); }

// Fills the front of m_library, which must have room for the file's sets and for kBuiltInSetCount
// entries. Returns the number of usable sets.
int CVarPage::ReadLibrary() {
    const std::string path = ColourSetLibraryPath();
    int status = COLOUR_SETS_OK;
    m_libraryCount = ReadColourSetLibrary(path.c_str(), m_library.data(), &status);
    // Damage is reported, but the sets that could be read stay in use; the built-in table replaces
    // them only when the count is zero.
    if (status == COLOUR_SETS_DAMAGED)
        ::MessageBoxA(m_hWnd, ColourSetDamageText(path.c_str()).c_str(), "色组库", MB_OK | MB_ICONWARNING);
    if (m_libraryCount == 0) {  // nothing usable on disk: the built-in table serves
        for (int i = 0; i < kBuiltInSetCount; ++i) m_library[size_t(i)] = BuiltInSet(i);
        m_libraryCount = kBuiltInSetCount;
    }
    return m_libraryCount;
}

// ---- the set and the layer ----

void CVarPage::ApplySet() {
    // Without a current layer nothing is written. Otherwise the layer is switched to the gradient
    // kind as well, so a caller that wants another kind must set it afterwards, as OnInitDialog
    // does.
    FillLayer* layer = CurrentFillLayer();
    if (!layer) return;
    layer->alphaMode = 2000;
    layer->fillKind = 1;
    layer->option = int16_t(m_option);
    SetIntoLayer(m_set, *layer);
}

// Reads the layer into the working set and brings its values into range on the way.
void CVarPage::LoadSet() {
    const FillLayer* layer = CurrentFillLayer();
    if (!layer) return;
    std::memcpy(m_set.colours, layer->gradientColours, sizeof m_set.colours);
    // Going through int32_t turns a wrapped value such as 0xFFFFFFFF into -1, which is clamped to
    // 0 and not to the far end.
    for (int j = 0; j < 16; ++j)
        m_set.positions[j] = std::clamp(int(int32_t(layer->gradientPositions[j])), 0, kVarSetMaxPosition);
    m_set.count = std::clamp(int(layer->stopCount), 1, kVarSetMaxStops);
    m_set.shape = layer->gradientShape;
    m_set.param1 = layer->gradientParam1;
    m_set.param2 = layer->gradientParam2;
    m_option = layer->option == 1 ? 1 : 0;
    // The old index referred to the previous stops.
    m_selectedStop = kNoStop;
    SetOptionButtons();
    DrawPreview();
    DrawStrip();
    Repaint();
}

void CVarPage::SetOptionButtons() {
    if (!m_ready) return;
    m_single.SetCheck(m_option == 1);
    m_multi.SetCheck(m_option == 0);
}

// The style is worked out for the size of the direction square. The handle is relative to the
// square's corner, which DrawDirectionHandle adds back.
void CVarPage::SetStyle(int style) {
    const ColourSetStyle s = StyleOf(style, m_squareRect.Width(), m_squareRect.Height());
    m_set.shape = s.shape;
    m_set.param1 = s.param1;
    m_set.param2 = s.param2;
    m_handle = CPoint(s.handleX, s.handleY);
}

void CVarPage::OnSetSelected() {
    // Before the combo box has a window, or while nothing is chosen, set 0 is used. That is how
    // OnInitDialog gets its first set.
    const int chosen = m_combo.m_hWnd ? m_combo.GetCurSel() : -1;
    const int index = chosen >= 0 && chosen < m_libraryCount ? chosen : 0;
    if (index < m_libraryCount) m_set = m_library[size_t(index)];
    m_selectedStop = kNoStop;
    DrawPreview();
    DrawStrip();
    ApplySet();
    Repaint();
}

void CVarPage::OnComboChange() { OnSetSelected(); }

// Only m_option changes here; the layer receives it with the next ApplySet.
void CVarPage::OnSingleButton() {
    m_multi.SetCheck(false);
    m_single.SetCheck(true);
    m_option = 1;
}

void CVarPage::OnMultiButton() {
    m_single.SetCheck(false);
    m_multi.SetCheck(true);
    m_option = 0;
}

// ---- stops ----

void CVarPage::OnAddStop() {
    VarColorSet& s = m_set;
    if (s.count >= kVarSetMaxStops) return;
    // A COLORREF has red in its low byte, whereas a stop has it in bits 16 to 23. Pure red is
    // 0x0000FF in the first form and 0xFFFF0000 in the second.
    const uint32_t colour = 0xFF000000u | uint32_t(GetRValue(m_editColour)) << 16 |
                            uint32_t(GetGValue(m_editColour)) << 8 | GetBValue(m_editColour);
    // The new stop goes in front of the selected one, or at the end when none is selected. This
    // test relies on kNoStop not being below the count.
    int at = m_selectedStop < s.count ? m_selectedStop : s.count;
    // Runs from the end downwards so that each entry is copied before it is overwritten. The check
    // on count above leaves room for one more.
    for (int j = s.count; j > at; --j) {
        s.colours[j] = s.colours[j - 1];
        s.positions[j] = s.positions[j - 1];
    }
    ++s.count;
    s.colours[at] = colour;
    if (at == s.count - 1) {  // appended
        // The appended stop takes the end position, and a stop already there moves halfway back to
        // its predecessor. Stops at 0 and the end become 0, the middle and the end.
        s.positions[at] = kVarSetMaxPosition;
        if (at >= 1 && s.positions[at - 1] == kVarSetMaxPosition)
            s.positions[at - 1] = ((at >= 2 ? s.positions[at - 2] : 0) + kVarSetMaxPosition) / 2;
    } else if (at == 0) {
        // Mirrors the append case: the new stop takes 0, and a former first stop at 0 moves
        // halfway towards the next one.
        s.positions[0] = 0;
        if (s.positions[1] == 0) s.positions[1] = (s.count > 2 ? s.positions[2] : kVarSetMaxPosition) / 2;
    } else {
        // Halfway between both neighbours; in front of a stop at 40 that follows one at 0, the new
        // stop lands on 20.
        s.positions[at] = (s.positions[at - 1] + s.positions[at + 1]) / 2;
    }
    m_selectedStop = at;
    DrawPreview();
    DrawStrip();
    Repaint();
}

void CVarPage::OnDeleteStop() {
    VarColorSet& s = m_set;
    // At least two stops remain, and without a selection nothing is deleted.
    if (s.count < 3 || m_selectedStop >= s.count) return;
    for (int j = m_selectedStop; j + 1 < s.count; ++j) {
        s.colours[j] = s.colours[j + 1];
        s.positions[j] = s.positions[j + 1];
    }
    --s.count;
    // The index otherwise stays and now names the stop that followed the deleted one. Deleting the
    // last of three stops leaves index 2 with a count of 2, so the selection is cleared.
    if (m_selectedStop >= s.count) m_selectedStop = kNoStop;
    DrawPreview();
    DrawStrip();
    Repaint();
}

// Swaps the colours end for end and replaces each position p by kVarSetMaxPosition - p. Swapping
// the positions as well keeps them ascending: 0, 30 and the end become 0, the end minus 30, and
// the end.
void CVarPage::OnReverse() {
    VarColorSet& s = m_set;
    const int n = std::clamp(s.count, 0, kVarSetMaxStops);
    for (int i = 0; i < n / 2; ++i) {
        const int k = n - 1 - i;
        std::swap(s.colours[i], s.colours[k]);
        // Saved because the next line overwrites it before its mirror is needed.
        const int pi = s.positions[i];
        s.positions[i] = kVarSetMaxPosition - s.positions[k];
        s.positions[k] = kVarSetMaxPosition - pi;
    }
    // the middle stop of an odd set mirrors too, or the set is not reversed
    if (n % 2 == 1) s.positions[n / 2] = kVarSetMaxPosition - s.positions[n / 2];
    // The selection follows its colour; in a set of three, index 0 becomes 2.
    if (m_selectedStop < n) m_selectedStop = n - 1 - m_selectedStop;
    DrawPreview();
    DrawStrip();
    Repaint();
}

// ---- colour channels ----

LRESULT CVarPage::OnSliderScroll(WPARAM wParam, LPARAM lParam) {
    // The message identifies its slider only by window handle, so the index is found by
    // comparison. A handle that matches none is ignored.
    int index = -1;
    for (int i = 0; i < 4; ++i)
        if (reinterpret_cast<HWND>(lParam) == m_sliders[i].m_hWnd) index = i;
    if (index < 0) return 0;
    // A reference, so that the new value lands in m_alpha or in the right channel.
    int& value = index == 3 ? m_alpha : m_channel[index];
    int lo = 0, hi = 255, v = value;
    m_sliders[index].GetRange(lo, hi);
    if (!SliderStep(wParam, value, lo, hi, &v) || v == value) return 0;
    value = v;
    OnChannelsChanged();
    return 0;
}

// Turns the channel values into m_editColour. With a stop selected, the colour and alpha also go
// into that stop and on to the layer; without one, only the colour for the next stop changes.
void CVarPage::OnChannelsChanged() {
    int r = 0, g = 0, b = 0;
    ChannelsToRgb(m_channel, m_model, &r, &g, &b);
    m_editColour = RGB(r, g, b);
    {
        // Drawn directly, so the colour box follows the slider without waiting for WM_PAINT. The
        // block releases the device context before the rest runs.
        CClientDC dc(this);
        DrawNewStop(&dc);
    }
    if (m_selectedStop < m_set.count) {
        m_set.colours[m_selectedStop] =
            uint32_t(m_alpha & 0xFF) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
        DrawPreview();
        DrawStrip();
        Repaint();
        ApplySet();
    }
}

// Recomputes the channels from m_editColour under the current model, so it must be called whenever
// either of them changes.
void CVarPage::ShowChannels() {
    ChannelsFromRgb(m_editColour, m_model, m_channel);
    if (m_ready) ShowChannelSliders(this, m_sliders, m_channel, m_alpha, m_model, IDC_MODEL_RGB);
}

// Serves both radio buttons. The colour itself stays; only its channel values and captions change.
void CVarPage::OnColourModel() {
    m_model = IsDlgButtonChecked(IDC_MODEL_HLS) ? 1 : 0;
    CaptionChannels(m_labels, m_model);
    ShowChannels();
}

// Splits an ARGB stop into a COLORREF and an alpha value. The index must name an existing entry.
void CVarPage::EditColourFromStop(int i) {
    const uint32_t c = m_set.colours[i];
    m_editColour = RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
    m_alpha = int(c >> 24);
}

// ---- marker geometry ----

int CVarPage::Margin() const {
    // A third of one stop's share of the strip: 300 pixels and 5 stops give 300 / 5 / 3 = 20. The
    // margin depends on the count, so adding or deleting a stop shifts the markers.
    const int n = std::clamp(m_set.count, 1, kVarSetMaxStops);
    return m_stripRect.Width() / n / 3;
}

// With a strip of 300 and a margin of 20 the span is 260, so a stop at half the range lies 150
// pixels from the left edge. The product is formed in 64 bits to avoid overflow.
int CVarPage::StopToX(int position) const {
    const int m = Margin(), span = m_stripRect.Width() - 2 * m;
    if (span <= 0) return m_stripRect.left + m;
    return m_stripRect.left + m + int(int64_t(span) * position / kVarSetMaxPosition);
}

// Inverse of StopToX apart from integer rounding. Points beyond the span give 0 or
// kVarSetMaxPosition, which a drag outside the strip relies on.
int CVarPage::XToStop(int x) const {
    const int m = Margin(), span = m_stripRect.Width() - 2 * m;
    if (span <= 0) return 0;
    return std::clamp(int(int64_t(x - m_stripRect.left - m) * kVarSetMaxPosition / span), 0, kVarSetMaxPosition);
}

// The stop's x is the left edge of the marker, not its centre.
CRect CVarPage::MarkerRect(int i) const {
    const int x = StopToX(m_set.positions[i]), top = m_stripRect.bottom + kMarkerGap;
    return CRect(x, top, x + kMarkerWidth, top + kMarkerHeight);
}

CRect CVarPage::MarkerRow() const {
    const int top = m_stripRect.bottom + kMarkerGap;
    // Extends one marker width past the strip because markers reach to the right of their x.
    return CRect(m_stripRect.left, top, m_stripRect.right + kMarkerWidth, top + kMarkerHeight);
}

// ---- drawing ----

void CVarPage::DrawGradient(CDC* dc, const VarColorSet& set, const CRect& box) {
    // The light and dark lines overwrite the outermost ring of the grey frame and give a raised
    // edge. The gradient fills what lies 3 pixels inside: a box of 100 by 40 leaves 94 by 34.
    dc->FillSolidRect(&box, kControlGrey);
    FrameBox(dc, box, RGB(0xC0, 0xC0, 0xC0), 3);
    dc->FillSolidRect(box.left, box.top, box.Width(), 1, RGB(255, 255, 255));
    dc->FillSolidRect(box.left, box.top, 1, box.Height(), RGB(255, 255, 255));
    dc->FillSolidRect(box.left, box.bottom - 1, box.Width(), 1, RGB(0x84, 0x84, 0x84));
    dc->FillSolidRect(box.right - 1, box.top, 1, box.Height(), RGB(0x84, 0x84, 0x84));
    DrawSet(dc, set, set.shape, set.param1, set.param2, box.left + 3, box.top + 3, box.Width() - 6, box.Height() - 6);
}

// Changes only the memory picture, and nothing before MakePicture has run. The screen follows with
// the next paint.
void CVarPage::DrawPreview() {
    if (!m_previewDC.GetSafeHdc()) return;
    DrawGradient(&m_previewDC, m_set, CRect(0, 0, m_previewRect.Width(), m_previewRect.Height()));
}

void CVarPage::DrawStrip() {
    if (!m_stripDC.GetSafeHdc()) return;
    // Uses fixed shape values whatever the set's own shape is. In the terms of OnLButtonUp the
    // parameters 1 and 0 are an offset of one pixel to the right.
    DrawSet(&m_stripDC, m_set, 1, 1, 0, 0, 0, m_stripRect.Width(), m_stripRect.Height());
}

void CVarPage::DrawShapes() {
    if (!m_shapesDC.GetSafeHdc()) return;
    static const uint8_t kDemo[3][4][3] = {
        {{128, 16, 16}, {240, 224, 64}, {128, 16, 16}},
        {{255, 255, 255}, {255, 176, 64}, {127, 74, 39}, {255, 176, 64}},
        {{252, 252, 0}, {252, 0, 0}, {0, 252, 0}, {0, 0, 252}},
    };
    // The first row of kDemo has only three colours; its fourth entry is zero and is not read.
    static const int kDemoCount[3] = {3, 4, 4};
    const CPoint handle = m_handle;
    // SetStyle writes into m_set and m_handle, so both are saved here and put back after the loop.
    const VarColorSet kept = m_set;
    for (int i = 2; i >= 0; --i) {
        SetStyle(m_swatchStyles[i]);
        VarColorSet demo = m_set;
        demo.count = kDemoCount[i];
        for (int j = 0; j < demo.count; ++j) {
            const uint8_t* c = kDemo[i][j];
            demo.colours[j] = 0xFF000000u | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
            // Spaces the stops evenly: four of them lie at 0, one third, two thirds and the end.
            demo.positions[j] = j * kVarSetMaxPosition / (demo.count - 1);
        }
        DrawGradient(&m_shapesDC, demo, CRect(i * m_cellWidth, 0, i * m_cellWidth + m_swatchWidth, m_shapeRect.Height()));
    }
    // the swatches show the styles; the page keeps its own set and handle
    m_set = kept;
    m_handle = handle;
}

void CVarPage::FrameCurrentShape(CDC* dc) {
    // Shape n is framed at swatch n - 1; other shape numbers get no frame.
    const int i = m_set.shape - 1;
    if (i < 0 || i > 2) return;
    // The factor 8 must match the one in PaintShapes and SwatchAt, or the frame and the clicks
    // would drift from the picture when scrolled.
    const int x = m_shapeRect.left + i * m_cellWidth - 8 * m_shapeScroll;
    CRect r(x, m_shapeRect.top, x + m_swatchWidth, m_shapeRect.bottom);
    // A swatch scrolled partly out of view is framed only around its visible part.
    r.IntersectRect(&r, &m_shapeRect);
    if (!r.IsRectEmpty()) FrameBox(dc, r, RGB(0xFF, 0x10, 0x10), 1);
}

void CVarPage::PaintShapes(CDC* dc) {
    if (m_shapesDC.GetSafeHdc())
        dc->BitBlt(m_shapeRect.left, m_shapeRect.top, m_shapeRect.Width(), m_shapeRect.Height(), &m_shapesDC,
                   8 * m_shapeScroll, 0, SRCCOPY);
    FrameCurrentShape(dc);
}

void CVarPage::DrawMarkers(CDC* dc) {
    const CRect row = MarkerRow();
    // The row is cleared first because markers may have moved since the last drawing.
    dc->FillSolidRect(&row, kControlGrey);
    for (int i = 0; i < std::clamp(m_set.count, 0, kVarSetMaxStops); ++i) {
        const CRect r = MarkerRect(i);
        const uint32_t c = m_set.colours[i];
        CBrush fill;
        fill.CreateSolidBrush(RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
        CPen pen;
        pen.CreatePen(PS_INSIDEFRAME, 2, i == m_selectedStop ? RGB(0x20, 0x20, 0x20) : RGB(0xC0, 0xC0, 0xC0));
        HGDIOBJ oldBrush = dc->SelectObject(fill.m_hObject);
        HGDIOBJ oldPen = dc->SelectObject(pen.m_hObject);
        const POINT triangle[3] = {{r.left + kMarkerWidth / 2, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
        dc->Polygon(triangle, 3);
        // Brush and pen are deleted at the end of each pass and must not be selected into the
        // device context then.
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
    }
}

// The colour is composed over a background so that its alpha can be seen. The frame is dark while
// no stop is selected, which is when OnAddStop appends.
void CVarPage::DrawNewStop(CDC* dc) {
    const int w = m_newStopRect.Width(), h = m_newStopRect.Height();
    if (w < 1 || h < 1) return;
    const uint32_t colour = uint32_t(m_alpha & 0xFF) << 24 | uint32_t(GetRValue(m_editColour)) << 16 |
                            uint32_t(GetGValue(m_editColour)) << 8 | GetBValue(m_editColour);
    std::vector<uint32_t> shown;
    ComposeOverBackground(colour, PreviewBackground(w, h), w, h, shown);
    DrawPixels(dc, m_newStopRect.left, m_newStopRect.top, w, h, shown.data());
    FrameBox(dc, m_newStopRect, m_selectedStop < m_set.count ? RGB(0xC0, 0xC0, 0xC0) : RGB(0x20, 0x20, 0x20), 2);
}

void CVarPage::DrawDirectionHandle(CDC* dc) {
    CBitmap& picture = m_squares[m_squareFlip];
    // Flips between 0 and 1, so successive calls alternate the two pictures.
    m_squareFlip ^= 1;
    if (picture.m_hObject) DrawPicture(dc, picture, m_squareRect);
    else dc->FillSolidRect(&m_squareRect, RGB(0xE8, 0xE8, 0xE8));
    // A 6 by 6 square centred on the handle, clipped because a drag can carry the handle out of
    // the square.
    CRect handle(m_squareRect.left + m_handle.x - 3, m_squareRect.top + m_handle.y - 3,
                 m_squareRect.left + m_handle.x + 3, m_squareRect.top + m_handle.y + 3);
    handle.IntersectRect(&handle, &m_squareRect);
    if (!handle.IsRectEmpty()) dc->FillSolidRect(&handle, RGB(255, 0, 0));
}

// Paints later through WM_PAINT and without erasing, which avoids flicker.
void CVarPage::Repaint() {
    if (m_hWnd) InvalidateRect(nullptr, FALSE);
}

// Draws the preview, strip and markers at once, for use during a drag. The direction square is
// left out, so its picture does not alternate with each mouse move.
void CVarPage::RepaintMarkers() {
    if (!m_hWnd) return;
    CClientDC dc(this);
    PaintSet(&dc);
}

void CVarPage::PaintSet(CDC* dc) {
    if (m_previewDC.GetSafeHdc())
        dc->BitBlt(m_previewRect.left, m_previewRect.top, m_previewRect.Width(), m_previewRect.Height(), &m_previewDC, 0,
                   0, SRCCOPY);
    if (m_stripDC.GetSafeHdc())
        dc->BitBlt(m_stripRect.left, m_stripRect.top, m_stripRect.Width(), m_stripRect.Height(), &m_stripDC, 0, 0,
                   SRCCOPY);
    DrawMarkers(dc);
}

void CVarPage::OnPaint() {
    CPaintDC dc(this);
    PaintSet(&dc);
    PaintShapes(&dc);
    DrawDirectionHandle(&dc);
    DrawNewStop(&dc);
    DrawPicture(&dc, m_spectrum, m_spectrumRect);
}

void CVarPage::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    int v = m_shapeScroll;
    if (!bar || bar->m_hWnd != m_shapeBar.m_hWnd || !DialogScrollStep(code, pos, m_shapeScroll, 0, m_shapeScrollMax, &v))
        return;
    // The bar is set even when the value is unchanged; only a real change repaints the page.
    m_shapeBar.SetScrollPos(v, TRUE);
    if (v == m_shapeScroll) return;
    m_shapeScroll = v;
    Repaint();
}

// ---- mouse ----

int CVarPage::SwatchAt(CPoint point) const {
    if (!m_shapeRect.PtInRect(point)) return -1;
    for (int i = 0; i < 3; ++i) {
        // With cells of 100, swatches of 70 and a scroll value of 2, swatch 1 starts 100 - 16 = 84
        // pixels into the strip. The gaps between swatches give -1.
        const int x = i * m_cellWidth - 8 * m_shapeScroll + m_shapeRect.left;
        if (point.x >= x && point.x < x + m_swatchWidth) return i;
    }
    return -1;
}

// The area hit decides m_mouseState for the gesture: 1 spectrum, 2 preview, 3 direction square, 4
// marker, 5 shape swatch, 6 new-stop box. Only a swatch has its full effect on the press.
void CVarPage::OnLButtonDown(UINT, CPoint point) {
    if (m_spectrumRect.PtInRect(point)) {
        m_mouseState = 1;
    } else if (m_previewRect.PtInRect(point)) {
        m_mouseState = 2;
    } else if (m_squareRect.PtInRect(point)) {
        m_mouseState = 3;
        // With the capture, moves and the release still arrive when the mouse leaves the page.
        SetCapture();
        m_pressPoint = m_lastPoint = point;
    } else if (MarkerRow().PtInRect(point)) {
        // Where markers overlap, the one with the lowest index is taken.
        for (int i = 0; i < std::clamp(m_set.count, 0, kVarSetMaxStops); ++i) {
            if (!MarkerRect(i).PtInRect(point)) continue;
            m_selectedStop = i;
            EditColourFromStop(i);
            ShowChannels();
            Repaint();
            SetCapture();
            m_mouseState = 4;
            m_draggedStop = i;
            break;
        }
    } else if (const int swatch = SwatchAt(point); swatch >= 0) {
        SetStyle(m_swatchStyles[swatch]);
        m_mouseState = 5;
        DrawPreview();
        DrawStrip();
        Repaint();
        ApplySet();
    } else if (m_newStopRect.PtInRect(point)) {
        m_mouseState = 6;
    }
}

void CVarPage::OnMouseMove(UINT, CPoint point) {
    switch (m_mouseState) {
        case 2:
            // The layer must hold the set before the frame is told of the drag.
            ApplySet();
            if (g_mainFrameWnd) ::SendMessageA(g_mainFrameWnd, WM_BEGIN_LIBRARY_DRAG, DRAG_COLOR_SET, 0);
            // Back to 0 so that further moves do not start another drag.
            m_mouseState = 0;
            break;
        case 3: {
            // the handle follows the mouse at once
            m_lastPoint = point;
            // The handle is moved only for this drawing. m_handle and the set's parameters change
            // on release.
            const CPoint kept = m_handle;
            m_handle = CPoint(point.x - m_squareRect.left, point.y - m_squareRect.top);
            CClientDC dc(this);
            DrawDirectionHandle(&dc);
            m_handle = kept;
            break;
        }
        case 4: {
            const int i = m_draggedStop;
            if (i < 0 || i >= m_set.count) break;
            int p = XToStop(point.x);
            // Keeps the stop between its neighbours so that the order holds: with neighbours at 20
            // and 50, a drag to 60 stops at 49.
            if (i > 0) p = std::max(p, m_set.positions[i - 1] + 1);
            if (i + 1 < m_set.count) p = std::min(p, m_set.positions[i + 1] - 1);
            m_set.positions[i] = p;
            DrawPreview();
            DrawStrip();
            RepaintMarkers();
            break;
        }
        default: break;
    }
}

void CVarPage::OnLButtonUp(UINT, CPoint point) {
    switch (m_mouseState) {
        case 1: {
            CClientDC dc(this);
            // Picks the colour shown on screen where the button was released. The mask turns
            // CLR_INVALID, which GetPixel returns for a point it cannot read, into white.
            m_editColour = dc.GetPixel(point.x, point.y) & 0xFFFFFF;
            m_alpha = 255;
            ShowChannels();
            if (m_selectedStop < m_set.count) {
                m_set.colours[m_selectedStop] = 0xFF000000u | uint32_t(GetRValue(m_editColour)) << 16 |
                                                uint32_t(GetGValue(m_editColour)) << 8 | GetBValue(m_editColour);
                DrawPreview();
                DrawStrip();
            }
            break;
        }
        case 3:
            if (GetCapture() == this) ReleaseCapture();
            // A click without movement leaves the handle and the parameters as they are.
            if (point != m_pressPoint) {
                m_handle = CPoint(point.x - m_squareRect.left, point.y - m_squareRect.top);
                const int w = std::max(1, int(m_squareRect.Width())), h = std::max(1, int(m_squareRect.Height()));
                if (m_set.shape == 2) {
                    // Shape 2 takes the point as percentages of the square: 30 pixels into a width
                    // of 120 gives 25. With the mouse captured, values below 0 or above 100 can
                    // occur.
                    m_set.param1 = (point.x - m_squareRect.left) * 100 / w;
                    m_set.param2 = (point.y - m_squareRect.top) * 100 / h;
                } else if (m_set.shape == 1) {
                    // Shape 1 takes the offset from the square's centre. Both signs are turned
                    // when the first is negative, so param1 is not negative: in a square of 100, a
                    // release at (20, 70) gives -30 and 20, stored as 30 and -20.
                    m_set.param1 = point.x - w / 2 - m_squareRect.left;
                    m_set.param2 = point.y - h / 2 - m_squareRect.top;
                    if (m_set.param1 < 0) {
                        m_set.param1 = -m_set.param1;
                        m_set.param2 = -m_set.param2;
                    }
                }
                DrawPreview();
                DrawStrip();
            }
            break;
        case 4:
            if (GetCapture() == this) ReleaseCapture();
            break;
        // With no stop selected, the sliders change only the colour for the next stop.
        case 6: m_selectedStop = kNoStop; break;
        default: break;
    }
    m_mouseState = 0;
    m_draggedStop = -1;
    Repaint();
    // Reached from every state, so a stop moved by OnMouseMove, which does not write the layer in
    // that case, is stored here.
    ApplySet();
}

HBRUSH CVarPage::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
    return PageCtlColor(dc, kind, CPropertyPage::OnCtlColor(dc, wnd, kind));
}

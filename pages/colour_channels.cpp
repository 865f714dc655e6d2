/*
 * Translates between slider positions and colours for pages whose three channels change meaning
 * with the model number. A slider code passes through SliderStep and ChannelsToRgb to become a
 * colour, and ChannelsFromRgb with ShowChannelSliders leads back. Nothing is stored here; the
 * caller owns the channels, the model and the controls.
 */
#include "pages/colour_channels.h"

#include <algorithm>

#include "platform/afx/wnd.h"
#include "platform/win/gdi.h"
#include "render/image_util.h"
#include "widgets/bmp_slider.h"
#include "widgets/label_static.h"

// The value is passed by copy, so result may point at the same variable. At 250 with limits
// 0..255, code 3 gives 258, which is clamped to 255.
bool SliderStep(WPARAM wParam, int value, int lo, int hi, int* result) {
    int v = value;
    switch (LOWORD(wParam)) {
        case 0: v -= 1; break;
        case 1: v += 1; break;
        case 2: v -= 8; break;
        case 3: v += 8; break;
        case 5: v = HIWORD(wParam); break;
        case 6: v = lo; break;
        case 7: v = hi; break;
        default: return false;
    }
    *result = std::clamp(v, lo, hi);
    return true;
}

void ChannelsToRgb(const int channel[3], int model, int* r, int* g, int* b) {
    int red = channel[0], green = channel[1], blue = channel[2];
    if (model == 1) CImageUtil::HslToRgb(channel[0], channel[1], channel[2], red, green, blue);
    *r = std::clamp(red, 0, 255);
    *g = std::clamp(green, 0, 255);
    *b = std::clamp(blue, 0, 255);
}

void ChannelsFromRgb(COLORREF colour, int model, int channel[3]) {
    const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    if (model != 1) {
        channel[0] = r, channel[1] = g, channel[2] = b;
        return;
    }
    CImageUtil::RgbToHsl(r, g, b, channel[0], channel[1], channel[2]);
    // The hue is left out of the clamp because it may exceed 255.
    channel[1] = std::clamp(channel[1], 0, 255);
    channel[2] = std::clamp(channel[2], 0, 255);
}

void ShowChannelSliders(CWnd* page, CBmpSlider sliders[4], const int channel[3], int alpha, int model, UINT firstRadio) {
    // Ranges are set before positions: a hue of 300 does not fit the range 0..255 of the RGB
    // model.
    sliders[0].SetRange(0, model == 1 ? 359 : 255, FALSE);
    sliders[1].SetRange(0, 255, FALSE);
    sliders[2].SetRange(0, 255, FALSE);
    for (int i = 0; i < 3; ++i) sliders[i].SetPos(channel[i], TRUE);
    sliders[3].SetPos(alpha, TRUE);
    page->CheckRadioButton(int(firstRadio), int(firstRadio) + 1, int(firstRadio) + (model == 1 ? 1 : 0));
}

void CaptionChannels(CLabelStatic labels[3], int model) {
    static const char* const kRgb[3] = {"R", "G", "B"};
    static const char* const kHls[3] = {"H", "L", "S"};
    for (int i = 0; i < 3; ++i) labels[i].SetText(model == 1 ? kHls[i] : kRgb[i]);
}

// What the colour page and the colour-set page share of their four channel sliders: the
// codes of WM_SLIDER_SCROLL, the channels of a colour in the RGB or HLS model and their
// showing on the sliders, the captions and the model radios.
#pragma once

#include "platform/win/win_types.h"

class CBmpSlider;
class CLabelStatic;
class CWnd;

// The value after a slider's code (0 -1, 1 +1, 2 -8, 3 +8, 5 the given value, 6 the minimum,
// 7 the maximum), clamped to lo..hi; false for the codes that change nothing (4, 8 ...).
bool SliderStep(WPARAM wParam, int value, int lo, int hi, int* result);

// Red, green and blue of a channel triple in the model (0 RGB, 1 HLS), each 0..255.
void ChannelsToRgb(const int channel[3], int model, int* r, int* g, int* b);
// The channels of a colour in the model: red, green, blue, or hue (180 for a grey), lightness
// and saturation.
void ChannelsFromRgb(COLORREF colour, int model, int channel[3]);

// The sliders' ranges for the model and their positions; the radios first .. first + 1 show
// the model.
void ShowChannelSliders(CWnd* page, CBmpSlider sliders[4], const int channel[3], int alpha, int model, UINT firstRadio);
// The captions "R", "G", "B" or "H", "L", "S" of the three channel labels.
void CaptionChannels(CLabelStatic labels[3], int model);

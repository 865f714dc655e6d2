// Ids of the text page's template and tool-bar picture (resources/text_page.rc).
#pragma once

#define IDD_TEXT_PAGE 5153
#define IDB_TEXT_TOOLS 224

// the metrics' labels, sliders and edits
#define IDC_LABEL_HEIGHT 1222
#define IDC_LABEL_WIDTH 1223
#define IDC_LABEL_SPACING 1224
#define IDC_LABEL_EDGE 1225
#define IDC_LABEL_SLANT 1226
#define IDC_LABEL_ANGLE 1227
#define IDC_LABEL_LINES 1228
#define IDC_SLIDER_HEIGHT 1008
#define IDC_SLIDER_WIDTH 1009
#define IDC_SLIDER_SPACING 1010
#define IDC_SLIDER_EDGE 1011
#define IDC_SLIDER_SLANT 1086
#define IDC_SLIDER_ANGLE 1012
#define IDC_SLIDER_LINES 1087
#define IDC_EDIT_HEIGHT 1058
#define IDC_EDIT_WIDTH 1384
#define IDC_EDIT_SPACING 1385
#define IDC_EDIT_EDGE 1103
#define IDC_EDIT_SLANT 1088
#define IDC_EDIT_ANGLE 1105
#define IDC_EDIT_LINES 1090

// the tool bar, its commands and the combos inside it
#define IDC_TEXT_TOOLBAR 224
#define ID_TEXT_SYMBOLS 32784
#define ID_TEXT_CLEAR 32785
#define ID_TEXT_OPEN 32786
#define ID_TEXT_SAVE 32787
#define ID_TEXT_DRAG 32788
#define IDC_SYMBOL_CATEGORY 32796
#define IDC_INPUT_LANGUAGE 33001

// Ids of the 2D effects page (resources/two_d_page.rc).
#pragma once

#define IDD_2D_PAGE 5152
#define IDC_FILL_PAGE_HOST 1120
#define IDC_OFFSET_PAD 1067
#define IDC_OFFSET_TEXT 1139
// fill-kind buttons, in fill-page order 0..4
#define IDC_FILL_COLOUR 1032
#define IDC_FILL_TILE 1023
#define IDC_FILL_SET 1037
#define IDC_FILL_TEXTURE 1039
#define IDC_FILL_ALPHA 1040
// layer buttons 0..3
#define IDC_LAYER_FACE 1033
#define IDC_LAYER_EDGE 1028
#define IDC_LAYER_SHADOW 1038
#define IDC_LAYER_BLUR 1041
// layer-kind buttons 1..6
#define IDC_KIND_1 1203
#define IDC_KIND_2 1206
#define IDC_KIND_3 1207
#define IDC_KIND_4 1208
#define IDC_KIND_5 1209
#define IDC_KIND_6 1210
#define IDC_WIDTH_EDIT 1205
#define IDC_WIDTH_BAR 1211
#define IDC_WIDTH_GROUP 1212

#define IDB_KIND1_NORMAL 18400
#define IDB_KIND1_PRESSED 18401
// kinds 2 and 3: one picture per layer, face, edge, shadow, blur in a row
#define IDB_KIND2_NORMAL_FACE 18402
#define IDB_KIND2_PRESSED_FACE 18406
#define IDB_KIND3_NORMAL_FACE 18410
#define IDB_KIND3_PRESSED_FACE 18414
// kinds 4-6 (shadow only): normal then pressed
#define IDB_KIND4_NORMAL 18418
#define IDB_LAYER_NORMAL 18424
#define IDB_LAYER_PRESSED 18425
#define IDB_LAYER_HOVER 18426
#define IDB_FILL_KIND_NORMAL 18427
#define IDB_FILL_KIND_PRESSED 18428
#define IDB_FILL_KIND_HOVER 18429

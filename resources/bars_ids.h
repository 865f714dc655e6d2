// Resource ids of the frame's bars (resources/bars.rc): the main tool bar, the font bar, the
// tool option bar's layouts and the parameter bar's two forms.
#pragma once

// Tool bars and dialog bars.
#define IDR_MAIN_TOOLS 128
#define IDD_FONT_BAR 302
#define IDD_PARAM_BAR_SHAPE 501
#define IDD_PARAM_BAR_KEYS 5166
#define IDW_FONT_BAR 302
#define IDW_PARAM_BAR 501
#define IDW_TOOL_OPTIONS 0xE800

// Font bar controls.
#define IDC_CHINESE_FACE 1201
#define IDC_WESTERN_FACE 1202
#define IDC_PROJECT_MODE 1257
// Parameter bar controls: vertices or layer, concavity or transparency.
#define IDC_PARAM_EDIT1 652
#define IDC_PARAM_SPIN1 653
#define IDC_PARAM_EDIT2 654
#define IDC_PARAM_SPIN2 655

// The tool option bar's layouts, one picture per tool, one image per button.
#define IDB_OPTIONS_SELECT 142
#define IDB_OPTIONS_TEXT 143
#define IDB_OPTIONS_ARC 318
#define IDB_OPTIONS_LINE 319
#define IDB_OPTIONS_RECTANGLE 320
#define IDB_OPTIONS_ELLIPSE 317
#define IDB_OPTIONS_POLYGON 321
#define IDB_OPTIONS_STAR 4052
#define IDB_OPTIONS_KEYS 144
#define IDB_OPTIONS_HOST 4045
#define IDB_OPTIONS_CARD 4051
#define IDB_OPTIONS_KINDS 4050

// Commands of the tool option bar's buttons.
#define ID_TRANSFORM_RESIZE 6119
#define ID_TRANSFORM_DEFORM 6120
#define ID_TRANSFORM_2 6121
#define ID_TEXT_OPTION0 6110
#define ID_TEXT_OPTION1 6111
#define ID_TEXT_OPTION2 6112
#define ID_TEXT_OPTION3 6113
#define ID_CHORD_FILL 6049
#define ID_CHORD_SPACE 6050
#define ID_CHORD_ARC 6051
#define ID_LINE_SOLID 6037
#define ID_LINE_CLOSE 6038
#define ID_LINE_SOLID_CLOSE 6039
#define ID_LINE_BEZIER 6040
#define ID_LINE_SMOOTH 6041
#define ID_LINE_MODIFY 6042
#define ID_RECT_SOLID 6043
#define ID_RECT_SPACE 6044
#define ID_RECT_SOLID_ROUND 6045
#define ID_RECT_SPACE_ROUND 6046
#define ID_RECT_RAISED 6047
#define ID_RECT_SUNKEN 6048
#define ID_CIRCLE_FILL_EDGE 6052
#define ID_CIRCLE_SPACE 6053
#define ID_CIRCLE_2 6054
#define ID_CIRCLE_3 6055
#define ID_CIRCLE_4 6158
#define ID_POLYGON_FILL_EDGE 6056
#define ID_POLYGON_SPACE 6057
#define ID_POLYGON_FILL 6058
#define ID_STAR_FILL_EDGE 6159
#define ID_STAR_SPACE 6160
#define ID_STAR_FILL 6161
#define ID_KEY_PREVIOUS 6162
#define ID_KEY_NEXT 6163
#define ID_KEY_DELETE 6164
#define ID_KEY_BEGIN 6165

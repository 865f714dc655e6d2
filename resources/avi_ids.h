// Ids of the AVI dialogs' templates (resources/avi.rc).
#pragma once

#define IDD_ANI_SET 183
#define IDC_FIELD_FULL 1106
#define IDC_FIELD_A 1107
#define IDC_FIELD_B 1108
#define IDC_DRAG_SOLID 1109
#define IDC_DRAG_FRAME 1110
#define IDC_COMPRESSOR_NAME 1124
#define IDC_COMPRESSOR_CHANGE 1125

#define IDD_AVI_PLAY_PAGE 190
#define IDC_AVI_SLIDER 1133
#define IDC_AVI_PLAY 1154

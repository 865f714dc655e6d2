// Ids of the light-effect conversion dialog's template (resources/tga_to_flt.rc).
#pragma once

#define IDD_TGA_TO_FLT 691
#define IDC_FLT_LIGHTNING_ACROSS 1314
#define IDC_FLT_LIGHTNING_DOWN 1107
#define IDC_FLT_SWEEP_ACROSS 1108
#define IDC_FLT_SWEEP_DOWN 1109
#define IDC_FLT_CONVERT 1312
#define IDC_FLT_FILE_NAME 1313
#define IDC_FLT_BROWSE 1315

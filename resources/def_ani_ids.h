// Ids of the animation-file page and the four effect pages (resources/def_ani.rc).
#pragma once

#define IDD_DEF_ANI 5160
#define IDD_DEF_ANI2 5161
#define IDD_DEF_ANI3 5162
#define IDD_DEF_ANI4 5163
#define IDD_DEF_ANI5 5164

// the animation-file page
#define IDC_ANI_TGA_BROWSE 1316
#define IDC_ANI_TGA_FILE 1317
#define IDC_ANI_FLS_BROWSE 1318
#define IDC_ANI_FLS_FILE 1319
#define IDC_ANI_PREVIEW 1320
#define IDC_ANI_MAKE 1321
#define IDC_ANI_USE 1322

// the command buttons of the effect pages: only the exit button is ever shown
#define IDC_EFFECT_PREVIEW 1320
#define IDC_EFFECT_EXIT 1321
#define IDC_EFFECT_CANCEL 1322

// page curl
#define IDC_CURL_KIND_CURL 1319
#define IDC_CURL_KIND_TURN 1323
#define IDC_CURL_POSE_FIRST 1324  // 展开, 收回, 展收
#define IDC_CURL_DIRECTION_FIRST 1327  // eight, clockwise from the right
#define IDC_CURL_BACK_CLEAR 1335
#define IDC_CURL_BACK_COLOUR 1336
#define IDC_CURL_LENGTH_SCROLL 1337
#define IDC_CURL_LENGTH_EDIT 1338
#define IDC_CURL_COLOUR 1339

// bend and sphere
#define IDC_BEND_POSE_FIRST 1327  // 展开, 收回, 展收, then the sphere's 正转, 反转, 正反
#define IDC_BEND_STILL 1333
#define IDC_BEND_LEVEL 1334

// motions of the bend and wave pages: eight arrows, then the page's own still button
#define IDC_MOTION_FIRST 1342

// wave
#define IDC_WAVE_POSE_FIRST 1323  // 水平波, 垂直波, 雷达波
#define IDC_WAVE_PHASE_SCROLL 1326
#define IDC_WAVE_AMPLITUDE_SCROLL 1327
#define IDC_WAVE_PERIOD_SCROLL 1328
#define IDC_WAVE_STILL 1329
#define IDC_WAVE_LEVEL 1330
#define IDC_WAVE_PHASE_EDIT 1339
#define IDC_WAVE_AMPLITUDE_EDIT 1340
#define IDC_WAVE_PERIOD_EDIT 1341
#define IDC_WAVE_PHASE_LABEL 1350
#define IDC_WAVE_AMPLITUDE_LABEL 1351
#define IDC_WAVE_PERIOD_LABEL 1352

// trajectory
#define IDC_TRACK_X_SCROLL 1326
#define IDC_TRACK_Y_SCROLL 1327
#define IDC_TRACK_Z_SCROLL 1328
#define IDC_TRACK_X_EDIT 1339
#define IDC_TRACK_Y_EDIT 1340
#define IDC_TRACK_Z_EDIT 1341
#define IDC_TRACK_X_LABEL 1350
#define IDC_TRACK_Y_LABEL 1351
#define IDC_TRACK_Z_LABEL 1352

// backgrounds
#define IDB_DEF_ANI_BACK 694
#define IDB_DEF_ANI3_BACK 695
#define IDB_DEF_ANI4_BACK 696
#define IDB_DEF_ANI5_BACK 697
#define IDB_DEF_ANI2_BACK 698

// the animation-file page's buttons
#define IDB_ANI_MAKE_NORMAL 699
#define IDB_ANI_USE_PRESSED 700
#define IDB_ANI_USE_NORMAL 701
#define IDB_ANI_PREVIEW_HOVER 702
#define IDB_ANI_PREVIEW_PRESSED 703
#define IDB_ANI_PREVIEW_NORMAL 704
#define IDB_ANI_MAKE_HOVER 705
#define IDB_ANI_MAKE_PRESSED 706
#define IDB_ANI_USE_HOVER 707

// the exit button: the play-out window's close pictures
#define IDB_EFFECT_EXIT_NORMAL 611
#define IDB_EFFECT_EXIT_HOVER 617
#define IDB_EFFECT_EXIT_PRESSED 618

// label plates of the trajectory and wave pages
#define IDB_TRACK_Z_LABEL 790
#define IDB_TRACK_Y_LABEL 791
#define IDB_TRACK_X_LABEL 792
#define IDB_WAVE_PHASE_LABEL 827
#define IDB_WAVE_AMPLITUDE_LABEL 828
#define IDB_WAVE_PERIOD_LABEL 829

// the choice buttons of the effect pages
#define IDB_EFFECT_CHOICE_PRESSED 18700
#define IDB_EFFECT_CHOICE_NORMAL 18701
#define IDB_EFFECT_CHOICE_HOVER 18702

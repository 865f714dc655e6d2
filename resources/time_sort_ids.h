// Resource ids of the timeline page: its dialog, buttons and scroll bar, the row and bar
// pictures, the handle icons and the handle cursors.
#pragma once

#define IDD_TIME_SORT 193
#define IDC_TIME_SPREAD 1343
#define IDC_TIME_STAGGER 1344
#define IDC_TIME_LEFT 1345
#define IDC_TIME_RIGHT 1346
#define IDC_TIME_SCROLL 1140
#define IDB_TIME_ROW 631
#define IDB_TIME_BAR_SELECTED 207
#define IDB_TIME_BAR 632
#define IDI_TIME_LEFT_SELECTED 209
#define IDI_TIME_LEFT 3157
#define IDI_TIME_RIGHT_SELECTED 210
#define IDI_TIME_RIGHT 3159
#define IDB_TIME_SPREAD_UP 851
#define IDB_TIME_SPREAD_DOWN 841
#define IDB_TIME_STAGGER_UP 846
#define IDB_TIME_STAGGER_DOWN 847
#define IDB_TIME_LEFT_UP 849
#define IDB_TIME_LEFT_DOWN 850
#define IDB_TIME_RIGHT_UP 843
#define IDB_TIME_RIGHT_DOWN 844
#define IDC_TIME_START_CURSOR 276
#define IDC_TIME_END_CURSOR 277

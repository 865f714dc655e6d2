// Ids of the roll play page (resources/def_play_up.rc); its speed buttons wear the crawl
// page's pictures.
#pragma once

#include "def_play_fly_ids.h"

#define IDD_DEF_PLAY_UP 5158

#define IDC_UP_STOP_EDIT 1058
#define IDC_UP_ROLL_OUT 1107
#define IDC_UP_STOP_LAST 1108
#define IDC_UP_SPEED0 1264
#define IDC_UP_SPEED1 1265
#define IDC_UP_SPEED2 1266
#define IDC_UP_SPEED3 1267
#define IDC_UP_LOGO 1270
#define IDC_UP_STOP_BAR 1282
#define IDC_UP_VIEW 1311

#define IDB_UP_BACKGROUND 554
#define IDB_UP_STOP_NORMAL 556
#define IDB_UP_OUT_PRESSED 557
#define IDB_UP_OUT_NORMAL 558
#define IDB_UP_STOP_HOVER 559
#define IDB_UP_STOP_PRESSED 560
#define IDB_UP_OUT_HOVER 561
#define IDB_UP_LOGO 548

#define IDC_UP_VIEW_CURSOR 7019

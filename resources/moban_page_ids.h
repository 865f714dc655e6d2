// Ids of the template page (resources/moban_page.rc).
#pragma once

#define IDD_MOBAN_PAGE 170
#define IDC_MOBAN_SCROLL 1121
#define IDC_MOBAN_CREATE 1126
#define IDC_MOBAN_DELETE 1127
#define IDB_MOBAN_CELL_FRAME 175
#define IDB_MOBAN_BUTTON_NORMAL 626
#define IDB_MOBAN_BUTTON_PRESSED 627
#define IDB_MOBAN_BUTTON_HOVER 628

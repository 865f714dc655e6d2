// Ids of the glyph-sample page's template and pictures (resources/zi_modal.rc).
#pragma once

#define IDD_ZI_MODAL 186
#define IDC_SAMPLE_CREATE 1126
#define IDC_SAMPLE_DELETE 1127
#define IDC_SAMPLE_SCROLL 1128
#define IDB_SAMPLE_CELL_FRAME 175
#define IDB_SAMPLE_BUTTON_NORMAL 626
#define IDB_SAMPLE_BUTTON_PRESSED 627
#define IDB_SAMPLE_BUTTON_HOVER 628

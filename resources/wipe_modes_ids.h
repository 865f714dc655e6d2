// Ids of the wipe-mode picker (resources/wipe_modes.rc).
#pragma once

#define IDD_BC_MODE_SET 5159
#define IDC_BC_MODE_SCROLL 1293
#define IDB_BC_CELL_FRAME 18246

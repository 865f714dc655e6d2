// Ids of the project-mode dialog's template (resources/proj_mode.rc).
#pragma once

#define IDD_PROJ_MODE 5155
#define IDC_PROJ_MODE_NAME 1257
#define IDC_PROJ_MODE_ADD 1258
#define IDC_PROJ_MODE_DELETE 1259
#define IDC_PROJ_MODE_EXIT 1260
#define IDC_PROJ_MODE_READ 1261

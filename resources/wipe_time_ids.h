// Ids of the wipe-time dialog's template (resources/wipe_time.rc).
#pragma once

#define IDD_WIPE_TIME 412
#define IDC_WIPE_IN_BAR 1099
#define IDC_WIPE_IN_SECONDS 1100
#define IDC_WIPE_IN_FRAMES 1101
#define IDC_WIPE_OUT_SECONDS 1102
#define IDC_WIPE_OUT_BAR 1103
#define IDC_WIPE_OUT_FRAMES 1104
#define IDC_HOLD_SECONDS 1105
#define IDC_HOLD_BAR 1106
#define IDC_HOLD_FRAMES 1107

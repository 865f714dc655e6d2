// Ids of the time-correction dialog's template (resources/time_sync.rc).
#pragma once

#define IDD_TIME_SYNC 852
#define IDC_SYNC_PC_HOUR 1362
#define IDC_SYNC_PC_MINUTE 1363
#define IDC_SYNC_PC_SECOND 1364
#define IDC_SYNC_PORT_HOUR 1103
#define IDC_SYNC_PORT_MINUTE 1365
#define IDC_SYNC_PORT_SECOND 1105
#define IDC_SYNC_CORRECT 1366

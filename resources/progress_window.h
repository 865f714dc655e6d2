// Resource ids of the progress window, shared by its template and its code.
#pragma once

#define IDD_PROGRESS 145
#define IDC_PROGRESS_BAR 1136
#define IDB_CANCEL_NORMAL 176
#define IDB_CANCEL_PRESSED 177
#define IDB_PROGRESS_DONE 193
#define IDB_PROGRESS_REMAINING 194
#define IDB_PROGRESS_FACE 195

// Resource ids of the skinned message box, shared by its template and its code.
#pragma once

#define IDD_SKIN_MSG_BOX 609
#define IDB_SKIN_MSG_BACK 610
#define IDB_SKIN_NO_NORMAL 611
#define IDB_SKIN_CANCEL_PRESSED 612
#define IDB_SKIN_CANCEL_NORMAL 613
#define IDB_SKIN_YES_HOVER 614
#define IDB_SKIN_YES_PRESSED 615
#define IDB_SKIN_YES_NORMAL 616
#define IDB_SKIN_NO_HOVER 617
#define IDB_SKIN_NO_PRESSED 618
#define IDB_SKIN_CANCEL_HOVER 619

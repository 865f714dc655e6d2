// Ids of the test templates, shared by the tests and the template.
#define IDD_SETTINGS 300
#define IDC_NAME 1001
#define IDC_COUNT 1002
#define IDC_LOOP 1003
#define IDC_FIRST 1004
#define IDC_SECOND 1005
#define IDC_THIRD 1006
#define IDR_MAIN_MENU 128
#define ID_FILE_OPEN 57601
#define ID_EDIT_DELETE 32801
#define ID_VIEW_GRID 32802
#define ID_TITLE_PLAY 32803
#define IDS_GREETING 61
#define IDB_TINY 193

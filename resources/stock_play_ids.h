// Ids of the stock play-out dialog's template (resources/stock_play.rc); the main frame opens
// it with its command ID_STOCK_PLAY (resources/main_frame_ids.h).
#pragma once

#define IDD_STOCK_PLAY 5169
#define IDC_STOCK_READ 1104
#define IDC_STOCK_PLAY 1092
#define IDC_STOCK_EXIT 1093
#define IDC_STOCK_PREVIEW 1105
#define IDC_STOCK_SPEED_BAR 1424
#define IDC_STOCK_INTERVAL_BAR 1283
#define IDC_STOCK_SPEED 1436
#define IDC_STOCK_INTERVAL 1059
#define IDC_STOCK_SPONSOR 1423
#define IDC_STOCK_INDEX 1437
#define IDC_STOCK_GAINERS 1442
#define IDC_STOCK_SHANGHAI 1438
#define IDC_STOCK_MONEY_FLOW 1443
#define IDC_STOCK_SHENZHEN 1440
#define IDC_STOCK_MODE_ROLL 1426
#define IDC_STOCK_MODE_WIPE 1427
#define IDC_STOCK_MODE_CRAWL 1428
#define IDC_STOCK_MODE_CRAWL2 1429

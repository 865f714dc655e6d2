// Ids of the attribute panel (resources/attr_panel.rc).
#pragma once

#define IDD_ATTR_PANEL 494
#define IDC_TAB_TEXT 1294
#define IDC_TAB_GLYPHS 1295
#define IDC_TAB_ATTRIBUTES 1094
#define IDC_TAB_TREE 1095

// the tabs' pictures: pressed, normal, hover
#define IDB_TAB_TEXT_PRESSED 483
#define IDB_TAB_TEXT_NORMAL 493
#define IDB_TAB_TEXT_HOVER 484
#define IDB_TAB_GLYPHS_PRESSED 489
#define IDB_TAB_GLYPHS_NORMAL 488
#define IDB_TAB_GLYPHS_HOVER 490
#define IDB_TAB_ATTRIBUTES_PRESSED 492
#define IDB_TAB_ATTRIBUTES_NORMAL 491
#define IDB_TAB_ATTRIBUTES_HOVER 482
#define IDB_TAB_TREE_PRESSED 486
#define IDB_TAB_TREE_NORMAL 485
#define IDB_TAB_TREE_HOVER 487

// Resource ids of the attribute panel's tree page: its dialog, the tree and the node pictures.
#pragma once

#define IDD_TREE_PAGE 3150
#define IDC_UNIT_TREE 3201
#define IDB_TREE_SCREEN 3144
#define IDB_TREE_UNIT 3139
#define IDB_TREE_UNIT_SELECTED 18161
#define IDB_TREE_ITEM 18248
#define IDB_TREE_ITEM_SELECTED 18249

// CDirTree: the texture page's folder tree. It shows a folder path as a chain of items, or
// one folder with its sub-folders, drills into a folder on a double click, and gives the
// selected item's whole path. Items show a closed folder, and an open one while selected.
#pragma once

#include "platform/afx/controls.h"

class CDirTree : public CTreeCtrl {
public:
    // Names as long as this (with room for the "*.*" of a listing) are the longest the tree
    // builds; the file layer takes no longer ones.
    static constexpr int kMaxPath = MAX_PATH - 4;

    // chain true: the path's components as a chain of items under the root (existing items
    // stay), the last selected and expanded. chain false: the path alone as the root, with its
    // sub-folders as children. The caller's text is not changed.
    void ShowFolder(const char* path, bool chain);
    // The texts of the selected item and its ancestors, root first, each followed by a
    // backslash ("C:\images\"). Null, after a message to the operator, when there is no
    // selection or the path would be longer than kMaxPath.
    const char* GetSelectedPath();

protected:
    afx_msg void OnDblClk(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void UseImages();
    // Inserts every sub-folder found by the pattern as a child of the item.
    void ListFolders(const char* pattern, HTREEITEM parent);

    CImageList m_images;
    char m_path[MAX_PATH] = "";
};

/*
 * Shows folders as a tree, either as a chain of path components or as one root with its direct
 * subfolders. Subfolders are read from disk one level at a time, when a root is shown or an item
 * is double-clicked. Item texts are the only record of where an item lies, so GetSelectedPath
 * rebuilds the path from them and the double-click handler lists from that path.
 */
#include "widgets/dir_tree.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/kernel.h"
#include "resources/shared_controls_ids.h"

namespace {

constexpr char kPathTooLong[] = "路径太长，无法打开该文件夹!";

}  // namespace

BEGIN_MESSAGE_MAP(CDirTree, CTreeCtrl)
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblClk)
END_MESSAGE_MAP()

void CDirTree::UseImages() {
    // The list is made once and kept in the member, because the tree control only refers to it.
    if (!m_images.m_hImageList) m_images.Create(IDB_FOLDERS, 18, 2, RGB(255, 255, 255));
    SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(m_images.m_hImageList));
}

// Adds the direct subfolders in the order the system finds them; a pattern that finds nothing adds
// no items.
void CDirTree::ListFolders(const char* pattern, HTREEITEM parent) {
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(pattern, &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        if (!std::strcmp(found.cFileName, ".") || !std::strcmp(found.cFileName, "..")) continue;
        InsertItem(found.cFileName, 0, 1, parent);
    } while (FindNextFileA(find, &found));
    FindClose(find);
}

// With chain, "C:\a\b" becomes three nested items added to whatever the tree holds. Without it the
// tree is cleared and the whole path becomes the text of a single root.
void CDirTree::ShowFolder(const char* path, bool chain) {
    if (!path) return;
    UseImages();
    if (chain) {
        // the components of a copy; an empty one (a doubled or closing backslash) makes no item
        const std::string text(path);
        HTREEITEM parent = TVI_ROOT, last = nullptr;
        size_t start = 0;
        for (;;) {
            const size_t end = text.find('\\', start);
            const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!part.empty()) {
                last = InsertItem(part.c_str(), 0, 1, parent);
                parent = last;
            }
            if (end == std::string::npos) break;
            start = end + 1;
        }
        if (last) {
            SelectItem(last);
            Expand(last, TVE_EXPAND);
        }
        return;
    }
    DeleteAllItems();
    HTREEITEM root = InsertItem(path, 0, 1);
    char pattern[MAX_PATH];
    // A path too long for the pattern still gets its root item, but no subfolders.
    if (std::snprintf(pattern, sizeof pattern, "%s\\*.*", path) < int(sizeof pattern)) ListFolders(pattern, root);
    SelectItem(root);
    Expand(root, TVE_EXPAND);
}

// Joins the texts from the root down, each followed by a backslash, as in "C:\a\". The result
// points into this object and is overwritten by the next successful call; it is null without a
// selection or when the path is too long.
const char* CDirTree::GetSelectedPath() {
    HTREEITEM item = GetSelectedItem();
    if (!item) return nullptr;
    std::vector<CString> texts;
    for (; item; item = GetParentItem(item)) texts.push_back(GetItemText(item));
    std::string path;
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
        path += LPCSTR(*it);
        path += '\\';
    }
    if (path.size() > size_t(kMaxPath)) {
        MessageBox(kPathTooLong, nullptr, MB_OK | MB_ICONWARNING);
        return nullptr;
    }
    std::memcpy(m_path, path.c_str(), path.size() + 1);
    return m_path;
}

void CDirTree::OnDblClk(NMHDR*, LRESULT* result) {
    *result = 0;
    HTREEITEM item = GetSelectedItem();
    if (!item) return;
    // Taken before anything is deleted, so a refusal leaves the tree whole.
    const char* path = GetSelectedPath();
    if (!path) {
        *result = 1;  // refused: the tree stays as it was
        return;
    }
    HTREEITEM parent = GetParentItem(item);
    for (HTREEITEM s = parent ? GetChildItem(parent) : GetRootItem(); s;) {
        // The next sibling is fetched first, since a deleted item can no longer lead to it.
        HTREEITEM next = GetNextSiblingItem(s);
        if (s != item) DeleteItem(s);
        s = next;
    }
    while (HTREEITEM child = GetChildItem(item)) DeleteItem(child);
    char pattern[MAX_PATH];
    // The path already ends in a backslash, so unlike in ShowFolder none is added.
    std::snprintf(pattern, sizeof pattern, "%s*.*", path);
    ListFolders(pattern, item);
    // collapsed here, the tree's own double-click handling opens it again
    if (ItemHasChildren(item)) Expand(item, TVE_COLLAPSE);
}

// The folder tree: a path shown as a chain, a folder with its sub-folders, the selected path,
// the double-click drill, the folder pictures, and a path too long for the file layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/win/paths.h"
#include "tests/widgets/controls_dialog.h"
#include "widgets/dir_tree.h"

namespace widgettest {
namespace {

bool FolderYellow(uint32_t p) { return p == Rgb(0xFF, 0xD8, 0x40); }

class DirTreeTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        tree = std::make_unique<CDirTree>();
        ASSERT_TRUE(tree->Create(WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                                 CRect(400, 10, 640, 300), dialog.get(), 3002));
        std::filesystem::remove_all(MapWindowsPath("C:\\images"));
        for (const char* folder : {"C:\\images\\cars\\red", "C:\\images\\trees", "C:\\images\\.hidden"})
            std::filesystem::create_directories(MapWindowsPath(folder));
        std::ofstream(MapWindowsPath("C:\\images\\note.txt")) << "x";
    }
    void TearDown() override {
        tree.reset();
        std::filesystem::remove_all(MapWindowsPath("C:\\images"));
        ControlsTest::TearDown();
    }
    std::vector<std::string> Children(HTREEITEM item) {
        std::vector<std::string> out;
        for (HTREEITEM c = tree->GetChildItem(item); c; c = tree->GetNextSiblingItem(c))
            out.push_back(LPCSTR(tree->GetItemText(c)));
        std::sort(out.begin(), out.end());
        return out;
    }
    bool Expanded(HTREEITEM item) { return (tree->GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0; }
    void DoubleClickItem(HTREEITEM item) {
        CRect r;
        ASSERT_TRUE(tree->GetItemRect(item, &r, TRUE));
        DoubleClick(tree->m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
    }
    std::unique_ptr<CDirTree> tree;
};

// A chain of items from the path, the last selected and expanded; the caller's text stays as
// it was; the selected path ends with a backslash.
TEST_F(DirTreeTest, ChainAndSelectedPath) {
    char path[] = "C:\\images";
    tree->ShowFolder(path, true);
    EXPECT_STREQ(path, "C:\\images");
    HTREEITEM root = tree->GetRootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(tree->GetItemText(root), "C:");
    HTREEITEM images = tree->GetChildItem(root);
    ASSERT_NE(images, nullptr);
    EXPECT_STREQ(tree->GetItemText(images), "images");
    EXPECT_EQ(tree->GetSelectedItem(), images);
    EXPECT_TRUE(Expanded(images));
    EXPECT_STREQ(tree->GetSelectedPath(), "C:\\images\\");
    // the folder pictures: closed and open folders are drawn
    cgtest::PumpPending();
    EXPECT_TRUE(Snapshot(tree->m_hWnd).Has(FolderYellow));
}

// One folder with its sub-folders (no files, no "." or ".."); a double click drills into a
// folder: its siblings go and its own sub-folders come, open.
TEST_F(DirTreeTest, FolderAndDoubleClickDrill) {
    tree->ShowFolder("C:\\images", false);
    HTREEITEM root = tree->GetRootItem();
    EXPECT_STREQ(tree->GetItemText(root), "C:\\images");
    EXPECT_EQ(Children(root), (std::vector<std::string>{".hidden", "cars", "trees"}));
    EXPECT_TRUE(Expanded(root));

    tree->DeleteAllItems();
    tree->ShowFolder("C:\\images", true);
    HTREEITEM images = tree->GetSelectedItem();
    tree->InsertItem("music", 0, 1, tree->GetRootItem());
    cgtest::PumpPending();
    DoubleClickItem(images);
    EXPECT_EQ(Children(tree->GetRootItem()), (std::vector<std::string>{"images"}));
    EXPECT_EQ(Children(images), (std::vector<std::string>{".hidden", "cars", "trees"}));
    EXPECT_TRUE(Expanded(images));

    HTREEITEM cars = tree->GetChildItem(images);
    while (cars && std::string(LPCSTR(tree->GetItemText(cars))) != "cars") cars = tree->GetNextSiblingItem(cars);
    ASSERT_NE(cars, nullptr);
    cgtest::PumpPending();
    DoubleClickItem(cars);
    EXPECT_STREQ(tree->GetSelectedPath(), "C:\\images\\cars\\");
    EXPECT_EQ(Children(images), (std::vector<std::string>{"cars"}));
    EXPECT_EQ(Children(cars), (std::vector<std::string>{"red"}));
}

// A path longer than the file layer takes is refused with a message, and a double click on
// it leaves the tree as it was.
TEST_F(DirTreeTest, APathTooLongIsRefused) {
    std::string deep = "C:";
    while (deep.size() <= size_t(CDirTree::kMaxPath)) deep += "\\folder";
    tree->ShowFolder(deep.c_str(), true);
    HTREEITEM last = tree->GetSelectedItem();
    ASSERT_NE(last, nullptr);
    tree->InsertItem("beside", 0, 1, tree->GetParentItem(last));
    const UINT count = tree->GetCount();
    cgtest::ClearMessageBoxes();
    EXPECT_EQ(tree->GetSelectedPath(), nullptr);
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_EQ(cgtest::MessageBoxes()[0].text, "路径太长，无法打开该文件夹!");
    tree->EnsureVisible(last);
    cgtest::PumpPending();
    const bool expanded = Expanded(last);
    DoubleClickItem(last);
    EXPECT_EQ(tree->GetCount(), count);
    EXPECT_EQ(Expanded(last), expanded);
    EXPECT_EQ(tree->GetSelectedItem(), last);
}

}  // namespace
}  // namespace widgettest

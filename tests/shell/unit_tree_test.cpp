// The unit tree of the attribute panel's fourth page in the running editor: labels of roots,
// units and crawl items, the reorder by drag with its undo, the beeps, the label edit with
// its undo, and refills that leave the units' texts as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/window_pixels.h"
#include "editor_run.h"
#include "editor_units.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/commctrl.h"
#include "resources/main_frame_ids.h"
#include "shell/shell_messages.h"
#include "shell/title_wnd.h"
#include "shell/tree_page.h"

using namespace editortest;

namespace {

CTreePage& Page() { return *dynamic_cast<CTreePage*>(g_mainFrame->AttrPanel().Page(3)); }
CUnitTree& Tree() { return Page().Tree(); }
void Command(UINT id) { ::SendMessageA(g_mainFrame->m_hWnd, WM_COMMAND, id, 0); }

// The tree as text: each node's label indented by its depth, one per line.
void Dump(HTREEITEM node, int depth, std::string& out) {
    for (; node; node = Tree().GetNextSiblingItem(node)) {
        out += std::string(size_t(depth) * 2, ' ') + std::string(Tree().GetItemText(node)) + "\n";
        Dump(Tree().GetChildItem(node), depth + 1, out);
    }
}
std::string Shown() {
    std::string out;
    Dump(Tree().GetRootItem(), 0, out);
    return out;
}

std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (int i = 0; i < g_unitCount; ++i) texts.push_back(g_unitTable[i]->m_text);
    return texts;
}

// Units "A", "B", "C", "D" on screen 0, "E" on screen 1; screen 0 current.
void Build() {
    ClearUnits();
    for (int s = 0; s < 3; ++s) InitScreenRecord(&g_screenTable[s], 0);
    g_screenCount = 2;
    const char* names[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) g_unitTable[g_unitCount++] = TextUnit(names[i], 40, 40 + 60 * i);
    g_unitTable[g_unitCount++] = TextUnit("E", 40, 40, 1);
    g_mainFrame->SwitchScreen(g_currentScreen, 0);
    // the tree's tab, so that its page is shown
    cgtest::Click(g_mainFrame->AttrPanel().Tab(3).m_hWnd, 6, 6);
    cgtest::PumpPending();
    Tree().Fill();
}

HTREEITEM Child(HTREEITEM parent, int n) {
    HTREEITEM node = Tree().GetChildItem(parent);
    while (node && n-- > 0) node = Tree().GetNextSiblingItem(node);
    return node;
}

// A drag of one node onto another through the display's input.
void DragNode(HTREEITEM from, HTREEITEM to) {
    CRect a, b;
    Tree().GetItemRect(from, &a, TRUE);
    Tree().GetItemRect(to, &b, TRUE);
    CPoint pa = a.CenterPoint(), pb = b.CenterPoint();
    Tree().ClientToScreen(&pa);
    Tree().ClientToScreen(&pb);
    cgtest::MouseMove(pa.x, pa.y);
    cgtest::MouseButton(0, true, pa.x, pa.y);
    cgtest::PumpPending();
    cgtest::MouseMove(pa.x, pa.y + 6);
    cgtest::PumpPending();
    cgtest::MouseMove(pb.x, pb.y);
    cgtest::PumpPending();
    cgtest::MouseButton(0, false, pb.x, pb.y);
    cgtest::PumpPending();
}

using UnitTree = EditorTest;

}  // namespace

// The root names the screen and its kind; units follow in table order under their labels,
// and a refill leaves every unit's text byte for byte as it was.
TEST_F(UnitTree, LabelsNameTheScreenAndTheUnitsWithoutTouchingTheirTexts) {
    WhenShown([&] {
        Build();
        const char* kinds[] = {"字幕", "左飞", "上滚", "唱词", "动画", "卡拉OK", "体育比赛"};
        for (int kind = 0; kind <= 6; ++kind) {
            g_screenTable[1].kind = kind;
            g_mainFrame->SwitchScreen(g_currentScreen, 1);
            EXPECT_EQ(std::string(Tree().GetItemText(Tree().GetRootItem())), std::string("第 2 屏:") + kinds[kind]);
            EXPECT_EQ(LPARAM(Tree().GetItemData(Tree().GetRootItem())), -1);
        }
        g_screenTable[1].kind = 0;
        g_mainFrame->SwitchScreen(1, 0);
        EXPECT_EQ(Shown(), "第 1 屏:字幕\n  A\n  B\n  C\n  D\n");

        // a rectangle and a clock show their kinds; their texts stay what they were
        g_unitTable[1]->m_kind = UK_RECTANGLE;
        std::strcpy(g_unitTable[1]->m_text, "\x14pic.bmp");
        g_unitTable[2]->m_kind = UK_DIGITAL_CLOCK;
        std::strcpy(g_unitTable[2]->m_text, "12:10:10");
        const std::vector<std::string> texts = Texts();
        Tree().Fill();
        Tree().Fill();
        EXPECT_EQ(Shown(), "第 1 屏:字幕\n  A\n  〖矩形〗\n  〖数字钟〗\n  D\n");
        EXPECT_EQ(Texts(), texts);
        EXPECT_EQ(LPARAM(Tree().GetItemData(Child(Tree().GetRootItem(), 3))), 3);
        g_unitTable[1]->m_kind = g_unitTable[2]->m_kind = UK_TEXT;
        ClearUnits();
    });
    EXPECT_EQ(Launch(), 1);
}

// Crawl screens: the overlays that are switched on, then every item with its start line and
// units; an empty crawl screen still shows item 0.
TEST_F(UnitTree, CrawlScreensListOverlaysThenItemsWithTheirStartLines) {
    WhenShown([&] {
        ClearUnits();
        InitScreenRecord(&g_screenTable[0], SK_CRAWL);
        g_screenTable[0].kind = SK_CRAWL;
        g_screenTable[0].crawl.items[0].trigger = 0;
        g_screenCount = 1;
        g_mainFrame->SwitchScreen(0, 0);
        Tree().Fill();
        EXPECT_EQ(Shown(), "第 1 屏:左飞\n  \n    [手控播出]\n");

        CrawlItem& timed = g_screenTable[0].crawl.items[1];
        timed.trigger = 2;
        timed.month = 12, timed.day = 26, timed.hour = 17, timed.minute = 2, timed.second = 6;
        g_screenTable[0].crawl.items[2].trigger = 1;
        g_screenTable[0].crawl.items[0].trigger = 3;
        g_unitTable[g_unitCount++] = TextUnit("logo", 0, 0);
        g_unitTable[0]->m_kind = UK_STATION_LOGO;
        g_unitTable[g_unitCount++] = TextUnit("first", 40, 40);
        g_unitTable[g_unitCount++] = TextUnit("late", 40, 100);
        g_unitTable[2]->m_item = 2;
        g_unitTable[g_unitCount++] = TextUnit("second", 40, 160);
        g_unitTable[3]->m_item = 1;
        Tree().Fill();
        EXPECT_EQ(Shown(),
                  "第 1 屏:左飞\n  \n    [GPI触发播出]\n    first\n  \n    [12月26日17:2:6播出]\n    second\n  \n"
                  "    [实时播出]\n    late\n");
        g_screenTable[0].crawl.overlaySwitch[CO_STATION_LOGO] = 1;
        Tree().Fill();
        EXPECT_EQ(Shown().substr(0, Shown().find("\n  \n")), "第 1 屏:左飞\n  〖台标〗");
        EXPECT_EQ(LPARAM(Tree().GetItemData(Child(Tree().GetRootItem(), 1))), CUnitTree::kItemData);
        g_unitTable[0]->m_kind = UK_TEXT;
        ClearUnits();
        g_screenTable[0].kind = 0;
    });
    EXPECT_EQ(Launch(), 1);
}

// A node dropped on another moves its unit right after that one in the table, as one undo
// group; a drop on itself, on its descendant, of the root or of a start line changes nothing.
TEST_F(UnitTree, DraggingANodeReordersTheTableAsOneUndoStep) {
    const struct {
        int from, to;
        std::vector<std::string> order;
    } moves[] = {
        {0, 2, {"B", "C", "A", "D", "E"}},
        {2, 0, {"A", "C", "B", "D", "E"}},
        {3, 1, {"A", "B", "D", "C", "E"}},
        {1, 0, {"A", "B", "C", "D", "E"}},  // already right after it
    };
    WhenShown([&] {
        for (const auto& m : moves) {
            SCOPED_TRACE(m.from * 10 + m.to);
            Build();
            const std::vector<std::string> before = Texts();
            const int changes = g_mainFrame->ChangeCount();
            g_screenTable[0].packMade = 1;
            HTREEITEM root = Tree().GetRootItem();
            DragNode(Child(root, m.from), Child(root, m.to));
            EXPECT_EQ(Texts(), m.order);
            if (m.order == before) continue;
            EXPECT_GT(g_mainFrame->ChangeCount(), changes);
            EXPECT_EQ(g_screenTable[0].packMade, 0);
            // the tree shows the new order, each node with its unit's new index
            for (int i = 0; i < 4; ++i) {
                HTREEITEM node = Child(Tree().GetRootItem(), i);
                EXPECT_EQ(std::string(Tree().GetItemText(node)), m.order[size_t(i)]);
                EXPECT_EQ(LPARAM(Tree().GetItemData(node)), i);
            }
            Command(ID_EDIT_UNDO);
            EXPECT_EQ(Texts(), before);
            Command(ID_EDIT_REDO);
            EXPECT_EQ(Texts(), m.order);
        }
        // the tree's picture: the screen's node, four unit nodes under it, their labels
        Build();
        cgtest::PumpPending();
        const widgettest::Pixels shot = widgettest::Snapshot(Tree().m_hWnd);
        EXPECT_TRUE(shot.Has([](uint32_t p) { return (p & 0xFFFFFF) == 0x3060C0; }));
        const RECT units = shot.BoxOf([](uint32_t p) { return (p & 0xFFFFFF) == 0xE0E0D0; });
        EXPECT_GT(units.bottom - units.top, 3 * 12);
        EXPECT_TRUE(shot.Has(widgettest::BlackInk));

        // refused: onto itself, the root dragged, a unit onto the root
        const int changes = g_mainFrame->ChangeCount();
        HTREEITEM root = Tree().GetRootItem();
        DragNode(Child(root, 1), Child(root, 1));
        DragNode(root, Child(root, 2));
        DragNode(Child(root, 2), Tree().GetRootItem());
        EXPECT_EQ(Texts(), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
        EXPECT_EQ(g_mainFrame->ChangeCount(), changes);
        EXPECT_FALSE(CUnitTree::MoveUnitAfter(0, 99));
        ClearUnits();
    });
    EXPECT_EQ(Launch(), 1);
}

// A right click on a text unit's node edits its label; the new text goes into the unit (cut
// at 999 bytes on a character boundary) after an undo record, and undo brings the old one
// back. A shape's node is not edited.
TEST_F(UnitTree, ARightClickRenamesATextUnit) {
    WhenShown([&] {
        Build();
        HTREEITEM node = Child(Tree().GetRootItem(), 1);
        CRect r;
        Tree().GetItemRect(node, &r, TRUE);
        ::SendMessageA(Tree().m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y));
        HWND edit = reinterpret_cast<HWND>(Tree().SendMessage(TVM_GETEDITCONTROL));
        ASSERT_NE(edit, nullptr);
        ::SetWindowTextA(edit, "新的");
        Tree().SendMessage(TVM_ENDEDITLABELNOW, FALSE);
        cgtest::PumpPending();
        EXPECT_STREQ(g_unitTable[1]->m_text, "新的");
        EXPECT_EQ(std::string(Tree().GetItemText(Child(Tree().GetRootItem(), 1))), "新的");
        Command(ID_EDIT_UNDO);
        EXPECT_STREQ(g_unitTable[1]->m_text, "B");

        // 600 double-byte characters: 499 fit in the field
        std::string long_text;
        for (int i = 0; i < 600; ++i) long_text += "字";
        node = Child(Tree().GetRootItem(), 2);
        Tree().GetItemRect(node, &r, TRUE);
        ::SendMessageA(Tree().m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y));
        edit = reinterpret_cast<HWND>(Tree().SendMessage(TVM_GETEDITCONTROL));
        ASSERT_NE(edit, nullptr);
        ::SetWindowTextA(edit, long_text.c_str());
        Tree().SendMessage(TVM_ENDEDITLABELNOW, FALSE);
        EXPECT_EQ(std::strlen(g_unitTable[2]->m_text), 998u);

        // a rectangle's node opens no editor
        g_unitTable[3]->m_kind = UK_RECTANGLE;
        Tree().Fill();
        node = Child(Tree().GetRootItem(), 3);
        Tree().GetItemRect(node, &r, TRUE);
        ::SendMessageA(Tree().m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y));
        EXPECT_EQ(reinterpret_cast<HWND>(Tree().SendMessage(TVM_GETEDITCONTROL)), nullptr);
        g_unitTable[3]->m_kind = UK_TEXT;
        ClearUnits();
    });
    EXPECT_EQ(Launch(), 1);
}

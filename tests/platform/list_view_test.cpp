// The list view in report mode: columns, rows, texts and item data, selection by mouse and
// keys with the parent's notifications, scrolling, and what it paints.
#include <vector>

#include "platform/win/commctrl.h"
#include "platform/win/gdi.h"
#include "window_fixture.h"

namespace {

// One notification as the parent received it; newState is filled only for LVN_ITEMCHANGED and is 0
// for other codes.
struct Note {
    UINT code;
    int item;
    UINT newState;
};
// The window procedure is a plain function with no access to the fixture, so it shares this list
// with the tests. The list outlives each test, which is why SetUp clears it.
std::vector<Note>& Notes() {
    static std::vector<Note> notes;
    return notes;
}

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        // NMHDR leads the larger structures too, so its code can be read first to choose how the
        // rest is read.
        const auto* h = reinterpret_cast<const NMHDR*>(lParam);
        if (h->code == UINT(LVN_ITEMCHANGED)) {
            const auto* n = reinterpret_cast<const NMLISTVIEW*>(lParam);
            Notes().push_back(Note{h->code, n->iItem, n->uNewState});
        } else {
            Notes().push_back(Note{h->code, reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem, 0});
        }
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Gives each test a parent that records notifications and a child list with three columns, 240
// pixels wide together. The list is 100 pixels high; the tests expect an 18-pixel header and
// 16-pixel rows, which leaves room for five whole rows.
class ListView : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Notes().clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = "ListParent";
        RegisterClassA(&wc);
        parent = CreateWindowExA(0, "ListParent", "p", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                                 nullptr);
        // For a child window the menu argument is its control id, here 1408.
        list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, 10, 10, 300, 100,
                               parent, reinterpret_cast<HMENU>(1408), nullptr, nullptr);
        const char* captions[3] = {"编号", "姓 名", "体重"};
        const int widths[3] = {60, 120, 60};
        for (int i = 0; i < 3; ++i) {
            LVCOLUMNA c{LVCF_TEXT | LVCF_WIDTH | LVCF_FMT, LVCFMT_CENTER, widths[i], const_cast<char*>(captions[i]), 0, 0};
            ASSERT_EQ(SendMessageA(list, LVM_INSERTCOLUMNA, WPARAM(i), LPARAM(&c)), i);
        }
    }
    void TearDown() override {
        WindowTest::TearDown();
        // UnregisterClassA fails while a window of the class still exists, so it waits until the
        // base tear-down has run.
        UnregisterClassA("ListParent", nullptr);
    }
    // The index 1 << 20 lies far past the end, so the row is appended, and the result gives its
    // real index. An insert sets only the first column, so the second text needs its own message
    // to that row.
    int Add(const char* a, const char* b, LPARAM data) {
        LVITEMA it{LVIF_TEXT | LVIF_PARAM, 1 << 20, 0, 0, 0, const_cast<char*>(a), 0, 0, data};
        const int row = int(SendMessageA(list, LVM_INSERTITEMA, 0, LPARAM(&it)));
        LVITEMA sub{LVIF_TEXT, row, 1, 0, 0, const_cast<char*>(b), 0, 0, 0};
        SendMessageA(list, LVM_SETITEMTEXTA, WPARAM(row), LPARAM(&sub));
        return row;
    }
    std::string Text(int row, int column) {
        // The buffer starts zeroed, so a request the list does not answer yields an empty string.
        char buffer[64] = {};
        LVITEMA it{LVIF_TEXT, row, column, 0, 0, buffer, int(sizeof buffer), 0, 0};
        SendMessageA(list, LVM_GETITEMTEXTA, WPARAM(row), LPARAM(&it));
        return buffer;
    }
    // A start of -1 makes the search include row 0; the result is -1 when no row is selected.
    int Selected() { return int(SendMessageA(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)); }
    int Count(UINT code) {
        int n = 0;
        for (const Note& note : Notes()) n += note.code == code;
        return n;
    }
    HWND parent = nullptr, list = nullptr;
};

TEST_F(ListView, RowsHoldTextsAndDataAndAreDeleted) {
    EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 1, 0), 120);
    EXPECT_EQ(Add("7", "张三", 11), 0);
    EXPECT_EQ(Add("9", "李四", 12), 1);
    EXPECT_EQ(Add("11", "王五", 13), 2);
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(Text(1, 1), "李四");
    EXPECT_EQ(Text(2, 0), "11");
    EXPECT_EQ(Text(2, 2), "");
    EXPECT_EQ(Text(7, 0), "");  // no such row
    LVITEMA get{LVIF_PARAM, 2, 0, 0, 0, nullptr, 0, 0, 0};
    ASSERT_TRUE(SendMessageA(list, LVM_GETITEMA, 0, LPARAM(&get)));
    EXPECT_EQ(get.lParam, 13);
    EXPECT_TRUE(SendMessageA(list, LVM_DELETEITEM, 1, 0));
    EXPECT_FALSE(SendMessageA(list, LVM_DELETEITEM, 5, 0));
    // Deleting row 1 moved the third row up into its place.
    EXPECT_EQ(Text(1, 1), "王五");
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(ListView, TheMouseAndTheKeysSelectAndTellTheParent) {
    // Twelve rows are more than the five that fit, so the key steps below have to scroll.
    for (int i = 0; i < 12; ++i) Add(std::to_string(i).c_str(), "x", i);
    RECT r{};
    ASSERT_TRUE(SendMessageA(list, LVM_GETITEMRECT, 2, LPARAM(&r)));
    // The top of row 2 is 18 + 32 = 50, counted from the list's client area with the header
    // included.
    EXPECT_EQ(r.top, 18 + 2 * 16);
    cgtest::Click(list, 20, (r.top + r.bottom) / 2);
    cgtest::PumpPending();
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(Count(UINT(NM_CLICK)), 1);
    ASSERT_GE(Notes().size(), 2u);
    // The selection change reaches the parent before the click itself is reported.
    EXPECT_EQ(Notes()[0].code, UINT(LVN_ITEMCHANGED));
    EXPECT_EQ(Notes()[0].item, 2);
    EXPECT_TRUE(Notes()[0].newState & LVIS_SELECTED);
    // a second press at once is a double click
    POINT p{20, (r.top + r.bottom) / 2};
    // Click takes a window and client coordinates, while MouseButton is given screen coordinates.
    ClientToScreen(list, &p);
    cgtest::MouseButton(0, true, p.x, p.y);
    cgtest::MouseButton(0, false, p.x, p.y);
    cgtest::PumpPending();
    ASSERT_EQ(Count(UINT(NM_DBLCLK)), 1);
    EXPECT_EQ(Notes().back().item, 2);
    // another row: the old one is deselected first (single selection)
    Notes().clear();
    // Row 4 spans 82 to 98, so the click at 87 falls inside it.
    cgtest::Click(list, 20, 18 + 4 * 16 + 5);
    cgtest::PumpPending();
    EXPECT_EQ(Selected(), 4);
    EXPECT_EQ(Notes()[0].item, 2);
    EXPECT_FALSE(Notes()[0].newState & LVIS_SELECTED);
    // keys move the selection and scroll it into view; a click below the rows selects nothing
    const struct {
        // Each step starts from where the previous one ended, so the order matters. From row 4,
        // down selects row 5, and the top becomes 1 to show rows 1 to 5; up leaves the top alone
        // because row 4 is still in view. End shows rows 7 to 11, up at row 0 stays there, and
        // page down moves five rows.
        int key, row, top;
    } keys[] = {{VK_DOWN, 5, 1}, {VK_UP, 4, 1}, {VK_END, 11, 7}, {VK_HOME, 0, 0}, {VK_UP, 0, 0}, {VK_NEXT, 5, 1}};
    for (const auto& k : keys) {
        cgtest::PressKey(k.key);
        cgtest::PumpPending();
        EXPECT_EQ(Selected(), k.row) << k.key;
        EXPECT_EQ(SendMessageA(list, LVM_GETTOPINDEX, 0, 0), k.top) << k.key;
    }
    LVHITTESTINFO hit{{20, 5}, 0, 0, 0};
    EXPECT_EQ(SendMessageA(list, LVM_HITTEST, 0, LPARAM(&hit)), -1);  // the header
}

TEST_F(ListView, ThePictureShowsTheHeaderTheRowsAndTheSelection) {
    Add("7", "张三", 0);
    Add("9", "李四", 0);
    // The state mask limits the change to the selected bit.
    LVITEMA state{LVIF_STATE, 1, 0, LVIS_SELECTED, LVIS_SELECTED, nullptr, 0, 0, 0};
    SendMessageA(list, LVM_SETITEMSTATE, 1, LPARAM(&state));
    // A standard list view paints its selection in the highlight colour only while it has the
    // focus.
    SetFocus(list);
    cgtest::PumpPending();
    int w = 0, h = 0;
    const std::vector<uint32_t> px = cgtest::WindowPixels(parent, &w, &h);
    // The pixels are those of the parent, where the list sits at (10, 10), so list coordinates are
    // shifted by that much. The top byte is masked off because it holds no colour.
    auto at = [&](int x, int y) { return px[size_t(10 + y) * size_t(w) + size_t(10 + x)] & 0xFFFFFF; };
    // Counts pixels whose blue and green are both under 0x60, leaving out the right and bottom
    // edges given. Red is not looked at.
    auto dark = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += (at(x, y) & 0xFF) < 0x60 && ((at(x, y) >> 8) & 0xFF) < 0x60;
        return n;
    };
    EXPECT_GT(dark(0, 0, 60, 18), 5);      // the first caption in its header button
    EXPECT_GT(dark(60, 18, 180, 34), 5);   // 张三 in the second column of row 0
    EXPECT_EQ(dark(0, 18 + 32, 240, 100), 0);  // nothing below the rows
    const uint32_t highlight = GetSysColor(COLOR_HIGHLIGHT);
    // GetSysColor returns red in the low byte, whereas the captured pixels hold blue there, so the
    // two are swapped before comparing.
    const uint32_t rgb = (highlight & 0xFF) << 16 | (highlight & 0xFF00) | ((highlight >> 16) & 0xFF);
    // Row 1 starts at 18 + 16 = 34; two pixels in from its corner the band shows clear of the
    // text. The same spot in row 0 must differ.
    EXPECT_EQ(at(2, 18 + 16 + 2), rgb);     // the selected row's band
    EXPECT_NE(at(2, 18 + 2), rgb);
}

}  // namespace

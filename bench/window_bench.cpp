// The window layer: a dialog of 40 controls made, laid out and painted on the null display,
// and posted messages pumped through the queue.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/win/windows.h"

namespace {

void BM_Dialog40ControlsCreateLayoutPaint(benchmark::State& state) {
    for (auto _ : state) {
        // No dialog procedure is given, so the controls get only default handling. The result is
        // null when template 500 cannot be loaded, and the run is then stopped with an error
        // instead of timing nothing.
        HWND d = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(500), nullptr, nullptr, 0);
        if (!d) {
            state.SkipWithError("the dialog template is missing");
            break;
        }
        ShowWindow(d, SW_SHOW);
        // Paints the dialog itself at once. The controls are windows of their own, and their paint
        // messages are delivered by the loop below, which ends when the queue has nothing left.
        UpdateWindow(d);
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        int controls = 0;
        // Walks the direct children only. The count is reported with the time so that a changed
        // template shows up in the results.
        for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++controls;
        state.counters["controls"] = controls;
        DestroyWindow(d);
    }
}
BENCHMARK(BM_Dialog40ControlsCreateLayoutPaint)->Unit(benchmark::kMillisecond);

// Answers WM_USER with a single addition, so the benchmark measures the queue and the dispatch and
// not the handler. One batch adds 0 to 99,999, which is 4,999,950,000 and too much for 32 bits,
// hence the wide sum.
LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    static long long sum = 0;
    if (message == WM_USER) {
        sum += LONG_PTR(wParam);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void BM_Post100000MessagesPump(benchmark::State& state) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = CountingProc;
    wc.lpszClassName = "BenchCounter";
    // The result is not checked: when the function is run again the class is already there, the
    // call fails, and the first registration serves.
    RegisterClassA(&wc);
    HWND w = CreateWindowExA(0, "BenchCounter", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    for (auto _ : state) {
        // The whole batch is posted before the first message is taken out, so the cost of a long
        // queue is part of the time.
        for (int i = 0; i < 100000; ++i) PostMessageA(w, WM_USER, WPARAM(i), 0);
        MSG m;
        int n = 0;
        // With a null window the loop takes the messages of all windows of this thread, so n may
        // include a few besides the posted ones.
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
            ++n;
        }
        benchmark::DoNotOptimize(n);
    }
    DestroyWindow(w);
}
BENCHMARK(BM_Post100000MessagesPump)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Owner-drawn controls ask their parent for the row height and for the drawing, so this procedure
// belongs to the parent window. The tree benchmark uses it too, for its default handling.
LRESULT CALLBACK OwnerDrawParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MEASUREITEM) {
        // Sent while the list box is being created, so the parent must already exist with this
        // procedure. The page size in the list benchmark is worked out from the same 18 pixels.
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 18;
        return TRUE;
    }
    if (message == WM_DRAWITEM) {
        auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // Fills the whole row before the text is drawn, so nothing of the row shown there before
        // remains after a scroll.
        FillRect(di->hDC, &di->rcItem, GetSysColorBrush((di->itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        char text[16];
        // snprintf returns the full length even when it cuts the text, so n is right only while
        // the text fits. The longest, row 999, takes nine bytes in UTF-8.
        int n = std::snprintf(text, sizeof text, "第%lu行", (unsigned long)di->itemData);
        TextOutA(di->hDC, di->rcItem.left + 2, di->rcItem.top + 2, text, n);
        return TRUE;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void BM_ListBox1000OwnerDrawnRowsScrolled(benchmark::State& state) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = OwnerDrawParentProc;
    wc.lpszClassName = "BenchOwner";
    RegisterClassA(&wc);
    HWND parent = CreateWindowExA(0, "BenchOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 400, nullptr, nullptr, nullptr,
                                  nullptr);
    HWND list = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | WS_VSCROLL, 0, 0, 300, 360,
                                parent, reinterpret_cast<HMENU>(1), nullptr, nullptr);
    // An owner-drawn list without LBS_HASSTRINGS keeps the lParam as the item's data and not as
    // text. That is the row number the parent reads back as itemData.
    for (int i = 0; i < 1000; ++i) SendMessageA(list, LB_ADDSTRING, 0, i);
    UpdateWindow(parent);
    // 20 rows to a page, so the loop below runs over 50 pages, with top going from 0 to 980.
    int rows = 360 / 18;
    for (auto _ : state) {
        // a page at a time (as Page Down or the track do), from the top to the end, every
        // page painted
        for (int top = 0; top < 1000; top += rows) {
            SendMessageA(list, LB_SETTOPINDEX, WPARAM(top), 0);
            // Paints at once. Without it the invalid areas of successive steps would merge, and
            // many pages would share one paint.
            UpdateWindow(list);
        }
        // Back to the top, so that the next iteration starts from the same place.
        SendMessageA(list, LB_SETTOPINDEX, 0, 0);
        UpdateWindow(list);
    }
    DestroyWindow(parent);
}
BENCHMARK(BM_ListBox1000OwnerDrawnRowsScrolled)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

void BM_Tree2000ItemsFilled(benchmark::State& state) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = OwnerDrawParentProc;
    wc.lpszClassName = "BenchOwner";
    RegisterClassA(&wc);  // (already there when the list benchmark ran first)
    HWND parent = CreateWindowExA(0, "BenchOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 400, nullptr, nullptr, nullptr,
                                  nullptr);
    HWND tree = CreateWindowExA(0, WC_TREEVIEWA, "", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, 0, 0, 300,
                                400, parent, reinterpret_cast<HMENU>(2), nullptr, nullptr);
    // From the second iteration on, the time also includes deleting the 2,000 items of the one
    // before.
    for (auto _ : state) {
        // one screen root, 100 items, 19 units under each, then the first paint
        SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
        char text[32];
        // The tree copies the text on each insert, so one buffer and one structure serve for all
        // items.
        TVINSERTSTRUCTA is{TVI_ROOT, TVI_LAST, TVITEMA{TVIF_TEXT | TVIF_PARAM, nullptr, 0, 0, text, 0, 0, 0, 0, -1}};
        std::snprintf(text, sizeof text, "第 %d 屏:字幕", 1);
        auto root = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&is)));
        // Counts the nodes, the root included. 100 items with 19 units each would make 2,001, so
        // the limit in the inner loop stops the last item at 18 units and the total at 2,000.
        int n = 1;
        for (int item = 0; item < 100; ++item) {
            std::snprintf(text, sizeof text, "第 %d 项", item);
            is.hParent = root;
            auto node = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&is)));
            ++n;
            for (int unit = 0; unit < 19 && n < 2000; ++unit, ++n) {
                std::snprintf(text, sizeof text, "图元 %d", unit);
                is.hParent = node;
                is.item.lParam = unit;
                SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&is));
            }
        }
        // Opens only the root. The 100 items become rows and the units below them stay folded, so
        // the paint covers item rows alone.
        SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
        UpdateWindow(tree);
        state.counters["items"] = double(SendMessageA(tree, TVM_GETCOUNT, 0, 0));
    }
    DestroyWindow(parent);
}
BENCHMARK(BM_Tree2000ItemsFilled)->Unit(benchmark::kMillisecond);

}  // namespace

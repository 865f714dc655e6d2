/*
 * Checks the order and filtering of messages handed out by the queue, and how timers, quitting and
 * key input feed into it. The tests pump messages by hand or through PumpPending, then compare
 * what came out with the fixture's record of what the windows received. Time is a manual clock,
 * moved by AdvanceClock or by GetMessageA waiting for a timer, so due times are exact. Tests first
 * pump away the messages of window creation and clear the record where these would blur the
 * result.
 */
#include "window_fixture.h"

using MessageQueue = WindowTest;

TEST_F(MessageQueue, PostedBeforeTimersBeforePaintAndSentAtOnce) {
    HWND w = TopLevel();
    cgtest::PumpPending();  // the first paint
    SeenMessages().clear();
    // The paint and the timer are requested before the posts, so the order expected below comes
    // from priority and not from the order of requests.
    InvalidateRect(w, nullptr, TRUE);
    SetTimer(w, 7, 50, nullptr);
    PostMessageA(w, WM_USER + 1, 1, 0);
    PostMessageA(w, WM_USER + 2, 2, 0);
    SendMessageA(w, WM_USER + 3, 3, 0);  // handled before anything posted
    // Sixty milliseconds take the clock past the 50 of the timer, so it is already due when the
    // loop starts.
    cgtest::AdvanceClock(60);
    std::vector<UINT> order;
    MSG m;
    for (int i = 0; i < 4 && GetMessageA(&m, nullptr, 0, 0); ++i) {
        order.push_back(m.message);
        DispatchMessageA(&m);
    }
    EXPECT_EQ(SeenMessages().front().message, UINT(WM_USER + 3));
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_TIMER, WM_PAINT}));
    // painting validated the window: nothing more to come until the timer falls due again
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueue, TimersFireInDueOrderOnTheOneClock) {
    HWND w = TopLevel();
    cgtest::PumpPending();
    // Timer 2 is due at 100, the thread timer at 150, timer 2 again at 200 and timer 1 at 250,
    // which gives the expected order and the 250 elapsed.
    SetTimer(w, 1, 250, nullptr);
    SetTimer(w, 2, 100, nullptr);
    // Without a window the id passed in is ignored; the new id is returned and later arrives in
    // wParam.
    UINT_PTR thread = SetTimer(nullptr, 0, 150, nullptr);
    ASSERT_NE(thread, 0u);
    std::vector<UINT_PTR> fired;
    DWORD start = GetTickCount();
    MSG m;
    while (fired.size() < 4 && GetMessageA(&m, nullptr, 0, 0)) {
        if (m.message == WM_TIMER) fired.push_back(m.wParam);
        DispatchMessageA(&m);
    }
    // waiting advanced the manual clock to each due time in turn
    EXPECT_EQ(fired, (std::vector<UINT_PTR>{2, thread, 2, 1}));
    EXPECT_EQ(GetTickCount() - start, 250u);
    // a late timer gives one message, not one per missed period
    KillTimer(nullptr, thread);
    KillTimer(w, 1);
    // Timer 2 last fired at 200, so this jump from 250 to 1250 passes ten of its due times.
    cgtest::AdvanceClock(1000);
    int count = 0;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) count += m.message == WM_TIMER;
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(KillTimer(w, 2));
    EXPECT_FALSE(KillTimer(w, 2));
}

TEST_F(MessageQueue, MessagesToDestroyedWindowsAreDroppedAndHandlesNeverReused) {
    HWND a = TopLevel();
    // Both a posted message and a timer are pending when the window goes, and neither may be
    // delivered.
    PostMessageA(a, WM_USER, 0, 0);
    SetTimer(a, 1, 10, nullptr);
    ASSERT_TRUE(DestroyWindow(a));
    EXPECT_FALSE(IsWindow(a));
    cgtest::AdvanceClock(100);
    // Destroying a window sends it messages of its own, so the record is cleared only afterwards.
    SeenMessages().clear();
    EXPECT_EQ(cgtest::PumpPending(), 0);
    EXPECT_EQ(SendMessageA(a, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessageA(a, WM_USER, 0, 0));
    EXPECT_TRUE(SeenMessages().empty());
    for (int i = 0; i < 50; ++i) {
        HWND b = TopLevel();
        EXPECT_NE(b, a);
        DestroyWindow(b);
    }
}

TEST_F(MessageQueue, FiltersAndQuit) {
    HWND a = TopLevel();
    HWND child = Child(a, 5, 0, 0, 10, 10);
    HWND other = TopLevel();
    cgtest::PumpPending();
    // This message is the oldest, so the filtered calls below must pass over it and leave it
    // queued.
    PostMessageA(other, WM_USER + 1, 0, 0);
    PostMessageA(child, WM_USER + 2, 0, 0);
    PostMessageA(nullptr, WM_USER + 3, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, a, 0, 0, PM_REMOVE));  // the window's family only
    EXPECT_EQ(m.message, UINT(WM_USER + 2));
    // A window of -1 selects only messages posted to no window. PM_NOREMOVE leaves the message in
    // place for the next call, which takes it by its number range.
    ASSERT_TRUE(PeekMessageA(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, UINT(WM_USER + 3));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    PostQuitMessage(4);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, UINT(WM_USER + 1));  // posted messages before the quit
    // GetMessageA returns 0 for WM_QUIT, and wParam carries the exit code given to
    // PostQuitMessage.
    EXPECT_FALSE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, UINT(WM_QUIT));
    EXPECT_EQ(m.wParam, 4u);
    // with nothing that can ever arrive the loop does not hang
    EXPECT_FALSE(GetMessageA(&m, nullptr, 0, 0));
}

TEST_F(MessageQueue, KeysBecomeCharactersAndDoubleByteTextArrivesInPairs) {
    HWND w = TopLevel();
    // Key input goes to the window with the focus.
    SetFocus(w);
    cgtest::PumpPending();
    SeenMessages().clear();
    cgtest::PressKey('A');
    cgtest::KeyDown(VK_SHIFT);
    cgtest::PressKey('1');
    cgtest::KeyUp(VK_SHIFT);
    cgtest::PressKey(VK_RETURN);
    cgtest::TypeText("字a");
    cgtest::PumpPending();
    std::string typed;
    for (const Seen& s : Of(WM_CHAR, w)) typed.push_back(char(s.wParam));
    // Key code 'A' without shift types a small a, shift with 1 types an exclamation mark, and
    // return types \r. Each WM_CHAR carries one byte, so 字 is put together again from its
    // successive messages.
    EXPECT_EQ(typed, "a!\r" + std::string("字a"));
    // The four are A, shift, 1 and return; TypeText delivers characters without key downs.
    ASSERT_EQ(Of(WM_KEYDOWN, w).size(), 4u);
    EXPECT_EQ(Of(WM_KEYDOWN, w)[0].wParam, WPARAM('A'));
    // the character follows its key down, before the key up
    std::vector<UINT> firstThree;
    for (const Seen& s : SeenMessages())
        if (s.message == WM_KEYDOWN || s.message == WM_CHAR || s.message == WM_KEYUP) firstThree.push_back(s.message);
    // Only the first key press matters here, so the later messages are cut off.
    firstThree.resize(3);
    EXPECT_EQ(firstThree, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
}

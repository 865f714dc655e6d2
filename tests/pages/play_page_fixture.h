// A screen 0 of a play kind on a frame window that records the change and undo messages the
// play pages send it, with the screen record as each undo of a screen record found it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pages/pages_fixture.h"
#include "platform/win/kernel.h"

namespace pages_test {

constexpr UINT kModelChanged = 0x4D5;
constexpr UINT kRecordUndo = 0x4D7;
// The wParam of a kRecordUndo message that concerns a screen record; its lParam is then the
// screen's index.
constexpr WPARAM kUndoScreenRecord = 18;

struct SentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class PlayPageTest : public PagesTest {
protected:
    // FrameProc is a plain callback without a test object, so it reaches the running test's
    // vectors through these static pointers. While one is null, nothing is recorded there.
    static std::vector<SentMessage>*& Sink() {
        static std::vector<SentMessage>* sink = nullptr;
        return sink;
    }
    static std::vector<ScreenRecord>*& Kept() {
        static std::vector<ScreenRecord>* kept = nullptr;
        return kept;
    }
    static LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (Sink() && (message == kModelChanged || message == kRecordUndo))
            Sink()->push_back(SentMessage{message, wParam, lParam});
        // The record is copied while the message is being handled, so changes made after it do not
        // show in the copy. The bounds check guards the index into g_screenTable.
        if (Kept() && message == kRecordUndo && wParam == kUndoScreenRecord && lParam >= 0 && lParam < kMaxScreens)
            Kept()->push_back(g_screenTable[lParam]);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    void OpenFrame(int kind) {
        SYSTEMTIME start{};
        start.wYear = 2026, start.wMonth = 3, start.wDay = 14, start.wHour = 9, start.wMinute = 30, start.wSecond = 5;
        // A set start time keeps results independent of when the tests run; CloseFrame returns to
        // the system clock.
        cgtest::UseManualClock(start);
        InitScreenRecord(&g_screenTable[0], kind);
        g_screenTable[0].kind = kind;
        g_currentScreen = 0;
        g_currentItem = 0;
        WNDCLASSA wc{};
        wc.lpfnWndProc = FrameProc;
        wc.lpszClassName = "PlayPageFrame";
        RegisterClassA(&wc);
        frame = CreateWindowExA(0, "PlayPageFrame", "frame", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr,
                                nullptr, nullptr);
        g_mainFrameWnd = frame;
        // Recording starts only after the window exists, so messages from its creation are not
        // kept.
        Sink() = &sent;
        Kept() = &kept;
    }
    // Recording stops before the window is destroyed, and the class is unregistered after it,
    // since a class with a live window cannot be removed. The next test can then register the name
    // again.
    void CloseFrame() {
        Sink() = nullptr;
        Kept() = nullptr;
        g_mainFrameWnd = nullptr;
        DestroyWindow(frame);
        UnregisterClassA("PlayPageFrame", nullptr);
        cgtest::UseSystemClock();
    }
    // Sends the button's click notification straight to the page, without mouse input, then lets
    // posted messages run.
    void Click(HWND page, int id) {
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(page, id)));
        cgtest::PumpPending();
    }
    // Replaces the field's whole text; an edit control tells its parent of the change as it would
    // for typing.
    void Type(HWND page, int id, const char* text) {
        SetDlgItemTextA(page, id, text);
        cgtest::PumpPending();
    }
    // Reads at most 31 characters; longer text is cut.
    static std::string Field(HWND page, int id) {
        char text[32] = "";
        GetDlgItemTextA(page, id, text, sizeof text);
        return text;
    }
    int Count(UINT message, WPARAM kind) const {
        int n = 0;
        for (const SentMessage& s : sent) n += s.message == message && s.wParam == kind;
        return n;
    }
    ScreenRecord& Screen() { return g_screenTable[0]; }

    HWND frame = nullptr;
    std::vector<SentMessage> sent;
    std::vector<ScreenRecord> kept;  // the record as each screen-record undo step kept it
};

// One play page made on its template over the frame, on screen 0 of its kind, and shown.
template <class Page>
class ShownPlayPageTest : public PlayPageTest {
protected:
    // The messages sent while the page is created and shown are dropped, so a test counts only
    // what its own actions cause.
    void Show(int kind, UINT templateId) {
        OpenFrame(kind);
        page = std::make_unique<Page>();
        ASSERT_TRUE(page->Create(templateId, CWnd::FromHandle(frame)));
        page->ShowWindow(SW_SHOW);
        cgtest::PumpPending();
        sent.clear();
    }
    // The page goes before its parent frame, while the frame's window and the model are still
    // there for its clean-up.
    void TearDown() override {
        page.reset();
        CloseFrame();
        PlayPageTest::TearDown();
    }
    // These shorter forms hide the base versions of the same name, hence the qualified calls.
    void Click(int id) { PlayPageTest::Click(page->m_hWnd, id); }
    void Type(int id, const char* text) { PlayPageTest::Type(page->m_hWnd, id, text); }
    std::string Field(int id) const { return PlayPageTest::Field(page->m_hWnd, id); }

    std::unique_ptr<Page> page;
};

}  // namespace pages_test

// A clean window system per test: no windows, an empty queue, a manual clock, and a window
// class that records every message it gets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/windows.h"

struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A static inside an inline function gives one shared list to all sources that include this
// header.
inline std::vector<Seen>& SeenMessages() {
    static std::vector<Seen> seen;
    return seen;
}

// Records before the default handling runs, so messages sent from within that handling are listed
// after the one that caused them.
inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    SeenMessages().push_back(Seen{hwnd, message, wParam, lParam});
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetWindows();
        cgtest::ResetKeyState();
        cgtest::ClearMessageBoxes();
        // Time now moves only when a test advances it, which keeps timers and double clicks
        // repeatable. The third field is the weekday, 6 for Saturday.
        cgtest::UseManualClock(SYSTEMTIME{2026, 12, 6, 19, 9, 0, 0, 0});
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "Recorder";
        // A system colour passed as a class brush is its index plus one, so that index 0 differs
        // from no brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.style = CS_DBLCLKS;
        RegisterClassA(&wc);
        SeenMessages().clear();
    }
    void TearDown() override {
        // Windows go before their class, since a class still in use cannot be unregistered.
        cgtest::ResetWindows();
        cgtest::UseSystemClock();
        UnregisterClassA("Recorder", nullptr);
    }

    HWND TopLevel(int x = 100, int y = 100, int w = 200, int h = 150) {
        return CreateWindowExA(0, "Recorder", "top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, w, h, nullptr, nullptr,
                               nullptr, nullptr);
    }
    HWND Child(HWND parent, int id, int x, int y, int w, int h) {
        // For a child window the menu argument carries its id.
        return CreateWindowExA(0, "Recorder", "", WS_CHILD | WS_VISIBLE, x, y, w, h, parent,
                               reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
    }
    // The messages of one kind that reached a window, in order.
    static std::vector<Seen> Of(UINT message, HWND hwnd = nullptr) {
        // A null window matches every window. The result is a copy, so it survives a later clear
        // of the list.
        std::vector<Seen> out;
        for (const Seen& s : SeenMessages())
            if (s.message == message && (!hwnd || s.hwnd == hwnd)) out.push_back(s);
        return out;
    }
};

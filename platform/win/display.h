// The display: where top-level windows are shown and where input comes from.
//
// Two kinds. The null display (the default when $DISPLAY is unset, or when
// $ZOLCG_DISPLAY is "null", and in every test) shows nothing and delivers no input of its
// own: windows live in their surfaces in memory and tests feed input through the cgtest
// calls of user.h. The X11 display shows each visible top-level window as an undecorated X
// window of its window rectangle (the caption and frame are drawn by the window layer),
// copies surfaces to it after painting, and turns X input into mouse and keyboard messages;
// typed text passes through the X input method and arrives as GBK WM_CHAR messages.
//
// The window layer calls the display; the display calls back only through the input
// functions of user_internal.h. Coordinates are screen pixels.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/win/win_types.h"

namespace user {

class Display {
public:
    virtual ~Display() = default;
    // false for the null display: nobody can see or answer a window.
    virtual bool Real() const = 0;
    virtual SIZE ScreenSize() const = 0;
    // A top-level window was shown, hidden, moved, resized, retitled, or destroyed.
    virtual void Update(HWND top) = 0;
    // A top-level window became the active one: the keyboard goes to it.
    virtual void Activate(HWND) {}
    virtual void Destroyed(HWND top) = 0;
    // Its surface changed inside rect (surface coordinates).
    virtual void Present(HWND top, const RECT& rect) = 0;
    // Reads pending input into the queue; then, when wait is set and nothing came, waits
    // up to timeoutMs (negative: no limit) for input. Returns whether anything came.
    virtual bool Pump(bool wait, int timeoutMs) = 0;
    // A standard cursor (IDC_* id), or with data a cursor resource (the bytes of a .cur file;
    // the display falls back to the arrow for one it cannot read).
    virtual void SetCursorShape(int standardId, const uint8_t* data = nullptr, size_t size = 0) = 0;
    virtual void Beep() = 0;
    // Puts the pointer at a screen point (SetCursorPos). The null display has no pointer: the
    // recorded position is where the next mouse message starts from.
    virtual void MoveCursor(POINT) {}
};

// The process's display, made on first use.
Display& TheDisplay();
// Replaces it (tests); null goes back to the null display.
void UseDisplay(std::unique_ptr<Display> display);
std::unique_ptr<Display> MakeNullDisplay();
// The null display's screen: $ZOLCG_SCREEN_SIZE ("WIDTHxHEIGHT") when it is made, else
// 1280 x 1024; cgtest::SetNullScreenSize changes it.
SIZE NullScreenSize();
// An X11 display on the named server (null: $DISPLAY); null when it cannot be opened.
std::unique_ptr<Display> MakeX11Display(const char* name);

}  // namespace user

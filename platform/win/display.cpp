// Choosing the display, and the null display.
#include "platform/win/display.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win/user_internal.h"

namespace user {
namespace {

// The null display's screen size, read once from the environment.
SIZE& NullScreen() {
    // The environment is read on the first call only. The reference returned is to this one
    // static, so SetNullScreenSize changes what later calls report.
    static SIZE size = [] {
        SIZE s{1280, 1024};
        const char* text = std::getenv("ZOLCG_SCREEN_SIZE");
        int w = 0, h = 0;
        char tail = 0;
        // The third conversion exists to catch trailing text: "800x600" converts two items and is
        // taken, while "800x600px" converts three and falls to the warning. An unset or empty
        // variable keeps the default silently.
        if (text && std::sscanf(text, "%dx%d%c", &w, &h, &tail) == 2 && w > 0 && h > 0 && w <= 16384 && h <= 16384)
            s = SIZE{w, h};
        else if (text && *text)
            std::fprintf(stderr, "[display] ZOLCG_SCREEN_SIZE=%s is not WIDTHxHEIGHT; the screen stays 1280 x 1024\n",
                         text);
        return s;
    }();
    return size;
}

class NullDisplay : public Display {
public:
    bool Real() const override { return false; }
    SIZE ScreenSize() const override { return NullScreen(); }
    void Update(HWND) override {}
    void Destroyed(HWND) override {}
    void Present(HWND, const RECT&) override {}
    bool Pump(bool, int) override { return false; }
    void SetCursorShape(int, const uint8_t*, size_t) override {}
    void Beep() override {}
};

std::unique_ptr<Display>& Current() {
    static std::unique_ptr<Display> display;
    return display;
}

std::unique_ptr<Display> Choose() {
    const char* choice = std::getenv("ZOLCG_DISPLAY");
    const char* x = std::getenv("DISPLAY");
    if ((choice && std::strcmp(choice, "null") == 0) || !x || !*x) return MakeNullDisplay();
    if (auto d = MakeX11Display(nullptr)) return d;
    std::fprintf(stderr, "[display] cannot open the X display %s; using the null display (nothing shows, no operator answers)\n", x);
    return MakeNullDisplay();
}

}  // namespace

std::unique_ptr<Display> MakeNullDisplay() { return std::make_unique<NullDisplay>(); }

SIZE NullScreenSize() { return NullScreen(); }

Display& TheDisplay() {
    auto& d = Current();
    // The choice is put off until a display is needed, so a UseDisplay call made first keeps
    // Choose from running at all.
    if (!d) d = Choose();
    return *d;
}

void UseDisplay(std::unique_ptr<Display> display) {
    auto& d = Current();
    d = display ? std::move(display) : MakeNullDisplay();
    // The new display knows none of the windows that already exist, so they are replayed to it.
    // Update comes before PresentTopLevel because the X11 display drops pixels for a window it has
    // not made yet, and activation comes last for the same reason.
    for (HWND t : TopLevelWindows()) {
        d->Update(t);
        PresentTopLevel(t);
    }
    if (HWND active = GetActiveWindow()) d->Activate(active);
}

}  // namespace user

bool DisplayAnswers() { return user::TheDisplay().Real(); }

namespace cgtest {

// A size outside 1 to 16384 is ignored and the earlier size stays.
void SetNullScreenSize(int width, int height) {
    if (width > 0 && height > 0 && width <= 16384 && height <= 16384) user::NullScreen() = SIZE{width, height};
}

}  // namespace cgtest

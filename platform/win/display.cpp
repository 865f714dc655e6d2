// Choosing the display, and the null display.
#include "platform/win/display.h"

#include <cstdlib>
#include <cstring>
#include <cstdio>

#include "platform/win/user_internal.h"

namespace user {
namespace {

class NullDisplay : public Display {
public:
    bool Real() const override { return false; }
    SIZE ScreenSize() const override { return SIZE{1280, 1024}; }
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
    std::fprintf(stderr, "[display] cannot open X display %s; windows stay in memory\n", x);
    return MakeNullDisplay();
}

}  // namespace

std::unique_ptr<Display> MakeNullDisplay() { return std::make_unique<NullDisplay>(); }

Display& TheDisplay() {
    auto& d = Current();
    if (!d) d = Choose();
    return *d;
}

void UseDisplay(std::unique_ptr<Display> display) {
    auto& d = Current();
    d = display ? std::move(display) : MakeNullDisplay();
    for (HWND t : TopLevelWindows()) {
        d->Update(t);
        PresentTopLevel(t);
    }
}

}  // namespace user

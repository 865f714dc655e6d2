// A look at the card after every step of a play loop: a thread timer that falls due at each
// vertical blank of the free-running card and calls the test's hook inside the engine's pump.
#pragma once

#include <functional>

#include "platform/win/user.h"

namespace cgtest {

class StepHook {
public:
    explicit StepHook(std::function<void()> hook) {
        Hook() = std::move(hook);
        m_timer = SetTimer(nullptr, 0, 10, &StepHook::Fire);
    }
    ~StepHook() {
        KillTimer(nullptr, m_timer);
        Hook() = nullptr;
    }

private:
    static std::function<void()>& Hook() {
        static std::function<void()> hook;
        return hook;
    }
    static void CALLBACK Fire(HWND, UINT, UINT_PTR, DWORD) {
        if (Hook()) Hook()();
    }
    UINT_PTR m_timer;
};

}  // namespace cgtest

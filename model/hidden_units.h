// Hidden units: a unit that belongs to screen s but is neither drawn nor played carries the
// screen index -100 - s (the scoreboard keeps its unused fields so). Everybody who looks for
// the units of a screen by its index passes over them; they are saved and loaded with the
// project like any other.
#pragma once

#include "model/title_model.h"

constexpr int kHiddenScreenBase = -100;

constexpr int HiddenScreenIndex(int screen) { return kHiddenScreenBase - screen; }
constexpr bool IsHiddenScreenIndex(int index) {
    return index <= kHiddenScreenBase && index > kHiddenScreenBase - kMaxScreens;
}
// The screen a unit's index stands for, shown or hidden; -1 for none.
constexpr int DecodeScreenIndex(int index) {
    if (index >= 0) return index;
    return IsHiddenScreenIndex(index) ? kHiddenScreenBase - index : -1;
}

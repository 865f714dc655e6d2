// The scroll step that the play-out dialogs' scroll bars share: line -1 / +1, page -8 / +8
// from the current value, thumb track to the thumb, left and right ends to the range's ends;
// any other code (thumb position, end scroll ...) leaves the value alone (false).
#pragma once

#include <algorithm>

#include "platform/win/user_constants.h"
#include "platform/win/win_types.h"

inline bool DialogScrollStep(UINT code, UINT thumb, int current, int min, int max, int* value) {
    long long v = current;
    switch (code) {
        case SB_LINELEFT: v -= 1; break;
        case SB_LINERIGHT: v += 1; break;
        case SB_PAGELEFT: v -= 8; break;
        case SB_PAGERIGHT: v += 8; break;
        case SB_THUMBTRACK: v = int(thumb); break;
        case SB_LEFT: v = min; break;
        case SB_RIGHT: v = max; break;
        default: return false;
    }
    *value = int(std::clamp<long long>(v, min, max));
    return true;
}

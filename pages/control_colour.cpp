#include "pages/control_colour.h"

#include "platform/win/user.h"

namespace {
// the kinds of the class library's OnCtlColor
constexpr UINT kCtlColorDialog = 4;
constexpr UINT kCtlColorStatic = 6;
}  // namespace

HBRUSH PageControlBrush() {
    static HBRUSH brush = ::CreateSolidBrush(kPageControlColour);
    return brush;
}

HBRUSH PageCtlColor(CDC* dc, UINT kind, HBRUSH fallback) {
    if (kind != kCtlColorDialog && kind != kCtlColorStatic) return fallback;
    if (dc) dc->SetBkColor(kPageControlColour);
    return PageControlBrush();
}

#include "pages/control_colour.h"

HBRUSH PageControlBrush() {
    static HBRUSH brush = ::CreateSolidBrush(kPageControlColour);
    return brush;
}

// The X11 display.
#include "platform/win/display.h"

namespace user {

std::unique_ptr<Display> MakeX11Display(const char*) { return nullptr; }

}  // namespace user

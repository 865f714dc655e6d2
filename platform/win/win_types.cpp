// Nothing to define: the records are plain. This file anchors the platform library until the
// stand-ins arrive, and checks the record sizes the system's files depend on.
#include "platform/win/win_types.h"

static_assert(sizeof(RECT) == 16);
static_assert(sizeof(POINT) == 8);
static_assert(sizeof(RGBQUAD) == 4);
static_assert(sizeof(SYSTEMTIME) == 16);
static_assert(sizeof(FILETIME) == 8);

// Declared by the gdi stand-in.
#pragma once

#include "platform/win/win_types.h"

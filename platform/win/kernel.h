// Declared by the kernel stand-in.
#pragma once

#include "platform/win/win_types.h"

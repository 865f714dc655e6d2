// Declared by the user stand-in.
#pragma once

#include "platform/win/win_types.h"

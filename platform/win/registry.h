// Declared by the registry stand-in.
#pragma once

#include "platform/win/win_types.h"

// The Win32 subset the system calls, in one include as the system's sources expect.
#pragma once

#include "platform/win/win_types.h"
#include "platform/win/kernel.h"
#include "platform/win/registry.h"
#include "platform/win/user.h"
#include "platform/win/commctrl.h"
#include "platform/win/commdlg.h"
#include "platform/win/richedit.h"
#include "platform/win/gdi.h"
#include "platform/serial/serial.h"

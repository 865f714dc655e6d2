// The class-library subset the system was written against, in one include.
#pragma once

#include "platform/win/windows.h"
#include "platform/afx/object.h"
#include "platform/afx/string.h"
#include "platform/afx/exception.h"
#include "platform/afx/file.h"
#include "platform/afx/dc.h"

#define ASSERT(f) ((void)0)
#define VERIFY(f) ((void)(f))

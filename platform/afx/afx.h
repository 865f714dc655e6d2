// The class-library subset the system was written against, in one include.
#pragma once

#include "platform/win/windows.h"
#include "platform/afx/object.h"
#include "platform/afx/string.h"
#include "platform/afx/exception.h"
#include "platform/afx/file.h"
#include "platform/afx/types.h"
#include "platform/afx/gdi_object.h"
#include "platform/afx/dc.h"
#include "platform/afx/menu.h"
#include "platform/afx/wnd.h"
#include "platform/afx/ddx.h"
#include "platform/afx/controls.h"
#include "platform/afx/dialog.h"
#include "platform/afx/property_page.h"
#include "platform/afx/frame_wnd.h"
#include "platform/afx/file_dialog.h"
#include "platform/afx/control_bar.h"
#include "platform/afx/tool_bar_ctrl.h"
#include "platform/afx/win_app.h"

// The argument vanishes unevaluated, so an expression with a needed side effect must not stand in
// it.
#define ASSERT(f) ((void)0)
// The argument is still evaluated and its result dropped, so a call that has to happen belongs
// here and not in ASSERT.
#define VERIFY(f) ((void)(f))

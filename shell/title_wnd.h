// CTitleWnd: the editor's title window, which shows the current screen at frame size and owns
// the units it shows (CTitleUnit::m_owner).
#pragma once

#include "platform/afx/wnd.h"

class CTitleWnd : public CWnd {};

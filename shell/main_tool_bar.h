// CMainToolBar: the frame's main tool bar, the twelve commands of tool-bar resource 128 (new,
// open, save, undo, redo, preview, make, play, refresh, show on TV, add to the host's gallery,
// switch to the host).
#pragma once

#include "platform/afx/control_bar.h"

class CMainToolBar : public CToolBar {
public:
    // A visible, fixed-size bar on top with tool tips, id 128, docking on top only.
    BOOL CreateBar(CWnd* parent);
};

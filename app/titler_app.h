// The library's application object. Loading the library constructs it; its initialisation
// only records where it is. Work begins when a host calls an export.
#pragma once

#include "platform/afx/win_app.h"

class CTitlerApp : public CWinApp {
public:
    CTitlerApp();
    BOOL InitInstance() override;
};

extern CTitlerApp* g_titlerApp;  // set by InitInstance

/*
 * Publishes the application object through a global that stays null until InitInstance runs.
 */
#include "app/titler_app.h"

CTitlerApp* g_titlerApp = nullptr;

CTitlerApp::CTitlerApp() : CWinApp(nullptr) {}

BOOL CTitlerApp::InitInstance() {
    g_titlerApp = this;
    return TRUE;
}

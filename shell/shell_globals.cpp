/*
 * Defines the shell's shared globals with their values at load.
 */
#include "shell/shell_globals.h"

CMainFrame* g_mainFrame = nullptr;
int32_t g_hostKind = 0;
int32_t g_lastSelectedUnit = -1;
int32_t g_starVertexCount = 5;
int32_t g_starConcavity = 46;
int32_t g_busyMode = 0;
FontList g_fontList;

// The editor shell's globals: the frame and the host's launch state, the current drawing
// tool, and the editor state that the frame sets at creation.
#pragma once

#include <cstdint>

#include "model/shell_services.h"  // g_ctlBrush and the globals that the pages share
#include "platform/win/gdi.h"

class CMainFrame;

extern CMainFrame* g_mainFrame;  // the running frame, null while none exists
extern int32_t g_hostKind;       // 0 at load, 11 after a LaunchCG
extern int32_t g_lastSelectedUnit;

extern int32_t g_starVertexCount;  // 3..64
extern int32_t g_starConcavity;    // 0..100
extern int32_t g_busyMode;         // 0 idle, 1 preview, 2 Make

// The TrueType faces found at start.
constexpr int kMaxFontFaces = 800;
struct FontList {
    int32_t count;
    uint8_t charset[kMaxFontFaces];
    uint8_t pitchAndFamily[kMaxFontFaces];
    char name[kMaxFontFaces][32];
};
extern FontList g_fontList;

// The Velocity launch entry and the run of the editor that both host entries share.
#pragma once

#include <cstdint>

#include "platform/host/launch.h"

// The identity value a Velocity host passes to LaunchCG; a build setting (CG_HOST_IDENTITY).
extern const uint32_t kHostIdentity;

// LaunchCG behind the export: 1 after the editor ran and closed; 0 when the identity is
// refused, the editor already runs or its frame could not be made.
int LaunchEditor(int32_t unused1, HostCallback callback, int32_t context, uint32_t identity, int32_t unused5,
                 int32_t unused6);
// AddCG: shows the host kind ("%d", caption "ok"); 1.
int ShowHostKind();
// RenderCG: shows the text as text and caption; 1.
int ShowHostText(const char* text);

// The editor without a host, as the operator starts it on its own: the frame with the titling
// card, its own message loop until it closes. False when an editor already runs or the frame
// could not be made.
bool RunEditorStandalone();

// Runs the host dialog modally, the editor's main loop, until the frame has closed. False
// when the editor already runs or its frame could not be made (nothing then ran).
bool RunEditorDialog();

// The importer's render session: the renderer and frame buffer of one open file, and the
// title-model globals as they stood when it was opened.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"
#include "render/screen_renderer.h"

struct ImportSession;

// Makes the glyph device context when none exists and takes the program folder from the
// registry.
void InitImporterGlobals();
// Reads the file into a renderer held by the session; an earlier renderer of the session is
// closed first. SFS_READ (ScreenFileStatus) when the file was read whole; otherwise the
// session holds no renderer and the result says why.
int OpenRenderSession(const char* path, ImportSession* session);
// True when the session holds a renderer (and the frame buffer, once it has one) that this
// entry made.
bool IsOpenRenderSession(const ImportSession* session);
// Frame n, with the title model's globals set from the session: the renderer's still when
// the frame is the still, else drawn into the session's frame buffer (taken at the first
// such frame). Null when no buffer can be had. Valid until the next call on the session.
// rows, when given, receives where the frame differs from one colour (all rows for a
// frame that is not the still), and the frame's pixels outside them may be left unwritten.
const uint32_t* RenderSessionFrame(int n, ImportSession* session,
                                   CScreenRenderer::StillRows* rows = nullptr);
// Frees the renderer and frame buffer of the session when this entry made them (whatever
// else the fields hold is the host's) and clears both fields.
void CloseRenderSession(ImportSession* session);
// One StretchDIBits copy of a top-down 32-bit picture into the rectangle.
void StretchFrameToDC(HDC dc, int x, int y, int width, int height, const uint32_t* pixels,
                      int sourceWidth, int sourceHeight);

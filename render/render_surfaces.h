// The play engine's two output surfaces, which units draw their animation frames onto
// (CTitleUnit::DrawFrameToSurface). The play engine sets and clears them; null when unused.
#pragma once

class CRasterSurface;

extern CRasterSurface* g_renderSurface[2];

// Screen images for export and thumbnails: no image is made; the images other renders leave
// in g_screenImage and g_blendWork are freed here.
#include "playout/play_engine.h"
#include "playout/play_state.h"

uint32_t* g_screenImage = nullptr;
uint32_t* g_blendWork = nullptr;

uint32_t* CPlayEngine::RenderScreenImage(int, int, int, int*, int*, int*, int*, int) { return nullptr; }

void CPlayEngine::FreeScreenImage() {
    delete[] g_screenImage;
    g_screenImage = nullptr;
    delete[] g_blendWork;
    g_blendWork = nullptr;
}

// The title file writers store a screen's play time; model/ declares the count it needs and
// the renderer, which knows how long a screen plays, answers it here.
#include <memory>
#include <new>

#include "model/title_files.h"
#include "render/screen_renderer.h"

int CountScreenFrames(int screen) {
    std::unique_ptr<CScreenRenderer> renderer(new (std::nothrow) CScreenRenderer(screen, 720, 576));
    return renderer ? renderer->GetFrameCount() : 0;
}

// Playing a made pack file: on the frame canvas for the PC preview, and into the card's frame
// memory. The whole file is read before the first frame is shown, so that decoding is not held
// up by the disk; each frame only states its changes against the frame before.
#include <algorithm>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "playout/card_access.h"
#include "playout/card_wrap.h"
#include "playout/pack_file.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "playout/preview_step.h"
#include "render/frame_canvas.h"
#include "render/image_util.h"

namespace {

int64_t FramePixels() { return int64_t(std::max(g_frameWidth, 0)) * std::max(g_frameHeight, 0); }

// Calls put(first pixel, count, code) for each changed run; runs that add up to more than the
// frame's pixels stop at its last pixel.
template <typename Put>
void ForEachChangedRun(int runs, const uint8_t* lengths, const uint32_t* codes, int64_t pixels, Put put) {
    if (!lengths || !codes) return;
    int64_t p = 0;
    for (int j = 0; j < runs && p < pixels; ++j) {
        const int64_t n = std::min<int64_t>(lengths[j], pixels - p);
        if (codes[j] != kPackUnchanged) put(p, n, codes[j]);
        p += n;
    }
}

}  // namespace

void CPlayEngine::PreviewPackFile(int screen) {
    if (!g_frameCanvas || screen < 0 || screen >= kMaxScreens) return;
    char name[16];
    GetPackFileName(screen, name);
    PackFile frames;
    if (!ReadPackFile(name, FramePixels(), frames)) return;
    g_playStop = 0;
    g_frameCanvas->FillFromTexture();
    for (int i = 0; i < frames.Count(); ++i) {
        DecodePackFrameToCanvas(int(frames.runs[i]), frames.Lengths(i), frames.Codes(i));
        EndPreviewStep(*this);
        if (g_playStop) break;
    }
    g_playStop = 1;
}

void CPlayEngine::DecodePackFrameToCanvas(int runs, const uint8_t* lengths, const uint32_t* codes) {
    CFrameCanvas* canvas = g_frameCanvas;
    if (!canvas || !canvas->m_plane0) return;
    const int64_t pixels = std::min(FramePixels(), int64_t(canvas->m_width) * canvas->m_height);
    uint32_t* plane = canvas->m_plane0;
    // a changed pixel is shown over the canvas texture, not over the pixel it replaces
    ForEachChangedRun(runs, lengths, codes, pixels, [&](int64_t p, int64_t n, uint32_t code) {
        for (int64_t k = p; k < p + n; ++k)
            plane[k] = CImageUtil::ArgbOver(code, canvas->TexturePixelAt(int(k)), 0);
    });
    canvas->Present(0);
}

void CPlayEngine::PlayPackFile(int screen, int startFrame) {
    if (!cardplay::CardReady() || screen < 0 || screen >= kMaxScreens) return;
    char name[16];
    GetPackFileName(screen, name);
    PackFile frames;
    if (!ReadPackFile(name, FramePixels(), frames)) return;
    g_card->MoveWindows(0, 0);
    g_playStop = 0;
    if (frames.Count() == 0) {
        g_playStop = 1;
        return;
    }
    // frames before the start are applied without waiting: the picture at the start is
    // built from all the frames before it
    for (int i = 0; i < frames.Count(); ++i) {
        if (i >= startFrame) g_card->WaitVblank(1);
        DecodePackFrameToCard(int(frames.runs[i]), frames.Lengths(i), frames.Codes(i));
        PumpMessages();
        if (g_playStop) break;
    }
    g_playStop = 1;
}

void CPlayEngine::DecodePackFrameToCard(int runs, const uint8_t* lengths, const uint32_t* codes) {
    if (!cardplay::CardReady()) return;
    const int width = g_frameWidth;
    // the frame stays inside the card's first page
    const int64_t pixels = std::min<int64_t>(FramePixels(), int64_t(width) * 1364);
    if (width < 1) return;
    if (g_card16Bit) {
        ForEachChangedRun(runs, lengths, codes, pixels, [&](int64_t p, int64_t n, uint32_t code) {
            for (int64_t k = p; k < p + n; ++k) cardplay::StorePixel(int(k % width), int(k / width), code);
        });
        return;
    }
    if (g_cardStride < width || !lengths || !codes) return;
    uint32_t* memory = static_cast<uint32_t*>(g_card->GetMemAddress());
    if (g_cardStride == width) {
        // rows follow each other: the frame's pixel index is the memory index
        int64_t p = 0;
        for (int j = 0; j < runs && p < pixels; ++j) {
            const int64_t n = std::min<int64_t>(lengths[j], pixels - p);
            if (codes[j] != kPackUnchanged) {
                if (n == 1) memory[p] = codes[j];
                else std::fill_n(memory + p, n, codes[j]);
            }
            p += n;
        }
        return;
    }
    // the place is followed row by row rather than divided out for every run
    uint32_t* row = memory;
    int64_t x = 0, p = 0;
    for (int j = 0; j < runs && p < pixels; ++j) {
        int64_t n = std::min<int64_t>(lengths[j], pixels - p);
        p += n;
        if (codes[j] == kPackUnchanged) {
            for (x += n; x >= width; x -= width) row += g_cardStride;
            continue;
        }
        while (n > 0) {
            const int64_t span = std::min<int64_t>(n, width - x);
            std::fill_n(row + x, span, codes[j]);
            n -= span;
            x += span;
            if (x == width) {
                x = 0;
                row += g_cardStride;
            }
        }
    }
}

/*
 * Builds colour previews: a background picture is loaded at the asked size and cached, one ARGB
 * colour is composed over its pixels, and the result is drawn to a device context. The steps hand
 * on bare pixel arrays without a size, so the caller must give each of them the same w and h.
 * Resource bitmaps take a separate path that stretches them directly.
 */
#include "pages/preview_background.h"

#include <cstdio>
#include <memory>
#include <string>

#include "model/title_model.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"
#include "playout/play_engine.h"
#include "render/image_util.h"

namespace {

struct Loaded {
    std::string path;
    int w, h;
    std::vector<uint32_t> pixels;
};

}  // namespace

const uint32_t* PreviewBackground(int w, int h) {
    // The upper limit caps one cached picture at 4096 x 4096 x 4 bytes, which is 64 MB.
    if (w < 1 || h < 1 || w > 4096 || h > 4096) return nullptr;
    // Entries are never removed and each has its own allocation, so a returned pointer stays valid
    // while the cache grows.
    static std::vector<std::unique_ptr<Loaded>> loaded;
    char path[300];
    std::snprintf(path, sizeof path, "%s\\libs\\bkbmp.bmp", g_programDir);
    for (const auto& l : loaded)
        if (l->w == w && l->h == h && l->path == path) return l->pixels.data();
    auto l = std::make_unique<Loaded>(Loaded{path, w, h, std::vector<uint32_t>(size_t(w) * size_t(h), 0)});
    // A failed load is cached as zeros too, so the file is not tried again for that size.
    if (!CImageUtil::LoadBmp(path, w, h, l->pixels.data())) std::fill(l->pixels.begin(), l->pixels.end(), 0u);
    loaded.push_back(std::move(l));
    return loaded.back()->pixels.data();
}

void ComposeOverBackground(uint32_t colour, const uint32_t* background, int w, int h, std::vector<uint32_t>& out) {
    const size_t n = w > 0 && h > 0 ? size_t(w) * size_t(h) : 0;
    out.resize(n);
    for (size_t i = 0; i < n; ++i) out[i] = CImageUtil::ArgbOver(colour, background ? background[i] : 0, 0);
}

void DrawPixels(CDC* dc, int x, int y, int w, int h, const uint32_t* pixels) {
    CPlayEngine().DrawImageToDC(dc, x, y, w, h, pixels);
}

void DrawPicture(CDC* dc, CBitmap& picture, const CRect& r) {
    BITMAP bm{};
    if (!dc || !picture.m_hObject || !picture.GetBitmap(&bm)) return;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    HGDIOBJ old = memory.SelectObject(picture.m_hObject);
    dc->SetStretchBltMode(COLORONCOLOR);
    dc->StretchBlt(r.left, r.top, r.Width(), r.Height(), &memory, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    memory.SelectObject(old);
}

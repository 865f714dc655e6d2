#include "app/render_session.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "app/import_entry.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "platform/win/gdi.h"
#include "render/screen_renderer.h"

void InitImporterGlobals() {
    if (!g_glyphDC) {
        g_glyphDC = CreateCompatibleDC(nullptr);
        SetBkMode(g_glyphDC, TRANSPARENT);
    }
    char value[256] = {};
    bool found = ReadAppRegValue("ZolCGPath", value);
    g_frameHeight = kImportFrameHeight;
    std::memset(g_programDir, 0, sizeof g_programDir);
    if (found)
        std::memcpy(g_programDir, value, strnlen(value, sizeof g_programDir - 1));
}

bool OpenRenderSession(const char* path, ImportSession* session) {
    if (session->renderer || session->frameBuffer)
        CloseRenderSession(session);
    // not cleared here: most frames paint every pixel of it (RenderSessionFrame)
    uint32_t* buffer = new (std::nothrow) uint32_t[size_t(kImportFrameWidth) * kImportFrameHeight];
    if (!buffer)
        return false;
    g_importRenderer = new CScreenRenderer(path, kImportFrameWidth, kImportFrameHeight);
    session->glyphDC = g_glyphDC;
    session->unitCount = std::clamp(g_unitCount, 0, kUnitSlots);
    std::copy(g_unitTable, g_unitTable + session->unitCount, session->units);
    session->screenTable = g_screenTable;
    session->screenCount = g_screenCount;
    session->templateUnit = g_templateUnit;
    std::memcpy(session->programDir, g_programDir, sizeof session->programDir);
    session->renderer = g_importRenderer;
    session->frameBuffer = buffer;
    session->frameReady = 0;
    session->frameCount = g_importRenderer->GetFrameCount();
    session->width = kImportFrameWidth;
    session->height = kImportFrameHeight;
    return true;
}

void RenderSessionFrame(int n, ImportSession* session) {
    g_frameWidth = kImportFrameWidth;
    g_frameHeight = kImportFrameHeight;
    g_viewOriginX = 0;
    g_viewOriginY = 0;
    g_glyphDC = session->glyphDC;
    g_unitCount = std::clamp(session->unitCount, 0, kUnitSlots);
    std::copy(session->units, session->units + g_unitCount, g_unitTable);
    g_screenCount = session->screenCount;
    g_templateUnit = session->templateUnit;
    std::memcpy(g_programDir, session->programDir, sizeof g_programDir);
    g_importRenderer = session->renderer;
    // A frame that leaves pixels as they were finds zeros the first time.
    if (!session->frameReady && !session->renderer->PaintsWholeFrame(n))
        std::fill_n(session->frameBuffer, size_t(kImportFrameWidth) * kImportFrameHeight, 0u);
    session->frameReady = 1;
    session->renderer->RenderFrame(n, session->frameBuffer, 0, 0);
}

void CloseRenderSession(ImportSession* session) {
    delete[] session->frameBuffer;
    delete session->renderer;
    g_importRenderer = nullptr;
    session->frameBuffer = nullptr;
    session->renderer = nullptr;
}

void StretchFrameToDC(HDC dc, int x, int y, int width, int height, const uint32_t* pixels,
                      int sourceWidth, int sourceHeight) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = sourceWidth;
    info.bmiHeader.biHeight = -sourceHeight;  // rows top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = DWORD(sourceWidth) * sourceHeight * 4;
    StretchDIBits(dc, x, y, width, height, 0, 0, sourceWidth, sourceHeight, pixels, &info,
                  DIB_RGB_COLORS, SRCCOPY);
}

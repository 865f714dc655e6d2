#include "app/render_session.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <string>

#include "app/import_entry.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "platform/win/gdi.h"
#include "platform/win/paths.h"
#include "platform/win/user.h"
#include "render/screen_renderer.h"

namespace {

// The renderers this entry made, each with the frame buffer made for it. A session's fields
// are the host's memory: only what is found here is the plug-in's to free.
std::map<CScreenRenderer*, uint32_t*>& LiveSessions() {
    static std::map<CScreenRenderer*, uint32_t*> live;
    return live;
}

}  // namespace

void InitImporterGlobals() {
    if (!g_glyphDC) {
        g_glyphDC = CreateCompatibleDC(nullptr);
        SetBkMode(g_glyphDC, TRANSPARENT);
    }
    char value[256] = {};
    bool found = ReadAppRegValue("ZolCGPath", value);
    g_frameHeight = kImportFrameHeight;
    std::memset(g_programDir, 0, sizeof g_programDir);
    // at most 127 bytes, without the first half of a character
    if (found)
        CopyWholeChars(std::string(value, strnlen(value, sizeof value)), g_programDir,
                       sizeof g_programDir);
}

bool IsOpenRenderSession(const ImportSession* session) {
    auto at = LiveSessions().find(session->renderer);
    return at != LiveSessions().end() && at->second == session->frameBuffer;
}

int OpenRenderSession(const char* path, ImportSession* session) {
    CloseRenderSession(session);
    // not cleared here: most frames paint every pixel of it (RenderSessionFrame)
    uint32_t* buffer = new (std::nothrow) uint32_t[size_t(kImportFrameWidth) * kImportFrameHeight];
    if (!buffer)
        return SFS_DAMAGED;
    CScreenRenderer* renderer = new (std::nothrow) CScreenRenderer(path, kImportFrameWidth, kImportFrameHeight);
    if (!renderer || renderer->ReadStatus() != SFS_READ) {
        const int status = renderer ? renderer->ReadStatus() : SFS_DAMAGED;
        delete renderer;
        delete[] buffer;
        return status;
    }
    LiveSessions()[renderer] = buffer;
    g_importRenderer = renderer;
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
    return SFS_READ;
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
    // the lyric timing keys reach the recorder before the frame is drawn
    CScreenRenderer* renderer = session->renderer;
    if (GetAsyncKeyState(VK_CONTROL) < 0)
        renderer->StartLyricTiming(n);
    if (renderer->LyricRecorderState() != 0) {
        if (GetAsyncKeyState(VK_F11) < 0)
            renderer->MarkNextLine(n);
        else if (GetAsyncKeyState(VK_F12) < 0)
            renderer->MarkLineOff(n);
    }
    // A frame that leaves pixels as they were finds zeros the first time.
    if (!session->frameReady && !renderer->PaintsWholeFrame(n))
        std::fill_n(session->frameBuffer, size_t(kImportFrameWidth) * kImportFrameHeight, 0u);
    session->frameReady = 1;
    renderer->RenderFrame(n, session->frameBuffer, 0, 0);
}

void CloseRenderSession(ImportSession* session) {
    auto at = LiveSessions().find(session->renderer);
    if (at != LiveSessions().end()) {
        if (g_importRenderer == at->first)
            g_importRenderer = nullptr;
        delete at->first;
        delete[] at->second;
        LiveSessions().erase(at);
    }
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

#include "app/render_session.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "app/import_entry.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "platform/win/gdi.h"
#include "platform/win/paths.h"
#include "platform/win/user.h"
#include "render/screen_renderer.h"

namespace {

constexpr size_t kFramePixels = size_t(kImportFrameWidth) * kImportFrameHeight;

// Frame buffers of closed sessions, kept for the next ones: a host opening title after title
// finds the buffer in memory instead of faulting in fresh pages. (The renderer's own buffer
// is freed with the renderer; the allocator gives that memory to the next renderer.)
class KeptBuffers {
public:
    ~KeptBuffers() {
        for (uint32_t* b : m_kept)
            delete[] b;
        m_kept.clear();
        m_gone = true;
    }
    // contents as the last session left them; null when memory runs out
    uint32_t* Take() {
        if (m_kept.empty())
            return new (std::nothrow) uint32_t[kFramePixels];
        uint32_t* b = m_kept.back();
        m_kept.pop_back();
        return b;
    }
    void Give(uint32_t* b) {
        if (!b)
            return;
        if (m_gone || m_kept.size() >= kKept) {
            delete[] b;
            return;
        }
        try {
            m_kept.push_back(b);
        } catch (const std::bad_alloc&) {
            delete[] b;
        }
    }

private:
    static constexpr size_t kKept = 2;
    std::vector<uint32_t*> m_kept;
    bool m_gone = false;  // after the library's statics went, a buffer given is freed
};

KeptBuffers& Kept() {
    static KeptBuffers kept;
    return kept;
}

// What this entry made for a session: its frame buffer (null until a frame needs one), and
// the renderer's still when that was the frame the host got last.
struct SessionFrames {
    uint32_t* buffer = nullptr;
    const uint32_t* shownStill = nullptr;
};

// The renderers this entry made. A session's fields are the host's memory: only what is
// found here is the plug-in's to free.
std::map<CScreenRenderer*, SessionFrames>& LiveSessions() {
    static std::map<CScreenRenderer*, SessionFrames> live;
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
    return at != LiveSessions().end() && at->second.buffer == session->frameBuffer;
}

int OpenRenderSession(const char* path, ImportSession* session) {
    CloseRenderSession(session);
    CScreenRenderer* renderer = new (std::nothrow) CScreenRenderer(path, kImportFrameWidth, kImportFrameHeight);
    if (!renderer || renderer->ReadStatus() != SFS_READ) {
        const int status = renderer ? renderer->ReadStatus() : SFS_DAMAGED;
        delete renderer;
        return status;
    }
    // the session's frame buffer is taken when a frame is not the renderer's still
    LiveSessions()[renderer] = SessionFrames{};
    g_importRenderer = renderer;
    session->glyphDC = g_glyphDC;
    session->unitCount = std::clamp(g_unitCount, 0, kUnitSlots);
    std::copy(g_unitTable, g_unitTable + session->unitCount, session->units);
    session->screenTable = g_screenTable;
    session->screenCount = g_screenCount;
    session->templateUnit = g_templateUnit;
    std::memcpy(session->programDir, g_programDir, sizeof session->programDir);
    session->renderer = g_importRenderer;
    session->frameBuffer = nullptr;
    session->frameReady = 0;
    session->frameCount = g_importRenderer->GetFrameCount();
    session->width = kImportFrameWidth;
    session->height = kImportFrameHeight;
    return SFS_READ;
}

const uint32_t* RenderSessionFrame(int n, ImportSession* session,
                                   CScreenRenderer::StillRows* rows) {
    if (rows)
        *rows = {0, kImportFrameHeight, 0};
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
    auto live = LiveSessions().find(renderer);
    if (live == LiveSessions().end())
        return nullptr;
    SessionFrames& frames = live->second;
    if (const uint32_t* still = rows ? renderer->StillFrameByRows(n) : renderer->StillFrame(n)) {
        frames.shownStill = still;
        if (rows)
            *rows = renderer->StillFrameRows();
        return still;
    }
    if (!frames.buffer) {
        frames.buffer = Kept().Take();
        if (!frames.buffer)
            return nullptr;
        session->frameBuffer = frames.buffer;
        session->frameReady = 0;
    }
    // A frame that leaves pixels as they were finds the frame the host got last (zeros the
    // first time).
    if (!renderer->PaintsWholeFrame(n)) {
        if (frames.shownStill) {
            renderer->CompleteStill();
            std::copy_n(frames.shownStill, kFramePixels, frames.buffer);
        }
        else if (!session->frameReady)
            std::fill_n(frames.buffer, kFramePixels, 0u);
    }
    frames.shownStill = nullptr;
    session->frameReady = 1;
    renderer->RenderFrame(n, frames.buffer, 0, 0);
    return frames.buffer;
}

void CloseRenderSession(ImportSession* session) {
    auto at = LiveSessions().find(session->renderer);
    if (at != LiveSessions().end()) {
        if (g_importRenderer == at->first)
            g_importRenderer = nullptr;
        delete at->first;
        Kept().Give(at->second.buffer);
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

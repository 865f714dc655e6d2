// The frame's makers: the current screen rendered frame by frame into a numbered TGA sequence
// or an AVI file while the progress window counts the frames.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "model/screen_record.h"
#include "model/settings_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "platform/afx/win_app.h"
#include "platform/dpt/dpt_clip.h"
#include "platform/win/kernel.h"
#include "playout/avi_writer.h"
#include "playout/output_sink.h"
#include "playout/play_ctrl_dlg.h"
#include "playout/play_engine.h"
#include "playout/progress_dlg.h"
#include "render/image_util.h"
#include "render/screen_renderer.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/still_files.h"
#include "shell/title_wnd.h"

namespace {

constexpr int kMakerBusy = 2;

// The name of frame n: the base up to its last '.', the number with at least four digits, ".tga".
std::string SequenceName(const char* base, int n) {
    std::string name(base);
    const size_t dot = name.rfind('.');
    const size_t slash = name.find_last_of("\\/");
    // Only a dot after the last separator starts an extension, so a dot in a folder name stays.
    // "D:\v1.2\clip" with n 7 gives "D:\v1.2\clip0007.tga"; from 10000 on the number takes five
    // digits.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.resize(dot);
    char number[16];
    std::snprintf(number, sizeof number, "%04d", n);
    return name + number + ".tga";
}

}  // namespace

// What a frame maker writes to: opened for n frames before the progress window shows, handed
// each frame, closed after the window is gone.
struct FrameOutput {
    // kNext goes on to the next frame; kStop ends the run but leaves MakeFrames returning true;
    // kFailed ends it and makes it return false.
    enum { kNext, kStop, kFailed };
    virtual ~FrameOutput() = default;
    // False abandons the run before the progress window is made; MakeFrames shows no message, so
    // the output reports its own failure.
    virtual bool Open(int frames) = 0;
    // Frame i as rendered; cancel tells whether the progress window's cancel was pressed.
    virtual int Put(int i, const uint32_t* frame, int cancel) = 0;
    // Must cope with an output that was never opened: MakeFrames also calls it after a failed
    // Open, and when the frame buffer could not be allocated and Open was skipped.
    virtual void Close() {}
};

// Renders each frame of the current screen into one reused buffer, hands it to the output, then
// pumps messages. m_makerStop is 0 during the run and 1 after it. The result is false only when
// the run could not start or Put failed; a cancelled run, like one of no frames that Open
// accepted, returns true.
bool CMainFrame::MakeFrames(const char* title, FrameOutput& output) {
    // The pump dispatches ordinary messages, so a command can arrive here while a making is under
    // way; 0 means one is, and the second call is turned away.
    if (m_makerStop == 0) return false;
    const int w = g_frameWidth, h = g_frameHeight;
    if (w <= 0 || h <= 0) return false;
    auto renderer = std::make_unique<CScreenRenderer>(g_currentScreen, w, h);
    const int n = renderer->GetFrameCount();
    std::unique_ptr<uint32_t[]> frame(new (std::nothrow) uint32_t[size_t(w) * size_t(h)]);
    if (!frame || !output.Open(n)) {
        output.Close();
        return false;
    }
    int cancel = 0;
    auto progress = std::make_unique<CProgressDlg>(this);
    progress->SetTitle(title);
    progress->SetTotal(n);
    progress->SetDone(0);
    progress->ShowWindow(SW_SHOW);
    progress->EnableWindow(TRUE);
    // The window is given the address of a local, so it is destroyed below before the function
    // returns.
    progress->SetCancelFlag(&cancel);
    m_makerStop = 0;
    const int32_t busyBefore = g_busyMode;
    g_busyMode = kMakerBusy;
    bool ok = true;
    for (int i = 0; i < n; ++i) {
        renderer->RenderFrame(i, frame.get(), g_settings.fieldChoice, 0);
        // A cancel pressed during the pump after frame i reaches the output with frame i + 1,
        // which has been rendered by then.
        const int result = output.Put(i, frame.get(), cancel);
        if (result == FrameOutput::kFailed) ok = false;
        if (result != FrameOutput::kNext) break;
        progress->SetDone(i);
        PumpMakerMessages();
        // Escape or WM_QUIT ends the run here without touching ok, so what was written so far
        // counts as a success.
        if (m_makerStop == 1) break;
    }
    progress->DestroyWindow();
    progress.reset();
    renderer.reset();
    frame.reset();
    output.Close();
    g_busyMode = busyBefore;
    m_makerStop = 1;
    if (g_titleWnd) g_titleWnd->Redraw(-1);
    return ok;
}

// Empties the queue without waiting, so the progress window can paint and take its cancel click
// between two frames. Without it the window would be frozen for the whole run.
void CMainFrame::PumpMakerMessages() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // PeekMessage has taken WM_QUIT off the queue, so it is posted again for the program's
        // main loop. The return matters: another pass would fetch the reposted quit and post it
        // again without end.
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(int(msg.wParam));
            m_makerStop = 1;
            return;
        }
        // Escape stops the making whichever of the thread's windows has the focus, and is not
        // dispatched, so no window acts on it as well.
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            m_makerStop = 1;
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

bool CMainFrame::MakeTgaSequence(const char* base) {
    struct Sequence : FrameOutput {
        const char* base;
        std::string failed;
        bool Open(int) override { return true; }
        int Put(int i, const uint32_t* frame, int cancel) override {
            // Cancel is tested before writing, so the frame in hand leaves no file; MakeAvi's
            // output writes it first and then stops.
            if (cancel) return kStop;
            const std::string name = SequenceName(base, i);
            if (WriteTgaFile(name.c_str(), frame, g_frameWidth, g_frameHeight)) return kNext;
            failed = name;
            return kFailed;
        }
    } sequence;
    if (!base) return false;
    sequence.base = base;
    const bool ok = MakeFrames("正在制作 TGA:", sequence);
    // Reported only now, when the progress window is gone.
    if (!sequence.failed.empty()) ReportWriteFailure(sequence.failed.c_str());
    return ok;
}

bool CMainFrame::MakeAvi(const char* name, int bits24) {
    struct Avi : FrameOutput {
        CMainFrame* frame;
        const char* name;
        int bits24;
        VTavi avi;
        std::unique_ptr<uint8_t[]> converted;
        // Set only by a failed write; a failed OpenWrite has shown its own message.
        bool failed = false;
        bool Open(int) override {
            const int w = g_frameWidth, h = g_frameHeight;
            converted.reset(new (std::nothrow) uint8_t[size_t(w) * size_t(h) * 4]);
            if (!converted) return false;
            if (avi.OpenWrite(name, w, h, bits24 ? 24 : 32, 25)) return true;
            const CWinApp* app = AfxGetApp();
            ::MessageBoxA(frame->m_hWnd, "prepare error", app && app->m_pszAppName ? app->m_pszAppName : "", MB_OK);
            return false;
        }
        int Put(int i, const uint32_t* pixels, int cancel) override {
            CImageUtil::ConvertFrame(g_frameWidth, g_frameHeight, pixels, converted.get(), 2, bits24 ? 1 : 3);
            if (!avi.WriteFrame(i, converted.get())) {
                failed = true;
                return kFailed;
            }
            return cancel ? kStop : kNext;
        }
        void Close() override { avi.Close(); }
    } avi;
    if (!name) return false;
    avi.frame = this;
    avi.name = name;
    avi.bits24 = bits24;
    const bool ok = MakeFrames("正在制作 AVI 视频文件:", avi);
    if (avi.failed) ReportWriteFailure(name);
    return ok;
}

// ---- DPT title files through the host system's module ----

namespace {

constexpr int kAddMedia = 1;

void ShowAppMessage(HWND owner, const char* text) {
    const CWinApp* app = AfxGetApp();
    ::MessageBoxA(owner, text, app && app->m_pszAppName ? app->m_pszAppName : "", MB_OK);
}

}  // namespace

// The buffer must hold MAX_PATH bytes. "D:\out\a.dpt" with n 3 gives "D:\out\a003.DPT".
void CMainFrame::MakeNumberedDptName(const char* name, char* buffer, int n) {
    std::string out(name ? name : "");
    const size_t dot = out.rfind('.');
    const size_t slash = out.find_last_of("\\/");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) out.resize(dot);
    char number[16];
    std::snprintf(number, sizeof number, "%03d", n);
    out += number;
    out += ".DPT";
    const size_t len = std::min(out.size(), size_t(MAX_PATH) - 1);
    std::memcpy(buffer, out.data(), len);
    buffer[len] = 0;
}

bool CMainFrame::ExportDpt(const char* name) {
    if (!name) return false;
    int kind = 0;
    switch (g_currentScreenKind) {
    case SK_TITLE: case SK_LYRICS: case SK_ANIMATION: kind = 1; break;
    case SK_CRAWL: kind = 3; break;
    case SK_ROLL: kind = 2; break;
    default:
        ShowAppMessage(m_hWnd, "卡拉OK和比分屏没有静止图像, 不能输出 DPT 文件!");
        return false;
    }
    CPlayEngine engine;
    const int items = engine.GetItemCount(g_currentScreen);
    HMODULE module = LoadLibraryA(g_dptModuleName);
    if (!module) {
        ShowAppMessage(m_hWnd, "DpsTitle.dll Load Error!");
        return false;
    }
    auto create = reinterpret_cast<DptCreateFn>(reinterpret_cast<void*>(GetProcAddress(module, "DptCreate")));
    auto write = reinterpret_cast<DptWriteFn>(reinterpret_cast<void*>(GetProcAddress(module, "DptWrite")));
    auto close = reinterpret_cast<DptCloseFn>(reinterpret_cast<void*>(GetProcAddress(module, "DptClose")));
    // With a function absent the loop is skipped, yet the module is still freed.
    bool ok = create && write && close;
    if (!ok) ShowAppMessage(m_hWnd, "DpsTitle.dll Load Error!");
    std::string failed;  // the first file not written; the others are still tried
    for (int i = 0; ok && i < items; ++i) {
        int x = 0, y = 0, w = 0, h = 0;
        const uint32_t* image = engine.RenderScreenImage(g_currentScreen, i, 1, &x, &y, &w, &h, 0);
        // one file for a screen of one item; several items each get a numbered file
        char file[MAX_PATH];
        if (items > 1) MakeNumberedDptName(name, file, i);
        else std::snprintf(file, sizeof file, "%s", name);
        bool written = false;
        if (image && w > 0 && h > 0) {
            if (void* handle = create(file, kind)) {
                const int wrote = write(handle, image, w, h);
                // close stands left of && so that the handle is closed even when the write failed;
                // both must return 1.
                written = close(handle) == 1 && wrote == 1;
            }
        }
        engine.FreeScreenImage();
        if (!written) {
            if (failed.empty()) failed = file;
            continue;
        }
        // The host hears of a file only once it is written; the path is this pass's local buffer,
        // valid during the call.
        if (g_hostDialog && g_hostCallback) g_hostCallback(kAddMedia, intptr_t(file), 0, 0, g_hostContext);
    }
    FreeLibrary(module);
    if (!failed.empty()) ReportWriteFailure(failed.c_str());
    return ok && failed.empty();
}

bool CMainFrame::MakeDpsVideo(const char* name) {
    struct Video : FrameOutput {
        const char* name;
        int format = 0;
        CDpsVideoSink sink;
        std::unique_ptr<uint8_t[]> converted;
        bool failed = false;
        bool Open(int frames) override {
            // Leaves failed unset, so a screen without frames brings no write-failure message.
            if (frames <= 0) return false;  // nothing to make
            converted.reset(new (std::nothrow) uint8_t[size_t(g_frameWidth) * size_t(g_frameHeight) * 4]);
            if (converted && sink.Open(name, frames)) return true;
            failed = true;
            return false;
        }
        int Put(int, const uint32_t* pixels, int cancel) override {
            CImageUtil::ConvertFrame(g_frameWidth, g_frameHeight, pixels, converted.get(), 2, format);
            if (!sink.WriteFrame(reinterpret_cast<const uint32_t*>(converted.get()))) {
                failed = true;
                return kFailed;
            }
            return cancel ? kStop : kNext;
        }
    } video;
    if (!name) return false;
    const std::string upper = UpperName(name);
    // Both extensions are looked for anywhere in the name, .RVD first; a name with neither is
    // turned away before anything opens.
    video.format = upper.find(".RVD") != std::string::npos ? 1 : upper.find(".DPS") != std::string::npos ? 3 : 0;
    if (video.format == 0) return false;
    video.name = name;
    const bool ok = MakeFrames("正在制作 DPS 视频文件:", video);
    if (video.failed) ReportWriteFailure(name);
    return ok;
}

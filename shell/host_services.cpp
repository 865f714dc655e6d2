// The host's services on the Tools menu (a title handed back to the host, the host's frame as
// background, the title window shown on the host, the host's timeline and live bypass) and
// the window messages a host sends the frame. Every command is enabled only inside a host;
// those that call the host do nothing without its callback.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_files.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/afx/file_dialog.h"
#include "platform/afx/win_app.h"
#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "platform/win/paths.h"
#include "playout/card_wrap.h"
#include "render/frame_canvas.h"
#include "render/raster_surface.h"
#include "render/screen_renderer.h"
#include "resources/main_frame_ids.h"
#include "shell/main_frame.h"
#include "shell/project_commands.h"
#include "shell/shell_globals.h"
#include "shell/still_files.h"
#include "shell/title_wnd.h"

using namespace projectnames;

namespace {

// The leading backslash joins the name to the path from GetWindowsDirectoryA, which has no
// trailing one unless the folder is a drive's root.
constexpr char kHostStillName[] = "\\NLE2ZolCG.Tga";

// The application's title, else the frame's.
std::string AppTitle(HWND frame) {
    // The result can be empty: without an application name and without a frame window the buffer
    // keeps its initial empty text. A longer caption is cut to 127 characters and the terminator.
    const CWinApp* app = AfxGetApp();
    if (app && app->m_pszAppName) return app->m_pszAppName;
    char title[128] = "";
    if (frame) ::GetWindowTextA(frame, title, sizeof title);
    return title;
}

void Tell(HWND owner, const std::string& text) {
    ::MessageBoxA(owner, text.c_str(), AppTitle(owner).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// The count is clamped to 0..kMaxUnits before it bounds the loop, which keeps the index inside
// g_unitTable. Slots may be null and are passed over.
bool ScreenHoldsUnits(int s) {
    const int n = std::min(std::max(g_unitCount, 0), kMaxUnits);
    for (int i = 0; i < n; ++i)
        if (g_unitTable[i] && g_unitTable[i]->m_screen == s) return true;
    return false;
}

// A screen the host may choose: one below the count, the current one, or one holding units.
bool ScreenInUse(int64_t s) {
    // The range is tested first, on 64 bits, so that the cast to int below loses nothing. With a
    // screen count of 3, screen 7 is still accepted when a unit lies on it.
    if (s < 0 || s >= kMaxScreens) return false;
    return s < g_screenCount || s == g_currentScreen || ScreenHoldsUnits(int(s));
}

// Takes the play time as milliseconds and counts 25 frames a second, rounding to the nearest with
// an exact half going down: 1000 ms gives 25499 / 1000 = 25, 20 ms gives 999 / 1000 = 0, 21 ms
// gives 1024 / 1000 = 1. The 64-bit product keeps a long time from overflowing.
int FramesOfScreen(int screen) { return int((int64_t(GetScreenPlayTime(screen)) * 25 + 499) / 1000); }

}  // namespace

int CMainFrame::CallHost(int selector, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) {
    // Without a callback the answer is 0, which TellWhenRefused does not take for a refusal; only
    // -1 raises its message.
    return g_hostCallback ? g_hostCallback(selector, p1, p2, p3, p4) : 0;
}

void CMainFrame::TellWhenRefused(int answer) {
    if (answer == -1) ::MessageBoxA(m_hWnd, "Failed!", AppTitle(m_hWnd).c_str(), MB_OK);
}

void CMainFrame::OnUpdateHostCommand(CCmdUI* ui) { ui->Enable(g_hostDialog != nullptr); }

// ---- the title back to the host ----

void CMainFrame::OnAddToGallery() {
    if (!g_hostDialog) return;
    CommitTextBox();  // the text typed so far goes back with the title
    // Until a file has been written the count stays -1, so the early returns below cannot leave a
    // count from a former attempt.
    g_hostFrameCount = -1;
    if (g_currentScreen < 0 || g_currentScreen >= kMaxScreens || !ScreenHoldsUnits(g_currentScreen)) return;
    if (g_hostNewTitle) {
        CFileDialog dialog(FALSE, "acg", "noname", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_CREATEPROMPT,
                           "Animation Title Files  (*.acg)|*.acg|All Files (*.*)|*.*||", this);
        if (dialog.DoModal() != IDOK) return;
        const std::string chosen(static_cast<LPCSTR>(dialog.GetPathName()));
        if (chosen.empty()) return;
        // A path exactly as long as the buffer is refused too: the last byte must stay 0 as the
        // terminator.
        if (chosen.size() >= sizeof g_hostFilePath) {
            Tell(m_hWnd, "文件名太长：\n" + chosen);
            return;
        }
        // the name as typed: an upper-cased copy would name another file here
        std::memset(g_hostFilePath, 0, sizeof g_hostFilePath);
        std::memcpy(g_hostFilePath, chosen.data(), chosen.size());
    }
    // For a title that is not new the dialog is skipped, and the path already held in
    // g_hostFilePath is written again.
    std::string path(g_hostFilePath, strnlen(g_hostFilePath, sizeof g_hostFilePath));
    if (path.empty()) return;
    std::string upper = UpperCopy(path);
    // a name chosen under "All Files" is still written as an animation title
    if (!Holds(upper, ".ACG") && !Holds(upper, ".LST")) {
        path += ".acg";
        upper = UpperCopy(path);
    }
    // The path may just have grown by four characters, so the final form is checked here. The
    // limit leaves one byte for the terminator, which the copy back into g_hostFilePath further
    // down needs.
    const std::string refusal = NameRefusal(path, sizeof g_hostFilePath - 1);
    if (!refusal.empty()) {
        Tell(m_hWnd, refusal + "：\n" + path);
        return;
    }
    const int frames = FramesOfScreen(g_currentScreen);
    bool written;
    // The animation title is tested first, so a name for which both tests hold is saved as the
    // current screen alone. The other branch saves the project and makes the path the frame's
    // project file.
    if (Holds(upper, ".ACG")) {
        written = SaveScreenFile(path.c_str(), g_currentScreen);
        if (!written) Tell(m_hWnd, "动画字幕文件未能写出：\n" + path);
    } else {
        written = SaveProject(path.c_str());
        if (written) {
            std::memset(m_projectFile, 0, sizeof m_projectFile);
            CopyWholeChars(path, m_projectFile, sizeof m_projectFile);
            m_changeCount = 0;
            UpdateProjectTitle(1);
        } else {
            Tell(m_hWnd, "工程存盘失败，文件未能写出：\n" + path);
        }
    }
    if (!written) return;  // the editor stays open, and nothing goes back to the host
    // The path is stored again because it may have gained its extension. Everything the host is to
    // find must be in the globals before WM_CLOSE is sent: the close is handled inside
    // SendMessage, so nothing that uses the frame may follow it.
    std::memset(g_hostFilePath, 0, sizeof g_hostFilePath);
    std::memcpy(g_hostFilePath, path.data(), path.size());
    g_hostFrameCount = frames;
    m_returnToHost = 1;
    m_changeCount = 0;
    SendMessage(WM_CLOSE);
}

void CMainFrame::OnSwitchToHost() {
    if (!g_hostDialog) return;
    // Leaves by the same way as OnAddToGallery, but with a count of -1 and an empty path, so there
    // is no title to take over.
    g_hostFrameCount = -1;
    std::memset(g_hostFilePath, 0, sizeof g_hostFilePath);
    m_changeCount = 0;
    m_returnToHost = 1;
    SendMessage(WM_CLOSE);
}

// ---- pictures between the host and the title window ----

void CMainFrame::OnGetHostBackground() {
    if (!g_hostDialog || !g_titleWnd || !g_titleMemDC || m_framePicture.empty()) return;
    const int w = g_frameWidth, h = g_frameHeight;
    const RECT all{0, 0, w, h};
    if (DrawHostFrame(g_titleMemDC, -1, &all)) {
        // OnShowDibOnHost uses the same buffer and leaves its header at 32 bits, so the bit count
        // and the image size are set again before the rows are read.
        auto* header = reinterpret_cast<BITMAPINFOHEADER*>(m_framePicture.data());
        header->biBitCount = 24;
        header->biSizeImage = DWORD(w) * DWORD(h) * 3;
        uint8_t* rows = m_framePicture.data() + sizeof(BITMAPINFOHEADER);
        HBITMAP picture = static_cast<HBITMAP>(GetCurrentObject(g_titleMemDC, OBJ_BITMAP));
        const size_t stride = (size_t(w) * 3 + 3) & ~size_t(3), packed = size_t(w) * 3;
        // padded rows would overrun the picture's w x h x 4 bytes only past 4/3 of a row
        if (picture && GetDIBits(g_titleMemDC, picture, 0, UINT(h), rows, reinterpret_cast<BITMAPINFO*>(header),
                                 DIB_RGB_COLORS) == h) {
            // GDI pads a row to a multiple of 4 bytes; the rows are closed up before they go to
            // the texture. At 720 pixels both lengths are 2160 and the loop does not run; at 718
            // they are 2156 and 2154, and row 1 moves from offset 2156 to 2154. Source and target
            // overlap, hence memmove, and going upward from row 1 overwrites no row still to be
            // moved.
            for (int y = 1; y < h && stride != packed; ++y)
                std::memmove(rows + size_t(y) * packed, rows + size_t(y) * stride, packed);
            if (g_frameCanvas) g_frameCanvas->SetTexture(1, rows, w, h);
        }
    }
    g_cloudBackground = 1;
    if (::IsWindow(g_titleWnd->m_hWnd)) {
        g_titleWnd->PrepareBackground(g_currentScreen, 1);
        g_titleWnd->Redraw(0);
    }
}

void CMainFrame::OnShowDibOnHost() {
    if (!g_hostDialog || !g_hostCallback || !g_titleMemDC || m_framePicture.empty()) return;
    const int w = g_frameWidth, h = g_frameHeight;
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(m_framePicture.data());
    header->biBitCount = 32;
    header->biHeight = h;  // bottom-up rows
    // At the 720 x 576 set by OnCreate this is 1658880 bytes, exactly the room reserved there
    // behind the header.
    header->biSizeImage = DWORD(w) * DWORD(h) * 4;
    HBITMAP picture = static_cast<HBITMAP>(GetCurrentObject(g_titleMemDC, OBJ_BITMAP));
    if (!picture || GetDIBits(g_titleMemDC, picture, 0, UINT(h), m_framePicture.data() + sizeof(BITMAPINFOHEADER),
                              reinterpret_cast<BITMAPINFO*>(header), DIB_RGB_COLORS) != h)
        return;
    // The host gets one block, the header with the rows right behind it. The memory stays the
    // frame's own.
    TellWhenRefused(CallHost(HOST_SHOW_PICTURE, 0, 0, intptr_t(m_framePicture.data()), g_hostContext));
}

// ---- the host's gallery, timeline and live signal ----

void CMainFrame::OnDeleteFromGallery() {
    if (!g_hostDialog || !g_hostCallback) return;
    CallHost(HOST_DELETE_FROM_GALLERY, intptr_t(m_lastImageFile), 0, 0, g_hostContext);
}

void CMainFrame::OnPlayTimeline() {
    if (!g_hostDialog || !g_hostCallback) return;
    CallHost(HOST_PLAY_TIMELINE, 0, 1, 0, g_hostContext);
}

void CMainFrame::OnStopTimeline() {
    if (!g_hostDialog || !g_hostCallback) return;
    TellWhenRefused(CallHost(HOST_STOP_TIMELINE, 0, 0, 0, g_hostContext));
}

void CMainFrame::OnPlaySetup() {
    if (!g_hostDialog || !g_hostCallback) return;
    // big enough for any program folder; a path cut short would name another clip
    char path[sizeof g_programDir + 32] = "";
    bool fits = true;
    const int kind = g_currentScreen >= 0 && g_currentScreen < kMaxScreens ? g_screenTable[g_currentScreen].kind : -1;
    if (kind == SK_CRAWL || kind == SK_ROLL) {
        const char* leaf = kind == SK_CRAWL ? "demo_crawl.dpt" : "demo_roll.dpt";
        const int n = std::snprintf(path, sizeof path, "%.*s\\libs\\%s", int(strnlen(g_programDir, sizeof g_programDir)),
                                    g_programDir, leaf);
        // snprintf returns the length it would have needed, so a result at or above the buffer
        // size means a cut path. The background is then still cleared, but no clip is named. For
        // kinds other than crawl and roll the path stays empty and is sent so.
        fits = n > 0 && size_t(n) < sizeof path;
    }
    CallHost(HOST_CLEAR_BACKGROUND, 0, 0, 0, g_hostContext);
    if (fits) CallHost(HOST_PLAY_SETUP, intptr_t(path), 0, 0, g_hostContext);
}

void CMainFrame::OnSaveAsDps() {}

void CMainFrame::OnLiveBypass() {
    if (!g_hostDialog || !g_hostCallback) return;
    int answer;
    if (m_liveBypass == 1) {
        answer = CallHost(HOST_BYPASS_OFF, 0, 0, 0, g_hostContext);
        m_liveBypass = 0;
    } else {
        answer = CallHost(HOST_BYPASS_ON, 0, 0, 0, g_hostContext);
        m_liveBypass = 1;
    }
    TellWhenRefused(answer);
}

void CMainFrame::OnLiveSource() {
    if (!g_hostDialog || !g_hostCallback) return;
    const int answer = CallHost(HOST_BYPASS_ON, 0, 1, 0, g_hostContext);
    // The live source is the bypass switched on with the second parameter 1. Marking it as on
    // makes the next OnLiveBypass switch it off.
    m_liveBypass = 1;
    TellWhenRefused(answer);
}

void CMainFrame::OnHostClearBackground() {
    if (!g_hostDialog || !g_hostCallback) return;
    CallHost(HOST_CLEAR_BACKGROUND, 0, 0, 0, g_hostContext);
}

// ---- the host's window messages ----

LRESULT CMainFrame::OnHostSelectScreen(WPARAM wParam, LPARAM) {
    // A number that is not in use leaves the former choice standing, and that screen is then
    // shown. The render messages work on m_hostScreen as well. Where WPARAM has 32 bits, -1
    // arrives as 4294967295 and fails the upper bound.
    if (ScreenInUse(int64_t(wParam))) m_hostScreen = int32_t(wParam);
    const int screen = m_hostScreen;
    if (screen < 0 || screen >= kMaxScreens || screen == g_currentScreen) return 0;
    SwitchScreen(g_currentScreen, screen);
    RebuildTimeline();
    RefillUnitTree();
    DeselectInTitleWindow();
    RedrawTitleWindow();
    m_screenStrip.Rebuild(0, screen);
    ShowScreen(screen, 0);
    return 0;
}

LRESULT CMainFrame::OnHostReserved(WPARAM, LPARAM) { return 0; }

LRESULT CMainFrame::OnHostShow(WPARAM, LPARAM) {
    ShowWindow(SW_SHOWNORMAL);
    return 0;
}

LRESULT CMainFrame::OnHostRenderStill(WPARAM, LPARAM) {
    const int screen = m_hostScreen;
    if (screen < 0 || screen >= kMaxScreens) return -1;
    char folder[MAX_PATH] = "";
    const UINT n = GetWindowsDirectoryA(folder, sizeof folder);
    // When the buffer is too small the call returns the size it needs instead of the length
    // written, hence the second test.
    if (n == 0 || n >= sizeof folder) return -1;
    const std::string name = std::string(folder) + kHostStillName;
    constexpr int kWidth = 720, kHeight = 576;
    std::unique_ptr<uint32_t[]> still(new (std::nothrow) uint32_t[size_t(kWidth) * kHeight]());
    if (!still) return -1;
    int frames;
    {
        std::unique_ptr<CScreenRenderer> renderer(new CScreenRenderer(screen, kWidth, kHeight));
        frames = renderer->GetFrameCount();
        renderer->RenderStill(still.get());
    }
    // the host reads the file: one that was not written is no still
    if (!WriteTgaFile(name.c_str(), still.get(), kWidth, kHeight)) return -1;
    return frames;
}

LRESULT CMainFrame::OnHostRenderFrame(WPARAM, LPARAM frame) {
    const int screen = m_hostScreen;
    if (screen < 0 || screen >= kMaxScreens || !g_card || !g_card->Ready() || !g_cardSurface) return 0;
    constexpr int kWidth = 720, kHeight = 576;
    std::unique_ptr<uint32_t[]> pixels(new (std::nothrow) uint32_t[size_t(kWidth) * kHeight]());
    if (!pixels) return 0;
    std::unique_ptr<CScreenRenderer> renderer(new CScreenRenderer(screen, kWidth, kHeight));
    // A negative frame number becomes 0 and one beyond INT32_MAX is capped, so the cast to int
    // cannot wrap.
    renderer->RenderFrame(int(std::clamp<LPARAM>(frame, 0, INT32_MAX)), pixels.get(), 0, 0);
    g_cardSurface->Blit(0, 0, kWidth, kHeight, pixels.get());
    return 1;
}

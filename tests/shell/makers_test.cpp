// The frame makers of the running editor: the numbered TGA sequence and the AVI clip, each
// frame as the screen renderer makes it, stopped by Esc or by the progress window's cancel.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "editor_run.h"
#include "model/fill_layer.h"
#include "model/screen_record.h"
#include "model/settings_record.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/afx/wnd.h"
#include "platform/dpt/dpt_clip.h"
#include "playout/play_ctrl_dlg.h"
#include "playout/output_sink.h"
#include "playout/progress_dlg.h"
#include "render/image_util.h"
#include "render/screen_renderer.h"

using namespace editortest;

namespace {

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

uint32_t Le32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(b.at(at + size_t(i)));
    return v;
}

// The frames of an uncompressed AVI: the data of every "00db"/"00dc" chunk in its movi list.
std::vector<std::string> AviFrames(const std::string& file) {
    std::vector<std::string> frames;
    size_t at = file.find("movi");
    if (at == std::string::npos) return frames;
    for (at += 4; at + 8 <= file.size();) {
        const std::string id = file.substr(at, 4);
        const size_t size = Le32(file, at + 4);
        if (id == "idx1" || at + 8 + size > file.size()) break;
        if (id == "00db" || id == "00dc") frames.push_back(file.substr(at + 8, size));
        at += 8 + size + (size & 1);
    }
    return frames;
}

// A title screen of n frames: held, no wipes, a moving nothing; two coloured units.
void TitleScreen(int frames) {
    InitScreenRecord(&g_screenTable[0], 0);
    g_screenTable[0].background.alphaValue = 255;
    g_screenTable[0].wipeInLength = 0;
    g_screenTable[0].wipeOutLength = 0;
    g_screenTable[0].holdLength = frames;
    for (int i = 0; i < 2; ++i) {
        auto* u = new CTitleUnit(nullptr, &g_fontTemplate, 100 + 200 * i, 100, 300 + 200 * i, 200);
        std::strcpy(u->m_text, i ? "B" : "A");
        u->m_screen = 0;
        g_unitTable[g_unitCount++] = u;
    }
}

CProgressDlg* ShownProgress() {
    CProgressDlg* found = nullptr;
    EnumWindows(
        [](HWND h, LPARAM out) -> BOOL {
            if (auto* p = dynamic_cast<CProgressDlg*>(CWnd::FromHandlePermanent(h)); p && ::IsWindowVisible(h)) {
                *reinterpret_cast<CProgressDlg**>(out) = p;
                return FALSE;
            }
            return TRUE;
        },
        LPARAM(&found));
    return found;
}

// A window of the test whose message, posted before a maker starts, arrives at the maker's
// first pass of the message loop (after frame 0).
struct DuringMaker {
    static inline std::function<void()> action;
    HWND hwnd = nullptr;
    DuringMaker() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_USER && action) action();
            return DefWindowProcA(h, m, w, l);
        };
        wc.lpszClassName = "MakerProbe";
        RegisterClassA(&wc);
        hwnd = CreateWindowExA(0, "MakerProbe", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    }
    ~DuringMaker() {
        DestroyWindow(hwnd);
        UnregisterClassA("MakerProbe", nullptr);
        action = nullptr;
    }
    void Arm(std::function<void()> a) {
        action = std::move(a);
        PostMessageA(hwnd, WM_USER, 0, 0);
    }
};

using Makers = EditorTest;

// Every frame as its own TGA named by its number, each as the renderer makes it for the
// field choice; the sequence written while the editor refuses to close.
TEST_F(Makers, TgaSequenceWritesEveryFrameByNumberWithTheChosenField) {
    std::string frame7;
    bool made = false;
    WhenShown([&] {
        TitleScreen(12);
        g_settings.fieldChoice = 1;
        made = g_mainFrame->MakeTgaSequence(Typed("clip.tga").c_str());
        std::vector<uint32_t> want(720 * 576);
        CScreenRenderer renderer(0, 720, 576);
        renderer.RenderFrame(7, want.data(), 1, 0);
        frame7.assign(reinterpret_cast<const char*>(want.data()), want.size() * 4);
        g_settings.fieldChoice = 0;
    });
    EXPECT_EQ(Launch(), 1);
    EXPECT_TRUE(made);
    for (int i = 0; i < 12; ++i) {
        char leaf[32];
        std::snprintf(leaf, sizeof leaf, "clip%04d.tga", i);
        const std::string b = ReadBytes(Folder() / leaf);
        ASSERT_EQ(b.size(), 1658930u) << leaf;
        if (i == 7)
            for (int y = 0; y < 576; ++y)
                ASSERT_EQ(b.compare(50 + size_t(575 - y) * 2880, 2880, frame7, size_t(y) * 2880, 2880), 0) << y;
        fs::remove(Folder() / leaf);
    }
    EXPECT_FALSE(fs::exists(Folder() / "clip0012.tga"));
}

// Esc and the progress window's cancel end a maker after the frame in hand: the TGA sequence
// does not write the frame it was rendering when cancelled, the AVI already has. While the
// maker runs the progress window counts, the close box is refused and the editor is busy.
TEST_F(Makers, EscAndCancelEndTheMakerAndTheEditorGoesOn) {
    struct Case {
        bool avi, esc;
        size_t frames;
    };
    for (const Case c : {Case{false, true, 1}, Case{false, false, 1}, Case{true, true, 1}, Case{true, false, 2}}) {
        SCOPED_TRACE(std::string(c.avi ? "avi" : "tga") + (c.esc ? " esc" : " cancel"));
        cgtest::ResetWindows();
        cgtest::ResetTitleModel();
        std::string title, count;
        bool closed = true;
        int busy = 0;
        size_t units = 0;
        std::string first;  // frame 0 as the AVI holds it
        WhenShown([&] {
            TitleScreen(30);
            DuringMaker probe;
            probe.Arm([&] {
                if (CProgressDlg* p = ShownProgress()) {
                    title = p->m_title;
                    count = p->m_count;
                    if (!c.esc) cgtest::Click(::GetDlgItem(p->m_hWnd, IDCANCEL), 4, 4);
                }
                busy = g_busyMode;
                ::SendMessageA(g_mainFrame->m_hWnd, WM_CLOSE, 0, 0);
                closed = !::IsWindow(g_mainFrame->m_hWnd);
                if (c.esc) ::PostMessageA(g_mainFrame->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
            });
            if (c.avi) g_mainFrame->MakeAvi(Typed("stop.avi").c_str(), 1);
            else g_mainFrame->MakeTgaSequence(Typed("stop.tga").c_str());
            units = size_t(g_unitCount);
            std::vector<uint32_t> rendered(720 * 576);
            CScreenRenderer(0, 720, 576).RenderFrame(0, rendered.data(), 0, 0);
            first.resize(720 * 576 * 3);
            CImageUtil::ConvertFrame(720, 576, rendered.data(), first.data(), 2, 1);
        });
        EXPECT_EQ(Launch(), 1);
        EXPECT_EQ(title, c.avi ? "正在制作 AVI 视频文件:" : "正在制作 TGA:");
        EXPECT_EQ(count, "完成 0 帧");
        EXPECT_FALSE(closed);
        EXPECT_EQ(busy, 2);
        EXPECT_EQ(g_busyMode, 0);
        EXPECT_EQ(units, 2u);
        if (c.avi) {
            const std::vector<std::string> frames = AviFrames(ReadBytes(Folder() / "stop.avi"));
            EXPECT_EQ(frames.size(), c.frames);
            if (!frames.empty()) EXPECT_TRUE(frames[0] == first);
            fs::remove(Folder() / "stop.avi");
        } else {
            EXPECT_TRUE(fs::exists(Folder() / "stop0000.tga"));
            EXPECT_FALSE(fs::exists(Folder() / "stop0001.tga"));
            fs::remove(Folder() / "stop0000.tga");
        }
    }
}

}  // namespace

namespace {

TEST(DptNames, NumberedAtTheFilePartsLastDot) {
    struct Case {
        const char* name;
        int n;
        const char* want;
    };
    for (const Case c : {Case{"C:\\LYRIC.DPT", 7, "C:\\LYRIC007.DPT"}, Case{"C:\\OUT.DIR\\LYRIC.DPT", 0, "C:\\OUT.DIR\\LYRIC000.DPT"},
                         Case{"C:\\OUT.DIR\\LYRIC", 12, "C:\\OUT.DIR\\LYRIC012.DPT"}, Case{"C:\\L.DPT", 1234, "C:\\L1234.DPT"}}) {
        char out[MAX_PATH];
        CMainFrame::MakeNumberedDptName(c.name, out, c.n);
        EXPECT_STREQ(out, c.want);
    }
}

std::vector<std::string> g_addedMedia;
int RecordHost(int selector, intptr_t p1, intptr_t, intptr_t, intptr_t) {
    if (selector == 1) g_addedMedia.emplace_back(reinterpret_cast<const char*>(p1));
    return 1;
}

// A lyrics screen of three lines: three numbered DPT files of one frame each, the host told of
// each; a missing module or a karaoke screen writes nothing and says why.
TEST_F(Makers, DptExportWritesAFilePerLineAndTellsTheHost) {
    g_addedMedia.clear();
    bool missing = true, karaoke = true;
    WhenShown([&] {
        InitScreenRecord(&g_screenTable[0], SK_LYRICS);
        g_screenTable[0].kind = SK_LYRICS;
        g_currentScreenKind = SK_LYRICS;
        for (int i = 0; i < 3; ++i) {
            auto* u = new CTitleUnit(nullptr, &g_fontTemplate, 100, 400, 600, 460);
            std::snprintf(u->m_text, sizeof u->m_text, "line %d", i);
            u->m_screen = 0;
            u->m_item = i;
            u->Render(3);
            g_unitTable[g_unitCount++] = u;
        }
        EXPECT_TRUE(g_mainFrame->ExportDpt(Typed("L.DPT").c_str()));
        const char* module = g_dptModuleName;
        g_dptModuleName = "NoSuchTitle.dll";
        missing = g_mainFrame->ExportDpt(Typed("M.DPT").c_str());
        g_dptModuleName = module;
        g_currentScreenKind = SK_KARAOKE;
        karaoke = g_mainFrame->ExportDpt(Typed("K.DPT").c_str());
        g_currentScreenKind = SK_LYRICS;
    });
    EXPECT_EQ(LaunchEditor(0, RecordHost, 7, kHostIdentity, 0, 0), 1);
    std::vector<std::string> want;
    for (int i = 0; i < 3; ++i) {
        const std::string leaf = "L00" + std::to_string(i) + ".DPT";
        want.push_back(Typed(leaf));
        DptClip clip;
        ASSERT_TRUE(ReadDptClip(Typed(leaf).c_str(), &clip)) << leaf;
        EXPECT_EQ(clip.kind, 1u);
        EXPECT_EQ(clip.frames.size(), 1u);
        EXPECT_GT(clip.width, 0u);
        fs::remove(Folder() / leaf);
    }
    EXPECT_EQ(g_addedMedia, want);
    EXPECT_FALSE(missing);
    EXPECT_FALSE(karaoke);
    EXPECT_FALSE(fs::exists(Folder() / "M.DPT"));
    EXPECT_FALSE(fs::exists(Folder() / "K.DPT"));
    ASSERT_EQ(cgtest::MessageBoxes().size(), 2u);
    EXPECT_EQ(cgtest::MessageBoxes()[0].text, "DpsTitle.dll Load Error!");
}

}  // namespace

namespace {

// The video drive's files: 24-bit rows bottom-up for .RVD, 32-bit for .DPS, every frame as
// the renderer makes it; any other name makes nothing.
TEST_F(Makers, DpsVideoTakesItsFormatFromTheName) {
    std::string first24, first32;
    bool other = true;
    WhenShown([&] {
        TitleScreen(5);
        EXPECT_TRUE(g_mainFrame->MakeDpsVideo(Typed("clip.rvd").c_str()));
        EXPECT_TRUE(g_mainFrame->MakeDpsVideo(Typed("clip.DPS").c_str()));
        other = g_mainFrame->MakeDpsVideo(Typed("clip.vid").c_str());
        std::vector<uint32_t> rendered(720 * 576);
        CScreenRenderer(0, 720, 576).RenderFrame(4, rendered.data(), 0, 0);
        first24.resize(720 * 576 * 3);
        first32.resize(720 * 576 * 4);
        CImageUtil::ConvertFrame(720, 576, rendered.data(), first24.data(), 2, 1);
        CImageUtil::ConvertFrame(720, 576, rendered.data(), first32.data(), 2, 3);
    });
    EXPECT_EQ(Launch(), 1);
    EXPECT_FALSE(other);
    DpsVideo rvd, dps;
    ASSERT_TRUE(ReadDpsVideo(Typed("clip.rvd").c_str(), &rvd));
    ASSERT_TRUE(ReadDpsVideo(Typed("clip.DPS").c_str(), &dps));
    EXPECT_EQ(rvd.format, 1u);
    EXPECT_EQ(dps.format, 3u);
    ASSERT_EQ(rvd.frames.size(), 5u);
    ASSERT_EQ(dps.frames.size(), 5u);
    EXPECT_TRUE(rvd.frames[4] == first24);
    EXPECT_TRUE(dps.frames[4] == first32);
    EXPECT_FALSE(fs::exists(Folder() / "clip.vid"));
    fs::remove(Folder() / "clip.rvd");
    fs::remove(Folder() / "clip.DPS");
}

}  // namespace

// The animation-file page and the effect pages on the null display: a TGA sequence made into
// an .fls file and read back, the converter's refusals, a preview centred in the title window,
// paced on the program clock and stopped by ESC, the drag of Use, and what each effect page
// writes into a unit, loads from one and announces to the frame.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effects/ani_source.h"
#include "model/screen_record.h"
#include "model/shell_services.h"
#include "pages/def_ani.h"
#include "pages/def_ani_effects.h"
#include "pages/style_state.h"
#include "pages_fixture.h"
#include "platform/win/commdlg.h"
#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "playout/play_state.h"
#include "resources/def_ani_ids.h"

namespace pages_test {
namespace {

using Picture = std::vector<uint32_t>;

constexpr UINT kRecordUndo = 0x4D7;
constexpr UINT kModelChanged = 0x4D5;

// A 32-bit top-down TGA.
void WriteTga(const fs::path& path, int w, int h, const Picture& px) {
    std::vector<uint8_t> b(18, 0);
    b[2] = 2;
    b[12] = uint8_t(w), b[13] = uint8_t(w >> 8), b[14] = uint8_t(h), b[15] = uint8_t(h >> 8);
    b[16] = 32;
    b[17] = 0x28;
    for (uint32_t p : px)
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(p >> (8 * i)));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// Frame k of a w x h sequence: opaque, its colour carries k, with a bar that moves.
Picture Frame(int k, int w, int h) {
    Picture p(size_t(w) * size_t(h), 0xFF102030u + uint32_t(k) * 0x010101u);
    for (int y = 0; y < h; ++y) p[size_t(y) * size_t(w) + size_t(k % w)] = 0xFFF0F0F0u;
    return p;
}

// A plain window in the frame's place that records the private messages the pages send.
struct RecordingFrame {
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    HWND hwnd = nullptr;
    std::vector<Message> messages;

    static RecordingFrame*& Current() {
        static RecordingFrame* frame = nullptr;
        return frame;
    }
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (RecordingFrame* f = Current(); f && message >= WM_USER && message < 0x800)
            f->messages.push_back(Message{message, wParam, lParam});
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    RecordingFrame() {
        Current() = this;
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "AniPagesFrame";
        RegisterClassA(&wc);
        hwnd = CreateWindowExA(0, "AniPagesFrame", "frame", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr,
                               nullptr, nullptr);
        g_mainFrameWnd = hwnd;
    }
    ~RecordingFrame() {
        g_mainFrameWnd = nullptr;
        DestroyWindow(hwnd);
        UnregisterClassA("AniPagesFrame", nullptr);
        Current() = nullptr;
    }
    // The undo records and change notices, in order.
    std::vector<Message> Model() const {
        std::vector<Message> model;
        for (const Message& m : messages)
            if (m.message == kRecordUndo || m.message == kModelChanged) model.push_back(m);
        return model;
    }
    int Count(UINT message) const {
        int n = 0;
        for (const Message& m : messages) n += m.message == message;
        return n;
    }
};

class AniPagesTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        cgtest::ClearCommonDialogs();
        frame = std::make_unique<RecordingFrame>();
        // the title window's client DC: a 720 x 576 picture the preview draws into
        title = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 720, -576, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        bitmap = CreateDIBSection(title, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        titlePixels = static_cast<uint32_t*>(bits);
        old = SelectObject(title, bitmap);
        g_titleDC = title;
        g_templateUnit = new CTitleUnit(nullptr, RECT{0, 0, 0, 0});
        SYSTEMTIME start{2026, 12, 6, 19, 10, 0, 0, 0};
        cgtest::UseManualClock(start);
    }
    void TearDown() override {
        pages.clear();
        cgtest::UseSystemClock();
        g_titleDC = nullptr;
        SelectObject(title, old);
        DeleteObject(bitmap);
        DeleteDC(title);
        frame.reset();
        delete g_templateUnit;
        g_templateUnit = nullptr;
        PagesTest::TearDown();
    }
    template <class Page>
    Page* Open(UINT templateId) {
        // one page shown at a time, as the strip shows them
        for (auto& shown : pages) shown->ShowWindow(SW_HIDE);
        auto* page = new Page;
        pages.emplace_back(page);
        EXPECT_TRUE(page->Create(templateId, CWnd::FromHandle(frame->hwnd)));
        page->SetWindowPos(nullptr, 78, 606, 722, 134, SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOACTIVATE);
        cgtest::PumpPending();
        return page;
    }
    static void Press(CWnd* page, int id) {
        cgtest::Click(GetDlgItem(page->m_hWnd, id), 4, 4);
        cgtest::PumpPending();
    }
    static void Type(CWnd* page, int id, const char* text) {
        SetDlgItemTextA(page->m_hWnd, id, text);
        cgtest::PumpPending();
    }
    std::string P(const std::string& name) const { return (folder / name).string(); }
    void Sequence(const std::string& stem, int count, int w, int h) {
        for (int k = 0; k < count; ++k) {
            char name[64];
            std::snprintf(name, sizeof name, "%s%04d.tga", stem.c_str(), k + 1);
            WriteTga(folder / name, w, h, Frame(k, w, h));
        }
    }
    // The animation page with both paths chosen through the file dialogs, then made.
    CDefAni* Made(const std::string& first, const std::string& out) {
        CDefAni* page = Open<CDefAni>(IDD_DEF_ANI);
        cgtest::QueueFileDialogAnswer({first});
        Press(page, IDC_ANI_TGA_BROWSE);
        PickFls(page, out);
        Press(page, IDC_ANI_MAKE);
        return page;
    }
    // The file dialog for saving asks before it takes a file that exists: yes.
    static void PickFls(CWnd* page, const std::string& file) {
        if (fs::exists(file)) cgtest::QueueMessageBoxAnswer(IDYES);
        cgtest::QueueFileDialogAnswer({file});
        Press(page, IDC_ANI_FLS_BROWSE);
    }
    // What the page itself told the operator.
    static std::vector<std::string> PageMessages() {
        std::vector<std::string> texts;
        for (const auto& box : cgtest::MessageBoxes())
            if (box.caption == "动画文件") texts.push_back(box.text);
        return texts;
    }
    CTitleUnit* Selected(int w, int h) {
        auto* u = new CTitleUnit(nullptr, RECT{100, 100, 100 + w, 100 + h});
        u->m_screen = 0;
        g_unitTable[g_unitCount] = u;
        g_selectedUnit = g_unitCount++;
        return u;
    }

    std::unique_ptr<RecordingFrame> frame;
    std::vector<std::unique_ptr<CPropertyPage>> pages;
    HDC title = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    uint32_t* titlePixels = nullptr;
};

// ---- the animation-file page ----

TEST_F(AniPagesTest, MakeWritesAFileTheReaderReadsBackFrameForFrame) {
    Sequence("seq", 30, 24, 12);
    WriteTga(folder / "seq0032.tga", 24, 12, Frame(40, 24, 12));  // after the gap: not taken
    CDefAni* page = Made(P("seq0001.tga"), P("out.fls"));
    EXPECT_TRUE(PageMessages().empty());
    EXPECT_FALSE(fs::exists(P("out.fls.part")));
    CAniSource player(P("out.fls").c_str(), 0, 0, 24, 12);
    ASSERT_EQ(player.GetFrameCount(), 30);
    for (int k = 0; k < 30; ++k) {
        int x = -1, y = -1, w = 0, h = 0;
        const uint32_t* px = player.GetFlsFrame(k, &x, &y, &w, &h);
        ASSERT_NE(px, nullptr) << k;
        ASSERT_EQ(w, 24);
        ASSERT_EQ(h, 12);
        EXPECT_EQ(Picture(px, px + 24 * 12), Frame(k, 24, 12)) << "frame " << k;
    }
    // the made file is the one a preview and a use take
    EXPECT_EQ(std::string(page->FlsPath()), P("out.fls"));
}

TEST_F(AniPagesTest, MakeRefusesBadSequencesAndKeepsAnOlderFileWhole) {
    Sequence("ok", 3, 8, 8);
    WriteTga(folder / "logo.tga", 8, 8, Frame(0, 8, 8));
    Sequence("bad", 4, 8, 8);
    std::ofstream(folder / "bad0003.tga", std::ios::binary) << "not a picture";
    const std::vector<uint8_t> older{1, 2, 3, 4};
    struct Case {
        const char* first;
        std::string out;
        const char* named;  // the file the message names
    } cases[] = {
        {"logo.tga", P("old.fls"), "logo.tga"},            // no four-digit number
        {"none0001.tga", P("old.fls"), "none0001.tga"},    // the first picture is missing
        {"bad0001.tga", P("old.fls"), "bad0003.tga"},      // a damaged picture in the run
        {"ok0001.tga", P("no/such/dir/x.fls"), "x.fls"},   // the file cannot be created
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        std::ofstream(folder / "old.fls", std::ios::binary).write(reinterpret_cast<const char*>(older.data()), 4);
        cgtest::ClearMessageBoxes();
        // typed: the file dialog would not take a missing picture
        CDefAni* page = Open<CDefAni>(IDD_DEF_ANI);
        Type(page, IDC_ANI_TGA_FILE, P(c.first).c_str());
        PickFls(page, c.out);
        Press(page, IDC_ANI_MAKE);
        const std::vector<std::string> told = PageMessages();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(c.named), std::string::npos) << told[0];
        EXPECT_EQ(Bytes(P("old.fls")), older);
        EXPECT_FALSE(fs::exists(P("old.fls.part")));
        pages.clear();
    }
}

TEST_F(AniPagesTest, PreviewDrawsTheFileCentredOrNothing) {
    // a 200 x 100 picture with one red pixel in its top-left corner
    Picture picture(200 * 100, 0xFF2040A0u);
    picture[0] = 0xFFFF0000u;
    WriteTga(folder / "wide0001.tga", 200, 100, picture);
    std::ofstream(folder / "broken.fls", std::ios::binary) << "KMXD but not a header";
    struct Case {
        std::string file;
        POINT origin;
        int frames;
    } cases[] = {{P("wide.fls"), {260, 238}, 1}, {P("broken.fls"), {240, 198}, 0}, {P("missing.fls"), {240, 198}, 0}};
    CDefAni* page = Made(P("wide0001.tga"), P("wide.fls"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::fill_n(titlePixels, 720 * 576, 0u);
        PickFls(page, c.file);
        Press(page, IDC_ANI_PREVIEW);
        EXPECT_EQ(page->LastPreviewOrigin().x, c.origin.x);
        EXPECT_EQ(page->LastPreviewOrigin().y, c.origin.y);
        EXPECT_EQ(page->LastPreviewFrames(), c.frames);
        const uint32_t corner = titlePixels[size_t(c.origin.y) * 720 + size_t(c.origin.x)] & 0xFFFFFF;
        EXPECT_EQ(corner, c.frames ? 0xFF0000u : 0u);
        if (c.frames) {
            EXPECT_EQ(titlePixels[size_t(238 + 99) * 720 + 260 + 199] & 0xFFFFFF, 0x2040A0u);
            EXPECT_EQ(titlePixels[size_t(238) * 720 + 259] & 0xFFFFFF, 0u);  // nothing left of it
        }
    }
    EXPECT_TRUE(PageMessages().empty());
}

TEST_F(AniPagesTest, PreviewKeepsTimeAndStopsOnEscape) {
    Sequence("run", 50, 16, 8);
    CDefAni* page = Made(P("run0001.tga"), P("run.fls"));
    DWORD start = GetTickCount();
    Press(page, IDC_ANI_PREVIEW);
    EXPECT_EQ(page->LastPreviewFrames(), 50);
    EXPECT_FALSE(page->LastPreviewStopped());
    const DWORD took = GetTickCount() - start;
    EXPECT_GE(took, 2000u);
    EXPECT_LT(took, 2060u);

    // a header that promises more frames than the file holds ends with the last one there
    std::vector<uint8_t> cut = Bytes(P("run.fls"));
    PutI32(P("run.fls"), 12, int32_t((cut.size() - 164) / 40));  // as many as could fit
    start = GetTickCount();
    Press(page, IDC_ANI_PREVIEW);
    EXPECT_GE(page->LastPreviewFrames(), 50);
    EXPECT_LE(page->LastPreviewFrames(), 52);
    EXPECT_LT(GetTickCount() - start, 2200u);
    std::ofstream(P("run.fls"), std::ios::binary).write(reinterpret_cast<const char*>(cut.data()), std::streamsize(cut.size()));

    // ESC half a second in ends it at the frame it is on
    static HWND target = nullptr;
    target = page->m_hWnd;
    SetTimer(nullptr, 0, 500, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        PostMessageA(target, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    start = GetTickCount();
    Press(page, IDC_ANI_PREVIEW);
    EXPECT_TRUE(page->LastPreviewStopped());
    EXPECT_GE(page->LastPreviewFrames(), 12);
    EXPECT_LE(page->LastPreviewFrames(), 14);
    EXPECT_LT(GetTickCount() - start, 600u);
}

TEST_F(AniPagesTest, UseDragsTheLastExchangedPathLowerCased) {
    CDefAni* page = Open<CDefAni>(IDD_DEF_ANI);
    // an empty path still starts the drag, with an empty file
    std::snprintf(g_textureFile, sizeof g_textureFile, "%s", "previous.bmp");
    g_textureFlags = 3;
    Press(page, IDC_ANI_USE);
    ASSERT_EQ(frame->Count(WM_BEGIN_LIBRARY_DRAG), 1);
    EXPECT_EQ(frame->messages.back().wParam, WPARAM(DRAG_ANIMATION_FILE));
    EXPECT_EQ(frame->messages.back().lParam, 0);
    EXPECT_STREQ(g_textureFile, "");
    EXPECT_EQ(g_textureFlags, 1);

    cgtest::QueueFileDialogAnswer({"D:\\Anim\\Logo动画.FLS"});
    Press(page, IDC_ANI_FLS_BROWSE);
    // typed but neither picked nor made: Use and Preview keep the last exchanged name
    Type(page, IDC_ANI_FLS_FILE, "D:\\Other.fls");
    Press(page, IDC_ANI_USE);
    EXPECT_STREQ(g_textureFile, "d:\\anim\\logo动画.fls");
    Press(page, IDC_ANI_PREVIEW);
    EXPECT_EQ(page->LastPreviewOrigin().x, 240);
    EXPECT_EQ(std::string(page->FlsPath()), "D:\\Anim\\Logo动画.FLS");
    // each of the three buttons lets the other two up
    auto* preview = static_cast<CBmpButton*>(CWnd::FromHandlePermanent(GetDlgItem(page->m_hWnd, IDC_ANI_PREVIEW)));
    auto* use = static_cast<CBmpButton*>(CWnd::FromHandlePermanent(GetDlgItem(page->m_hWnd, IDC_ANI_USE)));
    EXPECT_TRUE(preview->GetCheck());
    EXPECT_FALSE(use->GetCheck());
}

// ---- the effect pages ----

TEST_F(AniPagesTest, EachPageWritesItsRowIntoTheSelectedUnit) {
    g_screenTable[0].wipeInKind = SW_FADE;
    struct Case {
        const char* name;
        std::function<CAniEffectPage*()> drive;
        int32_t params[6];
        int mode;
    };
    const Case cases[] = {
        {"page curl",
         [&] {
             auto* p = Open<CDefAni2>(IDD_DEF_ANI2);
             Press(p, IDC_CURL_KIND_TURN);
             Press(p, IDC_CURL_POSE_FIRST + 2);
             Press(p, IDC_CURL_DIRECTION_FIRST + 3);  // down-left
             Press(p, IDC_CURL_BACK_COLOUR);
             cgtest::QueueColorDialogAnswer(true, 0x123456);
             SendMessageA(p->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_CURL_COLOUR, BN_CLICKED), 0);
             Type(p, IDC_CURL_LENGTH_EDIT, "345");
             return p;
         },
         {1, 2, 3, 1, 0x123456, 345},
         200},
        {"sphere turn",
         [&] {
             auto* p = Open<CDefAni3>(IDD_DEF_ANI3);
             Press(p, IDC_BEND_POSE_FIRST + 4);  // 反转
             Press(p, IDC_MOTION_FIRST + 6);     // down to a stop
             Press(p, IDC_BEND_LEVEL);           // 平起 off
             return p;
         },
         {1, 4, 6, 0, 77, 88},
         201},
        {"bend",
         [&] {
             auto* p = Open<CDefAni3>(IDD_DEF_ANI3);
             Press(p, IDC_BEND_POSE_FIRST + 2);  // 展收
             Press(p, IDC_BEND_STILL);
             return p;
         },
         {0, 2, 8, 1, 77, 88},
         201},
        {"wave",
         [&] {
             auto* p = Open<CDefAni4>(IDD_DEF_ANI4);
             Press(p, IDC_WAVE_POSE_FIRST + 1);
             Type(p, IDC_WAVE_PHASE_EDIT, "180");
             Type(p, IDC_WAVE_AMPLITUDE_EDIT, "50");
             Type(p, IDC_WAVE_PERIOD_EDIT, "7");
             Press(p, IDC_WAVE_STILL);
             Press(p, IDC_WAVE_LEVEL);
             return p;
         },
         {1, 180, 8, 0, 50, 7},
         203},
        {"trajectory before any load",
         [&] { return Open<CDefAni5>(IDD_DEF_ANI5); },
         {0, 0, 0, 0, 77, 88},
         202},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTitleUnit* unit = Selected(300, 120);
        const int32_t before[6] = {0, 0, 0, 0, 77, 88};
        std::memcpy(unit->m_effectParams, before, sizeof before);
        std::snprintf(unit->m_effectFile, sizeof unit->m_effectFile, "%s", "3C:\\libs\\unitxd02.FLT");
        CAniEffectPage* page = c.drive();
        frame->messages.clear();
        Press(page, IDC_EFFECT_EXIT);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(unit->m_effectParams[i], c.params[i]) << "P" << i;
        EXPECT_EQ(unit->m_playMode, c.mode);
        EXPECT_EQ(unit->m_effectFile[0], 0);
        EXPECT_EQ(g_screenTable[0].wipeInKind, SW_LIVE);
        // an undo step of the unit before, the change after
        const std::vector<RecordingFrame::Message> told = frame->Model();
        ASSERT_EQ(told.size(), 2u);
        EXPECT_EQ(told[0].message, kRecordUndo);
        EXPECT_EQ(told[0].lParam, LPARAM(g_selectedUnit));
        EXPECT_EQ(told[1].message, kModelChanged);
        g_screenTable[0].wipeInKind = SW_FADE;
    }
}

TEST_F(AniPagesTest, FirstValuesGoToTheStyleUnitWithoutAnUndoStep) {
    auto* curl = Open<CDefAni2>(IDD_DEF_ANI2);
    Press(curl, IDC_EFFECT_EXIT);
    const int32_t expected[6] = {0, 0, 0, 0, 0x2020FF, 200};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(g_templateUnit->m_effectParams[i], expected[i]) << "P" << i;
    EXPECT_EQ(g_templateUnit->m_playMode, PM_PAGE_CURL);
    EXPECT_EQ(frame->Count(kRecordUndo), 0);
    EXPECT_EQ(frame->Count(kModelChanged), 1);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(curl->m_hWnd, IDC_CURL_COLOUR)));
    // a title screen goes back to strip page 0; an animation screen keeps the page
    EXPECT_EQ(frame->Count(WM_SHOW_PAGE), 1);
    g_currentScreenKind = SK_ANIMATION;
    Press(curl, IDC_EFFECT_EXIT);
    EXPECT_EQ(frame->Count(WM_SHOW_PAGE), 1);
    g_currentScreenKind = SK_TITLE;

    // the wave page measures the style unit's box of 200 x 60
    auto* wave = Open<CDefAni4>(IDD_DEF_ANI4);
    Type(wave, IDC_WAVE_AMPLITUDE_EDIT, "0");
    Type(wave, IDC_WAVE_PERIOD_EDIT, "25");
    Press(wave, IDC_EFFECT_EXIT);
    EXPECT_EQ(g_templateUnit->m_effectParams[4], 20);
    EXPECT_EQ(g_templateUnit->m_effectParams[5], 3);
    EXPECT_EQ(g_templateUnit->m_charWidth, 200);
    EXPECT_EQ(g_templateUnit->m_charHeight, 60);
    EXPECT_EQ(frame->Count(kRecordUndo), 0);
}

TEST_F(AniPagesTest, WaveFallsBackToTheUnitsBox) {
    struct Case {
        const char* amplitude;
        const char* period;
        int storedAmplitude, storedPeriod;
    } cases[] = {{"0", "4", 30, 4}, {"577", "25", 30, 4}, {"576", "0", 576, 4}, {"1", "20", 1, 20}, {"-5", "21", 30, 4}};
    auto* wave = Open<CDefAni4>(IDD_DEF_ANI4);
    CTitleUnit* unit = Selected(300, 120);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.amplitude) + " " + c.period);
        Type(wave, IDC_WAVE_AMPLITUDE_EDIT, c.amplitude);
        Type(wave, IDC_WAVE_PERIOD_EDIT, c.period);
        wave->SaveToUnit();
        EXPECT_EQ(unit->m_effectParams[4], c.storedAmplitude);
        EXPECT_EQ(unit->m_effectParams[5], c.storedPeriod);
        // the page takes the fallbacks too
        EXPECT_EQ(wave->m_amplitude, c.storedAmplitude);
        EXPECT_EQ(wave->m_period, c.storedPeriod);
    }
    EXPECT_EQ(unit->m_charWidth, 300);  // a selected unit's box is never changed
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
}

TEST_F(AniPagesTest, LoadShowsTheUnitAndKeepsValuesOutsideTheRanges) {
    auto* curl = Open<CDefAni2>(IDD_DEF_ANI2);
    CTitleUnit* unit = Selected(100, 50);
    const int32_t loaded[6] = {1, 2, 6, 1, 0x00FF00, 5000};
    std::memcpy(unit->m_effectParams, loaded, sizeof loaded);
    curl->LoadFromUnit();
    HWND bar = GetDlgItem(curl->m_hWnd, IDC_CURL_LENGTH_SCROLL);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 999);
    EXPECT_EQ(curl->m_rollLength, 5000);
    EXPECT_EQ(GetDlgItemInt(curl->m_hWnd, IDC_CURL_LENGTH_EDIT, nullptr, TRUE), 5000u);
    EXPECT_EQ(curl->m_direction, 7);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(curl->m_hWnd, IDC_CURL_COLOUR)));
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
    // the loaded settings go back whole
    std::memset(unit->m_effectParams, 0, sizeof unit->m_effectParams);
    curl->SaveToUnit();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(unit->m_effectParams[i], loaded[i]) << "P" << i;
    unit->m_effectParams[5] = -3;
    curl->LoadFromUnit();
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 1);
    // a line step moves on from the value held; typing outside 1..999 is refused and kept out
    curl->m_rollLength = 200;
    SendMessageA(curl->m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_PAGERIGHT, 0), LPARAM(bar));
    EXPECT_EQ(curl->m_rollLength, 208);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 208);
    Type(curl, IDC_CURL_LENGTH_EDIT, "1000");
    EXPECT_EQ(curl->m_rollLength, 208);
    EXPECT_EQ(cgtest::MessageBoxes().size(), 1u);

    // the trajectory page writes back what it loaded; the wave page steps from its thumb
    auto* track = Open<CDefAni5>(IDD_DEF_ANI5);
    const int32_t path[6] = {5, 6, 7, 8, 9, 10};
    std::memcpy(unit->m_effectParams, path, sizeof path);
    track->LoadFromUnit();
    std::memset(unit->m_effectParams, 0, sizeof unit->m_effectParams);
    track->SaveToUnit();
    const int32_t back[6] = {5, 6, 7, 8, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(unit->m_effectParams[i], back[i]) << "P" << i;
    EXPECT_EQ(unit->m_playMode, PM_TRAJECTORY);

    auto* wave = Open<CDefAni4>(IDD_DEF_ANI4);
    Type(wave, IDC_WAVE_AMPLITUDE_EDIT, "300");  // thumb at 100, the member 300
    HWND amplitude = GetDlgItem(wave->m_hWnd, IDC_WAVE_AMPLITUDE_SCROLL);
    EXPECT_EQ(GetScrollPos(amplitude, SB_CTL), 100);
    SendMessageA(wave->m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_LINELEFT, 0), LPARAM(amplitude));
    EXPECT_EQ(wave->m_amplitude, 99);
    EXPECT_EQ(GetDlgItemInt(wave->m_hWnd, IDC_WAVE_AMPLITUDE_EDIT, nullptr, TRUE), 99u);
}

TEST_F(AniPagesTest, FindEffectPageByPlayMode) {
    CWnd* host = CWnd::FromHandle(frame->hwnd);
    auto* curl = Open<CDefAni2>(IDD_DEF_ANI2);
    auto* wave = Open<CDefAni4>(IDD_DEF_ANI4);
    Open<CDefAni>(IDD_DEF_ANI);
    EXPECT_EQ(FindEffectPage(host, PM_PAGE_CURL), curl);
    EXPECT_EQ(FindEffectPage(host, PM_WAVE), wave);
    EXPECT_EQ(FindEffectPage(host, PM_BEND), nullptr);
    EXPECT_EQ(FindEffectPage(nullptr, PM_WAVE), nullptr);
}

}  // namespace
}  // namespace pages_test

// The animation-file page and the wave page in the running editor on the null display: a TGA
// sequence picked through the file dialogs, made, previewed in the title window and dropped on
// it as a unit; the wave page opened by the wipe picker's double click on a selected unit,
// values typed, exit, and one undo taking the unit back.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/window_pixels.h"
#include "editor_run.h"
#include "flat_bmp.h"
#include "model/screen_record.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/bc_mode_set.h"
#include "pages/def_ani.h"
#include "pages/def_ani_effects.h"
#include "resources/def_ani_ids.h"
#include "resources/main_frame_ids.h"
#include "shell/page_host.h"
#include "shell/title_wnd.h"

namespace editortest {
namespace {

// Drives the running editor from lists of step functions and checks what they recorded after the
// editor has closed. Each test builds its input files or units, hands the steps to WhenShown, and
// calls Launch. The steps share state through locals captured by reference and through the global
// unit and screen tables, so their order matters. Controls are worked with synthetic mouse input
// at screen coordinates, while results are read straight from the page objects and tables.
constexpr uint32_t kFace = 0x20C0E0;

// Writes an uncompressed 32-bit TGA filled with one colour. Width and height must fit in 16 bits,
// since each is stored as two bytes, low byte first.
void WriteTga(const fs::path& path, int w, int h, uint32_t argb) {
    std::vector<uint8_t> b(18, 0);
    b[2] = 2;
    b[12] = uint8_t(w), b[13] = uint8_t(w >> 8), b[14] = uint8_t(h), b[15] = uint8_t(h >> 8);
    b[16] = 32;
    // 0x28 declares 8 alpha bits and a top-left origin, so rows run downwards.
    b[17] = 0x28;
    for (int i = 0; i < w * h; ++i)
        for (int k = 0; k < 4; ++k) b.push_back(uint8_t(argb >> (8 * k)));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

class AniPagesRoad : public EditorTest {
protected:
    static CPageHost& Host() { return g_mainFrame->PageHost(); }
    // Clicks through mouse input rather than sending a command, so the button must be on screen
    // and uncovered. The point lies 4 pixels inside its top-left corner.
    static void Press(CWnd* page, int id) {
        HWND button = ::GetDlgItem(page->m_hWnd, id);
        RECT r;
        ::GetWindowRect(button, &r);
        cgtest::MouseMove(r.left + 4, r.top + 4);
        cgtest::MouseButton(0, true, r.left + 4, r.top + 4);
        cgtest::MouseButton(0, false, r.left + 4, r.top + 4);
    }
};

TEST_F(AniPagesRoad, SequenceMadePreviewedAndDroppedOnAnAnimationScreen) {
    for (int k = 1; k <= 5; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "logo%04d.tga", k);
        WriteTga(Folder() / name, 200, 100, 0xFF000000u | kFace);
    }
    // The -1 starting values make the checks fail if the steps never run: -1 is not -1 + 1.
    int shownPage = -1, unitsBefore = -1, unitsAfter = -1;
    RECT preview{};
    std::string effectFile;
    int unitLength = 0, frames = 0;
    CDefAni* page = nullptr;
    std::vector<std::function<void()>> steps;
    steps.push_back([&] {
        // The kind has to be set before ShowScreen, whose choice of page is checked below as page
        // 8.
        g_screenTable[g_currentScreen].kind = SK_ANIMATION;
        g_mainFrame->ShowScreen(g_currentScreen, 0);
        shownPage = Host().CurrentIndex();
        page = dynamic_cast<CDefAni*>(Host().Page(8));
        ASSERT_NE(page, nullptr);
        // The answer is queued before the click, because the click is what opens the dialog that
        // consumes it.
        cgtest::QueueFileDialogAnswer({Typed("logo0001.tga")});
        Press(page, IDC_ANI_TGA_BROWSE);
    });
    steps.push_back([&] {
        cgtest::QueueFileDialogAnswer({Typed("logo.fls")});
        Press(page, IDC_ANI_FLS_BROWSE);
    });
    steps.push_back([&] { Press(page, IDC_ANI_MAKE); });
    steps.push_back([&] { Press(page, IDC_ANI_PREVIEW); });
    steps.push_back([&] {
        frames = page->LastPreviewFrames();
        const widgettest::Pixels shot = widgettest::Snapshot(g_titleWnd->m_hWnd);
        // The mask drops the alpha byte, so only the RGB of a pixel is compared with kFace.
        preview = shot.BoxOf([](uint32_t p) { return (p & 0xFFFFFF) == kFace; });
        // Counted before the use button is pressed, so a unit added at any point from there on
        // shows in the difference.
        unitsBefore = g_unitCount;
        Press(page, IDC_ANI_USE);
    });
    steps.push_back([&] {
        // The middle of the title window, in client coordinates: the preview box below spans 260
        // to 460 and 238 to 338, which centres on 360, 288.
        POINT p{360, 288};
        ::ClientToScreen(g_titleWnd->m_hWnd, &p);
        cgtest::MouseMove(p.x, p.y);
        // Only a release is sent, with no press before it; the release over the title window
        // completes the drop.
        cgtest::MouseButton(0, false, p.x, p.y);
    });
    steps.push_back([&] {
        unitsAfter = g_unitCount;
        if (g_unitCount > unitsBefore) {
            const CTitleUnit* u = g_unitTable[g_unitCount - 1];
            effectFile = u->m_effectFile;
            unitLength = u->m_effectLength;
        }
    });
    // The steps run inside Launch, so the captured locals hold results only after it returns.
    WhenShown(steps);
    EXPECT_EQ(Launch(), 1);

    EXPECT_EQ(shownPage, 8);
    EXPECT_TRUE(fs::exists(Folder() / "logo.fls"));
    EXPECT_EQ(frames, 5);
    // the last frame stays centred in the title window
    EXPECT_EQ(preview.left, 260);
    EXPECT_EQ(preview.top, 238);
    EXPECT_EQ(preview.right, 460);
    EXPECT_EQ(preview.bottom, 338);
    EXPECT_EQ(unitsAfter, unitsBefore + 1);
    // The unit keeps the path in lower case, so the expected path is lowered before comparing.
    std::string lower = Typed("logo.fls");
    for (char& c : lower) c = char(std::tolower(uint8_t(c)));
    EXPECT_EQ(effectFile, lower);
    EXPECT_EQ(unitLength, 5);
}

TEST_F(AniPagesRoad, WavePageFromThePickerSavesAndUndoes) {
    const fs::path wipe = Folder() / "wipe";
    std::error_code ec;
    // Leftovers from an earlier run could put another picture in the picker's first cell.
    fs::remove_all(wipe, ec);
    fs::create_directories(wipe / "inmode");
    WriteFlatBmp(wipe / "inmode" / "203wave.bmp", 16, 0x2040C0);
    int shownPage = -1, loadedPose = 0, loadedAmplitude = 0, afterExitPage = -1;
    int32_t saved[6] = {}, undone[6] = {};
    int savedMode = 0, undoneMode = 0;
    CTitleUnit* unit = nullptr;
    CDefAni4* wave = nullptr;
    std::vector<std::function<void()>> steps;
    steps.push_back([&] {
        unit = new CTitleUnit(g_titleWnd, RECT{100, 100, 400, 220});
        unit->m_screen = g_currentScreen;
        // P2 is the pose and P4 the amplitude, as the loaded values 3 and 40 show; P1 is the phase
        // and P5 the period, which the typed values change.
        const int32_t before[6] = {2, 45, 3, 1, 40, 5};
        std::memcpy(unit->m_effectParams, before, sizeof before);
        unit->m_playMode = PM_STATIC;
        g_unitTable[g_unitCount++] = unit;
        g_titleWnd->SelectUnit(g_unitCount - 1);
        Host().SendMessage(WM_SHOW_PAGE, 0, 0);
        auto* picker = dynamic_cast<CBcModeSet*>(Host().Page(0));
        ASSERT_NE(picker, nullptr);
        // 24 pixels in from the origin of cell 0, which holds the only wipe file made above.
        const POINT o = picker->CellOrigin(0);
        POINT p{o.x + 24, o.y + 24};
        ::ClientToScreen(picker->m_hWnd, &p);
        cgtest::MouseMove(p.x, p.y);
        // Two press and release pairs at one point, sent without a pause, count as a double click.
        cgtest::MouseButton(0, true, p.x, p.y);
        cgtest::MouseButton(0, false, p.x, p.y);
        cgtest::MouseButton(0, true, p.x, p.y);
        cgtest::MouseButton(0, false, p.x, p.y);
    });
    steps.push_back([&] {
        shownPage = Host().CurrentIndex();
        wave = dynamic_cast<CDefAni4*>(Host().Page(12));
        ASSERT_NE(wave, nullptr);
        loadedPose = wave->m_pose;
        loadedAmplitude = wave->m_amplitude;
        ::SetDlgItemTextA(wave->m_hWnd, IDC_WAVE_PHASE_EDIT, "270");
        ::SetDlgItemTextA(wave->m_hWnd, IDC_WAVE_PERIOD_EDIT, "25");
        // The third pose button stands for pose 3, the value already loaded, so P2 stays 3 in the
        // saved result.
        Press(wave, IDC_WAVE_POSE_FIRST + 2);
    });
    steps.push_back([&] { Press(wave, IDC_EFFECT_EXIT); });
    steps.push_back([&] {
        afterExitPage = Host().CurrentIndex();
        std::memcpy(saved, unit->m_effectParams, sizeof saved);
        savedMode = unit->m_playMode;
        g_mainFrame->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    });
    steps.push_back([&] {
        // Read through the table instead of the held pointer, so the check still holds if undo
        // puts a different object there.
        const CTitleUnit* u = g_unitTable[g_unitCount - 1];
        std::memcpy(undone, u->m_effectParams, sizeof undone);
        undoneMode = u->m_playMode;
    });
    WhenShown(steps);
    EXPECT_EQ(Launch(), 1);
    fs::remove_all(wipe, ec);

    EXPECT_EQ(shownPage, 12);
    EXPECT_EQ(loadedPose, 3);
    EXPECT_EQ(loadedAmplitude, 40);
    EXPECT_EQ(afterExitPage, 0);  // a title screen goes back to strip page 0
    // The 300 is the unit's width, 400 - 100, so P5 becomes 4 and not the typed 25.
    const int32_t expected[6] = {2, 270, 3, 1, 40, 4};  // period 25 falls back to 300 / 100 + 1
    for (int i = 0; i < 6; ++i) EXPECT_EQ(saved[i], expected[i]) << "P" << i;
    EXPECT_EQ(savedMode, PM_WAVE);
    const int32_t before[6] = {2, 45, 3, 1, 40, 5};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(undone[i], before[i]) << "P" << i;
    EXPECT_EQ(undoneMode, PM_STATIC);
}

TEST_F(AniPagesRoad, SelectionAndPlayModeSettingsUseTheEffectPages) {
    int shownPage = -1, rollLength = 0, direction = 0, selectedAfter = -2;
    int32_t applied[6] = {};
    bool applyResult = false;
    // Six distinct-looking settings for unit 0 only; unit 1 is never given them directly, so
    // finding them there proves they came through the page.
    const int32_t curl[6] = {1, 2, 4, 1, 0x00FF00, 321};
    std::vector<std::function<void()>> steps;
    steps.push_back([&] {
        // The units are 200 wide and start at x 100 and 350, so they do not overlap. The fixed
        // indices 0 and 1 used below need a table that starts empty.
        for (int i = 0; i < 2; ++i) {
            auto* u = new CTitleUnit(g_titleWnd, RECT{100 + 250 * i, 100, 300 + 250 * i, 200});
            u->m_screen = g_currentScreen;
            g_unitTable[g_unitCount++] = u;
        }
        std::memcpy(g_unitTable[0]->m_effectParams, curl, sizeof curl);
        g_unitTable[0]->m_playMode = PM_PAGE_CURL;
        // the selection shows the unit's effect page, loaded from it
        g_titleWnd->SelectUnit(0);
        shownPage = Host().CurrentIndex();
        if (auto* page = dynamic_cast<CDefAni2*>(Host().Page(9))) {
            rollLength = page->m_rollLength;
            direction = page->m_direction;
        }
        // a unit given play mode 200 takes the page's settings, the selection kept
        g_unitTable[1]->m_playMode = PM_PAGE_CURL;
        applyResult = g_mainFrame->ApplyPlayModeSettings(1);
        std::memcpy(applied, g_unitTable[1]->m_effectParams, sizeof applied);
        selectedAfter = g_selectedUnit;
    });
    WhenShown(steps);
    EXPECT_EQ(Launch(), 1);

    EXPECT_EQ(shownPage, 9);
    EXPECT_EQ(rollLength, 321);
    // No parameter in curl is 5, so the page does not show a plain copy; applying it must still
    // give back the original six values.
    EXPECT_EQ(direction, 5);
    EXPECT_TRUE(applyResult);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(applied[i], curl[i]) << "P" << i;
    EXPECT_EQ(selectedAfter, 0);
}

}  // namespace
}  // namespace editortest

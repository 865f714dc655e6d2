// A simulated titling card made as the main frame makes it without a host, over a title
// model reset for each test, with the program's clock standing still between blanks, and a
// window with the keyboard focus standing for the main frame, so that keys reach the queue.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/model_reset.h"
#include "model/shell_services.h"
#include "platform/card/xom_driver.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "platform/win/user_constants.h"
#include "playout/card_wrap.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "render/image_util.h"
#include "render/raster_surface.h"

namespace cgtest {

class CardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTitleModel();
        ResetWindows();
        ResetKeyState();
        UseManualClock(SYSTEMTIME{2026, 12, 6, 19, 8, 0, 0, 0});
        ResetPlayState();
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "PlayTestFrame";
        RegisterClassA(&wc);
        frame = CreateWindowExA(0, "PlayTestFrame", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640,
                                480, nullptr, nullptr, nullptr, nullptr);
        SetFocus(frame);
        PumpPending();
    }
    void TearDown() override {
        DropCard();
        ResetWindows();
        UnregisterClassA("PlayTestFrame", nullptr);
        ResetKeyState();
        ResetTitleModel();
        UseSystemClock();
        unsetenv("ZOLCG_CARD");
    }

    // type: "32", "5", "6", "128" or "none"
    void MakeCard(const char* type = "32", int standard = 0) {
        DropCard();
        setenv("ZOLCG_CARD", type, 1);
        g_card = new CCardWrap(standard);
        if (g_card->Ready()) {
            g_card16Bit = g_card->Is16Bit() ? 1 : 0;
            g_cardSurface = new CRasterSurface(g_card->GetMemAddress(), 720, 1364, g_card16Bit);
            g_card->Clear();
        }
        g_card->ApplyRecord(0);
        xomsim_clear_log();
    }
    void DropCard() {
        if (g_card) g_card->DeInit();
        delete g_cardSurface;
        g_cardSurface = nullptr;
        delete g_card;
        g_card = nullptr;
        g_card16Bit = 0;
    }
    static void ResetPlayState() {
        g_playStop = g_previewStop = 1;
        g_escLatch = 0;
        g_onAirScreen = g_onAirLyricScreen = g_onAirLyricLine = -1;
        g_outputCleared = 1;
        g_hiddenPageReady = 0;
    }

    // The card memory pixel as ARGB (a 16-bit pixel expanded).
    static uint32_t Card(int x, int y) {
        if (g_card16Bit)
            return CImageUtil::Argb1555To8888(static_cast<uint16_t*>(g_card->GetMemAddress())[y * 720 + x], 1);
        return static_cast<uint32_t*>(g_card->GetMemAddress())[y * 720 + x];
    }
    // The same colour after a trip through the card's pixel format.
    static uint32_t OnCard(uint32_t argb) {
        return g_card16Bit ? CImageUtil::Argb1555To8888(CImageUtil::ArgbTo1555(argb), 1) : argb;
    }
    static std::vector<std::string> LogLines(const std::string& prefix) {
        std::vector<std::string> lines;
        std::string log = xomsim_call_log();
        size_t at = 0;
        while (at < log.size()) {
            size_t end = log.find('\n', at);
            std::string line = log.substr(at, end - at);
            if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line);
            at = end == std::string::npos ? log.size() : end + 1;
        }
        return lines;
    }
    // A press of ESC that the next pump sees, so a loop ends after its first step.
    static void PressEscape() { KeyDown(VK_ESCAPE); }
    // A key that went down, as the thread's queue delivers it to the next pump.
    static void PressKey(int key) {
        SetKeyDown(key, true);
        PostMessageA(nullptr, WM_KEYDOWN, WPARAM(key), 1);
    }
    static void ReleaseEscape() {
        KeyUp(VK_ESCAPE);
        CPlayEngine().PumpMessages();
        g_escLatch = 0;
    }

    CPlayEngine engine;
    HWND frame = nullptr;
};

}  // namespace cgtest

// The AVI play page: the clip's text and slider range, the play latch, the slider playing to
// its frame, a second open, closing, and a clip that cannot be opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/model_reset.h"
#include "platform/win/kernel.h"
#include "platform/win/paths.h"
#include "playout/avi_play_page.h"
#include "playout/avi_writer.h"
#include "resources/avi_ids.h"

namespace fs = std::filesystem;

namespace {

// Function-local so that HostProc, a free function with no pointer to the fixture, can reach it.
// It outlives each test, which is why SetUp clears it.
std::vector<UINT>& HostMessages() {
    static std::vector<UINT> seen;
    return seen;
}

LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only the wParam of the page request is kept, and the message still goes on to the default
    // procedure.
    if (message == WM_SHOW_PAGE) HostMessages().push_back(UINT(wParam));
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class AviPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetTitleModel();
        cgtest::ResetWindows();
        // With the manual clock, play advances by the steps that Wait makes and not by real time,
        // so the frame positions checked below are exact.
        cgtest::UseManualClock(SYSTEMTIME{2026, 12, 6, 19, 10, 0, 0, 0});
        HostMessages().clear();
        dir_ = SystemFolder() + "/avi_page";
        fs::create_directories(dir_);
        // The clip is written once per process and reused by later tests. The flag is set only
        // after Close, so a failed assertion part way makes the next test write it again.
        static bool written = false;
        if (!written) {
            // 250 frames of 64 x 48, uncompressed
            VTavi avi;
            ASSERT_TRUE(avi.OpenWrite(WindowsNameForPath(dir_ + "/clip.avi").c_str(), 64, 48, 24, 25));
            // A row is 64 * 3 = 192 bytes, already a multiple of 4, so the buffer needs no row
            // padding.
            std::vector<uint8_t> rows(64 * 48 * 3, 90);
            for (int i = 0; i < 250; ++i) ASSERT_TRUE(avi.WriteFrame(i, rows.data()));
            avi.Close();
            written = true;
        }
        clip_ = WindowsNameForPath(dir_ + "/clip.avi");
        WNDCLASSA wc{};
        wc.lpfnWndProc = HostProc;
        wc.lpszClassName = "PageHostTest";
        RegisterClassA(&wc);
        // The host holds the page and lies below the title window, which covers rows 0 to 575, so
        // the two do not overlap.
        host_ = CreateWindowExA(0, "PageHostTest", "", WS_OVERLAPPED | WS_VISIBLE, 0, 600, 1000, 100, nullptr, nullptr,
                                nullptr, nullptr);
        title_ = CreateWindowExA(0, "PageHostTest", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 720, 576, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_TRUE(page_.Create(CWnd::FromHandle(host_)));
        g_modePageBase = 5;
    }
    void TearDown() override {
        // The page goes while its host still exists, and the class is unregistered last because
        // that fails while a window of the class remains.
        if (page_.m_hWnd) page_.DestroyWindow();
        cgtest::ResetWindows();
        UnregisterClassA("PageHostTest", nullptr);
        cgtest::UseSystemClock();
    }
    void Wait(int ms) {
        // Pumping after each 100 ms step lets timers run at the times between, not once at the
        // end. A wait is rounded up to whole steps: 250 gives 300 ms.
        for (int t = 0; t < ms; t += 100) {
            cgtest::AdvanceClock(100);
            cgtest::PumpPending();
        }
    }
    // The colour at the corner of a control of the page, as the display shows it.
    uint32_t CornerOf(int id) {
        cgtest::PumpPending();
        HWND control = ::GetDlgItem(page_.m_hWnd, id);
        POINT p{2, 2};
        MapWindowPoints(control, nullptr, &p, 1);
        RECT r;
        GetWindowRect(host_, &r);
        int w = 0, h = 0;
        std::vector<uint32_t> px = cgtest::WindowPixels(host_, &w, &h);
        // Pixels are stored row by row from the host's top left corner, so the screen point is
        // made relative to it. With the host at (0, 600), screen point (12, 642) reads px[42 * w +
        // 12].
        return px[size_t(p.y - r.top) * size_t(w) + size_t(p.x - r.left)];
    }
    void Click(int id) {
        // Sent, not posted, so the page's handler has finished when Click returns and its state
        // can be checked at once.
        page_.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(page_.m_hWnd, id)));
    }

    std::string dir_, clip_;
    HWND host_ = nullptr, title_ = nullptr;
    VTaviplaypage page_;
};

TEST_F(AviPageTest, OpeningAClipWritesItsNameAndLengthAndSetsTheSliderRange) {
    ASSERT_TRUE(page_.OpenFile(CWnd::FromHandle(title_), clip_.c_str()));
    // The page shows at most the first 59 bytes of the path.
    EXPECT_EQ(std::string(page_.m_text), "文件名:" + clip_.substr(0, 59) + " 长度:250帧 ");
    EXPECT_EQ(page_.m_slider.GetRangeMin(), 1);
    EXPECT_EQ(page_.m_slider.GetRangeMax(), 250);
    EXPECT_TRUE(IsChild(title_, page_.m_mediaWindow));
}

TEST_F(AviPageTest, PlayLatchesTheButtonUntilTheClipEnds) {
    ASSERT_TRUE(page_.OpenFile(CWnd::FromHandle(title_), clip_.c_str()));
    page_.ShowWindow(SW_SHOW);
    EXPECT_EQ(CornerOf(IDC_AVI_PLAY), 0xC0C0C0u);  // the normal bitmap
    Click(IDC_AVI_PLAY);
    EXPECT_TRUE(page_.m_playing);
    EXPECT_EQ(page_.m_playButton.Style(), CBmpButton::kToggleDown);
    EXPECT_EQ(CornerOf(IDC_AVI_PLAY), 0x808080u);  // held down: the pressed one
    Wait(2000);
    // 2000 ms at 25 frames a second is 50 frames.
    EXPECT_EQ(page_.m_slider.GetPos(), 50);  // the slider follows the play
    // Together with the first wait this makes 11 s, past the 10 s that 250 frames last.
    Wait(9000);
    EXPECT_FALSE(page_.m_playing);
    EXPECT_EQ(page_.m_playButton.Style(), CBmpButton::kToggleUp);
    EXPECT_EQ(CornerOf(IDC_AVI_PLAY), 0xC0C0C0u);
    int pos = page_.m_slider.GetPos();
    Wait(1000);
    EXPECT_EQ(page_.m_slider.GetPos(), pos);
}

TEST_F(AviPageTest, SliderPlaysFromTheCurrentFrameToItsFrame) {
    ASSERT_TRUE(page_.OpenFile(CWnd::FromHandle(title_), clip_.c_str()));
    page_.m_slider.SetPos(100);
    // SetPos sends no notification, so the test sends the scroll message that a user's drag would
    // cause.
    page_.SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 100), LPARAM(page_.m_slider.m_hWnd));
    EXPECT_FALSE(page_.m_playing);
    // Frame 100 is reached after 4 s. The extra second shows that play stops there and does not
    // run on.
    Wait(5000);
    EXPECT_EQ(::SendMessageA(page_.m_mediaWindow, MCIWNDM_GETPOSITION, 0, 0), 100);
}

TEST_F(AviPageTest, ASecondOpenReplacesTheMediaWindowAndCloseShowsTheKindsPage) {
    ASSERT_TRUE(page_.OpenFile(CWnd::FromHandle(title_), clip_.c_str()));
    Click(IDC_AVI_PLAY);
    Wait(500);
    HWND first = page_.m_mediaWindow;
    ASSERT_TRUE(page_.OpenFile(CWnd::FromHandle(title_), clip_.c_str()));
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(page_.m_playing);
    // The first clip had already played for half a second, so 0 shows that the new window starts
    // from the beginning.
    EXPECT_EQ(::SendMessageA(page_.m_mediaWindow, MCIWNDM_GETPOSITION, 0, 0), 0);
    Click(IDOK);
    EXPECT_EQ(HostMessages(), std::vector<UINT>{5});
    EXPECT_EQ(::SendMessageA(page_.m_mediaWindow, MCIWNDM_GETLENGTH, 0, 0), 0);
}

TEST_F(AviPageTest, AClipThatCannotBeOpenedGivesRangeOneToZero) {
    { std::ofstream(dir_ + "/bad.avi") << "not a clip"; }
    std::string bad = WindowsNameForPath(dir_ + "/bad.avi");
    // Opening still succeeds for a bad clip; the failure shows only as a length of 0, with no
    // message box.
    ASSERT_TRUE(page_.OpenFile(CWnd::FromHandle(title_), bad.c_str()));
    EXPECT_EQ(std::string(page_.m_text), "文件名:" + bad.substr(0, 59) + " 长度:0帧 ");
    // the page asks for 1 .. 0; the track bar keeps its maximum at least its minimum
    EXPECT_EQ(page_.m_slider.GetRangeMin(), 1);
    EXPECT_LE(page_.m_slider.GetRangeMax(), 1);
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
}

}  // namespace

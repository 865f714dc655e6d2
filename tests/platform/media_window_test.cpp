// The media window: opening a clip, playing it on the program's clock, playing to a frame,
// closing, and a clip it cannot open.
#include <filesystem>
#include <fstream>

#include "platform/vfw/vfw.h"
#include "platform/win/paths.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kW = 64, kH = 48, kFrames = 250;

// An uncompressed clip whose frame n is one colour with blue n and green 100.
std::string WriteClip(const std::string& folder) {
    fs::create_directories(folder);
    std::string name = WindowsNameForPath(folder + "/clip.avi");
    AVIFileInit();
    PAVIFILE f = nullptr;
    EXPECT_EQ(AVIFileOpen(&f, name.c_str(), OF_WRITE | OF_CREATE, nullptr), AVIERR_OK);
    AVISTREAMINFO info{};
    info.fccType = streamtypeVIDEO;
    info.dwScale = 1;
    info.dwRate = 25;
    PAVISTREAM s = nullptr;
    EXPECT_EQ(AVIFileCreateStream(f, &s, &info), AVIERR_OK);
    BITMAPINFOHEADER bih{sizeof(BITMAPINFOHEADER), kW, kH, 1, 24, BI_RGB, kW * kH * 3, 0, 0, 0, 0};
    EXPECT_EQ(AVIStreamSetFormat(s, 0, &bih, sizeof bih), AVIERR_OK);
    std::vector<uint8_t> rows(size_t(kW) * kH * 3);
    for (int n = 0; n < kFrames; ++n) {
        for (size_t i = 0; i < rows.size(); i += 3) {
            rows[i] = uint8_t(n);
            rows[i + 1] = 100;
            rows[i + 2] = 0;
        }
        EXPECT_EQ(AVIStreamWrite(s, n, 1, rows.data(), LONG(rows.size()), AVIIF_KEYFRAME, nullptr, nullptr), AVIERR_OK);
    }
    AVIStreamRelease(s);
    AVIFileRelease(f);
    AVIFileExit();
    return name;
}

class MediaWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        folder_ = SystemFolder() + "/media_window";
        static std::string clip = WriteClip(SystemFolder() + "/media_window");
        clip_ = clip;
        top_ = TopLevel(0, 0, 300, 200);
    }
    // Blue of the clip's picture in the window, as shown.
    int ShownBlue(HWND media) {
        cgtest::PumpPending();
        int w = 0, h = 0;
        std::vector<uint32_t> px = cgtest::WindowPixels(top_, &w, &h);
        POINT p{10, 10};
        MapWindowPoints(media, nullptr, &p, 1);
        RECT r;
        GetWindowRect(top_, &r);
        return int(px[size_t(p.y - r.top) * size_t(w) + size_t(p.x - r.left)] & 0xFF);
    }
    LRESULT Send(HWND w, UINT m, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageA(w, m, wp, lp); }
    void Wait(DWORD ms) {
        cgtest::AdvanceClock(ms);
        cgtest::PumpPending();
    }

    std::string folder_, clip_;
    HWND top_ = nullptr;
};

TEST_F(MediaWindowTest, OpensAClipAndPlaysItAtItsRate) {
    HWND m = MCIWndCreate(top_, nullptr, WS_CHILD | WS_VISIBLE | MCIWNDF_NOPLAYBAR | MCIWNDF_NOMENU | MCIWNDF_NOERRORDLG,
                          clip_.c_str());
    ASSERT_TRUE(m);
    EXPECT_TRUE(IsChild(top_, m));
    EXPECT_EQ(Send(m, MCIWNDM_SETTIMEFORMAT, 0, LPARAM("frames")), 0);
    EXPECT_EQ(Send(m, MCIWNDM_GETLENGTH), kFrames);
    EXPECT_EQ(Send(m, MCIWNDM_GETPOSITION), 0);
    char name[60];
    Send(m, MCIWNDM_GETFILENAME, sizeof name, LPARAM(name));
    EXPECT_EQ(std::string(name), clip_.substr(0, sizeof name - 1));
    RECT rc;
    GetClientRect(m, &rc);
    EXPECT_EQ(rc.right, kW);
    EXPECT_EQ(rc.bottom, kH);
    EXPECT_EQ(ShownBlue(m), 0);

    Send(m, MCI_PLAY);
    EXPECT_EQ(Send(m, MCIWNDM_GETMODE), MCI_MODE_PLAY);
    Wait(400);  // ten frames at 25 a second
    EXPECT_EQ(Send(m, MCIWNDM_GETPOSITION), 10);
    EXPECT_EQ(ShownBlue(m), 10);
    Wait(4000);
    EXPECT_EQ(Send(m, MCIWNDM_GETPOSITION), 110);
    for (int i = 0; i < 10; ++i) Wait(1000);
    // the play ends at the length, showing the last frame
    EXPECT_EQ(Send(m, MCIWNDM_GETPOSITION), kFrames);
    EXPECT_EQ(Send(m, MCIWNDM_GETMODE), MCI_MODE_STOP);
    EXPECT_EQ(ShownBlue(m), kFrames - 1);
}

TEST_F(MediaWindowTest, PlaysToAFrameAndSeeksBack) {
    HWND m = MCIWndCreate(top_, nullptr, WS_CHILD | WS_VISIBLE | MCIWNDF_NOERRORDLG, clip_.c_str());
    ASSERT_TRUE(m);
    Send(m, MCIWNDM_PLAYTO, 0, 30);
    for (int i = 0; i < 4; ++i) Wait(500);
    EXPECT_EQ(Send(m, MCIWNDM_GETPOSITION), 30);
    EXPECT_EQ(Send(m, MCIWNDM_GETMODE), MCI_MODE_STOP);
    EXPECT_EQ(ShownBlue(m), 30);
    // a frame behind the position is shown at once
    Send(m, MCIWNDM_PLAYTO, 0, 5);
    EXPECT_EQ(Send(m, MCIWNDM_GETPOSITION), 5);
    EXPECT_EQ(ShownBlue(m), 5);
    // closing leaves a window without a clip, on which requests do nothing
    Send(m, MCI_CLOSE);
    EXPECT_TRUE(IsWindow(m));
    EXPECT_EQ(Send(m, MCIWNDM_GETLENGTH), 0);
    Send(m, MCI_PLAY);
    Wait(400);
    EXPECT_EQ(Send(m, MCIWNDM_GETPOSITION), 0);
    EXPECT_EQ(Send(m, MCIWNDM_GETMODE), MCI_MODE_NOT_READY);
}

TEST_F(MediaWindowTest, AClipThatCannotBeOpenedGivesAWindowWithoutOne) {
    std::string bad = WindowsNameForPath(folder_ + "/not-a-clip.avi");
    { std::ofstream(folder_ + "/not-a-clip.avi") << "RIFF nonsense"; }
    for (const std::string& name : {bad, WindowsNameForPath(folder_ + "/missing.avi")}) {
        HWND m = MCIWndCreate(top_, nullptr, WS_CHILD | WS_VISIBLE | MCIWNDF_NOERRORDLG, name.c_str());
        ASSERT_TRUE(m);
        EXPECT_EQ(Send(m, MCIWNDM_GETLENGTH), 0);
        Send(m, MCIWNDM_PLAYTO, 0, 10);
        EXPECT_EQ(Send(m, MCIWNDM_GETPOSITION), 0);
        DestroyWindow(m);
    }
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
}

// A clip cut short reports the frames it still holds, not those its header promised, and
// plays to its last whole frame.
TEST_F(MediaWindowTest, AClipCutShortReportsTheFramesItHolds) {
    const std::string cut = folder_ + "/cut.avi";
    fs::copy_file(MapWindowsPath(clip_.c_str()), cut, fs::copy_options::overwrite_existing);
    const uintmax_t whole = fs::file_size(cut);
    fs::resize_file(cut, whole / 2);
    HWND m = MCIWndCreate(top_, nullptr, WS_CHILD | WS_VISIBLE | MCIWNDF_NOERRORDLG, WindowsNameForPath(cut).c_str());
    ASSERT_TRUE(m);
    const LRESULT length = Send(m, MCIWNDM_GETLENGTH);
    // each frame takes 64 x 48 x 3 bytes and its chunk header
    EXPECT_GE(length, kFrames / 2 - 3);
    EXPECT_LE(length, kFrames / 2);
    Send(m, MCIWNDM_PLAYTO, 0, length);
    for (int i = 0; i < 7; ++i) Wait(1000);
    EXPECT_EQ(Send(m, MCIWNDM_GETPOSITION), length);
    EXPECT_EQ(ShownBlue(m), int(length - 1) & 0xFF);
    DestroyWindow(m);
}

}  // namespace

// The AVI writer, the compressor choice over the parameter file, and the AVI settings dialog.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

#include "common/model_reset.h"
#include "platform/afx/dialog.h"
#include "platform/vfw/vfw.h"
#include "platform/win/paths.h"
#include "playout/ani_set_dlg.h"
#include "playout/avi_readback.h"
#include "playout/avi_writer.h"
#include "resources/avi_ids.h"

namespace fs = std::filesystem;

namespace {

// Puts four bytes together low byte first, as AVI headers store them: 00 FC 12 00 gives
// 0x0012FC00, which is 1244160. Operator [] does not check the range, so the callers make sure
// that at + 3 lies inside the vector before they ask.
uint32_t Rd32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// A view over the bytes in the settings, not a copy. A test that writes through it changes what
// the writer works from, and a test that wants to compare later must first copy the struct out.
AVICOMPRESSOPTIONS& Options() { return *reinterpret_cast<AVICOMPRESSOPTIONS*>(g_settings.compressorOptions); }

// Frame n of a clip: bottom-up rows with a moving pattern, so that frames differ.
std::vector<uint8_t> PaintFrame(int w, int h, int bits, int n) {
    // A row is rounded up to a multiple of four bytes, as bitmap rows must be: 5 pixels of 3 bytes
    // are 15, plus 3 is 18, and the mask leaves 16. The widths used here, 720 and 64, need no
    // padding.
    int bpp = bits / 8, stride = (w * bpp + 3) & ~3;
    // The vector starts as zeros, so padding bytes, where there are some, have a fixed value and
    // whole frames can be compared.
    std::vector<uint8_t> rows(size_t(stride) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // y counts from the first row in memory, which is the bottom row of the picture.
            uint8_t* p = &rows[size_t(y) * size_t(stride) + size_t(x) * size_t(bpp)];
            // The casts wrap at 256, so x = 100 in frame 0 gives 300 - 256 = 44. The terms with n
            // shift the first two bytes from frame to frame, so a lost, repeated or swapped frame
            // shows up in a comparison.
            p[0] = uint8_t(x * 3 + n * 7);
            p[1] = uint8_t(y * 2 + n);
            // A checkerboard of 16-pixel squares that stays the same in each frame.
            p[2] = uint8_t((x / 16 + y / 16) % 2 ? 200 : 40);
            // The fourth byte varies along the row, so a codec path that drops it or fills it with
            // a constant fails the 32-bit cases.
            if (bpp == 4) p[3] = uint8_t(255 - x % 256);
        }
    return rows;
}

// The frames are made once: the clips are written and compared with the same ones.
const std::vector<uint8_t>& MakeFrame(int w, int h, int bits, int n) {
    // The returned references stay valid while later frames are added, because a std::map does not
    // move its elements. A vector or a hash map with open addressing would not give that.
    static std::map<std::tuple<int, int, int, int>, std::vector<uint8_t>> made;
    auto key = std::make_tuple(w, h, bits, n);
    auto it = made.find(key);
    if (it == made.end()) it = made.emplace(key, PaintFrame(w, h, bits, n)).first;
    return it->second;
}

// Each test works in a folder of its own that also serves as the program folder, so the parameter
// file aviparam.avi is absent at the start and the first compressor choice really is a first one.
// The same file has two names here: WinName gives the Windows one for the writer, Path the one for
// std::filesystem and ReadClip.
class AviTest : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetTitleModel();
        cgtest::ResetWindows();
        cgtest::ClearCompressorDialogs();
        cgtest::ClearMessageBoxes();
        // In a parameterised test the name holds a slash, as in ClipReadsBackFrameForFrame/0, so
        // the folder can be nested and create_directories is needed to make the parents.
        dir_ = SystemFolder() + "/avi_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A run that was broken off may have left its clips and parameter file behind, and these
        // would change the outcome.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::snprintf(g_programDir, sizeof g_programDir, "%s", WindowsNameForPath(dir_).c_str());
    }
    void TearDown() override {
        cgtest::ClearCompressorDialogs();
        cgtest::ResetWindows();
        fs::remove_all(dir_);
    }
    std::string WinName(const std::string& leaf) const { return std::string(g_programDir) + "\\" + leaf; }
    std::string Path(const std::string& leaf) const { return dir_ + "/" + leaf; }

    // Writes n frames of w x h through the writer with the current options.
    bool WriteClip(const std::string& leaf, int w, int h, int bits, int n) {
        // Close comes before the result is returned because the clip gets its final name there;
        // until then the data stands in a .part file.
        VTavi avi;
        if (!avi.OpenWrite(WinName(leaf).c_str(), w, h, bits, 25)) return false;
        bool ok = true;
        // The call stands left of &&, so the remaining frames are still written after one has
        // failed, and one failure is enough to make the result false.
        for (int i = 0; i < n; ++i) ok = avi.WriteFrame(i, MakeFrame(w, h, bits, i).data()) && ok;
        avi.Close();
        return ok;
    }

    std::string dir_;
};

// One codec and depth to test. A handler of 0 stands for uncompressed output, and codec is the
// name that libavcodec gives to what it finds in the file.
struct LosslessCase {
    DWORD fcc;
    int bits;
    const char* codec;
};

class AviLosslessTest : public AviTest, public ::testing::WithParamInterface<LosslessCase> {};

TEST_P(AviLosslessTest, ClipReadsBackFrameForFrame) {
    const LosslessCase& c = GetParam();
    Options().fccType = streamtypeVIDEO;
    Options().fccHandler = c.fcc;
    // Frames of 720 x 576 at 24 and 32 bits fill their rows without padding, so the comparison
    // below covers picture bytes only.
    ASSERT_TRUE(WriteClip("clip.avi", 720, 576, c.bits, 25));
    EXPECT_FALSE(fs::exists(Path("clip.avi.part")));
    ReadBack rb = ReadClip(Path("clip.avi"), c.bits);
    ASSERT_TRUE(rb.ok);
    EXPECT_EQ(rb.codec, c.codec);
    // A fatal check, since the loop indexes three vectors by frame number.
    ASSERT_EQ(rb.frames.size(), 25u);
    for (int i = 0; i < 25; ++i) {
        // No interval is set in the options, and each frame is expected to be a key frame, FFV1
        // included.
        EXPECT_TRUE(rb.keyFrames[size_t(i)]) << "frame " << i;
        EXPECT_EQ(rb.positions[size_t(i)], i);
        EXPECT_TRUE(rb.frames[size_t(i)] == MakeFrame(720, 576, c.bits, i)) << "frame " << i;
    }
    // the stream header keeps scale, rate, the buffer size and the name
    ASSERT_GE(rb.strh.size(), 56u);
    // The offsets follow the AVI stream header: type at 0, handler at 4, scale at 20, rate at 24
    // and suggested buffer size at 36, in a structure of 56 bytes.
    EXPECT_EQ(Rd32(rb.strh, 0), streamtypeVIDEO);
    // An uncompressed clip has handler 0 in the options but CDVC in the file; the other handlers
    // are written as chosen.
    EXPECT_EQ(Rd32(rb.strh, 4), c.fcc ? c.fcc : mmioFOURCC('C', 'D', 'V', 'C'));
    EXPECT_EQ(Rd32(rb.strh, 20), 1u);   // scale
    EXPECT_EQ(Rd32(rb.strh, 24), 25u);  // rate
    // A lower bound only, as a compressed sample may need a larger buffer than the raw picture. At
    // 32 bits the bound is 1658880 bytes.
    EXPECT_GE(Rd32(rb.strh, 36), 720u * 576u * unsigned(c.bits) / 8u);
    EXPECT_EQ(rb.streamName, "Podak Vanto AVI Format");
}

INSTANTIATE_TEST_SUITE_P(Codecs, AviLosslessTest,
                         ::testing::Values(LosslessCase{0, 24, "rawvideo"}, LosslessCase{0, 32, "rawvideo"},
                                           LosslessCase{mmioFOURCC('H', 'F', 'Y', 'U'), 24, "huffyuv"},
                                           LosslessCase{mmioFOURCC('H', 'F', 'Y', 'U'), 32, "huffyuv"},
                                           LosslessCase{mmioFOURCC('F', 'F', 'V', '1'), 24, "ffv1"},
                                           LosslessCase{mmioFOURCC('F', 'F', 'V', '1'), 32, "ffv1"}));

TEST_F(AviTest, UncompressedAt24BitsHasTheImageSizeAsBufferAndSample) {
    VTavi avi;
    ASSERT_TRUE(avi.OpenWrite(WinName("raw.avi").c_str(), 720, 576, 24, 25));
    // 720 x 3 bytes x 576 rows.
    EXPECT_EQ(avi.Format().biSizeImage, 1244160u);
    ASSERT_TRUE(avi.WriteFrame(0, MakeFrame(720, 576, 24, 0).data()));
    avi.Close();
    ReadBack rb = ReadClip(Path("raw.avi"), 24);
    ASSERT_EQ(rb.frames.size(), 1u);
    EXPECT_EQ(Rd32(rb.strh, 36), 1244160u);
    ASSERT_GE(rb.strf.size(), 40u);
    // In the bitmap header the height is at 8 and the image size at 20. A positive height means
    // bottom-up rows; a negative one would mean top-down.
    EXPECT_EQ(int32_t(Rd32(rb.strf, 8)), 576);  // bottom-up rows
    EXPECT_EQ(Rd32(rb.strf, 20), 1244160u);
    // the sample in the file is exactly one frame's bytes
    std::ifstream in(Path("raw.avi"), std::ios::binary);
    // The first 64 KB are enough to hold the headers and the start of the first sample, so the
    // whole clip need not be loaded.
    std::string all(65536, '\0');
    in.read(all.data(), std::streamsize(all.size()));
    // The search for the sample starts at the movi list, so that bytes in the headers before it
    // cannot match.
    size_t at = all.find("movi");
    ASSERT_NE(at, std::string::npos);
    // The fourth letter of the chunk name is left open, which accepts both 00db and 00dc.
    at = all.find("00d", at);
    ASSERT_NE(at, std::string::npos);
    // The chunk name takes four bytes and the next four hold the length of the data.
    std::vector<uint8_t> size(all.begin() + long(at + 4), all.begin() + long(at + 8));
    EXPECT_EQ(Rd32(size, 0), 1244160u);
}

TEST_F(AviTest, MotionJpegReadsBackWithinTolerance) {
    Options().fccHandler = mmioFOURCC('M', 'J', 'P', 'G');
    // Quality runs up to 10000 in Video for Windows, so this is close to the best.
    Options().dwQuality = 9500;
    ASSERT_TRUE(WriteClip("mjpg.avi", 720, 576, 24, 25));
    ReadBack rb = ReadClip(Path("mjpg.avi"), 24);
    EXPECT_EQ(rb.codec, "mjpeg");
    ASSERT_EQ(rb.frames.size(), 25u);
    // Frames 0, 6, 12, 18 and 24 are a sample that keeps the test short.
    for (size_t i = 0; i < 25; i += 6) {
        std::vector<uint8_t> src = MakeFrame(720, 576, 24, int(i));
        double sum = 0;
        for (size_t k = 0; k < src.size(); ++k) sum += std::abs(int(src[k]) - int(rb.frames[i][k]));
        // The codec loses detail, so the mean difference per byte is limited instead of asking for
        // equal frames. A flipped or shifted picture would go well beyond 6.
        EXPECT_LT(sum / double(src.size()), 6.0) << "frame " << i;
        EXPECT_TRUE(rb.keyFrames[i]);
    }
}

TEST_F(AviTest, DvTakesOnlyPalFrames) {
    Options().fccHandler = mmioFOURCC('d', 'v', 's', 'd');
    ASSERT_TRUE(WriteClip("dv.avi", 720, 576, 24, 3));
    ReadBack rb = ReadClip(Path("dv.avi"), 24);
    EXPECT_EQ(rb.codec, "dvvideo");
    EXPECT_EQ(rb.frames.size(), 3u);
    VTavi avi;
    // The handler is still DV, so it is the frame size that makes this open fail. After Close
    // neither the clip nor its .part file may remain.
    EXPECT_FALSE(avi.OpenWrite(WinName("small.avi").c_str(), 360, 288, 24, 25));
    EXPECT_EQ(avi.LastResult(), AVIERR_BADFORMAT);
    avi.Close();
    EXPECT_FALSE(fs::exists(Path("small.avi")));
    EXPECT_FALSE(fs::exists(Path("small.avi.part")));
}

TEST_F(AviTest, AFileThatCannotBeMadeIsReportedAndAnOldOneIsKept) {
    VTavi avi;
    EXPECT_FALSE(avi.OpenWrite(WinName("no such folder\\clip.avi").c_str(), 64, 48, 24, 25));
    EXPECT_EQ(avi.LastResult(), AVIERR_FILEOPEN);
    // Writing after a failed open has to return false. The same object is then closed and opened
    // again, so a failure must not spoil it for later use.
    EXPECT_FALSE(avi.WriteFrame(0, MakeFrame(64, 48, 24, 0).data()));
    avi.Close();
    // a file whose frames were never set up leaves what stood under its name
    { std::ofstream(Path("old.avi")) << "old"; }
    // A handler with no compressor behind it lets the open fail at a later step than the missing
    // folder did.
    Options().fccHandler = mmioFOURCC('X', 'X', 'X', 'X');
    EXPECT_FALSE(avi.OpenWrite(WinName("old.avi").c_str(), 64, 48, 24, 25));
    avi.Close();
    std::ifstream in(Path("old.avi"));
    std::string text;
    in >> text;
    EXPECT_EQ(text, "old");
    EXPECT_FALSE(fs::exists(Path("old.avi.part")));
    // a clip that is written replaces the old file only when it is whole
    Options().fccHandler = 0;
    ASSERT_TRUE(avi.OpenWrite(WinName("old.avi").c_str(), 64, 48, 24, 25));
    ASSERT_TRUE(avi.WriteFrame(0, MakeFrame(64, 48, 24, 0).data()));
    // The three bytes of the old text are still there although a frame has been written; Close
    // puts the new clip in their place.
    EXPECT_EQ(fs::file_size(Path("old.avi")), 3u);
    avi.Close();
    EXPECT_EQ(ReadClip(Path("old.avi"), 24).frames.size(), 1u);
    EXPECT_FALSE(fs::exists(Path("old.avi.part")));
}

// Goes through the AVIFile calls directly, without VTavi, because the flag of each sample has to
// be chosen here.
TEST_F(AviTest, KeyFrameIntervalAppliesOnlyToSamplesWrittenWithoutTheFlag) {
    AVIFileInit();
    AVICOMPRESSOPTIONS o{};
    o.fccHandler = mmioFOURCC('F', 'F', 'V', '1');
    o.dwFlags = AVICOMPRESSF_KEYFRAMES;
    o.dwKeyFrameEvery = 4;
    PAVIFILE f = nullptr;
    ASSERT_EQ(AVIFileOpen(&f, WinName("gop.avi").c_str(), OF_WRITE | OF_CREATE, nullptr), AVIERR_OK);
    AVISTREAMINFO info{};
    info.fccType = streamtypeVIDEO;
    info.dwScale = 1;
    info.dwRate = 25;
    PAVISTREAM s = nullptr, c = nullptr;
    ASSERT_EQ(AVIFileCreateStream(f, &s, &info), AVIERR_OK);
    ASSERT_EQ(AVIMakeCompressedStream(&c, s, &o, nullptr), AVIERR_OK);
    // Positive height and 64 x 48 x 3 = 9216 bytes per image, the length each full sample below
    // must have.
    BITMAPINFOHEADER bih{sizeof(BITMAPINFOHEADER), 64, 48, 1, 24, BI_RGB, 64 * 48 * 3, 0, 0, 0, 0};
    ASSERT_EQ(AVIStreamSetFormat(c, 0, &bih, sizeof bih), AVIERR_OK);
    for (int i = 0; i < 8; ++i) {
        std::vector<uint8_t> rows = MakeFrame(64, 48, 24, i);
        // The flags argument is 0 and not AVIIF_KEYFRAME, which leaves the choice of key frames to
        // the interval of 4.
        ASSERT_EQ(AVIStreamWrite(c, i, 1, rows.data(), LONG(rows.size()), 0, nullptr, nullptr), AVIERR_OK);
    }
    // a sample behind the last one written is refused
    std::vector<uint8_t> rows = MakeFrame(64, 48, 24, 0);
    EXPECT_EQ(AVIStreamWrite(c, 3, 1, rows.data(), LONG(rows.size()), 0, nullptr, nullptr), AVIERR_UNSUPPORTED);
    // Position 8 would be the next one in order, so only the length of 10 bytes can be the reason
    // for the refusal.
    EXPECT_EQ(AVIStreamWrite(c, 8, 1, rows.data(), 10, 0, nullptr, nullptr), AVIERR_BUFFERTOOSMALL);
    // Released from the compressed stream down to the file, and the file before AVIFileExit, so
    // that the clip is complete when it is read back.
    AVIStreamRelease(c);
    AVIStreamRelease(s);
    AVIFileRelease(f);
    AVIFileExit();
    ReadBack rb = ReadClip(Path("gop.avi"), 24);
    ASSERT_EQ(rb.keyFrames.size(), 8u);
    // Key frames fall on 0 and 4. The count of 8 also shows that the two refused writes left
    // nothing in the file.
    EXPECT_EQ(rb.keyFrames, (std::vector<bool>{true, false, false, false, true, false, false, false}));
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(rb.frames[size_t(i)] == MakeFrame(64, 48, 24, i));
}

// ---- the compressor choice ----

TEST_F(AviTest, FirstChoiceMakesTheParameterFileAndOffersKeyFramesOnly) {
    Options().fccHandler = mmioFOURCC('H', 'F', 'Y', 'U');  // cleared before the first choice
    // The values of an answer are: accepted, handler, quality, key-frame interval, data rate in
    // bytes per second.
    cgtest::QueueCompressorAnswer({true, mmioFOURCC('F', 'F', 'V', '1'), 8000, 10, 0});
    VTavi avi;
    ASSERT_TRUE(avi.ChooseCompressor(0));
    ASSERT_EQ(cgtest::CompressorDialogFlags(), std::vector<UINT>{ICMF_CHOOSE_KEYFRAME});
    EXPECT_EQ(Options().fccHandler, mmioFOURCC('F', 'F', 'V', '1'));
    EXPECT_EQ(Options().dwKeyFrameEvery, 10u);
    EXPECT_EQ(Options().dwQuality, 8000u);
    EXPECT_TRUE(Options().dwFlags & AVICOMPRESSF_KEYFRAMES);
    EXPECT_TRUE(Options().dwFlags & AVICOMPRESSF_VALID);
    EXPECT_EQ(Options().lpFormat, 0u);  // the dialog's buffers are freed at once
    EXPECT_EQ(Options().cbFormat, 0u);
    // one uncompressed 32-bit frame of the frame size
    ReadBack rb = ReadClip(Path("aviparam.avi"), 32);
    ASSERT_TRUE(rb.ok);
    EXPECT_EQ(rb.codec, "rawvideo");
    EXPECT_EQ(rb.frames.size(), 1u);
    ASSERT_GE(rb.strf.size(), 40u);
    EXPECT_EQ(Rd32(rb.strf, 4), 720u);
    // The bit count has two bytes at offset 14; the mask cuts off the two bytes of the compression
    // field read along with it.
    EXPECT_EQ(Rd32(rb.strf, 14) & 0xFFFF, 32u);

    // the next choice finds the file and offers the data rate too
    cgtest::QueueCompressorAnswer({true, mmioFOURCC('M', 'J', 'P', 'G'), 6000, 0, 512 * 1024});
    VTavi again;
    ASSERT_TRUE(again.ChooseCompressor(0));
    ASSERT_EQ(cgtest::CompressorDialogFlags().size(), 2u);
    // The list of flags grows with each dialog, so the second choice is at index 1.
    EXPECT_EQ(cgtest::CompressorDialogFlags()[1], UINT(ICMF_CHOOSE_KEYFRAME | ICMF_CHOOSE_DATARATE));
    EXPECT_EQ(Options().fccHandler, mmioFOURCC('M', 'J', 'P', 'G'));
    EXPECT_EQ(Options().dwBytesPerSecond, 512u * 1024u);
    EXPECT_TRUE(Options().dwFlags & AVICOMPRESSF_DATARATE);
    // An interval of 0 in the answer takes back the flag that the first choice had set.
    EXPECT_FALSE(Options().dwFlags & AVICOMPRESSF_KEYFRAMES);
    // the parameter file is not written into
    EXPECT_EQ(ReadClip(Path("aviparam.avi"), 32).frames.size(), 1u);

    // cancel keeps the options
    AVICOMPRESSOPTIONS before = Options();
    VTavi third;
    EXPECT_FALSE(third.ChooseCompressor(0));  // nothing queued: cancelled
    EXPECT_EQ(std::memcmp(&before, &Options(), sizeof before), 0);
}

TEST_F(AviTest, CancelOnFirstUseLeavesTheOptionsCleared) {
    Options().fccHandler = mmioFOURCC('H', 'F', 'Y', 'U');
    Options().dwQuality = 5000;
    cgtest::QueueCompressorAnswer({false});
    VTavi avi;
    EXPECT_FALSE(avi.ChooseCompressor(0));
    AVICOMPRESSOPTIONS zero{};
    // A byte comparison with a zeroed struct: the old handler and quality must be gone although
    // nothing was chosen.
    EXPECT_EQ(std::memcmp(&zero, &Options(), sizeof zero), 0);
}

TEST_F(AviTest, AnUnusableParameterFileIsMadeAnew) {
    // On the second pass the good file made by the first is cut to zero length by the stream, so
    // both kinds of bad file are met.
    for (const char* content : {"not an AVI at all", ""}) {
        { std::ofstream(Path("aviparam.avi"), std::ios::binary) << content; }
        cgtest::ClearCompressorDialogs();
        cgtest::QueueCompressorAnswer({true, 0, 7500, 0, 0});
        VTavi avi;
        EXPECT_TRUE(avi.ChooseCompressor(0));
        // The same flags as on first use, so a file that cannot be read counts as no file.
        EXPECT_EQ(cgtest::CompressorDialogFlags(), std::vector<UINT>{ICMF_CHOOSE_KEYFRAME});
        EXPECT_EQ(ReadClip(Path("aviparam.avi"), 32).frames.size(), 1u);
    }
}

TEST_F(AviTest, DialogRefusesABadNumberAndDvNeedsPalFrames) {
    // an interval of 0 is refused with a box; the refused answer then cancels
    cgtest::QueueCompressorAnswer({true, mmioFOURCC('F', 'F', 'V', '1'), 7500, 0, 0});
    VTavi first;
    // The interval of 0 in this answer is accepted, which leaves valid options to compare with.
    ASSERT_TRUE(first.ChooseCompressor(0));
    AVICOMPRESSOPTIONS before = Options();
    // The interval of 20000 is what brings up the message box.
    cgtest::CompressorAnswer bad{true, mmioFOURCC('F', 'F', 'V', '1'), 7500, 20000, 0};
    cgtest::QueueCompressorAnswer(bad);
    VTavi second;
    EXPECT_FALSE(second.ChooseCompressor(0));
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_EQ(std::memcmp(&before, &Options(), sizeof before), 0);
    // DV is not offered for frames other than 720 x 576: the choice falls back to uncompressed
    g_frameWidth = 360;
    g_frameHeight = 288;
    // Without the old file the next choice makes a new one for the smaller frame size.
    fs::remove(Path("aviparam.avi"));
    cgtest::QueueCompressorAnswer({true, mmioFOURCC('d', 'v', 's', 'd'), 7500, 0, 0});
    VTavi third;
    EXPECT_TRUE(third.ChooseCompressor(0));
    EXPECT_EQ(Options().fccHandler, mmioFOURCC('D', 'I', 'B', ' '));
}

// ---- the AVI settings dialog ----

TEST_F(AviTest, SettingsDialogExchangesBothRadioGroups) {
    struct Case {
        int button;  // pressed before closing
        int closeWith;
        int fieldAfter, dragAfter;
    };
    // The three rows cover a change kept by OK, a change dropped by Cancel, and the second group
    // changed on its own while the first stays at 1.
    for (const Case& c : {Case{IDC_FIELD_B, IDOK, 2, 1}, Case{IDC_FIELD_FULL, IDCANCEL, 1, 1},
                          Case{IDC_DRAG_SOLID, IDOK, 1, 0}}) {
        g_settings.fieldChoice = 1;
        g_settings.dragColouring = 1;
        CAniSetDlg dlg;
        bool checkedOnOpen = false;
        // DoModal does not return until the dialog closes, so the test acts from the idle handler
        // that runs inside its message loop. The first calls may come before the window exists.
        cgtest::SetIdleHandler([&] {
            HWND h = dlg.m_hWnd;
            if (!h) return;
            checkedOnOpen = IsDlgButtonChecked(h, IDC_FIELD_A) == BST_CHECKED &&
                            IsDlgButtonChecked(h, IDC_DRAG_FRAME) == BST_CHECKED;
            SendMessageA(GetDlgItem(h, c.button), BM_CLICK, 0, 0);
            SendMessageA(h, WM_COMMAND, MAKEWPARAM(c.closeWith, BN_CLICKED), LPARAM(GetDlgItem(h, c.closeWith)));
        });
        EXPECT_EQ(dlg.DoModal(), c.closeWith);
        // The handler refers to dlg and other locals of this pass, so it has to go before they do.
        cgtest::SetIdleHandler(nullptr);
        EXPECT_TRUE(checkedOnOpen);
        EXPECT_EQ(g_settings.fieldChoice, c.fieldAfter);
        EXPECT_EQ(g_settings.dragColouring, c.dragAfter);
    }
}

TEST_F(AviTest, ChangeButtonStoresTheChoiceEvenWhenTheDialogIsCancelled) {
    cgtest::QueueCompressorAnswer({true, mmioFOURCC('H', 'F', 'Y', 'U'), 7500, 0, 0});
    CAniSetDlg dlg;
    cgtest::SetIdleHandler([&] {
        HWND h = dlg.m_hWnd;
        if (!h) return;
        // Change stores its result at once, unlike the radio groups, so the Cancel that follows
        // does not undo it.
        SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_COMPRESSOR_CHANGE, BN_CLICKED),
                     LPARAM(GetDlgItem(h, IDC_COMPRESSOR_CHANGE)));
        SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(h, IDCANCEL)));
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    cgtest::SetIdleHandler(nullptr);
    EXPECT_EQ(Options().fccHandler, mmioFOURCC('H', 'F', 'Y', 'U'));
    EXPECT_TRUE(fs::exists(Path("aviparam.avi")));
}

}  // namespace

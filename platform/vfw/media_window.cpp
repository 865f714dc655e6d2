// The media window (MCIWndCreate): a child window that plays an AVI clip, decoding with
// libavformat and libavcodec. Playing runs on a window timer; each tick works out from the
// program's clock which frame is due at the clip's rate and shows it, so a slow tick skips
// frames instead of slowing the clip down. Positions run from 0 to the length in frames;
// a play ends with the position at its end point.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <strings.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/vfw/vfw.h"
#include "platform/vfw/vfw_internal.h"
#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "platform/win/paths.h"

namespace {

// Each window owns a Player, made at WM_NCCREATE and erased at WM_NCDESTROY, and MediaWindowProc
// looks it up for every message. Open, seek and play messages and the timer change the Player's
// position, then call ShowPosition. That has Clip::Show decode the wanted frame into the clip's
// image and invalidates the window, and Paint later stretches the image over the client area.
// Painting therefore never decodes; it only uses what the last Show left behind.
constexpr UINT_PTR kPlayTimer = 1;

// Owns the demuxer, decoder, scaler and buffers of one open file. Open may fail halfway: the
// destructor still works, because the FFmpeg free functions accept pointers that are still null.
struct Clip {
    AVFormatContext* ic = nullptr;
    AVCodecContext* dec = nullptr;
    SwsContext* sws = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* pkt = nullptr;
    int stream = -1;
    AVRational timeBase{1, 25};
    AVRational frameRate{25, 1};
    int width = 0, height = 0;
    LONG length = 0;
    // Stays -1 until the first Show finishes; Paint fills the window with black until then.
    int64_t shown = -1;     // the frame in `image`
    int64_t decoded = -1;   // the last frame the decoder gave
    std::vector<uint32_t> image;  // top-down BGRA of the frame shown

    ~Clip() {
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_packet_free(&pkt);
        avcodec_free_context(&dec);
        avformat_close_input(&ic);
    }

    bool Open(const std::string& path) {
        if (avformat_open_input(&ic, path.c_str(), nullptr, nullptr) < 0) return false;
        if (avformat_find_stream_info(ic, nullptr) < 0) return false;
        stream = av_find_best_stream(ic, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (stream < 0) return false;
        AVStream* st = ic->streams[stream];
        const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
        if (!codec) return false;
        dec = avcodec_alloc_context3(codec);
        if (!dec || avcodec_parameters_to_context(dec, st->codecpar) < 0) return false;
        dec->thread_count = 1;
        if (avcodec_open2(dec, codec, nullptr) < 0) return false;
        width = dec->width;
        height = dec->height;
        // The limit bounds the image buffer: 8192 by 8192 pixels of 4 bytes are 268435456 bytes.
        if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return false;
        timeBase = st->time_base;
        // The average rate is preferred, then the stream's base rate, then 25 frames a second, so
        // neither part of the rate is zero in later divisions.
        frameRate = st->avg_frame_rate.num > 0 && st->avg_frame_rate.den > 0 ? st->avg_frame_rate
                    : st->r_frame_rate.num > 0 && st->r_frame_rate.den > 0   ? st->r_frame_rate
                                                                             : AVRational{25, 1};
        int64_t n = st->nb_frames;
        // With no stored frame count, the duration gives an estimate: 2000 ticks of 1/1000 s at 25
        // frames a second make 50 frames.
        if (n <= 0 && st->duration > 0) n = av_rescale_q(st->duration, timeBase, av_inv_q(frameRate));
        n = vfw::FramesHeld(ic, st, n);
        // A count that is unknown or too big for a LONG becomes 0, and ShowPosition then does
        // nothing.
        length = n > 0 && n < INT32_MAX ? LONG(n) : 0;
        frame = av_frame_alloc();
        pkt = av_packet_alloc();
        if (!frame || !pkt) return false;
        image.assign(size_t(width) * size_t(height), 0);
        return true;
    }

    // Turns a timestamp into the nearest frame number: 80 ticks of 1/1000 s at 25 frames a second
    // give 2. A frame without a timestamp counts as the one after the last decoded.
    int64_t IndexOf(const AVFrame* f) const {
        int64_t ts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
        if (ts == AV_NOPTS_VALUE) return decoded + 1;
        return av_rescale_q_rnd(ts, timeBase, av_inv_q(frameRate), AVRounding(AV_ROUND_NEAR_INF));
    }

    void Convert(const AVFrame* f) {
        // The scaler is reused while the frame's size and format stay the same. Output keeps the
        // size found in Open, so a change inside the stream cannot outgrow the image.
        sws = sws_getCachedContext(sws, f->width, f->height, AVPixelFormat(f->format), width, height, AV_PIX_FMT_BGRA,
                                   SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws) return;
        uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(image.data())};
        int dstStride[1] = {width * 4};
        sws_scale(sws, f->data, f->linesize, 0, f->height, dst, dstStride);
    }

    // Decodes on to frame n (seeking back first when it lies behind); false when nothing came.
    bool Show(int64_t n) {
        if (n == shown) return true;
        // The decoder only runs forward, so a frame at or behind the last decoded one needs a
        // seek. So does a jump of more than 50 frames: from 10, frame 60 is reached by decoding on
        // and frame 61 by seeking.
        if (n <= decoded || n > decoded + 2 * 25) {
            int64_t ts = av_rescale_q(n, av_inv_q(frameRate), timeBase);
            // Seeks to a key frame at or before the target, since decoding has to start from one;
            // if that fails, it tries the start of the stream.
            if (av_seek_frame(ic, stream, ts, AVSEEK_FLAG_BACKWARD) < 0)
                av_seek_frame(ic, stream, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_FRAME);
            // Drops frames still held from the old place and ends a drain, so the decoder takes
            // packets again.
            avcodec_flush_buffers(dec);
            decoded = -1;
        }
        bool draining = false;
        // Each round takes one frame or reads one packet; the bound ends the loop on a stream that
        // never reaches n.
        for (int guard = 0; guard < 100000; ++guard) {
            int r = avcodec_receive_frame(dec, frame);
            if (r == 0) {
                decoded = IndexOf(frame);
                bool reached = decoded >= n;
                // Frame n - 1 is converted as well, so that the image holds the nearest earlier
                // frame if the stream ends before n.
                if (reached || decoded == n - 1) Convert(frame);
                av_frame_unref(frame);
                if (reached) {
                    // Records the number asked for, not the one decoded, so that asking for n
                    // again returns at once even if a gap made the decoder deliver n + 1.
                    shown = n;
                    return true;
                }
                continue;
            }
            if (r == AVERROR_EOF) break;
            if (draining) break;
            r = av_read_frame(ic, pkt);
            if (r < 0) {
                // A null packet starts draining: the decoder hands out the frames it still holds,
                // then reports the end.
                avcodec_send_packet(dec, nullptr);
                draining = true;
                continue;
            }
            // Packets of other streams are dropped, but each packet read must still be
            // unreferenced below.
            if (pkt->stream_index == stream) avcodec_send_packet(dec, pkt);
            av_packet_unref(pkt);
        }
        shown = n;  // past the end: the last frame decoded stays
        return decoded >= 0;
    }
};

struct Player {
    std::string fileName;  // as it was given (GBK)
    std::unique_ptr<Clip> clip;
    LONG position = 0;
    bool playing = false;
    LONG playTo = 0;
    // playFrom and playStart belong together: Tick adds the time since playStart to this frame.
    LONG playFrom = 0;
    DWORD playStart = 0;
};

std::map<HWND, std::unique_ptr<Player>>& Players() {
    static std::map<HWND, std::unique_ptr<Player>> players;
    return players;
}

Player* PlayerOf(HWND hwnd) {
    auto it = Players().find(hwnd);
    return it == Players().end() ? nullptr : it->second.get();
}

void ShowPosition(HWND hwnd, Player& p) {
    if (!p.clip || p.clip->length <= 0) return;
    // The position may equal the length, where no frame exists: at 100 of 100, frame 99 is shown.
    LONG frame = p.position < p.clip->length ? p.position : p.clip->length - 1;
    p.clip->Show(frame);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void Stop(HWND hwnd, Player& p) {
    p.playing = false;
    KillTimer(hwnd, kPlayTimer);
}

void Play(HWND hwnd, Player& p, LONG to) {
    // Nothing starts when the end point is not ahead, so a clip standing at its end must be moved
    // back before it can play.
    if (!p.clip || to <= p.position) return;
    p.playTo = to;
    p.playFrom = p.position;
    p.playStart = GetTickCount();
    p.playing = true;
    AVRational fr = p.clip->frameRate;
    // One frame's time in milliseconds, kept between 10 and 1000: 25 frames a second give 40, and
    // 30000/1001 gives 33.
    UINT period = UINT(std::max<int64_t>(10, std::min<int64_t>(1000, int64_t(1000) * fr.den / fr.num)));
    SetTimer(hwnd, kPlayTimer, period, nullptr);
}

void Tick(HWND hwnd, Player& p) {
    if (!p.playing || !p.clip) return;
    AVRational fr = p.clip->frameRate;
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    int64_t elapsed = int64_t(DWORD(GetTickCount() - p.playStart));
    // Counted from the start of play each time, so rounding down does not add up. From frame 10,
    // 130 ms at 25 frames a second gives 10 + 3 = 13.
    int64_t due = p.playFrom + elapsed * fr.num / (int64_t(1000) * fr.den);
    if (due >= p.playTo) {
        due = p.playTo;
        Stop(hwnd, p);
    }
    if (due != p.position) {
        p.position = LONG(due);
        ShowPosition(hwnd, p);
    }
}

void CloseClip(HWND hwnd, Player& p) {
    Stop(hwnd, p);
    p.clip.reset();
    p.position = 0;
    p.fileName.clear();
    InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT OpenClip(HWND hwnd, Player& p, LPCSTR name) {
    // The old clip goes first, so a failed open leaves the window with no clip. The result is 0 on
    // success and 1 on failure.
    CloseClip(hwnd, p);
    if (!name || !*name) return 1;
    p.fileName = name;
    // Kept local until Open succeeds, so a clip held by the Player has always been opened fully.
    auto clip = std::make_unique<Clip>();
    if (!clip->Open(MapWindowsPath(name))) return 1;
    p.clip = std::move(clip);
    if (!(GetWindowLongA(hwnd, GWL_STYLE) & MCIWNDF_NOAUTOSIZEWINDOW))
        SetWindowPos(hwnd, nullptr, 0, 0, p.clip->width, p.clip->height, SWP_NOMOVE | SWP_NOZORDER);
    ShowPosition(hwnd, p);
    return 0;
}

void Paint(HWND hwnd, Player* p) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    if (p && p->clip && p->clip->shown >= 0) {
        BITMAPINFO bmi{};
        bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
        bmi.bmiHeader.biWidth = p->clip->width;
        bmi.bmiHeader.biHeight = -p->clip->height;  // top-down
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        StretchDIBits(hdc, 0, 0, rc.right, rc.bottom, 0, 0, p->clip->width, p->clip->height, p->clip->image.data(),
                      &bmi, DIB_RGB_COLORS, SRCCOPY);
    } else {
        FillRect(hdc, &rc, HBRUSH(GetStockObject(BLACK_BRUSH)));
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK MediaWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        if (message == WM_NCCREATE) Players()[hwnd] = std::make_unique<Player>();
        Player* p = PlayerOf(hwnd);
        if (message == WM_NCDESTROY) {
            // The timer is stopped while the Player still exists; the erase below makes p invalid.
            if (p) Stop(hwnd, *p);
            Players().erase(hwnd);
            return DefWindowProcA(hwnd, message, wParam, lParam);
        }
        // Windows can send messages before WM_NCCREATE, when there is no Player yet.
        if (!p) return DefWindowProcA(hwnd, message, wParam, lParam);
        switch (message) {
        case MCIWNDM_OPEN:
            return OpenClip(hwnd, *p, reinterpret_cast<LPCSTR>(lParam));
        case MCI_CLOSE:
            CloseClip(hwnd, *p);
            return 0;
        case MCI_PLAY:
            if (p->clip) Play(hwnd, *p, p->clip->length);
            return 0;
        case MCIWNDM_PLAYTO:
            if (!p->clip) return 0;
            // A target ahead is played up to, at most to the length; one at or behind the position
            // is shown at once, without playing.
            if (lParam > p->position) {
                Play(hwnd, *p, LONG(std::min<LPARAM>(lParam, p->clip->length)));
            } else {
                Stop(hwnd, *p);
                p->position = LONG(std::max<LPARAM>(lParam, 0));
                ShowPosition(hwnd, *p);
            }
            return 0;
        case MCI_STOP:
        case MCI_PAUSE:
            Stop(hwnd, *p);
            return 0;
        case MCI_SEEK:
            if (!p->clip) return 0;
            Stop(hwnd, *p);
            p->position = LONG(std::max<LPARAM>(0, std::min<LPARAM>(lParam, p->clip->length)));
            ShowPosition(hwnd, *p);
            return 0;
        case MCIWNDM_GETPOSITION:
            return p->clip ? p->position : 0;
        case MCIWNDM_GETSTART:
            return 0;
        case MCIWNDM_GETLENGTH:
            return p->clip ? p->clip->length : 0;
        case MCIWNDM_GETMODE: {
            LRESULT mode = !p->clip ? MCI_MODE_NOT_READY : p->playing ? MCI_MODE_PLAY : MCI_MODE_STOP;
            // The text is optional: with no buffer or no size, only the mode number is returned.
            if (lParam && wParam > 0) {
                const char* text = mode == MCI_MODE_PLAY ? "playing" : mode == MCI_MODE_STOP ? "stopped" : "not ready";
                CopyWholeChars(text, reinterpret_cast<char*>(lParam), size_t(wParam));
            }
            return mode;
        }
        case MCIWNDM_SETTIMEFORMAT: {
            const char* f = reinterpret_cast<const char*>(lParam);
            // Frames are the only unit, so any other format name is refused with 1.
            return f && strcasecmp(f, "frames") == 0 ? 0 : 1;
        }
        case MCIWNDM_GETTIMEFORMAT:
            if (lParam && wParam > 0) CopyWholeChars("frames", reinterpret_cast<char*>(lParam), size_t(wParam));
            return 0;
        case MCIWNDM_GETFILENAME:
            if (lParam && wParam > 0) CopyWholeChars(p->fileName, reinterpret_cast<char*>(lParam), size_t(wParam));
            return 0;
        case WM_TIMER:
            if (wParam == kPlayTimer) Tick(hwnd, *p);
            return 0;
        case WM_ERASEBKGND:
            // Reports the background as erased, because Paint covers the whole client area; this
            // avoids flicker.
            return 1;
        case WM_PAINT:
            Paint(hwnd, p);
            return 0;
        default:
            return DefWindowProcA(hwnd, message, wParam, lParam);
        }
    } catch (...) {
        return 0;
    }
}

bool RegisterMediaClass() {
    WNDCLASSA wc{};
    // Registering a class name twice fails, so windows after the first use the class already
    // there.
    if (GetClassInfoA(nullptr, MCIWND_WINDOW_CLASS, &wc)) return true;
    // CS_GLOBALCLASS lets windows be created with another module's instance, as MCIWndCreateA may
    // be given.
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = MediaWindowProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = MCIWND_WINDOW_CLASS;
    return RegisterClassA(&wc) != 0;
}

}  // namespace

CG_PLATFORM_BEGIN

HWND MCIWndCreateA(HWND parent, HINSTANCE instance, DWORD style, LPCSTR file) {
    if (!RegisterMediaClass()) return nullptr;
    // CreateWindowExA fails for a child window without a parent.
    if (!parent) style &= ~DWORD(WS_CHILD);
    HWND hwnd = CreateWindowExA(0, MCIWND_WINDOW_CLASS, "", style, 0, 0, 320, 240, parent, nullptr, instance, nullptr);
    if (!hwnd) return nullptr;
    // The result is not looked at: the caller gets a window even if the file did not open, and can
    // send MCIWNDM_OPEN again.
    if (file && *file) SendMessageA(hwnd, MCIWNDM_OPEN, 0, reinterpret_cast<LPARAM>(file));
    return hwnd;
}

CG_PLATFORM_END

/*
 * Reads a video clip back so that its contents can be compared with what was written. ReadClip
 * first walks the raw chunks at the start of the file for the stream headers, then has FFmpeg
 * decode the video stream into bottom-up rows of the requested depth. Header fields may therefore
 * be filled even when FFmpeg cannot open the file, while ok is set only once the whole clip has
 * been read.
 */
#include "playout/avi_readback.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Little-endian: the bytes 40 01 00 00 (hex) give 0x140, or 320. The caller makes sure that four
// bytes remain at the offset.
uint32_t Rd32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

void ReadHeaders(const std::string& path, ReadBack& out) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b(65536);
    in.read(reinterpret_cast<char*>(b.data()), std::streamsize(b.size()));
    b.resize(size_t(in.gcount()));
    // The first 12 bytes are the RIFF id, its size and the form type, so chunks start after them.
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string id(reinterpret_cast<const char*>(&b[at]), 4);
        uint32_t size = Rd32(b, at + 4);
        if (id == "LIST") {
            std::string kind(reinterpret_cast<const char*>(&b[at + 8]), 4);
            if (kind == "movi") break;
            // Steps into the list instead of over it, so nested chunks are met in the same flat
            // loop.
            at += 12;
            continue;
        }
        if (at + 8 + size > b.size()) break;
        std::vector<uint8_t> body(b.begin() + long(at + 8), b.begin() + long(at + 8 + size));
        // The first stream's header and format win; later streams do not replace them.
        if (id == "strh" && out.strh.empty()) out.strh = body;
        if (id == "strf" && out.strf.empty()) out.strf = body;
        if (id == "strn") out.streamName.assign(body.begin(), std::find(body.begin(), body.end(), 0));
        // Chunks are padded to an even length: a size of 5 advances 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
}

}  // namespace

ReadBack ReadClip(const std::string& path, int bits) {
    ReadBack out;
    ReadHeaders(path, out);
    AVFormatContext* ic = nullptr;
    if (avformat_open_input(&ic, path.c_str(), nullptr, nullptr) < 0) return out;
    avformat_find_stream_info(ic, nullptr);
    int si = av_find_best_stream(ic, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (si < 0) {
        avformat_close_input(&ic);
        return out;
    }
    const AVCodec* codec = avcodec_find_decoder(ic->streams[si]->codecpar->codec_id);
    AVCodecContext* dec = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(dec, ic->streams[si]->codecpar);
    avcodec_open2(dec, codec, nullptr);
    out.codec = codec->name;
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* sws = nullptr;
    // Any depth but 24 gives four bytes a pixel, and the stride below is computed from bits, so 32
    // is the only other value that fits.
    AVPixelFormat want = bits == 24 ? AV_PIX_FMT_BGR24 : AV_PIX_FMT_BGRA;
    auto take = [&]() {
        while (avcodec_receive_frame(dec, frame) == 0) {
            // Rows are rounded up to 4 bytes: 50 pixels at 24 bits take 150 bytes and get 152.
            int w = frame->width, h = frame->height, stride = (w * bits / 8 + 3) & ~3;
            sws = sws_getCachedContext(sws, w, h, AVPixelFormat(frame->format), w, h, want, SWS_POINT, nullptr,
                                       nullptr, nullptr);
            std::vector<uint8_t> rows(size_t(stride) * size_t(h));
            // Starting at the last row with a negative stride puts the top picture line at the end
            // of the buffer.
            uint8_t* dst[1] = {rows.data() + size_t(stride) * size_t(h - 1)};
            int dstStride[1] = {-stride};
            sws_scale(sws, frame->data, frame->linesize, 0, h, dst, dstStride);
            out.frames.push_back(std::move(rows));
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(ic, pkt) >= 0) {
        if (pkt->stream_index == si) {
            out.keyFrames.push_back((pkt->flags & AV_PKT_FLAG_KEY) != 0);
            out.positions.push_back(pkt->pts);
            avcodec_send_packet(dec, pkt);
            take();
        }
        av_packet_unref(pkt);
    }
    // A null packet makes the decoder give out the frames it still holds.
    avcodec_send_packet(dec, nullptr);
    take();
    out.ok = true;
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&dec);
    avformat_close_input(&ic);
    return out;
}

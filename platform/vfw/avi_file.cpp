// AVI files and streams over libavformat and libavcodec (see vfw.h for the contract).
//
// A written file is muxed into "<name>.part" as samples come, and renamed over the named
// file when its last reference goes. Before the rename the stream header is brought back to
// what the caller's stream information said (libavformat writes its own handler for
// uncompressed frames and a buffer size of its own), and uncompressed frames are declared
// bottom-up, which is how the caller hands them over and how players expect BI_RGB rows.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/vfw/vfw_internal.h"
#include "platform/win/paths.h"

// Implements the Video for Windows AVI calls with libavformat muxing and demuxing, libavcodec
// encoding and libswscale converting colours. To write, a caller opens a file with OF_CREATE,
// creates a stream, may wrap it in a compressed one, sets the format and writes frames one at a
// time. Setting the format builds the encoder and writes the file header, so it must come before
// the first sample and works for one stream a file. Reading takes stream information and formats
// from the headers and decodes nothing. Files and streams are counted by reference: streams in use
// keep their file alive, and the last release of a file finishes it.
struct AVIFILE_ {
    int refs = 1;
    bool writing = false;
    std::string path;      // the named file (Linux)
    std::string tempPath;  // where it is written
    AVFormatContext* oc = nullptr;
    bool headerWritten = false;
    // Set when the header or a sample could not be written. Later samples are then refused, and
    // FinishFile deletes the temporary file instead of renaming it.
    bool failed = false;
    std::vector<PAVISTREAM> streams;  // streams made in the file or read from it (not owned)
};

namespace {

// Source streams come from AVIFileCreateStreamA and Compressed ones wrap a Source; these two can
// take a format and samples. Read streams belong to an opened file, and Editable ones are detached
// copies; both refuse writes.
enum class Kind { Source, Compressed, Read, Editable };

// Working state of the one stream that feeds the muxer. For raw output ctx, sws and frame stay
// null, because the caller's bytes go straight into packets.
struct Encoder {
    AVCodecContext* ctx = nullptr;
    SwsContext* sws = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* pkt = nullptr;
    // Belongs to the file's AVFormatContext, so the destructor leaves it alone.
    AVStream* st = nullptr;
    bool raw = false;
    int width = 0, height = 0, bits = 0;
    int stride = 0;           // bytes a row of the caller's frames
    uint32_t imageSize = 0;   // bytes a frame
    // Lowest position the next sample may have, and the position used when the caller passes a
    // negative one.
    int64_t nextPosition = 0;
    uint32_t largest = 0;     // the largest sample written
    DWORD handler = 0;        // what the stream header says

    // Each of these calls accepts null, so an Encoder dropped halfway through StartEncoder is
    // released correctly too.
    ~Encoder() {
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_packet_free(&pkt);
        avcodec_free_context(&ctx);
    }
};

}  // namespace

// One stream handle. A reference count of zero does not always mean deletion: read streams rest at
// zero inside their file, and a written stream with an encoder stays listed at zero until the file
// is finished.
struct AVISTREAM_ {
    int refs = 1;
    Kind kind = Kind::Read;
    PAVIFILE file = nullptr;    // held
    PAVISTREAM source = nullptr;  // held, for a compressed stream
    AVISTREAMINFOA info{};
    // A BITMAPINFOHEADER as bytes, or empty while no format is known.
    std::vector<uint8_t> format;
    AVICOMPRESSOPTIONS options{};
    std::unique_ptr<Encoder> enc;
};

namespace vfw {

// The list is built once and never changes, so pointers into it, as FindCompressor returns them,
// stay valid. A code added here also needs a case in StartEncoder's switch, or it is set up with
// the raw video codec id.
const std::vector<Compressor>& Compressors() {
    static const std::vector<Compressor> list = {
        {kUncompressed, "Full Frames (Uncompressed)", false},
        {mmioFOURCC('M', 'J', 'P', 'G'), "Motion JPEG", false},
        {mmioFOURCC('d', 'v', 's', 'd'), "DV (PAL 720 x 576)", true},
        {mmioFOURCC('H', 'F', 'Y', 'U'), "HuffYUV (lossless)", false},
        {mmioFOURCC('F', 'F', 'V', '1'), "FFV1 (lossless)", false},
    };
    return list;
}

const Compressor* FindCompressor(DWORD fcc) {
    // Zero stands for no compression, so a plain source stream and empty options both find the
    // uncompressed entry.
    if (fcc == 0) fcc = kUncompressed;
    for (const Compressor& c : Compressors())
        if (c.fcc == fcc) return &c;
    return nullptr;
}

// The stored format wins over the frame rectangle. Without a format the rectangle must have a
// positive width and height, otherwise the result is false, though the outputs still hold the
// computed values.
bool StreamFrameSize(PAVISTREAM stream, int* width, int* height) {
    *width = *height = 0;
    if (!stream) return false;
    if (stream->format.size() >= sizeof(BITMAPINFOHEADER)) {
        BITMAPINFOHEADER bih;
        // Copied out because the byte vector is not typed as a header; this avoids reading it
        // through a cast pointer.
        std::memcpy(&bih, stream->format.data(), sizeof bih);
        *width = bih.biWidth;
        *height = bih.biHeight < 0 ? -bih.biHeight : bih.biHeight;
        return true;
    }
    *width = stream->info.rcFrame.right - stream->info.rcFrame.left;
    *height = stream->info.rcFrame.bottom - stream->info.rcFrame.top;
    return *width > 0 && *height > 0;
}

namespace {
std::map<DWORD, std::vector<uint8_t>>& Buffers() {
    static std::map<DWORD, std::vector<uint8_t>> buffers;
    return buffers;
}
DWORD g_nextBuffer = 0x4F00;
}  // namespace

// Takes over the bytes and returns a non-zero handle for them. The counter is raised before use,
// so the first handle is 0x4F01.
DWORD StoreBuffer(std::vector<uint8_t> data) {
    DWORD h = ++g_nextBuffer;
    // Zero is skipped when the counter wraps, so it is never handed out as a handle.
    if (h == 0) h = ++g_nextBuffer;
    Buffers()[h] = std::move(data);
    return h;
}

// Returns false for an unknown handle or one already freed, so a second call does no harm.
bool FreeBuffer(DWORD handle) { return Buffers().erase(handle) != 0; }

}  // namespace vfw

namespace {

bool IsStream(PAVISTREAM s) { return s != nullptr && s->refs > 0; }

void FinishFile(PAVIFILE f);

// The stream header and format of the file just written, put back to the caller's values.
// Our own file: the chunks are found by walking hdrl; anything unexpected leaves it alone.
void PatchHeaders(const std::string& path, DWORD handler, DWORD bufferSize, bool bottomUp) {
    // Opened for update, so the patches overwrite bytes in place and the file keeps its length.
    FILE* fp = std::fopen(path.c_str(), "r+b");
    if (!fp) return;
    uint8_t head[4096];
    size_t n = std::fread(head, 1, sizeof head, fp);
    // Reads a little-endian word from the buffered start of the file, or 0 when it would run past
    // the bytes read.
    auto rd32 = [&](size_t at) -> uint32_t {
        return at + 4 <= n ? uint32_t(head[at]) | uint32_t(head[at + 1]) << 8 | uint32_t(head[at + 2]) << 16 |
                                 uint32_t(head[at + 3]) << 24
                           : 0;
    };
    auto put32 = [&](size_t at, uint32_t v) {
        uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        // The seek is also what C requires between reading and writing on one update stream. The
        // buffered copy in head is not changed.
        std::fseek(fp, long(at), SEEK_SET);
        std::fwrite(b, 1, 4, fp);
    };
    // Starts at 12 to step over "RIFF", the size and the form type.
    for (size_t at = 12; at + 8 <= n;) {
        uint32_t id = rd32(at), size = rd32(at + 4);
        if (id == mmioFOURCC('L', 'I', 'S', 'T')) {
            // Skips only the list's own 12 bytes of id, size and type, so the next round sees its
            // first child. This flattens nested lists without recursion.
            at += 12;  // into the list
            continue;
        }
        if (id == mmioFOURCC('s', 't', 'r', 'h') && size >= 56 && at + 8 + 56 <= n) {
            if (rd32(at + 8) == streamtypeVIDEO) {
                // Offset 4 of the stream header is the handler code. A zero handler means the
                // caller named none, and the muxer's value stays.
                if (handler) put32(at + 8 + 4, handler);
                // Offset 36 is the suggested buffer size. It is only ever raised, so a larger
                // value from the muxer survives.
                if (bufferSize > rd32(at + 8 + 36)) put32(at + 8 + 36, bufferSize);
            }
        } else if (id == mmioFOURCC('s', 't', 'r', 'f') && size >= 40 && at + 8 + 40 <= n && bottomUp) {
            // Offset 8 of the format is biHeight, where a negative value means top-down rows. A
            // stored -480 becomes 480, which matches the bottom-up rows that WriteSample copied.
            int32_t h = int32_t(rd32(at + 8 + 8));
            if (h < 0) put32(at + 8 + 8, uint32_t(-h));
        } else if (id == mmioFOURCC('m', 'o', 'v', 'i')) {
            break;
        }
        // Chunks are padded to even length without the pad being counted: a size of 5 advances 8 +
        // 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    std::fclose(fp);
}

// Drops one reference and, at zero, finishes and deletes the file with its listed streams. The
// caller must not touch the file, or a listed stream without references, afterwards.
void ReleaseFile(PAVIFILE f) {
    if (--f->refs > 0) return;
    FinishFile(f);
    // what is left are streams nobody holds: read streams, and written ones kept for their encoder
    for (PAVISTREAM s : f->streams) delete s;
    delete f;
}

// Sends one picture (or null to drain) through the encoder into the muxer.
bool Encode(PAVIFILE f, Encoder& e, AVFrame* frame) {
    if (avcodec_send_frame(e.ctx, frame) < 0) return false;
    for (;;) {
        int r = avcodec_receive_packet(e.ctx, e.pkt);
        // EAGAIN means the encoder wants another picture, and EOF that draining is complete; both
        // are the normal way out of the loop.
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
        if (r < 0) return false;
        e.largest = std::max<uint32_t>(e.largest, uint32_t(e.pkt->size));
        // The muxer may have changed the stream's time base when the header was written, so packet
        // times are converted from the encoder's.
        av_packet_rescale_ts(e.pkt, e.ctx->time_base, e.st->time_base);
        e.pkt->stream_index = e.st->index;
        // The muxer takes over the packet's data and leaves it blank, so the same packet can
        // receive the next output.
        if (av_interleaved_write_frame(f->oc, e.pkt) < 0) return false;
    }
}

// Completes a written file, or discards it after an earlier failure. The order matters: drain the
// encoder, write the trailer, close, patch the headers, rename. Any failure up to the rename
// removes the temporary file and leaves a file already at the named path as it was. Files opened
// for reading return at once.
void FinishFile(PAVIFILE f) {
    if (!f->writing) return;
    Encoder* e = nullptr;
    for (PAVISTREAM s : f->streams)
        if (s->enc) e = s->enc.get();
    // Without a header there is no valid AVI to finish, for example when no format was ever set;
    // the temporary file is then removed.
    bool ok = f->headerWritten && !f->failed;
    if (ok && e && !e->raw) ok = Encode(f, *e, nullptr);
    if (ok) ok = av_write_trailer(f->oc) == 0;
    // Closed even after a failure, and before patching, so that buffered data is on file when
    // PatchHeaders opens it. A failed close counts as a failed write.
    if (f->oc && f->oc->pb) {
        if (avio_closep(&f->oc->pb) < 0) ok = false;
    }
    if (ok && e) PatchHeaders(f->tempPath, e->handler, std::max(e->imageSize, e->largest), e->raw);
    if (ok) ok = std::rename(f->tempPath.c_str(), f->path.c_str()) == 0;
    if (!ok) std::remove(f->tempPath.c_str());
    // the encoders belong to the file's streams; they go with them or here, whichever is last
    for (PAVISTREAM s : f->streams) s->enc.reset();
    avformat_free_context(f->oc);
    f->oc = nullptr;
    f->writing = false;
}

// Frames of stream n whose chunks lie whole in the movie list of a RIFF AVI file, found by
// its chunk headers alone; -1 when the file is no AVI file with a movie list.
int64_t AviChunksHeld(const char* path, int n) {
    // O_NONBLOCK keeps the open from waiting on a pipe with no writer; the S_ISREG test below then
    // turns such paths away.
    const int fd = path ? open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (fd < 0) return -1;
    struct stat st;
    int64_t held = -1;
    uint8_t h[12];
    auto word = [](const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; };
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && pread(fd, h, 12, 0) == 12 && std::memcmp(h, "RIFF", 4) == 0 &&
        std::memcmp(h + 8, "AVI ", 4) == 0) {
        const uint64_t size = uint64_t(st.st_size);
        // Chunk ids begin with the stream number in two decimal digits, so stream 0 gives "00" and
        // stream 12 gives "12".
        char video[2] = {char('0' + n / 10 % 10), char('0' + n % 10)};
        for (uint64_t at = 12; at + 12 <= size && held < 0;) {
            if (pread(fd, h, 12, off_t(at)) != 12) break;
            const uint64_t length = word(h + 4);
            if (std::memcmp(h, "LIST", 4) == 0 && std::memcmp(h + 8, "movi", 4) == 0) {
                held = 0;
                // The end is limited to the real file size, since a cut-off file can carry a list
                // length that reaches past it.
                const uint64_t end = std::min(size, at + 8 + length);
                for (uint64_t p = at + 12; p + 8 <= end;) {
                    if (pread(fd, h, 8, off_t(p)) != 8) break;
                    const uint64_t chunk = word(h + 4);
                    if (std::memcmp(h, "LIST", 4) == 0) {  // a record list holds chunks too
                        // Steps over the 12-byte list header only, so the chunks inside are
                        // counted in the same loop.
                        p += 12;
                        continue;
                    }
                    // Counts compressed ("dc") and uncompressed ("db") frame chunks of this
                    // stream. The size test leaves out a last frame whose data is cut short.
                    if (h[0] == uint8_t(video[0]) && h[1] == uint8_t(video[1]) && h[2] == 'd' && (h[3] == 'c' || h[3] == 'b') &&
                        p + 8 + chunk <= size)
                        ++held;
                    p += 8 + chunk + (chunk & 1);
                }
            }
            at += 8 + length + (length & 1);
        }
    }
    close(fd);
    return held;
}

}  // namespace

// Limits the frame count a header claims to what the file holds. With 60 whole chunks, a claim of
// 100 gives 60, and a claim of 0 also gives 60. If the chunks cannot be walked, the claim is
// returned unchanged.
int64_t vfw::FramesHeld(AVFormatContext* ic, AVStream* st, int64_t claimed) {
    if (!ic || !st || !ic->url) return claimed;
    const int64_t held = AviChunksHeld(ic->url, st->index);
    if (held < 0) return claimed;
    return claimed > 0 ? std::min(claimed, held) : held;
}

namespace {

// Opens an existing AVI file and reads its streams' headers.
HRESULT OpenForReading(const std::string& path, PAVIFILE* out) {
    const AVInputFormat* avi = av_find_input_format("avi");
    AVFormatContext* ic = nullptr;
    // On failure avformat_open_input frees the context itself, so there is nothing to clean up
    // here.
    if (!avi || avformat_open_input(&ic, path.c_str(), avi, nullptr) < 0) return AVIERR_FILEOPEN;
    auto* f = new AVIFILE_;
    f->path = path;
    for (unsigned i = 0; i < ic->nb_streams && i < 64; ++i) {
        const AVStream* st = ic->streams[i];
        const AVCodecParameters* par = st->codecpar;
        auto* s = new AVISTREAM_;
        s->kind = Kind::Read;
        s->file = f;
        s->refs = 0;  // the file holds it until someone gets it
        AVISTREAMINFOA& info = s->info;
        info.fccType = par->codec_type == AVMEDIA_TYPE_VIDEO   ? streamtypeVIDEO
                       : par->codec_type == AVMEDIA_TYPE_AUDIO ? streamtypeAUDIO
                                                               : 0;
        info.fccHandler = par->codec_tag;
        if (st->time_base.num > 0 && st->time_base.den > 0) {
            // Scale over rate is the length of one frame in seconds, so a time base of 1/25
            // becomes scale 1 and rate 25.
            info.dwScale = DWORD(st->time_base.num);
            info.dwRate = DWORD(st->time_base.den);
        }
        const int64_t frames = vfw::FramesHeld(ic, ic->streams[i], st->nb_frames);
        // An unknown, negative or too large count is reported as 0.
        info.dwLength = frames > 0 && frames < INT32_MAX ? DWORD(frames) : 0;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO && par->width > 0 && par->height > 0 && par->width < 65536 &&
            par->height < 65536) {
            info.rcFrame = {0, 0, par->width, par->height};
            BITMAPINFOHEADER bih{};
            bih.biSize = sizeof bih;
            bih.biWidth = par->width;
            bih.biHeight = par->height;
            bih.biPlanes = 1;
            // Falls back to 24 bits when the file gives no usable depth.
            bih.biBitCount = WORD(par->bits_per_coded_sample > 0 && par->bits_per_coded_sample <= 64
                                      ? par->bits_per_coded_sample
                                      : 24);
            bih.biCompression = par->codec_id == AV_CODEC_ID_RAWVIDEO ? BI_RGB : par->codec_tag;
            // Rows are rounded up to 32 bits: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 =
            // 4 words, so 16 bytes a row. The 64-bit product avoids overflow before the final
            // narrowing.
            bih.biSizeImage = DWORD((uint64_t(par->width) * bih.biBitCount + 31) / 32 * 4 * uint64_t(par->height));
            s->format.assign(reinterpret_cast<uint8_t*>(&bih), reinterpret_cast<uint8_t*>(&bih) + sizeof bih);
        }
        if (const AVDictionaryEntry* t = av_dict_get(st->metadata, "title", nullptr, 0))
            CopyWholeChars(t->value, info.szName, sizeof info.szName);
        f->streams.push_back(s);
    }
    // Everything needed has been copied into our own structures, so the demuxer is not kept open.
    avformat_close_input(&ic);
    *out = f;
    return AVIERR_OK;
}

// Sets up the encoder and the muxer's stream for frames of that format.
HRESULT StartEncoder(PAVISTREAM s, const BITMAPINFOHEADER& bih) {
    PAVIFILE f = s->file;
    // The header is written once per file and fixes the stream's format, so no second setup is
    // possible.
    if (!f->writing || f->headerWritten) return AVIERR_UNSUPPORTED;
    int height = bih.biHeight;
    // Top-down frames (negative height) are refused here, because WriteSample and PatchHeaders
    // rely on bottom-up rows. The limit of 8192 also keeps the image size at 268435456 bytes or
    // less, well inside 32 bits.
    if (bih.biSize < sizeof bih || bih.biWidth <= 0 || bih.biWidth > 8192 || height <= 0 || height > 8192 ||
        (bih.biBitCount != 24 && bih.biBitCount != 32) || bih.biCompression != BI_RGB)
        return AVIERR_BADFORMAT;
    DWORD fcc = s->kind == Kind::Compressed ? s->options.fccHandler : 0;
    const vfw::Compressor* comp = vfw::FindCompressor(fcc);
    if (!comp) return AVIERR_NOCOMPRESSOR;
    if (comp->palOnly && (bih.biWidth != 720 || height != 576)) return AVIERR_BADFORMAT;
    DWORD scale = s->info.dwScale ? s->info.dwScale : 1, rate = s->info.dwRate ? s->info.dwRate : 25;
    if (scale > INT32_MAX || rate > INT32_MAX) return AVIERR_BADPARAM;

    auto e = std::make_unique<Encoder>();
    e->width = bih.biWidth;
    e->height = height;
    e->bits = bih.biBitCount;
    // Rows are padded to four bytes: 5 pixels at 24 bits are 15 bytes, and (15 + 3) & ~3 gives 16.
    e->stride = (e->width * e->bits / 8 + 3) & ~3;
    e->imageSize = uint32_t(e->stride) * uint32_t(height);
    e->raw = comp->fcc == vfw::kUncompressed;
    // Raw output keeps the handler the caller gave, which FinishFile later writes back into the
    // header.
    e->handler = e->raw ? s->info.fccHandler : comp->fcc;
    AVPixelFormat in = e->bits == 24 ? AV_PIX_FMT_BGR24 : AV_PIX_FMT_BGRA;
    AVCodecID id = AV_CODEC_ID_RAWVIDEO;
    AVPixelFormat pix = in;
    switch (comp->fcc) {
    case mmioFOURCC('M', 'J', 'P', 'G'): id = AV_CODEC_ID_MJPEG; pix = AV_PIX_FMT_YUVJ422P; break;
    case mmioFOURCC('d', 'v', 's', 'd'): id = AV_CODEC_ID_DVVIDEO; pix = AV_PIX_FMT_YUV420P; break;
    case mmioFOURCC('H', 'F', 'Y', 'U'): id = AV_CODEC_ID_HUFFYUV; pix = e->bits == 24 ? AV_PIX_FMT_RGB24 : AV_PIX_FMT_BGRA; break;
    case mmioFOURCC('F', 'F', 'V', '1'): id = AV_CODEC_ID_FFV1; pix = e->bits == 24 ? AV_PIX_FMT_BGR0 : AV_PIX_FMT_BGRA; break;
    default: break;
    }
    AVStream* st = avformat_new_stream(f->oc, nullptr);
    if (!st) return AVIERR_MEMORY;
    e->st = st;
    // One tick is one frame, so sample positions can serve directly as timestamps: at scale 1 and
    // rate 25, position 50 is two seconds in.
    st->time_base = AVRational{int(scale), int(rate)};
    st->avg_frame_rate = AVRational{int(rate), int(scale)};
    if (s->info.szName[0]) {
        char name[65];
        std::memcpy(name, s->info.szName, 64);
        // The copied name may fill all 64 bytes without a terminator, so one is added for
        // av_dict_set.
        name[64] = 0;
        av_dict_set(&st->metadata, "title", name, 0);
    }
    e->pkt = av_packet_alloc();
    if (!e->pkt) return AVIERR_MEMORY;
    if (e->raw) {
        AVCodecParameters* par = st->codecpar;
        par->codec_type = AVMEDIA_TYPE_VIDEO;
        par->codec_id = AV_CODEC_ID_RAWVIDEO;
        par->codec_tag = 0;
        par->width = e->width;
        par->height = height;
        par->format = in;
        par->bits_per_coded_sample = e->bits;
    } else {
        const AVCodec* codec = avcodec_find_encoder(id);
        if (!codec) return AVIERR_NOCOMPRESSOR;
        e->ctx = avcodec_alloc_context3(codec);
        if (!e->ctx) return AVIERR_MEMORY;
        AVCodecContext* c = e->ctx;
        c->width = e->width;
        c->height = height;
        c->pix_fmt = pix;
        c->time_base = st->time_base;
        c->framerate = st->avg_frame_rate;
        c->thread_count = 1;
        c->codec_tag = comp->fcc;
        const AVICOMPRESSOPTIONS& o = s->options;
        // Without a usable key frame interval the group size is 1, which makes every frame a key
        // frame.
        c->gop_size = (o.dwFlags & AVICOMPRESSF_KEYFRAMES) && o.dwKeyFrameEvery > 0 && o.dwKeyFrameEvery < 100000
                          ? int(o.dwKeyFrameEvery)
                          : 1;
        if (id == AV_CODEC_ID_MJPEG) {
            if ((o.dwFlags & AVICOMPRESSF_DATARATE) && o.dwBytesPerSecond > 0) {
                // The option is in bytes a second and the codec counts bits.
                c->bit_rate = int64_t(o.dwBytesPerSecond) * 8;
                c->rc_max_rate = c->bit_rate;
                c->rc_buffer_size = int(std::min<int64_t>(c->bit_rate, INT32_MAX));
            } else {
                // Quality runs to 10000, with 0 taken as 7500. It maps onto a quantiser where
                // lower is better: 10000 gives 2, 7500 gives 2 + 2500 * 29 / 10000 = 9, and 1
                // gives 30.
                DWORD q = o.dwQuality > 10000 ? 10000 : o.dwQuality == 0 ? 7500 : o.dwQuality;
                c->flags |= AV_CODEC_FLAG_QSCALE;
                c->global_quality = int(2 + (10000 - q) * 29 / 10000) * FF_QP2LAMBDA;
            }
        }
        // Has to be set before avcodec_open2, because the encoder decides there where its headers
        // go.
        if (f->oc->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(c, codec, nullptr) < 0) return AVIERR_COMPRESSOR;
        if (avcodec_parameters_from_context(st->codecpar, c) < 0) return AVIERR_INTERNAL;
        st->codecpar->codec_tag = comp->fcc;
        e->frame = av_frame_alloc();
        if (!e->frame) return AVIERR_MEMORY;
        e->frame->format = pix;
        e->frame->width = e->width;
        e->frame->height = height;
        if (av_frame_get_buffer(e->frame, 0) < 0) return AVIERR_MEMORY;
        e->sws = sws_getContext(e->width, height, in, e->width, height, pix, SWS_POINT | SWS_ACCURATE_RND, nullptr,
                                nullptr, nullptr);
        if (!e->sws) return AVIERR_COMPRESSOR;
        if (id == AV_CODEC_ID_MJPEG || id == AV_CODEC_ID_DVVIDEO) {
            // BT.601, full range for JPEG and studio range for DV, from full-range RGB
            const int* coeffs = sws_getCoefficients(SWS_CS_ITU601);
            // The two 1 << 16 values are contrast and saturation of 1.0 in 16.16 fixed point, and
            // the 0 before them is neutral brightness.
            sws_setColorspaceDetails(e->sws, coeffs, 1, coeffs, id == AV_CODEC_ID_MJPEG ? 1 : 0, 0, 1 << 16, 1 << 16);
        }
    }
    if (avformat_write_header(f->oc, nullptr) < 0) {
        f->failed = true;
        return AVIERR_FILEWRITE;
    }
    f->headerWritten = true;
    s->enc = std::move(e);
    return AVIERR_OK;
}

// Writes one frame, raw or encoded. A negative position appends; otherwise positions may skip
// ahead but not go back. After writing position 7, the next must be 8 or more. Needs s->enc, which
// AVIStreamWrite checks.
HRESULT WriteSample(PAVISTREAM s, LONG position, const uint8_t* buffer, LONG size, DWORD flags) {
    Encoder& e = *s->enc;
    PAVIFILE f = s->file;
    if (f->failed) return AVIERR_FILEWRITE;
    if (position < 0) position = LONG(e.nextPosition);
    if (position < e.nextPosition) return AVIERR_UNSUPPORTED;  // samples go in order
    // The buffer may be larger than a frame, but only imageSize bytes of it are used.
    if (size < 0 || uint32_t(size) < e.imageSize) return AVIERR_BUFFERTOOSMALL;
    if (e.raw) {
        if (av_new_packet(e.pkt, int(e.imageSize)) < 0) return AVIERR_MEMORY;
        // Rows are copied as they lie, bottom-up; PatchHeaders makes the header agree.
        std::memcpy(e.pkt->data, buffer, e.imageSize);
        e.pkt->pts = e.pkt->dts = position;
        e.pkt->duration = 1;
        e.pkt->flags |= AV_PKT_FLAG_KEY;
        e.pkt->stream_index = e.st->index;
        e.largest = std::max(e.largest, e.imageSize);
        if (av_interleaved_write_frame(f->oc, e.pkt) < 0) {
            f->failed = true;
            return AVIERR_FILEWRITE;
        }
    } else {
        // The encoder may still hold the previous picture's buffer. This gives the frame a buffer
        // of its own before sws_scale overwrites it.
        if (av_frame_make_writable(e.frame) < 0) return AVIERR_MEMORY;
        // bottom-up rows: start at the last and step back
        const uint8_t* src[1] = {buffer + size_t(e.stride) * size_t(e.height - 1)};
        int srcStride[1] = {-e.stride};
        sws_scale(e.sws, src, srcStride, 0, e.height, e.frame->data, e.frame->linesize);
        e.frame->pts = position;
        // The caller's key frame flag forces an intra picture; otherwise the encoder chooses the
        // type.
        e.frame->pict_type = (flags & AVIIF_KEYFRAME) ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        e.frame->key_frame = (flags & AVIIF_KEYFRAME) ? 1 : 0;
        if (!Encode(f, e, e.frame)) {
            f->failed = true;
            return AVIERR_FILEWRITE;
        }
    }
    // Moved on only after a successful write, so a refused sample leaves the expected position
    // unchanged.
    e.nextPosition = int64_t(position) + 1;
    return AVIERR_OK;
}

}  // namespace

CG_PLATFORM_BEGIN

void WINAPI AVIFileInit() { av_log_set_level(AV_LOG_ERROR); }
void WINAPI AVIFileExit() {}

HRESULT WINAPI AVIFileOpenA(PAVIFILE* file, LPCSTR fileName, UINT mode, CLSID* handler) {
    (void)handler;
    if (!file) return AVIERR_BADPARAM;
    *file = nullptr;
    if (!fileName || !*fileName) return AVIERR_FILEOPEN;
    try {
        std::string path = MapWindowsPath(fileName);
        if (!(mode & OF_CREATE)) {
            // Write access is only tested here: without OF_CREATE the file is opened through
            // OpenForReading and its streams refuse samples.
            if ((mode & (OF_WRITE | OF_READWRITE)) && access(path.c_str(), W_OK) != 0) return AVIERR_FILEOPEN;
            return OpenForReading(path, file);
        }
        auto f = std::make_unique<AVIFILE_>();
        f->writing = true;
        f->path = path;
        f->tempPath = path + ".part";
        if (avformat_alloc_output_context2(&f->oc, nullptr, "avi", nullptr) < 0 || !f->oc) return AVIERR_MEMORY;
        if (avio_open(&f->oc->pb, f->tempPath.c_str(), AVIO_FLAG_WRITE) < 0) {
            // AVIFILE_ has no destructor that frees the context, so it has to be released by hand
            // before the unique_ptr deletes the file.
            avformat_free_context(f->oc);
            f->oc = nullptr;
            return AVIERR_FILEOPEN;
        }
        *file = f.release();
        return AVIERR_OK;
    } catch (...) {
        return AVIERR_MEMORY;
    }
}

ULONG WINAPI AVIFileAddRef(PAVIFILE file) { return file ? ULONG(++file->refs) : 0; }

ULONG WINAPI AVIFileRelease(PAVIFILE file) {
    if (!file || file->refs <= 0) return 0;
    // Worked out beforehand, because ReleaseFile may delete the file.
    ULONG left = ULONG(file->refs - 1);
    ReleaseFile(file);
    return left;
}

HRESULT WINAPI AVIFileCreateStreamA(PAVIFILE file, PAVISTREAM* stream, AVISTREAMINFOA* info) {
    if (!stream) return AVIERR_BADPARAM;
    *stream = nullptr;
    if (!file || !info) return AVIERR_BADPARAM;
    if (!file->writing) return AVIERR_READONLY;
    // A written file takes a single video stream; a compressed stream made from it joins the same
    // list by another route.
    if (!file->streams.empty() || info->fccType != streamtypeVIDEO) return AVIERR_UNSUPPORTED;
    try {
        auto* s = new AVISTREAM_;
        s->kind = Kind::Source;
        s->file = file;
        s->info = *info;
        // The stream holds its file, so the caller may release the file first and go on writing.
        file->refs++;
        file->streams.push_back(s);
        *stream = s;
        return AVIERR_OK;
    } catch (...) {
        return AVIERR_MEMORY;
    }
}

// The index counts only streams of the requested type, and a type of 0 matches every stream. With
// video, audio and video in the file, video index 1 is the third stream.
HRESULT WINAPI AVIFileGetStream(PAVIFILE file, PAVISTREAM* stream, DWORD fccType, LONG index) {
    if (!stream) return AVIERR_BADPARAM;
    *stream = nullptr;
    if (!file || index < 0) return AVIERR_BADPARAM;
    LONG n = 0;
    for (PAVISTREAM s : file->streams) {
        if (fccType != 0 && s->info.fccType != fccType) continue;
        if (n++ != index) continue;
        if (s->refs++ == 0) file->refs++;  // a read stream holds its file while it is out
        *stream = s;
        return AVIERR_OK;
    }
    return AVIERR_NODATA;
}

HRESULT WINAPI AVIMakeCompressedStream(PAVISTREAM* compressed, PAVISTREAM source, AVICOMPRESSOPTIONS* options,
                                       CLSID* handler) {
    (void)handler;
    if (!compressed) return AVIERR_BADPARAM;
    *compressed = nullptr;
    if (!IsStream(source) || !options) return AVIERR_BADPARAM;
    if (source->kind != Kind::Source) return AVIERR_UNSUPPORTED;
    if (!vfw::FindCompressor(options->fccHandler)) return AVIERR_NOCOMPRESSOR;
    try {
        auto* s = new AVISTREAM_;
        s->kind = Kind::Compressed;
        s->file = source->file;
        s->source = source;
        s->info = source->info;
        s->options = *options;
        s->options.lpFormat = s->options.lpParms = 0;
        // Choosing no compression leaves the source's own handler in place, which StartEncoder
        // then carries into the header.
        if (options->fccHandler && options->fccHandler != vfw::kUncompressed) s->info.fccHandler = options->fccHandler;
        // The compressed stream holds both its source and the file, and AVIStreamRelease gives
        // both back.
        source->refs++;
        s->file->refs++;
        s->file->streams.push_back(s);
        *compressed = s;
        return AVIERR_OK;
    } catch (...) {
        return AVIERR_MEMORY;
    }
}

HRESULT WINAPI AVIStreamSetFormat(PAVISTREAM stream, LONG position, LPVOID format, LONG formatSize) {
    if (!IsStream(stream) || !format || formatSize < LONG(sizeof(BITMAPINFOHEADER))) return AVIERR_BADPARAM;
    if (stream->kind == Kind::Read || stream->kind == Kind::Editable) return AVIERR_READONLY;
    if (position != 0 || stream->enc || (stream->source && stream->source->enc)) return AVIERR_UNSUPPORTED;
    // One encoder per file: once a stream has a format, its siblings cannot get one.
    for (PAVISTREAM s : stream->file->streams)
        if (s->enc) return AVIERR_UNSUPPORTED;
    BITMAPINFOHEADER bih;
    std::memcpy(&bih, format, sizeof bih);
    try {
        HRESULT r = StartEncoder(stream, bih);
        if (r == AVIERR_OK) {
            // Only the header part is kept. Accepted formats are 24 or 32 bit BI_RGB, which need
            // no colour table.
            stream->format.assign(static_cast<uint8_t*>(format), static_cast<uint8_t*>(format) + sizeof bih);
            stream->info.rcFrame = {0, 0, bih.biWidth, bih.biHeight};
        }
        return r;
    } catch (...) {
        return AVIERR_MEMORY;
    }
}

HRESULT WINAPI AVIStreamWrite(PAVISTREAM stream, LONG start, LONG samples, LPVOID buffer, LONG bufferSize,
                              DWORD flags, LONG* samplesWritten, LONG* bytesWritten) {
    if (samplesWritten) *samplesWritten = 0;
    if (bytesWritten) *bytesWritten = 0;
    if (!IsStream(stream) || !buffer) return AVIERR_BADPARAM;
    if (stream->kind == Kind::Read || stream->kind == Kind::Editable) return AVIERR_READONLY;
    if (!stream->enc) return AVIERR_BADFORMAT;  // no format set
    if (samples != 1) return AVIERR_UNSUPPORTED;
    try {
        HRESULT r = WriteSample(stream, start, static_cast<const uint8_t*>(buffer), bufferSize, flags);
        if (r == AVIERR_OK) {
            if (samplesWritten) *samplesWritten = 1;
            if (bytesWritten) *bytesWritten = LONG(stream->enc->imageSize);
            // The length is the last position plus one, so skipped positions count too.
            stream->info.dwLength = DWORD(stream->enc->nextPosition);
        }
        return r;
    } catch (...) {
        return AVIERR_MEMORY;
    }
}

HRESULT WINAPI AVIStreamInfoA(PAVISTREAM stream, LPAVISTREAMINFOA info, LONG size) {
    if (!IsStream(stream) || !info || size < 0) return AVIERR_BADPARAM;
    // A smaller caller structure receives just the leading part that fits.
    std::memcpy(info, &stream->info, std::min<size_t>(size_t(size), sizeof stream->info));
    return AVIERR_OK;
}

// With a null format it reports the size needed. Otherwise it copies as much as fits, sets size to
// the bytes copied, and returns AVIERR_NODATA if the stream has no format.
HRESULT WINAPI AVIStreamReadFormat(PAVISTREAM stream, LONG position, LPVOID format, LONG* size) {
    (void)position;
    if (!IsStream(stream) || !size) return AVIERR_BADPARAM;
    if (!format) {
        *size = LONG(stream->format.size());
        return AVIERR_OK;
    }
    if (*size < 0) return AVIERR_BADPARAM;
    size_t n = std::min(size_t(*size), stream->format.size());
    std::memcpy(format, stream->format.data(), n);
    *size = LONG(n);
    return stream->format.empty() ? AVIERR_NODATA : AVIERR_OK;
}

ULONG WINAPI AVIStreamAddRef(PAVISTREAM stream) { return IsStream(stream) ? ULONG(++stream->refs) : 0; }

// Drops one reference and, at zero, does what the stream's kind requires: a read stream goes back
// to its file, a written one with an encoder waits for the file to end, and others are deleted.
ULONG WINAPI AVIStreamRelease(PAVISTREAM stream) {
    if (!IsStream(stream)) return 0;
    ULONG left = ULONG(--stream->refs);
    if (left > 0) return left;
    // Both pointers are saved first, since the stream may be gone by the time they are used.
    PAVIFILE file = stream->file;
    PAVISTREAM source = stream->source;
    if (stream->kind == Kind::Read) {
        // the file keeps its read streams; it held one reference for this one being out
        ReleaseFile(file);
        return 0;
    }
    if (file) {
        if (file->writing && stream->enc) {
            // its encoder drains when the file ends: the stream stays listed until then
            stream->refs = 0;
            // Cleared because the source may be deleted by the next line while this stream stays
            // in the file's list.
            stream->source = nullptr;
            if (source) AVIStreamRelease(source);
            ReleaseFile(file);
            return 0;
        }
        auto& list = file->streams;
        // Taken off the list before deletion, otherwise ReleaseFile would delete the stream a
        // second time.
        list.erase(std::remove(list.begin(), list.end(), stream), list.end());
    }
    delete stream;
    if (source) AVIStreamRelease(source);
    // The file goes last: releasing the source still edits the file's stream list, and this
    // stream's reference keeps the file alive until then. Editable streams have no file.
    if (file) ReleaseFile(file);
    return 0;
}

// Makes an independent copy of the information and format. It holds neither the source nor its
// file, so both may be released while the copy is in use.
HRESULT WINAPI CreateEditableStream(PAVISTREAM* editable, PAVISTREAM source) {
    if (!editable) return AVIERR_BADPARAM;
    *editable = nullptr;
    if (!IsStream(source)) return AVIERR_BADPARAM;
    try {
        auto* s = new AVISTREAM_;
        s->kind = Kind::Editable;
        s->info = source->info;
        s->format = source->format;
        *editable = s;
        return AVIERR_OK;
    } catch (...) {
        return AVIERR_MEMORY;
    }
}

CG_PLATFORM_END

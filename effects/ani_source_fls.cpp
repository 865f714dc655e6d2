// The .fls roles of CAniSource: playing an animation file and writing one from TGA pictures.
//
// Encoding. Each frame is compared with the one before, row by row. A row that changed is
// cut into spans of changed pixels; unchanged gaps shorter than 8 pixels are sent again
// rather than opening a new span. Each span is a list of runs that alternate literal (its
// pixels) and repeat (one pixel for L equal ones); runs of fewer than 8 equal pixels are
// merged into the literals around them, since a repeat costs a length word of its own.
//
// Decoding applies one record over the picture held so far. Before a record touches the
// picture, its whole payload is walked once to check that every word lies inside the payload
// and every pixel inside the stored box; a record that fails makes the file unreadable. A
// record of a wrong magic whose size still fits the file gives nothing and is passed over:
// the records after it, and the closing record, still decode.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "effects/ani_source.h"
#include "effects/job_progress.h"
#include "effects/roll_gen.h"
#include "platform/win/file_replace.h"
#include "render/image_util.h"

namespace {

constexpr uint32_t kHeaderSize = sizeof(FlsFileHeader);
constexpr uint32_t kRecordHeaderSize = sizeof(FlsFrameHeader);
// The biggest stored picture a player takes (a frame of 4096 x 4096).
constexpr int64_t kMaxPixels = int64_t(4096) * 4096;
// Pictures are stored row by row with 16-bit row numbers.
constexpr int kMaxHeight = 65535;

bool ReadAt(HANDLE file, uint32_t offset, void* buffer, uint32_t size) {
    if (SetFilePointer(file, LONG(offset), nullptr, FILE_BEGIN) != offset) return false;
    DWORD got = 0;
    return ReadFile(file, buffer, size, &got, nullptr) && got == size;
}

bool WriteAt(HANDLE file, uint32_t offset, const void* buffer, uint32_t size) {
    if (SetFilePointer(file, LONG(offset), nullptr, FILE_BEGIN) != offset) return false;
    DWORD put = 0;
    return WriteFile(file, buffer, size, &put, nullptr) && put == size;
}

uint16_t Word(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Pixel(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Walks one record's payload; with apply, writes its pixels into the W x H picture at
// (left, top). False when a word lies outside the payload or a pixel outside the picture.
bool WalkPayload(const uint8_t* data, size_t size, uint32_t rows, int left, int top, int W, int H,
                 uint32_t* picture, bool apply) {
    size_t at = 0;
    auto word = [&](uint16_t& v) {
        if (size - at < 2) return false;
        v = Word(data + at);
        at += 2;
        return true;
    };
    for (uint32_t r = 0; r < rows; ++r) {
        uint16_t row, spans;
        if (!word(row) || !word(spans)) return false;
        const int64_t y = int64_t(row) - top;
        if (y < 0 || y >= H) return false;
        uint32_t* line = apply ? picture + size_t(y) * W : nullptr;
        int64_t c = 0;
        for (uint16_t s = 0; s < spans; ++s) {
            uint16_t skip, runs;
            if (!word(skip) || !word(runs)) return false;
            c += skip / 4;
            for (uint16_t k = 0; k < runs; ++k) {
                uint16_t length;
                if (!word(length)) return false;
                const int L = length & 0x7FFF;
                const bool repeat = (length & 0x8000) != 0;
                const int64_t x = c - left;
                if (L > 0 && (x < 0 || x + L > W)) return false;
                const size_t bytes = repeat ? 4 : size_t(L) * 4;
                if (size - at < bytes) return false;
                if (apply) {
                    if (repeat)
                        std::fill_n(line + x, L, Pixel(data + at));
                    else
                        for (int i = 0; i < L; ++i) line[x + i] = Pixel(data + at + 4 * size_t(i));
                }
                at += bytes;
                c += L;
            }
        }
    }
    return true;
}

// The name of picture k of a numbered sequence: the four characters before the extension's
// dot carry the number.
struct Numbering {
    std::string stem;       // the name up to the number
    std::string extension;  // from the dot on, as the first name spells it
    long first = 0;
    bool Parse(const char* name) {
        const std::string s(name);
        const size_t slash = s.find_last_of("\\/");
        const size_t base = slash == std::string::npos ? 0 : slash + 1;
        size_t dot = s.find('.', base);
        if (dot == std::string::npos) dot = s.size();
        const size_t p = std::max(dot, base + 4);
        stem = s.substr(0, p - 4);
        extension = dot < s.size() ? s.substr(dot) : std::string(".tga");
        const std::string digits = p - 4 < s.size() ? s.substr(p - 4) : std::string();
        first = std::strtol(digits.c_str(), nullptr, 10);
        first = std::clamp<long>(first, 0, 99999999);
        return true;
    }
    std::string Name(long k) const {
        char number[24];
        std::snprintf(number, sizeof number, "%04ld", first + k);
        return stem + number + extension;
    }
};

bool Exists(const std::string& name) {
    HANDLE f = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    CloseHandle(f);
    return true;
}

}  // namespace

// ---- playing ----

CAniSource::CAniSource(const char* fileName, int left, int top, int right, int bottom)
    : m_placeX(left), m_placeY(top), m_placeWidth(right - left), m_placeHeight(bottom - top) {
    if (!fileName) return;
    m_file = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_file == INVALID_HANDLE_VALUE) return;
    DWORD high = 0;
    m_fileSize = GetFileSize(m_file, &high);
    const FlsFileHeader& h = m_header;
    if (high != 0 || m_fileSize < kHeaderSize || !ReadAt(m_file, 0, &m_header, kHeaderSize))
        return;
    if (std::memcmp(h.signature, "KMXD", 4) != 0 || h.version != kFlsVersion) return;
    // every record is at least a header long, and both record offsets lie inside the file
    const uint32_t room = m_fileSize - kHeaderSize;
    if (h.frameCount > room / kRecordHeaderSize || h.frameCount > 0x7FFFFFFE) return;
    if (h.firstRecord < kHeaderSize || h.firstRecord > m_fileSize - kRecordHeaderSize) return;
    if (h.closingRecord < h.firstRecord || h.closingRecord > m_fileSize - kRecordHeaderSize)
        return;
    if (h.left < 0 || h.top < 0 || h.width > uint32_t(kFlsMaxWidth) || h.height > uint32_t(kMaxHeight))
        return;
    if (int64_t(h.width) * h.height > kMaxPixels) return;
    m_pictureWidth = int(h.width);
    m_pictureHeight = int(h.height);
    const size_t pixels = std::max<size_t>(1, size_t(h.width) * h.height);
    m_frameBuffer = new (std::nothrow) uint32_t[pixels]();
    if (!m_frameBuffer) return;
    m_nextRecord = h.firstRecord;
    m_frameCount = int(h.frameCount);
}

int CAniSource::GetFrameCount() { return m_frameCount; }

CAniSource::RecordRead CAniSource::ReadRecord(uint32_t offset, bool clear) {
    if (offset > m_fileSize || m_fileSize - offset < kRecordHeaderSize) return RecordRead::Broken;
    FlsFrameHeader r;
    if (!ReadAt(m_file, offset, &r, kRecordHeaderSize)) return RecordRead::Broken;
    if (r.size < kRecordHeaderSize || r.size > m_fileSize - offset) return RecordRead::Broken;
    const size_t pixels = size_t(m_pictureWidth) * m_pictureHeight;
    if (r.magic != kFlsRecordMagic) {
        if (clear) std::fill_n(m_frameBuffer, pixels, 0u);
        m_nextRecord = offset + r.size;
        return RecordRead::PassedOver;
    }
    const uint32_t payload = r.size - kRecordHeaderSize;
    // each row entry is at least its row word and span count
    if (r.rows > payload / 4) return RecordRead::Broken;
    try {
        m_payload.resize(payload);
    } catch (const std::bad_alloc&) {
        return RecordRead::Broken;
    }
    if (payload > 0 && !ReadAt(m_file, offset + kRecordHeaderSize, m_payload.data(), payload))
        return RecordRead::Broken;
    const int left = m_header.left, top = m_header.top;
    if (!WalkPayload(m_payload.data(), payload, r.rows, left, top, m_pictureWidth,
                     m_pictureHeight, nullptr, false))
        return RecordRead::Broken;
    if (clear) std::fill_n(m_frameBuffer, pixels, 0u);
    WalkPayload(m_payload.data(), payload, r.rows, left, top, m_pictureWidth, m_pictureHeight,
                m_frameBuffer, true);
    m_record = r;
    m_nextRecord = offset + r.size;
    return RecordRead::Applied;
}

uint32_t* CAniSource::DecodeFlsFrame(int k, int* x, int* y, int* width, int* height) {
    if (m_frameCount < 0 || !m_frameBuffer) return nullptr;
    const int N = m_frameCount;
    uint32_t offset = m_nextRecord;
    if (k == 0) offset = m_header.firstRecord;
    if (k < 0 || k >= N) offset = m_header.closingRecord;
    const RecordRead read = ReadRecord(offset, k <= 0 || k >= N);
    if (read == RecordRead::Broken) {
        // a record that does not fit its file: nothing of the file is shown any more
        m_frameCount = -1;
        return nullptr;
    }
    if (read == RecordRead::PassedOver) return nullptr;
    if (x) *x = m_placeX;
    if (y) *y = m_placeY;
    if (width) *width = m_pictureWidth;
    if (height) *height = m_pictureHeight;
    return m_frameBuffer;
}

uint32_t* CAniSource::GetFlsFrame(int i, int* x, int* y, int* width, int* height) {
    if (m_frameCount < 0 || !m_frameBuffer || i < -1 || i > m_frameCount) return nullptr;
    if (i == m_lastFrame && i >= 0) {
        if (m_lastGaveNothing) return nullptr;
        if (x) *x = m_placeX;
        if (y) *y = m_placeY;
        if (width) *width = m_pictureWidth;
        if (height) *height = m_pictureHeight;
        return m_frameBuffer;
    }
    const int n = m_lastFrame + 1;
    const int start = (i == -1 || i == n) ? i : (n < i ? n : 0);
    uint32_t* picture = nullptr;
    for (int k = start; k <= i; ++k) {
        picture = DecodeFlsFrame(k, x, y, width, height);
        if (!picture && m_frameCount < 0) {
            m_lastFrame = -1;
            return nullptr;
        }
    }
    // a record passed over gives no frame, but the next one follows it
    m_lastFrame = i;
    m_lastGaveNothing = picture == nullptr;
    return picture;
}

// ---- writing ----

CAniSource::CAniSource(const char* fileName) {
    if (!fileName || std::strlen(fileName) >= sizeof m_fileName) {
        m_failure = "动画文件名太长。";
        return;
    }
    std::snprintf(m_fileName, sizeof m_fileName, "%s", fileName);
    // the file is written under a temporary name beside it and takes its own name only when
    // it is complete, so a conversion that fails leaves an existing file as it was
    std::snprintf(m_tempName, sizeof m_tempName, "%s.part", fileName);
    m_file = CreateFileA(m_tempName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        m_failure = std::string("无法创建动画文件 ") + fileName +
                    (error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND ? " (文件夹不存在)。"
                     : error == ERROR_ACCESS_DENIED                                  ? " (没有写权限)。"
                                                                                     : "。");
    }
}

int CAniSource::AddTgaFrame(const char* name) {
    if (m_file == INVALID_HANDLE_VALUE || !name) return 0;
    char path[512];
    if (std::strlen(name) >= sizeof path) return 0;
    if (m_framesAdded == 0 && m_current.empty()) {
        std::snprintf(path, sizeof path, "%s", name);
        int W0 = 0, H0 = 0;
        if (!CImageUtil::GetImageSize(path, W0, H0) || W0 < 1 || H0 < 1) return 0;
        // the skip word and the row word bound what the format can hold
        if (W0 > kFlsMaxWidth || H0 > kMaxHeight || int64_t(W0) * H0 > kMaxPixels) return 0;
        try {
            m_current.assign(size_t(W0) * H0, 0u);
            m_previous.assign(size_t(W0) * H0, 0u);
            m_output.reserve(size_t(W0) * H0);
        } catch (const std::bad_alloc&) {
            m_current.clear();
            m_previous.clear();
            return 0;
        }
        m_pictureWidth = W0;
        m_pictureHeight = H0;
        m_header = {};
        std::memcpy(m_header.signature, "KMXD", 4);
        m_header.version = kFlsVersion;
        m_header.fileLength = kHeaderSize;
        m_header.bitsPerPixel = 32;
        m_header.one1 = m_header.one2 = 1;
        m_header.firstRecord = m_header.closingRecord = kHeaderSize;
        m_boxLeft = W0;
        m_boxTop = H0;
        m_boxRight = m_boxBottom = 0;
        if (!WriteAt(m_file, 0, &m_header, kHeaderSize)) return 0;
        m_filePosition = kHeaderSize;
    }
    if (m_current.empty()) return 0;
    std::snprintf(path, sizeof path, "%s", name);
    if (!CImageUtil::LoadImageFile(path, m_pictureWidth, m_pictureHeight, m_current.data()))
        return 0;
    for (uint32_t& p : m_current) {
        const bool key = (m_keyColour >> 24) != 0 ? p == m_keyColour : (p & 0xFFFFFFu) == 0;
        if (key) p = 0;
    }
    EncodeFlsFrame();
    if (m_file == INVALID_HANDLE_VALUE) return 0;
    ++m_framesAdded;
    m_previous.swap(m_current);
    return 1;
}

namespace {

struct Run {
    bool repeat;
    int start, length;
};

// The runs of one span [a, b) of a row, alternating literal and repeat.
void CutRuns(const uint32_t* px, int a, int b, std::vector<Run>& runs) {
    runs.clear();
    if (b - a < 8) {
        runs.push_back({false, a, b - a});
        return;
    }
    for (int pos = a; pos < b;) {
        int end = pos;
        if (pos + 1 < b && px[pos] == px[pos + 1]) {
            while (end < b && px[end] == px[pos]) ++end;
            if (!runs.empty() && runs.back().repeat) runs.push_back({false, pos, 0});
            runs.push_back({true, pos, end - pos});
        } else {
            while (end < b && !(end + 1 < b && px[end] == px[end + 1])) ++end;
            runs.push_back({false, pos, end - pos});
        }
        pos = end;
    }
    // a short leading repeat becomes the start of the literal after it
    if (runs.size() >= 2 && runs[0].repeat && runs[0].length < 8) {
        runs[1] = {false, runs[0].start, runs[0].length + runs[1].length};
        runs.erase(runs.begin());
    } else if (runs.size() == 1 && runs[0].repeat && runs[0].length < 8) {
        runs[0].repeat = false;
    }
    // later short repeats join the literals on both sides; the repeat after a join is kept
    for (size_t i = 1; i < runs.size(); ++i) {
        if (!runs[i].repeat || runs[i].length >= 8) continue;
        Run joined = {false, runs[i - 1].start, runs[i - 1].length + runs[i].length};
        size_t last = i;
        if (i + 1 < runs.size()) {
            joined.length += runs[i + 1].length;
            last = i + 1;
        }
        runs[i - 1] = joined;
        runs.erase(runs.begin() + long(i), runs.begin() + long(last) + 1);
        // runs[i] is now the repeat after the join: not examined
    }
}

}  // namespace

void CAniSource::EncodeFlsFrame() {
    const int W = m_pictureWidth, H = m_pictureHeight;
    if (m_file == INVALID_HANDLE_VALUE || W < 1 || H < 1) return;
    m_output.assign(kRecordHeaderSize, 0);
    auto put16 = [&](uint32_t v) {
        m_output.push_back(uint8_t(v));
        m_output.push_back(uint8_t(v >> 8));
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    int left = W, top = H, right = 0, bottom = 0;
    uint32_t rows = 0;
    std::vector<int> bounds;
    std::vector<Run> runs;
    for (int y = 0; y < H; ++y) {
        const uint32_t* cur = m_current.data() + size_t(y) * W;
        const uint32_t* prev = m_previous.data() + size_t(y) * W;
        int x0 = 0;
        while (x0 < W && cur[x0] == prev[x0]) ++x0;
        if (x0 == W) continue;
        ++rows;
        put16(uint32_t(y));
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        // alternating stretches of changed and unchanged pixels from x0; the list ends at W
        bounds.assign(1, x0);
        bool changed = true;
        for (int x = x0; x < W; ++x) {
            if ((cur[x] != prev[x]) != changed) {
                bounds.push_back(x);
                changed = !changed;
            }
        }
        bounds.push_back(W);
        // spans: [bounds[2i], bounds[2i + 1]) changed, with a trailing unchanged stretch
        std::vector<std::pair<int, int>> spans;
        for (size_t i = 0; i + 1 < bounds.size(); i += 2) spans.push_back({bounds[i], bounds[i + 1]});
        // gaps shorter than 8 are sent again; after a join the next gap is not examined
        for (size_t g = 0; g + 1 < spans.size(); ++g) {
            if (spans[g + 1].first - spans[g].second < 8) {
                spans[g].second = spans[g + 1].second;
                // the gap after the joined span is left as it is
                spans.erase(spans.begin() + long(g) + 1);
            }
        }
        put16(uint32_t(spans.size()));
        int end = 0;
        for (const auto& [a, b] : spans) {
            left = std::min(left, a);
            right = std::max(right, b - 1);
            CutRuns(cur, a, b, runs);
            put16(uint32_t(4 * (a - end)));
            put16(uint32_t(runs.size()));
            for (const Run& r : runs) {
                if (r.repeat) {
                    put16(uint32_t(r.length) | 0x8000u);
                    put32(cur[r.start]);
                } else {
                    put16(uint32_t(r.length));
                    for (int i = 0; i < r.length; ++i) put32(cur[r.start + i]);
                }
            }
            end = b;
        }
    }
    FlsFrameHeader r = {};
    r.size = uint32_t(m_output.size());
    r.frame = uint32_t(m_framesAdded);
    r.magic = kFlsRecordMagic;
    r.rows = rows;
    r.x = left;
    r.y = top;
    r.width = right - left + 1;
    r.height = bottom - top + 1;
    std::memcpy(m_output.data(), &r, kRecordHeaderSize);
    m_boxLeft = std::min(m_boxLeft, left);
    m_boxTop = std::min(m_boxTop, top);
    m_boxRight = std::max(m_boxRight, right);
    m_boxBottom = std::max(m_boxBottom, bottom);
    if (uint64_t(m_filePosition) + m_output.size() > 0x7FFFFFFFu ||
        !WriteAt(m_file, m_filePosition, m_output.data(), uint32_t(m_output.size()))) {
        // a file that cannot take the record is dropped whole
        CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
        DeleteFileA(m_tempName);
        return;
    }
    m_record = r;
    m_filePosition += uint32_t(m_output.size());
}

bool CAniSource::FinishWrite() {
    m_header.closingRecord = m_filePosition;
    // the closing record is the last frame whole, against an empty picture
    m_current.swap(m_previous);
    std::fill(m_previous.begin(), m_previous.end(), 0u);
    EncodeFlsFrame();
    if (m_file == INVALID_HANDLE_VALUE) return false;
    m_header.fileLength = m_filePosition;
    m_header.frameCount = uint32_t(m_framesAdded);
    if (m_boxRight < m_boxLeft || m_boxBottom < m_boxTop) {
        // nothing but transparent pictures: an empty box
        m_header.left = m_header.top = 0;
        m_header.width = m_header.height = 0;
    } else {
        m_header.left = m_boxLeft;
        m_header.top = m_boxTop;
        m_header.width = uint32_t(m_boxRight - m_boxLeft + 1);
        m_header.height = uint32_t(m_boxBottom - m_boxTop + 1);
    }
    return WriteAt(m_file, 0, &m_header, kHeaderSize);
}

int CAniSource::ConvertTgaSequence(const char* firstName, uint32_t keyColour, int) {
    if (m_file == INVALID_HANDLE_VALUE || !firstName) return 0;
    m_keyColour = keyColour;
    Numbering numbering;
    numbering.Parse(firstName);
    auto nameOf = [&](long k) { return k == 0 ? std::string(firstName) : numbering.Name(k); };
    // the pictures of an unbroken run from the first name on
    long count = 0;
    while (count < INT32_MAX && Exists(nameOf(count))) ++count;
    m_failure.clear();
    if (count == 0) {
        m_failure = std::string("找不到 TGA 文件 ") + firstName + "。";
        CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
        DeleteFileA(m_tempName);
        return 1;
    }
    char title[64];
    std::snprintf(title, sizeof title, "正在转换 TGA(总共 %ld 帧):", count);
    int cancelled = 0;
    JobProgress* progress = OpenJobProgress(title, int(count), &cancelled);
    bool failed = false;
    for (long k = 0; !cancelled; ++k) {
        const std::string name = nameOf(k);
        if (!Exists(name)) break;
        StepJobProgress(progress, int(k));
        if (!AddTgaFrame(name.c_str())) {
            // a picture that cannot be read would leave a hole in the animation: nothing is kept
            m_failure = m_file == INVALID_HANDLE_VALUE
                            ? std::string("无法写入动画文件 ") + m_fileName + " (磁盘已满或没有写权限)。"
                            : "TGA 文件 " + name + " 已损坏或无法读取, 未生成动画文件。";
            failed = true;
            break;
        }
    }
    CloseJobProgress(progress);
    bool complete = false;
    if (m_framesAdded > 0 && !failed) {
        complete = FinishWrite();
        if (!complete) m_failure = std::string("无法写入动画文件 ") + m_fileName + " (磁盘已满或没有写权限)。";
    }
    if (m_file != INVALID_HANDLE_VALUE) {
        CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
    }
    if (complete) {
        complete = MoveFileExA(m_tempName, m_fileName, MOVEFILE_REPLACE_EXISTING) != 0;
        if (!complete) m_failure = std::string("无法用新文件替换 ") + m_fileName + " (文件被占用或没有写权限)。";
    }
    if (!complete) DeleteFileA(m_tempName);
    m_previous = {};
    m_current = {};
    m_output = {};
    return 1;
}

CAniSource::~CAniSource() {
    delete[] m_frameBuffer;
    delete[] m_picture;
    if (m_file != INVALID_HANDLE_VALUE) {
        CloseHandle(m_file);
        // a writer deleted before its conversion leaves nothing behind
        if (m_tempName[0]) DeleteFileA(m_tempName);
    }
    delete m_rollGen;
    delete m_strokeGen;
}
